/*
 * Checks the ProtoHelper encodings with GoogleTest tables: writers run against fixed hex bytes,
 * readers are fed hand-written hex, and varint lengths go through a write and read round trip. The
 * expected bytes are spelled out instead of taken from the matching reader, so a mistake made the
 * same way in both directions still shows. The failure tables compare the class name of the raised
 * exception, and for writers also the bytes left in the buffer. Each test builds its own arrays;
 * the tests share just the fixture's start-up and its hex helper.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Tests/vask/core/ProtoTestSupport.h"
#include "vask/core/ProtoHelper.h"

using namespace vask::core;
using namespace vask::core::testing;

namespace
{
class ProtoHelperTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the runtime is initialized before the strings and arrays of
    // that test are created.
    void SetUp() override { Kelto::Initialize(); }

    // Runs the writer on a fresh 16-byte buffer filled with AA and gives the bytes written.
    static std::string Written(const std::function<int32_t(ByteArray*)>& write)
    {
        // Sixteen bytes leave room to spare for the longest encoding in the golden table, the ten
        // bytes of int64 -1, so a space check cannot interfere there.
        ByteArray* buffer = ByteArray::New(16);
        std::memset(buffer->Elements(), 0xAA, 16);
        int32_t n = write(buffer);
        // Cutting at the returned count tests that count too: one too many lets an AA from the
        // fill into the text, one too few drops a byte.
        return ToHex(buffer->Elements(), static_cast<size_t>(n));
    }
};
}  // namespace

TEST_F(ProtoHelperTest, WritersProduceTheGoldenBytes)
{
    struct Case
    {
        const char* name;
        std::function<int32_t(ByteArray*)> write;
        const char* bytes;
    };
    // Varints carry seven bits per byte, lowest group first, with 80 set while more follow. 300 is
    // 2 * 128 + 44, so 2C with the top bit gives AC, then 02. An int32 -1 stays at 32 bits and
    // takes five bytes, not ten; int8 -1 is widened with its sign to the same five, while uint8
    // 255 gives FF 01. Floats send their bit pattern: 1.0f is 3F800000. A tag is the field number
    // shifted left by three plus the wire type: 1 * 8 + 2 = 0A.
    const Case cases[] = {
        {"uint32 0", [](ByteArray* b) { return ProtoHelper::WriteVariant(0u, b, 0); }, "00"},
        {"uint32 127", [](ByteArray* b) { return ProtoHelper::WriteVariant(127u, b, 0); }, "7F"},
        {"uint32 128", [](ByteArray* b) { return ProtoHelper::WriteVariant(128u, b, 0); }, "80 01"},
        {"uint32 150", [](ByteArray* b) { return ProtoHelper::WriteVariant(150u, b, 0); }, "96 01"},
        {"uint32 300", [](ByteArray* b) { return ProtoHelper::WriteVariant(300u, b, 0); }, "AC 02"},
        {"uint32 16384", [](ByteArray* b) { return ProtoHelper::WriteVariant(16384u, b, 0); }, "80 80 01"},
        {"uint32 0FFFFFFF", [](ByteArray* b) { return ProtoHelper::WriteVariant(0x0FFFFFFFu, b, 0); }, "FF FF FF 7F"},
        {"uint32 10000000", [](ByteArray* b) { return ProtoHelper::WriteVariant(0x10000000u, b, 0); },
         "80 80 80 80 01"},
        {"int32 -1", [](ByteArray* b) { return ProtoHelper::WriteVariant(-1, b, 0); }, "FF FF FF FF 0F"},
        {"zigzag -1", [](ByteArray* b) { return ProtoHelper::WriteVariant(-1, b, 0, true); }, "01"},
        {"zigzag 1", [](ByteArray* b) { return ProtoHelper::WriteVariant(1, b, 0, true); }, "02"},
        {"zigzag -2", [](ByteArray* b) { return ProtoHelper::WriteVariant(-2, b, 0, true); }, "03"},
        {"int64 -1", [](ByteArray* b) { return ProtoHelper::WriteVariant(int64_t{-1}, b, 0); },
         "FF FF FF FF FF FF FF FF FF 01"},
        {"int8 -1", [](ByteArray* b) { return ProtoHelper::WriteVariant(int8_t{-1}, b, 0); }, "FF FF FF FF 0F"},
        {"uint8 255", [](ByteArray* b) { return ProtoHelper::WriteVariant(uint8_t{255}, b, 0); }, "FF 01"},
        {"bool true", [](ByteArray* b) { return ProtoHelper::WriteVariant(true, b, 0); }, "01"},
        {"float 1.0 varint", [](ByteArray* b) { return ProtoHelper::WriteVariant(1.0f, b, 0); }, "80 80 80 FC 03"},
        {"float 1.0 fixed32", [](ByteArray* b) { return ProtoHelper::WriteFixed32(1.0f, b, 0); }, "00 00 80 3F"},
        {"double 1.0 varint", [](ByteArray* b) { return ProtoHelper::WriteVariant(1.0, b, 0); },
         "80 80 80 80 80 80 80 F8 3F"},
        {"int32 fixed32", [](ByteArray* b) { return ProtoHelper::WriteFixed32(0x01020304, b, 0); }, "04 03 02 01"},
        {"int64 fixed64", [](ByteArray* b) { return ProtoHelper::WriteFixed64(int64_t{-2}, b, 0); },
         "FE FF FF FF FF FF FF FF"},
        {"\"abc\"", [](ByteArray* b) { return ProtoHelper::WriteString(Kelto::Str("abc"), b, 0); }, "03 61 62 63"},
        {"empty string", [](ByteArray* b) { return ProtoHelper::WriteString(Kelto::Str(""), b, 0); }, "00"},
        {"\"\xC3\xA9\"", [](ByteArray* b) { return ProtoHelper::WriteString(Kelto::Str("\xC3\xA9"), b, 0); },
         "02 C3 A9"},
        {"bytes", [](ByteArray* b) { return ProtoHelper::WriteBytes(ArrayOf({1, 2, 3}), 1, b, 0, 2); }, "02 02 03"},
        {"tag 1 length-delimited",
         [](ByteArray* b) { return ProtoHelper::WriteTag(1, ProtoWireType::LENGTH_DELIMITED, b, 0); }, "0A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.bytes) << c.name;
}

TEST_F(ProtoHelperTest, ReadersInvertTheWritersAndAcceptLongForms)
{
    struct Case
    {
        const char* bytes;
        // Held as 64 bits, while the loop below reads into an int32_t; the comparison widens the
        // result with its sign, so -1 matches -1.
        int64_t value;
        int32_t consumed;
        bool zigzag;
    };
    // Four bytes supply 28 bits, so an int32 takes just the low four bits of byte 5; further bytes
    // must still be consumed, or the next field would start in the middle of this number. In the
    // zigzag row, 03 decodes as (3 >> 1) ^ FFFFFFFF = FFFFFFFE, which is -2.
    const Case int32Cases[] = {
        {"96 01", 150, 2, false},
        {"FF FF FF FF 0F", -1, 5, false},
        {"FF FF FF FF FF FF FF FF FF 01", -1, 10, false},  // the 64-bit form of -1
        {"80 00", 0, 2, false},                            // longer than needed
        {"03", -2, 1, true},
        {"FF FF FF FF 7F", -1, 5, false},                  // higher payload bits of byte 5 are dropped
    };
    for (const Case& c : int32Cases)
    {
        int32_t v = 0;
        EXPECT_EQ(ProtoHelper::ReadVariant(ArrayOf(Hex(c.bytes)), 0, c.zigzag, v), c.consumed) << c.bytes;
        EXPECT_EQ(v, c.value) << c.bytes;
    }
    int64_t v64 = 0;
    EXPECT_EQ(ProtoHelper::ReadVariant(ArrayOf(Hex("FF FF FF FF FF FF FF FF FF 01")), 0, false, v64), 10);
    EXPECT_EQ(v64, -1);
    float f = 0;
    EXPECT_EQ(ProtoHelper::ReadFixed32(ArrayOf(Hex("00 00 80 3F")), 0, f), 4);
    EXPECT_EQ(f, 1.0f);
    double d = 0;
    EXPECT_EQ(ProtoHelper::ReadVariant(ArrayOf(Hex("80 80 80 80 80 80 80 F8 3F")), 0, false, d), 9);
    EXPECT_EQ(d, 1.0);

    System::String* s = nullptr;
    // Starts at index 1, behind a stray AA. The result 4 is one length byte plus three of text: a
    // count from the index, not an end position.
    EXPECT_EQ(ProtoHelper::ReadString(ArrayOf(Hex("AA 03 61 62 63")), 1, s), 4);
    EXPECT_EQ(s->ToUTF8(), "abc");
    // s still holds "abc" here, so this also shows that a zero length replaces the old value with
    // an empty string, not with null.
    EXPECT_EQ(ProtoHelper::ReadString(ArrayOf(Hex("00")), 0, s), 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->get_Length(), 0);

    ByteArray* bytes = nullptr;
    EXPECT_EQ(ProtoHelper::ReadBytes(ArrayOf(Hex("00")), 0, bytes), 1);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->m_Length, 0);
    ByteArray* source = ArrayOf(Hex("02 07 08"));
    ArraySegment segment;
    // The segment refers to the source array itself, with no copy, so later changes to that array
    // show through it. Offset 1 skips the length byte, and the 3 consumed include it.
    EXPECT_EQ(ProtoHelper::ReadBytes(source, 0, segment), 3);
    EXPECT_EQ(segment.array, source);
    EXPECT_EQ(segment.offset, 1);
    EXPECT_EQ(segment.count, 2);
    // Zero length differs by overload: the segment, still filled from the previous read, gets a
    // null array, whereas the ByteArray form above gives an empty array. Callers of the segment
    // form must expect null.
    EXPECT_EQ(ProtoHelper::ReadBytes(ArrayOf(Hex("00")), 0, segment), 1);
    EXPECT_EQ(segment.array, nullptr);

    ProtoWireType type;
    int32_t field = 0;
    // 0A is binary 1010: the low three bits give wire type 2, the rest gives field 1.
    EXPECT_EQ(ProtoHelper::ReadTag(ArrayOf(Hex("0A")), 0, type, field), 1);
    EXPECT_EQ(type, ProtoWireType::LENGTH_DELIMITED);
    EXPECT_EQ(field, 1);
}

TEST_F(ProtoHelperTest, LengthsAndZigzagFollowTheirRules)
{
    // The length is the number of significant bits divided by seven, rounded up, with zero still
    // taking one byte. 1 << 28 has 29 bits and needs 5 bytes; 1 << 63 has 64 bits and needs 10.
    const std::pair<uint64_t, int32_t> lengths64[] = {
        {0, 1}, {127, 1}, {1u << 28, 5}, {0xFFFFFFFFull, 5}, {1ull << 35, 6}, {1ull << 42, 7},
        {1ull << 49, 8}, {1ull << 56, 9}, {1ull << 63, 10}, {~0ull, 10},
    };
    for (auto [value, length] : lengths64)
    {
        EXPECT_EQ(ProtoHelper::ComputeVarint64Length(value), length) << value;
        // Ten bytes is the longest varint, so the last two values fill the array exactly and show
        // that the space check accepts a perfect fit.
        ByteArray* b = ByteArray::New(10);
        EXPECT_EQ(ProtoHelper::WriteVariant(value, b, 0), length);
        uint64_t back = 0;
        EXPECT_EQ(ProtoHelper::ReadVariant(b, 0, false, back), length);
        EXPECT_EQ(back, value);
    }
    // The explicit int64_t elements select the 64-bit overloads; the loop below does the same for
    // 32 bits. The extremes matter because doubling them as signed numbers would overflow, which
    // Zig avoids by shifting unsigned.
    for (int64_t v : {int64_t{0}, int64_t{-1}, int64_t{1}, INT64_MIN, INT64_MAX})
        EXPECT_EQ(ProtoHelper::Zag(ProtoHelper::Zig(v)), v);
    for (int32_t v : {0, -1, 1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(ProtoHelper::Zag(ProtoHelper::Zig(v)), v);
    // 80000000 shifted left drops its only bit and leaves 0; the sign shift gives FFFFFFFF, and
    // the xor of the two is the largest code.
    EXPECT_EQ(ProtoHelper::Zig(INT32_MIN), 0xFFFFFFFFu);
}

TEST_F(ProtoHelperTest, ReadersRefuseTruncatedMalformedAndOverlongInput)
{
    struct Case
    {
        const char* name;
        std::function<void()> read;
        const char* raised;
    };
    // Targets for the readers to store into. They stay uninitialized because the test looks at the
    // raised exception and never at these values.
    int32_t i32;
    int64_t i64;
    System::String* s;
    ByteArray* bytes;
    ArraySegment seg;
    // The overlong arrays end after ten bytes, so a reader that went on for another would raise
    // IndexOutOfRangeException instead. As lengths, FF FF FF FF 0F is -1 and 80 80 80 80 08 is
    // INT32_MIN; both have to fail as a bad length, since a plain check of the end position could
    // let a negative one through.
    const Case cases[] = {
        {"truncated varint32", [&] { ProtoHelper::ReadVariant(ArrayOf(Hex("80 80")), 0, false, i32); },
         "IndexOutOfRangeException"},
        {"truncated varint64", [&] { ProtoHelper::ReadVariant(ArrayOf(Hex("FF")), 0, false, i64); },
         "IndexOutOfRangeException"},
        {"index past the end", [&] { ProtoHelper::ReadVariant(ArrayOf(Hex("01")), 1, false, i32); },
         "IndexOutOfRangeException"},
        {"negative index", [&] { ProtoHelper::ReadVariant(ArrayOf(Hex("01")), -1, false, i32); },
         "IndexOutOfRangeException"},
        {"fixed32 short", [&] { ProtoHelper::ReadFixed32(ArrayOf(Hex("01 02 03")), 0, i32); },
         "IndexOutOfRangeException"},
        {"fixed64 short", [&] { ProtoHelper::ReadFixed64(ArrayOf(Hex("01 02 03 04 05 06 07")), 0, i64); },
         "IndexOutOfRangeException"},
        // Ten continuation bytes and an eleventh: the tenth already fails.
        {"eleven bytes, 32", [&] { ProtoHelper::ReadVariant(ArrayOf(Hex("FF FF FF FF FF FF FF FF FF FF")), 0, false, i32); },
         "ArgumentException"},
        {"eleven bytes, 64", [&] { ProtoHelper::ReadVariant(ArrayOf(Hex("FF FF FF FF FF FF FF FF FF FF")), 0, false, i64); },
         "ArgumentException"},
        {"string past the end", [&] { ProtoHelper::ReadString(ArrayOf(Hex("05 61 62")), 0, s); },
         "ArgumentOutOfRangeException"},
        {"string length negative", [&] { ProtoHelper::ReadString(ArrayOf(Hex("FF FF FF FF 0F 61")), 0, s); },
         "ArgumentOutOfRangeException"},
        {"bytes past the end", [&] { ProtoHelper::ReadBytes(ArrayOf(Hex("03 01")), 0, bytes); },
         "ArgumentOutOfRangeException"},
        {"segment negative", [&] { ProtoHelper::ReadBytes(ArrayOf(Hex("80 80 80 80 08")), 0, seg); },
         "ArgumentOutOfRangeException"},
        {"no buffer", [&] { ProtoHelper::ReadVariant(nullptr, 0, false, i32); }, "NullReferenceException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedClass(c.read), c.raised) << c.name;
}

TEST_F(ProtoHelperTest, WritersFailBeforeWritingWhenTheRoomIsShort)
{
    struct Case
    {
        const char* name;
        int32_t size;
        std::function<void(ByteArray*)> write;
        int32_t untouchedFrom;  // bytes from here on must keep their fill
    };
    // In the two payload rows the length 3 fits in byte 0, but the space left behind it is too
    // short for three bytes; hence checking starts at 1. The other rows must leave the whole
    // buffer alone, including bytes before the index.
    const Case cases[] = {
        {"5-byte varint, 4 left", 4, [](ByteArray* b) { ProtoHelper::WriteVariant(0x10000000u, b, 0); }, 0},
        {"10-byte varint, 9 left", 10, [](ByteArray* b) { ProtoHelper::WriteVariant(int64_t{-1}, b, 1); }, 0},
        {"fixed32, 3 left", 5, [](ByteArray* b) { ProtoHelper::WriteFixed32(1, b, 2); }, 0},
        {"fixed64, 7 left", 7, [](ByteArray* b) { ProtoHelper::WriteFixed64(int64_t{1}, b, 0); }, 0},
        // Text and bytes may already have written their length prefix.
        {"string payload", 3, [](ByteArray* b) { ProtoHelper::WriteString(Kelto::Str("abc"), b, 0); }, 1},
        {"bytes payload", 2, [](ByteArray* b) { ProtoHelper::WriteBytes(ArrayOf({1, 2, 3}), 0, b, 0, 3); }, 1},
        {"index past the end", 2, [](ByteArray* b) { ProtoHelper::WriteVariant(1u, b, 3); }, 0},
    };
    for (const Case& c : cases)
    {
        ByteArray* b = ByteArray::New(c.size);
        std::memset(b->Elements(), 0xAA, static_cast<size_t>(c.size));
        EXPECT_EQ(RaisedClass([&] { c.write(b); }), "ArgumentOutOfRangeException") << c.name;
        EXPECT_EQ(b->m_Length, c.size) << c.name;
        // A writer that stored bytes first and noticed the end later would raise the same
        // exception, but would leave an 80 or FF here in place of the fill.
        for (int32_t i = c.untouchedFrom; i < c.size; ++i)
            EXPECT_EQ(b->Elements()[i], 0xAA) << c.name << " byte " << i;
    }
    // Here the target has ample room and the source is short: one byte is present and two are
    // asked for. The source range is therefore checked as well, with the same exception.
    EXPECT_EQ(RaisedClass([] { ProtoHelper::WriteBytes(ArrayOf({1}), 0, ByteArray::New(8), 0, 2); }),
              "ArgumentOutOfRangeException");
}
