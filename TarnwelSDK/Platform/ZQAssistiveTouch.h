// The floating assistant: the button (ZQAssistiveTouchButton) at its
// starting place on the game's window, kept upright and on screen when the
// interface turns, the message dot on it while messages wait, and a tap
// turned into the platform's handler. The platform creates the one
// assistant and keeps it. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "Platform/Native/UIKit/Controls.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "TarnwelSDK/Platform/ZQAssistiveTouchButton.h"

namespace tarnwel
{
class ZQAssistiveTouch
{
public:
    // Made hidden on the key window of the moment (the game's), at the
    // platform's position or coordinate.
    ZQAssistiveTouch();
    ~ZQAssistiveTouch();
    ZQAssistiveTouch(const ZQAssistiveTouch&) = delete;
    ZQAssistiveTouch& operator=(const ZQAssistiveTouch&) = delete;

    // The starting origin of a 35-point button for a position (1 to 6;
    // anything else: the middle of the left edge) on the main screen.
    static CGPoint StartingOrigin(int assistivePosition);

    // A window given is used only while the button is on none.
    void setAssistiveTouchHiden(bool hidden, UIWindow* window);
    void applicationDidChangeStatusBarOrientation();
    // The full-size tap image of the screen side; the dot goes.
    void setButtonImage();
    // The dot while messages wait to be read, else none.
    void addMessagelogoShow();
    void onZQAssistiveTouchButton(UIControl* sender);

    ZQAssistiveTouchButton& assistiveButton() { return *m_Button; }
    std::function<void(ZQAssistiveTouch&)> touchHandle;
    bool IsHidden() const { return m_Button->IsHidden(); }
    UIImageView* msgNumimageView() const { return m_Dot.get(); }

private:
    std::unique_ptr<ZQAssistiveTouchButton> m_Button;
    std::unique_ptr<UIImageView> m_Dot;
};
}  // namespace tarnwel
