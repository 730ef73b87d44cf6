// Feeds arbitrary bytes to the animator controller's stored-form readers
// (chosen by the first byte: bit 1 the converting reader along the
// controller's own type tree, else a streamed reader; bit 0 the other byte
// order): the graph blob, which the controller checks once read, the names,
// the clip and behaviour lists. Then walks what an evaluation would: every
// state, transition, condition, selector, tree node and parameter slot of a
// graph the controller answers, and one frame of each of its state machines.
#include <cstdint>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
using namespace cobrel;
using namespace cobrel::animation;
using namespace cobrel::statemachine;

// The total means nothing in itself: adding each field forces the read, so a bad pointer or count
// shows up here. The other Walk overloads work the same way.
uint64_t Walk(const TransitionConstant& transition)
{
    uint64_t sum = transition.m_DestinationState;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
        sum += transition.m_ConditionConstantArray[c]->m_EventID;
    return sum;
}

// Goes through the nodes by array position and follows child indices only one step, without
// recursion, so child links that form a loop cannot keep it running.
uint64_t Walk(const BlendTreeConstant& tree)
{
    uint64_t sum = 0;
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        for (uint32_t c = 0; c < node.m_ChildCount; ++c)
            sum += tree.m_NodeArray[node.m_ChildIndices[c]]->m_ClipID;
        if (node.m_ClipID == kNoClip && node.m_ChildCount != 0)
        {
            // Reading the last child's entry touches the far end of a per-child array, so an array
            // shorter than m_ChildCount is noticed.
            const uint32_t last = node.m_ChildCount - 1;
            switch (node.m_BlendType)
            {
                case kSimple1D: sum += uint64_t(node.m_Blend1dData->m_ChildThresholdArray[last]); break;
                case kDirect: sum += node.m_BlendDirectData->m_ChildBlendEventIDArray[last]; break;
                default:
                    // Every blend type other than the two above reads the 2D data. The pair array
                    // is indexed by two children: with three children last is 2 and element 2 * 2
                    // + 2 = 6 is read.
                    sum += uint64_t(node.m_Blend2dData->m_ChildPairAvgMagInvArray[last * last + last]) +
                           node.m_Blend2dData->m_ChildNeighborListArray[last].m_NeighborCount;
            }
        }
    }
    return sum;
}

// One frame from the default values; the state the machine ends in.
uint64_t Step(const ControllerConstant& controller, const StateMachineConstant& machine)
{
    // The four objects below are made and destroyed through this one allocator, so it has to
    // outlive them.
    memory::CobrelAllocator alloc(kMemAnimation);
    StateMachineMemory* memory = CreateStateMachineMemory(machine, alloc);
    StateMachineOutput* output = CreateStateMachineOutput(machine, 2, alloc);
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, 2, alloc);
    ValueArray* values = CreateValueArray(*controller.m_Values, alloc);
    uint64_t state = 0;
    // If one creation gives null the frame is skipped and the result stays 0, but the destroy
    // calls below still run for all four pointers.
    if (memory != nullptr && output != nullptr && workspace != nullptr && values != nullptr)
    {
        // The new array has only the layout of m_Values; the defaults must be copied in before the
        // evaluation reads them.
        ValueArrayCopy(*controller.m_DefaultValues, *values);
        // Borrowed from the controller, which therefore has to stay alive until the evaluation is
        // over.
        workspace->m_ValuesConstant = controller.m_Values.Get();
        GotoStateRequest request;
        StateMachineInput input;
        input.m_DeltaTime = 0.1f;
        input.m_Values = values;
        input.m_GotoStateRequest = &request;
        // The memory was created just above and has seen no frame yet, so this evaluation is
        // marked as the first.
        input.m_FirstEval = 1;
        EvaluateStateMachine(machine, input, *output, *memory, *workspace, nullptr);
        state = memory->m_CurrentStateIndex;
    }
    DestroyValueArray(values, alloc);
    DestroyStateMachineWorkspace(workspace, alloc);
    DestroyStateMachineOutput(output, alloc);
    DestroyStateMachineMemory(memory, alloc);
    return state;
}

uint64_t Walk(const ControllerConstant& controller)
{
    uint64_t sum = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *controller.m_LayerArray[l];
        // 0xFFFFFFFF marks a layer without a state machine. Any other index is used without a test
        // here, so the walk relies on the check made when the graph was read.
        if (layer.m_StateMachineIndex != 0xFFFFFFFFu)
            sum += controller.m_StateMachineArray[layer.m_StateMachineIndex]->m_MotionSetCount;
        sum += layer.m_SkeletonMask->m_Count;
    }
    for (uint32_t m = 0; m < controller.m_StateMachineCount; ++m)
    {
        const StateMachineConstant& machine = *controller.m_StateMachineArray[m];
        sum += machine.m_StateConstantArray[machine.m_DefaultState]->m_NameID;
        for (uint32_t t = 0; t < machine.m_AnyStateTransitionConstantCount; ++t)
            sum += Walk(*machine.m_AnyStateTransitionConstantArray[t]);
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const StateConstant& state = *machine.m_StateConstantArray[s];
            for (uint32_t t = 0; t < state.m_TransitionConstantCount; ++t)
                sum += Walk(*state.m_TransitionConstantArray[t]);
            // The per-state tree indices and leaf infos have one entry for each motion set of the
            // machine, so the count comes from the machine and not the state. A tree index of -1
            // means that set has no tree.
            for (uint32_t i = 0; i < machine.m_MotionSetCount; ++i)
            {
                const int32_t tree = state.m_BlendTreeConstantIndexArray[i];
                sum += state.m_LeafInfoArray[i].m_IDCount;
                if (tree != -1)
                    sum += Walk(*state.m_BlendTreeConstantArray[tree]);
            }
        }
        for (uint32_t s = 0; s < machine.m_SelectorStateConstantCount; ++s)
        {
            const SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[s];
            for (uint32_t t = 0; t < selector.m_TransitionConstantCount; ++t)
                sum += selector.m_TransitionConstantArray[t]->m_Destination;
        }
    }
    const ValueArray& values = *controller.m_DefaultValues;
    for (uint32_t v = 0; v < controller.m_Values->m_Count; ++v)
    {
        // m_Index, not v, picks the slot within the array of the value's own type: a bool at v = 2
        // with m_Index 0 reads m_BoolValues[0]. Triggers share the bool array, and other types are
        // not read.
        const ValueConstant& value = controller.m_Values->m_ValueArray[v];
        if (value.m_Type == kValueFloat)
            sum += uint64_t(values.m_FloatValues[value.m_Index]);
        else if (value.m_Type == kValueBool || value.m_Type == kValueTrigger)
            sum += values.m_BoolValues[value.m_Index];
    }
    return sum;
}
}  // namespace

// libFuzzer calls this once before the first input. The classes have to be registered and
// initialized before Object::Produce can make a controller by its class ID.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAnimationClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is read below as the selector, so an empty input is turned away along with
    // those over 1 MiB.
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* controller = static_cast<AnimatorController*>(
        Object::Produce(ClassID_AnimatorController, 0, kMemBaseObject, kCreateAndRegister));
    // Generic because the two byte orders use different transfer types. Only the streamed readers
    // call it.
    auto read = [&](auto& transfer) { controller->VirtualRedirectTransfer(transfer); };
    // A first byte of 3 picks the converting reader with swapped bytes, 2 the same reader
    // unswapped, 1 the streamed reader swapped and 0 the streamed reader unswapped.
    if ((data[0] & 2) != 0)
    {
        // Built from the first controller to get here and kept for the whole process; later inputs
        // reuse the tree and do not run the lambda again.
        static TypeTree* const tree = [controller] {
            auto* t = new TypeTree();
            GenerateTypeTree(static_cast<Object&>(*controller), *t, 0);
            return t;
        }();
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(data + 1, data + size);
        SafeReadObjectFromVector(*controller, *tree, bytes, (data[0] & 1) != 0 ? kTransferSwapBytes : 0);
    }
    else if ((data[0] & 1) != 0)
        ReadStreamedFromMemory<true>(data + 1, size - 1, read);
    else
        ReadStreamedFromMemory<false>(data + 1, size - 1, read);
    // Volatile, so that the compiler cannot drop the walks as unused work.
    volatile uint64_t sum = 0;
    // A null answer means there is no graph to walk; the name lookup and the clean-up below still
    // run.
    if (const ControllerConstant* constant = controller->GetAsset())
    {
        sum = sum + Walk(*constant);
        // One frame of every machine, as an animator would play it.
        for (uint32_t m = 0; m < constant->m_StateMachineCount; ++m)
            sum = sum + Step(*constant, *constant->m_StateMachineArray[m]);
    }
    // The input's length serves as an arbitrary ID, so a 40-byte input looks up 40, whether or not
    // there was a graph.
    sum = sum + controller->StringFromID(uint32_t(size)).size();
    // Comes last because the graph walked above belongs to the controller; destroying it for each
    // input also keeps controllers from piling up over a run.
    DestroySingleObject(controller);
    return 0;
}
