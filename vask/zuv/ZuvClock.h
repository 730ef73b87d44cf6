// The server's clock on the client: the login reply gives the server time,
// and from then on it advances with the engine's real-time clock in whole
// seconds, whatever the time scale or pauses of game time.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/DateTime.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::zuv
{
class ZuvClock : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using RealTimeSource = Kelto::Delegate<float()>;

    KELTO_METHOD_DECL(static int64_t, get_ServerStartTime, ()) { return serverStartTime; }
    // Also records the engine's real time of this moment.
    KELTO_METHOD_DECL(static void, set_ServerStartTime, (int64_t value));
    // Milliseconds since 1970-01-01 00:00 UTC, in steps of 1000. Inline:
    // every per-second count-down reads it each second.
    KELTO_METHOD_DECL(static int64_t, GetServerTime, ())
    {
        const float elapsed = RealTime() - startTime;
        // Whole seconds, truncated toward zero.
        return serverStartTime + static_cast<int64_t>(elapsed) * 1000;
    }
    // The engine's real time since start-up, in seconds.
    KELTO_METHOD_DECL(static float, GetRealTime, ()) { return RealTime(); }
    // The same moment as a date and time of the device's time zone.
    KELTO_METHOD_DECL(static System::DateTime, GetServerDateTime, ());

    // Where the real time comes from: Time.realtimeSinceStartup unless a
    // test drives a clock of its own (none restores the engine's).
    static void SetRealTimeSource(RealTimeSource* source) { realTimeSource = source; }

    // The client's own clock: seconds of unscaled engine time
    // (Time.unscaledTime), which the connection stamps its requests, attempts
    // and received data with. Tests drive it like the real time.
    KELTO_METHOD_DECL(static float, GetLocalTime, ());
    static void SetLocalTimeSource(RealTimeSource* source) { localTimeSource = source; }

    KELTO_STATIC_MEMBER(int64_t, serverStartTime);
    KELTO_STATIC_MEMBER(float, startTime);
    KELTO_STATIC_MEMBER(RealTimeSource*, realTimeSource);
    KELTO_STATIC_MEMBER(RealTimeSource*, localTimeSource);

private:
    static float RealTime();
};
}  // namespace vask::zuv
