#include "TarnwelSDK/TarnwelUIBase/CHSwitchButton.h"

#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
CHSwitchButton::CHSwitchButton(const CGRect& frame) : CHSwitchButton(frame, false) {}

CHSwitchButton::CHSwitchButton(const CGRect& frame, bool) : UIControl(frame)
{
    initialView();
}

CHSwitchButton::~CHSwitchButton()
{
    RemoveTarget(this);
}

void CHSwitchButton::initialView()
{
    const float w = frameWidth(*this);
    const float h = w / 75 * 25;
    setFrameHeight(*this, h);
    m_Handle = std::make_unique<UIImageView>(CGRect {1.5f * h - 1, 1, 1.5f * h, h - 2});
    m_Handle->image = ZQUtil::imageNamed(std::string("tqx_switchBtn"));
    m_ViewSwitch = std::make_unique<UIView>(bounds);
    m_ViewSwitch->userInteractionEnabled = false;
    m_On = std::make_unique<UIImageView>(bounds);
    m_On->image = ZQUtil::imageNamed(std::string("tqx_orangeBtnBack"));
    m_Off = std::make_unique<UIImageView>(CGRect {1.5f * h - 2, 0, w, h});
    m_Off->image = ZQUtil::imageNamed(std::string("tqx_grayBtnBack"));
    m_ViewSwitch->AddSubview(m_Off.get());
    m_ViewSwitch->AddSubview(m_On.get());
    m_IsOn = true;
    Layer().cornerRadius = 2;
    Layer().masksToBounds = true;
    AddSubview(m_ViewSwitch.get());
    AddSubview(m_Handle.get());
    AddTarget(this, &CHSwitchButton::switchTipsState, UIControlEventTouchUpInside);
}

void CHSwitchButton::setOn(bool on)
{
    if (on == m_IsOn)
        return;
    const float travel = 1.5f * frameHeight(*this) - 2;
    const float by = on ? travel : -travel;
    m_ViewSwitch->center.x += by;
    m_Handle->center.x += by;
    m_ViewSwitch->BringSubviewToFront(on ? m_On.get() : m_Off.get());
    m_IsOn = on;
}

void CHSwitchButton::setOn(bool on, bool animated, bool withDelegate)
{
    if (animated)
    {
        std::weak_ptr<bool> alive = Liveness();
        UIView::AnimateWithDuration(kSlideSeconds, [this, alive, on] {
            if (!alive.expired())
                setOn(on);
        });
    }
    else
        setOn(on);
    if (withDelegate && delegate != nullptr)
        delegate->switchButton(*this, on);
}

void CHSwitchButton::switchTipsState()
{
    setOn(!m_IsOn, true, true);
}
}  // namespace tarnwel
