// Internal calls of LudraEngine.Time: the time manager's clocks narrowed to
// single precision. They live with the bridge, which sees both the script
// runtime and the engine's managers. Before the managers exist every clock
// reads 0 and the scale setter does nothing.
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"

namespace
{
// The manager is looked up on each call rather than kept, so the clock starts to work as soon as
// the manager exists. Single precision grows coarse as the time rises: from 131072 seconds, about
// 36 hours, neighbouring values are 1/64 second apart.
float Time_Get_Custom_PropTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetCurTime()) : 0.0f;
}
float Time_Get_Custom_PropDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}
float Time_Get_Custom_PropUnscaledTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetUnscaledTime()) : 0.0f;
}
float Time_Get_Custom_PropUnscaledDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetUnscaledDeltaTime()) : 0.0f;
}
float Time_Get_Custom_PropFixedDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
}
float Time_Get_Custom_PropTimeScale()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeScale() : 0.0f;
}
// The value is passed on as it comes, with no range check on this side.
void Time_Set_Custom_PropTimeScale(float value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetTimeScale(value);
}
int32_t Time_Get_Custom_PropFrameCount()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}
float Time_Get_Custom_PropRealtimeSinceStartup()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetRealtime()) : 0.0f;
}

// The function arrives as an untyped pointer, so the compiler cannot check it against the script
// declaration; a change of parameters or return type must be made on both sides.
void AddTimeCall(const char* name, const void* function)
{
    Kelto::AddInternalCall(name, function);
}
// A function pointer does not convert to const void* by itself, hence the cast; the macro is
// undefined again after the registration.
#define LUDRA_TIME_FN(F_) reinterpret_cast<const void*>(&F_)
}  // namespace

// The names must match the script side to the letter, with get_ and set_ before the property name.
// Only the time scale has a setter; the other clocks are read-only to scripts through this table.
void RegisterTimeInternalCalls()
{
    AddTimeCall("LudraEngine.Time::get_time", LUDRA_TIME_FN(Time_Get_Custom_PropTime));
    AddTimeCall("LudraEngine.Time::get_deltaTime", LUDRA_TIME_FN(Time_Get_Custom_PropDeltaTime));
    AddTimeCall("LudraEngine.Time::get_unscaledTime", LUDRA_TIME_FN(Time_Get_Custom_PropUnscaledTime));
    AddTimeCall("LudraEngine.Time::get_unscaledDeltaTime", LUDRA_TIME_FN(Time_Get_Custom_PropUnscaledDeltaTime));
    AddTimeCall("LudraEngine.Time::get_fixedDeltaTime", LUDRA_TIME_FN(Time_Get_Custom_PropFixedDeltaTime));
    AddTimeCall("LudraEngine.Time::get_timeScale", LUDRA_TIME_FN(Time_Get_Custom_PropTimeScale));
    AddTimeCall("LudraEngine.Time::set_timeScale", LUDRA_TIME_FN(Time_Set_Custom_PropTimeScale));
    AddTimeCall("LudraEngine.Time::get_frameCount", LUDRA_TIME_FN(Time_Get_Custom_PropFrameCount));
    AddTimeCall("LudraEngine.Time::get_realtimeSinceStartup",
                LUDRA_TIME_FN(Time_Get_Custom_PropRealtimeSinceStartup));
}
#undef LUDRA_TIME_FN
