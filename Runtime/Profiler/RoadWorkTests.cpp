#include "Runtime/Profiler/RoadWork.h"

#include <gtest/gtest.h>
#include <time.h>

#include <thread>


namespace
{
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Spends the calling thread's processor time, not the wall's.
void Burn(double seconds)
{
    const double until = ThreadSeconds() + seconds;
    volatile unsigned sink = 0;
    while (ThreadSeconds() < until)
        sink = sink + 1;
}
}  // namespace

// The counts are process-wide and count from StartRoadWork on: one test walks
// them through, other threads first.
TEST(RoadWorkTest, TheInnerSpanAloneIsChargedTheMainThreadsAndElsewhereOnlyTheDecoding)
{
    std::thread before([] {
        RoadWorkSpan span(RoadWork::Frames);
        Burn(0.02);
    });
    before.join();
    EXPECT_EQ(RoadWorkSeconds(RoadWork::Frames), 0.0);
    EXPECT_LT(BeginRoadWait("not started"), 0);

    StartRoadWork();
    {
        RoadWorkSpan frame(RoadWork::Frames);
        Burn(0.02);
        {
            RoadWorkSpan config(RoadWork::ConfigPhases);
            Burn(0.03);
            // The running span counts up to now.
            EXPECT_GE(RoadWorkSeconds(RoadWork::ConfigPhases), 0.03);
        }
        Burn(0.02);
    }
    Burn(0.05);  // outside every span: nobody's
    const double frames = RoadWorkSeconds(RoadWork::Frames), config = RoadWorkSeconds(RoadWork::ConfigPhases);
    EXPECT_GE(frames, 0.04);
    EXPECT_LT(frames, 0.07);  // the configuration's 30 ms and the 50 ms after are not the frame's
    EXPECT_GE(config, 0.03);
    EXPECT_LT(config, 0.05);

    std::thread reader([] {
        RoadWorkSpan frame(RoadWork::Frames);  // not counted here
        Burn(0.02);
        RoadWorkSpan decode(RoadWork::Decode);
        Burn(0.03);
        EXPECT_LT(BeginRoadWait("elsewhere"), 0);
    });
    reader.join();
    EXPECT_GE(RoadWorkDecodeSecondsElsewhere(), 0.03);
    EXPECT_LT(RoadWorkDecodeSecondsElsewhere(), 0.05);
    EXPECT_EQ(RoadWorkSeconds(RoadWork::Decode), 0.0);
    EXPECT_GE(RoadWorkSeconds(RoadWork::Frames), frames);
    EXPECT_LT(RoadWorkSeconds(RoadWork::Frames), frames + 0.01);

    // Waits: overlapping ones count the main thread's time meanwhile once
    // in all, each its own; a span's time while one is open is kept apart.
    static double clock = 10.0;
    SetRoadWaitClock([] { return clock; });
    const double drawsBefore = RoadWorkSecondsOutsideWaits(RoadWork::Draws);
    const int bar = BeginRoadWait("the bar");
    {
        RoadWorkSpan draws(RoadWork::Draws);
        Burn(0.02);
        const int fade = BeginRoadWait("the fade");
        Burn(0.02);
        clock += 0.5;
        EndRoadWait(fade);
    }
    clock += 1.0;
    EndRoadWait(bar);
    clock += 2.0;
    EndRoadWait(bar);  // once only
    {
        RoadWorkSpan draws(RoadWork::Draws);
        Burn(0.01);
    }
    ASSERT_EQ(RoadWaitCount(), 2);
    const RoadWaitTotal first = RoadWaitAt(0), second = RoadWaitAt(1);
    EXPECT_STREQ(first.what, "the bar");
    EXPECT_STREQ(second.what, "the fade");
    EXPECT_EQ(first.times, 1);
    EXPECT_DOUBLE_EQ(first.clockSeconds, 1.5);
    EXPECT_DOUBLE_EQ(second.clockSeconds, 0.5);
    EXPECT_GE(first.mainSeconds, 0.04);
    EXPECT_GE(first.wallSeconds, first.mainSeconds * 0.9);
    EXPECT_GE(second.mainSeconds, 0.02);
    EXPECT_LT(second.mainSeconds, first.mainSeconds);
    EXPECT_GE(RoadWaitsMainSeconds(), 0.04);
    EXPECT_LT(RoadWaitsMainSeconds(), 0.06);
    EXPECT_GE(RoadWorkSeconds(RoadWork::Draws), 0.05);
    EXPECT_GE(RoadWorkSecondsOutsideWaits(RoadWork::Draws) - drawsBefore, 0.01);
    EXPECT_LT(RoadWorkSecondsOutsideWaits(RoadWork::Draws) - drawsBefore, 0.02);
    // The same name again adds to its row.
    EndRoadWait(BeginRoadWait("the bar"));
    EXPECT_EQ(RoadWaitAt(0).times, 2);
    EXPECT_EQ(RoadWaitCount(), 2);
    SetRoadWaitClock(nullptr);
}
