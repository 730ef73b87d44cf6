/*
 * Feeds hand-built compressed blocks to the software texture decoders and compares chosen texels
 * with values worked out from the block bits. The tests mainly go through
 * DecompressNativeTextureFormat; two ETC2 tests call DecompressETC2Block directly, and the PVRTC
 * test also checks the block order and colour unpacking helpers. Exact supplies source bytes with
 * no slack behind them, At picks a texel out of the result, and destinations prefilled with 0xCC
 * reveal writes where none belong.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// Heap copies of exactly the stored bytes, so that the sanitizers catch any
// read past a level's end.
std::unique_ptr<uint8_t[]> Exact(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}

struct Texel
{
    uint8_t r, g, b, a;
};

Texel At(const std::vector<uint8_t>& texels, int width, int x, int y)
{
    // The width must be the destination width given to the decoder: in a 6-wide image, texel (5,
    // 5) starts at byte (5 * 6 + 5) * 4 = 140.
    const uint8_t* p = texels.data() + (y * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Append(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}

// Differential block: sub-block 0 base (132, 66, 33) table 1, sub-block 1
// base (140, 66, 24) table 7, flipped; texel (0, 2) has index 3, the rest 0.
const std::initializer_list<uint8_t> kDifferential = {0x81, 0x40, 0x27, 0x3F, 0x00, 0x04, 0x00, 0x04};
}

TEST(TextureDecompression, ETCIndividualAndDifferentialModes)
{
    // ETC1 shares the differential mode with ETC2, so one block and one set of results serve both
    // formats.
    for (int format : {kTexFormatETC2_RGB, kTexFormatETC_RGB4})
    {
        std::vector<uint8_t> data;
        Append(data, kDifferential);
        auto source = Exact(data);
        std::vector<uint8_t> out(4 * 4 * 4, 0);
        ASSERT_TRUE(DecompressNativeTextureFormat(format, 4, 4, source.get(), 8, 4, 4, out.data()));
        const Texel t00 = At(out, 4, 0, 0), t02 = At(out, 4, 0, 2), t33 = At(out, 4, 3, 3), t31 = At(out, 4, 3, 1);
        // Index 0 adds the small modifier of table 1, which is 5, to each channel: 132 + 5, 66 +
        // 5, 33 + 5.
        EXPECT_EQ((std::vector<int>{t00.r, t00.g, t00.b, t00.a}), (std::vector<int>{137, 71, 38, 255}));
        // A flipped block splits into top and bottom halves, so (0, 2) belongs to sub-block 1.
        // Index 3 subtracts table 7's large modifier, 183, and 140, 66 and 24 all clamp at 0.
        EXPECT_EQ((std::vector<int>{t02.r, t02.g, t02.b}), (std::vector<int>{0, 0, 0}));
        // Table 7's small modifier is 47: 140 + 47, 66 + 47, 24 + 47.
        EXPECT_EQ((std::vector<int>{t33.r, t33.g, t33.b}), (std::vector<int>{187, 113, 71}));
        // Row 1 is still in the top half. If the flip bit were ignored, column 3 would fall in
        // sub-block 1 and red would be 187.
        EXPECT_EQ((std::vector<int>{t31.r, t31.g, t31.b}), (std::vector<int>{137, 71, 38}));
    }
    // Individual mode: both bases 0x88, table 0, index 0 adds 2.
    std::vector<uint8_t> individual = {0x88, 0x88, 0x88, 0x00, 0, 0, 0, 0};
    std::vector<uint8_t> out(64, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, 4, 4, individual.data(), 8, 4, 4, out.data()));
    // The 4-bit channel 8 widens by repetition to 0x88 = 136, and 136 + 2 = 138.
    EXPECT_EQ(At(out, 4, 2, 3).r, 138);
}

TEST(TextureDecompression, ETC2PlanarMode)
{
    // Blue overflows (B 0, dB -4): planar, GH 127 and everything else 0.
    const uint64_t block = (1ull << 42) | (1ull << 33) | (0x7Full << 25);
    uint8_t colors[16][3];
    uint8_t alphas[16];
    DecompressETC2Block(block, colors, alphas, false);
    EXPECT_EQ(colors[0][1], 0);
    // The 7-bit 127 widens to 255, and green at column x is (255 * x + 2) >> 2, which gives 64,
    // 128 and 191 for columns 1 to 3.
    EXPECT_EQ(colors[1][1], 64);
    EXPECT_EQ(colors[2][1], 128);
    EXPECT_EQ(colors[3][1], 191);
    // Row 3 matches row 0 because the vertical green endpoint equals the origin, both 0.
    EXPECT_EQ(colors[15][1], 191);
    EXPECT_EQ(colors[3][0], 0);
    EXPECT_EQ(alphas[5], 255);
}

TEST(TextureDecompression, PunchThroughIndexTwoIsTransparent)
{
    // Opaque bit clear, differential, texel (0, 0) index 2, texel (1, 0) index 0.
    const uint64_t block = (0x81ull << 56) | (0x40ull << 48) | (0x27ull << 40) | (0x3Dull << 32) | (1ull << 16);
    uint8_t colors[16][3];
    uint8_t alphas[16];
    // With punch-through on, bit 33 is the opaque flag and no longer selects individual mode, so
    // this block stays differential although the bit is clear.
    DecompressETC2Block(block, colors, alphas, true);
    EXPECT_EQ(alphas[0], 0);
    // A transparent texel also loses its colour: it is black, not the base 132.
    EXPECT_EQ(colors[0][0], 0);
    // Index 0 of a non-opaque block has no modifier.
    EXPECT_EQ(alphas[1], 255);
    // In an opaque block the same index would add 5 and give 137.
    EXPECT_EQ(colors[1][0], 132);
}

TEST(TextureDecompression, TwoByTwoETC2WritesOnlyItsTexels)
{
    std::vector<uint8_t> data;
    Append(data, kDifferential);
    auto source = Exact(data);
    // The 16 bytes after the 2x2 image are a guard: writing a whole 4x4 block, or stepping rows by
    // 4 texels, would run into them.
    std::vector<uint8_t> out(2 * 2 * 4 + 16, 0xCC);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, 2, 2, source.get(), 8, 2, 2, out.data()));
    EXPECT_EQ(At(out, 2, 0, 0).r, 137);
    EXPECT_EQ(At(out, 2, 1, 1).a, 255);
    for (size_t i = 16; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xCC) << i;
}

TEST(TextureDecompression, ETC2RGBA8ReadsSixteenByteBlocksWithinTheStoredSize)
{
    // 6x6 needs 2x2 blocks of 16 bytes (64) but stores 36.
    ASSERT_EQ(CalculateImageSize(6, 6, kTexFormatETC2_RGBA8), 36);
    std::vector<uint8_t> data;
    for (int block = 0; block < 4; ++block)
    {
        // The alpha half of a block comes first. Its base is 10, 20, 30 or 40, and multiplier 0
        // cancels the modifiers, so alpha is flat and identifies the block.
        Append(data, {static_cast<uint8_t>(10 * (block + 1)), 0, 0, 0, 0, 0, 0, 0});
        // A zero colour half is individual mode with base 0 and table 0, where index 0 adds 2;
        // this is the red value 2 expected below.
        Append(data, {0, 0, 0, 0, 0, 0, 0, 0});
    }
    std::vector<uint8_t> out(6 * 6 * 4, 0xCC);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGBA8, 6, 6, data.data(), 64, 6, 6, out.data()));
    EXPECT_EQ(At(out, 6, 0, 0).a, 10);
    EXPECT_EQ(At(out, 6, 4, 0).a, 20);
    EXPECT_EQ(At(out, 6, 0, 4).a, 30);
    EXPECT_EQ(At(out, 6, 5, 5).a, 40);
    EXPECT_EQ(At(out, 6, 5, 5).r, 2);

    // The 36 bytes end four bytes into block 2, which starts at byte 32, so its alpha base of 30
    // is still read.
    auto stored = Exact(std::vector<uint8_t>(data.begin(), data.begin() + 36));
    std::vector<uint8_t> bounded(6 * 6 * 4, 0xCC);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGBA8, 6, 6, stored.get(), 36, 6, 6, bounded.data()));
    EXPECT_EQ(At(bounded, 6, 0, 4).a, 30);
    // Block 3 lies wholly past the stored bytes: it decodes as zeros.
    EXPECT_EQ(At(bounded, 6, 5, 5).a, 0);
    EXPECT_EQ(At(bounded, 6, 5, 5).r, 2);
}

TEST(TextureDecompression, FiveByFiveETCStaysInsideItsThirteenBytes)
{
    std::vector<uint8_t> data;
    Append(data, kDifferential);
    // The second block is cut after five bytes. Its missing index bytes read as zero, so its
    // texels use index 0 and come to 136 + 2 = 138.
    Append(data, {0x88, 0x88, 0x88, 0x00, 0});
    // 25 texels at 4 bits are 12.5 bytes, rounded up to 13, while 2x2 whole blocks would take 32.
    ASSERT_EQ(data.size(), static_cast<size_t>(CalculateImageSize(5, 5, kTexFormatETC_RGB4)));
    auto source = Exact(data);
    std::vector<uint8_t> out(5 * 5 * 4, 0xCC);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC_RGB4, 5, 5, source.get(), 13, 5, 5, out.data()));
    EXPECT_EQ(At(out, 5, 0, 0).r, 137);
    EXPECT_EQ(At(out, 5, 4, 0).r, 138);
    // Block 3 would begin at byte 24, past the stored 13, so it decodes as base 0 plus 2.
    EXPECT_EQ(At(out, 5, 4, 4).r, 2);
}

TEST(TextureDecompression, PVRTC)
{
    // 4x4 at 4 bits a pixel decodes from the minimum of 2x2 blocks (32 bytes).
    ASSERT_EQ(CalculateImageSize(4, 4, kTexFormatPVRTC_RGB4), 32);
    std::vector<uint8_t> white;
    // The colour word reads 0xFFFFFFFE in little-endian order. Both colours are opaque white, so
    // the result is white whatever the modulation.
    for (int i = 0; i < 4; ++i)
        Append(white, {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    auto source = Exact(white);
    std::vector<uint8_t> out(4 * 4 * 4, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 4, 4, source.get(), 32, 4, 4, out.data()));
    for (int i = 0; i < 16; ++i)
    {
        const Texel t = At(out, 4, i % 4, i / 4);
        EXPECT_EQ((std::vector<int>{t.r, t.g, t.b, t.a}), (std::vector<int>{255, 255, 255, 255})) << i;
    }

    // Colour A black, colour B white; full modulation (3) picks B, none (0) picks A.
    std::vector<uint8_t> mixed;
    // The colour word is 0xFFFF8000: the low half is colour A, with just its opaque bit set, and
    // the high half is colour B.
    for (int i = 0; i < 4; ++i)
        Append(mixed, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF});
    std::vector<uint8_t> bright(16 * 16 * 4, 0);
    // At 2 bits a pixel a block covers 8x4 texels, so 16x8 is exactly 2x2 blocks of 8 bytes.
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA2, 16, 8, mixed.data(), 32, 16, 8, bright.data()));
    EXPECT_EQ(At(bright, 16, 3, 3).r, 255);
    EXPECT_EQ(At(bright, 16, 3, 3).a, 255);

    EXPECT_EQ(TwiddlePVRTC(1, 0, 2, 2), 1u);
    EXPECT_EQ(TwiddlePVRTC(0, 1, 2, 2), 2u);
    EXPECT_EQ(TwiddlePVRTC(1, 1, 2, 2), 3u);
    // The smaller count is 2, so one bit of each axis interleaves and the second bit of x lands at
    // bit 2.
    EXPECT_EQ(TwiddlePVRTC(2, 0, 4, 2), 4u);
    // The low bit of y goes to bit 1 and its second bit to bit 2: 2 + 4 = 6.
    EXPECT_EQ(TwiddlePVRTC(0, 3, 2, 4), 6u);
    int a[4], b[4];
    // Bit 0 is clear because it is the mode flag, not colour. Blue of A has just 4 bits there, and
    // they still widen to the full 31.
    Unpack5554Colour(0xFFFFFFFE, a, b);
    EXPECT_EQ((std::vector<int>{a[0], a[1], a[2], a[3], b[0], b[3]}), (std::vector<int>{31, 31, 31, 15, 31, 15}));
}

TEST(TextureDecompression, DXTThroughSquish)
{
    // Endpoints white and black, texels 0 to 3 use indices 0 to 3.
    const std::vector<uint8_t> block = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0x00, 0x00, 0x00};
    auto source = Exact(block);
    std::vector<uint8_t> out(64, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT1, 4, 4, source.get(), 8, 4, 4, out.data()));
    EXPECT_EQ(At(out, 4, 0, 0).r, 255);
    EXPECT_EQ(At(out, 4, 1, 0).r, 0);
    // Indices 2 and 3 are the blends two thirds and one third of the way to white: 170 and 85.
    EXPECT_EQ(At(out, 4, 2, 0).r, 170);
    EXPECT_EQ(At(out, 4, 3, 0).r, 85);
    // Three-colour blocks (first endpoint not above the second) stay opaque.
    const std::vector<uint8_t> threeColour = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT1, 4, 4, threeColour.data(), 8, 4, 4, out.data()));
    // All texels here use index 3, which DXT1 may define as transparent black in this mode; the
    // decoder reports alpha 255.
    EXPECT_EQ(At(out, 4, 0, 0).a, 255);

    std::vector<uint8_t> dxt5(16, 0);
    // Both alpha endpoints are 77 and zero index bits pick the first, so alpha is 77 over the
    // whole block.
    dxt5[0] = 77;
    dxt5[1] = 77;
    std::vector<uint8_t> out5(64, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT5, 4, 4, dxt5.data(), 16, 4, 4, out5.data()));
    EXPECT_EQ(At(out5, 4, 2, 2).a, 77);
}

TEST(TextureDecompression, FormatsWithoutADecoderWriteNothing)
{
    std::vector<uint8_t> source(256, 0x55);
    // Uncompressed RGBA32 is refused as well: the decoder does not fall back to a plain copy.
    for (int format : {kTexFormatATC_RGB4, kTexFormatATC_RGBA8, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12,
                       kTexFormatRGBA32})
    {
        std::vector<uint8_t> out(64, 0xCC);
        EXPECT_FALSE(DecompressNativeTextureFormat(format, 4, 4, source.data(), 256, 4, 4, out.data())) << format;
        for (uint8_t b : out)
            ASSERT_EQ(b, 0xCC);
    }
}

TEST(TextureDecompression, EAC)
{
    // Base 128, multiplier 1, table 0, every index 0 (modifier -3).
    const std::vector<uint8_t> r11 = {128, 0x10, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> out(64, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatEAC_R, 4, 4, r11.data(), 8, 4, 4, out.data()));
    // 128 * 8 + 4 - 24 = 1004 of 2047.
    EXPECT_EQ(At(out, 4, 1, 1).r, (1004 * 255 + 1023) / 2047);
    EXPECT_EQ(At(out, 4, 1, 1).a, 255);
    std::vector<uint8_t> rg(r11);
    // The green block follows the red one. All zero, it decodes so close to 0 of 2047 that it
    // rounds to 0.
    rg.insert(rg.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatEAC_RG, 4, 4, rg.data(), 16, 4, 4, out.data()));
    EXPECT_EQ(At(out, 4, 0, 0).g, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatEAC_R_SIGNED, 4, 4, r11.data(), 8, 4, 4, out.data()));
    // Base -128 reads as -127: -1016 - 24 clamps at -1023, the bottom of the range.
    EXPECT_EQ(At(out, 4, 0, 0).r, 0);
}
