/*
 * Checks KeyNameForSdlKeycode against sample names from both its printable table and its named
 * list, and against codes that must give null.
 */
#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include "Platform/Native/UIKit/SdlKeys.h"

TEST(SdlKeys, KeycodesMapToTheEngineNames)
{
    // Letters, digits and the slash take the printable path; the other rows, space and delete
    // among them, take the list.
    const struct
    {
        SDL_Keycode keycode;
        const char* name;
    } table[] = {
        {SDLK_a, "a"}, {SDLK_z, "z"}, {SDLK_0, "0"}, {SDLK_SLASH, "/"}, {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"}, {SDLK_DELETE, "delete"}, {SDLK_KP_0, "[0]"},
        {SDLK_KP_ENTER, "enter"}, {SDLK_LEFT, "left"}, {SDLK_PAGEDOWN, "page down"}, {SDLK_F15, "f15"},
        {SDLK_LSHIFT, "left shift"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_LGUI, "left cmd"}, {SDLK_MODE, "alt gr"},
    };
    for (const auto& row : table)
    {
        const char* name = KeyNameForSdlKeycode(row.keycode);
        // Stops at the first missing name, and the message says which name was expected.
        ASSERT_NE(name, nullptr) << row.name;
        EXPECT_STREQ(name, row.name);
    }
    // Keys the engine has no name for, and codes that are no key at all.
    for (SDL_Keycode unnamed : {SDL_Keycode(SDLK_PERCENT), SDL_Keycode(SDLK_F16), SDL_Keycode(SDLK_AUDIONEXT),
                                SDL_Keycode(-1), SDL_Keycode(0), SDL_Keycode(31)})
        EXPECT_EQ(KeyNameForSdlKeycode(unnamed), nullptr) << unnamed;
}
