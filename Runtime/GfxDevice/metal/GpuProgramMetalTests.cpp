/*
 * Exercises program creation, constant conversion, layout checks and material overrides of the
 * Metal device against the support device of the tests. Failures are observed from outside: the
 * program stays a valid object that reports itself unsupported, and the captured log holds the
 * reason. Drawing state is read back from the fragment stage's block in the constant ring and from
 * the device's text log. The cases that search the log clear it first, because text left by an
 * earlier step would satisfy the search.
 */
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/metal/MetalTestSupport.h"

namespace
{
// GoogleTest builds a new fixture for each test, so every case gets its own device with a frame
// already begun and shares no bindings with the others.
struct ProgramsMetal : ::testing::Test
{
    metaltest::MetalDevice device;
    void SetUp() override { device.BeginFrame(); }
};
}  // namespace

TEST_F(ProgramsMetal, TheTagPicksTheStage)
{
    // Drops the 8-character tag and its separator, so the same body can be put behind other tags.
    const std::string body = std::string(metaltest::kFragmentText).substr(9);
    for (const char* tag : {"metal_fs", "metal_xx"})
    {
        std::unique_ptr<GpuProgramMetal> program(CreateMetalShaderVendra(std::string(tag) + "\n" + body));
        EXPECT_EQ(program->GetShaderType(), kShaderFragment) << tag;
        EXPECT_TRUE(program->IsSupported()) << tag;
    }
    std::unique_ptr<GpuProgramMetal> vertex(CreateMetalShaderVendra(metaltest::kVertexText));
    EXPECT_EQ(vertex->GetShaderType(), kShaderVertex);
    EXPECT_EQ(vertex->GetGpuProgramType(), kShaderGpuProgramVertex);
}

TEST_F(ProgramsMetal, BadTextsAreUnsupportedWithTheirMessages)
{
    testlog::Clear();
    // The text itself is well formed; it fails because its function is called other and the entry
    // point looked up is xlatMtlMain.
    std::unique_ptr<GpuProgramMetal> missing(
        CreateMetalShaderVendra("metal_fs\nfragment float4 other() { return float4(1.0); }\n"));
    EXPECT_FALSE(missing->IsSupported());
    EXPECT_TRUE(testlog::Contains("Metal: Failed to get shader entry point 'xlatMtlMain'"));
    testlog::Clear();
    std::unique_ptr<GpuProgramMetal> broken(CreateMetalShaderVendra("metal_fs\nfragment float4 xlatMtlMain() {\n"));
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_TRUE(testlog::Contains("unbalanced braces"));
    EXPECT_TRUE(testlog::Contains("   1: fragment float4 xlatMtlMain() {"));
    CreateGpuProgramOutput output;
    output.shaderName = "Ludra/Short";
    testlog::Clear();
    // The tag alone is 8 characters with no separator or source behind it. The device must still
    // return an object, and the log must name the shader.
    std::unique_ptr<GpuProgram> shortText(device->CreateGpuProgram("metal_vs", output));
    ASSERT_NE(shortText, nullptr);
    EXPECT_FALSE(shortText->IsSupported());
    EXPECT_TRUE(testlog::Contains("Ludra/Short"));
}

TEST(ConstantWritingMetal, ComponentTypes)
{
    const float values[4] = {1.5f, -2.0f, 0.0f, 70000.0f};
    uint8_t out[16];
    // A fill of 0xEE lets the later check tell bytes that were written from bytes left alone.
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(metal::WriteToCB(out, 3, values, 2), 4u);
    uint16_t halves[2];
    std::memcpy(halves, out, 4);
    EXPECT_EQ(halves[0], FloatToHalf(1.5f));
    EXPECT_EQ(out[4], 0xEE) << "a half writes 2 bytes a component";
    // 70000 does not fit 16 bits; the low half kept is 70000 - 65536 = 4464.
    EXPECT_EQ(metal::WriteToCB(out, 4, values + 3, 1), 2u);
    uint16_t low = 0;
    std::memcpy(&low, out, 2);
    EXPECT_EQ(low, uint16_t(70000 & 0xFFFF));
    EXPECT_EQ(metal::WriteToCB(out, 2, values, 4), 4u) << "bool is one byte in WriteToCB";
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(metal::SetVectorVal(out, 2, values, 4), 16u) << "but four in SetVectorVal";
    // The second component starts at byte 4 and holds -2, so the four-byte form keeps the
    // truncated number and does not reduce it to 0 or 1.
    int32_t i = 0;
    std::memcpy(&i, out + 4, 4);
    EXPECT_EQ(i, -2);
}

TEST_F(ProgramsMetal, LayoutsPastTheirBufferAreRefused)
{
    struct Case
    {
        int size;
        int offset;
        int type;
        bool good;
    };
    // Four floats at offset 8 end at byte 24, past 16, while four halves end exactly at 16 and
    // pass. In the last case the parameter ends at byte 16, so only the size of the buffer can be
    // the reason for refusal.
    const Case cases[] = {{16, 0, 0, true}, {16, 8, 0, false}, {16, 8, 3, true}, {524289, 0, 0, false}};
    for (const Case& c : cases)
    {
        GpuProgramParameters params;
        const int cb = params.AddConstantBuffer("$Globals", 0, c.size);
        params.AddVectorParam(c.offset, ShaderParamType(c.type), 4, "_Color", cb, nullptr);
        std::string reason;
        EXPECT_EQ(metal::CheckConstantLayout(params, reason), c.good) << c.size << " " << c.offset;
    }
    // Through the device: the program is unsupported and nothing is written.
    metaltest::ProgramPair pair;
    GpuProgramParameters bad;
    // The parameter would end at byte 216 of a 16-byte buffer.
    bad.AddVectorParam(200, kShaderParamFloat, 4, "_Color", bad.AddConstantBuffer("$Globals", 0, 16), nullptr);
    pair.fragmentParams = bad;
    device->SetGpuProgramName(pair.fragment.get(), "Ludra/Bad");
    testlog::Clear();
    pair.Bind(*device);
    EXPECT_FALSE(pair.fragment->IsSupported());
    EXPECT_TRUE(testlog::Contains("Ludra/Bad"));
    EXPECT_FALSE(device->IsShaderActive(kShaderFragment));
}

TEST_F(ProgramsMetal, ValuesGoIntoTheStagesBlock)
{
    metaltest::ProgramPair pair;
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    pair.Bind(*device, color);
    ConstantBuffersMetal& ring = device->GetConstantBuffers();
    float written[4];
    std::memcpy(written, ring.StageBlock(kShaderFragment), 16);
    EXPECT_EQ(written[2], 0.75f);
    EXPECT_EQ(ring.StageOffset(kShaderFragment), 64);
}

TEST_F(ProgramsMetal, MaterialVectorsOfFewerColumnsGoAsXOnly)
{
    metaltest::ProgramPair pair;
    // Nines in every component make it visible that the override replaces the whole vector: the
    // result is 0.5, 0, 0, 0, and the 0.25 is not passed on.
    const float color[4] = {9, 9, 9, 9};
    pair.Bind(*device, color);
    ASSERT_GE(pair.fragmentParams.GetConstantBuffers()[0].valueParams[0].name, 0) << "the name is interned";
    MaterialPropertyBlock block;
    const float two[2] = {0.5f, 0.25f};
    block.AddProperty(Vendra::FastPropertyName("_Color"), two, 1, 2, 1);
    device->SetMaterialProperties(block);
    float written[4];
    std::memcpy(written, device->GetConstantBuffers().StageBlock(kShaderFragment), 16);
    EXPECT_EQ(written[0], 0.5f);
    EXPECT_EQ(written[1], 0.0f);
    EXPECT_EQ(written[3], 0.0f);
}

TEST_F(ProgramsMetal, ATextureOverrideBindsWithBiasInfinity)
{
    metaltest::ProgramPair pair;
    // The parameter has to be added before Bind for the program to be used with it; its 3 is the
    // index checked below.
    pair.fragmentParams.AddTextureParam(3, 2, "_MainTex", kTexDim2D, nullptr);
    pair.Bind(*device);
    const TextureID id = GfxDevice::CreateTextureID();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    device->UploadTexture2D(id, kTexDim2D, pixel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    MaterialPropertyBlock block;
    block.AddPropertyTexture(Vendra::FastPropertyName("_MainTex"), kTexDim2D, id);
    device->SetMaterialProperties(block);
    EXPECT_EQ(device->GetTextures().BoundBias(kShaderFragment, 3), INFINITY);
    EXPECT_EQ(metaltest::CountLines(device.Log(), "setFragmentTexture unlabelled index 3"), 1);
    EXPECT_EQ(metaltest::CountLines(device.Log(), "setFragmentSamplerState"), 1);
}
