/*
 * These tests drive a volume texture through creation, image extraction, upload to a recording
 * device and a write/read round trip, and a sparse texture through description, unload and the
 * same round trip. Objects come from the fixture's Make, and outcomes are judged from the object's
 * state, the device's call log and the captured log messages. Both logs accumulate, so tests clear
 * them just before the step whose effect they check.
 */
#include "Runtime/Graphics/Texture3D.h"

#include <gtest/gtest.h>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/SparseTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
class VolumeTest : public graphicstest::DeviceTest
{
};
}  // namespace

TEST_F(VolumeTest, AMipMappedVolumeHoldsEveryLevelAndSlack)
{
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(16, 16, 16, kTexFormatARGB32, true));
    // Levels of 16, 8, 4, 2 and 1 per side hold 4096 + 512 + 64 + 8 + 1 = 4681 texels, at 4 bytes
    // each 18724.
    EXPECT_EQ(volume->GetDataSize(), 18724u);
    EXPECT_EQ(volume->CountMipmaps(), 5);
    const uint8_t* data = volume->GetData();
    // Runs 4 bytes past GetDataSize on purpose: the slack is allocated and filled with 205 too,
    // but is not counted in the size.
    for (uint32_t i = 0; i < 18724u + 4u; ++i)
        ASSERT_EQ(data[i], 205) << i;
}

TEST_F(VolumeTest, TheTextureBaseAnswersForEachKind)
{
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    SparseTexture* sparse = Make<SparseTexture>();
    const Texture& base = *volume;
    EXPECT_EQ(base.CountMipmaps(), 3);
    EXPECT_FALSE(base.IsNPOTAllowed());
    // The 2x2 target makes the 4x4 slice go through scaling, and a constant 205 stays 205 whatever
    // filter is used.
    Image out(2, 2, kTexFormatRGBA32, kMemTempAlloc);
    EXPECT_TRUE(base.ExtractImage(out, 0));
    EXPECT_EQ(out.GetImageData()[0], 205);
    EXPECT_FALSE(static_cast<const Texture&>(*sparse).ExtractImage(out, 0));
}

TEST_F(VolumeTest, RefusedSizesAndFormats)
{
    const struct
    {
        int w, h, d, format;
        const char* message;
    } cases[] = {
        {16, 16, 16, kTexFormatDXT1, "Invalid texture format for Texture3D"},
        {2048, 1, 1, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {12, 16, 16, kTexFormatARGB32, "Texture3D has non-power of two size"},
    };
    for (const auto& c : cases)
    {
        // Without clearing, a message left by an earlier case could satisfy Contains for this one.
        testlog::Clear();
        EXPECT_FALSE(Make<Texture3D>()->InitTexture(c.w, c.h, c.d, c.format, false));
        EXPECT_TRUE(testlog::Contains(c.message)) << c.message;
    }
}

TEST_F(VolumeTest, UploadsOnlyWithVolumeTextureSupport)
{
    gGraphicsCaps.has3DTexture = false;
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatAlpha8, false));
    // Both routes to the device, waking and an explicit upload, must respect the missing
    // capability.
    volume->AwakeFromLoad(kDefaultAwakeFromLoad);
    volume->UploadToGfxDevice();
    EXPECT_FALSE(volume->IsUploaded());
    EXPECT_EQ(device->CountCalls("UploadTexture3D"), 0u);

    gGraphicsCaps.has3DTexture = true;
    volume->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(volume->IsUploaded());
    const RecordedTexture* recorded = device->FindTexture(volume->GetTextureID());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->depth, 4);
    // 4 x 4 x 4 texels of one byte each, with no further levels.
    EXPECT_EQ(recorded->bytes.size(), 64u);
}

TEST_F(VolumeTest, TheStoredBlockMustMatchTheStoredSizes)
{
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    volume->GetData()[3] = 9;
    std::vector<uint8_t> bytes = transfertest::Write(*volume);
    Texture3D* copy = Make<Texture3D>();
    transfertest::Read(*copy, bytes);
    EXPECT_EQ(copy->GetDataSize(), 8u);
    EXPECT_EQ(copy->GetData()[3], 9);
    EXPECT_EQ(copy->GetDepth(), 2);

    // Depth 4 in the fields but only the 8 bytes of depth 2 in the block.
    const size_t depthField = 4 /* empty m_Name */ + 4 /* m_Width */ + 4 /* m_Height */;
    ASSERT_EQ(bytes[depthField], 2);
    // Width 2, height 2 and depth 4 now call for 16 bytes while the block still brings 8, so the
    // read must drop the sizes along with the pixels.
    bytes[depthField] = 4;
    testlog::Clear();
    Texture3D* refused = Make<Texture3D>();
    transfertest::Read(*refused, bytes);
    EXPECT_TRUE(testlog::Contains("Texture3D image data does not match its width, height, depth, format and mip maps"));
    EXPECT_EQ(refused->GetData(), nullptr);
    EXPECT_EQ(refused->GetDataSize(), 0u);
    EXPECT_EQ(refused->GetDepth(), 0);
}

TEST_F(VolumeTest, SparseTexturesDescribeAndUnloadOnly)
{
    SparseTexture* sparse = Make<SparseTexture>();
    EXPECT_FALSE(sparse->HasMipMap());
    sparse->SetDescription(256, 256, 5, kTexFormatRGBA32);
    EXPECT_TRUE(sparse->HasMipMap());
    EXPECT_EQ(sparse->CountMipmaps(), 5);
    device->ClearLog();
    sparse->UnloadFromGfxDevice(true);
    // Even a forced unload issues no delete while the texture is not marked as created.
    EXPECT_EQ(device->CountCalls("DeleteTexture"), 0u);
    sparse->SetCreated(true);
    sparse->UnloadFromGfxDevice(true);
    EXPECT_EQ(device->CountCalls("DeleteTexture"), 1u);
    EXPECT_FALSE(sparse->IsCreated());

    const std::vector<uint8_t> bytes = transfertest::Write(*sparse);
    SparseTexture* copy = Make<SparseTexture>();
    transfertest::Read(*copy, bytes);
    EXPECT_EQ(copy->GetDataWidth(), 256);
    EXPECT_EQ(copy->CountMipmaps(), 5);
}
