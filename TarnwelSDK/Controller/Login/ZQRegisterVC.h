// The registration dialog: a phone number, an e-mail address or a user name
// with a password. Phone and e-mail registrations check that the account is
// free, have a code sent and go on to the code step; a user-name
// registration is one request, with a picture code when the server asks for
// one. The user-name and e-mail modes are offered only when the
// initialisation lists them; their icons in the bottom bar switch the mode.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
class VerifiCodeController;
class ZQRegisterSuccessVC;

class ZQRegisterVC : public UIViewController, public UITextFieldDelegate
{
public:
    enum : int
    {
        kPhone = 0,
        kUserName = 1,
        kEmail = 4,
    };
    static constexpr float kHeight = 220;
    static constexpr size_t kPhoneLength = 11;
    static constexpr size_t kUserNameLength = 10;

    ZQRegisterVC();
    ~ZQRegisterVC() override;

    std::function<void()> dissapearBlock;
    UIView* mainView() { return m_Main.get(); }
    int registertype() const { return m_Type; }

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void adjustSize();
    void changeRegisterTab();
    void quitLogin();
    void tryToRegist();
    void onRegister(UIControl* sender);
    void onShowPsd(UIControl* sender);
    void phoneRegister(UIControl* sender);
    void userNameRegister(UIControl* sender);
    void emailRegister(UIControl* sender);
    void downButton(UIControl* sender);
    void upOutsideButton(UIControl* sender);
    void checkAcountWithResult(const Notification& reply);
    void requestCaptcha(const Notification& reply);
    void userNameRegirsterWithResult(const Notification& reply);
    void pushVcodeView(const std::string& address);

    bool TextFieldShouldBeginEditing(UITextField& field) override;
    bool TextFieldShouldReturn(UITextField& field) override;
    bool ShouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& replacement) override;

    bool ShouldAutorotate() override { return true; }
    bool ShouldAutorotateToInterfaceOrientation(int) override { return true; }
    unsigned SupportedInterfaceOrientations() override { return 30; }
    void WillAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    const char* ClassName() const override { return "ZQRegisterVC"; }

    UILabel* titleLabel() { return m_Title.get(); }
    ZQBaseTextField* usernameTextField() { return m_First.get(); }
    ZQBaseTextField* passwordTextField() { return m_Password.get(); }
    UIButton* isShowPsdButton() { return m_Eye.get(); }
    UIButton* registerButton() { return m_Register.get(); }
    UIButton* closeButton() { return m_Close.get(); }
    UIView* bottomView() { return m_Bottom.get(); }
    UILabel* wordLabel() { return m_Word.get(); }
    // The bottom bar's mode icons (none when not offered) and its link.
    UIButton* phoneIcon() { return m_PhoneIcon; }
    UIButton* userNameIcon() { return m_UserNameIcon; }
    UIButton* emailIcon() { return m_EmailIcon; }
    UILabel* otherMethodsLabel() { return m_OtherLabel; }
    UIButton* accountLink() { return m_Link; }
    ZQRegisterSuccessVC* codeStep() { return m_CodeStep.get(); }
    VerifiCodeController* captcha() { return m_Captcha.get(); }

private:
    void addSubviews();
    void keyboardWillShow(const Notification&);
    void keyboardWillHide(const Notification&);
    template <class T>
    T* Keep(std::unique_ptr<T> view)
    {
        T* raw = view.get();
        m_BarParts.push_back(std::move(view));
        return raw;
    }

    std::unique_ptr<UIView> m_Main, m_Bottom;
    std::unique_ptr<UILabel> m_Title;
    std::unique_ptr<ZQBaseTextField> m_First, m_Password;
    std::unique_ptr<UIButton> m_Eye, m_Register, m_Close;
    std::unique_ptr<UILabel> m_Word;
    // What the bottom bar holds now; a rebuild lets the old parts go in the
    // next turn, since one of them may be running the action that rebuilt it.
    std::vector<std::unique_ptr<UIView>> m_BarParts;
    UIButton* m_PhoneIcon = nullptr;
    UIButton* m_UserNameIcon = nullptr;
    UIButton* m_EmailIcon = nullptr;
    UILabel* m_OtherLabel = nullptr;
    UIButton* m_Link = nullptr;
    int m_Type = kPhone;
    bool m_IsShowPsd = false;
    std::unique_ptr<ZQRegisterSuccessVC> m_CodeStep;
    std::unique_ptr<VerifiCodeController> m_Captcha;
};
}  // namespace tarnwel
