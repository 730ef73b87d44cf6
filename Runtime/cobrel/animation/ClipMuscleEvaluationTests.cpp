/*
 * Plays a prepared walk clip through the evaluation functions and checks velocity, baking,
 * mirroring, targets and the generic root motion path. Player owns the clip, its sampling memory
 * and the outputs, and runs one humanoid evaluation in the required order. Tests change the clip's
 * constant or the input first, then evaluate and read the player's motion and pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/cobrel/animation/ClipMuscleEvaluation.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/human/Human.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

using namespace cobrel::animation;

namespace
{
// Holds raw pointers released in the destructor through the same allocator, so a Player should not
// be copied.
struct Player
{
    Player()
    {
        // Must come first: the curve count and the clip memory are both taken from the built
        // constant.
        muscletest::BuildWalkClip(builder);
        const int32_t curves = int32_t(GetClipCurveCount(builder.Constant()));
        memory = CreateClipMemory(builder.Constant().m_Clip.Get(), curves, alloc);
        output = CreateClipOutput(curves, alloc);
    }
    ~Player()
    {
        DestroyClipMemory(memory, alloc);
        DestroyClipOutput(output, alloc);
    }

    // One humanoid clip evaluation, in the order the blend nodes call it.
    void Evaluate(const ClipMuscleInput& input)
    {
        const ClipMuscleConstant& constant = builder.Constant();
        EvaluateClipMusclePrevTime(constant, input, motion, *memory);
        float normalized, cycle;
        // Uses the same offsets and direction as the evaluation itself, so the curve values belong
        // to the same moment as the motion. The normalized time and cycle are required outputs
        // that go unused here.
        const ClipInput clipInput{ComputeClipTime(input.m_Time, constant.m_StartTime, constant.m_StopTime,
                                                  constant.m_CycleOffset + input.m_CycleOffset, constant.m_LoopTime,
                                                  input.m_Speed < 0.0f, normalized, cycle)};
        // Fills output->m_Values, which the next call reads as the pose's curves.
        EvaluateClip(constant.m_Clip.Get(), &clipInput, memory, output);
        EvaluateClipMuscle(constant, input, output->m_Values, motion, pose, *memory);
    }

    muscletest::ClipBuilder builder;
    CountingAllocator alloc;
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;
    MotionOutput motion;
    cobrel::human::HumanPose pose;
};

// The other fields keep their defaults: speed 1, no mirroring, and the motion at the clip's stop
// as target.
ClipMuscleInput Step(float previous, float time)
{
    ClipMuscleInput input;
    input.m_PreviousTime = previous;
    input.m_Time = time;
    return input;
}
}  // namespace

TEST(ClipMuscleEvaluationTest, RootMotionFollowsTheBodyRootAcrossTheLoop)
{
    // The clip covers one unit along x in 2 seconds. From 0.9 to 1.1 is 0.2 cycles, so 0.4 seconds
    // and 0.2 units, again 0.5 units per second; a wrong loop crossing would show as a large
    // backward velocity.
    const struct
    {
        float previous;
        float time;
        float speed;
        float deltaTime;
        float velocityX;
    } cases[] = {
        {0.25f, 0.5f, 1.0f, 0.5f, 0.5f},  // a quarter cycle: half a unit per second
        {0.9f, 1.1f, 1.0f, 0.4f, 0.5f},   // across the loop point
        {0.25f, 0.5f, 2.0f, 0.25f, 1.0f}, // twice as fast
        {0.25f, 0.5f, 0.0f, 0.0f, 0.0f},  // speed 0: no time, no velocity
    };
    for (const auto& c : cases)
    {
        // A new player for each case keeps results of one from reaching the next.
        Player player;
        ClipMuscleInput input = Step(c.previous, c.time);
        input.m_Speed = c.speed;
        player.Evaluate(input);
        EXPECT_NEAR(player.motion.m_DeltaTime, c.deltaTime, 1e-5f) << c.previous << " " << c.speed;
        EXPECT_NEAR(player.motion.m_Velocity.x, c.velocityX, 1e-4f) << c.previous << " " << c.speed;
        EXPECT_NEAR(player.motion.m_Velocity.y, 0.0f, 1e-5f);
        EXPECT_EQ(player.motion.m_PivotXZWeight, 1.0f);
        if (c.speed == 0.0f)
        {
            EXPECT_EQ(player.motion.m_Velocity, math::float4());
            EXPECT_EQ(player.motion.m_AngularVelocity, math::float4());
        }
    }
}

TEST(ClipMuscleEvaluationTest, BakedHorizontalPositionLeavesNoHorizontalMotion)
{
    Player player;
    player.builder.Constant().m_LoopBlendPositionXZ = true;
    player.Evaluate(Step(0.25f, 0.5f));
    // Exact equality holds because FinishDelta assigns zero to the baked components instead of
    // computing it.
    EXPECT_EQ(player.motion.m_Velocity.x, 0.0f);
    EXPECT_EQ(player.motion.m_Velocity.z, 0.0f);
    EXPECT_EQ(player.motion.m_PivotXZWeight, 0.0f);
    // The root stays in the pose instead.
    EXPECT_NEAR(player.pose.m_RootX.t.x, 0.5f, 1e-5f);
}

TEST(ClipMuscleEvaluationTest, MirrorOnClipAndInputCancels)
{
    Player plain, both, once;
    plain.builder.Constant().m_IndexArray[14] = 1;  // a left-foot channel, so mirroring shows
    both.builder.Constant().m_IndexArray[14] = 1;
    once.builder.Constant().m_IndexArray[14] = 1;
    // Set on the clip as well as the input, so the two flags cancel; once has just the input's
    // flag.
    both.builder.Constant().m_Mirror = true;
    ClipMuscleInput mirrored = Step(0.25f, 0.5f);
    mirrored.m_Mirror = true;
    plain.Evaluate(Step(0.25f, 0.5f));
    both.Evaluate(mirrored);
    once.Evaluate(mirrored);
    EXPECT_EQ(both.pose.m_GoalArray[0].m_X, plain.pose.m_GoalArray[0].m_X);
    EXPECT_EQ(both.motion.m_Velocity, plain.motion.m_Velocity);
    EXPECT_EQ(both.pose.m_DoFArray[0], plain.pose.m_DoFArray[0]);
    // Mirrored once, the left foot's goal moves to the right.
    EXPECT_EQ(once.pose.m_GoalArray[1].m_X.t.x, -plain.pose.m_GoalArray[0].m_X.t.x);
}

TEST(ClipMuscleEvaluationTest, ATargetAtTheCurrentTimeIsWhereTheMotionIs)
{
    for (bool fromFeet : {false, true})
    {
        Player player;
        player.builder.Constant().m_HeightFromFeet = fromFeet;
        ClipMuscleInput input = Step(0.25f, 0.5f);
        // Target and current time coincide, so the relative transform should be identity whether
        // or not the height comes from the feet.
        input.m_TargetTime = 0.5f;
        input.m_TargetIndex = 0;
        player.Evaluate(input);
        const math::xform& x = player.motion.m_TargetX;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(x.t[i], 0.0f, 1e-6f) << fromFeet;
        EXPECT_NEAR(x.q.w, 1.0f, 1e-6f) << fromFeet;

        // The body root as a target: the pose root of the same frame.
        input.m_TargetIndex = 1;
        // The player can be reused because Evaluate refreshes the previous transforms that the
        // first run rewrote.
        player.Evaluate(input);
        EXPECT_NEAR(player.motion.m_TargetX.t.y, player.pose.m_RootX.t.y, 1e-5f);
    }
}

TEST(ClipMuscleEvaluationTest, GenericRootMotionWritesItsStartAndStop)
{
    Player player;
    const ClipMuscleConstant& constant = player.builder.Constant();
    MotionOutput motion;
    // Runs without EvaluateClipMusclePrevTime, as this function samples the previous time itself.
    EvaluateClipRootMotionDeltaX(constant, Step(0.9f, 1.1f), motion, *player.memory);
    EXPECT_NEAR(motion.m_MotionStopX.t.x, 1.0f, 1e-6f);
    EXPECT_NEAR(motion.m_MotionStartX.t.x, 0.0f, 1e-6f);
    EXPECT_NEAR(motion.m_DeltaTime, 0.4f, 1e-6f);
    EXPECT_NEAR(motion.m_Velocity.x, 0.5f, 1e-4f);

    // The humanoid evaluation leaves them alone.
    player.motion.m_MotionStopX.t.x = 42.0f;
    player.Evaluate(Step(0.25f, 0.5f));
    EXPECT_EQ(player.motion.m_MotionStopX.t.x, 42.0f);

    // No motion and no root curves: at rest.
    muscletest::ClipBuilder empty;
    // One constant curve that no motion or root channel refers to, which leads to the early
    // return.
    empty.Constants({1.0f});
    MotionOutput rest;
    // Starts from a nonzero velocity, so the check below proves that it is cleared and not just
    // left at its default.
    rest.m_Velocity = {1, 1, 1, 0};
    ClipMemory* memory = CreateClipMemory(empty.Constant().m_Clip.Get(), 1, player.alloc);
    EvaluateClipRootMotionDeltaX(empty.Constant(), Step(0.0f, 0.5f), rest, *memory);
    EXPECT_EQ(rest.m_Velocity, math::float4());
    EXPECT_EQ(rest.m_MotionX, math::xform());
    DestroyClipMemory(memory, player.alloc);
}
