// The registry of loaded asset bundles by bundle name and by scene name, the
// bundle naming rules, and the ordering of objects to load from bundles.
//
// The loading thread reads the registry (level loading collects preload data)
// while the main thread registers and unloads bundles, so every member is
// reached under the registry's own lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Threads/Mutex.h"

class AssetBundle;

// "archive:/" followed by the bundle prefix of the first file's name: the name
// and "/" for "CustomAssetBundle..." and "CAB..." names, the last component
// without extension and "/" for "BuildPlayer..." names, else nothing.
std::string GetAssetBundlePrefix(const std::string& firstFileName);
std::string GetAbsoluteAssetBundlePrefix(const std::string& firstFileName);
// Serialized files have no extension, "assets" or "sharedAssets".
bool IsSerializedFileAssetFilePath(const std::string& path);

class AssetBundleManager
{
public:
    struct PreloadData
    {
        int32_t instanceID;
        int32_t serializedFileIndex;
        int64_t localIdentifier;
        int32_t scriptFlag;  // -1 for scripts, which sort first
    };

    void RegisterAssetBundle(AssetBundle& bundle);
    void UnloadAssetBundle(AssetBundle& bundle);

    // Completes the list with what the dependency bundles require and puts it
    // into loading order: scripts, then by file index, then local identifier.
    void CollectPreloadData(const std::vector<std::string>& dependencies, std::vector<int32_t>& list,
                            bool scriptsOnly);
    // The first registered dependency that has the object as an asset; its
    // preload slice is appended to out.
    AssetBundle* CollectPreloadData(int32_t instanceID, const std::vector<std::string>& dependencies,
                                    std::vector<int32_t>& out);
    std::string GetAssetBundleScenePath(const std::string& sceneName);

    AssetBundle* FindByName(const std::string& name);
    AssetBundle* FindByScene(const std::string& sceneName);
    size_t GetNamedCount();

private:
    void CollectClosure(const std::vector<std::string>& dependencies, const std::vector<int32_t>& list,
                        std::vector<int32_t>& visited);

    std::vector<std::pair<std::string, AssetBundle*>> m_BundlesByName;  // sorted by strcmp
    std::map<std::string, AssetBundle*> m_BundlesByScene;
    Mutex m_Mutex;
};

AssetBundleManager& GetAssetBundleManager();
