/*
 * Drives the Metal device through draws against a substitute GPU and checks what reaches it: the
 * commands in the log, the state left on the current encoder, the cached pipelines and the frame
 * statistics. Most tests use the fixture, bind a program pair, change some device state and draw a
 * helper triangle, then read the result back. The checks come after the draw because they look at
 * what it left bound. The two creation tests work without the fixture, as creating the device is
 * what they examine. The caps, the current encoder, the captured log and the shell functions are
 * shared by the whole process.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"

using metaltest::CountLines;

namespace
{
// Gives each test a new device with its frame already begun. Tests can therefore expect absolute
// numbers, such as a pipeline cache of 2 after two different draws, with nothing left over from
// the test before.
struct DeviceMetal : ::testing::Test
{
    metaltest::MetalDevice device;
    metaltest::ProgramPair programs;
    void SetUp() override { device.BeginFrame(); }
};
}  // namespace

TEST(DeviceMetalCreation, FillsTheCapsAndReportsTheScreen)
{
    // The log is cleared before the device is built, because the messages looked for below are
    // written during its creation.
    testlog::Clear();
    metaltest::MetalDevice device;
    ASSERT_NE(device.device, nullptr);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererMetal);
    EXPECT_EQ(gGraphicsCaps.shaderCaps, 30);
    EXPECT_EQ(gGraphicsCaps.maxTextureSize, 4096);
    EXPECT_FALSE(gGraphicsCaps.supportsTextureFormat[9]);
    EXPECT_TRUE(gGraphicsCaps.supportsTextureFormat[33]);
    EXPECT_STREQ(gGraphicsCaps.rendererString.c_str(), "Substitute GPU");
    EXPECT_TRUE(gGraphicsCaps.hasMultiSample);
    EXPECT_FALSE(gGraphicsCaps.hasMultiSampleRenderToTexture);
    EXPECT_TRUE(testlog::Contains("Initializing Metal device caps"));
    EXPECT_TRUE(testlog::Contains("Init: screen size 4x4"));
    EXPECT_EQ(device->GetMaxBufferedFrames(), -1);
    EXPECT_EQ(device->GetNativeGfxDevice(), static_cast<void*>(metaltest::Substitute().get()));
    EXPECT_FALSE(device->IsPositionRequiredForTexGen());
    EXPECT_FALSE(device->IsNormalRequiredForTexGen(0));
}

// Only the screen callback is set, so the shell has no device to offer. Creation then returns
// null, yet the screen size has already been asked for and logged.
TEST(DeviceMetalCreation, NoDeviceFromTheShellGivesNone)
{
    metal::ShellFunctions shell;
    shell.initMainScreen = [](int* w, int* h) { *w = 10, *h = 20; };
    metal::SetShellFunctions(shell);
    SetLogEntryHandler(&testlog::Record<false>);
    testlog::Clear();
    EXPECT_EQ(CreateMetalGfxDevice(), nullptr);
    EXPECT_TRUE(testlog::Contains("Init: screen size 10x20"));
    // The log handler and the shell functions are global, so both are put back for the tests that
    // follow.
    SetLogEntryHandler(nullptr);
    metal::SetShellFunctions(metal::ShellFunctions());
}

// Compares what the calls return rather than the contents: equal descriptions must yield the same
// record, and a change of one field, here dstBlend, a different one.
TEST_F(DeviceMetal, EqualStateDescriptionsShareOneRecord)
{
    GfxBlendState blend;
    blend.srcBlend = 5;
    EXPECT_EQ(device->CreateBlendState(blend), device->CreateBlendState(blend));
    GfxBlendState other = blend;
    other.dstBlend = 10;
    EXPECT_NE(device->CreateBlendState(blend), device->CreateBlendState(other));
    GfxDepthState depth;
    EXPECT_EQ(device->CreateDepthState(depth), device->CreateDepthState(depth));
}

// The two depth states differ in depthWrite alone, so a second cache entry shows that this field
// is part of what tells pipelines apart.
TEST_F(DeviceMetal, DepthWriteAloneMakesAnotherPipeline)
{
    programs.Bind(*device);
    metaltest::Triangle triangle(*device);
    GfxDepthState depth;
    device->SetDepthState(device->CreateDepthState(depth));
    triangle.Draw();
    depth.depthWrite = 0;
    device->SetDepthState(device->CreateDepthState(depth));
    triangle.Draw();
    EXPECT_EQ(device->PipelineCacheSize(), 2u);
    EXPECT_EQ(CountLines(device.Log(), "drawIndexedPrimitives"), 2);
    // The same state again reuses the cached pipeline and sends nothing new.
    triangle.Draw();
    EXPECT_EQ(device->PipelineCacheSize(), 2u);
    EXPECT_EQ(CountLines(device.Log(), "setRenderPipelineState"), 2);
}

// Factors 1 and 0 with the full mask 15 leave blending off, while the same factors with mask 7
// turn it on. So a partial write mask is enough by itself to enable blending.
TEST_F(DeviceMetal, BlendingFollowsTheStateAndItsWriteMask)
{
    struct Case
    {
        uint8_t src, dst;
        uint32_t mask;
        bool blending;
    };
    const Case cases[] = {{1, 0, 15, false}, {1, 0, 7, true}, {5, 10, 15, true}};
    metaltest::Triangle triangle(*device);
    programs.Bind(*device);
    for (const Case& c : cases)
    {
        GfxBlendState blend;
        blend.srcBlend = c.src;
        blend.dstBlend = c.dst;
        blend.renderTargetWriteMask = c.mask;
        device->SetBlendState(device->CreateBlendState(blend), 0.0f);
        triangle.Draw();
        mtl::RenderPipelineState* pipeline = metal::g_CurrentEncoder->CurrentPipeline();
        ASSERT_NE(pipeline, nullptr);
        const auto& a = pipeline->descriptor.colorAttachments[0];
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->blendingEnabled, c.blending) << int(c.src) << " " << c.mask;
        if (c.blending)
        {
            // The attachment's mask is compared only where blending is on; the first case makes no
            // demand on it.
            EXPECT_EQ(a->writeMask, c.mask);
        }
        if (c.src == 5)
        {
            // The engine's factors 5 and 10 must arrive as 4 and 5 in Metal's own numbering.
            EXPECT_EQ(a->sourceRGBBlendFactor, 4u);
            EXPECT_EQ(a->destinationRGBBlendFactor, 5u);
        }
    }
}

TEST_F(DeviceMetal, AnInputTheMeshLacksReadsTheDefaultAttributes)
{
    programs.Bind(*device);
    metaltest::Triangle triangle(*device);
    // A copy is changed, so the triangle keeps its own channels. The added binding feeds attribute
    // 1 from the colour channel, which the mesh does not supply.
    ChannelAssigns channels = triangle.channels;
    channels.Bind(kShaderChannelColor, VertexComponent(kVertexCompAttrib0 + 1));
    triangle.Draw(&channels);
    mtl::RenderCommandEncoder& encoder = *metal::g_CurrentEncoder;
    EXPECT_EQ(encoder.VertexBufferAt(5), device->GetDefaultAttributeBuffer());
    float ones[4];
    // The first 16 bytes make up one four-float attribute, of which only the last component is
    // checked.
    std::memcpy(ones, device->GetDefaultAttributeBuffer()->Contents(), 16);
    EXPECT_EQ(ones[3], 1.0f);
    const auto& vd = encoder.CurrentPipeline()->descriptor.vertexDescriptor;
    ASSERT_NE(vd->attributes[1], nullptr);
    EXPECT_EQ(vd->attributes[1]->bufferIndex, 5u);
    EXPECT_EQ(vd->attributes[1]->format, 31u);  // Float4
    ASSERT_NE(vd->layouts[5], nullptr);
    EXPECT_EQ(vd->layouts[5]->stride, 16u);
    // With the constant step function Metal does not advance through the buffer, so all vertices
    // read the same 16 bytes and the buffer need not match the mesh in length.
    EXPECT_EQ(vd->layouts[5]->stepFunction, uint32_t(mtl::kVertexStepFunctionConstant));
}

// The failure itself takes a place in the cache: two draws leave one entry and one copy of each
// message, and no pipeline is created for either.
TEST_F(DeviceMetal, AFailedPipelineIsNotRetriedAndNeverDraws)
{
    programs.Bind(*device);
    metaltest::Triangle triangle(*device);
    // A one-component half position has no Metal vertex format.
    VertexChannelsInfo layout {};
    layout.channels[kShaderChannelVertex].dimension = 1;
    layout.channels[kShaderChannelVertex].format = kChannelFormatFloat16;
    triangle.declaration = device->GetVertexDeclaration(layout);
    testlog::Clear();
    // Taken just before the draws, so pipelines the substitute made earlier do not affect the
    // comparison.
    const int created = metaltest::Substitute()->PipelinesCreated();
    triangle.Draw();
    triangle.Draw();
    EXPECT_EQ(device->PipelineCacheSize(), 1u);
    EXPECT_EQ(metaltest::Substitute()->PipelinesCreated(), created);
    EXPECT_EQ(testlog::Count("Metal: Error creating pipeline state"), 1);
    EXPECT_EQ(testlog::Count("could not be created are dropped"), 1);
    EXPECT_EQ(CountLines(device.Log(), "drawIndexedPrimitives"), 0);
    // A draw dropped for want of a pipeline is not counted at all, unlike a range with an unknown
    // topology, which still counts as a call.
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 0);
}

// The front face is set to less and the back to greater, so the front function found on the
// encoder tells whether the faces were swapped: 1 is less, and 4 under inversion is the back's
// greater.
TEST_F(DeviceMetal, OldSystemsSwapTheStencilFacesUnderInvertedProjection)
{
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.stencilFuncFront = kFuncLess;
    stencil.stencilFuncBack = kFuncGreater;
    device->SetStencilState(device->CreateStencilState(stencil), 1);
    device->SetDepthState(device->CreateDepthState(GfxDepthState()));
    programs.Bind(*device);
    metaltest::Triangle triangle(*device);
    struct Case
    {
        bool ios81;
        bool invert;
        uint32_t front;
    };
    // The shell's answer is fixed for a process, so one device sees one answer.
    for (const Case& c : {Case {false, false, 1u}, Case {false, true, 4u}})
    {
        metaltest::Ios81() = c.ios81;
        device->SetInvertProjectionMatrix(c.invert);
        // Keeps the second case from leaning on what the first one left bound.
        device->InvalidateState();
        triangle.Draw();
        mtl::DepthStencilState* state = metal::g_CurrentEncoder->CurrentDepthStencil();
        ASSERT_NE(state, nullptr);
        ASSERT_NE(state->descriptor.frontFaceStencil, nullptr);
        EXPECT_EQ(state->descriptor.frontFaceStencil->stencilCompareFunction, c.front)
            << c.ios81 << " " << c.invert;
    }
}

// The expected primitives follow from the index count: 6 / 3 = 2 for topology 0, 5 - 2 = 3 for 1,
// 8 / 4 * 2 = 4 for 2, 6 / 2 = 3 for 3, 4 - 1 = 3 for 4, and one per index for 5. Topology 9 is
// not drawable and gives no primitives and no draw command.
TEST_F(DeviceMetal, PrimitiveCountsByTopology)
{
    programs.Bind(*device);
    metaltest::Triangle triangle(*device);
    struct Case
    {
        int topology;
        uint32_t count;
        int primitives;
        int draws;
    };
    const Case cases[] = {{0, 6, 2, 1}, {1, 5, 3, 1}, {2, 8, 4, 1}, {3, 6, 3, 1}, {4, 4, 3, 1}, {5, 7, 7, 1},
                          {9, 6, 0, 0}};
    for (const Case& c : cases)
    {
        // The statistics start again at zero for each case, whereas the log keeps growing, which
        // is why draw commands are counted as a difference.
        device->ResetFrameStats();
        const int before = CountLines(device.Log(), "drawIndexedPrimitives");
        DrawBuffersRange range;
        range.topology = GfxPrimitiveType(c.topology);
        range.indexCount = c.count;
        range.vertexCount = c.count;
        triangle.Draw(nullptr, &range);
        EXPECT_EQ(device->GetFrameStats().GetDrawStats().triangles, c.primitives) << c.topology;
        EXPECT_EQ(CountLines(device.Log(), "drawIndexedPrimitives") - before, c.draws) << c.topology;
        // Every range counts as a draw call and the first as a batch, drawn or not.
        EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 1) << c.topology;
        EXPECT_EQ(device->GetFrameStats().GetDrawStats().batches, 1) << c.topology;
    }
}

TEST_F(DeviceMetal, FrontFaceAndCullFollowTheRasterState)
{
    programs.Bind(*device);
    metaltest::Triangle triangle(*device);
    GfxRasterState raster;
    raster.cullMode = kCullBack;
    raster.depthBias = 2;
    device->SetRasterState(device->CreateRasterState(raster));
    // The global bias is added to that of the raster state: 2 + 1.0 gives the 3.0 expected below,
    // and the slope bias of 0.5 comes from here.
    device->SetGlobalDepthBias(1.0f, 0.5f);
    triangle.Draw();
    const auto& log = device.Log();
    EXPECT_EQ(CountLines(log, "setCullMode 2"), 1);
    EXPECT_EQ(CountLines(log, "setFrontFacingWinding 0"), 1);
    EXPECT_EQ(CountLines(log, "setDepthBias 3.000000 0.500000"), 1);
    // Nothing but the projection changes before the second draw, so the new winding is due to the
    // inversion alone.
    device->SetInvertProjectionMatrix(true);
    triangle.Draw();
    EXPECT_EQ(CountLines(device.Log(), "setFrontFacingWinding 1"), 1);
}

// A draw that changes nothing shares the block and bindings of the draw
// before; after any change in between, the second draw reads what is in
// force: the model-view-projection product and the material colour.
TEST_F(DeviceMetal, EachDrawReadsTheConstantsInForce)
{
    // Holds the colour the fragment stage is expected to read. A case that changes the material
    // colour must update it too, or the comparison at the end of the loop fails.
    float color[4] = {1, 0, 0, 1};
    programs.Bind(*device, color);
    metaltest::Triangle triangle(*device);
    Matrix4x4f world = Matrix4x4f::identity;
    world.Get(0, 3) = 2.0f;
    Matrix4x4f view = Matrix4x4f::identity;
    view.Get(1, 3) = -3.0f;
    view.Get(0, 1) = 0.5f;
    Matrix4x4f projection = Matrix4x4f::identity;
    projection.Get(0, 0) = 1.5f;
    projection.Get(3, 2) = -1.0f;
    const float green[4] = {0, 1, 0, 1};
    struct Case
    {
        const char* change;
        std::function<void()> apply;
        // True demands that the second draw sends no new vertex buffer binding. False demands
        // nothing about bindings; only the constants are compared.
        bool sharesTheBlock;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"world", [&] { device->SetWorldMatrix(world); }, false},
        {"view", [&] { device->SetViewMatrix(view); }, false},
        {"projection", [&] { device->SetProjectionMatrix(projection); }, false},
        {"inverted projection", [&] { device->SetInvertProjectionMatrix(true); }, false},
        {"material colour",
         [&]
         {
             MaterialPropertyBlock block;
             block.AddProperty(Vendra::FastPropertyName("_Color"), green, 1, 4, 1);
             device->SetMaterialProperties(block);
             std::memcpy(color, green, sizeof(color));
         },
         false},
        {"programs bound again", [&] { programs.Bind(*device, color); }, false},
        {"a new pass on the same target", [] { metal::SetRenderTarget(FramebufferAttachmentsMetal(metal::g_LudraFBO)); },
         false},
    };
    // Changes pile up from case to case: the world matrix set in the second is still in force in
    // the last. The order of the table therefore matters.
    for (const Case& c : cases)
    {
        // This first draw settles any pending state, so bindings sent after the count below come
        // from the change under test.
        triangle.Draw();
        const int bindings = CountLines(device.Log(), "setVertexBuffer");
        c.apply();
        triangle.Draw();
        // Fetched again for each case, since starting a new pass can replace the encoder.
        const mtl::RenderCommandEncoder* encoder = metal::g_CurrentEncoder.get();
        ASSERT_NE(encoder, nullptr) << c.change;
        ASSERT_NE(encoder->VertexBufferAt(0), nullptr) << c.change;
        ASSERT_NE(encoder->FragmentBufferAt(0), nullptr) << c.change;
        if (c.sharesTheBlock)
        {
            EXPECT_EQ(CountLines(device.Log(), "setVertexBuffer"), bindings) << c.change;
        }
        Matrix4x4f read;
        // The block may begin anywhere in the buffer, so the bound offset has to be added. The
        // product takes the first 64 bytes, sixteen floats.
        std::memcpy(read.GetPtr(), encoder->VertexBufferAt(0)->Contents() + encoder->VertexOffsetAt(0), 64);
        Matrix4x4f worldView = device->GetViewMatrix();
        worldView *= device->GetWorldMatrix();
        // The device's own projection is used, not the matrix the test passed in, so that the
        // inverted case is compared with what the device really applies.
        Matrix4x4f expected = device->GetDeviceProjectionMatrix();
        expected *= worldView;
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(read.GetPtr()[i], expected.GetPtr()[i]) << c.change << " element " << i;
        float readColor[4];
        std::memcpy(readColor, encoder->FragmentBufferAt(0)->Contents() + encoder->FragmentOffsetAt(0), 16);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(readColor[i], color[i]) << c.change << " channel " << i;
    }
}
