/*
 * Answers each clock property by binding an engine function under its full script signature and
 * calling it at once. No time value is kept on this side, so two reads are two engine calls. The
 * setter for the time scale passes its value on unchecked and leaves the range test to the engine.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Time.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
float Time::get_time()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Time::get_time()");
    return fn();
}
float Time::get_deltaTime()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Time::get_deltaTime()");
    return fn();
}
float Time::get_unscaledTime()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Time::get_unscaledTime()");
    return fn();
}
float Time::get_unscaledDeltaTime()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Time::get_unscaledDeltaTime()");
    return fn();
}
float Time::get_fixedDeltaTime()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Time::get_fixedDeltaTime()");
    return fn();
}
float Time::get_timeScale()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Time::get_timeScale()");
    return fn();
}
void Time::set_timeScale(float value)
{
    // The parameter type is part of the looked-up name, so the pointer type and the text have to
    // change together: float here is System.Single there.
    LUDRA_ICALL(fn, void (*)(float), "LudraEngine.Time::set_timeScale(System.Single)");
    fn(value);
}
int32_t Time::get_frameCount()
{
    LUDRA_ICALL(fn, int32_t (*)(), "LudraEngine.Time::get_frameCount()");
    return fn();
}
float Time::get_realtimeSinceStartup()
{
    LUDRA_ICALL(fn, float (*)(), "LudraEngine.Time::get_realtimeSinceStartup()");
    return fn();
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Time)
