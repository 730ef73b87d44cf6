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
    // 1 also for a collider whose stored form has no type.
    uint32_t m_Type = 1;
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

// Whether every bone the humanoid functions index without checking is
// present (hips, legs, feet, spine, head, arms, hands): a human without them
// is treated as generic.
bool HumanIsValid(const Human& human);

// The three muscles that drive a bone, by lane of its degrees of freedom
// (x the twist, then y, then z); -1 where it has none.
struct BoneMuscles
{
    int32_t x;
    int32_t y;
    int32_t z;
};
BoneMuscles BoneMuscleIndices(uint32_t bone);

HumanPoseMask FullBodyMask();
inline bool MaskHasLeftFootGoal(const HumanPoseMask& mask) { return mask.test(kMaskGoalStartIndex + kLeftFootGoal); }
inline bool MaskHasRightFootGoal(const HumanPoseMask& mask)
{
    return mask.test(kMaskGoalStartIndex + kRightFootGoal);
}
// The frame of each goal's end bone relative to its goal rotation.
math::float4 HumanGetGoalOrientationOffset(uint32_t goal);

// Pose algebra. Transforms are the root and the four goals' m_X; values the
// 52 muscles and both hands' 20 finger values. Goal weights and hints, the
// look-at fields and the hands' other fields are left as they are unless a
// function says otherwise.
void HandPoseCopy(const hand::HandPose& source, hand::HandPose& destination);
void HumanPoseClear(HumanPose& pose);
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly);
// Unmasked muscles and fingers become 0, unmasked transforms the identity.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
void HumanPoseAdd(HumanPose& output, const HumanPose& a, const HumanPose& b);
void HumanPoseSub(HumanPose& output, const HumanPose& a, const HumanPose& b);
void HumanPoseWeight(HumanPose& output, const HumanPose& a, float weight);
// Weighted sum with sign-aligned rotations; weights summing below 1 lean the
// rotations toward the identity. A rotation that sums to zero is the identity.
void HumanPoseBlend(HumanPose& output, const HumanPose* const* poses, const float* weights, uint32_t count);
void HumanPoseAddOverrideLayer(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask);
void HumanPoseAddAdditiveLayer(HumanPose& pose, const HumanPose& layer, float weight, const HumanPoseMask& mask);
// Mirrors output in place across the body's x = 0 plane (a is not read).
void HumanPoseMirror(HumanPose& output, const HumanPose& a);

// The standard masses of the bones (their sum is 82.5); a new Human holds them
// divided by that sum.
float BoneDefaultMass(uint32_t bone);
const char* BoneName(uint32_t bone);
const char* MuscleName(uint32_t muscle);
}  // namespace human
}  // namespace cobrel
