/*
 * Checks Image and the free functions that work on pixel memory: clipping, format conversion,
 * scaling, clearing, padding, block copies and mip chains. Each test fills a small buffer with
 * known bytes, runs one or more operations and compares the result with values worked out by hand
 * or with a second route to the same pixels. Where an operation must leave memory alone, the
 * buffer is filled with a marker beforehand so that a stray write shows. Refused float operations
 * are recognised by their log message, which the fixture records.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/FloatConversion.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// Routes log entries into testlog for the length of a test, so a test can ask which message an
// operation wrote. TearDown takes the handler out again, and tests that run later without this
// fixture do not record into it.
class ImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the handler goes in, so testlog::Contains cannot match a message left by
        // an earlier test.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};

// Reads a four-byte pixel as one number. The copy avoids an unaligned or mistyped read, and the
// result follows the machine's byte order: on a little-endian one the first byte, red in RGBA32,
// is the lowest.
uint32_t PixelRGBA(const ImageReference& image, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, image.GetRowPtr(y) + x * 4, 4);
    return v;
}
}

TEST_F(ImageTest, ViewsWithoutPixelsChangeNothing)
{
    // 64 bytes is what the 4x4 view with 16-byte rows spans, so a write through any of the three
    // views would land in this buffer and change the pattern.
    uint8_t bytes[64];
    std::memset(bytes, 0x5A, sizeof(bytes));
    ImageReference dxt(4, 4, 16, kTexFormatDXT5, bytes);
    ImageReference empty(0, 4, 16, kTexFormatRGBA32, bytes);
    ImageReference r16(4, 4, 8, kTexFormatR16, bytes);
    // Compressed blocks, a zero width and R16 each give a null data pointer, and blitting,
    // flipping and clearing must all accept that.
    for (ImageReference* view : {&dxt, &empty, &r16})
    {
        EXPECT_EQ(view->GetImageData(), nullptr);
        Image source(4, 4, kTexFormatRGBA32);
        source.ClearImage(ColorRGBA32(1, 2, 3, 4));
        view->BlitImage(source);
        view->FlipImageY();
        view->ClearImage(ColorRGBA32(9, 9, 9, 9));
    }
    for (uint8_t b : bytes)
        ASSERT_EQ(b, 0x5A);
}

TEST_F(ImageTest, ClipImage)
{
    Image image(4, 4, kTexFormatRGBA32);
    struct Case
    {
        int x, y, w, h, ex, ey, ew, eh;
    };
    // The first four numbers are the rectangle asked for, the last four the one expected. Starting
    // at -5 with width 10 ends at 5, which is cut to 4. Starting at 6 lies past the right edge, so
    // x becomes 4 and the width 0, while the height stays 3. A negative width also becomes 0.
    const Case cases[] = {
        {-5, 0, 10, 10, 0, 0, 4, 4}, {1, 2, 2, 5, 1, 2, 2, 2}, {6, 1, 3, 3, 4, 1, 0, 3}, {2, 2, -1, 1, 2, 2, 0, 1}};
    for (const Case& c : cases)
    {
        const ImageReference clip = image.ClipImage(c.x, c.y, c.w, c.h);
        EXPECT_EQ(clip.GetWidth(), c.ew);
        EXPECT_EQ(clip.GetHeight(), c.eh);
        // A clip is a window into the same memory, so it keeps the parent's row stride of 16 bytes
        // however narrow it is. For the second case the data starts at 1 * 4 + 2 * 16 = 36 bytes.
        EXPECT_EQ(clip.GetRowBytes(), 16);
        if (c.ew > 0 && c.eh > 0)
            EXPECT_EQ(clip.GetImageData(), image.GetImageData() + c.ex * 4 + c.ey * 16);
        else
            EXPECT_EQ(clip.GetImageData(), nullptr);
    }
    // Clipping a view that has no pixels gives an empty view, but the format is still carried
    // over.
    const ImageReference none = ImageReference(4, 4, 16, kTexFormatDXT1, nullptr).ClipImage(0, 0, 2, 2);
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_EQ(none.GetFormat(), kTexFormatDXT1);
}

TEST_F(ImageTest, ConversionNarrowsByRoundingAndWidensByRepeatingBits)
{
    Image rgba(1, 1, kTexFormatRGBA32);
    const uint8_t px[4] = {0x88, 0xFF, 0x07, 0x08};
    std::memcpy(rgba.GetImageData(), px, 4);
    Image argb4444(1, 1, kTexFormatARGB4444);
    argb4444.BlitImage(rgba);
    uint16_t word;
    std::memcpy(&word, argb4444.GetImageData(), 2);
    // (int)(v / 255 * 15 + 0.5): 0x88 -> 8, 0xFF -> 15, 0x07 -> 0, 0x08 -> 0.
    EXPECT_EQ(word, 0x08F0);
    // Each four-bit field is repeated to fill a byte: 8 becomes 0x88 and 15 becomes 0xFF. Blue and
    // alpha were rounded to 0, so they stay 0 and the small values are lost for good.
    Image back(1, 1, kTexFormatRGBA32);
    back.BlitImage(argb4444);
    EXPECT_EQ(PixelRGBA(back, 0, 0), 0x000FF88u);

    // Full fields of five and six bits must widen to exactly 255, not 248 or 252, and the alpha
    // that RGB565 lacks is filled in as 255.
    Image rgb565(1, 1, kTexFormatRGB565);
    const uint16_t white = 0xFFFF;
    std::memcpy(rgb565.GetImageData(), &white, 2);
    Image argb(1, 1, kTexFormatARGB32);
    argb.BlitImage(rgb565);
    const uint8_t expected[4] = {255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(argb.GetImageData(), expected, 4), 0);
}

TEST_F(ImageTest, NearestAndBilinearSampling)
{
    // One row 0, 100, 200, 255 in red.
    Image source(4, 1, kTexFormatRGBA32);
    const uint8_t reds[4] = {0, 100, 200, 255};
    for (int x = 0; x < 4; ++x)
    {
        const uint8_t p[4] = {reds[x], 0, 0, 255};
        std::memcpy(source.GetImageData() + 4 * x, p, 4);
    }
    Image nearest(2, 1, kTexFormatRGBA32);
    nearest.BlitImage(source, ImageReference::BLIT_SCALE);
    // Step 2.0, first sample at 1.0: columns 1 and 3.
    EXPECT_EQ(nearest.GetImageData()[0], 100);
    EXPECT_EQ(nearest.GetImageData()[4], 255);

    // The step is (4 - 1) / (7 - 1) = 0.5, so pixel 1 samples at 0.5, halfway between 0 and 100,
    // and pixel 2 samples at 1.0, exactly 100.
    Image up(7, 1, kTexFormatRGBA32);
    up.BlitImage(source, ImageReference::BLIT_BILINEAR_SCALE);
    // Enlarging lands the first and last pixels exactly on the source's ends.
    EXPECT_EQ(up.GetImageData()[0], 0);
    EXPECT_EQ(up.GetImageData()[4 * 2], 100);
    EXPECT_EQ(up.GetImageData()[4 * 1], 50);
    EXPECT_EQ(up.GetImageData()[4 * 6], 255);

    Image down(2, 1, kTexFormatRGBA32);
    down.BlitImage(source, ImageReference::BLIT_BILINEAR_SCALE);
    // Shrinking aligns pixel centres: samples at 0.5 and 2.5.
    EXPECT_EQ(down.GetImageData()[0], 50);
    // The blend of 200 and 255 is 227.5, which must round up rather than be cut to 227.
    EXPECT_EQ(down.GetImageData()[4], 228);

    Image copy(2, 2, kTexFormatRGBA32);
    // The marker 7 shows what the copy leaves alone: the source has a single row, so row 1 must
    // keep it.
    copy.ClearImage(ColorRGBA32(7, 7, 7, 7));
    copy.BlitImage(source, ImageReference::BLIT_COPY);
    // A copy between sizes fills only the overlapping lower-left region.
    EXPECT_EQ(copy.GetImageData()[0], 0);
    EXPECT_EQ(copy.GetImageData()[4], 100);
    EXPECT_EQ(copy.GetRowPtr(1)[0], 7);
}

// Halving four-byte pixels of whole-byte channels takes a shortcut; into
// another byte order the same blend goes pixel by pixel through the
// channels. Both give the same values, odd widths and sizes included.
TEST_F(ImageTest, HalvingKeepsTheBilinearBlendOfEveryChannel)
{
    // A fixed seed gives the same pixels on each run, so a failure can be repeated. The top byte
    // is taken because the low bits of such a generator repeat after a short period.
    uint32_t seed = 136;
    // Halved, these widths are 1, 13, 32 and 65, which mixes odd and even results.
    for (const int width : {2, 26, 64, 130})
    {
        for (const int format : {int(kTexFormatRGBA32), int(kTexFormatARGB32), int(kTexFormatBGRA32)})
        {
            Image source(width, 10, format);
            for (int i = 0; i < width * 10 * 4; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                source.GetImageData()[i] = uint8_t(seed >> 24);
            }
            Image halved(width / 2, 5, format);
            halved.BlitImage(source, ImageReference::BLIT_BILINEAR_SCALE);
            // Another format: the pixel-by-pixel blend.
            const int other = format == kTexFormatARGB32 ? kTexFormatRGBA32 : kTexFormatARGB32;
            Image plain(width / 2, 5, other);
            plain.BlitImage(source, ImageReference::BLIT_BILINEAR_SCALE);
            // The second route is brought back to the first format by a copy of equal size, which
            // only reorders bytes, so the two results can be compared directly.
            Image back(width / 2, 5, format);
            back.BlitImage(plain, ImageReference::BLIT_COPY);
            EXPECT_EQ(std::memcmp(halved.GetImageData(), back.GetImageData(), size_t(width / 2) * 5 * 4), 0)
                << width << " wide, format " << format;
        }
    }
}

// ARGB to RGBA and back rotates each pixel's bytes, four pixels at a time
// where the processor has lanes and the rest one by one: every width of a
// row leaves a different rest.
TEST_F(ImageTest, ByteOrderRotationMovesEveryPixelOfEveryWidth)
{
    uint32_t seed = 91;
    // Widths 1 to 11 cover each remainder of four, with none, one and two full groups of four
    // before it; 11 is two groups and three single pixels.
    for (int width = 1; width <= 11; ++width)
    {
        Image argb(width, 3, kTexFormatARGB32);
        for (int i = 0; i < width * 3 * 4; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            argb.GetImageData()[i] = uint8_t(seed >> 24);
        }
        Image rgba(width, 3, kTexFormatRGBA32);
        rgba.BlitImage(argb);
        Image back(width, 3, kTexFormatARGB32);
        back.BlitImage(rgba);
        for (int p = 0; p < width * 3; ++p)
        {
            const uint8_t* from = argb.GetImageData() + 4 * p;
            const uint8_t* to = rgba.GetImageData() + 4 * p;
            // ARGB stores alpha first, so the first byte moves to the end and the other three move
            // up by one.
            const uint8_t expected[4] = {from[1], from[2], from[3], from[0]};
            ASSERT_EQ(std::memcmp(to, expected, 4), 0) << width << " wide, pixel " << p;
        }
        EXPECT_EQ(std::memcmp(back.GetImageData(), argb.GetImageData(), size_t(width) * 3 * 4), 0) << width;
    }
}

TEST_F(ImageTest, FloatPath)
{
    Image half(2, 2, kTexFormatRGBAHalf);
    Image floats(4, 4, kTexFormatRGBAFloat);
    std::memset(floats.GetImageData(), 0x11, 4 * 4 * 16);
    const std::vector<uint8_t> before(floats.GetImageData(), floats.GetImageData() + 256);
    // Bilinear scaling between two different float formats is refused: the message is logged and
    // all 256 bytes of the target keep their marker.
    floats.BlitImage(half, ImageReference::BLIT_BILINEAR_SCALE);
    EXPECT_TRUE(testlog::Contains("Bilinear floating-point blitter is not supported for different pixel formats"));
    EXPECT_EQ(std::memcmp(before.data(), floats.GetImageData(), 256), 0);

    // Same size converts; integer to float scales after converting.
    Image rgba(2, 1, kTexFormatRGBA32);
    const uint8_t px[8] = {255, 0, 51, 255, 0, 255, 0, 0};
    std::memcpy(rgba.GetImageData(), px, 8);
    Image argbFloat(2, 1, kTexFormatARGBFloat);
    argbFloat.BlitImage(rgba);
    float f[8];
    std::memcpy(f, argbFloat.GetImageData(), sizeof(f));
    // Blue sits at index 3 of an alpha-first pixel, and 51 / 255 gives 0.2.
    EXPECT_FLOAT_EQ(f[0], 1.0f);  // alpha first
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[3], 0.2f);
    Image wide(3, 1, kTexFormatRGBAFloat);
    wide.BlitImage(rgba, ImageReference::BLIT_SCALE);
    float w[12];
    std::memcpy(w, wide.GetImageData(), sizeof(w));
    // The middle of three pixels falls halfway between the two source pixels. Red goes from 1 to 0
    // and green from 0 to 1, so both are 0.5: into a float target BLIT_SCALE blends, whereas the
    // byte images above get the nearest column.
    EXPECT_FLOAT_EQ(w[4], 0.5f);
    EXPECT_FLOAT_EQ(w[5], 0.5f);

    Image back(2, 1, kTexFormatRGBAHalf);
    back.BlitImage(argbFloat);
    uint16_t h[8];
    std::memcpy(h, back.GetImageData(), sizeof(h));
    // The source is alpha-first and the target red-first, so red moves to index 0 and blue to
    // index 2 as the values shrink to half precision.
    EXPECT_EQ(h[0], FloatToHalf(1.0f));
    EXPECT_EQ(h[2], FloatToHalf(0.2f));

    floats.ClearImage(ColorRGBA32(1, 1, 1, 1));
    EXPECT_TRUE(testlog::Contains("Clearing float images not supported in player"));
}

TEST_F(ImageTest, ClearFlipAndPlacedBlit)
{
    Image image(2, 2, kTexFormatARGB32);
    image.ClearImage(ColorRGBA32(10, 20, 30, 40));
    // CLEAR_ALPHA replaces the alpha of 40 by 99 and must not write the zeros given for the
    // colours.
    image.ClearImage(ColorRGBA32(0, 0, 0, 99), ImageReference::CLEAR_ALPHA);
    const uint8_t expected[4] = {99, 10, 20, 30};
    EXPECT_EQ(std::memcmp(image.GetImageData(), expected, 4), 0);
    // Marks the red byte of the first pixel in row 0; after the flip the mark must be in row 1 and
    // the untouched 10 in row 0.
    image.GetRowPtr(0)[1] = 1;
    image.FlipImageY();
    EXPECT_EQ(image.GetRowPtr(1)[1], 1);
    EXPECT_EQ(image.GetRowPtr(0)[1], 10);

    Image big(4, 4, kTexFormatAlpha8);
    big.ClearImage(ColorRGBA32(0, 0, 0, 0));
    Image small(2, 2, kTexFormatAlpha8);
    small.ClearImage(ColorRGBA32(0, 0, 0, 7));
    // Placed at column 3 and row -1, the 2x2 image overlaps the target in one pixel: its own
    // column 0 of row 1 lands at column 3 of row 0.
    big.BlitImage(3, -1, small);
    EXPECT_EQ(big.GetRowPtr(0)[3], 7);
    EXPECT_EQ(big.GetRowPtr(0)[2], 0);
    EXPECT_EQ(big.GetRowPtr(1)[3], 0);
    // Lies wholly outside the target; the call only has to return without trouble.
    big.BlitImage(9, 9, small);
}

TEST_F(ImageTest, SetAndReformatImage)
{
    Image image(8, 8, kTexFormatRGBA32);
    uint8_t* buffer = image.GetImageData();
    // A smaller image of the same format reuses the memory it has, while the row stride shrinks to
    // 4 * 4 = 16 bytes.
    image.SetImage(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), buffer);
    EXPECT_EQ(image.GetRowBytes(), 16);
    image.ReformatImage(4, 4, kTexFormatRGBA32);
    EXPECT_EQ(image.GetImageData(), buffer);
    image.SetImage(2, 2, kTexFormatRGBA32, true);
    EXPECT_EQ(image.GetWidth(), 2);
    image.ClearImage(ColorRGBA32(1, 2, 3, 4));
    // Reformatting converts the pixels it holds. At three bytes per pixel, byte 3 is the red of
    // the second pixel, hence 1.
    image.ReformatImage(2, 2, kTexFormatRGB24);
    EXPECT_EQ(image.GetFormat(), kTexFormatRGB24);
    EXPECT_EQ(image.GetImageData()[3], 1);
    image.SetImage(3, 3, kTexFormatDXT1, false);
    EXPECT_EQ(image.GetImageData(), nullptr);
}

TEST_F(ImageTest, PadImageBorderRepeatsTheLastColumnAndRow)
{
    Image image(3, 3, kTexFormatAlpha8);
    image.ClearImage(ColorRGBA32(0, 0, 0, 0));
    image.GetRowPtr(0)[0] = 1;
    image.GetRowPtr(0)[1] = 2;
    image.GetRowPtr(1)[0] = 3;
    image.GetRowPtr(1)[1] = 4;
    // Only the lower-left 2x2 pixels count as content. Column 2 repeats column 1, and row 2
    // repeats row 1 with its padded corner, giving 3, 4, 4.
    PadImageBorder(image, 2, 2);
    const uint8_t expected[9] = {1, 2, 2, 3, 4, 4, 3, 4, 4};
    EXPECT_EQ(std::memcmp(image.GetImageData(), expected, 9), 0);
}

TEST_F(ImageTest, CompressedBlockCopies)
{
    // A 5x5 ETC image stores 13 bytes: the missing block bytes read as zero.
    uint8_t source[13];
    for (int i = 0; i < 13; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    uint8_t destination[3 * 3 * 8];
    std::memset(destination, 0xEE, sizeof(destination));
    // The target is 3x3 blocks of 8 bytes, 72 in all, and the source covers 2x2 of them. Blocks
    // beyond the source must come out as zero too, which the 0xEE fill makes visible.
    BlitCopyCompressedImage(kTexFormatETC_RGB4, source, sizeof(source), 5, 5, destination, 12, 12, true);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(destination[i], i + 1);
    for (int i = 13; i < 72; ++i)
        EXPECT_EQ(destination[i], 0) << i;

    uint8_t dxt1[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t dxt5[2 * 16];
    std::memset(dxt5, 0xAB, sizeof(dxt5));
    // A DXT5 block is an alpha block of eight bytes followed by a colour block of eight. The DXT1
    // bytes become the second half, and the next target block, which has no source, stays
    // untouched.
    BlitCopyCompressedDXT1ToDXT5(dxt1, sizeof(dxt1), 4, 4, dxt5, 8, 4);
    const uint8_t expected[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(dxt5, expected, 16), 0);
    EXPECT_EQ(dxt5[16], 0xAB);
}

TEST_F(ImageTest, MipChains)
{
    // 2D: level 1 of a 2x2 image is the average of its four pixels.
    std::vector<uint8_t> chain(20 + 16, 0);
    const uint8_t level0[16] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 40, 40, 40, 40};
    std::memcpy(chain.data(), level0, 16);
    CreateMipMap(chain.data(), 2, 2, 1, kTexFormatRGBA32);
    EXPECT_EQ(chain[16], 85);

    // 3D of depth 3: level 1 (depth 1) averages slices 0 and 1 only.
    std::vector<uint8_t> volume(1 * 1 * 3 + 1 + 16, 0);
    volume[0] = 10;
    volume[1] = 30;
    volume[2] = 250;
    CreateMipMap(volume.data(), 1, 1, 3, kTexFormatAlpha8);
    EXPECT_EQ(volume[3], 20);

    // 16-bit packed texels average per channel, not per byte.
    std::vector<uint8_t> packed(2 * 2 + 2 + 16, 0);
    const uint16_t a = 0x00FF, b = 0x0101;  // RGBA4444 fields 0,0,F,F and 0,1,0,1
    std::memcpy(packed.data(), &a, 2);
    std::memcpy(packed.data() + 2, &b, 2);
    // Per field the averages are 0, 0.5, 7.5 and 8, cut down to 0, 0, 7 and 8. Averaging whole
    // bytes would give 0x0080 instead.
    CreateMipMap(packed.data(), 1, 1, 2, kTexFormatRGBA4444);
    uint16_t out;
    std::memcpy(&out, packed.data() + 4, 2);
    EXPECT_EQ(out, 0x0078);
}
