/*
 * Checks the stream buffer's offsets, wrapping, blocking, streaming layout, growth and teardown
 * with exact byte counts. Cases that fit in the buffer play writer and reader on one thread, which
 * works because neither side has to wait; the two blocking cases run the writer on a second Thread
 * and read on the test thread. There the stream and the shared struct live on the test's stack, so
 * the writer is joined before the test ends.
 */
#include "Runtime/Threads/ThreadedStreamBuffer.h"

#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
uint32_t WordAt(const char* buffer, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, buffer + offset, 4);
    return value;
}

TEST(ThreadedStreamBufferTest, ReservationThatDoesNotFitWrapsOnBothSides)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::ThreadedMode, 32);
    for (uint32_t i = 0; i < 7; ++i)
        stream.WriteValueType(i);
    stream.WriteSubmitData();
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), i);
    stream.ReadReleaseData();

    // Writer at 28 of 32: eight bytes land at the start, four stay unused.
    void* wrapped = stream.ReserveWrite(8);
    EXPECT_EQ(wrapped, stream.GetBuffer());
    std::memcpy(wrapped, "ABCDEFGH", 8);
    stream.WriteSubmitData();
    // The wrap added the whole buffer length to the writer's base: 32 + 8 = 40, so the count
    // includes the four skipped bytes.
    EXPECT_EQ(stream.GetSharedWritePosition(), 40u);

    const void* read = stream.ReserveRead(8);
    EXPECT_EQ(read, stream.GetBuffer());
    EXPECT_EQ(std::memcmp(read, "ABCDEFGH", 8), 0);
    stream.ReadReleaseData();
    EXPECT_EQ(stream.GetSharedReadPosition(), 40u);
}

std::atomic<int> gWriterBlocks {0};

void NoteWriterWait(bool waiting)
{
    // Runs on the writer thread just before it blocks, while the test thread polls the counter,
    // hence the atomic.
    if (waiting)
        gWriterBlocks.fetch_add(1);
}

// The fifth word would end at 20 of 16, so the writer wraps to base 16 with a limit of 0 + 16 - 16
// = 0 and waits. Releasing the first word raises the limit to 4, just enough.
TEST(ThreadedStreamBufferTest, WriterBlocksUntilTheReaderReleases)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::ThreadedMode, 16);
    gWriterBlocks.store(0);
    stream.SetWriterWaitNotification(NoteWriterWait);
    struct Shared
    {
        ThreadedStreamBuffer* stream;
        std::atomic<int> written {0};
    } shared {&stream};
    Thread writer;
    writer.Run(
        [](void* data) -> void* {
            Shared* s = static_cast<Shared*>(data);
            for (uint32_t i = 1; i <= 5; ++i)
            {
                s->stream->WriteValueType(i);
                // Submitted before the fifth write because a blocked writer publishes nothing; the
                // reader would otherwise wait for words 1 to 4 while the writer waits for space.
                if (i == 4)
                    s->stream->WriteSubmitData();
                s->written.store(int(i));
            }
            s->stream->WriteSubmitData();
            return nullptr;
        },
        &shared);
    // Four reservations fill the buffer; the fifth waits for released space.
    while (gWriterBlocks.load() == 0)
        Thread::Sleep(0.0001);
    // written is stored after each write, so it stays at 4 while the fifth is blocked.
    EXPECT_EQ(shared.written.load(), 4);
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 1u);
    stream.ReadReleaseData();
    for (uint32_t i = 2; i <= 5; ++i)
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), i);
    stream.ReadReleaseData();
    writer.WaitForExit(false);
    EXPECT_EQ(shared.written.load(), 5);
    EXPECT_GE(stream.GetWriterWaitTime(), 0.0);
}

TEST(ThreadedStreamBufferTest, StreamingLayoutHasSizeChunksPaddingAndMarkers)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::ThreadedMode, 64);
    const char data[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    stream.WriteStreamingData(data, 10, 4, 8);
    const char* buffer = stream.GetBuffer();
    EXPECT_EQ(WordAt(buffer, 0), 10u);
    EXPECT_EQ(std::memcmp(buffer + 4, data, 8), 0);
    EXPECT_EQ(WordAt(buffer, 12), 1234u);
    EXPECT_EQ(std::memcmp(buffer + 16, data + 8, 2), 0);
    EXPECT_EQ(WordAt(buffer, 20), 1234u);
    EXPECT_EQ(stream.GetSharedWritePosition(), 24u);

    char out[10] = {};
    stream.ReadStreamingData(out, 10, 4, 8);
    EXPECT_EQ(std::memcmp(out, data, 10), 0);
    EXPECT_EQ(stream.GetSharedReadPosition(), 24u);
}

TEST(ThreadedStreamBufferTest, StreamingManyTimesTheBufferSizeBetweenTwoThreads)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::ThreadedMode, 256);
    struct Shared
    {
        ThreadedStreamBuffer* stream;
        std::vector<uint8_t> data;
    } shared {&stream, std::vector<uint8_t>(100003)};
    // The i >> 8 term shifts the pattern every 256 bytes; i * 7 alone repeats at that distance,
    // and a chunk from the wrong place could compare equal.
    for (size_t i = 0; i < shared.data.size(); ++i)
        shared.data[i] = uint8_t(i * 7 + (i >> 8));
    Thread writer;
    writer.Run(
        [](void* data) -> void* {
            Shared* s = static_cast<Shared*>(data);
            for (int round = 0; round < 4; ++round)
            {
                s->stream->WriteValueType(uint32_t(round));
                // 100003 bytes make 1562 chunks of 64 and one of 35, which is padded to 36 in the
                // even rounds and to 48 in the odd ones.
                s->stream->WriteStreamingData(s->data.data(), s->data.size(), round % 2 ? 16 : 4, 64);
            }
            return nullptr;
        },
        &shared);
    for (int round = 0; round < 4; ++round)
    {
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), uint32_t(round));
        std::vector<uint8_t> out(shared.data.size());
        // Round 3 passes no destination: the bytes are consumed but not copied, which the writer
        // cannot tell apart from a normal read.
        stream.ReadStreamingData(round == 3 ? nullptr : out.data(), out.size(), round % 2 ? 16 : 4, 64);
        if (round != 3)
        {
            EXPECT_EQ(out, shared.data) << "round " << round;
        }
    }
    writer.WaitForExit(false);
}

TEST(ThreadedStreamBufferTest, GrowableModeGrowsByAtLeastTheStep)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::GrowableMode, 0);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    stream.WriteValueType(uint32_t(7));
    EXPECT_EQ(stream.GetBufferSize(), 8192u);
    EXPECT_EQ(stream.GetCurrentSize(), 4u);
    std::vector<char> big(10000, 'x');
    // Ends at 10004 of 8192, so the buffer grows by the 10000 bytes asked for, more than the 8192
    // step.
    std::memcpy(stream.ReserveWrite(big.size()), big.data(), big.size());
    EXPECT_EQ(stream.GetBufferSize(), 8192u + 10000u);
    EXPECT_EQ(stream.GetCurrentSize(), 10004u);
    EXPECT_EQ(WordAt(stream.GetBuffer(), 0), 7u);

    // Read the written block back through a read-only view.
    ThreadedStreamBuffer view;
    // The view borrows the stream's memory, so it must not be read after the stream grows.
    view.CreateReadOnly(stream.GetBuffer(), stream.GetCurrentSize());
    EXPECT_EQ(view.ReadValueType<uint32_t>(), 7u);
    EXPECT_EQ(static_cast<const char*>(view.ReserveRead(4))[3], 'x');

    stream.ResetGrowable();
    EXPECT_EQ(stream.GetCurrentSize(), 0u);
    EXPECT_EQ(stream.GetBufferSize(), 18192u);
}

TEST(ThreadedStreamBufferTest, DestroyWithoutMemoryChangesNothing)
{
    ThreadedStreamBuffer stream;
    stream.Destroy();
    EXPECT_EQ(stream.GetMode(), ThreadedStreamBuffer::ReadOnlyMode);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    EXPECT_EQ(stream.GetBufferSize(), 0u);
    EXPECT_EQ(stream.GetMaxNonStreamSize(), 0u);

    // Size 0 creates semaphores but no buffer, the case in which Destroy must not stop at the null
    // buffer.
    stream.Create(ThreadedStreamBuffer::ThreadedMode, 0);
    stream.Destroy();  // releases the semaphores (the sanitizer build checks for leaks)
    EXPECT_EQ(stream.GetMode(), ThreadedStreamBuffer::ReadOnlyMode);

    stream.Create(ThreadedStreamBuffer::ThreadedMode, 1024);
    EXPECT_EQ(stream.GetMaxNonStreamSize(), 512u);
    stream.Destroy();
    EXPECT_EQ(stream.GetMode(), ThreadedStreamBuffer::ReadOnlyMode);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}
}
