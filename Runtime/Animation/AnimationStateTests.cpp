/*
 * Checks single animation states: how time is wrapped, which events an advance fires and in what
 * order, how weights fade and when a state stops. Apart from the tests of the wrap function and of
 * mixing transforms, each test takes an enabled, full-weight state from Start, calls Update with
 * absolute times and compares the results. Fired events gather in one shared list, so the tests
 * that check it case by case clear it before each case.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationState.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
using legacytest::FiredEvents;
using legacytest::OnEvent;

class AnimationStateTest : public legacytest::LegacyTest
{
protected:
    // A playing state of the clip at unwrapped time `from`, last updated at 0.
    AnimationState& Start(AnimationClip& clip, int32_t wrapMode, double from, float speed = 1.0f)
    {
        // Each call makes a new component and Update passes the latest one, so a state from an
        // earlier Start must not be updated after a second call.
        m_Animation = &MakeAnimation({&clip});
        AnimationState& state = *m_Animation->GetState(&clip);
        state.SetWrapMode(wrapMode);
        state.SetSpeed(speed);
        state.SetEnabled(true);
        state.SetWeightTargetImmediate(1.0f, false);
        state.SetTime(from);
        return state;
    }
    bool Update(AnimationState& state, double now) { return state.UpdateAnimationState(now, *m_Animation); }
    Animation* m_Animation = nullptr;
};
}  // namespace

TEST(LegacyWrapTime, EachWrapModeMapsATimeIntoTheRange)
{
    struct Case
    {
        float t;
        int32_t mode;
        float expected;
    };
    const std::pair<float, float> range{0.0f, 1.0f};
    // Ping-pong repeats every two range lengths: 1.25 reflects to 2 - 1.25 = 0.75, while 2.25 lies
    // 0.25 into the next round trip. Loop lifts -0.25 to 0.75. The default mode and the unknown
    // mode 3 pass the time through, even beyond the range.
    const Case cases[] = {
        {1.3f, kLegacyWrapOnce, 1.0f},        {-0.5f, kLegacyWrapClampForever, 0.0f}, {1.25f, kLegacyWrapLoop, 0.25f},
        {-0.25f, kLegacyWrapLoop, 0.75f},     {1.25f, kLegacyWrapPingPong, 0.75f},    {2.25f, kLegacyWrapPingPong, 0.25f},
        {1.5f, kLegacyWrapDefault, 1.5f},     {0.5f, kLegacyWrapOnce, 0.5f},          {7.0f, 3, 7.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WrapTime(c.t, range, c.mode), c.expected, 1e-6f) << c.t << " mode " << c.mode;
    // An empty range cannot repeat.
    EXPECT_EQ(WrapTime(3.0f, {1.0f, 1.0f}, kLegacyWrapLoop), 1.0f);
}

TEST_F(AnimationStateTest, ALoopPastItsEndWrapsFromTheUnwrappedTimeAndFiresEventsAcrossTheSeam)
{
    AnimationState& state = Start(MakeClip("walk", 1.0f, {0.1f, 0.95f}), kLegacyWrapLoop, 0.9);
    // The unwrapped time becomes 0.9 + 0.3 = 1.2, so the clip stands at 0.2. The event at 0.95
    // lies before the seam and must come before the one at 0.10 of the next cycle. The result is
    // false because the state goes on playing.
    EXPECT_FALSE(Update(state, 0.3));
    EXPECT_NEAR(state.GetClipTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(state.GetTime(), 1.2, 1e-6);
    EXPECT_EQ(FiredEvents(), (std::vector<std::string>{"at 0.95", "at 0.10"}));
}

TEST_F(AnimationStateTest, ALoopPlayedBackwardsFiresDownToTheStartThenFromTheLastEventDown)
{
    AnimationState& state = Start(MakeClip("walk", 1.0f, {0.1f, 0.5f, 0.9f}), kLegacyWrapLoop, 0.2, -1.0f);
    // 0.2 - 0.4 = -0.2 wraps to 0.8. On the way down the state passes 0.1, then the seam, then
    // 0.9; it stops short of 0.5, which must not fire.
    Update(state, 0.4);
    EXPECT_NEAR(state.GetClipTime(), 0.8f, 1e-6f);
    EXPECT_EQ(FiredEvents(), (std::vector<std::string>{"at 0.10", "at 0.90"}));
}

TEST_F(AnimationStateTest, APingPongFiresEachEventOnTheWayToATurnAndAgainOnTheWayBack)
{
    AnimationState& state = Start(MakeClip("swing", 1.0f, {0.2f, 0.8f}), kLegacyWrapPingPong, 0.7);
    struct Step
    {
        double now;
        float clipTime;
        std::vector<std::string> fired;
    };
    // The unwrapped time is 0.7 plus the update time. At 1.3 the state has passed 0.8 going up and
    // again, at 1.2, coming down. At 2.1 it has passed 0.2 only on the way down, at 1.8. At 2.3 it
    // passes 0.2 once more, at 2.2.
    const Step steps[] = {
        {0.6, 0.7f, {"at 0.80", "at 0.80"}},  // turned at the end
        {1.4, 0.1f, {"at 0.20"}},             // down to the start and turned there
        {1.6, 0.3f, {"at 0.20"}},             // up again within one half-cycle
    };
    for (const Step& step : steps)
    {
        FiredEvents().clear();
        Update(state, step.now);
        EXPECT_NEAR(state.GetClipTime(), step.clipTime, 1e-5f) << step.now;
        EXPECT_EQ(FiredEvents(), step.fired) << step.now;
    }
}

TEST_F(AnimationStateTest, MixingTransformsLimitAStateToThemOrTheirSubtrees)
{
    Ludra::GameObject& root = MakeObject("root");
    Transform& rootTransform = *root.QueryComponent<Transform>();
    Transform& arm = *MakeObject("arm", &rootTransform).QueryComponent<Transform>();
    Transform& hand = *MakeObject("hand", &arm).QueryComponent<Transform>();
    Transform& leg = *MakeObject("leg", &rootTransform).QueryComponent<Transform>();
    AnimationState& state = *MakeAnimation({&MakeClip("wave")}, &root).GetState("wave");
    EXPECT_TRUE(state.ShouldMixTransform(leg));  // none set: every transform
    // The flag decides whether the subtree is included: true brings in the hand below the arm,
    // while false admits the root alone. So the leg is left out although it is a child of the
    // root.
    state.AddMixingTransform(arm, true);
    state.AddMixingTransform(rootTransform, false);
    EXPECT_TRUE(state.ShouldMixTransform(arm));
    EXPECT_TRUE(state.ShouldMixTransform(hand));
    EXPECT_TRUE(state.ShouldMixTransform(rootTransform));
    EXPECT_FALSE(state.ShouldMixTransform(leg));
    EXPECT_NE(state.GetDirtyMask() & AnimationState::kRebindDirtyMask, 0u);
}

TEST_F(AnimationStateTest, ARepeatingStateFarBeyondAnyCountOfCyclesStaysInItsRange)
{
    // Damaged times past what a count of half-cycles holds saturate; an
    // endless one starts the cycle (a NaN clip time fails both bounds).
    constexpr double kEndless = std::numeric_limits<double>::infinity();
    for (int32_t mode : {kLegacyWrapPingPong, kLegacyWrapLoop})
        for (double from : {3.71382e+27, -3.71382e+27, kEndless, -kEndless})
        {
            FiredEvents().clear();
            AnimationState& state = Start(MakeClip("walk", 1.0f, {0.5f}), mode, from);
            EXPECT_GE(state.GetClipTime(), 0.0f) << from << " mode " << mode;
            EXPECT_LE(state.GetClipTime(), 1.0f) << from << " mode " << mode;
            Update(state, 0.25);
            // Going through zero to a negative speed makes the state change direction at the
            // damaged time as well.
            state.SetSpeed(0.0f);
            state.SetSpeed(-1.0f);
            Update(state, 0.5);
            EXPECT_GE(state.GetClipTime(), 0.0f) << from << " mode " << mode;
            EXPECT_LE(state.GetClipTime(), 1.0f) << from << " mode " << mode;
            // Both updates together may fire two events at most. Firing once for each cycle
            // crossed would make the list, and the time spent, grow with the size of the jump.
            EXPECT_LE(FiredEvents().size(), 2u) << from << " mode " << mode;
        }
}

TEST_F(AnimationStateTest, AOnceStateClampsAndFadesOutBeforeItsEndThenStops)
{
    AnimationState& state = Start(MakeClip("hit"), kLegacyWrapOnce, 0.0);
    state.SetupFadeout(0.3f);
    // At 0.6 there is still 0.4 to play, more than the fade length of 0.3, so the fade must not
    // have begun.
    EXPECT_FALSE(Update(state, 0.6));
    EXPECT_FALSE(state.IsFading());
    EXPECT_FALSE(Update(state, 0.75));  // passes 0.7: the fade-out starts
    EXPECT_TRUE(state.IsFading());
    EXPECT_NEAR(state.GetWeight(), 1.0f / 3.0f, 1e-4f);
    // The update that ends the state returns true, disables it and sets the weight to exactly 0.
    // This mode clamps, so the stopped clip time is 1.0 although 1.3 has passed.
    EXPECT_TRUE(Update(state, 1.3));  // the weight passed below 0
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_EQ(state.GetWeight(), 0.0f);
    EXPECT_EQ(state.GetStoppedClipTime(), 1.0f);
}

TEST_F(AnimationStateTest, TheDefaultWrapModeRunsPastTheEndAndStopsInTheSameUpdate)
{
    AnimationState& state = Start(MakeClip("hit"), kLegacyWrapDefault, 0.9);
    // 0.9 + 0.6 = 1.5 is kept as the stopped clip time because this mode does not clamp, unlike
    // the once mode. Stopping also rewinds the state's own time to 0.
    EXPECT_TRUE(Update(state, 0.6));
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_FLOAT_EQ(state.GetStoppedClipTime(), 1.5f);
    EXPECT_EQ(state.GetTime(), 0.0);
}

TEST_F(AnimationStateTest, FadesOfAtMostAThousandthCompleteInTheNextUpdateAndAFasterRunningFadeIsKept)
{
    AnimationState& state = Start(MakeClip("idle"), kLegacyWrapLoop, 0.0);
    state.SetWeightTargetImmediate(0.0f, false);
    state.SetWeightTarget(1.0f, 0.0005f, false);
    // At a constant rate, 0.0001 of a 0.0005 fade would reach a weight of only 0.2; the full 1.0
    // shows that so short a fade is completed outright.
    Update(state, 0.0001);
    EXPECT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.IsFading());

    state.SetWeightTargetImmediate(0.0f, false);
    state.SetWeightTarget(1.0f, 0.5f, false);
    state.SetWeightTarget(1.0f, 2.0f, false);  // slower: the running speed stays
    // The last update was at 0.0001, so 0.25 passes. The kept rate of 1 / 0.5 = 2 per second gives
    // 0.5; the slower fade would have given 0.125.
    Update(state, 0.2501);
    EXPECT_NEAR(state.GetWeight(), 0.5f, 1e-3f);
}

TEST_F(AnimationStateTest, AHandlerThatStopsTheSpeedHaltsOnItsEventAndANewSpeedResumesFromTheNeighbour)
{
    AnimationState& state = Start(MakeClip("walk", 1.0f, {0.2f, 0.4f, 0.6f}), kLegacyWrapLoop, 0.1);
    OnEvent() = [&state](AnimationEvent& event) {
        if (std::string(event.functionName.c_str()) == "at 0.40")
            state.SetSpeed(0.0f);
    };
    // A full advance would reach 0.5, but the handler sets the speed to 0 at 0.4, so the clip time
    // stays on that event.
    Update(state, 0.4);
    EXPECT_EQ(FiredEvents(), (std::vector<std::string>{"at 0.20", "at 0.40"}));
    EXPECT_EQ(state.GetEventState(), AnimationState::kEventsHalted);
    EXPECT_FLOAT_EQ(state.GetClipTime(), 0.4f);
    OnEvent() = nullptr;
    state.SetSpeed(1.0f);
    // The halted event has index 1 and has already fired. A forward speed therefore resumes at
    // index 2, and the backward case below at index 0, so that it does not fire twice.
    EXPECT_EQ(state.GetEventCursor(), 2);
    Update(state, 0.7);
    EXPECT_EQ(FiredEvents().back(), "at 0.60");

    AnimationState& back = Start(MakeClip("turn", 1.0f, {0.2f, 0.4f, 0.6f}), kLegacyWrapLoop, 0.1);
    OnEvent() = [&back](AnimationEvent& event) {
        if (std::string(event.functionName.c_str()) == "at 0.40")
            back.SetSpeed(0.0f);
    };
    Update(back, 0.4);
    OnEvent() = nullptr;
    back.SetSpeed(-1.0f);
    EXPECT_EQ(back.GetEventCursor(), 0);
}

TEST_F(AnimationStateTest, AHandlerThatSetsTheTimeEndsTheFiringAndItsTimeIsKept)
{
    AnimationState& state = Start(MakeClip("walk", 1.0f, {0.2f, 0.4f}), kLegacyWrapLoop, 0.1);
    OnEvent() = [&state](AnimationEvent&) { state.SetTime(0.05); };
    // The advance would have reached 0.5 and passed the event at 0.4. The handler's new time ends
    // the firing, and the advance must not overwrite 0.05 when it finishes.
    Update(state, 0.4);
    EXPECT_EQ(FiredEvents(), (std::vector<std::string>{"at 0.20"}));
    EXPECT_FLOAT_EQ(state.GetClipTime(), 0.05f);
}

TEST_F(AnimationStateTest, AnUnknownWrapModeLogsOnEveryAdvanceAndKeepsTheUnwrappedClipTime)
{
    AnimationState& state = Start(MakeClip("odd"), 3, 0.5);
    Update(state, 0.25);
    Update(state, 0.5);
    EXPECT_FLOAT_EQ(state.GetClipTime(), 1.0f);
    size_t logged = 0;
    for (const std::string& line : testlog::Lines())
        logged += line.find("Unknown wrapMode") != std::string::npos ? 1 : 0;
    // Two updates give two lines, so setting the time in Start must not log. The clip time of 0.5
    // + 0.5 = 1.0 is the plain sum.
    EXPECT_EQ(logged, 2u);
}

TEST_F(AnimationStateTest, AClipThatGoesAwayLeavesItsStatesWithoutAClipAndAskingForARebind)
{
    AnimationClip& clip = MakeClip("gone");
    AnimationState& state = Start(clip, kLegacyWrapLoop, 0.0);
    // The bits left from set-up are taken out first, so that the rebind bits checked below come
    // from the clip's destruction.
    state.TakeDirtyMask();
    DestroyObjectHighLevel(&clip, true);
    // The clip was destroyed by hand, so its pointer must leave the fixture's list before that
    // list is used again.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), &clip));
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.GetDirtyMask() & AnimationState::kRebindDirtyMask, AnimationState::kRebindDirtyMask);
    Update(state, 0.5);  // time goes on, nothing is sampled
    EXPECT_NEAR(state.GetTime(), 0.5, 1e-6);
}
