// One layer of one frame: every clip the state machine's current and next
// states play is sampled into a slot of the controller workspace (the first
// clip of layer 0 straight into the avatar output), mapped onto the binding
// layout, corrected for additive layers and loops, given its root motion and
// humanoid pose, and the slots are blended into the layer's result; then the
// layers are stacked by the helpers at the end.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/generic/Bitset.h"

namespace cobrel
{
struct ValueArray;
struct ValueArrayMask;
namespace human
{
struct Human;
struct HumanPose;
}  // namespace human
namespace animation
{
struct AnimationSetMemory;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ClipBindings;
struct ClipMuscleConstant;
struct ClipOutput;
struct ControllerBindingConstant;
struct ControllerMemory;
struct MotionOutput;
template <bool kPerClip>
struct BlendingState;

// The layer's clip count; valuesInOutput tells that the layer's values sit
// in the avatar output already (only when output is given: layer 0).
uint32_t EvaluateOneLayer(const ControllerBindingConstant& binding, const AvatarInput& input, uint32_t layerIndex,
                          BlendingState<false>& layerState, AvatarMemory& avatarMemory,
                          AvatarWorkspace& avatarWorkspace, AvatarOutput* output, AnimationSetMemory& setMemory,
                          bool& valuesInOutput);
// The clips of the current (or next) state's block, appended to the slots
// from clipCount on, each weighed by weight.
void EvaluateBlendNode(const ControllerBindingConstant& binding, const AvatarInput& input, uint32_t layerIndex,
                       bool additive, bool current, uint32_t& clipCount, ControllerMemory& controllerMemory,
                       AvatarWorkspace& avatarWorkspace, AvatarOutput* output, AnimationSetMemory& setMemory,
                       float* clipWeights, float weight);
// A saved layer result appended as one more slot.
void RestoreBlendNode(const BlendingState<false>& saved, const ControllerBindingConstant& binding,
                      const AvatarInput& input, uint32_t layerIndex, uint32_t& clipCount,
                      ControllerMemory& controllerMemory, AvatarWorkspace& avatarWorkspace, AvatarOutput* output,
                      float weight);
void BlendingStateCopy(const BlendingState<false>& source, BlendingState<false>& destination, bool rootMotion,
                       bool humanoid, const bitset<59>& mask);

// The clip's curves onto the layout's slots; a slot the clip does not bind
// takes the fallback's value and the fallback flag as its mask.
void ValuesFromClip(const ValueArray& fallback, const ClipMuscleConstant& clip, const ClipOutput& output,
                    const ClipBindings& bindings, int32_t integerStride, ValueArray& values, ValueArrayMask& mask,
                    bool fallbackFlag);
// Each masked slot's first and last values from the clip's curve deltas.
void DeltasFromClip(const ClipMuscleConstant& clip, const ClipBindings& bindings, const ValueArrayMask& mask,
                    ValueArray& start, ValueArray& stop);

// Whether the result sits in the output's values (no copy was made). With
// an output, its values stand in for the first slot while blending.
bool BlendDynamicStates(const ValueArray& defaults, const ValueArrayMask& mask, ValueArray** clipValues,
                        const float* clipWeights, uint32_t count, ValueArray& layerValues, ValueArray* savedValues,
                        ValueArrayMask* savedMask, AvatarOutput* output, bool additive);
void BlendMotionStates(MotionOutput* const* clipMotions, const float* clipWeights, uint32_t count,
                       MotionOutput& layerMotion, MotionOutput* savedMotion, bool rootMotion, bool humanoid,
                       const bitset<59>& mask);
void BlendHumanStates(human::HumanPose* const* clipPoses, const float* clipWeights, uint32_t count,
                      human::HumanPose& layerPose, human::HumanPose* savedPose);

void AddMotionLayer(const MotionOutput& layerMotion, uint32_t layerIndex, float weight, bool additive,
                    MotionOutput& output, bool rootMotion, bool humanoid, const bitset<59>& mask);
void AddHumanLayer(const human::Human& human, const human::HumanPose& layerPose, bitset<59> mask,
                   uint32_t layerIndex, float weight, bool additive, human::HumanPose& outputPose,
                   human::HumanPose& outputBasePose);
}  // namespace animation
}  // namespace cobrel
