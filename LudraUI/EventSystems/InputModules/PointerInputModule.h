// The shared part of the pointer-driven modules: one record per pointer
// (the three mouse buttons, or a finger), sampled and raycast once a frame,
// hover and drag delivery, and clearing the selection. The press cycle
// belongs to the concrete modules.
#pragma once

#include <cstdint>

#include "LudraEngine/Input.h"
#include "LudraUI/EventSystems/InputModules/BaseInputModule.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace LudraEngine::EventSystems
{
class PointerInputModule : public BaseInputModule
{
    KELTO_SCRIPT_CLASS(BaseInputModule)
public:
    using PointerMap = System::Collections::Generic::Dictionary<int32_t, PointerEventData*>;
    using InputButton = PointerEventData::InputButton;
    using FramePressState = PointerEventData::FramePressState;

    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;
    // Reserved: below the mouse identifiers, and fingers count from 0.
    static constexpr int32_t kFakeTouchesId = -4;
    // Presses of one object closer together than this count up.
    static constexpr float kDoubleClickSeconds = 0.3f;

    // One button's press state this frame and its record.
    class MouseButtonEventData : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(FramePressState, buttonState);
        KELTO_MEMBER(PointerEventData*, buttonData);
        KELTO_METHOD_DECL(bool, PressedThisFrame, ())
        {
            return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
        }
        KELTO_METHOD_DECL(bool, ReleasedThisFrame, ())
        {
            return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
        }
    };
    class ButtonState : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(InputButton, m_Button, .Flags(Kelto::kFieldPrivate));
        KELTO_MEMBER(MouseButtonEventData*, m_EventData, .Flags(Kelto::kFieldPrivate));
        KELTO_PROPERTY_DECL(InputButton, button, const { return m_Button; }, { m_Button = value; })
        KELTO_PROPERTY_DECL(MouseButtonEventData*, eventData, const { return m_EventData; }, { m_EventData = value; })
    };
    // The mouse buttons asked for so far, in order of first request.
    class MouseState : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        using ButtonList = System::Collections::Generic::List<ButtonState*>;
        KELTO_MEMBER(ButtonList*, m_TrackedButtons, .Flags(Kelto::kFieldPrivate));
        KELTO_METHOD_DECL(void, Ctor, ());
        KELTO_METHOD_DECL(bool, AnyPressesThisFrame, ());
        KELTO_METHOD_DECL(bool, AnyReleasesThisFrame, ());
        KELTO_METHOD_DECL(ButtonState*, GetButtonState, (InputButton button));
        KELTO_METHOD_DECL(void, SetButtonState, (InputButton button, FramePressState stateForMouseButton,
                                                 PointerEventData* data));
    };

    KELTO_MEMBER(PointerMap*, m_PointerData, .Flags(Kelto::kFieldFamily | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(MouseState*, m_MouseState, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The engine's mouse position at this frame's and the last frame's
    // module update.
    KELTO_MEMBER(LudraEngine::Vector2, m_LastMousePosition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector2, m_MousePosition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, UpdateModule, ()) override;
    // Activation itself is no movement.
    KELTO_METHOD_DECL(void, ActivateModule, ()) override;

    // The record of the pointer; `created` only when this call made it.
    KELTO_METHOD_DECL(bool, GetPointerData, (int32_t id, PointerEventData*& data, bool create));
    KELTO_METHOD_DECL(void, RemovePointerData, (PointerEventData * data));
    // The finger's record, sampled and raycast: a finger seen for the first
    // time is pressed with no movement, whatever its phase.
    KELTO_METHOD_DECL(PointerEventData*, GetTouchPointerEventData,
                      (LudraEngine::Touch input, bool& pressed, bool& released));
    KELTO_METHOD_DECL(static void, CopyFromTo, (PointerEventData * from, PointerEventData* to));
    KELTO_METHOD_DECL(static FramePressState, StateForMouseButton, (int32_t buttonId));
    // What a button's down and up of this frame make together.
    KELTO_METHOD_DECL(static FramePressState, PressStateOf, (bool down, bool up));
    // The three button records share one raycast of the frame.
    KELTO_METHOD_DECL(virtual MouseState*, GetMousePointerEventData, ());
    // Never creates a record.
    KELTO_METHOD_DECL(PointerEventData*, GetLastPointerEventData, (int32_t id));
    // Without the threshold, always; with it, once the distance reaches it.
    KELTO_METHOD_DECL(static bool, ShouldStartDrag,
                      (LudraEngine::Vector2 pressPos, LudraEngine::Vector2 currentPos, float threshold,
                       bool useDragThreshold));
    KELTO_METHOD_DECL(virtual void, ProcessMove, (PointerEventData * pointerEvent));
    // A drag that begins on another object than the pressed one ends the
    // press there, without a click.
    KELTO_METHOD_DECL(virtual void, ProcessDrag, (PointerEventData * pointerEvent));
    KELTO_METHOD_DECL(bool, IsPointerOverGameObject, (int32_t pointerId)) override;
    // Exits for every pointer, forgets them all, and clears the selection.
    KELTO_METHOD_DECL(void, ClearSelection, ());
    KELTO_METHOD_DECL(void, DeselectIfSelectionChanged,
                      (LudraEngine::GameObject * currentOverGo, BaseEventData* pointerEvent));
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

protected:
    // The engine's mouse position, x and y.
    static LudraEngine::Vector2 MousePosition();
    // Whether the mouse moved between the last two module updates.
    bool MouseMoved() const;
    // Whether this module may go on with the frame: a handler may have
    // disabled it or its event system, or made another module current, and
    // a module that was deactivated has dropped its records.
    bool StillCurrent();
    // Raycasts the record's position into its current hit, through the
    // module's scratch list.
    void RaycastInto(PointerEventData* data);
    // The press half of a pointer's cycle over `over`: the record's press
    // fields, the selection, pointer-down (an object that only handles
    // clicks still becomes the press object) with click counting, and the
    // potential drag. A touch, which has no hover before it lands, sends its
    // enters before the down (`enterFirst`).
    void ProcessPress(PointerEventData* pointerEvent, LudraEngine::GameObject* over, bool enterFirst);
    // The release half: up, then click on the press object's own click
    // handler or else drop, then end-drag. What stays hovered is the
    // concrete module's business.
    void ProcessRelease(PointerEventData* pointerEvent, LudraEngine::GameObject* over);
};
}  // namespace LudraEngine::EventSystems
