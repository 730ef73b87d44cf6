/*
 * Stores a bundle's table of contents, answers name and preload lookups on it, and ties the
 * bundle's lifetime to the stream or cache item its files come from. Names are brought to the key
 * form first, then matched against the container; the entries found there point into the shared
 * preload table. A bundle holds its source through SetWebStream or SetCachedItem, and
 * ThreadedCleanup gives both back. The class's start-up callback also hooks bundles into level
 * loading and the player loop.
 */
#include "Runtime/AssetBundles/AssetBundle.h"

#include <cstdio>

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Player/PlayerTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/WebStream/LudraWebStream.h"

namespace
{
// Only 'A'..'Z' are folded, and '\' becomes '/'.
std::string BundleKeyForm(const std::string& name)
{
    // Works byte by byte, so letters outside ASCII pass unchanged: "Assets\UI\Icon.PNG" becomes
    // "assets/ui/icon.png".
    std::string out = name;
    for (char& c : out)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';
    }
    return out;
}

std::string LastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension's dot: the last '.' after the last '/'.
size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot inside a folder name does not count: "pack.v2/icon" has no extension, while
    // "pack/icon.png" does.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

std::string WithoutExtension(const std::string& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}
}  // namespace

template <class T>
void AssetBundleRef::Transfer(T& transfer)
{
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
}

template <class T>
void AssetBundle::AssetInfo::Transfer(T& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

AssetBundle::AssetBundle(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    SetHideFlags(61);
}

AssetBundle::~AssetBundle()
{
    ThreadedCleanup();
}

// Reads and writes the fields in the order of the stored layout, so a field moved or added here
// needs a new version and a branch for the older data.
template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kTransferVersion);
    Super::Transfer(transfer);
    // Data without the field counts as built for another runtime.
    if constexpr (TransferFunction::kIsReading)
        m_RuntimeCompatibility = 0;
    if (transfer.IsOldVersion(1))
    {
        // Version 1 stored bare references with no preload data. Each becomes an entry with the
        // empty slice {0, 0}, which AppendPreloadSlice ignores, and the table is cleared to match.
        // The early return leaves m_RuntimeCompatibility at 0, so such a bundle fails the
        // compatibility test.
        std::multimap<std::string, AssetBundleRef> container;
        AssetBundleRef mainAsset;
        transfer.Transfer(container, "m_Container");
        transfer.Transfer(mainAsset, "m_MainAsset");
        m_Container.clear();
        for (const auto& [key, ref] : container)
            m_Container.emplace(key, AssetInfo{0, 0, ref});
        m_MainAsset = AssetInfo{0, 0, mainAsset};
        m_PreloadTable.clear();
        return;
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    // Version 2 data lacks this field, so the 0 set above stays in place.
    if (!transfer.IsOldVersion(2))
        transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
}

// A name with a slash is taken as a full key. A bare name is first replaced by the first key, in
// sorted order, whose last component matches: "icon" finds "assets/a/icon.png" and not also
// "assets/b/icon.png". Without a match the bare name itself is looked up, which normally gives an
// empty range.
AssetBundle::Range AssetBundle::GetPathRange(const std::string& name) const
{
    std::string key = BundleKeyForm(name);
    if (key.find('/') == std::string::npos)
    {
        // The extension takes part in the match only if the caller gave one: "icon" matches
        // "icon.png" and "icon.mat", "icon.png" just the first.
        const bool hasExtension = ExtensionDot(key) != std::string::npos;
        for (const auto& entry : m_Container)
        {
            const std::string component = LastComponent(hasExtension ? entry.first : WithoutExtension(entry.first));
            if (component == key)
            {
                key = entry.first;
                break;
            }
        }
    }
    return m_Container.equal_range(key);
}

void AssetBundle::AppendPreloadSlice(const AssetInfo& info, std::vector<int32_t>& out) const
{
    if (info.preloadIndex < 0 || info.preloadSize <= 0)
        return;
    // Both ends are clamped to the table: index 8 and size 5 over ten entries yield 8 and 9, and
    // an index past the end yields nothing.
    const size_t begin = std::min(size_t(info.preloadIndex), m_PreloadTable.size());
    const size_t end = std::min(begin + size_t(info.preloadSize), m_PreloadTable.size());
    for (size_t i = begin; i < end; ++i)
        out.push_back(m_PreloadTable[i].instanceID);
}

bool AssetBundle::GetPreloadData(int32_t instanceID, std::vector<int32_t>& out) const
{
    bool found = false;
    // The container is sorted by path, not by object, so this walks all of it. One object may be
    // listed under several paths, and the slices of all of them are appended, duplicates included.
    for (const auto& entry : m_Container)
    {
        if (entry.second.asset.instanceID != instanceID)
            continue;
        AppendPreloadSlice(entry.second, out);
        found = true;
    }
    return found;
}

namespace
{
// The download-cache item a stream wrote its files into, or "".
std::string CachedItemFolder(const LudraWebStream* stream)
{
    const FileStream* files = stream != nullptr ? stream->GetFileStream() : nullptr;
    if (files == nullptr ||
        (files->GetType() != FileStream::kCompressedDiskCache && files->GetType() != FileStream::kUncompressedDiskCache))
        return std::string();
    const std::vector<FileStream::Data> entries = files->GetEntries();
    if (entries.empty() || entries.front().path.size() <= entries.front().name.size())
        return std::string();
    const std::string& path = entries.front().path;
    // Cuts the file name and the separator before it: "/cache/item/CAB-1" with the name "CAB-1"
    // gives "/cache/item".
    return path.substr(0, path.size() - entries.front().name.size() - 1);
}
}  // namespace

void AssetBundle::SetWebStream(LudraWebStream* stream)
{
    if (stream != nullptr)
    {
        // The new stream is retained before the old one is released, so passing the stream already
        // held cannot drop its last reference.
        stream->Retain();
        // A loaded bundle's cached item is never freed to make room.
        const std::string folder = CachedItemFolder(stream);
        if (!folder.empty())
            GetCachingManager().GetCurrentCache().MarkInUse(folder);
    }
    if (m_WebStream != nullptr)
    {
        const std::string folder = CachedItemFolder(m_WebStream);
        if (!folder.empty())
            GetCachingManager().DidUnloadAssetBundle(folder);
        m_WebStream->Release();
    }
    m_WebStream = stream;
}

void AssetBundle::SetCachedItem(const std::string& folder, const std::vector<std::string>& names)
{
    // The folder doubles as the flag that a cached item is held: ThreadedCleanup gives the item
    // back only while it is not empty. The names are kept so that unloading can rebuild the paths
    // of the files without a stream.
    m_CachedFolder = folder;
    m_CachedNames = names;
    auto* lock = new CacheLockFile;
    lock->Open(folder + "/__lock");
    m_CachedLock = lock;
    GetCachingManager().GetCurrentCache().MarkInUse(folder);
}

// Runs from the destructor but may also be called earlier: it leaves the stream null and the
// folder empty, so a second call does nothing.
void AssetBundle::ThreadedCleanup()
{
    SetWebStream(nullptr);
    if (m_CachedFolder.empty())
        return;
    GetCachingManager().DidUnloadAssetBundle(m_CachedFolder);
    // m_CachedLock is a void pointer, so it must be cast back to its real type for the destructor
    // to run. The lock object goes before its file is removed.
    delete static_cast<CacheLockFile*>(m_CachedLock);
    m_CachedLock = nullptr;
    std::remove((m_CachedFolder + "/__lock").c_str());
    m_CachedFolder.clear();
    m_CachedNames.clear();
}

void GetAllSceneNamesFromAssetBundle(const AssetBundle& bundle, std::vector<std::string>& out)
{
    if (!bundle.m_IsStreamedSceneAssetBundle)
        return;
    // The key "assets/levels/arena.scene" gives "arena".
    for (const auto& entry : bundle.m_Container)
        out.push_back(WithoutExtension(LastComponent(entry.first)));
}

namespace
{
// A scene's preload list brings in what the bundles it names require.
void CollectLevelPreloadData(const std::vector<std::string>& bundleNames, std::vector<int32_t>& list)
{
    GetAssetBundleManager().CollectPreloadData(bundleNames, list, false);
}

// Levels by name are looked for in the loaded scene bundles first.
bool FindBundleScene(const std::string& name, std::string& scenePath)
{
    scenePath = GetAssetBundleManager().GetAssetBundleScenePath(name);
    return !scenePath.empty();
}

// A streamed level's complete files, published as its levels complete:
// serialized files open in the persistent manager under their names, others
// are mapped by name in the asset-bundle file system.
void PublishCompletedFiles(LudraWebStream& stream)
{
    const FileStream* files = stream.GetFileStream();
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (files == nullptr || persistent == nullptr ||
        (files->GetType() != FileStream::kCompressedMemory && files->GetType() != FileStream::kUncompressedMemory))
        return;
    // The persistent manager is locked first and the stream's entries second. Code that needs both
    // locks must keep this order, or two threads can block each other.
    persistent->Lock();
    {
        Mutex::AutoLock lock(files->GetEntryLock());
        for (const FileStream::Data& entry : files->GetEntriesLocked())
        {
            if (entry.path.empty())
                continue;
            if (IsSerializedFileAssetFilePath(entry.name))
            {
                // Publishing runs again as more levels complete, so files opened by an earlier
                // pass are skipped.
                if (!persistent->IsStreamLoaded(entry.name.c_str()))
                    persistent->LoadFileStream(entry.name.c_str(), entry.path.c_str(), 256, 0,
                                               int64_t(entry.end - entry.start));
            }
            else
                GetAssetBundleFileSystem().AddPath(entry.name.c_str(), entry.path.c_str());
        }
    }
    persistent->Unlock();
}

void InitializeAssetBundleClass()
{
    // Installs the function pointers through which the stream and level code reach bundles, so
    // that code needs no direct call into this one.
    LudraWebStream::SetPublishFunction(&PublishCompletedFiles);
    RegisterPlayerLoopStep(PlayerLoopPhase::kWebStreams, PlayerLoopStep::updateAllWebStreams,
                           &UpdateAllLudraWebStreams);
    SetLateBoundLevelFunction(&FindBundleScene);
    SetLevelPreloadCollector(&CollectLevelPreloadData);
}

void RegisterAssetBundleClassesWithContext(ClassRegistrationContext&)
{
    RegisterClass_AssetBundle();
}
}  // namespace

void RegisterClass_AssetBundle()
{
    RegisterInitializeClassCallback(ClassID_AssetBundle, &AssetBundle::RegisterClass, &InitializeAssetBundleClass,
                                    nullptr, nullptr);
}

void RegisterAssetBundleClasses()
{
    RegisterModuleClassRegistration(&RegisterAssetBundleClassesWithContext);
}

const ObjectTransferRedirects<AssetBundle> AssetBundle::kTransferRedirects;
