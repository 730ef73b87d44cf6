/*
 * Uploads textures to a device that records its calls, then checks the sizes, mip counts, formats,
 * bytes and log messages that result. The fixture installs that device and sets the global
 * graphics caps; tests adjust the caps or limits, build textures, usually through Make, and
 * trigger an upload or a readback. Caps, master limit and log handler are process-wide, so
 * TearDown puts them back. Tests that count calls clear the device's log first, because earlier
 * steps may already have added entries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
class UploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        // The whole struct is saved before the first field changes, so a test may alter further
        // caps without restoring them itself.
        m_Caps = gGraphicsCaps;
        gGraphicsCaps.maxTextureSize = 4096;
        gGraphicsCaps.npot = 2;
        device = InstallRecordingGfxDevice();
        Texture::SetMasterTextureLimit(0, false);
    }
    void TearDown() override
    {
        // Textures go before the device, while the device that holds their uploads still exists.
        for (Texture2D* t : m_Made)
            DestroySingleObject(t);
        Texture::SetMasterTextureLimit(0, false);
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
        SetLogEntryHandler(nullptr);
    }
    // Registers the texture in m_Made before InitTexture runs, so TearDown destroys it even if the
    // setup fails. A test that destroys one itself must also take it out of m_Made, or it would be
    // destroyed twice. A failed InitTexture marks the test as failed but the pointer is still
    // returned.
    Texture2D* Make(int w, int h, int format, bool mips, int images = 1)
    {
        Texture2D* t =
            static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        m_Made.push_back(t);
        EXPECT_TRUE(t->InitTexture(w, h, format, mips ? Texture2D::kMipmapMask : 0, images));
        return t;
    }
    RecordingGfxDevice* device = nullptr;
    GraphicsCaps m_Caps;
    std::vector<Texture2D*> m_Made;
};
}

TEST_F(UploadTest, MasterLimitAndDeviceMaximumPickTheLevels)
{
    struct Case
    {
        int width, height, limit, maxSize;
        bool mips;
        int width2, height2, mipCount;
    };
    // The limit drops top levels: 64 with limit 2 becomes 16, and 7 levels become 5. It gives way
    // for small sides: 16x16 loses one level instead of two, and 512x4 loses none. A device
    // maximum of 2048 takes one level off 4096, leaving 12 of 13. Without mips there is no smaller
    // level to use, so a 1x1 texture is uploaded.
    const Case cases[] = {
        {64, 64, 2, 4096, true, 16, 16, 5},
        {16, 16, 2, 4096, true, 8, 8, 4},
        {512, 4, 2, 4096, true, 512, 4, 10},
        {4096, 4096, 0, 2048, true, 2048, 2048, 12},
        {4096, 4096, 0, 2048, false, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.maxTextureSize = c.maxSize;
        Texture::SetMasterTextureLimit(c.limit, false);
        Texture2D* t = Make(c.width, c.height, kTexFormatRGBA32, c.mips);
        t->UploadTexture(false);
        const RecordedTexture* uploaded = device->FindTexture(t->GetTextureID());
        ASSERT_NE(uploaded, nullptr);
        EXPECT_EQ(uploaded->width, c.width2) << c.width << "x" << c.height;
        EXPECT_EQ(uploaded->height, c.height2);
        EXPECT_EQ(uploaded->mipCount, c.mipCount);
        // Width 1 occurs only in the row without a usable level, where the format and the four
        // bytes of the single texel are fixed too.
        if (c.width2 == 1)
        {
            EXPECT_EQ(uploaded->format, kTexFormatARGB32);
            EXPECT_EQ(uploaded->bytes, (std::vector<uint8_t>{0xFF, 0x80, 0x80, 0xFF}));
        }
        DestroySingleObject(t);
        // Make pushed this texture last, so popping the back removes exactly the one just
        // destroyed.
        m_Made.pop_back();
    }
}

TEST_F(UploadTest, ANewMasterLimitReloadsTexturesOnlyWhenAsked)
{
    Texture2D* t = Make(64, 64, kTexFormatRGBA32, true);
    t->UploadTexture(false);
    device->ClearLog();
    // Neither call may upload: the first asks for a reload but leaves the limit at 0, the second
    // changes it without asking.
    Texture::SetMasterTextureLimit(0, true);
    Texture::SetMasterTextureLimit(1, false);
    EXPECT_EQ(device->CountCalls("UploadTexture2D"), 0u);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 1);
    // Limit and reload flag now both call for an upload. One texture is alive, hence one call, and
    // its width is 64 >> 2 = 16.
    Texture::SetMasterTextureLimit(2, true);
    EXPECT_EQ(device->CountCalls("UploadTexture2D"), 1u);
    ASSERT_NE(device->FindTexture(t->GetTextureID()), nullptr);
    EXPECT_EQ(device->FindTexture(t->GetTextureID())->width, 16);
}

TEST_F(UploadTest, SameSamplerSettingTwiceCallsTheDeviceOnce)
{
    Texture2D* t = Make(4, 4, kTexFormatRGBA32, false);
    device->ClearLog();
    // The first call must change the mode and reach the device, although the test itself never
    // uploads the texture; the second finds the value already set.
    t->SetFilterMode(kTexFilterTrilinear);
    t->SetFilterMode(kTexFilterTrilinear);
    EXPECT_EQ(device->CountCalls("SetTextureParams"), 1u);
}

TEST_F(UploadTest, AnisotropicModeTwoRaisesBilinearTextures)
{
    Texture2D* t = Make(4, 4, kTexFormatRGBA32, false);
    device->ClearLog();
    Texture::SetAnisoLimit(2);
    ASSERT_GE(device->GetCalls().size(), 1u);
    bool found = false;
    // rfind with position 0 is a prefix test, so the fields after the listed ones may hold
    // anything. The texture ID in front keeps calls for other textures from matching.
    for (const RecordedCall& call : device->GetCalls())
        if (call.name == "SetTextureParams" && call.detail.rfind(std::to_string(t->GetTextureID()) + " 2 1 0 9 ", 0) == 0)
            found = true;
    EXPECT_TRUE(found);
    // TearDown does not touch this limit, so the test sets it to 1 itself for the tests that
    // follow.
    Texture::SetAnisoLimit(1);
}

// With npot at 1, mip maps decide the outcome. The mipped 100x60 texture grows to the next powers
// of two, 128x64, and gets two device textures under separate IDs, one scaled and one padded.
// Without mips it keeps 100x60, is clamped, and both IDs name the same texture.
TEST_F(UploadTest, RestrictedNonPowerOfTwoSupport)
{
    gGraphicsCaps.npot = 1;
    Texture2D* mipped = Make(100, 60, kTexFormatRGBA32, true);
    EXPECT_EQ(mipped->GetGLWidth(), 128);
    EXPECT_EQ(mipped->GetGLHeight(), 64);
    mipped->UploadTexture(false);
    EXPECT_TRUE(mipped->IsUploaded());
    EXPECT_TRUE(mipped->IsUnscaledUploaded());
    const RecordedTexture* scaled = device->FindTexture(mipped->GetTextureID());
    const RecordedTexture* padded = device->FindTexture(mipped->GetUnscaledTextureID());
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(padded, nullptr);
    EXPECT_NE(mipped->GetUnscaledTextureID(), mipped->GetTextureID());
    EXPECT_EQ(scaled->width, 128);
    EXPECT_EQ(padded->width, 128);

    Texture2D* plain = Make(100, 60, kTexFormatRGBA32, false);
    EXPECT_EQ(plain->GetGLWidth(), 100);
    EXPECT_EQ(plain->GetSettings().m_WrapMode, kTexWrapClamp);
    plain->UploadTexture(false);
    EXPECT_FALSE(plain->IsUnscaledUploaded());
    EXPECT_EQ(plain->GetUnscaledTextureID(), plain->GetTextureID());
    EXPECT_EQ(device->FindTexture(plain->GetTextureID())->width, 100);
}

// A device whose compressed textures need power-of-two sizes gets them in
// such sizes unless its support is full; other formats keep theirs.
TEST_F(UploadTest, CompressedTexturesOnADeviceThatWantsPowerOfTwoSizes)
{
    struct Case
    {
        int npot, format;
        bool flag;
        int glWidth;
        bool npotAllowed, copies;
    };
    // The first row is the one that grows, from 12 to 16, and has a separate unscaled copy. Each
    // later row changes one input of it (the flag, npot, the format), and that alone is enough to
    // keep 12 and a single copy.
    const Case cases[] = {
        {1, kTexFormatDXT1, true, 16, false, true},
        {1, kTexFormatDXT1, false, 12, true, false},
        {2, kTexFormatDXT1, true, 12, true, false},
        {1, kTexFormatRGBA32, true, 12, true, false},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.npot = c.npot;
        gGraphicsCaps.padCompressedTextures = c.flag;
        Texture2D* t = Make(12, 12, c.format, false);
        EXPECT_EQ(t->GetGLWidth(), c.glWidth) << c.npot << " " << c.format << " " << c.flag;
        EXPECT_EQ(t->IsNPOTAllowed(), c.npotAllowed) << c.npot << " " << c.format << " " << c.flag;
        t->UploadTexture(false);
        EXPECT_EQ(t->IsUnscaledUploaded(), c.copies) << c.npot << " " << c.format << " " << c.flag;
        const RecordedTexture* uploaded = device->FindTexture(t->GetTextureID());
        ASSERT_NE(uploaded, nullptr);
        EXPECT_EQ(uploaded->width, c.glWidth);
    }
}

// A DXT1 block covers 4x4 texels and 30 is not a multiple of 4, so the side becomes 32 even with
// the fixture's npot of 2, where 12 stayed 12.
TEST_F(UploadTest, ThirtyByThirtyDXT1GetsScaledAndPaddedCopies)
{
    Texture2D* t = Make(30, 30, kTexFormatDXT1, false);
    EXPECT_EQ(t->GetGLWidth(), 32);
    t->UploadTexture(false);
    const RecordedTexture* scaled = device->FindTexture(t->GetTextureID());
    const RecordedTexture* padded = device->FindTexture(t->GetUnscaledTextureID());
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(padded, nullptr);
    // The scaled copy holds resampled texels and goes up uncompressed, while the padded one stays
    // DXT1.
    EXPECT_EQ(scaled->format, kTexFormatRGBA32);
    EXPECT_EQ(scaled->width, 32);
    EXPECT_EQ(padded->format, kTexFormatDXT1);
    // 32 / 4 gives 8 blocks a side at 8 bytes each, 512 bytes in all. Asserting the size first
    // keeps the memcmp below within the recorded buffer.
    ASSERT_EQ(padded->bytes.size(), 8u * 8u * 8u);
    EXPECT_EQ(std::memcmp(padded->bytes.data(), t->GetTextureData()->GetData(), 512), 0);
}

TEST_F(UploadTest, NonReadableTexturesDropTheirStoreAtTheFirstUpload)
{
    Texture2D* t = Make(4, 4, kTexFormatRGBA32, false);
    t->SetName("locked");
    // Has to be set before AwakeFromLoad, whose upload is the point where the store is dropped.
    t->SetIsReadable(false);
    t->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_TRUE(t->IsUploaded());
    EXPECT_EQ(t->GetTextureData(), nullptr);
    t->SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(testlog::Contains("Texture 'locked' is not readable"));
    // Without this, the message from SetPixel would satisfy the next check. Apply and
    // RebuildMipMap must both cope with a null store, and a message from either one is enough.
    testlog::Clear();
    t->Apply(true, false);
    t->RebuildMipMap();
    EXPECT_TRUE(testlog::Contains("is not readable"));
    // A readable texture keeps its pixels.
    Texture2D* kept = Make(4, 4, kTexFormatRGBA32, false);
    kept->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_NE(kept->GetTextureData(), nullptr);
}

TEST_F(UploadTest, ReadPixelsClipsTheRectangle)
{
    Texture2D* t = Make(64, 64, kTexFormatRGB24, false);
    device->ClearLog();
    device->BeginFrame();
    ASSERT_TRUE(t->ReadPixels(0, 5, -10, 20, 50, 0, 0, false, false));
    device->EndFrame();
    bool found = false;
    for (const RecordedCall& call : device->GetCalls())
        if (call.name == "ReadbackImage")
        {
            // Rows -10 to 40 are cut at 0, which leaves a height of 40; the columns already fit.
            EXPECT_EQ(call.detail, "5 0 20 40");
            found = true;
        }
    EXPECT_TRUE(found);

    // The back buffer is read inside the render manager's window, before clipping.
    RenderTexture::SetWindowRectSource([](RectT<int>& rect, bool) {
        rect = RectT<int>(3, 6, 100, 100);
        return true;
    });
    device->ClearLog();
    device->BeginFrame();
    ASSERT_TRUE(t->ReadPixels(0, 5, -10, 20, 50, 0, 0, false, false));
    device->EndFrame();
    RenderTexture::SetWindowRectSource(nullptr);
    ASSERT_EQ(device->CountCalls("ReadbackImage"), 1u);
    for (const RecordedCall& call : device->GetCalls())
    {
        if (call.name == "ReadbackImage")
        {
            // The window's origin is added first: x is 5 + 3 = 8 and y is -10 + 6 = -4. Clipping
            // then removes 4 rows, so 50 becomes 46. Clipping first would have given 40.
            EXPECT_EQ(call.detail, "8 0 20 46");
        }
    }

    // Column 64 is one past the last column of a 64 wide texture, so nothing could be written
    // there.
    EXPECT_FALSE(t->ReadPixels(0, 0, 0, 4, 4, 64, 0, false, false));
    EXPECT_TRUE(testlog::Contains("Trying to read pixels out of bounds"));
    EXPECT_FALSE(t->ReadPixels(0, 0, 0, -1, 4, 0, 0, false, false));
    EXPECT_TRUE(testlog::Contains("Negative read pixels rectangle width|height"));
    Texture2D* dxt = Make(8, 8, kTexFormatDXT5, false);
    device->BeginFrame();
    EXPECT_FALSE(dxt->ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false));
    device->EndFrame();
    EXPECT_TRUE(testlog::Contains("Unsupported texture format for ReadPixels"));
}

TEST_F(UploadTest, PendingTexturesIntegrateUnderTheLockAboveHalfAMegabyte)
{
    struct Case
    {
        int width, height;
        bool held;
    };
    // 500 x 150 RGBA32 is 300,000 bytes; 250 x 100 is 100,000.
    const Case cases[] = {{500, 150, true}, {250, 100, false}};
    // Half a megabyte is 524,288 bytes. One 500x150 texture stays below that and the pair, at
    // 600,000, exceeds it, so with that limit the sizes must be added up. The smaller pair comes
    // to 200,000.
    for (const Case& c : cases)
    {
        Texture2D* a = Make(c.width, c.height, kTexFormatRGBA32, false);
        Texture2D* b = Make(c.width, c.height, kTexFormatRGBA32, false);
        a->AwakeFromLoadThreaded();
        b->AwakeFromLoadThreaded();
        Texture2D::IntegrateLoadedImmediately();
        EXPECT_EQ(Texture2D::LastIntegrationHeldLock(), c.held) << c.width;
        EXPECT_TRUE(a->IsUploaded());
        EXPECT_TRUE(b->IsUploaded());
        // Awaking after the integration does not upload again.
        device->ClearLog();
        a->AwakeFromLoad(static_cast<AwakeFromLoadMode>(3));
        EXPECT_EQ(device->CountCalls("UploadTexture2D"), 0u);
    }
    // A texture destroyed while queued is skipped.
    Texture2D* gone = Make(4, 4, kTexFormatRGBA32, false);
    gone->AwakeFromLoadThreaded();
    DestroySingleObject(gone);
    // Only the queue may still know the texture now, and integration must neither upload it nor
    // touch it.
    m_Made.pop_back();
    device->ClearLog();
    Texture2D::IntegrateLoadedImmediately();
    EXPECT_EQ(device->CountCalls("UploadTexture2D"), 0u);
}

TEST_F(UploadTest, UploadWithoutAStoreReports)
{
    // Make is bypassed because its InitTexture would give the texture a store; the push by hand
    // keeps TearDown responsible for it.
    Texture2D* t = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
    m_Made.push_back(t);
    t->UploadTexture(false);
    EXPECT_TRUE(testlog::Contains("No texture data available to upload"));
    // A readable texture without pixels is asked to upload when the device
    // comes back, and says so again.
    testlog::Clear();
    t->UploadToGfxDevice();
    EXPECT_TRUE(testlog::Contains("No texture data available to upload"));
}
