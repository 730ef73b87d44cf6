/*
 * Keeps a number within a range, shows it through the anchors of a fill and a handle, and changes
 * it by pointer or by directional moves. Pointer input becomes a position along the axis, then a
 * normalised value, and like the directional moves ends in Set, which clamps, rounds, stores,
 * redraws and notifies. UpdateCachedReferences finds the parents that the fill and handle move in,
 * and must run before UpdateVisuals whenever either rect changes. UpdateVisuals works from the
 * stored state alone, so it can be called at any time.
 */
#include "LudraUI/UI/Controls/Slider.h"

#include <cmath>

#include "LudraEngine/Mathf.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraUI/UI/Controls/AxisDirection.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"

namespace LudraEngine::UI
{
namespace
{
using LudraEngine::EventSystems::AxisEventData;
using LudraEngine::EventSystems::MoveDirection;
using LudraEngine::EventSystems::PointerEventData;

// The four anchor components (min x and y, max x and y).
constexpr int32_t kDrivenAnchors = 0xF00;

// The parent's rect transform, or `previous` for a transform without a parent.
LudraEngine::RectTransform* ContainerOf(LudraEngine::Transform* child, LudraEngine::RectTransform* previous)
{
    LudraEngine::Transform* parent = child->get_parent();
    // Keeping the earlier container means that a rect without a parent goes on with the one last
    // found.
    if (IsGone(parent))
        return previous;
    // Null when the parent has no rect transform; the drawing and dragging code then skips this
    // part.
    return parent->GetComponent<LudraEngine::RectTransform>();
}

float AlongAxis(LudraEngine::Vector2 v, Slider::Axis axis)
{
    return axis == Slider::Axis::Horizontal ? v.x : v.y;
}

void SetAlongAxis(LudraEngine::Vector2& v, Slider::Axis axis, float value)
{
    (axis == Slider::Axis::Horizontal ? v.x : v.y) = value;
}

// Halves away from zero, whatever the runtime's own rounding does.
float RoundHalfAway(float v)
{
    // 2.5 gives 3 and -2.5 gives -3, where rounding halves to even would give 2 and -2.
    return std::round(v);
}

}  // namespace

LudraEngine::RequireComponent* Slider::RequiredComponents()
{
    return RequireRectTransform();
}

System::Object* Slider::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Slider"), 34);
}

Slider::Axis Slider::GetAxis() const
{
    return static_cast<Axis>(AxisOf(static_cast<int32_t>(m_Direction)));
}

bool Slider::ReverseValue() const
{
    return IsReversed(static_cast<int32_t>(m_Direction));
}

void Slider::Ctor()
{
    Selectable::Ctor();
    m_Direction = Direction::LeftToRight;
    m_MinValue = 0;
    m_MaxValue = 1;
    m_WholeNumbers = false;
    m_Value = 1;
    // Set insists on a non-null event when it notifies, so one has to exist from the start;
    // OnAfterDeserialize fills the same gap after loading.
    m_OnValueChanged = Kelto::New<SliderEvent>();
    m_Offset = LudraEngine::Vector2(0, 0);
}

// Checks each field by itself and does not hold the value to the range; OnEnable does that through
// Set.
void Slider::OnAfterDeserialize()
{
    Selectable::OnAfterDeserialize();
    m_Direction = StoredEnumOrDefault(m_Direction, 4, Direction::LeftToRight, "Slider", "m_Direction");
    m_MinValue = StoredFiniteOr(m_MinValue, 0, "Slider", "m_MinValue");
    m_MaxValue = StoredFiniteOr(m_MaxValue, 1, "Slider", "m_MaxValue");
    m_Value = StoredFiniteOr(m_Value, 1, "Slider", "m_Value");
    if (m_OnValueChanged == nullptr)
        m_OnValueChanged = Kelto::New<SliderEvent>();
}

void Slider::set_fillRect(LudraEngine::RectTransform* value)
{
    if (!SetPropertyUtility::SetClass(m_FillRect, value))
        return;
    // The containers must be looked up first, because the redraw checks and uses them.
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::set_handleRect(LudraEngine::RectTransform* value)
{
    if (!SetPropertyUtility::SetClass(m_HandleRect, value))
        return;
    UpdateCachedReferences();
    UpdateVisuals();
}

// The value stays as it is; only its picture turns. At 0.25 the fill covers the first quarter left
// to right and the last quarter right to left.
void Slider::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

// A bound or value that is not finite is refused: it would reach the
// fill's and the handle's anchors through the normalised value.
void Slider::set_minValue(float value)
{
    if (std::isfinite(value) && SetPropertyUtility::SetStruct(m_MinValue, value))
        Reclamp();
}

void Slider::set_maxValue(float value)
{
    if (std::isfinite(value) && SetPropertyUtility::SetStruct(m_MaxValue, value))
        Reclamp();
}

void Slider::set_wholeNumbers(bool value)
{
    if (SetPropertyUtility::SetStruct(m_WholeNumbers, value))
        Reclamp();
}

// Set returns early when the value still fits, yet its place in the range may have moved: 5 is at
// 0.5 in 0 to 10 but at 0.25 in 0 to 20. Hence the redraw of its own.
void Slider::Reclamp()
{
    Set(m_Value, true);
    UpdateVisuals();
}

float Slider::get_value()
{
    // Rounded on reading too, since a loaded fraction sits in the field until Set has run.
    return m_WholeNumbers ? RoundHalfAway(m_Value) : m_Value;
}

float Slider::get_normalizedValue()
{
    // Equal bounds leave no length to divide by, so the slider counts as empty.
    if (LudraEngine::Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0;
    return LudraEngine::Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
}

void Slider::set_normalizedValue(float value)
{
    // Over a range of 10 to 20, 0.25 asks for the value 12.5.
    set_value(LudraEngine::Mathf::Lerp(m_MinValue, m_MaxValue, value));
}

void Slider::Set(float input, bool sendCallback)
{
    // An infinity is held to the range below; NaN passes every bound.
    if (std::isnan(input))
        return;
    // In a range of 0 to 10, 12.3 becomes 10 and minus infinity becomes 0.
    float v = input < m_MinValue ? m_MinValue : (input > m_MaxValue ? m_MaxValue : input);
    if (m_WholeNumbers)
        v = RoundHalfAway(v);
    // An unchanged value neither redraws nor notifies. It also ends the loop when a listener sets
    // the same value again.
    if (v == m_Value)
        return;
    m_Value = v;
    // Value and anchors are up to date before listeners run, so they see the new state in both.
    UpdateVisuals();
    if (sendCallback)
        Kelto::NotNull(m_OnValueChanged)->Invoke(v);
}

// The references come first, then the value is held to the range without notifying. The last
// redraw is needed because Set skips its own when the value already fits.
void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnDisable()
{
    // Gives up the hold on the driven anchors while the slider is off; OnEnable takes it again
    // through UpdateVisuals.
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::UpdateCachedReferences()
{
    if (!IsGone(m_FillRect))
    {
        m_FillTransform = m_FillRect->get_transform();
        m_FillImage = m_FillRect->GetComponent<Image>();
        m_FillContainerRect = ContainerOf(m_FillTransform, m_FillContainerRect);
    }
    else
    {
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (!IsGone(m_HandleRect))
    {
        m_HandleTransform = m_HandleRect->get_transform();
        m_HandleContainerRect = ContainerOf(m_HandleTransform, m_HandleContainerRect);
    }
    else
        m_HandleContainerRect = nullptr;
}

void Slider::UpdateVisuals()
{
    // Starts the list of driven rects anew on every pass, so a rect that was replaced or removed
    // does not stay on it.
    m_Tracker.Clear();
    const Axis axis = GetAxis();
    const float normalized = get_normalizedValue();
    if (!IsGone(m_FillContainerRect) && !IsGone(m_FillRect))
    {
        m_Tracker.Add(this, m_FillRect, static_cast<LudraEngine::DrivenTransformProperties>(kDrivenAnchors));
        LudraEngine::Vector2 anchorMin(0, 0);
        LudraEngine::Vector2 anchorMax(1, 1);
        // A filled image shows the value by its fill amount, so its rect keeps the full 0 to 1
        // anchors. Otherwise the rect is cut: at 0.25 the upper anchor becomes 0.25, or, reversed,
        // the lower one 0.75.
        if (!IsGone(m_FillImage) && m_FillImage->get_type() == Image::Type::Filled)
            m_FillImage->set_fillAmount(normalized);
        else if (ReverseValue())
            SetAlongAxis(anchorMin, axis, 1 - normalized);
        else
            SetAlongAxis(anchorMax, axis, normalized);
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (!IsGone(m_HandleContainerRect) && !IsGone(m_HandleRect))
    {
        m_Tracker.Add(this, m_HandleRect, static_cast<LudraEngine::DrivenTransformProperties>(kDrivenAnchors));
        LudraEngine::Vector2 anchorMin(0, 0);
        LudraEngine::Vector2 anchorMax(1, 1);
        // Both anchors get the same place along the axis, which pins the handle to a line there;
        // across the axis it spans the container. At 0.25 reversed that line is at 0.75.
        const float at = ReverseValue() ? 1 - normalized : normalized;
        SetAlongAxis(anchorMin, axis, at);
        SetAlongAxis(anchorMax, axis, at);
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(PointerEventData* eventData, LudraEngine::Camera* cam)
{
    // The handle's container is preferred as the track; a slider without a handle is dragged over
    // the fill's container.
    LudraEngine::RectTransform* clickRect = !IsGone(m_HandleContainerRect) ? m_HandleContainerRect : m_FillContainerRect;
    if (IsGone(clickRect))
        return;
    const Axis axis = GetAxis();
    const LudraEngine::Rect rect = clickRect->get_rect();
    const float length = AlongAxis(rect.get_size(), axis);
    // Written as a negation so that NaN is turned away along with zero and negative lengths,
    // before the division below.
    if (!(length > 0))
        return;
    LudraEngine::Vector2 local;
    if (!LudraEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->get_position(),
                                                                               cam, local))
        return;
    // The local point is measured from the pivot, so the low corner is taken off first. With a
    // rect from -100 to 100, a point at 50 and a grab offset of 10: (150 - 10) / 200 = 0.7, or 0.3
    // reversed.
    const LudraEngine::Vector2 fromLow(local.x - rect.get_position().x, local.y - rect.get_position().y);
    const float t = LudraEngine::Mathf::Clamp01((AlongAxis(fromLow, axis) - AlongAxis(m_Offset, axis)) / length);
    set_normalizedValue(ReverseValue() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDragAlongAxis(this, eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Drops the grab point of an earlier press; otherwise a press on the track would be shifted by
    // it.
    m_Offset = LudraEngine::Vector2(0, 0);
    if (!IsGone(m_HandleRect) && !IsGone(m_HandleContainerRect) &&
        LudraEngine::RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->get_position(),
                                                                        eventData->get_enterEventCamera()))
    {
        // Grabbing the handle keeps the value; drags keep the grab point.
        LudraEngine::Vector2 local;
        if (LudraEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                m_HandleRect, eventData->get_position(), eventData->get_pressEventCamera(), local))
            m_Offset = local;
        // Ends here so that the press does not move the value; a press beside the handle goes on
        // and jumps to the pointer.
        return;
    }
    UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnDrag(PointerEventData* eventData)
{
    if (MayDragAlongAxis(this, eventData))
        UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData* eventData)
{
    // Lets a drag start with the first movement, so small changes are not swallowed by a minimum
    // distance.
    Kelto::NotNull(eventData)->set_useDragThreshold(false);
}

void Slider::OnMove(AxisEventData* eventData)
{
    // A slider that cannot be used does not step its value, but the move still goes to the base
    // navigation.
    if (!IsActive() || !IsInteractable())
    {
        Selectable::OnMove(eventData);
        return;
    }
    const MoveDirection move = Kelto::NotNull(eventData)->get_moveDir();
    const int32_t sign = MoveSign(move, static_cast<int32_t>(GetAxis()), ReverseValue());
    // A neighbour found in that direction takes the move; the value steps only when there is none.
    // Set holds the step to the range, so at the upper end another step up changes nothing.
    if (sign != 0 && IsGone(FindForMove(this, move)))
        Set(get_value() + float(sign) * StepSize(), true);
    else
        Selectable::OnMove(eventData);
}

// The four overrides return null where the slider uses that axis for its value, which lets OnMove
// step instead of leaving. The last argument is the axis of the move: 0 for left and right, 1 for
// up and down.
Selectable* Slider::FindSelectableOnLeft()
{
    return FindsNothingAlong(this, static_cast<int32_t>(GetAxis()), 0) ? nullptr : Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight()
{
    return FindsNothingAlong(this, static_cast<int32_t>(GetAxis()), 0) ? nullptr : Selectable::FindSelectableOnRight();
}

Selectable* Slider::FindSelectableOnUp()
{
    return FindsNothingAlong(this, static_cast<int32_t>(GetAxis()), 1) ? nullptr : Selectable::FindSelectableOnUp();
}

Selectable* Slider::FindSelectableOnDown()
{
    return FindsNothingAlong(this, static_cast<int32_t>(GetAxis()), 1) ? nullptr : Selectable::FindSelectableOnDown();
}

void Slider::SetDirection(Direction newDirection, bool includeRectLayouts)
{
    // Saved before the setter overwrites it, because flipping the layout needs both the old and
    // the new direction.
    const Direction oldDirection = m_Direction;
    set_direction(newDirection);
    if (includeRectLayouts)
        FlipLayoutForDirection(get_transform()->GetComponent<LudraEngine::RectTransform>(),
                               static_cast<int32_t>(oldDirection), static_cast<int32_t>(m_Direction));
}

KELTO_DEFINE_ENUM(Slider::Direction, kKeltoAssembly, "LudraEngine.UI", "Slider/Direction")
KELTO_DEFINE_ENUM(Slider::Axis, kKeltoAssembly, "LudraEngine.UI", "Slider/Axis")
}  // namespace LudraEngine::UI

KELTO_DEFINE_IN(LudraEngine::UI::Slider::SliderEvent, LudraEngine::UI::kKeltoAssembly, "LudraEngine.UI",
                "Slider/SliderEvent")
KELTO_DEFINE(LudraEngine::UI::Slider)
