// A controller's frame: the scratch it is evaluated in (one output and
// workspace per state machine, one slot per clip being blended, the layer's
// result, the masks), the clips played for the animation events, and the
// two steps the animator runs first: every state machine with its triggers,
// then every layer stacked into the avatar output with the humanoid's feet
// pivot.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/animation/AnimatorMemory.h"

namespace cobrel
{
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;
namespace memory
{
class Allocator;
}
namespace human
{
struct HumanPose;
}
namespace statemachine
{
struct StateMachineOutput;
struct StateMachineWorkspace;
}  // namespace statemachine
namespace animation
{
struct AnimationSet;
struct AnimationSetMemory;
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerBindingConstant;
struct ControllerConstant;
struct MotionOutput;

// One slot per clip being blended; motions only with root motion, poses only
// for a humanoid.
template <>
struct BlendingState<true>
{
    ValueArray** m_DynamicValuesBlending = nullptr;
    MotionOutput** m_MotionBlending = nullptr;
    human::HumanPose** m_HumanPoseBlending = nullptr;
    float* m_BlendFactor = nullptr;
    uint32_t m_Size = 0;
};

// A clip played this frame, for the animation events.
struct BlendingClip
{
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
    float m_Speed = 1.0f;
    uint32_t m_StateID = 0;
    bool m_FirstEval = false;
};

struct ControllerWorkspace
{
    statemachine::StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    statemachine::StateMachineOutput** m_StateMachineOutput = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetTimingWeightArray = nullptr;
    uint32_t m_MotionSetCapacity = 0;
    BlendingState<true>* m_BlendingState = nullptr;
    BlendingState<false> m_LayerBlendingState;  // the layer being evaluated
    uint32_t m_BlendingClipCount = 0;
    uint32_t m_BlendingClipCapacity = 0;
    BlendingClip* m_BlendingClipArray = nullptr;
    ValueArray* m_ClipStartValues = nullptr;
    ValueArray* m_ClipStopValues = nullptr;
    ValueArrayMask* m_ClipMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_UntouchedMask = nullptr;
    uint32_t m_TriggerResetCount = 0;
    bool* m_TriggerResetArray = nullptr;
    bool m_UpdateIKHints = false;
    bool m_IKPending = false;
    bool m_WritePending = false;
    // Facts of the avatar the layers ask every frame, found at creation.
    bool m_Humanoid = false;
    bool m_RootMotion = false;
};

// Every slot with a value array of the layout, and a motion and a pose when
// asked; null, with everything given back, when the allocator has no room.
BlendingState<true>* CreateBlendingState(uint32_t size, const ValueArrayConstant& layout, bool human, bool motion,
                                         memory::Allocator& alloc);
void DestroyBlendingState(BlendingState<true>* state, memory::Allocator& alloc);

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant* controller, const AvatarConstant* avatar,
                                               const AnimationSet* set, const ValueArrayConstant& bindingLayout,
                                               bool hasRootMotion, memory::Allocator& alloc);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& alloc);

// Whether the layers track motion: a humanoid, a root-motion bone or clips
// with motion curves.
bool AvatarTracksMotion(const AvatarConstant* avatar, const AnimationSet* set);

// Every state machine with the frame's time and parameters; triggers a
// transition consumed are cleared after the last machine. Stops after a
// machine whose behaviours disabled the animator (the caller then skips
// the rest of the frame).
void EvaluateAvatarSM(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                      AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller,
                      const AnimationSet* set);
// Every layer into the avatar output's values, motion and human poses; the
// defaults where no layer wrote; animated parameters back into the
// controller's; velocities from displacements and the humanoid's feet pivot.
void EvaluateAvatarLayers(const ControllerBindingConstant& binding, const AvatarInput* input, AvatarOutput* output,
                          AvatarMemory* memory, AvatarWorkspace* workspace, AnimationSetMemory* setMemory);
}  // namespace animation
}  // namespace cobrel
