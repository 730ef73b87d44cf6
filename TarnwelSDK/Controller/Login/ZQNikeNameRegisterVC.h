// A plain SDK page that registers a channel account by user name and
// password. Its success keeps the account and hands the user to the
// platform, with automatic login off, and the page stays open; it opens no
// picture code.
#pragma once

#include <memory>

#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseViewController.h"

namespace tarnwel
{
class ZQNikeNameRegisterVC : public ZQBaseViewController, public UITextFieldDelegate
{
public:
    ~ZQNikeNameRegisterVC() override;

    void ViewDidLoad() override;
    void tryToRigist();
    void regirsterWithResult(const Notification& reply);
    bool TextFieldShouldReturn(UITextField& field) override;
    void TextFieldDidBeginEditing(UITextField& field) override;
    const char* ClassName() const override { return "ZQNikeNameRegisterVC"; }

    UIView* inputView() { return m_Input.get(); }
    ZQBaseTextField* fieldUserName() { return m_User.get(); }
    ZQBaseTextField* fieldPasssword() { return m_Password.get(); }
    UIButton* btnRegist() { return m_Register.get(); }

private:
    std::unique_ptr<UIView> m_Input;
    std::unique_ptr<ZQBaseTextField> m_User, m_Password;
    std::unique_ptr<UIButton> m_Register;
};
}  // namespace tarnwel
