/*
 * Exercises the cube texture against a recording device and a captured log. The cases cover face
 * validation, the single six-face upload with its forced clamp, an upload with no store, a
 * serialization round trip and the mip rebuild guard. Expectations on messages read the shared
 * log, so what was logged earlier in a test matters.
 */
#include "Runtime/Graphics/Cubemap.h"

#include <gtest/gtest.h>

#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
class CubemapTest : public graphicstest::DeviceTest
{
};
}  // namespace

TEST_F(CubemapTest, FacesMustBeSquarePowersOfTwo)
{
    const struct
    {
        int width, height;
        // Each size breaks one rule only: 64 and 32 are both powers of two but differ, while 48 by
        // 48 is square but no power of two.
        const char* message;
    } cases[] = {{64, 32, "Cubemap faces must be square"}, {48, 48, "Texture has non-power of two size"}};
    for (const auto& c : cases)
    {
        testlog::Clear();
        EXPECT_FALSE(Make<Cubemap>()->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1));
        EXPECT_TRUE(testlog::Contains(c.message)) << c.message;
    }
    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(64, 64, kTexFormatRGBA32, 0, 1));
    // An image count of 1 was passed in, so a 6 here shows that the argument is ignored.
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->GetDimension(), 4);
}

TEST_F(CubemapTest, UploadsSixFacesInOneCallAndAlwaysClamps)
{
    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // Starts from a mode other than clamp, so the later check proves that the upload changed it.
    cube->SetWrapMode(0);
    device->ClearLog();
    cube->UploadTexture(false);
    EXPECT_EQ(device->CountCalls("UploadTextureCube"), 1u);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    const RecordedTexture* recorded = device->FindTexture(cube->GetTextureID());
    ASSERT_NE(recorded, nullptr);
    // Six faces of 4 by 4 pixels at 4 bytes each, 384 bytes without mips.
    EXPECT_EQ(recorded->bytes.size(), size_t(6 * 4 * 4 * 4));
    EXPECT_TRUE(cube->IsUploaded());
}

TEST_F(CubemapTest, AnUploadWithoutStoreReportsAndTouchesNothing)
{
    Cubemap* cube = Make<Cubemap>();
    device->ClearLog();
    // Even a forced upload must stop at the face count check.
    cube->UploadTexture(true);
    EXPECT_TRUE(testlog::Contains("GetGLWidth() != GetGLHeight() || GetImageCount() != 6"));
    EXPECT_EQ(device->CountCalls("UploadTextureCube"), 0u);
    EXPECT_FALSE(cube->IsUploaded());
}

TEST_F(CubemapTest, SourceTexturesAreWrittenBackUnchanged)
{
    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    for (int i = 0; i < 6; ++i)
        cube->GetSourceTextures()[size_t(i)].SetInstanceID(100 + i);
    const std::vector<uint8_t> bytes = transfertest::Write(*cube);
    Cubemap* copy = Make<Cubemap>();
    transfertest::Read(*copy, bytes);
    ASSERT_EQ(copy->GetSourceTextures().size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(copy->GetSourceTextures()[size_t(i)].GetInstanceID(), 100 + i);
    EXPECT_EQ(copy->GetImageCount(), 6);
    EXPECT_EQ(transfertest::Write(*copy), bytes);
}

TEST_F(CubemapTest, MipRebuildingNeedsSixFaces)
{
    Cubemap* cube = Make<Cubemap>();
    // The mipmap flag matters: without it RebuildMipMap returns before it looks at the faces, and
    // the last expectation would fail.
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    cube->RebuildMipMap();
    EXPECT_FALSE(testlog::Contains("Cubemap must have 6 faces"));
    // A cube loaded without its store (a non-readable one after upload) has no faces to rebuild.
    cube->SetIsReadable(false);
    cube->UploadTexture(false);
    cube->RebuildMipMap();
    EXPECT_TRUE(testlog::Contains("Cubemap must have 6 faces"));
}
