// One immediate-mode GUI input event: a mouse, key, scroll or command event
// as the input manager queues it and the GUI dispatches it.
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Math/Vector2.h"

struct InputEvent
{
    enum Type : int32_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kDragUpdated = 9,
        kDragPerform = 10,
        kIgnore = 11,
        kUsed = 12,
        kValidateCommand = 13,
        kExecuteCommand = 14,
        kDragExited = 15,
        kContextClick = 16,
    };
    enum Modifiers : int32_t
    {
        kShift = 1,
        kControl = 2,
        kAlt = 4,
        kCommand = 8,
        kNumeric = 16,
        kCapsLock = 32,
        kFunctionKey = 64,
    };

    int32_t type = kIgnore;
    Vector2f mousePosition;  // GUI coordinates: pixels, origin at the top left
    Vector2f delta;
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;

    InputEvent() = default;
    // Copies duplicate the command text.
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    InputEvent(InputEvent&&) noexcept = default;
    InputEvent& operator=(InputEvent&&) noexcept = default;

    // Type Ignore, every other field zero, no command.
    void Init();
    // Null when the event carries no command.
    const char* GetCommandName() const { return m_CommandName.get(); }
    void SetCommandName(const char* name);

private:
    std::unique_ptr<char[]> m_CommandName;
};
