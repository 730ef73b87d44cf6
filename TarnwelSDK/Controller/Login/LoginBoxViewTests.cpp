#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/Login/LoginScreens.h"
#include "TarnwelSDK/Controller/Login/ZQRegisterVC.h"
#include "TarnwelSDK/Controller/MemberCenter/EmbeddedWebpageViewController.h"
#include "Tests/TarnwelSDK/TarnwelLoginTestSupport.h"

using namespace tarnwel;

class LoginBoxViewTest : public TarnwelLoginTest
{
};

// The form is checked in order, the user name first; a complete one closes
// the screen and hands both texts, as typed, to the delayed login.
TEST_F(LoginBoxViewTest, TheFormIsCheckedThenHandedToTheLogin)
{
    struct Case
    {
        std::string user, password;
        std::vector<std::string> texts;
        bool sent;
    };
    const Case cases[] = {
        {"", "", {"请输入帐号"}, false},
        {"", "pw", {"请输入帐号"}, false},
        {"bob", "", {"请输入密码"}, false},
        {"  ", "pw", {}, true},
        {"bob", "pw", {}, true},
    };
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        TarnwelAPI::defaultTarnwelAPI().LoginParams.clear();
        ZQLoginViewController* screen = OpenLoginScreen();
        ASSERT_NE(screen, nullptr);
        LoginBoxView& box = *screen->loginBoxView();
        NewTexts();
        box.usernameTextField()->SetText(c.user);
        box.passwordTextField()->SetText(c.password);
        box.passwordTextField()->BecomeFirstResponder();
        box.passwordTextField()->SetText(c.password);
        box.loginButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(NewTexts(), c.texts) << c.user << "/" << c.password;
        const std::map<std::string, std::string>& params = TarnwelAPI::defaultTarnwelAPI().LoginParams;
        if (!c.sent)
        {
            EXPECT_TRUE(params.empty());
            EXPECT_EQ(ProgressOverlay::OverlaysForView(box.inputPanel()).size(), 1u);
            EXPECT_TRUE(box.passwordTextField()->IsFirstResponder());
            continue;
        }
        EXPECT_EQ(params.at("username"), c.user);
        EXPECT_EQ(params.at("password"), c.password);
        EXPECT_EQ(params.at("emi"), "nil");
        EXPECT_FALSE(box.passwordTextField()->IsFirstResponder());
        EXPECT_EQ(LoginBoxView::lastUsername(), c.user);
        Run(0.1);
        EXPECT_EQ(Presented<ZQLoginViewController>(), nullptr) << "the screen closed";
        EXPECT_NE(ZQPlatform::shared().isLoginingView(), nullptr) << "the banner shows";
    }
}

// The box is 290 x 220 on a 320 x 568 phone and centred in both
// orientations; a keyboard over the edited field lifts it by the overlap.
TEST_F(LoginBoxViewTest, TheBoxIsCentredAndRisesAboveTheKeyboard)
{
    ZQLoginViewController* screen = OpenLoginScreen();
    ASSERT_NE(screen, nullptr);
    LoginBoxView& box = *screen->loginBoxView();
    EXPECT_EQ(box.Frame(), (CGRect {15, 174, 290, 220}));
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    screen->View()->SetFrame(UIScreen::MainScreen()->bounds);
    screen->WillAnimateRotationToInterfaceOrientation(UIInterfaceOrientationLandscapeRight, 0);
    EXPECT_EQ(box.Frame(), (CGRect {139, 50, 290, 220}));

    auto keyboard = [&](float height) {
        NotificationInfo info;
        info[UIKeyboardFrameBeginUserInfoKey] = UserInfoValue::Rect({0, 320 - height, 568, height});
        screen->keyboardDidShow(Notification {UIKeyboardDidShowNotification, nullptr, info});
        Run(0.3);
    };
    box.usernameTextField()->BecomeFirstResponder();
    keyboard(162);
    EXPECT_EQ(box.Frame().y, 50) << "the user-name field stays clear";
    box.passwordTextField()->BecomeFirstResponder();
    keyboard(162);
    EXPECT_EQ(box.Frame().y, 5);
    screen->keyboardDidHide(Notification {UIKeyboardWillHideNotification, nullptr, {}});
    Run(0.3);
    EXPECT_EQ(box.Frame().y, 50);
}

// On a phone the screen hears the keyboard itself, only while it is shown;
// a keyboard that leaves the edited field clear, or comes while nothing is
// edited, leaves the box where it is.
TEST_F(LoginBoxViewTest, OnAPhoneTheKeyboardIsHeardOnlyWhileTheScreenShows)
{
    ZQLoginViewController* screen = OpenLoginScreen();
    ASSERT_NE(screen, nullptr);
    LoginBoxView& box = *screen->loginBoxView();
    auto keyboard = [this](float height) {
        NotificationInfo info;
        info[UIKeyboardFrameBeginUserInfoKey] = UserInfoValue::Rect({0, 568 - height, 320, height});
        NotificationCenter::DefaultCenter().Post(UIKeyboardDidShowNotification, nullptr, info);
        Run(0.3);
    };
    keyboard(400);
    EXPECT_EQ(box.Frame().y, 174) << "no field is edited";
    box.usernameTextField()->BecomeFirstResponder();
    keyboard(216);
    EXPECT_EQ(box.Frame().y, 174) << "the user-name field stays clear";
    keyboard(400);
    EXPECT_EQ(box.Frame().y, 105) << "237 - (568 - 400) = 69";
    NotificationCenter::DefaultCenter().Post(UIKeyboardWillHideNotification, nullptr);
    Run(0.3);
    EXPECT_EQ(box.Frame().y, 174);

    screen->ViewWillDisappear(false);
    box.usernameTextField()->BecomeFirstResponder();
    keyboard(400);
    EXPECT_EQ(box.Frame().y, 174) << "no longer observed";
}

// The rows of a 290-wide box, top to bottom, with their texts; the Next key
// of the user-name field moves on unchecked, the Done key of the password
// field checks the form like the button.
TEST_F(LoginBoxViewTest, TheBoxLaysOutItsRowsAndItsReturnKeysMoveOrSubmit)
{
    LoginBoxView box({0, 0, 290, 220});
    EXPECT_EQ(box.titleView()->Frame(), (CGRect {0, 0, 290, 38}));
    EXPECT_EQ(box.titleLabel()->text, "通行证:登录");
    EXPECT_EQ(box.titleLabel()->textColor, ZQUtil::colorWithHex("6d808d"));
    EXPECT_EQ(box.closeButton()->Frame().size(), (CGSize {50, 38}));
    EXPECT_EQ(box.inputPanel()->Frame(), (CGRect {13, 38, 264, 90}));
    EXPECT_EQ(box.usernameTextField()->Frame(), (CGRect {0, 0, 264, 45}));
    EXPECT_EQ(box.usernameTextField()->placeholder, "用户名/邮箱/手机号/澜号");
    EXPECT_EQ(box.usernameTextField()->returnKeyType, UIReturnKeyNext);
    EXPECT_EQ(box.usernameTextField()->RightView(), box.dropdownButton());
    EXPECT_EQ(box.dropdownButton()->Frame(), (CGRect {0, 0, 45, 45}));
    EXPECT_EQ(box.passwordTextField()->Frame(), (CGRect {0, 45, 264, 45}));
    EXPECT_EQ(box.passwordTextField()->placeholder, "输入密码");
    EXPECT_EQ(box.passwordTextField()->returnKeyType, UIReturnKeyDone);
    EXPECT_TRUE(box.passwordTextField()->secureTextEntry);
    EXPECT_EQ(box.passwordTextField()->RightView(), box.psdRightView());
    EXPECT_EQ(box.psdRightButton()->Frame(), (CGRect {10, 11.25f, 60, 22.5f}));
    EXPECT_EQ(box.psdRightButton()->TitleForState(UIControlStateNormal), "忘记密码?");
    EXPECT_EQ(box.loginButton()->Frame(), (CGRect {23, 136, 244, 40}));
    EXPECT_EQ(box.loginButton()->TitleForState(UIControlStateNormal), "登  录");
    EXPECT_EQ(box.bottomView()->Frame(), (CGRect {0, 184, 290, 36}));

    NewTexts();
    EXPECT_FALSE(box.TextFieldShouldReturn(*box.usernameTextField()));
    EXPECT_TRUE(box.passwordTextField()->IsFirstResponder());
    EXPECT_EQ(NewTexts(), (std::vector<std::string> {}));
    EXPECT_FALSE(box.TextFieldShouldReturn(*box.passwordTextField()));
    EXPECT_EQ(NewTexts(), (std::vector<std::string> {"请输入帐号"}));
}

// The first screen of a run shows the default account; after a refused
// login the name the player typed. Focusing the password field empties it.
TEST_F(LoginBoxViewTest, TheUserNameFollowsTheLastLogin)
{
    ZQUtil::saveMidUserName(std::string("9001"), std::string("ann"));
    ZQUtil::saveMidPassword(std::string("9001"), std::string("emi-1"));
    ZQLoginViewController* screen = OpenLoginScreen();
    ASSERT_NE(screen, nullptr);
    LoginBoxView* box = screen->loginBoxView();
    EXPECT_EQ(box->usernameTextField()->Text(), "ann");
    EXPECT_EQ(box->usernameTextField()->rightViewMode, UITextFieldViewModeAlways);
    box->passwordTextField()->SetText("typed");
    box->passwordTextField()->BecomeFirstResponder();
    EXPECT_EQ(box->passwordTextField()->Text(), "");

    box->usernameTextField()->SetText("bob");
    box->passwordTextField()->SetText("pw");
    box->tryLogin();
    Run(3.1);
    Reply(1000, R"({"msg_code":1001,"msg_desc":"no"})");
    Run(0.1);
    screen = Presented<ZQLoginViewController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->loginBoxView()->usernameTextField()->Text(), "bob");
    EXPECT_EQ(screen->loginBoxView()->passwordTextField()->Text(), "");
}

// The external logins the initialisation offers sit at the left of the
// bottom row: QQ first, Weibo after it; the last offered entry wins.
TEST_F(LoginBoxViewTest, OfferedExternalLoginsTakeTheirPlaces)
{
    struct Case
    {
        const char* logins;
        float qqX, weiboX;  // -1: no button
        const char* qqPicture;
    };
    const Case cases[] = {
        {R"([{"type":3,"support":1},{"type":4,"support":0}])", 0, -1, ""},
        {R"([{"type":4,"support":1}])", -1, 0, ""},
        {R"([{"type":3,"support":1},{"type":4,"support":1}])", 0, 40, ""},
        {R"([{"type":3,"support":1,"pic":"http://p/1"},{"type":3,"support":1,"pic":"http://p/2"}])", 0, -1, "http://p/2"},
        {R"([{"type":3,"support":1,"pic":"","pic_press":"http://p/3"}])", 0, -1, ""},
        {R"([])", -1, -1, ""},
    };
    for (const Case& c : cases)
    {
        ImageLoader::Shared().Reset();
        JsonValue init = *ParseJson(std::string(R"({"third_logins":)") + c.logins + "}").value;
        ZQUtil::setInitInfo(ZQInitInfo::InitInfoWithDictionary(&init));
        LoginBoxView box({0, 0, 290, 220});
        EXPECT_EQ(box.qqLoginButton() != nullptr, c.qqX >= 0) << c.logins;
        EXPECT_EQ(box.weboLoginButton() != nullptr, c.weiboX >= 0) << c.logins;
        if (box.qqLoginButton())
        {
            EXPECT_EQ(box.qqLoginButton()->Frame(), (CGRect {c.qqX, 8, 40, 22})) << c.logins;
        }
        if (box.weboLoginButton())
        {
            EXPECT_EQ(box.weboLoginButton()->Frame(), (CGRect {c.weiboX, 8, 40, 22})) << c.logins;
        }
        const std::vector<std::string> asked = ImageLoader::Shared().Requested();
        EXPECT_EQ(asked.empty() ? std::string() : asked.front(), c.qqPicture) << c.logins;
        EXPECT_EQ(box.registerButton()->TitleForState(UIControlStateNormal), "快速注册");
    }
}

// The two lists of the account store must agree; when they do not, every
// account of the longer (or of the password list) leaves both.
TEST_F(LoginBoxViewTest, DisagreeingAccountListsAreCleared)
{
    struct Case
    {
        std::vector<std::string> passwords, names;
        bool kept;
    };
    const Case cases[] = {
        {{"1", "2"}, {"1", "2"}, true},
        {{}, {}, true},
        {{"1", "2"}, {"1", "2", "3"}, false},
        {{"1", "2"}, {"2", "1"}, false},
    };
    for (const Case& c : cases)
    {
        Keychain::UseMemory();
        for (const std::string& mid : c.passwords)
            ZQUtil::saveMidPassword(mid, std::string("emi-") + mid);
        for (const std::string& mid : c.names)
            ZQUtil::saveMidUserName(mid, std::string("user-") + mid);
        LoginBoxView box({0, 0, 290, 220});
        EXPECT_EQ(ZQUtil::allUserInformations().has_value(), c.kept && !c.passwords.empty());
        EXPECT_EQ(ZQUtil::allMidUsers().has_value(), c.kept && !c.names.empty());
    }
}

// The box's links push their screens on the login screen's navigation
// controller, each with the closing block; the account switcher's
// "ZQLoginViewDisappear" closes the screen.
TEST_F(LoginBoxViewTest, LinksOpenTheirScreensAndTheSwitcherClosesTheScreen)
{
    ZQPlatform::shared().qqAuthorizeBaseURLString = "https://qq.example";
    ZQPlatform::shared().qqAppId = "100000001";
    ZQPlatform::shared().qqRedirectURLString = "https://channel.example/cb?a=1";
    JsonValue init = *ParseJson(R"({"third_logins":[{"type":3,"support":1}]})").value;
    ZQUtil::setInitInfo(ZQInitInfo::InitInfoWithDictionary(&init));
    ZQLoginViewController* screen = OpenLoginScreen();
    ASSERT_NE(screen, nullptr);
    LoginBoxView* box = screen->loginBoxView();
    box->registerButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.1);
    auto* registration = Presented<ZQRegisterVC>();
    ASSERT_NE(registration, nullptr);
    EXPECT_TRUE(static_cast<bool>(registration->dissapearBlock));
    registration->accountLink()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.1);
    EXPECT_EQ(Presented<ZQLoginViewController>(), screen);

    box->qqLoginButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.1);
    auto* page = Presented<EmbeddedWebpageViewController>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->requestURL(), "https://qq.example/oauth2.0/authorize?response_type=token&client_id=100000001"
                                "&display=mobile&redirect_uri=https%3A%2F%2Fchannel.example%2Fcb%3Fa%3D1");
    ASSERT_TRUE(static_cast<bool>(page->closeBlock));
    screen->NavigationController()->PopViewController(false);
    Run(0.1);

    NotificationCenter::DefaultCenter().Post(kZQLoginViewDisappearNotification, nullptr);
    Run(0.1);
    EXPECT_EQ(Presented<ZQLoginViewController>(), nullptr);
    EXPECT_TRUE(ZQPlatform::shared().platformWindow()->IsHidden());
}

// On a pad the box is 400 x 220, centred, and the keyboard never moves it;
// leaving the screen still ends all editing.
TEST_F(LoginBoxViewTest, OnAPadTheBoxKeepsItsPlace)
{
    UseDevice("8.0", UIUserInterfaceIdiomPad, 768, 1024);
    m_Game->SetFrame(UIScreen::MainScreen()->bounds);
    ZQLoginViewController* screen = OpenLoginScreen();
    ASSERT_NE(screen, nullptr);
    LoginBoxView& box = *screen->loginBoxView();
    EXPECT_EQ(box.Frame(), (CGRect {184, 402, 400, 220}));
    box.passwordTextField()->BecomeFirstResponder();
    NotificationInfo info;
    info[UIKeyboardFrameBeginUserInfoKey] = UserInfoValue::Rect({0, 700, 768, 324});
    NotificationCenter::DefaultCenter().Post(UIKeyboardDidShowNotification, nullptr, info);
    Run(0.3);
    EXPECT_EQ(box.Frame().y, 402);
    screen->ViewWillDisappear(false);
    EXPECT_FALSE(box.passwordTextField()->IsFirstResponder());
}

// The drop-down presents the account switcher over the login screen; a
// user already known finishes the login through the screen's block: the
// screen closes, the welcome banner shows and the host hears the login.
TEST_F(LoginBoxViewTest, TheSwitcherOpensOverTheScreenAndAKnownUserFinishesTheLogin)
{
    ZQUtil::saveMidUserName(std::string("9001"), std::string("ann"));
    ZQUtil::saveMidPassword(std::string("9001"), std::string("emi-1"));
    ZQLoginViewController* screen = OpenLoginScreen();
    ASSERT_NE(screen, nullptr);
    LoginBoxView* box = screen->loginBoxView();
    box->dropdownButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    Run(0.1);
    ASSERT_NE(box->openedScreen(), nullptr);
    EXPECT_STREQ(box->openedScreen()->ClassName(), "UsersTableController");
    EXPECT_NE(box->openedScreen()->PresentingViewController(), nullptr);
    box->openedScreen()->DismissViewController(false);
    Run(0.1);

    UserInfomation user;
    user.userName = "ann";
    user.mid = "9001";
    box->didRegistedNotification(user);
    Run(0.1);
    EXPECT_EQ(Presented<ZQLoginViewController>(), nullptr);
    EXPECT_TRUE(ZQPlatform::shared().ZQCheckLoginStatus());
    EXPECT_NE(ZQPlatform::shared().loginSuccessView(), nullptr);
    EXPECT_EQ(Count(kZQPlatformLoginResultNotification), 1);
}
