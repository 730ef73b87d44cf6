/*
 * Calls the pixel access functions on textures of a few texels and compares the colours, bytes and
 * log messages they give. The fixture records log entries through testlog, so a refused or
 * unsupported call is checked by its message and not by its result alone. Several tests loop over
 * a table of cases, and a new case there is one more row. The images are small enough that every
 * expected value can be worked out by hand from the bytes given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelAccess.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
class PixelAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    // Unhooks the recorder, so later tests outside this fixture do not log into testlog.
    void TearDown() override { SetLogEntryHandler(nullptr); }
};

// EXPECT_FLOAT_EQ allows a few units in the last place, so 51 / 255 compares equal to 0.2f.
void ExpectColor(const ColorRGBAf& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}
}

TEST_F(PixelAccessTest, WrapModesOfSinglePixelWrites)
{
    struct Case
    {
        int x, wrap, column;
    };
    // Repeat is a modulo that stays positive: -1 gives 3, -9 gives -9 + 12 = 3 and 6 gives 2. -4
    // is an exact multiple and must give 0, not 4. Clamp limits x to 0..3.
    const Case cases[] = {{-1, kTexWrapRepeat, 3}, {-1, kTexWrapClamp, 0}, {-4, kTexWrapRepeat, 0},
                          {6, kTexWrapRepeat, 2},  {6, kTexWrapClamp, 3},  {-9, kTexWrapRepeat, 3}};
    for (const Case& c : cases)
    {
        // A new cleared image for each case keeps a texel written by an earlier row from
        // satisfying a later one.
        Image image(4, 1, kTexFormatAlpha8);
        image.ClearImage(ColorRGBA32(0, 0, 0, 0));
        SetImagePixel(image, c.x, 0, c.wrap, ColorRGBAf(0, 0, 0, 1));
        // All four texels are compared, so a write that also touches a neighbour fails.
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.GetImageData()[x], x == c.column ? 255 : 0) << c.x << " " << c.wrap;
    }
}

TEST_F(PixelAccessTest, ConversionTable)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> bytes;
        ColorRGBAf color;
    };
    // Bytes 51 and 102 are 0.2 and 0.4 of 255. The two 4444 rows share the bytes 0x0F, 0xF0, the
    // little-endian word 0xF00F: its top and bottom nibbles are alpha and blue in ARGB4444, but
    // red and alpha in RGBA4444. A channel the format lacks reads as 1.
    const Case cases[] = {
        {kTexFormatRGB565, {0xFF, 0xFF}, ColorRGBAf(1, 1, 1, 1)},
        {kTexFormatRGB565, {0x00, 0x00}, ColorRGBAf(0, 0, 0, 1)},
        {kTexFormatAlpha8, {51}, ColorRGBAf(1, 1, 1, 0.2f)},
        {kTexFormatARGB32, {255, 0, 51, 102}, ColorRGBAf(0, 0.2f, 0.4f, 1)},
        {kTexFormatBGRA32, {0, 51, 255, 102}, ColorRGBAf(1, 0.2f, 0, 0.4f)},
        {kTexFormatARGB4444, {0x0F, 0xF0}, ColorRGBAf(0, 0, 1, 1)},
        {kTexFormatRGBA4444, {0x0F, 0xF0}, ColorRGBAf(1, 0, 0, 1)},
        {kTexFormatRGB24, {0, 255, 51}, ColorRGBAf(0, 1, 0.2f, 1)},
    };
    for (const Case& c : cases)
    {
        const ColorRGBAf got = GetImagePixel(c.bytes.data(), 1, 1, c.format, kTexWrapClamp, 0, 0);
        ExpectColor(got, c.color.r, c.color.g, c.color.b, c.color.a);
    }
    // Formats outside the table read white and report it.
    const float f[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // The texel holds 0.5, so a result of 1 cannot have come from the data.
    ExpectColor(GetImagePixel(reinterpret_cast<const uint8_t*>(f), 1, 1, kTexFormatRFloat, 0, 0, 0), 1, 1, 1, 1);
    EXPECT_TRUE(testlog::Contains(kUnsupportedGetPixelOpFormatMessage));
}

TEST_F(PixelAccessTest, WritesRoundTrip)
{
    // 0 and 1 are exact in each of these formats, even with 4 bits a channel, so the round trip
    // needs no tolerance for rounding.
    for (int format : {kTexFormatARGB4444, kTexFormatRGBA4444, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatRGBAHalf,
                       kTexFormatRGBAFloat})
    {
        Image image(2, 2, format);
        SetImagePixel(image, 1, 1, kTexWrapClamp, ColorRGBAf(1, 1, 1, 1));
        ExpectColor(GetImagePixel(image.GetImageData(), 2, 2, format, kTexWrapClamp, 1, 1), 1, 1, 1, 1);
    }
    Image rgb(1, 1, kTexFormatRGB565);
    // Out-of-range channels are clamped before packing: red 2.0 becomes 31 and green -1.0 becomes
    // 0. Blue is 0.5 * 31 = 15.5, which rounds up to 16.
    SetImagePixel(rgb, 0, 0, kTexWrapClamp, ColorRGBAf(2.0f, -1.0f, 0.5f, 1));
    uint16_t word;
    std::memcpy(&word, rgb.GetImageData(), 2);
    EXPECT_EQ(word, (31 << 11) | 16);
    Image bgra(1, 1, kTexFormatBGRA32);
    // BGRA32 can be read, as ConversionTable shows, but a write to it is reported as unsupported.
    SetImagePixel(bgra, 0, 0, kTexWrapClamp, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(testlog::Contains(kUnsupportedSetPixelOpFormatMessage));
}

TEST_F(PixelAccessTest, BilinearSampling)
{
    // A 4x1 alpha ramp 0, 51, 102, 153.
    const uint8_t ramp[4] = {0, 51, 102, 153};
    ExpectColor(GetImagePixelBilinear(ramp, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, 0, 0), 1, 1, 1, 0);
    // u = 1 wraps x = 4 to column 0, which carries the whole weight.
    ExpectColor(GetImagePixelBilinear(ramp, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, 1, 0), 1, 1, 1, 0);
    // u * width is 0.375 * 4 = 1.5 with no half-texel shift, so columns 1 and 2 weigh the same:
    // (51 + 102) / 2 / 255 = 0.3.
    EXPECT_FLOAT_EQ(GetImagePixelBilinear(ramp, 4, 1, kTexFormatAlpha8, kTexWrapClamp, 0.375f, 0).a, 0.3f);
    // u * width is -1 here, and clamping leads to column 0, whose alpha is 0.
    EXPECT_FLOAT_EQ(GetImagePixelBilinear(ramp, 4, 1, kTexFormatAlpha8, kTexWrapClamp, -0.25f, 0).a, 0.0f);
}

TEST_F(PixelAccessTest, BlockRectangleChecks)
{
    const std::vector<uint8_t> data(4 * 4 * 4, 0);
    std::vector<ColorRGBAf> out(16);
    struct Case
    {
        int x, y, w, h;
        const char* text;
    };
    // The first row is wrong on both axes, yet the message must name 3 + 2 > 4: x is checked
    // before y.
    const Case cases[] = {
        {3, -1, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {-2, 0, 1, 1, "Texture rectangle is out of bounds (-2 < 0)"},
        {1, -1, 1, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {0, 3, 1, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {0, 0, 0, 2, "Width and height must be positive"},
    };
    for (const Case& c : cases)
    {
        testlog::Clear();
        EXPECT_FALSE(GetImagePixelBlock(data.data(), 4, 4, kTexFormatRGBA32, c.x, c.y, c.w, c.h, out.data()));
        const std::vector<std::string> lines = testlog::Lines();
        // One refused call logs exactly one line; the assertion also guards the lines[0] below.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.text), std::string::npos) << lines[0];
    }
}

TEST_F(PixelAccessTest, BlockWriteChecks)
{
    std::vector<uint8_t> data(4 * 4 * 4, 0);
    const std::vector<ColorRGBAf> colors(4, ColorRGBAf(1, 0, 0, 1));
    struct Case
    {
        int format, x, y, w, h, count;
        const char* text;
    };
    // The first row offers 3 colours for 2 x 2 = 4 texels. Every other row has enough, so its
    // refusal comes from the format or the rectangle.
    const Case cases[] = {
        {kTexFormatRGBA32, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatDXT1, 0, 0, 2, 2, 4, kUnsupportedSetPixelOpFormatMessage},
        {kTexFormatBGRA32, 0, 0, 2, 2, 4, kUnsupportedSetPixelOpFormatMessage},
        {kTexFormatRGBA32, 3, 0, 2, 2, 4, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 0, 0, -1, 2, 4, "Width and height must be positive"},
    };
    for (const Case& c : cases)
    {
        testlog::Clear();
        EXPECT_FALSE(SetImagePixelBlock(data.data(), 4, 4, c.format, c.x, c.y, c.w, c.h, c.count, colors.data()));
        EXPECT_TRUE(testlog::Contains(c.text)) << c.text;
    }
    // The refused calls all shared this buffer, so zeros here prove that none wrote part of its
    // rectangle before failing.
    for (uint8_t b : data)
        ASSERT_EQ(b, 0);
    ASSERT_TRUE(SetImagePixelBlock(data.data(), 4, 4, kTexFormatRGBA32, 1, 1, 2, 2, 4, colors.data()));
    std::vector<ColorRGBA32> back(4);
    ASSERT_TRUE(GetImagePixelBlock(data.data(), 4, 4, kTexFormatRGBA32, 1, 1, 2, 2, back.data()));
    // Index 3 is the last texel of the 2 x 2 block, (2, 2) in the image; data[0] belongs to texel
    // (0, 0), outside the rectangle.
    EXPECT_EQ(back[3].GetUInt32(), ColorRGBA32(255, 0, 0, 255).GetUInt32());
    EXPECT_EQ(data[0], 0);
}

TEST_F(PixelAccessTest, CompressedReadsDecodeTheCoveringBlocks)
{
    // An 8x4 DXT1 image: a white block then a black one.
    const std::vector<uint8_t> dxt = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    // x = 5 falls in the second block, which covers columns 4 to 7; in the next check -1 repeats
    // to column 7 of the same block.
    ExpectColor(GetImagePixel(dxt.data(), 8, 4, kTexFormatDXT1, kTexWrapClamp, 5, 2), 0, 0, 0, 1);
    ExpectColor(GetImagePixel(dxt.data(), 8, 4, kTexFormatDXT1, kTexWrapRepeat, -1, 0), 0, 0, 0, 1);
    std::vector<ColorRGBA32> block(4);
    // Columns 3 and 4 straddle the two blocks. The output runs row by row, so the even indices are
    // column 3 (white) and the odd ones column 4 (black).
    ASSERT_TRUE(GetImagePixelBlock(dxt.data(), 8, 4, kTexFormatDXT1, 3, 1, 2, 2, block.data()));
    EXPECT_EQ(block[0].r, 255);
    EXPECT_EQ(block[1].r, 0);
    EXPECT_EQ(block[2].r, 255);
    // Formats without a decoder read as transparent black.
    std::vector<ColorRGBAf> atc(1);
    // The call still returns true, so success does not mean the format could be decoded.
    ASSERT_TRUE(GetImagePixelBlock(dxt.data(), 8, 4, kTexFormatATC_RGB4, 0, 0, 1, 1, atc.data()));
    ExpectColor(atc[0], 0, 0, 0, 0);
    int tile = 0, rowLength = 0;
    // Columns 5 to 6 and rows 1 to 2 lie within one 4 x 4 block, so a decoded row is 4 texels
    // long, not the image's 8.
    uint8_t* decoded = HandleDecompression(dxt.data(), 8, 4, kTexFormatDXT1, 5, 1, 2, 2, tile, rowLength);
    EXPECT_EQ(tile, 4);
    EXPECT_EQ(rowLength, 4);
    free_alloc_internal(decoded, kMemTempAlloc);
}

TEST_F(PixelAccessTest, DecodeValues)
{
    struct Case
    {
        int usage, colorSpace;
        float intensity;
        Vector4f expected;
    };
    // 34.493244 is 5 to the power 2.2. 0.02 lies on the linear part of the sRGB curve, hence the
    // division by 12.92. Usages 4, 6, 7 and the unknown 99 ignore the intensity.
    const Case cases[] = {
        {2, 1, 1.0f, Vector4f(34.493244f, 2.2f, 0, 0)}, {2, 0, 1.0f, Vector4f(5, 1, 0, 0)},
        {0, 0, 0.5f, Vector4f(0.5f, 0.01f, 0, 0)},     {0, 1, 0.02f, Vector4f(0.02f / 12.92f, 0.01f, 0, 0)},
        {7, 1, 0.5f, Vector4f(1, 0.01f, 0, 0)},        {4, 0, 3.0f, Vector4f(2, 0.01f, -1, 0)},
        {6, 1, 3.0f, Vector4f(1, 0.01f, 0, 0)},        {99, 0, 3.0f, Vector4f(1, 0.01f, 0, 0)},
    };
    for (const Case& c : cases)
    {
        const Vector4f v = GetTextureDecodeValues(c.usage, c.colorSpace, c.intensity);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.usage;
        EXPECT_FLOAT_EQ(v.y, c.expected.y);
        EXPECT_FLOAT_EQ(v.z, c.expected.z);
        EXPECT_FLOAT_EQ(v.w, 0);
    }
}
