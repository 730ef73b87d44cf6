/*
 * Checks how a render texture turns stored or set values into usable ones, makes and drops its
 * surfaces, and reports its memory. The fixture fixes the device limits first, so the expected
 * sizes follow from a maximum of 2048. MakeRT then hands each test a texture that has been through
 * the awake step but has no surfaces yet; Create, SetActive or GrabPixels make them. Results are
 * read from the texture's getters, from the calls the device recorded and from the logged
 * messages.
 */
#include "Runtime/Graphics/RenderTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace
{
class RenderTextureTest : public graphicstest::DeviceTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the capabilities written below are the ones the test
        // sees.
        DeviceTest::SetUp();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.hasRenderToCubemap = true;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        gGraphicsCaps.npotRT = 1;
        gGraphicsCaps.hasAutoMipMapGeneration = true;
        gGraphicsCaps.hasMultiSample = true;
        // Taken by reference, since a copy would leave the capability table unchanged.
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
    }
    // The setters take the sizes as given and the awake step brings them into range, so MakeRT(0,
    // -5) yields a 1 by 1 texture.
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
    // A cube's faces are square: the height of 64 is replaced by the width, 128.
    cube->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(cube->GetDataHeight(), 128);
    // The setter refuses 3 and keeps the earlier sample count, unlike a value that arrives by
    // loading.
    cube->SetAntiAliasing(3);
    EXPECT_TRUE(testlog::Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(cube->GetAntiAliasing(), 1);
    // Both depth formats lose their mip maps.
    for (int format : {1, 3})
    {
        auto* depth = Make<RenderTexture>();
        depth->SetMipMap(true);
        depth->SetColorFormat(format);
        depth->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_FALSE(depth->HasMipMap()) << format;
    }
}

TEST_F(RenderTextureTest, DiscardingWithoutATextureDiscardsTheBackBuffer)
{
    // The counts below are running totals from this point: one call for colour alone, then two
    // more for colour and depth.
    device->ClearLog();
    RenderTextureDiscardContents(nullptr, true, false);
    EXPECT_EQ(device->CountCalls("DiscardContents"), 1u);
    RenderTextureDiscardContents(nullptr, true, true);
    EXPECT_EQ(device->CountCalls("DiscardContents"), 3u);
    RenderTexture* rt = MakeRT(16, 16);
    RenderTextureDiscardContents(rt, true, true);
    EXPECT_EQ(device->CountCalls("DiscardContents"), 3u);  // not created: nothing to discard
    ASSERT_TRUE(rt->Create());
    RenderTextureDiscardContents(rt, false, true);
    EXPECT_EQ(device->CountCalls("DiscardContents"), 4u);
}

TEST_F(RenderTextureTest, CreateHalvesSizesTheDeviceRefuses)
{
    // 4096 exceeds the limit of 2048 and is halved to fit, and the getters then report the reduced
    // size. 3000 is refused outright, although half of it would fit, and no surface is left
    // behind.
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
    // Release drops the surfaces, after which the same width is accepted. The format checks below
    // therefore fail on their values alone and leave the defaults, 2 and 0, in place.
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
    // 256 pixels give mip levels 0 to 8, so level 20 becomes 8 and the viewport 256 >> 8 = 1 pixel
    // a side. Create is not called here, because binding makes the surfaces.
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
    // Colour and depth take 4 bytes a pixel each: 65536 * 8 = 524288 bytes, times 4 samples =
    // 2097152. The figure is available before any surface exists.
    EXPECT_EQ(rt->GetRuntimeMemorySize(), size_t(256 * 256 * 4 + 256 * 256 * 4) * 4);
    // The total is shared by all render textures, so the test compares against its starting value
    // instead of zero.
    const uint64_t before = RenderTexture::GetTotalMemory();
    ASSERT_TRUE(rt->Create());
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before + rt->GetRuntimeMemorySize());
    rt->Release();
    EXPECT_EQ(RenderTexture::GetTotalMemory(), before);
    // 16384 squared at 16 bytes a pixel is 4 GiB: no 32-bit wrap.
    EXPECT_EQ(EstimateRenderTextureSize(16384, 16384, 1, 11, 0, kTexDim2D, false), uint64_t(16384) * 16384 * 16);
}

// Stored fields skip the setters: the awake clamps only the ranges, and
// formats outside the tables are refused with the setters' texts.
TEST_F(RenderTextureTest, StoredFieldsAreSanitisedAtLoad)
{
    // Unusual sizes make the field sequence easy to find in the stream. They stay as set although
    // they exceed 2048, since the device limit applies at Create and not at awake.
    RenderTexture* source = MakeRT(0x1234, 0x5678);
    source->SetAntiAliasing(2);
    std::vector<uint8_t> bytes = transfertest::WriteVirtual(*source);
    // width, height, anti-aliasing, depth format, colour format
    const int32_t pattern[5] = {0x1234, 0x5678, 2, 2, 0};
    size_t at = 0;
    // Steps by single bytes, so the fields are found at whatever offset they were written.
    for (; at + sizeof(pattern) <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, pattern, sizeof(pattern)) == 0)
            break;
    // Without a match the loop ends with too few bytes left, and this stops the test before the
    // copy below writes past the buffer.
    ASSERT_LT(at + sizeof(pattern), bytes.size());
    const int32_t stored[5] = {0, 64, 3, 7, 30};
    // Overwrites the same 20 bytes, so the fields that follow keep their places. Width 0 loads as
    // 1, sample count 3 survives, and formats 7 and 30 give way to the defaults 2 and 0.
    std::memcpy(bytes.data() + at, stored, sizeof(stored));
    auto* read = Make<RenderTexture>();
    transfertest::ReadVirtual(*read, bytes);
    read->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(read->GetDataWidth(), 1);
    EXPECT_EQ(read->GetAntiAliasing(), 3);
    EXPECT_EQ(read->GetDepthFormat(), 2);
    EXPECT_EQ(read->GetColorFormat(), 0);
    EXPECT_TRUE(testlog::Contains("Invalid DepthBufferFormat!"));
    EXPECT_TRUE(testlog::Contains("Invalid RenderTextureFormat!"));
}

TEST_F(RenderTextureTest, GrabsAreClippedToTheTexture)
{
    RenderTexture* rt = MakeRT(64, 32);
    const int32_t grabs = device->GetFrameStats().GetGrabs();
    // The columns run from -10 to 90 and are cut to 0 to 64; the row start stays 5 and the height
    // drops from 100 to the texture's 32. The texture has no surfaces before this call.
    rt->GrabPixels(-10, 5, 100, 100);
    ASSERT_TRUE(rt->IsCreated());
    EXPECT_EQ(device->GetFrameStats().GetGrabs(), grabs + 1);
    std::string grab;
    // Keeps the detail of the last grab recorded; with none the string stays empty and the
    // comparison fails.
    for (const RecordedCall& call : device->GetCalls())
        if (call.name == "GrabIntoRenderTexture")
            grab = call.detail;
    EXPECT_EQ(grab, "0 5 64 32");
}
