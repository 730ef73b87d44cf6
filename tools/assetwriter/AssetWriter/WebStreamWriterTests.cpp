/*
 * Writes small web streams and reads them back with code that shares nothing with the writer: a
 * big-endian cursor for the header and the directory, and liblzma's raw decoder for the compressed
 * payload. The compressed and the stored form both end in the same directory check over one shared
 * pair of files. Further cases pin the header length of each version and the refusal of bad input.
 */
#include "tools/assetwriter/AssetWriter/WebStreamWriter.h"

#include <lzma.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// A big-endian reader over the written bytes, independent of the writer.
struct Cursor
{
    // Held by reference, so the vector must outlive the cursor. A start other than 0 can be given,
    // as the tests do to read one word near the header's end.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    uint32_t U32()
    {
        EXPECT_LE(at + 4, bytes.size());
        const uint32_t v = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                           bytes[at + 3];
        at += 4;
        return v;
    }
    // Takes bytes up to the NUL and steps past it, so "LudraWeb" moves the cursor 9 bytes and an
    // empty text moves it 1.
    std::string Text()
    {
        std::string s;
        while (at < bytes.size() && bytes[at] != 0)
            s += char(bytes[at++]);
        ++at;
        return s;
    }
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// "12345" and "6789": their CRC-32 together is the check value of "123456789".
const std::vector<WebStreamFile> kTwoFiles = {{"CAB-first", Bytes("12345")}, {"CAB-first.resS", Bytes("6789")}};

// Decodes LZMA data without its header: the raw decoder gets the 5 property bytes separately and
// is told no size, so it reports the stream's end only on an end marker in the data. The 64 spare
// bytes let a payload longer than expected show in the returned size.
std::vector<uint8_t> RawDecode(const uint8_t* properties, const uint8_t* data, size_t size, size_t expected)
{
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    EXPECT_EQ(lzma_properties_decode(&filters[0], nullptr, properties, 5), LZMA_OK);
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_raw_decoder(&stream, filters), LZMA_OK);
    std::vector<uint8_t> out(expected + 64);
    stream.next_in = data;
    stream.avail_in = size;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    const lzma_ret status = lzma_code(&stream, LZMA_FINISH);
    EXPECT_EQ(status, LZMA_STREAM_END);
    out.resize(stream.total_out);
    lzma_end(&stream);
    // With no allocator given, liblzma takes the options from malloc, and lzma_end does not free
    // them.
    free(filters[0].options);
    return out;
}

// Expects a count, then name, offset and size for each file, with offsets counted from the
// payload's start. For kTwoFiles the directory takes 45 bytes, so the files start at 45 and 50 and
// the payload is 54 bytes long.
void ExpectDirectoryAndFiles(const std::vector<uint8_t>& payload)
{
    Cursor c{payload};
    ASSERT_EQ(c.U32(), 2u);
    EXPECT_EQ(c.Text(), "CAB-first");
    const uint32_t firstOffset = c.U32();
    EXPECT_EQ(c.U32(), 5u);
    EXPECT_EQ(c.Text(), "CAB-first.resS");
    const uint32_t secondOffset = c.U32();
    EXPECT_EQ(c.U32(), 4u);
    // Files lie behind the directory, in ascending offset order.
    EXPECT_EQ(firstOffset, c.at);
    EXPECT_EQ(secondOffset, firstOffset + 5);
    ASSERT_EQ(payload.size(), secondOffset + 4);
    EXPECT_EQ(std::string(payload.begin() + firstOffset, payload.end()), "123456789");
}
}  // namespace

TEST(WebStreamWriterTest, ACompressedVersion3StreamHasEveryHeaderFieldAndTheRealLzmaSize)
{
    WebStreamOptions options;
    options.firstText = "first text";
    options.secondText = "second";
    options.storedValue = 77;
    options.levelFiles = {1, 1};
    options.levelsBeforeStreaming = 1;
    WebStreamResult result;
    ASSERT_TRUE(WriteWebStream(kTwoFiles, options, result)) << result.error;
    const std::vector<uint8_t>& file = result.bytes;

    Cursor c{file};
    EXPECT_EQ(c.Text(), "LudraWeb");
    EXPECT_EQ(c.U32(), 3u);
    EXPECT_EQ(c.Text(), "first text");
    EXPECT_EQ(c.Text(), "second");
    EXPECT_EQ(c.U32(), 77u);
    const uint32_t headerSize = c.U32();
    EXPECT_EQ(c.U32(), 1u);  // levels before streaming
    ASSERT_EQ(c.U32(), 2u);  // level count
    // File count, then for each file the name, its NUL and two words: 4 + 18 + 23 = 45.
    const uint32_t directory = 4 + (9 + 1 + 8) + (14 + 1 + 8);
    // Each level is a pair of words. The first is not checked; the second is where the level ends
    // in the unpacked payload, directory included: 50, then 54.
    c.U32();
    EXPECT_EQ(c.U32(), directory + 5);  // the first level ends with the first file
    c.U32();
    EXPECT_EQ(c.U32(), directory + 9);
    EXPECT_EQ(c.U32(), file.size());  // complete file size
    c.U32();                          // reserved
    EXPECT_EQ(c.at, headerSize);
    EXPECT_EQ(result.headerSize, headerSize);

    // The classic LZMA header: properties, then the real size, little-endian.
    ASSERT_GE(file.size(), headerSize + 13);
    const uint8_t* lzma = file.data() + headerSize;
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i)
        size |= uint64_t(lzma[5 + i]) << (8 * i);
    EXPECT_EQ(size, directory + 9u);
    EXPECT_EQ(lzma[0], (2 * 5 + 0) * 9 + 3);  // pb 2, lp 0, lc 3
    EXPECT_EQ(uint32_t(lzma[1]) | uint32_t(lzma[2]) << 8 | uint32_t(lzma[3]) << 16 | uint32_t(lzma[4]) << 24,
              8u << 20);
    ExpectDirectoryAndFiles(RawDecode(lzma, lzma + 13, file.size() - headerSize - 13, size_t(size)));
    // Taken over the files' bytes alone, without header or directory.
    EXPECT_EQ(result.expectedCRC, 0xCBF43926u);

    WebStreamResult again;
    ASSERT_TRUE(WriteWebStream(kTwoFiles, options, again));
    EXPECT_EQ(again.bytes, result.bytes);
}

TEST(WebStreamWriterTest, VersionsOneAndTwoLeaveOutTheFieldsTheyLack)
{
    struct Case
    {
        uint32_t version;
        // Words behind the level table: none in version 1, the complete size in version 2, one
        // more in version 3.
        size_t trailingWords;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}})
    {
        WebStreamOptions options;
        options.compressed = false;
        options.streamVersion = c.version;
        options.firstText = "";
        options.secondText = "";
        WebStreamResult result;
        ASSERT_TRUE(WriteWebStream(kTwoFiles, options, result)) << result.error;
        // Signature, version, two empty texts, stored value, header size,
        // levels before streaming, one level.
        const size_t fixed = 9 + 4 + 1 + 1 + 4 + 4 + 4 + 4 + 8;
        // The fixed part is 39 bytes with one level of two words, so the three headers are 39, 43
        // and 47 bytes long.
        EXPECT_EQ(result.headerSize, fixed + 4 * c.trailingWords) << c.version;
        if (c.version >= 2)
        {
            Cursor size{result.bytes, fixed};
            EXPECT_EQ(size.U32(), result.bytes.size()) << c.version;
        }
    }
}

TEST(WebStreamWriterTest, AStoredPayloadIsTheDirectoryAndFilesAfterTheHeader)
{
    WebStreamOptions options;
    options.compressed = false;
    WebStreamResult result;
    ASSERT_TRUE(WriteWebStream(kTwoFiles, options, result)) << result.error;
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.begin() + 8), "LudraRaw");
    // The default options give a header that ends in the complete size and one more word, hence 8
    // bytes back from its end.
    Cursor complete{result.bytes, result.headerSize - 8};
    const uint32_t completeSize = complete.U32();
    EXPECT_EQ(completeSize, result.bytes.size());
    const std::vector<uint8_t> payload(result.bytes.begin() + result.headerSize, result.bytes.end());
    EXPECT_EQ(payload.size(), completeSize - result.headerSize);
    ExpectDirectoryAndFiles(payload);
}

TEST(WebStreamWriterTest, ImpossibleStreamsAreRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* what;
        std::vector<WebStreamFile> files;
        WebStreamOptions options;
    };
    WebStreamOptions version4;
    version4.streamVersion = 4;
    WebStreamOptions waitsTooLong;
    // The default options make a single level, so a wait for two cannot be met.
    waitsTooLong.levelsBeforeStreaming = 2;
    WebStreamOptions loseAFile;
    loseAFile.levelFiles = {1};
    WebStreamOptions badDictionary;
    badDictionary.dictionarySize = 1;
    // Each row breaks one rule. The explicit length 3 keeps the NUL inside the name; built from
    // the bare literal, the string would stop at "a".
    const Case cases[] = {
        {"version 4", kTwoFiles, version4},
        {"more levels to wait for than there are", kTwoFiles, waitsTooLong},
        {"levels that do not hold every file", kTwoFiles, loseAFile},
        {"a name with a NUL", {{std::string("a\0b", 3), {}}}, WebStreamOptions()},
        {"an empty name", {{"", {}}}, WebStreamOptions()},
        {"a dictionary below 4 KiB", kTwoFiles, badDictionary},
    };
    for (const Case& c : cases)
    {
        WebStreamResult result;
        EXPECT_FALSE(WriteWebStream(c.files, c.options, result)) << c.what;
        EXPECT_NE(result.error, "") << c.what;
        EXPECT_TRUE(result.bytes.empty()) << c.what;
    }
}
