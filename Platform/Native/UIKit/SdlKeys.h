// The engine's key name of an SDL key code, or null for a key the engine
// has no name for.
#pragma once

#include <cstdint>

const char* KeyNameForSdlKeycode(int32_t keycode);
