// Changing the login password: the current one and a new one, both checked
// by the password rule before anything is sent (1013). On success
// "修改成功" shows for two seconds and the screen returns to the root. The
// typed passwords are read only to send them; nothing keeps or logs them.
#pragma once

#include "TarnwelSDK/Controller/MemberCenter/MemberTableItemViewController.h"

class ProgressOverlay;

namespace tarnwel
{
class ChangePwdViewController : public AccountSafeTableViewController, public UITextFieldDelegate
{
public:
    static constexpr int kTag = 1013;
    static constexpr double kSuccessSeconds = 2.0;

    ~ChangePwdViewController() override;
    void ViewDidLoad() override;
    void confimeChangePwd(UIControl*);
    void changePasswordFinished(const Notification& notification);
    void goBack();
    const char* ClassName() const override { return "ChangePwdViewController"; }

    bool TextFieldShouldReturn(UITextField& field) override;
    void TextFieldDidBeginEditing(UITextField& field) override;
    void TextFieldDidEndEditing(UITextField& field) override;

    ZQBaseTextField* theOldPassworldTextfield() const { return m_Old; }
    ZQBaseTextField* theNewPassworldTextfield() const { return m_New; }
    UIButton* modifyButton() const { return m_Modify; }

private:
    ZQBaseTextField* m_Old = nullptr;
    ZQBaseTextField* m_New = nullptr;
    UIButton* m_Modify = nullptr;
    ProgressOverlay* m_TipHUD = nullptr;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace tarnwel
