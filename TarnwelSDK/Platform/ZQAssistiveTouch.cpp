#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"

namespace tarnwel
{
ZQAssistiveTouchButton::ZQAssistiveTouchButton()
    : UIButton({0, 0, 50, 50}, UIButtonTypeCustom)
{
}

ZQAssistiveTouch::ZQAssistiveTouch()
    : m_Button(std::make_unique<ZQAssistiveTouchButton>())
{
    m_Button->SetHidden(true);
    m_Button->AddAction(
        [this](UIControl*) {
            if (touchHandle)
                touchHandle(*m_Button);
        },
        UIControlEventTouchUpInside);
}

ZQAssistiveTouch::~ZQAssistiveTouch()
{
    m_Button->RemoveFromSuperview();
}

void ZQAssistiveTouch::setAssistiveTouchHiden(bool hidden, UIWindow* window)
{
    m_Calls.push_back({"visibility", hidden, window});
    if (window != nullptr && window != m_Window)
    {
        window->AddSubview(m_Button.get());
        m_Window = window;
    }
    m_Button->SetHidden(hidden);
}

void ZQAssistiveTouch::addMessagelogoShow()
{
    m_Calls.push_back({"dot", m_Button->IsHidden(), m_Window});
}
}  // namespace tarnwel
