/*
 * Scrolls a panel's content by moving the panel's transform and shifting its clip offset the
 * opposite way, so the window stays in place while the content slides under it. Press, Drag and
 * Scroll feed momentum and wheel movement, which LateUpdate spends frame by frame until the view
 * rests. Content bounds are cached and must be marked stale when the content changes. Scroll bars
 * work both ways: movement updates the bars and the bars move the content, with mIgnoreCallbacks
 * breaking the loop. The panel is needed by nearly all of this, so Awake adds one if it is absent.
 */
#include "vask/widgets/interaction/UIScrollView.h"

#include <cmath>

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIDragScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/tween/SpringPosition.h"

namespace vask::widgets
{
using LudraEngine::Bounds;
using LudraEngine::Mathf;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;
using Clipping = UIDrawCall::Clipping;

namespace
{
// Marks a drag that no touch owns. It is compared with touch IDs, so it has to stay a number that
// no touch uses.
constexpr int32_t kNoDrag = -10;
// Sent to each bar's object and its children when the view wires them.
constexpr const char* kScrollBarWired = "OnScrollViewWired";

Vector2 Flat(Vector3 v)
{
    return Vector2(v.x, v.y);
}

void Raise(UIScrollView::OnDragNotification* n)
{
    if (n != nullptr)
        n->Invoke();
}
}  // namespace

// The shared list is made on first use, so whichever view is enabled first creates it.
BetterList<UIScrollView*>* UIScrollView::Enabled()
{
    if (list == nullptr)
        list = Kelto::New<BetterList<UIScrollView*>>();
    return list;
}

void UIScrollView::Ctor()
{
    KeltoBehaviour::Ctor();
    movement = Movement::Horizontal;
    dragEffect = DragEffect::MomentumAndSpring;
    restrictWithinPanel = true;
    smoothDragStart = true;
    iOSDragEmulation = true;
    scrollWheelFactor = 0.25f;
    momentumAmount = 35.0f;
    dampenStrength = 9.0f;
    showScrollBars = ShowCondition::OnlyIfNeeded;
    customMovement = Vector2(1, 0);
    contentPivot = Pivot::TopLeft;
    // The older axis factors start as horizontal, in agreement with the default movement, so the
    // conversion in Awake leaves a view with default settings horizontal.
    scale = Vector3(1, 0, 0);
    mDragID = kNoDrag;
}

// The bounds are in the view's own space, so moving the view does not make them stale; changing
// its content does. The flag is set before measuring, so a nested call returns the earlier bounds
// instead of recursing.
Bounds UIScrollView::get_bounds()
{
    if (!mCalculatedBounds)
    {
        mCalculatedBounds = true;
        mTrans = get_transform();
        mBounds = WexoMath::CalculateRelativeWidgetBounds(mTrans, mTrans);
    }
    return mBounds;
}

bool UIScrollView::get_canMoveHorizontally()
{
    return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.x != 0.0f);
}

bool UIScrollView::get_canMoveVertically()
{
    return movement == Movement::Vertical || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.y != 0.0f);
}

// Compares sizes only, wherever the content stands. A soft edge counts on both sides: content 300
// wide with a softness of 10 needs 320, which a panel of 320 still holds. Rounding lets an excess
// of 0.4 pass as fitting. The panel must already be known.
bool UIScrollView::get_shouldMoveHorizontally()
{
    float size = get_bounds().get_size().x;
    if (mPanel->get_clipping() == Clipping::SoftClip)
        size += mPanel->get_clipSoftness().x * 2.0f;
    return Mathf::RoundToInt(size - mPanel->get_width()) > 0;
}

bool UIScrollView::get_shouldMoveVertically()
{
    float size = get_bounds().get_size().y;
    if (mPanel->get_clipping() == Clipping::SoftClip)
        size += mPanel->get_clipSoftness().y * 2.0f;
    return Mathf::RoundToInt(size - mPanel->get_height()) > 0;
}

// A window of no width or height counts as the whole screen.
bool UIScrollView::get_shouldMove()
{
    // Unless dragging is tied to fitting, the view can move even when everything is visible.
    if (!disableDragIfFits)
        return true;
    if (mPanel == nullptr)
        mPanel = GetComponent<UIPanel>();
    const Vector4 clip = Kelto::NotNull(mPanel.Get())->get_finalClipRegion();
    const Bounds b = get_bounds();
    const float hx = clip.z == 0.0f ? static_cast<float>(LudraEngine::Screen::get_width()) : clip.z * 0.5f;
    const float hy = clip.w == 0.0f ? static_cast<float>(LudraEngine::Screen::get_height()) : clip.w * 0.5f;
    // This test looks at position as well as size. With a window 200 wide centred on 0, content
    // from -100 to 120 passes the right edge at 100 and may move, and so may small content lying
    // partly outside.
    if (get_canMoveHorizontally() && (b.get_min().x < clip.x - hx || b.get_max().x > clip.x + hx))
        return true;
    return get_canMoveVertically() && (b.get_min().y < clip.y - hy || b.get_max().y > clip.y + hy);
}

void UIScrollView::Awake()
{
    mTrans = get_transform();
    mPanel = GetComponent<UIPanel>();
    // The view cannot work without its panel: one comes with it.
    if (mPanel == nullptr)
        mPanel = get_gameObject()->AddComponent<UIPanel>();
    // Without any clipping the view would never be held to its bounds, since the callers of
    // RestrictWithinBounds ask PanelClips first.
    if (mPanel->get_clipping() == Clipping::None)
        mPanel->set_clipping(Clipping::ConstrainButDontClip);
    // Stored factors come from bundles: numbers that are none take the defaults.
    scrollWheelFactor = Finite(scrollWheelFactor, 0.25f);
    momentumAmount = Finite(momentumAmount, 35.0f);
    dampenStrength = Finite(dampenStrength, 9.0f);
    // Turns the older axis factors into a movement kind: (1, 0) becomes horizontal, (0, 1)
    // vertical, (1, 1) unrestricted, and something like (0.5, 0) custom with those factors. They
    // are then zeroed, which marks them as converted and keeps OnPan from using them.
    if (movement != Movement::Custom && scale.get_sqrMagnitude() > 0.001f)
    {
        if (scale.x == 1.0f && scale.y == 0.0f)
            movement = Movement::Horizontal;
        else if (scale.x == 0.0f && scale.y == 1.0f)
            movement = Movement::Vertical;
        else if (scale.x == 1.0f && scale.y == 1.0f)
            movement = Movement::Unrestricted;
        else
        {
            movement = Movement::Custom;
            customMovement = Vector2(scale.x, scale.y);
        }
        scale = Vector3(0, 0, 0);
    }
    // An older reset position is used only while the pivot is still the default. Its y counts down
    // from the top and a pivot's counts up from the bottom, hence the flip: (0, 1) becomes the
    // bottom left.
    if (contentPivot == Pivot::TopLeft && relativePositionOnReset.get_sqrMagnitude() >= 1e-10f)
    {
        contentPivot = WexoMath::GetPivot(Vector2(relativePositionOnReset.x, 1.0f - relativePositionOnReset.y));
        relativePositionOnReset = Vector2(0, 0);
    }
}

void UIScrollView::OnEnable()
{
    Enabled()->Add(this);
    // The first enable comes before Start, which wires the bars itself; only later enables wire
    // them here.
    if (mStarted && LudraEngine::Application::get_isPlaying())
        CheckScrollbars();
}

// A frame later the content is nudged and put back, so that anchored
// widgets under it see it move once.
Kelto::Enumerator UIScrollView::Start()
{
    mStarted = true;
    if (LudraEngine::Application::get_isPlaying())
        CheckScrollbars();
    co_yield nullptr;
    const Vector3 pos = mTrans->get_localPosition();
    mTrans->set_localPosition(pos + Vector3(1, 1, 0));
    mTrans->set_localPosition(pos);
}

void UIScrollView::OnDisable()
{
    Enabled()->Remove(this);
}

void UIScrollView::CheckScrollbars()
{
    UIProgressBar* bars[2] = {horizontalScrollBar, verticalScrollBar};
    for (int i = 0; i < 2; ++i)
    {
        UIProgressBar* bar = bars[i];
        if (bar == nullptr)
            continue;
        EventDelegate::Add(bar->onChange, EventDelegate::Callback::Bind<&UIScrollView::OnScrollBar>(this));
        bar->BroadcastMessage(Kelto::Str(kScrollBarWired), nullptr, LudraEngine::SendMessageOptions::DontRequireReceiver);
        // The alpha is set outright here, and FadeScrollbars changes it gradually afterwards. A
        // bar meant to show only when dragging therefore starts visible if its axis overflows, and
        // then fades out.
        const bool needed = i == 0 ? get_shouldMoveHorizontally() : get_shouldMoveVertically();
        bar->set_alpha(showScrollBars == ShowCondition::Always || needed ? 1.0f : 0.0f);
    }
}

bool UIScrollView::PanelClips()
{
    return mPanel->get_clipping() != Clipping::None;
}

// Brings content that left its limits back and returns whether a correction was needed. The two
// axis flags drop the part of the correction on an axis that may not move.
bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical)
{
    if (mPanel == nullptr)
        return false;
    const Bounds b = get_bounds();
    Vector3 constraint = mPanel->CalculateConstrainOffset(Flat(b.get_min()), Flat(b.get_max()));
    if (!horizontal)
        constraint.x = 0;
    if (!vertical)
        constraint.y = 0;
    // The limit is on the squared length, so corrections shorter than about 0.32 units are
    // ignored. Written as a negation, it also turns away an offset that is not a number.
    if (!(constraint.get_sqrMagnitude() > 0.1f))
        return false;
    if (!instant && dragEffect == DragEffect::MomentumAndSpring)
    {
        Vector3 pos = mTrans->get_localPosition() + constraint;
        // The spring's target is rounded so that the content comes to rest on whole units.
        pos.x = Mathf::Round(pos.x);
        pos.y = Mathf::Round(pos.y);
        SpringPanel::Begin(mPanel->get_gameObject(), pos, 13.0f)->strength = 8.0f;
        return true;
    }
    MoveRelative(constraint);
    // Only an axis that was really corrected loses its momentum; the other goes on coasting.
    if (std::fabs(constraint.x) > 0.01f)
        mMomentum.x = 0;
    if (std::fabs(constraint.y) > 0.01f)
        mMomentum.y = 0;
    if (std::fabs(constraint.z) > 0.01f)
        mMomentum.z = 0;
    mScroll = 0;
    return true;
}

// A spring still running would pull the content towards its old target while something else moves
// it.
void UIScrollView::DisableSpring()
{
    if (SpringPanel* sp = GetComponent<SpringPanel>(); sp != nullptr)
        sp->set_enabled(false);
}

void UIScrollView::UpdateScrollbars(bool recalculateBounds)
{
    if (mPanel == nullptr)
        return;
    if (horizontalScrollBar == nullptr && verticalScrollBar == nullptr)
    {
        // Even without bars the caller's request to measure afresh has to be honoured, or the next
        // user of the bounds would get the old ones.
        if (recalculateBounds)
            mCalculatedBounds = false;
        return;
    }
    if (recalculateBounds)
    {
        mCalculatedBounds = false;
        mShouldMove = get_shouldMove();
    }
    const Bounds b = get_bounds();
    const Vector2 bmin = Flat(b.get_min());
    const Vector2 bmax = Flat(b.get_max());
    const Vector4 clip = mPanel->get_finalClipRegion();
    const bool soft = mPanel->get_clipping() == Clipping::SoftClip;
    // The view is measured in whole even units, so that its half is whole.
    auto halfView = [&](float size, float softness) {
        // A width of 201 is taken as 200, giving a half of 100; a soft edge of 10 then leaves 90.
        int32_t whole = Mathf::RoundToInt(size);
        if ((whole & 1) != 0)
            whole -= 1;
        float half = Mathf::Round(whole * 0.5f);
        if (soft)
            half -= softness;
        return half;
    };
    if (horizontalScrollBar != nullptr && bmax.x > bmin.x)
    {
        const float half = halfView(clip.z, mPanel->get_clipSoftness().x);
        // Passes how much content is hidden before and after the window. With content from 0 to
        // 400 and a window of 200 centred on 150, 50 is hidden on the left and 150 on the right.
        UpdateScrollbars(horizontalScrollBar, (clip.x - half) - bmin.x, bmax.x - (clip.x + half), bmax.x - bmin.x,
                         half * 2.0f, false);
    }
    if (verticalScrollBar != nullptr && bmax.y > bmin.y)
    {
        const float half = halfView(clip.w, mPanel->get_clipSoftness().y);
        UpdateScrollbars(verticalScrollBar, (clip.y - half) - bmin.y, bmax.y - (clip.y + half), bmax.y - bmin.y,
                         half * 2.0f, true);
    }
}

// Content of no size has nothing to scroll: no overlap on either side.
void UIScrollView::UpdateScrollbars(UIProgressBar* slider, float contentMin, float contentMax, float contentSize,
                                    float viewSize, bool inverted)
{
    if (slider == nullptr)
        return;
    // Setting the value notifies OnScrollBar, which would move the content again in answer to its
    // own movement.
    mIgnoreCallbacks = true;
    const bool sized = contentSize > 0.0f;
    float a = 0, b = 0;
    const bool overflows = viewSize < contentSize;
    if (sized)
    {
        // For content larger than the view these are the hidden shares; for smaller content the
        // signs are turned, and they measure the free room. With 50 and 150 hidden out of 400 they
        // are 0.125 and 0.375, so a horizontal bar gets 0.125 / 0.5 = 0.25 and a thumb size of 1 -
        // 0.5 = 0.5.
        a = Mathf::Clamp01((overflows ? contentMin : -contentMin) / contentSize);
        b = Mathf::Clamp01((overflows ? contentMax : -contentMax) / contentSize);
    }
    float overflow = a + b;
    // The first share of a vertical axis is at the bottom, while the bar counts from the top, so
    // the result is turned round. With nothing to scroll, the bar takes a fixed end instead of
    // dividing by zero.
    if (inverted)
        slider->set_value(overflow > 0.001f ? 1.0f - a / overflow : 0.0f);
    else
        slider->set_value(overflow > 0.001f ? a / overflow : 1.0f);
    if (!overflows && sized)
    {
        a = Mathf::Clamp01(a / contentSize);
        b = Mathf::Clamp01(b / contentSize);
        overflow = a + b;
    }
    if (auto* sb = dynamic_cast<UIScrollBar*>(slider); sb != nullptr)
        sb->set_barSize(1.0f - overflow);
    mIgnoreCallbacks = false;
}

// Places the window at a fraction of the scroll range, x from left to right and y from top to
// bottom. Without updateScrollbars the content is moved to match; with it, only the clip offset is
// set and the bars are refreshed.
void UIScrollView::SetDragAmount(float x, float y, bool updateScrollbars)
{
    if (mPanel == nullptr)
        mPanel = GetComponent<UIPanel>();
    DisableSpring();
    const Bounds b = get_bounds();
    if (b.get_min().x == b.get_max().x || b.get_min().y == b.get_max().y)
        return;
    Vector4 clip = mPanel->get_finalClipRegion();
    const float hx = clip.z * 0.5f;
    const float hy = clip.w * 0.5f;
    // These are the window centres at which its edge meets the content's edge. Content from 0 to
    // 400 under a window of 200 gives 100 and 300, so x = 0.25 centres it on 150. A soft edge
    // widens the range by its softness at both ends.
    float left = b.get_min().x + hx;
    float right = b.get_max().x - hx;
    float bottom = b.get_min().y + hy;
    float top = b.get_max().y - hy;
    if (mPanel->get_clipping() == Clipping::SoftClip)
    {
        const Vector2 s = mPanel->get_clipSoftness();
        left -= s.x;
        right += s.x;
        bottom -= s.y;
        top += s.y;
    }
    const float ox = Mathf::Lerp(left, right, x);
    const float oy = Mathf::Lerp(top, bottom, y);
    if (!updateScrollbars)
    {
        Vector3 pos = mTrans->get_localPosition();
        // The content moves by the opposite of the window's shift, so the window keeps its place
        // on screen.
        if (get_canMoveHorizontally())
            pos.x += clip.x - ox;
        if (get_canMoveVertically())
            pos.y += clip.y - oy;
        mTrans->set_localPosition(pos);
    }
    if (get_canMoveHorizontally())
        clip.x = ox;
    if (get_canMoveVertically())
        clip.y = oy;
    const Vector4 base = mPanel->get_baseClipRegion();
    // The clip offset is kept relative to the base region, so the base centre has to be taken off
    // the target.
    mPanel->set_clipOffset(Vector2(clip.x - base.x, clip.y - base.y));
    if (updateScrollbars)
        UpdateScrollbars(mDragID == kNoDrag);
}

void UIScrollView::ResetPosition()
{
    if (!WexoTools::GetActive(this))
        return;
    mCalculatedBounds = false;
    const Vector2 pv = WexoMath::GetPivotOffset(contentPivot);
    // The first call moves content and window to the pivot. The second finds the window already
    // there and serves to bring the bars up to date. The pivot's y is flipped, as drag amounts
    // count from the top.
    SetDragAmount(pv.x, 1.0f - pv.y, false);
    SetDragAmount(pv.x, 1.0f - pv.y, true);
}

void UIScrollView::UpdatePosition()
{
    if (mIgnoreCallbacks || (horizontalScrollBar == nullptr && verticalScrollBar == nullptr))
        return;
    // Held over the whole update so that bar notifications do not start a second move. An axis
    // without a bar falls back to the content pivot.
    mIgnoreCallbacks = true;
    mCalculatedBounds = false;
    const Vector2 pv = WexoMath::GetPivotOffset(contentPivot);
    const float x = horizontalScrollBar != nullptr ? horizontalScrollBar->get_value() : pv.x;
    const float y = verticalScrollBar != nullptr ? verticalScrollBar->get_value() : 1.0f - pv.y;
    SetDragAmount(x, y, false);
    UpdateScrollbars(true);
    mIgnoreCallbacks = false;
}

void UIScrollView::OnScrollBar()
{
    if (mIgnoreCallbacks)
        return;
    mIgnoreCallbacks = true;
    const float x = horizontalScrollBar != nullptr ? horizontalScrollBar->get_value() : 0.0f;
    const float y = verticalScrollBar != nullptr ? verticalScrollBar->get_value() : 0.0f;
    SetDragAmount(x, y, false);
    mIgnoreCallbacks = false;
}

// The two shifts cancel out on screen: content moved by 10 takes the clip offset down by 10. The
// bounds are relative to the moved transform, so the bars can be updated from the cached ones.
void UIScrollView::MoveRelative(Vector3 relative)
{
    mTrans->set_localPosition(mTrans->get_localPosition() + relative);
    const Vector2 co = mPanel->get_clipOffset();
    mPanel->set_clipOffset(Vector2(co.x - relative.x, co.y - relative.y));
    UpdateScrollbars(false);
}

void UIScrollView::MoveAbsolute(Vector3 absolute)
{
    const Vector3 a = mTrans->InverseTransformPoint(absolute);
    // Taking off the transformed origin removes the view's position from the result and leaves a
    // pure displacement.
    const Vector3 b = mTrans->InverseTransformPoint(Vector3(0, 0, 0));
    MoveRelative(a - b);
}

bool UIScrollView::CentringActive()
{
    return centerOnChild != nullptr && Alive(centerOnChild) && WexoTools::GetActive(centerOnChild);
}

void UIScrollView::Press(bool pressed)
{
    if (UICamera::get_currentScheme() == UICamera::ControlScheme::Controller)
        return;
    if (smoothDragStart && pressed)
    {
        mDragStarted = false;
        mDragStartOffset = Vector2(0, 0);
    }
    if (!WexoTools::GetActive(this))
        return;
    // Only the touch that owns the drag ends it.
    if (!pressed && mDragID == UICamera::currentTouchID)
        mDragID = kNoDrag;
    // Content may have changed since the last touch, so each press and release measures it again
    // before deciding whether the view can move.
    mCalculatedBounds = false;
    mShouldMove = get_shouldMove();
    if (!mShouldMove)
        return;
    mPressed = pressed;
    if (pressed)
    {
        // A press catches content that is still coasting or springing, and holds it where it is.
        mMomentum = Vector3(0, 0, 0);
        mScroll = 0;
        DisableSpring();
        mLastPos = UICamera::lastWorldPosition;
        // Drags are measured on a plane through the touched point, facing along the view's own z
        // axis, so a tilted view follows the finger too.
        mPlane = LudraEngine::Plane(mTrans->get_rotation() * Vector3(0, 0, -1), mLastPos);
        const Vector2 co = mPanel->get_clipOffset();
        // Offset and position are both rounded, so a drag starts from whole units and fractions
        // left by coasting do not build up.
        mPanel->set_clipOffset(Vector2(Mathf::Round(co.x), Mathf::Round(co.y)));
        Vector3 v = mTrans->get_localPosition();
        v.x = Mathf::Round(v.x);
        v.y = Mathf::Round(v.y);
        mTrans->set_localPosition(v);
        // Without a smooth start the drag is announced at the press; otherwise Drag announces it
        // on the first movement.
        if (!smoothDragStart)
        {
            mDragStarted = true;
            mDragStartOffset = Vector2(0, 0);
            Raise(onDragStarted);
        }
        return;
    }
    // A centring helper decides where the content comes to rest, so the rest of the release is
    // left to it.
    if (centerOnChild != nullptr && Alive(centerOnChild))
    {
        centerOnChild->Recenter();
        return;
    }
    if (restrictWithinPanel && PanelClips())
        RestrictWithinBounds(dragEffect == DragEffect::None, get_canMoveHorizontally(), get_canMoveVertically());
    if (mDragStarted)
        Raise(onDragFinished);
    if (!mShouldMove)
        Raise(onStoppedMoving);
}

void UIScrollView::Drag()
{
    if (UICamera::get_currentScheme() == UICamera::ControlScheme::Controller || !WexoTools::GetActive(this) ||
        !mShouldMove)
        return;
    // The first touch to drag becomes the owner, and Press frees the drag only when that touch is
    // released.
    if (mDragID == kNoDrag)
        mDragID = UICamera::currentTouchID;
    UICamera::MouseOrTouch* touch = Kelto::NotNull(UICamera::currentTouch.Get());
    touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    if (smoothDragStart && !mDragStarted)
    {
        mDragStarted = true;
        // The movement made before the drag began is taken off every later position. If the finger
        // had gone 12 pixels by then, the content starts from the pressed point instead of jumping
        // by 12.
        mDragStartOffset = touch->totalDelta;
        Raise(onDragStarted);
    }
    const Vector2 at = smoothDragStart ? touch->pos - mDragStartOffset : touch->pos;
    const LudraEngine::Ray ray = Kelto::NotNull(UICamera::currentCamera.Get())->ScreenPointToRay(Vector3(at.x, at.y, 0));
    float dist = 0;
    // A ray that misses the plane gives no point to follow, so this movement is dropped and the
    // last position kept.
    if (!mPlane.Raycast(ray, dist))
        return;
    const Vector3 hit = ray.GetPoint(dist);
    Vector3 offset = hit - mLastPos;
    mLastPos = hit;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f)
    {
        // The axes are filtered in the view's own space, so a rotated horizontal view moves along
        // its own width; the result goes back to world space for MoveAbsolute.
        offset = mTrans->InverseTransformDirection(offset);
        switch (movement)
        {
        case Movement::Horizontal: offset.y = offset.z = 0; break;
        case Movement::Vertical: offset.x = offset.z = 0; break;
        case Movement::Unrestricted: offset.z = 0; break;
        case Movement::Custom:
            offset.x *= customMovement.x;
            offset.y *= customMovement.y;
            offset.z = 0;
            break;
        }
        offset = mTrans->TransformDirection(offset);
    }
    // With the default amount of 35, each movement adds 0.01 * 35 * 0.67, about 0.23 of its
    // length, to the momentum: 10 units add about 2.3.
    if (dragEffect == DragEffect::None)
        mMomentum = Vector3(0, 0, 0);
    else
        mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    // Pulled past the edge, the content follows at half the finger's pace.
    bool halved = false;
    if (iOSDragEmulation && dragEffect == DragEffect::MomentumAndSpring)
    {
        const Bounds b = get_bounds();
        halved = mPanel->CalculateConstrainOffset(Flat(b.get_min()), Flat(b.get_max())).get_magnitude() > 1.0f;
    }
    if (halved)
    {
        MoveAbsolute(offset * 0.5f);
        mMomentum = mMomentum * 0.5f;
    }
    else
        MoveAbsolute(offset);
    // Effects other than the spring stop at the edge during the drag itself. The spring effect
    // lets the content pass and pulls it back after the release.
    if (restrictWithinPanel && PanelClips() && dragEffect != DragEffect::MomentumAndSpring)
        RestrictWithinBounds(true, get_canMoveHorizontally(), get_canMoveVertically());
}

// A change of direction drops what the wheel had gathered.
void UIScrollView::Scroll(float delta)
{
    if (!WexoTools::GetActive(this) || scrollWheelFactor == 0.0f)
        return;
    DisableSpring();
    // LateUpdate ignores the wheel while the view is marked as unable to move, and a view at rest
    // is marked so; the mark has to be renewed here.
    mShouldMove = mShouldMove || get_shouldMove();
    if (Mathf::Sign(mScroll) != Mathf::Sign(delta))
        mScroll = 0;
    mScroll += delta * scrollWheelFactor;
}

// Without bars a pan scrolls along the older stored axis factors; Awake
// zeroes those of every view it converted, so only a view stored with
// Custom movement and factors scrolls on a pan.
void UIScrollView::OnPan(Vector2 delta)
{
    if (horizontalScrollBar != nullptr)
        horizontalScrollBar->OnPan(delta);
    if (verticalScrollBar != nullptr)
        verticalScrollBar->OnPan(delta);
    if (horizontalScrollBar != nullptr || verticalScrollBar != nullptr)
        return;
    if (scale.x != 0.0f)
        Scroll(delta.x);
    else if (scale.y != 0.0f)
        Scroll(delta.y);
}

void UIScrollView::FadeScrollbars(float delta)
{
    bool vertical = false;
    bool horizontal = false;
    // Only an axis with a bar is asked.
    if (showScrollBars != ShowCondition::WhenDragging || mDragID != kNoDrag || mMomentum.get_magnitude() > 0.01f)
    {
        vertical = verticalScrollBar != nullptr && get_shouldMoveVertically();
        horizontal = horizontalScrollBar != nullptr && get_shouldMoveHorizontally();
    }
    UIProgressBar* bars[2] = {verticalScrollBar, horizontalScrollBar};
    const bool visible[2] = {vertical, horizontal};
    for (int i = 0; i < 2; ++i)
    {
        if (bars[i] == nullptr)
            continue;
        const float before = bars[i]->get_alpha();
        // Bars appear twice as fast as they vanish: a full fade takes a sixth of a second in and a
        // third out. A frame of 0.05 seconds adds 0.3 or takes away 0.15.
        const float after = Mathf::Clamp01(visible[i] ? before + delta * 6.0f : before - delta * 3.0f);
        if (before != after)
            bars[i]->set_alpha(after);
    }
}

void UIScrollView::Coast(float delta)
{
    // With no wheel movement left both steps would leave everything as it is.
    if (mScroll != 0.0f)
    {
        const float s = mScroll * 0.05f;
        Vector3 wheel(0, 0, 0);
        switch (movement)
        {
        case Movement::Horizontal: wheel = Vector3(s, 0, 0); break;
        case Movement::Vertical: wheel = Vector3(0, s, 0); break;
        case Movement::Unrestricted: wheel = Vector3(s, s, 0); break;
        case Movement::Custom: wheel = Vector3(s * customMovement.x, s * customMovement.y, 0); break;
        }
        // The wheel does not move the content itself but feeds the momentum, a little each frame,
        // while the gathered amount decays towards 0. One notch of 1 at the default factor gathers
        // 0.25, which gives 0.0125 in its first frame.
        mMomentum = mMomentum - mTrans->TransformDirection(wheel);
        mScroll = WexoMath::SpringLerp(mScroll, 0.0f, 20.0f, delta);
    }
    Vector3 momentum = mMomentum;
    // The call slows the momentum through its argument and returns the distance for this frame, so
    // the local copy has to be written back.
    const Vector3 moved = WexoMath::SpringDampen(momentum, dampenStrength, delta);
    mMomentum = momentum;
    MoveAbsolute(moved);
    if (restrictWithinPanel && PanelClips())
    {
        if (CentringActive())
        {
            // Paging decides at release; a free centring follows the coast.
            if (centerOnChild->nextPageThreshold != 0.0f)
            {
                mMomentum = Vector3(0, 0, 0);
                mScroll = 0;
            }
            else
                centerOnChild->Recenter();
        }
        else
            RestrictWithinBounds(false, get_canMoveHorizontally(), get_canMoveVertically());
    }
    Raise(onMomentumMove);
}

void UIScrollView::LateUpdate()
{
    if (!LudraEngine::Application::get_isPlaying())
        return;
    const float delta = RealTime::get_deltaTime();
    // Fading comes before the check for movement, so bars go on fading after the view has come to
    // rest.
    if (showScrollBars != ShowCondition::Always && (verticalScrollBar != nullptr || horizontalScrollBar != nullptr))
        FadeScrollbars(delta);
    if (!mShouldMove)
        return;
    if (mPressed)
    {
        mScroll = 0;
        Vector3 momentum = mMomentum;
        // The momentum fades while a finger rests on the view, so content held still before the
        // release does not fly off. The distance returned is dropped, because Drag does the
        // moving.
        WexoMath::SpringDampen(momentum, 9.0f, delta);
        mMomentum = momentum;
        return;
    }
    if (mMomentum.get_magnitude() > 0.0001f || mScroll != 0.0f)
    {
        Coast(delta);
        return;
    }
    mScroll = 0;
    mMomentum = Vector3(0, 0, 0);
    // A spring still pulling the content means that the view has not stopped, so the notification
    // waits for it.
    if (SpringPanel* sp = GetComponent<SpringPanel>(); sp != nullptr && sp->get_enabled())
        return;
    // Clearing the mark makes the view report its stop once and lets later frames return early,
    // until a press, the wheel or a bar update sets it again.
    mShouldMove = false;
    Raise(onStoppedMoving);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIScrollView)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIScrollView::Movement, ::Kelto::kGameAssembly, "vask.widgets", "UIScrollView/Movement")
KELTO_DEFINE_ENUM(UIScrollView::DragEffect, ::Kelto::kGameAssembly, "vask.widgets", "UIScrollView/DragEffect")
KELTO_DEFINE_ENUM(UIScrollView::ShowCondition, ::Kelto::kGameAssembly, "vask.widgets", "UIScrollView/ShowCondition")
}
