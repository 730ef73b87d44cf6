/*
 * Drives the registration screen, its code step and picture code, and the standalone user-name
 * page from the press of a button to the stored account. A test sets the offered methods, opens
 * the screen through the login box, fills the fields and then plays the server with Reply, which
 * takes a request's tag and a JSON body. Run moves the clock on, so that presentations, countdowns
 * and animations can finish. NewTexts and NewRequests give what has come since they were last
 * asked, so a test calls them once to discard old entries before it counts new ones. m_Sent keeps
 * the full requests for a look at their parameters.
 */
#include <gtest/gtest.h>

#include "TarnwelSDK/Controller/Login/ZQNikeNameRegisterVC.h"
#include "TarnwelSDK/Controller/Login/ZQRegisterSuccessVC.h"
#include "TarnwelSDK/Controller/Login/ZQRegisterVC.h"
#include "Tests/TarnwelSDK/TarnwelLoginTestSupport.h"

using namespace tarnwel;

namespace
{
// The success reply of both the code step (1003) and the user-name request (1002). Its mid and
// emi, not the typed name and password, are what the tests expect in the stored account and in the
// login that follows.
constexpr char kRegistered[] =
    R"({"msg_code":2000,"msg_desc":"ok","mid":"7001","emi":"emi-new","username":"neo","token":"tok-n"})";
}

// Adds to the login fixture a count of registration notices and the way from the login box to the
// registration screen.
class ZQRegisterVCTest : public TarnwelLoginTest
{
protected:
    // The base fixture is set up first; the observer then counts each registration notice, so a
    // test can tell a success handled once from one handled twice.
    void SetUp() override
    {
        TarnwelLoginTest::SetUp();
        NotificationCenter::DefaultCenter().AddObserver(
            this, [this](const Notification&) { ++m_Registered; }, kZQPlatformRigisterNotification);
    }
    // The further methods the initialisation offers.
    static void Offer(const char* regists)
    {
        // The array is spliced into an object, so [{"type":2,"support":1}] becomes
        // {"third_regists":[{"type":2,"support":1}]}. The parsed value is dereferenced unchecked,
        // so the argument must be well-formed JSON. Type 2 stands for the user-name mode and type
        // 3 for e-mail.
        JsonValue init = *ParseJson(std::string(R"({"third_regists":)") + regists + "}").value;
        ZQUtil::setInitInfo(ZQInitInfo::InitInfoWithDictionary(&init));
    }
    // The registration screen, opened from the login box.
    ZQRegisterVC* OpenRegistration()
    {
        // Returns null when the login box did not open, so callers assert on the result before
        // they use it.
        ZQLoginViewController* login = OpenLoginScreen();
        if (login == nullptr)
            return nullptr;
        // Goes through the real button of the login box, then gives the presentation time to
        // finish.
        login->loginBoxView()->registerButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
        Run(0.1);
        // Drops the texts and requests of the way here; the tests compare whole lists and would
        // otherwise find these in them.
        NewTexts();
        NewRequests();
        return Presented<ZQRegisterVC>();
    }
    // Registration notices received since SetUp.
    int m_Registered = 0;
};

// Each mode checks its fields in order and speaks over the panel; a format
// error moves the focus; a valid form sends the mode's request.
TEST_F(ZQRegisterVCTest, EachModeChecksItsFieldsThenSendsItsRequest)
{
    // Both further modes are offered, as the cases below switch to each of them.
    Offer(R"([{"type":2,"support":1},{"type":3,"support":1}])");
    struct Case
    {
        int mode;
        std::string account, password, text;
        int focus;  // 0 none, 1 account, 2 password
        int tag;    // 0: nothing sent
    };
    // The empty fields are checked before any format, and the account before the password. An
    // empty field leaves the focus alone, while a format error moves it to the field at fault.
    // "abc12" is one character short of six, "1bob" starts with a digit and "b" is below two
    // characters. Phone and e-mail first ask whether the account is free (1031); a user name
    // registers at once (1002).
    const Case cases[] = {
        {ZQRegisterVC::kPhone, "", "", "请输入手机号", 0, 0},
        {ZQRegisterVC::kPhone, "13800000000", "", "请输入密码", 0, 0},
        {ZQRegisterVC::kPhone, "2380000000", "abc123", "手机号格式不正确", 1, 0},
        {ZQRegisterVC::kPhone, "13800000000", "abc12", "密码为6-16位的数字字母组合", 2, 0},
        {ZQRegisterVC::kPhone, "13800000000", "_", "密码为6-16位的数字字母组合", 2, 0},
        {ZQRegisterVC::kPhone, "13800000000", "abc123", "", 0, 1031},
        {ZQRegisterVC::kEmail, "", "abc123", "请输入邮箱", 0, 0},
        {ZQRegisterVC::kEmail, "no-at-sign", "abc123", "邮箱地址格式不正确", 1, 0},
        {ZQRegisterVC::kEmail, "a@b.cn", "abc123", "", 0, 1031},
        {ZQRegisterVC::kUserName, "", "abc123", "请输入用户名", 0, 0},
        {ZQRegisterVC::kUserName, "1bob", "abc123", "用户名为2-10个字符的字母、数字、下划线组合", 1, 0},
        {ZQRegisterVC::kUserName, "b", "abc123", "用户名为2-10个字符的字母、数字、下划线组合", 1, 0},
        {ZQRegisterVC::kUserName, "bob7", "abc123", "", 0, 1002},
    };
    for (const Case& c : cases)
    {
        // The platform is reset and the screen opened anew, so that no case sees the fields or the
        // mode of the one before.
        ZQPlatform::ResetForTesting();
        ZQRegisterVC* screen = OpenRegistration();
        ASSERT_NE(screen, nullptr);
        // The mode is switched before the fields are filled, because a switch empties both.
        if (c.mode == ZQRegisterVC::kEmail)
            screen->emailRegister(screen->emailIcon());
        else if (c.mode == ZQRegisterVC::kUserName)
            screen->userNameRegister(screen->userNameIcon());
        screen->usernameTextField()->SetText(c.account);
        screen->passwordTextField()->SetText(c.password);
        screen->registerButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
        const std::vector<std::string> texts = NewTexts();
        const std::string label = std::to_string(c.mode) + " " + c.account + "/" + c.password;
        if (!c.text.empty())
        {
            // Comparing the whole list also proves that the checks stop at the first failure and
            // do not report a second one.
            EXPECT_EQ(texts, std::vector<std::string> {c.text}) << label;
            // The overlay must lie on the dialog's own panel, not on the view around it.
            EXPECT_EQ(ProgressOverlay::OverlaysForView(screen->mainView()).size(), 1u) << label;
        }
        EXPECT_EQ(screen->usernameTextField()->IsFirstResponder(), c.focus == 1) << label;
        EXPECT_EQ(screen->passwordTextField()->IsFirstResponder(), c.focus == 2) << label;
        const std::vector<std::pair<int, std::string>> sent = NewRequests();
        // A refused form must send nothing, and a valid one exactly one request.
        EXPECT_EQ(sent.size(), c.tag == 0 ? 0u : 1u) << label;
        if (c.tag != 0 && !sent.empty())
        {
            EXPECT_EQ(sent[0].first, c.tag) << label;
            if (c.tag == 1031)
            {
                // One request serves both kinds of account, and the type tells them apart: "3" for
                // e-mail and "2" for a phone.
                EXPECT_EQ(Parameter(m_Sent.back(), "account_type"), c.mode == ZQRegisterVC::kEmail ? "3" : "2");
            }
        }
        // The first responder is shared by the whole application, so it is given up before the
        // next case replaces the screen.
        if (UIResponder* responder = UIResponder::FirstResponder())
            responder->ResignFirstResponder();
    }
}

// A phone registration: the number is checked, the code sent, and the code
// step counts its minute down; the finish keeps the account, closes the
// screens and logs it in.
TEST_F(ZQRegisterVCTest, APhoneRegistrationGoesThroughTheCodeStepAndLogsIn)
{
    ZQRegisterVC* screen = OpenRegistration();
    ASSERT_NE(screen, nullptr);
    screen->usernameTextField()->SetText("13800000000");
    screen->passwordTextField()->SetText("abc123");
    // Pressed twice: the check's reply is still handled once.
    screen->tryToRegist();
    screen->tryToRegist();
    // A refusal shows the server's own text. The list must hold it once although two checks were
    // sent.
    Reply(1031, R"({"msg_code":3001,"msg_desc":"taken"})");
    EXPECT_EQ(NewTexts(), (std::vector<std::string> {"taken"}));
    // The refusal has not ended the listening, so this reply to the second check still moves the
    // registration on.
    Reply(1031, R"({"msg_code":2000,"msg_desc":"free"})");
    std::vector<std::pair<int, std::string>> sent = NewRequests();
    // Two checks from the two presses and one code request make three, so index 2 is the code
    // request. If the free account were handled twice, there would be a fourth.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], (std::pair<int, std::string>(1020, "api/common/sendSms")));
    EXPECT_EQ(Parameter(m_Sent.back(), "phone"), "13800000000");
    // A failure without a text of its own falls back to the network text, and the code step is not
    // made.
    Reply(1020, R"({"msg_code":0})");
    EXPECT_EQ(NewTexts(), (std::vector<std::string> {kNetworkFailureText}));
    EXPECT_EQ(screen->codeStep(), nullptr);
    // After a failed code request the player starts again from the check of the number, not from
    // the sending of the code.
    screen->tryToRegist();
    Reply(1031, R"({"msg_code":2000,"msg_desc":"free"})");
    Reply(1020, R"({"msg_code":2000,"msg_desc":"sent"})");
    Run(0.1);
    ZQRegisterSuccessVC* step = Presented<ZQRegisterSuccessVC>();
    ASSERT_NE(step, nullptr);
    // The step on show must be the one the registration screen owns.
    ASSERT_EQ(step, screen->codeStep());
    EXPECT_EQ(step->userAccoutText(), "13800000000");
    EXPECT_EQ(NewTexts(), (std::vector<std::string> {"验证码已发送到您的手机"}));
    UIButton* resend = step->btnRequestCaptcha();
    // The step opens with the count already running, since the code has just been sent. The button
    // shows 60 at once, 59 after one second, and stays disabled at 59 seconds with one still to
    // go; the sixtieth second frees it and takes the number off.
    EXPECT_EQ(resend->TitleForState(UIControlStateNormal), "重新发送(60)");
    EXPECT_FALSE(resend->IsEnabled());
    Run(1.0);
    EXPECT_EQ(resend->TitleForState(UIControlStateNormal), "重新发送(59)");
    Run(58.0);
    EXPECT_FALSE(resend->IsEnabled());
    Run(1.0);
    EXPECT_EQ(resend->TitleForState(UIControlStateNormal), "重新发送");
    EXPECT_TRUE(resend->IsEnabled());

    NewTexts();
    // An empty code is refused on the device, with a text.
    step->tryLogin();
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"请输入验证码"});
    // Just three letters go through: the step sends any such code as typed and leaves the
    // judgement to the server.
    step->validateCodeTextField()->SetText("abc");
    NewRequests();
    step->tryLogin();
    sent = NewRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::pair<int, std::string>(1003, "api/user/verifyRegisterAccount")));
    EXPECT_EQ(Parameter(m_Sent.back(), "vcode"), "abc");
    Reply(1003, kRegistered);
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"恭喜注册成功"});
    EXPECT_EQ(m_Registered, 1);
    // The stored "pass" is the emi of the reply, not the typed "abc123", and the account is kept
    // under its mid.
    EXPECT_EQ(ZQUtil::lastUserInformation(), (Entry {{"mid", "7001"}, {"pass", "emi-new"}}));
    EXPECT_TRUE(ZQUtil::isAutoLogin());
    // The automatic login uses the same pair, so its user name is "7001" and not "13800000000".
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("username"), "7001");
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("emi"), "emi-new");
    Run(0.1);
    // Nothing is left above the root: the code step, the registration and the login box have all
    // closed.
    EXPECT_EQ(ZQPlatform::shared().rootViewController()->PresentedViewController(), nullptr);
}

// A resend restarts the minute; a failed one leaves the button free. In
// e-mail mode "完成" goes without a code and the link opens the web mail.
TEST_F(ZQRegisterVCTest, TheCodeStepResendsAndTheEmailModeOpensTheMailSite)
{
    // The step stands alone here, without a registration screen. The account and mode must be set
    // before View() loads it, because the mode decides the title, the first text and whether there
    // is a code field.
    ZQRegisterSuccessVC step;
    step.setAccountInfo("a@mail-host.cn", "abc123", ZQRegisterVC::kEmail);
    step.View();
    EXPECT_EQ(step.titleLabel()->text, "邮箱验证");
    EXPECT_EQ(step.validateCodeTextField(), nullptr);
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"验证邮件已发送"});
    // Lets the first minute run out, so that the resend below starts from a free button.
    Run(60.0);
    step.requestForCaptcha(nullptr);
    Reply(1032, R"({"msg_code":3002,"msg_desc":"too often"})");
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"too often"});
    // A refused resend starts no new minute; the player can try again at once.
    EXPECT_TRUE(step.btnRequestCaptcha()->IsEnabled());
    step.requestForCaptcha(nullptr);
    Reply(1032, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_FALSE(step.btnRequestCaptcha()->IsEnabled());
    // After a resend the button is disabled at once but keeps its plain title until the first
    // tick, which shows 59. The opening of the step, in contrast, shows 60 straight away.
    EXPECT_EQ(step.btnRequestCaptcha()->TitleForState(UIControlStateNormal), "重新发送");
    Run(1.0);
    EXPECT_EQ(step.btnRequestCaptcha()->TitleForState(UIControlStateNormal), "重新发送(59)");
    NewRequests();
    step.tryLogin();
    ASSERT_FALSE(m_Sent.empty());
    EXPECT_EQ(m_Sent.back().tag, 1003);
    // The confirmation names the account by its e-mail address.
    EXPECT_EQ(Parameter(m_Sent.back(), "email"), "a@mail-host.cn");
    // The address of the web mail is "mail." and the part of the account behind the "@".
    step.myLabelTouchesWtihTag(*step.emailwebSite(), 0);
    // A domain that holds a path or a query opens nothing, so the list below still has its single
    // entry.
    step.setAccountInfo("a@evil.cn/x?y", "abc123", ZQRegisterVC::kEmail);
    step.myLabelTouchesWtihTag(*step.emailwebSite(), 0);
    EXPECT_EQ(UIApplication::Shared().openedURLs, std::vector<std::string> {"http://mail.mail-host.cn"});
}

// The first field's input rules: phone digits up to 11, user names up to
// 10 with the counter, e-mail anything.
TEST_F(ZQRegisterVCTest, TheFirstFieldKeepsToItsModesRules)
{
    Offer(R"([{"type":2,"support":1}])");
    ZQRegisterVC* screen = OpenRegistration();
    ASSERT_NE(screen, nullptr);
    UITextField& field = *screen->usernameTextField();
    // An edit is taken or refused as a whole: because of the one letter not even the "13" stays.
    Type(field, "13a");
    EXPECT_EQ(field.Text(), "");
    field.InsertText("1380000000");
    // Ten digits and two more would make twelve, so the pair is refused, while the single digit
    // after it fits as the eleventh.
    field.InsertText("12");
    EXPECT_EQ(field.Text(), "1380000000");
    field.InsertText("1");
    field.InsertText("2");
    EXPECT_EQ(field.Text(), "13800000001");
    // A full field must still let characters be deleted.
    EXPECT_TRUE(field.DeleteBackward());
    field.ResignFirstResponder();

    screen->userNameRegister(screen->userNameIcon());
    EXPECT_EQ(screen->titleLabel()->text, "用户名注册");
    EXPECT_EQ(field.Text(), "") << "a mode switch empties the fields";
    ASSERT_NE(screen->wordLabel(), nullptr);
    // The counter is the field's right view; it stays hidden while the field is empty and appears
    // with the first text.
    EXPECT_EQ(field.rightViewMode, UITextFieldViewModeNever);
    Type(field, "abcdefghi");
    EXPECT_EQ(field.rightViewMode, UITextFieldViewModeAlways);
    EXPECT_EQ(screen->wordLabel()->text, "9/10");
    field.InsertText("jklmn");
    EXPECT_EQ(field.Text(), "abcdefghi");
    EXPECT_EQ(screen->wordLabel()->text, "10/10");
    // The tenth letter still fits, the eleventh does not.
    field.InsertText("j");
    field.InsertText("k");
    EXPECT_EQ(field.Text(), "abcdefghij");
    field.ResignFirstResponder();
}

// The bottom bar shows the offered methods after the label; the current
// mode's icon takes no room.
TEST_F(ZQRegisterVCTest, TheBottomBarShowsTheOfferedMethods)
{
    struct Case
    {
        const char* regists;
        bool label;
        float emailX;  // -1: none
    };
    // A method counts as offered with support 1; neither 0 nor 2 will do. The e-mail icon starts
    // at 103 when it is the sole further method and at 143 when the user-name icon, 40 wide,
    // stands before it.
    const Case cases[] = {
        {R"([])", false, -1},
        {R"([{"type":2,"support":0},{"type":3,"support":2}])", false, -1},
        {R"([{"type":3,"support":1}])", true, 103},
        {R"([{"type":2,"support":1},{"type":3,"support":1}])", true, 143},
    };
    for (const Case& c : cases)
    {
        ZQPlatform::ResetForTesting();
        Offer(c.regists);
        ZQRegisterVC* screen = OpenRegistration();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->otherMethodsLabel() != nullptr, c.label) << c.regists;
        EXPECT_EQ(screen->emailIcon() != nullptr, c.emailX >= 0) << c.regists;
        EXPECT_NE(screen->accountLink(), nullptr);
        EXPECT_EQ(screen->registertype(), ZQRegisterVC::kPhone);
        if (!screen->emailIcon())
            continue;
        // The screen opens in phone mode, so the phone icon exists but is folded to width 0.
        EXPECT_EQ(screen->phoneIcon()->Frame().width, 0) << c.regists;
        EXPECT_EQ(screen->emailIcon()->Frame(), (CGRect {c.emailX, 12, 40, 22})) << c.regists;
        // The switch rebuilds the bar, so the icons are fetched again through the getters below; a
        // pointer taken earlier would point to a part that has been let go.
        screen->emailRegister(screen->emailIcon());
        Run(0.1);
        EXPECT_EQ(screen->titleLabel()->text, "邮箱注册");
        EXPECT_EQ(screen->emailIcon()->Frame().width, 0);
        EXPECT_EQ(screen->phoneIcon()->Frame().width, 40);
    }
}

// A user-name registration that the server holds back for a picture code
// opens it over the screen; the code resends the same fields, and the
// success closes everything and logs the account in.
TEST_F(ZQRegisterVCTest, AUserNameRegistrationAnswersThePictureCode)
{
    Offer(R"([{"type":2,"support":1}])");
    ZQRegisterVC* screen = OpenRegistration();
    ASSERT_NE(screen, nullptr);
    screen->userNameRegister(screen->userNameIcon());
    screen->usernameTextField()->SetText("neo");
    screen->passwordTextField()->SetText("abc123");
    screen->tryToRegist();
    // Code 3048 with a picture address holds the registration back instead of failing it.
    Reply(1002, R"({"msg_code":3048,"msg_desc":"code","vcode_url":"https://c.example/v?a=1"})");
    Run(0.1);
    ASSERT_NE(screen->captcha(), nullptr);
    // The picture code is presented by the registration screen itself, which stays beneath it with
    // its fields, and it has already asked for its content (1028).
    EXPECT_EQ(screen->PresentedViewController(), screen->captcha());
    EXPECT_EQ(m_Sent.back().tag, 1028);
    VerifiCodeView* panel = screen->captcha()->verifiCodeView();
    Reply(1028, R"({"msg_code":2000,"msg_desc":"ok","selectionCode":"[a,b,c,d,e,f,g,h]"})");
    // The letters do not sit on successive keys: 0, 1, 3 and 4 type a, b, c and d, and key 2 is
    // left out.
    for (int key : {0, 1, 3, 4})
        panel->inputText(panel->key(key));
    panel->confirmTapped(nullptr);
    ASSERT_EQ(m_Sent.back().tag, 1002);
    EXPECT_EQ(Parameter(m_Sent.back(), "vcode"), "abcd");
    // The picture code closes once it is confirmed, before the server has answered the second try.
    Run(0.1);
    EXPECT_EQ(screen->PresentedViewController(), nullptr);
    Reply(1002, kRegistered);
    EXPECT_EQ(m_Registered, 1);
    EXPECT_TRUE(ZQUtil::isAutoLogin());
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams.at("username"), "7001");
    Run(0.1);
    EXPECT_EQ(ZQPlatform::shared().rootViewController()->PresentedViewController(), nullptr);
}

// The standalone page: the same checks; its success keeps the account with
// automatic login off and stays open without a message.
TEST_F(ZQRegisterVCTest, TheStandalonePageRegistersAndStaysOpen)
{
    // The page is built directly and not presented; View() makes it load its fields.
    ZQNikeNameRegisterVC page;
    page.View();
    EXPECT_EQ(page.title, "用户名注册");
    EXPECT_EQ(page.btnRegist()->Frame().y, 116);
    page.btnRegist()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"请输入用户名"});
    page.fieldUserName()->SetText("9lives");
    page.fieldPasssword()->SetText("abc123");
    page.tryToRigist();
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"用户名为2-10个字符的字母、数字、下划线组合"});
    EXPECT_TRUE(page.fieldUserName()->IsFirstResponder());
    // Return in the name moves on; in the password it submits.
    EXPECT_TRUE(page.TextFieldShouldReturn(*page.fieldUserName()));
    EXPECT_TRUE(page.fieldPasssword()->IsFirstResponder());
    // Gives the focus back, so that the Return below is tested on a field that is not being
    // edited.
    page.fieldPasssword()->ResignFirstResponder();
    page.fieldUserName()->SetText("neo");
    NewRequests();
    EXPECT_TRUE(page.TextFieldShouldReturn(*page.fieldPasssword()));
    EXPECT_EQ(NewRequests().size(), 1u);
    // A second request while the one sent by Return is still unanswered; the refusal that follows
    // must nevertheless be spoken once.
    page.tryToRigist();
    Reply(1002, R"({"msg_code":3001,"msg_desc":"taken","vcode_url":"https://c.example/v"})");
    EXPECT_EQ(NewTexts(), std::vector<std::string> {"taken"});
    // Switched on beforehand, so that finding it off afterwards proves that the success turned it
    // off.
    ZQUtil::setIsAutoLogin(true);
    Reply(1002, kRegistered);
    EXPECT_TRUE(NewTexts().empty());
    EXPECT_EQ(m_Registered, 1);
    EXPECT_FALSE(ZQUtil::isAutoLogin());
    // The account counts as logged in although automatic login is off and the page has stayed
    // open.
    EXPECT_TRUE(ZQPlatform::shared().ZQCheckLoginStatus());
    EXPECT_EQ(ZQUtil::lastUserInformation(), (Entry {{"mid", "7001"}, {"pass", "emi-new"}}));
    Reply(1002, kRegistered);
    EXPECT_EQ(m_Registered, 1) << "the subscription ended";
}

// On a phone in landscape the dialog moves up to y -41 while the keyboard
// shows and back to the middle after; in portrait it stays.
TEST_F(ZQRegisterVCTest, InLandscapeTheDialogMakesRoomForTheKeyboard)
{
    ZQRegisterVC* screen = OpenRegistration();
    ASSERT_NE(screen, nullptr);
    const float portraitY = screen->mainView()->Frame().y;
    NotificationCenter& center = NotificationCenter::DefaultCenter();
    // In portrait the keyboard notice must leave the dialog alone; the wait is long enough for a
    // move to show.
    center.Post(UIKeyboardWillShowNotification, nullptr);
    Run(0.4);
    EXPECT_EQ(screen->mainView()->Frame().y, portraitY);
    // The orientation and the view's size are set before the callback, which places the dialog by
    // them.
    UIApplication::Shared().SetStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    screen->View()->SetFrame(UIScreen::MainScreen()->bounds);
    screen->WillAnimateRotationToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft, 0);
    // The middle of a 568 by 320 screen: (568 - 290) / 2 = 139 and (320 - 220) / 2 = 50.
    EXPECT_EQ(screen->mainView()->Frame(), (CGRect {139, 50, 290, 220}));
    center.Post(UIKeyboardWillShowNotification, nullptr);
    Run(0.4);
    EXPECT_EQ(screen->mainView()->Frame().y, -41);
    center.Post(UIKeyboardWillHideNotification, nullptr);
    Run(0.4);
    EXPECT_EQ(screen->mainView()->Frame().y, 50);
}

// The eye shows the password and the switch of mode keeps it shown while
// emptying both fields; return in the first field does nothing, in the
// password field it submits.
TEST_F(ZQRegisterVCTest, TheEyeSurvivesAModeSwitchAndOnlyThePasswordsReturnSubmits)
{
    Offer(R"([{"type":3,"support":1}])");
    ZQRegisterVC* screen = OpenRegistration();
    ASSERT_NE(screen, nullptr);
    UITextField& first = *screen->usernameTextField();
    UITextField& password = *screen->passwordTextField();
    EXPECT_TRUE(password.secureTextEntry);
    screen->onShowPsd(screen->isShowPsdButton());
    EXPECT_FALSE(password.secureTextEntry);
    EXPECT_EQ(screen->isShowPsdButton()->ImageForState(UIControlStateNormal),
              ZQUtil::imageNamed(std::string("tqx_show_psd_on")));

    // Fills the fields in e-mail mode, so that the switch back to the phone has something to
    // empty.
    screen->emailRegister(screen->emailIcon());
    first.SetText("a@b.cn");
    password.SetText("abc123");
    screen->phoneRegister(screen->phoneIcon());
    Run(0.1);
    EXPECT_EQ(screen->titleLabel()->text, "手机号注册");
    EXPECT_EQ(first.placeholder, "请输入你的手机号");
    // The joined text is empty just when both fields are.
    EXPECT_EQ(first.Text() + password.Text(), "");
    EXPECT_FALSE(password.secureTextEntry) << "the eye's choice stays";

    NewTexts();
    EXPECT_TRUE(screen->TextFieldShouldReturn(first));
    EXPECT_EQ(NewTexts(), (std::vector<std::string> {}));
    EXPECT_FALSE(password.IsFirstResponder());
    // Both fields are empty, so the complaint about the missing number shows that the form was
    // submitted.
    EXPECT_TRUE(screen->TextFieldShouldReturn(password));
    EXPECT_EQ(NewTexts(), (std::vector<std::string> {"请输入手机号"}));
}
