#include "Runtime/cobrel/animation/LayerEvaluation.h"

#include <cmath>
#include <cstring>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ClipMuscleEvaluation.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"
#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/human/Human.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"

namespace cobrel
{
namespace animation
{
namespace
{
using math::float4;
using math::xform;

// Weights are products and sums of floats, so a full weight may miss 1 by a few roundings.
constexpr float kSingleClipTolerance = 0.000001f;

// A lone clip at weight 0.5 does not qualify: it still has to be blended, as half of its result is
// missing.
bool SingleFullClip(uint32_t count, const float* weights)
{
    return count == 1 && std::fabs(weights[0] - 1.0f) <= kSingleClipTolerance;
}

// What a layer's evaluation reads of its controller, found once.
struct LayerContext
{
    // The references here point into the caller's objects, so a context must not be kept beyond
    // the WithLayer call that built it.
    const ControllerBindingConstant& binding;
    const AvatarInput& input;
    uint32_t layerIndex;
    const LayerConstant& layer;
    // Selects the record within a state's output block. Layers that share a machine differ in this
    // index.
    uint32_t motionSet;
    statemachine::StateMachineMemory& machineMemory;
    statemachine::StateMachineOutput& machineOutput;
    ControllerMemory& controllerMemory;
    ControllerWorkspace& workspace;
    AvatarWorkspace& avatarWorkspace;
    // True when both the workspace and the avatar are set up for a human; pose slots are used just
    // then.
    bool humanoid;
    // When false, SlotMotion gives null and the motion steps are left out.
    bool tracksMotion;
    bool rootMotion;  // the per-layer flag MotionOutputCopy and blends take
};

// The foot's translation and rotation speeds over the slot's motion.
void FootSpeeds(const MotionOutput& motion, const xform& goal, const xform& previous, float& translation,
                float& rotation)
{
    // The goal is relative to the body, so it is first carried along by the body's own move. A
    // planted foot then comes out at 0: a body moving 0.5 forward while the foot goes from 0 to
    // -0.5 relative to it leaves 0.5 - 0.5 = 0.
    const xform delta = MotionOutputGetDeltaTransform(&motion);
    xform carried;
    // Scale, then rotation, then translation.
    carried.t = delta.t + math::rotate(delta.q, delta.s * goal.t);
    carried.q = math::normalize(math::quatMul(delta.q, goal.q));
    const float4 local = math::rotate(math::conj(previous.q), carried.t - previous.t);
    const float4 turn = math::normalize(math::quatMul(math::conj(previous.q), carried.q));
    // The step must not be 0. The caller checks this before calling.
    translation = math::length3(local) / motion.m_DeltaTime;
    // A rotation vector's length is the angle turned, so this is an angle per unit of time.
    rotation = math::length3(math::quatToRotationVector(turn)) / motion.m_DeltaTime;
}

float Max(float a, float b)
{
    return a > b ? a : b;
}
}  // namespace

// Each part is copied when both sides have it; a missing part is passed over and the destination's
// stays as it was. Motion is copied for layers with root motion or a human, poses for a human
// alone, and the body mask limits just the motion.
void BlendingStateCopy(const BlendingState<false>& source, BlendingState<false>& destination, bool rootMotion,
                       bool humanoid, const bitset<59>& mask)
{
    if (!source.m_DynamicValuesBlending.IsNull() && !destination.m_DynamicValuesBlending.IsNull())
        ValueArrayCopy(*source.m_DynamicValuesBlending, *destination.m_DynamicValuesBlending);
    // Mind the argument order: CopyValueMask takes the destination first, while ValueArrayCopy
    // takes the source first.
    if (!source.m_DynamicValuesBlendingMask.IsNull() && !destination.m_DynamicValuesBlendingMask.IsNull())
        CopyValueMask(*destination.m_DynamicValuesBlendingMask, *source.m_DynamicValuesBlendingMask);
    if ((rootMotion || humanoid) && !source.m_MotionBlending.IsNull() && !destination.m_MotionBlending.IsNull())
        MotionOutputCopy(destination.m_MotionBlending.Get(), source.m_MotionBlending.Get(), rootMotion, humanoid,
                         mask);
    if (humanoid && !source.m_HumanPoseBlending.IsNull() && !destination.m_HumanPoseBlending.IsNull())
        human::HumanPoseCopy(*destination.m_HumanPoseBlending, *source.m_HumanPoseBlending, false);
    destination.m_BlendFactor = source.m_BlendFactor;
}

namespace
{
// The curve index a kind's table binds to slot, when all width curves of it
// lie below count; -1 otherwise.
int32_t BoundCurve(const int16_t* table, uint32_t slot, int32_t width, int32_t count)
{
    if (table == nullptr)
        return -1;
    // The table is read without a check of its length, so it needs an entry for each slot asked
    // for.
    const int32_t j = table[slot];
    // With 11 curves, a rotation (width 4) bound to curve 7 uses curves 7 to 10 and is accepted;
    // bound to 8 it would need curve 11 and gives -1.
    return j >= 0 && j + width <= count ? j : -1;
}

// One kind of ValuesFromClip: make(j) builds the value from curve j on.
template <class T, class Make>
void KindFromClip(const int16_t* table, int32_t width, int32_t curves, uint32_t count, T* values,
                  const T* fallback, uint32_t fallbackCount, const T& absent, uint8_t* mask, uint32_t maskCount,
                  bool fallbackFlag, Make make)
{
    // Curve j serves when 0 <= j <= last: all width curves from j lie in
    // the clip.
    const int32_t last = table != nullptr ? curves - width : -1;
    // Each slot is written in any case: from the clip, else from the fallback, else with absent
    // when the fallback array is shorter.
    for (uint32_t i = 0; i < count; ++i)
    {
        // A null table or a clip with fewer curves than the width makes last negative, and the
        // table is then not read at all. With 11 curves and width 3, last is 8.
        const int32_t j = last >= 0 ? table[i] : -1;
        const bool own = j >= 0 && j <= last;
        values[i] = own ? make(j) : i < fallbackCount ? fallback[i] : absent;
        // fallbackFlag marks slots that fell back too, which makes their fallback value count in
        // the later blend.
        if (i < maskCount)
            mask[i] = own || fallbackFlag;
    }
}

// One kind of DeltasFromClip: make(j, start) builds the start (or stop)
// value from delta j on.
template <class T, class Make>
void KindDeltas(const int16_t* table, int32_t width, int32_t deltas, const uint8_t* mask, uint32_t count, T* start,
                uint32_t startCount, T* stop, uint32_t stopCount, Make make)
{
    // Bounded by the shortest of mask, start and stop, so arrays of different lengths are allowed.
    for (uint32_t i = 0; i < count && i < startCount && i < stopCount; ++i)
    {
        const int32_t j = mask[i] != 0 ? BoundCurve(table, i, width, deltas) : -1;
        // Slots that are unmarked or unbound keep whatever start and stop held before.
        if (j < 0)
            continue;
        start[i] = make(j, true);
        stop[i] = make(j, false);
    }
}
}  // namespace

// The four float-based kinds go through KindFromClip with their table, width and neutral value;
// integers are handled apart below, as their curves hold an index and not the value.
void ValuesFromClip(const ValueArray& fallback, const ClipMuscleConstant& clip, const ClipOutput& output,
                    const ClipBindings& bindings, int32_t integerStride, ValueArray& values, ValueArrayMask& mask,
                    bool fallbackFlag)
{
    const float* c = output.m_Values;
    // A binding is used only when all of its curves lie inside the clip.
    const int32_t curves = c != nullptr ? int32_t(GetClipCurveCount(clip)) : 0;
    const ValueArray& f = fallback;
    KindFromClip(bindings.m_Bindings0, 3, curves, values.m_PositionCount, values.m_PositionValues.Get(),
                 f.m_PositionValues.Get(), f.m_PositionCount, float4(), mask.m_PositionValues.Get(),
                 mask.m_PositionCount, fallbackFlag, [&](int32_t j) { return float4(c[j], c[j + 1], c[j + 2], 0.0f); });
    // A rotation with neither curve nor fallback becomes the identity; a position becomes 0 and a
    // scale 1.
    KindFromClip(bindings.m_Bindings1, 4, curves, values.m_QuaternionCount, values.m_QuaternionValues.Get(),
                 f.m_QuaternionValues.Get(), f.m_QuaternionCount, float4(0.0f, 0.0f, 0.0f, 1.0f),
                 mask.m_QuaternionValues.Get(), mask.m_QuaternionCount, fallbackFlag,
                 [&](int32_t j) { return float4(c[j], c[j + 1], c[j + 2], c[j + 3]); });
    KindFromClip(bindings.m_Bindings2, 3, curves, values.m_ScaleCount, values.m_ScaleValues.Get(),
                 f.m_ScaleValues.Get(), f.m_ScaleCount, float4(1.0f, 1.0f, 1.0f, 1.0f), mask.m_ScaleValues.Get(),
                 mask.m_ScaleCount, fallbackFlag, [&](int32_t j) { return float4(c[j], c[j + 1], c[j + 2], 1.0f); });
    KindFromClip(bindings.m_Bindings3, 1, curves, values.m_FloatCount, values.m_FloatValues.Get(),
                 f.m_FloatValues.Get(), f.m_FloatCount, 0.0f, mask.m_FloatValues.Get(), mask.m_FloatCount,
                 fallbackFlag, [&](int32_t j) { return c[j]; });
    // An integer curve's value selects an entry of the reference table; one
    // that is no whole number in range selects none, and its slot falls back.
    const uint8_t* table = reinterpret_cast<const uint8_t*>(bindings.m_PPtrCurveMapping);
    // Without a table or with a stride of 0 or less, each integer slot falls back.
    const bool references = table != nullptr && integerStride > 0;
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
    {
        const int32_t j = references ? BoundCurve(bindings.m_Bindings4, i, 1, curves) : -1;
        // -1 stands for no curve and fails the range test below, just as a negative sample does.
        const float v = j >= 0 ? c[j] : -1.0f;
        // A NaN fails both comparisons and falls back. The upper limit is 2 to the 24th, below
        // which a float holds each whole number exactly, and it keeps the cast to uint32_t
        // defined.
        const bool own = v >= 0.0f && v < 16777216.0f;
        // The index is multiplied by the stride in bytes: with a stride of 8, a curve value of 3
        // reads the 4 bytes at offset 24. memcpy keeps this valid when the entry is not aligned
        // for an int.
        if (own)
            std::memcpy(&values.m_IntValues[i], table + size_t(uint32_t(v)) * size_t(integerStride), 4);
        else
            values.m_IntValues[i] = i < fallback.m_IntCount ? fallback.m_IntValues[i] : 0;
        if (i < mask.m_IntCount)
            mask.m_IntValues[i] = own || fallbackFlag;
    }
}

// Delta j belongs to curve j, so the binding tables used for sampling serve here too. Integer
// slots have no deltas and are left alone.
void DeltasFromClip(const ClipMuscleConstant& clip, const ClipBindings& bindings, const ValueArrayMask& mask,
                    ValueArray& start, ValueArray& stop)
{
    const ValueDelta* d = clip.m_ValueArrayDelta.Get();
    // With no deltas the count is 0, so each binding is refused and d is not read.
    const int32_t count = d != nullptr ? int32_t(clip.m_ValueArrayDeltaCount) : 0;
    auto at = [&](int32_t j, bool first) { return first ? d[j].m_Start : d[j].m_Stop; };
    KindDeltas(bindings.m_Bindings0, 3, count, mask.m_PositionValues.Get(), mask.m_PositionCount,
               start.m_PositionValues.Get(), start.m_PositionCount, stop.m_PositionValues.Get(), stop.m_PositionCount,
               [&](int32_t j, bool first) { return float4(at(j, first), at(j + 1, first), at(j + 2, first), 0.0f); });
    KindDeltas(bindings.m_Bindings1, 4, count, mask.m_QuaternionValues.Get(), mask.m_QuaternionCount,
               start.m_QuaternionValues.Get(), start.m_QuaternionCount, stop.m_QuaternionValues.Get(),
               stop.m_QuaternionCount, [&](int32_t j, bool first) {
                   return float4(at(j, first), at(j + 1, first), at(j + 2, first), at(j + 3, first));
               });
    // The fourth component is 1 for scales and 0 for positions, the same as ValuesFromClip writes,
    // so samples and deltas can be combined component by component.
    KindDeltas(bindings.m_Bindings2, 3, count, mask.m_ScaleValues.Get(), mask.m_ScaleCount,
               start.m_ScaleValues.Get(), start.m_ScaleCount, stop.m_ScaleValues.Get(), stop.m_ScaleCount,
               [&](int32_t j, bool first) { return float4(at(j, first), at(j + 1, first), at(j + 2, first), 1.0f); });
    KindDeltas(bindings.m_Bindings3, 1, count, mask.m_FloatValues.Get(), mask.m_FloatCount,
               start.m_FloatValues.Get(), start.m_FloatCount, stop.m_FloatValues.Get(), stop.m_FloatCount,
               [&](int32_t j, bool first) { return at(j, first); });
}

// Returns true when the layer's result lies in the output's values and not in layerValues, so the
// caller must not read layerValues then. Passing an output means that the first slot was sampled
// into it, as SlotValues does; clipValues[0] holds nothing current in that case.
bool BlendDynamicStates(const ValueArray& defaults, const ValueArrayMask& mask, ValueArray** clipValues,
                        const float* clipWeights, uint32_t count, ValueArray& layerValues, ValueArray* savedValues,
                        ValueArrayMask* savedMask, AvatarOutput* output, bool additive)
{
    ValueArray* outputValues = output != nullptr ? output->m_OutputValues : nullptr;
    bool inOutput = false;
    // No slot was filled, so the masked slots take the defaults.
    if (count == 0)
        ValueArrayCopy(defaults, layerValues, mask);
    else if (SingleFullClip(count, clipWeights))
    {
        // The clip already lies in the output at full weight, so nothing has to be copied.
        if (outputValues != nullptr)
            inOutput = true;
        else
            ValueArrayCopy(*clipValues[0], layerValues, mask);
    }
    else
    {
        // The first clip of layer 0 was sampled into the output. An
        // overriding layer 0 then blends there in place (each slot is read
        // from every clip before it is written): the layer's result is the
        // output itself, at weight 1.
        ValueArray* first = clipValues[0];
        // Points slot 0 at the place its sample was really written to, for an additive layer as
        // well.
        if (outputValues != nullptr)
            clipValues[0] = outputValues;
        // An additive layer has to blend into layerValues, since its result is a difference and
        // not the output's value.
        inOutput = outputValues != nullptr && !additive;
        // The defaults are what an overriding blend is given to work against; an additive one gets
        // null, as it must not bring absolute values into a difference.
        ValueArrayBlend(additive ? nullptr : &defaults, inOutput ? *outputValues : layerValues, clipValues,
                        clipWeights, count, mask);
        // The array belongs to the workspace and is used again. Left pointing at the output, slot
        // 0 of a later layer would be sampled over it.
        clipValues[0] = first;
    }
    if (savedValues != nullptr)
    {
        // Read from wherever the result lies; with inOutput set, layerValues would hold old
        // contents. The defaults go in as the second source, for slots the layer did not touch.
        ValueArraySelect(inOutput ? *outputValues : layerValues, defaults, *savedValues, mask);
        // The saved copy is complete, so all its slots count when Restore brings it back.
        if (savedMask != nullptr)
            SetValueMask(*savedMask, true);
    }
    return inOutput;
}

// With no slots, layerMotion keeps what it held, and that is also what gets saved. A single full
// clip is copied, which avoids the blend.
void BlendMotionStates(MotionOutput* const* clipMotions, const float* clipWeights, uint32_t count,
                       MotionOutput& layerMotion, MotionOutput* savedMotion, bool rootMotion, bool humanoid,
                       const bitset<59>& mask)
{
    if (SingleFullClip(count, clipWeights))
        MotionOutputCopy(&layerMotion, clipMotions[0], rootMotion, humanoid, mask);
    else if (count != 0)
        MotionOutputBlend(&layerMotion, clipMotions, clipWeights, count, rootMotion, humanoid, mask);
    if (savedMotion != nullptr)
        MotionOutputCopy(savedMotion, &layerMotion, rootMotion, humanoid, mask);
}

// The same three cases as for motion, without a mask: the body mask is applied later, when
// AddHumanLayer puts the pose onto the output.
void BlendHumanStates(human::HumanPose* const* clipPoses, const float* clipWeights, uint32_t count,
                      human::HumanPose& layerPose, human::HumanPose* savedPose)
{
    if (SingleFullClip(count, clipWeights))
        human::HumanPoseCopy(layerPose, *clipPoses[0], false);
    else if (count != 0)
        human::HumanPoseBlend(layerPose, clipPoses, clipWeights, count);
    if (savedPose != nullptr)
        human::HumanPoseCopy(*savedPose, layerPose, false);
}

// Additive layers add no motion of their own. Layers have to come in order, since layer 0 replaces
// the output's motion whole, whatever its weight and mask.
void AddMotionLayer(const MotionOutput& layerMotion, uint32_t layerIndex, float weight, bool additive,
                    MotionOutput& output, bool rootMotion, bool humanoid, const bitset<59>& mask)
{
    if (layerIndex == 0)
        output = layerMotion;
    else if (!additive && weight > 0.0f)
        MotionAddOverrideLayer(&output, &layerMotion, weight, rootMotion, humanoid, mask);
}

// The mask is taken by value because bits are cleared in it below.
void AddHumanLayer(const human::Human& human, const human::HumanPose& layerPose, bitset<59> mask,
                   uint32_t layerIndex, float weight, bool additive, human::HumanPose& outputPose,
                   human::HumanPose& outputBasePose)
{
    if (layerIndex == 0)
    {
        // Layer 0 starts both poses afresh, without regard to its weight; the later layers build
        // on them.
        human::HumanPoseCopy(outputPose, layerPose, mask);
        human::HumanPoseCopy(outputBasePose, layerPose, mask);
        return;
    }
    // Written as a negation so that a NaN weight is turned away as well.
    if (!(weight > 0.0f))
        return;
    // A human without hand bones has no fingers to layer, so the mask's hand parts are dropped.
    if (!human.m_HasLeftHand)
        mask.set(human::kMaskLeftHand, false);
    if (!human.m_HasRightHand)
        mask.set(human::kMaskRightHand, false);
    auto add = [&](human::HumanPose& pose) {
        if (additive)
            human::HumanPoseAddAdditiveLayer(pose, layerPose, weight, mask);
        else
            human::HumanPoseAddOverrideLayer(pose, layerPose, weight, mask);
    };
    add(outputPose);
    // The base pose takes part just when the layer's mask includes bit 0; the output pose takes
    // each layer with a weight.
    if (mask.test(0))
        add(outputBasePose);
}

namespace
{
// Slot n's values: the avatar output's for the first clip of layer 0.
ValueArray* SlotValues(const LayerContext& context, AvatarOutput* output, uint32_t n)
{
    // Sampling the first slot straight into the output saves a copy when it is the single full
    // clip. BlendDynamicStates counts on this choice, so both have to be given the same output.
    return output != nullptr && n == 0 ? output->m_OutputValues
                                       : context.workspace.m_BlendingState->m_DynamicValuesBlending[n];
}

// Null when the layer tracks no motion or the workspace has no motion slots; callers test for it.
// SlotPose works the same way for human poses.
MotionOutput* SlotMotion(const LayerContext& context, uint32_t n)
{
    const BlendingState<true>& slots = *context.workspace.m_BlendingState;
    return context.tracksMotion && slots.m_MotionBlending != nullptr ? slots.m_MotionBlending[n] : nullptr;
}

human::HumanPose* SlotPose(const LayerContext& context, uint32_t n)
{
    const BlendingState<true>& slots = *context.workspace.m_BlendingState;
    return context.humanoid && slots.m_HumanPoseBlending != nullptr ? slots.m_HumanPoseBlending[n] : nullptr;
}

// Puts a saved result into the next slot as though it were one more clip. It is not entered in the
// list of played clips, so it causes no clip events.
void Restore(const LayerContext& context, const BlendingState<false>& saved, uint32_t& clipCount, AvatarOutput* output,
             float weight)
{
    ControllerWorkspace& ws = context.workspace;
    const uint32_t n = clipCount;
    // When the slots are used up or nothing was saved, the call does nothing and clipCount stays.
    if (n >= ws.m_BlendingState->m_Size || saved.m_DynamicValuesBlending.IsNull() ||
        saved.m_DynamicValuesBlendingMask.IsNull())
        return;
    ValueArrayCopy(*saved.m_DynamicValuesBlending, *SlotValues(context, output, n));
    CopyValueMask(*ws.m_ClipMask, *saved.m_DynamicValuesBlendingMask);
    // Adds the saved slots to those the layer writes; without this the blend would pass over them.
    OrValueMask(*ws.m_LayerMask, *ws.m_ClipMask);
    if (MotionOutput* motion = SlotMotion(context, n); motion != nullptr && !saved.m_MotionBlending.IsNull())
        MotionOutputCopy(motion, saved.m_MotionBlending.Get(), context.rootMotion, context.humanoid,
                         context.layer.m_BodyMask);
    if (human::HumanPose* pose = SlotPose(context, n); pose != nullptr && !saved.m_HumanPoseBlending.IsNull())
        human::HumanPoseCopy(*pose, *saved.m_HumanPoseBlending, false);
    // Weight and slot belong together: the blends read m_BlendFactor by slot number.
    ws.m_BlendingState->m_BlendFactor[n] = weight;
    ++clipCount;
}

// One clip of a block into slot n.
void EvaluateClipSlot(const LayerContext& context, const statemachine::StateOutputBlock& block,
                      const statemachine::BlendNodeRecord& record, uint32_t k, uint32_t n, bool additive,
                      AvatarOutput* output, AnimationSetMemory& setMemory, float weight)
{
    // BlendNode has already checked the clip index, the pointers and that slot n exists, so
    // nothing here tests them again.
    const ControllerBindingConstant& binding = context.binding;
    const AnimationSet& set = *binding.m_AnimationSet;
    ControllerWorkspace& ws = context.workspace;
    AvatarWorkspace& avatarWorkspace = context.avatarWorkspace;
    const uint32_t c = record.m_ClipIndexArray[k];
    const AnimationSetClip& slotClip = set.m_Clips[c];
    const ClipMuscleConstant& clip = *slotClip.m_Clip;
    ClipMemory& clipMemory = *setMemory.m_ClipMemory[c];
    MotionOutput* motion = SlotMotion(context, n);
    human::HumanPose* pose = SlotPose(context, n);
    ClipMuscleInput muscleInput;
    muscleInput.m_Time = block.m_CurrentTime;
    muscleInput.m_PreviousTime = block.m_PreviousTime;
    muscleInput.m_Speed = record.m_SpeedArray[k];
    muscleInput.m_Mirror = record.m_MirrorArray[k];
    muscleInput.m_CycleOffset = record.m_CycleOffsetArray[k];
    // The motion part that depends on the previous time is worked out before EvaluateClip samples
    // the current one, with the same clip memory.
    if (motion != nullptr)
    {
        if (context.humanoid)
            EvaluateClipMusclePrevTime(clip, muscleInput, *motion, clipMemory);
        else
            EvaluateClipRootMotionDeltaX(clip, muscleInput, *motion, clipMemory);
    }
    ValueArray& values = *SlotValues(context, output, n);
    const bool reverse = record.m_SpeedArray[k] < 0.0f;
    // The clip's own offset and the tree's add up: 0.25 and 0.5 give 0.75.
    const float cycleOffset = clip.m_CycleOffset + record.m_CycleOffsetArray[k];
    float loopBlend = 0.0f, cycles = 0.0f;
    // Also yields loopBlend, which the loop correction near the end uses.
    const float clipTime = ComputeClipTime(block.m_CurrentTime, clip.m_StartTime, clip.m_StopTime, cycleOffset,
                                           clip.m_LoopTime, reverse, loopBlend, cycles);
    const ClipInput clipInput{clipTime};
    EvaluateClip(clip.m_Clip.Get(), &clipInput, &clipMemory, setMemory.m_ClipOutput);
    // Curves this clip lacks take the default, or, in a state that does not write defaults, the
    // layer's last result, so such values hold still. The last result is still the previous
    // frame's here, as Layer saves the new one after both states.
    const ValueArray& fallback = block.m_WriteDefaultValues
                                     ? *binding.m_DynamicValuesDefault
                                     : *context.controllerMemory.m_BlendingStateArray[context.layerIndex]
                                            .m_DynamicValuesBlending;
    // The clip mask is rewritten for each clip. A state that does not write defaults also marks
    // the slots that fell back, so that the held values enter the blend.
    ValuesFromClip(fallback, clip, *setMemory.m_ClipOutput, slotClip.m_Bindings, set.m_BindingIndex1, values,
                   *ws.m_ClipMask, !block.m_WriteDefaultValues);
    // The layer mask gathers the slots of all clips, and the blend later works over this union.
    OrValueMask(*ws.m_LayerMask, *ws.m_ClipMask);
    // Both flags are needed: a clip that repeats without loop blending is left as sampled.
    const bool loops = clip.m_LoopTime && clip.m_LoopBlend;
    // Start and stop arrays are shared by all clips, so they are filled for this one just before
    // use.
    if (additive || loops)
        DeltasFromClip(clip, slotClip.m_Bindings, *ws.m_ClipMask, *ws.m_ClipStartValues, *ws.m_ClipStopValues);
    if (motion != nullptr)
    {
        if (context.humanoid && pose != nullptr)
        {
            ClipMuscleInput after = muscleInput;
            const int32_t target = context.input.m_TargetIndex;
            // Held to 0 to 5: -1 becomes 0 and 9 becomes 5.
            after.m_TargetIndex = target < 0 ? 0 : target > 5 ? 5 : target;
            after.m_TargetTime = context.input.m_TargetTime;
            EvaluateClipMuscle(clip, after, setMemory.m_ClipOutput->m_Values, *motion, *pose, clipMemory);
            // For an additive human layer the pose is turned into its difference from the clip's
            // first pose, which is read from the deltas' start values.
            if (additive && avatarWorkspace.m_HumanPoseScratch != nullptr)
            {
                human::HumanPose& start = *avatarWorkspace.m_HumanPoseScratch;
                GetHumanPose(clip, clip.m_ValueArrayDelta.Get(), start);
                if (clip.m_Mirror)
                {
                    // Mirroring reads one side while it writes the other, so it works from a copy.
                    const human::HumanPose unmirrored = start;
                    human::HumanPoseMirror(start, unmirrored);
                }
                // The root is stored relative to the motion; it is brought back into the clip's
                // space first, so the difference from the start includes the travel.
                pose->m_RootX = math::xformCompose(motion->m_MotionX, pose->m_RootX);
                // The pose is both an operand and the result, hence the copy.
                const human::HumanPose difference = *pose;
                human::HumanPoseSub(*pose, difference, start);
                for (human::HumanGoal& goal : pose->m_GoalArray)
                    goal.m_X = xform();
                // The travel is now part of the pose's difference, so leaving it in the motion
                // would count it twice.
                MotionOutputClear(motion);
            }
        }
        else if (AvatarHasRootMotionBone(binding.m_Avatar))
        {
            // A generic avatar with a root motion bone gets its motion from the sampled values,
            // except in an additive layer, which has none.
            if (additive)
                MotionOutputClear(motion);
            else
                ComputeRootMotion(binding, *motion, values, avatarWorkspace);
        }
        // FootSpeeds divides by the step, so a step of 0 is left out.
        if (context.humanoid && pose != nullptr && context.input.m_StabilizeFeet && motion->m_DeltaTime != 0.0f)
        {
            // x and y hold the left foot's translation and rotation speed, z and w the right
            // foot's. Each keeps the largest value met so far, so the result does not depend on
            // the clips' order or weights.
            float4& speeds = avatarWorkspace.m_FootSpeeds;
            float t, r;
            FootSpeeds(*motion, pose->m_GoalArray[human::kLeftFootGoal].m_X, motion->m_PrevLeftFootX, t, r);
            speeds.x = Max(speeds.x, t);
            speeds.y = Max(speeds.y, r);
            FootSpeeds(*motion, pose->m_GoalArray[human::kRightFootGoal].m_X, motion->m_PrevRightFootX, t, r);
            speeds.z = Max(speeds.z, t);
            speeds.w = Max(speeds.w, r);
        }
        // The weight comes from the clip's own curve if it has marked that slot; otherwise a human
        // or a root bone avatar takes 1 or 0 from the clip's vertical loop setting, and any other
        // avatar takes 1.
        const int32_t gravity = set.m_BindingIndex0;
        if (gravity >= 0 && uint32_t(gravity) < values.m_FloatCount &&
            uint32_t(gravity) < ws.m_ClipMask->m_FloatCount && ws.m_ClipMask->m_FloatValues[gravity] != 0)
            motion->m_GravityWeight = values.m_FloatValues[gravity];
        else if (context.humanoid || AvatarHasRootMotionBone(binding.m_Avatar))
            motion->m_GravityWeight = clip.m_LoopBlendPositionY ? 1.0f : 0.0f;
        else
            motion->m_GravityWeight = 1.0f;
        // Without velocity blending the slots hold moves per step: a velocity of 2 over 0.1 is
        // blended as 0.2. This follows the foot speeds, which take the delta from the unscaled
        // motion.
        if (!context.input.m_LinearVelocityBlending)
        {
            motion->m_Velocity = motion->m_Velocity * motion->m_DeltaTime;
            motion->m_AngularVelocity = motion->m_AngularVelocity * motion->m_DeltaTime;
        }
    }
    // Kept until the gravity weight and root motion have read the sampled values. For an additive
    // layer, 10 with a start of 7 becomes 3. An additive clip gets no loop correction.
    if (additive)
        ValueArraySub(*ws.m_ClipStartValues, values, *ws.m_ClipMask);
    else if (loops)
        ValueArrayLoop(*ws.m_ClipStartValues, *ws.m_ClipStopValues, values, loopBlend, *ws.m_ClipMask);
    // The clip's share of its tree times the state's share of the transition: 0.5 * 0.25 = 0.125.
    const float slotWeight = record.m_WeightArray[k] * weight;
    ws.m_BlendingState->m_BlendFactor[n] = slotWeight;
    // A full list drops the entry, but the clip still takes part in the blend.
    if (ws.m_BlendingClipCount < ws.m_BlendingClipCapacity)
    {
        BlendingClip& played = ws.m_BlendingClipArray[ws.m_BlendingClipCount++];
        played.m_ClipIndex = slotClip.m_ClipIndex;
        played.m_LayerIndex = int32_t(context.layerIndex);
        played.m_Weight = slotWeight;
        played.m_StateID = block.m_StateID;
        played.m_FirstEval = context.controllerMemory.m_FirstEval == 1;
        played.m_Time = clipTime;
        float unusedBlend = 0.0f, unusedCycles = 0.0f;
        // Separate outputs, so that the current time's loopBlend is not mixed up with the previous
        // one's.
        played.m_PreviousTime = ComputeClipTime(block.m_PreviousTime, clip.m_StartTime, clip.m_StopTime, cycleOffset,
                                                clip.m_LoopTime, reverse, unusedBlend, unusedCycles);
        played.m_Speed = record.m_SpeedArray[k];
        // Corrections for the events: a clip entered this frame fires from its
        // start, one leaving through a transition up to where it stops.
        if ((block.m_Message & statemachine::kStateEnter) != 0 && !clip.m_LoopTime && played.m_Time == 0.0f)
        {
            // A clip of no length gets a small step back, since any time computed for it would
            // again be 0. Otherwise the previous time is worked out as if the clip looped,
            // although it does not.
            if (clip.m_StopTime == 0.0f)
                played.m_PreviousTime = -0.02f;
            else
                played.m_PreviousTime = ComputeClipTime(block.m_PreviousTime, clip.m_StartTime, clip.m_StopTime,
                                                        cycleOffset, true, reverse, unusedBlend, unusedCycles);
        }
        if ((block.m_Message & statemachine::kStateExit) != 0 && clip.m_LoopTime)
        {
            // The clip time at which the transition began plus the transition's duration. Begun at
            // 0.5 and lasting 0.2, the clip stops at 0.7.
            const float t = ComputeClipTime(context.machineMemory.m_TransitionStartTime, clip.m_StartTime,
                                            clip.m_StopTime, cycleOffset, clip.m_LoopTime, reverse, unusedBlend,
                                            unusedCycles) +
                            context.machineMemory.m_TransitionDuration;
            // An end beyond the clip's stop time is passed over and the times stay as computed.
            if (t <= clip.m_StopTime)
            {
                played.m_Time = t;
                // The previous time may not lie after the new current time: 0.75 is pulled back to
                // 0.7, while 0.65 stays.
                played.m_PreviousTime = played.m_PreviousTime > t ? t : played.m_PreviousTime;
            }
        }
    }
}

// use(context) with the layer's machine, memory and workspace, when it has
// them.
template <class Use>
void WithLayer(const ControllerBindingConstant& binding, const AvatarInput& input, uint32_t layerIndex,
               ControllerMemory* controllerMemory, AvatarWorkspace& avatarWorkspace, Use use)
{
    const ControllerConstant* controller = binding.m_Controller;
    // Anything missing or out of range means that use is not called at all, so callers must give
    // their results a meaningful value beforehand.
    if (controller == nullptr || binding.m_AnimationSet == nullptr || controllerMemory == nullptr ||
        avatarWorkspace.m_ControllerWorkspace == nullptr || layerIndex >= controller->m_LayerCount ||
        binding.m_DynamicValuesDefault == nullptr)
        return;
    ControllerMemory& cm = *controllerMemory;
    ControllerWorkspace& ws = *avatarWorkspace.m_ControllerWorkspace;
    const LayerConstant& layer = *controller->m_LayerArray[layerIndex];
    const uint32_t s = layer.m_StateMachineIndex;
    // A layer without a machine carries an index such as 0xFFFFFFFF, which fails the count here.
    if (s >= cm.m_StateMachineCount || s >= ws.m_StateMachineCount || layerIndex >= cm.m_LayerCount ||
        ws.m_BlendingState == nullptr)
        return;
    const bool humanoid = ws.m_Humanoid && AvatarHasHumanSkeleton(binding.m_Avatar);
    const bool tracks = AvatarTracksMotion(binding.m_Avatar, binding.m_AnimationSet) && ws.m_RootMotion;
    // False for a human, whose motion is copied and blended on the strength of the humanoid flag
    // instead.
    const bool rootMotion = !humanoid && binding.m_RootMotionLayerMask != nullptr &&
                            layerIndex < binding.m_LayerCount && binding.m_RootMotionLayerMask[layerIndex];
    // Filled by position, so the order has to match LayerContext's members; the three bools at the
    // end would be swapped without a compile error.
    const LayerContext context{binding,
                               input,
                               layerIndex,
                               layer,
                               layer.m_StateMachineMotionSetIndex,
                               *cm.m_StateMachineMemory[s],
                               *ws.m_StateMachineOutput[s],
                               cm,
                               ws,
                               avatarWorkspace,
                               humanoid,
                               tracks,
                               rootMotion};
    use(context);
}

// Null when the state has nothing for this motion set; callers treat that like a state with no
// clips.
const statemachine::BlendNodeRecord* Record(const statemachine::StateOutputBlock& block, uint32_t motionSet)
{
    return motionSet < block.m_MotionSetCount && block.m_BlendNodeArray != nullptr
               ? &block.m_BlendNodeArray[motionSet]
               : nullptr;
}

void BlendNode(const LayerContext& context, bool additive, bool current, uint32_t& clipCount, AvatarOutput* output,
               AnimationSetMemory& setMemory, float weight)
{
    const statemachine::StateOutputBlock& block =
        current ? context.machineOutput.m_Current : context.machineOutput.m_Next;
    const statemachine::BlendNodeRecord* record = Record(block, context.motionSet);
    const AnimationSet& set = *context.binding.m_AnimationSet;
    ControllerWorkspace& ws = context.workspace;
    const uint32_t clips = record != nullptr ? record->m_Count : 0;
    // Bounded by the capacity of the record's arrays as well as by its count.
    for (uint32_t k = 0; k < clips && k < block.m_BlendingCapacity; ++k)
    {
        const uint32_t c = record->m_ClipIndexArray[k];
        // A clip that cannot be evaluated is skipped without using up a slot, so the filled slots
        // stay consecutive.
        if (c >= set.m_ClipCount || set.m_Clips[c].m_Clip == nullptr || c >= setMemory.m_ClipCount ||
            setMemory.m_ClipMemory[c] == nullptr || setMemory.m_ClipOutput == nullptr)
            continue;
        if (clipCount >= ws.m_BlendingState->m_Size)
            break;
        EvaluateClipSlot(context, block, *record, k, clipCount, additive, output, setMemory, weight);
        ++clipCount;
    }
    // A state with no clips that does not write defaults holds the layer's last result, with the
    // weight its clips would have had.
    if (!block.m_WriteDefaultValues && clips == 0 && weight > 0.0f)
        Restore(context, context.controllerMemory.m_BlendingStateArray[context.layerIndex], clipCount, output,
                weight);
}

// The layer's steps once its machine and workspace are known.
void Layer(const LayerContext& context, BlendingState<false>& layerState, AvatarOutput* output,
           AnimationSetMemory& setMemory, uint32_t& clipCount, bool& valuesInOutput)
{
    // Neither state may be evaluated after the blends below: both read the layer's last result as
    // a fallback, and the blends overwrite it.
    const statemachine::StateMachineOutput& machine = context.machineOutput;
    ControllerMemory& cm = context.controllerMemory;
    ControllerWorkspace& ws = context.workspace;
    BlendingState<false>& last = cm.m_BlendingStateArray[context.layerIndex];
    BlendingState<false>& interrupted = cm.m_InteruptedTransitionsBlendingStateArray[context.layerIndex];
    const bool additive = context.layer.m_LayerBlendingMode == kLayerBlendingAdditive;
    // An interruption this frame takes the snapshot while last still holds the previous frame's
    // result, and before Restore plays it.
    if (machine.m_Interrupted)
        BlendingStateCopy(last, interrupted, context.rootMotion, context.humanoid,
                          context.layer.m_BodyMask);
    const float factor = machine.m_BlendFactor;
    // True for a state that writes defaults and has no clips; it will fill no slot.
    auto emptyDefaults = [&](const statemachine::StateOutputBlock& block) {
        const statemachine::BlendNodeRecord* record = Record(block, context.motionSet);
        return block.m_WriteDefaultValues && (record == nullptr || record->m_Count == 0);
    };
    const bool inInterrupted = context.machineMemory.m_InInterruptedTransition;
    // If the next state fills no slot, the current one is not reduced for it: with a factor of 0.3
    // it keeps 1 instead of 0.7.
    const float currentWeight = emptyDefaults(machine.m_Next) ? 1.0f : 1.0f - factor;
    // In an interrupted transition the snapshot stands where the current state would, so the pose
    // does not jump back to a state that was already being left.
    if (!inInterrupted)
        BlendNode(context, additive, true, clipCount, output, setMemory, currentWeight);
    else
        Restore(context, interrupted, clipCount, output, 1.0f - factor);
    // The same rule the other way round, unless the snapshot fills the current state's place: then
    // the next state keeps to the factor.
    const float nextWeight = emptyDefaults(machine.m_Current) && !inInterrupted ? 1.0f : factor;
    BlendNode(context, additive, false, clipCount, output, setMemory, nextWeight);
    const BlendingState<true>& slots = *ws.m_BlendingState;
    // The new result is saved into last in the same call, ready for the next frame's fallbacks,
    // restores and snapshots.
    valuesInOutput = BlendDynamicStates(
        *context.binding.m_DynamicValuesDefault, *ws.m_LayerMask, slots.m_DynamicValuesBlending,
        slots.m_BlendFactor, clipCount, *layerState.m_DynamicValuesBlending,
        last.m_DynamicValuesBlending.Get(), last.m_DynamicValuesBlendingMask.Get(), output, additive);
    // Values are blended for each layer; motion here and poses below need both slots and a place
    // in the layer's state.
    if (context.tracksMotion && slots.m_MotionBlending != nullptr &&
        !layerState.m_MotionBlending.IsNull())
        BlendMotionStates(slots.m_MotionBlending, slots.m_BlendFactor, clipCount,
                          *layerState.m_MotionBlending, last.m_MotionBlending.Get(),
                          context.rootMotion, context.humanoid, context.layer.m_BodyMask);
    if (context.humanoid && slots.m_HumanPoseBlending != nullptr &&
        !layerState.m_HumanPoseBlending.IsNull())
        BlendHumanStates(slots.m_HumanPoseBlending, slots.m_BlendFactor, clipCount,
                         *layerState.m_HumanPoseBlending, last.m_HumanPoseBlending.Get());
}
}  // namespace

// Runs one state of one layer on its own. clipCount goes on from the value passed in, and the
// layer mask is added to but not cleared, so the caller has to prepare both.
void EvaluateBlendNode(const ControllerBindingConstant& binding, const AvatarInput& input, uint32_t layerIndex,
                       bool additive, bool current, uint32_t& clipCount, ControllerMemory& controllerMemory,
                       AvatarWorkspace& avatarWorkspace, AvatarOutput* output, AnimationSetMemory& setMemory, float*,
                       float weight)
{
    WithLayer(binding, input, layerIndex, &controllerMemory, avatarWorkspace, [&](const LayerContext& context) {
        BlendNode(context, additive, current, clipCount, output, setMemory, weight);
    });
}

// The public way to Restore, with the layer's checks in front; clipCount stays as it is when they
// fail.
void RestoreBlendNode(const BlendingState<false>& saved, const ControllerBindingConstant& binding,
                      const AvatarInput& input, uint32_t layerIndex, uint32_t& clipCount,
                      ControllerMemory& controllerMemory, AvatarWorkspace& avatarWorkspace, AvatarOutput* output,
                      float weight)
{
    WithLayer(binding, input, layerIndex, &controllerMemory, avatarWorkspace,
              [&](const LayerContext& context) { Restore(context, saved, clipCount, output, weight); });
}

// Returns how many slots were filled, restored results included. A layer that cannot be evaluated
// returns 0, with valuesInOutput false and layerState untouched.
uint32_t EvaluateOneLayer(const ControllerBindingConstant& binding, const AvatarInput& input, uint32_t layerIndex,
                          BlendingState<false>& layerState, AvatarMemory& avatarMemory,
                          AvatarWorkspace& avatarWorkspace, AvatarOutput* output, AnimationSetMemory& setMemory,
                          bool& valuesInOutput)
{
    valuesInOutput = false;
    uint32_t clipCount = 0;
    // Cleared before the layer's checks, so a skipped layer does not leave the mask of the one
    // evaluated before it.
    if (avatarWorkspace.m_ControllerWorkspace != nullptr)
        SetValueMask(*avatarWorkspace.m_ControllerWorkspace->m_LayerMask, false);
    WithLayer(binding, input, layerIndex, avatarMemory.m_ControllerMemory.Get(), avatarWorkspace,
              [&](const LayerContext& context) {
                  Layer(context, layerState, output, setMemory, clipCount, valuesInOutput);
              });
    return clipCount;
}
}  // namespace animation
}  // namespace cobrel
