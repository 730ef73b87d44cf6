/*
 * Checks how the device's fixed-function settings become a program record, and what a draw then
 * compiles and stores. Some tests read the record directly through FillFFPState; others draw a
 * triangle and look at the built-in values, the call log or the substitute device's compile
 * counter. The fixture opens a frame and sets a pass without programs, which sends each draw
 * through the generated ones. Because the program caches outlive a test, compile counts are
 * compared with a value taken beforehand, and the compile test uses settings of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ffp/FFPState.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"

using metaltest::CountLines;

namespace
{
// Each test gets a new device with a frame begun, while generated programs made by earlier tests
// remain cached.
struct FixedFunctionMetal : ::testing::Test
{
    metaltest::MetalDevice device;
    // The frame must be open before the pass is set, since SetShadersThreadable prepares the
    // render target. Null programs in all stages make DrawBuffers take the fixed-function path.
    void SetUp() override
    {
        device.BeginFrame();
        // A fixed-function pass: no programs of its own.
        GpuProgram* none[kShaderTypeCount] = {};
        const GpuProgramParameters* noParams[kShaderTypeCount] = {};
        device->SetShadersThreadable(none, noParams, nullptr);
    }
    // Builds the record without drawing, so nothing is compiled and the active programs stay as
    // they are.
    ffp::State StateFor(const ChannelAssigns& channels)
    {
        ffp::State state;
        device->FillFFPState(state, channels);
        return state;
    }
    Vector4f Builtin(int index) { return device->GetBuiltinParamValues().GetVectorParam(index); }
};
}  // namespace

// DisableLights(0) sets the light count to 0, so no light type contradicts the directional-only
// flag. Binding only positions leaves the constant colour flag set; adding the normal channel then
// turns on the normals flag.
TEST_F(FixedFunctionMetal, LightingWithoutLightsIsDirectionalOnly)
{
    device->SetFFLighting(true, false, kColorMatDisabled);
    device->DisableLights(0);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    EXPECT_NE(StateFor(channels).flags & ffp::kFfpDirectionalOnly, 0);
    EXPECT_NE(StateFor(channels).flags & ffp::kFfpConstantColor, 0);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    EXPECT_NE(StateFor(channels).flags & ffp::kFfpHasNormals, 0);
}

// The value 3 is past the two modes that FillFFPState maps to a flag: it must log the message and
// leave both colour material flags clear.
TEST_F(FixedFunctionMetal, AnUnsupportedColourMaterialModeIsLoggedAndIgnored)
{
    device->SetFFLighting(true, false, ColorMaterialMode(3));
    testlog::Clear();
    const ffp::State state = StateFor(ChannelAssigns());
    EXPECT_TRUE(testlog::Contains("Unsupported color material mode"));
    EXPECT_EQ(state.flags & (ffp::kFfpColorMaterialAmbientDiffuse | ffp::kFfpColorMaterialEmission), 0);
}

// Six bindings are cut to four when they are set, so the device's count and the record agree.
// Deleting must also null the caller's handle.
TEST_F(FixedFunctionMetal, MoreThanFourBindingsUseFourStages)
{
    std::vector<TextureCombinerBinding> bindings(6);
    std::vector<TextureCombinerStageValues> values(6);
    TextureCombinersHandle handle = device->CreateTextureCombiners(6, bindings.data());
    device->SetTextureCombinersThreadable(handle, values.data());
    EXPECT_EQ(device->GetTextureStageCount(), 4);
    EXPECT_EQ(StateFor(ChannelAssigns()).stageCount, 4);
    device->DeleteTextureCombiners(handle);
    EXPECT_EQ(handle.object, nullptr);
}

// Both stages are given the same scale and offset, but the binding of stage 1 asks for the
// lightmap transform, so its value must be replaced by the lightmap one while stage 0 keeps its
// own.
TEST_F(FixedFunctionMetal, ALightmapStageTakesTheLightmapScaleAndOffset)
{
    std::vector<TextureCombinerBinding> bindings(2);
    bindings[1].usesLightmapMatrix = true;
    std::vector<TextureCombinerStageValues> values(2);
    values[0].scaleOffset = values[1].scaleOffset = Vector4f(2, 3, 0.5f, 0.25f);
    TextureCombinersHandle handle = device->CreateTextureCombiners(2, bindings.data());
    device->SetTextureCombinersThreadable(handle, values.data());
    device->SetFFLightmapScaleOffset(Vector4f(0.5f, 0.5f, 0.1f, 0.2f));
    metaltest::Triangle triangle(*device);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    triangle.Draw(&channels);
    EXPECT_EQ(Builtin(kShaderVecFFTextureST0), Vector4f(2, 3, 0.5f, 0.25f));
    EXPECT_EQ(Builtin(kShaderVecFFTextureST0 + 1), Vector4f(0.5f, 0.5f, 0.1f, 0.2f));
    device->DeleteTextureCombiners(handle);
}

// Runs the whole path from the setters to the built-in values, which PrepareFixedFunction fills
// during the draw.
TEST_F(FixedFunctionMetal, ADrawFillsTheMaterialAndFogValues)
{
    metaltest::Triangle triangle(*device);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    struct Case
    {
        float shininess;
        float stored;
    };
    // Shininess is clamped to 0..1 and then scaled by 128: 2.0 becomes 128, -1.0 becomes 0 and 0.5
    // becomes 64.
    for (const Case& c : {Case {2.0f, 128.0f}, Case {-1.0f, 0.0f}, Case {0.5f, 64.0f}})
    {
        device->SetFFLighting(true, false, kColorMatDisabled);
        GfxMaterialParams material;
        material.shininess = c.shininess;
        device->SetFFMaterial(material);
        GfxFogParams fog;
        fog.mode = 1;
        // Start equal to end makes the fog range zero wide; z and w are expected to be 0 here
        // instead of the result of a division by that range.
        fog.start = fog.end = 5.0f;
        fog.density = 1.0f;
        device->EnableFFFog(fog);
        triangle.Draw(&channels);
        EXPECT_EQ(Builtin(kShaderVecFFMaterialEmission + 4).x, c.stored) << c.shininess;
        const Vector4f params = Builtin(kShaderVecFFFogParams);
        EXPECT_EQ(params.z, 0.0f);
        EXPECT_EQ(params.w, 0.0f);
        // A density of 1 divided by ln 2, about 0.693147, is 1.442695.
        EXPECT_FLOAT_EQ(params.y, 1.442695f);
    }
    EXPECT_EQ(CountLines(device.Log(), "drawIndexedPrimitives"), 3);
    EXPECT_GE(device->FixedFunctionProgramCount(), 1);
}

// Shows that the two stages are cached apart: the first draw compiles one library for both, a
// lighting change compiles vertex text alone, and a repeated draw compiles nothing.
TEST_F(FixedFunctionMetal, ACachedFragmentProgramCompilesOnlyTheVertexText)
{
    metaltest::Triangle triangle(*device);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // A fog mode no other test uses keeps these records new to the process-wide caches.
    GfxFogParams fog;
    fog.mode = 2;
    fog.density = 0.25f;
    device->EnableFFFog(fog);
    device->SetFFLighting(false, false, kColorMatDisabled);
    // The counter belongs to the substitute and not to this test, so only the differences from
    // this value are checked.
    const int before = metaltest::Substitute()->LibrariesCompiled();
    triangle.Draw(&channels);
    EXPECT_EQ(metaltest::Substitute()->LibrariesCompiled(), before + 1);
    EXPECT_NE(metaltest::Substitute()->LastLibrarySource().find("fragment "), std::string::npos);
    // Lighting concerns the vertex program only.
    device->SetFFLighting(true, true, kColorMatDisabled);
    triangle.Draw(&channels);
    EXPECT_EQ(metaltest::Substitute()->LibrariesCompiled(), before + 2);
    // The library compiled last must hold no fragment function, which shows that the cached
    // fragment program was found again.
    EXPECT_EQ(metaltest::Substitute()->LastLibrarySource().find("fragment "), std::string::npos);
    EXPECT_NE(metaltest::Substitute()->LastLibrarySource().find("vertex ffpMtlVProgOutput"), std::string::npos);
    // Both cached now: nothing compiles.
    triangle.Draw(&channels);
    EXPECT_EQ(metaltest::Substitute()->LibrariesCompiled(), before + 2);
}
