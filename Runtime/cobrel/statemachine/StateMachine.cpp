/*
 * Advances an animation state machine by one update: it moves the current state's normalized time
 * on, looks for a transition or goto request that starts, and cross-fades into the next state
 * until that one takes over. EvaluateStateMachine drives the update and must evaluate the current
 * state first, because exit times are tested against the time span that step produces. Progress
 * between updates lives in StateMachineMemory, results go to two output blocks (current and next),
 * and blend trees are evaluated in a workspace that both states share. The Create and Destroy
 * functions pair up on the same allocator, and a failed Create frees what it had built and returns
 * null. Fired triggers are only flagged in the workspace, so parameter values stay unchanged
 * during the update.
 */
#include "Runtime/cobrel/statemachine/StateMachine.h"

#include <cmath>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/generic/Memory.h"

namespace cobrel
{
namespace statemachine
{
namespace
{
using animation::BlendTreeConstant;


// Returns false on the first failed allocation and leaves the partial block in place.
// CreateStateMachineOutput then hands the whole output to DestroyStateMachineOutput, so no cleanup
// happens here.
bool MakeBlock(StateOutputBlock& block, uint32_t motionSets, uint32_t capacity, memory::Allocator& alloc)
{
    block.m_BlendNodeArray = alloc.ConstructArray<BlendNodeRecord>(motionSets, 4);
    if (motionSets != 0 && block.m_BlendNodeArray == nullptr)
        return false;
    // The count is stored before the per-set arrays are allocated, because FreeBlock walks this
    // many records when a later allocation fails.
    block.m_MotionSetCount = motionSets;
    block.m_BlendingCapacity = capacity;
    for (uint32_t m = 0; m < motionSets; ++m)
    {
        BlendNodeRecord& r = block.m_BlendNodeArray[m];
        r.m_ClipIndexArray = alloc.ConstructArray<uint32_t>(capacity, 4);
        r.m_WeightArray = alloc.ConstructArray<float>(capacity, 4);
        r.m_SpeedArray = alloc.ConstructArray<float>(capacity, 4);
        r.m_MirrorArray = alloc.ConstructArray<bool>(capacity, 4);
        r.m_CycleOffsetArray = alloc.ConstructArray<float>(capacity, 4);
        // With a capacity of zero, null arrays are accepted; a null pointer counts as failure only
        // when entries were asked for.
        if (capacity != 0 && (r.m_ClipIndexArray == nullptr || r.m_WeightArray == nullptr ||
                              r.m_SpeedArray == nullptr || r.m_MirrorArray == nullptr || r.m_CycleOffsetArray == nullptr))
            return false;
    }
    return true;
}

// Frees the five arrays of each record before the record array that holds their pointers. A block
// whose record array was never allocated is skipped.
void FreeBlock(StateOutputBlock& block, memory::Allocator& alloc)
{
    if (block.m_BlendNodeArray == nullptr)
        return;
    for (uint32_t m = 0; m < block.m_MotionSetCount; ++m)
    {
        BlendNodeRecord& r = block.m_BlendNodeArray[m];
        for (void* array : {static_cast<void*>(r.m_ClipIndexArray), static_cast<void*>(r.m_WeightArray),
                            static_cast<void*>(r.m_SpeedArray), static_cast<void*>(r.m_MirrorArray),
                            static_cast<void*>(r.m_CycleOffsetArray)})
            memory::DeallocateBlock(array, alloc);
    }
    alloc.Deallocate(block.m_BlendNodeArray);
    // Clearing the pointer makes a second call return at the early check.
    block.m_BlendNodeArray = nullptr;
}

// Empties each motion set by its count alone. Old entries stay in the arrays, so readers must stop
// at m_Count.
void ClearCounts(StateOutputBlock& block)
{
    for (uint32_t m = 0; m < block.m_MotionSetCount; ++m)
        block.m_BlendNodeArray[m].m_Count = 0;
}

// A motion set beyond the block's range counts as having no clips, so callers may pass indices
// without checking them first.
bool HasClips(const StateOutputBlock& block, uint32_t motionSet)
{
    return motionSet < block.m_MotionSetCount && block.m_BlendNodeArray[motionSet].m_Count != 0;
}

// Turns an out-of-range index into null, which callers use as "no such state".
const StateConstant* StateAt(const StateMachineConstant& constant, uint32_t index)
{
    return index < constant.m_StateConstantCount ? constant.m_StateConstantArray[index].Get() : nullptr;
}

// The layout maps a parameter ID to an entry holding its type and its slot in the typed value
// array. A negative search result becomes null.
const ValueConstant* Parameter(const ValueArrayConstant* layout, uint32_t id)
{
    const int32_t entry = FindValueIndex(layout, id);
    return entry < 0 ? nullptr : &layout->m_ValueArray[uint32_t(entry)];
}

// Without a behaviour player nothing can be disabled, so a null player counts as enabled.
bool PlayerDisabled(const StateMachineInput& input)
{
    return input.m_BehaviourPlayer != nullptr && !input.m_BehaviourPlayer->IsSenderEnabled();
}

// Whether the normalized time crosses the exit time, and by how much.
bool PassesExitTime(float exit, float previous, float current, float& overshoot)
{
    // An exit time above 1 is compared with the unwrapped time, so it is crossed once, in a later
    // loop. With exit 2.5, a step from 2.4 to 2.6 passes with an overshoot of 0.1, and later loops
    // do not pass again.
    if (exit > 1.0f)
    {
        if (previous < exit && exit <= current)
        {
            overshoot = current - exit;
            return true;
        }
        return false;
    }
    // Exit times up to 1 are tested against the fraction of the loop, so they can pass again in
    // each loop.
    const float p1 = previous - std::trunc(previous);
    const float t1 = current - std::trunc(current);
    float p2 = p1, t2 = t1;
    // A smaller fraction after the step means the loop wrapped. The step is then viewed twice:
    // from before zero (p2 to t1) and past one (p1 to t2). From 0.9 to 1.1 these spans are -0.1 to
    // 0.1 and 0.9 to 1.1, so exit 0.05 passes the first with overshoot 0.05, and exit 0.95 the
    // second with overshoot 0.15.
    if (p1 > t1)
    {
        p2 = p1 - 1.0f;
        t2 = t1 + 1.0f;
    }
    // The start is excluded and the end included, so an exit time that lands exactly on a frame
    // boundary passes in one of the two steps, not both.
    if (p2 < exit && exit <= t1)
    {
        overshoot = t1 - exit;
        return true;
    }
    if (p1 < exit && exit <= t2)
    {
        overshoot = t2 - exit;
        return true;
    }
    return false;
}

// Conditions are joined by "and", and an empty list passes. Callers that need at least one
// condition must test the count themselves, as EvaluateTransition does.
bool AllConditions(const OffsetPtr<ConditionConstant>* conditions, uint32_t count, const ValueArrayConstant* layout,
                   const ValueArray* values)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!EvaluateCondition(*conditions[i], layout, values))
            return false;
    return true;
}

// One workspace serves every state in turn, so it is sized by the biggest blend tree in the
// machine. Trees of 3, 9 and 5 nodes give 9.
uint32_t LargestNodeCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *constant.m_StateConstantArray[s];
        for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
        {
            const uint32_t nodes = state.m_BlendTreeConstantArray[t]->m_NodeCount;
            largest = nodes > largest ? nodes : largest;
        }
    }
    return largest;
}

// The lists a running transition's interruption source tests, in pass
// order after the any-state list: 1 source, 2 destination.
struct PassPlan
{
    int count;         // passes after the any-state pass
    int lists[2];      // 1 source state, 2 destination state
};

// A count of -1 differs from 0: the caller adds one for the any-state pass, so -1 comes out as no
// passes at all. Under the default case a running transition therefore cannot be interrupted by
// other transitions, not even those from any state.
PassPlan InterruptionPasses(int32_t source)
{
    switch (source)
    {
        case kInterruptionSource:
            return {1, {1, 0}};
        case kInterruptionDestination:
            return {1, {2, 0}};
        case kInterruptionSourceThenDestination:
            return {2, {1, 2}};
        case kInterruptionDestinationThenSource:
            return {2, {2, 1}};
        default:
            return {-1, {0, 0}};
    }
}
}  // namespace

// The memory starts in the default state. Its auto weight array has one float per motion set, and
// null is returned if either allocation fails.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& alloc)
{
    StateMachineMemory* memory = alloc.Construct<StateMachineMemory>(4);
    if (memory == nullptr)
        return nullptr;
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray = alloc.ConstructArray<float>(constant.m_MotionSetCount, 4);
    if (constant.m_MotionSetCount != 0 && memory->m_MotionSetAutoWeightArray.IsNull())
    {
        alloc.Deallocate(memory);
        return nullptr;
    }
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& alloc)
{
    if (memory == nullptr)
        return;
    memory::DeallocateBlock(memory->m_MotionSetAutoWeightArray.Get(), alloc);
    alloc.Deallocate(memory);
}

// Builds two blocks of equal shape, one for the current state and one for the next. If the second
// fails, the first is freed with the output.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t blendingCapacity,
                                             memory::Allocator& alloc)
{
    StateMachineOutput* output = alloc.Construct<StateMachineOutput>(4);
    if (output == nullptr)
        return nullptr;
    output->m_MotionSetCount = constant.m_MotionSetCount;
    // The short-circuit means m_Next may not have been built when cleanup runs; FreeBlock skips it
    // if its record array is null.
    if (!MakeBlock(output->m_Current, constant.m_MotionSetCount, blendingCapacity, alloc) ||
        !MakeBlock(output->m_Next, constant.m_MotionSetCount, blendingCapacity, alloc))
    {
        DestroyStateMachineOutput(output, alloc);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    FreeBlock(output->m_Current, alloc);
    FreeBlock(output->m_Next, alloc);
    alloc.Deallocate(output);
}

// Each motion set gets its own blend tree input, output and workspace, so sets evaluated in the
// same pass do not overwrite each other's results.
StateWorkspace* CreateStateWorkspace(uint32_t motionSetCount, uint32_t nodeCapacity, uint32_t blendingCapacity,
                                     memory::Allocator& alloc)
{
    StateWorkspace* workspace = alloc.Construct<StateWorkspace>(4);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_BlendTreeInputArray = alloc.ConstructArray<animation::BlendTreeInput*>(motionSetCount, 4);
    workspace->m_BlendTreeOutputArray = alloc.ConstructArray<animation::BlendTreeOutput*>(motionSetCount, 4);
    workspace->m_BlendTreeWorkspaceArray = alloc.ConstructArray<animation::BlendTreeWorkspace*>(motionSetCount, 4);
    bool ok = motionSetCount == 0 || (workspace->m_BlendTreeInputArray != nullptr &&
                                      workspace->m_BlendTreeOutputArray != nullptr &&
                                      workspace->m_BlendTreeWorkspaceArray != nullptr);
    // The count is set only once all three pointer arrays exist, because DestroyStateWorkspace
    // indexes them by it. It is set before the loop, so entries built before a failure are freed
    // too.
    if (ok)
        workspace->m_MotionSetCount = motionSetCount;
    for (uint32_t m = 0; ok && m < motionSetCount; ++m)
    {
        workspace->m_BlendTreeInputArray[m] = animation::CreateBlendTreeInput(alloc);
        workspace->m_BlendTreeOutputArray[m] = animation::CreateBlendTreeOutput(blendingCapacity, alloc);
        workspace->m_BlendTreeWorkspaceArray[m] = animation::CreateBlendTreeWorkspace(nodeCapacity, alloc);
        ok = workspace->m_BlendTreeInputArray[m] != nullptr && workspace->m_BlendTreeOutputArray[m] != nullptr &&
             workspace->m_BlendTreeWorkspaceArray[m] != nullptr;
    }
    if (!ok)
    {
        DestroyStateWorkspace(workspace, alloc);
        return nullptr;
    }
    return workspace;
}

// Per-set objects go first, since their pointers are stored in the arrays freed after them.
void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    for (uint32_t m = 0; m < workspace->m_MotionSetCount; ++m)
    {
        animation::DestroyBlendTreeInput(workspace->m_BlendTreeInputArray[m], alloc);
        animation::DestroyBlendTreeOutput(workspace->m_BlendTreeOutputArray[m], alloc);
        animation::DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaceArray[m], alloc);
    }
    memory::DeallocateBlock(workspace->m_BlendTreeInputArray, alloc);
    memory::DeallocateBlock(workspace->m_BlendTreeOutputArray, alloc);
    memory::DeallocateBlock(workspace->m_BlendTreeWorkspaceArray, alloc);
    alloc.Deallocate(workspace);
}

// Owns the nested state workspace. The value layout and the trigger reset array that the
// evaluation functions read from the workspace are not assigned here.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t blendingCapacity,
                                                   memory::Allocator& alloc)
{
    StateMachineWorkspace* workspace = alloc.Construct<StateMachineWorkspace>(4);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_StateWorkspace =
        CreateStateWorkspace(constant.m_MotionSetCount, LargestNodeCount(constant), blendingCapacity, alloc);
    if (workspace->m_StateWorkspace == nullptr)
    {
        alloc.Deallocate(workspace);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    DestroyStateWorkspace(workspace->m_StateWorkspace, alloc);
    alloc.Deallocate(workspace);
}

// Accepts a full path, path or name ID and returns the first state that matches any of them, or
// -1. When several states share a name ID, the lowest index wins.
int32_t GetStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *constant.m_StateConstantArray[s];
        if (state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id)
            return int32_t(s);
    }
    return -1;
}

bool IsDisabled(const StateMachineInput& input)
{
    return PlayerDisabled(input);
}

// Finds the running transition again from the two indices in memory. A negative source index
// selects the any-state list, otherwise the index counts within that source state's list. Null is
// returned when no listed transition runs, which includes one begun by a goto request, since that
// stores -1 as its index.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = uint32_t(memory.m_TransitionIndex);
    if (memory.m_TransitionSourceStateIndex < 0)
        return index < constant.m_AnyStateTransitionConstantCount
                   ? constant.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    const StateConstant* source = StateAt(constant, uint32_t(memory.m_TransitionSourceStateIndex));
    return source != nullptr && index < source->m_TransitionConstantCount
               ? source->m_TransitionConstantArray[index].Get()
               : nullptr;
}

// Any mismatch, such as an unknown parameter, a slot out of range or a mode that does not suit the
// type, makes the condition false. This holds for the negated modes too: IfNot on an unknown
// parameter does not pass.
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* layout, const ValueArray* values)
{
    const ValueConstant* parameter = Parameter(layout, condition.m_EventID);
    if (parameter == nullptr || values == nullptr)
        return false;
    const uint32_t slot = parameter->m_Index;
    const uint32_t type = parameter->m_Type;
    // Bools and triggers share the same value array and the same tests; they differ only in
    // ResetTriggerConditions, which flags triggers alone.
    const bool flagKind = type == kValueBool || type == kValueTrigger;
    const float threshold = condition.m_EventThreshold;
    if (flagKind)
    {
        if (slot >= values->m_BoolCount)
            return false;
        const bool flag = values->m_BoolValues[slot];
        if (condition.m_ConditionMode == kConditionModeIf)
            return flag;
        if (condition.m_ConditionMode == kConditionModeIfNot)
            return !flag;
        return false;
    }
    float value;
    if (type == kValueInt && slot < values->m_IntCount)
        value = float(values->m_IntValues[slot]);
    else if (type == kValueFloat && slot < values->m_FloatCount)
        value = values->m_FloatValues[slot];
    else
        return false;
    // Equality tests apply to ints only, compared after conversion to float. For a float
    // parameter, Equals and NotEqual are both false.
    switch (condition.m_ConditionMode)
    {
        case kConditionModeGreater:
            return value > threshold;
        case kConditionModeLess:
            return value < threshold;
        case kConditionModeEquals:
            return type == kValueInt && value == threshold;
        case kConditionModeNotEqual:
            return type == kValueInt && value != threshold;
        default:
            return false;
    }
}

// Decides from exit time and conditions together. With an exit time, the crossing must happen in
// this step and all conditions must hold in the same step; an empty condition list then passes.
void EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input, TransitionOutput& output,
                        const TransitionMemory& memory, const StateMachineWorkspace&)
{
    // A transition with neither an exit time nor a condition has nothing to start it, so it does
    // not fire.
    output.m_DoTransition = transition.m_ConditionConstantCount != 0;
    output.m_ExitTimeOvershoot = 0.0f;
    if (transition.m_HasExitTime)
    {
        output.m_DoTransition = false;
        float overshoot = 0.0f;
        if (!PassesExitTime(transition.m_ExitTime, input.m_PreviousTime, input.m_CurrentTime, overshoot))
            return;
        // The overshoot is in normalized time of the current state. It lets both the blend and the
        // next state begin as if the switch had happened exactly at the exit time.
        output.m_ExitTimeOvershoot = overshoot;
        output.m_DoTransition = true;
    }
    if (output.m_DoTransition)
        output.m_DoTransition = AllConditions(transition.m_ConditionConstantArray.Get(),
                                              transition.m_ConditionConstantCount, memory.m_ValuesConstant,
                                              input.m_Values);
}

// Flags the triggers that a fired transition used up. The values themselves stay set, so this
// function does not change what conditions tested later in the same update see.
void ResetTriggerConditions(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
                            const ValueArrayConstant* layout, StateMachineWorkspace& workspace)
{
    if (workspace.m_TriggerResetArray == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant& condition = *conditions[i];
        // Only the If mode consumes a trigger; one tested with IfNot was not set and has nothing
        // to reset.
        if (condition.m_ConditionMode != kConditionModeIf)
            continue;
        const ValueConstant* parameter = Parameter(layout, condition.m_EventID);
        if (parameter != nullptr && parameter->m_Type == kValueTrigger &&
            parameter->m_Index < workspace.m_TriggerResetCount)
            workspace.m_TriggerResetArray[parameter->m_Index] = true;
    }
}

bool EvaluateSelectorTransition(const SelectorTransitionConstant& transition, const ValueArrayConstant* layout,
                                const ValueArray* values)
{
    return AllConditions(transition.m_ConditionConstantArray.Get(), transition.m_ConditionConstantCount, layout,
                         values);
}

// Follows a destination through selector states until it names a real state, and returns that
// state's index. Each dead end, including an invalid index, a missing destination or a selector
// without a passing transition, falls back to state 0.
uint32_t EvaluateSelectors(const StateMachineConstant& constant, const ValueArrayConstant* layout,
                           const ValueArray* values, uint32_t destination, const StateMachineInput& input,
                           StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    // A chain of selectors visits each at most once; a longer one loops.
    for (uint32_t step = 0; step <= constant.m_SelectorStateConstantCount; ++step)
    {
        if (PlayerDisabled(input) || destination == kNoDestination)
            return 0;
        // Values below the key are plain state indices, and those from the key upward count
        // selectors. The key plus 2 means selector 2.
        if (destination < kSelectorStateEncodeKey)
            return destination < constant.m_StateConstantCount ? destination : 0;
        const uint32_t index = destination - kSelectorStateEncodeKey;
        if (index >= constant.m_SelectorStateConstantCount)
            return 0;
        const SelectorStateConstant& selector = *constant.m_SelectorStateConstantArray[index];
        // The bits add up along the chain onto the 1 set by EvaluateTransitions. Passing one exit
        // and one entry selector gives 1 | 4 | 2 = 7.
        memory.m_TransitionType |= selector.m_IsEntry ? 2u : 4u;
        // The enter or exit behaviour fires as soon as the selector is reached, before its
        // transitions are tested. The callback may disable the player, so that is checked again
        // straight after.
        if (input.m_BehaviourPlayer != nullptr)
        {
            input.m_BehaviourPlayer->FireStateMachineBehaviour(selector.m_FullPathID,
                                                               selector.m_IsEntry ? kStateMachineEnter
                                                                                  : kStateMachineExit);
            if (PlayerDisabled(input))
                return 0;
        }
        bool passed = false;
        for (uint32_t t = 0; t < selector.m_TransitionConstantCount && !passed; ++t)
        {
            const SelectorTransitionConstant& transition = *selector.m_TransitionConstantArray[t];
            if (!EvaluateSelectorTransition(transition, layout, values))
                continue;
            // Triggers used inside the chain are consumed along with those of the transition that
            // led here.
            ResetTriggerConditions(transition.m_ConditionConstantArray.Get(), transition.m_ConditionConstantCount,
                                   layout, workspace);
            destination = transition.m_Destination;
            passed = true;
        }
        if (!passed)
            return 0;
    }
    return 0;
}

// Takes the first transition in list order that fires and records it in memory, so order is
// priority. The current state index stays as it is even during an interruption; only the next
// state is replaced. Returns false when none fires or a behaviour disables the player.
bool EvaluateTransitions(const OffsetPtr<TransitionConstant>* transitions, uint32_t count,
                         const TransitionInput& transitionInput, TransitionOutput& transitionOutput,
                         TransitionMemory& transitionMemory, const StateMachineConstant& constant,
                         const StateMachineInput& input, StateMachineOutput& output, StateMachineMemory& memory,
                         StateMachineWorkspace& workspace, int32_t sourceStateIndex)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *transitions[i];
        transitionMemory.m_InTransition = memory.m_InTransition;
        EvaluateTransition(transition, transitionInput, transitionOutput, transitionMemory, workspace);
        if (!transitionOutput.m_DoTransition)
            continue;
        // Blocks re-entering the current state when no transition is running. The stored
        // destination is compared as it stands, before selectors resolve it.
        if (!transition.m_CanTransitionToSelf && !memory.m_InTransition &&
            transition.m_DestinationState == memory.m_CurrentStateIndex)
            continue;
        ResetTriggerConditions(transition.m_ConditionConstantArray.Get(), transition.m_ConditionConstantCount,
                               transitionMemory.m_ValuesConstant, workspace);
        // The old flag must be copied before it is set on the next line, or each transition would
        // look like an interruption.
        memory.m_InInterruptedTransition = memory.m_InTransition;
        memory.m_InTransition = true;
        // Set before EvaluateSelectors, which adds its own bits to this value.
        memory.m_TransitionType = 1;
        memory.m_NextStateIndex = EvaluateSelectors(constant, transitionMemory.m_ValuesConstant, input.m_Values,
                                                    transition.m_DestinationState, input, memory, workspace);
        if (PlayerDisabled(input))
            return false;
        // The position in the list and the source index together let GetTransitionConstant find
        // this transition in later updates.
        memory.m_TransitionIndex = int32_t(i);
        memory.m_TransitionSourceStateIndex = sourceStateIndex;
        memory.m_TransitionDuration = transition.m_TransitionDuration;
        memory.m_TransitionOffset = transition.m_TransitionOffset;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionStartTime =
            transition.m_HasExitTime ? transition.m_ExitTime : transitionInput.m_CurrentTime;
        memory.m_ActiveGotoState = true;
        // A state ID of 0 marks the request as a transition's own start rather than a goto by ID.
        // EvaluateState uses it to place the next state's time.
        if (GotoStateRequest* request = input.m_GotoStateRequest)
        {
            request->m_StateID = 0;
            request->m_NormalizedTime = memory.m_TransitionOffset;
            // The overshoot is turned into seconds because the next state may have another length.
            // An overshoot of 0.1 in a 2 second state is 0.2 seconds, which is 0.05 of a 4 second
            // state. An infinite duration is replaced by 0, since 0 times infinity would give NaN.
            const float duration = memory.m_CurrentStateDuration;
            request->m_DenormalizedTime =
                transitionOutput.m_ExitTimeOvershoot * (duration == INFINITY ? 0.0f : duration);
        }
        const StateConstant* next = StateAt(constant, memory.m_NextStateIndex);
        output.m_Next.m_StateID = next != nullptr ? next->m_FullPathID : 0;
        // Presetting the message keeps EvaluateState from filling in the update message for a
        // state that is being entered.
        output.m_Next.m_Message = kStateEnter | kStateMove | kStateIK;
        return true;
    }
    return false;
}

// Evaluates one blend tree per motion set, appends the clips to the output block and returns the
// state's duration before its speed is applied. Counts must be cleared beforehand, as entries are
// added after the existing ones.
float DoBlendTreeEvaluation(const StateConstant& state, StateOutput& output, StateWorkspace& workspace,
                            const ValueArrayConstant* layout, const StateMachineInput& input, float weight,
                            const animation::AnimationSet* set)
{
    StateOutputBlock& block = *output.m_Block;
    // The number of sets is cut to the smallest of the state, the workspace and the block, so the
    // indexing below stays within all three.
    uint32_t sets = state.m_BlendTreeCount;
    sets = sets < workspace.m_MotionSetCount ? sets : workspace.m_MotionSetCount;
    sets = sets < block.m_MotionSetCount ? sets : block.m_MotionSetCount;
    // From the last motion set down: each earlier set counts for what the
    // later sets' timing weights leave.
    float result = 0.0f, remaining = 1.0f;
    // With set 1 lasting 2 seconds at timing weight 0.25 and set 0 lasting 4 at weight 1, the
    // result is 2 * 0.25 + 0.75 * 4 = 3.5. Without a weight array each timing is 1, so the last
    // set that has a tree decides alone.
    for (uint32_t i = sets; i-- > 0;)
    {
        const int32_t treeIndex = state.m_BlendTreeConstantIndexArray[i];
        // A set without a tree is skipped before the timing step, so it leaves the remaining share
        // for the earlier sets.
        if (treeIndex < 0 || uint32_t(treeIndex) >= state.m_BlendTreeConstantCount)
            continue;
        const BlendTreeConstant* tree = state.m_BlendTreeConstantArray[uint32_t(treeIndex)].Get();
        if (tree == nullptr)
            continue;
        const LeafInfoConstant& leaves = state.m_LeafInfoArray[i];
        animation::BlendTreeInput& treeInput = *workspace.m_BlendTreeInputArray[i];
        animation::BlendTreeOutput& treeOutput = *workspace.m_BlendTreeOutputArray[i];
        treeInput.m_ValuesConstant = layout;
        treeInput.m_Values = input.m_Values;
        animation::EvaluateBlendTree(*tree, treeInput, treeOutput, *workspace.m_BlendTreeWorkspaceArray[i], set,
                                     leaves.m_IndexOffset);
        BlendNodeRecord& record = block.m_BlendNodeArray[i];
        uint32_t search = 0;
        for (uint32_t c = 0; c < treeOutput.m_OutputCount; ++c)
        {
            const animation::BlendTreeNodeOutput& clip = treeOutput.m_OutputArray[c];
            if (clip.m_ClipID == animation::kNoClip)
                break;
            // The search resumes after the last match, so a clip used twice gets two leaves. With
            // leaf IDs 7, 7, 9 and outputs 7, 7, the matches are 0 and 1. This relies on outputs
            // arriving in leaf order.
            uint32_t k = search;
            while (k < leaves.m_IDCount && leaves.m_IDArray[k] != clip.m_ClipID)
                ++k;
            // Clips without a leaf, or beyond the block's capacity, are dropped. The search
            // position is kept, so later clips can still match.
            if (k >= leaves.m_IDCount || record.m_Count >= block.m_BlendingCapacity)
                continue;
            search = k + 1;
            const uint32_t n = record.m_Count++;
            record.m_WeightArray[n] = clip.m_Weight * weight;
            record.m_SpeedArray[n] = clip.m_SpeedScale * state.m_Speed;
            // Mirroring works as exclusive or: a mirrored clip in a mirrored state plays
            // unmirrored.
            record.m_MirrorArray[n] = state.m_Mirror != clip.m_Mirror;
            // A mirrored state shifts the clip by half a cycle. A clip offset of 0.1 and a state
            // offset of 0.2 then give 0.8.
            record.m_CycleOffsetArray[n] = clip.m_CycleOffset + state.m_CycleOffset + (state.m_Mirror ? 0.5f : 0.0f);
            record.m_ClipIndexArray[n] = k + leaves.m_IndexOffset;
        }
        const float timing = input.m_MotionSetTimingWeightArray != nullptr ? input.m_MotionSetTimingWeightArray[i]
                                                                          : 1.0f;
        result += remaining * treeOutput.m_Duration * timing;
        remaining *= 1.0f - timing;
    }
    return result;
}

// Evaluates one state's clips, works out its normalized time span for this update and stores the
// end of that span in memory, where the next update starts. The caller must set the block's
// message beforehand, either to a real message or to undecided.
void EvaluateState(const ValueArrayConstant* layout, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& memory, StateOutput& output, StateWorkspace& workspace, bool isCurrent,
                   const animation::AnimationSet* set, bool dynamicStart)
{
    StateOutputBlock& block = *output.m_Block;
    ClearCounts(block);
    block.m_IKOnFeet = state.m_IKOnFeet;
    block.m_WriteDefaultValues = state.m_WriteDefaultValues;
    // The speed's sign is dropped because a duration cannot be negative; the direction stays in
    // each clip's speed. A 2 second tree at speed -2 lasts 1 second. At speed 0 a positive length
    // becomes infinite, so the step is 0 and the time stands still.
    const float duration = DoBlendTreeEvaluation(state, output, workspace, layout, input, 1.0f, set) /
                           std::fabs(state.m_Speed);
    output.m_StateDuration = duration;
    // A zero duration would divide by zero, so time then advances in plain seconds. The stored
    // duration stays 0.
    const float divisor = duration == 0.0f ? 1.0f : duration;
    const float step = input.m_DeltaTime / divisor;
    GotoStateRequest* request = input.m_GotoStateRequest;
    // A transition that has just fired places the state at its offset plus the carried-over
    // seconds, converted to this state's length. The request is consumed here, so later updates
    // take the ordinary path below.
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateID == 0)
    {
        block.m_CurrentTime = request->m_NormalizedTime + request->m_DenormalizedTime / divisor;
        block.m_PreviousTime = block.m_CurrentTime - step;
        memory.m_ActiveGotoState = false;
        request->m_DenormalizedTime = 0.0f;
    }
    else if (dynamicStart)
    {
        // A cross-fade started by a goto uses the stored time as the end of this span, without
        // adding the step. The start is set back by one step, so the span keeps its usual length.
        block.m_CurrentTime = memory.m_NextStatePreviousTime;
        block.m_PreviousTime = block.m_CurrentTime - step;
    }
    else
    {
        block.m_PreviousTime = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        block.m_CurrentTime = block.m_PreviousTime + step;
    }
    if (isCurrent)
    {
        memory.m_CurrentStatePreviousTime = block.m_CurrentTime;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = block.m_CurrentTime;
        memory.m_NextStateDuration = duration;
    }
    block.m_StateID = state.m_FullPathID;
    // Only an undecided message is replaced. An enter message preset by a transition or goto
    // survives.
    if (block.m_Message == kMessageUndecided)
        block.m_Message = input.m_FirstEval == 1 ? kStateEnter | kStateMove | kStateIK
                                                 : kStateUpdate | kStateMove | kStateIK;
}

// Performs one update in a fixed order: current state, goto request, transitions, then the next
// state and the blend. At the end of a finished transition, memory already names the new state
// while the output blocks still show the old one as current.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const animation::AnimationSet* set)
{
    output.m_BlendFactor = 0.0f;
    output.m_Interrupted = false;
    ClearCounts(output.m_Current);
    ClearCounts(output.m_Next);
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    // Without a weight array the set count becomes 0, which turns the auto weight loops below into
    // no-ops.
    const uint32_t motionSets = autoWeights != nullptr ? memory.m_MotionSetCount : 0;
    if (constant.m_StateConstantCount == 0)
    {
        for (uint32_t m = 0; m < motionSets; ++m)
            autoWeights[m] = 0.0f;
        return;
    }
    // A memory from elsewhere may name a state this machine lacks.
    if (memory.m_CurrentStateIndex >= constant.m_StateConstantCount)
        memory.m_CurrentStateIndex = 0;
    if (memory.m_NextStateIndex >= constant.m_StateConstantCount)
        memory.m_NextStateIndex = 0;

    // Reset before any evaluation, because messages from the last update would otherwise be taken
    // as preset ones.
    output.m_Current.m_Message = kMessageUndecided;
    output.m_Next.m_Message = kMessageUndecided;
    StateWorkspace& stateWorkspace = *workspace.m_StateWorkspace;
    const ValueArrayConstant* layout = workspace.m_ValuesConstant;
    StateOutput current{0.0f, &output.m_Current};
    EvaluateState(layout, *constant.m_StateConstantArray[memory.m_CurrentStateIndex], input, memory, current,
                  stateWorkspace, true, set, false);
    TransitionInput transitionInput;
    transitionInput.m_Values = input.m_Values;
    // Transitions are tested against the span just travelled, so both ends must come from the
    // evaluated block.
    transitionInput.m_CurrentTime = output.m_Current.m_CurrentTime;
    transitionInput.m_PreviousTime = output.m_Current.m_PreviousTime;
    transitionInput.m_CurrentStateDuration = memory.m_CurrentStateDuration;
    transitionInput.m_CurrentStatePreviousTime = memory.m_CurrentStatePreviousTime;
    TransitionOutput transitionOutput;
    TransitionMemory transitionMemory;
    transitionMemory.m_ValuesConstant = layout;

    // Starts from the current state alone: weight 1 where it has clips, 0 elsewhere. The blend
    // below adjusts sets that only one of the two states fills.
    for (uint32_t m = 0; m < motionSets; ++m)
        autoWeights[m] = HasClips(output.m_Current, m) ? 1.0f : 0.0f;

    bool gotoStarted = false;
    GotoStateRequest* request = input.m_GotoStateRequest;
    // A nonzero ID asks for a goto by ID. It is handled before the transition passes and may
    // replace a running transition whatever its interruption source is. If no state matches, the
    // request stays active.
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateID != 0)
    {
        const int32_t state = GetStateIndex(constant, request->m_StateID);
        if (state >= 0)
        {
            const bool wasInTransition = memory.m_InTransition;
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_InDynamicTransition = true;
            memory.m_NextStateIndex = uint32_t(state);
            // No listed transition stands behind a cross-fade by goto, so both indices are
            // cleared. GetTransitionConstant then returns null and no interruption passes run.
            memory.m_TransitionIndex = -1;
            memory.m_TransitionSourceStateIndex = -1;
            memory.m_TransitionDuration = request->m_TransitionDuration;
            memory.m_TransitionOffset = request->m_NormalizedTime;
            memory.m_TransitionTime = request->m_TransitionTime;
            // The next state starts ahead by the part of the fade already skipped: a transition
            // time of 0.1 and an offset of 0.25 give 0.35.
            memory.m_NextStatePreviousTime = request->m_TransitionTime + request->m_NormalizedTime;
            memory.m_InInterruptedTransition = wasInTransition;
            output.m_Interrupted = wasInTransition;
            output.m_Next.m_StateID = request->m_StateID;
            output.m_Next.m_Message = kStateEnter | kStateMove | kStateIK;
            gotoStarted = true;
        }
    }

    // The passes: any state then the current state, or while a transition
    // runs, what its interruption source allows.
    const TransitionConstant* running = memory.m_InTransition ? GetTransitionConstant(constant, memory) : nullptr;
    int passes = 2;
    int lists[3] = {0, 1, 0};  // 0 any state, 1 source (current) state, 2 destination (next) state
    // Tells which pass holds the list the running transition came from. It stays -1 if the
    // interruption source leaves that list out, and ordered interruption then limits nothing.
    int runningPass = -1;
    int runningKind = 0;
    if (memory.m_InTransition)
    {
        const PassPlan plan = running != nullptr ? InterruptionPasses(running->m_InterruptionSource) : PassPlan{-1, {0, 0}};
        passes = plan.count < 0 ? 0 : plan.count + 1;
        lists[1] = plan.lists[0];
        lists[2] = plan.lists[1];
        if (running != nullptr && memory.m_TransitionSourceStateIndex >= 0)
        {
            // A source other than the current state means the running transition itself
            // interrupted another one, leaving from that one's destination.
            runningKind = uint32_t(memory.m_TransitionSourceStateIndex) == memory.m_CurrentStateIndex ? 1 : 2;
            for (int p = 1; p < passes; ++p)
                if (lists[p] == runningKind)
                    runningPass = p;
        }
        else if (running != nullptr)
            runningPass = 0;
    }
    bool fired = false;
    // The first transition that fires ends the search. A cross-fade by goto, new or still running,
    // blocks all passes.
    for (int p = 0; p < passes && !gotoStarted && !memory.m_InDynamicTransition && !fired; ++p)
    {
        const OffsetPtr<TransitionConstant>* list = nullptr;
        uint32_t count = 0;
        int32_t source = -1;
        if (lists[p] == 0)
        {
            list = constant.m_AnyStateTransitionConstantArray.Get();
            count = constant.m_AnyStateTransitionConstantCount;
        }
        else
        {
            source = int32_t(lists[p] == 1 ? memory.m_CurrentStateIndex : memory.m_NextStateIndex);
            const StateConstant& state = *constant.m_StateConstantArray[uint32_t(source)];
            list = state.m_TransitionConstantArray.Get();
            count = state.m_TransitionConstantCount;
        }
        // Ordered interruption lets only transitions of higher priority than the running one take
        // over. Passes after its own are emptied, and its own list stops just before it: if number
        // 2 is running, only 0 and 1 are tested.
        if (memory.m_InTransition && running != nullptr && running->m_OrderedInterruption && runningPass >= 0)
        {
            // For kind 2 the index cannot be used as a limit: it counts in the list of the state
            // the transition left, while this pass reads the list of the present next state.
            if (p > runningPass)
                count = 0;
            else if (p == runningPass && runningKind != 2)
            {
                const uint32_t before = uint32_t(memory.m_TransitionIndex);
                count = before < count ? before : count;
            }
        }
        // Must be read before the call, which sets the flag when a transition fires.
        const bool wasInTransition = memory.m_InTransition;
        fired = EvaluateTransitions(list, count, transitionInput, transitionOutput, transitionMemory, constant, input,
                                    output, memory, workspace, source);
        // A behaviour disabled the player, so the update stops here without evaluating the next
        // state.
        if (PlayerDisabled(input))
            return;
        if (fired)
            output.m_Interrupted = wasInTransition;
    }

    if (memory.m_InTransition)
    {
        const bool started = fired || gotoStarted;
        const float currentDuration = memory.m_CurrentStateDuration == 0.0f ? 1.0f : memory.m_CurrentStateDuration;
        // A transition that fired now starts from its exit time's overshoot;
        // a cross-fade a goto started advances on its first frame already.
        const float progress = fired ? 0.0f : input.m_DeltaTime / currentDuration;
        // Only a transition that fired now carries its exit-time overshoot.
        const float overshoot = fired ? transitionOutput.m_ExitTimeOvershoot : 0.0f;
        // The transition's duration is a fraction of the current state's length. With a 0.1 second
        // frame, a 2 second state and a duration of 0.25, the step is 0.05 / 0.25 = 0.2, so the
        // blend takes five updates. A duration of zero completes at once.
        const float step =
            memory.m_TransitionDuration == 0.0f ? 1.0f : (progress + overshoot) / memory.m_TransitionDuration;
        memory.m_TransitionTime += step;
        const float t = memory.m_TransitionTime;
        // Only the output is clamped. The stored time may pass 1, which the completion test below
        // relies on.
        output.m_BlendFactor = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        StateOutput next{0.0f, &output.m_Next};
        // Reusing the shared workspace is possible because the current state's clips were already
        // copied into its own block.
        EvaluateState(layout, *constant.m_StateConstantArray[memory.m_NextStateIndex], input, memory, next,
                      stateWorkspace, false, set, memory.m_InDynamicTransition && started);
        // Sets filled by only one of the states fade in or out with the blend. Sets filled by both
        // stay at 1 and sets filled by neither stay at 0, so these need no change.
        for (uint32_t m = 0; m < motionSets; ++m)
        {
            const bool inCurrent = HasClips(output.m_Current, m), inNext = HasClips(output.m_Next, m);
            if (inNext && !inCurrent)
                autoWeights[m] = output.m_BlendFactor;
            else if (inCurrent && !inNext)
                autoWeights[m] = 1.0f - output.m_BlendFactor;
        }
        if (memory.m_TransitionTime >= 1.0f)
        {
            // The state being left must be saved before the current index is overwritten with the
            // next one.
            memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
            memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
            output.m_Current.m_Message = kStateExit | kStateMove | kStateIK;
            memory.m_InTransition = false;
            memory.m_TransitionTime = 0.0f;
            memory.m_TransitionSourceStateIndex = -1;
            memory.m_TransitionIndex = -1;
            memory.m_TransitionOffset = 0.0f;
            memory.m_CurrentStateIndex = memory.m_NextStateIndex;
            memory.m_InInterruptedTransition = false;
            memory.m_InDynamicTransition = false;
            // The new current state continues from the time and duration it reached as the next
            // state, so the handover causes no jump.
            memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
            memory.m_CurrentStateDuration = memory.m_NextStateDuration;
            output.m_BlendFactor = 1.0f;
        }
    }
}
}  // namespace statemachine
}  // namespace cobrel
