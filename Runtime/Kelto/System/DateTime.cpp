/*
 * Converts between 100 ns tick counts, calendar fields, Unix time and the local or UTC clock.
 * Calendar work goes through a day number relative to 1970-01-01, split off with a floored
 * division so that earlier dates work too. Zone work goes through whole Unix seconds and the C
 * library, and the fraction of a second is carried around it. Computed results pass through Make,
 * which raises when the ticks fall outside years 1 to 9999.
 */
#include "Runtime/Kelto/System/DateTime.h"

#include <cmath>
#include <ctime>

namespace System
{
namespace
{
constexpr int64_t kTicksPerDay = 864000000000;
constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March, so a leap day comes last and shifts no later month. For
    // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
    // gives day 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Month lengths from March on follow from integer division: March starts at 2 / 5 = 0, April
    // at 155 / 5 = 31, May at 308 / 5 = 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil
{
    int32_t year, month, day;
};

Civil CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365, or the last day of a cycle would spill
    // into the next year. For doe 146096 this is (146096 - 100 + 4 - 1) / 365 = 399; without the
    // last term it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0)), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

// Rounds down where C++ division rounds toward zero: second -1 belongs to day -1, not day 0, which
// keeps the remainder non-negative.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

DateTime Make(int64_t ticks, DateTimeKind kind)
{
    if (ticks < 0 || ticks > kMaxTicks)
        Kelto::Raise<ArgumentOutOfRangeException>("The added or subtracted value results in an un-representable DateTime.");
    return {ticks, kind};
}

// The offset from UTC, in seconds, of local time at the given Unix second.
int64_t LocalOffsetAt(int64_t unixSeconds)
{
    const time_t t = static_cast<time_t>(unixSeconds);
    std::tm local{};
    // A time the C library cannot break down gets offset 0, so it is treated as UTC.
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

int64_t UnixSecondsOfLocal(int64_t localTicks)
{
    // The local wall-clock fields, handed to mktime, which finds the offset
    // (summer time or not) in force at that local time.
    const int64_t seconds = FloorDiv(localTicks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond);
    // These seconds count the local clock as if it were UTC; only mktime turns them into a real
    // instant.
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t inDay = seconds - days * 86400;
    const Civil c = CivilFromDays(days);
    std::tm fields{};
    fields.tm_year = c.year - 1900;
    fields.tm_mon = c.month - 1;
    fields.tm_mday = c.day;
    fields.tm_hour = static_cast<int>(inDay / 3600);
    fields.tm_min = static_cast<int>(inDay / 60 % 60);
    fields.tm_sec = static_cast<int>(inDay % 60);
    fields.tm_isdst = -1;
    const time_t t = mktime(&fields);
    // The failure value is also the right answer for the second before the epoch. The fallback
    // still yields it: one hour ahead of UTC, 3599 - 3600 = -1.
    if (t == static_cast<time_t>(-1))
        return seconds - LocalOffsetAt(seconds);  // outside what the zone tables know
    return static_cast<int64_t>(t);
}
}  // namespace

DateTime DateTime::Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                          int32_t millisecond, DateTimeKind kind)
{
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month test must come before the day test, which uses the month as an index into kDays.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        Kelto::Raise<ArgumentOutOfRangeException>("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        Kelto::Raise<ArgumentOutOfRangeException>("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    const int64_t days = DaysFromCivil(year, month, day);
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return Make(kUnixEpochTicks + seconds * kTicksPerSecond + int64_t(millisecond) * TimeSpan::kTicksPerMillisecond, kind);
}

DateTime DateTime::get_UtcNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Make(kUnixEpochTicks + int64_t(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100, DateTimeKind::Utc);
}

DateTime DateTime::get_Now()
{
    return get_UtcNow().ToLocalTime();
}

DateTime DateTime::ToUniversalTime() const
{
    if (m_Kind == DateTimeKind::Utc)
        return *this;
    // Whole seconds alone go through mktime, so the rest is saved here and added back. It is never
    // negative: one tick before the epoch floors to second -1 and leaves 9999999.
    const int64_t subSecond = m_Ticks - (kUnixEpochTicks + FloorDiv(m_Ticks - kUnixEpochTicks, kTicksPerSecond) * kTicksPerSecond);
    return Make(kUnixEpochTicks + UnixSecondsOfLocal(m_Ticks) * kTicksPerSecond + subSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    // An Unspecified time is shifted as if it were UTC here, while ToUniversalTime takes it as
    // local.
    if (m_Kind == DateTimeKind::Local)
        return *this;
    const int64_t seconds = FloorDiv(m_Ticks - kUnixEpochTicks, kTicksPerSecond);
    return Make(m_Ticks + LocalOffsetAt(seconds) * kTicksPerSecond, DateTimeKind::Local);
}

int64_t DateTime::ToUnixTimeMilliseconds() const
{
    const int64_t ticks = ToUniversalTime().m_Ticks - kUnixEpochTicks;
    return ticks / TimeSpan::kTicksPerMillisecond;  // toward zero
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds, DateTimeKind kind)
{
    const DateTime utc = Make(kUnixEpochTicks + milliseconds * TimeSpan::kTicksPerMillisecond, DateTimeKind::Utc);
    // Only Local moves the clock; Unspecified keeps the UTC clock fields under its own kind.
    return kind == DateTimeKind::Local ? utc.ToLocalTime() : DateTime{utc.m_Ticks, kind};
}

DateTime DateTime::AddMilliseconds(double milliseconds) const
{
    // Rounds to whole milliseconds, halves away from zero: 1.5 adds 20000 ticks.
    const double ticks = std::round(milliseconds) * TimeSpan::kTicksPerMillisecond;
    // Written as a negated comparison so that NaN raises too. The bound also keeps the cast and
    // the sum below within int64_t.
    if (!(std::fabs(ticks) <= static_cast<double>(kMaxTicks)))
        Kelto::Raise<ArgumentOutOfRangeException>("Value to add was out of range.");
    return Make(m_Ticks + static_cast<int64_t>(ticks), m_Kind);
}

int32_t DateTime::get_Year() const
{
    return CivilFromDays(FloorDiv(m_Ticks - kUnixEpochTicks, kTicksPerDay)).year;
}
int32_t DateTime::get_Month() const
{
    return CivilFromDays(FloorDiv(m_Ticks - kUnixEpochTicks, kTicksPerDay)).month;
}
int32_t DateTime::get_Day() const
{
    return CivilFromDays(FloorDiv(m_Ticks - kUnixEpochTicks, kTicksPerDay)).day;
}
int32_t DateTime::get_Hour() const
{
    // Tick 0 is a midnight and Make admits no negative ticks, so the time of day needs neither the
    // epoch nor FloorDiv.
    return static_cast<int32_t>(m_Ticks / (kTicksPerSecond * 3600) % 24);
}
int32_t DateTime::get_Minute() const
{
    return static_cast<int32_t>(m_Ticks / (kTicksPerSecond * 60) % 60);
}
int32_t DateTime::get_Second() const
{
    return static_cast<int32_t>(m_Ticks / kTicksPerSecond % 60);
}
int32_t DateTime::get_Millisecond() const
{
    return static_cast<int32_t>(m_Ticks / TimeSpan::kTicksPerMillisecond % 1000);
}

KELTO_DEFINE_ENUM(DateTimeKind, ::Kelto::kCoreAssembly, "System", "DateTimeKind")
}  // namespace System

KELTO_DEFINE(System::TimeSpan)
KELTO_DEFINE(System::DateTime)
