/*
 * Runs the OpenGL ES device on a Mesa context at levels 2 and 3 and judges it by what comes out:
 * pixels read back, state kept, draw statistics and the calls that reach the driver. DeviceFixture
 * pairs a context with a device; the DeviceGLES tests share one at level 3, while the DeviceGLES2
 * tests build their own. To watch the driver, a test swaps an entry of the device's function
 * tables for a function that counts or records and passes the call on to a saved pointer. Drawing
 * helpers render into 4x4 targets and read them back through CaptureScreenshot. The function
 * tables, the caps and the default framebuffer are globals that outlive a single device, so a
 * changed entry can reach the tests that follow.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// One counter for the four wrappers below. Calls outside enable, disable, blend function and
// colour mask are not seen, so a count of 0 speaks for those four alone.
int gStateCalls = 0;
// The entries the table held before the swap. The wrappers call through them, so they must be
// filled before a wrapper is installed; a call through a null one would crash.
decltype(&::glEnable) gRealEnable = nullptr;
decltype(&::glDisable) gRealDisable = nullptr;
decltype(&::glBlendFuncSeparate) gRealBlendFunc = nullptr;
decltype(&::glColorMask) gRealColorMask = nullptr;
// Counts, then forwards, so the driver's state stays what the device believes it to be and drawing
// still works while counting. GL_APIENTRY keeps the calling convention the table's pointer type
// expects.
void GL_APIENTRY CountEnable(GLenum cap)
{
    ++gStateCalls;
    gRealEnable(cap);
}
void GL_APIENTRY CountDisable(GLenum cap)
{
    ++gStateCalls;
    gRealDisable(cap);
}
void GL_APIENTRY CountBlendFunc(GLenum a, GLenum b, GLenum c, GLenum d)
{
    ++gStateCalls;
    gRealBlendFunc(a, b, c, d);
}
void GL_APIENTRY CountColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    ++gStateCalls;
    gRealColorMask(r, g, b, a);
}

// Holds a context and the device that runs on it. Members are destroyed in reverse order, so the
// device goes first, while its context still exists; swapping the two declarations would break
// that.
struct DeviceFixture
{
    MesaGLES mesa;
    std::unique_ptr<GfxDevice> device;
    // Without a context no device is created and the pointer stays null, which is why tests check
    // the context and then the pointer before using either. A version other than 3 gives the ES 2
    // device.
    explicit DeviceFixture(int version) : mesa(version)
    {
        if (mesa.ok)
            device.reset(version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice());
    }
    // Gives access to what only the GLES class offers, such as GetState. The cast is unchecked and
    // dereferences the pointer, so the device must exist.
    GfxDeviceGLES& gles() { return static_cast<GfxDeviceGLES&>(*device); }
};

struct DeviceGLES : ::testing::Test
{
    DeviceFixture fixture {3};
    // A fatal failure here keeps the test body from running, so the tests on this fixture use the
    // device without checking it again. TearDown still runs in that case.
    void SetUp() override
    {
        ASSERT_MESA_CONTEXT(fixture.mesa);
        ASSERT_NE(fixture.device, nullptr);
    }
    // Call this after the states under test are created and right before the calls to measure. The
    // real entries are saved first, because the wrappers need them from the first call on, and the
    // counter is zeroed last. Calling it twice in a test would save the wrappers as the real
    // functions and make them call themselves without end.
    void StartCounting()
    {
        gRealEnable = gCoreFuncGLES.glEnable;
        gRealDisable = gCoreFuncGLES.glDisable;
        gRealBlendFunc = gCoreFuncGLES.glBlendFuncSeparate;
        gRealColorMask = gCoreFuncGLES.glColorMask;
        gCoreFuncGLES.glEnable = &CountEnable;
        gCoreFuncGLES.glDisable = &CountDisable;
        gCoreFuncGLES.glBlendFuncSeparate = &CountBlendFunc;
        gCoreFuncGLES.glColorMask = &CountColorMask;
        gStateCalls = 0;
    }
    void TearDown() override
    {
        if (gRealEnable != nullptr)
        {
            gCoreFuncGLES.glEnable = gRealEnable;
            gCoreFuncGLES.glDisable = gRealDisable;
            gCoreFuncGLES.glBlendFuncSeparate = gRealBlendFunc;
            gCoreFuncGLES.glColorMask = gRealColorMask;
        }
    }
};
}  // namespace

TEST_F(DeviceGLES, AScreenshotOfAMultisampledScreenReadsItsResolvedPixels)
{
    // A multisampled framebuffer cannot be read as it is: the capture reads a
    // resolved copy (a super-sampled screenshot renders into the screen's).
    GfxDevice& device = *fixture.device;
    // Four samples are asked for, but what a driver grants is its own matter, so the next line
    // insists on more than one. With a single sample the capture would need no resolve and the
    // test would prove nothing.
    RenderSurfaceHandle screen = device.CreateRenderColorSurface(0, 4, 4, 4, 0, kTexDim2D, 0, 0);
    ASSERT_GT(screen->samples, 1);
    // Makes the surface stand in for the screen, then binds it. The clear and the capture below
    // both act on the framebuffer that is active.
    gles::SetAsDefaultFBO(screen, nullptr);
    gles::SetActiveFBO(gles::g_DefaultFBO);
    device.SetViewport(RectT<int>(0, 0, 4, 4));
    device.Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    // Prefilled with 7, a value neither expected in a cleared pixel nor left by one: a byte the
    // capture fails to write shows up as 7 instead of passing as 0.
    std::vector<uint8_t> pixels(4 * 4 * 4, 7);
    EXPECT_TRUE(device.CaptureScreenshot(0, 0, 4, 4, pixels.data()));
    // Opaque green as RGBA bytes is 0, 255, 0, 255, so the bytes with i % 4 equal to 1 or 3 are
    // full. Byte 5, for example, is the green of the second pixel.
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], i % 4 == 1 || i % 4 == 3 ? 255 : 0) << "byte " << i;
    // The default framebuffer is set up anew before the surface is destroyed, so that it does not
    // go on referring to a surface that is gone.
    gles::InitBackbuffer(nullptr, nullptr);
    device.DestroyRenderSurface(screen);
}

TEST_F(DeviceGLES, CreationSetsTheRendererOfItsLevel)
{
    EXPECT_EQ(fixture.device->GetRenderer(), kGfxRendererOpenGLES3x);
    EXPECT_TRUE(fixture.device->UsesOpenGLTextureCoords());
    // The global state pointer and the device's own state must be one object: code that goes
    // through the global would otherwise change a state the device never looks at.
    EXPECT_EQ(g_DeviceStateGLES, &fixture.gles().GetState());
}

TEST_F(DeviceGLES, AWrongCallIsCaughtInTheTestBuild)
{
    // Every build but the release build checks each call through the device's
    // table: an enum no driver takes is logged with the call and its site.
    EXPECT_TRUE(gles::ErrorChecksOn());
    // Old entries go first, so that the match below can only come from this call. The handler is
    // in place for the one call alone and is taken out before the result is checked.
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    gCoreFuncGLES.glEnable(GLenum(0x1234));
    SetLogEntryHandler(nullptr);
    EXPECT_TRUE(testlog::Contains("OpenGL ES error GL_INVALID_ENUM (0x0500) after glEnable, called from"));
}

TEST_F(DeviceGLES, SkinPoseBuffersRoundTheirBonesToEights)
{
    GfxDevice& device = *fixture.device;
    GPUSkinPoseBuffer* pose = device.CreateGPUSkinPoseBuffer();
    ASSERT_NE(pose, nullptr);
    std::vector<Matrix4x4f> bones(20, Matrix4x4f::identity);
    // The count is rounded up to a multiple of eight: 20 bones need three groups of eight, which
    // gives 24. The array still holds only 20 matrices, and 20 is the count passed in.
    device.UpdateSkinPoseBuffer(pose, bones.data(), 20);
    EXPECT_EQ(pose->GetBoneCount(), 24);
    device.DeleteGPUSkinPoseBuffer(pose);
}

TEST(DeviceGLES2, CreationSetsTheRendererOfItsLevel)
{
    DeviceFixture fixture {2};
    ASSERT_MESA_CONTEXT(fixture.mesa);
    ASSERT_NE(fixture.device, nullptr);
    EXPECT_EQ(fixture.device->GetRenderer(), kGfxRendererOpenGLES20);
    // The ES 2 device offers no skin pose buffers and answers with null, so callers have to test
    // the result before they use it.
    EXPECT_EQ(fixture.device->CreateGPUSkinPoseBuffer(), nullptr);
}

TEST_F(DeviceGLES, TheSameBlendStateTwiceReachesTheDriverOnce)
{
    GfxDevice& device = *fixture.device;
    GfxBlendState alpha;
    alpha.srcBlend = alpha.srcBlendAlpha = 5;
    alpha.dstBlend = alpha.dstBlendAlpha = 10;
    const DeviceBlendState* state = device.CreateBlendState(alpha);
    // Equal descriptions give the same pointer, not merely an equal state. The device can then
    // tell an unchanged state by comparing pointers, and callers may create a state again at will.
    EXPECT_EQ(state, device.CreateBlendState(alpha));
    StartCounting();
    // The first set has to reach the driver; this also shows that the wrappers are really in the
    // path. Without it, the zero counts that follow could come from wrappers nobody calls.
    device.SetBlendState(state, 0.5f);
    EXPECT_GT(gStateCalls, 0);
    gStateCalls = 0;
    device.SetBlendState(state, 0.5f);
    EXPECT_EQ(gStateCalls, 0);
    // A new reference alone changes no blending call.
    device.SetBlendState(state, 0.25f);
    EXPECT_EQ(gStateCalls, 0);
    // The new reference is kept by the device even though no counted call was made, so a later
    // user of the value reads 0.25 and not the 0.5 set before.
    EXPECT_EQ(fixture.gles().GetAlphaReference(), 0.25f);
}

TEST_F(DeviceGLES, ColorMaskZeroUsesTheNoColorWriteStateWithTheAlphaTest)
{
    GfxDevice& device = *fixture.device;
    GfxBlendState masked;
    masked.renderTargetWriteMask = 0;
    masked.srcBlend = 5;
    masked.dstBlend = 10;
    masked.alphaTest = kFuncGreater;
    device.SetBlendState(device.CreateBlendState(masked), 0.5f);
    // The state in force is not the one asked for. The factors 5 and 10 have become 1 and 0, since
    // blending has no effect when no colour is written. The alpha test has to survive the
    // exchange, because it still decides which fragments are dropped and so which ones write
    // depth.
    const DeviceBlendState* current = fixture.gles().GetState().blendState;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->sourceState.renderTargetWriteMask, 0u);
    EXPECT_EQ(current->sourceState.srcBlend, 1);
    EXPECT_EQ(current->sourceState.dstBlend, 0);
    EXPECT_EQ(current->sourceState.alphaTest, kFuncGreater);
}

namespace
{
// The vendor alpha test as a driver with it would see it.
std::vector<std::pair<GLenum, float>> gAlphaFuncs;
bool gAlphaTestOn = false;
// Only records and forwards nothing, so the test can run on a driver that lacks the entry. Order
// matters in the list: the test compares the entries by position.
void GL_APIENTRY RecordAlphaFunc(GLenum func, GLclampf reference)
{
    gAlphaFuncs.push_back({func, reference});
}
// Holds back the one capability a driver without the vendor test would reject and turns it into a
// flag. Other capabilities go to the real function, so gRealEnable must be set before this is
// installed.
void GL_APIENTRY AlphaTestEnable(GLenum cap)
{
    if (cap == 0x0BC0)
        gAlphaTestOn = true;
    else
        gRealEnable(cap);
}
void GL_APIENTRY AlphaTestDisable(GLenum cap)
{
    if (cap == 0x0BC0)
        gAlphaTestOn = false;
    else
        gRealDisable(cap);
}
}  // namespace

TEST_F(DeviceGLES, TheVendorAlphaTestFollowsTheBlendState)
{
    GfxDevice& device = *fixture.device;
    // The caps and the extension table are globals that TearDown does not restore, so this test
    // keeps their old values itself and writes them back at its end.
    const bool hadIt = gGraphicsCaps.gles.hasAlphaTestQCOM;
    const auto realAlphaFunc = gExtFuncGLES.glAlphaFuncQCOM;
    gRealEnable = gCoreFuncGLES.glEnable;
    gRealDisable = gCoreFuncGLES.glDisable;
    gCoreFuncGLES.glEnable = &AlphaTestEnable;
    gCoreFuncGLES.glDisable = &AlphaTestDisable;
    gExtFuncGLES.glAlphaFuncQCOM = &RecordAlphaFunc;
    gGraphicsCaps.gles.hasAlphaTestQCOM = true;
    // Set explicitly because the flag is a global another test may have changed; with it on, the
    // device may replace a tested state by one without the test.
    gGraphicsCaps.gles.skipTrivialAlphaTest = false;
    gAlphaFuncs.clear();

    GfxBlendState tested;
    tested.alphaTest = kFuncGreater;
    const DeviceBlendState* greater = device.CreateBlendState(tested);
    const DeviceBlendState* none = device.CreateBlendState(GfxBlendState());
    // Three sets lead to two recorded calls: 0.5 is sent, the repeat is dropped, and 0.25 is sent
    // because the reference differs although the state is the same. The size is asserted before
    // the entries are read, since a shorter list would be indexed past its end.
    device.SetBlendState(greater, 0.5f);
    device.SetBlendState(greater, 0.5f);  // unchanged: nothing more
    device.SetBlendState(greater, 0.25f);
    ASSERT_EQ(gAlphaFuncs.size(), 2u);
    EXPECT_EQ(gAlphaFuncs[0], std::make_pair(GLenum(GL_GREATER), 0.5f));
    EXPECT_EQ(gAlphaFuncs[1], std::make_pair(GLenum(GL_GREATER), 0.25f));
    EXPECT_TRUE(gAlphaTestOn);
    // A state without an alpha test only switches the test off. The function and reference are
    // left as they were, so the list stays at two entries.
    device.SetBlendState(none, 0.25f);
    EXPECT_FALSE(gAlphaTestOn);
    EXPECT_EQ(gAlphaFuncs.size(), 2u);

    gGraphicsCaps.gles.hasAlphaTestQCOM = hadIt;
    gExtFuncGLES.glAlphaFuncQCOM = realAlphaFunc;
    // TearDown puts the real enable and disable back.
}

TEST_F(DeviceGLES, TrivialAlphaTestsAreSkippedWhenAsked)
{
    GfxDevice& device = *fixture.device;
    gGraphicsCaps.gles.skipTrivialAlphaTest = true;
    GfxBlendState tested;
    tested.alphaTest = kFuncGreater;
    const DeviceBlendState* state = device.CreateBlendState(tested);
    // The two references sit on either side of the limit: at 0.01 the greater-than test still
    // counts as trivial and is dropped, at 0.011 it is kept. The same state object is passed both
    // times, so the device picks the replacement by the reference and leaves the caller's state
    // alone.
    const struct
    {
        float reference;
        uint8_t expected;
    } cases[] = {{0.01f, kFuncDisabled}, {0.011f, kFuncGreater}};
    for (const auto& c : cases)
    {
        device.SetBlendState(state, c.reference);
        EXPECT_EQ(fixture.gles().GetState().blendState->sourceState.alphaTest, c.expected) << c.reference;
    }
}

TEST_F(DeviceGLES, TrilinearWithoutMipsFiltersLinearly)
{
    GfxDevice& device = *fixture.device;
    const TextureID texture = GfxDevice::CreateTextureID();
    // The same filter is set twice, first without mips and then with them. A mipmapping
    // minification filter on a texture without its mip levels makes the texture incomplete in GL,
    // and sampling it gives black, so the device has to fall back to plain linear filtering.
    device.SetTextureParams(texture, kTexDim2D, 2, 1, 1, false, 0);
    GLint minFilter = 0;
    GLint magFilter = 0;
    // This asks about whatever texture is bound to GL_TEXTURE_2D, so it relies on SetTextureParams
    // leaving this texture bound.
    gCoreFuncGLES.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    gCoreFuncGLES.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    device.SetTextureParams(texture, kTexDim2D, 2, 1, 1, true, 0);
    gCoreFuncGLES.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    device.DeleteTexture(texture);
}

namespace
{
enum class DrawTarget
{
    RenderTexture,
    Screen,  // the shell's framebuffer, the default setup
};

// Draws a quad over the left half of a 4x4 target cleared to black and
// reads the target back; the draw with the screen's draws skipped or not.
std::vector<uint8_t> DrawLeftHalf(GfxDevice& device, int rangeCount, GfxDeviceStats::DrawStats* stats = nullptr,
                                  bool writeVertices = false, DrawTarget into = DrawTarget::RenderTexture,
                                  bool screenSkipped = false)
{
    // Stays empty until the draw is done. If no write pointer is handed out, the empty vector is
    // returned and the size check in ExpectLeftHalfDrawn reports it.
    std::vector<uint8_t> pixels;
    // No program bound: the fixed-function emulation draws the colour.
    device.SetFFColor(ColorRGBAf(1.0f, 0.2f, 0.0f, 1.0f));
    // The surface gets one sample and the same format either way. Only how it is bound differs: as
    // an ordinary render target, or as the default framebuffer that counts as the screen.
    RenderSurfaceHandle target =
        device.CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
    GfxRenderTargetSetup setup;
    setup.color[0] = target;
    setup.colorCount = 1;
    if (into == DrawTarget::Screen)
    {
        gles::SetAsDefaultFBO(target, nullptr);
        gles::SetActiveFBO(gles::g_DefaultFBO);
    }
    else
        device.SetRenderTargets(setup);
    device.SetViewport(RectT<int>(0, 0, 4, 4));
    device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    // Culling is off so that the result does not depend on which winding counts as front-facing.
    GfxRasterState noCull;
    noCull.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(noCull));

    // Four corners with x from -1 to 0 and y from -1 to 1. Over a 4-pixel viewport, x = 0 falls at
    // (0 + 1) / 2 * 4 = 2, so columns 0 and 1 are covered in all four rows.
    const float vertices[] = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, 1, 0};
    std::vector<uint16_t> indices;
    // The six indices are repeated for each range, so ranges lie one after another in the buffer
    // and draw the same quad. More ranges change the statistics but not the picture.
    for (int r = 0; r < rangeCount; ++r)
        indices.insert(indices.end(), {0, 1, 2, 0, 2, 3});
    VertexBuffer* vb = device.CreateVertexBuffer();
    IndexBuffer* ib = device.CreateIndexBuffer();
    if (writeVertices)
    {
        // A dynamic buffer filled through a write pointer (mapped or staged).
        device.UpdateVertexBuffer(vb, kGfxBufferModeDynamic, kGfxBufferLabelDefault, sizeof(vertices), nullptr, 0);
        // The buffer was given its size but no data above; the vertices arrive only through this
        // pointer. They count as written once EndWriteVertices is called with the number of bytes,
        // so the draw must come after it.
        void* target = device.BeginWriteVertices(vb, 0, 0);
        if (target == nullptr)
            return pixels;
        std::memcpy(target, vertices, sizeof(vertices));
        device.EndWriteVertices(vb, sizeof(vertices));
    }
    else
    {
        device.UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
    }
    device.UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, indices.size() * 2,
                             indices.data(), 0);
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex].dimension = 3;
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    VertexStreamSource stream;
    stream.buffer = vb;
    // Three floats of four bytes each; the layout below declares position as the only channel.
    stream.stride = 12;
    std::vector<DrawBuffersRange> ranges(rangeCount);
    for (int r = 0; r < rangeCount; ++r)
    {
        // The offset is in bytes, not in indices: six 16-bit indices take 12 bytes, so the third
        // range starts at byte 24.
        ranges[r].firstIndexByte = uint32_t(r * 12);
        ranges[r].indexCount = 6;
        ranges[r].vertexCount = 4;
    }
    // Reset after the clear and the setup, so the statistics hold this draw alone. Skipping is
    // likewise switched on for the draw only: the black clear above always lands, and the capture
    // below runs with skipping off.
    device.ResetFrameStats();
    device.SetScreenDrawsSkipped(screenSkipped);
    device.DrawBuffers(ib, &stream, 1, ranges.data(), rangeCount, declaration, channels);
    device.SetScreenDrawsSkipped(false);
    if (stats != nullptr)
        *stats = device.GetFrameStats().GetDrawStats();
    pixels.resize(4 * 4 * 4);
    device.CaptureScreenshot(0, 0, 4, 4, pixels.data());
    device.DeleteVertexBuffer(vb);
    device.DeleteIndexBuffer(ib);
    if (into == DrawTarget::Screen)
        gles::InitBackbuffer(nullptr, nullptr);
    device.DestroyRenderSurface(target);
    return pixels;
}

// Checks the 4x4 RGBA picture that DrawLeftHalf and ExpectClearOnLoad produce. Red 1.0 and green
// 0.2 read back as 255 and 0.2 * 255 = 51; the right half must be opaque black.
void ExpectLeftHalfDrawn(const std::vector<uint8_t>& pixels)
{
    // Guards the indexing below. It leaves this helper only, so the calling test goes on after a
    // failure.
    ASSERT_EQ(pixels.size(), 64u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint8_t* p = &pixels[size_t(y * 4 + x) * 4];
            const std::vector<int> expected =
                x < 2 ? std::vector<int> {255, 51, 0, 255} : std::vector<int> {0, 0, 0, 255};
            EXPECT_EQ((std::vector<int> {p[0], p[1], p[2], p[3]}), expected) << x << "," << y;
        }
}
}  // namespace

TEST_F(DeviceGLES, DrawsIndexedRangesAndCountsThem)
{
    GfxDeviceStats::DrawStats stats;
    const std::vector<uint8_t> pixels = DrawLeftHalf(*fixture.device, 3, &stats);
    ExpectLeftHalfDrawn(pixels);
    // Three ranges of two triangles each are three calls and six triangles, yet one batch, since
    // they were passed in a single DrawBuffers call.
    EXPECT_EQ(stats.calls, 3);
    EXPECT_EQ(stats.triangles, 6);
    EXPECT_EQ(stats.trianglesCopy, 6);
    EXPECT_EQ(stats.batches, 1);
}

// A frame no one reads: the draws and clears into the screen are left out
// and still counted; a render texture, which a later frame may show, is
// drawn as always.
TEST_F(DeviceGLES, SkippedScreenDrawsLeaveTheScreenAndStillDrawRenderTextures)
{
    GfxDevice& device = *fixture.device;
    GfxDeviceStats::DrawStats stats;
    // Skipping is on here, but the target is a render texture, so the quad must still appear. The
    // next draw goes to the screen with skipping off and shows that the screen path draws at all;
    // without it, the empty picture after that would prove little.
    ExpectLeftHalfDrawn(DrawLeftHalf(device, 1, &stats, false, DrawTarget::RenderTexture, true));
    EXPECT_EQ(stats.calls, 1);
    ExpectLeftHalfDrawn(DrawLeftHalf(device, 1, &stats, false, DrawTarget::Screen, false));

    const std::vector<uint8_t> skipped = DrawLeftHalf(device, 2, &stats, false, DrawTarget::Screen, true);
    // Only the opaque black clear is left, so alpha is 255 and the colour bytes are 0. The
    // statistics still count the two ranges as two calls and four triangles.
    for (size_t i = 0; i < skipped.size(); ++i)
        EXPECT_EQ(skipped[i], i % 4 == 3 ? 255 : 0) << "the screen as cleared, byte " << i;
    EXPECT_EQ(stats.calls, 2);
    EXPECT_EQ(stats.triangles, 4);

    // The same rule for clears: blue is cleared normally, then white with skipping on. Blue must
    // remain; white would mean that the second clear went through.
    RenderSurfaceHandle screen =
        device.CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
    gles::SetAsDefaultFBO(screen, nullptr);
    gles::SetActiveFBO(gles::g_DefaultFBO);
    device.SetViewport(RectT<int>(0, 0, 4, 4));
    device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    device.SetScreenDrawsSkipped(true);
    device.Clear(kGfxClearColor, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
    device.SetScreenDrawsSkipped(false);
    uint8_t pixel[4] = {};
    device.CaptureScreenshot(1, 1, 1, 1, pixel);
    EXPECT_EQ((std::vector<int> {pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int> {0, 0, 255, 255}));
    gles::InitBackbuffer(nullptr, nullptr);
    device.DestroyRenderSurface(screen);
}

TEST_F(DeviceGLES, DrawsVerticesWrittenThroughAPointer)
{
    ExpectLeftHalfDrawn(DrawLeftHalf(*fixture.device, 1, nullptr, true));
}

TEST(DeviceGLES2, DrawsVerticesWrittenThroughAPointer)
{
    // Without buffer mapping the writes go through a staging copy.
    DeviceFixture fixture {2};
    ASSERT_MESA_CONTEXT(fixture.mesa);
    ASSERT_NE(fixture.device, nullptr);
    // Set after the device exists, so that nothing its creation writes to the caps can undo it.
    // This forces the staging path even on a driver that could map buffers.
    gGraphicsCaps.gles.hasMapBufferRange = false;
    ExpectLeftHalfDrawn(DrawLeftHalf(*fixture.device, 1, nullptr, true));
}

TEST(DeviceGLES2, DrawsIndexedRanges)
{
    DeviceFixture fixture {2};
    ASSERT_MESA_CONTEXT(fixture.mesa);
    ASSERT_NE(fixture.device, nullptr);
    ExpectLeftHalfDrawn(DrawLeftHalf(*fixture.device, 1));
}

TEST_F(DeviceGLES, DrawWithoutDeclarationDrawsNothing)
{
    GfxDevice& device = *fixture.device;
    ChannelAssigns channels;
    DrawBuffersRange range;
    range.indexCount = 3;
    device.ResetFrameStats();
    // A null declaration is enough to drop the draw before the null buffers matter, and it is not
    // counted either.
    device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, channels);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().calls, 0);
}

TEST_F(DeviceGLES, ScissorAndViewportAreKept)
{
    GfxDevice& device = *fixture.device;
    // Four different numbers, so that swapped components would be noticed. Setting a scissor
    // rectangle also enables the scissor; there is no separate enable call.
    device.SetViewport(RectT<int>(1, 2, 3, 4));
    EXPECT_EQ(device.GetViewport(), RectT<int>(1, 2, 3, 4));
    EXPECT_FALSE(device.IsScissorEnabled());
    device.SetScissorRect(RectT<int>(0, 0, 2, 2));
    EXPECT_TRUE(device.IsScissorEnabled());
    device.DisableScissor();
    EXPECT_FALSE(device.IsScissorEnabled());
}

TEST_F(DeviceGLES, DisabledLightsGetNoColourAndTheFixedPosition)
{
    GfxDevice& device = *fixture.device;
    Matrix4x4f view;
    view.SetTranslate(Vector3f(5, 6, 7));
    device.SetViewMatrix(view);
    GfxVertexLight light;
    light.type = 2;
    light.color = Vector4f(1, 1, 1, 1);
    // All eight slots are filled first, so that the zeros found later must come from DisableLights
    // and not from slots that were never set.
    for (int i = 0; i < 8; ++i)
        device.SetLight(i, light);
    // The argument is the first slot to switch off: slots 0 to 2 keep their light, slots 3 to 7
    // are reset. Slot 2 is checked as the last one that must survive.
    device.DisableLights(3);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 2), Vector4f(1, 1, 1, 1));
    for (int i = 3; i < 8; ++i)
    {
        EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + i), Vector4f(0, 0, 0, 0)) << i;
        EXPECT_EQ(values.GetVectorParam(kShaderVecLightPosition0 + i), Vector4f(0, 0, 1, 0)) << i;
    }
}

namespace
{
// The device calls plain functions that carry no data of their own, so a test steers their answers
// through these globals.
bool gContextValid = true;
bool gContextRecovers = true;
bool gContextLostResources = false;
int gTexturesReloaded = 0;
bool ContextValid()
{
    return gContextValid;
}
// Reports two separate things: the return value says whether the context came back, and
// needsReload says whether its resources were lost on the way.
bool ContextRecovers(bool* needsReload)
{
    *needsReload = gContextLostResources;
    return gContextRecovers;
}
void CountTextureReload()
{
    ++gTexturesReloaded;
}
}  // namespace

TEST_F(DeviceGLES, AnInvalidContextIsHandledThroughTheShellsRecovery)
{
    GfxDevice& device = *fixture.device;
    ContextFunctionsGLES functions;
    functions.isValid = &ContextValid;
    functions.handleInvalidState = &ContextRecovers;
    SetContextFunctionsGLES(functions);
    GfxResourceReloaders reloaders;
    reloaders.reloadAllTextures = &CountTextureReload;
    SetGfxResourceReloaders(reloaders);
    // Three outcomes: not recovered, recovered with its resources, and recovered without them.
    // Textures are reloaded only in the last case, and then once.
    const struct
    {
        bool recovers;
        bool lostResources;
        bool handled;
        int reloads;
    } cases[] = {{false, false, false, 0}, {true, false, true, 0}, {true, true, true, 1}};
    gContextValid = false;
    for (const auto& c : cases)
    {
        gContextRecovers = c.recovers;
        gContextLostResources = c.lostResources;
        gTexturesReloaded = 0;
        // A marker that the device's own start-up value cannot be mistaken for. After
        // HandleInvalidState, x reads 1 if the state was started over and 0 if it was left alone.
        device.GetBuiltinParamValues().SetVectorParam(kShaderVecFFColor, Vector4f(0, 0, 0, 0));
        EXPECT_FALSE(device.IsValidState());
        EXPECT_EQ(device.HandleInvalidState(), c.handled);
        EXPECT_EQ(gTexturesReloaded, c.reloads);
        // A handled loss starts the state over (the fixed-function colour is white again).
        EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecFFColor).x, c.handled ? 1.0f : 0.0f);
    }
    gContextValid = true;
    EXPECT_TRUE(device.IsValidState());
    // These are set through free functions and not on the device, so they would outlast this test.
    // Empty ones are put back.
    SetGfxResourceReloaders(GfxResourceReloaders());
    SetContextFunctionsGLES(ContextFunctionsGLES());
}

TEST_F(DeviceGLES, NamesBecomeDebugLabelsWhenTheDriverTakesThem)
{
    GfxDevice& device = *fixture.device;
    const TextureID texture = GfxDevice::CreateTextureID();
    device.SetTextureParams(texture, kTexDim2D, 1, 1, 1, false, 0);
    device.SetTextureName(texture, "atlas");
    VertexBuffer* vertices = device.CreateVertexBuffer();
    const uint8_t bytes[16] = {};
    device.UpdateVertexBuffer(vertices, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(bytes), bytes, 0);
    device.SetVertexBufferName(vertices, "quad");
    if (gGraphicsCaps.gles.hasDebugLabels && gExtFuncGLES.glGetObjectLabelEXT != nullptr)
    {
        char label[16] = {};
        GLsizei length = 0;
        // The label sits on the driver's own texture name, which differs from the engine's
        // TextureID, so the ID has to be translated before the driver is asked.
        const GLuint name = TextureIdMap::QueryNativeTexture(texture);
        gExtFuncGLES.glGetObjectLabelEXT(GL_TEXTURE, name, sizeof(label), &length, label);
        EXPECT_STREQ(label, "atlas");
    }
    else
    {
        std::printf("no debug labels on this driver: only the calls' safety is checked\n");
    }
    device.DeleteVertexBuffer(vertices);
    device.DeleteTexture(texture);
}

TEST(DeviceGLESRegistry, CreatorsAreRegisteredForBothLevels)
{
    // Declared before the device so that the context outlives it; the device is created through
    // the registry here and not through DeviceFixture.
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    RegisterGfxDeviceGLESCreators();
    std::unique_ptr<GfxDevice> device(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES3x);
}

namespace
{
int gMatrixUploads = 0;
decltype(&::glUniformMatrix4fv) gRealMatrix4 = nullptr;
// Counts calls, not matrices: an upload of several matrices in one call adds one.
void GL_APIENTRY CountMatrix4(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values)
{
    ++gMatrixUploads;
    gRealMatrix4(location, count, transpose, values);
}

// A 4x4 target cleared to black and one quad over the whole viewport
// (positions in -1..1), drawn with whatever program is bound.
struct QuadDrawer
{
    GfxDevice& device;
    RenderSurfaceHandle target;
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    VertexDeclaration* declaration = nullptr;
    // Leaves its target bound with viewport and culling set, so a test can go straight on to Draw.
    // The device is held by reference, so a drawer has to be destroyed before the device.
    explicit QuadDrawer(GfxDevice& d) : device(d)
    {
        target = device.CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
        GfxRenderTargetSetup setup;
        setup.color[0] = target;
        setup.colorCount = 1;
        device.SetRenderTargets(setup);
        device.SetViewport(RectT<int>(0, 0, 4, 4));
        device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        GfxRasterState noCull;
        noCull.cullMode = kCullOff;
        device.SetRasterState(device.CreateRasterState(noCull));
        const float vertices[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        vb = device.CreateVertexBuffer();
        ib = device.CreateIndexBuffer();
        device.UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
        device.UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(indices), indices, 0);
        VertexChannelsInfo layout;
        layout.channels[kShaderChannelVertex].dimension = 3;
        declaration = device.GetVertexDeclaration(layout);
    }
    ~QuadDrawer()
    {
        device.DeleteVertexBuffer(vb);
        device.DeleteIndexBuffer(ib);
        device.DestroyRenderSurface(target);
    }
    // Does not clear first: repeated draws land on top of each other in the same target. The
    // program and matrices are whatever the device has at that moment.
    void Draw(const ChannelAssigns& channels)
    {
        VertexStreamSource stream;
        stream.buffer = vb;
        stream.stride = 12;
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        device.DrawBuffers(ib, &stream, 1, &range, 1, declaration, channels);
    }
    // Reads from the target that is bound now, not from this drawer's target as such, so no other
    // target may be bound in between.
    std::vector<int> Pixel(int x, int y)
    {
        uint8_t p[4] = {};
        device.CaptureScreenshot(x, y, 1, 1, p);
        return {p[0], p[1], p[2], p[3]};
    }
};

// A shader pass's program made by the device from its text, with the
// parameter table and channels the creation filled.
struct PassProgram
{
    GfxDevice& device;
    CreateGpuProgramOutput output;
    GpuProgram* program = nullptr;
    // The program may come out null or unsupported; tests check both before they call Bind, which
    // relies on the parameter table that creation put into the output.
    PassProgram(GfxDevice& d, const std::string& text) : device(d) { program = device.CreateGpuProgram(text, output); }
    ~PassProgram()
    {
        if (program != nullptr)
            device.DestroyGpuProgram(program);
    }
    // Binds it with the values the table prepares from the test's properties.
    void Bind()
    {
        GpuProgramParameters& params = *output.params;
        // A buffer for this one call, freed when Bind returns. Later changes to the properties
        // therefore have no effect until Bind is called again.
        std::vector<uint8_t> values(params.GetValuesSize());
        params.PrepareValues(nullptr, nullptr, values.data());
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* tables[kShaderTypeCount] = {};
        const uint8_t* streams[kShaderTypeCount] = {};
        // One linked GLSL program holds both stages, so the vertex and fragment slots share the
        // program, table and values. The slots of the other shader types stay null.
        programs[kShaderVertex] = programs[kShaderFragment] = program;
        tables[kShaderVertex] = tables[kShaderFragment] = &params;
        streams[kShaderVertex] = streams[kShaderFragment] = values.data();
        static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, tables, streams);
    }
};

// Positions through the per-draw matrices; the colour a material property
// (ES 2) or a block member (ES 3).
const char* const kPassES2 =
    "!!GLES#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "uniform mat4 glstate_matrix_modelview0;\n"
    "uniform mat4 _Object2World;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "    gl_PointSize = 1.0 + glstate_matrix_modelview0[3][3] + _Object2World[3][3]; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Color;\n"
    "void main() { gl_FragColor = _Color; }\n"
    "#endif\n";
// _Pad takes the first 16 bytes of the std140 block, which puts _Color at byte 16. An upload that
// ignored member offsets would put the colour into _Pad and draw the wrong one.
const char* const kPassES3 =
    "!!GLES3#ifdef VERTEX\n"
    "#version 300 es\n"
    "in vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#version 300 es\n"
    "layout(std140) uniform Material { lowp vec4 _Pad; lowp vec4 _Color; };\n"
    "out lowp vec4 color;\n"
    "void main() { color = _Color + 0.0 * _Pad; }\n"
    "#endif\n";

// The projection halves x and y: the quad covers the middle 2x2 pixels.
void SetHalvingProjection(GfxDevice& device)
{
    // A corner at -1 moves to -0.5 and lands at (-0.5 + 1) / 2 * 4 = 1; the one at 1 lands at 3.
    // Pixels 1 and 2 on each axis are covered. If the matrix were not applied, the quad would fill
    // the target and the corner checks would fail.
    Matrix4x4f projection;
    projection.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}

// Two middle pixels and two opposite corners are enough to tell a halved quad from a full one or a
// missing one.
void ExpectMiddleDrawn(QuadDrawer& quad, const std::vector<int>& color)
{
    EXPECT_EQ(quad.Pixel(1, 1), color);
    EXPECT_EQ(quad.Pixel(2, 2), color);
    EXPECT_EQ(quad.Pixel(0, 0), (std::vector<int> {0, 0, 0, 255}));
    EXPECT_EQ(quad.Pixel(3, 3), (std::vector<int> {0, 0, 0, 255}));
}
}  // namespace

TEST(DeviceGLES2, BoundPassProgramDrawsWithItsValuesAndMatrices)
{
    DeviceFixture fixture {2};
    ASSERT_MESA_CONTEXT(fixture.mesa);
    ASSERT_NE(fixture.device, nullptr);
    TestShaderProperties properties;
    properties.Set("_Color", Vector4f(1.0f, 0.2f, 0.0f, 1.0f));
    GfxDevice& device = *fixture.device;
    PassProgram pass(device, kPassES2);
    ASSERT_NE(pass.program, nullptr);
    ASSERT_TRUE(pass.program->IsSupported());
    ASSERT_NE(pass.output.channelAssigns, nullptr);
    QuadDrawer quad(device);
    SetHalvingProjection(device);
    // The drawer's setup and the matrices come before the bind here; the projection still has to
    // reach the program, because the matrices are uploaded at the draw.
    pass.Bind();
    EXPECT_TRUE(device.IsShaderActive(kShaderFragment));
    quad.Draw(*pass.output.channelAssigns);
    ExpectMiddleDrawn(quad, {255, 51, 0, 255});
}

TEST_F(DeviceGLES, BoundPassProgramReadsItsBlockFromAUniformBuffer)
{
    TestShaderProperties properties;
    properties.Set("_Color", Vector4f(1.0f, 0.2f, 0.0f, 1.0f));
    GfxDevice& device = *fixture.device;
    PassProgram pass(device, kPassES3);
    ASSERT_NE(pass.program, nullptr);
    ASSERT_TRUE(pass.program->IsSupported());
    // The Material block must turn up as exactly one constant buffer; otherwise the colour would
    // not travel through a uniform buffer and the test would miss its subject.
    ASSERT_EQ(pass.output.params->GetConstantBuffers().size(), 1u);
    QuadDrawer quad(device);
    SetHalvingProjection(device);
    pass.Bind();
    quad.Draw(*pass.output.channelAssigns);
    ExpectMiddleDrawn(quad, {255, 51, 0, 255});
}

TEST(DeviceGLES2, InstanceMatricesUploadWhenTheirTransformChanged)
{
    DeviceFixture fixture {2};
    ASSERT_MESA_CONTEXT(fixture.mesa);
    ASSERT_NE(fixture.device, nullptr);
    TestShaderProperties properties;
    GfxDevice& device = *fixture.device;
    PassProgram first(device, kPassES2);
    // The extra newline makes the text differ while the GLSL stays the same, so the second program
    // has the same inputs and the first one's channels fit both.
    PassProgram second(device, kPassES2 + std::string("\n"));
    ASSERT_TRUE(first.program != nullptr && second.program != nullptr);
    QuadDrawer quad(device);
    SetHalvingProjection(device);
    first.Bind();
    gRealMatrix4 = gCoreFuncGLES.glUniformMatrix4fv;
    gCoreFuncGLES.glUniformMatrix4fv = &CountMatrix4;
    struct Step
    {
        const char* what;
        int uploads;
    };
    std::vector<Step> steps;
    auto draw = [&](const char* what) {
        // Zeroed right before each draw, so uploads made while binding or setting matrices are
        // left out and a step shows what the draw itself sent.
        gMatrixUploads = 0;
        quad.Draw(*first.output.channelAssigns);
        steps.push_back({what, gMatrixUploads});
    };
    // The view is set again to the same identity, and that counts as a change: what matters is the
    // call, not whether the values differ.
    device.SetViewMatrix(Matrix4x4f::identity);
    draw("after the view: all three");
    draw("unchanged: the projection-bound one only");
    device.SetWorldMatrix(Matrix4x4f::identity);
    draw("after the world: all three");
    second.Bind();
    draw("another program: all three");
    // Put back before the assertions, so that a failing one cannot leave the counter in the table
    // for the next test.
    gCoreFuncGLES.glUniformMatrix4fv = gRealMatrix4;
    // The ES 2 pass uses three matrices; two of them only feed gl_PointSize, which keeps the GLSL
    // compiler from dropping them as unused. An unchanged draw sends just the combined one. A new
    // program needs all three again, since uniform values belong to the program.
    const int expected[] = {3, 1, 3, 3};
    ASSERT_EQ(steps.size(), 4u);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].uploads, expected[i]) << steps[i].what;
    // _Color was never set in this test, so the quad is drawn with zeros. Its alpha of 0 sets it
    // apart from the cleared background, whose alpha is 255.
    ExpectMiddleDrawn(quad, {0, 0, 0, 0});
}

TEST_F(DeviceGLES, PassesWithoutAGlslProgramUnbind)
{
    TestShaderProperties properties;
    GfxDevice& device = *fixture.device;
    // On the heap so that the test can destroy the program while it is bound and look at the
    // device afterwards.
    auto* pass = new PassProgram(device, kPassES3);
    ASSERT_NE(pass->program, nullptr);
    pass->Bind();
    EXPECT_TRUE(device.IsShaderActive(kShaderVertex));
    EXPECT_NE(g_DeviceStateGLES->program, 0u);
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noValues[kShaderTypeCount] = {};
    // All slots null means no program: both the device's view of the active shaders and the GL
    // program name in its state must go back to nothing.
    static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(none, noParams, noValues);
    EXPECT_FALSE(device.IsShaderActive(kShaderVertex));
    EXPECT_EQ(g_DeviceStateGLES->program, 0u);
    // Destroying the bound program unbinds it first.
    pass->Bind();
    delete pass;
    EXPECT_FALSE(device.IsShaderActive(kShaderVertex));
    EXPECT_EQ(fixture.gles().GetCurrentProgram(), nullptr);
}

namespace
{
// Frame 1 leaves a framebuffer object's target white; frame 2 binds it with
// its contents not needed and draws the left half only. With clear-on-load
// the first draw clears instead of loading: the right half reads black.
void ExpectClearOnLoad(int version)
{
    DeviceFixture fixture {version};
    ASSERT_MESA_CONTEXT(fixture.mesa);
    ASSERT_NE(fixture.device, nullptr);
    gGraphicsCaps.gles.hasClearOnLoad = true;
    GfxDevice& device = *fixture.device;
    device.SetFFColor(ColorRGBAf(1.0f, 0.2f, 0.0f, 1.0f));
    RenderSurfaceHandle target =
        device.CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
    GfxRenderTargetSetup setup;
    setup.color[0] = target;
    setup.colorCount = 1;

    device.BeginFrame();
    device.SetRenderTargets(setup);
    device.SetViewport(RectT<int>(0, 0, 4, 4));
    device.Clear(kGfxClearColor, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
    device.EndFrame();
    uint8_t white[4] = {};
    // Confirms that white really is in the target after frame 1. Without this, black in frame 2
    // could be mere leftovers.
    device.CaptureScreenshot(3, 3, 1, 1, white);
    EXPECT_EQ((std::vector<int> {white[0], white[1], white[2], white[3]}), (std::vector<int> {255, 255, 255, 255}));

    device.BeginFrame();
    // Frame 2 makes no Clear call on purpose: black on the right can then only come from the load
    // action. The action is set both in the setup and on the surface.
    setup.colorLoadAction[0] = 2;
    target->loadAction = 2;
    device.SetRenderTargets(setup);
    device.SetViewport(RectT<int>(0, 0, 4, 4));
    GfxRasterState noCull;
    noCull.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(noCull));
    const float vertices[] = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, 1, 0};
    VertexBuffer* vb = device.CreateVertexBuffer();
    device.UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex].dimension = 3;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    VertexStreamSource stream;
    stream.buffer = vb;
    stream.stride = 12;
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangleStrip;
    range.vertexCount = 4;
    // The vertices run around the quad, but a strip needs them in zigzag. The order 0, 1, 3, 2
    // gives the triangles 0-1-3 and 1-3-2, which fill the quad; 0, 1, 2, 3 would give two that
    // overlap and leave a gap on the left.
    const uint16_t order[] = {0, 1, 3, 2};
    IndexBuffer* ib = device.CreateIndexBuffer();
    device.UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(order), order, 0);
    range.indexCount = 4;
    device.DrawBuffers(ib, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), channels);
    std::vector<uint8_t> pixels(64);
    // Captured before EndFrame, so the pixels are read while the frame that asked for the clear is
    // still open.
    device.CaptureScreenshot(0, 0, 4, 4, pixels.data());
    device.EndFrame();
    ExpectLeftHalfDrawn(pixels);
    device.DeleteVertexBuffer(vb);
    device.DeleteIndexBuffer(ib);
    device.DestroyRenderSurface(target);
}
}  // namespace

TEST(DeviceGLES2, ClearOnLoadClearsWhatTheFrameDoesNotDraw)
{
    ExpectClearOnLoad(2);
}

TEST(DeviceGLES3, ClearOnLoadClearsWhatTheFrameDoesNotDraw)
{
    ExpectClearOnLoad(3);
}
