// What the controls that run along one axis share (the slider, the scroll
// bar): a direction value 0 to 3 (left to right, right to left, bottom to
// top, top to bottom) read as an axis and a reversal, the layout flips of a
// direction change, and how a move event steps the value along the axis.
#pragma once

#include <cstdint>

#include "LudraEngine/RectTransform.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/UI/Controls/Selectable.h"

namespace LudraEngine::UI
{
// 0 horizontal, 1 vertical.
inline int32_t AxisOf(int32_t direction)
{
    return direction > 1 ? 1 : 0;
}

// Right to left and top to bottom: the value grows toward the low end.
inline bool IsReversed(int32_t direction)
{
    return direction == 1 || direction == 3;
}

// The rectangles below `rect` flipped so that they follow the direction's
// change: their axes swapped when the axis changed, then mirrored on the
// new axis when the reversal changed.
inline void FlipLayoutForDirection(LudraEngine::RectTransform* rect, int32_t oldDirection, int32_t newDirection)
{
    if (AxisOf(newDirection) != AxisOf(oldDirection))
        LudraEngine::RectTransformUtility::FlipLayoutAxes(rect, true, true);
    if (IsReversed(newDirection) != IsReversed(oldDirection))
        LudraEngine::RectTransformUtility::FlipLayoutOnAxis(rect, AxisOf(newDirection), true, true);
}

// A press or drag of the left button on a control that is active and
// interactable moves its value.
inline bool MayDragAlongAxis(Selectable* control, LudraEngine::EventSystems::PointerEventData* eventData)
{
    return control->IsActive() && control->IsInteractable() && LudraEngine::EventSystems::IsLeftButton(eventData);
}

// +1 when the move raises the value, -1 when it lowers it, 0 for a move
// across the axis (or none), which navigates instead.
inline int32_t MoveSign(LudraEngine::EventSystems::MoveDirection move, int32_t axis, bool reversed)
{
    using LudraEngine::EventSystems::MoveDirection;
    int32_t sign = 0;
    if (axis == 0 && (move == MoveDirection::Left || move == MoveDirection::Right))
        sign = move == MoveDirection::Right ? 1 : -1;
    else if (axis == 1 && (move == MoveDirection::Up || move == MoveDirection::Down))
        sign = move == MoveDirection::Up ? 1 : -1;
    return reversed ? -sign : sign;
}

// The control's own finder for the move; null for none.
inline Selectable* FindForMove(Selectable* control, LudraEngine::EventSystems::MoveDirection move)
{
    using LudraEngine::EventSystems::MoveDirection;
    switch (move)
    {
        case MoveDirection::Left:
            return control->FindSelectableOnLeft();
        case MoveDirection::Right:
            return control->FindSelectableOnRight();
        case MoveDirection::Up:
            return control->FindSelectableOnUp();
        case MoveDirection::Down:
            return control->FindSelectableOnDown();
        default:
            return nullptr;
    }
}

// An automatic search along the control's own axis finds nothing, so that
// the move changes the value instead.
inline bool FindsNothingAlong(Selectable* control, int32_t axis, int32_t moveAxis)
{
    return axis == moveAxis && control->get_navigation().get_mode() == Navigation::Mode::Automatic;
}
}  // namespace LudraEngine::UI
