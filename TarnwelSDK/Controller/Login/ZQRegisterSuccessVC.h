// The code step of a phone or e-mail registration. The code (or the
// e-mail) has just gone out when it opens; the resend button stays locked
// for a minute after each sending while it counts the seconds down. "完成"
// sends the registration with the typed code (phone) or none (e-mail); its
// success keeps the account, closes the SDK's screens and logs it in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
class ZQRegisterSuccessVC : public UIViewController, public ZQUILabelDelegate
{
public:
    static constexpr int kCountdownSeconds = 60;
    static constexpr float kHeight = 220;

    ~ZQRegisterSuccessVC() override;

    // Before the view loads: the account, its password and the mode (0
    // phone, 4 e-mail).
    void setAccountInfo(const std::string& account, const std::string& password, int type);
    std::function<void()> dissapearBlock;
    int registertype = 0;
    const std::string& userAccoutText() const { return m_Account; }

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void adjustSize();
    void quitLogin();
    void gobackLogin();
    void requestForCaptcha(UIControl* sender);
    void tryLogin();
    void requestCaptcha(const Notification& reply);
    void registerfinish(const Notification& reply);
    void sendCaptcha();
    void timerMethod(NSTimer& timer);
    void enableRequestVerifyNumberButton();
    void myLabelTouchesWtihTag(ZQUILabel& label, int tag) override;

    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "ZQRegisterSuccessVC"; }

    UIView* mainView() { return m_Main.get(); }
    UILabel* titleLabel() { return m_Title.get(); }
    ZQBaseTextField* validateCodeTextField() { return m_Code.get(); }
    UIButton* btnRequestCaptcha() { return m_Resend.get(); }
    UIButton* loginButton() { return m_Finish.get(); }
    UIButton* closeButton() { return m_Close.get(); }
    UIButton* backButton() { return m_Back.get(); }
    ZQUILabel* emailwebSite() { return m_WebMail.get(); }
    int seconds() const { return m_Seconds; }

private:
    void addSubviews();
    bool IsPhone() const { return registertype != 4; }

    std::string m_Account, m_Password;
    std::unique_ptr<UIView> m_Main, m_Content, m_CodeRight;
    std::unique_ptr<UILabel> m_Title, m_Note;
    std::unique_ptr<UIImageView> m_NoteSign;
    std::unique_ptr<ZQBaseTextField> m_Code;
    std::unique_ptr<UIButton> m_Resend, m_Finish, m_Close, m_Back;
    std::unique_ptr<ZQUILabel> m_WebMail;
    std::shared_ptr<NSTimer> m_Timer;
    int m_Seconds = kCountdownSeconds;
};
}  // namespace tarnwel
