/*
 * Builds and frees the scratch memory a controller is evaluated in, then uses it in two per-frame
 * steps. The state machine step runs each machine on the shared parameter values and leaves its
 * result in the workspace. The layer step then blends the layers one after another into the avatar
 * output, using the weights and state kept in the controller memory. Both steps return without
 * doing anything when a required input is null. Creation stops at the first failed allocation and
 * hands the half-built object to the matching destroy function, so counts are set only once the
 * arrays they describe exist.
 */
#include "Runtime/cobrel/animation/ControllerEvaluation.h"

#include <cmath>
#include <new>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/LayerEvaluation.h"
#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/human/Human.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"
#include "Runtime/cobrel/generic/Memory.h"

namespace cobrel
{
namespace animation
{
namespace
{
using math::float4;
using math::xform;


// A value array, a motion and a pose as asked, into the three pointers;
// false when one could not be made.
template <class Values, class Motion, class Pose>
bool CreateSlot(const ValueArrayConstant& layout, bool human, bool motion, Values& values, Motion& motionOut,
                Pose& pose, memory::Allocator& alloc)
{
    // Nothing is freed here on failure. What was made stays in the caller's pointers, and the
    // caller's destroy function releases it.
    values = CreateValueArray(layout, alloc);
    if (motion)
        motionOut = alloc.Construct<MotionOutput>(16);
    if (human)
        pose = alloc.Construct<human::HumanPose>(16);
    // A motion or pose that was not asked for cannot fail the slot, and its pointer is left as the
    // caller set it.
    return values != nullptr && (!motion || motionOut != nullptr) && (!human || pose != nullptr);
}

// |local| / dt of a foot carried by the frame's motion, relative to where it
// was (0 for no time).
float FootSpeed(const xform& delta, const float4& foot, const xform& previous, float dt)
{
    // The foot is first moved by the frame's delta: scaled, rotated, then translated.
    const float4 carried = delta.t + math::rotate(delta.q, delta.s * foot);
    // This applies the inverse of the previous foot transform, undoing translation, rotation and
    // scale in that order. The conjugate is the inverse only for a unit quaternion, so previous.q
    // must be normalized.
    const float4 local = math::rotate(math::conj(previous.q), carried - previous.t) / previous.s;
    // With a local offset of (0.03, 0, 0.04) the length is 0.05, and over a dt of 0.02 the speed
    // is 2.5.
    return dt != 0.0f ? math::length3(local) / dt : 0.0f;
}

// Feet pivot of a humanoid: the planted foot stays in place.
void FeetPivot(const AvatarConstant& avatar, const AvatarInput& input, MotionOutput& motion,
               const human::HumanPose& pose, AvatarMemory& memory, AvatarWorkspace& workspace)
{
    // Taken before the position is corrected below, so both foot speeds and the correction itself
    // work from the uncorrected motion of the frame.
    const xform delta = MotionOutputGetDeltaTransform(&motion);
    const float dt = input.m_DeltaTime;
    const float leftSpeed =
        FootSpeed(delta, pose.m_GoalArray[human::kLeftFootGoal].m_X.t, motion.m_PrevLeftFootX, dt);
    const float rightSpeed =
        FootSpeed(delta, pose.m_GoalArray[human::kRightFootGoal].m_X.t, motion.m_PrevRightFootX, dt);
    float4 deltaPosition = MotionOutputGetDeltaPosition(&motion);
    // On the first evaluation no pivot has been stored by an earlier frame, so there is nothing to
    // correct against.
    if (!memory.m_FirstEval)
    {
        const float4& l = motion.m_PrevLeftFootX.t;
        const float4& r = motion.m_PrevRightFootX.t;
        // The pivot point is rebuilt from the previous feet with last frame's weight, and the
        // stored pivot is subtracted to get the drift. m_PivotWeight and m_Pivot must still hold
        // last frame's values here, which is why they are overwritten only further down.
        float4 difference = l + (r - l) * memory.m_PivotWeight - memory.m_Pivot;
        const float factor = input.m_FeetPivotActive * motion.m_PivotXZWeight;
        // The correction is horizontal only. A factor of 0 gives a zero difference, which leaves
        // plain delta.t as the position.
        difference = float4(difference.x * factor, 0.0f, difference.z * factor, 0.0f);
        deltaPosition = delta.t + math::rotate(delta.q, delta.s * difference);
        MotionOutputSetDeltaPosition(&motion, deltaPosition);
    }
    const float sum = leftSpeed + rightSpeed;
    // The weight runs from the left foot at 0 to the right foot at 1, so the faster left foot
    // pushes the pivot towards the slower right one. Speeds of 3 and 1 give a share of 0.75.
    float share = sum > 0.0f ? leftSpeed / sum : 0.5f;
    share = share < 0.0f ? 0.0f : share > 1.0f ? 1.0f : share;
    // m_PivotXZWeight pulls the share back towards the middle: a share of 0.75 with a weight of
    // 0.5 gives 0.5 + 0.25 * 0.5 = 0.625. When both speeds are 0, as they are for a zero dt, the
    // pivot sits halfway between the feet.
    memory.m_PivotWeight = sum > 0.0f ? 0.5f + (share - 0.5f) * motion.m_PivotXZWeight : 0.5f;
    const float4& leftFoot = pose.m_GoalArray[human::kLeftFootGoal].m_X.t;
    const float4& rightFoot = pose.m_GoalArray[human::kRightFootGoal].m_X.t;
    // Stored from this frame's pose with the new weight, as the reference the next frame's drift
    // is measured from.
    memory.m_Pivot = leftFoot + (rightFoot - leftFoot) * memory.m_PivotWeight;
    xform step;
    // The delta position is multiplied by the human's scale before it moves the avatar. Rotation
    // and scale are taken over as they are.
    step.t = deltaPosition * avatar.m_Human->m_Scale;
    step.q = delta.q;
    step.s = delta.s;
    // Only the workspace gets the new transform; memory.m_AvatarX keeps the old one here.
    workspace.m_NewAvatarX = math::xformCompose(memory.m_AvatarX, step);
}
}  // namespace

bool AvatarTracksMotion(const AvatarConstant* avatar, const AnimationSet* set)
{
    // The set is looked at only when neither avatar test holds, and a null set counts as having no
    // motion curves.
    return AvatarHasHumanSkeleton(avatar) || AvatarHasRootMotionBone(avatar) ||
           (set != nullptr && set->m_HasMotionCurves);
}

BlendingState<true>* CreateBlendingState(uint32_t size, const ValueArrayConstant& layout, bool human, bool motion,
                                         memory::Allocator& alloc)
{
    // A size of 0 still gives a valid state, with null arrays and m_Size 0, so callers can tell it
    // from a failed allocation, which gives null.
    auto* state = alloc.Construct<BlendingState<true>>(4);
    if (state == nullptr)
        return nullptr;
    bool ok = true;
    if (size != 0)
    {
        state->m_DynamicValuesBlending = alloc.ConstructArray<ValueArray*>(size, 4);
        state->m_BlendFactor = alloc.ConstructArray<float>(size, 4);
        if (motion)
            state->m_MotionBlending = alloc.ConstructArray<MotionOutput*>(size, 4);
        if (human)
            state->m_HumanPoseBlending = alloc.ConstructArray<human::HumanPose*>(size, 4);
        ok = state->m_DynamicValuesBlending != nullptr && state->m_BlendFactor != nullptr &&
             (!motion || state->m_MotionBlending != nullptr) && (!human || state->m_HumanPoseBlending != nullptr);
        // Set before the slots are filled, so that a failure halfway still lets
        // DestroyBlendingState visit the slots already made. It visits the unreached ones too, so
        // their pointers must start out null. If an array itself is missing, m_Size stays 0 and
        // the null array is not indexed.
        if (ok)
            state->m_Size = size;
        for (uint32_t i = 0; ok && i < size; ++i)
        {
            // The motion and pose arrays are null when not asked for and cannot be indexed, so
            // CreateSlot gets these locals instead and leaves them alone.
            MotionOutput* unusedMotion = nullptr;
            human::HumanPose* unusedPose = nullptr;
            ok = CreateSlot(layout, human, motion, state->m_DynamicValuesBlending[i],
                            motion ? state->m_MotionBlending[i] : unusedMotion,
                            human ? state->m_HumanPoseBlending[i] : unusedPose, alloc);
        }
    }
    if (!ok)
    {
        DestroyBlendingState(state, alloc);
        return nullptr;
    }
    return state;
}

void DestroyBlendingState(BlendingState<true>* state, memory::Allocator& alloc)
{
    if (state == nullptr)
        return;
    // Slot contents go first, since the pointers to them live in the arrays freed afterwards. The
    // optional arrays are checked because they are null in a state made without motion or poses,
    // or one whose creation failed.
    for (uint32_t i = 0; i < state->m_Size; ++i)
    {
        DestroyValueArray(state->m_DynamicValuesBlending[i], alloc);
        if (state->m_MotionBlending != nullptr)
            memory::DeallocateBlock(state->m_MotionBlending[i], alloc);
        if (state->m_HumanPoseBlending != nullptr)
            memory::DeallocateBlock(state->m_HumanPoseBlending[i], alloc);
    }
    memory::DeallocateBlock(state->m_DynamicValuesBlending, alloc);
    memory::DeallocateBlock(state->m_MotionBlending, alloc);
    memory::DeallocateBlock(state->m_HumanPoseBlending, alloc);
    memory::DeallocateBlock(state->m_BlendFactor, alloc);
    alloc.Deallocate(state);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant* controller, const AvatarConstant* avatar,
                                               const AnimationSet* set, const ValueArrayConstant& bindingLayout,
                                               bool hasRootMotion, memory::Allocator& alloc)
{
    auto* workspace = alloc.Construct<ControllerWorkspace>(4);
    if (workspace == nullptr)
        return nullptr;
    // Asked once and kept in m_Humanoid. The same answer decides whether the slots made below get
    // human poses, so the flag and the allocated poses agree.
    const bool human = AvatarHasHumanSkeleton(avatar);
    workspace->m_Humanoid = human;
    workspace->m_RootMotion = hasRootMotion;
    // Without a set there are no clips to blend: the blending state gets no slots and the clip
    // array is not made.
    const uint32_t capacity = set != nullptr ? set->m_BlendCapacity : 0;
    bool ok = true;
    const uint32_t machines = controller != nullptr ? controller->m_StateMachineCount : 0;
    if (machines != 0)
    {
        workspace->m_StateMachineWorkspace = alloc.ConstructArray<statemachine::StateMachineWorkspace*>(machines, 4);
        workspace->m_StateMachineOutput = alloc.ConstructArray<statemachine::StateMachineOutput*>(machines, 4);
        ok = workspace->m_StateMachineWorkspace != nullptr && workspace->m_StateMachineOutput != nullptr;
        // Published before the outputs and workspaces are made, so that cleanup after a failure
        // walks both arrays. Entries the loop did not reach must be null by then.
        if (ok)
            workspace->m_StateMachineCount = machines;
        uint32_t motionSets = 0;
        for (uint32_t s = 0; ok && s < machines; ++s)
        {
            const statemachine::StateMachineConstant& machine = *controller->m_StateMachineArray[s];
            workspace->m_StateMachineOutput[s] = statemachine::CreateStateMachineOutput(machine, capacity, alloc);
            workspace->m_StateMachineWorkspace[s] = statemachine::CreateStateMachineWorkspace(machine, capacity, alloc);
            ok = workspace->m_StateMachineOutput[s] != nullptr && workspace->m_StateMachineWorkspace[s] != nullptr;
            // The machines share one timing weight array, so it is sized for the largest. Machines
            // with 1, 3 and 2 motion sets need 3 floats.
            motionSets = machine.m_MotionSetCount > motionSets ? machine.m_MotionSetCount : motionSets;
        }
        if (ok && motionSets != 0)
        {
            workspace->m_MotionSetTimingWeightArray = alloc.ConstructArray<float>(motionSets, 4);
            ok = workspace->m_MotionSetTimingWeightArray != nullptr;
            workspace->m_MotionSetCapacity = ok ? motionSets : 0;
        }
    }
    if (ok)
    {
        workspace->m_BlendingState = CreateBlendingState(capacity, bindingLayout, human, hasRootMotion, alloc);
        ok = workspace->m_BlendingState != nullptr;
    }
    if (ok)
    {
        BlendingState<false>& layer = workspace->m_LayerBlendingState;
        ValueArray* values = nullptr;
        MotionOutput* motion = nullptr;
        human::HumanPose* pose = nullptr;
        ok = CreateSlot(bindingLayout, human, hasRootMotion, values, motion, pose, alloc);
        // The three results are stored even if CreateSlot failed, because
        // DestroyControllerWorkspace frees a partly made slot through these fields.
        layer.m_DynamicValuesBlending = values;
        layer.m_MotionBlending = motion;
        layer.m_HumanPoseBlending = pose;
        layer.m_DynamicValuesBlendingMask = CreateValueArrayMask(bindingLayout, alloc);
        ok = ok && !layer.m_DynamicValuesBlendingMask.IsNull();
    }
    if (ok)
    {
        workspace->m_ClipStartValues = CreateValueArray(bindingLayout, alloc);
        workspace->m_ClipStopValues = CreateValueArray(bindingLayout, alloc);
        workspace->m_ClipMask = CreateValueArrayMask(bindingLayout, alloc);
        workspace->m_LayerMask = CreateValueArrayMask(bindingLayout, alloc);
        workspace->m_UntouchedMask = CreateValueArrayMask(bindingLayout, alloc);
        // The five allocations are tested together. An earlier failure does not stop the later
        // ones, and whatever was made is already in the workspace for cleanup.
        ok = workspace->m_ClipStartValues != nullptr && workspace->m_ClipStopValues != nullptr &&
             workspace->m_ClipMask != nullptr && workspace->m_LayerMask != nullptr &&
             workspace->m_UntouchedMask != nullptr;
    }
    // Room for a full set of blended clips in each layer: 3 layers with a capacity of 8 give 24.
    // The product is taken in 64 bits because 65536 * 65536 would wrap to 0 in 32.
    const uint64_t clips = uint64_t(controller != nullptr ? controller->m_LayerCount : 0) * capacity;
    if (ok && clips != 0)
    {
        // A count that does not fit the 32-bit capacity field is treated like a failed allocation,
        // so the whole creation fails.
        workspace->m_BlendingClipArray = clips <= 0xFFFFFFFFu ? alloc.ConstructArray<BlendingClip>(clips, 4) : nullptr;
        ok = workspace->m_BlendingClipArray != nullptr;
        workspace->m_BlendingClipCapacity = ok ? uint32_t(clips) : 0;
    }
    if (ok && controller != nullptr && !controller->m_DefaultValues.IsNull())
    {
        // One flag per bool slot, which bools and triggers share.
        const uint32_t bools = controller->m_DefaultValues->m_BoolCount;
        // With no bools the array stays null and the count 0, and the loops over trigger flags
        // then have nothing to do.
        if (bools != 0)
        {
            workspace->m_TriggerResetArray = alloc.ConstructArray<bool>(bools, 1);
            ok = workspace->m_TriggerResetArray != nullptr;
            workspace->m_TriggerResetCount = ok ? bools : 0;
        }
    }
    if (!ok)
    {
        DestroyControllerWorkspace(workspace, alloc);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    // Also used on a half-built workspace. The count is nonzero only when both machine arrays
    // exist, so indexing them is valid, and their elements must be released before the arrays
    // themselves.
    for (uint32_t s = 0; s < workspace->m_StateMachineCount; ++s)
    {
        statemachine::DestroyStateMachineOutput(workspace->m_StateMachineOutput[s], alloc);
        statemachine::DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[s], alloc);
    }
    memory::DeallocateBlock(workspace->m_StateMachineOutput, alloc);
    memory::DeallocateBlock(workspace->m_StateMachineWorkspace, alloc);
    memory::DeallocateBlock(workspace->m_MotionSetTimingWeightArray, alloc);
    DestroyBlendingState(workspace->m_BlendingState, alloc);
    BlendingState<false>& layer = workspace->m_LayerBlendingState;
    DestroyValueArray(layer.m_DynamicValuesBlending.Get(), alloc);
    DestroyValueArrayMask(layer.m_DynamicValuesBlendingMask.Get(), alloc);
    memory::DeallocateBlock(layer.m_MotionBlending.Get(), alloc);
    memory::DeallocateBlock(layer.m_HumanPoseBlending.Get(), alloc);
    DestroyValueArray(workspace->m_ClipStartValues, alloc);
    DestroyValueArray(workspace->m_ClipStopValues, alloc);
    DestroyValueArrayMask(workspace->m_ClipMask, alloc);
    DestroyValueArrayMask(workspace->m_LayerMask, alloc);
    DestroyValueArrayMask(workspace->m_UntouchedMask, alloc);
    memory::DeallocateBlock(workspace->m_BlendingClipArray, alloc);
    memory::DeallocateBlock(workspace->m_TriggerResetArray, alloc);
    alloc.Deallocate(workspace);
}

void EvaluateAvatarSM(const AvatarConstant*, const AvatarInput* input, AvatarOutput*, AvatarMemory* memory,
                      AvatarWorkspace* workspace, const ControllerConstant* controller, const AnimationSet* set)
{
    if (controller == nullptr || input == nullptr || memory == nullptr || workspace == nullptr ||
        memory->m_ControllerMemory.IsNull() || workspace->m_ControllerWorkspace == nullptr)
        return;
    ControllerMemory& cm = *memory->m_ControllerMemory;
    ControllerWorkspace& ws = *workspace->m_ControllerWorkspace;
    ValueArray* values = cm.m_Values.Get();
    if (values == nullptr)
        return;
    workspace->m_IKOnFeet = false;
    // The smaller of the two counts bounds both the flags and m_BoolValues, so one index can be
    // used for both later on.
    const uint32_t bools = values->m_BoolCount < ws.m_TriggerResetCount ? values->m_BoolCount : ws.m_TriggerResetCount;
    for (uint32_t i = 0; i < bools; ++i)
        ws.m_TriggerResetArray[i] = false;
    const uint32_t machines = controller->m_StateMachineCount < ws.m_StateMachineCount ? controller->m_StateMachineCount
                                                                                       : ws.m_StateMachineCount;
    for (uint32_t s = 0; s < machines && s < cm.m_StateMachineCount; ++s)
    {
        const statemachine::StateMachineConstant& machine = *controller->m_StateMachineArray[s];
        // The array is shared between machines, so the weights left by the previous machine must
        // be cleared before this machine's layers fill in theirs.
        for (uint32_t m = 0; m < ws.m_MotionSetCapacity; ++m)
            ws.m_MotionSetTimingWeightArray[m] = 0.0f;
        statemachine::StateMachineInput smInput;
        smInput.m_DeltaTime = input->m_DeltaTime;
        smInput.m_Values = values;
        smInput.m_MotionSetTimingWeightArray = ws.m_MotionSetTimingWeightArray;
        smInput.m_FirstEval = cm.m_FirstEval;
        smInput.m_BehaviourPlayer = input->m_BehaviourPlayer;
        for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *controller->m_LayerArray[l];
            // Layers driven by another machine are skipped, and so is a motion set index the
            // timing array has no room for.
            if (layer.m_StateMachineIndex != s || layer.m_StateMachineMotionSetIndex >= ws.m_MotionSetCapacity)
                continue;
            const uint32_t m = layer.m_StateMachineMotionSetIndex;
            // Motion set 0 has full timing weight, and its layer supplies the state change
            // request, looked up by layer index. Another set counts only if its layer affects
            // timing: a layer weight of 0.4 gives 0.4 with the flag and 0 without it.
            if (m == 0)
            {
                ws.m_MotionSetTimingWeightArray[0] = 1.0f;
                if (l < input->m_GotoStateRequestCount)
                    smInput.m_GotoStateRequest = &input->m_GotoStateRequests[l];
            }
            else
                ws.m_MotionSetTimingWeightArray[m] =
                    layer.m_SyncedLayerAffectsTiming && l < cm.m_LayerCount ? cm.m_LayerWeights[l] : 0.0f;
        }
        statemachine::StateMachineWorkspace& machineWorkspace = *ws.m_StateMachineWorkspace[s];
        machineWorkspace.m_ValuesConstant = controller->m_Values.Get();
        // The machines get the same flag array, and the bool values are not cleared by this
        // function until the loop ends. A trigger used by machine 0 is therefore not cleared here
        // before machine 1 has run.
        machineWorkspace.m_TriggerResetArray = ws.m_TriggerResetArray;
        machineWorkspace.m_TriggerResetCount = bools;
        statemachine::StateMachineOutput& output = *ws.m_StateMachineOutput[s];
        statemachine::EvaluateStateMachine(machine, smInput, output, *cm.m_StateMachineMemory[s], machineWorkspace,
                                           set);
        // Returning here skips the trigger reset below, so this function leaves the bool values as
        // they are. The flags gathered so far are dropped, as the next run starts by clearing
        // them.
        if (statemachine::IsDisabled(smInput))
            return;
        // One machine asking for foot IK, in its current or next state, is enough for the whole
        // avatar.
        workspace->m_IKOnFeet = workspace->m_IKOnFeet || output.m_Current.m_IKOnFeet || output.m_Next.m_IKOnFeet;
    }
    for (uint32_t i = 0; i < bools; ++i)
        if (ws.m_TriggerResetArray[i])
            values->m_BoolValues[i] = false;
}

void EvaluateAvatarLayers(const ControllerBindingConstant& binding, const AvatarInput* input, AvatarOutput* output,
                          AvatarMemory* memory, AvatarWorkspace* workspace, AnimationSetMemory* setMemory)
{
    if (input == nullptr || output == nullptr || output->m_OutputValues == nullptr || memory == nullptr ||
        workspace == nullptr || workspace->m_ControllerWorkspace == nullptr || memory->m_ControllerMemory.IsNull() ||
        binding.m_DynamicValuesDefault == nullptr || binding.m_DynamicValuesConstant == nullptr)
        return;
    const AvatarConstant* avatar = binding.m_Avatar;
    const ControllerConstant* controller = binding.m_Controller;
    const AnimationSet* set = binding.m_AnimationSet;
    // Without state machines nothing plays: the output and the parameters
    // stay as they were.
    if (controller == nullptr || controller->m_StateMachineCount == 0 || setMemory == nullptr || set == nullptr)
        return;
    ControllerMemory& cm = *memory->m_ControllerMemory;
    ControllerWorkspace& ws = *workspace->m_ControllerWorkspace;
    // The avatar, both output poses and the workspace must all be ready for human data. If one is
    // not, the pose and feet pivot steps are skipped and the motion is stacked as for a
    // non-humanoid.
    const bool humanoid = AvatarHasHumanSkeleton(avatar) && output->m_OutputHumanPose != nullptr &&
                          output->m_OutputBasePose != nullptr && ws.m_Humanoid;
    MotionOutput* motion = AvatarTracksMotion(avatar, set) ? output->m_OutputMotion : nullptr;
    // A true entry marks a value that no layer has written yet. Those still true after the last
    // layer receive their defaults.
    SetValueMask(*ws.m_UntouchedMask, true);
    ws.m_BlendingClipCount = 0;
    if (motion != nullptr)
        MotionOutputClear(motion);
    if (humanoid)
        workspace->m_FootSpeeds = float4(0.0f, 0.0f, 0.0f, 0.0f);
    {
        // The smaller count keeps the index valid for both the controller's layers and the weights
        // in memory.
        const uint32_t layers = controller->m_LayerCount < cm.m_LayerCount ? controller->m_LayerCount : cm.m_LayerCount;
        for (uint32_t i = 0; i < layers; ++i)
        {
            const LayerConstant& layer = *controller->m_LayerArray[i];
            const uint32_t s = layer.m_StateMachineIndex;
            // A layer without a machine in both the memory and the workspace contributes nothing,
            // and the values it would have written stay marked as untouched.
            if (s == 0xFFFFFFFFu || s >= cm.m_StateMachineCount || s >= ws.m_StateMachineCount)
                continue;
            const statemachine::StateMachineMemory& machine = *cm.m_StateMachineMemory[s];
            const uint32_t m = layer.m_StateMachineMotionSetIndex;
            // The base layer ignores its stored weight and plays at 1. Others are scaled by their
            // motion set's automatic weight: 0.5 * 0.8 gives 0.4. A motion set the machine does
            // not have gives 0.
            const float weight = i == 0 ? 1.0f
                                        : cm.m_LayerWeights[i] *
                                              (m < machine.m_MotionSetCount ? machine.m_MotionSetAutoWeightArray[m]
                                                                            : 0.0f);
            bool inOutput = false;
            // Only layer 0 is handed the avatar output, as nothing lies beneath it to blend with.
            // inOutput tells whether its values are already there, in which case they must not be
            // added again.
            const uint32_t clips = EvaluateOneLayer(binding, *input, i, ws.m_LayerBlendingState, *memory, *workspace,
                                                    i == 0 ? output : nullptr, *setMemory, inOutput);
            // This has to come after the layer is evaluated and before its mask is used. It
            // narrows the mask to the values the set allows for this layer.
            if (i < set->m_LayerCount && set->m_LayerMasks != nullptr && set->m_LayerMasks[i] != nullptr)
                AndValueMask(*ws.m_LayerMask, *set->m_LayerMasks[i]);
            const bool additive = layer.m_LayerBlendingMode == kLayerBlendingAdditive;
            if (inOutput)
            {
                // Overwriting the untouched mask is fine because layer 0 comes first and no
                // earlier layer's marks are lost. If the layer touched values A and B but the
                // set's mask allows only B, A counts as untouched again and can still get its
                // default.
                CopyValueMask(*ws.m_UntouchedMask, *ws.m_LayerMask);
                InvertValueMask(*ws.m_UntouchedMask);
            }
            else
                ValueArrayAdd(*binding.m_DynamicValuesDefault, *ws.m_LayerBlendingState.m_DynamicValuesBlending,
                              *ws.m_LayerMask, weight, additive, *output->m_OutputValues, *ws.m_UntouchedMask);
            if (motion != nullptr && !ws.m_LayerBlendingState.m_MotionBlending.IsNull())
            {
                // A base layer with no clips has no motion to stack, so the result is cleared. A
                // higher layer goes through AddMotionLayer even with no clips.
                if (i == 0 && clips == 0)
                    MotionOutputClear(motion);
                else
                {
                    // The per-layer root motion mask applies only to non-humanoids, and a layer
                    // beyond the mask's length counts as not set.
                    const bool rootMotion = !humanoid && binding.m_RootMotionLayerMask != nullptr &&
                                            i < binding.m_LayerCount && binding.m_RootMotionLayerMask[i];
                    AddMotionLayer(*ws.m_LayerBlendingState.m_MotionBlending, i, weight, additive, *motion,
                                   rootMotion, humanoid, layer.m_BodyMask);
                }
            }
            if (humanoid && !ws.m_LayerBlendingState.m_HumanPoseBlending.IsNull())
            {
                // The same rule as for motion: an empty base layer leaves both poses cleared for
                // the layers above it.
                if (i == 0 && clips == 0)
                {
                    human::HumanPoseClear(*output->m_OutputHumanPose);
                    human::HumanPoseClear(*output->m_OutputBasePose);
                }
                else
                    AddHumanLayer(*avatar->m_Human, *ws.m_LayerBlendingState.m_HumanPoseBlending, layer.m_BodyMask, i,
                                  weight, additive, *output->m_OutputHumanPose, *output->m_OutputBasePose);
            }
        }
    }
    // Must run after the last layer, when the mask is final, and before the parameter copy below,
    // which reads these output values.
    ValueArrayCopy(*binding.m_DynamicValuesDefault, *output->m_OutputValues, *ws.m_UntouchedMask);
    // The map must cover every controller value, so a shorter one skips the copy. The state
    // machines have normally run by now, so parameters animated in this frame reach them at their
    // next evaluation.
    if (set->m_ParameterMap != nullptr && !controller->m_Values.IsNull() &&
        !cm.m_Values.IsNull() && set->m_ParameterCount >= controller->m_Values->m_Count)
        ValueArrayCopy(*binding.m_DynamicValuesConstant, *output->m_OutputValues, *controller->m_Values,
                       *cm.m_Values, set->m_ParameterMap);
    if (motion == nullptr)
        return;
    motion->m_DeltaTime = input->m_DeltaTime;
    // Without linear velocity blending the layers leave displacements in the velocity fields. A
    // displacement of 0.1 over a dt of 0.05 becomes a velocity of 2, and a zero dt gives zero
    // velocity instead of a division by zero.
    if (!input->m_LinearVelocityBlending)
    {
        const float dt = input->m_DeltaTime;
        const float4 time(dt, dt, dt, dt);
        motion->m_Velocity = dt != 0.0f ? motion->m_Velocity / time : float4(0.0f, 0.0f, 0.0f, 0.0f);
        motion->m_AngularVelocity = dt != 0.0f ? motion->m_AngularVelocity / time : float4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Comes last because it needs the stacked motion and the finished human pose. It is not
    // reached when motion is null, and m_NewAvatarX is then not written here.
    if (humanoid)
        FeetPivot(*avatar, *input, *motion, *output->m_OutputHumanPose, *memory, *workspace);
}
}  // namespace animation
}  // namespace cobrel
