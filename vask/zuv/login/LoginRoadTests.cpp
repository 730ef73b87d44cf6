/*
 * Drives the channel login end to end against fake servers and checks its outcome, the order of
 * the requests and what the logs contain. The fixture puts a stub account bridge, a capturing log
 * target and a temporary preferences folder in place before the test and takes them away after it.
 * The test builds the context, points the access server and the check-key settings at the fakes,
 * and runs the auth controller on the context's fibers. Nothing advances by itself: the test pumps
 * downloads and frames until the result finishes or time runs out.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "tools/fakeservers/FakeServers/ClientDownloads.h"
#include "tools/fakeservers/FakeServers/FakeServers.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "tools/fakeservers/FakeServers/Scenario.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/login/AuthController.h"
#include "vask/zuv/login/ChannelTypes.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/login/VaskBridge.h"
#include "vask/zuv/login/VaskSDKAuthController.h"
#include "vask/zuv/login/ZuvLoginIdentity.h"
#include "vask/zuv/login/ZuvLoginLiterals.h"

namespace LoginRoadTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The copy comes from malloc because VaskSDK frees each text it takes from the bridge with
// std::free; a literal returned directly would be handed to free. The extra byte is the
// terminator, so "sid-1" takes 6 bytes.
char* BridgeText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// The channel's SDK after its own init and the player's login: the session
// and user the fake access server knows.
vask::zuv::login::VaskBridgeFunctions SignedInBridge()
{
    // The slots not set below stay null, and VaskSDK answers a call to one of them with a warning
    // and no action. As _isInited and _isLogined both say true, the controller skips _init and
    // _login and waits for no SDK word.
    vask::zuv::login::VaskBridgeFunctions f = {};
    f._isInited = [] { return true; };
    f._isLogined = [] { return true; };
    f._getSessionID = [] { return BridgeText("sid-1"); };
    f._getUserID = [] { return BridgeText("uid-1"); };
    f._getAccount = [] { return BridgeText("bob"); };
    return f;
}

// Every line the game's loggers write, with its arguments.
std::string gGameLog;
class CapturingTarget : public System::Object, public vask::zuv::LogTarget
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::LogTarget>()))
public:
    void Log(System::String* name, vask::zuv::LogLevel, int64_t, System::Object* message,
             Kelto::Array<System::Object*>* args) override
    {
        // One line is the logger's name, a colon, the message, then each non-null argument after a
        // space. The arguments have to be in it, because the test searches this text for secrets
        // and one could be passed as an argument.
        gGameLog.append(name != nullptr ? name->ToUTF8() : std::string()).append(": ");
        if (message != nullptr)
            gGameLog.append(message->ToString()->ToUTF8());
        // The null test sits in the loop condition, so a call without arguments runs the body zero
        // times.
        for (int32_t i = 0; args != nullptr && i < static_cast<int32_t>(args->m_Length); ++i)
            if (System::Object* arg = args->Elements()[i])
                gGameLog.append(" ").append(arg->ToString()->ToUTF8());
        gGameLog.append("\n");
    }
};
}  // namespace LoginRoadTests
KELTO_DEFINE_NAMED(LoginRoadTests::CapturingTarget, "Tests", "LoginRoadLogTarget")

namespace
{
using vask::zuv::Zuv;
using namespace vask::zuv::login;
using Kelto::Str;

class LoginRoadTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the steps of this fixture run
        // within its lifetime.
        GameHostTest::SetUp();
        fakeservers::StartClientDownloads();
        std::string pattern = ::testing::TempDir() + "ludra-login-road-XXXXXX";
        // mkdtemp replaces the six X's in the buffer itself, so pattern holds the real folder name
        // afterwards and is kept in m_Root only once that worked.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fakeservers::UseClientPreferences(m_Root);
        vask::zuv::LogContext::Reset();
        // The log text is a global and outlives a test; without the clear, a search could match
        // lines of an earlier one.
        LoginRoadTests::gGameLog.clear();
        vask::zuv::LogContext::set_DefaultLogTarget(Kelto::New<LoginRoadTests::CapturingTarget>());
        InstallVaskBridge(LoginRoadTests::SignedInBridge());
    }
    void TearDown() override
    {
        // The screens show without a script exception (a host without
        // cameras once failed each interface root midway, unseen).
        for (const bridgetest::Entry& entry : bridgetest::Entries())
            EXPECT_NE(ModeToLogType(entry.mode), LogType_Exception) << entry.text;
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        // The access server and the bridge table are static state too. Null makes the controller
        // fall back to the configured server, and the empty table takes the stub functions away.
        VaskSDKAuthController::SetAccessServer(nullptr, nullptr);
        InstallVaskBridge(VaskBridgeFunctions{});
        fakeservers::StopClientDownloads();
        fakeservers::UseClientPreferences(std::string());
        std::error_code error;
        // The overload with an error code does not report a failed delete by throwing, so the
        // steps below still run.
        std::filesystem::remove_all(m_Root, error);
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
    std::string m_Root;
};
}  // namespace

// The road of a channel build against the fake servers, on the context as
// the system configuration makes it: the SDK's login is
// traded for a platform token, the entry entered last is chosen, its games
// token names the fake game server on 127.0.0.1, and the game server
// authorises the player; the fakes saw each request once, in order.
TEST_F(LoginRoadTest, TheChannelsLoginReachesTheGameServerThroughTheAccessServer)
{
    // The context as the system configuration leaves it: the access
    // service and the game server's object with its codec, check-key maker
    // and authorizer, its loop a fiber of the context.
    fakeservers::RegisterMessages();
    Zuv::Init();
    Zuv::SetupLudraRoot(NewHost());
    Zuv::AddService(AccessService::Create());
    Zuv::ChannelType = static_cast<int32_t>(ChannelType::CHANNEL_TARNWEL_IOS);
    auto* client = vask::zuv::basal::netx::NetClient::Create(Str(""), 0);
    client->AddInHandler(Kelto::New<vask::zuv::basal::ZuvDecoder>())
        ->AddOutHandler(Kelto::New<vask::zuv::basal::ZuvEncoder>());
    auto* keys = Kelto::New<vask::zuv::basal::DefaultCheckKeyCreater>();
    auto* server = Kelto::New<vask::zuv::basal::ZuvServer>(
        client, static_cast<System::Object*>(keys),
        static_cast<System::Object*>(vask::zuv::basal::ZuvAuthorizer::Create(Kelto::New<ZuvLoginIdentity>())));
    // The server gets its fibers through two delegates, one to run and one to stop. The stop
    // checks for a fiber manager first, since it may be called when the context no longer has one.
    server->SetFibers(vask::zuv::basal::ServerFibers::Run::FromLambda([](System::Object* steps) -> uint32_t {
                          return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                      }),
                      vask::zuv::basal::ServerFibers::Stop::FromLambda([](uint32_t id) {
                          if (Zuv::get_FiberManager() != nullptr)
                              Zuv::StopFiber(id);
                      }));
    Zuv::AddElement(vask::zuv::basal::ZuvServer::ContextKey(), server);
    RunFrames(2);
    fakeservers::Scenario scenario;
    std::string error;
    ASSERT_TRUE(fakeservers::LoadScenario(LUDRA_TEST_FIXTURES "/scenarios/login.txt", scenario, error)) << error;
    // This build's channel; the account is the open id the game server expects.
    ASSERT_FALSE(scenario.access.accounts.empty());
    scenario.access.accounts[0].channel = LudraLiterals::kAccessTarnwelChannelCode;
    scenario.access.accounts[0].account = "u1";
    // The lock lets the callback add lines from another thread than the test's. Both objects are
    // declared before the servers, so they are destroyed after them and the callback's references
    // hold for the servers' whole life.
    std::mutex seenLock;
    std::vector<std::string> seen;
    fakeservers::FakeServers servers(scenario, {}, [&](const std::string& line) {
        std::lock_guard<std::mutex> hold(seenLock);
        seen.push_back(line);
    });
    ASSERT_TRUE(servers.Listening()) << servers.Error();

    // Has to come before the controller's Init: SubInit copies the host and name into the context,
    // and a later change would not reach this login.
    VaskSDKAuthController::SetAccessServer(Str(servers.Access().Host()), Str(servers.Access().Name()));
    // The check-key settings the game server shares (the build's own are the server's secret).
    keys->Configure(Kelto::New<vask::zuv::basal::Properties>(Str(scenario.secrets).Get()));

    auto* current = Kelto::New<LudraEngine::GameObject>(Str("CurrEntry"));
    // Starts inactive, because the loop below takes its becoming active as the sign that an entry
    // can be entered.
    current->SetActive(false);
    auto* currentController = current->AddComponent<CurrEntryController>();
    currentController->entryNameLabel =
        Kelto::New<LudraEngine::GameObject>(Str("EntryName"))->AddComponent<vask::widgets::UILabel>();
    auto* stateLabel = Kelto::New<LudraEngine::GameObject>(Str("StateLabel"))->AddComponent<vask::widgets::UILabel>();
    auto* data = Kelto::New<AuthSundryData>(current, Kelto::New<LudraEngine::GameObject>(Str("EntryBtn")),
                                            Kelto::New<LudraEngine::GameObject>(Str("List")),
                                            Kelto::New<LudraEngine::GameObject>(Str("State")), stateLabel);
    AuthController* controller =
        ChannelTypes::AddAuthController(static_cast<ChannelType>(Zuv::ChannelType),
                                        Kelto::New<LudraEngine::GameObject>(Str("Auth")));
    // The controller initialises on a fiber, and the two frames let it run before StartAuth. With
    // the stub bridge already initialised, SubInit has no event to wait for.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(controller->Init(data)));
    RunFrames(2);
    vask::zuv::basal::SimpleCResult* result = controller->StartAuth();
    // The 20 seconds turn a stalled login into a failed assertion below instead of a hang. The
    // steady clock keeps the bound independent of changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!result->get_IsFinished() && std::chrono::steady_clock::now() < until)
    {
        fakeservers::PumpClientDownloads();
        RunFrames();
        // Stands in for the player's press on the enter button. It fires again in each pass while
        // the entry object is active, so the login needs no exact frame for it.
        if (current->get_activeSelf())
            vask::zuv::MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()))
                ->onRequestEnterGame->Trigger(nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(result->get_IsFinished());
    EXPECT_TRUE(result->get_IsSucceed());

    ASSERT_NE(Zuv::GamesToken, nullptr);
    EXPECT_EQ(Zuv::GamesToken->EntryID, 1);
    EXPECT_EQ(Zuv::GamesToken->IP, Str("127.0.0.1"));
    EXPECT_EQ(Zuv::GamesToken->Port, servers.Game().Port());
    EXPECT_EQ(Zuv::OpenID, Str("u1"));
    EXPECT_TRUE(Zuv::HasRole);
    EXPECT_TRUE(Zuv::get_Server()->get_Client()->get_Connected());
    // The name travels from the stub's _getAccount through VaskSDK::get_Account and
    // UpdateLoginState into the label.
    EXPECT_EQ(stateLabel->get_text(), Str("bob"));
    // Held to the end of the test. Locals go in reverse order, so it is released before the
    // servers are destroyed and cannot block a callback during their shutdown.
    std::lock_guard<std::mutex> hold(seenLock);
    // Joined into one text so that positions can be compared: a request found at offset 0 came
    // before one found at offset 40.
    std::string all;
    for (const std::string& line : seen)
        all += line + "\n";
    const std::string auth = std::string("/") + LudraLiterals::kAccessTarnwelChannelCode + "/auth";
    const size_t token = all.find(auth);
    const size_t last = all.find("/platforms/pf-test/last");
    const size_t games = all.find("/entries/1/auth");
    // These come before the comparisons because npos is the largest size_t: a missing request
    // would otherwise count as later than the others and could pass.
    ASSERT_NE(token, std::string::npos) << all;
    ASSERT_NE(last, std::string::npos) << all;
    ASSERT_NE(games, std::string::npos) << all;
    EXPECT_LT(token, last);
    EXPECT_LT(last, games);

    // The logs name the steps, never a secret of the login.
    EXPECT_NE(LoginRoadTests::gGameLog.find("Authorised"), std::string::npos) << LoginRoadTests::gGameLog;
    ASSERT_NE(Zuv::PFToken, nullptr);
    const std::string secrets[] = {"sid-1", "uid-1", Zuv::PFToken->Token->ToUTF8(), Zuv::PFToken->CheckKey->ToUTF8(),
                                   "test-secret-not-for-production"};
    // This also binds the controller's "Platform token: " line, which logs the token object's
    // ToString: that text must contain neither the token nor its check key.
    for (const std::string& secret : secrets)
        EXPECT_EQ(LoginRoadTests::gGameLog.find(secret), std::string::npos) << secret;
}
