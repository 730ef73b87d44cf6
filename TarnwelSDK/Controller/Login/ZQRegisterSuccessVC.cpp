/*
 * Builds the second page of a registration in one of two layouts and turns its taps into
 * TarnwelAPI requests, whose answers come back to this object as notifications. registertype picks
 * the layout, the texts and the requests alike, so it has to be set before the view loads. The
 * countdown starts on opening and again after a successful resend. A successful final reply hands
 * dissapearBlock to the login helper, and the close button runs the same block.
 */
#include "TarnwelSDK/Controller/Login/ZQRegisterSuccessVC.h"

#include <cctype>

#include "Platform/Native/UIKit/NavigationController.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr int kSentBoxSeconds = 3;

// A mail domain as typed: letters, digits, hyphens and dots only, so that
// the address opened is that domain's site and nothing else.
bool IsPlainDomain(const std::string& domain)
{
    // The loop below would accept an empty string, so it is refused here.
    if (domain.empty())
        return false;
    // The cast matters because isalnum is undefined for negative char values, which UTF-8 bytes
    // can be. A slash, colon or space refuses the whole domain.
    for (char c : domain)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return true;
}
}  // namespace

ZQRegisterSuccessVC::~ZQRegisterSuccessVC()
{
    // The listeners, the queued unlock and the timer all call back into this object, so they are
    // withdrawn before its members go.
    TarnwelAPI::clearListener(this);
    MainQueue::Get().CancelPreviousPerformRequests(this);
    if (m_Timer)
        m_Timer->Invalidate();
    // The field was given only a raw pointer to m_CodeRight, which this page owns, so it is
    // detached first.
    if (m_Code)
        m_Code->SetRightView(nullptr);
}

// Only type 4 selects the e-mail layout; any other number is treated as phone.
void ZQRegisterSuccessVC::setAccountInfo(const std::string& account, const std::string& password, int type)
{
    m_Account = account;
    m_Password = password;
    registertype = type;
}

void ZQRegisterSuccessVC::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    view->backgroundColor = UIColor::Clear();
    view->SetFrame(UIScreen::MainScreen()->bounds);
    if (UINavigationController* navigation = NavigationController())
        navigation->SetNavigationBarHidden(true, false);
    // Has to exist before addSubviews, which takes its width from this panel and adds everything
    // to it.
    m_Main = std::make_unique<UIView>(CGRect {0, 0, DialogPanelWidth(), kHeight});
    m_Main->backgroundColor = ZQUtil::backgroundColor();
    m_Main->Layer().cornerRadius = 1.5f;
    m_Main->SetClipsToBounds(true);
    view->AddSubview(m_Main.get());
    addSubviews();
}

void ZQRegisterSuccessVC::addSubviews()
{
    const float width = m_Main->Frame().width;
    m_Title = std::make_unique<UILabel>(CGRect {(width - 100) / 2, 0, 100, 40});
    m_Title->text = IsPhone() ? "短信验证" : "邮箱验证";
    m_Title->textAlignment = NSTextAlignmentCenter;
    m_Title->font = UIFont::SystemFont(17);
    m_Title->textColor = ZQUtil::colorWithHex("6d808d");
    m_Title->backgroundColor = ZQUtil::backgroundColor();
    m_Main->AddSubview(m_Title.get());
    m_Close = ZQBaseView::closeButton();
    // The x position uses the width the button was made with, before this call sets it to 50. A
    // button made 30 wide in a 300 wide panel lands at 300 - 30 - 28 = 242.
    m_Close->SetFrame({width - m_Close->Frame().width - 28, 0, 50, 40});
    m_Close->AddTarget(this, &ZQRegisterSuccessVC::quitLogin, UIControlEventTouchUpInside);
    m_Main->AddSubview(m_Close.get());
    m_Back = ZQBaseView::goBackButton();
    m_Back->SetFrame({10, 0, m_Back->Frame().width, 40});
    m_Back->AddTarget(this, &ZQRegisterSuccessVC::gobackLogin, UIControlEventTouchUpInside);
    m_Main->AddSubview(m_Back.get());

    const float contentWidth = width - 26;
    m_Content = std::make_unique<UIView>(CGRect {13, 50, contentWidth, 90});
    m_Main->AddSubview(m_Content.get());
    // Both layouts use this one button: the phone layout puts it inside the code field's right
    // view, the e-mail layout puts it under the note.
    m_Resend = ZQBaseView::sendVerifyCodeButton();
    m_Resend->AddTarget(this, &ZQRegisterSuccessVC::requestForCaptcha, UIControlEventTouchUpInside);
    const CGSize resend = m_Resend->Frame().size();
    if (IsPhone())
    {
        m_Code = ZQBaseTextField::textFieldWithLeftImage("", "请输入6位验证码", {0, 0, contentWidth, kLoginFieldHeight});
        m_Code->background = StretchedImage("tqx_textfied_box_bg", 4, 4);
        m_CodeRight = std::make_unique<UIView>(CGRect {0, 0, 90, kLoginFieldHeight});
        m_CodeRight->backgroundColor = UIColor::Clear();
        m_Resend->SetFrame({10, kLoginFieldHeight / 4 - 4, resend.width, resend.height});
        m_CodeRight->AddSubview(m_Resend.get());
        m_Code->SetRightView(m_CodeRight.get());
        m_Code->rightViewMode = UITextFieldViewModeAlways;
        m_Content->AddSubview(m_Code.get());
        m_NoteSign = std::make_unique<UIImageView>(CGRect {0, kLoginFieldHeight + 12, 16, 16});
        m_NoteSign->contentMode = UIViewContentModeCenter;
        m_NoteSign->image = ZQUtil::imageNamed(std::string("zq_phoneRegMsgSign"));
        m_Content->AddSubview(m_NoteSign.get());
        m_Note = std::make_unique<UILabel>(CGRect {16 + 3, kLoginFieldHeight + 10, contentWidth, 20});
        m_Note->text = "已发送验证短信至手机,请输入验证码完成注册。";
        m_Note->font = UIFont::SystemFont(12);
    }
    else
    {
        // Only the phone branch creates m_Code, m_CodeRight and m_NoteSign, so they stay null in
        // this one; m_WebMail exists only here.
        m_Note = std::make_unique<UILabel>(CGRect {0, 0, contentWidth, kLoginFieldHeight});
        m_Note->text = "已发送验证邮件至注册邮箱,请输入验证码完成注册。";
        m_Note->numberOfLines = 2;
        m_Note->lineBreakMode = NSLineBreakByWordWrapping;
        m_Note->font = UIFont::SystemFont(16);
        m_WebMail = std::make_unique<ZQUILabel>(CGRect {0, kLoginFieldHeight, 80, 20});
        m_WebMail->text = "(点击前往)";
        m_WebMail->delegate = this;
        m_Content->AddSubview(m_WebMail.get());
        m_Resend->SetFrame({contentWidth - resend.width, kLoginFieldHeight + 10, resend.width, resend.height});
        m_Content->AddSubview(m_Resend.get());
    }
    m_Note->textColor = ZQUtil::colorWithHex("6d808d");
    m_Note->backgroundColor = UIColor::Clear();
    m_Content->AddSubview(m_Note.get());

    m_Finish = ZQBaseView::bigOrangeButtonWithTitle("完成");
    m_Finish->SetFrame({23, 140, width - 46, 41});
    m_Finish->AddTarget(this, &ZQRegisterSuccessVC::tryLogin, UIControlEventTouchUpInside);
    m_Main->AddSubview(m_Finish.get());
    // Comes last because it shows its box in m_Main and locks m_Resend, so both must exist. It
    // makes no request itself: the previous page has already had the code sent.
    sendCaptcha();
}

void ZQRegisterSuccessVC::ViewDidAppear(bool animated)
{
    UIViewController::ViewDidAppear(animated);
    adjustSize();
}

void ZQRegisterSuccessVC::adjustSize()
{
    CentrePanel(m_Main.get(), view->Frame().size());
}

void ZQRegisterSuccessVC::WillAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    UIViewController::WillAnimateRotationToInterfaceOrientation(orientation, duration);
    adjustSize();
}

void ZQRegisterSuccessVC::quitLogin()
{
    if (dissapearBlock)
        dissapearBlock();
}

void ZQRegisterSuccessVC::gobackLogin()
{
    if (UINavigationController* navigation = NavigationController())
        navigation->PopViewController(true);
}

// Runs two clocks side by side: a delayed call that unlocks the button after kCountdownSeconds,
// and a repeating timer that only rewrites its title. Both are cancelled before they are started
// again. Otherwise an older delayed call could unlock the button early, and two timers would take
// two seconds off the count at each tick.
void ZQRegisterSuccessVC::sendCaptcha()
{
    ZQUtil::messageBoxDetail(m_Main.get(), IsPhone() ? "验证码已发送到您的手机" : "验证邮件已发送", kSentBoxSeconds,
                             ZQUtil::kMessageBoxTag);
    m_Resend->SetEnabled(false);
    MainQueue::Get().CancelPreviousPerformRequests(this, &ZQRegisterSuccessVC::enableRequestVerifyNumberButton);
    MainQueue::Get().PerformSelector(this, &ZQRegisterSuccessVC::enableRequestVerifyNumberButton, kCountdownSeconds);
    m_Seconds = kCountdownSeconds;
    if (m_Timer)
        m_Timer->Invalidate();
    m_Timer = NSTimer::ScheduledTimer(1.0, this, &ZQRegisterSuccessVC::timerMethod, true);
}

void ZQRegisterSuccessVC::timerMethod(NSTimer& timer)
{
    // Counting from 60, the first tick shows 59 and the 59th shows 1. The 60th comes in here,
    // restores the plain title and stops the timer, so zero is never shown.
    if (m_Seconds == 1)
    {
        timer.Invalidate();
        m_Seconds = kCountdownSeconds;
        m_Resend->SetTitle("重新发送", UIControlStateNormal);
        return;
    }
    --m_Seconds;
    m_Resend->SetTitle("重新发送(" + std::to_string(m_Seconds) + ")", UIControlStateNormal);
}

void ZQRegisterSuccessVC::enableRequestVerifyNumberButton()
{
    m_Resend->SetEnabled(true);
}

void ZQRegisterSuccessVC::requestForCaptcha(UIControl*)
{
    // The listener is in place before the request goes out, so the answer cannot arrive unheard.
    ListenOnce(IsPhone() ? kPhoneCodeTag : kEmailCodeTag, this, &ZQRegisterSuccessVC::requestCaptcha);
    if (IsPhone())
        TarnwelAPI::VerficationCodeWithRegistPhone(m_Account, "1");
    else
        TarnwelAPI::VerficationCodeWithRegistEmail(m_Account, m_Password, "1");
    ZQUtil::showHub();
}

void ZQRegisterSuccessVC::requestCaptcha(const Notification& reply)
{
    ZQUtil::hideHub();
    // One handler serves both modes, so both tags are cleared whichever was used. On failure it
    // returns before sendCaptcha, which leaves the button unlocked for another try.
    TarnwelAPI::clearlistenTag(kPhoneCodeTag, this);
    TarnwelAPI::clearlistenTag(kEmailCodeTag, this);
    if (!TarnwelAPI::isSuccessNotification(reply))
        return ShowReplyFailure(m_Main.get(), reply);
    sendCaptcha();
}

void ZQRegisterSuccessVC::tryLogin()
{
    // The mode must be tested first, because m_Code is null in the e-mail layout.
    if (IsPhone() && m_Code->Text().empty())
        return ZQUtil::messageBox("请输入验证码");
    ListenOnce(kFinishRegisterTag, this, &ZQRegisterSuccessVC::registerfinish);
    if (IsPhone())
        TarnwelAPI::VerficationRegisterAccountWithMobile(m_Account, m_Password, m_Code->Text());
    else
        TarnwelAPI::VerficationRegisterAccountWithEmail(m_Account, m_Password, "");
    ZQUtil::showHub();
}

void ZQRegisterSuccessVC::registerfinish(const Notification& reply)
{
    ZQUtil::hideHub();
    TarnwelAPI::clearlistenTag(kFinishRegisterTag, this);
    if (!TarnwelAPI::isSuccessNotification(reply))
        return ShowReplyFailure(m_Main.get(), reply);
    // If no user can be kept from the reply, the page stays open and nobody is logged in. A user
    // without a mid is passed on with an empty one.
    if (std::optional<UserInfomation> user = KeepRegisteredUser(reply))
        FinishRegistrationAndLogIn(user->mid.value_or(""), dissapearBlock);
}

void ZQRegisterSuccessVC::myLabelTouchesWtihTag(ZQUILabel&, int)
{
    const size_t at = m_Account.find('@');
    if (at == std::string::npos)
        return;
    // Takes the text between the first and the second '@': "a@b@c" gives "b". With a single '@'
    // the second find returns npos and substr keeps the rest.
    std::string domain = m_Account.substr(at + 1);
    domain = domain.substr(0, domain.find('@'));
    if (IsPlainDomain(domain))
        UIApplication::Shared().OpenURL("http://mail." + domain);
}
}  // namespace tarnwel
