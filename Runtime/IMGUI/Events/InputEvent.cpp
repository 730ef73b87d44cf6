/*
 * Copies events with their own command text, and resets them by assigning a default-constructed
 * event.
 */
#include "Runtime/IMGUI/Events/InputEvent.h"

#include <cstring>

InputEvent::InputEvent(const InputEvent& other)
{
    *this = other;
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    // Without this check SetCommandName would free the very buffer it is about to copy from.
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    SetCommandName(other.GetCommandName());
    return *this;
}

void InputEvent::Init()
{
    *this = InputEvent();
}

void InputEvent::SetCommandName(const char* name)
{
    if (name == nullptr)
    {
        m_CommandName.reset();
        return;
    }
    // The extra byte holds the terminator: "Copy" takes five.
    const size_t size = std::strlen(name) + 1;
    m_CommandName = std::make_unique<char[]>(size);
    std::memcpy(m_CommandName.get(), name, size);
}
