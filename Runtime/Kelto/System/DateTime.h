// Dates and times of the core library, to the millisecond and below: ticks
// of 100 ns since 0001-01-01 00:00, local or UTC. Local time is the
// process's time zone (TZ, else the system's), with the offset in force at
// the instant converted, summer time included.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace System
{
enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};
KELTO_ENUM(DateTimeKind)

struct TimeSpan
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    int64_t m_Ticks;

    static constexpr int64_t kTicksPerMillisecond = 10000;
    KELTO_METHOD_DECL(int64_t, get_Ticks, ()) const { return m_Ticks; }
    // Whole and fractional milliseconds.
    KELTO_METHOD_DECL(double, get_TotalMilliseconds, ()) const { return static_cast<double>(m_Ticks) / kTicksPerMillisecond; }
};

struct DateTime
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    int64_t m_Ticks;
    DateTimeKind m_Kind;

    static constexpr int64_t kTicksPerSecond = 10000000;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;

    // Raises ArgumentOutOfRangeException for a date or time outside the calendar.
    static DateTime Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                           int32_t millisecond, DateTimeKind kind);
    KELTO_METHOD_DECL(static DateTime, get_Now, ());
    KELTO_METHOD_DECL(static DateTime, get_UtcNow, ());

    // A local or unspecified time is taken as local, a UTC one as it is.
    KELTO_METHOD_DECL(DateTime, ToUniversalTime, ()) const;
    KELTO_METHOD_DECL(DateTime, ToLocalTime, ()) const;
    // Milliseconds since 1970-01-01 00:00 UTC of this instant, truncated toward zero.
    int64_t ToUnixTimeMilliseconds() const;
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds, DateTimeKind kind);

    DateTime AddMilliseconds(double milliseconds) const;
    TimeSpan Subtract(DateTime other) const { return {m_Ticks - other.m_Ticks}; }

    KELTO_METHOD_DECL(int64_t, get_Ticks, ()) const { return m_Ticks; }
    DateTimeKind get_Kind() const { return m_Kind; }
    KELTO_METHOD_DECL(int32_t, get_Year, ()) const;
    KELTO_METHOD_DECL(int32_t, get_Month, ()) const;
    KELTO_METHOD_DECL(int32_t, get_Day, ()) const;
    KELTO_METHOD_DECL(int32_t, get_Hour, ()) const;
    KELTO_METHOD_DECL(int32_t, get_Minute, ()) const;
    KELTO_METHOD_DECL(int32_t, get_Second, ()) const;
    KELTO_METHOD_DECL(int32_t, get_Millisecond, ()) const;
};
}  // namespace System
