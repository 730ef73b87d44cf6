// State machines: states that play one blend tree per motion set, joined by
// transitions whose conditions test controller parameters and the state's
// normalized time, with sub-machines flattened into entry and exit selectors.
// The constants live in the controller's blob; memory, output and workspace
// belong to one animator.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/cobrel/animation/BlendTree.h"

namespace cobrel
{
struct ValueArrayConstant;
struct ValueArray;

namespace memory
{
class Allocator;
}

namespace animation
{
struct AnimationSet;
}

namespace statemachine
{
enum ConditionMode : uint32_t
{
    kConditionModeIf = 1,
    kConditionModeIfNot = 2,
    kConditionModeGreater = 3,
    kConditionModeLess = 4,
    kConditionModeEquals = 6,
    kConditionModeNotEqual = 7
};

enum InterruptionSource : int32_t
{
    kInterruptionNone = 0,
    kInterruptionSource = 1,
    kInterruptionDestination = 2,
    kInterruptionSourceThenDestination = 3,
    kInterruptionDestinationThenSource = 4
};

// Bits of a state output's message: the behaviour callbacks to run.
enum StateMachineMessage : uint32_t
{
    kStateEnter = 1,
    kStateExit = 2,
    kStateUpdate = 4,
    kStateMove = 8,
    kStateIK = 16,
    kStateMachineEnter = 32,
    kStateMachineExit = 64,
    kMessageUndecided = 128
};

// Destinations at or above this are selector 30000 + index.
inline constexpr uint32_t kSelectorStateEncodeKey = 30000;
inline constexpr uint32_t kNoDestination = 0xFFFFFFFFu;

struct ConditionConstant
{
    uint32_t m_ConditionMode = kConditionModeIf;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    float m_ExitTime = 0.9f;
    bool m_HasExitTime = false;
    int32_t m_InterruptionSource = kInterruptionNone;
    bool m_OrderedInterruption = true;
    bool m_CanTransitionToSelf = false;
};

struct SelectorTransitionConstant
{
    uint32_t m_Destination = 0;
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
};

struct SelectorStateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    uint32_t m_FullPathID = 0;
    bool m_IsEntry = false;
};

// How one motion set's tree leaves map to animation-set clip slots.
struct LeafInfoConstant
{
    uint32_t m_IDCount = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

// m_LeafInfoArray shares the count of m_BlendTreeConstantIndexArray: one
// entry of each per motion set.
struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<animation::BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_SelectorStateConstantCount = 0;
    OffsetPtr<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;
};

// Per instance, saved and restored by the animator.
struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;  // m_MotionSetCount entries
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_ExitStateIndex = 0;
    int32_t m_TransitionIndex = -1;
    int32_t m_TransitionSourceStateIndex = -1;
    uint32_t m_TransitionType = 1;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionStartTime = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_InDynamicTransition = false;
    bool m_ActiveGotoState = false;
};

// The animator's side of state-machine behaviours: whether it is still
// enabled (a callback may disable it, and every step that can call back stops
// then), and the sub-machine enter and exit callbacks.
class StateMachineBehaviourPlayer
{
public:
    virtual bool IsSenderEnabled() const = 0;
    // Whether a behaviour ran.
    virtual bool FireStateMachineBehaviour(uint32_t fullPathID, uint32_t message) = 0;

protected:
    ~StateMachineBehaviourPlayer() = default;
};

// One per layer, filled when a script jumps or cross-fades to a state.
struct GotoStateRequest
{
    uint32_t m_StateID = 0;  // 0: none
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_DenormalizedTime = 0.0f;  // seconds
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetTimingWeightArray = nullptr;
    GotoStateRequest* m_GotoStateRequest = nullptr;
    uint32_t m_FirstEval = 0;
    StateMachineBehaviourPlayer* m_BehaviourPlayer = nullptr;
};

// The clips one state plays in one motion set; arrays of the animation set's
// blending capacity.
struct BlendNodeRecord
{
    uint32_t m_Count = 0;
    uint32_t* m_ClipIndexArray = nullptr;
    float* m_WeightArray = nullptr;
    float* m_SpeedArray = nullptr;
    bool* m_MirrorArray = nullptr;
    float* m_CycleOffsetArray = nullptr;
};

struct StateOutputBlock
{
    BlendNodeRecord* m_BlendNodeArray = nullptr;  // one per motion set
    float m_CurrentTime = 0.0f;
    float m_PreviousTime = 0.0f;
    uint32_t m_StateID = 0;
    uint32_t m_Message = kMessageUndecided;
    bool m_IKOnFeet = false;
    bool m_WriteDefaultValues = true;
    uint32_t m_MotionSetCount = 0;    // records in m_BlendNodeArray
    uint32_t m_BlendingCapacity = 0;  // entries of each record's arrays
};

struct StateMachineOutput
{
    float m_BlendFactor = 0.0f;
    StateOutputBlock m_Current;
    StateOutputBlock m_Next;
    uint32_t m_MotionSetCount = 0;
    bool m_Interrupted = false;
};

struct StateOutput
{
    float m_StateDuration = 0.0f;
    StateOutputBlock* m_Block = nullptr;
};

struct StateWorkspace
{
    animation::BlendTreeInput** m_BlendTreeInputArray = nullptr;
    animation::BlendTreeOutput** m_BlendTreeOutputArray = nullptr;
    animation::BlendTreeWorkspace** m_BlendTreeWorkspaceArray = nullptr;
    uint32_t m_MotionSetCount = 0;
};

struct StateMachineWorkspace
{
    StateWorkspace* m_StateWorkspace = nullptr;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    bool* m_TriggerResetArray = nullptr;  // one per bool slot of the parameters
    uint32_t m_TriggerResetCount = 0;
};

struct TransitionInput
{
    const ValueArray* m_Values = nullptr;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_CurrentTime = 0.0f;
    float m_PreviousTime = 0.0f;
};

struct TransitionOutput
{
    bool m_DoTransition = false;
    float m_ExitTimeOvershoot = 0.0f;
};

struct TransitionMemory
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    bool m_InTransition = false;
};
// The auto-weight array starts at 0.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& alloc);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& alloc);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t blendingCapacity,
                                             memory::Allocator& alloc);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& alloc);
StateWorkspace* CreateStateWorkspace(uint32_t motionSetCount, uint32_t nodeCapacity, uint32_t blendingCapacity,
                                     memory::Allocator& alloc);
void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& alloc);
// Scratch for the largest tree any state plays.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t blendingCapacity,
                                                   memory::Allocator& alloc);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& alloc);

// One frame: the current state's time, the transitions that may fire, the
// running transition, and for the current and next state the clips of every
// motion set. Stops where it stands when a behaviour disables the animator.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const animation::AnimationSet* set);

// The first state whose full path, path or name identifier is id, or -1.
int32_t GetStateIndex(const StateMachineConstant& constant, uint32_t id);
bool IsDisabled(const StateMachineInput& input);
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant,
                                                const StateMachineMemory& memory);
// False for a parameter the layout lacks or a mode its kind does not take.
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* layout,
                       const ValueArray* values);
void EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input, TransitionOutput& output,
                        const TransitionMemory& memory, const StateMachineWorkspace& workspace);
bool EvaluateTransitions(const OffsetPtr<TransitionConstant>* transitions, uint32_t count,
                         const TransitionInput& transitionInput, TransitionOutput& transitionOutput,
                         TransitionMemory& transitionMemory, const StateMachineConstant& constant,
                         const StateMachineInput& input, StateMachineOutput& output, StateMachineMemory& memory,
                         StateMachineWorkspace& workspace, int32_t sourceStateIndex);
// The state a destination leads to through selectors; 0 when a chain passes
// no transition, runs longer than there are selectors, or is stopped.
uint32_t EvaluateSelectors(const StateMachineConstant& constant, const ValueArrayConstant* layout,
                           const ValueArray* values, uint32_t destination, const StateMachineInput& input,
                           StateMachineMemory& memory, StateMachineWorkspace& workspace);
bool EvaluateSelectorTransition(const SelectorTransitionConstant& transition, const ValueArrayConstant* layout,
                                const ValueArray* values);
void ResetTriggerConditions(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
                            const ValueArrayConstant* layout, StateMachineWorkspace& workspace);
// The state's duration in seconds before its speed.
float DoBlendTreeEvaluation(const StateConstant& state, StateOutput& output, StateWorkspace& workspace,
                            const ValueArrayConstant* layout, const StateMachineInput& input, float weight,
                            const animation::AnimationSet* set);
void EvaluateState(const ValueArrayConstant* layout, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& memory, StateOutput& output, StateWorkspace& workspace, bool isCurrent,
                   const animation::AnimationSet* set, bool dynamicStart);
}  // namespace statemachine
}  // namespace cobrel
