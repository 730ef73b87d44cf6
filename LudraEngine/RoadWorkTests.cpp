#include "LudraEngine/RoadWork.h"

#include <gtest/gtest.h>
#include <time.h>

#include <thread>

using LudraEngine::RoadWork;
using LudraEngine::RoadWorkSeconds;
using LudraEngine::RoadWorkSpan;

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
TEST(RoadWorkTest, RoadWorkChargesTheInnerSpanAloneAndCountsTheStartedThreadOnly)
{
    std::thread other([] {
        RoadWorkSpan span(RoadWork::Frames);
        Burn(0.02);
    });
    other.join();
    EXPECT_EQ(RoadWorkSeconds(RoadWork::Frames), 0.0);

    LudraEngine::StartRoadWork();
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
}
