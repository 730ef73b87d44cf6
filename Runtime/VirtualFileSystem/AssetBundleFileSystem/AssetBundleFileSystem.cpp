/*
 * Maps virtual bundle paths to real ones in a hash map and steps in once, when a file entry is
 * built: the entry's path is rewritten and another handler takes it over. Paths without a mapping
 * go to the archive delegate if there is one, otherwise to the local handler. The redirector
 * mounts itself with the first mapping and unmounts when neither mappings nor a delegate remain.
 * One mutex per instance guards the map, the delegate and the mounted flag, while a second one
 * guards creation and cleanup of the shared instance.
 */
#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

#include <cstring>
#include <new>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"

namespace
{
AssetBundleFileSystem* gAssetBundleFileSystem = nullptr;

// A function-local static is built on the first call, so the lock is usable whatever order the
// static objects of the program start in.
Mutex& CreationMutex()
{
    static Mutex mutex;
    return mutex;
}

// Pairs with malloc_internal plus placement new under kMemFile, so a delegate allocated in another
// way must not reach it.
void DeleteArchiveFileSystem(ArchiveFileSystem* archive)
{
    if (archive == nullptr)
        return;
    archive->~ArchiveFileSystem();
    free_alloc_internal(archive, kMemFile);
}

void CleanupAssetBundleFileSystem()
{
    Mutex::AutoLock lock(CreationMutex());
    if (gAssetBundleFileSystem == nullptr)
        return;
    gAssetBundleFileSystem->~AssetBundleFileSystem();
    free_alloc_internal(gAssetBundleFileSystem, kMemFile);
    // Reset so that a later GetAssetBundleFileSystem builds a new instance instead of returning
    // freed memory.
    gAssetBundleFileSystem = nullptr;
}

// No initialize function is passed, because the instance is built on first use.
RegisterRuntimeInitializeAndCleanup sRegisterAssetBundleFileSystem(nullptr, CleanupAssetBundleFileSystem, 0);

// The dense map marks its unused and its erased buckets with these two keys, so a real entry must
// not carry either.
const char* const kEmptyPathKey = "";
const char* const kDeletedPathKey = "<>";

// The map's two reserved keys can be neither stored nor looked up.
bool IsMappableKey(const LudraStr& key)
{
    return key != kEmptyPathKey && key != kDeletedPathKey;
}

// A bundle's file name as a relative path inside the bundle: separators
// unified, empty and "." components dropped. Empty when the name is absolute
// or has a ".." component (it could leave the bundle's folder).
LudraStr CleanBundleFileName(const char* name)
{
    LudraStr text(name);
    // Separators come first so that "..\x" is seen as a ".." component below. As an example,
    // "sub\.//ok.bin" ends up as "sub/ok.bin".
    ConvertSeparatorsToLudra(text);
    if (text.empty() || text[0] == '/')
        return LudraStr();
    LudraStr clean;
    for (const LudraStr& component : FindSeparatedPathComponents(text.c_str(), text.size(), '/'))
    {
        if (component == ".")
            continue;
        // Refused wherever it stands, even in "a/../b", which would stay inside.
        if (component == "..")
            return LudraStr();
        if (!clean.empty())
            clean += '/';
        clean += component;
    }
    return clean;
}
}

AssetBundleFileSystem& GetAssetBundleFileSystem()
{
    Mutex::AutoLock lock(CreationMutex());
    if (gAssetBundleFileSystem == nullptr)
    {
        void* memory = malloc_internal(sizeof(AssetBundleFileSystem), alignof(AssetBundleFileSystem), kMemFile, 0, "",
                                       __LINE__);
        gAssetBundleFileSystem = new (memory) AssetBundleFileSystem(kAssetBundleFileSystemRoot);
    }
    return *gAssetBundleFileSystem;
}

AssetBundleFileSystem::AssetBundleFileSystem(const char* root) : m_Root(root)
{
    // Both keys must be set before the map is used: the empty key before any insert, the deleted
    // key before any erase.
    m_Paths.set_empty_key(LudraStr(kEmptyPathKey));
    m_Paths.set_deleted_key(LudraStr(kDeletedPathKey));
}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // Unmounting comes first so that the file system keeps no pointer to a destroyed handler. The
    // file system itself may already be gone at shutdown.
    if (m_Mounted && GetFileSystemPtr() != nullptr)
        GetFileSystem().UnmountHandler(this);
    DeleteArchiveFileSystem(m_ArchiveFileSystem);
}

void AssetBundleFileSystem::AddPath(const char* virtualPath, const char* realPath)
{
    const LudraStr key = GetRelativeFileSystemPath(virtualPath);
    if (!IsMappableKey(key))
        return;
    // Held over mounting and inserting together, so that no other thread finds the map still empty
    // and unmounts in between. MountToGlobalFileSystem locks the same mutex again, which relies on
    // Mutex being recursive.
    Mutex::AutoLock lock(m_Mutex);
    MountToGlobalFileSystem();
    m_Paths[key] = LudraStr(realPath);
}

bool AssetBundleFileSystem::AddBundleFile(const char* virtualPrefix, const char* bundleFolder, const char* fileName)
{
    const LudraStr name = CleanBundleFileName(fileName);
    if (name.empty() || name == kDeletedPathKey)
    {
        ErrorString(Format("Asset bundle file name '%.256s' is refused: it must be a relative path inside the bundle",
                           fileName)
                        .c_str());
        return false;
    }
    // Plain concatenation: the prefix must bring its own trailing slash, as in "archive:/b/" +
    // "sub/ok.bin".
    const LudraStr virtualPath = LudraStr(virtualPrefix) + name;
    const LudraStr realPath = AppendPathName(bundleFolder, name);
    AddPath(virtualPath.c_str(), realPath.c_str());
    return true;
}

void AssetBundleFileSystem::RemovePath(const char* virtualPath)
{
    const LudraStr key = GetRelativeFileSystemPath(virtualPath);
    Mutex::AutoLock lock(m_Mutex);
    if (IsMappableKey(key))
        m_Paths.erase(key);
    // Runs even for an unknown key; the redirector stays mounted as long as other mappings remain.
    TryUnmountLocked();
}

// Detaches the storage without deleting it. The delegate goes with its last archive, so entries it
// serves must be destroyed before that call.
void AssetBundleFileSystem::RemoveArchive(ArchiveFileSystemStorage* storage)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_ArchiveFileSystem != nullptr)
    {
        m_ArchiveFileSystem->UnmountArchive(storage);
        if (!m_ArchiveFileSystem->HasMountedArchives())
        {
            DeleteArchiveFileSystem(m_ArchiveFileSystem);
            m_ArchiveFileSystem = nullptr;
        }
    }
    TryUnmountLocked();
}

void AssetBundleFileSystem::MountToGlobalFileSystem()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Mounted)
        return;
    GetFileSystem().MountHandler(this);
    m_Mounted = true;
}

void AssetBundleFileSystem::TryUnmountFromGlobalFileSystem()
{
    Mutex::AutoLock lock(m_Mutex);
    TryUnmountLocked();
}

// The caller holds m_Mutex. An idle delegate is dropped first, since its mere presence would keep
// the redirector mounted.
void AssetBundleFileSystem::TryUnmountLocked()
{
    if (m_ArchiveFileSystem != nullptr && !m_ArchiveFileSystem->HasMountedArchives())
    {
        DeleteArchiveFileSystem(m_ArchiveFileSystem);
        m_ArchiveFileSystem = nullptr;
    }
    if (m_Mounted && m_Paths.empty() && m_ArchiveFileSystem == nullptr)
    {
        if (GetFileSystemPtr() != nullptr)
            GetFileSystem().UnmountHandler(this);
        m_Mounted = false;
    }
}

bool AssetBundleFileSystem::IsMountedToGlobalFileSystem() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Mounted;
}

LudraStr AssetBundleFileSystem::GetRelativeFileSystemPath(const char* path) const
{
    const char* rest = SkipPathPrefix(path, m_Root.c_str(), m_Root.size(), true);
    while (*rest == '/')
        ++rest;
    return LudraStr(rest);
}

LudraStr AssetBundleFileSystem::FindRealPath(const char* virtualPath) const
{
    const LudraStr key = GetRelativeFileSystemPath(virtualPath);
    if (!IsMappableKey(key))
        return LudraStr();
    Mutex::AutoLock lock(m_Mutex);
    auto it = m_Paths.find(key);
    // Returned by value, because another thread may change the map once the lock is released.
    return it != m_Paths.end() ? it->second : LudraStr();
}

bool AssetBundleFileSystem::CanHandle(const char* path) const
{
    return BeginsWith(path, m_Root);
}

LudraStr AssetBundleFileSystem::ToAbsolute(const char* path) const
{
    if (BeginsWith(path, m_Root))
        return LudraStr(path);
    return AppendPathName(m_Root, path);
}

bool AssetBundleFileSystem::IsAbsoluteFilePath(const char* path) const
{
    return BeginsWith(path, m_Root);
}

void AssetBundleFileSystem::InitializeFileEntry(FileEntryData& entry)
{
    const LudraStr real = FindRealPath(entry.path);
    FileSystem& fileSystem = GetFileSystem();
    if (real.empty())
    {
        // Unmapped: an archive delegate serves its nodes; the local handler
        // does not find the virtual path. Held locked so that the delegate
        // is not deleted under the call.
        Mutex::AutoLock lock(m_Mutex);
        if (m_ArchiveFileSystem != nullptr)
            m_ArchiveFileSystem->InitializeFileEntry(entry);
        else
            fileSystem.LocalFileSystem().InitializeFileEntry(entry);
        return;
    }
    // On failure the entry is left with neither handler nor accessor, so it does not fall back to
    // the virtual path.
    if (!entry.SetPath(real.c_str(), real.size()))
    {
        ErrorString(Format("Real path of an asset bundle file is too long: %.64s...", real.c_str()).c_str());
        entry.handler = nullptr;
        entry.accessor = nullptr;
        return;
    }
    // Looked up with the rewritten path, so the real file may belong to any mounted handler and
    // not just the local one.
    FileSystemHandler* handler = fileSystem.GetHandlerForPath(entry.path);
    // A mapping onto another virtual bundle path is not followed: chains of
    // redirects could loop.
    if (handler == this)
        handler = &fileSystem.LocalFileSystem();
    handler->InitializeFileEntry(entry);
}

void AssetBundleFileSystem::DestroyFileEntry(FileEntryData&)
{
}

const char* AssetBundleFileSystem::Name() const
{
    return "ArchiveRedirect";
}

// The previous delegate is destroyed here, and the new one must come from malloc_internal under
// kMemFile.
void AssetBundleFileSystem::SetArchiveFileSystem(ArchiveFileSystem* archive)
{
    Mutex::AutoLock lock(m_Mutex);
    DeleteArchiveFileSystem(m_ArchiveFileSystem);
    m_ArchiveFileSystem = archive;
}
