// The SDK's own on/off switch, drawn from three images: an orange track for
// on, a grey one for off and a handle that slides between the ends. It keeps
// the aspect 75 : 25 of its width; a tap slides it over in 0.25 s and tells
// the delegate at the start of the slide. It starts on.
#pragma once

#include <memory>

#include "Platform/Native/UIKit/Controls.h"

namespace tarnwel
{
class CHSwitchButton;

class SwitchButtonDelegate
{
public:
    virtual ~SwitchButtonDelegate() = default;
    virtual void switchButton(CHSwitchButton& button, bool valueDidChanged)
    {
        (void)button;
        (void)valueDidChanged;
    }
};

class CHSwitchButton : public UIControl
{
public:
    static constexpr double kSlideSeconds = 0.25;

    explicit CHSwitchButton(const CGRect& frame);
    // The flag has no effect: the switch starts on.
    CHSwitchButton(const CGRect& frame, bool isOn);
    ~CHSwitchButton() override;

    // Moves the views; tells nobody. The current state changes nothing.
    void setOn(bool on);
    // Then tells the delegate when asked, also of an unchanged state.
    void setOn(bool on, bool animated, bool withDelegate);
    // Stores the flag only.
    void setIsOn(bool on) { m_IsOn = on; }
    bool isOn() const { return m_IsOn; }
    void switchTipsState();

    UIView* viewSwitch() const { return m_ViewSwitch.get(); }
    UIImageView* ivOn() const { return m_On.get(); }
    UIImageView* ivOff() const { return m_Off.get(); }
    UIImageView* ivHandle() const { return m_Handle.get(); }
    // Not owned.
    SwitchButtonDelegate* delegate = nullptr;

private:
    void initialView();

    std::unique_ptr<UIView> m_ViewSwitch;
    std::unique_ptr<UIImageView> m_On;
    std::unique_ptr<UIImageView> m_Off;
    std::unique_ptr<UIImageView> m_Handle;
    bool m_IsOn = false;
};
}  // namespace tarnwel
