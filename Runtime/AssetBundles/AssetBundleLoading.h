// Turning a downloaded web stream into a registered AssetBundle, the
// compatibility tests, unloading a bundle, and loading assets out of one, at
// once or on the loading thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Utilities/Hash128.h"

class AssetBundle;
class LudraWebStream;
class Object;

// Null (with the error logged) when the stream is not a bundle, its files
// are open in another bundle or cannot be opened, or a check fails. The same
// stream extracted again gives the same bundle.
AssetBundle* ExtractAssetBundle(LudraWebStream* stream, const std::string& name, bool check);
// The bundle of a download-cache item written earlier for (url, versionHash),
// without downloading it again; null (nothing logged) when the item is
// missing or its information file is not valid, null with the extraction's
// errors otherwise. The item is touched.
AssetBundle* LoadAssetBundleFromCache(const std::string& url, const Hash128& versionHash, bool check);
AssetBundle* InitializeAssetBundle(const std::string& name, const std::string& mainFilePath,
                                   LudraWebStream* stream, bool check);
bool TestAssetBundleCompatibility(const AssetBundle& bundle, const std::string& name, std::string& error);
bool TestAssetBundleCompatibility(const std::string& serializedFilePath, const std::string& name,
                                  std::string& error);
void UnloadAssetBundleFileStreams(const std::vector<std::string>& paths);

// Removes the bundle's files; with unloadAll destroys every object loaded
// from them, else leaves those objects alive without a file. The bundle
// object itself is destroyed. A bundle without files logs "Resource file has
// already been unloaded.".
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAll);
// The same by instance identifier: a bundle already destroyed by an earlier
// unload logs the message above.
void UnloadAssetBundleByInstanceID(int32_t instanceID, bool unloadAll);
// Deletes every object loaded from the path except `keep`, then forgets them.
void DestroyAllAtPath(const std::string& path, int32_t keep = 0);

// Which assets a load accepts: with a test, those it accepts (the script
// side compares an object's script class with the requested one); without,
// those whose class derives from classID.
struct AssetTypeFilter
{
    int32_t classID = -1;
    bool (*accepts)(Object& object, void* context) = nullptr;
    void* context = nullptr;
};

// The first matching asset under the name.
Object* LoadNamedObjectFromAssetBundle(AssetBundle& bundle, const std::string& name, const AssetTypeFilter& type);
Object* LoadNamedObjectFromAssetBundle(AssetBundle& bundle, const std::string& name, int32_t classID);
// Every matching asset under the name; with the empty name, of the bundle.
void LoadAssetWithSubAssetFromAssetBundle(AssetBundle& bundle, const std::string& name, const AssetTypeFilter& type,
                                          std::vector<Object*>& out);
void LoadAssetWithSubAssetFromAssetBundle(AssetBundle& bundle, const std::string& name, int32_t classID,
                                          std::vector<Object*>& out);

class LoadAssetBundleOperation final : public LoadOperation
{
public:
    // Starts reading the asset's objects on the loading thread; the caller
    // holds one reference. Nothing to read: done at once, never queued.
    static LoadAssetBundleOperation* LoadAssetBundle(AssetBundle& bundle, const std::string& name, bool allEntries);

private:
    LoadAssetBundleOperation() = default;
    template <class T, class... Args>
    friend T* NewAsyncOperation(Args&&... args);
};

// The native side of a script bundle-creation request: the bundle it made,
// held by instance identifier so that an unloaded bundle reads as none, and
// whether the bundle is to be checked for compatibility.
class AssetBundleCreateOperation final : public AsyncOperation
{
public:
    // The bundle exists when the request is made: done at once. The caller
    // holds one reference.
    static AssetBundleCreateOperation* Create(AssetBundle* bundle);
    // Null once the bundle is gone.
    AssetBundle* GetAssetBundle() const;
    void DisableCompatibilityChecks() { m_CheckCompatibility = false; }
    bool GetCheckCompatibility() const { return m_CheckCompatibility; }
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }

private:
    explicit AssetBundleCreateOperation(AssetBundle* bundle);
    template <class T, class... Args>
    friend T* NewAsyncOperation(Args&&... args);

    PPtr<AssetBundle> m_Bundle;
    bool m_CheckCompatibility = true;
};
