// The serializable record of a set of built asset bundles.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

class AssetBundleManifest final : public NamedObject
{
public:
    // The registration callback in the source file passes the same number as a literal, so the two
    // have to change together.
    static constexpr int32_t kClassID = 290;
    using Super = NamedObject;
    static const ObjectTransferRedirects<AssetBundleManifest> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<AssetBundleManifest>("AssetBundleManifest", false); }

    struct AssetBundleInfo
    {
        SerializedHash128 AssetBundleHash;
        // A set of bundle identifiers: a dependency named twice is held once, and iteration runs
        // in ascending order.
        std::set<int32_t> AssetBundleDependencies;
        static const char* GetTypeString() { return "AssetBundleInfo"; }
        template <class T>
        void Transfer(T& transfer);
    };

    AssetBundleManifest(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Pairs in a vector, not a map: order and duplicate keys are kept as they were read, so a
    // lookup by identifier has to scan unless the caller knows the order.
    std::vector<std::pair<int32_t, AssetBundleInfo>> m_AssetBundleInfos;
    std::vector<std::pair<int32_t, std::string>> m_AssetBundleNames;
    std::set<int32_t> m_AssetBundlesWithVariant;
};

void RegisterClass_AssetBundleManifest();
