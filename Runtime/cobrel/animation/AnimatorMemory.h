// What an animator keeps from frame to frame, as blobs of offset pointers
// that the recorder copies whole (CopyBlob) and moves as blocks: the
// avatar-level state and, behind it, the controller's: one memory per state
// machine, each layer's blended result and its snapshot when a transition
// is interrupted, the layer weights and the parameter values.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/cobrel/animation/MotionOutputTransfer.h"
#include "Runtime/cobrel/generic/Math.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/human/HumanPose.h"
#include "Runtime/cobrel/statemachine/StateMachineTransfer.h"

namespace cobrel
{
namespace animation
{
template <bool kPerClip>
struct BlendingState;

// One layer's blended result; the motion is null without root motion, the
// pose null for a generic avatar.
template <>
struct BlendingState<false>
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<human::HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;

    static const char* GetTypeString() { return "BlendingState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_DynamicValuesBlending, "m_DynamicValuesBlending");
        transfer.Transfer(m_DynamicValuesBlendingMask, "m_DynamicValuesBlendingMask");
        transfer.Transfer(m_MotionBlending, "m_MotionBlending");
        transfer.Transfer(m_HumanPoseBlending, "m_HumanPoseBlending");
        transfer.Transfer(m_BlendFactor, "m_BlendFactor");
    }
};

// The three layer arrays share m_LayerCount. ("Interupted" is the stored
// spelling.)
struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<statemachine::StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState<false>> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<BlendingState<false>> m_BlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    uint32_t m_FirstEval = 0;

    static const char* GetTypeString() { return "ControllerMemory"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferOffsetPtr(m_StateMachineMemory, "m_StateMachineMemory", m_StateMachineCount, transfer);
        transfer.Transfer(m_LayerCount, "m_LayerCount");
        SharedCountArray<BlendingState<false>> interrupted{m_InteruptedTransitionsBlendingStateArray, m_LayerCount};
        transfer.Transfer(interrupted, "m_InteruptedTransitionsBlendingStateArray");
        SharedCountArray<BlendingState<false>> blending{m_BlendingStateArray, m_LayerCount};
        transfer.Transfer(blending, "m_BlendingStateArray");
        SharedCountArray<float> weights{m_LayerWeights, m_LayerCount};
        transfer.Transfer(weights, "m_LayerWeights");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
    }
};

struct alignas(16) AvatarMemory
{
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    math::xform m_AvatarX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    math::float4 m_Pivot = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;

    static const char* GetTypeString() { return "AvatarMemory"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ControllerMemory, "m_ControllerMemory");
        transfer.Transfer(m_AvatarX, "m_AvatarX");
        transfer.Transfer(m_LeftFootX, "m_LeftFootX");
        transfer.Transfer(m_RightFootX, "m_RightFootX");
        transfer.Transfer(m_Pivot, "m_Pivot");
        transfer.Transfer(m_PivotWeight, "m_PivotWeight");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_SkeletonPoseOutputReady, "m_SkeletonPoseOutputReady");
    }
};

struct AnimationSet;
struct AvatarConstant;
struct ControllerConstant;

// Null, with everything given back, when the allocator has no room.
AvatarMemory* CreateAvatarMemory(memory::Allocator& alloc);
void DestroyAvatarMemory(AvatarMemory* avatarMemory, memory::Allocator& alloc);
// One state-machine memory per machine; per layer two blending states with
// values and a mask of the binding layout, a motion each with root motion
// and a pose each for a humanoid avatar; the layer weights at their
// defaults; the parameters at the controller's defaults.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant* avatar,
                                         const AnimationSet* set, const ValueArrayConstant& bindingLayout,
                                         bool hasRootMotion, memory::Allocator& alloc);
void DestroyControllerMemory(ControllerMemory* controllerMemory, memory::Allocator& alloc);
// Whether the avatar is a humanoid with a skeleton to pose.
bool AvatarHasHumanSkeleton(const AvatarConstant* avatar);
}  // namespace animation
}  // namespace cobrel
