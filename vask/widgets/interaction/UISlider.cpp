/*
 * Turns presses and drags into values for sliders and scroll bars. OnStart hooks handlers to the
 * background, thumb and foreground objects; they pass through TakesTouch, which records the
 * camera, then convert the last event position with ScreenToValue and hand the result to
 * set_value. The scroll bar replaces the conversion from position to value and the drawing, and
 * both must use the same half-bar inset or the bar would drift away from the finger.
 */
#include "vask/widgets/interaction/UISlider.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/render/UIWidget.h"

namespace vask::widgets
{
using LudraEngine::GameObject;
using LudraEngine::Mathf;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;
using SliderPress = UIEventListener::BoolDelegate;
using SliderDrag = UIEventListener::VectorDelegate;

namespace
{
// A 3D or a 2D collider, enabled or not.
bool HasAnyCollider(LudraEngine::Component* c)
{
    return c != nullptr &&
           (c->GetComponent<LudraEngine::Collider>() != nullptr || c->GetComponent<LudraEngine::Collider2D>() != nullptr);
}
}  // namespace

void UISlider::Ctor()
{
    UIProgressBar::Ctor();
    rawValue = 1.0f;
    // Starting as Upgraded makes Upgrade skip a new slider; only a stored Horizontal or Vertical
    // leads to the conversion.
    direction = Direction::Upgraded;
}

bool UISlider::get_isColliderEnabled()
{
    return UICamera::HasCollider(get_gameObject());
}

void UISlider::Upgrade()
{
    // Without this guard a second call would overwrite the current mValue with the old rawValue.
    if (direction == Direction::Upgraded)
        return;
    mValue = rawValue;
    if (foreground != nullptr)
        mFG = foreground->GetComponent<UIWidget>();
    // A vertical slider fills from the bottom unless inverted, the reverse of the scroll bar's
    // rule.
    if (direction == Direction::Horizontal)
        mFill = mInverted ? FillDirection::RightToLeft : FillDirection::LeftToRight;
    else
        mFill = mInverted ? FillDirection::TopToBottom : FillDirection::BottomToTop;
    direction = Direction::Upgraded;
}

void UISlider::ListenToForeground(GameObject* go)
{
    UIEventListener* fl = UIEventListener::Get(go);
    // Combine keeps handlers that others have put on the same listener; a plain assignment would
    // drop them.
    fl->onPress = SliderPress::Combine(fl->onPress, SliderPress::Bind<&UISlider::OnPressForeground>(this));
    fl->onDrag = SliderDrag::Combine(fl->onDrag, SliderDrag::Bind<&UISlider::OnDragForeground>(this));
}

// Without a collider on the background the slider listens on its own object.
void UISlider::OnStart()
{
    GameObject* bg = HasAnyCollider(mBG) ? mBG->get_gameObject() : get_gameObject();
    UIEventListener* bl = UIEventListener::Get(bg);
    bl->onPress = SliderPress::Combine(bl->onPress, SliderPress::Bind<&UISlider::OnPressBackground>(this));
    bl->onDrag = SliderDrag::Combine(bl->onDrag, SliderDrag::Bind<&UISlider::OnDragBackground>(this));
    // A thumb that is the foreground itself is left out here. UIScrollBar::OnStart hooks the
    // foreground, and a second hook would run each handler twice per event.
    if (HasAnyCollider(thumb) && (mFG == nullptr || !Same(thumb.Get(), mFG->get_cachedTransform())))
        ListenToForeground(thumb->get_gameObject());
}

bool UISlider::TakesTouch()
{
    if (UICamera::get_currentScheme() == UICamera::ControlScheme::Controller)
        return false;
    // Has to be set before the caller converts the position, so that the camera belongs to this
    // touch and not an earlier one.
    mCam = UICamera::currentCamera;
    return true;
}

void UISlider::OnPressBackground(GameObject*, bool isPressed)
{
    if (!TakesTouch())
        return;
    // Press and release both set the value, so onDragFinished listeners run after the final
    // position has been applied.
    set_value(ScreenToValue(UICamera::get_lastEventPosition()));
    if (!isPressed && onDragFinished != nullptr)
        onDragFinished->Invoke();
}

void UISlider::OnDragBackground(GameObject*, Vector2)
{
    if (TakesTouch())
        set_value(ScreenToValue(UICamera::get_lastEventPosition()));
}

// The grab offset keeps the value from jumping to the finger.
void UISlider::OnPressForeground(GameObject*, bool isPressed)
{
    if (!TakesTouch())
        return;
    // Example: value 0.5 with the finger at 0.45 stores an offset of 0.05, and a drag to 0.65 then
    // sets 0.7. Release changes neither the offset nor the value.
    if (isPressed)
        mOffset = mFG == nullptr ? 0.0f : get_value() - ScreenToValue(UICamera::get_lastEventPosition());
    else if (onDragFinished != nullptr)
        onDragFinished->Invoke();
}

void UISlider::OnDragForeground(GameObject*, Vector2)
{
    if (TakesTouch())
        set_value(mOffset + ScreenToValue(UICamera::get_lastEventPosition()));
}

void UISlider::OnPan(Vector2 delta)
{
    if (get_enabled() && get_isColliderEnabled())
        UIProgressBar::OnPan(delta);
}

void UIScrollBar::Ctor()
{
    UISlider::Ctor();
    mSize = 1.0f;
    mDir = Direction::Upgraded;
}

// Also keeps a stored size that is no number or out of range within 0 to 1.
void UIScrollBar::Upgrade()
{
    // Stands before the early return, so data that is already converted is clamped as well; a
    // stored 1.7 becomes 1.
    mSize = Mathf::Clamp01(Finite(mSize, 1.0f));
    if (mDir == Direction::Upgraded)
        return;
    // The value comes from mScroll here, not from the slider's rawValue, and the slider's own
    // conversion is not called.
    mValue = mScroll;
    if (mDir == Direction::Horizontal)
        mFill = mInverted ? FillDirection::RightToLeft : FillDirection::LeftToRight;
    else
        mFill = mInverted ? FillDirection::BottomToTop : FillDirection::TopToBottom;
    mDir = Direction::Upgraded;
}

void UIScrollBar::OnStart()
{
    UISlider::OnStart();
    // The slider's own object is left out because it may already carry the background handlers.
    // With both sets on one object, a press would move the value to the finger as well as take a
    // grab offset.
    if (mFG != nullptr && !Same(mFG->get_gameObject(), get_gameObject()) && HasAnyCollider(mFG))
    {
        ListenToForeground(mFG->get_gameObject());
        // ForceUpdate changes the region the bar covers, so the widget is asked to resize its box
        // collider.
        mFG->autoResizeBoxCollider = true;
    }
}

void UIScrollBar::set_barSize(float value)
{
    // Clamping before the comparison means that setting 1.5 on a full-size bar counts as no
    // change.
    const float size = Mathf::Clamp01(value);
    if (mSize == size)
        return;
    mSize = size;
    // An inactive bar stops after this and stays marked dirty; ForceUpdate clears the mark.
    mIsDirty = true;
    if (!WexoTools::GetActive(this))
        return;
    // The new size is already stored when listeners run. While current is set the notification is
    // skipped, but the bar is still redrawn.
    if (current == nullptr && onChange != nullptr)
        NotifyChange();
    ForceUpdate();
}

// The bar's centre follows the touch: the track's ends lie half a bar
// inside the background.
float UIScrollBar::LocalToValue(Vector2 localPos)
{
    if (mFG == nullptr)
        return UIProgressBar::LocalToValue(localPos);
    // Example: corners at x 0 and 200 with size 0.2 give h 0.1 and a track from 20 to 180, so a
    // touch at 100 yields 0.5. A touch at 0 yields -0.125, as nothing is clamped here.
    const float h = Mathf::Clamp01(mSize) * 0.5f;
    Kelto::Array<Vector3>* c = mFG->get_localCorners();
    float a = 0, b = 0, p = 0;
    if (get_isHorizontal())
    {
        a = Mathf::Lerp((*c)[0].x, (*c)[2].x, h);
        b = Mathf::Lerp((*c)[0].x, (*c)[2].x, 1.0f - h);
        p = localPos.x;
    }
    else
    {
        a = Mathf::Lerp((*c)[0].y, (*c)[1].y, h);
        b = Mathf::Lerp((*c)[3].y, (*c)[2].y, 1.0f - h);
        p = localPos.y;
    }
    const float d = b - a;
    // A full-size bar has h 0.5, both track ends meet and there is nowhere to slide, so the value
    // stays and a division by zero is avoided.
    if (d == 0.0f)
        return get_value();
    return get_isInverted() ? (b - p) / d : (p - a) / d;
}

void UIScrollBar::ForceUpdate()
{
    if (mFG == nullptr)
    {
        UIProgressBar::ForceUpdate();
        return;
    }
    mIsDirty = false;
    const float h = Mathf::Clamp01(mSize) * 0.5f;
    // Example: size 0.2 and value 1 give centre 0.9 and the region 0.8 to 1; inverted, the same
    // value is mirrored to 0 to 0.2.
    const float c = Mathf::Lerp(h, 1.0f - h, get_value());
    const float a = c - h;
    const float b = c + h;
    if (get_isHorizontal())
        mFG->set_drawRegion(get_isInverted() ? Vector4(1.0f - b, 0, 1.0f - a, 1) : Vector4(a, 0, b, 1));
    else
        mFG->set_drawRegion(get_isInverted() ? Vector4(0, 1.0f - b, 1, 1.0f - a) : Vector4(0, a, 1, b));
    if (thumb != nullptr)
    {
        // Read after set_drawRegion, so the thumb lands on the centre of the new region and not
        // the previous one.
        const Vector4 d = mFG->get_drawingDimensions();
        const Vector3 centre((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0);
        SetThumbPosition(mFG->get_cachedTransform()->TransformPoint(centre));
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UISlider)
KELTO_DEFINE(vask::widgets::UIScrollBar)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UISlider::Direction, ::Kelto::kGameAssembly, "vask.widgets", "UISlider/Direction")
KELTO_DEFINE_ENUM(UIScrollBar::Direction, ::Kelto::kGameAssembly, "vask.widgets", "UIScrollBar/Direction")
}
