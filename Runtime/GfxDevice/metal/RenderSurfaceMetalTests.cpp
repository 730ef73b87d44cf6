/*
 * Checks how render targets, clears, draws and read-backs turn into Metal render passes. The tests
 * drive the device through its public calls, then look at the open encoder's pass descriptor or at
 * the counters of the substitute Metal layer. They share one pattern: select targets, let a clear
 * or draw open the pass, then inspect it while it is still the current one. Two tests go on to
 * compare pixel bytes, which shows row order and channel order.
 */
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

#include <gtest/gtest.h>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"

using metaltest::CountLines;

namespace
{
// Holds a device with a frame already begun, so a test can clear or draw at once. With no targets
// selected, the work goes to the back buffer.
struct PassesMetal : ::testing::Test
{
    metaltest::MetalDevice device;
    metaltest::ProgramPair programs;
    void SetUp() override { device.BeginFrame(); }

    GfxRenderTargetSetup SetupOf(RenderSurfaceHandle color, RenderSurfaceHandle depth)
    {
        GfxRenderTargetSetup setup;
        setup.color[0] = color;
        setup.colorCount = 1;
        setup.depth = depth;
        return setup;
    }
    // Reads the descriptor of the pass that is open now. It dereferences the global encoder, so a
    // clear or draw must have opened a pass first.
    const mtl::RenderPassDescriptor& Pass() const { return metal::g_CurrentEncoder->Pass(); }
};
}  // namespace

TEST_F(PassesMetal, SelectingTheSameTargetTwiceChangesNothing)
{
    RenderSurfaceHandle color = device->CreateRenderColorSurface(0, 8, 8, 1, 0, kTexDim2D, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, 2, 0);
    // The counter is compared with this starting value because selections made before the test may
    // already have counted.
    const int before = device->GetFrameStats().GetDrawStats().renderTargetChanges;
    device->SetRenderTargets(SetupOf(color, depth));
    // The clear opens the pass. Without it, the second selection would have no open encoder to
    // leave alone.
    device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    device->SetRenderTargets(SetupOf(color, depth));
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().renderTargetChanges, before + 1);
    EXPECT_NE(metal::g_CurrentEncoder, nullptr) << "the open pass is not ended";
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(PassesMetal, AClearRightAfterSelectionIsTheLoadActionAndLaterOnesAQuad)
{
    // Static because a lambda used as a plain function pointer cannot capture a local. It keeps
    // its value when the test is repeated in one process, hence the reset below.
    static int quads = 0;
    quads = 0;
    metal::SetClearQuadFunction([](uint32_t, const ColorRGBAf&, float, int) { ++quads; });
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    ASSERT_NE(metal::g_CurrentEncoder, nullptr);
    EXPECT_EQ(Pass().colorAttachments[0]->loadAction, uint32_t(mtl::kLoadActionClear));
    EXPECT_EQ(Pass().depthAttachment->loadAction, uint32_t(mtl::kLoadActionClear));
    // The back buffer's contents are never loaded at a frame's start.
    EXPECT_EQ(Pass().stencilAttachment->loadAction, uint32_t(mtl::kLoadActionDontCare));
    EXPECT_EQ(quads, 0);
    programs.Bind(*device);
    // Once a draw is in the pass, a later clear can no longer be expressed as its load action,
    // since that would wipe the triangle too. The second clear must therefore arrive as one quad
    // inside the same pass, and the pass count stays at 1.
    metaltest::Triangle triangle(*device);
    triangle.Draw();
    device->Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    EXPECT_EQ(quads, 1);
    EXPECT_EQ(metaltest::Substitute()->PassesEncoded(), 1);
}

TEST_F(PassesMetal, StoreAndResolveActionsFollowTheSurfaces)
{
    RenderSurfaceHandle color = device->CreateRenderColorSurface(0, 8, 8, 2, 0, kTexDim2D, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 8, 8, 2, kTexDim2D, 2, 0);
    color->storeAction = 1;  // don't care, yet multisampled colour still resolves
    device->SetRenderTargets(SetupOf(color, depth));
    device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(Pass().colorAttachments[0]->storeAction, uint32_t(mtl::kStoreActionMultisampleResolve));
    EXPECT_NE(Pass().colorAttachments[0]->resolveTexture, nullptr);
    // The test sets no store action on the depth surface, and its depth and stencil contents are
    // expected to be dropped when the pass ends.
    EXPECT_EQ(Pass().depthAttachment->storeAction, uint32_t(mtl::kStoreActionDontCare));
    EXPECT_EQ(Pass().stencilAttachment->storeAction, uint32_t(mtl::kStoreActionDontCare));
    // Selecting the back buffer again means the two surfaces are no longer the current targets
    // when they are destroyed.
    device->SetRenderTargets(SetupOf(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()));
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(PassesMetal, DepthFormatsAndSampleCounts)
{
    struct Case
    {
        int format;
        int samples;
        uint32_t stencil;
        int keptSamples;
    };
    // Format 2 adds a stencil texture and format 1 has none, written here as 0. A request for 8
    // samples is cut to 4, while 0 and -3 both become 1.
    const Case cases[] = {{2, 1, 253, 1}, {1, 1, 0, 1}, {1, 8, 0, 4}, {1, 0, 0, 1}, {1, -3, 0, 1}};
    for (const Case& c : cases)
    {
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 8, 8, c.samples, kTexDim2D, c.format, 0);
        auto* d = static_cast<RenderSurfaceMetal*>(depth);
        ASSERT_NE(d->texture, nullptr);
        EXPECT_EQ(d->texture->PixelFormat(), 252u);
        // Stencil lives in a texture of its own beside the depth texture, so a missing one counts
        // as pixel format 0.
        EXPECT_EQ(d->extraTexture != nullptr ? d->extraTexture->PixelFormat() : 0u, c.stencil) << c.format;
        EXPECT_EQ(d->samples, c.keptSamples) << c.samples;
        device->DestroyRenderSurface(depth);
    }
}

TEST_F(PassesMetal, ReadPixelsOfAClearedTargetGiveTheClearColour)
{
    RenderSurfaceHandle color = device->CreateRenderColorSurface(0, 4, 4, 1, 0, kTexDim2D, 7, 0);  // RGBA8
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 4, 4, 1, kTexDim2D, 1, 0);
    device->SetRenderTargets(SetupOf(color, depth));
    device->Clear(kGfxClearColor, ColorRGBAf(1, 0.5f, 0, 1), 1.0f, 0);
    // Mark the top row so that the bottom-up order shows.
    const uint8_t blue[16] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // One row of four RGBA8 pixels is 16 bytes. Row 0 is the top in Metal, so the blue must come
    // back as the image's last row, row 3.
    static_cast<RenderSurfaceMetal*>(color)->texture->ReplaceRegion(mtl::Region::Make2D(0, 0, 4, 1), 0, blue, 16);
    Image image(4, 4, kTexFormatRGBA32, kMemTempAlloc);
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, 4, 4, 0, 0));
    const uint8_t* bottom = image.GetRowPtr(0);
    EXPECT_EQ(bottom[0], 255);
    // 0.5 * 255 is 127.5, which is expected to round up to 128.
    EXPECT_EQ(bottom[1], 128);
    EXPECT_EQ(bottom[2], 0);
    EXPECT_EQ(image.GetRowPtr(3)[2], 255) << "the top row comes last";
    // Reading back must leave the render target selected, so later draws still have somewhere to
    // go.
    EXPECT_EQ(metal::g_LudraFBOState, int(metal::kFBOTargetSet));
    device->SetRenderTargets(SetupOf(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()));
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(PassesMetal, DrawsAndClearsInTheGapAfterAFinishedTargetAreDropped)
{
    programs.Bind(*device);
    metaltest::Triangle triangle(*device);
    triangle.Draw();
    metal::FinishCurrentRenderTarget();
    // Log and counters are sampled only after the target is finished, so the checks below cover
    // just the three dropped calls: draw, clear, draw. Three drops must give one warning.
    testlog::Clear();
    const int passes = metaltest::Substitute()->PassesEncoded();
    const int draws = metaltest::Substitute()->DrawsEncoded();
    triangle.Draw();
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    triangle.Draw();
    EXPECT_EQ(metaltest::Substitute()->PassesEncoded(), passes);
    EXPECT_EQ(metaltest::Substitute()->DrawsEncoded(), draws);
    EXPECT_EQ(testlog::Count("after the render target was finished"), 1) << "one warning a frame";
}

TEST_F(PassesMetal, GrabConvertsIntoTheDestinationsFormat)
{
    // The back buffer is BGRA; an RGBA destination gets the same colour in its own order.
    device->Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0);
    RenderSurfaceHandle target = device->CreateRenderColorSurface(0, 4, 4, 1, 0, kTexDim2D, 7, 0);
    device->GrabIntoRenderTexture(target, nullptr, 0, 0, 4, 4);
    uint8_t pixel[4] = {};
    ASSERT_TRUE(static_cast<RenderSurfaceMetal*>(target)->texture->GetBytes(pixel, 4, mtl::Region::Make2D(2, 2, 1, 1),
                                                                             0));
    // Red is stored as 0, 0, 255, 255 in BGRA but as 255, 0, 0, 255 in RGBA. A plain byte copy
    // would therefore swap the two values checked here.
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[2], 0);
    device->DestroyRenderSurface(target);
}
