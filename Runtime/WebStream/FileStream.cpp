/*
 * Turns the decoded payload of a web stream into separate files, in memory or, when a cache URL
 * was given, in a temporary folder bound for the download cache. Feed and Finish hand bytes to the
 * reader and then run AfterFeed, which publishes the header state, creates the output folder once
 * and writes each entry whose bytes are complete. Finish also moves a cached item into place. The
 * decompression thread does this work, while other threads follow it through atomics and the entry
 * lock. After an error, later calls to Feed and Finish return at once.
 */
#include "Runtime/WebStream/FileStream.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Runtime/Literals/LudraWebstreamLiterals.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

namespace
{
constexpr const char* kCustomBundlePrefix = "CustomAssetBundle-";
constexpr int kMaxNumberedFolders = 9999;

bool PathIsFree(const std::string& path)
{
    FileSystemEntry entry(path.c_str());
    return !entry.Exists();
}

// A path that exists already counts as a failure, so a stream does not take over another stream's
// folder and later delete it in RemoveFiles.
bool MakeFolder(const std::string& path)
{
    return PathIsFree(path) && GetFileSystem().CreatePath(path.c_str());
}
}  // namespace

std::string CreateTempOutputDirectory(const std::string& root, const std::string& firstEntryName)
{
    if (!firstEntryName.empty())
    {
        const LudraStr component = GetLastPathNameComponent(firstEntryName);
        const char* text = component.c_str();
        // The prefix may stand anywhere in the component, not just at its start.
        if (std::strstr(text, LudraLiterals::kBundleMainFilePrefix) != nullptr ||
            std::strstr(text, LudraLiterals::kSceneFilePrefix) != nullptr ||
            std::strstr(text, kCustomBundlePrefix) != nullptr)
        {
            // Plain concatenation, so root must end in a separator: "mem:/" and
            // "CustomAssetBundle-7" give "mem:/CustomAssetBundle-7". If that path is taken, the
            // numbered names below are tried, starting with "LudraWebStream-1".
            const std::string candidate = root + text;
            if (MakeFolder(candidate))
                return candidate;
        }
    }
    for (int number = 1; number <= kMaxNumberedFolders; ++number)
    {
        const std::string candidate = AppendPathName(root, "LudraWebStream-" + std::to_string(number)).c_str();
        if (MakeFolder(candidate))
            return candidate;
    }
    return std::string();
}

FileStream::FileStream(uint32_t expectedCRC, uint32_t payloadLimit) : m_Reader(expectedCRC, payloadLimit) {}

// An empty cacheURL makes IsDiskCache false, and the object then behaves as a memory stream.
FileStream::FileStream(const std::string& cacheURL, const Hash128& versionHash, uint32_t expectedCRC)
    : m_Reader(expectedCRC), m_CacheURL(cacheURL), m_VersionHash(versionHash)
{
}

FileStream::~FileStream()
{
    // Members are destroyed after this body, so the reader and its bytes still exist while the
    // files are removed.
    RemoveFiles();
    delete static_cast<CacheLockFile*>(m_LockFile);
}

void FileStream::RemoveFiles()
{
    // The lock file lies inside the temporary folder, so the lock object goes before the folder is
    // deleted.
    if (IsDiskCache())
    {
        // A finished stream has moved its folder into the cache already.
        delete static_cast<CacheLockFile*>(m_LockFile);
        m_LockFile = nullptr;
        std::error_code error;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, error);
        return;
    }
    // An empty folder name means that no output was created, and without a file system there is
    // nothing to delete from.
    if (m_Folder.empty() || GetFileSystemPtr() == nullptr)
        return;
    // Files first, then the folder: the files borrow the reader's bytes.
    Mutex::AutoLock lock(m_EntryLock);
    for (Data& entry : m_Entries)
    {
        if (!entry.path.empty())
            GetFileSystem().Delete(entry.path.c_str(), false);
        entry.path.clear();
    }
    GetFileSystem().Delete(m_Folder.c_str(), true);
    m_Folder.clear();
}

// The text is stored before the flag is released, so a thread that sees HasError finds a message
// in GetError. A later error replaces the text.
void FileStream::SetError(const std::string& error)
{
    Mutex::AutoLock lock(m_EntryLock);
    m_Error = error;
    m_HasError.store(true, std::memory_order_release);
}

std::string FileStream::GetError() const
{
    Mutex::AutoLock lock(m_EntryLock);
    return m_Error;
}

// Returns a copy, which the caller can walk without the lock. Paths that were empty at the time
// stay empty in it, so progress needs a new call.
std::vector<FileStream::Data> FileStream::GetEntries() const
{
    Mutex::AutoLock lock(m_EntryLock);
    return m_Entries;
}

std::string FileStream::GetOutputFolder() const
{
    Mutex::AutoLock lock(m_EntryLock);
    return m_Folder;
}

void FileStream::Feed(const uint8_t* bytes, size_t length)
{
    if (m_Aborted || HasError())
        return;
    m_Reader.Feed(bytes, length);
    AfterFeed();
}

void FileStream::Finish()
{
    if (m_Aborted || HasError())
        return;
    // The order matters: the reader ends first, AfterFeed then publishes the last entries, and the
    // cache move needs all of them on disk. A failed move is reported through HasError, as there
    // is no return value.
    m_Reader.Finish();
    AfterFeed();
    if (IsDiskCache() && !HasError() && !MoveFilesToCachePath())
        return;
}

// Needs the reader's total size, so it runs once the directory is parsed. m_Folder is set last:
// after a failure it is still empty.
bool FileStream::PrepareCacheFolder()
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    m_CacheFolder = cache.GetFolder(Cache::URLToPath(m_CacheURL, m_VersionHash), false);
    std::error_code error;
    if (std::filesystem::exists(m_CacheFolder, error))
    {
        std::filesystem::remove_all(m_CacheFolder, error);
        // A removal can fail in part, so the folder's existence is tested again besides the error
        // code.
        if (error || std::filesystem::exists(m_CacheFolder, error))
        {
            SetError("Couldn't remove existing cached file.");
            return false;
        }
    }
    const std::string folder = GetCachingManager().GetTempFolder();
    const uint64_t used = cache.GetUsedBytes();
    // The comparison keeps the unsigned subtraction from wrapping: a maximum of 100 with 120 used
    // gives 0, not a huge number.
    const uint64_t room = cache.GetMaximumBytes() > used ? cache.GetMaximumBytes() - used : 0;
    if (room < m_Reader.GetTotalSize() && !cache.FreeSpace(m_Reader.GetTotalSize()))
    {
        SetError("Not enough space in cache to write file.");
        return false;
    }
    if (folder.empty())
    {
        SetError("Couldn't create cache directory!");
        return false;
    }
    auto* lock = new CacheLockFile;
    lock->Open(folder + "/__lock");
    m_LockFile = lock;
    Mutex::AutoLock entryLock(m_EntryLock);
    m_Folder = folder;
    return true;
}

bool FileStream::MoveFilesToCachePath()
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.GetFolder(std::string(), true);
    std::vector<std::string> names;
    for (const Data& entry : GetEntries())
        names.push_back(entry.name);
    // The info file is written while the folder is still the temporary one, so the item arrives in
    // the cache with its files and header together.
    const size_t infoBytes = CachingManager::WriteInfoFile(m_Folder, names, CachingManager::GenerateTimeStamp());
    if (infoBytes == 0)
    {
        SetError("Couldn't write cache header file.");
        return false;
    }
    m_BytesWritten += infoBytes;
    // The lock is dropped and its file removed before the move, so that neither travels into the
    // cached item.
    delete static_cast<CacheLockFile*>(m_LockFile);
    m_LockFile = nullptr;
    std::error_code error;
    std::filesystem::remove(m_Folder + "/__lock", error);
    if (!GetCachingManager().MoveTempFolder(m_Folder, m_CacheFolder))
    {
        SetError("Couldn't move cache data into place.");
        return false;
    }
    printf_console("%s cached to %s\n", URLForMessages(m_CacheURL).c_str(), m_CacheFolder.c_str());
    cache.AddToCache(m_CacheFolder, uint32_t(m_BytesWritten));
    // Clearing the folder leaves RemoveFiles nothing to delete. The paths change under the same
    // lock, so GetEntries returns the temporary paths or the final ones, not a mix.
    Mutex::AutoLock lock(m_EntryLock);
    m_Folder.clear();
    for (Data& entry : m_Entries)
        entry.path = m_CacheFolder + "/" + entry.name;
    return true;
}

// Just stops further input; the files stay until the destructor removes them.
void FileStream::Abort()
{
    m_Aborted = true;
}

void FileStream::AfterFeed()
{
    if (m_Reader.IsHeaderConsumed() && !IsHeaderConsumed())
    {
        const bool compressed = m_Reader.GetHeader().compressed;
        // The type is stored before the header flag, so a thread that sees IsHeaderConsumed also
        // reads a known type.
        m_Type.store(IsDiskCache() ? (compressed ? kCompressedDiskCache : kUncompressedDiskCache)
                                   : (compressed ? kCompressedMemory : kUncompressedMemory),
                     std::memory_order_release);
        m_HeaderConsumed.store(true, std::memory_order_release);
    }
    m_Total.store(m_Reader.GetTotalSize(), std::memory_order_release);
    if (m_Reader.IsFailed())
    {
        SetError(m_Reader.GetError());
        return;
    }
    if (m_Reader.IsDirectoryParsed())
    {
        // Tried until it succeeds once. A failure has set the error, which keeps Feed from coming
        // back here.
        if (!m_DirectoryPublished && !CreateOutputDirectory())
            return;
        PublishCompleteEntries();
    }
    // Stored after publishing, so a thread that reads this count finds the paths of the entries it
    // covers already set.
    m_Processed.store(m_Reader.GetProcessedBytes(), std::memory_order_release);
}

// Fills m_Entries in the reader's order, with empty paths, so index i here matches
// GetEntryBytes(i) in PublishCompleteEntries.
bool FileStream::CreateOutputDirectory()
{
    if (IsDiskCache())
    {
        if (!PrepareCacheFolder())
            return false;
        Mutex::AutoLock lock(m_EntryLock);
        m_Entries.clear();
        for (const WebStreamEntry& entry : m_Reader.GetEntries())
            m_Entries.push_back(Data{entry.name, std::string(), entry.start, entry.end});
        m_DirectoryPublished = true;
        return true;
    }
    // The memory file system unmounts itself once its last file is deleted:
    // mount it again for every stream.
    FileSystem* files = GetFileSystemPtr();
    MemoryFileSystem* memory = files != nullptr ? files->MountMemoryFileSystem() : nullptr;
    const std::vector<WebStreamEntry>& entries = m_Reader.GetEntries();
    const std::string folder =
        memory == nullptr ? std::string()
                          : CreateTempOutputDirectory(kMemoryFileSystemMountPoint,
                                                      entries.empty() ? std::string() : entries.front().name);
    if (folder.empty())
    {
        SetError("Couldn't create cache directory!");
        return false;
    }
    Mutex::AutoLock lock(m_EntryLock);
    m_Folder = folder;
    m_Entries.clear();
    m_Entries.reserve(entries.size());
    for (const WebStreamEntry& entry : entries)
        m_Entries.push_back(Data{entry.name, std::string(), entry.start, entry.end});
    m_DirectoryPublished = true;
    return true;
}

// Goes through the entries in order, skips those that have a path and stops at the first whose
// bytes are incomplete. With entries at 0-100 and 100-250 and 180 bytes decoded, the first is
// published and the second waits for a later call.
void FileStream::PublishCompleteEntries()
{
    if (IsDiskCache())
    {
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            if (!m_Entries[i].path.empty())
                continue;
            const uint8_t* bytes = m_Reader.GetEntryBytes(i);
            if (bytes == nullptr)
                break;
            const std::string path = m_Folder + "/" + m_Entries[i].name;
            std::error_code error;
            // An entry's name may contain folders, which must exist before the file can be opened.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            if (!out)
            {
                SetError("Couldn't open the cache file!");
                return;
            }
            const size_t size = m_Entries[i].end - m_Entries[i].start;
            out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
            if (!out)
            {
                SetError("Couldn't write to the cache file!");
                return;
            }
            m_BytesWritten += size;
            // The entries are changed on this thread alone while the stream is fed, so the loop
            // reads them unlocked and takes the lock just to set the path, after the file is
            // written.
            Mutex::AutoLock lock(m_EntryLock);
            m_Entries[i].path = path;
        }
        return;
    }
    MemoryFileSystem* memory = GetFileSystem().GetMemoryFileSystem();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (!m_Entries[i].path.empty())
            continue;
        const uint8_t* bytes = m_Reader.GetEntryBytes(i);
        if (bytes == nullptr)
            break;  // entries ascend: none behind this one is complete either
        // Set as the entry's path only after the file exists, since a non-empty path marks the
        // entry as complete.
        const std::string path = AppendPathName(m_Folder, m_Entries[i].name).c_str();
        const LudraStr parent = DeleteLastPathNameComponent(path);
        // The file borrows the payload's bytes, which never move.
        if (!GetFileSystem().CreatePath(parent.c_str()) ||
            memory == nullptr ||
            !memory->CreateFileFromData(path.c_str(), const_cast<uint8_t*>(bytes),
                                        m_Entries[i].end - m_Entries[i].start, false))
        {
            SetError("Couldn't create cache file in memory!");
            return;
        }
        Mutex::AutoLock lock(m_EntryLock);
        m_Entries[i].path = path;
    }
}
