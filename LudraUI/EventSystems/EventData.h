// The records the event system hands to handlers: plain events (selection,
// update, submit, cancel), navigation moves and everything a pointer does.
// Input modules own and reuse them; handlers read them and may mark them
// used.
#pragma once

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "LudraUI/EventSystems/RaycastResult.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine
{
// Only pointers to these types appear in this header, so declaring them is enough and their
// headers are included in the source file.
class Camera;
}

namespace LudraEngine::EventSystems
{
class BaseInputModule;
class EventSystem;

// None is 4, not 0, so a zeroed value reads as Left; the AxisEventData constructor sets None for
// that reason to matter nowhere.
enum class MoveDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4,
};
KELTO_ENUM(MoveDirection)

class BaseEventData : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The current input module and the selected object are fetched through this pointer without a
    // null check, so a record made without an event system cannot answer for them.
    KELTO_MEMBER(EventSystem*, m_EventSystem, .Flags(Kelto::kFieldPrivate));
    // A mark for whoever reads the record; setting it stops nothing by itself.
    KELTO_MEMBER(bool, m_Used, .Flags(Kelto::kFieldPrivate));

    // Stores the owner and leaves the used mark alone; clearing that is the job of Reset.
    KELTO_METHOD_DECL(void, Ctor, (EventSystem * eventSystem)) { m_EventSystem = eventSystem; }
    // Clears the used mark only. A reused pointer or move record keeps its other values, which
    // have to be set again separately.
    KELTO_METHOD_DECL(void, Reset, ()) { m_Used = false; }
    KELTO_METHOD_DECL(void, Use, ()) { m_Used = true; }
    KELTO_PROPERTY_GET_DECL(bool, used, const { return m_Used; })
    KELTO_PROPERTY_GET_DECL(BaseInputModule*, currentInputModule, ;)
    // Setting it changes the owner's selection with this record as the
    // selection events' data.
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, selectedObject, ;, ;)
};

// The vector and the direction are stored independently: setting one does not derive the other, so
// whoever fills the record must keep them in agreement.
class AxisEventData : public BaseEventData
{
    KELTO_SCRIPT_CLASS(BaseEventData)
public:
    KELTO_MEMBER(LudraEngine::Vector2, m_MoveVector, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(MoveDirection, m_MoveDir, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, (EventSystem * eventSystem))
    {
        BaseEventData::Ctor(eventSystem);
        // Without this a new record would hold the zero value, which is Left.
        m_MoveDir = MoveDirection::None;
    }
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, moveVector, const { return m_MoveVector; }, { m_MoveVector = value; })
    KELTO_PROPERTY_DECL(MoveDirection, moveDir, const { return m_MoveDir; }, { m_MoveDir = value; })
};

// The state of one pointer (a mouse button or a finger) across frames.
class PointerEventData : public BaseEventData
{
    KELTO_SCRIPT_CLASS(BaseEventData)
public:
    // Left is 0 and is also what the PointerEventData constructor assigns.
    enum class InputButton : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
    };
    // Describes what happened to a button within one frame, not whether it is held.
    enum class FramePressState : int32_t
    {
        Pressed = 0,
        Released = 1,
        // Needed because a press and its release can both fall in one frame, which neither single
        // value could express.
        PressedAndReleased = 2,
        // The value is 3, so a zeroed state reads as Pressed; code that means no change has to say
        // so.
        NotChanged = 3,
    };

    // Change it through pointerPress: writing the field directly would skip the update of
    // m_LastPress.
    KELTO_MEMBER(LudraEngine::GameObject*, m_PointerPress, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, m_PointerEnter, .Flags(Kelto::kFieldPrivate));
    // Filled by the pointerPress setter with the object being replaced, and it can also be set
    // directly.
    KELTO_MEMBER(LudraEngine::GameObject*, m_LastPress, .Flags(Kelto::kFieldPrivate));
    // Kept apart from m_PointerPress: setting either one does not touch the other, and this one
    // keeps no previous value.
    KELTO_MEMBER(LudraEngine::GameObject*, m_RawPointerPress, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, m_PointerDrag, .Flags(Kelto::kFieldPrivate));
    // The source of enterEventCamera, so replacing this hit can change the camera that is
    // returned.
    KELTO_MEMBER(RaycastResult, m_PointerCurrentRaycast, .Flags(Kelto::kFieldPrivate));
    // Separate from the current hit, so pressEventCamera keeps answering for the press after the
    // pointer has moved over something else.
    KELTO_MEMBER(RaycastResult, m_PointerPressRaycast, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_EligibleForClick, .Flags(Kelto::kFieldPrivate));
    // Starts at -1 and stays there until an owner assigns an id.
    KELTO_MEMBER(int32_t, m_PointerId, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector2, m_Position, .Flags(Kelto::kFieldPrivate));
    // IsPointerMoving tests this value and not the position, so it must be set to zero when the
    // pointer rests.
    KELTO_MEMBER(LudraEngine::Vector2, m_Delta, .Flags(Kelto::kFieldPrivate));
    // Stored apart from m_Position, which lets a reader compare the two to see how far the pointer
    // has travelled since the press.
    KELTO_MEMBER(LudraEngine::Vector2, m_PressPosition, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector3, m_WorldPosition, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector3, m_WorldNormal, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_ClickTime, .Flags(Kelto::kFieldPrivate));
    // Nothing in this class counts clicks; the number and m_ClickTime are whatever was last
    // assigned.
    KELTO_MEMBER(int32_t, m_ClickCount, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector2, m_ScrollDelta, .Flags(Kelto::kFieldPrivate));
    // True from the constructor on, so leaving the threshold out takes an explicit change.
    KELTO_MEMBER(bool, m_UseDragThreshold, .Flags(Kelto::kFieldPrivate));
    // Plain state set from outside; assigning m_PointerDrag does not turn it on.
    KELTO_MEMBER(bool, m_Dragging, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(InputButton, m_Button, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, (EventSystem * eventSystem));

    // Setting another object moves the previous one to lastPress; setting
    // the same one again leaves lastPress alone.
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, pointerPress, const { return m_PointerPress; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, pointerEnter, const { return m_PointerEnter; }, { m_PointerEnter = value; })
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, lastPress, const { return m_LastPress; }, { m_LastPress = value; })
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, rawPointerPress, const { return m_RawPointerPress; },
                        { m_RawPointerPress = value; })
    KELTO_PROPERTY_DECL(LudraEngine::GameObject*, pointerDrag, const { return m_PointerDrag; }, { m_PointerDrag = value; })
    KELTO_PROPERTY_DECL(RaycastResult, pointerCurrentRaycast, const { return m_PointerCurrentRaycast; },
                        { m_PointerCurrentRaycast = value; })
    KELTO_PROPERTY_DECL(RaycastResult, pointerPressRaycast, const { return m_PointerPressRaycast; },
                        { m_PointerPressRaycast = value; })
    KELTO_PROPERTY_DECL(bool, eligibleForClick, const { return m_EligibleForClick; }, { m_EligibleForClick = value; })
    KELTO_PROPERTY_DECL(int32_t, pointerId, const { return m_PointerId; }, { m_PointerId = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, position, const { return m_Position; }, { m_Position = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, delta, const { return m_Delta; }, { m_Delta = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, pressPosition, const { return m_PressPosition; }, { m_PressPosition = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector3, worldPosition, const { return m_WorldPosition; }, { m_WorldPosition = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector3, worldNormal, const { return m_WorldNormal; }, { m_WorldNormal = value; })
    KELTO_PROPERTY_DECL(float, clickTime, const { return m_ClickTime; }, { m_ClickTime = value; })
    KELTO_PROPERTY_DECL(int32_t, clickCount, const { return m_ClickCount; }, { m_ClickCount = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, scrollDelta, const { return m_ScrollDelta; }, { m_ScrollDelta = value; })
    KELTO_PROPERTY_DECL(bool, useDragThreshold, const { return m_UseDragThreshold; }, { m_UseDragThreshold = value; })
    KELTO_PROPERTY_DECL(bool, dragging, const { return m_Dragging; }, { m_Dragging = value; })
    KELTO_PROPERTY_DECL(InputButton, button, const { return m_Button; }, { m_Button = value; })

    // The event camera of the current hit's (or the press hit's) raycaster;
    // null when that raycaster is null or destroyed.
    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, enterEventCamera, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, pressEventCamera, ;)
    KELTO_METHOD_DECL(bool, IsPointerMoving, ()) { return m_Delta.get_sqrMagnitude() > 0; }
    // The squared length is enough for a test against zero and ignores the sign: a delta of (0,
    // -1) gives 1 and counts as scrolling.
    KELTO_METHOD_DECL(bool, IsScrolling, ()) { return m_ScrollDelta.get_sqrMagnitude() > 0; }
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
};
KELTO_ENUM(PointerEventData::InputButton)
KELTO_ENUM(PointerEventData::FramePressState)

// The left mouse button's event (a finger's is one): the only one that
// presses, clicks and drags the controls. Null raises.
inline bool IsLeftButton(PointerEventData* eventData)
{
    // A newly constructed record passes this test, since its button starts as Left.
    return Kelto::NotNull(eventData)->get_button() == PointerEventData::InputButton::Left;
}
}  // namespace LudraEngine::EventSystems
