/*
 * Turns a stored 0..1 value into anchors for a handle inside its parent, and turns drags, held
 * presses and move events back into that value. Input ends in Set, which clamps, compares, redraws
 * through UpdateVisuals and invokes the event. Readers go through get_value, which snaps to the
 * steps, while m_Value keeps the unsnapped number. UpdateVisuals and the drag code depend on the
 * container cached by UpdateCachedReferences, so that has to run first whenever the handle
 * changes. Paging is a coroutine kept in check by a flag and a run number shared with the pointer
 * handlers.
 */
#include "LudraUI/UI/Controls/Scrollbar.h"

#include <cmath>

#include "LudraEngine/Mathf.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/UI/Controls/AxisDirection.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"

namespace LudraEngine::UI
{
namespace
{
using LudraEngine::Vector2;
using LudraEngine::RectTransformUtility;
using LudraEngine::EventSystems::MoveDirection;
using LudraEngine::EventSystems::IsLeftButton;

constexpr float kBarDefaultValue = 1.0f;
constexpr float kBarDefaultSize = 0.2f;
// Anchor min and max, both axes.
constexpr int32_t kHandleAnchors = 0xF00;
}  // namespace

System::Object* Scrollbar::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Scrollbar"), 32);
}

LudraEngine::RequireComponent* Scrollbar::RequiredComponents()
{
    return RequireRectTransform();
}

void Scrollbar::Ctor()
{
    Selectable::Ctor();
    m_Direction = Direction::LeftToRight;
    m_Value = kBarDefaultValue;
    m_Size = kBarDefaultSize;
    m_NumberOfSteps = 0;
    m_OnValueChanged = Kelto::New<ScrollEvent>();
}

void Scrollbar::OnAfterDeserialize()
{
    Selectable::OnAfterDeserialize();
    // The 4 is the count of Direction values and has to follow the enum if it grows.
    m_Direction = StoredEnumOrDefault(m_Direction, 4, Direction::LeftToRight, "Scrollbar", "m_Direction");
    // The finite test comes before the clamp, as NaN would pass through it. A stored 1.5 becomes
    // 1, but an infinity takes the default, which for the size is 0.2 and not 1.
    m_Value = LudraEngine::Mathf::Clamp01(StoredFiniteOr(m_Value, kBarDefaultValue, "Scrollbar", "m_Value"));
    m_Size = LudraEngine::Mathf::Clamp01(StoredFiniteOr(m_Size, kBarDefaultSize, "Scrollbar", "m_Size"));
    if (m_NumberOfSteps < 0)
        m_NumberOfSteps = 0;
    // Set insists on an event object when it reports, so a bar loaded without one gets an empty
    // one.
    if (m_OnValueChanged.Get() == nullptr)
        m_OnValueChanged = Kelto::New<ScrollEvent>();
}

void Scrollbar::set_handleRect(LudraEngine::RectTransform* value)
{
    if (!SetPropertyUtility::SetClass(m_HandleRect, value))
        return;
    // The container comes from the new handle's parent, and UpdateVisuals gives up without one, so
    // this goes first.
    UpdateCachedReferences();
    UpdateVisuals();
}

void Scrollbar::set_direction(Direction value)
{
    if (SetPropertyUtility::SetStruct(m_Direction, value))
        UpdateVisuals();
}

// Snaps on reading: with 5 steps a stored 0.6 gives round(2.4) / 4 = 0.5. Counts of 1 or less
// return early, which also keeps the division away from zero.
float Scrollbar::get_value()
{
    if (m_NumberOfSteps <= 1)
        return m_Value;
    const float last = float(m_NumberOfSteps - 1);
    return std::round(m_Value * last) / last;
}

void Scrollbar::set_size(float value)
{
    // NaN passes the clamp and would reach the handle's anchors.
    if (!std::isnan(value) && SetPropertyUtility::SetStruct(m_Size, LudraEngine::Mathf::Clamp01(value)))
        UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int32_t value)
{
    if (!SetPropertyUtility::SetStruct(m_NumberOfSteps, value))
        return;
    // Reports the new reading if the stored value lies off the new steps: 0.6 under 5 steps is
    // announced as 0.5, and m_Value stays 0.6.
    Set(m_Value, true);
    // Set returns early when the stored value is on a new step, yet the handle may have to move:
    // 0.25 reads 0.5 with 3 steps and 0.25 with 5.
    UpdateVisuals();
}

// The result also indexes the anchor vectors in UpdateVisuals, so Horizontal must stay 0 (x) and
// Vertical 1 (y).
Scrollbar::Axis Scrollbar::axis() const
{
    return static_cast<Axis>(AxisOf(int32_t(m_Direction)));
}

bool Scrollbar::reverseValue() const
{
    return IsReversed(int32_t(m_Direction));
}

// The distance between neighbouring positions, so one move lands on the next: 3 steps give 0.5, 11
// give 0.1. A continuous bar moves by 0.1.
float Scrollbar::get_stepSize()
{
    return m_NumberOfSteps > 1 ? 1.0f / float(m_NumberOfSteps - 1) : 0.1f;
}

void Scrollbar::Set(float input, bool sendCallback)
{
    // NaN has no place on the bar (it would reach the handle's anchors).
    if (std::isnan(input))
        return;
    const float previous = m_Value;
    // Stored before the comparison, so the clamped input is kept even when nothing is redrawn or
    // reported.
    m_Value = LudraEngine::Mathf::Clamp01(input);
    const float now = get_value();
    if (previous == now)
        return;
    UpdateVisuals();
    if (sendCallback)
        Kelto::NotNull(m_OnValueChanged.Get())->Invoke(now);
}

void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts)
{
    // Read before the setter overwrites it; the layout flip needs both the old and the new
    // direction.
    const Direction old = m_Direction;
    set_direction(direction);
    if (includeRectLayouts)
        FlipLayoutForDirection(GetComponent<LudraEngine::RectTransform>(), int32_t(old), int32_t(direction));
}

void Scrollbar::UpdateCachedReferences()
{
    m_ContainerRect = nullptr;
    if (IsGone(m_HandleRect))
        return;
    LudraEngine::Transform* parent = m_HandleRect->get_parent();
    if (!IsGone(parent))
        m_ContainerRect = parent->GetComponent<LudraEngine::RectTransform>();
}

void Scrollbar::UpdateVisuals()
{
    // Cleared ahead of the checks, so a bar that has lost its handle or container stops driving
    // the old anchors.
    m_Tracker.Clear();
    if (ContainerMissing() || IsGone(m_HandleRect))
        return;
    m_Tracker.Add(this, m_HandleRect, static_cast<LudraEngine::DrivenTransformProperties>(kHandleAnchors));
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    // The handle's low edge travels only the length the handle leaves free. Value 0.25 at size 0.2
    // gives 0.2, so the anchors are 0.2 to 0.4, or 0.6 to 0.8 on a reversed bar. The other axis
    // keeps 0 to 1 and fills the container.
    const float movement = get_value() * (1.0f - m_Size);
    const int32_t along = int32_t(axis());
    if (reverseValue())
    {
        anchorMin.set_Item(along, 1.0f - movement - m_Size);
        anchorMax.set_Item(along, 1.0f - movement);
    }
    else
    {
        anchorMin.set_Item(along, movement);
        anchorMax.set_Item(along, movement + m_Size);
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    Set(m_Value, false);
    // Needed after Set, which returns early for an unchanged value; OnDisable cleared the tracker,
    // and this claims the anchors again.
    UpdateVisuals();
}

void Scrollbar::OnDisable()
{
    // A switched-off bar hears no release, so its paging loop ends here.
    StopClickRepeat();
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::StopClickRepeat()
{
    // The loop sees the run number change at its next pass and ends
    // without paging (deactivation may already have ended it).
    isPointerDownAndNotDragging = false;
    // The flag alone can't end an older loop: OnPointerDown raises it again right after this call,
    // before that loop's next pass. The number tells the two apart.
    m_ClickRepeatRun = m_ClickRepeatRun + 1;
    m_PointerDownRepeat = nullptr;
}

bool Scrollbar::ContainerMissing()
{
    return IsGone(m_ContainerRect);
}

void Scrollbar::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDragAlongAxis(this, eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // One loop at a time: a second finger's press takes the paging over.
    StopClickRepeat();
    isPointerDownAndNotDragging = true;
    // The run number is read after StopClickRepeat has raised it, so this loop alone matches.
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(eventData, m_ClickRepeatRun).Get());
}

void Scrollbar::OnPointerUp(PointerEventData* eventData)
{
    Selectable::OnPointerUp(eventData);
    // The run number stays, so the loop still counts as current when it stops and clears
    // m_PointerDownRepeat itself.
    isPointerDownAndNotDragging = false;
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData* eventData)
{
    Kelto::NotNull(eventData)->set_useDragThreshold(false);
}

void Scrollbar::OnBeginDrag(PointerEventData* eventData)
{
    // Lowered before the checks, so paging ends even when the drag is refused.
    isPointerDownAndNotDragging = false;
    if (!MayDragAlongAxis(this, eventData) || ContainerMissing() || IsGone(m_HandleRect))
        return;
    // Stays zero when the press is outside the handle; dragging then centres the handle on the
    // pointer.
    m_Offset = Vector2{0.0f, 0.0f};
    LudraEngine::RectTransform* handle = m_HandleRect;
    Vector2 local{0.0f, 0.0f};
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData->get_position(),
                                                           eventData->get_enterEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData->get_position(),
                                                                 eventData->get_pressEventCamera(), local))
        m_Offset = local - handle->get_rect().get_center();
}

void Scrollbar::OnDrag(PointerEventData* eventData)
{
    if (MayDragAlongAxis(this, eventData) && !ContainerMissing())
        UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(PointerEventData* eventData)
{
    if (!IsLeftButton(eventData) || ContainerMissing() ||
        IsGone(m_HandleRect))
        return;
    LudraEngine::RectTransform* container = m_ContainerRect;
    Vector2 local{0.0f, 0.0f};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData->get_position(),
                                                                  eventData->get_pressEventCamera(), local))
        return;
    // Where the handle's low edge goes, the grab point kept under the pointer.
    const LudraEngine::Rect containerRect = container->get_rect();
    const Vector2 handleSize = m_HandleRect->get_rect().get_size();
    // Take a 200 long container starting at -100, a 40 long handle with no sizeDelta, grabbed 10
    // right of its centre. A pointer at 10 gives 10 - 10 + 100 - 20 = 80; of the 160 remaining at
    // size 0.2 that is 0.5. Results beyond the ends are left to the clamp in Set.
    const Vector2 corner =
        local - m_Offset - containerRect.get_position() - (handleSize - m_HandleRect->get_sizeDelta()) * 0.5f;
    const float parentSize = axis() == Axis::Horizontal ? containerRect.get_width() : containerRect.get_height();
    const float remaining = parentSize * (1.0f - m_Size);
    // At size 1 or in an empty container the handle has nowhere to go, and the divisions below
    // would be by zero.
    if (remaining <= 0.0f)
        return;
    switch (m_Direction)
    {
    case Direction::LeftToRight:
        Set(corner.x / remaining, true);
        break;
    case Direction::RightToLeft:
        Set(1.0f - corner.x / remaining, true);
        break;
    case Direction::BottomToTop:
        Set(corner.y / remaining, true);
        break;
    case Direction::TopToBottom:
        Set(1.0f - corner.y / remaining, true);
        break;
    }
}

Kelto::Enumerator Scrollbar::ClickRepeat(PointerEventData* eventData, int32_t run)
{
    // The press's own record, read again on every pass: the pointer may
    // have moved since.
    while (isPointerDownAndNotDragging && run == m_ClickRepeatRun)
    {
        // Fetched on each pass, since the handle can be replaced or destroyed between frames; the
        // loop then waits without paging.
        LudraEngine::RectTransform* handle = m_HandleRect;
        Vector2 local{0.0f, 0.0f};
        if (!IsGone(handle) &&
            !RectTransformUtility::RectangleContainsScreenPoint(handle, eventData->get_position(),
                                                                eventData->get_enterEventCamera()) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData->get_position(),
                                                                     eventData->get_pressEventCamera(), local))
        {
            // Judged against the handle's pivot; a reversed bar raises the
            // value on the low side.
            const bool lowSide = (axis() == Axis::Horizontal ? local.x : local.y) < 0.0f;
            // Equal flags raise the value: high side of a plain bar, or low side of a reversed
            // one. From 0 at size 0.2 the next page is 0.2, and Set stops the last one at 1 or 0.
            Set(lowSide != reverseValue() ? get_value() - m_Size : get_value() + m_Size, true);
        }
        // Outside the test above, so a pass that pages nothing still gives up the frame instead of
        // spinning.
        co_yield Kelto::New<LudraEngine::WaitForEndOfFrame>();
    }
    // The loop ends itself here; the handle no longer names a running loop
    // (a later press's loop keeps its own).
    if (run == m_ClickRepeatRun)
        m_PointerDownRepeat = nullptr;
}

void Scrollbar::OnMove(AxisEventData* eventData)
{
    const MoveDirection move = Kelto::NotNull(eventData)->get_moveDir();
    if (!IsActive() || !IsInteractable())
    {
        Selectable::OnMove(eventData);
        return;
    }
    const int32_t sign = MoveSign(move, int32_t(axis()), reverseValue());
    // A neighbour found in the move's direction wins over stepping. Otherwise a continuous
    // TopToBottom bar at 0.5 goes to 0.4 on Up, as its sign is reversed.
    if (sign != 0 && IsGone(FindForMove(this, move)))
        Set(get_value() + float(sign) * get_stepSize(), true);
    else
        Selectable::OnMove(eventData);
}

// The last argument is the axis searched, numbered as in Axis: 0 for left and right, 1 for up and
// down. A null result along the bar's own axis is what lets OnMove step the value.
Selectable* Scrollbar::FindSelectableOnLeft()
{
    return FindsNothingAlong(this, int32_t(axis()), 0) ? nullptr : Selectable::FindSelectableOnLeft();
}

Selectable* Scrollbar::FindSelectableOnRight()
{
    return FindsNothingAlong(this, int32_t(axis()), 0) ? nullptr : Selectable::FindSelectableOnRight();
}

Selectable* Scrollbar::FindSelectableOnUp()
{
    return FindsNothingAlong(this, int32_t(axis()), 1) ? nullptr : Selectable::FindSelectableOnUp();
}

Selectable* Scrollbar::FindSelectableOnDown()
{
    return FindsNothingAlong(this, int32_t(axis()), 1) ? nullptr : Selectable::FindSelectableOnDown();
}

KELTO_DEFINE_ENUM(Scrollbar::Direction, kKeltoAssembly, "LudraEngine.UI", "Scrollbar/Direction")
KELTO_DEFINE_ENUM(Scrollbar::Axis, kKeltoAssembly, "LudraEngine.UI", "Scrollbar/Axis")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::ScrollEvent)
KELTO_DEFINE(LudraEngine::UI::Scrollbar)
