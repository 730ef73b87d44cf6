/*
 * Puts the floating button on the window, keeps it in place when the interface turns, and passes
 * taps on to touchHandle. The constructor picks an origin, attaches the button hidden, and then
 * runs the orientation handler once itself, so the first placement takes the same path as later
 * turns. Dragging and idle shrinking belong to the button; this class sets its image, its angle
 * and the message dot, which is kept for reuse after it is taken off.
 */
#include "TarnwelSDK/Platform/ZQAssistiveTouch.h"

#include <cmath>
#include <numbers>

#include "Platform/Native/UIKit/Animation.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"

namespace tarnwel
{
namespace
{
constexpr float kSide = kAssistiveTouchWidth;
// 17, not 17.5, because kAssistiveHalf comes from an integer division.
constexpr float kHalfSide = kAssistiveHalf;

CGPoint Origin(int position, float W, float H)
{
    // Position 3 shares the default, the middle of the left edge. On a screen of 320 by 480,
    // position 4 gives (285, 222.5).
    switch (position)
    {
        case 1: return {0, 0};
        case 2: return {W - kSide, 0};
        case 4: return {W - kSide, (H - kSide) / 2};
        case 5: return {0, H - kSide};
        case 6: return {W - kSide, H - kSide};
        default: return {0, (H - kSide) / 2};
    }
}

// W and H are the portrait bounds.
CGPoint RotatedOrigin(int position, int orientation, float W, float H)
{
    // The interface's left and right edges lie at the ends of the portrait y axis here, and the
    // two landscapes swap them. Position 3, the middle of the left edge, is (142.5, 445) on 320 by
    // 480 in landscape left and (142.5, 0) in landscape right.
    const bool left = orientation == UIInterfaceOrientationLandscapeLeft;
    switch (position)
    {
        case 1: return left ? CGPoint {kHalfSide, H - kSide} : CGPoint {kHalfSide, 0};
        case 2: return left ? CGPoint {kSide, 0} : CGPoint {W - kHalfSide, 0};
        case 3: return left ? CGPoint {(W - kSide) / 2, H - kSide} : CGPoint {(W - kSide) / 2, 0};
        case 4: return left ? CGPoint {W / 2, kHalfSide} : CGPoint {W / 2, H - kHalfSide};
        case 5: return left ? CGPoint {W - kHalfSide, H - kSide} : CGPoint {kHalfSide, kHalfSide};
        case 6: return left ? CGPoint {W - kSide, 0} : CGPoint {kHalfSide, H - kSide};
        default: return {0, (H - kSide) / 2};
    }
}
}  // namespace

CGPoint ZQAssistiveTouch::StartingOrigin(int assistivePosition)
{
    const CGRect screen = UIScreen::MainScreen()->bounds;
    if (IsRotatedWindowMode())
        return RotatedOrigin(assistivePosition, UIApplication::Shared().statusBarOrientation, screen.width,
                             screen.height);
    return Origin(assistivePosition, screen.width, screen.height);
}

ZQAssistiveTouch::ZQAssistiveTouch()
{
    const ZQPlatform& platform = ZQPlatform::shared();
    CGPoint origin = StartingOrigin(platform.assistivePosition);
    // A coordinate of (0, 0) counts as unset and leaves the origin of the position in force.
    const CGPoint coordinate = platform.assistiveCoordinate;
    // A coordinate that is no number is none.
    if (std::isfinite(coordinate.x) && std::isfinite(coordinate.y) && !(coordinate == CGPoint {}))
        origin = coordinate;
    m_Button = std::make_unique<ZQAssistiveTouchButton>(CGRect {origin.x, origin.y, kSide, kSide});
    // SetHidden would not do: the button overrides it to show itself whatever the argument.
    m_Button->setAssistiveTouchHiden(true);
    if (UIWindow* key = UIWindow::KeyWindow())
        key->AddSubview(m_Button.get());
    m_Button->AddTarget(this, &ZQAssistiveTouch::onZQAssistiveTouchButton, UIControlEventTouchUpInside);
    applicationDidChangeStatusBarOrientation();
    NotificationCenter::DefaultCenter().AddObserver(
        this, [this](const Notification&) { applicationDidChangeStatusBarOrientation(); },
        UIApplicationDidChangeStatusBarOrientationNotification);
}

ZQAssistiveTouch::~ZQAssistiveTouch()
{
    // The observer's lambda and the button's target both hold this object's pointer, so both are
    // withdrawn before it goes.
    NotificationCenter::DefaultCenter().RemoveObserver(this);
    m_Button->RemoveTarget(this);
}

void ZQAssistiveTouch::setAssistiveTouchHiden(bool hidden, UIWindow* window)
{
    if (window != nullptr && m_Button->Superview() == nullptr)
        window->AddSubview(m_Button.get());
    m_Button->setAssistiveTouchHiden(hidden);
}

void ZQAssistiveTouch::applicationDidChangeStatusBarOrientation()
{
    const int o = UIApplication::Shared().statusBarOrientation;
    double angle = 0;
    // Before 8.0 the window stays in portrait, so the button itself is turned. From 8.0 on the
    // window turns, the angle stays 0, and the centre is only brought back inside: x = 463 on a
    // screen now 320 wide becomes 303.
    if (UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f)
        angle = o == UIInterfaceOrientationLandscapeLeft    ? -std::numbers::pi / 2
                : o == UIInterfaceOrientationLandscapeRight ? std::numbers::pi / 2
                : o == UIInterfaceOrientationPortraitUpsideDown ? std::numbers::pi
                                                                : 0;
    else
    {
        const CGRect screen = UIScreen::MainScreen()->bounds;
        CGPoint c = m_Button->center;
        if (c.x > screen.width - kHalfSide)
            c.x = screen.width - kHalfSide;
        else if (c.x < kHalfSide)
            c.x = kHalfSide;
        if (c.y > screen.height - kHalfSide)
            c.y = screen.height - kHalfSide;
        else if (c.y < kHalfSide)
            c.y = kHalfSide;
        m_Button->center = c;
    }
    if (UIView* parent = m_Button->Superview())
        parent->BringSubviewToFront(m_Button.get());
    UIView::BeginAnimations("");
    m_Button->transform = CGAffineTransform::Rotation(angle);
    m_Button->flexCenterWhenDidChangeStatusBarOrientation();
    UIView::CommitAnimations();
    // Brings a tucked button back to full size before the final slide, which reckons with
    // full-size margins. That slide uses the zone of the last drag's fling, or the nearest
    // quadrant when direction is 0.
    m_Button->scheduledTimer();
    const UIWindow* window = m_Button->Window();
    const CGRect frame = window != nullptr ? window->Frame() : UIScreen::MainScreen()->bounds;
    const CGPoint snapped = m_Button->nearZone(m_Button->center, m_Button->direction, frame);
    ZQAssistiveTouchButton* button = m_Button.get();
    UIView::AnimateWithDuration(ZQAssistiveTouchButton::kSnapSeconds, [button, snapped] { button->center = snapped; });
}

void ZQAssistiveTouch::onZQAssistiveTouchButton(UIControl*)
{
    // Letting go after a drag can also fire this action; `moving` is still set at that moment and
    // rules it out as a tap.
    if (m_Button->moving || !touchHandle)
        return;
    // The button is used again right after the handler, so the handler must not destroy the
    // assistant.
    touchHandle(*this);
    setButtonImage();
}

void ZQAssistiveTouch::setButtonImage()
{
    setFrameWidth(*m_Button, kSide);
    const CGRect screen = UIScreen::MainScreen()->bounds;
    const CGPoint c = m_Button->center;
    bool left = c.x < screen.width / 2;
    // In rotated mode y decides. With a height of 480, y = 460 is the left side in landscape left
    // and the right side in landscape right; the exact middle counts as left in both.
    if (IsRotatedWindowMode())
        left = UIApplication::Shared().statusBarOrientation == UIInterfaceOrientationLandscapeLeft
                   ? !(c.y < screen.height / 2)
                   : !(c.y > screen.height / 2);
    m_Button->SetImage(left ? m_Button->showLeftImage : m_Button->showRightImage, UIControlStateNormal);
    if (m_Dot)
        m_Dot->RemoveFromSuperview();
}

void ZQAssistiveTouch::addMessagelogoShow()
{
    if (ZQUtil::readingMsgsCount() == 0)
    {
        if (m_Dot)
            m_Dot->RemoveFromSuperview();
        return;
    }
    m_Button->SetImage(m_Button->normalImage, UIControlStateNormal);
    m_Button->SetImage(m_Button->normalImage, UIControlStateHighlighted);
    std::shared_ptr<UIImage> image = ZQUtil::imageNamed(std::string("tqx_float_msgShow"));
    // A dot already on the button stays where the idle steps have moved it.
    if (m_Dot && m_Dot->Superview() == m_Button.get())
        return;
    if (!m_Dot)
        m_Dot = std::make_unique<UIImageView>(image);
    // The button finds the dot among its subviews by this tag.
    m_Dot->tag = kMessageDotTag;
    const CGSize size = ImageSize(image);
    // The dot hangs over the right edge: one 12 points wide on a 35-point button starts at 35 - 6
    // - 3 = 26 and ends at 38.
    m_Dot->SetFrame({frameWidth(*m_Button) - size.width / 2 - 3, 0, size.width, size.height});
    m_Button->AddSubview(m_Dot.get());
}
}  // namespace tarnwel
