/*
 * Writes byte patterns through CachedWriter into a BlockMemoryCacheWriter, reads them back through
 * MemoryCacherReadBlocks and CachedReader, and compares. One stream serves the cases in turn, so
 * bytes or blocks left from a longer write would show up in a shorter one.
 */
#include "Runtime/File/SerializationCaching/BlockMemoryCacheWriter.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/File/SerializationCaching/MemoryCacherReadBlocks.h"

namespace
{
std::vector<uint8_t> Pattern(size_t length, uint8_t seed)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

// Writes bytes from position 0 and reads them back through the block view.
std::vector<uint8_t> RoundTrip(BlockMemoryCacheWriter& stream, const std::vector<uint8_t>& bytes)
{
    CachedWriter writer;
    writer.InitWrite(stream);
    if (!bytes.empty())
        writer.Write(bytes.data(), bytes.size());
    const size_t length = writer.GetPosition();
    EXPECT_TRUE(writer.CompleteWriting());

    // The block array is fetched after CompleteWriting, since that call can free or add blocks and
    // so change what the view has to cover.
    MemoryCacherReadBlocks blocks(stream.GetBlocks(), length, BlockMemoryCacheWriter::kBlockSize);
    CachedReader reader;
    reader.InitRead(blocks, 0, length);
    std::vector<uint8_t> back(length);
    if (length != 0)
        reader.Read(back.data(), length);
    reader.End();
    return back;
}
}  // namespace

TEST(BlockMemoryCacheWriter, ReusedStreamGrowsAndTrimsItsBlocks)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    EXPECT_EQ(stream.GetCacheSize(), 256u);
    EXPECT_EQ(stream.GetPathName(), LudraStr("MemoryStream"));

    struct Case
    {
        size_t length;
        size_t blocks;
    };
    // A long write, a shorter one over the same stream, an exact block and none.
    for (const Case& c : {Case{700, 3}, Case{10, 1}, Case{256, 2}, Case{0, 1}})
    {
        // The length also seeds the pattern: 700 gives seed 188 and 10 gives 10, so the second
        // write differs from the stale bytes under it.
        const std::vector<uint8_t> bytes = Pattern(c.length, uint8_t(c.length));
        EXPECT_EQ(RoundTrip(stream, bytes), bytes) << c.length;
        EXPECT_EQ(stream.GetFileLength(), c.length);
        EXPECT_EQ(stream.GetBlockCount(), c.blocks) << c.length;
        // Zero shows that the writer paired each lock with an unlock.
        EXPECT_EQ(stream.GetLockCount(), 0) << c.length;
    }
}
