/*
 * Exercises whole streams from the outside: an archive is written in memory, fed in runs, decoded
 * on the stream's own thread, and judged by its flags, counters and published files. Partial feeds
 * freeze a stream in mid-download, where WaitFor polls a counter that the thread advances;
 * WaitForThreadDecompression is called only after the end of the download was reported. Tests hold
 * one reference per stream and drop it with Release, while the fixture's tear-down stops streams
 * that an aborted test left behind.
 */
#include "Runtime/WebStream/LudraWebStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Runtime/WebStream/CachingManager.h"
#include "Runtime/WebStream/FileStream.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

namespace
{
// Fills bytes with a repeatable pattern. The 13 * i part alone repeats every 256 bytes; the i >>
// 11 part adds one per 2 KiB, so blocks swapped or repeated on the way show up. With seed 1, byte
// 0 is 1 and byte 2048 is 2.
std::vector<uint8_t> StreamBytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 13 + (i >> 11));
    return bytes;
}

WebStreamResult WriteStream(const std::vector<WebStreamFile>& files, bool compressed,
                            std::vector<uint32_t> levels = {})
{
    WebStreamOptions options;
    options.compressed = compressed;
    options.levelFiles = std::move(levels);
    WebStreamResult result;
    // An ASSERT would need a void function, so a failed write is only recorded here and the test
    // runs on with the result as it is.
    EXPECT_TRUE(WriteWebStream(files, options, result)) << result.error;
    return result;
}

std::string ReadMemoryFile(const std::string& path)
{
    FileAccessor file;
    // The marker stands in for the content, so a missing file fails the caller's comparison
    // instead of ending the helper.
    if (!file.Open(path.c_str(), kReadPermission, kFileAutoBehaviorNone))
        return "<missing>";
    std::string bytes(size_t(file.Size()), '\0');
    UInt64 actual = 0;
    file.Read(bytes.size(), bytes.data(), &actual);
    return bytes;
}

// Waits (without a deadline: the thread always gets there) for a condition
// the decompression thread brings about.
template <class Condition>
void WaitFor(Condition condition)
{
    while (!condition())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Feeds bytes[from, to) in runs, so that one archive can be fed in several calls. The end of the
// download is reported with the last run only: 2500 bytes in runs of 1024 go as 1024, 1024 and
// 452, with the flag on the third. An empty range makes no call and therefore reports nothing.
void FeedInRuns(LudraWebStream& stream, const std::vector<uint8_t>& bytes, size_t run, size_t from, size_t to,
                bool complete)
{
    for (size_t at = from; at < to; at += run)
    {
        const size_t count = std::min(run, to - at);
        stream.FeedDownloadData(bytes.data() + at, count, complete && at + count == to);
    }
}

class LudraWebStreamTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // The base set-up comes first, as the memory file system is mounted into the file system
        // it prepares. Streams made without a cache URL publish under mem:/.
        GetFileSystem().MountMemoryFileSystem();
    }

    void TearDown() override
    {
        // Threads must stop before the base class takes down the file system they may still be
        // writing to.
        StopAllLudraWebStreams();
        FileSystemTest::TearDown();
    }

    // A new stream held by the test.
    LudraWebStream* Make(uint32_t crc = 0)
    {
        LudraWebStream* stream = new LudraWebStream(std::string(), Hash128(), crc);
        // The count starts at zero, so this reference is what the test's Release later drops to
        // destroy the stream. The destructor is private, which rules out a plain delete.
        stream->Retain();
        return stream;
    }
};

TEST_F(LudraWebStreamTest, ArchivesInOneKilobyteRunsYieldTheirFilesAsMemoryFiles)
{
    // Together the files hold 290,017 bytes, more than two buffers of 131,072, so a stored archive
    // also crosses buffer borders inside its files. The names cover a resource file and one in a
    // subfolder.
    const std::vector<WebStreamFile> files = {{"CAB-0a1b", StreamBytes(200000, 1)},
                                              {"CAB-0a1b.resS", StreamBytes(90000, 2)},
                                              {"sub/notes.txt", StreamBytes(17, 3)}};
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        const WebStreamResult archive = WriteStream(files, compressed);
        LudraWebStream* stream = Make(archive.expectedCRC);
        FeedInRuns(*stream, archive.bytes, 1024, 0, archive.bytes.size(), true);
        stream->WaitForThreadDecompression();
        ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
        EXPECT_TRUE(stream->IsFinished());
        const FileStream* fileStream = stream->GetFileStream();
        ASSERT_NE(fileStream, nullptr);
        EXPECT_EQ(fileStream->GetType(), compressed ? FileStream::kCompressedMemory : FileStream::kUncompressedMemory);
        // The output folder takes the name of the archive's first file.
        EXPECT_EQ(fileStream->GetOutputFolder(), "mem:/CAB-0a1b");
        const std::vector<FileStream::Data> entries = fileStream->GetEntries();
        ASSERT_EQ(entries.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i)
        {
            EXPECT_EQ(entries[i].path, "mem:/CAB-0a1b/" + files[i].name);
            const std::string bytes = ReadMemoryFile(entries[i].path);
            EXPECT_TRUE(bytes.size() == files[i].bytes.size() &&
                        std::memcmp(bytes.data(), files[i].bytes.data(), bytes.size()) == 0)
                << files[i].name;
        }
        // This also frees the folder name: the second pass publishes under the same one and would
        // otherwise get a numbered folder.
        stream->Release();
        // The files live exactly as long as their stream.
        EXPECT_FALSE(FileSystemEntry("mem:/CAB-0a1b").Exists());
    }
}

TEST_F(LudraWebStreamTest, FullBuffersDecodeDuringTheDownloadAndTheLastOneAfterIt)
{
    // 300 KiB is 307,200 bytes: two full buffers of 131,072 and a partial third. The assertion
    // below guards the first part of that arithmetic.
    const WebStreamResult archive = WriteStream({{"CAB-0a1b", StreamBytes(300 * 1024, 4)}}, false);
    ASSERT_GT(archive.bytes.size(), 2 * LudraWebStream::kBufferSize);
    LudraWebStream* stream = Make();
    FeedInRuns(*stream, archive.bytes, 1024, 0, archive.bytes.size(), false);
    WaitFor([&] { return stream->GetBuffersDecompressed() == 2; });
    // The partial third buffer waits for the end of the download.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // The pause of 120 ms spans more than two intervals of kPollSeconds, 50 ms each, which gives
    // the thread time to take the partial buffer if it were going to.
    EXPECT_EQ(stream->GetBuffersDecompressed(), 2);
    EXPECT_FALSE(stream->IsDecompressionFinished());
    EXPECT_EQ(GetUnfinishedLudraWebStreamCount(), 1);
    // A call without bytes is allowed and only carries the end of the download, which releases the
    // partial buffer for decoding.
    stream->FeedDownloadData(nullptr, 0, true);
    stream->WaitForThreadDecompression();
    EXPECT_EQ(stream->GetBuffersDecompressed(), 3);
    EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
    EXPECT_TRUE(stream->IsReady());
    EXPECT_EQ(GetUnfinishedLudraWebStreamCount(), 0);
    stream->Release();
    EXPECT_EQ(GetLiveLudraWebStreamCount(), 0);
}

TEST_F(LudraWebStreamTest, AFeederHoldsAtMostNineBuffersAndCanPauseInsteadOfWaiting)
{
    // 2 MiB fill 16 buffers, well above the limit of nine, so a feeder faster than the decoder has
    // to wait.
    const WebStreamResult archive = WriteStream({{"CAB-0a1b", StreamBytes(2 << 20, 5)}}, false);
    LudraWebStream* stream = Make();
    // Feed from another thread while the test watches the count; the feeder
    // sleeps whenever the limit is reached.
    int highest = 0;
    std::thread feeder([&] { FeedInRuns(*stream, archive.bytes, 4096, 0, archive.bytes.size(), true); });
    // Failure ends the loop as well, since a failed stream may have nothing more to report.
    while (!stream->IsDecompressionFinished() && !stream->IsFailed())
    {
        highest = std::max(highest, stream->GetBuffersInFlight());
        EXPECT_EQ(stream->CanAcceptData(), stream->GetBuffersInFlight() < LudraWebStream::kMaxBuffersInFlight);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The feeder reads the archive and the stream, so it is joined before either can go away.
    feeder.join();
    stream->WaitForThreadDecompression();
    EXPECT_LE(highest, LudraWebStream::kMaxBuffersInFlight);
    EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
    EXPECT_EQ(stream->GetBuffersInFlight(), 0);
    EXPECT_LE(GetPooledDownloadBufferCount(), LudraWebStream::kMaxPooledBuffers);
    stream->Release();
}

TEST_F(LudraWebStreamTest, ARepeatedBundleNameGoesToANumberedFolder)
{
    const WebStreamResult archive = WriteStream({{"CAB-0a1b", StreamBytes(100, 6)}}, true);
    LudraWebStream* first = Make();
    LudraWebStream* second = Make();
    // Both streams stay alive through the loop. Were the first released before the second is fed,
    // its folder would be gone and the name free again.
    for (LudraWebStream* stream : {first, second})
    {
        stream->FeedDownloadData(archive.bytes.data(), archive.bytes.size(), true);
        stream->WaitForThreadDecompression();
        ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
    }
    EXPECT_EQ(first->GetFileStream()->GetOutputFolder(), "mem:/CAB-0a1b");
    EXPECT_EQ(second->GetFileStream()->GetOutputFolder(), "mem:/LudraWebStream-1");
    first->Release();
    second->Release();
}

TEST_F(LudraWebStreamTest, FailuresAreReportedAsFinishedWithTheirText)
{
    const WebStreamResult archive = WriteStream({{"CAB-0a1b", StreamBytes(5000, 7)}}, false);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t crc;
        const char* error;
    };
    // The header still announces the full size, so the ten missing bytes show only when the
    // lengths are compared at the end.
    std::vector<uint8_t> shortened(archive.bytes.begin(), archive.bytes.end() - 10);
    // No byte here is zero, so the signature text never ends and ParseStreamHeader answers
    // need-more, not invalid. At the end of the download that has to count as a failure too.
    std::vector<uint8_t> noise(3000, 0x5a);
    const Case cases[] = {
        {"not a web stream", noise, 0, "Invalid Ludra Web File (Can't parse header)."},
        {"short payload", shortened, 0, "Bad file length."},
        {"nothing at all", {}, 0, "Bad file length."},
        {"wrong CRC", archive.bytes, archive.expectedCRC + 1, "CRC Mismatch. Provided"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        LudraWebStream* stream = Make(item.crc);
        stream->FeedDownloadData(item.bytes.data(), item.bytes.size(), true);
        stream->WaitForThreadDecompression();
        EXPECT_TRUE(stream->IsFailed());
        EXPECT_TRUE(stream->IsFinished());
        // rfind with position 0 tests for a prefix, because the CRC message goes on with values
        // that the table does not spell out.
        EXPECT_EQ(stream->GetError().rfind(item.error, 0), 0u) << stream->GetError();
        stream->Release();
    }
}

TEST_F(LudraWebStreamTest, ReadinessFollowsTheLevelTable)
{
    const std::vector<WebStreamFile> files = {{"CAB-0a1b", StreamBytes(300000, 8)}, {"b", StreamBytes(10, 9)}};
    {
        const WebStreamResult archive = WriteStream(files, false, {1, 1});
        LudraWebStream* stream = Make(archive.expectedCRC);
        // The first level ends with the first file, inside the first two buffers.
        FeedInRuns(*stream, archive.bytes, 1024, 0, 2 * LudraWebStream::kBufferSize + 100, false);
        WaitFor([&] { return stream->GetBuffersDecompressed() == 2; });
        UpdateAllLudraWebStreams();
        // Two buffers carry 262,144 bytes, fewer than the 300,000 of the first file alone, so its
        // end has not been decoded and no level counts yet.
        EXPECT_EQ(stream->GetLevelsComplete(), 0);
        // Resumes at the exact offset where the first feed stopped; the 100 bytes beyond the two
        // buffers are already waiting in the third.
        FeedInRuns(*stream, archive.bytes, 1024, 2 * LudraWebStream::kBufferSize + 100, archive.bytes.size(), true);
        stream->WaitForThreadDecompression();
        EXPECT_EQ(stream->GetLevelsComplete(), 2);
        EXPECT_TRUE(stream->IsReady());
        EXPECT_TRUE(stream->IsFinished());
        stream->Release();
    }
}

// Bytes that do not compress, so that compressed streams fill buffers too.
std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes)
    {
        // A xorshift step. A seed of zero would stay zero and yield only zero bytes, so callers
        // pass a nonzero one.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        b = uint8_t(seed >> 24);
    }
    return bytes;
}

// Without an expected CRC the ready flag alone makes a stream finished, and
// a disk-cache stream's files move from the temporary folder into the cache
// only when decompression finishes: its levels complete then, not before.
TEST_F(LudraWebStreamTest, DiskCacheStreamsCompleteTheirLevelsOnceTheItemIsInTheCache)
{
    const std::vector<WebStreamFile> files = {{"CAB-disk", NoiseBytes(100000, 1)}, {"CAB-disk.resS", NoiseBytes(300000, 2)}};
    Hash128 version;
    version.bytes[0] = 4;
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        const WebStreamResult archive = WriteStream(files, compressed, {1, 1});
        Cache& cache = GetCachingManager().GetCurrentCache();
        // Without this wait, whether the stream gets its cache item or falls back to memory could
        // depend on timing.
        cache.WaitUntilReady();
        LudraWebStream* stream =
            new LudraWebStream(std::string("http://127.0.0.1/") + (compressed ? "c" : "s") + ".bundle", version, 0);
        stream->Retain();
        // Three full buffers hold the first level's bytes.
        FeedInRuns(*stream, archive.bytes, 1024, 0, archive.bytes.size() - 1000, false);
        // The files alone hold 400,000 bytes; less the 1000 held back, that still exceeds three
        // buffers, 393,216 bytes.
        WaitFor([&] { return stream->GetBuffersDecompressed() == 3; });
        UpdateAllLudraWebStreams();
        ASSERT_NE(stream->GetFileStream(), nullptr);
        EXPECT_EQ(stream->GetFileStream()->GetType(),
                  compressed ? FileStream::kCompressedDiskCache : FileStream::kUncompressedDiskCache);
        EXPECT_GE(stream->GetFileStream()->GetProcessedBytes(), archive.bytes.size() / 2);
        // Most of the payload is decoded, yet no level counts while the files lie in the temporary
        // folder.
        EXPECT_EQ(stream->GetLevelsComplete(), 0);
        EXPECT_FALSE(stream->IsReady());
        EXPECT_FALSE(stream->IsFinished());

        FeedInRuns(*stream, archive.bytes, 1024, archive.bytes.size() - 1000, archive.bytes.size(), true);
        stream->WaitForThreadDecompression();
        EXPECT_EQ(stream->GetLevelsComplete(), 2);
        EXPECT_TRUE(stream->IsFinished());
        // Each pass uses a URL of its own, so the second cannot meet the first one's item.
        const std::string item = cache.GetFolder(Cache::URLToPath(compressed ? "c.bundle" : "s.bundle", version), false);
        // The entries' paths must have followed the move into the cache, not still name the
        // temporary folder.
        for (const FileStream::Data& entry : stream->GetFileStream()->GetEntries())
        {
            EXPECT_EQ(entry.path, item + "/" + entry.name);
            EXPECT_TRUE(std::filesystem::exists(entry.path)) << entry.path;
        }
        stream->Release();
    }
    GetCachingManager().Reset();
    // The reset reads the new cache's index on a thread of its own: joined
    // here, so that no test leaves it running.
    GetCachingManager().GetCurrentCache().WaitUntilReady();
}

TEST_F(LudraWebStreamTest, ReleasingWhileDecodingStopsTheThreadAndFreesEveryBuffer)
{
    const WebStreamResult archive = WriteStream({{"CAB-0a1b", StreamBytes(1 << 20, 10)}}, true);
    LudraWebStream* stream = Make();
    FeedInRuns(*stream, archive.bytes, 8192, 0, archive.bytes.size() / 2, false);
    // The end of the download was never reported, so the stream cannot finish by itself: the
    // release has to stop its thread, return the buffers it holds and remove what it published.
    stream->Release();
    EXPECT_EQ(GetLiveLudraWebStreamCount(), 0);
    EXPECT_LE(GetPooledDownloadBufferCount(), LudraWebStream::kMaxPooledBuffers);
    EXPECT_FALSE(FileSystemEntry("mem:/CAB-0a1b").Exists());
}
}  // namespace
