/*
 * Checks the format table, uploads, sampler sharing and record allocation of the Metal texture
 * code. Most uploads go through the device, and the results are read from the TexturesMetal object
 * that device owns. The record counters are process-wide, so the chunk test measures against their
 * values at its start and deletes its ids again.
 */
#include "Runtime/GfxDevice/metal/TexturesMetal.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"

namespace
{
struct TexturesMetalTest : ::testing::Test
{
    metaltest::MetalDevice device;
    // The device's own object, so textures uploaded through the device can be looked up here.
    TexturesMetal& textures() { return device->GetTextures(); }
};
}  // namespace

TEST(TextureFormatsMetal, UploadFormatsAndPixelFormats)
{
    struct Case
    {
        int format;
        bool srgb;
        int upload;
        uint32_t pixel;
    };
    // The plain numbers are engine formats: 4 is RGBA32, while 14 and 33 are the input formats
    // BGRA32 and PVRTC_RGBA4, which are uploaded as they are. DXT5 has no Metal format here, so it
    // gives 0 and its upload format stays unchanged.
    const Case cases[] = {{kTexFormatARGB4444, false, kTexFormatRGBA4444, 42}, {kTexFormatRGB24, false, 4, 70},
                          {kTexFormatRGB24, true, 4, 71},  {kTexFormatARGB32, false, 4, 70},
                          {kTexFormatBGRA32, true, 14, 81}, {kTexFormatPVRTC_RGBA4, true, 33, 167},
                          {kTexFormatDXT5, false, kTexFormatDXT5, 0}};
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a call that failed to write it would show.
        int upload = -1;
        EXPECT_EQ(metal::PixelFormat(c.format, c.srgb, upload), c.pixel) << c.format;
        EXPECT_EQ(upload, c.upload) << c.format;
    }
    EXPECT_EQ(metal::LudraTextureFormat(80), kTexFormatBGRA32);
    EXPECT_EQ(metal::LudraTextureFormat(71), kTexFormatRGBA32);
}

TEST_F(TexturesMetalTest, ConvertedUploadsAndMipChains)
{
    const TextureID id = GfxDevice::CreateTextureID();
    // RGB24 1x1 with two more levels: the chain stays 1x1.
    const uint8_t rgb[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    device->UploadTexture2D(id, kTexDim2D, rgb, 9, 1, 1, kTexFormatRGB24, 3, 0, 0, 0);
    mtl::Texture* texture = textures().GetNativeTexture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->PixelFormat(), 70u);
    EXPECT_EQ(texture->MipmapLevelCount(), 3u);
    uint8_t pixel[4] = {};
    // Reads level 2, whose source starts at byte 6 and holds 70, 80, 90. Stepping by the 4
    // converted bytes would start at byte 8 and give 90 instead. The source has no alpha, so 255
    // is expected there.
    ASSERT_TRUE(texture->GetBytes(pixel, 4, mtl::Region::Make2D(0, 0, 1, 1), 2));
    EXPECT_EQ(pixel[0], 70);
    EXPECT_EQ(pixel[3], 255);
    device->DeleteTexture(id);
    EXPECT_EQ(textures().GetNativeTexture(id), nullptr);
}

TEST_F(TexturesMetalTest, PvrtcCubeMapsDropTheSmallestLevels)
{
    EXPECT_EQ(TexturesMetal::CubeLevelCount(kTexFormatPVRTC_RGBA4, 9), 5);
    EXPECT_EQ(TexturesMetal::CubeLevelCount(kTexFormatPVRTC_RGBA4, 3), 1);
    const TextureID id = GfxDevice::CreateTextureID();
    size_t face = 0;
    // Sums all nine levels from 256 down to 1, as the caller's data holds the full chain even
    // though only five levels are kept.
    for (int s = 256; s >= 1; s /= 2)
        face += size_t(CalculateImageSize(s, s, kTexFormatPVRTC_RGBA4));
    std::vector<uint8_t> data(face * 6, 7);
    device->UploadTextureCube(id, data.data(), int(data.size()), int(face), 256, kTexFormatPVRTC_RGBA4, 9, 0, 0);
    mtl::Texture* texture = textures().GetNativeTexture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->MipmapLevelCount(), 5u);
    // Level 4 is 256 halved four times, which is 16, the smallest size kept for this format.
    EXPECT_EQ(texture->LevelWidth(4), 16u);
    device->DeleteTexture(id);
}

TEST_F(TexturesMetalTest, SamplersAreSharedAndFollowTheSettings)
{
    struct Case
    {
        int filter;
        int aniso;
        uint32_t mip;
        size_t maxAniso;
    };
    // Anisotropy 0 leaves the descriptor's default of 1, 32 is cut to 16, and 4 passes through.
    // Only trilinear, filter 2, changes the mip filter.
    const Case cases[] = {{0, 0, 1, 1}, {1, 32, 1, 16}, {2, 4, 2, 4}};
    for (const Case& c : cases)
    {
        TexturesMetal::MetalSampler settings;
        settings.filter = uint8_t(c.filter);
        settings.anisoLevel = uint8_t(c.aniso);
        mtl::SamplerState* sampler = textures().GetSampler(settings);
        ASSERT_NE(sampler, nullptr);
        EXPECT_EQ(sampler->descriptor.mipFilter, c.mip) << c.filter;
        EXPECT_EQ(sampler->descriptor.maxAnisotropy, c.maxAniso) << c.aniso;
        EXPECT_EQ(textures().GetSampler(settings), sampler);
    }
    // Each case asked twice but made one sampler. The exact count also relies on nothing else
    // having filled this device's cache.
    EXPECT_EQ(textures().SamplerCount(), 3u);
}

TEST_F(TexturesMetalTest, RecordsComeInChunksOf255)
{
    const size_t chunks = metal::TextureRecordChunkCount();
    const size_t live = metal::TextureRecordCount();
    std::vector<TextureID> ids;
    for (int i = 0; i < 600; ++i)
    {
        ids.push_back(GfxDevice::CreateTextureID());
        // A null texture is enough, since only the records are counted.
        textures().AddCreatedTexture(ids.back(), nullptr, false);
    }
    EXPECT_EQ(metal::TextureRecordCount(), live + 600);
    // Chunks left by earlier tests may have room, so the growth is at most three: 600 records fill
    // 255 + 255 + 90.
    EXPECT_LE(metal::TextureRecordChunkCount(), chunks + 3);
    // Division rounded up gives the fewest chunks that can hold the records: with none live
    // before, (600 + 254) / 255 = 3.
    EXPECT_GE(metal::TextureRecordChunkCount(), (live + 600 + 254) / 255);
    // The exact number is certain only when no earlier test has left chunks behind, as they are
    // not given back.
    if (live == 0 && chunks == 0)
    {
        EXPECT_EQ(metal::TextureRecordChunkCount(), 3u);
    }
    for (TextureID id : ids)
        textures().DeleteTexture(id);
    EXPECT_EQ(metal::TextureRecordCount(), live);
}

TEST_F(TexturesMetalTest, ReuploadAtAnotherSizeMakesANewTextureAndBadDataIsRefused)
{
    const TextureID id = GfxDevice::CreateTextureID();
    std::vector<uint8_t> small(32 * 32 * 4, 1);
    device->UploadTexture2D(id, kTexDim2D, small.data(), int(small.size()), 32, 32, kTexFormatRGBA32, 1, 0, 0, 0);
    // Comes after the first upload because the settings need a record to be stored in.
    device->SetTextureParams(id, kTexDim2D, 2, 1, 4, false, 0);
    mtl::Texture* first = textures().GetNativeTexture(id);
    std::vector<uint8_t> big(64 * 64 * 4, 2);
    device->UploadTexture2D(id, kTexDim2D, big.data(), int(big.size()), 64, 64, kTexFormatRGBA32, 1, 0, 0, 0);
    mtl::Texture* second = textures().GetNativeTexture(id);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Width(), 64u);
    EXPECT_EQ(textures().GetRecord(id)->sampler.filter, 2) << "sampler settings kept";
    // Same size: written in place.
    device->UploadTexture2D(id, kTexDim2D, big.data(), int(big.size()), 64, 64, kTexFormatRGBA32, 1, 0, 0, 0);
    EXPECT_EQ(textures().GetNativeTexture(id), second);
    testlog::Clear();
    // 64x64 RGBA32 needs 16384 bytes, so a stated size of 100 must be refused.
    device->UploadTexture2D(id, kTexDim2D, big.data(), 100, 64, 64, kTexFormatRGBA32, 1, 0, 0, 0);
    EXPECT_TRUE(testlog::Contains("upload refused"));
    // 60 + 8 is 68, past the 64-pixel edge. The data itself is long enough, so only the region
    // check can refuse it.
    device->UploadTextureSubData2D(id, big.data(), int(big.size()), 0, 60, 60, 8, 8, kTexFormatRGBA32, 0);
    EXPECT_TRUE(testlog::Contains("lies outside level 0"));
    device->DeleteTexture(id);
}
