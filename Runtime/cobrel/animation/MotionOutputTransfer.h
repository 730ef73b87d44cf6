// The layout of a motion output inside an animator's memory blob.
#pragma once

#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Runtime/cobrel/generic/RecordTraits.h"

COBREL_RECORD_TRAITS(cobrel::animation::MotionOutput, "MotionOutput")
template <class TransferFunction>
static void Transfer(cobrel::animation::MotionOutput& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_DeltaTime, "m_DeltaTime");
    transfer.Transfer(data.m_Velocity, "m_Velocity");
    transfer.Transfer(data.m_AngularVelocity, "m_AngularVelocity");
    transfer.Transfer(data.m_PrevMotionX, "m_PrevMotionX");
    transfer.Transfer(data.m_MotionX, "m_MotionX");
    transfer.Transfer(data.m_MotionStartX, "m_MotionStartX");
    transfer.Transfer(data.m_MotionStopX, "m_MotionStopX");
    transfer.Transfer(data.m_PrevRootX, "m_PrevRootX");
    transfer.Transfer(data.m_PrevLeftFootX, "m_PrevLeftFootX");
    transfer.Transfer(data.m_PrevRightFootX, "m_PrevRightFootX");
    transfer.Transfer(data.m_TargetX, "m_TargetX");
    transfer.Transfer(data.m_GravityWeight, "m_GravityWeight");
    transfer.Transfer(data.m_PivotXZWeight, "m_PivotXZWeight");
}
};
