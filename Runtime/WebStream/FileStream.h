// A web stream's payload turned into files as it arrives: the reader decodes
// it, and every contained file is published as soon as its last byte is
// decoded: in the engine's in-memory file system (under "mem:/"), where the
// files live exactly as long as the file stream, or, for a cache URL, in a
// temporary folder that the finished stream moves into the download cache.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/WebStream/WebStreamReader.h"

class FileStream
{
public:
    // Type codes the readers of a stream test: the memory kinds keep their
    // files in memory, the disk-cache kinds write into the download cache.
    enum Type
    {
        kUnknownType = -1,
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3,
    };

    // One contained file; the path is empty until the file is complete.
    struct Data
    {
        std::string name;
        std::string path;
        uint32_t start = 0;
        uint32_t end = 0;
    };

    explicit FileStream(uint32_t expectedCRC, uint32_t payloadLimit = WebStreamReader::kDefaultPayloadLimit);
    // The disk-cache kinds: the item of (cacheURL, versionHash).
    FileStream(const std::string& cacheURL, const Hash128& versionHash, uint32_t expectedCRC);
    bool IsDiskCache() const { return !m_CacheURL.empty(); }
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Decompression thread only. Both are ignored once aborted or failed.
    void Feed(const uint8_t* bytes, size_t length);
    void Finish();
    void Abort();

    // Any thread.
    int GetType() const { return m_Type.load(std::memory_order_acquire); }
    bool IsHeaderConsumed() const { return m_HeaderConsumed.load(std::memory_order_acquire); }
    uint32_t GetTotalSize() const { return m_Total.load(std::memory_order_acquire); }
    uint64_t GetProcessedBytes() const { return m_Processed.load(std::memory_order_acquire); }
    bool HasError() const { return m_HasError.load(std::memory_order_acquire); }
    std::string GetError() const;
    // The header, valid once IsHeaderConsumed; it never changes afterwards.
    const LudraWebStreamHeader& GetHeader() const { return m_Reader.GetHeader(); }
    std::vector<Data> GetEntries() const;
    std::string GetOutputFolder() const;
    // Held while the entries change; readers walking them take it too.
    Mutex& GetEntryLock() const { return m_EntryLock; }
    const std::vector<Data>& GetEntriesLocked() const { return m_Entries; }

private:
    void AfterFeed();
    bool CreateOutputDirectory();
    void PublishCompleteEntries();
    void SetError(const std::string& error);
    void RemoveFiles();
    bool PrepareCacheFolder();
    bool MoveFilesToCachePath();

    WebStreamReader m_Reader;
    std::vector<Data> m_Entries;
    std::string m_Folder;
    std::string m_CacheURL;
    Hash128 m_VersionHash;
    std::string m_CacheFolder;  // the item's final folder
    void* m_LockFile = nullptr;  // CacheLockFile, held while writing
    uint64_t m_BytesWritten = 0;
    std::string m_Error;
    mutable Mutex m_EntryLock;
    std::atomic<uint64_t> m_Processed{0};
    std::atomic<uint32_t> m_Total{0};
    std::atomic<int> m_Type{kUnknownType};
    std::atomic<bool> m_HeaderConsumed{false};
    std::atomic<bool> m_HasError{false};
    bool m_Aborted = false;
    bool m_DirectoryPublished = false;
};

// The folder for a stream's files below root: the first entry's last path
// component when it names a bundle ("CAB-", "BuildPlayer-",
// "CustomAssetBundle-") and is free, else the first free
// "LudraWebStream-<n>" (n from 1 to 9999). Empty when none can be made.
std::string CreateTempOutputDirectory(const std::string& root, const std::string& firstEntryName);
