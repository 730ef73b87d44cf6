/*
 * Reads the monotonic clock as a single nanosecond count and scales counts by a time base that is
 * built on first use and then kept.
 */
#include "Runtime/Profiler/TimeHelper.h"

#include <ctime>

namespace
{
struct TimeBase
{
    uint64_t numerator;
    uint64_t denominator;
};

// The monotonic clock already counts nanoseconds: its time base is 1/1.
TimeBase InitTime()
{
    return TimeBase {1, 1};
}
}

uint64_t GetProfileTicks()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t TicksToNanoseconds(uint64_t ticks, uint64_t numerator, uint64_t denominator)
{
    if (denominator == 0)
        return 0;
    // Multiplying first loses less to rounding: 5 ticks at 2/3 give 3, not 2.
    return ticks * numerator / denominator;
}

uint64_t GetProfileTime(uint64_t ticks)
{
    static const TimeBase base = InitTime();
    return TicksToNanoseconds(ticks, base.numerator, base.denominator);
}
