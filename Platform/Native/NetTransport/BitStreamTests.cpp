/*
 * Pins the wire layout of the bit stream and the string compressor by comparing exact bytes,
 * because a round trip alone would also pass if writer and reader shared one mistake. Several
 * cases start at a bit position that is not a multiple of eight, so that values have to be split
 * across bytes. A stream keeps its write and read positions apart: a test writes, then reads from
 * the first bit without rewinding. Failed reads are tested for their side effects as well, since
 * callers rely on the position and the outputs staying as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Platform/Native/NetTransport/StringCompressor.h"

namespace
{
// Copies the bytes in use, counting a partly filled last byte as whole: 17 bits give 3 bytes.
// Comparisons therefore also cover the unused low bits of that byte, which are expected to be
// zero.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
}  // namespace

TEST(BitStream, WholeNumbersAreBigEndianAtAnyBitPosition)
{
    BitStream stream;
    stream.Write32(0x01020304u);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{1, 2, 3, 4}));
    stream.Reset();
    stream.WriteBit(true);
    stream.Write16(0x8001u);
    // 1 | 1000 0000 0000 0001 → 1100 0000 | 0000 0000 | 1000 0000
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xc0, 0x00, 0x80}));
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 17u);
    bool bit;
    uint16_t value;
    ASSERT_TRUE(stream.ReadBit(bit));
    ASSERT_TRUE(stream.Read16(value));
    EXPECT_TRUE(bit);
    EXPECT_EQ(value, 0x8001u);

    // A 64-bit number three bits in, over stale bytes of a reused buffer: the
    // bits before it stay, and the bytes it reaches hold only its own bits.
    stream.Reset();
    // Nine bytes of ones are left behind on purpose. The next write covers 67 bits, so it reaches
    // into the ninth byte, and any old bit that survived would show in the comparison.
    stream.Write64(~uint64_t(0));
    stream.Write8(0xff);
    stream.Reset();
    stream.WriteBit(true);
    stream.WriteBit(false);
    stream.WriteBit(true);
    stream.Write64(0x8123456789abcdefu);
    // The first byte is 101 followed by the top five bits of 0x81, 10000, which makes 0xb0. The
    // last byte holds the three bits left over, 111, and five zeros, which makes 0xe0.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xb0, 0x24, 0x68, 0xac, 0xf1, 0x35, 0x79, 0xbd, 0xe0}));
    uint64_t wide = 0;
    ASSERT_TRUE(stream.IgnoreBits(3));
    ASSERT_TRUE(stream.Read64(wide));
    EXPECT_EQ(wide, 0x8123456789abcdefu);
}

TEST(BitStream, RawFieldsSendTheLowByteFirstAndTheLastPartialByteMostSignificantFirst)
{
    BitStream stream;
    // 14 bits of 0x2abc: low byte 0xbc as 8 bits, then the 6 low bits of 0x2a.
    stream.WriteRaw(0x2abc, 14);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xbc, 0xa8}));
    uint64_t back = 0;
    ASSERT_TRUE(stream.ReadRaw(back, 14));
    EXPECT_EQ(back, 0x2abcu);

    // The same field after one bit, across the byte boundary.
    BitStream after;
    after.WriteBit(true);
    after.WriteRaw(0x2abc, 14);
    // The leading 1 pushes 0xbc along by one bit: 1 1011110 is 0xde. Its last 0, the six bits
    // 101010 and one unused bit make 0x54.
    EXPECT_EQ(Bytes(after), (std::vector<uint8_t>{0xde, 0x54}));
}

TEST(BitStream, AddressIsTheInvertedWordThenThePort)
{
    BitStream stream;
    SystemAddress address;
    ASSERT_TRUE(address.SetBinaryAddress("127.0.0.1"));
    address.port = 0x1234;
    stream.WriteAddress(address);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x80, 0xff, 0xff, 0xfe, 0x12, 0x34}));
    SystemAddress back;
    ASSERT_TRUE(stream.ReadAddress(back));
    EXPECT_EQ(back, address);
    EXPECT_EQ(back.ToString(), "127.0.0.1|4660");
    EXPECT_FALSE(SystemAddress().SetBinaryAddress("localhost"));
}

TEST(BitStream, ReadsThatDoNotFitFailAndMoveNothing)
{
    const uint8_t data[3] = {0xff, 0x00, 0x7f};
    BitStream stream(data, sizeof(data));
    // Skipping one of the 24 bits leaves 23, so the 24-bit requests below miss by a single bit. A
    // check in whole bytes would let them through.
    ASSERT_TRUE(stream.IgnoreBits(1));
    uint32_t word = 7;
    uint64_t raw = 7;
    uint8_t bytes[3];
    SystemAddress address;
    EXPECT_FALSE(stream.Read32(word));
    EXPECT_FALSE(stream.ReadRaw(raw, 24));
    EXPECT_FALSE(stream.ReadBytes(bytes, 3));
    EXPECT_FALSE(stream.ReadAddress(address));
    EXPECT_FALSE(stream.IgnoreBits(24));
    EXPECT_EQ(word, 7u);
    EXPECT_EQ(stream.GetReadOffset(), 1u);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 23u);
}

TEST(BitStream, CopiedBitsKeepTheirValuesAtAnOffset)
{
    BitStream source;
    for (int i = 0; i < 70; ++i)
        source.WriteBit(i % 3 == 0);
    BitStream copy;
    copy.WriteBit(true);
    // The source range starts at bit 5 and lands at bit 1, so the two sides are aligned
    // differently and whole bytes cannot simply be copied. Sixty bits after the first make 61.
    copy.WriteBitsFrom(source, 5, 60);
    ASSERT_EQ(copy.GetNumberOfBitsUsed(), 61u);
    bool bit;
    copy.ReadBit(bit);
    for (int i = 5; i < 65; ++i)
    {
        ASSERT_TRUE(copy.ReadBit(bit));
        EXPECT_EQ(bit, i % 3 == 0) << i;
    }
}

TEST(StringCompressor, TextsRoundTripAndOverlongCountsAreRefused)
{
    BitStream stream;
    StringCompressor::Instance().EncodeString("hello", StringCompressor::kMaxCharacters, stream);
    std::string text;
    ASSERT_TRUE(StringCompressor::Instance().DecodeString(text, StringCompressor::kMaxCharacters, stream));
    EXPECT_EQ(text, "hello");

    // A count of 4096 leaves no room for the terminator; a count past the
    // packet cannot be read.
    for (uint16_t count : {uint16_t(4096), uint16_t(50)})
    {
        BitStream bad;
        bad.Write16(count);
        bad.WriteBytes("abc", 3);
        text = "kept";
        EXPECT_FALSE(StringCompressor::Instance().DecodeString(text, StringCompressor::kMaxCharacters, bad));
        EXPECT_EQ(text, "kept");
        // The count itself was readable, so an offset of 0 shows that the decoder went back over
        // it.
        EXPECT_EQ(bad.GetReadOffset(), 0u);
    }
}
