// The stored form of the state-machine constants in a controller's blob.
// A state's blend-tree indices and leaf infos share one count; stored data
// whose two counts differ keeps the shorter (TransferSharedCountArraysCut).
#pragma once

#include <type_traits>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/cobrel/animation/BlendTreeTransfer.h"
#include "Runtime/cobrel/generic/RecordTraits.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"

COBREL_RECORD_TRAITS(cobrel::statemachine::ConditionConstant, "ConditionConstant")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::ConditionConstant& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_ConditionMode, "m_ConditionMode");
    transfer.Transfer(data.m_EventID, "m_EventID");
    transfer.Transfer(data.m_EventThreshold, "m_EventThreshold");
    transfer.Transfer(data.m_ExitTime, "m_ExitTime");
}
};

COBREL_RECORD_TRAITS(cobrel::statemachine::TransitionConstant, "TransitionConstant")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::TransitionConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_ConditionConstantArray, "m_ConditionConstantArray", data.m_ConditionConstantCount,
                      transfer);
    transfer.Transfer(data.m_DestinationState, "m_DestinationState");
    transfer.Transfer(data.m_FullPathID, "m_FullPathID");
    transfer.Transfer(data.m_ID, "m_ID");
    transfer.Transfer(data.m_UserID, "m_UserID");
    transfer.Transfer(data.m_TransitionDuration, "m_TransitionDuration");
    transfer.Transfer(data.m_TransitionOffset, "m_TransitionOffset");
    transfer.Transfer(data.m_ExitTime, "m_ExitTime");
    transfer.Transfer(data.m_HasExitTime, "m_HasExitTime");
    transfer.Align();
    transfer.Transfer(data.m_InterruptionSource, "m_InterruptionSource");
    transfer.Transfer(data.m_OrderedInterruption, "m_OrderedInterruption");
    transfer.Transfer(data.m_CanTransitionToSelf, "m_CanTransitionToSelf");
    transfer.Align();
}
};

COBREL_RECORD_TRAITS(cobrel::statemachine::SelectorTransitionConstant, "SelectorTransitionConstant")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::SelectorTransitionConstant& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_Destination, "m_Destination");
    TransferOffsetPtr(data.m_ConditionConstantArray, "m_ConditionConstantArray", data.m_ConditionConstantCount,
                      transfer);
}
};

COBREL_RECORD_TRAITS(cobrel::statemachine::SelectorStateConstant, "SelectorStateConstant")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::SelectorStateConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_TransitionConstantArray, "m_TransitionConstantArray", data.m_TransitionConstantCount,
                      transfer);
    transfer.Transfer(data.m_FullPathID, "m_FullPathID");
    transfer.Transfer(data.m_IsEntry, "m_IsEntry");
    transfer.Align();
}
};

COBREL_RECORD_TRAITS(cobrel::statemachine::LeafInfoConstant, "LeafInfoConstant")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::LeafInfoConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_IDArray, "m_IDArray", data.m_IDCount, transfer);
    transfer.Transfer(data.m_IndexOffset, "m_IndexOffset");
}
};

COBREL_RECORD_TRAITS(cobrel::statemachine::StateConstant, "StateConstant")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::StateConstant& data, TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferOffsetPtr(data.m_TransitionConstantArray, "m_TransitionConstantArray", data.m_TransitionConstantCount,
                      transfer);
    TransferSharedCountArraysCut(data.m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray",
                                 data.m_LeafInfoArray, "m_LeafInfoArray", data.m_BlendTreeCount, transfer);
    TransferOffsetPtr(data.m_BlendTreeConstantArray, "m_BlendTreeConstantArray", data.m_BlendTreeConstantCount,
                      transfer);
    transfer.Transfer(data.m_NameID, "m_NameID");
    transfer.Transfer(data.m_PathID, "m_PathID");
    transfer.Transfer(data.m_FullPathID, "m_FullPathID");
    transfer.Transfer(data.m_TagID, "m_TagID");
    transfer.Transfer(data.m_Speed, "m_Speed");
    transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(data.m_IKOnFeet, "m_IKOnFeet");
    transfer.Transfer(data.m_WriteDefaultValues, "m_WriteDefaultValues");
    transfer.Transfer(data.m_Loop, "m_Loop");
    transfer.Transfer(data.m_Mirror, "m_Mirror");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // The cycle offset of the first version meant something else.
        if (transfer.IsVersionSmallerOrEqual(1))
            data.m_CycleOffset = 0.0f;
    }
}
};

COBREL_RECORD_TRAITS(cobrel::statemachine::StateMachineConstant, "StateMachineConstant")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::StateMachineConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_StateConstantArray, "m_StateConstantArray", data.m_StateConstantCount, transfer);
    TransferOffsetPtr(data.m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray",
                      data.m_AnyStateTransitionConstantCount, transfer);
    TransferOffsetPtr(data.m_SelectorStateConstantArray, "m_SelectorStateConstantArray",
                      data.m_SelectorStateConstantCount, transfer);
    transfer.Transfer(data.m_DefaultState, "m_DefaultState");
    transfer.Transfer(data.m_MotionSetCount, "m_MotionSetCount");
}
};

// Per-instance memory, never stored in files: its layout for blob copies.
COBREL_RECORD_TRAITS(cobrel::statemachine::StateMachineMemory, "StateMachineMemory")
template <class TransferFunction>
static void Transfer(cobrel::statemachine::StateMachineMemory& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_MotionSetAutoWeightArray, "m_MotionSetAutoWeightArray", data.m_MotionSetCount, transfer);
    transfer.Transfer(data.m_CurrentStateIndex, "m_CurrentStateIndex");
    transfer.Transfer(data.m_NextStateIndex, "m_NextStateIndex");
    transfer.Transfer(data.m_ExitStateIndex, "m_ExitStateIndex");
    transfer.Transfer(data.m_TransitionIndex, "m_TransitionIndex");
    transfer.Transfer(data.m_TransitionSourceStateIndex, "m_TransitionSourceStateIndex");
    transfer.Transfer(data.m_TransitionType, "m_TransitionType");
    transfer.Transfer(data.m_CurrentStatePreviousTime, "m_CurrentStatePreviousTime");
    transfer.Transfer(data.m_NextStatePreviousTime, "m_NextStatePreviousTime");
    transfer.Transfer(data.m_CurrentStateDuration, "m_CurrentStateDuration");
    transfer.Transfer(data.m_NextStateDuration, "m_NextStateDuration");
    transfer.Transfer(data.m_ExitStateDuration, "m_ExitStateDuration");
    transfer.Transfer(data.m_TransitionStartTime, "m_TransitionStartTime");
    transfer.Transfer(data.m_TransitionTime, "m_TransitionTime");
    transfer.Transfer(data.m_TransitionDuration, "m_TransitionDuration");
    transfer.Transfer(data.m_TransitionOffset, "m_TransitionOffset");
    transfer.Transfer(data.m_InInterruptedTransition, "m_InInterruptedTransition");
    transfer.Transfer(data.m_InTransition, "m_InTransition");
    transfer.Transfer(data.m_InDynamicTransition, "m_InDynamicTransition");
    transfer.Transfer(data.m_ActiveGotoState, "m_ActiveGotoState");
}
};
