/*
 * Pins the values that freshly made state-machine records hold before anything fills them in. The
 * single test builds each record as a const local, so what it checks can only come from
 * construction.
 */
#include <gtest/gtest.h>

#include "Runtime/cobrel/statemachine/StateMachine.h"

using namespace cobrel::statemachine;

TEST(StateMachineRecordTest, NewRecordsHoldTheirDefaults)
{
    const TransitionConstant transition;
    EXPECT_EQ(transition.m_ExitTime, 0.9f);
    EXPECT_FALSE(transition.m_HasExitTime);
    EXPECT_TRUE(transition.m_OrderedInterruption);
    EXPECT_FALSE(transition.m_CanTransitionToSelf);
    EXPECT_EQ(transition.m_InterruptionSource, kInterruptionNone);
    EXPECT_EQ(transition.m_ConditionConstantCount, 0u);

    const ConditionConstant condition;
    EXPECT_EQ(condition.m_ConditionMode, uint32_t(kConditionModeIf));
    EXPECT_EQ(condition.m_EventThreshold, 0.0f);

    const StateConstant state;
    EXPECT_EQ(state.m_Speed, 1.0f);
    EXPECT_EQ(state.m_CycleOffset, 0.0f);
    EXPECT_TRUE(state.m_IKOnFeet);
    EXPECT_TRUE(state.m_WriteDefaultValues);
    // Either flag being true fails the check, and the failure does not tell which one it was.
    EXPECT_FALSE(state.m_Loop || state.m_Mirror);

    const StateMachineMemory memory;
    EXPECT_EQ(memory.m_TransitionIndex, -1);
    EXPECT_EQ(memory.m_TransitionSourceStateIndex, -1);
    EXPECT_EQ(memory.m_TransitionType, 1u);
    EXPECT_FALSE(memory.m_InTransition || memory.m_ActiveGotoState);

    const StateOutputBlock block;
    EXPECT_EQ(block.m_Message, uint32_t(kMessageUndecided));
    EXPECT_TRUE(block.m_WriteDefaultValues);
    // The output block starts with foot IK off, although a new StateConstant above starts with it
    // on.
    EXPECT_FALSE(block.m_IKOnFeet);
}
