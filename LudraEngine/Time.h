// The engine's clock as game code reads it: every member goes to the time
// manager through an internal call.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Time : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Seconds of the current frame (the fixed step's inside the fixed loop), scaled.
    KELTO_METHOD_DECL(static float, get_time, ());
    KELTO_METHOD_DECL(static float, get_deltaTime, ());
    KELTO_METHOD_DECL(static float, get_unscaledTime, ());
    KELTO_METHOD_DECL(static float, get_unscaledDeltaTime, ());
    KELTO_METHOD_DECL(static float, get_fixedDeltaTime, ());
    KELTO_METHOD_DECL(static float, get_timeScale, ());
    // Outside 0 to 100 the engine logs an error and keeps the old scale.
    KELTO_METHOD_DECL(static void, set_timeScale, (float value));
    KELTO_METHOD_DECL(static int32_t, get_frameCount, ());
    // Read at the moment of the call: moves within a frame.
    KELTO_METHOD_DECL(static float, get_realtimeSinceStartup, ());
};
}  // namespace LudraEngine
