// A byte stream between exactly one writer thread and one reader thread
// (threaded mode, a ring buffer), or a block read without a writer (read-only
// mode), or a buffer that one thread fills and that grows (growable mode).
//
// Values are moved by inline reservations against a private limit; the shared
// positions are touched only when that limit is reached and on submit or
// release. A side that runs out of room or data spins a while and then blocks
// on a semaphore the other side signals when it publishes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

class Semaphore;

class ThreadedStreamBuffer
{
public:
    enum Mode
    {
        ThreadedMode = 0,
        ReadOnlyMode = 1,
        GrowableMode = 2,
    };

    // Called with true before and false after every blocking wait.
    using WaitNotification = void (*)(bool waiting);

    ThreadedStreamBuffer() = default;
    ThreadedStreamBuffer(Mode mode, size_t size) { Create(mode, size); }
    ~ThreadedStreamBuffer() { Destroy(); }
    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    void Create(Mode mode, size_t size);
    // Reads a block it does not own.
    void CreateReadOnly(const void* data, size_t size);
    void Destroy();
    void ResetGrowable();

    Mode GetMode() const { return m_Mode; }
    char* GetBuffer() const { return m_Buffer; }
    size_t GetBufferSize() const { return m_BufferSize; }
    size_t GetCurrentSize() const { return m_Mode == GrowableMode ? m_Writer.position : m_BufferSize; }
    // The largest block to reserve in one piece; larger data is streamed.
    size_t GetMaxNonStreamSize() const { return m_BufferSize / 2; }

    // The n bytes returned belong to the caller until the next submit (or
    // release). Keep n a multiple of 4.
    void* ReserveWrite(size_t n)
    {
        size_t position = m_Writer.position;
        size_t end = position + n;
        if (end > m_Writer.limit)
            HandleWriteOverflow(position, end);
        m_Writer.position = end;
        return m_Buffer + position;
    }
    const void* ReserveRead(size_t n)
    {
        size_t position = m_Reader.position;
        size_t end = position + n;
        if (end > m_Reader.limit)
            HandleReadOverflow(position, end);
        m_Reader.position = end;
        return m_Buffer + position;
    }
    template <typename T>
    void WriteValueType(const T& value)
    {
        std::memcpy(ReserveWrite(sizeof(T)), &value, sizeof(T));
    }
    template <typename T>
    T ReadValueType()
    {
        T value;
        std::memcpy(&value, ReserveRead(sizeof(T)), sizeof(T));
        return value;
    }

    void WriteSubmitData();
    void ReadReleaseData();

    // Moves size bytes in chunks of at most chunkSize, publishing after every
    // chunk; both sides must issue mirrored calls. A null destination skips.
    void WriteStreamingData(const void* data, size_t size, size_t alignment, size_t chunkSize);
    void ReadStreamingData(void* data, size_t size, size_t alignment, size_t chunkSize);

    void SetReaderWaitNotification(WaitNotification notification) { m_ReaderWaitNotification = notification; }
    void SetWriterWaitNotification(WaitNotification notification) { m_WriterWaitNotification = notification; }
    double GetReaderWaitTime() const { return m_ReaderWaitTotal; }
    double GetWriterWaitTime() const { return m_WriterWaitTotal; }

    // Absolute byte counts published by each side (tests and diagnostics).
    size_t GetSharedReadPosition() const { return m_SharedRead.value.load(); }
    size_t GetSharedWritePosition() const { return m_SharedWrite.value.load(); }

    static constexpr size_t kGrowStep = 8192;
    static constexpr int kSpinCount = 10000;
    static constexpr uint32_t kStreamMarker = 1234;

private:
    struct alignas(64) SharedPosition
    {
        std::atomic<size_t> value {0};
    };
    struct alignas(64) SideState
    {
        size_t position = 0;
        size_t limit = 0;
        size_t base = 0;  // absolute offset of the buffer start for this side
    };

    void HandleWriteOverflow(size_t& position, size_t& end);
    void HandleReadOverflow(size_t& position, size_t& end);
    void SendWriteSignal();
    void SendReadSignal();
    size_t WriterLimit(size_t sharedRead) const;
    size_t ReaderLimit(size_t sharedWrite) const;
    void ResetFields();

    Mode m_Mode = ReadOnlyMode;
    char* m_Buffer = nullptr;
    size_t m_BufferSize = 0;
    Semaphore* m_ReadSemaphore = nullptr;   // the writer waits on it
    Semaphore* m_WriteSemaphore = nullptr;  // the reader waits on it
    std::atomic<int32_t> m_WriterWaiting {0};
    std::atomic<int32_t> m_ReaderWaiting {0};
    double m_ReaderWaitTotal = 0.0;
    double m_WriterWaitTotal = 0.0;
    WaitNotification m_ReaderWaitNotification = nullptr;
    WaitNotification m_WriterWaitNotification = nullptr;

    SharedPosition m_SharedRead;
    SharedPosition m_SharedWrite;
    SideState m_Reader;
    SideState m_Writer;
};
