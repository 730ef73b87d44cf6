// System.Diagnostics.Stopwatch: elapsed time on the steady high-resolution
// clock, which no change of the wall clock moves.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/DateTime.h"
#include "Runtime/Kelto/System/Object.h"

namespace System::Diagnostics
{
class Stopwatch : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // Ticks of the clock a second (one a nanosecond).
    static constexpr int64_t kFrequency = 1000000000;

    void Ctor() {}
    // A new stopwatch, already running.
    KELTO_METHOD_DECL(static Stopwatch*, StartNew, ());
    KELTO_METHOD_DECL(static int64_t, GetTimestamp, ());
    KELTO_METHOD_DECL(static int64_t, get_Frequency, ()) { return kFrequency; }
    KELTO_METHOD_DECL(static bool, get_IsHighResolution, ()) { return true; }

    // Starting a running stopwatch or stopping a stopped one changes nothing.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Stop, ());
    // Stopped, with nothing elapsed.
    KELTO_METHOD_DECL(void, Reset, ());
    // Nothing elapsed, and running.
    KELTO_METHOD_DECL(void, Restart, ());
    KELTO_METHOD_DECL(bool, get_IsRunning, ()) const { return m_Running; }

    // The time of every run so far, the current one included.
    KELTO_METHOD_DECL(int64_t, get_ElapsedTicks, ()) const;
    KELTO_METHOD_DECL(int64_t, get_ElapsedMilliseconds, ()) const { return get_ElapsedTicks() / (kFrequency / 1000); }
    KELTO_METHOD_DECL(TimeSpan, get_Elapsed, ()) const
    {
        return TimeSpan{get_ElapsedTicks() / (kFrequency / (TimeSpan::kTicksPerMillisecond * 1000))};
    }

private:
    int64_t m_Elapsed = 0;
    int64_t m_StartedAt = 0;
    bool m_Running = false;
};
}  // namespace System::Diagnostics
