// The table of contents inside an asset bundle's main file: asset paths to
// objects, each asset's preload list, the bundle's name and dependencies, and
// whether it holds scenes. Assets are found by name through GetPathRange.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

class LudraWebStream;

// A persistent reference held as an instance identifier.
struct AssetBundleRef
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Object>"; }
    template <class T>
    void Transfer(T& transfer);
};

class AssetBundle final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_AssetBundle;
    static constexpr int kTransferVersion = 3;
    static constexpr const char* kAssetBundleRootPath = kAssetBundleFileSystemRoot;
    using Super = NamedObject;
    static const ObjectTransferRedirects<AssetBundle> kTransferRedirects;
    static void RegisterClass() { RegisterObjectClass<AssetBundle>("AssetBundle", false); }

    struct AssetInfo
    {
        int32_t preloadIndex = 0;
        int32_t preloadSize = 0;
        AssetBundleRef asset;
        static const char* GetTypeString() { return "AssetInfo"; }
        template <class T>
        void Transfer(T& transfer);
    };
    // Asset path (lower case, '/') to asset; equal keys keep stored order.
    using Container = std::multimap<std::string, AssetInfo>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    AssetBundle(MemLabelId label, ObjectCreationMode mode);
    ~AssetBundle() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Entries under a name: a full key, or a bare file name (with or without
    // extension) matched against the keys' last components, '\' read as '/',
    // upper case folded.
    Range GetPathRange(const std::string& name) const;
    Range GetAll() const { return {m_Container.begin(), m_Container.end()}; }
    // Appends the preload slices of every entry whose asset is the object;
    // false when none is.
    bool GetPreloadData(int32_t instanceID, std::vector<int32_t>& out) const;
    // The entry's preload slice, bounded by the table: a slice that runs past
    // it is cut there.
    void AppendPreloadSlice(const AssetInfo& info, std::vector<int32_t>& out) const;

    // Retains the stream; the bundle releases it when destroyed.
    void SetWebStream(LudraWebStream* stream);
    LudraWebStream* GetWebStream() const { return m_WebStream; }
    // A bundle read back from a download-cache item: the item's folder and
    // file names; the item's "__lock" is held and the item in use until the
    // bundle goes.
    void SetCachedItem(const std::string& folder, const std::vector<std::string>& names);
    const std::vector<std::string>& GetCachedNames() const { return m_CachedNames; }
    void ThreadedCleanup();

    uint32_t m_RuntimeCompatibility = 1;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleRef> m_PreloadTable;
    Container m_Container;
    std::string m_AssetBundleName;
    std::vector<std::string> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

private:
    LudraWebStream* m_WebStream = nullptr;
    std::string m_CachedFolder;
    std::vector<std::string> m_CachedNames;
    void* m_CachedLock = nullptr;  // CacheLockFile
};

// Scene names of a scene bundle: each key's last component without extension.
void GetAllSceneNamesFromAssetBundle(const AssetBundle& bundle, std::vector<std::string>& out);
void RegisterClass_AssetBundle();
// Enrols this library's classes with the class registry (before
// RegisterAllClasses); the bundle class's start-up puts the web streams'
// per-frame update into the player loop.
void RegisterAssetBundleClasses();
