/*
 * Keeps a raw value from 0 to 1 and turns it into what is drawn and into change notifications.
 * Input comes through the value setter, through pans, or as points that ScreenToValue and
 * LocalToValue convert without storing them. The setter compares stepped values, redraws through
 * ForceUpdate and then notifies, so listeners run with the bar already redrawn. Setters of the
 * foreground and background only mark the bar dirty, and Update does that redraw later.
 * ForceUpdate reads the stepped value, crops or fills the foreground and places the thumb along
 * the same widget.
 */
#include "vask/widgets/interaction/UIProgressBar.h"

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Plane.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIWidgetContainer.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UIBasicSprite.h"

namespace vask::widgets
{
using LudraEngine::Mathf;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;

void UIProgressBar::Ctor()
{
    UIWidgetContainer::Ctor();
    // A new bar is full until stored data or a caller changes it.
    mValue = 1.0f;
    onChange = Kelto::New<EventDelegate::List>();
}

LudraEngine::Transform* UIProgressBar::get_cachedTransform()
{
    if (mTrans == nullptr)
        mTrans = get_transform();
    return mTrans;
}

// The camera is looked up by the object's layer on first use and kept; a later layer change does
// not refresh it while mCam is non-null.
LudraEngine::Camera* UIProgressBar::get_cachedCamera()
{
    if (mCam == nullptr)
        mCam = WexoTools::FindCameraForLayer(get_gameObject()->get_layer());
    return mCam;
}

void UIProgressBar::set_foregroundWidget(UIWidget* value)
{
    if (Same(mFG.Get(), value))
        return;
    mFG = value;
    mIsDirty = true;
}

void UIProgressBar::set_backgroundWidget(UIWidget* value)
{
    if (Same(mBG.Get(), value))
        return;
    mBG = value;
    mIsDirty = true;
}

// Unlike the widget setters, this redraws at once instead of waiting for Update.
void UIProgressBar::set_fillDirection(FillDirection value)
{
    if (mFill == value)
        return;
    mFill = value;
    ForceUpdate();
}

float UIProgressBar::get_value()
{
    // The steps include both ends, hence the division by one less, and the test above 1 keeps the
    // divisor from being zero. With 5 steps a raw 0.6 gives 2.4, rounds to 2 and shows as 0.5.
    if (numberOfSteps > 1)
        return Mathf::RoundToInt(mValue * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return mValue;
}

// A change within one step moves the raw value only: nothing redraws or hears.
void UIProgressBar::set_value(float value)
{
    const float raw = Mathf::Clamp01(value);
    if (mValue == raw)
        return;
    // Taken before mValue changes, because get_value derives from it. With 5 steps, going from 0.5
    // to 0.6 shows 0.5 both times and stops below.
    const float before = get_value();
    mValue = raw;
    if (before == get_value())
        return;
    ForceUpdate();
    // An inactive bar is still redrawn above but tells nobody.
    if (WexoTools::GetActive(this) && EventDelegate::IsValid(onChange))
        NotifyChange();
}

void UIProgressBar::NotifyChange()
{
    current = this;
    EventDelegate::Execute(onChange);
    current = nullptr;
}

float UIProgressBar::get_alpha()
{
    if (mFG != nullptr)
        return mFG->get_alpha();
    if (mBG != nullptr)
        return mBG->get_alpha();
    return 1.0f;
}

namespace
{
// An invisible widget stops taking touches.
void FadeBarWidget(UIWidget* w, float alpha)
{
    if (w == nullptr)
        return;
    w->set_alpha(alpha);
    // Reads the alpha back from the widget, so the collider follows what the widget holds and
    // returns once it is visible again.
    SetColliderEnabled(w->get_gameObject(), w->get_alpha() > 0.001f);
}
}  // namespace

void UIProgressBar::set_alpha(float value)
{
    FadeBarWidget(mFG, value);
    FadeBarWidget(mBG, value);
    if (thumb != nullptr)
        FadeBarWidget(thumb->GetComponent<UIWidget>(), value);
}

void UIProgressBar::Start()
{
    // Stored fields come from bundles: keep them within their ranges.
    mValue = Mathf::Clamp01(Finite(mValue, 1.0f));
    numberOfSteps = numberOfSteps < 0 ? 0 : (numberOfSteps > 20 ? 20 : numberOfSteps);
    Upgrade();
    if (LudraEngine::Application::get_isPlaying())
    {
        if (mBG != nullptr)
            mBG->autoResizeBoxCollider = true;
        OnStart();
        // Listeners hear the starting value once, unless this bar starts while some bar's
        // listeners are running and current is taken.
        if (current == nullptr && onChange != nullptr)
            NotifyChange();
    }
    // Runs last, so the drawing includes whatever Upgrade, OnStart or a listener changed.
    ForceUpdate();
}

void UIProgressBar::OnValidate()
{
    // An inactive bar only has its numbers clamped; upgrading and redrawing are left out.
    if (WexoTools::GetActive(this))
    {
        Upgrade();
        mIsDirty = true;
    }
    mValue = Mathf::Clamp01(mValue);
    numberOfSteps = numberOfSteps < 0 ? 0 : (numberOfSteps > 20 ? 20 : numberOfSteps);
    if (WexoTools::GetActive(this))
        ForceUpdate();
}

float UIProgressBar::ScreenToValue(Vector2 screenPos)
{
    LudraEngine::Transform* t = get_cachedTransform();
    // The plane passes through the bar's position and turns with it, so a tilted bar still maps
    // screen points properly. A ray that misses it yields the current shown value.
    const LudraEngine::Plane plane(t->get_rotation() * Vector3(0, 0, -1), t->get_position());
    const LudraEngine::Ray ray = Kelto::NotNull(get_cachedCamera())->ScreenPointToRay(Vector3(screenPos.x, screenPos.y, 0));
    float dist = 0;
    if (!plane.Raycast(ray, dist))
        return get_value();
    const Vector3 local = t->InverseTransformPoint(ray.GetPoint(dist));
    return LocalToValue(Vector2(local.x, local.y));
}

float UIProgressBar::LocalToValue(Vector2 localPos)
{
    if (mFG == nullptr)
        return get_value();
    // Corners 0 and 2 are opposite, lower left and upper right. With x from -50 to 50, a point at
    // 25 gives 0.75, or 0.25 when inverted.
    Kelto::Array<Vector3>* corners = mFG->get_localCorners();
    const Vector3 c0 = (*corners)[0];
    const Vector3 c2 = (*corners)[2];
    float v = 0;
    if (get_isHorizontal())
        v = (localPos.x - c0.x) / (c2.x - c0.x);
    else
        v = (localPos.y - c0.y) / (c2.y - c0.y);
    return get_isInverted() ? 1.0f - v : v;
}

void UIProgressBar::ForceUpdate()
{
    // Cleared first, so Update does not repeat this redraw.
    mIsDirty = false;
    bool turnOff = false;
    const float v = get_value();
    if (mFG != nullptr)
    {
        auto* sprite = dynamic_cast<UIBasicSprite*>(mFG.Get());
        using Type = UIBasicSprite::Type;
        using Parts = UIBasicSprite::AdvancedType;
        using Fill = UIBasicSprite::FillDirection;
        if (sprite != nullptr && sprite->get_type() == Type::Advanced)
        {
            // The border parts follow the value: both at the ends, the
            // growing side's alone in between.
            if (v >= 1.0f)
                sprite->leftType = sprite->rightType = Parts::Sliced;
            else if (v <= 0.0f)
                sprite->leftType = sprite->rightType = Parts::Invisible;
            else if (mFill == FillDirection::RightToLeft)
            {
                sprite->leftType = Parts::Invisible;
                sprite->rightType = Parts::Sliced;
            }
            else
            {
                sprite->leftType = Parts::Sliced;
                sprite->rightType = Parts::Invisible;
            }
        }
        const bool horizontal = get_isHorizontal();
        if (sprite != nullptr && sprite->get_type() == Type::Filled)
        {
            // A radial fill keeps its direction; only the amount follows.
            if (sprite->get_fillDirection() == Fill::Horizontal || sprite->get_fillDirection() == Fill::Vertical)
            {
                sprite->set_fillDirection(horizontal ? Fill::Horizontal : Fill::Vertical);
                sprite->set_invert(get_isInverted());
            }
            sprite->set_fillAmount(v);
        }
        else
        {
            // The region is left, bottom, right, top as fractions of the widget. At 0.25 a
            // left-to-right bar shows 0 to 0.25 across, a right-to-left one 0.75 to 1.
            if (horizontal)
                mFG->set_drawRegion(get_isInverted() ? Vector4(1.0f - v, 0, 1, 1) : Vector4(0, 0, v, 1));
            else
                mFG->set_drawRegion(get_isInverted() ? Vector4(0, 1.0f - v, 1, 1) : Vector4(0, 0, 1, v));
            // Undoes the switch-off of an earlier empty bar; without it the foreground would stay
            // hidden once the value rises. Switching off waits until the thumb is placed.
            mFG->set_enabled(true);
            turnOff = v < 0.001f;
        }
    }
    if (thumb != nullptr && (mFG != nullptr || mBG != nullptr))
    {
        UIWidget* w = mFG != nullptr ? mFG.Get() : mBG.Get();
        Kelto::Array<Vector3>* shared = w->get_localCorners();
        // Copied because the insets below change the corners, and the widget's own array must stay
        // as it is.
        Vector3 c[4] = {(*shared)[0], (*shared)[1], (*shared)[2], (*shared)[3]};
        const Vector4 br = w->get_border();
        // Insets by the border, so the thumb travels inside it: x is left, y bottom, z right, w
        // top.
        c[0].x += br.x;
        c[1].x += br.x;
        c[2].x -= br.z;
        c[3].x -= br.z;
        c[0].y += br.y;
        c[3].y += br.y;
        c[1].y -= br.w;
        c[2].y -= br.w;
        LudraEngine::Transform* t = w->get_cachedTransform();
        for (Vector3& p : c)
            p = t->TransformPoint(p);
        const bool horizontal = get_isHorizontal();
        // Midpoints of the two end edges: left and right for a horizontal bar, bottom and top for
        // a vertical one. An inverted bar at 0.25 puts the thumb 0.75 of the way from the first to
        // the second.
        const Vector3 from = Vector3::Lerp(c[0], horizontal ? c[1] : c[3], 0.5f);
        const Vector3 to = Vector3::Lerp(horizontal ? c[2] : c[1], horizontal ? c[3] : c[2], 0.5f);
        SetThumbPosition(Vector3::Lerp(from, to, get_isInverted() ? 1.0f - v : v));
    }
    if (turnOff)
        mFG->set_enabled(false);
}

// Needs a thumb; ForceUpdate checks for one before calling.
void UIProgressBar::SetThumbPosition(Vector3 worldPos)
{
    LudraEngine::Transform* t = thumb->get_parent();
    if (t != nullptr)
    {
        // Under a parent the thumb snaps to whole local units with z at 0, and it is written only
        // if it really moves. Without a parent the world position is used unrounded.
        Vector3 p = t->InverseTransformPoint(worldPos);
        p.x = Mathf::Round(p.x);
        p.y = Mathf::Round(p.y);
        p.z = 0;
        if (Vector3::Distance(thumb->get_localPosition(), p) > 0.001f)
            thumb->set_localPosition(p);
    }
    else if (Vector3::Distance(thumb->get_position(), worldPos) > 0.00001f)
        thumb->set_position(worldPos);
}

// The pan is written through the setter (which notifies) and then stored
// raw once more, so a stepped bar keeps the unquantised sum.
void UIProgressBar::OnPan(Vector2 delta)
{
    if (!get_enabled())
        return;
    // Starts from the raw value, so small pans add up across a step. With 5 steps, 0.5 panned
    // three times by 0.05 reaches 0.65 and shows 0.75; starting from the shown 0.5 each time, it
    // would never leave it.
    float v = mValue;
    switch (mFill)
    {
    case FillDirection::LeftToRight: v += delta.x; break;
    case FillDirection::RightToLeft: v -= delta.x; break;
    case FillDirection::BottomToTop: v += delta.y; break;
    case FillDirection::TopToBottom: v -= delta.y; break;
    }
    v = Mathf::Clamp01(v);
    set_value(v);
    mValue = v;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIProgressBar)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIProgressBar::FillDirection, ::Kelto::kGameAssembly, "vask.widgets", "UIProgressBar/FillDirection")
}
