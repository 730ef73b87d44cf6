/*
 * Runs the framebuffer layer on a Mesa OpenGL ES 3 context and checks the outcome through GL
 * queries, captured log lines and the layer's own globals. A test builds surfaces with the helpers
 * below, fills a setup from them, and then either asks for its framebuffer directly or makes it
 * active and prepares a draw. Where driver calls must be observed, an entry of gCoreFuncGLES is
 * swapped for a wrapper that forwards to the real function, and is put back before the test ends.
 * The framebuffer map and the active and bound setups are process globals, so tests destroy the
 * surfaces they made.
 */
#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
int gFramebufferBinds = 0;
decltype(&::glBindFramebuffer) gRealBind = nullptr;
// Forwards to the real function after counting, so the binding really happens and later GL queries
// stay meaningful.
void GL_APIENTRY CountingBind(GLenum target, GLuint name)
{
    ++gFramebufferBinds;
    gRealBind(target, name);
}

// The render buffer is passed as 0 and a fresh texture id is given, so the surface is backed by a
// texture. The test that asks for one must destroy it.
RenderSurfaceGLES* ColorTexture(int width, int height, int dimension = kTexDim2D)
{
    return gles::CreateColorRenderSurfaceFull(0, GfxDevice::CreateTextureID(), 0, dimension, 0,
                                              Description(width, height));
}

GfxRenderTargetSetup TargetSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxRenderTargetSetup setup;
    gles::FillFBOAttachments(setup, color, depth);
    return setup;
}

struct FramebufferFixture : ::testing::Test
{
    MesaGLES mesa{3};
    void SetUp() override
    {
        ASSERT_MESA_CONTEXT(mesa);
        // The output pointers are null because the tests reach the back buffer through
        // gles::g_DefaultFBO.
        gles::InitBackbuffer(nullptr, nullptr);
    }
};
}  // namespace

TEST_F(FramebufferFixture, OneFramebufferPerAttachmentSet)
{
    RenderSurfaceGLES* color = ColorTexture(16, 16);
    const size_t before = gles::GetFBOCount();
    GfxRenderTargetSetup a = TargetSetup(color, nullptr);
    GfxRenderTargetSetup b = a;
    // Only the actions differ between the two setups. Three lookups that add a single framebuffer
    // show that actions are no part of the key.
    b.colorLoadAction[0] = 2;
    b.colorStoreAction[0] = 1;
    const uint32_t first = gles::GetFBOFromAttachments(a);
    EXPECT_EQ(gles::GetFBOFromAttachments(a), first);
    EXPECT_EQ(gles::GetFBOFromAttachments(b), first);
    EXPECT_EQ(gles::GetFBOCount(), before + 1);
    // Destroying the surface must take its framebuffer out of the map as well, which brings the
    // count back to where it began.
    gles::DestroyRenderSurface(color);
    EXPECT_EQ(gles::GetFBOCount(), before);
}

TEST_F(FramebufferFixture, BindingWaitsForTheFirstDraw)
{
    RenderSurfaceGLES* one = ColorTexture(16, 16);
    RenderSurfaceGLES* two = ColorTexture(8, 8);
    // Both framebuffers are made before the counter goes in, because attaching a surface needs a
    // bind of its own that would be counted.
    gles::GetFBOFromAttachments(TargetSetup(one, nullptr));
    gles::GetFBOFromAttachments(TargetSetup(two, nullptr));
    gRealBind = gCoreFuncGLES.glBindFramebuffer;
    gCoreFuncGLES.glBindFramebuffer = &CountingBind;
    gFramebufferBinds = 0;
    gles::SetActiveFBO(TargetSetup(one, nullptr));
    // The first setup is replaced before anything is drawn into it, so it must cost no bind at
    // all.
    gles::SetActiveFBO(TargetSetup(two, nullptr));
    EXPECT_EQ(gFramebufferBinds, 0);
    gles::PrepareDrawIntoActiveFBO();
    // The second call finds the setup already bound, so the count stays at 1.
    gles::PrepareDrawIntoActiveFBO();
    EXPECT_EQ(gFramebufferBinds, 1);
    EXPECT_EQ(gles::g_GlesFBOSetup.fbo, gles::GetFBOFromAttachments(TargetSetup(two, nullptr)));
    // The viewport follows colour surface 0 of the setup.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Element 2 of the viewport is its width: 8 comes from the second surface, where 16 would mean
    // the first.
    EXPECT_EQ(viewport[2], 8);
    gCoreFuncGLES.glBindFramebuffer = gRealBind;
    gles::DestroyRenderSurface(one);
    gles::DestroyRenderSurface(two);
}

TEST_F(FramebufferFixture, CubeFacesAreClampedToTheSix)
{
    RenderSurfaceGLES* cube = ColorTexture(16, 16, kTexDimCUBE);
    // Face 7 lies past the last index 5 and must end at negative Z, -1 must end at positive X, and
    // 2 is in range and maps straight to positive Y.
    for (const auto& [face, expected] : {std::pair{7, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z},
                                         std::pair{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X},
                                         std::pair{2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y}})
    {
        GfxRenderTargetSetup setup = TargetSetup(cube, nullptr);
        setup.cubemapFace = face;
        glBindFramebuffer(GL_FRAMEBUFFER, gles::GetFBOFromAttachments(setup));
        GLint attached = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &attached);
        EXPECT_EQ(attached, GLint(expected)) << face;
    }
    // The binds above went to GL directly, past the layer's record of what is bound, so the
    // binding is put back by hand.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gles::DestroyRenderSurface(cube);
}

TEST_F(FramebufferFixture, StencilNeedsThePackedCapability)
{
    RenderSurfaceGLES* color = ColorTexture(16, 16);
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 16, 16);
    // The storage made above does hold stencil bits. With just the capability switched off, an
    // empty stencil attachment shows that the layer goes by the capability.
    gGraphicsCaps.gles.hasPackedDepthStencil = false;
    RenderSurfaceGLES* depth = gles::CreateUpdateRenderSurface(nullptr, false, kTexDim2D, 0, renderbuffer,
                                                               GL_DEPTH24_STENCIL8, 0, Description(16, 16));
    glBindFramebuffer(GL_FRAMEBUFFER, gles::GetFBOFromAttachments(TargetSetup(color, depth)));
    GLint stencilType = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
    EXPECT_EQ(stencilType, GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gles::DestroyRenderSurface(depth);
    gles::DestroyRenderSurface(color);
}

TEST_F(FramebufferFixture, IncompleteFramebufferIsReportedOnce)
{
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    // A render buffer without storage makes the attachment incomplete.
    RenderSurfaceGLES* color = gles::CreateUpdateRenderSurface(nullptr, true, kTexDim2D, 0, 0, GL_RGBA8, 0,
                                                               Description(4, 4));
    // Generating reserves a name without giving it storage. The name is written into the record
    // after creation, so the attachment exists but cannot be complete.
    glGenRenderbuffers(1, &color->buffer);
    const uint32_t framebuffer = gles::GetFBOFromAttachments(TargetSetup(color, nullptr));
    // The second lookup must find the framebuffer kept by the first, incomplete as it is, and so
    // log nothing more.
    gles::GetFBOFromAttachments(TargetSetup(color, nullptr));
    SetLogEntryHandler(nullptr);
    EXPECT_NE(framebuffer, 0u);
    int reports = 0;
    for (const std::string& line : testlog::Lines())
        reports += line.find("is incomplete") != std::string::npos;
    EXPECT_EQ(reports, 1);
    gles::DestroyRenderSurface(color);
}

TEST_F(FramebufferFixture, DeletingTheActiveAndBoundSurfaceFallsBackToTheDefault)
{
    RenderSurfaceGLES* color = ColorTexture(16, 16);
    gles::SetActiveFBO(TargetSetup(color, nullptr));
    // The draw preparation makes the surface's setup the bound one too, so deletion has both
    // records to repair.
    gles::PrepareDrawIntoActiveFBO();
    ASSERT_NE(gles::g_GlesFBOSetup.fbo, 0u);
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    gles::DestroyRenderSurface(color);
    SetLogEntryHandler(nullptr);
    EXPECT_TRUE(testlog::Contains("Destroying active render texture"));
    EXPECT_EQ(gles::g_LudraFBO.color[0], gles::g_DefaultFBO.color[0]);
    EXPECT_EQ(gles::g_GlesFBO.color[0], gles::g_DefaultFBO.color[0]);
    EXPECT_EQ(gles::g_GlesFBOSetup.fbo, 0u);
    // The globals could be right while the driver still has the old name bound, so GL itself is
    // asked as well.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(FramebufferFixture, DefaultSetupFollowsTheShellsFramebuffer)
{
    RenderSurfaceGLES* color = ColorTexture(32, 32);
    RenderSurfaceGLES* depth = gles::CreateDummySurface(false, Description(32, 32));
    gles::SetAsDefaultFBO(color, depth);
    const uint32_t shell = gles::GetFBOFromAttachments(TargetSetup(color, depth));
    EXPECT_EQ(gles::GetFBOFromAttachments(gles::g_DefaultFBO), shell);
    // Colour load action 2 at the first draw clears instead of loading.
    gles::g_LudraFBO = gles::g_DefaultFBO;
    gles::SetActiveFBO(gles::g_DefaultFBO);
    // Set on the active setup after activation, so the clear is requested for this draw and
    // gles::g_DefaultFBO keeps its own action.
    gles::g_LudraFBO.colorLoadAction[0] = 2;
    gles::PrepareDrawIntoActiveFBO();
    // Carrying out the clear uses the action up. The pixel starts as all ones, so 0 in red and 255
    // in alpha prove both the read and an opaque black clear.
    EXPECT_EQ(gles::g_GlesFBO.colorLoadAction[0], 0);
    uint8_t pixel[4] = {1, 1, 1, 1};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(gles::GetCurrentFBColorFormatGLES(), 0);
    gles::DeallocRenderSurface(depth);
    gles::DestroyRenderSurface(color);
}

TEST_F(FramebufferFixture, DiscardOnlyMarksASurfaceThatIsNotBound)
{
    RenderSurfaceGLES* color = ColorTexture(16, 16);
    gles::DiscardContents(color);
    // The surface was not made active, so the mark lands on the surface and the bound setup's
    // store action stays 0.
    EXPECT_EQ(color->loadAction, 2);
    EXPECT_EQ(gles::g_GlesFBO.colorStoreAction[0], 0);
    gles::DestroyRenderSurface(color);
}

namespace
{
std::vector<GLenum> gDiscarded;
decltype(gCoreFuncGLES.glInvalidateFramebuffer) gRealInvalidate = nullptr;
void GL_APIENTRY RecordingInvalidate(GLenum target, GLsizei count, const GLenum* attachments)
{
    gDiscarded.insert(gDiscarded.end(), attachments, attachments + count);
    gRealInvalidate(target, count, attachments);
}
}  // namespace

TEST_F(FramebufferFixture, StoreActionsDiscardWhenTheSetupIsLeft)
{
    RenderSurfaceGLES* color = ColorTexture(16, 16);
    RenderSurfaceGLES* depth = gles::CreateDepthRenderSurfaceFull(2, 0, 0, kTexDim2D, 0, Description(16, 16));
    gRealInvalidate = gCoreFuncGLES.glInvalidateFramebuffer;
    gCoreFuncGLES.glInvalidateFramebuffer = &RecordingInvalidate;
    gDiscarded.clear();
    gles::SetActiveFBO(TargetSetup(color, depth));
    gles::PrepareDrawIntoActiveFBO();
    // The device's discard-contents call on the bound depth marks it.
    gles::DiscardContents(depth);
    EXPECT_EQ(gles::g_GlesFBO.depthStoreAction, 1);
    EXPECT_TRUE(gDiscarded.empty());
    // Leaving the setup turns the mark into a discard of depth and stencil together. Colour was
    // not marked and must be missing from the list.
    gles::SetActiveFBO(gles::g_DefaultFBO);
    EXPECT_EQ(gDiscarded, (std::vector<GLenum>{GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}));
    gCoreFuncGLES.glInvalidateFramebuffer = gRealInvalidate;
    gles::DestroyRenderSurface(depth);
    gles::DestroyRenderSurface(color);
}
