#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/LoginStatusView.h"
#include "TarnwelSDK/Platform/ZQADViewController.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
constexpr char kLoginOk[] =
    R"({"msg_code":2000,"msg_desc":"ok","mid":"9001","access_token":"tok-1","emi":"emi-2","username":"ann","nickname":"Ann"})";
}

class ZQPlatformLoginTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
    }
    void SaveAccount()
    {
        ZQUtil::saveMidUserName(std::string("9001"), std::string("ann"));
        ZQUtil::saveMidPassword(std::string("9001"), std::string("emi-1"));
        ZQUtil::setIsAutoLogin(true);
    }
    // The announcements fetched (none), so that ZQLogin goes on.
    void SkipNotices()
    {
        ZQPlatform::shared().isRequestedNotice = true;
    }
    std::vector<const SentRequest*> SentWithTag(int tag) const
    {
        std::vector<const SentRequest*> found;
        for (const SentRequest& r : m_Sent)
            if (r.tag == tag)
                found.push_back(&r);
        return found;
    }
};

// The first login of an initialisation fetches the announcements (overlay
// tag 200); the ignored ones are left out, and the login goes on after the
// dialog, or at once when none is left.
TEST_F(ZQPlatformLoginTest, TheFirstLoginFetchesTheAnnouncementsOnce)
{
    ZQUtil::saveIgnoredNoticeID("n1");
    ZQPlatform& platform = ZQPlatform::shared();
    platform.ZQLogin();
    EXPECT_EQ(SentTags(), std::vector<int>{1033});
    EXPECT_EQ(Overlays().back(), (std::pair<std::string, int>("正在获取公告...", 200)));
    Reply(1033, R"({"msg_code":2000,"msg_desc":"ok","anns":[{"id":"n1","title":"A"},{"id":"n2","title":"B"}]})");
    Run(0.1);
    auto* notices = Presented<NoticeViewController>();
    ASSERT_NE(notices, nullptr);
    ASSERT_EQ(notices->noticeArray.size(), 1u);
    EXPECT_EQ(notices->noticeArray[0].noticeId, std::optional<std::string>("n2"));
    notices->closeBlock();
    Run(0.1);
    // Nobody saved: the login screen.
    EXPECT_NE(Presented<ZQLoginViewController>(), nullptr);
    EXPECT_EQ(SentTags(), std::vector<int>{1033});

    // Within the same initialisation no second fetch; all ignored or a
    // failed fetch: the login at once.
    ZQPlatform::ResetForTesting();
    ZQPlatform::shared().isRequestedNotice = true;
    ZQPlatform::shared().ZQLogin();
    EXPECT_EQ(SentTags(), std::vector<int>{1033});
    for (const char* reply : {R"({"msg_code":2000,"msg_desc":"ok","anns":[{"id":"n1"}]})",
                              R"({"msg_code":4000,"msg_desc":"no"})"})
    {
        ZQPlatform::ResetForTesting();
        ZQPlatform::shared().ZQLogin();
        Reply(1033, reply);
        Run(0.1);
        EXPECT_NE(Presented<ZQLoginViewController>(), nullptr) << reply;
        EXPECT_TRUE(ZQPlatform::shared().isRequestedNotice);
    }
}

// A later initialisation whose fetch fails shows no announcement: not the
// earlier fetch's, nor one the player ticked not to show again.
TEST_F(ZQPlatformLoginTest, AFailedFetchShowsNoAnnouncementOfAnEarlierOne)
{
    ZQPlatform& platform = ZQPlatform::shared();
    platform.ZQLogin();
    Reply(1033, R"({"msg_code":2000,"msg_desc":"ok","anns":[{"id":"n1","title":"A"}]})");
    Run(0.1);
    auto* notices = Presented<NoticeViewController>();
    ASSERT_NE(notices, nullptr);
    ZQUtil::saveIgnoredNoticeID("n1");
    notices->closeBlock();
    Run(0.1);
    for (const char* failed : {R"({"msg_code":4000,"msg_desc":"no"})", R"({"msg_code":2000})"})
    {
        platform.isRequestedNotice = false;  // as the next initialisation's reply leaves it
        platform.ZQLogin();
        Reply(1033, failed);
        Run(0.1);
        EXPECT_EQ(Presented<NoticeViewController>(), nullptr) << failed;
        EXPECT_TRUE(platform.noticesArray.empty()) << failed;
        EXPECT_NE(Presented<ZQLoginViewController>(), nullptr) << failed;
    }
}

// With a saved account and automatic login the login leaves 3.0 s after the
// logging-in banner appeared, with the stored emi and no screen; its reply
// makes the user, saves the account, shows the welcome banner for 3.0 s and
// tells the host.
TEST_F(ZQPlatformLoginTest, AutomaticLoginWithTheSavedAccountReachesTheHost)
{
    UseDevice("8.0", UIUserInterfaceIdiomPhone, 320, 568);
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    m_Game->SetFrame(UIScreen::MainScreen()->bounds);
    m_GameRoot->View()->SetFrame(UIScreen::MainScreen()->bounds);
    SaveAccount();
    SkipNotices();
    ZQPlatform& platform = ZQPlatform::shared();
    const void* heardUser = nullptr;
    NotificationCenter::DefaultCenter().AddObserver(
        this, [&](const Notification& n) { heardUser = n.object; }, kZQPlatformLoginResultNotification);
    platform.ZQLogin();
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("emi"), "emi-1");
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("username"), "ann");
    EXPECT_EQ(Presented<UIViewController>(), nullptr);
    ASSERT_NE(platform.isLoginingView(), nullptr);
    EXPECT_EQ(platform.isLoginingView()->backView()->Frame(), (CGRect {154, 117.5f, 260, 85}));
    Run(2.9);
    EXPECT_TRUE(SentWithTag(1000).empty());
    Run(0.2);
    ASSERT_EQ(SentWithTag(1000).size(), 1u);
    EXPECT_NE(SentWithTag(1000)[0]->parameters.Find("info"), nullptr);

    Reply(1000, kLoginOk);
    EXPECT_EQ(platform.isLoginingView(), nullptr);
    ASSERT_TRUE(platform.ZQReadMemberInfo().has_value());
    EXPECT_EQ(platform.ZQReadMemberInfo()->token, std::optional<std::string>("tok-1"));
    EXPECT_EQ(heardUser, &*platform.userInfomation);
    EXPECT_EQ(Count(kZQPlatformLoginResultNotification), 1);
    EXPECT_TRUE(ZQUtil::isAutoLogin());
    EXPECT_EQ(ZQUtil::defaultUser(), (Entry {{"user", "ann"}, {"pass", "emi-2"}}));
    ASSERT_NE(platform.loginSuccessView(), nullptr);
    EXPECT_EQ(platform.loginSuccessView()->backView()->Frame(), (CGRect {154, 130, 260, 60}));
    EXPECT_EQ(platform.loginSuccessView()->userName, "Ann");
    EXPECT_FALSE(platform.zqAssistiveTouch()->IsHidden());
    Run(2.9);
    EXPECT_NE(platform.loginSuccessView(), nullptr);
    Run(0.2);
    EXPECT_EQ(platform.loginSuccessView(), nullptr);
}

// A saved account without a name is nothing to log in automatically with.
TEST_F(ZQPlatformLoginTest, AutomaticLoginWithANamelessAccountOpensTheLoginScreen)
{
    ZQUtil::saveMidUserName(std::string("9001"), std::string(""));
    ZQUtil::saveMidPassword(std::string("9001"), std::string("emi-1"));
    ZQUtil::setIsAutoLogin(true);
    ASSERT_FALSE(ZQUtil::defaultUser().empty());
    SkipNotices();
    ZQPlatform::shared().ZQLogin();
    Run(3.5);
    EXPECT_TRUE(SentWithTag(1000).empty());
    auto* screen = Presented<ZQLoginViewController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->lastLoginSuccess);
}

TEST_F(ZQPlatformLoginTest, FailedLoginsSayWhyAndTurnAutomaticLoginOff)
{
    struct Case
    {
        std::string reply;  // empty: the transport's failure
        int64_t code;
        std::string box;  // the message box, or none
        bool closeTest;
    };
    const Case cases[] = {
        {"", NSURLErrorTimedOut, "请求超时!", false},
        {"", -1004, "亲，网络不给力，请稍后重试!", false},
        {R"({"msg_code":4001,"msg_desc":"bad"})", 0, "亲，网络不给力，请稍后重试!", false},
        {R"({"msg_code":4002,"msg_desc":"x","close_test":{"tipMsg":"closed","state":0}})", 0, "", true},
        {R"({"msg_code":4002,"msg_desc":"x","close_test":{"tipMsg":"closed","state":1}})", 0, "", false},
    };
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        ProgressOverlay::ForgetAll();
        SaveAccount();
        SkipNotices();
        ZQPlatform& platform = ZQPlatform::shared();
        platform.ZQLogin();
        Run(3.1);
        if (c.reply.empty())
            Fail(1000, c.code);
        else
            Reply(1000, c.reply);
        Run(0.1);
        EXPECT_FALSE(ZQUtil::isAutoLogin()) << c.reply;
        EXPECT_FALSE(platform.ZQCheckLoginStatus());
        EXPECT_EQ(platform.closeTestView() != nullptr, c.closeTest) << c.reply;
        std::vector<std::string> boxes;
        for (const auto& [text, tag] : Overlays())
            if (tag == ZQUtil::kMessageBoxTag)
                boxes.push_back(text);
        EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::string>() : std::vector<std::string> {c.box}) << c.reply;
        // Without a special entry the login screen comes back.
        EXPECT_EQ(Presented<ZQLoginViewController>() != nullptr, !c.box.empty()) << c.reply;
        if (c.closeTest)
        {
            EXPECT_EQ(platform.closeTestView()->Frame(), (CGRect {30, 219, 260, 130}));
            ASSERT_EQ(platform.closeTestView()->Subviews().size(), 2u);
            auto* ok = dynamic_cast<UIButton*>(platform.closeTestView()->Subviews()[1]);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->TitleForState(UIControlStateNormal), "确定");
            EXPECT_EQ(ok->Frame(), (CGRect {65, 90, 130, 30}));
            platform.loginChange();
            Run(0.1);
            auto* screen = Presented<ZQLoginViewController>();
            ASSERT_NE(screen, nullptr);
            EXPECT_FALSE(screen->lastLoginSuccess);
            screen->dissapear();
            Run(0.1);
            EXPECT_EQ(platform.closeTestView(), nullptr);
            EXPECT_TRUE(platform.platformWindow()->IsHidden());
        }
    }
}

// A reply list is read up to 500 entries.
TEST_F(ZQPlatformLoginTest, AnnouncementsAreReadUpToFiveHundred)
{
    std::string anns;
    for (int i = 0; i < 600; ++i)
        anns += (i ? ",{\"id\":\"" : "{\"id\":\"") + std::to_string(i) + "\"}";
    ZQPlatform::shared().ZQLogin();
    Reply(1033, R"({"msg_code":2000,"msg_desc":"ok","anns":[)" + anns + "]}");
    EXPECT_EQ(ZQPlatform::shared().noticesArray.size(), kMaxReplyItems);
}

TEST_F(ZQPlatformLoginTest, ASavedAccountPickedFromTheListLogsInWithItsStoredValue)
{
    SaveAccount();
    for (const auto& [mid, emi] : {std::pair<std::string, std::string>("9001", "emi-1"), {"7777", "nil"}})
    {
        NotificationCenter::DefaultCenter().Post(kZQLoginOneUserNotification, &mid);
        EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("username"), mid);
        EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("emi"), emi);
    }
}

// Logging out with an SDK screen open does nothing but hide the assistant;
// otherwise it sends 1001, forgets the user and tells the host.
TEST_F(ZQPlatformLoginTest, LogoutIsRefusedWhileAnSdkScreenIsOpen)
{
    ZQPlatform& platform = ZQPlatform::shared();
    UserInfomation user;
    user.mid = "9001";
    user.token = "tok";
    platform.setUserInformation(user);
    platform.presentViewController(std::make_unique<ZQBaseViewController>(), false);
    Run(0.1);
    platform.ZQLogout();
    EXPECT_TRUE(m_Sent.empty());
    EXPECT_TRUE(platform.ZQCheckLoginStatus());
    EXPECT_TRUE(platform.zqAssistiveTouch()->IsHidden());
    platform.dismissSDKScreen();
    Run(0.1);
    platform.ZQLogout();
    EXPECT_EQ(SentTags(), std::vector<int>{1001});
    EXPECT_FALSE(platform.ZQReadMemberInfo().has_value());
    EXPECT_EQ(Count(kZQPlatformLogoutResultNotification), 1);
}

// The banner's switch-account button cancels the pending login and starts
// over at the login screen.
TEST_F(ZQPlatformLoginTest, SwitchingAccountCancelsThePendingLogin)
{
    SaveAccount();
    SkipNotices();
    ZQPlatform& platform = ZQPlatform::shared();
    platform.ZQLogin();
    ASSERT_NE(platform.isLoginingView(), nullptr);
    platform.isLoginingView()->changeUser()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(3.5);
    EXPECT_TRUE(SentWithTag(1000).empty());
    EXPECT_FALSE(ZQUtil::isAutoLogin());
    EXPECT_NE(Presented<ZQLoginViewController>(), nullptr);
}

// A reply asking for a picture code opens its screen and fetches the
// picture; the typed code repeats the login with the kept credentials.
TEST_F(ZQPlatformLoginTest, APictureCodeRepeatsTheLoginWithTheKeptCredentials)
{
    struct Case
    {
        Entry kept;
        std::string password, emi;
    };
    const Case cases[] = {
        {{{"username", "ann"}, {"password", "pw-hash"}, {"emi", "nil"}}, "pw-hash", "nil"},
        {{{"username", "ann"}, {"password", ""}, {"emi", "emi-1"}}, "nil", "emi-1"},
    };
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        m_Sent.clear();
        ZQUtil::setVCodeTempUserPsd(c.kept);
        ZQPlatform& platform = ZQPlatform::shared();
        TarnwelAPI::listenTag(1000, &platform, &ZQPlatform::loginResponse);
        Reply(1000, R"({"msg_code":3048,"msg_desc":"code","vcode_url":"https://v/pic?id=1"})");
        Run(0.1);
        auto* root = platform.rootViewController();
        ASSERT_NE(root, nullptr);
        auto* screen = dynamic_cast<VerifiCodeController*>(root->PresentedViewController());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->vcodeUrl, "https://v/pic?id=1");
        EXPECT_EQ(SentTags(), std::vector<int>{1028});
        screen->vcodeConfirm("x7y");
        const auto& login = TarnwelAPI::defaultTarnwelAPI().LoginParams;
        EXPECT_EQ(login.at("username"), "ann");
        EXPECT_EQ(login.at("password"), c.password);
        EXPECT_EQ(login.at("emi"), c.emi);
        EXPECT_EQ(login.at("code"), "x7y");
        screen->dissapear();
        Run(0.1);
        EXPECT_TRUE(platform.platformWindow()->IsHidden());
    }
    // An address that is no web address opens nothing: the login screen and the box.
    ZQPlatform::ResetForTesting();
    ZQPlatform::shared().isRequestedNotice = true;
    TarnwelAPI::listenTag(1000, &ZQPlatform::shared(), &ZQPlatform::loginResponse);
    Reply(1000, R"({"msg_code":4000,"msg_desc":"x","vcode_url":"file:///etc/passwd"})");
    Run(0.1);
    EXPECT_NE(Presented<ZQLoginViewController>(), nullptr);
}

// The login screen's own success (a registration) makes the user, shows the
// welcome and tells the host; after the welcome the login advertisements
// (bit value 2) show.
TEST_F(ZQPlatformLoginTest, TheLoginScreensSuccessWelcomesTheUserAndShowsTheLoginAdvertisements)
{
    const std::optional<JsonValue> init =
        ParseJson(R"({"msg_code":2000,"msg_desc":"ok","advs":[{"title":"S","url":"https://ad/s","trigger_point":1},)"
                  R"({"title":"L","url":"https://ad/l","trigger_point":2}]})")
            .value;
    ZQUtil::setInitInfo(ZQInitInfo::InitInfoWithDictionary(&*init));
    SkipNotices();
    ZQPlatform& platform = ZQPlatform::shared();
    platform.ZQLogin();
    Run(0.1);
    auto* screen = Presented<ZQLoginViewController>();
    ASSERT_NE(screen, nullptr);
    UserInfomation user;
    user.mid = "9001";
    user.userName = "ann";
    screen->dissapear();
    screen->loginSuccess(user);
    Run(0.1);
    EXPECT_TRUE(platform.ZQCheckLoginStatus());
    EXPECT_EQ(Count(kZQPlatformLoginResultNotification), 1);
    ASSERT_NE(platform.loginSuccessView(), nullptr);
    EXPECT_EQ(platform.loginSuccessView()->userName, "ann");
    Run(3.0);
    auto* ad = Presented<ZQADViewController>();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->position, 1);
    EXPECT_EQ(ad->adData.title, std::optional<std::string>("L"));
    ad->closeAd(nullptr);
    Run(0.1);
    // Logged in: closing a login advertisement is no initialisation's end.
    EXPECT_EQ(Count(kZQPlatformSDKInitNotification), 0);
    EXPECT_EQ(ZQUtil::AdShowTimeAt(1).adUrl, "https://ad/l");
}
