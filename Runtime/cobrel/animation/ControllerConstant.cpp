/*
 * Checks a controller read from stored data before evaluation follows its indices, measures its
 * blob size, and registers older field names for its reader. ValidateControllerConstant tests the
 * root arrays and parameter values, then sends each state machine through the Checker, which
 * descends to states, transitions, blend trees and nodes, and last compares the layers with the
 * machines. At each level an array's place in the blob is checked before its elements are read, so
 * the order of the tests matters. The first failure ends the whole check.
 */
#include "Runtime/cobrel/animation/ControllerConstant.h"

#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/cobrel/generic/BlobChecks.h"
#include "Runtime/cobrel/generic/BlobMeasure.h"
#include "Runtime/cobrel/statemachine/StateMachineTransfer.h"

namespace cobrel
{
namespace animation
{
namespace
{
using statemachine::ConditionConstant;
using statemachine::SelectorStateConstant;
using statemachine::StateConstant;
using statemachine::StateMachineConstant;
using statemachine::TransitionConstant;

struct Checker
{
    const memory::ChainedAllocator& blob;
    uint32_t clipCount;

    // States are numbered from 0 and selectors from kSelectorStateEncodeKey. With that key at
    // 30000 and one selector, 30000 passes and 30001 fails, because 30001 - 30000 is not below 1.
    // The lower bound is tested before the subtraction, which would wrap around for a smaller
    // unsigned value.
    bool Destination(uint32_t destination, const StateMachineConstant& machine) const
    {
        if (destination == statemachine::kNoDestination || destination < machine.m_StateConstantCount)
            return true;
        return destination >= statemachine::kSelectorStateEncodeKey &&
               destination - statemachine::kSelectorStateEncodeKey < machine.m_SelectorStateConstantCount;
    }

    bool Conditions(const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, uint32_t count) const
    {
        return RecordArrayInside(conditions, count, blob);
    }

    // Serves a state's own transitions and the machine's any-state ones. Destinations are judged
    // by the counts of the machine passed in, so it must be the one that holds the transitions.
    bool Transitions(const OffsetPtr<OffsetPtr<TransitionConstant>>& transitions, uint32_t count,
                     const StateMachineConstant& machine) const
    {
        if (!RecordArrayInside(transitions, count, blob))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            const TransitionConstant& t = *transitions.Get()[i];
            if (!Conditions(t.m_ConditionConstantArray, t.m_ConditionConstantCount) ||
                !Destination(t.m_DestinationState, machine))
                return false;
        }
        return true;
    }

    // The data of a blend node's type holds an entry for every child.
    bool NodeData(const BlendTreeNodeConstant& node) const
    {
        const uint32_t n = node.m_ChildCount;
        // All three data records are dereferenced below whatever the node's blend type, so each
        // has to pass first.
        if (!RecordInside(node.m_Blend1dData, blob) || !RecordInside(node.m_Blend2dData, blob) ||
            !RecordInside(node.m_BlendDirectData, blob))
            return false;
        const Blend1dDataConstant& d1 = *node.m_Blend1dData;
        const Blend2dDataConstant& d2 = *node.m_Blend2dData;
        const BlendDirectDataConstant& direct = *node.m_BlendDirectData;
        if (!ArrayInside(d1.m_ChildThresholdArray, d1.m_ChildCount, blob) ||
            !ArrayInside(d2.m_ChildPositionArray, d2.m_ChildPositionCount, blob) ||
            !ArrayInside(d2.m_ChildMagnitudeArray, d2.m_ChildMagnitudeCount, blob) ||
            !ArrayInside(d2.m_ChildPairVectorArray, d2.m_ChildPairVectorCount, blob) ||
            !ArrayInside(d2.m_ChildPairAvgMagInvArray, d2.m_ChildPairAvgMagInvCount, blob) ||
            !ArrayInside(d2.m_ChildNeighborListArray, d2.m_ChildNeighborListCount, blob) ||
            !ArrayInside(direct.m_ChildBlendEventIDArray, direct.m_ChildBlendEventIDCount, blob))
            return false;
        for (uint32_t i = 0; i < d2.m_ChildNeighborListCount; ++i)
        {
            const MotionNeighborList& list = d2.m_ChildNeighborListArray.Get()[i];
            if (!ArrayInside(list.m_NeighborArray, list.m_NeighborCount, blob))
                return false;
            // Neighbours are indices into the child positions: with 4 positions, 0 to 3 pass and 4
            // fails. This runs before the early return below, so it holds for nodes with a clip
            // too.
            for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
                if (list.m_NeighborArray.Get()[k] >= d2.m_ChildPositionCount)
                    return false;
        }
        // A node that has a clip, or has no children, needs no entry per child.
        if (n == 0 || node.m_ClipID != kNoClip)
            return true;
        // The pair arrays hold n * n entries. The product is taken in 64 bits because 65536 *
        // 65536 would wrap to 0 in 32 bits and let an empty array pass.
        const uint64_t pairs = uint64_t(n) * n;
        switch (node.m_BlendType)
        {
            case kSimple1D:
                return d1.m_ChildCount >= n;
            case kSimpleDirectional2D:
            case kFreeformDirectional2D:
            case kFreeformCartesian2D:
                // For n = 3 this asks for 3 positions, 3 magnitudes, 3 neighbour lists and 9
                // entries in each pair array. Longer arrays are accepted.
                return d2.m_ChildPositionCount >= n && d2.m_ChildMagnitudeCount >= n &&
                       d2.m_ChildPairVectorCount >= pairs && d2.m_ChildPairAvgMagInvCount >= pairs &&
                       d2.m_ChildNeighborListCount >= n;
            case kDirect:
                return direct.m_ChildBlendEventIDCount >= n;
            default:
                return false;
        }
    }

    bool Tree(const BlendTreeConstant& tree) const
    {
        if (!RecordArrayInside(tree.m_NodeArray, tree.m_NodeCount, blob))
            return false;
        for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
        {
            const BlendTreeNodeConstant& node = *tree.m_NodeArray.Get()[i];
            if (!ArrayInside(node.m_ChildIndices, node.m_ChildCount, blob) || !NodeData(node))
                return false;
            // With clipCount 2 the IDs 0 and 1 pass and 2 fails; kNoClip marks a node without a
            // clip.
            if (node.m_ClipID != kNoClip && node.m_ClipID >= clipCount)
                return false;
            for (uint32_t c = 0; c < node.m_ChildCount; ++c)
            {
                const uint32_t child = node.m_ChildIndices.Get()[c];
                // A child must come after its parent in the array, so a walk down from a node
                // moves to higher indices and has to end. Node 0 naming child 0 fails on 0 <= 0.
                if (child <= i || child >= tree.m_NodeCount)
                    return false;
            }
        }
        return true;
    }

    bool State(const StateConstant& state, const StateMachineConstant& machine) const
    {
        // One count, m_BlendTreeCount, covers both the index array and the leaf infos. It may
        // exceed the machine's motion set count but not fall below it, so each motion set index a
        // layer is allowed has an entry here.
        if (!Transitions(state.m_TransitionConstantArray, state.m_TransitionConstantCount, machine) ||
            !ArrayInside(state.m_BlendTreeConstantIndexArray, state.m_BlendTreeCount, blob) ||
            !ArrayInside(state.m_LeafInfoArray, state.m_BlendTreeCount, blob) ||
            !RecordArrayInside(state.m_BlendTreeConstantArray, state.m_BlendTreeConstantCount, blob) ||
            state.m_BlendTreeCount < machine.m_MotionSetCount)
            return false;
        for (uint32_t i = 0; i < state.m_BlendTreeCount; ++i)
        {
            const int32_t index = state.m_BlendTreeConstantIndexArray.Get()[i];
            // -1 stands for an entry without a tree. Other negative values are refused before the
            // cast to unsigned.
            if (index != -1 && (index < 0 || uint32_t(index) >= state.m_BlendTreeConstantCount))
                return false;
            const statemachine::LeafInfoConstant& leaves = state.m_LeafInfoArray.Get()[i];
            if (!ArrayInside(leaves.m_IDArray, leaves.m_IDCount, blob))
                return false;
        }
        for (uint32_t i = 0; i < state.m_BlendTreeConstantCount; ++i)
            if (!Tree(*state.m_BlendTreeConstantArray.Get()[i]))
                return false;
        return true;
    }

    bool Machine(const StateMachineConstant& machine) const
    {
        // Both arrays are checked before Transitions and State, which accept destinations by these
        // two counts. A machine without states fails, as a default state of 0 is not below a count
        // of 0.
        if (!RecordArrayInside(machine.m_StateConstantArray, machine.m_StateConstantCount, blob) ||
            !RecordArrayInside(machine.m_SelectorStateConstantArray, machine.m_SelectorStateConstantCount, blob) ||
            machine.m_DefaultState >= machine.m_StateConstantCount ||
            !Transitions(machine.m_AnyStateTransitionConstantArray, machine.m_AnyStateTransitionConstantCount,
                         machine))
            return false;
        for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
            if (!State(*machine.m_StateConstantArray.Get()[i], machine))
                return false;
        for (uint32_t i = 0; i < machine.m_SelectorStateConstantCount; ++i)
        {
            const SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray.Get()[i];
            if (!RecordArrayInside(selector.m_TransitionConstantArray, selector.m_TransitionConstantCount, blob))
                return false;
            for (uint32_t t = 0; t < selector.m_TransitionConstantCount; ++t)
            {
                const statemachine::SelectorTransitionConstant& transition =
                    *selector.m_TransitionConstantArray.Get()[t];
                if (!Conditions(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount) ||
                    !Destination(transition.m_Destination, machine))
                    return false;
            }
        }
        return true;
    }

    // Every parameter's slot lies in the default values of its type.
    bool Values(const ValueArrayConstant& layout, const ValueArray& values) const
    {
        if (!ArrayInside(layout.m_ValueArray, layout.m_Count, blob) ||
            !ArrayInside(values.m_BoolValues, values.m_BoolCount, blob) ||
            !ArrayInside(values.m_IntValues, values.m_IntCount, blob) ||
            !ArrayInside(values.m_FloatValues, values.m_FloatCount, blob) ||
            !ArrayInside(values.m_PositionValues, values.m_PositionCount, blob) ||
            !ArrayInside(values.m_QuaternionValues, values.m_QuaternionCount, blob) ||
            !ArrayInside(values.m_ScaleValues, values.m_ScaleCount, blob))
            return false;
        for (uint32_t i = 0; i < layout.m_Count; ++i)
        {
            const ValueConstant& value = layout.m_ValueArray.Get()[i];
            // The type picks which default array the slot indexes; bools and triggers share one.
            // With a single float value, a float parameter at index 0 passes and one at index 1
            // fails.
            uint32_t slots = 0;
            switch (value.m_Type)
            {
                case kValueFloat: slots = values.m_FloatCount; break;
                case kValueInt: slots = values.m_IntCount; break;
                case kValueBool:
                case kValueTrigger: slots = values.m_BoolCount; break;
                case kValuePosition: slots = values.m_PositionCount; break;
                case kValueQuaternion: slots = values.m_QuaternionCount; break;
                case kValueScale: slots = values.m_ScaleCount; break;
                default: continue;
            }
            if (value.m_Index >= slots)
                return false;
        }
        return true;
    }
};
}  // namespace

void ControllerConstant::InitializeClass()
{
    // Lets data stored under the older names fill the current fields. Each conversion is tied to a
    // type name, so an m_ID in another type is not affected by the last one.
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterAllowNameConversion("StateConstant", "m_ID", "m_PathID");
}

uint32_t ControllerConstantBlobSize(const ControllerConstant& controller)
{
    // Transfer is a non-const member, since the same template also reads into the record, hence
    // the cast.
    return MeasureBlob(const_cast<ControllerConstant&>(controller));
}

bool ValidateControllerConstant(const ControllerConstant& controller, uint32_t clipCount,
                                const memory::ChainedAllocator& blob)
{
    const Checker check{blob, clipCount};
    // The tests are chained so that the parameter layout and defaults are dereferenced only once
    // their records are known to lie in the blob.
    if (!RecordArrayInside(controller.m_LayerArray, controller.m_LayerCount, blob) ||
        !RecordArrayInside(controller.m_StateMachineArray, controller.m_StateMachineCount, blob) ||
        !RecordInside(controller.m_Values, blob) || !RecordInside(controller.m_DefaultValues, blob) ||
        !check.Values(*controller.m_Values, *controller.m_DefaultValues))
        return false;
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
        if (!check.Machine(*controller.m_StateMachineArray.Get()[i]))
            return false;
    for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
    {
        const LayerConstant& layer = *controller.m_LayerArray.Get()[i];
        if (!RecordInside(layer.m_SkeletonMask, blob) ||
            !ArrayInside(layer.m_SkeletonMask->m_Data, layer.m_SkeletonMask->m_Count, blob))
            return false;
        // This index marks a layer without a state machine, so its motion set index is not looked
        // at. Its mask has been checked by then.
        if (layer.m_StateMachineIndex == 0xFFFFFFFFu)
            continue;
        // The machine index has to pass before it is used to fetch the motion set count. A machine
        // with 1 motion set allows index 0 only.
        if (layer.m_StateMachineIndex >= controller.m_StateMachineCount ||
            layer.m_StateMachineMotionSetIndex >=
                controller.m_StateMachineArray.Get()[layer.m_StateMachineIndex]->m_MotionSetCount)
            return false;
    }
    return true;
}
}  // namespace animation
}  // namespace cobrel
