/*
 * Drives the OpenGL ES display surfaces from build to present against a host without a window,
 * then checks what reached the system framebuffer, the kept frames, a screenshot file and a pixel
 * buffer. The fixture makes a context current and fills the device tables before the display
 * manager creates its connection. Tests call Build to recreate the main display's surface and
 * DrawFrame to run one prepare, draw, present and teardown cycle. The host, the selected API and
 * the display manager are global state, so TearDown puts them back. Tests that need a render
 * manager, screen manager or device install and remove these themselves.
 */
#include "Classes/Ludra/RenderingSurfaceGLES.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderManager.h"

#include <GLES3/gl3.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Ludra/CVTextureCache.h"
#include "Classes/Ludra/ContextGLES.h"
#include "Classes/Ludra/DisplayManager.h"
#include "Classes/LudraAppController.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "Platform/Native/UIKit/Host.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPointsGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Player/CaptureScreenshot.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

namespace
{
// The shell over Mesa with the OpenGL ES tables filled, as the device would
// leave them, and the main screen 64 x 48 pixels.
struct SurfacesFixture : ::testing::Test
{
    LudraAppController app;
    HeadlessHost host;
    std::unique_ptr<UIView> view;
    // Null until SetUp has initialized the display manager; the helpers below dereference it
    // without a check.
    DisplayConnection* main = nullptr;

    // The order matters: the API is chosen and a context made current before the tables are
    // filled, since OpenGL ES calls need a current context, and the display manager comes last
    // because its connection builds on all of it.
    void SetUp() override
    {
        setenv("MESA_SHADER_CACHE_DISABLE", "1", 1);
        // The final 0 keeps a driver already named in the environment, while the 1 on the line
        // above overwrites whatever was there.
        setenv("GALLIUM_DRIVER", "llvmpipe", 0);
        ASSERT_TRUE(app.IsGlesSupported(3));
        _selectedRenderingAPI = LudraRenderingAPI::OpenGLES3;
        ASSERT_TRUE(LudraGetDataContextEAGL()->MakeCurrent());
        TextureIdMap::Initialize();
        gles::InitApi(kGfxRendererOpenGLES3x, gGraphicsCaps);
        gles::InitBackbuffer(nullptr, nullptr);
        InitRenderingGLES();
        SetApplicationHost(&host);
        // With a scale of 1, points and pixels agree, so the 64 x 48 view below covers the screen
        // exactly.
        UIScreen::SetMainScreen(64, 48, 1);
        // Initialize reports an error when a handler already exists, so one left over from earlier
        // is dropped first.
        DisplayManager::Reset();
        DisplayManager::Initialize();
        main = DisplayManager::Instance().mainDisplay();
        view = std::make_unique<UIView>(CGRect{0, 0, 64, 48});
        main->createWithWindow(nullptr, view.get());
    }
    // The host is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed; the displays go first, while the host is still set.
    void TearDown() override
    {
        DisplayManager::Reset();
        SetApplicationHost(nullptr);
        _selectedRenderingAPI = LudraRenderingAPI::None;
    }

    // A width and height of -1 ask for the system size, 64 x 48 here, whereas Build(32, 24) asks
    // for a smaller target that needs a blit. The sRGB setting keeps its default of 0, so colours
    // read back unconverted.
    void Build(int width, int height, int cvCache = 0, int noDepth = 0, int samples = 0)
    {
        RenderingSurfaceParams params;
        params.renderW = width;
        params.renderH = height;
        params.useCVTextureCache = cvCache;
        params.disableDepthAndStencil = noDepth;
        params.msaaSampleCount = samples;
        main->recreateSurface(params);
    }

    // Gives a known black start, so that a red value of 255 seen later must have come from a
    // resolve or blit after this call.
    void ClearSystemFramebuffer()
    {
        LudraMakeCurrentContextEAGL(LudraGetMainScreenContextGLES());
        glBindFramebuffer(GL_FRAMEBUFFER, main->surfaceGLES()->systemFramebuffer);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The first pixel of the main display's system framebuffer, red channel.
    int SystemRed()
    {
        LudraMakeCurrentContextEAGL(LudraGetMainScreenContextGLES());
        // Binds for reading only and leaves the draw binding alone. The array below starts at
        // zero, so a read that fails gives 0 and not a stray value.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, main->surfaceGLES()->systemFramebuffer);
        uint8_t rgba[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0];
    }

    // One frame: the engine's buffers of the main display filled with a colour.
    void DrawFrame(float r, float g, float b)
    {
        // Follows the order of a real frame: the default framebuffer is bound only after the frame
        // is prepared, and teardown waits until the present is done. Components run from 0 to 1,
        // so 1 reads back as 255.
        LudraMakeCurrentContextEAGL(LudraGetMainScreenContextGLES());
        DisplayManager::Instance().prepareFrameRendering();
        gles::SetActiveFBO(gles::g_DefaultFBO);
        gles::PrepareDrawIntoActiveFBO();
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        DisplayManager::Instance().present();
        DisplayManager::Instance().teardownRendering();
    }
};
}  // namespace

// At equal sizes there is no target texture and no system pair of engine surfaces, so the present
// has nothing to blit. The shared depth buffer is still made.
TEST_F(SurfacesFixture, EqualSizesRenderStraightIntoTheSystemFramebuffer)
{
    Build(-1, -1);
    LudraDisplaySurfaceGLES* s = main->surfaceGLES();
    ASSERT_NE(s->context, nullptr);
    EXPECT_EQ(s->targetWidth, 64u);
    EXPECT_EQ(s->systemHeight, 48u);
    EXPECT_EQ(s->targetFramebuffer, 0u);
    EXPECT_EQ(s->targetColorTexture, 0u);
    EXPECT_EQ(s->systemColorBuffer, nullptr);
    EXPECT_EQ(s->systemDepthBuffer, nullptr);
    EXPECT_NE(s->depthRenderbuffer, 0u);
    // The counter is not reset per test, so the checks compare it with its value just before the
    // frame.
    const int blits = LudraBlitToSystemFBCount();
    DrawFrame(1, 0, 0);
    EXPECT_EQ(LudraBlitToSystemFBCount(), blits);
    const HeadlessHost::Frame* frame = host.GetFrame(UIScreen::MainScreen());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 64);
    EXPECT_EQ(frame->height, 48);
    EXPECT_EQ(frame->rgba[0], 255);
    EXPECT_EQ(frame->rgba[1], 0);
    EXPECT_EQ(frame->rgba[3], 255);
}

TEST_F(SurfacesFixture, AHostThatKeepsNoFramesGetsPresentsWithoutTheirPixels)
{
    Build(-1, -1);
    CAEAGLLayer* layer = main->layer();
    host.keepFrames = false;
    DrawFrame(1, 0, 0);
    // The layer counts the present even though no pixels were read back for the host.
    EXPECT_EQ(layer->presents, 1);
    EXPECT_TRUE(layer->frame.empty());
    EXPECT_EQ(host.GetFrame(UIScreen::MainScreen()), nullptr);
    // Turned on again, the next present reads this frame back.
    host.keepFrames = true;
    // Blue after red: the values 0 and 255 checked below can only belong to this second frame.
    DrawFrame(0, 0, 1);
    EXPECT_EQ(layer->presents, 2);
    const HeadlessHost::Frame* frame = host.GetFrame(UIScreen::MainScreen());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rgba[0], 0);
    EXPECT_EQ(frame->rgba[2], 255);
}

// A frame whose screen draws the device left out is neither resolved from
// the multisampled buffer nor blit from a target of another size; the next
// frame someone reads is.
TEST_F(SurfacesFixture, AFrameNoOneReadsIsNotResolvedOrBlit)
{
    // A render manager that already exists is used as it is and left alive at the end; only one
    // made here is cleaned up here.
    const bool made = GetRenderManagerPtr() == nullptr;
    if (made)
        RenderManager::InitializeClass();
    InitScreenManager();
    InstallGfxDevice(new RecordingGfxDevice);
    // The recording device draws no pixels for the blit of a target: there
    // the count of blits tells.
    struct Case
    {
        const char* name;
        int width, height, samples;
        // Red expected in the kept frame. The multisample resolve is done by OpenGL ES itself and
        // gives 255. The blit goes through the recording device, which draws nothing, so the
        // system framebuffer stays at the 0 it was cleared to.
        int keptRed;
    };
    // The first case has a multisample framebuffer and no target texture, the second a target
    // texture and no multisample framebuffer, so each exercises one of the two skipped steps
    // alone.
    for (const Case& c : {Case{"multisampled", -1, -1, 2, 255}, Case{"target of another size", 32, 24, 0, 0}})
    {
        SCOPED_TRACE(c.name);
        Build(c.width, c.height, 0, 0, c.samples);
        LudraDisplaySurfaceGLES* s = main->surfaceGLES();
        EXPECT_EQ(s->msaaFramebuffer != 0, c.samples != 0);
        EXPECT_EQ(s->targetColorTexture != 0, c.width > 0);
        ClearSystemFramebuffer();
        const int blits = LudraBlitToSystemFBCount();
        host.keepFrames = false;
        DrawFrame(1, 0, 0);
        // With no reader the device is told to leave the screen draws out; the same check after
        // keepFrames is turned on shows that the flag is decided anew per frame.
        EXPECT_TRUE(GetRealGfxDevice().GetScreenDrawsSkipped());
        EXPECT_NE(SystemRed(), 255);
        EXPECT_EQ(LudraBlitToSystemFBCount(), blits);
        host.keepFrames = true;
        DrawFrame(1, 0, 0);
        EXPECT_FALSE(GetRealGfxDevice().GetScreenDrawsSkipped());
        const HeadlessHost::Frame* frame = host.GetFrame(UIScreen::MainScreen());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->rgba[0], c.keptRed);
        // Only the 32 x 24 case adds one to the count; a multisample resolve is not counted as a
        // blit.
        EXPECT_EQ(LudraBlitToSystemFBCount(), blits + (c.width > 0 ? 1 : 0));
    }
    DestroyRealGfxDevice();
    ReleaseScreenManager();
    if (made)
        RenderManager::CleanupClass();
}

TEST_F(SurfacesFixture, TargetOfAnotherSizeIsBlitAndCapturedBeforeTheBlit)
{
    const bool made = GetRenderManagerPtr() == nullptr;
    if (made)
        RenderManager::InitializeClass();
    InitScreenManager();
    Build(32, 24);
    LudraDisplaySurfaceGLES* s = main->surfaceGLES();
    EXPECT_NE(s->targetFramebuffer, 0u);
    EXPECT_NE(s->systemColorBuffer, nullptr);
    EXPECT_EQ(s->engineColorBuffer->width, 32);
    const int blits = LudraBlitToSystemFBCount();
    // The build request has no field for screenshots, so the flag is set on the record, after
    // Build.
    s->allowScreenshot = 1;
    // The engine reads the bound framebuffer through the device; this one
    // draws nothing else.
    struct ReadingDevice : RecordingGfxDevice
    {
        bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override
        {
            // An alignment of 1 packs the rows without padding, as the caller's buffer of four
            // bytes per pixel expects.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
            return true;
        }
    };
    InstallGfxDevice(new ReadingDevice);
    FileSystem::Start();
    // The process id keeps test runs going on at the same time from writing to the same file.
    const std::string path = ::testing::TempDir() + "/surface-shot-" + std::to_string(getpid()) + ".png";
    QueueScreenshot(path.c_str(), 1);
    DrawFrame(0, 1, 0);
    // Completes the queued capture, so the file is there in full when it is opened below.
    FinishAllCaptureScreenshot();
    DestroyRealGfxDevice();
    EXPECT_FALSE(IsScreenshotQueued());
    EXPECT_EQ(LudraBlitToSystemFBCount(), blits + 1);
    const HeadlessHost::Frame* frame = host.GetFrame(UIScreen::MainScreen());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 64);
    // The recording device draws nothing: the blit's pixels are the screen
    // harness's (ScreenLowerResolutionTests).
    png_image shot = {};
    shot.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&shot, path.c_str()), 0) << shot.message;
    // A picture of 32 x 24 beside a presented frame 64 wide shows that the capture read the target
    // before it was scaled up.
    EXPECT_EQ(shot.width, 32u);
    EXPECT_EQ(shot.height, 24u);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(shot));
    ASSERT_NE(png_image_finish_read(&shot, nullptr, rgb.data(), 0, nullptr), 0);
    // The pixel format is the one found in the file. Green is byte 1 with or without an alpha
    // channel behind it.
    EXPECT_EQ(rgb[1], 255);
    std::remove(path.c_str());
    ReleaseScreenManager();
    if (made)
        RenderManager::CleanupClass();
}

TEST_F(SurfacesFixture, TextureCacheTargetFillsItsPixelBuffer)
{
    Build(-1, -1, 1);
    LudraDisplaySurfaceGLES* s = main->surfaceGLES();
    ASSERT_NE(s->cvTextureCache, nullptr);
    ASSERT_NE(s->cvPixelBuffer, nullptr);
    EXPECT_NE(s->targetFramebuffer, 0u);  // a target even at the system size
    DrawFrame(1, 0.5f, 0);
    unsigned width = 0;
    unsigned height = 0;
    const uint8_t* bgra = GetCVPixelBufferBytes(s->cvPixelBuffer, &width, &height);
    ASSERT_NE(bgra, nullptr);
    EXPECT_EQ(width, 64u);
    // The bytes run blue, green, red, alpha. A green of 0.5 is 127.5 out of 255 and may round
    // either way, hence the tolerance of 1.
    EXPECT_EQ(bgra[0], 0);
    EXPECT_NEAR(bgra[1], 128, 1);
    EXPECT_EQ(bgra[2], 255);
    EXPECT_EQ(bgra[3], 255);
    // A pixel buffer that cannot be made gives no texture.
    void* buffer = reinterpret_cast<void*>(1);
    // The pointer starts at a bogus value that is not null, so finding null afterwards proves that
    // the failing call wrote to it.
    EXPECT_EQ(CreateReadableRTFromCVTextureCache(s->cvTextureCache, 0, 0, &buffer), nullptr);
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(SurfacesFixture, NoDepthGivesAPlaceholder)
{
    Build(-1, -1, 0, 1);
    LudraDisplaySurfaceGLES* s = main->surfaceGLES();
    EXPECT_EQ(s->depthRenderbuffer, 0u);
    // The engine still gets a depth surface of the target's size, though no renderbuffer stands
    // behind it.
    ASSERT_NE(s->engineDepthBuffer, nullptr);
    EXPECT_NE(s->engineDepthBuffer->flags & 64u, 0u);
    EXPECT_EQ(s->engineDepthBuffer->width, 64);
}

TEST_F(SurfacesFixture, OnePresentPresentsEveryScreen)
{
    Build(-1, -1);
    UIScreen* external = UIScreen::ConnectScreen(32, 16, 1);
    EXPECT_EQ(DisplayManager::Instance().displayCount(), 2);
    // Nothing is drawn to it until the engine first asks about it.
    EXPECT_EQ(DisplayManager::Instance().display(external)->surface(), nullptr);
    int width = 0;
    int height = 0;
    // This query is the engine's first question about the screen; from here on it takes part in
    // the frames.
    LudraDisplayManager_DisplaySystemResolution(external, &width, &height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    const int presents = host.presents;
    DrawFrame(0, 0, 1);
    // The host's count goes up by one for both screens together, while each screen receives one
    // frame of its own.
    EXPECT_EQ(host.presents, presents + 1);
    ASSERT_NE(host.GetFrame(UIScreen::MainScreen()), nullptr);
    ASSERT_NE(host.GetFrame(external), nullptr);
    EXPECT_EQ(host.GetFrame(UIScreen::MainScreen())->count, 1);
    EXPECT_EQ(host.GetFrame(external)->count, 1);
    EXPECT_EQ(host.GetFrame(external)->width, 32);

    // A resolution request on the external screen takes effect after its next present.
    LudraDisplayManager_SetRenderingResolution(external, 16, 8);
    EXPECT_EQ(DisplayManager::Instance().display(external)->surface()->targetWidth, 32u);
    DrawFrame(0, 0, 1);
    // The request for 16 x 8 left the width at 32 until this frame had been presented.
    EXPECT_EQ(DisplayManager::Instance().display(external)->surface()->targetWidth, 16u);

    // Only a screen with a connection is available to the engine.
    EXPECT_TRUE(LudraDisplayManager_DisplayAvailable(external));
    UIScreen::DisconnectScreen(external);
    EXPECT_EQ(DisplayManager::Instance().displayCount(), 1);
    EXPECT_FALSE(LudraDisplayManager_DisplayAvailable(external));
    EXPECT_TRUE(LudraDisplayManager_DisplayAvailable(UIScreen::MainScreen()));
}

TEST_F(SurfacesFixture, ASecondInitializeIsReportedAndKeepsTheScreens)
{
    DisplayConnection* first = DisplayManager::Instance().mainDisplay();
    try
    {
        DisplayManager::Initialize();
        // Reached only when the second call returns normally, which fails the test.
        ADD_FAILURE() << "no report";
    }
    catch (const PlatformAssertionFailure& failure)
    {
        EXPECT_NE(std::string(failure.what()).find("[DisplayManager Initialize] called after creating handler"),
                  std::string::npos)
            << failure.what();
    }
    // The same pointer as before shows that the refused call did not replace the connection.
    EXPECT_EQ(DisplayManager::Instance().mainDisplay(), first);
}

TEST_F(SurfacesFixture, ContextObjectRendersWithTheMainDisplaysContext)
{
    Build(-1, -1);
    // With no context current, the check after Acquire cannot pass on a context left by SetUp.
    EAGLContext::SetCurrentContext(nullptr);
    ASSERT_TRUE(ContextGLES::Acquire());
    EXPECT_EQ(EAGLContext::CurrentContext(), LudraGetMainScreenContextGLES());
    EXPECT_NE(EAGLContext::CurrentContext(), LudraGetDataContextEAGL());
    bool reset = true;
    EXPECT_TRUE(ContextGLES::HandleInvalidState(&reset));
    // It starts as true, so false shows that the call wrote its answer.
    EXPECT_FALSE(reset);
    ContextGLES::Release();
    EXPECT_EQ(EAGLContext::CurrentContext(), nullptr);
}

TEST_F(SurfacesFixture, TheMainRenderingSizeIsTheEnginesWindow)
{
    const bool made = GetRenderManagerPtr() == nullptr;
    if (made)
        RenderManager::InitializeClass();
    // The render manager has to exist by now, because the rebuild is what hands it the window
    // size. The second Build shows that the window returns to 64 x 48.
    Build(32, 24);
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0.0f, 0.0f, 32.0f, 24.0f));
    Build(-1, -1);
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0.0f, 0.0f, 64.0f, 48.0f));
    if (made)
        RenderManager::CleanupClass();
}
