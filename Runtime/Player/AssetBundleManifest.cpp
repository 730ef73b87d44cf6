/*
 * Feeds the manifest's fields, and those of its nested per-bundle record, to whatever transfer
 * object is passed in, and registers the class with the engine.
 */
#include "Runtime/Player/AssetBundleManifest.h"

#include "Runtime/Player/PlayerTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

template <class T>
void AssetBundleManifest::AssetBundleInfo::Transfer(T& transfer)
{
    transfer.Transfer(AssetBundleHash, "AssetBundleHash");
    transfer.Transfer(AssetBundleDependencies, "AssetBundleDependencies");
}

AssetBundleManifest::AssetBundleManifest(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    SetHideFlags(61);
}

template <class TransferFunction>
void AssetBundleManifest::Transfer(TransferFunction& transfer)
{
    // The base class fields go first, ahead of the manifest's own.
    Super::Transfer(transfer);
    // Names, variants, infos is the order the transfer sees; it differs from the declaration order
    // in the header.
    transfer.Transfer(m_AssetBundleNames, "AssetBundleNames");
    transfer.Transfer(m_AssetBundlesWithVariant, "AssetBundlesWithVariant");
    transfer.Transfer(m_AssetBundleInfos, "AssetBundleInfos");
}

void RegisterClass_AssetBundleManifest()
{
    RegisterInitializeClassCallback(290, &AssetBundleManifest::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<AssetBundleManifest> AssetBundleManifest::kTransferRedirects;
