/*
 * Moves bytes between a writer and a reader through private cursors, two shared absolute counters
 * and two semaphores. Reservations run against a cached limit; when one exceeds it, the overflow
 * handlers wrap to the buffer start, reload the other side's counter, spin and then block.
 * WriteSubmitData and ReadReleaseData publish progress and wake a blocked peer. The overflow
 * handlers publish nothing themselves, so a side must submit or release its pending bytes before a
 * reservation that may have to wait.
 */
#include "Runtime/Threads/ThreadedStreamBuffer.h"

#include <chrono>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/Align.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
size_t Clamp(ptrdiff_t value, size_t size)
{
    if (value < 0)
        return 0;
    return size_t(value) > size ? size : size_t(value);
}

void FullBarrier()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

Semaphore* NewSemaphore()
{
    return new (malloc_internal(sizeof(Semaphore), alignof(Semaphore), kMemUtility, 0, "", __LINE__)) Semaphore();
}

void DeleteSemaphore(Semaphore* semaphore)
{
    if (semaphore == nullptr)
        return;
    semaphore->~Semaphore();
    free_alloc_internal(semaphore, kMemUtility);
}

// Seconds spent in a blocking wait, rounded to single precision as accounted.
template <typename Wait>
double TimedWait(Wait wait)
{
    const auto start = std::chrono::steady_clock::now();
    wait();
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    return double(float(double(nanoseconds) * 1e-9));
}
}

void ThreadedStreamBuffer::ResetFields()
{
    m_Mode = ReadOnlyMode;
    m_Buffer = nullptr;
    m_BufferSize = 0;
    m_ReadSemaphore = nullptr;
    m_WriteSemaphore = nullptr;
    m_WriterWaiting.store(0);
    m_ReaderWaiting.store(0);
    m_ReaderWaitTotal = 0.0;
    m_WriterWaitTotal = 0.0;
    m_ReaderWaitNotification = nullptr;
    m_WriterWaitNotification = nullptr;
    m_SharedRead.value.store(0);
    m_SharedWrite.value.store(0);
    m_Reader = SideState {};
    m_Writer = SideState {};
}

// Takes over no earlier state: call Destroy first, or a buffer and semaphores already held are
// lost. The writer starts with the whole buffer as its limit and the reader with 0, so the first
// read goes through HandleReadOverflow.
void ThreadedStreamBuffer::Create(Mode mode, size_t size)
{
    m_Mode = mode;
    if (size != 0)
        m_Buffer = static_cast<char*>(malloc_internal(size, 64, kMemUtility, 0, "", __LINE__));
    m_BufferSize = size;
    m_SharedRead.value.store(0);
    m_SharedWrite.value.store(0);
    m_Reader = SideState {};
    m_Writer = SideState {};
    m_Writer.limit = size;
    if (mode == ThreadedMode)
    {
        m_ReadSemaphore = NewSemaphore();
        m_WriteSemaphore = NewSemaphore();
    }
}

void ThreadedStreamBuffer::CreateReadOnly(const void* data, size_t size)
{
    m_Mode = ReadOnlyMode;
    m_Buffer = static_cast<char*>(const_cast<void*>(data));
    m_BufferSize = size;
    m_SharedRead.value.store(0);
    m_SharedWrite.value.store(size);
    m_Reader = SideState {};
    m_Reader.limit = size;
    m_Writer = SideState {};
}

// Takes no lock and wakes nobody, so both threads must be finished with the buffer.
void ThreadedStreamBuffer::Destroy()
{
    // A threaded buffer created with size 0 has semaphores but no memory;
    // they are released too.
    if (m_Buffer == nullptr && m_ReadSemaphore == nullptr)
        return;
    if (m_Mode != ReadOnlyMode)
        free_alloc_internal(m_Buffer, kMemUtility);
    if (m_Mode == ThreadedMode)
    {
        DeleteSemaphore(m_ReadSemaphore);
        DeleteSemaphore(m_WriteSemaphore);
    }
    ResetFields();
}

void ThreadedStreamBuffer::ResetGrowable()
{
    m_Reader = SideState {};
    m_Writer.position = 0;
    m_Writer.base = 0;
    m_Writer.limit = m_BufferSize;
}

// The bytes must be visible before the counter that announces them, and the counter before the
// waiting flag is read. A waiting reader does the reverse, raising its flag and then reloading the
// counter, so at least one side notices the other and no wake-up is lost.
void ThreadedStreamBuffer::WriteSubmitData()
{
    FullBarrier();
    m_SharedWrite.value.store(m_Writer.base + m_Writer.position);
    FullBarrier();
    SendWriteSignal();
}

void ThreadedStreamBuffer::ReadReleaseData()
{
    FullBarrier();
    m_SharedRead.value.store(m_Reader.base + m_Reader.position);
    FullBarrier();
    SendReadSignal();
}

// Swapping 1 to 0 lets exactly one caller signal for each raised flag, so the semaphore count does
// not build up when both threads get here.
void ThreadedStreamBuffer::SendWriteSignal()
{
    int32_t waiting = 1;
    if (m_ReaderWaiting.compare_exchange_strong(waiting, 0))
        m_WriteSemaphore->Signal();
}

void ThreadedStreamBuffer::SendReadSignal()
{
    int32_t waiting = 1;
    if (m_WriterWaiting.compare_exchange_strong(waiting, 0))
        m_ReadSemaphore->Signal();
}

// A byte may be overwritten once the reader has released the one a buffer length earlier. With 32
// bytes, writer base 32 and 28 released, the limit is 28 + 32 - 32 = 28.
size_t ThreadedStreamBuffer::WriterLimit(size_t sharedRead) const
{
    return Clamp(ptrdiff_t(sharedRead + m_BufferSize) - ptrdiff_t(m_Writer.base), m_BufferSize);
}

size_t ThreadedStreamBuffer::ReaderLimit(size_t sharedWrite) const
{
    return Clamp(ptrdiff_t(sharedWrite) - ptrdiff_t(m_Reader.base), m_BufferSize);
}

void ThreadedStreamBuffer::HandleWriteOverflow(size_t& position, size_t& end)
{
    if (m_Mode == GrowableMode)
    {
        // needed is the size of the reservation, not the shortfall: at position 4 of 8192 bytes,
        // asking for 10000 gives 18192. The block may move, so pointers from earlier reservations
        // are invalid afterwards.
        const size_t needed = end - position;
        const size_t newSize = m_BufferSize + (needed > kGrowStep ? needed : kGrowStep);
        m_Buffer = static_cast<char*>(realloc_internal(m_Buffer, newSize, 16, kMemUtility, 0, "", __LINE__));
        m_BufferSize = newSize;
        m_Writer.limit = newSize;
        return;
    }
    if (m_Mode != ThreadedMode)
    {
        ErrorString("Writing to a read-only stream buffer");
        position = 0;
        end = 0;
        return;
    }
    // A reservation of up to half the buffer fits after a wrap once the reader has caught up,
    // since more than half then lies behind it. A larger one can stall: with 32 bytes and both
    // sides at 16, asking for 20 wraps to a limit of 16, while the reader wraps too and waits for
    // those same 20 bytes.
    if (end > m_BufferSize)
    {
        // Does not fit before the end: start over at the buffer start, leaving
        // the bytes behind the old position unused.
        end -= position;
        position = 0;
        m_Writer.position = 0;
        m_Writer.base += m_BufferSize;
    }
    size_t sharedRead = m_SharedRead.value.load();
    m_Writer.limit = WriterLimit(sharedRead);
    if (end <= m_Writer.limit)
        return;
    for (int i = 0; i < kSpinCount; ++i)
    {
        sharedRead = m_SharedRead.value.load();
        m_Writer.limit = WriterLimit(sharedRead);
        if (end <= m_Writer.limit)
            return;
    }
    while (end > m_Writer.limit)
    {
        // The flag goes up before the counter is checked again. If the counter moved in between,
        // this side takes the flag down and signals itself, unless the reader did so first; either
        // way one signal is pending for the wait.
        m_WriterWaiting.fetch_add(1);
        FullBarrier();
        if (m_SharedRead.value.load() != sharedRead)
            SendReadSignal();  // data was released meanwhile: the wait below returns at once
        SendWriteSignal();
        if (m_WriterWaitNotification != nullptr)
            m_WriterWaitNotification(true);
        m_WriterWaitTotal += TimedWait([this] { m_ReadSemaphore->WaitForSignal(); });
        if (m_WriterWaitNotification != nullptr)
            m_WriterWaitNotification(false);
        sharedRead = m_SharedRead.value.load();
        m_Writer.limit = WriterLimit(sharedRead);
    }
}

void ThreadedStreamBuffer::HandleReadOverflow(size_t& position, size_t& end)
{
    if (m_Mode != ThreadedMode)
    {
        // Nobody will ever write more: reading past the data is a caller error.
        ErrorString("Reading past the end of a stream buffer");
        const size_t n = end - position;
        position = 0;
        end = n > m_BufferSize ? 0 : n;
        return;
    }
    // Mirrors the writer's wrap. Both sides must reserve the same sizes in the same order, or the
    // reader would take the unused tail bytes for data.
    if (end > m_BufferSize)
    {
        end -= position;
        position = 0;
        m_Reader.position = 0;
        m_Reader.base += m_BufferSize;
    }
    size_t sharedWrite = m_SharedWrite.value.load();
    m_Reader.limit = ReaderLimit(sharedWrite);
    if (end <= m_Reader.limit)
        return;
    for (int i = 0; i < kSpinCount; ++i)
    {
        sharedWrite = m_SharedWrite.value.load();
        m_Reader.limit = ReaderLimit(sharedWrite);
        if (end <= m_Reader.limit)
            return;
    }
    while (end > m_Reader.limit)
    {
        m_ReaderWaiting.fetch_add(1);
        FullBarrier();
        if (m_SharedWrite.value.load() != sharedWrite)
            SendWriteSignal();
        SendReadSignal();
        if (m_ReaderWaitNotification != nullptr)
            m_ReaderWaitNotification(true);
        m_ReaderWaitTotal += TimedWait([this] { m_WriteSemaphore->WaitForSignal(); });
        if (m_ReaderWaitNotification != nullptr)
            m_ReaderWaitNotification(false);
        sharedWrite = m_SharedWrite.value.load();
        m_Reader.limit = ReaderLimit(sharedWrite);
    }
}

// chunkSize must not be 0, since the loop advances by it, and a padded chunk must fit the buffer.
void ThreadedStreamBuffer::WriteStreamingData(const void* data, size_t size, size_t alignment, size_t chunkSize)
{
    const size_t step = alignment > 4 ? alignment : 4;
    const uint32_t total = uint32_t(size);
    WriteValueType(total);
    const char* source = static_cast<const char*>(data);
    for (size_t offset = 0; offset < size; offset += chunkSize)
    {
        const size_t n = size - offset < chunkSize ? size - offset : chunkSize;
        const size_t padded = AlignUp(n, step);
        // Only the cursor moves here; ReserveWrite checks the limit for the new position. A wrap
        // puts the chunk at offset 0, which is aligned too.
        if (alignment > 4)
            m_Writer.position = AlignUp(m_Writer.position, alignment);
        char* target = static_cast<char*>(ReserveWrite(padded));
        std::memcpy(target, source + offset, n);
        if (padded > n)
            std::memset(target + n, 0, padded - n);
        WriteValueType(kStreamMarker);
        WriteSubmitData();
    }
    // With size 0 the loop does not run, and this submit is what publishes the size word.
    WriteSubmitData();
}

// The size word and the markers are stepped over without being compared, so size, alignment and
// chunkSize must equal the writer's.
void ThreadedStreamBuffer::ReadStreamingData(void* data, size_t size, size_t alignment, size_t chunkSize)
{
    const size_t step = alignment > 4 ? alignment : 4;
    ReserveRead(sizeof(uint32_t));
    char* target = static_cast<char*>(data);
    for (size_t offset = 0; offset < size; offset += chunkSize)
    {
        const size_t n = size - offset < chunkSize ? size - offset : chunkSize;
        const size_t padded = AlignUp(n, step);
        if (alignment > 4)
            m_Reader.position = AlignUp(m_Reader.position, alignment);
        const char* source = static_cast<const char*>(ReserveRead(padded));
        if (target != nullptr)
            std::memcpy(target + offset, source, n);
        ReserveRead(sizeof(uint32_t));
        ReadReleaseData();
    }
}
