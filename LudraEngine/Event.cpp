/*
 * Forwards the script-side event's queries to the native event record through engine calls looked
 * up by signature text, and builds comparison, hashing and text on top of them. Key and mouse
 * tests, Equals, GetHashCode and ToString read the filtered type rather than the raw one, so their
 * answers change once an event is used or ignored. The current event and the master event are
 * static state shared by the whole class. The master event has to be constructed before its native
 * pointer is handed to the engine.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Event.h"

#include <cstdio>
#include <string>

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/ValueHash.h"

namespace LudraEngine
{
namespace
{
// Equals masks this bit out of both sides: modifiers 33 (Shift and CapsLock) become 1, the same as
// Shift alone.
constexpr int32_t kCapsLock = int32_t(EventModifiers::CapsLock);

}  // namespace

const char* Event::NameOfType(EventType type)
{
    // Indexed by the enum's numeric value, so the order here must follow EventType. The lower-case
    // aliases share those values and print the capitalised names.
    static const char* const kNames[] = {"MouseDown",   "MouseUp",     "MouseMove", "MouseDrag",       "KeyDown",
                                         "KeyUp",       "ScrollWheel", "Repaint",   "Layout",          "DragUpdated",
                                         "DragPerform", "Ignore",      "Used",      "ValidateCommand", "ExecuteCommand",
                                         "DragExited",  "ContextClick"};
    const int32_t index = int32_t(type);
    // Both ends are checked because the type arrives from native code as a plain integer: 16 gives
    // "ContextClick", while 17 and -1 give "Unknown".
    return index >= 0 && index < int32_t(sizeof kNames / sizeof kNames[0]) ? kNames[index] : "Unknown";
}

void Event::Finalize()
{
    FinalizeAfter(this, [this] { Cleanup(); });
}

void Event::Init()
{
    LUDRA_ICALL(fn, void (*)(Event*), "LudraEngine.Event::Init()");
    fn(this);
}

void Event::Cleanup()
{
    LUDRA_ICALL(fn, void (*)(Event*), "LudraEngine.Event::Cleanup()");
    fn(this);
}

EventType Event::get_rawType()
{
    LUDRA_ICALL(fn, EventType (*)(Event*), "LudraEngine.Event::get_rawType()");
    return fn(this);
}

EventType Event::get_type()
{
    LUDRA_ICALL(fn, EventType (*)(Event*), "LudraEngine.Event::get_type()");
    return fn(this);
}

EventType Event::GetTypeForControl(int32_t controlID)
{
    LUDRA_ICALL(fn, EventType (*)(Event*, int32_t), "LudraEngine.Event::GetTypeForControl(System.Int32)");
    return fn(this, controlID);
}

// The native side fills a reference instead of returning the vector, so this getter supplies the
// local it writes into.
Vector2 Event::get_mousePosition()
{
    Vector2 value;
    Internal_GetMousePosition(value);
    return value;
}

void Event::Internal_GetMousePosition(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(Event*, Vector2&), "LudraEngine.Event::Internal_GetMousePosition(LudraEngine.Vector2&)");
    fn(this, value);
}

EventModifiers Event::get_modifiers()
{
    LUDRA_ICALL(fn, EventModifiers (*)(Event*), "LudraEngine.Event::get_modifiers()");
    return fn(this);
}

char16_t Event::get_character()
{
    LUDRA_ICALL(fn, char16_t (*)(Event*), "LudraEngine.Event::get_character()");
    return fn(this);
}

KeyCode Event::get_keyCode()
{
    LUDRA_ICALL(fn, KeyCode (*)(Event*), "LudraEngine.Event::get_keyCode()");
    return fn(this);
}

System::String* Event::get_commandName()
{
    LUDRA_ICALL(fn, System::String* (*)(Event*), "LudraEngine.Event::get_commandName()");
    return fn(this);
}

bool Event::get_isKey()
{
    // Goes through the filtered type, so a key event that has been used answers false here.
    const EventType type = get_type();
    return type == EventType::KeyDown || type == EventType::KeyUp;
}

bool Event::get_isMouse()
{
    // Relies on the enum order: MouseDown to MouseDrag are 0 to 3 and KeyDown is 4. ScrollWheel
    // (6) and ContextClick (16) therefore do not count as mouse events.
    return int32_t(get_type()) < int32_t(EventType::KeyDown);
}

void Event::Use()
{
    LUDRA_ICALL(fn, void (*)(Event*), "LudraEngine.Event::Use()");
    fn(this);
}

bool Event::PopEvent(Event* outEvent)
{
    LUDRA_ICALL(fn, bool (*)(Event*), "LudraEngine.Event::PopEvent(LudraEngine.Event)");
    return fn(outEvent);
}

void Event::Internal_MakeMasterEventCurrent()
{
    // Made on first use and then kept, so the same object becomes current on each call.
    if (s_MasterEvent == nullptr)
        s_MasterEvent = Kelto::New<Event>();
    s_Current = s_MasterEvent;
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

void Event::Internal_SetNativeEvent(void* ptr)
{
    LUDRA_ICALL(fn, void (*)(void*), "LudraEngine.Event::Internal_SetNativeEvent(System.IntPtr)");
    fn(ptr);
}

int32_t Event::GetHashCode()
{
    int32_t value = 1;
    if (get_isKey())
        value = int32_t(uint16_t(get_keyCode()));
    if (get_isMouse())
    {
        const Vector2 position = get_mousePosition();
        // Shifting y before the exclusive or keeps the mix from being symmetric; otherwise (3, 5)
        // and (5, 3) would hash alike and x equal to y would cancel to 0.
        value = value::Hash(position.x) ^ value::Shl(value::Hash(position.y), 2);
    }
    return value * 37 | int32_t(get_modifiers());
}

bool Event::Equals(System::Object* obj)
{
    if (obj == nullptr)
        return false;
    if (obj == this)
        return true;
    // Exact class match, which also makes the cast below valid.
    if (obj->GetKeltoClass() != GetKeltoClass())
        return false;
    auto* other = static_cast<Event*>(obj);
    if (get_type() != other->get_type() ||
        (int32_t(get_modifiers()) & ~kCapsLock) != (int32_t(other->get_modifiers()) & ~kCapsLock))
        return false;
    if (get_isKey())
        return get_keyCode() == other->get_keyCode();
    if (get_isMouse())
    {
        const Vector2 a = get_mousePosition();
        const Vector2 b = other->get_mousePosition();
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        // Compares the squared distance and so needs no root: offsets of 3e-6 and 4e-6 give
        // 2.5e-11, which is below the limit and matches.
        return dx * dx + dy * dy < 9.9999994E-11f;
    }
    return false;
}

System::String* Event::ToString()
{
    char text[256];
    const EventType type = get_type();
    const int modifiers = int(get_modifiers());
    if (get_isKey())
    {
        // A key event without a character leaves that field out instead of printing Character:0.
        if (get_character() != 0)
            std::snprintf(text, sizeof text, "Event:%s   Character:%d   Modifiers:%d   KeyCode:%d", NameOfType(type),
                          int(get_character()), modifiers, int(get_keyCode()));
        else
            std::snprintf(text, sizeof text, "Event:%s   Modifiers:%d   KeyCode:%d", NameOfType(type), modifiers,
                          int(get_keyCode()));
    }
    else if (get_isMouse())
    {
        const Vector2 position = get_mousePosition();
        std::snprintf(text, sizeof text, "Event:%s   Position:(%.1f, %.1f)   Modifiers:%d", NameOfType(type),
                      double(position.x), double(position.y), modifiers);
    }
    else if (type == EventType::ExecuteCommand || type == EventType::ValidateCommand)
        std::snprintf(text, sizeof text, "Event:%s  \"%s\"", NameOfType(type), get_commandName()->ToUTF8().c_str());
    else
        std::snprintf(text, sizeof text, "Event:%s", NameOfType(type));
    // The text was cut to the 256-byte buffer if a long command name overran it; snprintf still
    // terminates it.
    return System::String::FromUTF8(text);
}

KELTO_DEFINE_ENUM(EventType, "LudraEngine.dll", "LudraEngine", "EventType")
KELTO_DEFINE_ENUM(EventModifiers, "LudraEngine.dll", "LudraEngine", "EventModifiers")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Event)
