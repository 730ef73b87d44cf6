/*
 * Runs a download through a decompression thread and reports how many of its levels are usable.
 * FeedDownloadData packs incoming bytes into fixed-size buffers, the thread takes them from the
 * queue and feeds them to a FileStream, and the per-frame update turns the decoded byte count into
 * completed levels and a ready state. Streams link themselves into a shared registry, whose mutex
 * also guards the reference counts, the links and the deletion of a FileStream. Buffers come from
 * a shared pool, and a limit on those in flight slows the feeder down when decoding lags.
 */
#include "Runtime/WebStream/LudraWebStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/WebStream/FileStream.h"

namespace
{
// Every live stream, linked through the streams themselves. Recursive, so the
// per-frame update may unlink a stream while holding it.
struct WebStreamRegistry
{
    Mutex mutex;
    LudraWebStream* head = nullptr;
};

// Free download buffers, at most LudraWebStream::kMaxPooledBuffers.
struct CacheDownloadBuffers
{
    Mutex mutex;
    std::vector<uint8_t*> free;
};

WebStreamRegistry* gWebStreamRegistry = nullptr;
CacheDownloadBuffers* gDownloadBuffers = nullptr;
Mutex gWebStreamServicesMutex;
std::atomic<LudraWebStream::PublishFunction> gWebStreamPublish{nullptr};
std::atomic<void (*)()> gDownloadPump{nullptr};

// Created on first use under the services mutex, so threads that race here get the same registry.
// The list itself is guarded by the registry's own mutex, which the caller must take.
WebStreamRegistry& Registry()
{
    Mutex::AutoLock lock(gWebStreamServicesMutex);
    if (gWebStreamRegistry == nullptr)
        gWebStreamRegistry = new WebStreamRegistry;
    return *gWebStreamRegistry;
}

CacheDownloadBuffers& DownloadBuffers()
{
    Mutex::AutoLock lock(gWebStreamServicesMutex);
    if (gDownloadBuffers == nullptr)
        gDownloadBuffers = new CacheDownloadBuffers;
    return *gDownloadBuffers;
}

void CleanupWebStreams()
{
    // Comes before the services mutex is taken: the threads being waited for may call
    // DownloadBuffers, which needs that mutex, and the wait would then not end.
    StopAllLudraWebStreams();
    Mutex::AutoLock lock(gWebStreamServicesMutex);
    delete gWebStreamRegistry;
    gWebStreamRegistry = nullptr;
    if (gDownloadBuffers != nullptr)
    {
        for (uint8_t* buffer : gDownloadBuffers->free)
            free_alloc_internal(buffer, kMemFile);
        delete gDownloadBuffers;
        gDownloadBuffers = nullptr;
    }
}

RegisterRuntimeInitializeAndCleanup gWebStreamCleanup(nullptr, &CleanupWebStreams, 0);
}  // namespace

void LudraWebStream::SetPublishFunction(PublishFunction function)
{
    gWebStreamPublish.store(function);
}

// The stream is linked before its thread starts. If the thread cannot start, the stream is marked
// failed, and IsFinished returns true instead of leaving a caller waiting.
LudraWebStream::LudraWebStream(const std::string& cacheURL, const Hash128& versionHash, uint32_t expectedCRC)
    : m_CacheURL(cacheURL), m_WritesCache(!cacheURL.empty()), m_VersionHash(versionHash), m_ExpectedCRC(expectedCRC)
{
    WebStreamRegistry& registry = Registry();
    {
        Mutex::AutoLock lock(registry.mutex);
        m_Next = registry.head;
        if (m_Next != nullptr)
            m_Next->m_Previous = this;
        registry.head = this;
        m_Linked = true;
    }
    m_Thread.SetName("WebStreamDecompression");
    if (!m_Thread.Run(&LudraWebStream::DecompressionThread, this))
        Fail("Couldn't start the decompression thread.");
}

LudraWebStream::~LudraWebStream()
{
    m_StopRequested.store(true);
    // The wait comes before the registry mutex is taken, because the thread may need that mutex in
    // FallBackToMemory. Once the thread is gone, nothing else decodes into the FileStream deleted
    // below.
    m_Thread.WaitForExit();
    {
        Mutex::AutoLock lock(Registry().mutex);
        Unlink();
        delete m_FileStream.exchange(nullptr);
    }
    Mutex::AutoLock lock(m_Mutex);
    for (const PendingBuffer& buffer : m_Pending)
        ReturnBuffer(buffer.bytes);
    m_Pending.clear();
}

// The caller holds the registry mutex. A second call does nothing, so Release, UpdateProgress and
// the destructor can each unlink without asking who came first.
void LudraWebStream::Unlink()
{
    if (!m_Linked)
        return;
    WebStreamRegistry& registry = Registry();
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        registry.head = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

void LudraWebStream::Retain()
{
    Mutex::AutoLock lock(Registry().mutex);
    ++m_RefCount;
}

void LudraWebStream::Release()
{
    WebStreamRegistry& registry = Registry();
    registry.mutex.Lock();
    if (--m_RefCount > 0)
    {
        registry.mutex.Unlock();
        return;
    }
    // Dropping the last reference and unlinking happen under one lock, so a registry walk cannot
    // pick up a dying stream. The mutex is released before the delete, whose destructor waits for
    // a thread that may want it.
    Unlink();
    registry.mutex.Unlock();
    delete this;
}

// The message is stored before the flag, so a caller that sees the failure finds its text. A call
// that finds the flag set keeps the earlier message.
void LudraWebStream::Fail(const std::string& error)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Failed.load())
            return;
        m_Error = error;
    }
    m_Failed.store(true);
}

std::string LudraWebStream::GetError() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Error;
}

bool LudraWebStream::IsHeaderConsumed() const
{
    const FileStream* stream = GetFileStream();
    return stream != nullptr && stream->IsHeaderConsumed();
}

uint32_t LudraWebStream::GetCompleteFileSize() const
{
    return IsHeaderConsumed() ? GetFileStream()->GetHeader().completeFileSize : 0;
}

// A failure counts as finished. With an expected CRC of 0 the stream is finished as soon as enough
// levels are ready; with any other value it must also have ended decompression.
bool LudraWebStream::IsFinished() const
{
    if (m_Failed.load())
        return true;
    if (m_ExpectedCRC == 0 || m_DecompressionFinished.load())
        return m_Ready.load();
    return false;
}

uint8_t* LudraWebStream::AcquireBuffer()
{
    // Counts first and checks after: were the limit 4, a fifth caller would raise the count to 5,
    // take it back to 4 and sleep. The feeder asks for a new buffer when no partly filled one is
    // queued, so the thread has full buffers to work through meanwhile.
    while (m_BuffersInFlight.fetch_add(1) + 1 > kMaxBuffersInFlight)
    {
        m_BuffersInFlight.fetch_sub(1);
        if (m_Failed.load() || m_StopRequested.load())
            return nullptr;
        Thread::Sleep(kPollSeconds);
    }
    CacheDownloadBuffers& pool = DownloadBuffers();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (!pool.free.empty())
        {
            uint8_t* buffer = pool.free.back();
            pool.free.pop_back();
            return buffer;
        }
    }
    return static_cast<uint8_t*>(malloc_internal(kBufferSize, 16, kMemFile, 0, "", 0));
}

// The in-flight count covers buffers in use, not those idle in the pool, so it drops whether the
// memory is kept or freed.
void LudraWebStream::ReturnBuffer(uint8_t* bytes)
{
    m_BuffersInFlight.fetch_sub(1);
    CacheDownloadBuffers& pool = DownloadBuffers();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (int(pool.free.size()) < kMaxPooledBuffers)
        {
            pool.free.push_back(bytes);
            return;
        }
    }
    free_alloc_internal(bytes, kMemFile);
}

int GetPooledDownloadBufferCount()
{
    CacheDownloadBuffers& pool = DownloadBuffers();
    Mutex::AutoLock lock(pool.mutex);
    return int(pool.free.size());
}

// Tops up the last queued buffer before taking a new one. With 100-byte buffers, 250 bytes queue
// as 100, 100 and 50; the next 80 fill the 50 up and leave 30 in a new buffer.
void LudraWebStream::FeedDownloadData(const void* bytes, size_t length, bool downloadComplete)
{
    const uint8_t* cursor = static_cast<const uint8_t*>(bytes);
    while (length > 0)
    {
        PendingBuffer buffer{nullptr, 0};
        {
            Mutex::AutoLock lock(m_Mutex);
            if (!m_Pending.empty() && m_Pending.back().fill < kBufferSize)
            {
                buffer = m_Pending.back();
                // Taken off the queue while it is filled, so the copy runs without the lock and
                // the thread cannot decode a half-written buffer. It goes back to the end, which
                // keeps the byte order as long as one thread feeds at a time.
                m_Pending.pop_back();
            }
        }
        if (buffer.bytes == nullptr)
        {
            buffer.bytes = AcquireBuffer();
            if (buffer.bytes == nullptr)
                break;  // failed or stopping: the rest of the run is dropped
        }
        const size_t count = std::min(kBufferSize - buffer.fill, length);
        std::memcpy(buffer.bytes + buffer.fill, cursor, count);
        buffer.fill += count;
        cursor += count;
        length -= count;
        Mutex::AutoLock lock(m_Mutex);
        m_Pending.push_back(buffer);
    }
    // Set after the last bytes are queued, and also when the rest was dropped. A call with length
    // 0 can be used just to signal the end.
    if (downloadComplete)
        m_DownloadComplete.store(true);
}

void* LudraWebStream::DecompressionThread(void* self)
{
    static_cast<LudraWebStream*>(self)->RunDecompression();
    return nullptr;
}

void LudraWebStream::RunDecompression()
{
    while (!m_StopRequested.load())
    {
        // Read before the queue is looked at. If it is true, all bytes are queued already, and an
        // empty queue really is the end; read afterwards, it could hide a buffer added in between.
        const bool complete = m_DownloadComplete.load();
        PendingBuffer buffer{nullptr, 0};
        bool empty = false;
        {
            Mutex::AutoLock lock(m_Mutex);
            empty = m_Pending.empty();
            // Only full buffers are decoded before the download ends.
            if (!empty && (m_Pending.front().fill == kBufferSize || complete))
            {
                buffer = m_Pending.front();
                m_Pending.erase(m_Pending.begin());
            }
        }
        if (empty && complete)
        {
            if (CheckCompleteStream())
                FinishDecompression();
            return;
        }
        if (buffer.bytes == nullptr)
        {
            Thread::Sleep(kPollSeconds);
            continue;
        }
        const bool decoded = DecompressBuffer(buffer);
        ReturnBuffer(buffer.bytes);
        m_BuffersDecompressed.fetch_add(1);
        // DecompressBuffer has recorded the failure and aborted the FileStream. Buffers still
        // queued are returned by the destructor.
        if (!decoded)
            return;
    }
    // Reached when a stop was requested, so the FileStream is left without a Finish call and a
    // cached item is not moved into place.
    if (FileStream* stream = GetFileStream())
        stream->Abort();
}

bool LudraWebStream::DecompressBuffer(const PendingBuffer& buffer)
{
    FileStream* stream = GetFileStream();
    const bool created = stream == nullptr;
    if (created)
    {
        stream = m_CacheURL.empty() ? new FileStream(m_ExpectedCRC)
                                    : new FileStream(m_CacheURL, m_VersionHash, m_ExpectedCRC);
        m_FileStream.store(stream, std::memory_order_release);
    }
    if (!m_CacheURL.empty())
    {
        // The copy is kept just while it holds all that was fed so far; the second buffer makes a
        // replay into memory impossible, so it is dropped.
        if (created)
            m_FirstBuffer.assign(buffer.bytes, buffer.bytes + buffer.fill);
        else
            m_FirstBuffer.clear();
    }
    stream->Feed(buffer.bytes, buffer.fill);
    if (!stream->HasError())
        return true;
    // Any error on the first buffer leads to a retry in memory. If the data itself is bad, the
    // retry fails too, and its message is the one reported.
    if (created && !m_CacheURL.empty())
    {
        stream = FallBackToMemory();
        if (!stream->HasError())
            return true;
    }
    Fail(stream->GetError());
    stream->Abort();
    // A header that cannot be read ends the stream at once.
    if (!stream->IsHeaderConsumed())
        m_StopRequested.store(true);
    return false;
}

bool LudraWebStream::CheckCompleteStream()
{
    if (m_Failed.load())
        return false;
    FileStream* stream = GetFileStream();
    // The reader checks the length against the header once it has all bytes.
    if (stream == nullptr)
    {
        // The download ended without a single byte, so no FileStream was ever created.
        Fail("Bad file length.");
        m_DecompressionFinished.store(true);
        return false;
    }
    return true;
}

// A cache that cannot take the stream: its files go to memory instead, once.
FileStream* LudraWebStream::FallBackToMemory()
{
    // Needs m_FirstBuffer to hold everything fed so far, as it is replayed into the new stream.
    // Pointers to the old FileStream are invalid afterwards, so callers go on with the returned
    // one.
    GetFileStream()->Abort();
    {
        // UpdateProgress uses the FileStream under this mutex, so it must not be deleted without
        // it.
        Mutex::AutoLock lock(Registry().mutex);
        delete m_FileStream.exchange(nullptr);
    }
    // An empty URL is what limits the fallback to one time: both callers test it.
    m_CacheURL.clear();
    m_WritesCache.store(false);
    FileStream* stream = new FileStream(m_ExpectedCRC);
    m_FileStream.store(stream, std::memory_order_release);
    stream->Feed(m_FirstBuffer.data(), m_FirstBuffer.size());
    m_FirstBuffer.clear();
    return stream;
}

void LudraWebStream::FinishDecompression()
{
    FileStream* stream = GetFileStream();
    stream->Finish();
    // A non-empty first buffer here means that the whole download fitted into one buffer and can
    // be replayed.
    if (stream->HasError() && !m_CacheURL.empty() && !m_FirstBuffer.empty())
    {
        stream = FallBackToMemory();
        stream->Finish();
    }
    if (stream->HasError())
    {
        Fail(stream->GetError());
        stream->Abort();
    }
    // Set after the move into the cache, so an update that sees it publishes entries with their
    // final paths.
    m_DecompressionFinished.store(true);
}

void LudraWebStream::WaitForThreadDecompression()
{
    // Blocks until the thread ends, which takes a completed download, a failure or a stop. The
    // mutex is taken afterwards because the thread may need it; the update then saves the caller
    // from waiting for the next frame.
    m_Thread.WaitForExit(false);
    Mutex::AutoLock lock(Registry().mutex);
    UpdateProgress();
}

// The caller holds the registry mutex, which keeps the FileStream alive and allows the unlinking
// at the end.
void LudraWebStream::UpdateProgress()
{
    const FileStream* stream = GetFileStream();
    if (m_Failed.load() || stream == nullptr || !stream->IsHeaderConsumed())
        return;
    const auto& levels = stream->GetHeader().levels;
    // Read before the byte count, so when it is true the count below is final.
    const bool finished = m_DecompressionFinished.load();
    const int before = m_LevelsComplete.load();
    int complete = before;
    const uint64_t processed = stream->GetProcessedBytes();
    // A level is complete once its end offset is decoded. With ends at 100, 250 and 400 and 260
    // bytes processed, two levels are complete; if one is needed before streaming, the stream is
    // ready.
    while (complete < int(levels.size()) && levels[size_t(complete)].second <= processed)
        ++complete;
    // The disk-cache kinds write into the temporary folder and move the item
    // into the cache only at the end: until then no level is complete.
    const int type = stream->GetType();
    if (!finished && (type == FileStream::kCompressedDiskCache || type == FileStream::kUncompressedDiskCache))
        complete = before;
    if (complete != before)
    {
        // Publishing comes before the new count is stored, so whoever sees the count finds the
        // files published. The function runs with the registry mutex held.
        if (m_PublishCompletedFiles.load())
        {
            if (PublishFunction publish = gWebStreamPublish.load())
                publish(*this);
        }
        m_LevelsComplete.store(complete);
    }
    // A stream without levels can never complete one: it is ready once
    // decompression has ended.
    const bool allLevels = complete >= int(levels.size());
    if (levels.empty())
        m_Ready.store(finished);
    else
        m_Ready.store(complete >= int(stream->GetHeader().levelsBeforeStreaming));
    // An empty level list passes the allLevels test from the start, so such a stream stays linked
    // until decompression has finished. Once unlinked, a stream gets no more per-frame updates.
    if (allLevels && (finished || !levels.empty()))
        Unlink();
}

void SetDownloadPump(void (*pump)())
{
    gDownloadPump.store(pump);
}

void UpdateAllLudraWebStreams()
{
    // Runs without the registry mutex: a pump that feeds data may wait in AcquireBuffer for a
    // decompression thread, which may itself need that mutex.
    if (void (*pump)() = gDownloadPump.load())
        pump();
    WebStreamRegistry& registry = Registry();
    Mutex::AutoLock lock(registry.mutex);
    for (LudraWebStream* stream = registry.head; stream != nullptr;)
    {
        // Fetched first, because UpdateProgress may unlink the stream and clear its m_Next.
        LudraWebStream* next = stream->m_Next;
        stream->UpdateProgress();
        stream = next;
    }
}

// Unlinks the streams but does not delete them; they remain with whoever holds a reference. Each
// Unlink moves the head on, which ends the loop.
void StopAllLudraWebStreams()
{
    WebStreamRegistry& registry = Registry();
    Mutex::AutoLock lock(registry.mutex);
    while (LudraWebStream* stream = registry.head)
    {
        stream->m_StopRequested.store(true);
        stream->m_Thread.WaitForExit();
        stream->Unlink();
    }
}

// Counts linked streams, so one whose levels are all complete is left out even while it is still
// referenced.
int GetLiveLudraWebStreamCount()
{
    WebStreamRegistry& registry = Registry();
    Mutex::AutoLock lock(registry.mutex);
    int count = 0;
    for (LudraWebStream* stream = registry.head; stream != nullptr; stream = stream->m_Next)
        ++count;
    return count;
}

// Failed streams stay linked but count as finished. With one failed, one ready with CRC 0 and
// levels still to come, and one waiting for its header, the live count is 3 and this one is 1.
int GetUnfinishedLudraWebStreamCount()
{
    WebStreamRegistry& registry = Registry();
    Mutex::AutoLock lock(registry.mutex);
    int count = 0;
    for (LudraWebStream* stream = registry.head; stream != nullptr; stream = stream->m_Next)
        count += stream->IsFinished() ? 0 : 1;
    return count;
}
