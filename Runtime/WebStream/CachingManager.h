// The download cache: extracted web streams kept on disk between runs. A
// cache is a folder of items, each a folder named by the SHA-1 of its URL's
// last component (query cut) and version, holding the item's files and an
// "__info" file (format marker, time of last use, file names). The caching
// manager owns the current cache ("Shared"), the temporary folder ("Temp")
// and the rules: items idle for 150 days are deleted when the index is read
// (on the "ReadCacheIndex" thread), and space is freed least recently used
// first, never from an item in use.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Hash128.h"

// 40 lower-case hexadecimal digits of the SHA-1 of the bytes.
std::string GenerateHash(const void* bytes, size_t length);

// An open "__lock" file held (flock) while an item is written or read.
class CacheLockFile
{
public:
    CacheLockFile() = default;
    ~CacheLockFile() { Close(); }
    CacheLockFile(const CacheLockFile&) = delete;
    CacheLockFile& operator=(const CacheLockFile&) = delete;
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_Descriptor >= 0; }

private:
    int m_Descriptor = -1;
};

class Cache
{
public:
    struct CachedFile
    {
        std::string path;
        uint32_t size = 0;
        int32_t version = 0;
        int32_t timeStamp = 0;
    };
    static constexpr int32_t kExpirationDelay = 12960000;  // 150 days

    Cache(const std::string& root, const std::string& name, uint64_t maximumBytes);
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    static std::string URLToPath(const std::string& url, const Hash128& versionHash);

    // Starts the index thread; the cache is ready once it has read every item.
    void ReadCacheIndex();
    bool IsReady() const { return m_Ready.load(); }
    void WaitUntilReady();

    // root/name/folderName; with create the folders are made (empty text on
    // failure); the empty name without create is the cache's own folder.
    std::string GetFolder(const std::string& folderName, bool create) const;
    void AddToCache(const std::string& folder, uint32_t size);
    void UpdateTimestamp(const std::string& folder, int32_t time);
    // Frees the least recently used items until bytes fit; false when they
    // do not. Items whose "__lock" is held or that are in use stay.
    bool FreeSpace(uint64_t bytes);
    void MarkInUse(const std::string& folder);
    void DidUnload(const std::string& folder);
    bool WriteCacheInfoFile(bool updateExpiration);

    uint64_t GetUsedBytes();
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    int32_t GetExpirationTime();
    std::vector<CachedFile> GetEntries();

private:
    static void* IndexThread(void* self);
    void ReadCacheIndexThreaded();
    void InsertEntry(const CachedFile& file);
    uint64_t AvailableBytesLocked() const;

    std::string m_Root;
    std::string m_Name;
    Thread m_Thread;
    Mutex m_Mutex;
    int32_t m_ExpirationTime = 0x7fffffff;
    uint64_t m_UsedBytes = 0;
    uint64_t m_MaximumBytes;
    // Oldest first; equal times keep insertion order.
    std::multimap<int32_t, CachedFile> m_Entries;
    std::set<std::string> m_InUse;
    std::atomic<bool> m_Ready{false};
};

class CachingManager
{
public:
    static constexpr const char* kSharedCacheName = "Shared";
    static constexpr const char* kTempFolderName = "Temp";

    explicit CachingManager(const std::string& root);
    ~CachingManager();

    Cache& GetCurrentCache() { return *m_Current; }
    void Reset();
    void SetCurrentCache(const std::string& name, uint64_t maximumBytes);
    void Dispose();

    const std::string& GetRoot() const { return m_Root; }
    // A new folder below "Temp"; empty text when it cannot be made.
    std::string GetTempFolder();
    void ClearTempFolder();
    bool MoveTempFolder(const std::string& from, const std::string& to);
    void DidUnloadAssetBundle(const std::string& folder);

    // Item information files. The names read stay inside their folder: a
    // name that would leave it makes the file invalid. The count never sizes
    // anything; at least one name and at least count names must be read.
    static bool ReadInfoFile(const std::string& folder, int32_t* time, std::vector<std::string>* names);
    // Bytes written, 0 on failure.
    static size_t WriteInfoFile(const std::string& folder, const std::vector<std::string>& names, int32_t time);
    static int32_t GenerateTimeStamp();

private:
    std::string m_Root;
    Cache* m_Current = nullptr;
};

// Under the application's library folder: "LudraCache". Made on first use.
CachingManager& GetCachingManager();
