/*
 * Builds web-stream archives in memory and checks what WebStreamReader makes of them. Write packs
 * three files with the real writer, while Header and StoredArchive lay out bytes by hand where a
 * test needs exact or broken values. ReadAll feeds an archive in runs of a chosen size and returns
 * the verdict of Finish. Bytes depends on nothing but size and seed, so a test can make the
 * expected contents again. The lends of the shared dictionary are counted for the whole process,
 * so that test compares differences.
 */
#include "Runtime/WebStream/WebStreamReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Tests/Runtime/Core/LogCapture.h"
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

namespace
{
// The factor 7 walks through all 256 byte values, and i >> 9 shifts the pattern by one every 512
// bytes, so data that lands 512 bytes off does not match. With seed 2, byte 0 is 2 and byte 512 is
// 2 + 3584 + 1 = 3587, which is 3 as a byte.
std::vector<uint8_t> Bytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7 + (i >> 9));
    return bytes;
}

// Each number in `levels` counts the files that level adds: {2, 1} puts two files in the first and
// the third in the second. The ./ before the second name is there to show that the name comes back
// without it.
WebStreamResult Write(bool compressed, uint32_t version = 3, std::vector<uint32_t> levels = {2, 1},
                      uint32_t before = 1)
{
    std::vector<WebStreamFile> files = {
        {"CAB-0a1b", Bytes(200000, 1)}, {"./sub/CAB-0a1b.resS", Bytes(100000, 2)}, {"extra.txt", Bytes(17, 3)}};
    WebStreamOptions options;
    options.compressed = compressed;
    options.streamVersion = version;
    options.levelFiles = levels;
    options.levelsBeforeStreaming = before;
    WebStreamResult result;
    EXPECT_TRUE(WriteWebStream(files, options, result)) << result.error;
    return result;
}

// Feeds the archive in runs of `piece` bytes, then finishes.
bool ReadAll(WebStreamReader& reader, const std::vector<uint8_t>& bytes, size_t piece)
{
    // The result of Feed is left alone, so feeding goes on after a failure and Finish has to
    // report it. `piece` must not be 0, or the loop would not advance.
    for (size_t at = 0; at < bytes.size(); at += piece)
        reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    return reader.Finish();
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutText(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

// A header by hand: signature, version, texts, stored value, header size,
// levels before streaming, levels, then the file size (version 2 and 3) and
// the reserved word (version 3).
std::vector<uint8_t> Header(const char* signature, uint32_t version, uint32_t headerSize, uint32_t before,
                            std::vector<std::pair<uint32_t, uint32_t>> levels, uint32_t fileSize)
{
    std::vector<uint8_t> out;
    PutText(out, signature);
    PutU32(out, version);
    PutText(out, "1");
    PutText(out, "1.0.0");
    PutU32(out, 0);
    PutU32(out, headerSize);
    PutU32(out, before);
    PutU32(out, uint32_t(levels.size()));
    for (auto level : levels)
    {
        PutU32(out, level.first);
        PutU32(out, level.second);
    }
    if (version >= 2)
        PutU32(out, fileSize);
    if (version >= 3)
        PutU32(out, 0);
    return out;
}

// A stored archive of one directory, given as raw bytes after the header.
std::vector<uint8_t> StoredArchive(const std::vector<uint8_t>& payload)
{
    // Built once just to measure it. The fields have a fixed width, so the second header, with the
    // real sizes, has the same length: 53 bytes, 8 of them for the one level.
    std::vector<uint8_t> header = Header("LudraRaw", 3, 0, 0, {{0, 0}}, 0);
    const uint32_t headerSize = uint32_t(header.size());
    header = Header("LudraRaw", 3, headerSize, 0, {{0, 0}}, uint32_t(headerSize + payload.size()));
    header.insert(header.end(), payload.begin(), payload.end());
    return header;
}
}  // namespace

TEST(WebStreamReader, ReadsTheWritersArchivesByteForByte)
{
    struct Case
    {
        bool compressed;
        uint32_t version;
        size_t piece;
    };
    for (Case c : {Case{true, 3, 1024}, Case{true, 2, 1}, Case{false, 3, 1024}, Case{false, 2, 333333},
                   Case{true, 1, 4096}})
    {
        SCOPED_TRACE(testing::Message() << c.compressed << " v" << c.version << " piece " << c.piece);
        const WebStreamResult written = Write(c.compressed, c.version);
        WebStreamReader reader(written.expectedCRC);
        const bool stored1 = !c.compressed && c.version == 1;
        ASSERT_EQ(ReadAll(reader, written.bytes, c.piece), !stored1) << reader.GetError();
        ASSERT_EQ(reader.GetEntries().size(), 3u);
        EXPECT_EQ(reader.GetEntries()[1].name, "sub/CAB-0a1b.resS");
        // The second file lies at about 200000 to 300000 in the payload. In a stored archive it
        // crosses the buffer edge at 262144, so a byte lost or doubled there would show.
        const std::vector<uint8_t> expected = Bytes(100000, 2);
        EXPECT_EQ(std::memcmp(reader.GetEntryBytes(1), expected.data(), expected.size()), 0);
        EXPECT_EQ(reader.GetLevelsComplete(), 2);
        EXPECT_TRUE(reader.IsReady());
    }
}

TEST(WebStreamReader, HeaderParseResults)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t available;
        int result;
        uint32_t fileSize;
    };
    std::vector<uint8_t> v1 = Header("LudraWeb", 1, 0, 0, {}, 0);
    std::vector<uint8_t> v2 = Header("LudraWeb", 2, 0, 0, {}, 77);
    std::vector<uint8_t> big = Header("LudraRaw", 3, 4096, 0, {}, 0);
    big.resize(1000);
    std::vector<uint8_t> hostile = Header("LudraRaw", 3, 40, 0, {}, 0);
    // With no levels, the last 12 bytes are the level count, the file size and the reserved word,
    // so this sets the top byte of the count.
    hostile[hostile.size() - 12] = 0xff;  // level count 0xff000000
    // Result 0 is a parsed header, 1 means that the bytes at hand do not suffice and 2 that the
    // header is refused. The cut at 30 bytes falls inside the levels-before-streaming field, which
    // takes bytes 29 to 32.
    Case cases[] = {
        {"levels before streaming above the count", Header("LudraWeb", 3, 0, 3, {{0, 1}, {0, 2}}, 0), 0, 2, 0},
        {"header size beyond the bytes at hand", big, 0, 1, 0},
        {"not a web stream", Header("LudraZip", 3, 0, 0, {}, 0), 0, 2, 0},
        {"cut short", Header("LudraWeb", 3, 0, 0, {{0, 1}}, 0), 30, 1, 0},
        {"version 1 has no file size", v1, 0, 0, 0},
        {"version 2 has one", v2, 0, 0, 77},
        {"empty level table", Header("LudraWeb", 3, 0, 0, {}, 0), 0, 0, 0},
        {"a level count the bytes cannot hold", hostile, 0, 1, 0},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LudraWebStreamHeader header;
        const size_t available = c.available != 0 ? c.available : c.bytes.size();
        EXPECT_EQ(ParseStreamHeader(header, c.bytes.data(), c.bytes.data() + available), c.result);
        if (c.result == 0)
        {
            EXPECT_EQ(header.completeFileSize, c.fileSize);
        }
        // Checked whatever the result: a count of 0xff000000 must not make the table grow when the
        // bytes for it are not there.
        EXPECT_LE(header.levels.size(), 8u);
    }
}

TEST(WebStreamReader, Refusals)
{
    const WebStreamResult compressed = Write(true);
    // The 13-byte LZMA header cut after 12 bytes, as the whole download.
    std::vector<uint8_t> shortLzma(compressed.bytes.begin(), compressed.bytes.begin() + compressed.headerSize + 12);
    // A header whose size is past the first buffer.
    std::vector<uint8_t> hugeHeader = Header("LudraRaw", 3, 0x20001, 0, {}, 0x20001);
    // All 131073 bytes of header arrive, but the first buffer holds just 131072, and the header
    // has to fit in that one.
    hugeHeader.resize(0x20001 + 64);
    // The announced size 2^32 + 5 reads as 5: the payload runs out first.
    std::vector<uint8_t> wideSize = compressed.bytes;
    const uint8_t wide[8] = {5, 0, 0, 0, 1, 0, 0, 0};
    // The size field follows one properties byte and four bytes of dictionary size, hence offset
    // 5, and has its lowest byte first.
    std::memcpy(wideSize.data() + compressed.headerSize + 5, wide, sizeof wide);
    std::vector<uint8_t> shortStored = Write(false).bytes;
    shortStored.resize(shortStored.size() - 1);
    std::vector<uint8_t> shortPacked = compressed.bytes;
    shortPacked.resize(shortPacked.size() / 2);

    std::vector<uint8_t> dir;
    PutU32(dir, 1);
    std::vector<uint8_t> absolute = dir, climbing = dir, overlapping, outside = dir, manyFiles;
    PutText(absolute, "/etc/passwd");
    PutText(climbing, "a/../../b");
    PutText(outside, "a");
    // The entry at 30 with length 1 fits a payload of 40 bytes, so the name is the sole ground for
    // refusal.
    for (std::vector<uint8_t>* d : {&absolute, &climbing})
    {
        PutU32(*d, 30);
        PutU32(*d, 1);
        d->resize(40);
    }
    // 4 bytes of count, 2 of name and 8 of numbers make a directory of 14 bytes, so the start is
    // good, but 14 + 100 runs past the 40.
    PutU32(outside, 14);
    PutU32(outside, 100);
    outside.resize(40);
    // Entry a takes 30 to 35 and b 32 to 37: each fits in the 40 bytes, so the overlap alone is at
    // stake.
    PutU32(overlapping, 2);
    PutText(overlapping, "a");
    PutU32(overlapping, 30);
    PutU32(overlapping, 5);
    PutText(overlapping, "b");
    PutU32(overlapping, 32);
    PutU32(overlapping, 5);
    overlapping.resize(40);
    PutU32(manyFiles, 0xffffffff);
    manyFiles.resize(40);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t crc;
        const char* error;
    };
    const char* directory = "Invalid Ludra Web File (Can't read Directory).";
    // A CRC of 0 asks for no comparison, so those rows fail for the reason they name. Stored
    // version 1 fails because neither its header nor an LZMA header tells the payload's length. A
    // null error marks the row whose text is put together below from both CRC values.
    Case cases[] = {
        {"12-byte first piece", shortLzma, 0, "Invalid Ludra Web File (LZMA header to short, got 12, needed 13)."},
        {"header past 128 KiB", hugeHeader, 0, "Invalid Ludra Web File (Can't parse header)."},
        {"header size 4096 in 1000 bytes", Header("LudraRaw", 3, 4096, 0, {}, 4096), 0,
         "Invalid Ludra Web File (Can't parse header)."},
        {"stored version 1: no total", Write(false, 1).bytes, 0, "Invalid Ludra Web File (Can't parse header)."},
        {"size 2^32 + 5 reads as 5", wideSize, 0, directory},
        {"short stored payload", shortStored, 0, "Bad file length."},
        {"short compressed payload", shortPacked, 0, "Bad file length."},
        {"wrong CRC", compressed.bytes, compressed.expectedCRC ^ 1, nullptr},
        {"absolute name", StoredArchive(absolute), 0, directory},
        {"climbing name", StoredArchive(climbing), 0, directory},
        {"overlapping entries", StoredArchive(overlapping), 0, directory},
        {"entry past the payload", StoredArchive(outside), 0, directory},
        {"file count beyond the payload", StoredArchive(manyFiles), 0, directory},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WebStreamReader reader(c.crc);
        EXPECT_FALSE(ReadAll(reader, c.bytes, 1000));
        EXPECT_TRUE(reader.IsFailed());
        EXPECT_FALSE(reader.IsReady());
        if (c.error != nullptr)
            EXPECT_EQ(reader.GetError(), c.error);
        else
        {
            char text[160];
            std::snprintf(text, sizeof text,
                          "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                          c.crc, compressed.expectedCRC);
            EXPECT_EQ(reader.GetError(), text);
        }
    }
    // The announced 2^32 + 5 decoded exactly 5 bytes.
    WebStreamReader reader;
    ReadAll(reader, wideSize, 1000);
    EXPECT_EQ(reader.GetTotalSize(), 5u);
}

// A stored payload that runs past its announced size: each piece that starts
// past it is refused with a log line, and the end fails the length.
TEST(WebStreamReader, AStoredPayloadPastItsSizeIsRefusedPieceByPiece)
{
    std::vector<uint8_t> bytes = Write(false).bytes;
    // The real archive ends inside the third buffer. The 393216 added bytes reach into a sixth, so
    // later buffers start past the announced size.
    bytes.resize(bytes.size() + 3 * 0x20000, 0x5a);
    SetLogEntryHandler(&testlog::RecordProblems);
    testlog::Clear();
    WebStreamReader reader;
    EXPECT_FALSE(ReadAll(reader, bytes, 4096));
    // Put back before the remaining checks. The check above is EXPECT and not ASSERT, since an
    // early return would leave the handler set for later tests.
    SetLogEntryHandler(nullptr);
    EXPECT_EQ(reader.GetError(), "Bad file length.");
    EXPECT_GE(testlog::Count("Processing more than expected, "), 1);
}

TEST(WebStreamReader, LevelsCompleteWhileStreaming)
{
    // Levels end at the first file (200000 + directory) and at the end.
    const WebStreamResult written = Write(false, 3, {1, 2}, 2);
    WebStreamReader reader;
    // Two whole buffers, 262144 bytes, are decoded at once. That covers the first level's end near
    // 200000 but not the second near 300000, and this stream asks for both before it is ready.
    reader.Feed(written.bytes.data(), 0x20000 * 2);
    EXPECT_EQ(reader.GetLevelsComplete(), 1);
    EXPECT_FALSE(reader.IsReady());
    reader.Feed(written.bytes.data() + 0x20000 * 2, written.bytes.size() - 0x20000 * 2);
    // The last partial buffer waits for the end of the download.
    EXPECT_EQ(reader.GetLevelsComplete(), 1);
    ASSERT_TRUE(reader.Finish()) << reader.GetError();
    EXPECT_EQ(reader.GetLevelsComplete(), 2);
    EXPECT_TRUE(reader.IsReady());
}

TEST(WebStreamReader, AnEmptyLevelTableIsReadyWhenFinished)
{
    std::vector<uint8_t> dir;
    PutU32(dir, 0);
    std::vector<uint8_t> header = Header("LudraRaw", 3, 0, 0, {}, 0);
    const uint32_t headerSize = uint32_t(header.size());
    header = Header("LudraRaw", 3, headerSize, 0, {}, headerSize + 4);
    header.insert(header.end(), dir.begin(), dir.end());
    WebStreamReader reader;
    reader.Feed(header.data(), header.size());
    // None of the 0 levels asked for is missing, yet the stream must not count as ready: its 49
    // bytes still wait in the buffer and the directory has not been read.
    EXPECT_FALSE(reader.IsReady());
    ASSERT_TRUE(reader.Finish()) << reader.GetError();
    EXPECT_TRUE(reader.IsReady());
    EXPECT_TRUE(reader.GetEntries().empty());
}

TEST(WebStreamReader, StreamsWithAnEightMebibyteDictionaryShareOne)
{
    // Larger than the dictionary, so the decoder asks for all 8 MiB of it.
    std::vector<uint8_t> big(9u << 20);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t((i * 7) >> 12);
    WebStreamOptions options;
    options.dictionarySize = 8u << 20;
    WebStreamResult archive;
    ASSERT_TRUE(WriteWebStream({{"CAB-big", big}}, options, archive)) << archive.error;
    const int before = GetLzmaSharedDictionaryLends();
    for (int round = 0; round < 2; ++round)
    {
        // The 16 MiB limit leaves room for the 9 MiB payload. The reader ends with each round, so
        // the dictionary must be back for the next one; if it were not, the count would rise by 1
        // and not 2.
        WebStreamReader reader(archive.expectedCRC, 16u << 20);
        ASSERT_TRUE(ReadAll(reader, archive.bytes, 1 << 16)) << reader.GetError();
        ASSERT_EQ(reader.GetEntries().size(), 1u);
        EXPECT_EQ(std::memcmp(reader.GetEntryBytes(0), big.data(), big.size()), 0);
    }
    EXPECT_EQ(GetLzmaSharedDictionaryLends() - before, 2);
    // Two decoders at once: the second gets a dictionary of its own.
    WebStreamReader first(0, 16u << 20);
    WebStreamReader second(0, 16u << 20);
    first.Feed(archive.bytes.data(), WebStreamReader::kBufferSize);
    second.Feed(archive.bytes.data(), WebStreamReader::kBufferSize);
    EXPECT_EQ(GetLzmaSharedDictionaryLends() - before, 3);
    EXPECT_FALSE(first.IsFailed());
    EXPECT_FALSE(second.IsFailed());
}
