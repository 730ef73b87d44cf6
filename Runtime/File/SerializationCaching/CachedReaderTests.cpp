/*
 * Checks the cached reader and writer over in-memory cachers, and the file cacher over the read
 * thread. CountingCacher wraps block memory and counts direct reads and locks, so tests can tell
 * how the bytes travelled as well as whether they are right; VectorCacheWriter gathers what the
 * writer emits. Log text is captured, letting tests count error messages. The tests that use
 * FileCacherRead need the async read manager running while one exists. The last one runs two
 * cachers on separate threads to stress read-ahead.
 */
#include "Runtime/File/SerializationCaching/CachedReader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/File/SerializationCaching/FileCacherRead.h"
#include "Runtime/File/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/File/SerializationCaching/ResourceImage.h"
#include "Tests/Runtime/VirtualFileSystem/FileSystemTestFixture.h"

namespace
{
constexpr size_t kBlock = 7168;

// Memory blocks over one byte pattern, counting what the reader asks for.
class CountingCacher : public CacheReaderBase
{
public:
    explicit CountingCacher(size_t length) : bytes(length)
    {
        // The i / 251 term matters: i * 13 alone repeats every 256 bytes, and 7168 is 28 times
        // 256, so all blocks would look alike and a read from the wrong one would pass.
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<uint8_t>(i * 13 + i / 251);
        // The block pointers lead into bytes, which therefore must not be resized afterwards.
        for (size_t start = 0; start < length; start += kBlock)
            blocks.push_back(bytes.data() + start);
        inner = std::make_unique<MemoryCacherReadBlocks>(blocks.data(), length, kBlock);
    }
    void DirectRead(void* destination, size_t position, size_t size) override
    {
        ++directReads;
        directBytes += size;
        inner->DirectRead(destination, position, size);
    }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
    {
        ++locks;
        inner->LockCacheBlock(block, begin, end);
    }
    void UnlockCacheBlock(int block) override { inner->UnlockCacheBlock(block); }
    size_t GetCacheSize() const override { return kBlock; }
    LudraStr GetPathName() const override { return LudraStr("counting"); }
    size_t GetFileLength() const override { return bytes.size(); }

    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> blocks;
    std::unique_ptr<MemoryCacherReadBlocks> inner;
    int directReads = 0;
    size_t directBytes = 0;
    int locks = 0;
};

class CachedReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(filetest::CaptureLog);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};

// Collects written blocks of a fixed size in memory.
class VectorCacheWriter : public CacheWriterBase
{
public:
    explicit VectorCacheWriter(size_t blockSize) : m_BlockSize(blockSize) {}
    bool CompleteWriting(size_t size) override
    {
        completedSize = size;
        return true;
    }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
    {
        // Growing may move the whole vector, so pointers from an earlier lock are void once a
        // later block is locked; this suits a writer that holds one block at a time.
        if (bytes.size() < (static_cast<size_t>(block) + 1) * m_BlockSize)
            bytes.resize((static_cast<size_t>(block) + 1) * m_BlockSize);
        *begin = bytes.data() + static_cast<size_t>(block) * m_BlockSize;
        *end = *begin + m_BlockSize;
    }
    void UnlockCacheBlock(int) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    LudraStr GetPathName() const override { return LudraStr("vector"); }
    size_t GetFileLength() const override { return bytes.size(); }

    std::vector<uint8_t> bytes;
    size_t completedSize = 0;

private:
    size_t m_BlockSize;
};
}

TEST_F(CachedReaderTest, ValueAcrossTwoBlocksIsAssembled)
{
    CountingCacher cacher(3 * kBlock);
    CachedReader reader;
    reader.InitRead(cacher, 0, cacher.bytes.size());
    uint32_t value = 0;
    // Bytes 7166 and 7167 lie in block 0, 7168 and 7169 in block 1.
    reader.Read(value, 7166);
    uint32_t expected;
    std::memcpy(&expected, cacher.bytes.data() + 7166, 4);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(reader.GetPosition(), 7170u);

    // Sequential reads across the boundary too.
    reader.SetPosition(7160);
    uint8_t sixteen[16];
    // Takes 8 bytes up to the boundary and 8 beyond it, leaving the position at 7176.
    reader.Read(sixteen, 16);
    EXPECT_EQ(std::memcmp(sixteen, cacher.bytes.data() + 7160, 16), 0);
    EXPECT_EQ(reader.End(), 7176u);
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST_F(CachedReaderTest, LargeReadGoesPartlyDirect)
{
    const size_t length = 5 * kBlock + 1000;
    CountingCacher cacher(length);
    CachedReader reader;
    reader.InitRead(cacher, 0, length);
    reader.SetPosition(100);
    std::vector<uint8_t> out(length - 100);
    // Asks for 36740 bytes: 7068 finish block 0 through the cache, blocks 1 to 4 come in one
    // direct read, and the last 1000 come from locked block 5.
    reader.Read(out.data(), out.size());
    EXPECT_EQ(std::memcmp(out.data(), cacher.bytes.data() + 100, out.size()), 0);
    EXPECT_EQ(cacher.directReads, 1);
    EXPECT_EQ(cacher.directBytes, 4 * kBlock);
    EXPECT_EQ(reader.End(), length);
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST_F(CachedReaderTest, ReadPastTheObjectZeroFillsAndLogsOnce)
{
    CountingCacher cacher(2 * kBlock);
    CachedReader reader;
    reader.InitRead(cacher, 10, 20);
    uint8_t bytes[40];
    std::memset(bytes, 0xAA, sizeof(bytes));
    // The object covers 10 to 30, so a read to 50 fails although the source has 14336 bytes; the
    // first 20 bytes are zeroed too.
    reader.Read(bytes, 40);
    EXPECT_TRUE(reader.IsOutOfBounds());
    for (uint8_t b : bytes)
        EXPECT_EQ(b, 0);
    reader.Read(bytes, 40);
    // Position 5 lies before the object, but the reader has already failed and returns before
    // logging again.
    reader.SetPosition(5);
    EXPECT_EQ(filetest::CountLogged("The file 'counting' is corrupted! Remove it and launch ludra again!\n[Position out of bounds!]"), 1);
}

TEST_F(CachedReaderTest, SkipAlignAndResourceImages)
{
    CountingCacher cacher(kBlock);
    CachedReader reader;
    reader.InitRead(cacher, 0, kBlock);
    reader.Skip(5);
    reader.Align4Read();
    EXPECT_EQ(reader.GetPosition(), 8u);
    // No image has been made active, so the call gives null and logs the cacher's path name.
    EXPECT_EQ(reader.FetchResourceImageData(0, 4), nullptr);
    EXPECT_EQ(filetest::CountLogged("Resource image for 'counting' couldn't be loaded!"), 1);
    reader.End();
}

// Offsets into a resource image come from files: only ranges inside it are
// handed out.
TEST_F(FileSystemTest, ResourceImageRangesStayInsideTheImage)
{
    WriteText("data.res", std::string(100, 'x'));
    ResourceImage image(P("data.res").c_str(), false);
    ASSERT_EQ(image.GetSize(), 100u);
    ResourceImageGroup group;
    group.resourceImages[kResourceImage] = &image;
    CountingCacher cacher(kBlock);
    CachedReader reader;
    reader.InitRead(cacher, 0, kBlock);
    reader.InitResourceImages(group);
    EXPECT_FALSE(reader.HasActiveResourceImage());
    reader.SetActiveResourceImage(kResourceImage);
    EXPECT_TRUE(reader.HasActiveResourceImage());
    // An empty range exactly at the end (100, 0) is inside, one at 101 is not. The SIZE_MAX rows
    // would wrap to 1 if offset and size were simply added.
    const struct
    {
        size_t offset, size;
        bool inside;
    } cases[] = {{0, 100, true}, {99, 1, true}, {100, 0, true}, {100, 1, false}, {1, 100, false},
                 {101, 0, false}, {SIZE_MAX, 2, false}, {2, SIZE_MAX, false}};
    for (const auto& c : cases)
    {
        uint8_t* data = reader.FetchResourceImageData(c.offset, c.size);
        EXPECT_EQ(data != nullptr, c.inside) << c.offset << " " << c.size;
        if (data != nullptr)
        {
            EXPECT_EQ(data, image.GetData() + c.offset);
        }
    }
    // -1 is outside the index range and so clears the active image.
    reader.SetActiveResourceImage(-1);
    EXPECT_FALSE(reader.HasActiveResourceImage());
    reader.End();
}

TEST_F(CachedReaderTest, WriterCrossesBlocksAndAligns)
{
    VectorCacheWriter cacher(16);
    CachedWriter writer;
    writer.InitWrite(cacher);
    const char text[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    writer.Write(text, 10);
    writer.Write<uint8_t>(0x7F);
    // From 11 this pads one byte to 12; the 36 bytes after it end at 48, exactly three 16-byte
    // blocks.
    writer.Align4Write();
    EXPECT_EQ(writer.GetPosition(), 12u);
    writer.Write(text, 36);
    EXPECT_EQ(writer.GetPosition(), 48u);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(cacher.completedSize, 48u);
    EXPECT_EQ(std::memcmp(cacher.bytes.data(), text, 10), 0);
    EXPECT_EQ(cacher.bytes[10], 0x7F);
    EXPECT_EQ(cacher.bytes[11], 0);
    EXPECT_EQ(std::memcmp(cacher.bytes.data() + 12, text, 36), 0);
}

TEST_F(FileSystemTest, FileCacherReadServesTheWholeFileThroughTheReadThread)
{
    InitializeAsyncReadManager();
    std::string content(3 * kBlock + 500, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i % 253);
    WriteText("serialized.bin", content);
    {
        // The inner scope destroys the cacher before the read manager is cleaned up.
        FileCacherRead cacher(P("serialized.bin").c_str(), kBlock);
        EXPECT_EQ(cacher.GetFileLength(), content.size());
        CachedReader reader;
        reader.InitRead(cacher, 0, content.size());
        std::string out(content.size(), '\0');
        // Steps of 1000 straddle the boundaries, for instance 7000 to 8000 across 7168, and the
        // last step reads the 4 bytes left of 22004.
        for (size_t at = 0; at < out.size(); at += 1000)
            reader.Read(out.data() + at, std::min<size_t>(1000, out.size() - at));
        EXPECT_EQ(out, content);
        uint32_t value = 0;
        // Jumps back from the end to a value split between blocks 0 and 1.
        reader.Read(value, kBlock - 2);
        uint32_t expected;
        std::memcpy(&expected, content.data() + kBlock - 2, 4);
        EXPECT_EQ(value, expected);
        std::string big(content.size() - 10, '\0');
        reader.SetPosition(10);
        // From 10, 7158 bytes reach the boundary, two whole blocks go direct and 500 bytes remain.
        reader.Read(big.data(), big.size());
        EXPECT_EQ(big, content.substr(10));
        EXPECT_EQ(reader.End(), content.size());
        EXPECT_FALSE(reader.IsOutOfBounds());
    }
    CleanupAsyncReadManager();
}

namespace
{
class FileCacherReadTest : public ReadThreadTest
{
};
}  // namespace

// A block that is in neither slot looks at both slots' reads while the read
// thread may be finishing the read-ahead: two readers at once, each its own
// file through the one read thread, skipping about (the thread sanitizer's
// build runs this suite).
TEST_F(FileCacherReadTest, ReadAheadIsLookedAtWhileTheReadThreadFinishesIt)
{
    constexpr size_t kSmall = 512;
    std::string content(40 * kSmall + 100, '\0');
    // The pattern repeats every 251 bytes, a prime that does not divide 512, so the 41 blocks
    // start differently and a mixed-up block shows.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 % 251);
    WriteText("a.bin", content);
    WriteText("b.bin", content);
    // Both threads may count into it, so it is atomic; the total is read after the join.
    std::atomic<int> wrong {0};
    auto readAll = [&](const std::string& name) {
        FileCacherRead cacher(P(name).c_str(), kSmall);
        // Rounds up: 20580 bytes make 40 full blocks and one of 100 bytes, 41 in all.
        const int blocks = int((content.size() + kSmall - 1) / kSmall);
        for (int round = 0; round < 3; ++round)
        {
            // Seven blocks on each time (of 41: every one is visited), never
            // the one read ahead, so both slots are looked at while the
            // read-ahead may still run.
            for (int step = 0; step < blocks; ++step)
            {
                // Goes 0, 7, 14, 21, 28, 35, then 42 % 41 = 1 and so on.
                const int block = step * 7 % blocks;
                uint8_t* begin = nullptr;
                uint8_t* end = nullptr;
                cacher.LockCacheBlock(block, &begin, &end);
                const size_t start = size_t(block) * kSmall;
                const size_t size = std::min(kSmall, content.size() - start);
                // Checks the length as well, since the last block must end after its 100 bytes.
                if (size_t(end - begin) != size || std::memcmp(begin, content.data() + start, size) != 0)
                    ++wrong;
                cacher.UnlockCacheBlock(block);
            }
        }
    };
    std::thread other(readAll, "b.bin");
    readAll("a.bin");
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}
