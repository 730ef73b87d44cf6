// The humanoid pose records as clips store them: the root, the look-at
// target, four limb goals, both hands' finger degrees of freedom and the
// body's muscle values.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/StaticArrayTransfer.h"
#include "Runtime/cobrel/generic/Math.h"

namespace cobrel
{
namespace hand
{
// The values lie finger by finger: Hand2SkeletonPose finds finger f at f * kFingerDoFCount.
inline constexpr uint32_t kHandDoFCount = 20;

struct HandPose
{
    math::xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    static const char* GetTypeString() { return "HandPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_GrabX, "m_GrabX");
        // The wrapper refers to the member array, whose length is fixed by its type.
        StaticArrayTransfer<float> dof(m_DoFArray);
        transfer.Transfer(dof, "m_DoFArray");
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};
}  // namespace hand

namespace human
{
inline constexpr uint32_t kGoalCount = 4;
inline constexpr uint32_t kMuscleCount = 52;

// Position and rotation are weighted separately, and FullBodySolve skips a part whose weight is
// not above zero, so a default goal has no effect.
struct HumanGoal
{
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    math::float4 m_HintT;
    // Takes effect only together with m_WeightT, because the hint is applied within the position
    // solve.
    float m_HintWeightT = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
        transfer.Transfer(m_HintT, "m_HintT");
        transfer.Transfer(m_HintWeightT, "m_HintWeightT");
    }
};

struct HumanPose
{
    // Stored independently of avatar size; RetargetTo multiplies the translation by the human's
    // m_Scale.
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    // One weight per lane: x the clamp, y the body, z the head, w the eyes. FullBodySolve limits
    // each to 0 to 1.
    math::float4 m_LookAtWeight;
    // Indexed by Goal: left foot, right foot, left hand, right hand.
    HumanGoal m_GoalArray[kGoalCount];
    hand::HandPose m_LeftHandPose;
    hand::HandPose m_RightHandPose;
    // Indexed through BoneMuscleIndices. HumanPoseAdjustForMissingBones also relies on fixed
    // positions in this array, so the order cannot change on its own.
    float m_DoFArray[kMuscleCount] = {};

    static const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        StaticArrayTransfer<HumanGoal> goals(m_GoalArray);
        transfer.Transfer(goals, "m_GoalArray");
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        StaticArrayTransfer<float> dof(m_DoFArray);
        transfer.Transfer(dof, "m_DoFArray");
    }
};
}  // namespace human
}  // namespace cobrel
