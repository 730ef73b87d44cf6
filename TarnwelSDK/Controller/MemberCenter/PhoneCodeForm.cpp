#include "TarnwelSDK/Controller/MemberCenter/PhoneCodeForm.h"

#include <algorithm>

#include "Platform/Native/UIKit/Packages.h"
#include "Platform/Native/UIKit/RunLoop.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
bool IsSmsCode(const std::string& text)
{
    return text.size() == kSmsCodeLength && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PhoneCodeFormController::~PhoneCodeFormController()
{
    if (m_Timer)
        m_Timer->Invalidate();
    MainQueue::Get().CancelPreviousPerformRequests(this, &PhoneCodeFormController::enableRequestVerifyNumberButton);
    TarnwelAPI::clearListener(this);
}

void PhoneCodeFormController::ViewDidLoad()
{
    AccountSafeTableViewController::ViewDidLoad();
    const Texts texts = FormTexts();
    m_TitleLabel = AddFormLabel(20, texts.label);
    m_Phone = AddFormField(50, "tqx_mobile", texts.placeholder, this);
    m_Phone->SetFrame({13, 50, view->Frame().width - 26, 44});
    m_Phone->keyboardType = UIKeyboardTypeNumberPad;
    m_Phone->clearButtonMode = UITextFieldViewModeNever;
    m_Send = ZQBaseView::sendVerifyCodeButton();
    const CGRect phone = m_Phone->Frame();
    m_Send->SetFrame({phone.x + phone.width - 61, phone.y, 60, phone.height});
    m_Send->AddTarget(this, &PhoneCodeFormController::onSendSMSButton, UIControlEventTouchUpInside);
    view->AddSubview(m_Send.get());
    AddFormLabel(100, "验证码：");
    m_Code = AddFormField(130, "tqx_sms", "6位数字", this);
    m_Code->SetFrame({13, 130, view->Frame().width - 26, texts.codeHeight});
    m_Code->keyboardType = UIKeyboardTypeNumberPad;
    m_Code->returnKeyType = UIReturnKeyDone;
    for (ZQBaseTextField* field : {m_Phone, m_Code})
        field->background = StretchedImage("tqx_Edit-box_bg.png", 4, 4);
    m_Bind = AddMainButton(190, texts.button);
    m_Bind->SetEnabled(false);
    m_Bind->AddTarget(this, &PhoneCodeFormController::onBindButton, UIControlEventTouchUpInside);
}

void PhoneCodeFormController::EndEditing()
{
    for (ZQBaseTextField* field : {m_Phone, m_Code})
        if (!field->exclusiveTouch)
            field->ResignFirstResponder();
}

void PhoneCodeFormController::onSendSMSButton(UIControl*)
{
    EndEditing();
    if (ZQUtil::validateMobile(m_Phone->Text()))
        sendSMS();
    else
        ZQUtil::messageBox("请输入正确的手机号码");
}

void PhoneCodeFormController::onBindButton(UIControl*)
{
    EndEditing();
    if (IsSmsCode(m_Code->Text()))
        bindPhone();
    else
        ZQUtil::messageBox("请检查验证码是否正确");
}

void PhoneCodeFormController::Listen(int tag)
{
    if (std::find(m_Listening.begin(), m_Listening.end(), tag) != m_Listening.end())
        return;
    m_Listening.push_back(tag);
    TarnwelAPI::listenTag(tag, this, &PhoneCodeFormController::SendBindFinished);
}

void PhoneCodeFormController::ShowBusy()
{
    ProgressOverlay::ShowOnView(view, true);
}

void PhoneCodeFormController::SendBindFinished(const Notification& notification)
{
    ProgressOverlay::HideAllForView(view, true);
    if (!TarnwelAPI::isSuccessNotification(notification))
    {
        ZQUtil::messageBox(FailureText(notification));
        return;
    }
    if (TarnwelAPI::TagOf(notification) != CodeTag())
    {
        Checked();
        return;
    }
    ZQUtil::messageBox("验证码已发送至您的手机，请查收");
    m_Bind->SetEnabled(true);
    if (!CountsDown())
        return;
    m_Send->SetEnabled(false);
    MainQueue::Get().CancelPreviousPerformRequests(this, &PhoneCodeFormController::enableRequestVerifyNumberButton);
    m_Enable = MainQueue::Get().PerformSelector(this, &PhoneCodeFormController::enableRequestVerifyNumberButton,
                                                double(kCountdownSeconds));
    m_Seconds = kCountdownSeconds;
    if (m_Timer)
        m_Timer->Invalidate();
    m_Timer = NSTimer::ScheduledTimer(1.0, this, &PhoneCodeFormController::timerMethod, true);
}

void PhoneCodeFormController::timerMethod(NSTimer&)
{
    if (m_Seconds == 1)
    {
        if (m_Timer)
            m_Timer->Invalidate();
        m_Timer.reset();
        m_Seconds = kCountdownSeconds;
        m_Send->SetTitle("获取验证码", UIControlStateNormal);
        m_Send->TitleLabel().font = UIFont::SystemFont(10);
        return;
    }
    --m_Seconds;
    m_Send->SetTitle(std::to_string(m_Seconds) + "秒", UIControlStateNormal);
    m_Send->TitleLabel().font = UIFont::SystemFont(15);
}

void PhoneCodeFormController::enableRequestVerifyNumberButton()
{
    m_Send->SetEnabled(true);
}

bool PhoneCodeFormController::TextFieldShouldReturn(UITextField& field)
{
    if (&field == m_Phone)
        m_Code->BecomeFirstResponder();
    return false;
}

bool PhoneCodeFormController::ShouldChangeCharactersInRange(UITextField& field, NSRange, const std::string& replacement)
{
    return &field != m_Code || replacement.empty() || m_Code->Text().size() < kSmsCodeLength;
}

void PhoneCodeFormController::TextFieldDidBeginEditing(UITextField& field)
{
    if (&field == m_Code)
        SlideForm(true);
}

void PhoneCodeFormController::TextFieldDidEndEditing(UITextField& field)
{
    if (&field == m_Code)
        SlideForm(false);
}

void BindPhoneViewController::ViewDidLoad()
{
    PhoneCodeFormController::ViewDidLoad();
    title = "绑定手机号码";
}

void BindPhoneViewController::sendSMS()
{
    Listen(1011);
    TarnwelAPI::VerficationCodeWithBindPhone(phoneNumTextfield()->Text());
    ShowBusy();
}

void BindPhoneViewController::bindPhone()
{
    Listen(1010);
    TarnwelAPI::BindPhone(verificationCodeTextfield()->Text());
    ShowBusy();
}

void VerifyPhonenumberViewController::ViewDidLoad()
{
    BindPhoneViewController::ViewDidLoad();
    title = "更换手机号码";
    titleLabel()->text = "已绑定的手机号码：" + MemberCentreInformation::Current().memberNumber.value_or("");
    phoneNumTextfield()->placeholder = "请输入已绑定的手机号码";
    bindButton()->SetTitle("下一步", UIControlStateNormal);
}

void VerifyPhonenumberViewController::sendSMS()
{
    Listen(1018);
    TarnwelAPI::getVerfifyAccountProtectcode(phoneNumTextfield()->Text());
}

void VerifyPhonenumberViewController::bindPhone()
{
    Listen(1017);
    TarnwelAPI::VerifyAccountDetail(verificationCodeTextfield()->Text());
    ShowBusy();
}

std::string VerifyPhoneFirstViewController::MaskedNumberText(const std::optional<std::string>& number)
{
    if (!number || number->size() < 7)
        return "已绑定的手机号码：****";
    return "已绑定的手机号码：" + number->substr(0, 3) + "****" + number->substr(7);
}

void VerifyPhoneFirstViewController::ViewDidLoad()
{
    PhoneCodeFormController::ViewDidLoad();
    title = "手机验证";
    titleLabel()->text = MaskedNumberText(MemberCentreInformation::Current().memberNumber);
    Listen(1018);
    Listen(1017);
}

void VerifyPhoneFirstViewController::sendSMS()
{
    TarnwelAPI::getVerfifyAccountProtectcode(phoneNumTextfield()->Text());
    ShowBusy();
}

void VerifyPhoneFirstViewController::bindPhone()
{
    TarnwelAPI::VerifyAccountDetail(verificationCodeTextfield()->Text());
    ShowBusy();
}
}  // namespace tarnwel
