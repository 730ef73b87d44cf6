/*
 * Passes a preload list through the transfer it is given: base fields, then asset references, then
 * bundle names, which a remapping transfer skips.
 */
#include "Runtime/Player/PreloadData.h"

#include "Runtime/Player/PlayerTransfer.h"

template <class T>
void PreloadData::Ref::Transfer(T& transfer)
{
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
}

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // This call order is the field order in streamed data, so reading and writing must share it.
    transfer.Transfer(m_Assets, "m_Assets");
    // The names hold no references, so the remapper has nothing to visit.
    if constexpr (!RemappingTransfer<TransferFunction>)
        transfer.Transfer(m_Dependencies, "m_Dependencies");
}

void RegisterClass_PreloadData()
{
    RegisterInitializeClassCallback(ClassID_PreloadData, &PreloadData::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<PreloadData> PreloadData::kTransferRedirects;
