// The stored form of a persistent reference for every transfer kind: a
// 32-bit "m_FileID" and a 64-bit "m_PathID", 12 stream bytes, no padding.
//
// With kTransferFileLocalReferences the pair is the file-local identifier,
// converted through InstanceIDToLocalSerializedObjectIdentifier and
// LocalSerializedObjectIdentifierToInstanceID, which the persistent layer
// declares next to LocalIdentifier (found by argument-dependent lookup, so
// this layer does not depend on it). Without the flag the pair is the
// instance identifier and a path identifier of 0.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/SerializationMetaFlags.h"

template <class Transfer>
concept RemappingTransfer = requires { Transfer::kIsRemapPPtrTransfer; };

template <class LocalIdentifier, class TransferFunction>
void TransferPersistentReference(int32_t& instanceID, TransferFunction& transfer)
{
    if constexpr (RemappingTransfer<TransferFunction>)
    {
        transfer.RemapInstanceID(instanceID);
    }
    else if constexpr (TransferFunction::kIsWriting)
    {
        LocalIdentifier local{};
        if (transfer.NeedsInstanceIDRemapping())
            InstanceIDToLocalSerializedObjectIdentifier(instanceID, local);
        else
            local.localSerializedFileIndex = instanceID;
        transfer.Transfer(local.localSerializedFileIndex, "m_FileID", kHideInEditorMask);
        transfer.Transfer(local.localIdentifierInFile, "m_PathID", kHideInEditorMask);
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.NeedsInstanceIDRemapping())
        {
            LocalIdentifier local{};
            transfer.Transfer(local.localSerializedFileIndex, "m_FileID", kHideInEditorMask);
            transfer.Transfer(local.localIdentifierInFile, "m_PathID", kHideInEditorMask);
            LocalSerializedObjectIdentifierToInstanceID(local, instanceID);
        }
        else
        {
            int64_t ignoredPathID = 0;
            transfer.Transfer(instanceID, "m_FileID", kHideInEditorMask);
            transfer.Transfer(ignoredPathID, "m_PathID", kHideInEditorMask);
        }
    }
    else
    {
        int32_t fileID = 0;
        int64_t pathID = 0;
        transfer.Transfer(fileID, "m_FileID", kHideInEditorMask);
        transfer.Transfer(pathID, "m_PathID", kHideInEditorMask);
    }
}
