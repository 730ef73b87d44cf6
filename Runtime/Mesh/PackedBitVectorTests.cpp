/*
 * Checks the three packed vectors for exact codes, chosen widths, round trips and refused reads.
 * Codes picks the stored bits out one at a time by the layout rule, without the unpack methods, so
 * an error shared by a packer and its unpacker would still show.
 */
#include "Runtime/Mesh/PackedBitVector.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Math/Quaternion.h"

namespace
{
std::vector<uint32_t> Codes(const std::vector<uint8_t>& data, uint32_t bits, uint32_t count)
{
    std::vector<uint32_t> codes;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t code = 0;
        for (uint32_t b = 0; b < bits; ++b)
        {
            // With 2-bit codes, item 2 starts at stream bit 4, which is bit 4 of byte 0.
            const uint32_t p = i * bits + b;
            code |= uint32_t((data[p / 8] >> (p % 8)) & 1u) << b;
        }
        codes.push_back(code);
    }
    return codes;
}
}  // namespace

TEST(PackedBitVector, FloatsQuantiseOverTheirRange)
{
    const float values[3] = {0.0f, 0.5f, 1.0f};
    PackedFloatVector v;
    v.PackFloats(values, 1, 4, 3, 2, false);
    EXPECT_EQ(v.m_BitSize, 2);
    EXPECT_EQ(v.m_Data.size(), 1u);
    // The largest 2-bit code is 3, so 0.5 becomes truncate(1.5 + 0.5) = 2. It therefore decodes as
    // 2/3, the nearest step above, while both ends of the range come back exactly.
    EXPECT_EQ(Codes(v.m_Data, 2, 3), (std::vector<uint32_t>{0, 2, 3}));
    float back[3];
    ASSERT_TRUE(v.UnpackFloats(back, 1, 4, 0, -1));
    EXPECT_EQ(back[0], 0.0f);
    EXPECT_FLOAT_EQ(back[1], 2.0f / 3.0f);
    EXPECT_EQ(back[2], 1.0f);

    // Equal values take no bits; adjust widens large ranges.
    const float same[2] = {3.0f, 3.0f};
    v.PackFloats(same, 1, 4, 2, 8, false);
    EXPECT_EQ(v.m_BitSize, 0);
    ASSERT_TRUE(v.UnpackFloats(back, 1, 4, 0, 2));
    EXPECT_EQ(back[1], 3.0f);
    const float wide[2] = {0.0f, 100.0f};
    v.PackFloats(wide, 2, 8, 1, 8, true);
    // ceil(log2(100)) = 7 bits on top of the 8 asked for.
    EXPECT_EQ(v.m_BitSize, 15);
}

TEST(PackedBitVector, ThirtyTwoBitCodesRoundTrip)
{
    const float values[3] = {-1.0f, 0.25f, 1.0f};
    PackedFloatVector v;
    v.PackFloats(values, 3, 12, 1, 32, false);
    EXPECT_EQ(v.m_BitSize, 32);
    // The maximum has to land on the last code, which no float can represent, so this depends on
    // the double arithmetic in the packer.
    EXPECT_EQ(Codes(v.m_Data, 32, 3)[2], 0xFFFFFFFFu);
    float back[3];
    ASSERT_TRUE(v.UnpackFloats(back, 3, 12, 0, 1));
    EXPECT_EQ(back[0], -1.0f);
    EXPECT_FLOAT_EQ(back[1], 0.25f);
    EXPECT_EQ(back[2], 1.0f);
}

TEST(PackedBitVector, ReadsRefuseWhatTheBytesDoNotHold)
{
    PackedFloatVector f;
    f.m_NumItems = 4;
    f.m_BitSize = 8;
    // Four items of 8 bits need 4 bytes, so 3 are refused and 4 pass.
    f.m_Data.resize(3);
    float out[4];
    EXPECT_FALSE(f.UnpackFloats(out, 1, 4, 0, -1));
    f.m_Data.resize(4);
    EXPECT_TRUE(f.UnpackFloats(out, 1, 4, 0, -1));
    EXPECT_FALSE(f.UnpackFloats(out, 1, 4, 2, 3));  // items past the end
    f.m_BitSize = 33;
    EXPECT_FALSE(f.UnpackFloats(out, 1, 4, 0, -1));

    PackedIntVector i;
    i.m_NumItems = 3;
    i.m_BitSize = 40;
    // Three items of 40 bits need 15 bytes. With 64 present, the 32-bit limit is the one thing
    // that can refuse this vector.
    i.m_Data.resize(64);
    uint32_t ints[3];
    EXPECT_FALSE(i.UnpackInts(ints));
}

TEST(PackedBitVector, IntsTakeTheBitsOfTheLargest)
{
    struct Case
    {
        std::vector<uint32_t> values;
        int bits;
    };
    // The cases sit at the width steps: 255 is the last value to fit 8 bits, 256 the first to need
    // 9, and zeros need none.
    for (const Case& c : {Case{{0, 0}, 0}, Case{{1, 0}, 1}, Case{{255, 3}, 8}, Case{{256}, 9},
                          Case{{0xFFFFFFFFu, 1}, 32}})
    {
        PackedIntVector v;
        v.PackInts(c.values.data(), int(c.values.size()));
        EXPECT_EQ(v.m_BitSize, c.bits);
        std::vector<uint32_t> back(c.values.size());
        ASSERT_TRUE(v.UnpackInts(back.data()));
        EXPECT_EQ(back, c.values);
    }
    const uint16_t shorts[3] = {7, 65535, 0};
    PackedIntVector v;
    v.PackInts(shorts, 3);
    uint16_t back[3];
    ASSERT_TRUE(v.UnpackInts(back));
    EXPECT_EQ(back[1], 65535);
}

TEST(PackedBitVector, QuaternionsDropTheirLargestComponent)
{
    const Quaternionf q[2] = {{0.0f, 0.0f, 0.0f, -1.0f}, {0.5f, -0.5f, 0.5f, 0.5f}};
    PackedQuatVector v;
    v.PackQuats(q, 2);
    ASSERT_EQ(v.m_Data.size(), 8u);
    // The dropped component is w, index 3, and it is negative, which adds 4 to the header.
    EXPECT_EQ(v.m_Data[0] & 7, 7);
    // x follows w, so x takes 9 bits: code of 0 is truncate(0.5 x 511) = 255.
    const std::vector<uint32_t> bits = Codes(v.m_Data, 1, 32);
    // Bits 0 to 2 are the header, so x occupies stream bits 3 to 11.
    uint32_t x = 0;
    for (int b = 0; b < 9; ++b)
        x |= bits[size_t(3 + b)] << b;
    EXPECT_EQ(x, 255u);
    Quaternionf back[2];
    ASSERT_TRUE(v.UnpackQuats(back));
    EXPECT_NEAR(back[0].x, 0.0f, 0.004f);
    EXPECT_EQ(back[0].w < 0.0f, true);
    EXPECT_NEAR(back[0].w, -1.0f, 0.0001f);
    // Ties keep the first largest (x); all four components come back close.
    EXPECT_NEAR(back[1].x, 0.5f, 0.004f);
    EXPECT_NEAR(back[1].y, -0.5f, 0.004f);
    EXPECT_NEAR(back[1].z, 0.5f, 0.004f);
    EXPECT_NEAR(back[1].w, 0.5f, 0.004f);
}
