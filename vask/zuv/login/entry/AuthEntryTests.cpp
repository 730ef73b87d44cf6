/*
 * Checks AuthEntry::ApplySettings by giving it properties texts and reading back the static fields
 * and the key maker it writes to. The fixture brings Zuv up on a fresh host object for each test
 * and takes it down again. As the access server's address lives in static fields, the tests set it
 * to the build's value themselves before they call.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/entry/AuthEntry.h"
#include "vask/zuv/login/VaskSDKAuthController.h"

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
}

namespace
{
using vask::zuv::Zuv;
using vask::zuv::login::AuthEntry;
using Kelto::Str;

class AuthEntryTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first and the logging is reset before Zuv starts. SetupLudraRoot
        // needs the host object, so it is the last step.
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        Zuv::Init();
        Zuv::SetupLudraRoot(NewHost());
    }
    void TearDown() override
    {
        // Dispose runs only while a fiber manager exists, so a test may have disposed Zuv itself.
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        // These statics would otherwise carry one test's access server into the next.
        vask::zuv::login::VaskSDKAuthController::SetAccessServer(nullptr, nullptr);
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
};
}  // namespace

// The access server's address from the properties text: https anywhere,
// plain http only to this machine (a port and a path at most, no user part
// that would make another host look local); a refused one leaves the
// build's own.
TEST_F(AuthEntryTest, TheAccessHostIsHttpsOrThisMachine)
{
    const struct
    {
        const char* host;
        bool taken;
    } cases[] = {
        {"https://access.example.net", true},
        {"http://127.0.0.1:40123", true},
        {"http://localhost/access", true},
        {"http://127.0.0.1", true},
        {"http://access.example.net", false},
        {"http://127.0.0.1.example.net", false},
        {"http://localhost:80@example.net", false},
        {"http://127.0.0.1:", false},
        {"https://", false},
        {"ftp://127.0.0.1", false},
    };
    for (const auto& c : cases)
    {
        // Put back for every row: a refused address must leave exactly this value, not one taken
        // by an earlier row.
        Zuv::AccessServerHost = Str(LudraLiterals::kAccessServerHost);
        auto* settings = Kelto::New<vask::zuv::basal::Properties>(
            Str(std::string(AuthEntry::ACCESS_HOST_KEY) + "=" + c.host + "\n" + AuthEntry::ACCESS_NAME_KEY + "=n\n"));
        EXPECT_EQ(AuthEntry::ApplySettings(settings), c.taken) << c.host;
        EXPECT_EQ(Zuv::AccessServerHost->ToUTF8(), c.taken ? c.host : LudraLiterals::kAccessServerHost) << c.host;
        // The name is a static that keeps the value of an earlier row, so it proves something only
        // when this row was taken.
        if (c.taken)
        {
            EXPECT_EQ(vask::zuv::login::VaskSDKAuthController::accessServerName->ToUTF8(), "n");
        }
    }
}

// The check-key settings reach the game server's key maker; without a host the access server stays the build's.
TEST_F(AuthEntryTest, TheCheckKeySettingsReachTheServersKeyMaker)
{
    auto* client = vask::zuv::basal::netx::NetClient::Create(Str(""), 0);
    auto* keys = Kelto::New<vask::zuv::basal::DefaultCheckKeyCreater>();
    auto* server = Kelto::New<vask::zuv::basal::ZuvServer>(client, static_cast<System::Object*>(keys), nullptr);
    // The server is handed functions for running and stopping fibers instead of calling Zuv
    // itself. A stop that comes when there is no fiber manager is ignored.
    server->SetFibers(vask::zuv::basal::ServerFibers::Run::FromLambda([](System::Object* steps) -> uint32_t {
                          return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                      }),
                      vask::zuv::basal::ServerFibers::Stop::FromLambda([](uint32_t id) {
                          if (Zuv::get_FiberManager() != nullptr)
                              Zuv::StopFiber(id);
                      }));
    // ApplySettings finds the server through Zuv::get_Server, so it must be in the context before
    // the call.
    Zuv::AddElement(vask::zuv::basal::ZuvServer::ContextKey(), server);
    Zuv::AccessServerHost = Str(LudraLiterals::kAccessServerHost);
    // No host key is given, so the call answers true and touches only the key maker. The recipe is
    // expected back with its placeholders unfilled.
    EXPECT_TRUE(AuthEntry::ApplySettings(
        Kelto::New<vask::zuv::basal::Properties>(Str("CHECK_KEY_RECIPE={P_KEY}-{OPEN_ID}\nP_KEY=run-secret\n"))));
    // An assertion that ends the test, as the next line reads through the pointer.
    ASSERT_NE(keys->pKey, nullptr);
    EXPECT_EQ(keys->pKey->ToUTF8(), "run-secret");
    EXPECT_EQ(keys->recipe->ToUTF8(), "{P_KEY}-{OPEN_ID}");
    EXPECT_EQ(Zuv::AccessServerHost->ToUTF8(), LudraLiterals::kAccessServerHost);
}
