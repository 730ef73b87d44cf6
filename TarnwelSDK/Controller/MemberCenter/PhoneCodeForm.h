// The form the phone screens share: a mobile number, a send-code button
// over its right end, a 6-digit SMS code and the main button, which stays
// disabled until a code was sent. The screens differ in their requests,
// their texts, whether the send button counts down and what a successful
// check does. Typed codes are read only to send them.
#pragma once

#include <memory>

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

class NSTimer;

namespace tarnwel
{
inline constexpr size_t kSmsCodeLength = 6;
// Exactly six characters, each "0" to "9".
bool IsSmsCode(const std::string& text);

class PhoneCodeFormController : public AccountSafeTableViewController, public UITextFieldDelegate
{
public:
    static constexpr int kCountdownSeconds = 60;

    ~PhoneCodeFormController() override;
    void ViewDidLoad() override;

    void onSendSMSButton(UIControl*);
    void onBindButton(UIControl*);
    virtual void sendSMS() = 0;
    virtual void bindPhone() = 0;
    void SendBindFinished(const Notification& notification);
    void timerMethod(NSTimer&);
    void enableRequestVerifyNumberButton();

    bool TextFieldShouldReturn(UITextField& field) override;
    bool ShouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement) override;
    void TextFieldDidBeginEditing(UITextField& field) override;
    void TextFieldDidEndEditing(UITextField& field) override;

    UILabel* titleLabel() const { return m_TitleLabel; }
    ZQBaseTextField* phoneNumTextfield() const { return m_Phone; }
    UIButton* sendSMSButton() const { return m_Send.get(); }
    ZQBaseTextField* verificationCodeTextfield() const { return m_Code; }
    UIButton* bindButton() const { return m_Bind; }
    int seconds() const { return m_Seconds; }

protected:
    struct Texts
    {
        const char* label;
        const char* placeholder;
        const char* button;
        float codeHeight;
    };
    virtual Texts FormTexts() const = 0;
    // The tag whose success means "a code was sent".
    virtual int CodeTag() const = 0;
    virtual bool CountsDown() const = 0;
    // A successful check.
    virtual void Checked() = 0;
    void Listen(int tag);
    void ShowBusy();
    void EndEditing();

private:
    UILabel* m_TitleLabel = nullptr;
    ZQBaseTextField* m_Phone = nullptr;
    ZQBaseTextField* m_Code = nullptr;
    UIButton* m_Bind = nullptr;
    std::unique_ptr<UIButton> m_Send;
    std::shared_ptr<NSTimer> m_Timer;
    PerformRequest m_Enable;
    int m_Seconds = kCountdownSeconds;
    std::vector<int> m_Listening;
};

// Binds a phone to the account (1011 sends the code, 1010 binds).
class BindPhoneViewController : public PhoneCodeFormController
{
public:
    void ViewDidLoad() override;
    void sendSMS() override;
    void bindPhone() override;
    const char* ClassName() const override { return "BindPhoneViewController"; }

protected:
    Texts FormTexts() const override { return {"绑定的手机号码：", "138******80", "确认绑定", 44}; }
    int CodeTag() const override { return 1011; }
    bool CountsDown() const override { return true; }
    void Checked() override { goback(); }
};

// The same form proving the bound number (1018 and 1017).
class VerifyPhonenumberViewController : public BindPhoneViewController
{
public:
    void ViewDidLoad() override;
    void sendSMS() override;
    void bindPhone() override;
    const char* ClassName() const override { return "VerifyPhonenumberViewController"; }

protected:
    int CodeTag() const override { return 1018; }
};

// The bound-phone check before a safety change: the bound number shown
// masked, a code to it (1018), the check (1017), then `nextViewController`.
class VerifyPhoneFirstViewController : public PhoneCodeFormController
{
public:
    // "已绑定的手机号码：138****5678"; four asterisks alone for a missing or
    // short number.
    static std::string MaskedNumberText(const std::optional<std::string>& number);

    void ViewDidLoad() override;
    void sendSMS() override;
    void bindPhone() override;
    const char* ClassName() const override { return "VerifyPhoneFirstViewController"; }

protected:
    Texts FormTexts() const override { return {"", "请输入已绑定的手机号码", "下一步", 46}; }
    int CodeTag() const override { return 1018; }
    bool CountsDown() const override { return false; }
    void Checked() override { pushNext(); }
};
}  // namespace tarnwel
