// The floating assistant as far as the platform object drives it: a button
// that remembers what it was told (shown or hidden, on which window, the
// message dot, the logged-in icon set). Dragging, snapping and the menu come
// with the assistant itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"

namespace tarnwel
{
class ZQAssistiveTouchButton : public UIButton
{
public:
    ZQAssistiveTouchButton();
    // The logged-in user's icon set; how many times it was asked for.
    void setButtonIconState() { ++iconStateCount; }
    int iconStateCount = 0;
};

class ZQAssistiveTouch
{
public:
    struct Call
    {
        std::string what;  // "visibility" or "dot"
        bool hidden = false;
        UIWindow* window = nullptr;
    };

    ZQAssistiveTouch();
    ~ZQAssistiveTouch();
    // Shown or hidden; a window given moves the button onto it.
    void setAssistiveTouchHiden(bool hidden, UIWindow* window);
    void addMessagelogoShow();

    ZQAssistiveTouchButton& assistiveButton() { return *m_Button; }
    std::function<void(ZQAssistiveTouchButton&)> touchHandle;
    bool IsHidden() const { return m_Button->IsHidden(); }
    UIWindow* OnWindow() const { return m_Window; }
    const std::vector<Call>& Calls() const { return m_Calls; }

private:
    std::unique_ptr<ZQAssistiveTouchButton> m_Button;
    UIWindow* m_Window = nullptr;
    std::vector<Call> m_Calls;
};
}  // namespace tarnwel
