/*
 * Checks the default state of the human and hand records, their name tables, and the arithmetic on
 * HumanPose: copying under a mask, subtracting, adding, weighting, blending, layering and
 * mirroring. The pose tests get their input from Sample, whose values depend on a seed, so two
 * seeds give two distinguishable poses. SameValues compares muscles and fingers only, which is why
 * root and goals are checked next to it one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/cobrel/human/Human.h"
#include "Tests/Runtime/cobrel/CobrelMathTestSupport.h"

using namespace cobrel;
using cobreltest::ExpectNear;

TEST(HumanRecordTest, ANewHumanHasNoBonesAndNormalizedMasses)
{
    const human::Human human;
    float sum = 0.0f;
    for (uint32_t bone = 0; bone < human::kLastBone; ++bone)
    {
        // -1 marks an absent bone or collider. Zero would not do, because it is a valid index.
        EXPECT_EQ(human.m_HumanBoneIndex[bone], -1) << bone;
        EXPECT_EQ(human.m_ColliderIndex[bone], -1) << bone;
        sum += human.m_HumanBoneMass[bone];
    }
    // The masses are fractions of a body of 82.5, so the hips' 12 become about 0.145 and the
    // chest's 24 about 0.291. The sum is only near 1 because each fraction is rounded.
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_NEAR(human.m_HumanBoneMass[human::kHips], 12.0f / 82.5f, 1e-7f);
    EXPECT_NEAR(human.m_HumanBoneMass[human::kChest], 24.0f / 82.5f, 1e-7f);
    // With zero mass the jaw cannot shift the mass centre, whether or not the avatar has one.
    EXPECT_EQ(human.m_HumanBoneMass[human::kJaw], 0.0f);
    EXPECT_EQ(human.m_Scale, 1.0f);
    for (float twist : {human.m_ArmTwist, human.m_ForeArmTwist, human.m_UpperLegTwist, human.m_LegTwist})
        EXPECT_EQ(twist, 0.5f);
    EXPECT_EQ(human.m_ArmStretch, 0.05f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    EXPECT_FALSE(human.m_HasLeftHand || human.m_HasRightHand);
    EXPECT_TRUE(human.m_Skeleton.IsNull() && human.m_LeftHand.IsNull() && human.m_Handles.IsNull());
    EXPECT_EQ(human.m_RootX, math::xform());

    const human::Handle handle;
    // The unsigned counterpart of -1, so a new handle refers to no bone and has no identifier.
    EXPECT_EQ(handle.m_ParentHumanIndex, 0xFFFFFFFFu);
    EXPECT_EQ(handle.m_ID, 0xFFFFFFFFu);

    const hand::Hand hand;
    for (int32_t index : hand.m_HandBoneIndex)
        EXPECT_EQ(index, -1);
}

TEST(HumanRecordTest, TablesNameBonesMusclesAndFingers)
{
    EXPECT_STREQ(human::BoneName(human::kHips), "Hips");
    EXPECT_STREQ(human::BoneName(human::kJaw), "Jaw");
    EXPECT_STREQ(human::MuscleName(0), "Spine Front-Back");
    // Checking the last entry as well as the first catches a table that has slipped against the
    // muscle indices.
    EXPECT_STREQ(human::MuscleName(human::kMuscleCount - 1), "Right Hand In-Out");
    EXPECT_STREQ(hand::FingerName(hand::kLittle), "Little");
    EXPECT_STREQ(hand::PhalangeName(hand::kDistal), "Distal");
    EXPECT_STREQ(hand::FingerDoFName(hand::kProximalInOut), "Spread");
}

namespace
{
// A pose with a distinct value everywhere the algebra reaches.
human::HumanPose Sample(float seed)
{
    human::HumanPose pose;
    for (uint32_t i = 0; i < human::kMuscleCount; ++i)
        pose.m_DoFArray[i] = seed * 0.01f * float(i + 1);
    // The hands get different factors and opposite signs, 0.02 against -0.03 for the first value
    // at seed 1, so a swap of left and right cannot go unnoticed.
    for (uint32_t i = 0; i < hand::kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = seed * 0.02f * float(i + 1);
        pose.m_RightHandPose.m_DoFArray[i] = -seed * 0.03f * float(i + 1);
    }
    pose.m_RootX.t = {seed, 2.0f * seed, -seed, 0.0f};
    pose.m_RootX.q = math::normalize({0.1f * seed, 0.2f, -0.3f, 0.9f});
    for (uint32_t g = 0; g < human::kGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_X.t = {float(g) + seed, -float(g), 0.5f * seed, 0.0f};
        pose.m_GoalArray[g].m_X.q = math::normalize({0.3f, -0.1f * float(g), 0.2f * seed, 0.8f});
        // The weight depends on the goal and not on the seed, and goal 0 has none. Scales keep
        // their default.
        pose.m_GoalArray[g].m_WeightT = 0.1f * float(g);
    }
    return pose;
}

bool SameValues(const human::HumanPose& a, const human::HumanPose& b)
{
    // Compares bytes, so equal means bit for bit: 0.0 and -0.0 count as different. Use it only
    // where a result should be exact.
    return std::memcmp(a.m_DoFArray, b.m_DoFArray, sizeof(a.m_DoFArray)) == 0 &&
           std::memcmp(a.m_LeftHandPose.m_DoFArray, b.m_LeftHandPose.m_DoFArray, sizeof(float) * 20) == 0 &&
           std::memcmp(a.m_RightHandPose.m_DoFArray, b.m_RightHandPose.m_DoFArray, sizeof(float) * 20) == 0;
}
}  // namespace

TEST(HumanPoseTest, MaskBitsNameTheRootMusclesGoalsAndFingers)
{
    human::HumanPoseMask mask;
    // Goal bits lie in the second word: bit 21 there is bit 53 of the whole mask. The full mask
    // sets bits 0 to 58 and leaves the rest clear.
    mask.word1 = 1u << 21;
    EXPECT_TRUE(human::MaskHasLeftFootGoal(mask));
    EXPECT_FALSE(human::MaskHasRightFootGoal(mask));
    const human::HumanPoseMask full = human::FullBodyMask();
    EXPECT_EQ(full.word0, 0xFFFFFFFFu);
    EXPECT_EQ(full.word1, 0x07FFFFFFu);

    const human::HumanPose source = Sample(1.0f);
    // The targets start from another seed, so any value the copy skips shows up as a difference.
    human::HumanPose copy = Sample(5.0f);
    human::HumanPoseCopy(copy, source, full);
    human::HumanPose plain = Sample(5.0f);
    human::HumanPoseCopy(plain, source, false);
    EXPECT_TRUE(SameValues(copy, plain));
    EXPECT_EQ(copy.m_GoalArray[2].m_X, source.m_GoalArray[2].m_X);

    // Bit 0 is the root. A masked copy resets what the mask leaves out instead of keeping the
    // target's old values, so muscles and fingers drop to zero and goals to the identity.
    human::HumanPoseMask rootOnly;
    rootOnly.set(0);
    human::HumanPoseCopy(copy, Sample(2.0f), rootOnly);
    EXPECT_EQ(copy.m_RootX, Sample(2.0f).m_RootX);
    EXPECT_EQ(copy.m_DoFArray[7], 0.0f);
    EXPECT_EQ(copy.m_LeftHandPose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(copy.m_GoalArray[1].m_X, math::xform());
    EXPECT_EQ(copy.m_GoalArray[1].m_WeightT, 0.1f);  // weights are not the copy's

    human::HumanPose muscles = Sample(3.0f);
    // With true, the flag limits the copy to muscles and fingers. Here the root is left as it was,
    // unlike the masked copy above.
    human::HumanPoseCopy(muscles, source, true);
    EXPECT_TRUE(SameValues(muscles, source));
    EXPECT_EQ(muscles.m_RootX, Sample(3.0f).m_RootX);
}

TEST(HumanPoseTest, SubAddAndWeightComposeTransformsAndValues)
{
    const human::HumanPose p = Sample(1.0f);
    human::HumanPose d;
    // A pose minus itself must give the neutral element of each part: zero for values and
    // translations, the identity for rotations, and one, not zero, for scales.
    human::HumanPoseSub(d, p, p);
    for (uint32_t i = 0; i < human::kMuscleCount; ++i)
        EXPECT_EQ(d.m_DoFArray[i], 0.0f);
    ExpectNear(d.m_RootX.t, {}, 1e-6f, "root t");
    ExpectNear(d.m_RootX.q, math::quatIdentity(), 1e-6f, "root q");
    ExpectNear(d.m_GoalArray[3].m_X.q, math::quatIdentity(), 1e-6f, "goal q");
    EXPECT_EQ(d.m_GoalArray[3].m_X.s, math::float4(1, 1, 1, 1));

    human::HumanPose identity;
    // Clear yields the pose that adding leaves unchanged, so the sum must reproduce the muscles
    // exactly.
    human::HumanPoseClear(identity);
    human::HumanPose sum;
    human::HumanPoseAdd(sum, p, identity);
    EXPECT_TRUE(SameValues(sum, p));
    ExpectNear(sum.m_GoalArray[1].m_X.t, p.m_GoalArray[1].m_X.t, 1e-6f, "add t");
    ExpectNear(sum.m_RootX.q, p.m_RootX.q, 1e-6f, "add q");

    human::HumanPose half;
    // Values and translations scale linearly, so muscle 10 goes from 0.11 to 0.055. A rotation
    // cannot be scaled that way and is weighted towards the identity.
    human::HumanPoseWeight(half, p, 0.5f);
    EXPECT_EQ(half.m_DoFArray[10], 0.5f * p.m_DoFArray[10]);
    EXPECT_EQ(half.m_RootX.t, p.m_RootX.t * 0.5f);
    EXPECT_EQ(half.m_RootX.q, math::weightedRotation(p.m_RootX.q, 0.5f));
}

TEST(HumanPoseTest, BlendAndLayersFollowTheirWeights)
{
    // The output is filled beforehand, because a blend of no poses must still write a neutral
    // result. Null arrays are fine when the count is 0.
    human::HumanPose out = Sample(4.0f);
    human::HumanPoseBlend(out, nullptr, nullptr, 0);
    ExpectNear(out.m_RootX, math::xform());
    EXPECT_EQ(out.m_DoFArray[3], 0.0f);

    const human::HumanPose p = Sample(1.0f);
    const human::HumanPose* poses[] = {&p, &p};
    const float half[] = {0.5f};
    human::HumanPoseBlend(out, poses, half, 1);
    // Weights that add up to less than 1 are completed with the identity: half the rotation plus
    // half of (0, 0, 0, 1), then normalized. Muscles are not rescaled to a full weight, so 0.04
    // becomes 0.02.
    ExpectNear(out.m_RootX.q, math::normalize(p.m_RootX.q * 0.5f + math::float4(0, 0, 0, 0.5f)), 1e-7f, "half q");
    EXPECT_EQ(out.m_DoFArray[3], 0.5f * p.m_DoFArray[3]);
    // Weights that cancel leave the identity, not non-numbers.
    const float cancel[] = {1.0f, -1.0f};
    human::HumanPoseBlend(out, poses, cancel, 2);
    ExpectNear(out.m_RootX.q, math::quatIdentity());

    const human::HumanPoseMask full = human::FullBodyMask();
    const human::HumanPose layer = Sample(2.0f);
    // Zero, negative and NaN weights all have to leave the pose untouched. NaN fails every ordered
    // comparison, so a guard has to accept weights above zero; one that rejects weights at or
    // below zero would let it through.
    for (float w : {0.0f, -1.0f, NAN})
    {
        human::HumanPose pose = p;
        human::HumanPoseAddOverrideLayer(pose, layer, w, full);
        human::HumanPoseAddAdditiveLayer(pose, layer, w, full);
        EXPECT_TRUE(SameValues(pose, p)) << w;
        EXPECT_EQ(pose.m_RootX, p.m_RootX) << w;
    }
    human::HumanPose over = p;
    // At full weight the layer must replace the pose without rounding.
    human::HumanPoseAddOverrideLayer(over, layer, 1.0f, full);
    EXPECT_TRUE(SameValues(over, layer));
    EXPECT_EQ(over.m_GoalArray[2].m_X, layer.m_GoalArray[2].m_X);
    human::HumanPose some = p;
    human::HumanPoseMask rootOnly;
    rootOnly.set(0);
    // A quarter of the way from 1 to 2 gives 1.25 in the root's x. Parts outside the mask keep
    // their value here, whereas HumanPoseCopy resets them.
    human::HumanPoseAddOverrideLayer(some, layer, 0.25f, rootOnly);
    EXPECT_TRUE(SameValues(some, p));
    ExpectNear(some.m_RootX.t, p.m_RootX.t + (layer.m_RootX.t - p.m_RootX.t) * 0.25f, 1e-6f, "override t");

    human::HumanPose added = p;
    human::HumanPoseAddAdditiveLayer(added, layer, 0.5f, full);
    // 0.06 plus half of 0.12 gives 0.12: the layer is added on top, and the pose itself is not
    // faded out.
    EXPECT_FLOAT_EQ(added.m_DoFArray[5], p.m_DoFArray[5] + 0.5f * layer.m_DoFArray[5]);
}

TEST(HumanPoseTest, MirroringTwiceRestoresThePose)
{
    const human::HumanPose p = Sample(1.0f);
    human::HumanPose m = p;
    // Source and target are the same object. Since the sides exchange values, neither side may be
    // overwritten before its old value has been read.
    human::HumanPoseMirror(m, m);
    EXPECT_EQ(m.m_DoFArray[1], -p.m_DoFArray[1]);    // left-right flips
    EXPECT_EQ(m.m_DoFArray[0], p.m_DoFArray[0]);     // front-back stays
    EXPECT_EQ(m.m_DoFArray[18], p.m_DoFArray[26]);   // legs exchange
    EXPECT_EQ(m.m_DoFArray[43], p.m_DoFArray[34]);   // arms exchange
    EXPECT_EQ(m.m_LeftHandPose.m_DoFArray[0], p.m_RightHandPose.m_DoFArray[0]);
    // Goals change sides as well as sign: goal 1 has x = 2 at seed 1, so goal 0 ends at -2. Its
    // weight remains with the slot.
    EXPECT_EQ(m.m_GoalArray[0].m_X.t.x, -p.m_GoalArray[1].m_X.t.x);
    EXPECT_EQ(m.m_GoalArray[0].m_WeightT, p.m_GoalArray[0].m_WeightT);  // weights stay
    EXPECT_EQ(m.m_RootX.t.x, -p.m_RootX.t.x);
    human::HumanPoseMirror(m, m);
    // Swaps and sign changes undo themselves without rounding, so muscles, fingers, root and goal
    // positions must return exactly. Only the goal rotations are allowed a tolerance.
    EXPECT_TRUE(SameValues(m, p));
    EXPECT_EQ(m.m_RootX, p.m_RootX);
    for (uint32_t g = 0; g < human::kGoalCount; ++g)
    {
        EXPECT_EQ(m.m_GoalArray[g].m_X.t, p.m_GoalArray[g].m_X.t) << g;
        ExpectNear(m.m_GoalArray[g].m_X.q, p.m_GoalArray[g].m_X.q, 1e-6f, "goal q");
    }
}
