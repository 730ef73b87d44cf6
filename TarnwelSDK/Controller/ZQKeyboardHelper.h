// A small button on the keyboard's upper edge while a keyboard is up in the
// SDK's own window; a tap ends all editing. It comes and goes with the
// keyboard's curve and duration and, before system 8.0 in landscape, is
// turned by hand to the interface orientation.
#pragma once

#include <memory>
#include <optional>

#include "Platform/Native/UIKit/Geometry.h"

#include "Platform/Native/UIKit/Notifications.h"

class UIButton;
class UIWindow;

namespace tarnwel
{
// Where the button starts (turned by the angle) and where it ends, for a
// status bar orientation; an end component without a value stays.
struct KeyboardButtonPlacement
{
    float startX = 0;
    float startY = 0;
    double angle = 0;
    std::optional<float> endX;
    std::optional<float> endY;
};
KeyboardButtonPlacement PlaceKeyboardButton(int orientation, bool beforeSystem8, const CGRect& begin, const CGRect& end,
                                            CGSize button);

class ZQKeyboardHelper
{
public:
    static constexpr char kAnimationIdentifier[] = "kZQKeyBoardHelper";
    static constexpr char kImageName[] = "tqx_keyboard_down_7.png";

    static ZQKeyboardHelper& sharedKeyboardHelper();
    ~ZQKeyboardHelper();

    // Not owned: the platform object keeps it.
    UIWindow* targetWindow = nullptr;
    void setTargetWindow(UIWindow* window) { targetWindow = window; }
    UIButton& helperButton() { return *m_Button; }

    void onHelperButton();
    void keyboardWillShow(const Notification& notification);
    void keyboardDidShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void flexHelperButtonFrame(const Notification& notification, bool animation);

private:
    ZQKeyboardHelper();
    std::unique_ptr<UIButton> m_Button;
};
}  // namespace tarnwel
