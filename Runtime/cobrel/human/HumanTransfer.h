// The stored form of the humanoid description in an avatar's blob. The
// fixed arrays are stored with their full length; a reader keeps at most
// that many entries and skips the rest of what was stored.
#pragma once

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/StaticArrayTransfer.h"
#include "Runtime/cobrel/generic/RecordTraits.h"
#include "Runtime/cobrel/human/Hand.h"
#include "Runtime/cobrel/human/Human.h"

COBREL_RECORD_TRAITS(cobrel::hand::Hand, "Hand")
template <class TransferFunction>
static void Transfer(cobrel::hand::Hand& data, TransferFunction& transfer)
{
    StaticArrayTransfer<int32_t> bones(data.m_HandBoneIndex);
    transfer.Transfer(bones, "m_HandBoneIndex");
}
};

COBREL_RECORD_TRAITS(cobrel::human::Handle, "Handle")
template <class TransferFunction>
static void Transfer(cobrel::human::Handle& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_X, "m_X");
    transfer.Transfer(data.m_ParentHumanIndex, "m_ParentHumanIndex");
    transfer.Transfer(data.m_ID, "m_ID");
}
};

COBREL_RECORD_TRAITS(math::Collider, "Collider")
template <class TransferFunction>
static void Transfer(math::Collider& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_X, "m_X");
    transfer.Transfer(data.m_Type, "m_Type");
    transfer.Transfer(data.m_XMotionType, "m_XMotionType");
    transfer.Transfer(data.m_YMotionType, "m_YMotionType");
    transfer.Transfer(data.m_ZMotionType, "m_ZMotionType");
    transfer.Transfer(data.m_MinLimitX, "m_MinLimitX");
    transfer.Transfer(data.m_MaxLimitX, "m_MaxLimitX");
    transfer.Transfer(data.m_MaxLimitY, "m_MaxLimitY");
    transfer.Transfer(data.m_MaxLimitZ, "m_MaxLimitZ");
}
};

COBREL_RECORD_TRAITS(cobrel::human::Human, "Human")
template <class TransferFunction>
static void Transfer(cobrel::human::Human& data, TransferFunction& transfer)
{
    transfer.Transfer(data.m_RootX, "m_RootX");
    transfer.Transfer(data.m_Skeleton, "m_Skeleton");
    transfer.Transfer(data.m_SkeletonPose, "m_SkeletonPose");
    transfer.Transfer(data.m_LeftHand, "m_LeftHand");
    transfer.Transfer(data.m_RightHand, "m_RightHand");
    TransferOffsetPtr(data.m_Handles, "m_Handles", data.m_HandlesCount, transfer);
    TransferOffsetPtr(data.m_ColliderArray, "m_ColliderArray", data.m_ColliderCount, transfer);
    StaticArrayTransfer<int32_t> bones(data.m_HumanBoneIndex);
    transfer.Transfer(bones, "m_HumanBoneIndex");
    StaticArrayTransfer<float> masses(data.m_HumanBoneMass);
    transfer.Transfer(masses, "m_HumanBoneMass");
    StaticArrayTransfer<int32_t> colliders(data.m_ColliderIndex);
    transfer.Transfer(colliders, "m_ColliderIndex");
    transfer.Transfer(data.m_Scale, "m_Scale");
    transfer.Transfer(data.m_ArmTwist, "m_ArmTwist");
    transfer.Transfer(data.m_ForeArmTwist, "m_ForeArmTwist");
    transfer.Transfer(data.m_UpperLegTwist, "m_UpperLegTwist");
    transfer.Transfer(data.m_LegTwist, "m_LegTwist");
    transfer.Transfer(data.m_ArmStretch, "m_ArmStretch");
    transfer.Transfer(data.m_LegStretch, "m_LegStretch");
    transfer.Transfer(data.m_FeetSpacing, "m_FeetSpacing");
    transfer.Transfer(data.m_HasLeftHand, "m_HasLeftHand");
    transfer.Transfer(data.m_HasRightHand, "m_HasRightHand");
    transfer.Align();
}
};
