// One web stream consumed while it downloads. The download hands over its
// runs of bytes; they are cut into 128 KiB buffers, and the stream's own
// "WebStreamDecompression" thread decodes the full ones (the last one after
// the download ends) through a file stream that publishes the contained files.
// Once per frame the main thread updates the progress of every live stream,
// which are all listed in one registry.
//
// Invariants: at most kMaxBuffersInFlight buffers are held per stream, so a
// fast download is throttled to the speed of decoding; the registry lock
// guards the registry, reference counts and the destruction of streams; the
// stream's mutex guards its pending buffers; flags are atomics written by one
// side and polled by the other. Lock order: registry, then the persistent
// manager, then the file stream's entry lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Hash128.h"

class FileStream;

class LudraWebStream
{
public:
    static constexpr size_t kBufferSize = 0x20000;
    static constexpr int kMaxBuffersInFlight = 9;
    static constexpr int kMaxPooledBuffers = 4;
    static constexpr double kPollSeconds = 0.05;

    // An empty cache URL keeps the files in memory; a stream with one writes
    // them into the download cache's item of (cacheURL, versionHash), or, when
    // the cache cannot take it, into memory after all.
    LudraWebStream(const std::string& cacheURL, const Hash128& versionHash, uint32_t expectedCRC);
    LudraWebStream(const LudraWebStream&) = delete;
    LudraWebStream& operator=(const LudraWebStream&) = delete;

    void Retain();
    // The release that brings the count to zero destroys the stream.
    void Release();

    // The download's runs of bytes, in order; complete on the last call. May
    // sleep while kMaxBuffersInFlight buffers are held (a feeder that must not
    // wait checks CanAcceptData first); stops feeding once the stream failed.
    void FeedDownloadData(const void* bytes, size_t length, bool downloadComplete);
    // False while the stream holds as many buffers as it may: a transfer
    // pauses instead of waiting.
    bool CanAcceptData() const { return m_BuffersInFlight.load() < kMaxBuffersInFlight; }

    bool IsFinished() const;
    // Decompression thread's choice; read once the first buffer was decoded.
    bool HasCacheURL() const { return m_WritesCache.load(); }
    bool IsReady() const { return m_Ready.load(); }
    bool IsFailed() const { return m_Failed.load(); }
    bool IsDecompressionFinished() const { return m_DecompressionFinished.load(); }
    bool IsHeaderConsumed() const;
    std::string GetError() const;
    int GetLevelsComplete() const { return m_LevelsComplete.load(); }
    int GetBuffersInFlight() const { return m_BuffersInFlight.load(); }
    // Buffers the thread has decoded so far.
    int GetBuffersDecompressed() const { return m_BuffersDecompressed.load(); }
    // The header's complete file size once the header is read, else 0.
    uint32_t GetCompleteFileSize() const;
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID.load(); }
    void SetAssetBundleInstanceID(int32_t instanceID) { m_AssetBundleInstanceID.store(instanceID); }
    void SetPublishCompletedFiles(bool publish) { m_PublishCompletedFiles.store(publish); }
    void SetThreadPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }

    // Null until the first payload buffer was decoded.
    FileStream* GetFileStream() const { return m_FileStream.load(std::memory_order_acquire); }

    // Joins the decompression thread, then updates the progress once.
    void WaitForThreadDecompression();
    // Main thread, under the registry lock.
    void UpdateProgress();

    // Publishes a memory stream's complete files to the engine's loaders;
    // installed by the asset-bundle layer.
    using PublishFunction = void (*)(LudraWebStream& stream);
    static void SetPublishFunction(PublishFunction function);

private:
    struct PendingBuffer
    {
        uint8_t* bytes;
        size_t fill;
    };

    ~LudraWebStream();
    static void* DecompressionThread(void* self);
    void RunDecompression();
    bool DecompressBuffer(const PendingBuffer& buffer);
    void FinishDecompression();
    FileStream* FallBackToMemory();
    bool CheckCompleteStream();
    uint8_t* AcquireBuffer();
    void ReturnBuffer(uint8_t* bytes);
    void Fail(const std::string& error);
    void Unlink();

    friend void UpdateAllLudraWebStreams();
    friend void StopAllLudraWebStreams();
    friend int GetLiveLudraWebStreamCount();
    friend int GetUnfinishedLudraWebStreamCount();

    LudraWebStream* m_Previous = nullptr;  // registry links
    LudraWebStream* m_Next = nullptr;
    bool m_Linked = false;
    int32_t m_RefCount = 0;

    std::atomic<int> m_BuffersInFlight{0};
    std::atomic<int> m_BuffersDecompressed{0};
    std::string m_CacheURL;  // decompression thread only, after construction
    std::atomic<bool> m_WritesCache{false};
    // A disk-cache stream's first buffer, kept until a second one arrives: a
    // download of one buffer is decoded only when it finishes, and a cache
    // that refuses it then still leaves the memory kind to fall back to.
    std::vector<uint8_t> m_FirstBuffer;
    Hash128 m_VersionHash;
    std::atomic<int> m_LevelsComplete{0};
    std::atomic<int32_t> m_AssetBundleInstanceID{0};
    uint32_t m_ExpectedCRC;

    std::atomic<bool> m_PublishCompletedFiles{false};
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_DownloadComplete{false};
    std::atomic<bool> m_DecompressionFinished{false};
    std::atomic<bool> m_Failed{false};
    std::string m_Error;  // under m_Mutex

    Thread m_Thread;
    std::atomic<FileStream*> m_FileStream{nullptr};
    std::vector<PendingBuffer> m_Pending;
    mutable Mutex m_Mutex;
};

// The player loop's per-frame update of every registered stream. It first
// runs the installed download pump, so that transfers advance between frames
// on the main thread.
void UpdateAllLudraWebStreams();
void SetDownloadPump(void (*pump)());
// Shut-down: stops every registered stream's thread and empties the registry.
void StopAllLudraWebStreams();
// Streams still in the registry (for tests and diagnostics).
int GetLiveLudraWebStreamCount();
// Those of them not finished yet: still downloading or decoding.
int GetUnfinishedLudraWebStreamCount();
// Free buffers in the process-wide pool.
int GetPooledDownloadBufferCount();
