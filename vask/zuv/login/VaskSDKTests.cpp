/*
 * Tests the SDK facade, its callback hub and the login identity against a fake bridge of plain
 * functions. The fake records what it was asked in gCalls and answers from the other globals,
 * which the fixture resets before it installs the fake for each test. Calls go out through the
 * facade to the bridge, while answers come back as words handed to the hub, which fires the SDK
 * events. The last test needs no bridge answers and checks the identity against the context's
 * fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/VaskBridge.h"
#include "vask/zuv/login/VaskSDK.h"
#include "vask/zuv/login/ZuvLoginIdentity.h"

namespace
{
using namespace vask::zuv::main;
using namespace vask::zuv::login;
using Kelto::Str;
using vask::zuv::Zuv;

// What the fake bridge was asked, and what it answers.
std::vector<std::string> gCalls;
std::string gAccount;
bool gAccountSet = false;
bool gInited = false;

// Hands out a fresh malloc block, since the facade takes over a text it gets and frees it. The
// extra byte carries the terminating zero.
char* Copy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The lambdas capture nothing, so whatever a test wants to steer or see must go through the
// globals above.
VaskBridgeFunctions FakeBridge()
{
    VaskBridgeFunctions f = {};
    f._init = [](const char* hub, const char* message) { gCalls.push_back(std::string("init ") + hub + " " + message); };
    f._isInited = [] { return gInited; };
    f._isLogined = [] { return true; };
    // A user id that is always missing covers the null path of the text getters.
    f._getUserID = []() -> char* { return nullptr; };
    f._getSessionID = [] { return Copy("session"); };
    f._getAccount = []() -> char* { return gAccountSet ? Copy(gAccount) : nullptr; };
    f._isDramaAndGuideEnable = [] { return true; };
    f._login = [] { gCalls.push_back("login"); };
    f._logout = [] { gCalls.push_back("logout"); };
    f._showToolBar = [] { gCalls.push_back("show"); };
    f._hideToolBar = [] { gCalls.push_back("hide"); };
    f._onGetPFTokenSucceed = [] { gCalls.push_back("pf token"); };
    f._onGetGamesTokenSucceed = [](const char* id, const char* name) {
        gCalls.push_back(std::string("games token ") + id + " " + name);
    };
    f._onEnterGameSucceed = [](const char* player) { gCalls.push_back(std::string("enter ") + player); };
    return f;
}

std::string SdkText(System::String* s)
{
    // A null string reads differently from an empty one, so a test can tell "no text" from "".
    return s == nullptr ? "<null>" : s->ToUTF8();
}

class LoginVaskSDKTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        gCalls.clear();
        gAccountSet = false;
        gInited = false;
        InstallVaskBridge(FakeBridge());
    }
    void TearDown() override
    {
        // An empty table replaces the fake, so no later test reaches its functions by accident.
        InstallVaskBridge(VaskBridgeFunctions{});
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
};
}  // namespace

TEST_F(LoginVaskSDKTest, TheFacadeCallsTheBridgeAndTakesItsTexts)
{
    VaskSDK::Init();
    EXPECT_FALSE(VaskSDK::get_Inited());
    // Init alone does not make the facade report readiness: the answer follows the bridge's flag
    // at each call.
    gInited = true;
    EXPECT_TRUE(VaskSDK::get_Inited());
    EXPECT_TRUE(VaskSDK::get_Logined());
    EXPECT_TRUE(VaskSDK::get_DramaAndGuideEnable());
    VaskSDK::Login();
    VaskSDK::ShowToolBar();
    VaskSDK::HideToolBar();
    VaskSDK::OnGetPFTokenSucceed();
    VaskSDK::OnGetGamesTokenSucceed(Str("7"), Str("North"));
    // A null player id must reach the bridge as an empty text, as "enter " with nothing after it
    // in the expected list shows; the fake builds a std::string from it and could not take null.
    VaskSDK::OnEnterGameSucceed(nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{std::string("init ") + VaskSDK::HUB_NAME + " " + VaskSDK::MESSAGE_NAME,
                                                "login", "show", "hide", "pf token", "games token 7 North",
                                                "enter "}));

    // Texts come back as script strings and are freed (the sanitizer build
    // sees a leak otherwise): none stays none, a long one is cut before a
    // character, a stray byte reads U+FFFD.
    EXPECT_EQ(VaskSDK::get_UserID(), nullptr);
    EXPECT_EQ(SdkText(VaskSDK::get_SessionID()), "session");
    EXPECT_EQ(VaskSDK::get_Account(), nullptr);
    gAccountSet = true;
    // The last two rows pin the cut at 4096 bytes. 4095 letters leave one byte, too few for the
    // three-byte character, so it is dropped whole; 4093 letters plus three bytes fill the 4096
    // exactly, so the character stays and "tail" goes.
    const struct
    {
        std::string given;
        std::string read;
    } texts[] = {
        {"", ""},
        {"b\xff" "b", "b\xef\xbf\xbd" "b"},
        {std::string(4095, 'a') + "\xe4\xb8\xad", std::string(4095, 'a')},
        {std::string(4093, 'a') + "\xe4\xb8\xad" + "tail", std::string(4093, 'a') + "\xe4\xb8\xad"},
    };
    for (const auto& t : texts)
    {
        gAccount = t.given;
        EXPECT_EQ(SdkText(VaskSDK::get_Account()), t.read) << t.given.size();
    }
}

TEST_F(LoginVaskSDKTest, WithoutAnInstalledBridgeEveryCallLogsAndDoesNothing)
{
    // Takes out the fake that SetUp installed, so every entry of the table is null.
    InstallVaskBridge(VaskBridgeFunctions{});
    vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    VaskSDK::Init();
    VaskSDK::Login();
    VaskSDK::OnGetGamesTokenSucceed(Str("1"), Str("x"));
    EXPECT_FALSE(VaskSDK::get_Inited());
    EXPECT_FALSE(VaskSDK::get_Logined());
    EXPECT_EQ(VaskSDK::get_Account(), nullptr);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(LoginVaskSDKTest, TheHubTurnsKnownWordsIntoTheSdkEventsAndIgnoresOthers)
{
    // The object carries the name that Init passes to the bridge as the receiver of its messages.
    auto* go = Kelto::New<LudraEngine::GameObject>(Str(VaskSDK::HUB_NAME));
    VaskSDKCallbackHub* hub = go->AddComponent<VaskSDKCallbackHub>();
    ASSERT_NE(hub, nullptr);
    std::vector<std::string> fired;
    vask::zuv::VaskSDKEvents* events = vask::zuv::VaskSDKEvents::get_Instance();
    // Each handler holds fired by reference but copies name and hub, because name is a parameter
    // that ends with the call to listen. It also checks that the hub is the sender and that no
    // argument comes along.
    const auto listen = [&](vask::zuv::StringEvent* e, const char* name) {
        e->Add(vask::zuv::StringEvent::Handler::FromLambda([&fired, name, hub](vask::zuv::StringEvent::Info* info) {
            EXPECT_EQ(static_cast<System::Object*>(info->Sender), static_cast<System::Object*>(hub));
            EXPECT_EQ(static_cast<System::String*>(info->Args), nullptr);
            fired.push_back(name);
        }));
    };
    listen(events->onInitSuccess, "init");
    listen(events->onLoginSuccess, "login");
    listen(events->onLogoutSucceed, "logout");
    // Six words give four events: "loginFailed" and the empty word fire nothing, and the repeated
    // login word fires again, so the hub does not filter duplicates.
    for (const char* word : {VaskSDK::INIT_SUCCEED, VaskSDK::LOGIN_SUCCEED, "loginFailed", VaskSDK::LOGIN_SUCCEED,
                             VaskSDK::LOGOUT_SUCCEED, ""})
        hub->OnCallback(Str(word));
    hub->OnCallback(nullptr);
    EXPECT_EQ(fired, (std::vector<std::string>{"init", "login", "login", "logout"}));
    // The events belong to a shared instance that outlives this test, so handlers pointing at the
    // local list must go before it does.
    events->onInitSuccess->RemoveAll();
    events->onLoginSuccess->RemoveAll();
    events->onLogoutSucceed->RemoveAll();
}

TEST_F(LoginVaskSDKTest, TheLoginIdentityReadsTheContext)
{
    Zuv::Init();
    ZuvLoginIdentity* identity = Kelto::New<ZuvLoginIdentity>();
    EXPECT_EQ(identity->get_Ticket(), nullptr);
    EXPECT_EQ(identity->get_OpenKey(), nullptr);
    Zuv::OpenID = Str("acc-1");
    Zuv::GamesToken = GamesToken::ForValue(Str("127.0.0.1"), 9, Str("ticket"), Str("key"));
    EXPECT_EQ(SdkText(identity->get_OpenID()), "acc-1");
    EXPECT_EQ(SdkText(identity->get_Ticket()), "ticket");
    EXPECT_EQ(SdkText(identity->get_OpenKey()), "key");
    identity->set_HasRole(true);
    EXPECT_TRUE(Zuv::HasRole);
    // A second Init must drop the token and the role flag, or a new login would start with the
    // previous player's state.
    Zuv::Init();
    EXPECT_EQ(Zuv::GamesToken, nullptr);
    EXPECT_FALSE(Zuv::HasRole);
}
