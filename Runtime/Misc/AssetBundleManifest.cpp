/*
 * Transfers the manifest's name, bundle names, variant list and per-bundle records as named
 * fields, and registers the class.
 */
#include "Runtime/Misc/AssetBundleManifest.h"

#include "Runtime/Misc/PlayerTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

template <class T>
void AssetBundleManifest::AssetBundleInfo::Transfer(T& transfer)
{
    transfer.Transfer(AssetBundleHash, "AssetBundleHash");
    transfer.Transfer(AssetBundleDependencies, "AssetBundleDependencies");
}

AssetBundleManifest::AssetBundleManifest(MemLabelId label, ObjectCreationMode mode) : PlayerSerialized(label, mode)
{
    SetHideFlags(61);
}

template <class TransferFunction>
void AssetBundleManifest::Transfer(TransferFunction& transfer)
{
    // A local copy lets one path serve both directions: writing sends the current name, and only a
    // reading transfer stores it back.
    std::string name = GetName();
    transfer.Transfer(name, "m_Name");
    if constexpr (TransferFunction::kIsReading)
        SetName(name.c_str());
    transfer.Transfer(m_AssetBundleNames, "AssetBundleNames");
    transfer.Transfer(m_AssetBundlesWithVariant, "AssetBundlesWithVariant");
    transfer.Transfer(m_AssetBundleInfos, "AssetBundleInfos");
}

void RegisterClass_AssetBundleManifest()
{
    RegisterInitializeClassCallback(290, &AssetBundleManifest::RegisterClass, nullptr, nullptr, nullptr);
}

// Instantiated here because the transfer slots need the body of Transfer, which only this file
// defines.
template class PlayerSerialized<AssetBundleManifest, NamedObject>;
