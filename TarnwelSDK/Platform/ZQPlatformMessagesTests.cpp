#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/MemberCenterScreens.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchMenuViewController.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuButton.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
constexpr char kMenus[] = R"json([
  {"title":"消息","action":3,"url":"","support":1,"trigger_point":1},
  {"title":"设置","action":6,"url":"","support":1,"trigger_point":1},
  {"title":"论坛","action":1,"url":"https://127.0.0.1/forum","support":1,"trigger_point":1},
  {"title":"脚本","action":1,"url":"javascript:alert(1)","support":1,"trigger_point":1}])json";
}  // namespace

// The platform with the game's window and its SDK window, a member logged
// in (or not), polling every two minutes.
class ZQPlatformMessagesTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
        std::optional<JsonValue> init = ParseJson(R"({"msg_loop_action":{"fqcy_msg":2}})").value;
        ZQUtil::setInitInfo(ZQInitInfo::InitInfoWithDictionary(&*init));
        ZQPlatform::shared().platformWindow();
    }
    void TearDown() override
    {
        SetTarnwelLogSinkForTesting(nullptr);
        TarnwelPlatformTest::TearDown();
    }
    static void LogIn()
    {
        std::optional<JsonValue> reply =
            ParseJson(std::string(R"({"mid":"9001","access_token":"tok","username":"ann","menus":)") + kMenus + "}")
                .value;
        ZQPlatform::shared().setUserInformation(UserInfomation::userInfomationWithDictionary(&*reply));
    }
    std::vector<std::string> SentTypes() const
    {
        std::vector<std::string> types;
        for (const SentRequest& r : m_Sent)
            if (r.tag == 1035)
                types.push_back(r.parameters.Find("msg_type")->string());
        return types;
    }
    // The menu a tap on the assistant opens, once it has appeared.
    ZQAssistiveTouchMenuViewController* TapAssistant()
    {
        ZQPlatform& platform = ZQPlatform::shared();
        platform.onAssistiveTouch(&platform.zqAssistiveTouch()->assistiveButton());
        Run(0.1);
        auto* menu = Presented<ZQAssistiveTouchMenuViewController>();
        return menu != nullptr && menu->IsAppeared() ? menu : nullptr;
    }
    static void Tap(UIControl* control) { control->SendActionsForControlEvents(UIControlEventTouchUpInside); }
};

TEST_F(ZQPlatformMessagesTest, ThePollAsksForTheSwitchedOnTypesAndIsAlwaysArmedAgain)
{
    ZQPlatform& platform = ZQPlatform::shared();
    LogIn();
    struct Case
    {
        bool system, activity;
        std::vector<std::string> sent;
    };
    for (const Case& c : {Case {true, true, {"0"}}, Case {true, false, {"2"}}, Case {false, true, {"3"}},
                          Case {false, false, {}}})
    {
        m_Sent.clear();
        ZQUtil::setSysMsgTypeShow(c.system);
        ZQUtil::setActionMsgTypeShow(c.activity);
        platform.pollingSystemMessages();
        EXPECT_EQ(SentTypes(), c.sent);
        ASSERT_NE(platform.pollTimer(), nullptr);
        EXPECT_DOUBLE_EQ(platform.pollTimer()->FireDate() - MainQueue::Get().Now(), 120.0);
    }
    // The timer polls again.
    ZQUtil::setSysMsgTypeShow(true);
    m_Sent.clear();
    Run(120.0);
    EXPECT_EQ(SentTypes(), std::vector<std::string> {"2"});

    // Without a usable period the poll comes every five minutes; the
    // server's period holds however long it is.
    struct Period
    {
        const char* init;
        double seconds;
    };
    for (const Period& p : {Period {"{}", 300}, Period {R"({"msg_loop_action":{"fqcy_msg":0}})", 300},
                            Period {R"({"msg_loop_action":{"fqcy_msg":-4}})", 300},
                            Period {R"({"msg_loop_action":{"fqcy_msg":3000}})", 180000}})
    {
        std::optional<JsonValue> init = ParseJson(p.init).value;
        ZQUtil::setInitInfo(ZQInitInfo::InitInfoWithDictionary(&*init));
        EXPECT_EQ(ZQPlatform::PollSeconds(), p.seconds) << p.init;
    }
}

TEST_F(ZQPlatformMessagesTest, OnlyNewMessagesOpenTheBubbleForThreeSeconds)
{
    ZQPlatform& platform = ZQPlatform::shared();
    LogIn();
    platform.setZQAssistiveTouchHidden(false);
    DiskCache::SharedCache().SetObject(DefaultsValue::TextList({"m2"}), "9001_ZQMessageKeys");
    platform.refreshMessageKeyList();
    EXPECT_EQ(platform.keyArray, std::vector<std::string> {"m2"});
    int heard = 0;
    NotificationCenter::DefaultCenter().AddObserver(
        this, [&](const Notification&) { ++heard; }, kZQSystemNewMessageNotification);

    // Read, or known to the message list (even unread): nothing new.
    ZQUtil::setReadingMsgs(std::vector<ZQSystemMsgInfo>(2));
    platform.pollingSystemMessages();
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"id":"m1","read":"1"},{"id":"m2","read":"0"}]})");
    EXPECT_EQ(ZQUtil::readingMsgsCount(), 0u);
    EXPECT_EQ(heard, 0);
    // A failure and a list that is no list change nothing.
    platform.pollingSystemMessages();
    Fail(1035, -1001);
    platform.pollingSystemMessages();
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":{"id":"m3"}})");
    EXPECT_EQ(heard, 0);

    platform.pollingSystemMessages();
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"read":"0"},{"id":"m3","read":"0","content":"<b>Hi</b> &amp; bye"}]})");
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(ZQUtil::readingMsgsCount(), 1u);
    EXPECT_EQ(ZQUtil::readingMsgs()->front().msgID, "m3");
    Run(0.1);
    ZQAssistiveTouchMenuViewController* bubble = Presented<ZQAssistiveTouchMenuViewController>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble, platform.messageMenu());
    EXPECT_TRUE(bubble->isShowMsg);
    EXPECT_EQ(bubble->messageButton()->TitleForState(UIControlStateNormal), "Hi & bye");
    EXPECT_EQ(platform.zqAssistiveTouch()->assistiveButton().HideHalfTimer(), nullptr);
    Run(2.8);
    EXPECT_NE(platform.messageMenu(), nullptr);
    Run(0.3);
    EXPECT_EQ(platform.messageMenu(), nullptr);
    EXPECT_TRUE(platform.platformWindow()->IsHidden());
    EXPECT_FALSE(platform.zqAssistiveTouch()->IsHidden());
    ASSERT_NE(platform.zqAssistiveTouch()->msgNumimageView(), nullptr);
    EXPECT_EQ(platform.zqAssistiveTouch()->msgNumimageView()->Superview(),
              &platform.zqAssistiveTouch()->assistiveButton());
}

TEST_F(ZQPlatformMessagesTest, TheMenusButtonsOpenWhatTheirTagAndActionSay)
{
    ZQPlatform& platform = ZQPlatform::shared();
    std::vector<std::string> lines;
    SetTarnwelLogSinkForTesting([&](const std::string& line) { lines.push_back(line); });

    // Logged out, the name asks for a login.
    ZQAssistiveTouchMenuViewController* menu = TapAssistant();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, platform.tapMenu());
    Tap(menu->nameButton());
    Run(0.1);
    EXPECT_EQ(Overlays().back().first, ZQPlatform::kNotLoggedIn);
    EXPECT_EQ(Presented<UIViewController>(), nullptr);

    LogIn();
    struct Item
    {
        size_t index;
        const char* opened;  // none: nothing opens
    };
    for (const Item& e : {Item {0, "SystemMessagesController"}, Item {1, "SettingViewController"},
                           Item {2, "EmbeddedWebpageViewController"}, Item {3, nullptr}})
    {
        menu = TapAssistant();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->bubbleArray().size(), 4u);
        ZQMenuButton* entry = menu->bubbleArray()[e.index];
        EXPECT_EQ(entry->tag, int(e.index) + 2);
        Tap(entry);
        Run(0.5);
        UIViewController* shown = Presented<UIViewController>();
        if (e.opened == nullptr)
        {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr) << e.opened;
        EXPECT_STREQ(shown->ClassName(), e.opened);
        if (auto* messages = dynamic_cast<SystemMessagesController*>(shown))
        {
            EXPECT_TRUE(messages->isInsertByShotCut);
        }
        if (auto* page = dynamic_cast<EmbeddedWebpageViewController*>(shown))
        {
            EXPECT_EQ(page->requestURL(), "https://127.0.0.1/forum");
            EXPECT_EQ(page->titleName(), "论坛");
        }
        platform.dismissSDKScreen();
        Run(0.5);
    }
    // The script address was refused once, and not written out.
    int refused = 0;
    for (const std::string& line : lines)
    {
        refused += line.find("no web address") != std::string::npos;
        EXPECT_EQ(line.find("javascript"), std::string::npos);
    }
    EXPECT_EQ(refused, 1);

    // Logout: the menu's completion hides the SDK window first, so the logout
    // goes through, and the polling stops.
    platform.pollingSystemMessages();
    menu = TapAssistant();
    ASSERT_NE(menu, nullptr);
    m_Sent.clear();
    const size_t listeners = TarnwelAPI::notificationCenter().ObservationCount();
    Tap(menu->logoutButton());
    Run(0.1);
    EXPECT_EQ(SentTags(), std::vector<int> {1001});
    EXPECT_FALSE(platform.ZQCheckLoginStatus());
    EXPECT_EQ(Count(kZQPlatformLogoutResultNotification), 1);
    EXPECT_EQ(platform.pollTimer(), nullptr);
    EXPECT_LT(TarnwelAPI::notificationCenter().ObservationCount(), listeners);
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"id":"m9","read":"0"}]})");
    EXPECT_EQ(ZQUtil::readingMsgsCount(), 0u);
    EXPECT_TRUE(platform.zqAssistiveTouch()->IsHidden());
}
