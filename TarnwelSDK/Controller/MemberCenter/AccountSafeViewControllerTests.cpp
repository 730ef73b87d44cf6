/*
 * Walks through the account-safety menu and the forms behind it: password change, phone binding,
 * the proofs of ownership and the security question. A test sets the stored member information
 * first, then opens the menu as a presented navigation root or pushes a single form onto it. Taps
 * and typing drive the form, Reply and Fail answer its requests by tag, and Run lets animations,
 * countdowns and delayed closings happen. The results are read from the last message box, the
 * recorded requests and the top of the navigation stack.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Native/UIKit/Animation.h"
#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/Controller/MemberCenter/AccountSafeViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ChangePwdViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/ChooseVerifyMethodViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/PhoneCodeForm.h"
#include "TarnwelSDK/Controller/MemberCenter/SettingPwdAnswerViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/VerifyLogoPswViewController.h"
#include "TarnwelSDK/Controller/MemberCenter/VerifyPsdAnswerViewController.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQMenuView.h"
#include "Tests/TarnwelSDK/TarnwelPlatformTestSupport.h"

using namespace tarnwel;

namespace
{
// Fixture with a logged-in member and no stored member information; it opens the menu and the
// forms and owns the forms it makes.
class AccountSafetyTest : public TarnwelPlatformTest
{
protected:
    void SetUp() override
    {
        TarnwelPlatformTest::SetUp();
        MakeGameWindow();
        LogInMember();
        // The member information is kept outside the fixture, so it is cleared before and after
        // each test; otherwise one test's bound phone would decide the screens of the next.
        ZQUtil::setMemberCenterInfomation(std::nullopt);
    }
    void TearDown() override
    {
        ZQUtil::setMemberCenterInfomation(std::nullopt);
        TarnwelPlatformTest::TearDown();
    }
    static void SetInformation(const std::string& json)
    {
        // Has to run before the menu or form is opened, because titles and the masked number are
        // taken from it while the screen loads.
        ZQUtil::setMemberCenterInfomation(ParseJson(json).value);
    }
    // The menu as a presented navigation root.
    AccountSafeViewController* OpenMenu()
    {
        // The menu is handed over to the platform, so it is found again as the presented screen;
        // the result is null when it did not appear.
        auto menu = std::make_unique<AccountSafeViewController>();
        menu->setIsInsertByShotCut(true);
        ZQPlatform::shared().navigationViewController(std::move(menu), false);
        Run(0.1);
        return Presented<AccountSafeViewController>();
    }
    template <class T>
    T* OpenForm()
    {
        // The form is pushed above a real menu, so that a form that ends at the root has somewhere
        // to go back to.
        AccountSafeViewController* menu = OpenMenu();
        auto form = std::make_unique<T>();
        T* shown = form.get();
        // The navigation controller gets a plain pointer, so the fixture keeps the form alive
        // until the test is over.
        m_Forms.push_back(std::move(form));
        menu->NavigationController()->PushViewController(shown, false);
        Run(0.1);
        return shown;
    }
    static std::vector<std::string> Titles(const AccountSafeViewController& menu)
    {
        std::vector<std::string> titles;
        for (const AccountSafeViewController::Row& row : menu.infoitems)
            titles.push_back(row.title);
        return titles;
    }
    static std::string LastBox()
    {
        // Empty when no box has been shown yet. The history keeps old boxes, so where the same
        // text may come twice a test has to compare the history's size as well.
        return ProgressOverlay::History().empty() ? std::string() : ProgressOverlay::History().back().labelText;
    }
    // Sends the text one char at a time, so that the field's input rule judges each character with
    // those before it. A character of several bytes would be torn apart, so the text must be
    // ASCII.
    static void Type(UITextField& field, const std::string& text)
    {
        field.BecomeFirstResponder();
        for (char c : text)
            field.InsertText(std::string(1, c));
    }
    static void Tap(UIButton* button) { button->SendActionsForControlEvents(UIControlEventTouchUpInside); }
    // Counts the requests with this tag since the start of the test, not since the last call.
    int SentCount(int tag) const
    {
        int n = 0;
        for (const SentRequest& r : m_Sent)
            n += r.tag == tag;
        return n;
    }
    std::vector<std::unique_ptr<UIViewController>> m_Forms;
};
}  // namespace

// The rows' titles by the stored state, and which screen each row opens
// first and what it leads to.
TEST_F(AccountSafetyTest, TheMenuDispatchesByTheAccountState)
{
    // The arrays hold one entry per menu row: the class pushed first and the class attached to
    // follow it, with "" for no successor.
    struct Case
    {
        const char* info;
        std::vector<std::string> titles;
        const char* first[3];
        const char* next[3];
    };
    // Missing information reads like a zero flag with an empty question. The text "1" switches the
    // phone on, but an array does not, and the number 7 is no question. With both proofs the three
    // rows differ: the password row lets the player choose, the phone row asks for the answer and
    // the question row for the phone.
    const Case cases[] = {
        {"null",
         {"修改登录密码", "绑定手机号码", "设置密保"},
         {"ChangePwdViewController", "VerifyLogoPswViewController", "VerifyLogoPswViewController"},
         {"", "BindPhoneViewController", "SettingPwdAnswerViewController"}},
        {R"({"bind_mobile":1,"pwd_question":"您的座右铭是什么？","member_num":"13812345678"})",
         {"修改登录密码", "换绑手机号码", "更换密保"},
         {"ChooseVerifyMethodViewController", "VerifyPsdAnswerViewController", "VerifyPhoneFirstViewController"},
         {"", "BindPhoneViewController", "SettingPwdAnswerViewController"}},
        {R"({"bind_mobile":0,"pwd_question":""})",
         {"修改登录密码", "绑定手机号码", "设置密保"},
         {"ChangePwdViewController", "VerifyLogoPswViewController", "VerifyLogoPswViewController"},
         {"", "BindPhoneViewController", "SettingPwdAnswerViewController"}},
        {R"({"bind_mobile":"1","pwd_question":7})",
         {"修改登录密码", "换绑手机号码", "设置密保"},
         {"VerifyPhoneFirstViewController", "VerifyPhoneFirstViewController", "VerifyPhoneFirstViewController"},
         {"ChangePwdViewController", "BindPhoneViewController", "SettingPwdAnswerViewController"}},
        // A text flag reads as a text's truth does: "Yes" or "t" is on.
        {R"({"bind_mobile":" Yes"})",
         {"修改登录密码", "换绑手机号码", "设置密保"},
         {"VerifyPhoneFirstViewController", "VerifyPhoneFirstViewController", "VerifyPhoneFirstViewController"},
         {"ChangePwdViewController", "BindPhoneViewController", "SettingPwdAnswerViewController"}},
        {R"({"bind_mobile":[1],"pwd_question":"q"})",
         {"修改登录密码", "绑定手机号码", "更换密保"},
         {"VerifyPsdAnswerViewController", "VerifyPsdAnswerViewController", "VerifyPsdAnswerViewController"},
         {"ChangePwdViewController", "BindPhoneViewController", "SettingPwdAnswerViewController"}},
    };
    for (const Case& c : cases)
    {
        // Set before the menu opens, as the titles are fixed when it loads.
        SetInformation(c.info);
        AccountSafeViewController* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << c.info;
        EXPECT_EQ(Titles(*menu), c.titles) << c.info;
        for (int row = 0; row < 3; ++row)
        {
            // The tap goes through the menu view, so its callback and the choice of the screen are
            // both covered; the wait covers the animated push.
            menu->menu()->SimulateTapOnRow({0, row});
            Run(0.5);
            AccountSafeTableViewController* first = menu->pushed();
            ASSERT_NE(first, nullptr);
            EXPECT_STREQ(first->ClassName(), c.first[row]) << c.info << " row " << row;
            EXPECT_STREQ(first->nextViewController ? first->nextViewController->ClassName() : "", c.next[row])
                << c.info << " row " << row;
            // Back to the menu, so that the next row is tapped from there and not from beneath the
            // screen just pushed.
            menu->NavigationController()->PopToRootViewController(false);
            Run(0.1);
        }
        // Closes the presented menu, so that the next case loads a new one with its own titles.
        menu->backButtonTaped(nullptr);
        Run(1);
        EXPECT_EQ(Presented<AccountSafeViewController>(), nullptr);
    }
}

TEST_F(AccountSafetyTest, ChangePasswordChecksBeforeSendingAndEndsAtTheRoot)
{
    auto* screen = OpenForm<ChangePwdViewController>();
    struct Case
    {
        const char* current;
        const char* next;
        const char* message;
    };
    // Both fields are checked for being empty before either format is looked at, and the old
    // password comes before the new one. Five and seventeen characters are outside the allowed
    // length, and an underscore or an accented letter is neither a plain letter nor a digit.
    for (const Case& c : {Case {"", "", "请输入您的旧密码"}, Case {"abc123", "", "请输入您的新密码"},
                          Case {"abc12", "abc123", "旧密码格式不正确"}, Case {"abcdefgh123456789", "abc123", "旧密码格式不正确"},
                          Case {"abc_123", "abc123", "旧密码格式不正确"}, Case {"abc123", "abcé12", "新密码格式不正确"}})
    {
        screen->theOldPassworldTextfield()->SetText(c.current);
        screen->theNewPassworldTextfield()->SetText(c.next);
        Tap(screen->modifyButton());
        EXPECT_EQ(LastBox(), c.message) << c.current << "/" << c.next;
    }
    // None of the six refused forms may have reached the server.
    EXPECT_EQ(SentCount(1013), 0);

    screen->theOldPassworldTextfield()->SetText("abc123");
    screen->theNewPassworldTextfield()->SetText("xyz789");
    screen->theNewPassworldTextfield()->BecomeFirstResponder();
    // Return in the lower field submits the form just as the button does.
    screen->theNewPassworldTextfield()->PressReturn();
    ASSERT_EQ(SentCount(1013), 1);
    EXPECT_EQ(m_Sent.back().parameters.Find("rePass")->string(), "xyz789");
    // A refusal that carries only "error_msg" is a failure.
    Reply(1013, R"({"error_msg":"旧密码错误"})");
    EXPECT_EQ(LastBox(), "旧密码错误");
    // After the refusal the same form can be sent again without being filled in anew.
    Tap(screen->modifyButton());
    Reply(1013, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_EQ(LastBox(), "修改成功");
    // The success text stays readable for a while: after 1.5 seconds the form is still on top, and
    // after 2.5 the menu is back.
    Run(1.5);
    EXPECT_EQ(screen->NavigationController()->TopViewController(), screen);
    Run(1.0);
    EXPECT_NE(Presented<AccountSafeViewController>(), nullptr);
}

TEST_F(AccountSafetyTest, BindPhoneChecksTheFormAndCountsDown)
{
    auto* screen = OpenForm<BindPhoneViewController>();
    // The code cannot be submitted before one has been sent.
    EXPECT_FALSE(screen->bindButton()->IsEnabled());
    // Ten digits, twelve digits, and eleven that start with 2: the length and the first digit both
    // count.
    for (const char* number : {"1381234567", "138123456789", "23812345678"})
    {
        screen->phoneNumTextfield()->SetText(number);
        Tap(screen->sendSMSButton());
        EXPECT_EQ(LastBox(), "请输入正确的手机号码") << number;
    }
    EXPECT_EQ(SentCount(1011), 0);
    screen->phoneNumTextfield()->SetText("13812345678");
    Tap(screen->sendSMSButton());
    ASSERT_EQ(SentCount(1011), 1);
    // A failed request starts no countdown, so the next tap can ask again.
    Fail(1011, -1001);
    EXPECT_EQ(LastBox(), kNetworkTroubleText);
    Tap(screen->sendSMSButton());
    Reply(1011, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_EQ(LastBox(), "验证码已发送至您的手机，请查收");
    // A sent code swaps the two buttons: binding becomes possible and sending is blocked for the
    // minute.
    EXPECT_TRUE(screen->bindButton()->IsEnabled());
    EXPECT_FALSE(screen->sendSMSButton()->IsEnabled());
    // The extra 0.05 puts the checks just past a tick. The clock then stands at 1.05, 59.05 and
    // 60.05 seconds, which give 59, 1 and the plain title.
    Run(1.05);
    EXPECT_EQ(screen->sendSMSButton()->TitleForState(UIControlStateNormal), "59秒");
    Run(58.0);
    EXPECT_EQ(screen->sendSMSButton()->TitleForState(UIControlStateNormal), "1秒");
    Run(1.0);
    EXPECT_EQ(screen->sendSMSButton()->TitleForState(UIControlStateNormal), "获取验证码");
    EXPECT_TRUE(screen->sendSMSButton()->IsEnabled());

    // The code: six digits, no seventh typed.
    for (const char* code : {"12345", "12a456"})
    {
        screen->verificationCodeTextfield()->SetText(code);
        Tap(screen->bindButton());
        EXPECT_EQ(LastBox(), "请检查验证码是否正确") << code;
    }
    // Emptied first, since the typing below adds to what the field holds.
    screen->verificationCodeTextfield()->SetText("");
    Type(*screen->verificationCodeTextfield(), "123456");
    // The refusal shows in the return value; deleting from the full field still works, and the
    // sixth digit can then be typed again.
    EXPECT_FALSE(screen->verificationCodeTextfield()->InsertText("7"));
    EXPECT_TRUE(screen->verificationCodeTextfield()->DeleteBackward());
    screen->verificationCodeTextfield()->InsertText("6");
    Tap(screen->bindButton());
    ASSERT_EQ(SentCount(1010), 1);
    Reply(1010, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_EQ(LastBox(), "设置成功");
    // The form closes by itself after the success text.
    Run(1);
    EXPECT_NE(Presented<AccountSafeViewController>(), nullptr);
}

TEST_F(AccountSafetyTest, ThePhoneCheckShowsTheMaskedNumberAndPushesTheNextScreen)
{
    // Three digits, four stars and the last four digits are shown for an eleven-digit number. A
    // shorter one, or none at all, gives the stars alone, so no part of an odd number is shown.
    EXPECT_EQ(VerifyPhoneFirstViewController::MaskedNumberText(std::string("13812345678")), "已绑定的手机号码：138****5678");
    EXPECT_EQ(VerifyPhoneFirstViewController::MaskedNumberText(std::string("138123")), "已绑定的手机号码：****");
    EXPECT_EQ(VerifyPhoneFirstViewController::MaskedNumberText(std::nullopt), "已绑定的手机号码：****");
    SetInformation(R"({"bind_mobile":1,"member_num":"13812345678"})");
    auto* screen = OpenForm<VerifyPhoneFirstViewController>();
    EXPECT_EQ(screen->titleLabel()->text, "已绑定的手机号码：138****5678");
    // The number has to be entered in full, as the label shows just its masked form.
    screen->phoneNumTextfield()->SetText("13812345678");
    Tap(screen->sendSMSButton());
    Reply(1018, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_TRUE(screen->bindButton()->IsEnabled());
    // Unlike the binding form, this one has no countdown, so the code can be asked for again at
    // once.
    EXPECT_TRUE(screen->sendSMSButton()->IsEnabled());
    screen->verificationCodeTextfield()->SetText("123456");
    // Without a next screen nothing is pushed.
    Tap(screen->bindButton());
    Reply(1017, R"({"msg_code":2000,"msg_desc":"ok"})");
    Run(0.5);
    EXPECT_EQ(screen->NavigationController()->TopViewController(), screen);
    // With a successor set, the same successful reply leads on; the form owns that successor and
    // pushes it.
    screen->setNextViewController(std::make_unique<ChangePwdViewController>());
    Tap(screen->bindButton());
    Reply(1017, R"({"msg_code":2000,"msg_desc":"ok"})");
    Run(0.5);
    EXPECT_EQ(screen->NavigationController()->TopViewController(), screen->nextViewController.get());
}

TEST_F(AccountSafetyTest, TheSecurityAnswerCheck)
{
    // This question has rules of its own: the answer must have six characters in the shape of the
    // end of an identity number.
    SetInformation(R"({"pwd_question":"您的身份证最后六位数字？"})");
    auto* screen = OpenForm<VerifyPsdAnswerViewController>();
    screen->setNextViewController(std::make_unique<ChangePwdViewController>());
    EXPECT_EQ(screen->questionTextfield()->Text(), "您的身份证最后六位数字？");
    UITextField& answer = *screen->answerTextfield();
    Type(answer, "12345");
    screen->bindPasswordQuestion(nullptr);
    EXPECT_EQ(LastBox(), "密保长度不对");
    // An answer of the wrong length is taken out of the field, so the typing below starts from
    // nothing.
    EXPECT_EQ(answer.Text(), "");
    Type(answer, "1234ab");
    // The six places are full, so a seventh character is refused.
    EXPECT_FALSE(answer.InsertText("c"));
    screen->bindPasswordQuestion(nullptr);
    EXPECT_EQ(LastBox(), "身份证号码格式不对");
    EXPECT_EQ(SentCount(1015), 0);
    // Five digits and an X are valid, because the last place of an identity number can be the
    // check character X.
    answer.SetText("12345X");
    screen->bindPasswordQuestion(nullptr);
    ASSERT_EQ(SentCount(1015), 1);
    EXPECT_EQ(m_Sent.back().parameters.Find("answer")->string(), "12345X");
    // The server's general text is replaced by one that tells the player what to correct.
    Reply(1015, R"({"error_msg":"参数错误"})");
    EXPECT_EQ(LastBox(), "请输入有效问题答案");
    // A reply with a code but no text falls back to the network text. The form goes on listening
    // after a failure, which is why three replies in a row can answer the one request.
    Reply(1015, R"({"msg_code":4000})");
    EXPECT_EQ(LastBox(), kNetworkTroubleText);
    Reply(1015, R"({"msg_code":2000,"msg_desc":"ok"})");
    Run(0.5);
    EXPECT_EQ(screen->NavigationController()->TopViewController(), screen->nextViewController.get());
}

TEST_F(AccountSafetyTest, TheLoginPasswordCheckAndTheChooser)
{
    auto* screen = OpenForm<VerifyLogoPswViewController>();
    // The successor is set before the check, so that a passed check has a screen to push.
    screen->setNextViewController(std::make_unique<BindPhoneViewController>());
    EXPECT_EQ(screen->usernameLabel()->text, "账号：ann");
    Tap(screen->confirmButton());
    EXPECT_EQ(LastBox(), "请输入您的密码");
    // Five characters are one too few for a password, so nothing is sent yet.
    screen->pswTextField()->SetText("abc12");
    Tap(screen->confirmButton());
    EXPECT_EQ(LastBox(), "密码格式不正确");
    screen->pswTextField()->SetText("abc123");
    Tap(screen->confirmButton());
    ASSERT_EQ(SentCount(1026), 1);
    // The check passes on one exact error text: a complaint that the new password equals the
    // current one means that the typed password is the right one. With the "!" at its end the text
    // is another one and the form stays; without it the next screen opens.
    Reply(1026, R"({"error_msg":"新密码不能与当前密码相同!"})");
    Run(0.5);
    EXPECT_EQ(screen->NavigationController()->TopViewController(), screen);
    Tap(screen->confirmButton());
    Reply(1026, R"({"error_msg":"新密码不能与当前密码相同"})");
    Run(0.5);
    EXPECT_EQ(screen->NavigationController()->TopViewController(), screen->nextViewController.get());
}

TEST_F(AccountSafetyTest, TheChooserLeadsToTheChangeScreen)
{
    auto* chooser = OpenForm<ChooseVerifyMethodViewController>();
    for (int row = 0; row < 2; ++row)
    {
        // The upper row leads to the security answer and the lower one to the phone; either proof
        // gets a password screen attached as its successor.
        chooser->menu()->SimulateTapOnRow({0, row});
        Run(0.5);
        ASSERT_NE(chooser->pushed(), nullptr);
        EXPECT_STREQ(chooser->pushed()->ClassName(),
                     row == 0 ? "VerifyPsdAnswerViewController" : "VerifyPhoneFirstViewController");
        EXPECT_STREQ(chooser->pushed()->nextViewController->ClassName(), "ChangePwdViewController");
        // Takes off just the proof, so that the chooser is on top again for the second row.
        chooser->NavigationController()->PopViewController(false);
        Run(0.1);
    }
}

TEST_F(AccountSafetyTest, TheSecurityQuestionIsPickedCheckedAndSentEscapedTwice)
{
    auto* screen = OpenForm<SettingPwdAnswerViewController>();
    UITextField& answer = *screen->answerTextfield();
    // Before a choice the answer stops at 6; Return still checks.
    Type(answer, "1234567");
    EXPECT_EQ(answer.Text(), "123456");
    // Six characters are not enough to go on: the missing question is reported first.
    answer.PressReturn();
    EXPECT_EQ(LastBox(), "请选择密保问题");
    // The question field opens the picker instead of a keyboard.
    EXPECT_FALSE(screen->questionTextfield()->BecomeFirstResponder());
    EXPECT_TRUE(screen->problemMenu()->IsOpen());
    // A choice does three things at once: it folds the picker, writes the question into its field
    // and empties the answer, which had been typed under another rule.
    screen->problemMenu()->SimulateTapOnRow({0, 1});
    EXPECT_FALSE(screen->problemMenu()->IsOpen());
    EXPECT_EQ(screen->questionTextfield()->Text(), "您的爸爸叫什么名字？");
    EXPECT_EQ(answer.Text(), "");
    // Typing stops only once the answer is past 50.
    Type(answer, std::string(60, 'a'));
    EXPECT_EQ(answer.Text().size(), 51u);
    // Spaces alone count as no answer.
    answer.SetText("   ");
    screen->bindPasswordQuestion(nullptr);
    EXPECT_EQ(LastBox(), "请输入密保答案");
    answer.SetText("Tom & Jerry=1");
    screen->bindPasswordQuestion(nullptr);
    ASSERT_EQ(SentCount(1016), 1);
    // The recorded parameter already carries an escape: a space has become %20, "&" is %26 and "="
    // is %3D.
    EXPECT_EQ(m_Sent.back().parameters.Find("answer")->string(), "Tom%20%26%20Jerry%3D1");
    Reply(1016, R"({"error_msg":"参数错误"})");
    EXPECT_EQ(LastBox(), "请输入有效问题答案");
    // The refusal leaves the form filled in, so a second press sends it again.
    screen->bindPasswordQuestion(nullptr);
    Reply(1016, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_EQ(LastBox(), "设置成功");
}

// On a phone in landscape the form scrolls the edited field 20 points below
// the top and back when the keyboard hides, and the lower field of a
// two-field form lifts the whole form by 100 in 0.2 seconds; in portrait
// neither happens.
TEST_F(AccountSafetyTest, ALandscapePhoneKeepsTheEditedFieldInSight)
{
    // 30 is the UIKit mask with the bits of all four orientations (2 + 4 + 8 + 16), so the
    // rotation below is allowed.
    ZQPlatform::shared().setZQScreenOrientation(30);
    auto* screen = OpenForm<ChangePwdViewController>();
    ASSERT_TRUE(UIApplication::Shared().RotateInterface(UIInterfaceOrientationLandscapeRight, 0));
    Run(0.5);
    // The cast relies on the form's view being a scroll view.
    UIScrollView* form = static_cast<UIScrollView*>(screen->View());
    ASSERT_EQ(form->Frame().height, 320);
    // Looks for an animation of exactly 0.2 seconds among those logged since the log was last
    // cleared.
    auto InTwoTenths = [] {
        const std::vector<ViewAnimationRecord>& log = ViewAnimationLog();
        return std::any_of(log.begin(), log.end(), [](const ViewAnimationRecord& r) { return r.duration == 0.2; });
    };
    EXPECT_EQ(form->contentSize.width, 400);

    screen->theOldPassworldTextfield()->BecomeFirstResponder();
    // The upper field starts at 50, and 50 - 20 = 30.
    EXPECT_EQ(form->ContentOffset().y, 30);
    // Cleared so that the check below sees just the animation of the lift.
    ViewAnimationLog().clear();
    screen->theNewPassworldTextfield()->BecomeFirstResponder();
    // The lower field starts at 130, so the offset is 110; the lift of the whole form by 100 comes
    // on top of it.
    EXPECT_EQ(form->ContentOffset().y, 110);
    EXPECT_EQ(form->Frame().y, -100);
    EXPECT_TRUE(InTwoTenths());
    ViewAnimationLog().clear();
    // Giving up the focus undoes both the offset and the lift, with the same duration.
    screen->theNewPassworldTextfield()->ResignFirstResponder();
    EXPECT_EQ(form->Frame().y, 0);
    EXPECT_EQ(form->ContentOffset().y, 0);
    EXPECT_TRUE(InTwoTenths());

    // Back in portrait the content is as wide as the screen, and the same field moves nothing.
    ASSERT_TRUE(UIApplication::Shared().RotateInterface(UIInterfaceOrientationPortrait, 0));
    Run(0.5);
    EXPECT_EQ(form->contentSize.width, 320);
    screen->theNewPassworldTextfield()->BecomeFirstResponder();
    EXPECT_EQ(form->ContentOffset().y, 0);
    EXPECT_EQ(form->Frame().y, 0);
}

// An iPad keeps its form where it is in landscape as well.
TEST_F(AccountSafetyTest, AnIPadLeavesTheFormInPlace)
{
    UseDevice("8.0", UIUserInterfaceIdiomPad, 768, 1024);
    ZQPlatform::shared().setZQScreenOrientation(30);
    auto* screen = OpenForm<ChangePwdViewController>();
    ASSERT_TRUE(UIApplication::Shared().RotateInterface(UIInterfaceOrientationLandscapeRight, 0));
    Run(0.5);
    UIScrollView* form = static_cast<UIScrollView*>(screen->View());
    // Taken after the rotation, so the comparison below covers the effect of the focus alone.
    const CGSize content = form->contentSize;
    screen->theNewPassworldTextfield()->BecomeFirstResponder();
    EXPECT_EQ(form->ContentOffset().y, 0);
    EXPECT_EQ(form->Frame().y, 0);
    EXPECT_EQ(form->contentSize.width, content.width);
}

// "返回" on a pushed page pops only that page; on the presented root it
// closes the whole navigation controller.
TEST_F(AccountSafetyTest, TheBackItemPopsAPushedPageAndClosesAPresentedRoot)
{
    AccountSafeViewController* root = OpenMenu();
    ASSERT_NE(root, nullptr);
    // Owned by the test, since the navigation controller just gets a plain pointer; it has to stay
    // alive until the pop has finished.
    auto pushed = std::make_unique<AccountSafeViewController>();
    root->NavigationController()->PushViewController(pushed.get(), false);
    Run(0.1);
    ASSERT_NE(pushed->NavigationController(), nullptr);
    ASSERT_TRUE(pushed->NavigationItem().leftBarButtonItem);
    pushed->backButtonTaped(nullptr);
    Run(1);
    // The first tap takes off the pushed page and leaves the presented menu open.
    EXPECT_EQ(root->NavigationController()->TopViewController(), root);
    EXPECT_EQ(Presented<AccountSafeViewController>(), root);
    // On the root there is nothing to pop, so the same action closes the presentation.
    root->backButtonTaped(nullptr);
    Run(1);
    EXPECT_EQ(Presented<AccountSafeViewController>(), nullptr);
}

// The variant that proves the bound number: its own texts and requests,
// the code request without an overlay, one handling per reply after a
// failed try, and a successful check ending at the root.
TEST_F(AccountSafetyTest, TheNumberProofVariantUsesItsOwnRequests)
{
    SetInformation(R"({"bind_mobile":1,"member_num":"13812345678"})");
    auto* screen = OpenForm<VerifyPhonenumberViewController>();
    EXPECT_EQ(screen->title, "更换手机号码");
    // This variant shows the bound number in full, where the plain phone check masks it.
    EXPECT_EQ(screen->titleLabel()->text, "已绑定的手机号码：13812345678");
    EXPECT_EQ(screen->phoneNumTextfield()->placeholder, "请输入已绑定的手机号码");
    EXPECT_EQ(screen->bindButton()->TitleForState(UIControlStateNormal), "下一步");
    screen->phoneNumTextfield()->SetText("13812345678");
    Tap(screen->sendSMSButton());
    ASSERT_EQ(SentCount(1018), 1);
    // Waiting for the code shows no overlay, so the form stays free to use.
    EXPECT_TRUE(ProgressOverlay::OverlaysForView(screen->View()).empty());
    Fail(1018, -1001);
    Tap(screen->sendSMSButton());
    // The history is counted because the text alone could not show a repeat. One new box means
    // that the failed try has left no second listener behind.
    const size_t before = ProgressOverlay::History().size();
    Reply(1018, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_EQ(ProgressOverlay::History().size(), before + 1);
    EXPECT_EQ(LastBox(), "验证码已发送至您的手机，请查收");
    // This variant does count the minute down, as the binding form does.
    EXPECT_FALSE(screen->sendSMSButton()->IsEnabled());
    Run(1.05);
    EXPECT_EQ(screen->sendSMSButton()->TitleForState(UIControlStateNormal), "59秒");
    screen->verificationCodeTextfield()->SetText("123456");
    Tap(screen->bindButton());
    ASSERT_EQ(SentCount(1017), 1);
    // The number is proved with 1017; the request that binds a number must not go out.
    EXPECT_EQ(SentCount(1010), 0);
    Reply(1017, R"({"msg_code":2000,"msg_desc":"ok"})");
    EXPECT_EQ(LastBox(), "设置成功");
    Run(1);
    // The menu itself is on top again, so the form has gone back to the root and pushed nothing.
    EXPECT_EQ(Presented<AccountSafeViewController>()->NavigationController()->TopViewController(),
              Presented<AccountSafeViewController>());
}

// The picker unfolds and folds in 0.3 seconds and hides when a fold ends,
// unless it was unfolded again meanwhile; a tap on the form's background
// folds it.
TEST_F(AccountSafetyTest, ThePickerFoldsInThreeTenthsAndOnABackgroundTap)
{
    auto* screen = OpenForm<SettingPwdAnswerViewController>();
    ProblemMenu* menu = screen->problemMenu();
    // Drops the animations of the push, so that the unfolding is the sole entry.
    ViewAnimationLog().clear();
    screen->chooseProblem();
    // The frame takes its final height as soon as the animation starts, so it can be read without
    // waiting.
    EXPECT_EQ(menu->Frame().height, 120);
    EXPECT_FALSE(menu->IsHidden());
    ASSERT_EQ(ViewAnimationLog().size(), 1u);
    EXPECT_EQ(ViewAnimationLog()[0].duration, 0.3);

    const UIEvent event;
    // A touch that begins and ends on the form's background, outside the fields.
    screen->View()->TouchesBegan({}, event);
    screen->View()->TouchesEnded({}, event);
    EXPECT_EQ(menu->Frame().height, 0);
    // The height is 0 at once, but the picker is hidden just when the 0.3 seconds are over, so
    // that the folding can be seen.
    EXPECT_FALSE(menu->IsHidden());
    Run(0.35);
    EXPECT_TRUE(menu->IsHidden());

    // Unfolds, folds and unfolds again before the fold has ended. When that fold's end arrives, it
    // must find the picker open and leave it visible.
    screen->chooseProblem();
    screen->chooseProblem();
    screen->chooseProblem();
    Run(0.35);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(menu->IsHidden());
}
