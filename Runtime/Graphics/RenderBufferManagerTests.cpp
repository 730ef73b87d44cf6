/*
 * Tests the pool of temporary render textures against a recording device and a camera viewport of
 * 1024 by 768. The fixture installs the viewport and color space callbacks, creates the manager
 * for each test and takes it down again afterwards. The tests follow textures through lending,
 * release, reuse and collection, telling reuse from creation by pointer, by name counter and by
 * the recorded surface calls.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
// The viewport and color space sources are plain function pointers without a context argument, so
// the tests steer them through globals that SetUp resets.
bool gHasCamera = true;
bool CameraViewport(RectT<int>& viewport)
{
    viewport = RectT<int>(0, 0, 1024, 768);
    return gHasCamera;
}

int gSpace = 0;
int Space()
{
    return gSpace;
}

class PoolTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        gGraphicsCaps.npotRT = 1;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        gHasCamera = true;
        gSpace = 0;
        Texture::SetActiveColorSpaceSource(&Space);
        RenderBufferManager::SetCameraViewportSource(&CameraViewport);
        RenderBufferManager::InitRenderBufferManager();
    }
    void TearDown() override
    {
        // Cleanup needs the manager, so it comes before the deletion. The callbacks are
        // process-wide and are removed so that later tests do not call into this fixture's
        // functions.
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
        RenderBufferManager::SetCameraViewportSource(nullptr);
        Texture::SetActiveColorSpaceSource(nullptr);
        DeviceTest::TearDown();
    }
    RenderTexture* Get(int w, int h, uint32_t flags = 0, int aa = 1, int readWrite = 1)
    {
        // The default readWrite of 1 keeps requests linear whatever gSpace says, so that they
        // match the same pooled textures.
        return GetRenderBufferManager().GetTempBuffer(w, h, 2, 0, flags, readWrite, aa);
    }
    int SurfacesMade() const
    {
        int count = 0;
        for (const RecordedCall& call : device->GetCalls())
            count += call.name == "CreateRenderColorSurface" ? 1 : 0;
        return count;
    }
};
}  // namespace

TEST_F(PoolTest, SizesFromTheCameraAndRefusedRequests)
{
    RenderTexture* half = Get(-2, -2);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetDataWidth(), 512);
    EXPECT_EQ(half->GetDataHeight(), 384);
    // One side of 0 is enough to take both from the camera, so the 256 is ignored.
    RenderTexture* full = Get(256, 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetDataWidth(), 1024);
    EXPECT_EQ(full->GetDataHeight(), 768);
    RenderTexture* tiny = Get(INT_MIN, -1);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->GetDataWidth(), 1);  // nothing of the viewport, then at least one pixel
    // Square, but 100 is not a power of two.
    EXPECT_EQ(Get(100, 100, kRBCubemap), nullptr);
    RenderTexture* cube = Get(128, 128, kRBCubemap);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), int(kTexDimCUBE));
    EXPECT_EQ(Get(64, 64, 0, 3), nullptr);
    EXPECT_EQ(Get(64, 64, 0, 16), nullptr);
    gHasCamera = false;
    EXPECT_EQ(Get(-1, -1), nullptr);
}

TEST_F(PoolTest, ReleasedTexturesAreLentAgainInOrder)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* a = Get(64, 64);
    // Surfaces are made by Create and not by the pool, so the count is taken after it; an
    // unchanged count then proves that reuse kept them.
    ASSERT_TRUE(a->Create());
    const int made = SurfacesMade();
    pool.ReleaseTempBuffer(a);
    EXPECT_EQ(Get(64, 64), a);
    EXPECT_EQ(SurfacesMade(), made);
    RenderTexture* other = Get(64, 64, 0, 1, 2);
    ASSERT_NE(other, a);
    gSpace = 1;  // sRGB only in linear space
    RenderTexture* srgb = Get(64, 64, 0, 1, 2);
    // Textures a and other took numbers 1 and 2; lending a again did not advance the counter.
    EXPECT_EQ(std::strncmp(srgb->GetName(), "TempBuffer 3 64x64", 18), 0);
    EXPECT_TRUE(srgb->GetSRGBReadWrite());

    // Texture a is still lent, so this makes a second one of the same description. Both are then
    // free, and the first released comes back first.
    RenderTexture* b = Get(64, 64);
    pool.ReleaseTempBuffer(a);
    pool.ReleaseTempBuffer(b);
    EXPECT_EQ(Get(64, 64), a);
    // Still free from the release above, so this one is refused with the error.
    pool.ReleaseTempBuffer(b);
    EXPECT_TRUE(testlog::Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
}

TEST_F(PoolTest, AFreeTextureDiesAtTheSixteenthCollection)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* t = Get(32, 32);
    const int32_t id = t->GetInstanceID();
    pool.ReleaseTempBuffer(t);
    for (int i = 0; i < 15; ++i)
        pool.GarbageCollect(15);
    // Fifteen collections give an age of 15, which is not above the limit of 15; the next one
    // makes it 16.
    EXPECT_NE(Object::IDToPointer(id), nullptr);
    pool.GarbageCollect(15);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    EXPECT_EQ(pool.GetFreeCount(), 0u);

    // After a load every free texture goes.
    RenderTexture* u = Get(32, 32);
    const int32_t uid = u->GetInstanceID();
    pool.ReleaseTempBuffer(u);
    pool.GarbageCollect(0);
    EXPECT_EQ(Object::IDToPointer(uid), nullptr);
}
