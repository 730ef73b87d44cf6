/*
 * Checks the fixed-function emulation from both ends: that records turn into linked programs, and
 * that draws made through a device give the expected pixels. StateTable lists the records that
 * ExpectEveryStateLinks requests from the program cache, once per GLES version, while other tests
 * cover shader sharing, remembered failures, fog parameters and the step from device state to
 * record. The two drawing helpers render a quad into a 4x4 target and read it back. Tests that use
 * GL make a Mesa context first, and those that request programs directly clear the process-wide
 * caches before that context goes.
 */
#include "Runtime/GfxDevice/opengles/FixedFunctionGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorGLES.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslProgramGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// Packs a two-argument combiner into the word a record stores: scale from bit 24, operand0 from
// 18, source0 from 16, op from 8, operand1 from 2 and source1 in the lowest two bits. Combine(4,
// 0, 2, 1, 3, 4) gives 0x0408040D. Nothing is masked, so an argument too large for its field would
// spill into its neighbour.
uint32_t Combine(int op, int source0, int operand0, int source1, int operand1, int scale)
{
    return uint32_t(scale) << 24 | uint32_t(operand0) << 18 | uint32_t(source0) << 16 | uint32_t(op) << 8 |
           uint32_t(operand1) << 2 | uint32_t(source1);
}
// Packs the three-source form, which bit 15 marks. Only the upper bit of operand2 is kept, so
// operands 0 and 1 pack alike, as do 2 and 3. Lerp(1, 0, 2, 1) gives 0x01018200, with the scale
// fixed at 1.
uint32_t Lerp(int source0, int source1, int source2, int operand2)
{
    return 1u << 24 | uint32_t(source0) << 16 | 0x8000u | uint32_t(operand2 >> 1) << 11 | uint32_t(source2) << 8 |
           uint32_t(source1);
}

// The base that the records here are built from: no stages, lights, fog or alpha test, and a
// constant colour.
ffp::State Blank()
{
    ffp::State s;
    // Unused slots stay all ones, which is also how ComputeFFPState leaves them: its test expects
    // light kinds of 0xFFFFFF21 for two lights. The fill also covers any padding between the
    // fields.
    std::memset(&s, 0xFF, sizeof(s));
    s.cubeStages = 0;
    s.stageCount = 0;
    s.lightCount = 0;
    s.fogMode = 0;
    s.alphaFunc = 0;
    s.flags = ffp::kFfpConstantColor;
    return s;
}

// About fifty records over stage counts, cube stages, combiner forms, fog
// modes, alpha functions, light counts and kinds, specular, colour material
// and constant colour.
std::vector<ffp::State> StateTable()
{
    // The loops below push 10, 4, 8, 9, 10, 3, 3 and 2 records, 49 in all. Some are equal, such as
    // the two with zero stages, so the number of programs built is smaller than the size of the
    // table.
    std::vector<ffp::State> table;
    const uint32_t combiners[] = {Combine(0, 1, 0, 0, 0, 1), Combine(1, 1, 0, 0, 0, 2), Combine(2, 2, 0, 3, 1, 1),
                                  Combine(4, 0, 2, 1, 3, 4), Lerp(1, 0, 2, 1)};
    for (int stages = 0; stages <= 4; ++stages)
        for (int cube : {0, 5})
        {
            ffp::State s = Blank();
            s.stageCount = uint8_t(stages);
            // Cube bits are cut to the stages in use: 5 becomes 1 with one or two stages and stays
            // 5 with three or four.
            s.cubeStages = uint8_t(cube & ((1 << stages) - 1));
            for (int i = 0; i < stages; ++i)
            {
                // Adding 5 changes nothing modulo 5, so the two records of a stage count differ in
                // cubeStages alone. Colour uses forms 0 to 3 and alpha forms 1 to 4, so with four
                // stages all five forms appear.
                s.colorCombiner[i] = combiners[(i + cube) % 5];
                s.alphaCombiner[i] = combiners[(i + 1) % 5];
            }
            table.push_back(s);
        }
    for (int fog = 0; fog <= 3; ++fog)
    {
        ffp::State s = Blank();
        s.fogMode = int8_t(fog);
        s.stageCount = 1;
        s.colorCombiner[0] = s.alphaCombiner[0] = combiners[1];
        table.push_back(s);
    }
    // Function 0 stands for no alpha test, so the first of these records equals Blank().
    for (int func = 0; func <= 7; ++func)
    {
        ffp::State s = Blank();
        s.alphaFunc = int8_t(func);
        table.push_back(s);
    }
    for (int kind : {0, 1, 2})
        for (int lights : {0, 1, 8})
        {
            ffp::State s = Blank();
            // The directional-only flag goes with kind 1 even when there are no lights, which
            // matches what ComputeFFPState reports for lighting without lights.
            s.flags = ffp::kFfpLighting | ffp::kFfpConstantColor | (kind == 1 ? ffp::kFfpDirectionalOnly : 0);
            s.lightCount = uint8_t(lights);
            s.lightKinds = 0;
            // One hex digit per light, light 0 lowest: kind 2 fills the word to 0x22222222. All
            // eight digits are written whatever the light count is.
            for (int i = 0; i < 8; ++i)
                s.lightKinds |= uint32_t(kind) << (4 * i);
            table.push_back(s);
        }
    const uint8_t lightingFlags[] = {
        ffp::kFfpLighting | ffp::kFfpSpecular,
        ffp::kFfpLighting | ffp::kFfpColorMaterialAmbientDiffuse,
        ffp::kFfpLighting | ffp::kFfpColorMaterialEmission | ffp::kFfpSpecular,
        ffp::kFfpLighting | ffp::kFfpSpecular | ffp::kFfpConstantColor,
        0,
    };
    for (uint8_t flags : lightingFlags)
        for (int lights : {1, 3})
        {
            ffp::State s = Blank();
            s.flags = flags;
            // An unlit record carries no lights, so the two records made from flags 0 are the same
            // one.
            s.lightCount = (flags & ffp::kFfpLighting) ? uint8_t(lights) : 0;
            s.lightKinds = 0x210u;  // spot, directional, point
            s.stageCount = 1;
            s.colorCombiner[0] = combiners[2];
            s.alphaCombiner[0] = combiners[0];
            table.push_back(s);
        }
    // Mixtures: lit and fogged stages, eight mixed lights, mesh colours.
    for (int fog = 1; fog <= 3; ++fog)
    {
        ffp::State s = Blank();
        s.flags = ffp::kFfpLighting | ffp::kFfpSpecular;
        s.lightCount = 2;
        // Light 0 has kind 0 and light 1 has kind 2.
        s.lightKinds = 0x20u;
        s.fogMode = int8_t(fog);
        s.alphaFunc = int8_t(fog + 3);
        s.stageCount = 2;
        // Bit 1 alone: the second stage samples a cube map and the first does not.
        s.cubeStages = 2;
        for (int i = 0; i < 2; ++i)
            s.colorCombiner[i] = s.alphaCombiner[i] = combiners[size_t(fog + i) % 5];
        table.push_back(s);
    }
    for (uint8_t material : {uint8_t(0), uint8_t(ffp::kFfpColorMaterialEmission),
                             uint8_t(ffp::kFfpColorMaterialAmbientDiffuse)})
    {
        ffp::State s = Blank();
        s.flags = ffp::kFfpLighting | ffp::kFfpSpecular | material;
        s.lightCount = 8;
        // Read from the lowest digit, the eight lights have kinds 1, 2, 0, 1, 2, 0, 1, 2, so each
        // kind occurs at least twice in one shader.
        s.lightKinds = 0x21021021u;
        table.push_back(s);
    }
    for (int stages : {1, 4})
    {
        ffp::State s = Blank();
        s.flags = 0;
        s.stageCount = uint8_t(stages);
        // One stage leaves no cube bits (1 & 0xA is 0), while four stages leave 0xA, the second
        // and fourth.
        s.cubeStages = 0xF & ((1 << stages) - 1) & 0xA;
        for (int i = 0; i < stages; ++i)
        {
            // Colour walks the forms downwards from 4 and alpha upwards from 0, which pairs them
            // differently from the first loop.
            s.colorCombiner[i] = combiners[size_t(4 - i)];
            s.alphaCombiner[i] = combiners[size_t(i)];
        }
        s.alphaFunc = 2;
        table.push_back(s);
    }
    return table;
}

// Requests a program for each record of the table under one GLES version. No device is needed,
// only a current context and the capabilities, which must be set first because the shader sources
// depend on the feature level.
void ExpectEveryStateLinks(int version)
{
    MesaGLES mesa {version};
    ASSERT_MESA_CONTEXT(mesa);
    version == 3 ? gGraphicsCaps.InitGLES30() : gGraphicsCaps.InitGLES20();
    const std::vector<ffp::State> table = StateTable();
    int linked = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        FfpGpuProgramGLES* program = gles::GetFixedFunctionProgram(table[i]);
        // EXPECT rather than ASSERT, so that one run reports every failing record. The streamed
        // sources are generated only when the check fails.
        EXPECT_NE(program, nullptr) << "state " << i << "\n"
                                    << ffp::gles::BuildVProgSource(table[i], gGraphicsCaps.gles.featureLevel,
                                                                   gGraphicsCaps.gles.hasUniformBuffers)
                                    << ffp::gles::BuildFShaderSource(table[i], gGraphicsCaps.gles.featureLevel);
        linked += program != nullptr ? 1 : 0;
    }
    EXPECT_EQ(linked, int(table.size()));
    // The caches outlive this function but the context does not, so the GL objects are deleted
    // while mesa still exists.
    gles::ClearFixedFunctionPrograms();
}
}  // namespace

TEST(FixedFunctionGLES2, EveryStateOfTheTableCompilesAndLinks)
{
    ExpectEveryStateLinks(2);
}

TEST(FixedFunctionGLES3, EveryStateOfTheTableCompilesAndLinks)
{
    ExpectEveryStateLinks(3);
}

// The alpha test belongs to the fragment half alone. Two records that differ only there must give
// two programs but three shaders: one shared vertex shader and two fragment shaders.
TEST(FixedFunctionGLES3, StatesDifferingInTheAlphaTestShareTheVertexShader)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    gGraphicsCaps.InitGLES30();
    ffp::State a = Blank();
    ffp::State b = a;
    b.alphaFunc = 5;
    FfpGpuProgramGLES* first = gles::GetFixedFunctionProgram(a);
    // An absolute count, so it holds only when the caches start empty; a test that left shaders
    // behind would break it.
    EXPECT_EQ(gles::GetFixedFunctionShaderCount(), 2);
    FfpGpuProgramGLES* second = gles::GetFixedFunctionProgram(b);
    EXPECT_EQ(gles::GetFixedFunctionShaderCount(), 3) << "one more fragment shader only";
    EXPECT_NE(first, second);
    // Asking again for the first record must return the same pointer and compile nothing.
    EXPECT_EQ(gles::GetFixedFunctionProgram(a), first);
    EXPECT_EQ(gles::GetFixedFunctionShaderCount(), 3);
    gles::ClearFixedFunctionPrograms();
}

// Feeds ComputeFFPState a hand-made device state and checks the record field by field. It uses no
// GL, so no context is made.
TEST(FixedFunctionGLES2, TheRecordFollowsTheDeviceState)
{
    DeviceStateGLES state;
    GfxFogParams fog;
    // A mode of -1 must come out as 0, no fog, in the record.
    fog.mode = -1;
    state.lighting = true;
    state.lightCount = 2;
    state.lightTypes[0] = 1;
    state.lightTypes[1] = 2;
    state.specular = true;
    state.colorMaterial = kColorMatAmbientAndDiffuse;
    state.combinerStages = 7;
    state.textures[1].dimension = kTexDimCUBE;
    state.textures[2].stageSetup[0] = 42;
    state.vertexColorFromMesh = true;
    const ffp::State s = gles::ComputeFFPState(state, fog, kFuncAlways);
    // Mesh colours keep the constant-colour flag out, and the second light's type 2 keeps the
    // directional-only flag out.
    EXPECT_EQ(s.flags, ffp::kFfpLighting | ffp::kFfpSpecular | ffp::kFfpColorMaterialAmbientDiffuse);
    EXPECT_EQ(s.lightCount, 2);
    // The lowest digit is light 0 with type 1, the next is light 1 with type 2, and the six unused
    // lights stay F.
    EXPECT_EQ(s.lightKinds, 0xFFFFFF21u);
    EXPECT_EQ(s.stageCount, 4) << "more than four stages read as four";
    // Only textures[1] is a cube map, so only bit 1 is set.
    EXPECT_EQ(s.cubeStages, 2);
    EXPECT_EQ(s.colorCombiner[2], 42u);
    EXPECT_EQ(s.fogMode, 0);
    EXPECT_EQ(s.alphaFunc, 0) << "always is no test";
    state.lighting = false;
    state.vertexColorFromMesh = false;
    // Both lights are now of type 1, yet the flags expected below are the constant colour alone:
    // with lighting off, the specular, colour-material and directional-only flags must all stay
    // out.
    state.lightTypes[1] = 1;
    const ffp::State off = gles::ComputeFFPState(state, fog, kFuncGreater);
    EXPECT_EQ(off.flags, ffp::kFfpConstantColor);
    EXPECT_EQ(off.lightCount, 0);
    EXPECT_EQ(off.alphaFunc, kFuncGreater);
    state.lighting = true;
    state.lightCount = 0;
    EXPECT_TRUE(gles::ComputeFFPState(state, fog, 0).flags & ffp::kFfpDirectionalOnly)
        << "lighting without lights counts as directional only";
}

namespace
{
// A 4x4 target and a quad over all of it with coordinates 0..1, drawn by the
// fixed-function emulation with one stage that replaces by a 2x2 texture.
void ExpectTextureStageDrawsItsTexels(int version)
{
    // Declared before the device so that it is destroyed after it, and the device's own cleanup
    // still has a context.
    MesaGLES mesa {version};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice());
    ASSERT_NE(device, nullptr);
    // Two rows of two RGBA texels: red and green, then blue and white. Four different colours make
    // a flipped or swapped axis show up.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureID texture = GfxDevice::CreateTextureID();
    device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
    device->UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);

    RenderSurfaceHandle target =
        device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
    GfxRenderTargetSetup setup;
    setup.color[0] = target;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->SetViewport(RectT<int>(0, 0, 4, 4));
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    GfxRasterState noCull;
    noCull.cullMode = kCullOff;
    device->SetRasterState(device->CreateRasterState(noCull));

    TextureCombinerBinding binding;
    // Operation 0 with source 1, packed as 0x01010000, is the form that shows the texture
    // unchanged.
    binding.colorCombiner = binding.alphaCombiner = Combine(0, 1, 0, 0, 0, 1);
    TextureCombinersHandle combiners = device->CreateTextureCombiners(1, &binding);
    ASSERT_NE(combiners.object, nullptr);
    TextureCombinerStageValues stage;
    stage.texture.textureID = texture;
    stage.texture.dimension = kTexDim2D;
    auto& threadable = static_cast<GfxThreadableDevice&>(*device);
    // Null programs for all shader types leave the draw to the fixed-function emulation.
    GpuProgram* none[kShaderTypeCount] = {};
    const GpuProgramParameters* noParams[kShaderTypeCount] = {};
    const uint8_t* noValues[kShaderTypeCount] = {};
    threadable.SetShadersThreadable(none, noParams, noValues);
    threadable.SetTextureCombinersThreadable(combiners, &stage);

    // Five floats a vertex, a position and then a texture coordinate, hence the offset of 12 and
    // the stride of 20 below.
    const float vertices[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    VertexBuffer* vb = device->CreateVertexBuffer();
    IndexBuffer* ib = device->CreateIndexBuffer();
    device->UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
    device->UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(indices), indices, 0);
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex].dimension = 3;
    layout.channels[kShaderChannelTexCoord0].offset = 12;
    layout.channels[kShaderChannelTexCoord0].dimension = 2;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    VertexStreamSource stream;
    stream.buffer = vb;
    stream.stride = 20;
    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    device->DrawBuffers(ib, &stream, 1, &range, 1, device->GetVertexDeclaration(layout), channels);
    std::vector<uint8_t> pixels(64);
    device->CaptureScreenshot(0, 0, 4, 4, pixels.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Each texel covers 2x2 pixels: pixel (3, 1) reads the texel at byte 4, green, and
            // pixel (1, 2) the one at byte 8, blue.
            const uint8_t* expected = &texels[size_t((y / 2) * 2 + x / 2) * 4];
            const uint8_t* got = &pixels[size_t(y * 4 + x) * 4];
            // Compared exactly, so any blending between neighbouring texels fails. The bytes are
            // widened to int so that a failure prints numbers.
            EXPECT_EQ(std::vector<int>(got, got + 4), std::vector<int>(expected, expected + 4)) << x << "," << y;
        }
    device->DeleteTextureCombiners(combiners);
    device->DeleteVertexBuffer(vb);
    device->DeleteIndexBuffer(ib);
    device->DestroyRenderSurface(target);
    device->DeleteTexture(texture);
}
}  // namespace

TEST(FixedFunctionGLES2, OneStageReplacingByATextureShowsItsTexels)
{
    ExpectTextureStageDrawsItsTexels(2);
}

TEST(FixedFunctionGLES3, OneStageReplacingByATextureShowsItsTexels)
{
    ExpectTextureStageDrawsItsTexels(3);
}

// Requests one uncompilable record twice. The shader count tells whether the second request went
// back to the compiler, since a null result alone would look the same either way.
TEST(FixedFunctionGLES2, ARecordThatFailsIsRememberedAndNotTriedAgain)
{
    MesaGLES mesa {2};
    ASSERT_MESA_CONTEXT(mesa);
    gGraphicsCaps.InitGLES20();
    // A language version no driver knows: neither half compiles.
    gGraphicsCaps.gles.featureLevel = 999;
    const ffp::State s = Blank();
    EXPECT_EQ(gles::GetFixedFunctionProgram(s), nullptr);
    // Failed compilations are counted too, so the count is above zero although no program came
    // out.
    const int compiled = gles::GetFixedFunctionShaderCount();
    EXPECT_GT(compiled, 0);
    EXPECT_EQ(gles::GetFixedFunctionProgram(s), nullptr);
    EXPECT_EQ(gles::GetFixedFunctionShaderCount(), compiled);
    // Clearing also forgets the failure; otherwise a later request for an equal record, such as
    // Blank(), would get null without a try.
    gles::ClearFixedFunctionPrograms();
}

TEST(FixedFunctionGLES2, LinearFogWithoutARangeGivesNoFactorOrAddend)
{
    MesaGLES mesa {2};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(CreateGLES20GfxDevice());
    ASSERT_NE(device, nullptr);
    struct Case
    {
        float start, end;
        Vector4f expected;
    };
    // The first two values follow the density alone, 0.6005612 and 0.7213475 in both cases. The
    // last two are -1 / (end - start) and end / (end - start): 0 to 10 gives -0.1 and 1, so a
    // distance of 10 comes to 0. Equal ends would divide by zero and must give 0 and 0 instead.
    const Case cases[] = {
        {5.0f, 5.0f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.4426950f, 0.0f, 0.0f)},
        {0.0f, 10.0f, Vector4f(0.5f * 1.2011224f, 0.5f * 1.4426950f, -0.1f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        GfxFogParams fog;
        fog.mode = 1;
        fog.start = c.start;
        fog.end = c.end;
        fog.density = 0.5f;
        device->EnableFFFog(fog);
        // The parameter is read only after this call; no draw is issued.
        device->BeforeDrawCall(false);
        const Vector4f& params = device->GetBuiltinParamValues().GetVectorParam(kShaderVecFFFogParams);
        EXPECT_FLOAT_EQ(params.x, c.expected.x);
        EXPECT_FLOAT_EQ(params.y, c.expected.y);
        EXPECT_FLOAT_EQ(params.z, c.expected.z) << c.start << ".." << c.end;
        EXPECT_FLOAT_EQ(params.w, c.expected.w) << c.start << ".." << c.end;
    }
}

namespace
{
// One directional light facing the quad: colour = emission + ambient x the
// light model's ambient + diffuse x half the light's colour (the
// emulation's light scale), N.L = 1.
void ExpectDirectionalLightOnAQuad(int version)
{
    MesaGLES mesa {version};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice());
    ASSERT_NE(device, nullptr);
    RenderSurfaceHandle target =
        device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
    GfxRenderTargetSetup setup;
    setup.color[0] = target;
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->SetViewport(RectT<int>(0, 0, 4, 4));
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    GfxRasterState noCull;
    noCull.cullMode = kCullOff;
    device->SetRasterState(device->CreateRasterState(noCull));

    // Lighting on, specular off, and colour material disabled so that the material set below
    // supplies the colours.
    device->SetFFLighting(true, false, kColorMatDisabled);
    GfxMaterialParams material;
    material.ambient = Vector4f(0.2f, 0.2f, 0.2f, 1.0f);
    material.diffuse = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    material.specular = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);
    material.emissive = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);
    device->SetFFMaterial(material);
    GfxVertexLight light;
    light.type = 1;
    light.position = Vector4f(0.0f, 0.0f, -1.0f, 0.0f);  // shining along -z, towards the quad
    light.color = Vector4f(1.0f, 0.5f, 0.25f, 1.0f);
    device->SetLight(0, light);
    // Leaves light 0 as the only one that adds to the result.
    device->DisableLights(1);
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    device->SetAmbient(ambient);

    // Six floats a vertex, position and normal, so the stride is 24. The normals point along +z,
    // straight against the light, which makes N.L 1.
    const float vertices[] = {-1, -1, 0, 0, 0, 1, 1, -1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, -1, 1, 0, 0, 0, 1};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    VertexBuffer* vb = device->CreateVertexBuffer();
    IndexBuffer* ib = device->CreateIndexBuffer();
    device->UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
    device->UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(indices), indices, 0);
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex].dimension = 3;
    layout.channels[kShaderChannelNormal].offset = 12;
    layout.channels[kShaderChannelNormal].dimension = 3;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    VertexStreamSource stream;
    stream.buffer = vb;
    stream.stride = 24;
    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    device->DrawBuffers(ib, &stream, 1, &range, 1, device->GetVertexDeclaration(layout), channels);
    uint8_t pixel[4] = {};
    // The light is directional and the normals are all equal, so the quad has one flat colour and
    // a single pixel is enough.
    device->CaptureScreenshot(1, 2, 1, 1, pixel);
    // Red is 0.2 x 0.5 + 1 x 0.5 = 0.6, or 153; green is 0.1 + 0.25 = 0.35 and blue 0.1 + 0.125 =
    // 0.225. The last two fall between byte values, hence the tolerance of 1.
    const int expected[4] = {153, 89, 57, 255};  // (0.6, 0.35, 0.225, 1)
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(int(pixel[c]), expected[c], 1) << "channel " << c;
    device->DeleteVertexBuffer(vb);
    device->DeleteIndexBuffer(ib);
    device->DestroyRenderSurface(target);
}
}  // namespace

TEST(FixedFunctionGLES2, ADirectionalLightLightsTheQuad)
{
    ExpectDirectionalLightOnAQuad(2);
}

TEST(FixedFunctionGLES3, ADirectionalLightLightsTheQuad)
{
    ExpectDirectionalLightOnAQuad(3);
}
