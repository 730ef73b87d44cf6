/*
 * Checks that local dates convert to Unix milliseconds and back with the offset in force on that
 * date, and that the texts CommonUtil makes from server times agree. Table rows pair a zone with a
 * known instant, and a ZoneScope around each row switches the zone. TZ belongs to the whole
 * process, so a row's conversions must all happen while its scope lives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/Times.h"

using System::DateTime;
using System::DateTimeKind;
using vask::zuv::basal::Times;

namespace
{
// Runs with TZ set to a POSIX zone, restoring the process's zone after.
class ZoneScope
{
public:
    // The old value is copied into a string because the pointer from getenv may not outlast the
    // setenv that follows.
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_Old = old, m_Had = true;
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~ZoneScope()
    {
        // The flag tells a variable that was unset from one that was set but empty; each goes back
        // to its own state.
        if (m_Had)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_Old;
    bool m_Had = false;
};
}  // namespace

TEST(TimesTest, LocalTimesGiveTheirTrueUnixTimeWithTheOffsetInForceThen)
{
    Kelto::Initialize();
    // POSIX zones count the offset westward, so CST-8 is eight hours ahead of UTC. M3.5.0 and
    // M10.5.0 are the last Sundays of March and October, when summer time starts and ends. Noon on
    // 1 July is therefore 10:00 UTC, and noon on 1 January is 11:00 UTC.
    const struct
    {
        const char* zone;
        int32_t year, month, day, hour, minute;
        int64_t unixMilliseconds;
    } cases[] = {
        {"CST-8", 2015, 1, 1, 0, 0, 1420041600000},                            // 2014-12-31 16:00 UTC
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2015, 1, 1, 12, 0, 1420110000000},      // winter: UTC+1
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2015, 7, 1, 12, 0, 1435744800000},      // summer: UTC+2
        {"UTC0", 1970, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        ZoneScope zone(c.zone);
        DateTime local = DateTime::Create(c.year, c.month, c.day, c.hour, c.minute, 0, 0, DateTimeKind::Local);
        EXPECT_EQ(Times::GetTime(local), c.unixMilliseconds) << c.zone << " " << c.month;
        // And back: the UTC instant shown in the zone is the same wall-clock time.
        DateTime back = DateTime::FromUnixTimeMilliseconds(c.unixMilliseconds, DateTimeKind::Local);
        // Ticks compare the whole date and time, so a wrong day with the right hour would fail
        // too.
        EXPECT_EQ(back.get_Ticks(), local.get_Ticks()) << c.zone;
        EXPECT_EQ(back.get_Hour(), c.hour);
    }
    // The instant of the first row plus 250 milliseconds. It needs no zone scope, since a UTC time
    // is taken as it is.
    DateTime utc = DateTime::Create(2014, 12, 31, 16, 0, 0, 250, DateTimeKind::Utc);
    EXPECT_EQ(Times::GetTime(utc), 1420041600250);
    EXPECT_EQ(utc.get_Year(), 2014);
    EXPECT_EQ(utc.get_Day(), 31);
    EXPECT_EQ(utc.get_Millisecond(), 250);
    // 2015 is not a leap year, so February ends at 28.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { DateTime::Create(2015, 2, 29, 0, 0, 0, 0, DateTimeKind::Local); }),
              "ArgumentOutOfRangeException");
    // Hours run from 0 to 23; 24 is not taken as the next midnight.
    EXPECT_EQ(Kelto::testing::RaisedClass([] { DateTime::Create(2015, 1, 1, 24, 0, 0, 0, DateTimeKind::Local); }),
              "ArgumentOutOfRangeException");
}

TEST(TimesTest, ServerTimesShowWithTheOffsetInForceThenAndReadBackAsThemselves)
{
    Kelto::Initialize();
    using vask::zuv::basal::CommonUtil;
    const struct
    {
        const char* zone;
        int64_t at;
        int32_t hour;
        const char* time;
        const char* date;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1435744800000, 12, "12:00", "2015-07-01"},  // summer: UTC+2
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1420110000000, 12, "12:00", "2015-01-01"},  // winter: UTC+1
        {"CST-8", 1420041600000, 0, "00:00", "2015-01-01"},
    };
    for (const auto& c : cases)
    {
        ZoneScope zone(c.zone);
        // Converted inside the scope, as are the two texts below, because all of them show the
        // instant in the current zone.
        const DateTime local = CommonUtil::GetDateTimeFromServer(c.at);
        EXPECT_EQ(local.get_Hour(), c.hour) << c.zone << " " << c.at;
        EXPECT_EQ(Times::GetTime(local), c.at) << c.zone;
        EXPECT_EQ(CommonUtil::GetTimeTextByFormat_3(c.at)->ToUTF8(), c.time) << c.zone;
        EXPECT_EQ(CommonUtil::GetTimeTextByFormat_4(c.at)->ToUTF8(), c.date) << c.zone;
    }
}
