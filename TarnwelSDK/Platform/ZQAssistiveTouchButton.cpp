/*
 * Moves the button with the finger, slides it to an edge, and shrinks it in two idle steps.
 * scheduledTimer is the hub: it restores full size and starts the countdown to hideHalf, which in
 * turn starts the one to hideAll, and both shrink through Tuck. A touch stops the timers, and the
 * end of a drag starts them again. Positions are centres in window coordinates, so in
 * rotated-window mode the x and y axes trade roles throughout. m_IsAdsorbent remembers that the
 * button is tucked and needs a slide back.
 */
#include "TarnwelSDK/Platform/ZQAssistiveTouchButton.h"

#include <cmath>
#include <cstdlib>

#include "Platform/Native/UIKit/Gestures.h"
#include "Platform/Native/UIKit/Touches.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "TarnwelSDK/TarnwelUIBase/ViewGeometry.h"
#include "TarnwelSDK/TarnwelUIBase/ZQBaseView.h"

namespace tarnwel
{
namespace
{

int Orientation()
{
    return UIApplication::Shared().statusBarOrientation;
}

CGRect ScreenBounds()
{
    return UIScreen::MainScreen()->bounds;
}

// The fling threshold of one move step.
int FlingPoints()
{
    // The comparison is strict and in whole points: on a phone a step of 16 is a fling and one of
    // 15 is not.
    return InterfaceIdiom() == UIUserInterfaceIdiomPad ? 45 : 15;
}
}  // namespace

bool IsRotatedWindowMode()
{
    return UIInterfaceOrientationIsLandscape(Orientation()) && UIDevice::CurrentDevice().SystemVersionNumber() < 8.0f;
}

ZQAssistiveTouchButton::ZQAssistiveTouchButton(const CGRect& frame) : EnlargeAreaButton(frame, UIButtonTypeCustom)
{
    center = underStatusBarPoint(center);
}

ZQAssistiveTouchButton::~ZQAssistiveTouchButton()
{
    // The timer blocks hold this object's pointer, so they must not fire after it is gone.
    clearTimer();
    NotificationCenter::DefaultCenter().RemoveObserver(this);
}

void ZQAssistiveTouchButton::setButtonIconState()
{
    std::optional<UserInfomation> user = ZQUtil::UserInformation();
    // Without a user, or with a "drogue" that is no object, every image becomes null and replaces
    // the earlier one. The placeholders come in only when the key holds a string.
    const JsonValue* drogue = user && user->drogue && user->drogue->IsObject() ? &*user->drogue : nullptr;
    auto load = [drogue](const char* key, const char* placeholder) -> std::shared_ptr<UIImage> {
        std::optional<JsonValue> url = drogue != nullptr ? SafeObjectForKey(*drogue, key) : std::nullopt;
        if (!url || !url->IsString())
            return nullptr;
        // Only web addresses are fetched; any other keeps the placeholder.
        return IsWebAddress(url->string()) ? ZQUtil::imageUrlcachePlaceholderImage(url->string(), std::string(placeholder))
                                           : ZQUtil::imageNamed(std::string(placeholder));
    };
    normalImage = load("normal", "tqx_floating_icon_normal.png");
    showLeftImage = load("stare_left", "float_show_left.png");
    showRightImage = load("stare_right", "float_show_right.png");
    hideHalfLeftImage = load("peep_left", "float_hide-leftHalf.png");
    hideHalfRightImage = load("peep_right", "float_hide-rightHalf.png");
    hideAllLeftImage = load("hide_left", "float_hide-left.png");
    hideAllRightImage = load("hide_right", "float_hide-right.png");
    SetImage(normalImage, UIControlStateNormal);
    SetImage(normalImage, UIControlStateHighlighted);
}

void ZQAssistiveTouchButton::setAssistiveTouchHiden(bool hidden)
{
    // Goes past this class's own SetHidden, which ignores its argument and shows the button.
    UIButton::SetHidden(hidden);
    // Undoes the wider touch area that hideAll may have left.
    setEnlargeEdge(5);
    if (!hidden)
        scheduledTimer();
}

CGRect ZQAssistiveTouchButton::WindowFrame() const
{
    const UIWindow* window = Window();
    return window != nullptr ? window->Frame() : ScreenBounds();
}

UIImageView* ZQAssistiveTouchButton::MessageDot() const
{
    // With no messages waiting, a dot still attached is treated as absent and is not moved.
    if (ZQUtil::readingMsgsCount() == 0)
        return nullptr;
    UIImageView* dot = nullptr;
    for (UIView* child : Subviews())
        if (child->tag == kMessageDotTag)
            if (auto* image = dynamic_cast<UIImageView*>(child))
                dot = image;
    return dot;
}

void ZQAssistiveTouchButton::MoveDotTo(float x)
{
    if (UIImageView* dot = MessageDot())
        setFrameX(*dot, x);
}

void ZQAssistiveTouchButton::SlideTo(CGPoint target)
{
    UIView::AnimateWithDuration(kSnapSeconds, [this, target] { center = target; });
}

void ZQAssistiveTouchButton::Snap(CGPoint from)
{
    SlideTo(nearZone(from, direction, WindowFrame()));
}

void ZQAssistiveTouchButton::SetGestureEnabled(bool enabled)
{
    // Only the recognizer added last is switched. It is off during a drag, and the end or
    // cancelling of the drag turns it on again.
    if (!GestureRecognizers().empty())
        GestureRecognizers().back()->enabled = enabled;
}

void ZQAssistiveTouchButton::scheduledTimer()
{
    SetImage(normalImage, UIControlStateNormal);
    setFrameWidth(*this, kAssistiveTouchWidth);
    setFrameHeight(*this, kAssistiveTouchWidth);
    // Reads the width just restored, so it has to follow the resizing.
    if (UIImageView* dot = MessageDot())
        setFrameX(*dot, frameWidth(*this) - frameWidth(*dot) / 2 - 3);
    // Drops both pending steps, so repeated calls leave a single countdown that starts from the
    // beginning.
    clearTimer();
    m_HideHalf = NSTimer::ScheduledTimer(kHideHalfSeconds, false, [this](NSTimer&) { hideHalf(); });
    // Tucking may have shifted the centre, so a tucked button slides back to its full-size place;
    // one that was not tucked stays where it is.
    if (m_IsAdsorbent)
        Snap(center);
    m_IsAdsorbent = false;
}

void ZQAssistiveTouchButton::clearTimer()
{
    for (std::shared_ptr<NSTimer>* timer : {&m_HideHalf, &m_HideAll})
    {
        if (*timer)
            (*timer)->Invalidate();
        timer->reset();
    }
}

// One idle step: the image of the screen side, the button shrunk toward its
// edge from `fromWidth` to `width` (in rotated-window mode moved along the
// portrait screen by half the difference instead), the dot along with it.
void ZQAssistiveTouchButton::Tuck(int fromWidth, int width, const std::shared_ptr<UIImage>& rightImage,
                                  const std::shared_ptr<UIImage>& leftImage, float rightDot, float leftDot,
                                  float leftDotRotatedLeft)
{
    const CGPoint c = center;
    // Tells scheduledTimer and TouchesEnded that the button has to slide back out.
    m_IsAdsorbent = true;
    if (!IsRotatedWindowMode())
    {
        const bool right = c.x > ScreenBounds().width / 2;
        SetImage(right ? rightImage : leftImage, UIControlStateNormal);
        // On the right, the centre first moves by the width about to be lost, 35 - 21 = 14 in the
        // first step and 21 - 14 = 7 in the second, so the narrower button stays at its edge.
        if (right)
            center = {c.x + frameWidth(*this) - float(width), c.y};
        MoveDotTo(right ? rightDot : leftDot);
        setFrameWidth(*this, float(width));
        return;
    }
    const int o = Orientation();
    // Integer division: the first step moves (35 - 21) / 2 = 7 points, the second (21 - 14) / 2 =
    // 3.
    const float step = float((fromWidth - width) / 2);
    const float H = ScreenBounds().height;
    // Landscape left has the right edge toward the portrait screen's top.
    const bool landscapeLeft = o == UIInterfaceOrientationLandscapeLeft;
    const bool right = landscapeLeft ? c.y < H / 2 : c.y > H / 2;
    // Landscape left has the right edge at y = 0, so moving right lowers y: a centre at 17 goes to
    // 10 and then to 7.
    const float towardRight = landscapeLeft ? -step : step;
    SetImage(right ? rightImage : leftImage, UIControlStateNormal);
    center = {c.x, right ? c.y + towardRight : c.y - towardRight};
    MoveDotTo(right ? rightDot : (landscapeLeft ? leftDotRotatedLeft : leftDot));
    // The frame keeps its full size in this mode, so the narrower image is fitted into it without
    // being stretched.
    ImageView().contentMode = UIViewContentModeScaleAspectFit;
}

void ZQAssistiveTouchButton::hideHalf()
{
    Tuck(kAssistiveTouchWidth, kAssistiveHalfTouchWidth, hideHalfRightImage, hideHalfLeftImage,
         kAssistiveHalfTouchWidth - 5, 0, 0);
    // The last step is started only from here, so the tab follows the half-hidden state.
    m_HideAll = NSTimer::ScheduledTimer(kHideAllSeconds, false, [this](NSTimer&) { hideAll(); });
}

void ZQAssistiveTouchButton::hideAll()
{
    Tuck(kAssistiveHalfTouchWidth, kAssistiveAllHideTouchWidth, hideAllRightImage, hideAllLeftImage, 0,
         kAssistiveAllHideTouchWidth - 5, kAssistiveAllHideTouchWidth);
    // Makes the narrow tab easier to hit; the next touch sets the edge back to 5.
    setEnlargeEdge(20);
}

void ZQAssistiveTouchButton::flexCenterWhenDidChangeStatusBarOrientation()
{
    center = underStatusBarPoint(center);
}

int ZQAssistiveTouchButton::zoneFromRect(CGPoint p, const CGRect& rect)
{
    // A point exactly on a middle line counts as right or bottom. In 320 by 480, (300, 100) gives
    // 1 + 1 + 0 = 2.
    const bool right = p.x >= rect.width / 2;
    const bool bottom = p.y >= rect.height / 2;
    return 1 + (right ? 1 : 0) + (bottom ? 2 : 0);
}

CGPoint ZQAssistiveTouchButton::nearZone(CGPoint p, int zone, const CGRect& rect) const
{
    const float W = rect.width;
    const float H = rect.height;
    if (zone == 0)
        zone = zoneFromRect(p, rect);
    // The zone fixes the side edge, while the other coordinate is only kept 17 points inside. In
    // portrait at a width of 320, (200, 10) with zone 2 becomes (303, 17), and the status bar step
    // then makes it (303, 37).
    if (!IsRotatedWindowMode())
    {
        switch (zone)
        {
            case 1: p.x = kAssistiveHalf; if (p.y <= kAssistiveHalf) p.y = kAssistiveHalf; break;
            case 2: p.x = W - kAssistiveHalf; if (p.y <= kAssistiveHalf) p.y = kAssistiveHalf; break;
            case 3: p.x = kAssistiveHalf; if (H - p.y <= kAssistiveHalf) p.y = H - kAssistiveHalf; break;
            case 4: p.x = W - kAssistiveHalf; if (H - p.y <= kAssistiveHalf) p.y = H - kAssistiveHalf; break;
            default: break;
        }
    }
    else
    {
        // The interface's side edges are the top and bottom of the portrait window here, so y is
        // fixed and x is only limited.
        switch (zone)
        {
            case 1: p.y = kAssistiveHalf; if (p.x <= kAssistiveHalf) p.x = kAssistiveHalf; break;
            case 2: p.y = kAssistiveHalf; if (W - p.x <= kAssistiveHalf) p.x = W - kAssistiveHalf; break;
            case 3: if (p.x <= kAssistiveHalf) p.x = kAssistiveHalf; p.y = H - kAssistiveHalf; break;
            case 4: p.y = H - kAssistiveHalf; if (W - p.x <= kAssistiveHalf) p.x = W - kAssistiveHalf; break;
            default: break;
        }
    }
    return underStatusBarPoint(p);
}

int ZQAssistiveTouchButton::velocityByPoint(CGPoint first, CGPoint second)
{
    const int dx = static_cast<int>(first.x - second.x);
    const int dy = static_cast<int>(first.y - second.y);
    // Keeps the sign of the longer axis; on a tie the vertical one wins. (100, 50) against (80,
    // 58) gives 20.
    return std::abs(dx) > std::abs(dy) ? dx : dy;
}

CGPoint ZQAssistiveTouchButton::underStatusBarPoint(CGPoint p) const
{
    const CGRect frame = WindowFrame();
    const float W = frame.width;
    const float H = frame.height;
    // Each orientation has its status bar on another window edge. In portrait y = 17 becomes 37,
    // which a second call leaves alone.
    switch (Orientation())
    {
        case UIInterfaceOrientationPortrait: if (p.y <= kAssistiveHalf) p.y += kStatusBarAllowance; break;
        case UIInterfaceOrientationPortraitUpsideDown: if (p.y >= H - kAssistiveHalf) p.y -= kStatusBarAllowance; break;
        case UIInterfaceOrientationLandscapeRight: if (p.x >= W - kAssistiveHalf) p.x -= kStatusBarAllowance; break;
        case UIInterfaceOrientationLandscapeLeft: if (p.x <= kAssistiveHalf) p.x += kStatusBarAllowance; break;
        default: break;
    }
    // Back onto the edge where the shift was sideways.
    float& along = IsRotatedWindowMode() ? p.y : p.x;
    // Exact comparison works for snapped points, which hold whole numbers on a whole-number
    // extent. From 8.0 on, in landscape right at a width of 568, x = 551 was shifted to 531 and
    // returns to 551; in rotated mode y is tested, so a shift in x stays.
    const float extent = IsRotatedWindowMode() ? H : W;
    if (along == kAssistiveHalf + kStatusBarAllowance)
        along = kAssistiveHalf;
    else if (along == extent - kAssistiveHalf - kStatusBarAllowance)
        along = extent - kAssistiveHalf;
    return p;
}

void ZQAssistiveTouchButton::TouchesBegan(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    UIButton::TouchesBegan(touches, event);
    setEnlargeEdge(5);
    clearTimer();
    // Full width comes before the centre is noted below, as resizing can move the centre.
    // m_IsAdsorbent stays set, so that TouchesEnded still knows the button was tucked.
    setFrameWidth(*this, kAssistiveTouchWidth);
    if (!touches.empty())
        m_BeginPoint = touches.front()->LocationInView(nullptr);
    m_SelfBeginCenter = center;
}

void ZQAssistiveTouchButton::TouchesMoved(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    UIButton::TouchesMoved(touches, event);
    if (touches.empty())
        return;
    moving = true;
    SetGestureEnabled(false);
    const CGPoint p = touches.front()->LocationInView(nullptr);
    const CGPoint q = touches.front()->PreviousLocationInView(nullptr);
    // Start centre plus the finger's whole path, not a sum of steps, so no rounding builds up:
    // centre 100, finger from 110 to 150, gives 140.
    center = {m_SelfBeginCenter.x + p.x - m_BeginPoint.x, m_SelfBeginCenter.y + p.y - m_BeginPoint.y};
    // Reset at each step, so only the last one counts: a slow step after a fast one leaves the
    // choice to the quadrant.
    direction = 0;
    if (std::abs(velocityByPoint(p, q)) > FlingPoints())
    {
        const int dx = static_cast<int>(p.x - q.x);
        const int dy = static_cast<int>(p.y - q.y);
        // No movement on an axis counts as left or top: a step of (-20, 0) gives zone 1.
        direction = 1 + (dx > 0 ? 1 : 0) + (dy > 0 ? 2 : 0);
    }
}

void ZQAssistiveTouchButton::TouchesEnded(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    // The tap's action runs here, while `moving` still tells a drag apart.
    UIButton::TouchesEnded(touches, event);
    const CGPoint finger = touches.empty() ? center : touches.front()->LocationInView(nullptr);
    if (moving)
    {
        scheduledTimer();
        moving = false;
        SetGestureEnabled(true);
        // Slides from the finger's place, not the button's centre, so the button ends level with
        // the finger.
        Snap(finger);
    }
    else
    {
        if (m_IsAdsorbent)
            Snap(finger);
        // Comes after the tap's action, so it also stops a countdown that action started; the
        // button then stays out until scheduledTimer runs again.
        clearTimer();
    }
    m_IsAdsorbent = false;
}

void ZQAssistiveTouchButton::TouchesCancelled(const std::vector<UITouch*>& touches, const UIEvent& event)
{
    UIButton::TouchesCancelled(touches, event);
    // Unlike a finished tap, a cancelled touch restarts the countdown even when nothing was
    // dragged.
    scheduledTimer();
    if (!moving)
        return;
    moving = false;
    SetGestureEnabled(true);
    // A cancelled drag leaves the button at the finger's last place, without the slide to an edge
    // that TouchesEnded makes.
    if (!touches.empty())
    {
        const CGPoint p = touches.front()->LocationInView(nullptr);
        center = {m_SelfBeginCenter.x + p.x - m_BeginPoint.x, m_SelfBeginCenter.y + p.y - m_BeginPoint.y};
    }
}
}  // namespace tarnwel
