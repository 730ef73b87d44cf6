#include "Runtime/Graphics/RenderTexture.h"

#include <gtest/gtest.h>

#include "Tests/GraphicsTestSupport.h"

namespace
{
class RenderTextureTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.hasRenderToCubemap = true;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        gGraphicsCaps.npotRT = 1;
        gGraphicsCaps.hasAutoMipMapGeneration = true;
        gGraphicsCaps.hasMultiSample = true;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
    }
    RenderTexture* MakeRT(int width, int height)
    {
        auto* rt = Make<RenderTexture>();
        rt->SetWidth(width);
        rt->SetHeight(height);
        rt->AwakeFromLoad(kDefaultAwakeFromLoad);
        return rt;
    }
};
}  // namespace

TEST_F(RenderTextureTest, AwakeSanitisesSizesAndCubes)
{
    RenderTexture* flat = MakeRT(0, -5);
    EXPECT_EQ(flat->GetDataWidth(), 1);
    EXPECT_EQ(flat->GetDataHeight(), 1);
    auto* cube = Make<RenderTexture>();
    cube->SetWidth(128);
    cube->SetHeight(64);
    cube->SetDimension(kTexDimCUBE);
    cube->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(cube->GetDataHeight(), 128);
    cube->SetAntiAliasing(3);
    EXPECT_TRUE(testlog::Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(cube->GetAntiAliasing(), 1);
}

TEST_F(RenderTextureTest, CreateHalvesSizesTheDeviceRefuses)
{
    RenderTexture* big = MakeRT(4096, 4096);
    ASSERT_TRUE(big->Create());
    EXPECT_EQ(big->GetDataWidth(), 2048);
    EXPECT_EQ(big->GetDataHeight(), 2048);
    RenderTexture* odd = MakeRT(3000, 3000);
    EXPECT_FALSE(odd->Create());
    EXPECT_TRUE(testlog::Contains("RenderTexture.Create failed: requested size is too large."));
    EXPECT_FALSE(odd->IsCreated());
}

TEST_F(RenderTextureTest, SettersRefuseWhileCreated)
{
    RenderTexture* rt = MakeRT(64, 64);
    ASSERT_TRUE(rt->Create());
    rt->SetWidth(32);
    EXPECT_TRUE(testlog::Contains("Can't resize already created RenderTexture"));
    EXPECT_EQ(rt->GetDataWidth(), 64);
    rt->Release();
    rt->SetWidth(32);
    EXPECT_EQ(rt->GetDataWidth(), 32);
    rt->SetDepthFormat(3);
    EXPECT_TRUE(testlog::Contains("Invalid DepthBufferFormat!"));
    rt->SetColorFormat(22);
    EXPECT_TRUE(testlog::Contains("Invalid RenderTextureFormat!"));
    EXPECT_EQ(rt->GetDepthFormat(), 2);
    EXPECT_EQ(rt->GetColorFormat(), 0);
}

TEST_F(RenderTextureTest, BindingClampsTheMipAndReleasingTheActiveOneUnbinds)
{
    RenderTexture* rt = MakeRT(256, 256);
    rt->SetMipMap(true);
    ASSERT_TRUE(RenderTexture::SetActive(rt, 20, -1, 0));
    EXPECT_EQ(RenderTexture::GetActive(), rt);
    EXPECT_EQ(device->GetViewport().width, 1);
    EXPECT_EQ(device->GetViewport().height, 1);
    rt->Release();
    EXPECT_TRUE(testlog::Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_F(RenderTextureTest, MemoryEstimates)
{
    RenderTexture* rt = MakeRT(256, 256);
    rt->SetAntiAliasing(4);
    EXPECT_EQ(rt->GetRuntimeMemorySize(), size_t(256 * 256 * 4 + 256 * 256 * 4) * 4);
    const uint64_t before = RenderTexture::GetTotalMemory();
    ASSERT_TRUE(rt->Create());
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before + rt->GetRuntimeMemorySize());
    rt->Release();
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before);
    // 16384 squared at 16 bytes a pixel is 4 GiB: no 32-bit wrap.
    EXPECT_EQ(EstimateRenderTextureSize(16384, 16384, 1, 11, 0, kTexDim2D, false), uint64_t(16384) * 16384 * 16);
}
