#include "TarnwelSDK/Controller/Login/LoginStatusView.h"

#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
LoginStatusView::LoginStatusView(const CGRect& frame, int status, const std::string& userName,
                                 const CGRect& contentSize)
    : UIView(frame),
      status(status),
      userName(userName),
      contentSize(contentSize)
{
    backgroundColor = ZQUtil::backgroundColor();
    const float w = frame.width;
    m_Sign = std::make_unique<UIImageView>(CGRect {10, 10, 20, 20});
    m_Status = std::make_unique<UILabel>(CGRect {40, 10, w - 50, 20});
    m_Status->text = status == 0 ? "登录中..." : "登录成功";
    m_Status->font = UIFont::SystemFont(14);
    m_Name = std::make_unique<UILabel>(CGRect {40, 32, w - 50, 20});
    m_Name->text = userName;
    m_Name->font = UIFont::SystemFont(12);
    AddSubview(m_Sign.get());
    AddSubview(m_Status.get());
    AddSubview(m_Name.get());
    if (status == 0)
    {
        m_Switch = std::make_unique<UIButton>(CGRect {w / 4, 55, w / 2, 25}, UIButtonTypeCustom);
        m_Switch->SetTitle("切换账号", UIControlStateNormal);
        m_Switch->AddTarget(this, &LoginStatusView::switchAccount, UIControlEventTouchUpInside);
        AddSubview(m_Switch.get());
        UIButton* button = m_Switch.get();
        std::weak_ptr<bool> alive = Liveness();
        m_Deactivate = MainQueue::Get().PerformAfterDelay(
            [button, alive] {
                if (!alive.expired())
                    button->SetEnabled(false);
            },
            kSwitchActiveSeconds);
    }
}

LoginStatusView::~LoginStatusView()
{
    MainQueue::Get().Cancel(m_Deactivate);
    RemoveFromSuperview();
}

void LoginStatusView::switchAccount()
{
    RemoveFromSuperview();
    TarnwelAPI& api = TarnwelAPI::defaultTarnwelAPI();
    api.cancelDelayLogin(api.LoginParams);
    ZQUtil::setIsAutoLogin(false);
    ZQPlatform::shared().ZQLogin();
}
}  // namespace tarnwel
