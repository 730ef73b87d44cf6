// The floating button the assistant keeps over the game. A drag moves it
// with the finger; on release it slides to the left or right edge (the side
// of a fast last step, else the quadrant it was let go in), clear of the
// status bar. After 5 s untouched it tucks itself half into its edge, 3 s
// later it shrinks to a tab with a larger touch area; a touch brings it
// back. Nothing outside the SDK can hide or detach it. Main thread only.
#pragma once

#include <memory>

#include "Platform/Native/UIKit/Controls.h"
#include "TarnwelSDK/TarnwelUIBase/UIButton+EnlargeArea.h"

class UIImage;

namespace tarnwel
{
// Sides in points: the full button (also its height), half-hidden, the tab.
inline constexpr int kAssistiveTouchWidth = 35;
inline constexpr int kAssistiveHalfTouchWidth = 21;
inline constexpr int kAssistiveAllHideTouchWidth = 14;
// Half the full side, by integer division.
inline constexpr float kAssistiveHalf = kAssistiveTouchWidth / 2;
inline constexpr int kMessageDotTag = 99;

// The landscape interface of a system before 8.0, whose window coordinates
// stay in portrait.
bool IsRotatedWindowMode();

class ZQAssistiveTouchButton : public EnlargeAreaButton
{
public:
    static constexpr double kHideHalfSeconds = 5.0;
    static constexpr double kHideAllSeconds = 3.0;
    static constexpr double kSnapSeconds = 0.3;
    static constexpr float kStatusBarAllowance = 20;

    explicit ZQAssistiveTouchButton(const CGRect& frame);
    ~ZQAssistiveTouchButton() override;

    // The logged-in user's icon set ("drogue"), each image the cached one
    // of its address or its placeholder.
    void setButtonIconState();
    void setAssistiveTouchHiden(bool hidden);
    // Full size, the normal image, the idle countdown started again.
    void scheduledTimer();
    void clearTimer();
    void hideHalf();
    void hideAll();
    void flexCenterWhenDidChangeStatusBarOrientation();

    // Zones: 1 top left, 2 top right, 3 bottom left, 4 bottom right, 0 none.
    static int zoneFromRect(CGPoint point, const CGRect& rect);
    CGPoint nearZone(CGPoint point, int zone, const CGRect& rect) const;
    static int velocityByPoint(CGPoint first, CGPoint second);
    CGPoint underStatusBarPoint(CGPoint point) const;

    void TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event) override;
    void TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event) override;

    // Outside code may neither hide nor detach the button.
    void SetHidden(bool) override { UIButton::SetHidden(false); }
    void RemoveFromSuperview() override {}

    bool moving = false;
    int direction = 0;
    std::shared_ptr<UIImage> normalImage, showRightImage, showLeftImage, hideHalfLeftImage, hideHalfRightImage,
        hideAllRightImage, hideAllLeftImage;
    // The pending idle steps (tests read them).
    NSTimer* HideHalfTimer() const { return m_HideHalf && m_HideHalf->IsValid() ? m_HideHalf.get() : nullptr; }
    NSTimer* HideAllTimer() const { return m_HideAll && m_HideAll->IsValid() ? m_HideAll.get() : nullptr; }

private:
    // The frame of the window the button is on (the main screen without one).
    CGRect WindowFrame() const;
    UIImageView* MessageDot() const;
    void MoveDotTo(float x);
    void SlideTo(CGPoint center);
    void Snap(CGPoint from);
    void SetGestureEnabled(bool enabled);
    void Tuck(int fromWidth, int width, const std::shared_ptr<UIImage>& rightImage,
              const std::shared_ptr<UIImage>& leftImage, float rightDot, float leftDot, float leftDotRotatedLeft);

    CGPoint m_BeginPoint;
    CGPoint m_SelfBeginCenter;
    std::shared_ptr<NSTimer> m_HideHalf;
    std::shared_ptr<NSTimer> m_HideAll;
    bool m_IsAdsorbent = false;
};
}  // namespace tarnwel
