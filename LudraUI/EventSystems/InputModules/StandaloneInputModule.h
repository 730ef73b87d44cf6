// The mouse and the keys as canvas events: an update to the selected
// object each frame, navigation (move, submit, cancel) from the input
// manager's virtual axes and buttons with a repeat for held directions, and
// the full cycle of the three mouse buttons. This platform reports no
// mouse, so the module is chosen only where it is allowed to run anyway.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/EventSystems/InputModules/PointerInputModule.h"

namespace LudraEngine::EventSystems
{
class StandaloneInputModule : public PointerInputModule
{
    KELTO_SCRIPT_CLASS(PointerInputModule)
    KELTO_CLASS_OPTIONS(.Attribute(MenuEntry()))
public:
    // Superseded: the module reads the mouse and the buttons together, so
    // the mode is always Mouse.
    enum class InputMode : int32_t
    {
        Mouse = 0,
        Buttons = 1,
    };

    KELTO_MEMBER(float, m_NextAction, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Names of the input manager's virtual axes and buttons.
    KELTO_MEMBER(System::String*, m_HorizontalAxis, LUDRA_EVENT_STORED);
    KELTO_MEMBER(System::String*, m_VerticalAxis, LUDRA_EVENT_STORED);
    KELTO_MEMBER(System::String*, m_SubmitButton, LUDRA_EVENT_STORED);
    KELTO_MEMBER(System::String*, m_CancelButton, LUDRA_EVENT_STORED);
    // Moves a second while a direction is held; 0 (or less) repeats never.
    KELTO_MEMBER(float, m_InputActionsPerSecond, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_AllowActivationOnMobileDevice, LUDRA_EVENT_STORED);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_GET_WITH_DECL(InputMode, inputMode, (.Attribute(ModeIsObsolete())), const { return InputMode::Mouse; })
    KELTO_PROPERTY_DECL(bool, allowActivationOnMobileDevice, const { return m_AllowActivationOnMobileDevice; },
                        { m_AllowActivationOnMobileDevice = value; })
    KELTO_PROPERTY_DECL(float, inputActionsPerSecond, const { return m_InputActionsPerSecond; },
                        { m_InputActionsPerSecond = value; })
    KELTO_PROPERTY_DECL(System::String*, horizontalAxis, const { return m_HorizontalAxis; },
                        { m_HorizontalAxis = value; })
    KELTO_PROPERTY_DECL(System::String*, verticalAxis, const { return m_VerticalAxis; }, { m_VerticalAxis = value; })
    KELTO_PROPERTY_DECL(System::String*, submitButton, const { return m_SubmitButton; }, { m_SubmitButton = value; })
    KELTO_PROPERTY_DECL(System::String*, cancelButton, const { return m_CancelButton; }, { m_CancelButton = value; })

    KELTO_METHOD_DECL(bool, IsModuleSupported, ()) override;
    KELTO_METHOD_DECL(bool, ShouldActivateModule, ()) override;
    KELTO_METHOD_DECL(void, ActivateModule, ()) override;
    KELTO_METHOD_DECL(void, DeactivateModule, ()) override;
    // Update-selected, then navigation unless that was used, then the mouse
    // whatever the keys did.
    KELTO_METHOD_DECL(void, Process, ()) override;

    // Each returns whether its record was used.
    KELTO_METHOD_DECL(bool, SendUpdateEventToSelectedObject, ());
    // Sends a move for any input that is not about 0, inside the dead zone
    // too (its direction is then None).
    KELTO_METHOD_DECL(bool, SendMoveEventToSelectedObject, ());
    // Submit, then cancel, both in one frame when both went down.
    KELTO_METHOD_DECL(bool, SendSubmitEventToSelectedObject, ());
    // A fresh press of either axis's button moves at once; a held one once
    // its repeat time has passed.
    KELTO_METHOD_DECL(bool, AllowMoveEventProcessing, (float time));
    // The raw axes, a fresh press of an axis's button counting as a full step.
    KELTO_METHOD_DECL(LudraEngine::Vector2, GetRawMoveVector, ());
    KELTO_METHOD_DECL(void, ProcessMouseEvent, ());
    // The mouse step runs only when a button changed or the pointer moved
    // or scrolled.
    KELTO_METHOD_DECL(static bool, UseMouse, (bool pressed, bool released, PointerEventData* pointerData));
    // One button's press cycle; a release re-enters what lies under it.
    KELTO_METHOD_DECL(void, ProcessMousePress, (MouseButtonEventData * data));

    // The note both the mode and its enumeration carry.
    static System::Object* ModeIsObsolete();

private:
    static System::Object* MenuEntry();
};
KELTO_ENUM(StandaloneInputModule::InputMode)
}  // namespace LudraEngine::EventSystems
