#include "TarnwelSDK/Controller/MemberCenter/VerifyLogoPswViewController.h"

#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
VerifyLogoPswViewController::~VerifyLogoPswViewController()
{
    TarnwelAPI::clearlistenTag(kTag, this);
}

void VerifyLogoPswViewController::ViewDidLoad()
{
    AccountSafeTableViewController::ViewDidLoad();
    title = "登录密码验证";
    const std::optional<UserInfomation>& user = ZQPlatform::shared().readMemberInfo();
    m_User = AddFormLabel(20, "账号：" + (user ? user->userName.value_or("") : std::string()));
    AddFormLabel(50, "登录密码：");
    m_Password = AddFormField(80, "tqx_password", "输入登录密码", this);
    m_Password->returnKeyType = UIReturnKeyDone;
    m_Password->secureTextEntry = true;
    m_Confirm = AddMainButton(146, "下一步");
    m_Confirm->AddTarget(this, &VerifyLogoPswViewController::verifyPsw, UIControlEventTouchUpInside);
    TarnwelAPI::listenTag(kTag, this, &VerifyLogoPswViewController::verifyPswFinished);
}

void VerifyLogoPswViewController::verifyPsw(UIControl*)
{
    const std::string& password = m_Password->Text();
    if (password.empty())
    {
        ZQUtil::messageBox("请输入您的密码");
        return;
    }
    if (!ZQUtil::validatePassword(password))
    {
        ZQUtil::messageBox("密码格式不正确");
        return;
    }
    m_TipHUD = ProgressOverlay::ShowOnView(view, true);
    m_TipHUD->labelText = "验证中，请稍后...";
    m_Password->ResignFirstResponder();
    TarnwelAPI::VerifyPassword(password, password, password);
}

void VerifyLogoPswViewController::verifyPswFinished(const Notification& notification)
{
    if (m_TipHUD != nullptr)
        m_TipHUD->Hide(false);
    m_TipHUD = nullptr;
    if (TarnwelAPI::TagOf(notification) != kTag || TarnwelAPI::isSuccessNotification(notification))
        return;
    std::shared_ptr<const JsonValue> reply = TarnwelAPI::ResponseOf(notification);
    if (!reply || !reply->IsObject())
    {
        ZQUtil::messageBox(kNetworkTroubleText);
        return;
    }
    if (const JsonValue* message = reply->Find("error_msg"); message != nullptr && message->IsString() &&
                                                              message->string() == kSamePasswordRefusal)
        pushNext();
}

bool VerifyLogoPswViewController::TextFieldShouldReturn(UITextField& field)
{
    field.ResignFirstResponder();
    verifyPsw(nullptr);
    return false;
}
}  // namespace tarnwel
