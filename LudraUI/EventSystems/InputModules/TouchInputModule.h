// Touches as canvas pointers: one record per finger with press, click,
// drag, drop and enter and exit; no navigation and no scrolling. Where the
// device reports no touch support the left mouse button drives it as one
// simulated touch.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/EventSystems/InputModules/PointerInputModule.h"

namespace LudraEngine::EventSystems
{
class TouchInputModule : public PointerInputModule
{
    KELTO_SCRIPT_CLASS(PointerInputModule)
    KELTO_CLASS_OPTIONS(.Attribute(MenuEntry()))
public:
    KELTO_MEMBER(bool, m_AllowActivationOnStandalone, LUDRA_EVENT_STORED);

    KELTO_PROPERTY_DECL(bool, allowActivationOnStandalone, const { return m_AllowActivationOnStandalone; },
                        { m_AllowActivationOnStandalone = value; })

    KELTO_METHOD_DECL(bool, IsModuleSupported, ()) override;
    KELTO_METHOD_DECL(bool, ShouldActivateModule, ()) override;
    KELTO_METHOD_DECL(void, Process, ()) override;
    KELTO_METHOD_DECL(void, DeactivateModule, ()) override;
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;

    // One touch of the frame: sampled, pressed or released, then hover and
    // drag while it stays down; a lifted finger's record is forgotten.
    KELTO_METHOD_DECL(void, ProcessTouch, (LudraEngine::Touch touch));
    // The press cycle of one record: down, click counting and the potential
    // drag when pressed; up, click or drop, end-drag and exit when released.
    KELTO_METHOD_DECL(void, ProcessTouchPress, (PointerEventData * pointerEvent, bool pressed, bool released));

private:
    // True where the engine reports no touch support.
    static bool UseFakeInput();
    void FakeTouches();
    void ProcessTouchEvents();
    static System::Object* MenuEntry();
};
}  // namespace LudraEngine::EventSystems
