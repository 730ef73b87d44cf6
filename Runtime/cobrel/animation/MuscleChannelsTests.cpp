/*
 * Checks how muscle clip channels are named, timed and turned into transforms and poses. The first
 * test pins the channel name table, whose row numbers the clip code depends on. The second runs
 * the clip time formula through its loop, offset and reverse cases. The third builds a small walk
 * clip and reads it through the curve memory, the stored start and stop values and a plain value
 * array, so the readers are held to the same channel layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Tests/Runtime/cobrel/CobrelMathTestSupport.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

using namespace cobrel::animation;

TEST(MuscleChannelsTest, TheTableHoldsEveryChannelOnceInRowOrder)
{
    // A set drops duplicates, so its size equals the row count only if no name repeats.
    std::set<std::string> names;
    for (int32_t row = 0; row < int32_t(kMuscleClipChannelCount); ++row)
        names.insert(GetMuscleChannelName(row));
    EXPECT_EQ(names.size(), 134u);
    // Rows run from 0 to 133; the first row past the end must answer null.
    EXPECT_EQ(GetMuscleChannelName(134), nullptr);
    EXPECT_STREQ(GetMuscleChannelName(94), "LeftHand.Thumb.1 Stretched");
    EXPECT_STREQ(GetMuscleChannelName(21), "RightFootT.x");
    EXPECT_STREQ(GetMuscleChannelName(41), "RightHandQ.w");
    EXPECT_STREQ(GetMuscleChannelName(8), "RootT.y");
}

TEST(MuscleChannelsTest, ClipTimeLoopsOrClampsThenReverses)
{
    const struct
    {
        float in;
        float offset;
        bool loop;
        bool reverse;
        float time;
        float normalized;
        float cycle;
    } cases[] = {
        {1.7f, 0.0f, false, false, 3.0f, 1.0f, 1.0f},    // clamped to the stop
        {-0.2f, 0.0f, false, false, 1.0f, 0.0f, -0.0f},  // clamped to the start
        {1.25f, 0.0f, true, false, 1.5f, 0.25f, 1.0f},   // a quarter into cycle 1
        {0.25f, 0.0f, false, true, 2.5f, 0.75f, 0.0f},   // reversed
        {0.5f, 0.75f, true, false, 1.5f, 0.25f, 1.0f},   // the offset counts when looping
        {0.5f, 0.75f, false, false, 2.0f, 0.5f, 1.0f},   // and only for the cycle when not
        {-0.25f, 0.0f, true, false, 0.5f, -0.25f, -0.0f},  // a negative fraction: before the start
    };
    // Every case uses start 1 and stop 3, so time is 1 + 2 x normalized. Input 0.5 with offset
    // 0.75 gives 1.25 when looping: cycle 1, fraction 0.25, time 1.5.
    for (const auto& c : cases)
    {
        // No case expects -9, so an output that is left unwritten fails.
        float normalized = -9.0f, cycle = -9.0f;
        EXPECT_FLOAT_EQ(ComputeClipTime(c.in, 1.0f, 3.0f, c.offset, c.loop, c.reverse, normalized, cycle), c.time)
            << c.in << " " << c.loop << c.reverse;
        EXPECT_FLOAT_EQ(normalized, c.normalized) << c.in;
        // Negative and positive zero compare equal here, so the sign of a zero cycle is not
        // checked.
        EXPECT_EQ(cycle, c.cycle) << c.in;
    }
}

TEST(MuscleChannelsTest, TransformsAndPosesReadTheirChannels)
{
    muscletest::ClipBuilder builder;
    muscletest::BuildWalkClip(builder);
    const ClipMuscleConstant& constant = builder.Constant();
    CountingAllocator alloc;
    ClipMemory* memory = CreateClipMemory(constant.m_Clip.Get(), int32_t(GetClipCurveCount(constant)), alloc);
    EXPECT_EQ(GetClipCurveCount(constant), 8u);

    // No motion curves: the identity.
    EXPECT_FALSE(HasMotionCurves(constant));
    cobreltest::ExpectNear(EvaluateMotion(constant, *memory, 1.0f), math::xform());
    const math::xform root = EvaluateRoot(constant, *memory, 1.0f);
    EXPECT_FLOAT_EQ(root.t.x, 0.5f);
    EXPECT_FLOAT_EQ(root.t.y, 1.0f);
    cobreltest::ExpectNear(root.q, math::quatIdentity());
    EXPECT_FLOAT_EQ(GetRootStopX(constant).t.x, 1.0f);
    EXPECT_FLOAT_EQ(GetRootStartX(constant).t.x, 0.0f);
    // A goal without channels: translation 0, rotation identity.
    cobreltest::ExpectNear(EvaluateGoal(constant, *memory, 1.0f, 3), math::xform());

    cobrel::human::HumanPose pose;
    // These fields have no channel in the clip. They are set beforehand to show that GetHumanPose
    // leaves them alone.
    pose.m_GoalArray[0].m_WeightT = 0.5f;
    pose.m_LookAtWeight = {1, 2, 3, 4};
    pose.m_LeftHandPose.m_Grab = 0.25f;
    // One value per curve: root translation in 0 to 2, root rotation in 3 to 6, the first degree
    // of freedom in 7.
    const float values[8] = {0.25f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.75f};
    GetHumanPose(constant, values, pose);
    EXPECT_EQ(pose.m_RootX.t.x, 0.25f);
    cobreltest::ExpectNear(pose.m_RootX.q, math::quatIdentity());  // (0, 0, 0, 2) normalized
    EXPECT_EQ(pose.m_DoFArray[0], 0.75f);
    EXPECT_EQ(pose.m_DoFArray[1], 0.0f);
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.5f);
    EXPECT_EQ(pose.m_LookAtWeight, math::float4(1, 2, 3, 4));
    EXPECT_EQ(pose.m_LeftHandPose.m_Grab, 0.25f);

    // This overload reads the start and stop pairs. The root x of 0 is the start value; the stop
    // value is 1.
    GetHumanPose(constant, constant.m_ValueArrayDelta.Get(), pose);
    EXPECT_EQ(pose.m_RootX.t.x, 0.0f);
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f);

    // Fewer start and stop values than curves: the missing ones are absent
    // channels, not reads past the array.
    muscletest::ClipBuilder shortDeltas;
    muscletest::BuildWalkClip(shortDeltas);
    // Only the first curve gets a pair, start 0.5 and stop 0.75; the other seven have none.
    shortDeltas.Deltas({{0.5f, 0.75f}});
    EXPECT_EQ(GetRootStopX(shortDeltas.Constant()).t.x, 0.75f);
    EXPECT_EQ(GetRootStopX(shortDeltas.Constant()).t.y, 0.0f);
    cobreltest::ExpectNear(GetRootStopX(shortDeltas.Constant()).q, math::quatIdentity());
    // A leftover 3 makes sure that the 0 below is written by the call for the absent channel.
    pose.m_DoFArray[0] = 3.0f;
    GetHumanPose(shortDeltas.Constant(), shortDeltas.Constant().m_ValueArrayDelta.Get(), pose);
    EXPECT_EQ(pose.m_DoFArray[0], 0.0f);
    DestroyClipMemory(memory, alloc);
}
