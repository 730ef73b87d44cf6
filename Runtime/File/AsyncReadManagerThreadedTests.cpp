/*
 * Checks the read thread through its public functions, first from one caller and then from several
 * at once, and tests the open-file cache directly without the thread. A small check of
 * StreamedResource equality follows. File contents are written by the fixture, so the expected
 * bytes and failures are known in advance.
 */
#include "Runtime/File/AsyncReadManagerThreaded.h"

#include "Runtime/File/OpenFileCache.h"
#include "Runtime/File/StreamedResource.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
class AsyncReadTest : public ReadThreadTest
{
protected:
    // Runs one read from request to result and returns the final status. The command is local,
    // which is allowed because the wait ends only after the thread has let go of it.
    int32_t ReadInto(const std::string& path, char* buffer, uint32_t offset, uint32_t size)
    {
        AsyncReadCommand command;
        command.path = path.c_str();
        command.buffer = buffer;
        command.offset = offset;
        command.size = size;
        EXPECT_EQ(command.status, AsyncReadCommand::kNotRequested);
        AsyncReadRequest(&command);
        AsyncReadWaitDone(&command);
        // Already done: returns at once.
        AsyncReadWaitDone(&command);
        return command.status;
    }
};
}

TEST_F(AsyncReadTest, ReadsCompleteAndFailuresAreReported)
{
    WriteText("data.bin", "0123456789");
    char buffer[16] = {};
    // Offset 2 and size 5 cover the characters at indexes 2 to 6.
    EXPECT_EQ(ReadInto(P("data.bin"), buffer, 2, 5), AsyncReadCommand::kCompleted);
    EXPECT_EQ(std::string(buffer, 5), "23456");
    // Only 2 of the 5 bytes exist past offset 8, so the read is short and fails. The file did
    // open, so no open error may be logged.
    EXPECT_EQ(ReadInto(P("data.bin"), buffer, 8, 5), AsyncReadCommand::kFailed);
    EXPECT_EQ(filetest::CountLogged("Could not open file"), 0);

    EXPECT_EQ(ReadInto(P("absent.bin"), buffer, 0, 1), AsyncReadCommand::kFailed);
    EXPECT_EQ(filetest::CountLogged("Could not open file " + P("absent.bin") + " for read"), 1);

    // Closing a path that was never opened must still finish and release the waiting caller.
    AsyncReadForceCloseFile(P("never-opened").c_str());
    AsyncReadForceCloseFile(P("data.bin").c_str());
    AsyncReadCommand closeAll;
    closeAll.kind = AsyncReadCommand::kCloseAllFiles;
    AsyncReadRequest(&closeAll);
    AsyncReadWaitDone(&closeAll);
    EXPECT_EQ(closeAll.status, AsyncReadCommand::kCompleted);
}

TEST_F(AsyncReadTest, ManyThreadsShareTheReadThread)
{
    std::string content(4096, '\0');
    // The factor 7 makes the byte pattern repeat only every 256 bytes, so a read from a slightly
    // wrong offset gives different data.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    for (int f = 0; f < 8; ++f)
        WriteText("f" + std::to_string(f), content);
    std::vector<std::thread> threads;
    std::atomic<int> failures {0};
    for (int t = 0; t < 4; ++t)
    {
        // t is captured by value because the loop changes it while the threads run; the other
        // locals are shared by reference and outlive the threads thanks to the join.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
            {
                char buffer[64];
                // The largest offset is 49 * 61 + 3 = 2992, and 2992 + 64 = 3056 stays inside the
                // 4096-byte file, so no read may come up short.
                const uint32_t offset = static_cast<uint32_t>((i * 61 + t) % 4000);
                AsyncReadCommand command;
                // Eight files compete for a cache that holds five, so files are evicted and
                // reopened while the requests arrive.
                command.path = P("f" + std::to_string((i + t) % 8)).c_str();
                command.buffer = buffer;
                command.offset = offset;
                command.size = 64;
                AsyncReadRequest(&command);
                AsyncReadWaitDone(&command);
                if (command.status != AsyncReadCommand::kCompleted || std::memcmp(buffer, content.data() + offset, 64) != 0)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(FileSystemTest, OpenFileCacheKeepsFiveAndEvictsTheLeastRecentlyUsed)
{
    OpenFileCache cache;
    for (int i = 0; i < 6; ++i)
        WriteText("c" + std::to_string(i), "x");
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(cache.OpenCached(P("c" + std::to_string(i)).c_str()), nullptr);
    // Touch c0 so that c1 is now the least recently used.
    File* first = cache.OpenCached(P("c0").c_str());
    // The same pointer shows that the file came from the cache and was not opened again.
    EXPECT_EQ(cache.OpenCached(P("c0").c_str()), first);
    // The cache is full with c0 to c4, so opening c5 must push out c1. Opening c1 again below then
    // pushes out c2, the next oldest.
    ASSERT_NE(cache.OpenCached(P("c5").c_str()), nullptr);
    EXPECT_EQ(cache.OpenCount(), 5);
    EXPECT_FALSE(cache.IsCached(P("c1").c_str()));
    EXPECT_TRUE(cache.IsCached(P("c0").c_str()));
    ASSERT_NE(cache.OpenCached(P("c1").c_str()), nullptr);
    EXPECT_FALSE(cache.IsCached(P("c2").c_str()));

    EXPECT_EQ(cache.OpenCached(P("nothing").c_str()), nullptr);
    // The count falls from 5 to 4: room was made before the open was tried, and the missing file
    // took no slot.
    EXPECT_EQ(cache.OpenCount(), 4);
    cache.ForceClose(P("c0").c_str());
    EXPECT_FALSE(cache.IsCached(P("c0").c_str()));
    cache.ForceCloseAll();
    EXPECT_EQ(cache.OpenCount(), 0);
}

TEST(StreamedResource, EqualOnlyWhenAllThreeFieldsAre)
{
    StreamedResource a {LudraStr("x.resS"), 16, 100};
    StreamedResource b = a;
    EXPECT_TRUE(a == b);
    b.m_Size = 101;
    EXPECT_FALSE(a == b);
}
