/*
 * Shows the form that registers an account by user name and password. The button and the password
 * field's return key both lead to tryToRigist, which checks the input, starts listening and sends
 * the request. The reply comes back to regirsterWithResult, which either shows the failure on the
 * form or stores the new user.
 */
#include "TarnwelSDK/Controller/Login/ZQNikeNameRegisterVC.h"

#include "TarnwelSDK/Controller/Login/LoginPanelSupport.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
ZQNikeNameRegisterVC::~ZQNikeNameRegisterVC()
{
    // The listener and the fields refer to this controller by plain pointer, so both ties are cut
    // before it goes. The fields are null if the view never loaded.
    TarnwelAPI::clearListener(this);
    if (m_User)
        m_User->delegate = nullptr;
    if (m_Password)
        m_Password->delegate = nullptr;
}

void ZQNikeNameRegisterVC::ViewDidLoad()
{
    // The base class has to load first, since the form is added to its mainView.
    ZQBaseViewController::ViewDidLoad();
    title = "用户名注册";
    NavigationItem().title = title;
    const float width = view->Frame().width;
    m_Input = std::make_unique<UIView>(CGRect {0, 0, width, 116});
    m_Input->backgroundColor = UIColor::Clear();
    m_Input->autoresizingMask = UIViewAutoresizingFlexibleWidth;
    m_User = ZQBaseTextField::textFieldWithLeftImage("tqx_user", "用户名(2-10位,字母开头)",
                                                     {13, 13, width - 26, kLoginFieldHeight});
    m_User->background = StretchedImage("tqx_Account-box_on", 5, 5);
    m_User->returnKeyType = UIReturnKeyNext;
    m_Password = ZQBaseTextField::textFieldWithLeftImage("tqx_password", "密码(6-16)位",
                                                         {13, 13 + kLoginFieldHeight, width - 26, kLoginFieldHeight});
    m_Password->background = StretchedImage("tqx_password-box_under", 5, 5);
    m_Password->returnKeyType = UIReturnKeyDone;
    m_Password->secureTextEntry = true;
    for (ZQBaseTextField* field : {m_User.get(), m_Password.get()})
    {
        field->autoresizingMask = UIViewAutoresizingFlexibleWidth;
        field->keyboardType = UIKeyboardTypeASCIICapable;
        field->delegate = this;
        m_Input->AddSubview(field);
    }
    mainView->AddSubview(m_Input.get());
    m_Register = ZQBaseView::bigOrangeButtonWithTitle("确认注册");
    // The button starts 13 below the second field: the top margin, two field heights, then the
    // gap.
    m_Register->SetFrame({13, 13 + 2 * kLoginFieldHeight + 13, mainView->Frame().width - 26, 48});
    m_Register->AddTarget(this, &ZQNikeNameRegisterVC::tryToRigist, UIControlEventTouchUpInside);
    mainView->AddSubview(m_Register.get());
}

void ZQNikeNameRegisterVC::tryToRigist()
{
    const std::string name = m_User->Text();
    const std::string password = m_Password->Text();
    UIView* panel = m_Input.get();
    // Missing input is checked before the format rules, so an empty name is asked for and not
    // called malformed. The first failure returns, and nothing is sent.
    if (name.empty())
        return RefuseForm(panel, "请输入用户名");
    if (password.empty())
        return RefuseForm(panel, "请输入密码");
    if (!ZQUtil::validateUserName(name))
        return RefuseForm(panel, kUserNameRuleText, m_User.get());
    if (!ZQUtil::validatePassword(password))
        return RefuseForm(panel, kPasswordRuleText, m_Password.get());
    // Listening starts before the request goes out, so its reply cannot arrive unheard.
    ListenOnce(kUserNameRegisterTag, this, &ZQNikeNameRegisterVC::regirsterWithResult);
    TarnwelAPI::RegisterAccountWithUserid(name, password, std::nullopt);
    ZQUtil::showHub();
}

void ZQNikeNameRegisterVC::regirsterWithResult(const Notification& reply)
{
    // The wait indicator goes first, so it disappears on failure too. A failed reply returns
    // before the automatic-login setting or the stored user is touched.
    ZQUtil::hideHub();
    if (!TarnwelAPI::isSuccessNotification(reply))
        return ShowReplyFailure(m_Input.get(), reply);
    ZQUtil::setIsAutoLogin(false);
    KeepRegisteredUser(reply);
    TarnwelAPI::clearlistenTag(kUserNameRegisterTag, this);
}

bool ZQNikeNameRegisterVC::TextFieldShouldReturn(UITextField& field)
{
    // Matches the keys' labels: Next moves on to the password, Done submits.
    if (&field == m_User.get())
        m_Password->BecomeFirstResponder();
    else
        tryToRigist();
    return true;
}

void ZQNikeNameRegisterVC::TextFieldDidBeginEditing(UITextField& field)
{
    MakeFieldWindowKey(field);
}
}  // namespace tarnwel
