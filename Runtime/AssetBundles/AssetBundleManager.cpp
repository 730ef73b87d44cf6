/*
 * Keeps the index of loaded bundles by name and by scene, mounts the files of in-memory bundles
 * and works out which objects must be loaded before an asset. RegisterAssetBundle fills both
 * indexes and UnloadAssetBundle empties them again. Both tables hold plain pointers and are
 * guarded by one mutex, so a bundle has to be unregistered before it is destroyed. Preload
 * collection follows dependency names from bundle to bundle through the name index, then sorts the
 * result for loading.
 */
#include "Runtime/AssetBundles/AssetBundleManager.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Literals/LudraWebstreamLiterals.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/LudraWebStream.h"

namespace
{
bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix simply compares unequal: "CA" does not start with "CAB".
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string BundleLastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BundleExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot in a folder name does not count: "v1.2/data" has its last dot before the last slash
    // and therefore no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

// Accepts a null stream and a stream without files. For files in the disk cache it returns false,
// so callers skip the entry list.
bool StreamKeepsFilesInMemory(const LudraWebStream* stream)
{
    const FileStream* files = stream != nullptr ? stream->GetFileStream() : nullptr;
    return files != nullptr &&
           (files->GetType() == FileStream::kCompressedMemory || files->GetType() == FileStream::kUncompressedMemory);
}

AssetBundleManager* gAssetBundleManager = nullptr;
}  // namespace

// Gives the folder under which a bundle's files are mounted, taken from the name of its first
// file. "CAB-1" gives "CAB-1/", and a name of neither kind gives an empty prefix.
std::string GetAssetBundlePrefix(const std::string& firstFileName)
{
    if (StartsWith(firstFileName, "CustomAssetBundle") || StartsWith(firstFileName, "CAB"))
        return firstFileName + "/";
    if (StartsWith(firstFileName, "BuildPlayer"))
    {
        std::string last = BundleLastComponent(firstFileName);
        const std::string extension = BundleExtension(last);
        // Drops the extension together with its dot: "BuildPlayer-Main.sharedAssets" has 29
        // characters, less 12 and 1 leaves 16, so the result is "BuildPlayer-Main/".
        if (!extension.empty())
            last.resize(last.size() - extension.size() - 1);
        return last + "/";
    }
    return std::string();
}

std::string GetAbsoluteAssetBundlePrefix(const std::string& firstFileName)
{
    return std::string(AssetBundle::kAssetBundleRootPath) + GetAssetBundlePrefix(firstFileName);
}

// Decides by extension alone, without opening the file: "CAB-1" and "x.sharedAssets" pass,
// "CAB-1.resS" does not. The comparison is case-sensitive.
bool IsSerializedFileAssetFilePath(const std::string& path)
{
    const std::string extension = BundleExtension(path);
    return extension.empty() || extension == "assets" || extension == "sharedAssets";
}

AssetBundleManager& GetAssetBundleManager()
{
    // Made on the first use on the main thread, before any loading thread reads it.
    if (gAssetBundleManager == nullptr)
        gAssetBundleManager = new AssetBundleManager;
    return *gAssetBundleManager;
}

void AssetBundleManager::RegisterAssetBundle(AssetBundle& bundle)
{
    // Held through the whole registration. The stream's entry lock is taken inside it, so code
    // that needs both must take them in this order.
    Mutex::AutoLock lock(m_Mutex);
    if (!bundle.m_AssetBundleName.empty())
    {
        // The table is a vector kept sorted by byte order, so the position found serves for both
        // replacing and inserting. With "audio" and "ui" present, "icons" goes between them. A
        // name already present gets the new bundle instead of a second entry.
        auto it = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), bundle.m_AssetBundleName,
                                   [](const auto& entry, const std::string& name) {
                                       return std::strcmp(entry.first.c_str(), name.c_str()) < 0;
                                   });
        if (it != m_BundlesByName.end() && it->first == bundle.m_AssetBundleName)
            it->second = &bundle;
        else
            m_BundlesByName.insert(it, {bundle.m_AssetBundleName, &bundle});
    }
    LudraWebStream* stream = bundle.GetWebStream();
    if (StreamKeepsFilesInMemory(stream))
    {
        const FileStream& files = *stream->GetFileStream();
        Mutex::AutoLock entryLock(files.GetEntryLock());
        const auto& entries = files.GetEntriesLocked();
        if (!entries.empty())
        {
            // The first entry's name sets the folder for all of them: "CAB-1" and "CAB-1.resS" are
            // both mounted below "CAB-1/". The order of the entries therefore matters.
            const std::string prefix = GetAbsoluteAssetBundlePrefix(entries.front().name);
            for (const FileStream::Data& entry : entries)
                GetAssetBundleFileSystem().AddPath((prefix + entry.name).c_str(), entry.path.c_str());
        }
    }
    std::vector<std::string> scenes;
    GetAllSceneNamesFromAssetBundle(bundle, scenes);
    for (const std::string& scene : scenes)
    {
        // emplace does not overwrite, so the first bundle keeps the scene and the later one only
        // causes a warning. Names work the other way round, with the latest bundle winning.
        if (!m_BundlesByScene.emplace(scene, &bundle).second)
            WarningString("Level '" + scene + "' is already registered with another AssetBundle");
    }
}

// Removes index entries only; mounted paths and loaded objects are left alone. The name and scenes
// are read from the bundle, so it must still be intact.
void AssetBundleManager::UnloadAssetBundle(AssetBundle& bundle)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!bundle.m_AssetBundleName.empty())
    {
        auto it = std::find_if(m_BundlesByName.begin(), m_BundlesByName.end(),
                               [&](const auto& entry) { return entry.first == bundle.m_AssetBundleName; });
        if (it != m_BundlesByName.end())
            m_BundlesByName.erase(it);
    }
    std::vector<std::string> scenes;
    GetAllSceneNamesFromAssetBundle(bundle, scenes);
    for (const std::string& scene : scenes)
    {
        auto it = m_BundlesByScene.find(scene);
        // The scene may belong to another bundle that registered it first, so the entry goes only
        // if it points to this one.
        if (it != m_BundlesByScene.end() && it->second == &bundle)
            m_BundlesByScene.erase(it);
    }
}

AssetBundle* AssetBundleManager::FindByName(const std::string& name)
{
    Mutex::AutoLock lock(m_Mutex);
    for (const auto& entry : m_BundlesByName)
    {
        if (entry.first == name)
            return entry.second;
    }
    return nullptr;
}

AssetBundle* AssetBundleManager::FindByScene(const std::string& sceneName)
{
    Mutex::AutoLock lock(m_Mutex);
    auto it = m_BundlesByScene.find(sceneName);
    return it != m_BundlesByScene.end() ? it->second : nullptr;
}

size_t AssetBundleManager::GetNamedCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_BundlesByName.size();
}

// Asks the named bundles in the given order and stops at the first that has preload data for the
// object. Names that are not registered are passed over. The owner is returned so that the caller
// can go on with that bundle's own dependencies.
AssetBundle* AssetBundleManager::CollectPreloadData(int32_t instanceID, const std::vector<std::string>& dependencies,
                                                    std::vector<int32_t>& out)
{
    Mutex::AutoLock lock(m_Mutex);
    for (const std::string& name : dependencies)
    {
        auto it = std::find_if(m_BundlesByName.begin(), m_BundlesByName.end(),
                               [&](const auto& entry) { return entry.first == name; });
        if (it != m_BundlesByName.end() && it->second->GetPreloadData(instanceID, out))
            return it->second;
    }
    return nullptr;
}

void AssetBundleManager::CollectClosure(const std::vector<std::string>& dependencies,
                                        const std::vector<int32_t>& list, std::vector<int32_t>& visited)
{
    // Iterative, so that a long chain of dependency bundles cannot run the
    // stack out; each identifier is expanded once.
    std::set<int32_t> seen(visited.begin(), visited.end());
    std::vector<std::pair<int32_t, std::vector<std::string>>> pending;
    // Pushed in reverse because the stack is popped from its end: for the list {5, 3}, 5 is
    // expanded first.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        pending.emplace_back(*it, dependencies);
    while (!pending.empty())
    {
        // The entry is moved out before the pop, since the pushes below may reallocate the vector.
        auto [instanceID, names] = std::move(pending.back());
        pending.pop_back();
        if (!seen.insert(instanceID).second)
            continue;
        std::vector<int32_t> slice;
        if (AssetBundle* owner = CollectPreloadData(instanceID, names, slice))
        {
            // What was found is looked up next through the owner's dependencies, not through the
            // names that led to the owner.
            for (auto it = slice.rbegin(); it != slice.rend(); ++it)
                pending.emplace_back(*it, owner->m_Dependencies);
        }
    }
    // The set leaves the identifiers in ascending order and without duplicates, so the order of
    // the walk is lost.
    visited.assign(seen.begin(), seen.end());
}

// Rewrites the list in place: extended by the closure if there are dependencies, reduced to
// scripts on request, then sorted. Without dependencies, duplicates in the list are kept.
void AssetBundleManager::CollectPreloadData(const std::vector<std::string>& dependencies, std::vector<int32_t>& list,
                                            bool scriptsOnly)
{
    if (list.empty())
        return;
    PersistentManager* persistent = GetPersistentManagerPtr();
    std::vector<int32_t> ids;
    if (dependencies.empty())
        ids = list;
    else
        CollectClosure(dependencies, list, ids);
    std::vector<PreloadData> data;
    data.reserve(ids.size());
    for (const int32_t id : ids)
    {
        const bool script =
            persistent != nullptr && persistent->GetSerializedClassID(id) == ClassID_KeltoScript;
        if (scriptsOnly && !script)
            continue;
        // An object whose place in a file is unknown keeps index 0 and identifier 0, and so sorts
        // ahead of others with the same flag and higher values.
        PreloadData item{id, 0, 0, script ? -1 : 0};
        SerializedObjectIdentifier identifier;
        if (persistent != nullptr && persistent->InstanceIDToSerializedObjectIdentifier(id, identifier))
        {
            item.serializedFileIndex = identifier.serializedFileIndex;
            item.localIdentifier = identifier.localIdentifierInFile;
        }
        data.push_back(item);
    }
    // The flag is -1 for scripts and 0 otherwise, so scripts lead. A script in file 3, then
    // objects (file 1, id 9) and (file 2, id 5), come out in that order. Equal items keep their
    // relative order.
    std::stable_sort(data.begin(), data.end(), [](const PreloadData& a, const PreloadData& b) {
        if (a.scriptFlag != b.scriptFlag)
            return a.scriptFlag < b.scriptFlag;
        if (a.serializedFileIndex != b.serializedFileIndex)
            return a.serializedFileIndex < b.serializedFileIndex;
        return a.localIdentifier < b.localIdentifier;
    });
    list.clear();
    for (const PreloadData& item : data)
        list.push_back(item.instanceID);
}

// Builds the path under which a scene's file is found inside its bundle, or returns an empty
// string when no registered bundle has the scene.
std::string AssetBundleManager::GetAssetBundleScenePath(const std::string& sceneName)
{
    AssetBundle* bundle = FindByScene(sceneName);
    if (bundle == nullptr)
        return std::string();
    std::string first;
    LudraWebStream* stream = bundle->GetWebStream();
    if (StreamKeepsFilesInMemory(stream))
    {
        const std::vector<FileStream::Data> entries = stream->GetFileStream()->GetEntries();
        if (!entries.empty())
            first = entries.front().name;
    }
    // If the files are not in memory, or there are none, the first name stays empty and the prefix
    // is the root path alone. The check below then supplies a slash if the root lacks one.
    std::string prefix = GetAbsoluteAssetBundlePrefix(first);
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    return prefix + LudraLiterals::kSceneFilePrefix + sceneName;
}
