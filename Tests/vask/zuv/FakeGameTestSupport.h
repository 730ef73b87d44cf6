// A feature module's surroundings talking to the fake game server: the game
// steps of a scenario file played on 127.0.0.1, and a FeatureTestContext
// whose server object connects to it, configured with the scenario's check
// keys and logged in with the identity the scenario expects ("u1", "ok",
// "t1"). The test file defines the identity's class once
// (KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, ...)).
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "tools/fakeservers/FakeServers/GameFake.h"
#include "tools/fakeservers/FakeServers/Scenario.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/basal/shared/ZuvDTOs.h"

namespace vask::zuv::testing
{
class FakeGameIdentity : public System::Object, public vask::zuv::basal::LoginIdentity
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::LoginIdentity>()))
public:
    System::String* get_OpenID() override { return Kelto::Str("u1"); }
    System::String* get_OpenKey() override { return Kelto::Str("ok"); }
    System::String* get_Ticket() override { return Kelto::Str("t1"); }
    void set_HasRole(bool) override {}
};

class FakeGameSession
{
public:
    // name: a file of Tests/fixtures/scenarios.
    explicit FakeGameSession(const char* name)
        : scenario(Load(name)), game(scenario),
          ctx(game.Port(), vask::zuv::basal::ZuvAuthorizer::Create(Kelto::New<FakeGameIdentity>()))
    {
        ctx.server.creater->Configure(Kelto::New<vask::zuv::basal::Properties>(Kelto::Str(scenario.secrets).Get()));
        ctx.server.creater->set_OpenID(Kelto::Str("u1"));
        ctx.server.creater->set_OpenKey(Kelto::Str("ok"));
        // Message parameters in the server's canonical texts, as the system
        // configuration has the client's keys made.
        ctx.server.creater->set_ObjectText(
            vask::zuv::basal::DefaultCheckKeyCreater::ObjectText::Bind<&vask::zuv::main::ZuvDTOs::ToDTOString>());
        game.Start();
    }
    FakeGameSession(const FakeGameSession&) = delete;
    FakeGameSession& operator=(const FakeGameSession&) = delete;

    bool Listening() const { return game.Listening(); }
    bool LogIn()
    {
        if (!ctx.server.client->get_Connected() && !ctx.server.client->Connect())
            return false;
        Kelto::Ref<vask::zuv::basal::SimpleCResult> auth = ctx.server.server->Authorized();
        return auth != nullptr && RunUntil([&] { return auth->get_IsFinished(); }) && auth->get_IsSucceed();
    }
    // Frames of the server's and the domains' fibers until the condition
    // holds; false after a generous bound, so a broken road cannot hang.
    template <class F>
    bool RunUntil(F&& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frame();
            std::this_thread::yield();
        }
        return true;
    }
    void Frame()
    {
        ctx.server.runner.Frame();
        ctx.host.runner.Frame();
    }
    // The fake's faults, one a line; empty while the road goes as written.
    std::string Faults()
    {
        std::string all;
        for (const std::string& fault : game.Faults())
            all += fault + "\n";
        return all;
    }
    bool Finished() { return game.WaitFinished(20); }

    template <class S>
    S* Service()
    {
        return ctx.server.Get<S>();
    }

private:
    static fakeservers::Scenario Load(const char* name)
    {
        RegisterEnvelopes();
        fakeservers::Scenario loaded;
        std::string error;
        const bool ok = fakeservers::LoadScenario(std::string(LUDRA_TEST_FIXTURES "/scenarios/") + name, loaded, error);
        EXPECT_TRUE(ok) << error;
        return loaded;
    }

public:
    fakeservers::Scenario scenario;
    fakeservers::GameFake game;
    FeatureTestContext ctx;
};
}  // namespace vask::zuv::testing
