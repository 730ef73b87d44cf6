// The read-only description of an avatar's humanoid: the skeleton node that
// plays each of the 24 standard bones, their masses, the tuning factors of
// twist and stretch, the two optional hands, and the standard bone, muscle and
// goal tables every humanoid function works from.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/cobrel/generic/Bitset.h"
#include "Runtime/cobrel/generic/Math.h"
#include "Runtime/cobrel/human/Hand.h"
#include "Runtime/cobrel/human/HumanPose.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace math
{
struct alignas(16) Collider
{
    xform m_X;
    uint32_t m_Type = 0;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;
};
}  // namespace math

namespace cobrel
{
namespace human
{
enum Bones : uint32_t
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kLastBone
};

enum Goal : uint32_t
{
    kLeftFootGoal = 0,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal
};
static_assert(kRightHandGoal + 1 == kGoalCount);

// Each goal's limb: its end, top and middle bones.
struct GoalBones
{
    uint32_t end;
    uint32_t top;
    uint32_t middle;
};
inline constexpr GoalBones kGoalBones[kGoalCount] = {{kLeftFoot, kLeftUpperLeg, kLeftLowerLeg},
                                                     {kRightFoot, kRightUpperLeg, kRightLowerLeg},
                                                     {kLeftHand, kLeftUpperArm, kLeftLowerArm},
                                                     {kRightHand, kRightUpperArm, kRightLowerArm}};
inline constexpr uint32_t GoalBone(uint32_t goal) { return kGoalBones[goal].end; }

// Bits of the humanoid mask: the root, one per muscle, the goals, the fingers.
inline constexpr int kMaskRootIndex = 0;
inline constexpr int kMaskDoFStartIndex = 1;
inline constexpr int kMaskGoalStartIndex = kMaskDoFStartIndex + int(kMuscleCount);
inline constexpr int kMaskLeftHand = kMaskGoalStartIndex + int(kGoalCount);
inline constexpr int kMaskRightHand = kMaskLeftHand + 1;
inline constexpr int kMaskBitCount = kMaskRightHand + 1;
static_assert(kMaskBitCount == 59);

using HumanPoseMask = bitset<kMaskBitCount>;

struct alignas(16) Handle
{
    math::xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;
};

struct alignas(16) Human
{
    math::xform m_RootX;
    OffsetPtr<skeleton::Skeleton> m_Skeleton;
    OffsetPtr<skeleton::SkeletonPose> m_SkeletonPose;
    OffsetPtr<hand::Hand> m_LeftHand;
    OffsetPtr<hand::Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<math::Collider> m_ColliderArray;
    int32_t m_HumanBoneIndex[kLastBone];
    float m_HumanBoneMass[kLastBone];
    int32_t m_ColliderIndex[kLastBone];
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();
};

// The standard masses of the bones (their sum is 82.5); a new Human holds them
// divided by that sum.
float BoneDefaultMass(uint32_t bone);
const char* BoneName(uint32_t bone);
const char* MuscleName(uint32_t muscle);
}  // namespace human
}  // namespace cobrel
