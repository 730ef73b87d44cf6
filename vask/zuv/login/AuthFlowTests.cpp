#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Transform.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/tools/fakeservers/HttpServer/HttpTestServer.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "Tests/vask/zuv/login/LevelLoadRecorder.h"
#include "tools/fakeservers/FakeServers/ClientDownloads.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/login/AuthController.h"
#include "vask/zuv/login/ChannelTypes.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/login/VaskBridge.h"
#include "vask/zuv/login/VaskSDK.h"
#include "vask/zuv/login/VaskSDKAuthController.h"
#include "vask/zuv/login/ZuvLoginLiterals.h"

namespace AuthFlowTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using namespace vask::zuv::login;
using namespace vask::zuv::main;

// What the test controller was asked, with the game time of each ask.
struct Ask
{
    std::string what;
    float time;
};
std::vector<Ask> gAsks;
int gTokenFailures = 0;
int gEnterFailures = 0;
// The frame clock as the last frame left it (the test host's manual clocks).
double gNow = 0;

vask::zuv::basal::CResult* Finished(bool succeed)
{
    auto* result = Kelto::New<vask::zuv::basal::SimpleCResult>();
    if (succeed)
        result->SetSucceed();
    else
        result->SetError();
    return result;
}

// A channel controller whose platform token and entering are the test's.
class Controller : public ChannelAuthController
{
    KELTO_SCRIPT_CLASS(ChannelAuthController)
public:
    PFToken* get_PFToken() override { return pfToken; }
    System::String* get_LastEntryIDKey() override { return Kelto::Str("TEST_LAST_ENTRY_ID"); }
    Kelto::Enumerator SubInit() override { co_return; }
    vask::zuv::basal::CResult* GetPFToken() override
    {
        gAsks.push_back({"token", static_cast<float>(gNow)});
        if (gTokenFailures > 0)
        {
            --gTokenFailures;
            return Finished(false);
        }
        pfToken = PFToken::ForValues(5, Kelto::Str("acc"), Kelto::Str("pf"), 0, Kelto::Str("ck"), Kelto::Str("tok"));
        return Finished(true);
    }
    vask::zuv::basal::CResult* GetGameEntry(int32_t lastID) override
    {
        gAsks.push_back({"entry " + std::to_string(lastID), static_cast<float>(gNow)});
        return ChannelAuthController::GetGameEntry(lastID);
    }
    vask::zuv::basal::CResult* EnterGame() override
    {
        gAsks.push_back({"enter", static_cast<float>(gNow)});
        const bool fail = gEnterFailures > 0;
        gEnterFailures -= fail ? 1 : 0;
        return Finished(!fail);
    }
    KELTO_MEMBER(PFToken*, pfToken);
};
}  // namespace AuthFlowTests
KELTO_DEFINE_NAMED(AuthFlowTests::Controller, "Tests", "AuthFlowController")

namespace
{
using namespace vask::zuv::login;
using namespace vask::zuv::main;
using vask::zuv::Zuv;
using Kelto::Str;

std::string Entries(std::initializer_list<const char*> texts)
{
    std::string list;
    for (const char* t : texts)
        list += (list.empty() ? "\"" : ",\"") + std::string(t) + "\"";
    return "[" + list + "]";
}

class AuthFlowTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        fakeservers::StartClientDownloads();
        std::string pattern = ::testing::TempDir() + "ludra-auth-flow-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fakeservers::UseClientPreferences(m_Root);
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        AuthFlowTests::gAsks.clear();
        AuthFlowTests::gTokenFailures = 0;
        AuthFlowTests::gEnterFailures = 0;
        AuthFlowTests::gNow = 0;
        Zuv::Init();
        Zuv::SetupLudraRoot(NewHost());
        Zuv::AddService(AccessService::Create());
    }
    void TearDown() override
    {
        // The screens show without a script exception (a host without
        // cameras once failed each interface root midway, unseen).
        for (const bridgetest::Entry& entry : bridgetest::Entries())
            EXPECT_NE(ModeToLogType(entry.mode), LogType_Exception) << entry.text;
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        fakeservers::StopClientDownloads();
        fakeservers::UseClientPreferences(std::string());
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }

    // The scene's panels, the current-entry box with its label, and the controller.
    AuthFlowTests::Controller* MakeController()
    {
        auto* current = Kelto::New<LudraEngine::GameObject>(Str("CurrEntry"));
        current->SetActive(false);
        auto* label = Kelto::New<LudraEngine::GameObject>(Str("EntryName"));
        m_Current = current->AddComponent<CurrEntryController>();
        m_Current->entryNameLabel = label->AddComponent<vask::widgets::UILabel>();
        auto* button = Kelto::New<LudraEngine::GameObject>(Str("EntryBtn"));
        button->SetActive(false);
        m_Data = Kelto::New<AuthSundryData>(current, button, Kelto::New<LudraEngine::GameObject>(Str("List")),
                                            Kelto::New<LudraEngine::GameObject>(Str("State")), nullptr);
        auto* holder = Kelto::New<LudraEngine::GameObject>(Str("Auth"));
        auto* controller = holder->AddComponent<AuthFlowTests::Controller>();
        Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(controller->Init(m_Data)));
        return controller;
    }

    // Frames, with downloads pumped between them; the enter button is
    // pressed whenever the entry box shows, until the result is finished.
    void RunUntil(vask::zuv::basal::CResult* result, int frames = 3000)
    {
        for (int i = 0; i < frames && !result->get_IsFinished(); ++i)
        {
            fakeservers::PumpClientDownloads();
            RunFrames();
            AuthFlowTests::gNow = clocks.frameTime;
            if (m_Data->get_CurrEntryContainer()->get_activeSelf())
                vask::zuv::MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()))
                    ->onRequestEnterGame->Trigger(nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(result->get_IsFinished());
    }

    std::string m_Root;
    AuthSundryData* m_Data = nullptr;
    CurrEntryController* m_Current = nullptr;
};

// An access server answering from the test's table by path (without query).
struct ScriptedAccess
{
    std::mutex lock;
    std::vector<std::string> paths;
    std::function<fakehttp::Reply(const std::string&)> answer;
    httptest::HttpTestServer server{[this](const httptest::Request& r) {
        std::lock_guard<std::mutex> hold(lock);
        const std::string path(fakehttp::PathOf(r.path));
        paths.push_back(path);
        return answer(path);
    }};
    std::vector<std::string> Paths()
    {
        std::lock_guard<std::mutex> hold(lock);
        return paths;
    }
};

fakehttp::Reply Envelope(int code, const std::string& body)
{
    return fakehttp::JsonReply("{\"result\":" + std::to_string(code) + ",\"body\":" + body + "}");
}

std::vector<std::string> Whats(float& from)
{
    std::vector<std::string> whats;
    for (const auto& a : AuthFlowTests::gAsks)
        whats.push_back(a.what);
    from = AuthFlowTests::gAsks.empty() ? 0 : AuthFlowTests::gAsks.front().time;
    return whats;
}
}  // namespace

TEST_F(AuthFlowTest, TheStepsRetryAsTheirFailuresSayAndEndWhenAllFourSucceed)
{
    ScriptedAccess access;
    int entryAnswers = 0, gamesAnswers = 0;
    access.answer = [&](const std::string& path) -> fakehttp::Reply {
        if (path == "/n/platforms/pf/last")
        {
            // The first ask fails in transport (an HTTP error), later ones answer.
            if (entryAnswers++ == 0)
                return fakehttp::NotFound();
            return Envelope(100, Entries({"7", " Seven ", "1", "2"}));
        }
        // A stored id's entry refused: the entry held from before shows again,
        // with no second ask for the last entry.
        if (path == "/n/platforms/pf/7")
            return Envelope(203, "null");
        if (path == "/n/entries/7/auth")
            return gamesAnswers++ == 0 ? Envelope(203, "null")
                                       : Envelope(100, "{\"ip\":\"10.1.2.3\",\"port\":4,\"ticket\":\"t\",\"openKey\":\"k\"}");
        return fakehttp::NotFound();
    };
    ASSERT_TRUE(access.server.Listening());
    Zuv::AccessServerHost = Str(access.server.URL(""));
    Zuv::AccessServerName = Str("n");
    AuthFlowTests::gTokenFailures = 7;
    AuthFlowTests::gEnterFailures = 1;

    AuthFlowTests::Controller* controller = MakeController();
    RunFrames(2);
    vask::zuv::basal::SimpleCResult* result = controller->StartAuth();
    RunUntil(result, 20000);
    EXPECT_TRUE(result->get_IsSucceed());

    float start = 0;
    // Tokens after 1, 2, 4, 8 and 16 s, then 30 s and 30 s again (the cap);
    // no stored id: the last entry, failing once in transport (1.0 s, then
    // again, still without a stored id); a refused games token and a failed
    // entering go back to the entry at once, which then asks for the stored id.
    EXPECT_EQ(Whats(start),
              (std::vector<std::string>{"token", "token", "token", "token", "token", "token", "token", "token",
                                        "entry -1", "entry -1", "entry 7", "enter", "entry 7", "enter"}));
    const auto at = [&](size_t i) { return AuthFlowTests::gAsks[i].time - start; };
    // Each wait may end a frame late: the gaps between the asks, not their times.
    const float tokenWaits[] = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 30.0f, 30.0f};
    for (size_t i = 1; i < 8; ++i)
        EXPECT_NEAR(at(i) - at(i - 1), tokenWaits[i - 1], 0.05f) << "token ask " << i;
    // The entry's wait comes after its failed request, whose reply takes
    // a number of frames of its own.
    EXPECT_GE(at(9) - at(8), 0.98f);
    EXPECT_EQ(access.Paths(), (std::vector<std::string>{"/n/platforms/pf/last", "/n/platforms/pf/last",
                                                        "/n/entries/7/auth", "/n/platforms/pf/7", "/n/entries/7/auth",
                                                        "/n/platforms/pf/7", "/n/entries/7/auth"}));
    EXPECT_EQ(LudraEngine::PlayerPrefs::GetInt(Str("TEST_LAST_ENTRY_ID"), -1), 7);
    EXPECT_EQ(Zuv::OpenID, Str("acc"));
    ASSERT_NE(Zuv::GamesToken, nullptr);
    EXPECT_EQ(Zuv::GamesToken->EntryID, 7);
    EXPECT_EQ(Zuv::GamesToken->EntryName, Str("Seven"));
    EXPECT_EQ(m_Current->entryNameLabel->get_text(), Str("Seven"));
}

TEST_F(AuthFlowTest, AStoredIdThatIsRefusedFallsBackToTheLastEntry)
{
    ScriptedAccess access;
    access.answer = [&](const std::string& path) -> fakehttp::Reply {
        if (path == "/n/platforms/pf/99")
            return Envelope(203, "null");
        if (path == "/n/platforms/pf/last")
            return Envelope(100, Entries({"3", "Three", "2", "1"}));
        if (path == "/n/entries/3/auth")
            return Envelope(100, "{\"ip\":\"h\",\"port\":4,\"ticket\":\"t\",\"openKey\":\"k\"}");
        return fakehttp::NotFound();
    };
    Zuv::AccessServerHost = Str(access.server.URL(""));
    Zuv::AccessServerName = Str("n");
    LudraEngine::PlayerPrefs::SetInt(Str("TEST_LAST_ENTRY_ID"), 99);
    AuthFlowTests::Controller* controller = MakeController();
    RunFrames(2);
    vask::zuv::basal::SimpleCResult* result = controller->StartAuth();
    RunUntil(result);
    EXPECT_TRUE(result->get_IsSucceed());
    EXPECT_EQ(access.Paths(),
              (std::vector<std::string>{"/n/platforms/pf/99", "/n/platforms/pf/last", "/n/entries/3/auth"}));
    // The entry under maintenance shows its marker.
    EXPECT_NE(m_Current->entryNameLabel->get_text()->ToUTF8().find("Three "), std::string::npos);
    EXPECT_EQ(LudraEngine::PlayerPrefs::GetInt(Str("TEST_LAST_ENTRY_ID"), -1), 3);
}

TEST_F(AuthFlowTest, TheChannelTableGivesCodesAndAddsTheSdkChannelsControllers)
{
    auto text = [](System::String* s) { return s == nullptr ? std::string("<null>") : s->ToUTF8(); };
    EXPECT_EQ(text(ChannelTypes::GetCode(ChannelType::CHANNEL_ORVEN_IOS)), "");
    EXPECT_EQ(text(ChannelTypes::GetCode(static_cast<ChannelType>(0))), "");
    EXPECT_EQ(text(ChannelTypes::GetDesc(static_cast<ChannelType>(14))), "");
    EXPECT_EQ(text(ChannelTypes::GetCode(ChannelType::CHANNEL_INTERNAL)),
              text(ChannelTypes::GetCode(ChannelType::CHANNEL_VASK)));
    EXPECT_EQ(text(ChannelTypes::GetCode(ChannelType::CHANNEL_LUMEN_ANDROID_2)),
              text(ChannelTypes::GetCode(ChannelType::CHANNEL_LUMEN_ANDROID)));
    EXPECT_EQ(text(ChannelTypes::GetCode(ChannelType::CHANNEL_TARNWEL_IOS)), LudraLiterals::kAccessTarnwelChannelCode);
    for (int32_t v : {3, 51, 101, 1, 0})
        EXPECT_FALSE(ChannelTypes::UsesChannelSDK(static_cast<ChannelType>(v))) << v;
    for (int32_t v : {4, 11, 13})
        EXPECT_TRUE(ChannelTypes::UsesChannelSDK(static_cast<ChannelType>(v))) << v;

    auto* holder = Kelto::New<LudraEngine::GameObject>(Str("Auth"));
    EXPECT_EQ(Kelto::testing::RaisedClass(
                  [&] { ChannelTypes::AddAuthController(ChannelType::CHANNEL_VASK, holder); }),
              "NotSupportedException");
    AuthController* added = ChannelTypes::AddAuthController(ChannelType::CHANNEL_TARNWEL_IOS, holder);
    EXPECT_NE(dynamic_cast<VaskSDKAuthController*>(added), nullptr);
    EXPECT_EQ(holder->GetComponent<AuthController>(), added);
}

namespace SDKAuthTests
{
// The account bridge as the SDK leaves it after its own init and login.
std::vector<std::string> gSdkCalls;
std::string gSdkAccount;

char* SdkCopy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

VaskBridgeFunctions LoggedInBridge()
{
    VaskBridgeFunctions f = {};
    f._init = [](const char*, const char*) { gSdkCalls.push_back("init"); };
    f._isInited = [] { return true; };
    f._isLogined = [] { return true; };
    f._getUserID = [] { return SdkCopy("uid-1"); };
    f._getSessionID = [] { return SdkCopy("sid&1"); };
    f._getAccount = [] { return SdkCopy(gSdkAccount); };
    f._login = [] { gSdkCalls.push_back("login"); };
    f._showToolBar = [] { gSdkCalls.push_back("show"); };
    f._hideToolBar = [] { gSdkCalls.push_back("hide"); };
    f._onEnterGameSucceed = [](const char* id) { gSdkCalls.push_back(std::string("entered ") + id); };
    return f;
}
}  // namespace SDKAuthTests

// The SDK controller of this build's channel: an SDK already inited and
// logged in is not asked again (no init, no login, no tool bar); its session
// is traded at the access server of the controller's settings; an account
// without a name shows the placeholder; the stored entry's key names the
// channel.
TEST_F(AuthFlowTest, TheSdkControllerTradesTheSdksLoginWithoutAskingItAgain)
{
    ScriptedAccess access;
    access.answer = [](const std::string& path) -> fakehttp::Reply {
        if (path == std::string("/n/") + LudraLiterals::kAccessTarnwelChannelCode + "/auth")
            return Envelope(100, "{\"tokenID\":4,\"account\":\"acc-1\",\"pf\":\"pf-test\",\"timeout\":9,"
                                 "\"checkKey\":\"ck\",\"token\":\"tok\"}");
        return fakehttp::NotFound();
    };
    ASSERT_TRUE(access.server.Listening());
    SDKAuthTests::gSdkCalls.clear();
    SDKAuthTests::gSdkAccount.clear();
    InstallVaskBridge(SDKAuthTests::LoggedInBridge());
    VaskSDKAuthController::SetAccessServer(Str(access.server.URL("")), Str("n"));

    auto* stateLabel = Kelto::New<LudraEngine::GameObject>(Str("StateLabel"))->AddComponent<vask::widgets::UILabel>();
    auto* data = Kelto::New<AuthSundryData>(Kelto::New<LudraEngine::GameObject>(Str("CurrEntry")),
                                            Kelto::New<LudraEngine::GameObject>(Str("EntryBtn")),
                                            Kelto::New<LudraEngine::GameObject>(Str("List")),
                                            Kelto::New<LudraEngine::GameObject>(Str("State")), stateLabel);
    auto* holder = Kelto::New<LudraEngine::GameObject>(Str("Auth"));
    auto* controller = static_cast<VaskSDKAuthController*>(
        ChannelTypes::AddAuthController(ChannelType::CHANNEL_TARNWEL_IOS, holder));
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(controller->Init(data)));
    RunFrames(3);
    EXPECT_EQ(Zuv::AccessServerName->ToUTF8(), "n");
    EXPECT_NE(LudraEngine::GameObject::Find(Str(VaskSDK::HUB_NAME)), nullptr);

    vask::zuv::basal::CResult* token = controller->GetPFToken();
    for (int i = 0; i < 3000 && !token->get_IsFinished(); ++i)
    {
        fakeservers::PumpClientDownloads();
        RunFrames();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(token->get_IsSucceed());
    EXPECT_EQ(controller->get_PFToken()->Token->ToUTF8(), "tok");
    EXPECT_EQ(SDKAuthTests::gSdkCalls, std::vector<std::string>{});
    EXPECT_EQ(stateLabel->get_text()->ToUTF8(), VaskSDKAuthController::NAMELESS_ACCOUNT);
    // Written as every label text is: a black shadow 1.5 by 1.5, never crisp.
    EXPECT_EQ(stateLabel->get_effectStyle(), vask::widgets::UILabel::Effect::Shadow);
    EXPECT_EQ(stateLabel->get_effectColor().a, 1.0f);
    EXPECT_EQ(stateLabel->get_effectColor().r + stateLabel->get_effectColor().g + stateLabel->get_effectColor().b, 0.0f);
    EXPECT_EQ(stateLabel->get_effectDistance(), LudraEngine::Vector2(1.5f, 1.5f));
    EXPECT_EQ(stateLabel->keepCrispWhenShrunk, vask::widgets::UILabel::Crispness::Never);
    EXPECT_TRUE(data->get_LoginStateContainer()->get_activeSelf());
    EXPECT_EQ(controller->get_LastEntryIDKey()->ToUTF8(), "LAST_ENTRY_ID_KEY_CHANNEL_TARNWEL_IOS");
    EXPECT_EQ(access.Paths(),
              (std::vector<std::string>{std::string("/n/") + LudraLiterals::kAccessTarnwelChannelCode + "/auth"}));

    InstallVaskBridge(VaskBridgeFunctions{});
    VaskSDKAuthController::SetAccessServer(nullptr, nullptr);
}

// Each entry into the main city tells the SDK the player's id; a logout in
// the SDK hides its tool bar and starts the game again from its start level;
// a second login scene's controller subscribes no second time.
TEST_F(AuthFlowTest, TheSdkHearsOfEachCityEntryAndALogoutHidesTheToolBarAndRestartsTheGame)
{
    SDKAuthTests::gSdkCalls.clear();
    InstallVaskBridge(SDKAuthTests::LoggedInBridge());
    levelrecorder::Start();
    auto data = [] {
        return Kelto::New<AuthSundryData>(Kelto::New<LudraEngine::GameObject>(Str("CurrEntry")),
                                          Kelto::New<LudraEngine::GameObject>(Str("EntryBtn")),
                                          Kelto::New<LudraEngine::GameObject>(Str("List")),
                                          Kelto::New<LudraEngine::GameObject>(Str("State")), nullptr);
    };
    for (int scene = 0; scene < 2; ++scene)
    {
        AuthController* controller = ChannelTypes::AddAuthController(
            ChannelType::CHANNEL_TARNWEL_IOS, Kelto::New<LudraEngine::GameObject>(Str("Auth")));
        Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(controller->Init(data())));
        RunFrames(3);
    }
    vask::zuv::basal::domain::DomainHost::SetPlayerID(
        vask::zuv::basal::domain::DomainHost::PlayerID::FromLambda([]() -> int64_t { return 9007199254740993; }));
    for (int entry = 0; entry < 2; ++entry)
        vask::zuv::MainEvents::get_INS()->onWillEnterManor->Trigger(nullptr, nullptr);
    vask::zuv::basal::domain::DomainHost::SetPlayerID(nullptr);
    auto* logout = static_cast<vask::zuv::StringEvent*>(vask::zuv::VaskSDKEvents::get_Instance()->onLogoutSucceed);
    logout->Trigger(nullptr, nullptr);
    levelrecorder::Stop();
    EXPECT_EQ(SDKAuthTests::gSdkCalls,
              (std::vector<std::string>{"entered 9007199254740993", "entered 9007199254740993", "hide"}));
    EXPECT_EQ(levelrecorder::Asked(), std::vector<std::string>{LudraLiterals::kStartLevelName});
    InstallVaskBridge(VaskBridgeFunctions{});
}

namespace EntryScreenTests
{
std::vector<std::string> gHeard;

void OnTip(vask::core::Event<vask::zuv::TipBoxArgs*, System::Object*>::Info* info)
{
    gHeard.push_back("tip " + info->Args->get_Tip()->ToUTF8());
}

void OnEnter(vask::core::Event<System::Object*, System::Object*>::Info*)
{
    gHeard.push_back("enter");
}

// The server list with its pooled item, grids, table and scroll view.
EntryListController* MakeList()
{
    using Kelto::Str;
    using vask::widgets::UIGrid;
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
    list->entrysGrid = Kelto::New<LudraEngine::GameObject>(Str("Grid"))->AddComponent<UIGrid>();
    list->lateEntrysGrid = Kelto::New<LudraEngine::GameObject>(Str("LateGrid"))->AddComponent<UIGrid>();
    list->table = Kelto::New<LudraEngine::GameObject>(Str("Table"))->AddComponent<vask::widgets::UITable>();
    list->srollView = Kelto::New<LudraEngine::GameObject>(Str("Scroll"))->AddComponent<vask::widgets::UIScrollView>();
    listObject->SetActive(true);
    return list;
}
}  // namespace EntryScreenTests

// The server list fills one pooled item per entry (offline entries stay
// hidden, a shorter list hides the rest), each item's icon names its state or
// load; the enter button refuses an offline or maintained current entry with
// a tip and asks an open one to be entered.
TEST_F(AuthFlowTest, TheListShowsItsEntriesAndTheButtonRefusesClosedOnes)
{
    EntryListController* list = EntryScreenTests::MakeList();
    RunFrames(1);

    auto entries = [](std::initializer_list<std::pair<int32_t, EntryState>> es) {
        auto* l = Kelto::New<EntryList>();
        for (const auto& [id, state] : es)
            l->Add(GameEntry::ForValues(id, Str("S" + std::to_string(id)), static_cast<int32_t>(state),
                                        static_cast<int32_t>(OnlineType::BUSY)));
        return l;
    };
    auto shown = [&] {
        std::vector<bool> active;
        for (LudraEngine::GameObject* i : *list->entryItemList)
            active.push_back(i->get_activeSelf());
        return active;
    };
    list->UpdateEntryList(entries({{1, EntryState::ONLINE},
                                   {2, EntryState::OFFLINE},
                                   {3, EntryState::MAINTAIN},
                                   {4, EntryState::ONLINE},
                                   {5, EntryState::ONLINE}}));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, true, true}));
    auto iconOf = [&](int at) {
        return list->entryItemList->get_Item(at)->GetComponent<EntryItemController>()->stateIcon->get_spriteName()->ToUTF8();
    };
    EXPECT_EQ(iconOf(0), "busy");
    EXPECT_EQ(iconOf(2), "maintain");
    list->UpdateEntryList(entries({{6, EntryState::ONLINE}, {7, EntryState::ONLINE}, {8, EntryState::ONLINE}}));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(list->entryItemList->get_Item(1)->GetComponent<EntryItemController>()->get_Entry()->ID, 7);

    auto* current = Kelto::New<LudraEngine::GameObject>(Str("CurrEntry"));
    auto* currentController = current->AddComponent<CurrEntryController>();
    currentController->entryNameLabel =
        Kelto::New<LudraEngine::GameObject>(Str("EntryName"))->AddComponent<vask::widgets::UILabel>();
    auto* button = Kelto::New<LudraEngine::GameObject>(Str("EntryBtn"))->AddComponent<EntryBtnController>();
    button->currEntryController = currentController;
    vask::zuv::MainEvents* events =
        vask::zuv::MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    using EnterEvent = vask::zuv::MainEvents::E<System::Object*>;
    static_cast<TipEvent*>(events->onRequestTipBoxOpen)->Add(TipEvent::Handler::Bind<&EntryScreenTests::OnTip>());
    static_cast<EnterEvent*>(events->onRequestEnterGame)->Add(EnterEvent::Handler::Bind<&EntryScreenTests::OnEnter>());
    EntryScreenTests::gHeard.clear();
    for (EntryState state : {EntryState::OFFLINE, EntryState::MAINTAIN, EntryState::ONLINE})
    {
        currentController->UpdateEntry(GameEntry::ForValues(9, Str("North"), static_cast<int32_t>(state), 0));
        button->OnBtnClick(nullptr);
    }
    ASSERT_EQ(EntryScreenTests::gHeard.size(), 3u);
    EXPECT_EQ(EntryScreenTests::gHeard[0].rfind("tip ", 0), 0u);
    EXPECT_EQ(EntryScreenTests::gHeard[1].rfind("tip ", 0), 0u);
    EXPECT_NE(EntryScreenTests::gHeard[0], EntryScreenTests::gHeard[1]);
    EXPECT_EQ(EntryScreenTests::gHeard[2], "enter");
    EXPECT_NE(currentController->entryNameLabel->get_text()->ToUTF8().find("North"), std::string::npos);
    static_cast<TipEvent*>(events->onRequestTipBoxOpen)->Remove(TipEvent::Handler::Bind<&EntryScreenTests::OnTip>());
    static_cast<EnterEvent*>(events->onRequestEnterGame)->Remove(EnterEvent::Handler::Bind<&EntryScreenTests::OnEnter>());
}

// An item's icon names the load of an online entry, folding the five loads
// the access server gives into the atlas's three, and the state otherwise.
TEST_F(AuthFlowTest, AnItemsIconNamesTheLoadOfAnOnlineEntryAndTheStateOfOthers)
{
    const struct
    {
        EntryState state;
        OnlineType load;
        const char* icon;
    } cases[] = {
        {EntryState::ONLINE, OnlineType::IDLE, "idle"},     {EntryState::ONLINE, OnlineType::SMOOTH, "smooth"},
        {EntryState::ONLINE, OnlineType::BUSY, "busy"},     {EntryState::ONLINE, OnlineType::FULL, "busy"},
        {EntryState::ONLINE, OnlineType::NEW, "idle"},      {EntryState::MAINTAIN, OnlineType::FULL, "maintain"},
        {EntryState::OFFLINE, OnlineType::IDLE, "offline"},
    };
    for (const auto& c : cases)
    {
        GameEntry* entry =
            GameEntry::ForValues(1, Str("S"), static_cast<int32_t>(c.state), static_cast<int32_t>(c.load));
        EXPECT_EQ(EntryItemController::IconOf(entry)->ToUTF8(), c.icon) << static_cast<int32_t>(c.load);
    }
}

// Two quick clicks on the current entry: the first click's list request is
// dropped, so its answer is never laid out, whether it comes before or
// after the second's.
TEST_F(AuthFlowTest, OfTwoQuickClicksOnTheEntryOnlyTheSecondsListShows)
{
    ScriptedAccess access;
    std::atomic<int> asked{0};
    std::atomic<bool> firstAnswered{false};
    access.answer = [&](const std::string& path) -> fakehttp::Reply {
        if (path != "/n/platforms/pf/all")
            return fakehttp::NotFound();
        if (asked++ == 0)
        {
            // The first answer comes late.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            firstAnswered = true;
            return Envelope(100, Entries({"1", "First", "1", "1", "4", "Fourth", "1", "1", "5", "Fifth", "1", "1"}));
        }
        return Envelope(100, Entries({"2", "Second", "1", "1", "3", "Third", "1", "1"}));
    };
    ASSERT_TRUE(access.server.Listening());
    Zuv::AccessServerHost = Str(access.server.URL(""));
    Zuv::AccessServerName = Str("n");
    Zuv::PFToken = PFToken::ForValues(5, Str("acc"), Str("pf"), 0, Str("ck"), Str("tok"));
    EntryListController* list = EntryScreenTests::MakeList();
    RunFrames(1);
    auto* current = Kelto::New<LudraEngine::GameObject>(Str("CurrEntry"));
    auto* controller = current->AddComponent<CurrEntryController>();
    controller->listCtrl = list;
    auto ids = [&] {
        std::vector<int32_t> shown;
        for (LudraEngine::GameObject* i : *list->entryItemList)
            if (i->get_activeSelf())
                shown.push_back(i->GetComponent<EntryItemController>()->get_Entry()->ID);
        return shown;
    };
    // Frames with the downloads pumped until the condition holds (a wall
    // time guard, no measure), noting whether the first click's list ever
    // showed: whichever order the answers come in, it must not.
    bool firstShown = false;
    auto frame = [&] {
        fakeservers::PumpClientDownloads();
        RunFrames();
        firstShown = firstShown || ids() == std::vector<int32_t>{1};

    };
    auto runUntil = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until)
        {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };

    controller->OnBtnClick(nullptr);
    ASSERT_TRUE(runUntil([&] { return asked == 1; }));
    controller->OnBtnClick(nullptr);
    ASSERT_TRUE(runUntil([&] { return asked == 2 && firstAnswered && !ids().empty(); }));
    // The first answer has gone out: frames enough for it to arrive, read by no one.
    for (int i = 0; i < 50; ++i)
    {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The first click's list of three was never laid out: the list pooled
    // items for the second's two alone.
    EXPECT_EQ(list->entryItemList->get_Count(), 2);
    EXPECT_EQ(asked.load(), 2);
    // The list reads its answer last first.
    EXPECT_EQ(ids(), (std::vector<int32_t>{3, 2}));
}
