// The panel in which the player logs in to a channel account: the title
// row, the user-name field with the saved accounts' drop-down, the password
// field with "忘记密码?", the login button and a bottom row with the
// registration link and the external logins the initialisation offers. It
// checks the two fields, closes the login screen and hands the login to the
// API client; the reply goes to the platform object, never to the box.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/Model/Models.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
class EmbeddedWebpageViewController;
class UsersTableController;
class ZQRegisterVC;

class LoginBoxView : public UIView, public UITextFieldDelegate
{
public:
    explicit LoginBoxView(const CGRect& frame);
    ~LoginBoxView() override;

    std::function<void()> dissapearBlock;
    std::function<void(const UserInfomation&)> loginSuccess;

    // The default account and whether the run's last login succeeded.
    void updateInputViewsWithUser(const Entry& user, bool lastSuccess);
    void tryLogin();
    void quitLogin();
    void showUsersTable(UIControl* sender);
    void rightButtonTapped(UIControl* sender);
    void onRegister(UIControl* sender);
    void qqLogin(UIControl* sender);
    void weboLogin(UIControl* sender);
    void downButton(UIControl* sender);
    void upOutsideButton(UIControl* sender);
    // Finishes a login with a user already known.
    void didRegistedNotification(const UserInfomation& user);

    void TextFieldDidBeginEditing(UITextField& field) override;
    bool TextFieldShouldReturn(UITextField& field) override;

    // The user name last submitted from any box of the run.
    static const std::optional<std::string>& lastUsername();
    static void ForgetLastUsernameForTesting();

    UIView* titleView() { return m_TitleView.get(); }
    UIImageView* logo() { return m_Logo.get(); }
    UILabel* titleLabel() { return m_TitleLabel.get(); }
    UIButton* closeButton() { return m_Close.get(); }
    UIView* inputPanel() { return m_Input.get(); }
    ZQBaseTextField* usernameTextField() { return m_User.get(); }
    ZQBaseTextField* passwordTextField() { return m_Password.get(); }
    UIButton* dropdownButton() { return m_Dropdown.get(); }
    UIView* psdRightView() { return m_PsdRight.get(); }
    UIButton* psdRightButton() { return m_Forget.get(); }
    UIButton* loginButton() { return m_Login.get(); }
    UIView* bottomView() { return m_Bottom.get(); }
    UIButton* registerButton() { return m_Register.button.get(); }
    UIButton* qqLoginButton() { return m_QQ.button.get(); }
    UIButton* weboLoginButton() { return m_Weibo.button.get(); }
    UIViewController* openedScreen() { return m_Opened.get(); }
    // The address of QQ's authorisation page for the channel's settings;
    // empty while they are not all set or the page is no https address.
    static std::string QQAuthorizeURL();

private:
    void addOtherButtons();
    void CheckAccountStore();
    // Pushed on the owning controller's navigation controller, kept until replaced.
    void Push(std::unique_ptr<UIViewController> screen);

    std::unique_ptr<UIView> m_TitleView, m_Input, m_PsdRight, m_Bottom, m_Separator;
    std::unique_ptr<UIImageView> m_Logo;
    std::unique_ptr<UILabel> m_TitleLabel;
    std::unique_ptr<UIButton> m_Close, m_Dropdown, m_Forget, m_Login;
    std::unique_ptr<ZQBaseTextField> m_User, m_Password;
    ArrowLink m_Register;
    MethodIcon m_QQ, m_Weibo;
    std::optional<third_login> m_QQMethod, m_WeiboMethod;
    std::unique_ptr<UIViewController> m_Opened;
};
}  // namespace tarnwel
