// The input event GUI code sees: a handle on a native event record, the one
// the engine fills before each dispatch (the master event) or one of the
// script's own (PopEvent copies queued events into it).
#pragma once

#include "LudraEngine/KeyCode.h"
#include "LudraEngine/Vector2.h"

namespace LudraEngine
{
enum class EventType : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15,
    ContextClick = 16,
    mouseDown = 0,
    mouseUp = 1,
    mouseMove = 2,
    mouseDrag = 3,
    keyDown = 4,
    keyUp = 5,
    scrollWheel = 6,
    repaint = 7,
    layout = 8,
    dragUpdated = 9,
    dragPerform = 10,
    ignore = 11,
    used = 12,
};
KELTO_ENUM(EventType)

enum class EventModifiers : int32_t
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
};
KELTO_ENUM(EventModifiers)

class Event : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    // The native event, owned.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_STATIC_MEMBER(Event*, s_Current, .Flags(Kelto::kFieldPrivate));
    KELTO_STATIC_MEMBER(Event*, s_MasterEvent, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, Ctor, ()) { Init(); }
    KELTO_METHOD_DECL(void, Finalize, ()) override;

    KELTO_STATIC_PROPERTY_GET_DECL(Event*, current, { return s_Current; })
    // The stored type, unfiltered.
    KELTO_PROPERTY_GET_DECL(EventType, rawType, ;)
    // As controls see it (Ignore while the GUI is disabled, for example).
    KELTO_PROPERTY_GET_DECL(EventType, type, ;)
    // As that control sees it: pointer events outside the clip reach only
    // the hot control.
    KELTO_METHOD_DECL(EventType, GetTypeForControl, (int32_t controlID));
    // In the current clip's coordinates.
    KELTO_PROPERTY_GET_DECL(Vector2, mousePosition, ;)
    KELTO_PROPERTY_GET_DECL(EventModifiers, modifiers, ;)
    KELTO_PROPERTY_GET_DECL(char16_t, character, ;)
    KELTO_PROPERTY_GET_DECL(KeyCode, keyCode, ;)
    // "" when the event has none.
    KELTO_PROPERTY_GET_DECL(System::String*, commandName, ;)
    KELTO_PROPERTY_GET_DECL(bool, isKey, ;)
    KELTO_PROPERTY_GET_DECL(bool, isMouse, ;)
    // The type becomes Used.
    KELTO_METHOD_DECL(void, Use, ());
    // The next queued input event into outEvent; false when none is left.
    KELTO_METHOD_DECL(static bool, PopEvent, (Event * outEvent));

    // Before the engine dispatches to scripts: the one long-lived master
    // event becomes current, and the engine fills its record in place.
    KELTO_METHOD_DECL(static void, Internal_MakeMasterEventCurrent, ());
    KELTO_METHOD_DECL(static void, Internal_SetNativeEvent, (void* ptr));

    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) override;
    // Caps lock is ignored; mouse positions closer than 1e-5 match.
    KELTO_METHOD_DECL(bool, Equals, (System::Object * obj)) override;
    KELTO_METHOD_DECL(System::String*, ToString, ()) override;
    // "MouseDown" .. "ContextClick".
    static const char* NameOfType(EventType type);

private:
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(void, Cleanup, ());
    KELTO_METHOD_DECL(void, Internal_GetMousePosition, (Vector2 & value));
};
}  // namespace LudraEngine
