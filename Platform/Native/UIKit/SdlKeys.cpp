/*
 * Turns SDL key codes into the engine's key names in two steps. Codes of printable characters
 * index a table built once at start-up; other codes are searched for in a fixed list. Both hand
 * out pointers to static storage, so callers neither free nor copy the names.
 */
#include "Platform/Native/UIKit/SdlKeys.h"

#include <SDL2/SDL_keycode.h>

namespace
{
struct NamedKey
{
    SDL_Keycode keycode;
    const char* name;
};

// Space (32) and delete (127) belong here because they lie just outside the printable range that
// KeyNameForSdlKeycode checks first.
constexpr NamedKey kNamedKeys[] = {
    {SDLK_BACKSPACE, "backspace"}, {SDLK_TAB, "tab"}, {SDLK_CLEAR, "clear"}, {SDLK_RETURN, "return"},
    {SDLK_PAUSE, "pause"}, {SDLK_ESCAPE, "escape"}, {SDLK_SPACE, "space"}, {SDLK_DELETE, "delete"},
    {SDLK_KP_0, "[0]"}, {SDLK_KP_1, "[1]"}, {SDLK_KP_2, "[2]"}, {SDLK_KP_3, "[3]"}, {SDLK_KP_4, "[4]"},
    {SDLK_KP_5, "[5]"}, {SDLK_KP_6, "[6]"}, {SDLK_KP_7, "[7]"}, {SDLK_KP_8, "[8]"}, {SDLK_KP_9, "[9]"},
    {SDLK_KP_PERIOD, "[.]"}, {SDLK_KP_DIVIDE, "[/]"}, {SDLK_KP_MULTIPLY, "[*]"}, {SDLK_KP_MINUS, "[-]"},
    {SDLK_KP_PLUS, "[+]"}, {SDLK_KP_ENTER, "enter"}, {SDLK_KP_EQUALS, "equals"}, {SDLK_UP, "up"},
    {SDLK_DOWN, "down"}, {SDLK_RIGHT, "right"}, {SDLK_LEFT, "left"}, {SDLK_INSERT, "insert"},
    {SDLK_HOME, "home"}, {SDLK_END, "end"}, {SDLK_PAGEUP, "page up"}, {SDLK_PAGEDOWN, "page down"},
    {SDLK_F1, "f1"}, {SDLK_F2, "f2"}, {SDLK_F3, "f3"}, {SDLK_F4, "f4"}, {SDLK_F5, "f5"}, {SDLK_F6, "f6"},
    {SDLK_F7, "f7"}, {SDLK_F8, "f8"}, {SDLK_F9, "f9"}, {SDLK_F10, "f10"}, {SDLK_F11, "f11"},
    {SDLK_F12, "f12"}, {SDLK_F13, "f13"}, {SDLK_F14, "f14"}, {SDLK_F15, "f15"},
    {SDLK_NUMLOCKCLEAR, "numlock"}, {SDLK_CAPSLOCK, "caps lock"}, {SDLK_SCROLLLOCK, "scroll lock"},
    {SDLK_RSHIFT, "right shift"}, {SDLK_LSHIFT, "left shift"}, {SDLK_RCTRL, "right ctrl"},
    {SDLK_LCTRL, "left ctrl"}, {SDLK_RALT, "right alt"}, {SDLK_LALT, "left alt"}, {SDLK_RGUI, "right cmd"},
    {SDLK_LGUI, "left cmd"}, {SDLK_MODE, "alt gr"}, {SDLK_HELP, "help"}, {SDLK_PRINTSCREEN, "print screen"},
    {SDLK_SYSREQ, "sys req"}, {SDLK_MENU, "menu"}, {SDLK_POWER, "power"}, {SDLK_UNDO, "undo"},
};

// One-character names of the printable keys the engine names.
struct PrintableNames
{
    // One character and its terminating zero; an entry left all zero means no name.
    char names[128][2] = {};
    PrintableNames()
    {
        for (int c = 33; c < 127; ++c)
        {
            // Leaves out the percent sign (37), the capitals (65 to 90) and 123 to 126. So 97
            // gives "a", while 65 stays empty.
            const bool named = (c <= 64 && c != 37) || (c >= 91 && c <= 122);
            if (named)
                names[c][0] = char(c);
        }
    }
};
const PrintableNames kPrintable;
}  // namespace

const char* KeyNameForSdlKeycode(int32_t keycode)
{
    // Printable codes are settled here and never reach the list. The bounds also keep negative
    // codes out of the array index.
    if (keycode > 32 && keycode < 127)
        return kPrintable.names[keycode][0] != '\0' ? kPrintable.names[keycode] : nullptr;
    for (const NamedKey& key : kNamedKeys)
    {
        if (key.keycode == keycode)
            return key.name;
    }
    return nullptr;
}
