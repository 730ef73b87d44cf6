// The login-password check: the server is asked to change the password to
// itself (1026), and its refusal "新密码不能与当前密码相同" proves the typed
// password is the current one. The typed password is read only to send it.
#pragma once

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

class ProgressOverlay;

namespace tarnwel
{
inline constexpr char kSamePasswordRefusal[] = "新密码不能与当前密码相同";

class VerifyLogoPswViewController : public AccountSafeTableViewController, public UITextFieldDelegate
{
public:
    static constexpr int kTag = 1026;

    ~VerifyLogoPswViewController() override;
    void ViewDidLoad() override;
    void verifyPsw(UIControl*);
    void verifyPswFinished(const Notification& notification);
    bool TextFieldShouldReturn(UITextField& field) override;
    const char* ClassName() const override { return "VerifyLogoPswViewController"; }

    UILabel* usernameLabel() const { return m_User; }
    ZQBaseTextField* pswTextField() const { return m_Password; }
    UIButton* confirmButton() const { return m_Confirm; }

private:
    UILabel* m_User = nullptr;
    ZQBaseTextField* m_Password = nullptr;
    UIButton* m_Confirm = nullptr;
    ProgressOverlay* m_TipHUD = nullptr;
};
}  // namespace tarnwel
