/*
 * Pins the per-format facts, the image size and mip chain arithmetic, and the behaviour of
 * TextureSettings. The format and size tests are plain calls with expected numbers. The settings
 * tests share a fixture, because they change process-wide anisotropy limits and capture log
 * output, and both must be put back between tests. One of them reads the sampler call back from a
 * recording device, and the last one writes the settings to bytes and reads them again in swapped
 * order.
 */
#include <gtest/gtest.h>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Core/LogCapture.h"

TEST(TextureFormat, PerFormatFacts)
{
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatBGRA32), 4);
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatARGBFloat), 16);
    // Samples from each compressed range, mainly at its edges, where a wrong bound would show.
    for (int f : {10, 11, 12, 30, 33, 34, 36, 41, 47, 48, 59})
        EXPECT_EQ(GetBytesForOnePixel(f), 0) << f;
    EXPECT_EQ(GetBytesForOnePixel(kTexFormatRGBA32), 4);
    EXPECT_EQ(GetMaxBytesPerPixel(kTexFormatAlpha8), 16);
    EXPECT_FALSE(IsFloatTextureFormat(kTexFormatRGBAHalf));
    EXPECT_TRUE(IsFloatTextureFormat(kTexFormatARGBFloat));
    EXPECT_TRUE(HasAlphaTextureFormat(kTexFormatETC2_RGBA1));
    EXPECT_FALSE(HasAlphaTextureFormat(kTexFormatRGB565));
    EXPECT_EQ(GetTextureSizeAllowedMultiple(kTexFormatPVRTC_RGB4), 1);
    EXPECT_EQ(GetTextureSizeAllowedMultiple(kTexFormatEAC_RG), 4);
    EXPECT_EQ(GetMinimumTextureMipSizeForFormat(kTexFormatPVRTC_RGBA2), 16);
    EXPECT_EQ(GetMinimumTextureMipSizeForFormat(kTexFormatPVRTC_RGB4), 8);
    // ASTC has no minimum of its own, so an 8x8 block format still answers 1.
    EXPECT_EQ(GetMinimumTextureMipSizeForFormat(kTexFormatASTC_RGB_8x8), 1);
}

TEST(TextureFormat, Validity)
{
    // These lie just outside the valid ranges and the next list just inside, so a bound that is
    // off by one fails.
    for (int f : {0, 23, 29, 37, 40, 60})
        EXPECT_FALSE(IsValidTextureFormat(f)) << f;
    for (int f : {1, 22, 36, 41, 59})
        EXPECT_TRUE(IsValidTextureFormat(f)) << f;
}

TEST(TextureFormat, ImageSizes)
{
    struct Case
    {
        int width, height, format;
        // 64 bits wide because the last case, 16384 * 16384 * 16, is 2^32 and does not fit in 32
        // bits.
        int64_t bytes;
    };
    // The 1x1 cases show the minimum sizes: PVRTC never drops below 2x2 blocks of 8 bytes, DXT1
    // and ETC not below one block. ASTC counts whole blocks, so 13x13 with 12x12 blocks takes 2x2
    // of 16 bytes, 64 in all.
    const Case cases[] = {
        {1, 1, kTexFormatPVRTC_RGB2, 32},    {1, 1, kTexFormatPVRTC_RGB4, 32},   {1, 1, kTexFormatDXT1, 8},
        {1, 1, kTexFormatETC_RGB4, 8},       {5, 5, kTexFormatETC_RGB4, 13},     {13, 13, kTexFormatASTC_RGB_12x12, 64},
        {3, 3, kTexFormatDXT5, 16},          {5, 5, kTexFormatASTC_RGBA_5x5, 16}, {6, 6, kTexFormatASTC_RGBA_5x5, 64},
        {6, 6, kTexFormatETC2_RGBA8, 36},    {3, 2, kTexFormatYUY2, 12},         {3, 2, kTexFormatRGB24, 18},
        {16384, 16384, kTexFormatRGBAFloat, 4294967296LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes) << c.width << "x" << c.height << " " << c.format;
}

TEST(TextureFormat, MipChains)
{
    EXPECT_EQ(CalculateMipMapCount3D(256, 256, 1), 9);
    // The nine levels from 256x256 down to 1x1 hold 87381 texels of 4 bytes.
    EXPECT_EQ(CalculateImageMipMapSize(256, 256, kTexFormatRGBA32), 349524);
    // The longer side sets the count, so a 256x1 texture still has nine levels.
    EXPECT_EQ(CalculateMipMapCount3D(256, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount3D(1, 1, 1), 1);
    // Halving rounds down: 300, 150, 75, 37, 18, 9, 4, 2, 1.
    EXPECT_EQ(CalculateMipMapCount3D(300, 200, 1), 9);
    EXPECT_EQ(CalculateMipMapOffset(64, 64, kTexFormatRGBA32, 0), 0);
    // A zero side gives offset 0 even for a later level.
    EXPECT_EQ(CalculateMipMapOffset(0, 64, kTexFormatRGBA32, 3), 0);
    // Level 1 starts after the 2 * 2 * 4 bytes of level 0; its single texel brings the total below
    // to 20.
    EXPECT_EQ(CalculateMipMapOffset(2, 2, kTexFormatRGBA32, 1), 16);
    EXPECT_EQ(CalculateImageMipMapSize(2, 2, kTexFormatRGBA32), 20);
}

class TextureSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // The limits are process-wide and would otherwise leak into later tests.
        TextureSettings::SetAnisoLimits(1, 16);
        SetLogEntryHandler(nullptr);
    }
};

TEST_F(TextureSettingsTest, EffectiveAnisotropy)
{
    struct Case
    {
        int minimum, maximum, filter, aniso, expected;
    };
    // A request of 1 is raised to the minimum 9, but a request of 0 stays at 1: zero means no
    // anisotropy and skips the limits, as the nearest filter does.
    const Case cases[] = {
        {1, 16, kTexFilterBilinear, 0, 1}, {1, 16, kTexFilterNearest, 4, 1},  {1, 16, kTexFilterBilinear, 4, 4},
        {1, 16, kTexFilterBilinear, 32, 16}, {9, 16, kTexFilterBilinear, 1, 9}, {9, 16, kTexFilterBilinear, 0, 1},
        {1, 1, kTexFilterTrilinear, 8, 1},
    };
    for (const Case& c : cases)
    {
        TextureSettings::SetAnisoLimits(c.minimum, c.maximum);
        TextureSettings s;
        s.m_FilterMode = c.filter;
        s.m_Aniso = c.aniso;
        EXPECT_EQ(s.GetEffectiveAniso(), c.expected) << c.minimum << " " << c.filter << " " << c.aniso;
    }
}

TEST_F(TextureSettingsTest, ApplyHandsTheEffectiveLevelToTheCurrentDevice)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    TextureSettings::SetAnisoLimits(2, 4);
    TextureSettings s;
    s.m_FilterMode = kTexFilterTrilinear;
    s.m_WrapMode = kTexWrapClamp;
    s.m_Aniso = 8;
    s.Apply(7, 2, true, 1);
    ASSERT_EQ(device->CountCalls("SetTextureParams"), 1u);
    // In order: texture 7, dimension 2, filter 2, wrap 1, anisotropy 4 (the request of 8 capped by
    // the limit), mip flag 1, colour space 1.
    EXPECT_EQ(device->GetCalls().back().detail, "7 2 2 1 4 1 1");
    // Comes last because the checks above still read the recorded calls through the device.
    DestroyRealGfxDevice();
}

TEST_F(TextureSettingsTest, LimitsOutsideTheRangeAreReportedAndKept)
{
    TextureSettings::SetAnisoLimits(0, 17);
    int minimum = 0, maximum = 0;
    TextureSettings::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    EXPECT_TRUE(testlog::Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(testlog::Contains("gUserMaxAniso > 16"));
}

TEST_F(TextureSettingsTest, ConsistencyClampsFilterAndWrapOnly)
{
    TextureSettings s;
    s.m_FilterMode = 7;
    s.m_WrapMode = 5;
    s.m_Aniso = -4;
    s.m_MipBias = 9.5f;
    s.CheckConsistency();
    EXPECT_EQ(s.m_FilterMode, 2);
    EXPECT_EQ(s.m_WrapMode, 1);
    // Anisotropy and mip bias pass through unchanged, however far out they are.
    EXPECT_EQ(s.m_Aniso, -4);
    EXPECT_EQ(s.m_MipBias, 9.5f);
    // Covers the lower clamp; the 7 above covered the upper one.
    s.m_FilterMode = -3;
    s.CheckConsistency();
    EXPECT_EQ(s.m_FilterMode, 0);
    s.Reset();
    EXPECT_EQ(s.m_FilterMode, 1);
    EXPECT_EQ(s.m_Aniso, 1);
    EXPECT_EQ(s.m_WrapMode, 0);
}

TEST_F(TextureSettingsTest, StoredFormIsFourWordsInOrder)
{
    TextureSettings s;
    s.m_FilterMode = 2;
    s.m_Aniso = 3;
    s.m_MipBias = 1.0f;
    s.m_WrapMode = 1;
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    s.Transfer(write);
    writer.CompleteWriting();
    // Four little-endian words: filter 2, anisotropy 3, the float 1.0 (0x3F800000) and wrap 1.
    // Reordering the transferred fields would break this layout.
    const uint8_t expected[] = {2, 0, 0, 0, 3, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 1, 0, 0, 0};
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);

    // The swapping reader reverses each word.
    dynamic_array<uint8_t> swapped(bytes);
    // Stepping by 4 relies on the 16 bytes checked above; each pass mirrors one word, the float
    // included.
    for (size_t i = 0; i < swapped.size(); i += 4)
    {
        std::swap(swapped[i], swapped[i + 3]);
        std::swap(swapped[i + 1], swapped[i + 2]);
    }
    TextureSettings back;
    MemoryCacheReader readCacher(swapped);
    StreamedBinaryRead<true> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(readCacher, 0, swapped.size());
    back.Transfer(read);
    reader.End();
    EXPECT_EQ(back.m_FilterMode, 2);
    EXPECT_EQ(back.m_Aniso, 3);
    EXPECT_EQ(back.m_MipBias, 1.0f);
    EXPECT_EQ(back.m_WrapMode, 1);
    EXPECT_STREQ(TextureSettings::GetTypeString(), "GLTextureSettings");
}
