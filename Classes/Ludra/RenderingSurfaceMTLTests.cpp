/*
 * Runs the Metal display functions through whole frames on a substitute device and a test layer,
 * then checks the textures, surfaces, blit count, presents and pixels that result. The fixture
 * keeps one display record for the test: Build fills it and creates its surfaces, Frame drives one
 * frame over it, and TearDown destroys the surfaces. Build has to come before Frame or a look at a
 * surface. Only the texture cache test also selects Metal through the application controller.
 */
#include "Classes/Ludra/RenderingSurfaceMTL.h"

#include <gtest/gtest.h>

#include "Classes/Ludra/CVTextureCache.h"
#include "Classes/LudraAppController.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsMetal.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"

namespace
{
// A display record on the substitute's device, sized as its tests ask,
// built in the order the display connection builds it.
struct MetalSurface : ::testing::Test
{
    // Declared ahead of the layer and the record, so it is destroyed after them and the record
    // drops its references while the device still exists.
    metaltest::MetalDevice device;
    mtl::MetalLayer layer;
    LudraDisplaySurfaceMTL s;

    // Both sizes are edges of a square: Build(8, 4, 4) asks for an 8 by 8 system surface, a 4 by 4
    // target and four samples.
    void Build(unsigned system, unsigned target, int msaa, int srgb = 0, int noDepth = 0, int cvCache = 0)
    {
        InitRenderingMTL();
        s.api = apiMetal;
        s.layer = &layer;
        s.device = metaltest::Substitute();
        s.commandQueue = metaltest::Queue();
        s.systemWidth = s.systemHeight = system;
        s.targetWidth = s.targetHeight = target;
        s.msaaSampleCount = msaa;
        s.srgb = srgb;
        s.disableDepthAndStencil = noDepth;
        s.useCVTextureCache = cvCache;
        // The record is the only argument these calls take, so every field above has to be set
        // before the first of them.
        CreateSystemRenderingSurfaceMTL(&s);
        CreateRenderingSurfaceMTL(&s);
        CreateSharedDepthbufferMTL(&s);
        CreateLudraRenderBuffersMTL(&s);
    }
    // GoogleTest runs this even when an ASSERT has ended the body, so it can meet a record that
    // Build never filled.
    void TearDown() override
    {
        DestroyLudraRenderBuffersMTL(&s);
        DestroyRenderingSurfaceMTL(&s);
        DestroySharedDepthbufferMTL(&s);
    }
    // One frame as the display manager drives it; returns the committed buffer.
    mtl::Ref<mtl::CommandBuffer> Frame()
    {
        // The display's prepare and teardown nest inside the frame's pair, and the engine's own
        // frame ends before the present is prepared.
        PrepareFrameRenderingMTL(&s);
        device->BeginFrame();
        PrepareRenderingMTL(&s);
        // Opaque blue reads back in BGRA order as 255, 0, 0, 255, which the pixel checks rely on.
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
        device->PresentFrame();
        PreparePresentMTL(&s);
        PresentMTL(&s);
        // Taken while the frame is still open; the reference lets a test ask for the commit number
        // after the teardown.
        mtl::Ref<mtl::CommandBuffer> buffer = LudraCurrentMTLCommandBuffer();
        TeardownRenderingMTL(&s);
        TeardownFrameRenderingMTL();
        return buffer;
    }
};
}  // namespace

TEST_F(MetalSurface, AtSystemSizeWithoutMsaaTheEngineRendersIntoTheDrawable)
{
    Build(8, 8, 0);
    EXPECT_EQ(s.targetColorTexture, nullptr);
    EXPECT_EQ(s.systemColorBuffer, nullptr);
    // Compared as a difference, so blits counted earlier do not matter.
    const int blits = LudraBlitToSystemFBOMetalCount();
    // Written out instead of calling Frame because the checks fall inside the frame, while its
    // drawable is held. The second pass shows that the engine's surface follows the new drawable.
    for (int i = 0; i < 2; ++i)
    {
        PrepareFrameRenderingMTL(&s);
        device->BeginFrame();
        PrepareRenderingMTL(&s);
        ASSERT_NE(s.drawable, nullptr);
        EXPECT_EQ(static_cast<RenderSurfaceMetal*>(s.engineColorBuffer)->texture, s.drawable->GetTexture());
        EXPECT_EQ(metal::g_BackBufferColorSurface.texture, s.drawable->GetTexture());
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
        device->PresentFrame();
        PreparePresentMTL(&s);
        PresentMTL(&s);
        TeardownRenderingMTL(&s);
        TeardownFrameRenderingMTL();
    }
    EXPECT_EQ(LudraBlitToSystemFBOMetalCount(), blits);
    EXPECT_EQ(layer.presents, 2);
    EXPECT_EQ(layer.drawablesHandedOut, 2);
}

TEST_F(MetalSurface, MsaaWithATargetTextureResolvesIntoItThenBlits)
{
    Build(8, 4, 4);
    ASSERT_NE(s.targetColorTexture, nullptr);
    ASSERT_NE(s.targetMSAAColorTexture, nullptr);
    EXPECT_EQ(s.targetColorTexture->label, "targetColorRT");
    EXPECT_EQ(s.targetMSAAColorTexture->label, "targetAAColorRT");
    auto* engine = static_cast<RenderSurfaceMetal*>(s.engineColorBuffer);
    EXPECT_EQ(engine->texture, s.targetMSAAColorTexture);
    EXPECT_EQ(engine->extraTexture, s.targetColorTexture);
    EXPECT_NE(s.systemColorBuffer, nullptr);
    const int blits = LudraBlitToSystemFBOMetalCount();
    Frame();
    EXPECT_EQ(LudraBlitToSystemFBOMetalCount(), blits + 1);
    // The cleared colour reached the drawable through the resolve and the blit.
    uint8_t pixel[4] = {};
    ASSERT_TRUE(layer.drawablesHandedOut == 1);
    // Pixel (7, 7) is the far corner of the 8 by 8 drawable and lies outside a 4 by 4 area, so
    // blue here shows that the blit stretches the target.
    ASSERT_TRUE(static_cast<RenderSurfaceMetal*>(s.systemColorBuffer)->texture->GetBytes(
        pixel, 4, mtl::Region::Make2D(7, 7, 1, 1), 0));
    EXPECT_EQ(pixel[0], 255) << "blue in BGRA";
}

// The shell with Metal selected on the substitute's device, as a launch leaves it.
struct MetalSelected
{
    LudraAppController app;
    // The request precedes the probe, because the probe is what answers with the substitute's
    // device.
    MetalSelected()
    {
        LudraRequestMetalSubstitute(true);
        app.IsMetalSupported();
        _selectedRenderingAPI = LudraRenderingAPI::Metal;
    }
    // Withdraws the request before probing again, so the process-wide selection does not carry
    // over into the next test.
    ~MetalSelected()
    {
        _selectedRenderingAPI = LudraRenderingAPI::None;
        LudraRequestMetalSubstitute(false);
        app.IsMetalSupported();
    }
};

TEST_F(MetalSurface, ATextureCacheTargetSharesItsPixelBuffer)
{
    // A local of the body: Metal is selected before Build creates the cache, and deselected before
    // TearDown destroys the surfaces.
    MetalSelected metal;
    ASSERT_NE(LudraGetMetalDeviceObject(), nullptr);
    Build(8, 8, 0, 0, 0, 1);
    ASSERT_NE(s.cvTextureCache, nullptr);
    ASSERT_NE(s.cvPixelBuffer, nullptr);
    ASSERT_NE(s.targetColorTexture, nullptr) << "a target even at the system size";
    EXPECT_EQ(s.targetColorTexture, GetMetalTextureFromCVTextureCache(s.cvTextureCacheTexture));
    EXPECT_EQ(s.targetColorTexture->PixelFormat(), 80u);
    EXPECT_EQ(s.targetColorTexture->label, "targetColorRT");
    Frame();
    // The engine's clear is in the buffer with no copy, and on screen through the blit.
    unsigned width = 0;
    unsigned height = 0;
    const uint8_t* bgra = GetCVPixelBufferBytes(s.cvPixelBuffer, &width, &height);
    ASSERT_NE(bgra, nullptr);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 8u);
    EXPECT_EQ(bgra[0], 255);
    EXPECT_EQ(bgra[2], 0);
    EXPECT_EQ(bgra[3], 255);
    uint8_t pixel[4] = {};
    ASSERT_TRUE(static_cast<RenderSurfaceMetal*>(s.systemColorBuffer)->texture->GetBytes(
        pixel, 4, mtl::Region::Make2D(7, 7, 1, 1), 0));
    EXPECT_EQ(pixel[0], 255);
    // No pixel buffer, no texture; an OpenGL ES name is not asked of a Metal cache.
    void* buffer = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateReadableRTFromCVTextureCache(s.cvTextureCache, 0, 0, &buffer), nullptr);
    // The pointer went in as 1, so null here shows that a failed call writes its output.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_THROW(GetGLTextureFromCVTextureCache(s.cvTextureCacheTexture), PlatformAssertionFailure);
}

TEST_F(MetalSurface, FormatsFollowTheRecord)
{
    // The last two arguments are srgb and noDepth; with srgb at 0 the cache test above sees format
    // 80 where this one sees 81.
    Build(4, 4, 0, 1, 1);
    EXPECT_EQ(s.colorFormat, 81u);
    EXPECT_EQ(layer.pixelFormat, 81u);
    EXPECT_FALSE(layer.framebufferOnly);
    ASSERT_NE(s.depthTexture, nullptr);
    ASSERT_NE(s.stencilTexture, nullptr);
    EXPECT_EQ(s.depthTexture->PixelFormat(), 252u) << "depth and stencil even when disabled";
    EXPECT_EQ(s.stencilTexture->PixelFormat(), 253u);
}

TEST_F(MetalSurface, WithoutADrawableNothingIsPresented)
{
    Build(4, 4, 0);
    layer.withholdDrawables = true;
    // Cleared after Build, so only what the frame logs is searched.
    testlog::Clear();
    Frame();
    EXPECT_EQ(layer.presents, 0);
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_FALSE(testlog::Contains("rror"));
}

TEST_F(MetalSurface, EachCompletionReportsItsFramesNumber)
{
    Build(4, 4, 0);
    for (int i = 0; i < 3; ++i)
    {
        mtl::Ref<mtl::CommandBuffer> buffer = Frame();
        ASSERT_NE(buffer, nullptr);
        // Completing each buffer before the next frame starts leaves no older one outstanding, so
        // the safe frame must equal the number just started.
        metaltest::Substitute()->CompleteThrough(buffer->CommitNumber());
        EXPECT_EQ(device->GetConstantBuffers().GetSafeFrame(), LudraMetalFrameCounter());
    }
}
