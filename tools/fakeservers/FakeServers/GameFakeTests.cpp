#include "tools/fakeservers/FakeServers/GameFake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "Tests/vask/zuv/ServerTestSupport.h"
#include "tools/fakeservers/FakeServers/Scenario.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/PlayerDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"

using fakeservers::GameFake;
using fakeservers::Scenario;
using vask::zuv::basal::ZuvAuthorizer;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::ZuvResponse;
using vask::zuv::testing::ServerContext;
using vask::zuv::testing::TestClock;

namespace
{
class ScenarioIdentity : public System::Object, public vask::zuv::basal::LoginIdentity
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::LoginIdentity>()))
public:
    System::String* get_OpenID() override { return Kelto::Str("u1"); }
    System::String* get_OpenKey() override { return Kelto::Str("ok"); }
    System::String* get_Ticket() override { return Kelto::Str("t1"); }
    void set_HasRole(bool) override {}
};

std::string Faults(GameFake& game)
{
    std::string all;
    for (const std::string& f : game.Faults())
        all += f + "\n";
    return all;
}

std::string Fixture(const char* name)
{
    return std::string(LUDRA_TEST_FIXTURES "/scenarios/") + name;
}

Scenario Load(const char* name)
{
    vask::zuv::testing::RegisterEnvelopes();
    Scenario s;
    std::string error;
    EXPECT_TRUE(fakeservers::LoadScenario(Fixture(name), s, error)) << error;
    return s;
}

Scenario Read(const std::string& text)
{
    vask::zuv::testing::RegisterEnvelopes();
    Scenario s;
    std::string error;
    EXPECT_TRUE(fakeservers::ReadScenario(text, "test.txt", LUDRA_TEST_FIXTURES "/scenarios", s, error)) << error;
    return s;
}

const char* kLoginSteps = R"(secrets test-secrets.properties
[game]
expect 100001 #1 "u1" "ok" 7 "t1"
reply 100001 100 LoginDTO(serverTime=1420041600000)
)";
const char* kReloginSteps = R"(expect 100002 #2 "u1" "ok" 7 "t1"
reply 100002 100 LoginDTO(serverTime=1420041700000)
)";

// The client as start-up makes it, on the scenario's secrets, talking to
// the fake; each answer's game body is recorded by the test's callback.
struct Client
{
    explicit Client(GameFake& game)
        : c(game.Port(), ZuvAuthorizer::Create(Kelto::New<ScenarioIdentity>()))
    {
        Scenario s = Load("login.txt");
        c.creater->Configure(Kelto::New<vask::zuv::basal::Properties>(Kelto::Str(s.secrets).Get()));
        c.creater->set_OpenID(Kelto::Str("u1"));
        c.creater->set_OpenKey(Kelto::Str("ok"));
        TestClock::Now() = 1.0f;
        ZuvRequest::LAST_ID = 3;
    }
    bool LogIn()
    {
        if (!c.client->get_Connected() && !c.client->Connect())
            return false;
        Kelto::Ref<vask::zuv::basal::SimpleCResult> auth = c.server->Authorized();
        return auth != nullptr && c.RunUntil([&] { return auth->get_IsFinished(); }) && auth->get_IsSucceed();
    }
    void LoadGame()
    {
        c.Get<vask::zuv::server::PlayerService>()->LoadGame(ZuvRequest::ResponseCallback::FromLambda([this](ZuvResponse* r) {
            ++answers;
            auto* game = r->GetDTO<dto::GameDTO>();
            if (game != nullptr && game->get_player() != nullptr)
                names.push_back(game->get_player()->get_name()->ToUTF8());
        }));
    }
    ServerContext c;
    int answers = 0;
    std::vector<std::string> names;
};
}  // namespace

// The login road against the scenario file: log in with the fixed
// identifier 1 ahead of the request queued before it, ask for the game,
// lose the connection before the answer, log in again with identifier 2,
// and the request goes out a second time and is answered; every request
// matched byte for byte.
TEST(GameFakeTest, TheLoginScenarioLogsInLosesTheConnectionLogsInAgainAndLoadsTheGameWithinFiveSeconds)
{
    auto start = std::chrono::steady_clock::now();
    GameFake game(Load("login.txt"));
    ASSERT_TRUE(game.Listening()) << game.Error();
    game.Start();
    Client client(game);
    client.LoadGame();  // queued before the login: the login still goes first
    Kelto::Ref<ZuvRequest> request = client.c.Newest();
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.c.RunUntil([&] { return !client.c.client->get_Connected(); })) << Faults(game);
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.c.RunUntil([&] { return client.answers == 1; })) << Faults(game);
    EXPECT_EQ(client.names, std::vector<std::string>{"Ann"});
    EXPECT_EQ(request->get_SendCount(), 2u);
    ASSERT_TRUE(game.WaitFinished(20));
    EXPECT_EQ(Faults(game), "");
    EXPECT_EQ(game.Connections(), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// An answer withheld: the ten-second time-out (test clock) drops the
// connection, the client logs in again and sends the request a second time;
// its callback runs once, for the second answer.
TEST(GameFakeTest, AWithheldAnswerTimesOutAndTheRequestGoesOutAgainAfterTheRelogin)
{
    GameFake game(Read(std::string(kLoginSteps) + "expect 100102\nwithhold\n" + kReloginSteps +
                       "expect 100102\nreply 100102 100 GameDTO(player=(name=\"Bo\"))\nend\n"));
    game.Start();
    Client client(game);
    ASSERT_TRUE(client.LogIn());
    client.LoadGame();
    ASSERT_TRUE(client.c.RunUntil([&] { return client.c.server->sendedQueue->get_Count() == 1; }));
    Kelto::Ref<ZuvRequest> request = client.c.server->sendedQueue->get_Item(0);
    TestClock::Now() += 9.9f;
    client.c.runner.Frames(9);
    EXPECT_TRUE(client.c.client->get_Connected());
    TestClock::Now() += 0.1f;
    ASSERT_TRUE(client.c.RunUntil([&] { return !client.c.client->get_Connected(); }));
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.c.RunUntil([&] { return client.answers > 0; }));
    EXPECT_EQ(request->get_SendCount(), 2u);
    ASSERT_TRUE(game.WaitFinished(20));
    client.c.runner.Frames(6);
    EXPECT_EQ(client.answers, 1);
    EXPECT_EQ(client.names, std::vector<std::string>{"Bo"});
    EXPECT_EQ(Faults(game), "");
}

// A pushed alteration travels with the next answer and reaches the step the
// client's data owner installed.
TEST(GameFakeTest, APushedAlterationReachesTheClientsHandlerWithTheNextAnswer)
{
    GameFake game(Read(std::string(kLoginSteps) + "expect 100102\npush 100400 VipDTO(level=4, exp=9)\n"
                                                  "reply 100102 100\nend\n"));
    game.Start();
    Client client(game);
    static int32_t level = 0;
    level = 0;
    vask::zuv::main::DTOHandler::SetStep(10, vask::zuv::main::DTOHandler::Step::FromLambda([](System::Object* m) {
        if (auto* vip = dynamic_cast<dto::WithAlterDTO*>(m)->get__vipAlter())
            level = vip->get_level();
    }));
    ASSERT_TRUE(client.LogIn());
    client.LoadGame();
    ASSERT_TRUE(client.c.RunUntil([&] { return client.answers == 1; }));
    vask::zuv::main::DTOHandler::SetStep(10, nullptr);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(Faults(game), "");
}

// What the run reports when a request is not the one expected: an edited
// expected byte names the step, its line and the first differing offset; a
// request under a wrong check key is refused; a handler or an identifier
// out of turn, and a request after the last step, too.
TEST(GameFakeTest, AnEditedByteAWrongCheckKeyOrAnotherHandlerFailsTheRunNamingStepAndLine)
{
    struct Case
    {
        std::string steps;
        const char* secret;  // the client's P_KEY, if not the scenario's
        const char* fault;
    };
    const Case cases[] = {
        {"expect 100001 #1 \"u1\" \"ok\" 7 \"t2\"\n", nullptr,
         "test.txt:3: step 1: the request differs from the expected one at offset "},
        {"expect 100001 #1 \"u1\" \"ok\" 7 \"t1\"\n", "another", "test.txt:3: step 1: wrong check key"},
        {"expect 100102\n", nullptr, "test.txt:3: step 1: expected handler 100102, got 100001"},
        {"expect 100001 #2\n", nullptr, "test.txt:3: step 1: expected request 2, got 1"},
        {"end\n", nullptr, "test.txt: a request after the scenario's last step"},
    };
    for (const Case& k : cases)
    {
        GameFake game(Read("secrets test-secrets.properties\n[game]\n" + k.steps));
        game.Start();
        Client client(game);
        if (k.secret != nullptr)
            client.c.creater->set_PKey(Kelto::Str(k.secret));
        ASSERT_TRUE(client.c.client->Connect());
        EXPECT_NE(client.c.server->Authorized(), nullptr);
        ASSERT_TRUE(client.c.RunUntil([&] { return game.Finished() && !game.Faults().empty(); })) << k.steps;
        std::vector<std::string> faults = game.Faults();
        ASSERT_EQ(faults.size(), 1u) << k.steps;
        EXPECT_EQ(faults[0].rfind(k.fault, 0), 0u) << faults[0];
        EXPECT_TRUE(client.c.RunUntil([&] { return !client.c.client->get_Connected(); })) << k.steps;
    }
}

// A parameter written * takes whatever the request holds there and says
// what it took; the rest is still matched byte for byte, and a * anywhere
// but in a request's parameters is refused.
TEST(GameFakeTest, AStarParameterTakesTheRequestsOwnValueAndTheRestIsStillMatched)
{
    for (const char* key : {"\"t1\"", "\"t2\""})
    {
        GameFake game(Read(std::string("secrets test-secrets.properties\n[game]\nexpect 100001 #1 \"u1\" * 7 ") + key +
                           "\nreply 100001 100 LoginDTO(serverTime=1420041600000)\nend\n"));
        std::vector<std::string> log;
        std::mutex lock;
        game.SetLog([&](const std::string& line) {
            std::lock_guard<std::mutex> hold(lock);
            log.push_back(line);
        });
        game.Start();
        Client client(game);
        const bool same = std::string(key) == "\"t1\"";
        if (same)
            EXPECT_TRUE(client.LogIn()) << Faults(game);
        else
        {
            // The fake finds the other value a fault and answers nothing: the
            // login is not authorised when it says so, nor half a second
            // later (waiting for the login to give up would take the runner's
            // whole bound, 20 s).
            ASSERT_TRUE(client.c.client->get_Connected() || client.c.client->Connect());
            Kelto::Ref<vask::zuv::basal::SimpleCResult> auth = client.c.server->Authorized();
            ASSERT_TRUE(auth != nullptr);
            ASSERT_TRUE(client.c.RunUntil([&] { return !game.Faults().empty(); }));
            const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            client.c.RunUntil([&] { return auth->get_IsFinished() || std::chrono::steady_clock::now() > later; });
            EXPECT_FALSE(auth->get_IsFinished() && auth->get_IsSucceed()) << Faults(game);
        }
        ASSERT_TRUE(client.c.RunUntil([&] { return same || !game.Faults().empty(); }));
        std::lock_guard<std::mutex> hold(lock);
        const bool took = std::find(log.begin(), log.end(), "request 100001 #1 takes ok as parameter 2") != log.end();
        EXPECT_TRUE(took) << key;
        EXPECT_EQ(game.Faults().empty(), same) << Faults(game);
    }
    Scenario s;
    std::string error;
    EXPECT_FALSE(fakeservers::ReadScenario("[game]\nexpect 100102\nreply 100102 100 GameDTO(unionID=*)\n", "test.txt",
                                           LUDRA_TEST_FIXTURES "/scenarios", s, error));
}

KELTO_DEFINE_IN(ScenarioIdentity, "GameFakeTests.dll", "Tests", "ScenarioIdentity")
