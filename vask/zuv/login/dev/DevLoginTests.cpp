#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Transform.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "Tests/vask/zuv/login/GameHostCameras.h"
#include "tools/fakeservers/FakeServers/ClientDownloads.h"
#include "tools/fakeservers/FakeServers/FakeServers.h"
#include "tools/fakeservers/FakeServers/Scenario.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AuthController.h"
#include "vask/zuv/login/ChannelTypes.h"
#include "vask/zuv/login/dev/DevLoginController.h"
#include "vask/zuv/login/dev/DevLoginValues.h"
#include "vask/zuv/login/dev/VaskAuthController.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/login/ZuvLoginIdentity.h"

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
// The screens' lists make interface roots, with their cameras.
void gamehost::DeclareHostClasses()
{
    gamehost::RegisterCameraCalls();
    Kelto::ClassOf<gamehost::Host>();
}

namespace DevLoginTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Every line the game's loggers write.
std::string gGameLog;
class CapturingTarget : public System::Object, public vask::zuv::LogTarget
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::LogTarget>()))
public:
    void Log(System::String* name, vask::zuv::LogLevel, int64_t, System::Object* message,
             Kelto::Array<System::Object*>*) override
    {
        gGameLog.append(name != nullptr ? name->ToUTF8() : std::string()).append(": ");
        if (message != nullptr)
            gGameLog.append(message->ToString()->ToUTF8());
        gGameLog.append("\n");
    }
};

int32_t gPlatform = 8;
int32_t Platform()
{
    return gPlatform;
}
}  // namespace DevLoginTests
KELTO_DEFINE_NAMED(DevLoginTests::CapturingTarget, "Tests", "DevLoginLogTarget")

namespace
{
using vask::zuv::Zuv;
using namespace vask::zuv::login;
using Kelto::Str;

std::string Text(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string("<null>");
}

// The game fake's steps for an open id: a login without a role, then the
// role's creation when asked, each as the scenario text writes it.
std::string Scenario(const std::string& game)
{
    return "secrets test-secrets.properties\n[game]\n" + game + "end\n";
}

class DevLoginTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        fakeservers::StartClientDownloads();
        std::string pattern = ::testing::TempDir() + "ludra-dev-login-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fakeservers::UseClientPreferences(m_Root);
        vask::zuv::LogContext::Reset();
        DevLoginTests::gGameLog.clear();
        vask::zuv::LogContext::set_DefaultLogTarget(Kelto::New<DevLoginTests::CapturingTarget>());
        DevLoginTests::gPlatform = 8;
        DevLoginValues::SetPlatformSource(&DevLoginTests::Platform);
    }
    void TearDown() override
    {
        for (const bridgetest::Entry& entry : bridgetest::Entries())
            EXPECT_NE(ModeToLogType(entry.mode), LogType_Exception) << entry.text;
        m_Servers.reset();
        if (vask::zuv::GameInitiator::inited && Zuv::LudraRoot != nullptr)
            LudraEngine::Object::DestroyImmediate(Zuv::LudraRoot->get_gameObject());
        vask::zuv::GameInitiator::inited = false;
        vask::zuv::GameInitiator::SetSystemConfig(nullptr);
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        Zuv::valueProperties = nullptr;
        DevLoginValues::SetPlatformSource(nullptr);
        ChannelTypes::SetDeveloperController(nullptr);
        fakeservers::StopClientDownloads();
        fakeservers::UseClientPreferences(std::string());
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }

    // The fake game server of the steps, and the context's server object
    // as the system configuration makes it, its check keys the scenario's.
    void StartGame(const std::string& steps) { StartScenario(Scenario(steps)); }
    void StartScenario(const std::string& text)
    {
        fakeservers::RegisterMessages();
        std::string error;
        ASSERT_TRUE(
            fakeservers::ReadScenario(text, "dev-login-test", LUDRA_TEST_FIXTURES "/scenarios", m_Scenario, error))
            << error;
        m_Servers = std::make_unique<fakeservers::FakeServers>(m_Scenario, fakeservers::FakePorts{},
                                                               [this](const std::string& line) {
                                                                   std::lock_guard<std::mutex> hold(m_SeenLock);
                                                                   m_Seen.push_back(line);
                                                               });
        ASSERT_TRUE(m_Servers->Listening()) << m_Servers->Error();
        // The settings' host of a desktop start is this machine's name.
        m_Properties = m_Scenario.secrets + "\nDEV_LOGIN_DESKTOP_HOST=127.0.0.1\n";
    }
    void MakeContext()
    {
        Zuv::Init();
        Zuv::SetupLudraRoot(NewHost());
        AddServer();
    }
    void AddServer()
    {
        Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(Str(m_Properties).Get());
        auto* client = vask::zuv::basal::netx::NetClient::Create(Str(""), 0);
        client->AddInHandler(Kelto::New<vask::zuv::basal::ZuvDecoder>())
            ->AddOutHandler(Kelto::New<vask::zuv::basal::ZuvEncoder>());
        auto* keys = Kelto::New<vask::zuv::basal::DefaultCheckKeyCreater>();
        keys->Configure(Kelto::New<vask::zuv::basal::Properties>(Str(m_Scenario.secrets).Get()));
        auto* server = Kelto::New<vask::zuv::basal::ZuvServer>(
            client, static_cast<System::Object*>(keys),
            static_cast<System::Object*>(vask::zuv::basal::ZuvAuthorizer::Create(Kelto::New<ZuvLoginIdentity>())));
        server->SetFibers(vask::zuv::basal::ServerFibers::Run::FromLambda([](System::Object* steps) -> uint32_t {
                              return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                          }),
                          vask::zuv::basal::ServerFibers::Stop::FromLambda([](uint32_t id) {
                              if (Zuv::get_FiberManager() != nullptr)
                                  Zuv::StopFiber(id);
                          }));
        Zuv::AddElement(vask::zuv::basal::ZuvServer::ContextKey(), server);
        Zuv::AddService(Kelto::New<vask::zuv::server::PlayerService>());
    }
    int32_t GamePort() { return m_Servers->Game().Port(); }

    template <class F>
    bool RunUntil(F&& condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            fakeservers::PumpClientDownloads();
            RunFrames();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    std::string Seen()
    {
        std::lock_guard<std::mutex> hold(m_SeenLock);
        std::string all;
        for (const std::string& line : m_Seen)
            all += line + "\n";
        return all;
    }

    std::string m_Root;
    fakeservers::Scenario m_Scenario;
    std::string m_Properties;
    std::unique_ptr<fakeservers::FakeServers> m_Servers;
    std::mutex m_SeenLock;
    std::vector<std::string> m_Seen;
};

// The form's values on a start: what the last successful authorisation
// stored, else the platform's defaults and an open id of the clock's last
// 11 digits; a stored value of the wrong kind reads as absent.
TEST_F(DevLoginTest, AStartShowsTheRememberedValuesOrThePlatformsDefaults)
{
    m_Properties = "DEV_LOGIN_PHONE_HOST=phone.test\nDEV_LOGIN_DESKTOP_HOST=desk.test\n";
    struct Case
    {
        int32_t platform;
        const char* storedPort;  // stored as a text: not a number to the store
        const char* host;
        int32_t port;
    } cases[] = {
        {8, nullptr, "phone.test", 16810},
        {11, nullptr, "phone.test", 16810},
        {2, nullptr, "desk.test", 16800},
        {8, "16899", "phone.test", 16810},
    };
    for (const Case& c : cases)
    {
        LudraEngine::PlayerPrefs::DeleteKey(Str(DevLoginValues::PORT_KEY));
        if (c.storedPort != nullptr)
            LudraEngine::PlayerPrefs::SetString(Str(DevLoginValues::PORT_KEY), Str(c.storedPort));
        DevLoginTests::gPlatform = c.platform;
        Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(Str(m_Properties).Get());
        DevLoginValues::LoadRemembered();
        const std::string id = Text(Zuv::OpenID);
        EXPECT_FALSE(id.empty());
        EXPECT_LE(id.size(), 11u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        EXPECT_EQ(Text(Zuv::Host), c.host) << c.platform;
        EXPECT_EQ(Zuv::Port, c.port) << c.platform;
    }
    Zuv::OpenID = Str("tester-1");
    Zuv::Host = Str("10.0.0.9");
    Zuv::Port = 4321;
    DevLoginValues::Remember();
    Zuv::OpenID = nullptr;
    Zuv::Host = nullptr;
    Zuv::Port = 0;
    DevLoginValues::LoadRemembered();
    EXPECT_EQ(Text(Zuv::OpenID), "tester-1");
    EXPECT_EQ(Text(Zuv::Host), "10.0.0.9");
    EXPECT_EQ(Zuv::Port, 4321);
    // The button beside the open id: the developer login's without the cut.
    EXPECT_GT(DevLoginValues::NewOpenID(false)->get_Length(), 11);
}

// The port field: each class keeps its own rule for a text that is not a
// number (over 10 digits counts as one).
TEST_F(DevLoginTest, APortTextThatIsNoNumberGivesZeroOrKeepsThePort)
{
    MakeContext();
    auto* holder = Kelto::New<LudraEngine::GameObject>(Str("Auth"));
    auto* vask = holder->AddComponent<VaskAuthController>();
    // Inactive: its Awake would start the game.
    auto* devObject = Kelto::New<LudraEngine::GameObject>(Str("Dev"));
    devObject->SetActive(false);
    auto* dev = devObject->AddComponent<DevLoginController>();
    struct Case
    {
        const char* text;
        int32_t vaskPort;  // VaskAuthController's port afterwards
        int32_t devPort;   // DevLoginController's, from 16800
    } cases[] = {
        {"16801", 16801, 16801}, {"abc", 0, 16800},         {"", 0, 16800},
        {"12345678901", 0, 16800}, {"4294967295", 0, 16800}, {"0000016802", 16802, 16802},
        {"16 801", 0, 16800},
    };
    for (const Case& c : cases)
    {
        Zuv::Port = 16800;
        vask->SetPortText(Str(c.text));
        EXPECT_EQ(Zuv::Port, c.vaskPort) << c.text;
        Zuv::Port = 16800;
        dev->SetPortText(Str(c.text));
        EXPECT_EQ(Zuv::Port, c.devPort) << c.text;
    }
}

// The channels without an account SDK get the developer controller once a
// developer build installed it, and nothing when it is not (a release).
TEST_F(DevLoginTest, AddAuthControllerAddsTheDeveloperLoginOnlyOnceInstalled)
{
    MakeContext();
    auto* holder = Kelto::New<LudraEngine::GameObject>(Str("Auth"));
    EXPECT_EQ(Kelto::testing::RaisedClass(
                  [&] { ChannelTypes::AddAuthController(ChannelType::CHANNEL_VASK, holder); }),
              "NotSupportedException");
    VaskAuthController::Install();
    for (ChannelType type : {ChannelType::CHANNEL_VASK, ChannelType::CHANNEL_INTERNAL,
                             ChannelType::CHANNEL_KESTREL_ANDROID, ChannelType::CHANNEL_LUMEN_ANDROID_2})
        EXPECT_NE(dynamic_cast<VaskAuthController*>(ChannelTypes::AddAuthController(type, holder)), nullptr);
    EXPECT_EQ(dynamic_cast<VaskAuthController*>(
                  ChannelTypes::AddAuthController(ChannelType::CHANNEL_TARNWEL_IOS, holder)),
              nullptr);
}

// The step machine with the developer controller against the fake game
// server: a refused authorisation stores nothing and shows the form again
// (filled from what was stored before, not what was typed); the next try
// authorises a player without a role, stores the form and, with automatic
// role creation, creates a MALE role named by the open id.
TEST_F(DevLoginTest, TheDeveloperControllerEntersWithTheTypedOpenIdAndCreatesARole)
{
    StartGame("expect 100001 \"dev-1\" \"dev-1\" 7 \"dev-ticket-test\"\n"
              "reply 100001 1001\n"
              "expect 100001 \"dev-2\" \"dev-2\" 7 \"dev-ticket-test\"\n"
              "reply 100001 1101\n"
              "expect 100101 \"dev-2\" \"MALE\"\n"
              "reply 100101 100 LoginDTO(playerID=1003, serverTime=1420041600000, version=\"1.0\")\n");
    MakeContext();
    auto* holder = Kelto::New<LudraEngine::GameObject>(Str("Auth"));
    auto* controller = holder->AddComponent<VaskAuthController>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(controller->Init(nullptr)));
    RunFrames(2);
    Kelto::Ref<vask::zuv::basal::SimpleCResult> result = controller->StartAuth();

    // The tester types into the form and takes the first button each time.
    const char* typed[] = {"dev-1", "dev-2"};
    for (const char* openID : typed)
    {
        ASSERT_TRUE(RunUntil([&] { return controller->gettingEntry; })) << openID;
        EXPECT_EQ(Zuv::Port, 16810);
        EXPECT_NE(Text(Zuv::OpenID), "dev-1");
        EXPECT_FALSE(LudraEngine::PlayerPrefs::HasKey(Str(VaskAuthController::OPEN_ID_KEY)));
        Zuv::OpenID = Str(openID);
        Zuv::Host = Str("127.0.0.1");
        controller->SetPortText(Str(std::to_string(GamePort())));
        controller->OnClickEntry(true, false);
        EXPECT_FALSE(controller->gettingEntry);
        ASSERT_TRUE(RunUntil([&] { return controller->gettingEntry || result->get_IsFinished(); }))
            << Seen() << DevLoginTests::gGameLog;
    }
    ASSERT_TRUE(RunUntil([&] { return result->get_IsFinished(); }));
    EXPECT_TRUE(result->get_IsSucceed());
    EXPECT_TRUE(Zuv::HasRole);
    EXPECT_FALSE(Zuv::DramaAndGuideEnable);
    EXPECT_EQ(Text(LudraEngine::PlayerPrefs::GetString(Str(VaskAuthController::OPEN_ID_KEY))), "dev-2");
    EXPECT_EQ(Text(LudraEngine::PlayerPrefs::GetString(Str(VaskAuthController::HOST_KEY))), "127.0.0.1");
    EXPECT_EQ(LudraEngine::PlayerPrefs::GetInt(Str(VaskAuthController::PORT_KEY)), GamePort());
    ASSERT_NE(Zuv::GamesToken, nullptr);
    EXPECT_EQ(Text(Zuv::GamesToken->OpenKey), "dev-2");
    EXPECT_TRUE(m_Servers->Game().Faults().empty()) << Seen();
    // Nothing logs the ticket.
    EXPECT_EQ(DevLoginTests::gGameLog.find("dev-ticket-test"), std::string::npos) << DevLoginTests::gGameLog;
}

// The server list the demonstration entries fill, with its pooled item.
EntryListController* MakeEntryList()
{
    auto* listObject = Kelto::New<LudraEngine::GameObject>(Str("EntryList"));
    listObject->SetActive(false);
    EntryListController* list = listObject->AddComponent<EntryListController>();
    list->bg = Kelto::New<LudraEngine::GameObject>(Str("BG"));
    auto* item = Kelto::New<LudraEngine::GameObject>(Str("Item"));
    auto* itemController = item->AddComponent<EntryItemController>();
    itemController->stateIcon = item->AddComponent<vask::widgets::UISprite>();
    itemController->entryLabel = Kelto::New<LudraEngine::GameObject>(Str("ItemName"));
    itemController->entryLabel->AddComponent<vask::widgets::UILabel>();
    itemController->entryLabel->get_transform()->set_parent(item->get_transform());
    item->SetActive(false);
    list->entryItem = item;
    list->entrysGrid = Kelto::New<LudraEngine::GameObject>(Str("Grid"))->AddComponent<vask::widgets::UIGrid>();
    list->lateEntrysGrid = Kelto::New<LudraEngine::GameObject>(Str("LateGrid"))->AddComponent<vask::widgets::UIGrid>();
    list->table = Kelto::New<LudraEngine::GameObject>(Str("Table"))->AddComponent<vask::widgets::UITable>();
    list->srollView = Kelto::New<LudraEngine::GameObject>(Str("Scroll"))->AddComponent<vask::widgets::UIScrollView>();
    return list;
}

// The developer screen: it initialises the game, fills the form from the
// defaults, lists ten demonstration entries on the container's click; an
// enter button logs in with the typed open id, creates the missing role
// (MALE, named by the open id), stores the form and hands over to the
// loading screen, destroying itself. A refused login shows the form again
// and stores nothing.
TEST_F(DevLoginTest, TheScreenLogsInCreatesTheRoleAndHandsOverToTheLoadingScreen)
{
    // The developer login's road (dev-login.txt), a refused login first.
    std::ifstream file(LUDRA_TEST_FIXTURES "/scenarios/dev-login.txt");
    std::string road((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t game = road.find("[game]\n");
    ASSERT_NE(game, std::string::npos);
    road.insert(game + 7, "expect 100001 \"dev-3\" \"dev-3\" 7 \"dev-ticket-test\"\nreply 100001 1001\n");
    StartScenario(road);
    // The kernel comes up on an empty system configuration; the test's
    // server object stands in for the one it makes.
    vask::zuv::GameInitiator::SetSystemConfig(vask::zuv::GameInitiator::ConfigFactory::FromLambda(
        []() -> vask::zuv::basal::Config* { return Kelto::New<vask::zuv::basal::Config>(); }));
    DevLoginTests::gPlatform = 2;
    auto* screen = Kelto::New<LudraEngine::GameObject>(Str("DevLogin"));
    screen->SetActive(false);
    auto* controller = screen->AddComponent<DevLoginController>();
    controller->entryContainer = Kelto::New<LudraEngine::GameObject>(Str("EntryContainer"));
    EntryListController* list = MakeEntryList();
    controller->entryListContainer = list->get_gameObject();
    controller->gameLoader = Kelto::New<LudraEngine::GameObject>(Str("GameLoader"));
    controller->gameLoader->SetActive(false);
    screen->SetActive(true);
    AddServer();
    ASSERT_TRUE(RunUntil([&] { return controller->gameInitiatorOK; })) << DevLoginTests::gGameLog;
    EXPECT_EQ(Text(Zuv::Host), "127.0.0.1");
    EXPECT_EQ(Zuv::Port, 16800);

    controller->EntryContainerClickHandler(controller->entryContainer);
    EXPECT_TRUE(list->get_gameObject()->get_activeSelf());
    ASSERT_EQ(list->entryItemList->get_Count(), DevLoginController::DEMO_ENTRIES);
    for (int32_t i = 0; i < DevLoginController::DEMO_ENTRIES; ++i)
        EXPECT_EQ(list->entryItemList->get_Item(i)->GetComponent<EntryItemController>()->get_Entry()->ID, i);

    Zuv::Port = GamePort();
    for (const char* openID : {"dev-3", "dev-tester-1"})
    {
        Zuv::OpenID = Str(openID);
        controller->OnClickEnter(false);
        EXPECT_TRUE(controller->authorizeStart);
        ASSERT_TRUE(RunUntil([&] { return !controller->authorizeStart; })) << Seen() << DevLoginTests::gGameLog;
        if (std::string(openID) == "dev-3")
        {
            EXPECT_FALSE(LudraEngine::PlayerPrefs::HasKey(Str(DevLoginController::OPEN_ID_KEY)));
            EXPECT_FALSE(controller->gameLoader->get_activeSelf());
        }
    }
    EXPECT_TRUE(controller->gameLoader->get_activeSelf());
    EXPECT_TRUE(Zuv::HasRole);
    EXPECT_TRUE(Zuv::AutoCreateRole);
    EXPECT_EQ(Text(LudraEngine::PlayerPrefs::GetString(Str(DevLoginController::OPEN_ID_KEY))), "dev-tester-1");
    EXPECT_EQ(LudraEngine::PlayerPrefs::GetInt(Str(DevLoginController::PORT_KEY)), GamePort());
    RunFrames(1);
    EXPECT_TRUE(LudraEngine::Object::op_Equality(screen, nullptr));
    EXPECT_TRUE(m_Servers->Game().Faults().empty()) << Seen();
}
}  // namespace
