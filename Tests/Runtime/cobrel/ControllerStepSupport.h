// One frame of every state machine of a checked controller, from its
// default values, with the records a caller would make for it: for the
// fuzz targets and the tests that play what they loaded.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"

namespace controllerstep
{
struct MachineStep
{
    uint32_t currentState = 0;
    uint32_t nextState = 0;
    bool inTransition = false;
    uint32_t clips = 0;  // clips played by the current state, all motion sets
};

// Steps machine `index` by dt after the parameters took their defaults.
inline MachineStep StepStateMachine(const cobrel::animation::ControllerConstant& controller, uint32_t index,
                                    const cobrel::animation::AnimationSet* set, float dt)
{
    using namespace cobrel;
    memory::CobrelAllocator alloc(kMemAnimation);
    const statemachine::StateMachineConstant& machine = *controller.m_StateMachineArray[index];
    const uint32_t capacity = set != nullptr ? set->m_BlendCapacity : 2;
    statemachine::StateMachineMemory* memory = statemachine::CreateStateMachineMemory(machine, alloc);
    statemachine::StateMachineOutput* output = statemachine::CreateStateMachineOutput(machine, capacity, alloc);
    statemachine::StateMachineWorkspace* workspace =
        statemachine::CreateStateMachineWorkspace(machine, capacity, alloc);
    ValueArray* values = CreateValueArray(*controller.m_Values, alloc);
    MachineStep step;
    if (memory != nullptr && output != nullptr && workspace != nullptr && values != nullptr)
    {
        ValueArrayCopy(*controller.m_DefaultValues, *values);
        workspace->m_ValuesConstant = controller.m_Values.Get();
        statemachine::GotoStateRequest request;
        statemachine::StateMachineInput input;
        input.m_DeltaTime = dt;
        input.m_Values = values;
        input.m_GotoStateRequest = &request;
        input.m_FirstEval = 1;
        statemachine::EvaluateStateMachine(machine, input, *output, *memory, *workspace, set);
        step.currentState = memory->m_CurrentStateIndex;
        step.nextState = memory->m_NextStateIndex;
        step.inTransition = memory->m_InTransition;
        for (uint32_t m = 0; output->m_Current.m_BlendNodeArray != nullptr && m < output->m_MotionSetCount; ++m)
            step.clips += output->m_Current.m_BlendNodeArray[m].m_Count;
    }
    DestroyValueArray(values, alloc);
    statemachine::DestroyStateMachineWorkspace(workspace, alloc);
    statemachine::DestroyStateMachineOutput(output, alloc);
    statemachine::DestroyStateMachineMemory(memory, alloc);
    return step;
}
}  // namespace controllerstep
