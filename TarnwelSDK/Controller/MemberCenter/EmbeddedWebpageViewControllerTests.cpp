#include <gtest/gtest.h>

#include "Platform/Native/UIKit/DropDownMenu.h"
#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/SystemMessagesController.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelBuildSettings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelLog.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQButton.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"
#include "Tests/TarnwelSDK/TarnwelTestSupport.h"

using namespace tarnwel;

namespace
{
constexpr char kHtml[] = "document.getElementsByTagName('html')[0].innerHTML";

class WebContainerTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        TarnwelBuildSettings settings = tarnweltest::Settings();
        settings.oauthWebSiteHost = "oauth.example";
        settings.qqOpenApiHost = "openapi.example";
        settings.qqStaticPageHost = "qzs.example";
        TarnwelBuildSettings::InstallForLoopbackTesting(settings);
        MakeGameWindow();
        LogIn("[]");
        UIPasteboard::GeneralPasteboard().string.clear();
    }
    static void LogIn(const std::string& menus)
    {
        std::optional<JsonValue> user =
            ParseJson(R"({"mid":"9001","access_token":"tok","username":"ann","menus":)" + menus + "}").value;
        ZQPlatform::shared().setUserInformation(UserInfomation::userInfomationWithDictionary(&*user));
        ZQPlatform::shared().isLogin = true;
    }
    // As the platform opens the member home page (or a given page).
    EmbeddedWebpageViewController* Open(std::unique_ptr<EmbeddedWebpageViewController> page = nullptr)
    {
        if (!page)
        {
            page = std::make_unique<EmbeddedWebpageViewController>();
            page->setMemberCenterRequest();
        }
        ZQPlatform::shared().navigationViewController(std::move(page), false);
        Run(0.1);
        return Presented<EmbeddedWebpageViewController>();
    }
    static std::vector<std::string> Titles(DropDownMenu& menu)
    {
        std::vector<std::string> titles;
        for (const DropDownMenuEntry& e : menu.Entries())
            titles.push_back(e.title);
        return titles;
    }
    static std::string LastOverlay()
    {
        return ProgressOverlay::History().empty() ? std::string() : ProgressOverlay::History().back().labelText;
    }
    int SentCount(int tag) const
    {
        int n = 0;
        for (const SentRequest& r : m_Sent)
            n += r.tag == tag;
        return n;
    }
};
}  // namespace

// Server menus: only those for the container make entries, "消息" always
// comes last; one titled as the page replaces its address when it is web.
TEST_F(WebContainerTest, TheMenuAndTheHomeAddressComeFromTheServerMenus)
{
    EmbeddedWebpageViewController* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Titles(*page->menu()), std::vector<std::string>({"消息"}));
    EXPECT_NE(page->webview()->Request().url.find("/account/index?"), std::string::npos);
    EXPECT_EQ(page->titlelable()->text, "账户");
    ZQPlatform::shared().disappearZQMemberCenterWithNotification(false);
    Run(1);

    LogIn(R"([{"title":"账户","url":"https://other.example/home","support":1,"trigger_point":4},
              {"title":"礼包","url":"https://gift.example/","pic":"p","support":1,"trigger_point":5},
              {"title":"论坛","url":"https://forum.example/","support":1,"trigger_point":1},
              {"title":"关闭","url":"https://off.example/","support":0,"trigger_point":4}])");
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->webview()->Request().url, "https://other.example/home");
    EXPECT_EQ(Titles(*page->menu()), std::vector<std::string>({"账户", "礼包", "消息"}));
    ZQPlatform::shared().disappearZQMemberCenterWithNotification(false);
    Run(1);

    LogIn(R"json([{"title":"账户","url":"javascript:alert(1)","support":1,"trigger_point":4}])json");
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->webview()->Request().url.find("/account/index?"), std::string::npos);
}

TEST_F(WebContainerTest, TheMenuButtonAndBadgeFollowTheUnreadCount)
{
    EmbeddedWebpageViewController* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(SentCount(1035), 1);
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"id":1,"read":1}]})");
    EXPECT_EQ(page->readingNum(), 0);
    EXPECT_EQ(page->menuButtonImage(), "tqx_menu_fold_normal");
    page->openMenu(nullptr);
    EXPECT_EQ(page->menuButtonImage(), "tqx_menu_open_normal");
    EXPECT_EQ(page->msgNumimageView(), nullptr);
    page->openMenu(nullptr);
    EXPECT_FALSE(page->menu()->IsOpen());

    // Five new: every read flag but "1" (none, "" and "2" too), not yet in
    // this device's list; one is in it already.
    DiskCache::SharedCache().SetObject(DefaultsValue::TextList({"4"}), "9001_ZQMessageKeys");
    page->refreshMessageKeyList();
    page->requestMsgs();
    Reply(1035, R"({"msg_code":2000,"msg_desc":"ok","msgs":[{"id":1,"read":0},{"id":2,"read":0},
                   {"id":3},{"id":4,"read":0},{"id":5,"read":1},{"id":6,"read":""},{"id":8,"read":2},7]})");
    EXPECT_EQ(page->readingNum(), 5);
    EXPECT_EQ(page->menuButtonImage(), "tqx_menu_fold");
    page->openMenu(nullptr);
    EXPECT_EQ(page->menuButtonImage(), "tqx_menu_open");
    ASSERT_NE(page->msgNumimageView(), nullptr);
    EXPECT_EQ(page->numLable()->text, "5");
    EXPECT_EQ(page->msgNumimageView()->Superview(), page->menu()->CellTitled(ZQButton::kMessagesTitle)->button.get());

    // A failed reply changes nothing; both switches off send nothing.
    page->requestMsgs();
    Fail(1035, -1001);
    EXPECT_EQ(page->readingNum(), 5);
    ZQUtil::setSysMsgTypeShow(false);
    ZQUtil::setActionMsgTypeShow(false);
    const int sent = SentCount(1035);
    page->requestMsgs();
    EXPECT_EQ(SentCount(1035), sent);
}

// "消息" pushes the message list and drops the menu; another entry loads its
// page under its title. A rotation closes an open menu at once, the next
// one is as wide as the turned screen, and in landscape the keyboard lifts
// the screen.
TEST_F(WebContainerTest, MenuEntriesAndARotation)
{
    LogIn(R"([{"title":"礼包","url":"https://gift.example/","support":1,"trigger_point":4}])");
    EmbeddedWebpageViewController* page = Open();
    ASSERT_NE(page, nullptr);
    page->openMenu(nullptr);
    page->menu()->CellTitled("礼包")->button->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(page->webview()->Request().url, "https://gift.example/");
    EXPECT_EQ(page->titleName(), "礼包");

    page->openMenu(nullptr);
    page->menu()
        ->CellTitled(ZQButton::kMessagesTitle)
        ->button->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.5);
    ASSERT_NE(page->messagesScreen(), nullptr);
    EXPECT_EQ(page->NavigationController()->TopViewController(), page->messagesScreen());
    EXPECT_EQ(page->menuIfBuilt(), nullptr);
    EXPECT_EQ(page->selectedTitle, page->titlelable()->text);
    page->NavigationController()->PopViewController(false);
    Run(0.5);

    page->openMenu(nullptr);
    ASSERT_TRUE(page->menu()->IsOpen());
    ZQPlatform::shared().setZQScreenOrientation(30);
    ASSERT_TRUE(UIApplication::Shared().RotateInterface(UIInterfaceOrientationLandscapeRight, 0));
    EXPECT_EQ(page->menuIfBuilt(), nullptr);
    EXPECT_EQ(page->menu()->Frame().width, UIScreen::MainScreen()->bounds.width);
    EXPECT_GT(UIScreen::MainScreen()->bounds.width, UIScreen::MainScreen()->bounds.height);
    NotificationCenter::DefaultCenter().Post(UIKeyboardDidShowNotification, nullptr);
    EXPECT_EQ(page->View()->Frame().y, -64);
    NotificationCenter::DefaultCenter().Post(UIKeyboardWillHideNotification, nullptr);
    EXPECT_EQ(page->View()->Frame().y, 0);
    UIApplication::Shared().RotateInterface(UIInterfaceOrientationPortrait, 0);
    NotificationCenter::DefaultCenter().Post(UIKeyboardDidShowNotification, nullptr);
    EXPECT_EQ(page->View()->Frame().y, 0) << "portrait does not lift";
}

TEST_F(WebContainerTest, TheToolbarMovesOnlyWhenThePageAllows)
{
    EmbeddedWebpageViewController* page = Open();
    ASSERT_NE(page, nullptr);
    UIWebView& web = *page->webview();
    auto actions = [&] {
        std::vector<std::string> moved;
        for (const std::string& a : web.Actions())
            if (a != "stopLoading")
                moved.push_back(a);
        return moved;
    };
    const size_t start = actions().size();
    auto since = [&] {
        std::vector<std::string> all = actions();
        return std::vector<std::string>(all.begin() + long(start), all.end());
    };
    // At home: back and home do nothing, forward goes.
    page->forePage(nullptr);
    const size_t loads = web.Loads().size();
    page->webHome(nullptr);
    EXPECT_EQ(web.Loads().size(), loads);
    page->nextPage(nullptr);
    EXPECT_EQ(since(), std::vector<std::string>({"goForward"}));

    // Elsewhere, while loading: only refresh.
    web.SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1:9/account/other"));
    web.SimulateStartLoad();
    page->forePage(nullptr);
    page->nextPage(nullptr);
    page->webHome(nullptr);
    page->refreshWeb(nullptr);
    EXPECT_EQ(since(), std::vector<std::string>({"goForward", "reload"}));
    // A failed load: still only refresh, until a load finishes.
    web.SimulateFailLoad(NSError {"NSURLErrorDomain", -1009, "offline"});
    EXPECT_TRUE(page->isFailure);
    page->forePage(nullptr);
    page->nextPage(nullptr);
    page->webHome(nullptr);
    EXPECT_EQ(web.Loads().size(), loads);
    page->refreshWeb(nullptr);
    web.SimulateStartLoad();
    web.SetJavaScriptAnswer("document.title", std::string(100, 't'));
    web.SimulateFinishLoad();
    EXPECT_EQ(page->titlelable()->text, std::string(64, 't'));
    page->forePage(nullptr);
    EXPECT_EQ(since(), std::vector<std::string>({"goForward", "reload", "reload", "goBack"}));
    page->webHome(nullptr);
    EXPECT_EQ(web.Loads().size(), loads + 1);
}

TEST_F(WebContainerTest, PushedAndAdvertisementPagesHaveNoMenuAndCloseTheirWay)
{
    auto root = std::make_unique<UIViewController>();
    auto navigation = std::make_unique<UINavigationController>(root.get());
    m_Game->SetRootViewController(navigation.get());
    for (int kind = 0; kind < 4; ++kind)
    {
        auto page = std::make_unique<EmbeddedWebpageViewController>();
        int closed = 0;
        if (kind == 0)
            page->setForgetPsdRequest();
        else if (kind == 1)
            page->setQQLoginRequest("https://qq.example/oauth2.0/authorize");
        else if (kind == 2)
            page->setWeiboLoginRequest("https://127.0.0.1:9/weibo");
        else
            page->setAdRequest("https://ad.example/", "活动");
        page->setCloseBlock([&closed] { ++closed; });
        navigation->PushViewController(page.get(), false);
        Run(0.1);
        EXPECT_EQ(page->menuButton(), nullptr) << kind;
        page->back(nullptr);
        Run(0.1);
        EXPECT_EQ(navigation->TopViewController() == root.get(), kind < 3) << kind;
        EXPECT_EQ(closed, kind < 3 ? 0 : 1) << kind;
        if (kind == 3)
            navigation->PopViewController(false);
        Run(0.1);
    }
    m_Game->SetRootViewController(m_GameRoot.get());
}

TEST(WebBridgeValues, QueryValuesAndQQFragments)
{
    struct Case
    {
        const char* address;
        const char* value;
    };
    for (const Case& c : {Case {"x?msg_code=2000&openid=7", "2000"}, Case {"x?MSG_CODE=5", "5"},
                          Case {"x?a=1&&msg_code==9", "9"}, Case {"x?msg_codes=1", ""}, Case {"msg_code=3", "3"},
                          Case {"x?amsg_code=4", ""}})
        EXPECT_EQ(EmbeddedWebpageViewController::jiexi("msg_code", c.address), c.value) << c.address;
    std::string openId, token;
    EXPECT_TRUE(EmbeddedWebpageViewController::QQRedirectValues("http://qzs.example/r#&a=1&b=2&c=3", openId, token));
    EXPECT_EQ(openId, "1");
    EXPECT_EQ(token, "3");
    EXPECT_FALSE(EmbeddedWebpageViewController::QQRedirectValues("http://qzs.example/r#&a=1&b=2", openId, token));
}

// Copies act from the SDK's own sites only; the logins' redirects are
// caught; the log-out markers act only with the marker in the page.
TEST_F(WebContainerTest, PagesActThroughTheBridgeFromAllowedSitesOnly)
{
    EmbeddedWebpageViewController* page = Open();
    ASSERT_NE(page, nullptr);
    UIWebView& web = *page->webview();
    struct Copy
    {
        const char* address;
        const char* copied;
        const char* message;
    };
    for (const Copy& c : {Copy {"objc://AB%20CD", "AB CD", "订单信息复制成功"}, Copy {"objd://XY", "XY", "激活码复制成功"},
                          Copy {"objc://%FF%FE", "", ""}})
    {
        UIPasteboard::GeneralPasteboard().string.clear();
        ProgressOverlay::History().clear();
        EXPECT_FALSE(web.SimulateNavigation(NSURLRequest::WithURL(c.address))) << c.address;
        EXPECT_EQ(UIPasteboard::GeneralPasteboard().string, c.copied) << c.address;
        EXPECT_EQ(LastOverlay(), c.message) << c.address;
    }
    EXPECT_FALSE(web.SimulateNavigation(NSURLRequest::WithURL("objc://" + std::string(1025, 'a'))));
    EXPECT_EQ(UIPasteboard::GeneralPasteboard().string, "");
    EXPECT_FALSE(web.SimulateNavigation(NSURLRequest::WithURL("file:///etc/passwd")));

    // A page of another site asks the same: refused, nothing copied.
    ASSERT_TRUE(web.SimulateNavigation(NSURLRequest::WithURL("https://evil.example/")));
    EXPECT_FALSE(web.SimulateNavigation(NSURLRequest::WithURL("objc://AB%20CD")));
    EXPECT_EQ(UIPasteboard::GeneralPasteboard().string, "");

    // The Weibo result, without a close block: the login goes, the page stays.
    EXPECT_FALSE(web.SimulateNavigation(
        NSURLRequest::WithURL("http://127.0.0.1:9/login/intercept?login=weibo&msg_code=2000&openid=o1&nick=n&gender=m")));
    ASSERT_EQ(SentCount(1000), 1);
    EXPECT_EQ(m_Sent.back().parameters.Find("openid")->string(), "o1");
    EXPECT_FALSE(web.SimulateNavigation(
        NSURLRequest::WithURL("http://127.0.0.1:9/login/intercept?login=weibo&msg_code=4001&msg_desc=%E5%A4%B1%E8%B4%A5")));
    EXPECT_EQ(SentCount(1000), 1);
    EXPECT_EQ(LastOverlay(), "失败");
    // Not the intercept: another host, or a prefix of it.
    EXPECT_TRUE(web.SimulateNavigation(NSURLRequest::WithURL("http://127.0.0.1:99/login/intercept?login=weibo&msg_code=2000")));
    EXPECT_EQ(SentCount(1000), 1);
    EXPECT_EQ(Presented<EmbeddedWebpageViewController>(), page);

    // security/index from the SDK site without the marker: loads, stays.
    ASSERT_TRUE(web.SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1:9/account/index?x")));
    EXPECT_TRUE(web.SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1:9/security/index")));
    Run(0.5);
    EXPECT_EQ(Presented<EmbeddedWebpageViewController>(), page);
    // doPwdReset without the marker stays; with it the page logs out 2 s later.
    web.SimulateFinishLoad();
    ASSERT_TRUE(web.SimulateNavigation(NSURLRequest::WithURL("https://127.0.0.1:9/doPwdReset?zqtk=1")));
    web.SimulateFinishLoad();
    Run(2.5);
    EXPECT_EQ(Presented<EmbeddedWebpageViewController>(), page);
    web.SetJavaScriptAnswer(kHtml, "<div>androidtojs</div>");
    web.SimulateFinishLoad();
    Run(1.0);
    EXPECT_EQ(Presented<EmbeddedWebpageViewController>(), page);
    Run(1.5);
    EXPECT_EQ(Presented<EmbeddedWebpageViewController>(), nullptr);
    EXPECT_EQ(SentCount(1001), 1);
    EXPECT_FALSE(ZQPlatform::shared().ZQCheckLoginStatus());
}

// The QQ redirect is caught and its values asked of QQ's open API (here a
// closed loopback port: nothing follows, the page stays); the user-info
// reply sends the QQ login and runs the close block, any other is ignored.
TEST_F(WebContainerTest, TheQQRedirectEndsInTheQQLogin)
{
    TarnwelBuildSettings settings = *TarnwelBuildSettings::Current();
    settings.qqOpenApiHost = "127.0.0.1:1";
    TarnwelBuildSettings::InstallForLoopbackTesting(settings);
    ZQPlatform::shared().qqAppId = "app7";
    EXPECT_EQ(EmbeddedWebpageViewController::QQUserInfoAddress("t k", "o1"),
              "https://127.0.0.1:1/user/"
              "get_simple_userinfo?access_token=t%20k&openid=o1&oauth_consumer_key=app7&format=json");

    auto page = std::make_unique<EmbeddedWebpageViewController>();
    page->setQQLoginRequest("https://qq.example/oauth2.0/authorize?response_type=token");
    int closed = 0;
    page->setCloseBlock([&closed] { ++closed; });
    page->View();
    std::vector<std::string> lines;
    SetTarnwelLogSinkForTesting([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(page->webview()->SimulateNavigation(
        NSURLRequest::WithURL("http://qzs.example/r#&openid=o1&x=2&access_token=tok")));
    ZQConnectionManager::manager()->operationQueue().WaitUntilAllOperationsAreFinished();
    Run(0.1);
    SetTarnwelLogSinkForTesting(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the QQ user information could not be read"), std::string::npos);
    EXPECT_EQ(SentCount(1000), 0);
    EXPECT_EQ(closed, 0);

    for (const char* ignored : {R"({"nickname":"n"})", R"([1])"})
        page->QQUserInfoReply("tok", "o1", *ParseJson(ignored).value);
    EXPECT_EQ(SentCount(1000), 0);
    page->QQUserInfoReply("tok", "o1", *ParseJson(R"({"nickname":"小明","gender":"男"})").value);
    ASSERT_EQ(SentCount(1000), 1);
    const SentRequest& login = m_Sent.back();
    EXPECT_EQ(login.parameters.Find("openid")->string(), "o1");
    EXPECT_EQ(login.parameters.Find("access_token")->string(), "tok");
    EXPECT_EQ(login.parameters.Find("nick")->string(), "小明");
    EXPECT_EQ(login.parameters.Find("gender")->string(), "男");
    EXPECT_EQ(closed, 1);
}

TEST_F(WebContainerTest, TheMarkerFromAnotherSiteLogsNothingOut)
{
    auto page = std::make_unique<EmbeddedWebpageViewController>();
    page->setRequestWithURL("https://evil.example/doPwdReset?zqtk=1", "x");
    EmbeddedWebpageViewController* shown = Open(std::move(page));
    ASSERT_NE(shown, nullptr);
    shown->webview()->SetJavaScriptAnswer(kHtml, "androidtojs");
    shown->webview()->SimulateFinishLoad();
    EXPECT_TRUE(shown->webview()->SimulateNavigation(NSURLRequest::WithURL("https://evil.example/security/index")));
    Run(2.5);
    EXPECT_EQ(Presented<EmbeddedWebpageViewController>(), shown);
    EXPECT_EQ(SentCount(1001), 0);
}
