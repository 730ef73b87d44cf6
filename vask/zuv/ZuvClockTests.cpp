/*
 * ZuvClock's real time is driven from a variable to check that the server time moves on in whole
 * seconds.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/ZuvClock.h"

using vask::zuv::ZuvClock;

namespace
{
float g_Now = 0.0f;

class ZuvClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        ZuvClock::SetRealTimeSource(ZuvClock::RealTimeSource::FromLambda([] { return g_Now; }));
    }
    // The source is static and would otherwise stay in place for later tests.
    void TearDown() override { ZuvClock::SetRealTimeSource(nullptr); }
};
}  // namespace

TEST_F(ZuvClockTest, ServerTimeAdvancesInWholeSecondsOfRealTime)
{
    const int64_t s = 1420041600000;
    // 12.25 and 13.25 are exact as floats, so their difference is exactly 1 and the step to the
    // next second does not hang on rounding.
    g_Now = 12.25f;
    ZuvClock::set_ServerStartTime(s);
    EXPECT_EQ(ZuvClock::get_ServerStartTime(), s);
    struct Step
    {
        float now;
        int64_t expected;
    };
    const Step steps[] = {
        {12.25f, s},
        {13.249f, s},  // 999 ms later
        {13.25f, s + 1000},
        {15.0f, s + 2000},
        {112.25f, s + 100000},
    };
    for (const Step& step : steps)
    {
        g_Now = step.now;
        EXPECT_EQ(ZuvClock::GetServerTime(), step.expected) << step.now;
    }
}
