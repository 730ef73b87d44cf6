/*
 * Time comes from the engine unless a source has been set in its place, and a server time is
 * stored together with the real time at which it was set.
 */
#include "vask/zuv/ZuvClock.h"

#include "LudraEngine/Time.h"

namespace vask::zuv
{
float ZuvClock::RealTime()
{
    if (RealTimeSource* source = realTimeSource)
        return source->Invoke();
    return LudraEngine::Time::get_realtimeSinceStartup();
}

float ZuvClock::GetLocalTime()
{
    if (RealTimeSource* source = localTimeSource)
        return source->Invoke();
    return LudraEngine::Time::get_unscaledTime();
}

void ZuvClock::set_ServerStartTime(int64_t value)
{
    serverStartTime = value;
    // Read through RealTime, as in GetServerTime, so that both ends of the difference use the same
    // clock.
    startTime = RealTime();
}

System::DateTime ZuvClock::GetServerDateTime()
{
    return System::DateTime::FromUnixTimeMilliseconds(GetServerTime(), System::DateTimeKind::Local);
}
}  // namespace vask::zuv

KELTO_DEFINE(vask::zuv::ZuvClock)
