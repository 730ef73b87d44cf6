/*
 * Opens the files of an asset bundle from a web stream or the download cache, finds the
 * AssetBundle object in them, loads assets through it and takes it all down again.
 * ExtractAssetBundle and LoadAssetBundleFromCache both mount the files in the persistent manager
 * under a common prefix, then meet in InitializeAssetBundle, which tests and registers the bundle.
 * Asset loads go from container entries to preload lists to resolved objects, either at once or
 * through a queued operation. UnloadAssetBundle rebuilds the same prefixed paths from the file
 * names, so the first name must stay the same between loading and unloading.
 */
#include "Runtime/AssetBundles/AssetBundleLoading.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Literals/LudraWebstreamLiterals.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/LudraWebStream.h"

namespace
{
constexpr uint32_t kBundleFileTransferFlags = 256;

// The name is often the download's URL: its query stays out of the text.
std::string WithName(const char* format, const std::string& name)
{
    // The text is substituted and not run through a formatter, so percent signs in the name stay
    // plain characters. Just the first "%s" is replaced.
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, URLForMessages(name));
    return text;
}

std::string EntryFileName(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Turns an identifier into a live bundle without loading anything. Zero, a destroyed object and an
// object of another class all give null.
AssetBundle* ExistingBundle(int32_t instanceID)
{
    Object* object = instanceID != 0 ? Object::IDToPointer(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(ClassID_AssetBundle) ? static_cast<AssetBundle*>(object)
                                                                           : nullptr;
}
}  // namespace

void UnloadAssetBundleFileStreams(const std::vector<std::string>& paths)
{
    PersistentManager& persistent = GetPersistentManager();
    for (const std::string& path : paths)
        persistent.UnloadStream(path.c_str(), true);
}

// Mounts a stream's files and returns their bundle, or null with an error logged once there is a
// file stream to look at. The checks that need no lock come first; then clashes are ruled out for
// all files before the first is opened, so a clash leaves nothing to undo. Later failures close
// what was opened, which is why the opened paths are collected.
AssetBundle* ExtractAssetBundle(LudraWebStream* stream, const std::string& name, bool check)
{
    if (stream == nullptr || stream->GetFileStream() == nullptr)
        return nullptr;
    const std::vector<FileStream::Data> entries = stream->GetFileStream()->GetEntries();
    if (!entries.empty())
    {
        // A stream remembers the bundle made from it, so extracting twice returns the same object
        // instead of failing on its own files as already loaded.
        if (AssetBundle* existing = ExistingBundle(stream->GetAssetBundleInstanceID()))
            return existing;
    }
    // The scene prefix is looked for in the first two entries only. An empty list cannot match
    // here and is refused in the branch below, so entries[0] exists from there on.
    const bool scenes =
        (!entries.empty() && EntryFileName(entries[0].name).find(LudraLiterals::kSceneFilePrefix) != std::string::npos) ||
        (entries.size() >= 2 && EntryFileName(entries[1].name).find(LudraLiterals::kSceneFilePrefix) != std::string::npos);
    if (!scenes)
    {
        const std::string first = entries.empty() ? std::string() : EntryFileName(entries[0].name);
        if (entries.empty() ||
            (first.find("CustomAssetBundle") == std::string::npos && first.find("CAB") == std::string::npos))
        {
            ErrorString("The ludra3d file is not a valid AssetBundle.");
            return nullptr;
        }
    }
    // A file still being written has no path yet: it cannot be opened.
    for (const FileStream::Data& entry : entries)
    {
        if (entry.path.empty())
        {
            ErrorString(WithName("The AssetBundle '%s' can't be loaded because it was not built with the right "
                                 "version or build target.",
                                 name));
            return nullptr;
        }
    }

    PersistentManager& persistent = GetPersistentManager();
    // The loading thread sees either none or all of the bundle's files.
    persistent.Lock();
    // One prefix, taken from the first entry, serves all files of the bundle, which puts them in
    // the same virtual folder.
    const std::string prefix = GetAbsoluteAssetBundlePrefix(entries[0].name);
    for (const FileStream::Data& entry : entries)
    {
        if (persistent.IsStreamLoaded((prefix + entry.name).c_str()))
        {
            persistent.Unlock();
            ErrorString(WithName("The AssetBundle '%s' can't be loaded because another AssetBundle with the same "
                                 "files are already loaded",
                                 name));
            return nullptr;
        }
    }
    std::vector<std::string> opened;
    for (const FileStream::Data& entry : entries)
    {
        const std::string path = prefix + entry.name;
        // Other files are not opened as serialized files, though their names still took part in
        // the clash test above.
        if (!IsSerializedFileAssetFilePath(path))
            continue;
        if (!persistent.LoadFileStream(path.c_str(), entry.path.c_str(), kBundleFileTransferFlags, 0,
                                       int64_t(entry.end - entry.start)))
        {
            // Unlocked before the error is logged and the files opened so far are closed; each way
            // out of the locked part needs its own unlock.
            persistent.Unlock();
            ErrorString(WithName("The AssetBundle '%s' can't be loaded because it was not built with the right "
                                 "version or build target.",
                                 name));
            UnloadAssetBundleFileStreams(opened);
            return nullptr;
        }
        opened.push_back(path);
    }
    if (check)
    {
        // Tests the type hashes of each opened file before any object is read from it, since data
        // of another layout would be misread by the time the bundle object is resolved.
        for (const std::string& path : opened)
        {
            std::string error;
            if (!TestAssetBundleCompatibility(path, name, error))
            {
                persistent.Unlock();
                ErrorString(error);
                UnloadAssetBundleFileStreams(opened);
                return nullptr;
            }
        }
    }
    persistent.Unlock();
    return InitializeAssetBundle(name, prefix + entries[0].name, stream, check);
}

// Opens a bundle straight from its cache folder, with no web stream. Null without an error means
// the item's info file could not be read, so a caller can tell nothing more from the result than
// that there is no bundle. After that point it follows ExtractAssetBundle: clash test for all
// names first, then the opening, with a rollback on failure.
AssetBundle* LoadAssetBundleFromCache(const std::string& url, const Hash128& versionHash, bool check)
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    const std::string item = cache.GetFolder(Cache::URLToPath(url, versionHash), false);
    std::vector<std::string> names;
    if (!CachingManager::ReadInfoFile(item, nullptr, &names))
        return nullptr;
    const std::string prefix = GetAbsoluteAssetBundlePrefix(names.front());
    PersistentManager& persistent = GetPersistentManager();
    persistent.Lock();
    for (const std::string& name : names)
    {
        if (persistent.IsStreamLoaded((prefix + name).c_str()))
        {
            persistent.Unlock();
            ErrorString(WithName("The AssetBundle '%s' can't be loaded because another AssetBundle with the same "
                                 "files are already loaded",
                                 url));
            return nullptr;
        }
    }
    std::vector<std::string> opened;
    for (const std::string& name : names)
    {
        const std::string path = prefix + name;
        if (!IsSerializedFileAssetFilePath(path))
            continue;
        const std::string host = item + "/" + name;
        // The size comes from the disk, as no stream entry gives it. The error-code form does not
        // throw, so a missing file ends in the same rollback as one that fails to open.
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(host, sizeError);
        if (sizeError || !persistent.LoadFileStream(path.c_str(), host.c_str(), kBundleFileTransferFlags, 0,
                                                    int64_t(size)))
        {
            persistent.Unlock();
            ErrorString(WithName("The AssetBundle '%s' can't be loaded because it was not built with the right "
                                 "version or build target.",
                                 url));
            UnloadAssetBundleFileStreams(opened);
            return nullptr;
        }
        opened.push_back(path);
    }
    persistent.Unlock();
    // The null stream means the bundle does not know its files yet, so on failure the opened ones
    // are closed here from the collected paths.
    AssetBundle* bundle = InitializeAssetBundle(url, prefix + names.front(), nullptr, check);
    if (bundle != nullptr)
    {
        // Done only for a bundle that loaded: it receives the names that UnloadAssetBundle will
        // need, and the item's time stamps are renewed, which a failed load leaves as they were.
        bundle->SetCachedItem(item, names);
        cache.UpdateTimestamp(item, CachingManager::GenerateTimeStamp());
        CachingManager::WriteInfoFile(item, names, CachingManager::GenerateTimeStamp());
    }
    else
        UnloadAssetBundleFileStreams(opened);
    return bundle;
}

// Finds or makes the bundle object for files that are already mounted, attaches the stream, tests
// it and registers it. The persistent manager must not need the caller's file lock any more: both
// loaders unlock before they call this.
AssetBundle* InitializeAssetBundle(const std::string& name, const std::string& mainFilePath, LudraWebStream* stream,
                                   bool check)
{
    PersistentManager& persistent = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    // The bundle object is expected under local identifier 1 or 2 of the main file. The class is
    // asked for first, so an object of another class is not loaded by mistake, and the first
    // identifier of the right class ends the search even if its object fails to resolve.
    for (const int64_t localID : {int64_t(1), int64_t(2)})
    {
        if (persistent.GetClassIDFromPathAndFileID(mainFilePath.c_str(), localID) != ClassID_AssetBundle)
            continue;
        const int32_t instanceID = persistent.GetInstanceIDFromPathAndFileID(mainFilePath.c_str(), localID);
        Object* object = ResolvePPtrInstanceID(instanceID);
        if (object != nullptr && object->IsDerivedFrom(ClassID_AssetBundle))
            bundle = static_cast<AssetBundle*>(object);
        break;
    }
    if (bundle == nullptr)
    {
        // Stands in when the main file has no usable bundle object: an empty table of contents. A
        // new bundle starts with compatibility 1, so 0 is set by hand; with check on it is then
        // refused, with check off it is registered empty.
        bundle = static_cast<AssetBundle*>(Object::Produce(ClassID_AssetBundle, 0, kMemBaseObject, kCreateAndRegister));
        bundle->Reset();
        bundle->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        bundle->m_RuntimeCompatibility = 0;
    }
    if (stream != nullptr)
    {
        // Attached before the test below, because UnloadAssetBundle reads the file names from the
        // stream.
        bundle->SetWebStream(stream);
        stream->SetAssetBundleInstanceID(bundle->GetInstanceID());
    }
    std::string error;
    if (check && !TestAssetBundleCompatibility(*bundle, name, error))
    {
        ErrorString(error);
        UnloadAssetBundle(*bundle, true);
        return nullptr;
    }
    GetAssetBundleManager().RegisterAssetBundle(*bundle);
    return bundle;
}

bool TestAssetBundleCompatibility(const AssetBundle& bundle, const std::string& name, std::string& error)
{
    error.clear();
    // Any value but 0 passes. Zero stands for data that lacked the field and for the empty bundle
    // made by InitializeAssetBundle.
    if (bundle.m_RuntimeCompatibility != 0)
        return true;
    error = WithName("The AssetBundle '%s' could not be loaded because it is not compatible with this newer version "
                     "of the Ludra runtime. Rebuild the AssetBundle to fix this error.",
                     name);
    return false;
}

bool TestAssetBundleCompatibility(const std::string& serializedFilePath, const std::string& name, std::string& error)
{
    error.clear();
    // A file that is not open, has type trees, or meets no build settings passes unchecked: there
    // is nothing to compare, or no need to.
    SerializedFile* file = GetPersistentManager().GetSerializedFileInternal(serializedFilePath.c_str());
    // Files with type trees are read through the converting reader.
    if (file == nullptr || file->HasTypeTrees())
        return true;
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (settings == nullptr)
        return true;
    for (const auto& [typeID, type] : file->GetTypes())
    {
        // Negative type identifiers mark scripts, whose expected hash is found by script and not
        // by class. The first difference decides, so the error names one kind of mismatch even if
        // both occur.
        const bool script = typeID < 0;
        const Hash128 expected = script ? settings->GetHashOfScript(type.scriptID) : settings->GetHashOfClass(typeID);
        if (expected == type.typeHash)
            continue;
        error = WithName(script ? "The AssetBundle '%s' could not be loaded because it references scripts that are "
                                  "not compatible with the currently loaded ones. Rebuild the AssetBundle to fix "
                                  "this error."
                                : "The AssetBundle '%s' could not be loaded because it contains run-time classes of "
                                  "incompatible version. Rebuild the AssetBundle to fix this error.",
                         name);
        return false;
    }
    return true;
}

// --- Unloading ---

void DestroyAllAtPath(const std::string& path, int32_t keep)
{
    PersistentManager& persistent = GetPersistentManager();
    {
        // Creation stays locked from the listing to the last deletion, so no object can appear in
        // between and escape the list.
        LockObjectCreation();
        std::set<int32_t> loaded;
        persistent.GetLoadedInstanceIDsAtPath(path.c_str(), loaded);
        for (const int32_t instanceID : loaded)
        {
            if (instanceID == keep)
                continue;
            // Deleting one object may take others with it, so each identifier is looked up again
            // just before use.
            if (Object* object = Object::IDToPointer(instanceID))
                delete_object_internal(object);
        }
        UnlockObjectCreation();
    }
    persistent.RemoveObjectsFromPath(path.c_str());
}

// Unregisters the bundle, detaches or destroys what was loaded from its files, destroys the bundle
// itself and closes the files, in that order. With unloadAll false the loaded objects live on, cut
// off from their file. The bundle reference is dead once this returns normally, so callers must
// not touch it.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAll)
{
    GetAssetBundleManager().UnloadAssetBundle(bundle);
    // Files in memory or in the download cache, or a cached item read back:
    // each lists its file names.
    LudraWebStream* stream = bundle.GetWebStream();
    // The cached names are the starting point; a stream with files replaces them with its own
    // entries.
    std::vector<std::string> names = bundle.GetCachedNames();
    if (stream != nullptr && stream->GetFileStream() != nullptr)
    {
        names.clear();
        for (const FileStream::Data& entry : stream->GetFileStream()->GetEntries())
            names.push_back(entry.name);
    }
    else if (names.empty())
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    // Held until the persistent manager has closed the files it reads.
    if (stream != nullptr)
        stream->Retain();
    std::vector<std::string> paths;
    if (!names.empty())
    {
        const std::string prefix = GetAbsoluteAssetBundlePrefix(names.front());
        for (const std::string& name : names)
            paths.push_back(prefix + name);
    }
    // Saved as a number because the bundle is destroyed before the work ends; from there on only
    // the identifier, the paths and the stream are used.
    const int32_t bundleID = bundle.GetInstanceID();
    PersistentManager& persistent = GetPersistentManager();
    for (const std::string& path : paths)
    {
        // The bundle lives in one of these files itself, so it is passed as the object to keep;
        // destroying it in this loop would come before the other files are handled.
        if (unloadAll)
            DestroyAllAtPath(path, bundleID);
        else
            persistent.RemoveObjectsFromPath(path.c_str());
        GetAssetBundleFileSystem().RemovePath(path.c_str());
    }
    // The bundle's destructor releases its stream; the extra reference taken above keeps the
    // stream alive until the files are closed.
    DestroyWithoutLoadingButDontDestroyFromFile(bundleID);
    std::vector<std::string> serialized;
    for (const std::string& path : paths)
    {
        if (IsSerializedFileAssetFilePath(path))
            serialized.push_back(path);
    }
    UnloadAssetBundleFileStreams(serialized);
    if (stream != nullptr)
        stream->Release();
}

void UnloadAssetBundleByInstanceID(int32_t instanceID, bool unloadAll)
{
    AssetBundle* bundle = ExistingBundle(instanceID);
    if (bundle == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    UnloadAssetBundle(*bundle, unloadAll);
}

// --- Loading assets ---

namespace
{
// Resolves an entry's own preload slice together with what the bundle's dependencies add. The
// resolved objects are not collected: the call is made for the loading it causes.
void ForcePreload(AssetBundle& bundle, const AssetBundle::AssetInfo& info, bool scriptsOnly)
{
    std::vector<int32_t> ids;
    bundle.AppendPreloadSlice(info, ids);
    GetAssetBundleManager().CollectPreloadData(bundle.m_Dependencies, ids, scriptsOnly);
    for (const int32_t id : ids)
        ResolvePPtrInstanceID(id);
}

bool Accepts(const AssetTypeFilter& type, Object& object)
{
    // A callback, if set, decides alone and classID is then ignored.
    return type.accepts != nullptr ? type.accepts(object, type.context) : object.IsDerivedFrom(type.classID);
}

// Loads the entries of a range in order and keeps those the filter accepts. stopAtFirst ends at
// the first accepted object, not at the first entry: with a texture and a sprite under one key, a
// request for the sprite passes over the texture and returns the sprite.
void ProcessAssetBundleEntries(AssetBundle& bundle, AssetBundle::Range range, const AssetTypeFilter& type,
                               bool stopAtFirst, std::vector<Object*>& out)
{
    // The container may change while objects load: walk a copy.
    const std::vector<AssetBundle::AssetInfo> infos = [&] {
        std::vector<AssetBundle::AssetInfo> copy;
        for (auto it = range.first; it != range.second; ++it)
            copy.push_back(it->second);
        return copy;
    }();
    BulkLoadScope bulk;
    for (const AssetBundle::AssetInfo& info : infos)
    {
        // Two passes per entry: the scripts-only one comes before the asset is resolved, the full
        // one after the filter accepted it, so a rejected entry does not ask for the full
        // dependency list.
        ForcePreload(bundle, info, true);
        Object* object = ResolvePPtrInstanceID(info.asset.instanceID);
        if (object == nullptr || !Accepts(type, *object))
            continue;
        ForcePreload(bundle, info, false);
        out.push_back(object);
        if (stopAtFirst)
            return;
    }
}
}  // namespace

Object* LoadNamedObjectFromAssetBundle(AssetBundle& bundle, const std::string& name, const AssetTypeFilter& type)
{
    std::vector<Object*> found;
    // Null covers both an unknown name and a name whose entries were all of the wrong type.
    ProcessAssetBundleEntries(bundle, bundle.GetPathRange(name), type, true, found);
    return found.empty() ? nullptr : found.front();
}

Object* LoadNamedObjectFromAssetBundle(AssetBundle& bundle, const std::string& name, int32_t classID)
{
    AssetTypeFilter type;
    type.classID = classID;
    return LoadNamedObjectFromAssetBundle(bundle, name, type);
}

void LoadAssetWithSubAssetFromAssetBundle(AssetBundle& bundle, const std::string& name, const AssetTypeFilter& type,
                                          std::vector<Object*>& out)
{
    // An empty name selects the whole container, so this also serves to load everything in the
    // bundle.
    ProcessAssetBundleEntries(bundle, name.empty() ? bundle.GetAll() : bundle.GetPathRange(name), type, false, out);
}

void LoadAssetWithSubAssetFromAssetBundle(AssetBundle& bundle, const std::string& name, int32_t classID,
                                          std::vector<Object*>& out)
{
    AssetTypeFilter type;
    type.classID = classID;
    LoadAssetWithSubAssetFromAssetBundle(bundle, name, type, out);
}

// Builds the list of objects to preload and queues one operation for it. The arguments select
// among three cases: a name takes the first matching entry, or all matches with allEntries; an
// empty name with allEntries takes the whole container; an empty name without it takes the main
// asset. The operation does not carry the requested asset itself, just the objects to load.
LoadAssetBundleOperation* LoadAssetBundleOperation::LoadAssetBundle(AssetBundle& bundle, const std::string& name,
                                                                    bool allEntries)
{
    std::vector<int32_t> list;
    if (!name.empty() || allEntries)
    {
        const AssetBundle::Range range = name.empty() ? bundle.GetAll() : bundle.GetPathRange(name);
        for (auto it = range.first; it != range.second; ++it)
        {
            // Entries whose object is already in memory and available add nothing to the list.
            if (!IsObjectAvailable(it->second.asset.instanceID) || Object::IDToPointer(it->second.asset.instanceID) == nullptr)
            {
                if (it->second.preloadSize > 0)
                    bundle.AppendPreloadSlice(it->second, list);
            }
            // Stops after the first entry even when that one was already loaded and added nothing.
            if (!allEntries)
                break;
        }
    }
    else if (bundle.m_MainAsset.preloadSize > 0 && Object::IDToPointer(bundle.m_MainAsset.asset.instanceID) == nullptr)
    {
        bundle.AppendPreloadSlice(bundle.m_MainAsset, list);
    }
    // Dependencies are collected once, after all slices, and only if something of this bundle must
    // be loaded.
    if (!list.empty())
        GetAssetBundleManager().CollectPreloadData(bundle.m_Dependencies, list, false);

    LoadAssetBundleOperation* operation = NewAsyncOperation<LoadAssetBundleOperation>();
    // With nothing to load the operation is marked as having no work and never enters the queue,
    // so the caller still gets an operation to wait on.
    if (list.empty())
    {
        operation->SetNoWorkToDo();
        return operation;
    }
    operation->objectsToLoad.assign(list.data(), list.data() + list.size());
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

AssetBundleCreateOperation::AssetBundleCreateOperation(AssetBundle* bundle) : m_Bundle(bundle)
{
}

AssetBundleCreateOperation* AssetBundleCreateOperation::Create(AssetBundle* bundle)
{
    return NewAsyncOperation<AssetBundleCreateOperation>(bundle);
}

AssetBundle* AssetBundleCreateOperation::GetAssetBundle() const
{
    // Looked up by identifier on each call, so a bundle unloaded in the meantime gives null
    // instead of a stale pointer.
    return ExistingBundle(m_Bundle.GetInstanceID());
}
