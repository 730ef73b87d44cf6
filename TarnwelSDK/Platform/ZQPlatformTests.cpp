#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>

#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Controller/ZQKeyboardHelper.h"
#include "TarnwelSDK/Platform/ZQADViewController.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/Platform/ZQInitTipViewController.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQUncaughtExceptionHandler.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
constexpr char kInitOk[] = R"({"msg_code":2000,"msg_desc":"ok"})";

std::string UpdateReply(const std::string& version, const std::string& url)
{
    return R"({"msg_code":2000,"msg_desc":"ok","version_code":")" + version + R"(","download_url":")" + url +
           R"(","size":1048576})";
}
}  // namespace

class ZQPlatformTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
    }
    // Initialisation up to the version check's reply.
    void InitUntilUpdate(const std::string& initReply, const std::string& updateReply)
    {
        ZQPlatform::shared().submitInit();
        Reply(1027, initReply);
        Reply(1034, updateReply);
        Run(0.1);
    }
};

TEST_F(ZQPlatformTest, MemberInformationFollowsTheUserAndTheSdkWindowIsMadeOnce)
{
    ZQPlatform& platform = ZQPlatform::shared();
    EXPECT_FALSE(platform.ZQReadMemberInfo().has_value());
    UserInfomation user;
    user.mid = "9001";
    user.token = "tok";
    platform.setUserInformation(user);
    EXPECT_TRUE(platform.ZQCheckLoginStatus());
    EXPECT_EQ(platform.currentMemberId(), std::optional<std::string>("9001"));
    EXPECT_EQ(platform.currentToken(), std::optional<std::string>("tok"));
    platform.setUserInformation(std::nullopt);
    EXPECT_FALSE(platform.ZQCheckLoginStatus());
    EXPECT_FALSE(platform.ZQReadMemberInfo().has_value());

    EXPECT_EQ(platform.ZQScreenOrientation(), 2u);
    EXPECT_TRUE(platform.ZQAutoRotate());
    UIWindow* window = platform.platformWindow();
    EXPECT_EQ(platform.platformWindow(), window);
    EXPECT_EQ(window->windowLevel, UIWindowLevelNormal + 1);
    EXPECT_TRUE(window->IsHidden());
    ASSERT_NE(platform.zqAssistiveTouch(), nullptr);
}

// The keyboard's button serves the SDK window on a phone; a pad has none.
TEST_F(ZQPlatformTest, TheKeyboardButtonServesTheSdkWindowOnAPhoneOnly)
{
    ZQKeyboardHelper::sharedKeyboardHelper().setTargetWindow(nullptr);
    UIWindow* window = ZQPlatform::shared().platformWindow();
    EXPECT_EQ(ZQKeyboardHelper::sharedKeyboardHelper().targetWindow, window);
    ZQPlatform::ResetForTesting();
    EXPECT_EQ(ZQKeyboardHelper::sharedKeyboardHelper().targetWindow, nullptr);

    UseDevice("8.0", UIUserInterfaceIdiomPad, 768, 1024);
    ZQPlatform::shared().platformWindow();
    EXPECT_EQ(ZQKeyboardHelper::sharedKeyboardHelper().targetWindow, nullptr);
}

// Presenting makes the window key (the open notification); dismissing hides
// it and gives the key status back to the game (the close notification,
// and the assistant hidden while nobody is logged in).
TEST_F(ZQPlatformTest, PresentationShowsTheSdkWindowAndItsDismissalGivesTheGameBack)
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.setZQAssistiveTouchHidden(false);
    platform.navigationViewController(std::make_unique<ZQBaseViewController>(), false);
    Run(0.1);
    UIWindow* window = platform.platformWindow();
    EXPECT_TRUE(window->IsKeyWindow());
    EXPECT_EQ(Count(kZQPlatformOpenNotification), 1);
    bool after = false;
    platform.dismissSDKScreen([&] {
        after = true;
        EXPECT_TRUE(window->IsHidden());
    });
    Run(0.1);
    EXPECT_TRUE(after);
    EXPECT_TRUE(m_Game->IsKeyWindow());
    EXPECT_EQ(Count(kZQPlatformCloseNotification), 1);
    EXPECT_TRUE(platform.zqAssistiveTouch()->IsHidden());
    EXPECT_EQ(platform.zqAssistiveTouch()->assistiveButton().Window(), m_Game.get());
    // A second presentation reuses the window and its root.
    ZQBaseViewController* root = platform.rootViewController();
    platform.presentViewController(std::make_unique<ZQBaseViewController>(), false);
    Run(0.1);
    EXPECT_EQ(platform.rootViewController(), root);
    EXPECT_TRUE(window->IsKeyWindow());
    // The key notification for the hidden SDK window is a close.
    platform.hideSDKWindow();
    m_Posted.clear();
    platform.windowDidBecomeKeyNotification(window);
    EXPECT_EQ(m_Posted, std::vector<std::string>{kZQPlatformCloseNotification});
}

// The button follows the key window: hidden while nobody is logged in,
// else as the host's wish, which may come before the assistant exists.
TEST_F(ZQPlatformTest, TheAssistantFollowsTheKeyWindowByLoginAndWish)
{
    struct Case
    {
        bool loggedIn;
        bool wishHidden;
        bool hidden;
    };
    for (const Case& c : {Case {false, false, true}, Case {true, false, false}, Case {true, true, true}})
    {
        ZQPlatform::ResetForTesting();
        ZQPlatform& platform = ZQPlatform::shared();
        platform.setZQAssistiveTouchHidden(c.wishHidden);
        EXPECT_EQ(platform.zqAssistiveTouch(), nullptr);
        EXPECT_EQ(platform.ZQtouchShouldHidden, c.wishHidden);
        if (c.loggedIn)
            LogInMember();
        platform.platformWindow();
        m_Posted.clear();
        NotificationCenter::DefaultCenter().Post(UIWindowDidBecomeKeyNotification, m_Game.get());
        ASSERT_NE(platform.zqAssistiveTouch(), nullptr);
        EXPECT_EQ(platform.zqAssistiveTouch()->IsHidden(), c.hidden) << c.loggedIn << c.wishHidden;
        EXPECT_EQ(platform.zqAssistiveTouch()->assistiveButton().Window(), m_Game.get());
        EXPECT_EQ(Count(kZQPlatformCloseNotification), 1);
    }
}

// Any SDK component takes the SDK window away and brings it back by name.
TEST_F(ZQPlatformTest, TheSdkWindowHidesAndShowsOnItsNotifications)
{
    UIWindow* window = ZQPlatform::shared().platformWindow();
    NotificationCenter::DefaultCenter().Post(kShowSDKWindowNotification, nullptr);
    EXPECT_TRUE(window->IsKeyWindow());
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(window->windowLevel, UIWindowLevelNormal + 1);
    NotificationCenter::DefaultCenter().Post(kHideSDKWindowNotification, nullptr);
    EXPECT_FALSE(window->IsKeyWindow());
    EXPECT_TRUE(window->IsHidden());
}

TEST_F(ZQPlatformTest, InitialisationFailuresShowTheirTips)
{
    struct Case
    {
        bool network;
        std::string reply;  // empty: the request fails
        int type;
        std::string text;
    };
    const Case cases[] = {
        {false, "", 0, "网络不通，不能进行游戏，请检查你的设备联网情况。"},
        {true, R"({"msg_code":5000,"msg_desc":"维护中"})", 1, "维护中"},
        {true, R"({"msg_code":4000,"msg_desc":"no"})", 2, "服务器无响应，请稍后重试。"},
        {true, "", 2, "服务器无响应，请稍后重试。"},
    };
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        ProgressOverlay::ForgetAll();
        m_Sent.clear();
        m_Posted.clear();
        NetworkReachability::SetFlags(c.network ? unsigned(kSCNetworkReachabilityFlagsReachable) : 0u);
        ZQPlatform::shared().submitInit();
        if (c.network)
        {
            EXPECT_EQ(SentTags(), std::vector<int>{1027});
            if (c.reply.empty())
                Fail(1027, -1004);
            else
                Reply(1027, c.reply);
        }
        else
            EXPECT_TRUE(m_Sent.empty());
        Run(0.1);
        auto* tip = Presented<ZQInitTipViewController>();
        ASSERT_NE(tip, nullptr) << c.text;
        EXPECT_EQ(tip->type, c.type);
        EXPECT_EQ(tip->contentLabel()->text, c.text);
        EXPECT_EQ(tip->tryAgainBlock != nullptr, c.type != 1);
        EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 0);
        // The overlay went under the tip.
        EXPECT_TRUE(ProgressOverlay::OverlaysForView(m_Game.get()).empty()) << c.text;
    }
}

// The announcements are fetched once an initialisation: a failed one keeps
// them as fetched, each successful one has the next login fetch them again.
TEST_F(ZQPlatformTest, EachSuccessfulInitialisationFetchesTheAnnouncementsAgain)
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.isRequestedNotice = true;
    platform.submitInit();
    Reply(1027, R"({"msg_code":4000,"msg_desc":"no"})");
    Run(0.1);
    EXPECT_TRUE(platform.isRequestedNotice);
    InitUntilUpdate(kInitOk, kInitOk);
    EXPECT_FALSE(platform.isRequestedNotice);
    m_Sent.clear();
    platform.ZQLogin();
    EXPECT_EQ(SentTags(), std::vector<int>{1033});
}

TEST_F(ZQPlatformTest, AMissingChannelStopsInitialisationWithoutARequest)
{
    std::filesystem::remove(m_Root + "/TarnwelSDK.bundle/ChannelID.plist");
    ZQPlatform::shared().submitInit();
    Run(3);
    EXPECT_TRUE(m_Sent.empty());
    auto shown = Overlays();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], (std::pair<std::string, int>("SDK文件缺失，初始化失败", 100)));
    // Nothing listens for an initialisation reply that will never come.
    Reply(1027, kInitOk);
    EXPECT_TRUE(m_Sent.empty());
    EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 0);
}

// Versions compare by their numbers: only a newer one shows the update tip
// (and ends the run there); the rest finish initialisation.
TEST_F(ZQPlatformTest, OnlyANewerBuildStopsInitialisationAtTheUpdateTip)
{
    struct Case
    {
        std::string version, url;
        bool newer;
    };
    const Case cases[] = {
        {"1.10", "https://dl/x.plist", true}, {"1.9", "https://dl/x.plist", false},
        {"1.8.9", "https://dl/x.plist", false}, {"", "https://dl/x.plist", false},
        {"2.0", "", false}, {"1.9.0.0.0.0.0.0.1", "https://dl/x.plist", true},
    };
    // The crash handler submitInit installs stays once initialisation is over.
    const std::terminate_handler host = std::set_terminate([] { std::_Exit(3); });
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        m_Posted.clear();
        UIApplication::Shared().openedURLs.clear();
        InitUntilUpdate(kInitOk, UpdateReply(c.version, c.url));
        EXPECT_EQ(ZQUncaughtExceptionHandler::getHandler(), &ZQuncaughtExceptionHandler) << c.version;
        auto* tip = Presented<ZQInitTipViewController>();
        EXPECT_EQ(tip != nullptr, c.newer) << c.version;
        EXPECT_EQ(Count(kZQPlatformSDKInitNotification), c.newer ? 0 : 1) << c.version;
        if (tip != nullptr)
        {
            EXPECT_EQ(tip->type, 3);
            EXPECT_EQ(tip->sizeLabel()->text, "大小:1024.00 KB");
            tip->rightButtonTapped(nullptr);
            tip->rightButtonTapped(nullptr);
            EXPECT_EQ(UIApplication::Shared().openedURLs, (std::vector<std::string>(2, c.url)));
            EXPECT_EQ(Presented<ZQInitTipViewController>(), tip);
        }
    }
    std::set_terminate(host);
    EXPECT_EQ(ZQInitTipViewController::attachmentSize(1048577), "1.00 MB");
    // Numbers of any length, leading zeros read as numbers do.
    EXPECT_TRUE(IsNewerVersion("123456789012345678901234567890.1", "1.9"));
    EXPECT_FALSE(IsNewerVersion("01.09", "1.9"));
    EXPECT_EQ(CompareNumeric("1.9.1", "1.9"), 1);
    EXPECT_EQ(CompareNumeric("1.9", "1.9.1"), -1);
    // The update address is opened only when it is a secure one.
    UIApplication::Shared().openedURLs.clear();
    ZQPlatform::shared().plistInstallApp("itms-services://?action=download");
    ZQPlatform::shared().plistInstallApp("http://dl/x.plist");
    EXPECT_TRUE(UIApplication::Shared().openedURLs.empty());
}

// Kind 0 shows 10, 10, 9 … 0 and retries at 12 s (dismissed, then the
// block); kind 2 counts from 180.
TEST_F(ZQPlatformTest, TheNetworkTipCountsDownAndRetriesByItself)
{
    NetworkReachability::SetFlags(0);
    ZQPlatform::shared().submitInit();
    Run(0.1);
    auto* tip = Presented<ZQInitTipViewController>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->bottomButton()->TitleForState(UIControlStateNormal), "重试(10s)");
    Run(1.0);
    EXPECT_EQ(tip->bottomButton()->TitleForState(UIControlStateNormal), "重试(10s)");
    Run(10.0);
    EXPECT_EQ(tip->bottomButton()->TitleForState(UIControlStateNormal), "重试(0s)");
    const size_t before = Overlays().size();
    Run(0.8);
    EXPECT_EQ(Overlays().size(), before);
    Run(0.3);
    // The retry ran initialisation again: a new overlay and a new tip.
    EXPECT_EQ(Overlays().size(), before + 1);
    auto* again = Presented<ZQInitTipViewController>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bottomButton()->TitleForState(UIControlStateNormal), "重试(10s)");

    ZQInitTipViewController connection(2, std::string("x"));
    connection.View();
    EXPECT_EQ(connection.bottomButton()->TitleForState(UIControlStateNormal), "重试(180s)");
}

TEST_F(ZQPlatformTest, StartUpAdvertisementsShowOneAfterTheOtherAndFinishInitialisation)
{
    const std::string init =
        R"({"msg_code":2000,"msg_desc":"ok","advs":[)"
        R"({"id":"1","title":"A","pic":"https://p/a.png","url":"https://ad/a","trigger_point":1},)"
        R"({"id":"2","title":"B","pic":"https://p/b.png","url":"https://ad/b","trigger_point":2},)"
        R"({"id":"3","title":"C","pic":"https://p/c.png","url":"https://ad/c","trigger_point":3}]})";
    InitUntilUpdate(init, kInitOk);
    auto* first = Presented<ZQADViewController>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->adData.title, std::optional<std::string>("A"));
    EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 0);
    first->closeAd(nullptr);
    Run(0.1);
    EXPECT_EQ(ZQUtil::AdShowTimeAt(0).method, 2);
    EXPECT_EQ(ZQUtil::AdShowTimeAt(0).adUrl, "https://ad/a");
    EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 1);
    auto* second = Presented<ZQADViewController>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->adData.title, std::optional<std::string>("C"));
    // A tap opens the page, which ends the advertisement when it closes.
    second->adDetail(nullptr);
    Run(0.1);
    ASSERT_NE(second->webPage(), nullptr);
    EXPECT_EQ(second->webPage()->requestURL(), "https://ad/c");
    EXPECT_TRUE(second->webPage()->isAdView);
    EXPECT_EQ(ZQUtil::AdShowTimeAt(0).adUrl, "https://ad/c");
    second->webPage()->closeBlock();
    Run(0.1);
    EXPECT_EQ(Presented<ZQADViewController>(), nullptr);
    EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 2);
    EXPECT_TRUE(ZQPlatform::shared().platformWindow()->IsHidden());
    EXPECT_FALSE(testlog::Contains("Attempt to dismiss"));
}

// Only web addresses become pictures or pages: a tap on any other ends the
// advertisement as its close does.
TEST_F(ZQPlatformTest, AnAdvertisementOfNoWebAddressOpensNoPage)
{
    InitUntilUpdate(
        R"j({"msg_code":2000,"msg_desc":"ok","advs":[{"pic":"file:///etc/x","url":"javascript:x()","trigger_point":1}]})j",
        kInitOk);
    auto* dialog = Presented<ZQADViewController>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ImageLoader::Shared().Requested().empty());
    dialog->adDetail(nullptr);
    EXPECT_EQ(dialog->webPage(), nullptr);
    // The dialog goes after its dismissal.
    Run(0.1);
    EXPECT_EQ(Presented<ZQADViewController>(), nullptr);
    EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 1);
}

TEST_F(ZQPlatformTest, EmptyAdvertisementsOrNoneForStartUpFinishAtOnce)
{
    for (const char* advs : {"[]", R"([{"url":"https://ad/b","trigger_point":2}])"})
    {
        ZQPlatform::ResetForTesting();
        m_Posted.clear();
        InitUntilUpdate(std::string(R"({"msg_code":2000,"msg_desc":"ok","advs":)") + advs + "}", kInitOk);
        EXPECT_EQ(Presented<ZQADViewController>(), nullptr) << advs;
        EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 1) << advs;
        EXPECT_TRUE(ProgressOverlay::OverlaysForView(m_Game.get()).empty());
    }
}

TEST_F(ZQPlatformTest, AdvertisementCardsTakeTheirSizeFromTheScreen)
{
    struct Case
    {
        int idiom;
        float w, h;
        int orientation;
        float cardW, cardH;
    };
    const Case cases[] = {
        {UIUserInterfaceIdiomPhone, 320, 480, UIInterfaceOrientationPortrait, 300, 230},
        {UIUserInterfaceIdiomPhone, 320, 568, UIInterfaceOrientationLandscapeRight, 482.76f, 351.84f},
        {UIUserInterfaceIdiomPad, 768, 1024, UIInterfaceOrientationPortrait, 600, 430},
        {UIUserInterfaceIdiomPad, 768, 1024, UIInterfaceOrientationLandscapeLeft, 600, 430},
    };
    for (const Case& c : cases)
    {
        UseDevice("8.0", c.idiom, c.w, c.h);
        UIApplication::Shared().SetStatusBarOrientation(c.orientation);
        ZQADViewController dialog(0);
        dialog.View();
        const CGRect card = dialog.adContainerView()->Frame();
        EXPECT_NEAR(card.width, c.cardW, 0.01) << c.w;
        EXPECT_NEAR(card.height, c.cardH, 0.01) << c.w;
        const CGRect screen = UIScreen::MainScreen()->bounds;
        EXPECT_NEAR(card.x, (screen.width - card.width) / 2, 0.01);
        EXPECT_EQ(dialog.navView()->Frame().height, 30);
        // Turned, the card is centred again at the size it was built with.
        dialog.view->SetFrame({0, 0, screen.height, screen.width});
        dialog.WillAnimateRotationToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown, 0.3);
        EXPECT_EQ(dialog.adContainerView()->Frame(),
                  (CGRect{(screen.height - card.width) / 2, (screen.width - card.height) / 2, card.width, card.height}))
            << c.w;
    }
}

// The maintenance box is as tall as its text (measured at the screen's
// width less 100, plus 3) and keeps its width when the interface turns.
TEST_F(ZQPlatformTest, TheTipsBoxFitsItsTextAndStaysCentred)
{
    const std::string text(40, 'm');  // 40 x 7.2 points: three lines of 220
    ZQInitTipViewController tip(1, text);
    tip.View();
    const float ch = MeasureText(text, UIFont::SystemFont(12), {220, 999}).height + 3;
    EXPECT_EQ(tip.contentLabel()->Frame(), (CGRect {10, 35, 220, ch}));
    EXPECT_EQ(tip.contentLabel()->numberOfLines, 3);
    EXPECT_EQ(tip.containerView()->Frame().height, 76 + ch);
    EXPECT_EQ(tip.bottomButton()->TitleForState(UIControlStateNormal), "确定");
    EXPECT_EQ(tip.titleLabel()->text, "服务器维护通知");
    tip.view->SetFrame({0, 0, 568, 320});
    tip.WillAnimateRotationToInterfaceOrientation(UIInterfaceOrientationLandscapeRight, 0.3);
    EXPECT_EQ(tip.containerView()->Frame(), (CGRect {(568 - 240) / 2.0f, (320 - 76 - ch) / 2, 240, 76 + ch}));
}
