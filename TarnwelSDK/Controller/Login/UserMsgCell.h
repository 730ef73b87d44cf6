// One saved account's row in the account switcher: a card with the user
// name and account number, the game and time of the last login, and a
// strip with the remark, a pencil to edit it and the default-login button.
// A tap on the card logs in with the account at once; a remark goes to the
// server as typed (a picture code over the switcher when it asks for one);
// the default button only changes what is stored on the device.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/Gestures.h"
#include "Platform/Native/UIKit/ScrollViews.h"
#include "TarnwelSDK/Model/Models.h"

namespace tarnwel
{
class VerifiCodeController;

// Posted on the default centre by a cell, object null: the default changed.
inline constexpr char kZQUsersTableReloadCellNotification[] = "ZQUsersTableReloadCell";
// Object: a const Entry* {"mid", "remark"} the server accepted.
inline constexpr char kZQUsersTableReloadDataNotification[] = "ZQUsersTableReloadData";
// Object: a const std::string* of the field's bottom edge ("%f") in the
// switcher's view.
inline constexpr char kZQTextFieldShouldBeginEditNotification[] = "ZQTextFieldShouldBeginEdit";
inline constexpr char kRemarkEmptyText[] = "请输入备注信息";
inline constexpr char kNoRemarkText[] = "无";
inline constexpr int kRemarkTag = 1030;

class UserMsgCell : public UITableViewCell, public UITextFieldDelegate
{
public:
    static constexpr float kCardHeight = 77;

    UserMsgCell(int style, std::string reuseIdentifier);
    ~UserMsgCell() override;

    void setusername(const std::string& userName, const std::string& mid, const ZQEvenUsersInfo* otherInfo);
    void cellTapped(UIGestureRecognizer* recognizer);
    void setDefaultUser();
    void editMsg();
    void trySendMsg();
    void sendMsgResponse(const Notification& notification);
    void pushVcodeView(const std::string& address);

    bool TextFieldShouldBeginEditing(UITextField& field) override;
    void TextFieldDidEndEditing(UITextField& field) override;
    bool TextFieldShouldReturn(UITextField& field) override;

    const std::optional<std::string>& mid() const { return m_Mid; }
    UIImageView* container() const { return m_Container.get(); }
    UITapGestureRecognizer* cardTap() const { return m_Tap.get(); }
    UILabel* userName() const { return m_UserName.get(); }
    UILabel* zqMid() const { return m_ZqMid.get(); }
    UILabel* gameName() const { return m_GameName.get(); }
    UILabel* time() const { return m_Time.get(); }
    UILabel* otherMsg() const { return m_OtherMsg.get(); }
    UIButton* editButton() const { return m_Edit.get(); }
    UIButton* isDefaultButton() const { return m_Default.get(); }
    UIView* otherView() const { return m_Strip.get(); }
    UITextField* msgEditTextField() const { return m_Field.get(); }
    UIButton* confirmButton() const { return m_Confirm.get(); }
    VerifiCodeController* vcodeController() const { return m_Captcha.get(); }

private:
    void addSubviews();
    // The strip shows the remark and the pencil again, the field gone.
    void ShowRemark();

    std::unique_ptr<UIImageView> m_Container;
    std::unique_ptr<UITapGestureRecognizer> m_Tap;
    std::unique_ptr<UILabel> m_PassLabel;
    std::unique_ptr<UILabel> m_UserName;
    std::unique_ptr<UILabel> m_ZqMid;
    std::unique_ptr<UILabel> m_LastLabel;
    std::unique_ptr<UILabel> m_GameName;
    std::unique_ptr<UILabel> m_Time;
    std::unique_ptr<UIView> m_Strip;
    std::unique_ptr<UIImageView> m_Separator;
    std::unique_ptr<UILabel> m_RemarkLabel;
    std::unique_ptr<UILabel> m_OtherMsg;
    std::unique_ptr<UIButton> m_Edit;
    std::unique_ptr<UIButton> m_Default;
    std::unique_ptr<UITextField> m_Field;
    std::unique_ptr<UIView> m_FieldLeft;
    std::unique_ptr<UIButton> m_Confirm;
    std::unique_ptr<UIView> m_SelectedBackground;
    std::unique_ptr<VerifiCodeController> m_Captcha;
    std::optional<std::string> m_Mid;
};
}  // namespace tarnwel
