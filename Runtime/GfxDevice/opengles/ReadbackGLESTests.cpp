/*
 * Renders into small targets and checks what the readback functions copy out of them. The fixture
 * puts a recording function in place of glReadPixels, so a test can tell a read straight into the
 * image from one through a buffer. Each test first calls MakeTarget, which makes the target
 * active, since the readback takes its source from the active framebuffer.
 */
#include "Runtime/GfxDevice/opengles/ReadbackGLES.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// Where the last glReadPixels wrote: equal to the image's own data for a direct read, another
// address for a buffered one.
void* gLastReadTarget = nullptr;
decltype(&::glReadPixels) gRealRead = nullptr;
void GL_APIENTRY RecordingRead(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* data)
{
    gLastReadTarget = data;
    gRealRead(x, y, w, h, f, t, data);
}

// Owns the context, the active target and the hook on glReadPixels. The hook is removed before the
// target is destroyed.
struct ReadbackFixture : ::testing::Test
{
    MesaGLES mesa{3};
    RenderSurfaceGLES* target = nullptr;

    void SetUp() override
    {
        ASSERT_MESA_CONTEXT(mesa);
        gles::InitBackbuffer(nullptr, nullptr);
        gRealRead = gCoreFuncGLES.glReadPixels;
        gCoreFuncGLES.glReadPixels = &RecordingRead;
    }
    void TearDown() override
    {
        gCoreFuncGLES.glReadPixels = gRealRead;
        if (target != nullptr)
            gles::DestroyRenderSurface(target);
    }
    // An active RGBA8 target filled with (x, y, 7, 255) per pixel.
    void MakeTarget(int width, int height, int samples = 1)
    {
        // A multisampled target gets texture ID 0. It has no texture to upload the pattern into,
        // so the function returns early and leaves it unfilled.
        target = gles::CreateColorRenderSurfaceFull(0, samples > 1 ? 0 : GfxDevice::CreateTextureID(), 0, kTexDim2D,
                                                    0, Description(width, height, samples));
        GfxRenderTargetSetup setup;
        gles::FillFBOAttachments(setup, target, nullptr);
        gles::SetActiveFBO(setup);
        gles::PrepareDrawIntoActiveFBO();
        if (samples > 1)
            return;
        std::vector<uint8_t> pixels;
        // Each pixel carries its own position in red and green, so one read pixel shows where it
        // came from. The byte casts keep this exact up to 256 pixels a side.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), 7, 255});
        glBindTexture(GL_TEXTURE_2D, TextureIdMap::QueryNativeTexture(target->textureID));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
};
}  // namespace

TEST_F(ReadbackFixture, DirectOnlyWhenRowsMatch)
{
    MakeTarget(100, 100);
    Image exact(100, 100, kTexFormatRGBA32);
    ASSERT_TRUE(gles::ReadbackImage(exact, 0, 0, 100, 100, 0, 0));
    EXPECT_EQ(gLastReadTarget, exact.GetImageData());
    // Pixel (3, 5): four bytes per pixel, so red lies at byte 12 of row 5.
    EXPECT_EQ(exact.GetRowPtr(5)[4 * 3 + 0], 3);
    EXPECT_EQ(exact.GetRowPtr(5)[4 * 3 + 1], 5);

    // 100 pixels fill only part of a 128 pixel row, so the rows do not match and the read must use
    // the buffer.
    Image wide(128, 100, kTexFormatRGBA32);
    ASSERT_TRUE(gles::ReadbackImage(wide, 0, 0, 100, 100, 0, 0));
    EXPECT_NE(gLastReadTarget, wide.GetImageData());
    EXPECT_EQ(wide.GetRowPtr(9)[4 * 99 + 0], 99);
    EXPECT_EQ(wide.GetRowPtr(9)[4 * 99 + 1], 9);
}

TEST_F(ReadbackFixture, FormatsAndClipping)
{
    MakeTarget(16, 16);
    Image argb(16, 16, kTexFormatARGB32);
    ASSERT_TRUE(gles::ReadbackImage(argb, 0, 0, 16, 16, 0, 0));
    EXPECT_NE(gLastReadTarget, argb.GetImageData());
    // Pixel (3, 2) is (3, 2, 7, 255) in the target and comes out as 255, 3, 2, 7 once alpha is
    // moved to the front.
    const uint8_t* pixel = argb.GetRowPtr(2) + 4 * 3;
    EXPECT_EQ(pixel[0], 255);  // alpha first
    EXPECT_EQ(pixel[1], 3);
    EXPECT_EQ(pixel[2], 2);
    EXPECT_EQ(pixel[3], 7);

    // R16 has no pixel size in the readback's table, so the call is refused.
    Image r16(16, 16, kTexFormatR16);
    EXPECT_FALSE(gles::ReadbackImage(r16, 0, 0, 16, 16, 0, 0));

    // Rectangles past the image are clipped to it, on every side.
    struct Case
    {
        int destX, destY, width, height;
    };
    // On the 12 x 12 image these clip to 2 x 2 at (10, 10), to 12 x 12 read from (4, 4), to
    // nothing at all, and to the full 12 x 12. Each one must return true.
    for (const Case& c : {Case{10, 10, 16, 16}, Case{-4, -4, 16, 16}, Case{20, 0, 4, 4}, Case{0, 0, 1000, 1000}})
    {
        Image small(12, 12, kTexFormatRGBA32);
        small.ClearImage(ColorRGBA32(1, 1, 1, 1));
        ASSERT_TRUE(gles::ReadbackImage(small, 0, 0, c.width, c.height, c.destX, c.destY));
        if (c.destX == 10)
        {
            EXPECT_EQ(small.GetRowPtr(11)[4 * 11 + 0], 1);  // source (1, 1)
        }
        if (c.destX == -4)
        {
            EXPECT_EQ(small.GetRowPtr(0)[0], 4);  // source (4, 4)
        }
    }
}

TEST_F(ReadbackFixture, GrabsResolveStraightOnlyWhenWhole)
{
    MakeTarget(32, 32, 4);
    // The driver chooses the real sample count; with a single sample no resolve would be tested.
    ASSERT_GT(target->samples, 1);
    RenderSurfaceGLES* destination = gles::CreateColorRenderSurfaceFull(0, GfxDevice::CreateTextureID(), 0,
                                                                        kTexDim2D, 0, Description(32, 32));
    const int before = gles::GetReadbackTemporarySurfaceCount();
    const size_t framebuffers = gles::GetFBOCount();
    gles::GrabIntoRenderTexture(destination, target, 0, 0, 32, 32);
    EXPECT_EQ(gles::GetReadbackTemporarySurfaceCount(), before);
    // Taken after the whole grab, which may itself add a framebuffer for the destination, so the
    // partial grab is measured from a settled count.
    const size_t afterWhole = gles::GetFBOCount();
    gles::GrabIntoRenderTexture(destination, target, 0, 0, 10, 10);
    EXPECT_EQ(gles::GetReadbackTemporarySurfaceCount(), before + 1);
    // The temporary surface's framebuffers are gone with it.
    EXPECT_EQ(gles::GetFBOCount(), afterWhole);
    EXPECT_GE(afterWhole, framebuffers);
    gles::DestroyRenderSurface(destination);
}
