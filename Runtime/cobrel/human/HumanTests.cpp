#include <gtest/gtest.h>

#include "Runtime/cobrel/human/Human.h"

using namespace cobrel;

TEST(HumanRecordTest, ANewHumanHasNoBonesAndNormalizedMasses)
{
    const human::Human human;
    float sum = 0.0f;
    for (uint32_t bone = 0; bone < human::kLastBone; ++bone)
    {
        EXPECT_EQ(human.m_HumanBoneIndex[bone], -1) << bone;
        EXPECT_EQ(human.m_ColliderIndex[bone], -1) << bone;
        sum += human.m_HumanBoneMass[bone];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_NEAR(human.m_HumanBoneMass[human::kHips], 12.0f / 82.5f, 1e-7f);
    EXPECT_NEAR(human.m_HumanBoneMass[human::kChest], 24.0f / 82.5f, 1e-7f);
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
    EXPECT_STREQ(human::MuscleName(human::kMuscleCount - 1), "Right Hand In-Out");
    EXPECT_STREQ(hand::FingerName(hand::kLittle), "Little");
    EXPECT_STREQ(hand::PhalangeName(hand::kDistal), "Distal");
    EXPECT_STREQ(hand::FingerDoFName(hand::kProximalInOut), "Spread");
}
