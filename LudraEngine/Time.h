// The engine's clock as game code reads it: every member goes to the time
// manager through an internal call.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class Time : public System::Object
{
    KELTO_CLASS(Time, System::Object)
public:
    // Seconds of the current frame (the fixed step's inside the fixed loop), scaled.
    static float get_time();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static float get_fixedDeltaTime();
    static float get_timeScale();
    // Outside 0 to 100 the engine logs an error and keeps the old scale.
    static void set_timeScale(float value);
    static int32_t get_frameCount();
    // Read at the moment of the call: moves within a frame.
    static float get_realtimeSinceStartup();
};
}  // namespace LudraEngine
