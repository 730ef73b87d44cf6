// The stored form of the blend-tree constants in a controller's blob. Every
// node stores all three data records, whatever its blend type.
#pragma once

#include <new>
#include <type_traits>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/generic/RecordTraits.h"

COBREL_RECORD_TRAITS(cobrel::animation::Blend1dDataConstant, "Blend1dDataConstant")
template <class TransferFunction>
static void Transfer(cobrel::animation::Blend1dDataConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_ChildThresholdArray, "m_ChildThresholdArray", data.m_ChildCount, transfer);
    if (transfer.IsReading())
        cobrel::animation::MarkThresholdOrder(data);
}
};

COBREL_RECORD_TRAITS(cobrel::animation::MotionNeighborList, "MotionNeighborList")
template <class TransferFunction>
static void Transfer(cobrel::animation::MotionNeighborList& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_NeighborArray, "m_NeighborArray", data.m_NeighborCount, transfer);
}
};

COBREL_RECORD_TRAITS(cobrel::animation::Blend2dDataConstant, "Blend2dDataConstant")
template <class TransferFunction>
static void Transfer(cobrel::animation::Blend2dDataConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_ChildPositionArray, "m_ChildPositionArray", data.m_ChildPositionCount, transfer);
    TransferOffsetPtr(data.m_ChildMagnitudeArray, "m_ChildMagnitudeArray", data.m_ChildMagnitudeCount, transfer);
    TransferOffsetPtr(data.m_ChildPairVectorArray, "m_ChildPairVectorArray", data.m_ChildPairVectorCount, transfer);
    TransferOffsetPtr(data.m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray", data.m_ChildPairAvgMagInvCount,
                      transfer);
    TransferOffsetPtr(data.m_ChildNeighborListArray, "m_ChildNeighborListArray", data.m_ChildNeighborListCount,
                      transfer);
}
};

COBREL_RECORD_TRAITS(cobrel::animation::BlendDirectDataConstant, "BlendDirectDataConstant")
template <class TransferFunction>
static void Transfer(cobrel::animation::BlendDirectDataConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray", data.m_ChildBlendEventIDCount,
                      transfer);
    transfer.Transfer(data.m_NormalizedBlendValues, "m_NormalizedBlendValues");
    transfer.Align();
}
};

COBREL_RECORD_TRAITS(cobrel::animation::BlendTreeNodeConstant, "BlendTreeNodeConstant")
template <class TransferFunction>
static void Transfer(cobrel::animation::BlendTreeNodeConstant& data, TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.m_BlendType, "m_BlendType");
    transfer.Transfer(data.m_BlendEventID, "m_BlendEventID");
    transfer.Transfer(data.m_BlendEventYID, "m_BlendEventYID");
    TransferOffsetPtr(data.m_ChildIndices, "m_ChildIndices", data.m_ChildCount, transfer);
    transfer.Transfer(data.m_Blend1dData, "m_Blend1dData");
    transfer.Transfer(data.m_Blend2dData, "m_Blend2dData");
    transfer.Transfer(data.m_BlendDirectData, "m_BlendDirectData");
    transfer.Transfer(data.m_ClipID, "m_ClipID");
    transfer.Transfer(data.m_Duration, "m_Duration");
    transfer.Transfer(data.m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(data.m_Mirror, "m_Mirror");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // The first version kept a one-dimensional node's thresholds on
        // the node itself.
        if (transfer.IsVersionSmallerOrEqual(1) && !transfer.IsVersionSmallerOrEqual(0))
        {
            if (data.m_Blend1dData.IsNull())
            {
                cobrel::memory::Allocator* allocator = GetBlobAllocator(transfer.GetUserData());
                void* storage =
                    allocator != nullptr
                        ? allocator->Allocate(sizeof(cobrel::animation::Blend1dDataConstant),
                                              alignof(cobrel::animation::Blend1dDataConstant))
                        : nullptr;
                if (storage == nullptr)
                    return;
                data.m_Blend1dData = new (storage) cobrel::animation::Blend1dDataConstant();
            }
            cobrel::animation::Blend1dDataConstant& thresholds = *data.m_Blend1dData;
            TransferOffsetPtr(thresholds.m_ChildThresholdArray, "m_ChildThresholdArray", thresholds.m_ChildCount,
                              transfer);
            cobrel::animation::MarkThresholdOrder(thresholds);
        }
    }
}
};

COBREL_RECORD_TRAITS(cobrel::animation::BlendTreeConstant, "BlendTreeConstant")
template <class TransferFunction>
static void Transfer(cobrel::animation::BlendTreeConstant& data, TransferFunction& transfer)
{
    TransferOffsetPtr(data.m_NodeArray, "m_NodeArray", data.m_NodeCount, transfer);
}
};
