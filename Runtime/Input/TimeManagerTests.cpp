/*
 * Plays scripted frames against the game clock and checks the times it reports. Real time comes
 * from a variable the tests set by hand, so a stall of two seconds costs no waiting. The
 * environment registers the classes once before the tests run; the fixture then makes a manager
 * for each test and resets it with real time at 0. Frame() moves real time, advances the frame
 * clock and runs the fixed-step loop to its end, so what a test reads afterwards is the frame
 * clock.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
double gClock = 0;
double ManualClock()
{
    return gClock;
}

// The one environment of the library's tests: its managers' classes are
// registered before the class table is initialised.
class TimeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // From here log entries go to testlog, where the tests look for a message or for its
        // absence.
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterAllClasses();
        RegisterClass_TimeManager();
        RegisterClass_InputManager();
        Object::InitializeAllClasses();
    }
};
::testing::Environment* const gTimeEnvironment = ::testing::AddGlobalTestEnvironment(new TimeEnvironment);

class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gClock = 0;
        // The source is swapped before the reset, so that the reset takes manual time 0 as its
        // starting point.
        SetTimeSinceStartupSource(&ManualClock);
        time = static_cast<TimeManager*>(Object::Produce(ClassID_TimeManager, 0, kMemBaseObject, kCreateAndRegister));
        time->ResetTime(true);
        testlog::Clear();
    }
    void TearDown() override
    {
        DestroySingleObject(time);
        SetTimeSinceStartupSource(nullptr);
    }
    // One frame at real time `now`: the advance, then the fixed steps it
    // allows, by fixed time.
    std::vector<double> Frame(double now)
    {
        gClock = now;
        time->Update();
        std::vector<double> steps;
        // Has to run until it returns false, since that last call makes the frame clock the active
        // one again.
        while (time->StepFixedTime())
            steps.push_back(time->GetActiveTime());
        return steps;
    }

    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, AfterAResetTheFirstFrameStaysAndTheSecondMovesAFixedStep)
{
    // The 0.5 s of real time do not move the clock, yet the fixed step at time 0 still runs.
    EXPECT_EQ(Frame(0.5), std::vector<double>{0.0});
    EXPECT_EQ(time->GetFrameTime(), 0.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetFrameCount(), 1);
    Frame(0.9);
    EXPECT_DOUBLE_EQ(time->GetFrameTime(), double(0.02f));
    EXPECT_EQ(time->GetFrameCount(), 2);
    // From here the clock follows real time.
    Frame(1.0);
    // 0.02 s from the second frame plus 1.0 - 0.9 = 0.1 s makes 0.12; unscaled time counts the
    // whole second.
    EXPECT_NEAR(time->GetFrameTime(), 0.12, 1e-9);
    EXPECT_NEAR(time->GetUnscaledTime(), 1.0, 1e-12);
}

TEST_F(TimeManagerTest, FixedStepsCoverTheFrameAndCarryTheRemainder)
{
    Frame(0);
    // A scale of 2.5 turns the first advancing frame into 0 -> 0.05.
    time->SetTimeScale(2.5f);
    // The step at 0 ran in the frame before, so 0.02 and 0.04 fit below 0.05 and 0.01 s is left
    // over.
    const std::vector<double> steps = Frame(0.01);
    EXPECT_NEAR(time->GetFrameTime(), 0.05, 1e-7);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0], 0.02, 1e-7);
    EXPECT_NEAR(steps[1], 0.04, 1e-7);
    // The active clock is the frame clock again once the loop ends.
    EXPECT_EQ(time->GetActiveTime(), time->GetFrameTime());
    EXPECT_FALSE(time->IsInsideFixedStep());
    // The carried 0.01 s plus 0.004 s of this frame (0.01 at scale 2.5) is one more step.
    time->SetTimeScale(1.0f);
    EXPECT_EQ(Frame(0.02).size(), 0u);
    EXPECT_EQ(Frame(0.03).size(), 1u);
}

TEST_F(TimeManagerTest, AStallAdvancesTheMaximumAndIsNotCaughtUp)
{
    Frame(0);
    Frame(0.02);
    Frame(0.04);
    const double before = time->GetFrameTime();
    // Two real seconds are cut to the maximum of 1/3 s. As 1/3 / 0.02 = 16.7, the remainder
    // carried in decides between 16 and 17 steps.
    const size_t steps = Frame(2.04).size();
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(time->GetFrameTime() - before, 1.0 / 3.0, 1e-7);
    EXPECT_TRUE(steps == 16 || steps == 17) << steps;
    Frame(2.06);
    // An ordinary 0.02 s again: the other 1.67 s of the stall are dropped, not spread over later
    // frames.
    EXPECT_NEAR(time->GetDeltaTime(), 0.02f, 1e-6);
}

TEST_F(TimeManagerTest, ScaledAndTinyFrames)
{
    Frame(0);
    Frame(0.1);
    time->SetTimeScale(0.5f);
    Frame(0.2);
    EXPECT_NEAR(time->GetDeltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(time->GetUnscaledDeltaTime(), 0.1, 1e-9);
    // Below 1e-5 s of real time the clock still moves 1e-5 x scale.
    const double before = time->GetFrameTime();
    // The same real time twice, so nothing has elapsed and the minimum step applies: 1e-5 x 0.5.
    Frame(0.2);
    EXPECT_NEAR(time->GetFrameTime() - before, 0.5e-5, 1e-9);
    // A scale of 0 stops the clock; unscaled time runs on.
    time->SetTimeScale(0.0f);
    Frame(0.3);
    EXPECT_EQ(time->GetDeltaTime(), 0.0f);
    EXPECT_EQ(time->GetInvDeltaTime(), 1.0f);
    EXPECT_NEAR(time->GetUnscaledTime(), 0.3, 1e-12);
}

TEST_F(TimeManagerTest, TimeScaleOutsideZeroToHundredIsRefused)
{
    struct Case
    {
        float scale;
        bool taken;
    };
    // Both ends of the range are accepted. Every ordered comparison with NaN is false, so it
    // cannot pass a check for being inside the range.
    const Case cases[] = {{150.0f, false}, {-1.0f, false}, {100.5f, false}, {-0.1f, false},
                          {std::numeric_limits<float>::quiet_NaN(), false}, {0.0f, true}, {100.0f, true},
                          {0.5f, true}};
    for (const Case& c : cases)
    {
        // A valid 3 goes in first to show that a refused value leaves the earlier scale in place.
        time->SetTimeScale(3.0f);
        testlog::Clear();
        time->SetTimeScale(c.scale);
        const bool logged = testlog::Contains("Time.timeScale is out of range. Needs to be between 0 and 100.");
        EXPECT_EQ(logged, !c.taken) << c.scale;
        EXPECT_EQ(time->GetTimeScale(), c.taken ? c.scale : 3.0f) << c.scale;
    }
}

TEST_F(TimeManagerTest, RealtimeMovesWithinAFrameButTheClockDoesNot)
{
    Frame(0);
    Frame(0.1);
    const double frameTime = time->GetCurTime();
    // Real time moves without an Update, so only the reading taken straight from the source may
    // change.
    gClock = 0.15;
    EXPECT_NEAR(time->GetRealtime(), 0.15, 1e-12);
    EXPECT_EQ(time->GetCurTime(), frameTime);
    gClock = 0.2;
    EXPECT_NEAR(time->GetRealtime(), 0.2, 1e-12);
    EXPECT_EQ(time->GetCurTime(), frameTime);
}

TEST_F(TimeManagerTest, ConsistencyRepairsTheSettings)
{
    time->SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.0001f);
    time->SetFixedDeltaTime(20.0f);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 10.0f);
    time->SetFixedDeltaTime(0.02f);
    // The maximum may not fall below the fixed step, so 0.01 is raised to 0.02. These repairs log
    // nothing, unlike a refused time scale.
    time->SetMaximumDeltaTime(0.01f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.02f);
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(TimeManagerTest, ALoadedLevelRestartsTimeSinceLevelLoadAndKeepsCounting)
{
    Frame(0);
    Frame(0.1);
    Frame(0.3);
    time->DidFinishLoadingLevel();
    // The first frame after the load is the zero point of the level's time; the next one moves
    // 0.02 s although 0.1 s went by.
    Frame(0.4);
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    EXPECT_EQ(time->GetFrameCount(), 4);
    Frame(0.5);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), double(0.02f), 1e-9);
    EXPECT_EQ(time->GetFrameCount(), 5);
}

TEST_F(TimeManagerTest, APauseMakesTheNextFrameAFixedStepAndRestartsSmoothing)
{
    Frame(0);
    Frame(0.1);
    Frame(0.2);
    Frame(0.3);
    time->SetPause(true);
    // 4.7 real seconds have passed since the last frame, but the clock moves only 0.02 s.
    Frame(5.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    Frame(5.1);
    // The restarted smoothing takes the first delta whole.
    EXPECT_NEAR(time->GetSmoothDeltaTime(), 0.1f, 1e-5);
}
}  // namespace
