#include "TarnwelSDK/Controller/MemberCenter/ChangePwdViewController.h"

#include "Platform/Native/UIKit/NavigationController.h"
#include "Platform/Native/UIKit/Packages.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
ChangePwdViewController::~ChangePwdViewController()
{
    *m_Alive = false;
    TarnwelAPI::clearlistenTag(kTag, this);
}

void ChangePwdViewController::ViewDidLoad()
{
    AccountSafeTableViewController::ViewDidLoad();
    title = "修改登录密码";
    AddFormLabel(20, "旧密码:");
    m_Old = AddFormField(50, "tqx_password", "6-16位数字和字母", this);
    m_Old->secureTextEntry = true;
    AddFormLabel(100, "新密码：");
    m_New = AddFormField(130, "tqx_password", "6-16位数字和字母", this);
    m_New->secureTextEntry = true;
    m_New->returnKeyType = UIReturnKeyDone;
    m_Modify = AddMainButton(190, "确认修改");
    m_Modify->AddTarget(this, &ChangePwdViewController::confimeChangePwd, UIControlEventTouchUpInside);
    TarnwelAPI::listenTag(kTag, this, &ChangePwdViewController::changePasswordFinished);
}

void ChangePwdViewController::confimeChangePwd(UIControl*)
{
    const std::string& current = m_Old->Text();
    const std::string& next = m_New->Text();
    const char* problem = current.empty()                     ? "请输入您的旧密码"
                          : next.empty()                      ? "请输入您的新密码"
                          : !ZQUtil::validatePassword(current) ? "旧密码格式不正确"
                          : !ZQUtil::validatePassword(next)    ? "新密码格式不正确"
                                                               : nullptr;
    if (problem != nullptr)
    {
        ZQUtil::messageBox(problem);
        return;
    }
    m_TipHUD = ProgressOverlay::ShowOnView(view, true);
    m_TipHUD->labelText = "修改中，请稍后...";
    m_Old->ResignFirstResponder();
    m_New->ResignFirstResponder();
    TarnwelAPI::ModifyPassword(current, next, next);
}

void ChangePwdViewController::changePasswordFinished(const Notification& notification)
{
    if (m_TipHUD != nullptr)
        m_TipHUD->Hide(true);
    m_TipHUD = nullptr;
    if (TarnwelAPI::TagOf(notification) != kTag)
        return;
    if (!TarnwelAPI::isSuccessNotification(notification))
    {
        ZQUtil::messageBox(FailureText(notification));
        return;
    }
    ProgressOverlay* done = ProgressOverlay::Create(view);
    done->mode = ProgressOverlayModeText;
    done->labelText = "修改成功";
    done->Show(true);
    std::weak_ptr<bool> alive = m_Alive;
    MainQueue::Get().PerformAfterDelay(
        [this, alive] {
            if (alive.expired())
                return;
            ProgressOverlay::HideAllForView(view, false);
            goBack();
        },
        kSuccessSeconds);
}

void ChangePwdViewController::goBack()
{
    if (UINavigationController* navigation = NavigationController())
        navigation->PopToRootViewController(true);
}

bool ChangePwdViewController::TextFieldShouldReturn(UITextField& field)
{
    field.ResignFirstResponder();
    if (&field == m_Old)
        m_New->BecomeFirstResponder();
    else if (&field == m_New)
        confimeChangePwd(nullptr);
    return true;
}

void ChangePwdViewController::TextFieldDidBeginEditing(UITextField& field)
{
    if (&field == m_New)
        SlideForm(true);
}

void ChangePwdViewController::TextFieldDidEndEditing(UITextField& field)
{
    if (&field == m_New)
        SlideForm(false);
}
}  // namespace tarnwel
