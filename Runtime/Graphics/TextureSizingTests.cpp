/*
 * Checks the texture sizing rules with tables of inputs and expected results, passing device
 * limits as plain numbers so that no graphics device is involved. Upload offsets are compared with
 * CalculateMipMapOffset, so the two ways of adding up level sizes must agree.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSizing.h"

TEST(TextureSizing, DeviceSizes)
{
    struct Case
    {
        int size;
        bool mips;
        int format, npot;
        bool compressedPOT;
        int expected;
    };
    // Size 100 in RGBA32 with restricted support becomes 128 with mips but stays 100 without. ETC2
    // at 36 becomes 64 when compressed textures need powers of two, yet stays 36 under full
    // support.
    const Case cases[] = {
        {100, true, kTexFormatRGBA32, kNPOTRestricted, false, 128},
        {60, true, kTexFormatRGBA32, kNPOTRestricted, false, 64},
        {100, false, kTexFormatRGBA32, kNPOTRestricted, false, 100},
        {30, false, kTexFormatDXT1, kNPOTRestricted, false, 32},
        {30, false, kTexFormatDXT1, kNPOTFull, false, 32},
        {36, false, kTexFormatETC2_RGB, kNPOTRestricted, true, 64},
        {36, false, kTexFormatETC2_RGB, kNPOTFull, true, 36},
        {100, false, kTexFormatRGBA32, kNPOTNone, false, 128},
        {100, true, kTexFormatRGBA32, kNPOTFull, false, 100},
        {5, false, kTexFormatPVRTC_RGB4, kNPOTFull, false, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextAllowedTextureSize(c.size, c.mips, c.format, c.npot, c.compressedPOT), c.expected)
            << c.size << " " << c.mips << " " << c.format << " " << c.npot;
    EXPECT_TRUE(IsNPOTTextureAllowed(false, kNPOTRestricted));
    EXPECT_FALSE(IsNPOTTextureAllowed(true, kNPOTRestricted));
}

TEST(TextureSizing, UploadLevelsUnderTheMasterLimitAndTheDeviceMaximum)
{
    struct Case
    {
        int width, height, mips, limit, maxSize;
        int skipped, width2, height2, mips2;
        bool fallback;
    };
    // A limit of 2 takes 64x64 down to 16x16, leaving 5 of 7 levels, but 16x16 only to 8x8. The
    // 512x4 chain keeps its top because its height is already under 8. A lone 4096 level over a
    // 2048 maximum cannot be skipped, so fallback is set.
    const Case cases[] = {
        {64, 64, 7, 2, 4096, 2, 16, 16, 5, false},
        {16, 16, 5, 2, 4096, 1, 8, 8, 4, false},
        {512, 4, 10, 2, 4096, 0, 512, 4, 10, false},
        {4096, 4096, 13, 0, 2048, 1, 2048, 2048, 12, false},
        {4096, 4096, 1, 0, 2048, 0, 4096, 4096, 1, true},
        {64, 64, 1, 3, 4096, 0, 64, 64, 1, false},
    };
    for (const Case& c : cases)
    {
        const Texture2DUploadLevels l =
            ChooseTexture2DUploadLevels(c.width, c.height, c.mips, kTexFormatRGBA32, c.limit, c.maxSize);
        EXPECT_EQ(l.skipped, c.skipped) << c.width << "x" << c.height;
        EXPECT_EQ(l.width, c.width2);
        EXPECT_EQ(l.height, c.height2);
        EXPECT_EQ(l.mipCount, c.mips2);
        EXPECT_EQ(l.fallback, c.fallback);
        EXPECT_EQ(l.offset, CalculateMipMapOffset(c.width, c.height, kTexFormatRGBA32, c.skipped));
    }
    const uint8_t fallback[4] = {0xFF, 0x80, 0x80, 0xFF};
    EXPECT_EQ(std::memcmp(kTextureFallbackPixel, fallback, 4), 0);
}

TEST(TextureSizing, LoadedPixelsSwapByFormat)
{
    struct Case
    {
        int format;
        uint8_t swapped[8];
    };
    // Eight bytes hold four 16-bit words or two 32-bit words, so 1 2 3 4 turns into 2 1 4 3 or 4 3
    // 2 1.
    const Case cases[] = {
        {kTexFormatRGB565, {2, 1, 4, 3, 6, 5, 8, 7}},   {kTexFormatARGB4444, {2, 1, 4, 3, 6, 5, 8, 7}},
        {kTexFormatRGBA4444, {2, 1, 4, 3, 6, 5, 8, 7}}, {kTexFormatARGBFloat, {4, 3, 2, 1, 8, 7, 6, 5}},
        {kTexFormatRGBAFloat, {1, 2, 3, 4, 5, 6, 7, 8}}, {kTexFormatRGBAHalf, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases)
    {
        // Rebuilt for each case because the conversion works in place.
        uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        ConvertTextureEndianessRead(c.format, bytes, 8);
        EXPECT_EQ(std::memcmp(bytes, c.swapped, 8), 0) << c.format;
    }
}
