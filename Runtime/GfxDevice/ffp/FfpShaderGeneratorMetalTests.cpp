/*
 * Checks the generated Metal text and the parameter layouts without compiling any shader. Small
 * builders make unlit, lit and cube states; their combined sources are compared byte for byte with
 * golden files, and the other tests search the text for pieces that must or must not occur. A
 * deliberate change to the generator therefore needs the goldens rewritten through the environment
 * variable that ExpectGolden reads.
 */
#include "Runtime/GfxDevice/ffp/FfpShaderGeneratorMetal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Runtime/GfxDevice/GpuProgram.h"

namespace
{
// Packs a descriptor with the third source left at zero. Nothing is masked, so a value too wide
// for its field would spill into the next. For example (1, 1, 0, 3, 0, 1) gives 0x01010103.
uint32_t MetalCombine(int op, int source0, int operand0, int source1, int operand1, int scale)
{
    return uint32_t(scale) << 24 | uint32_t(operand0) << 18 | uint32_t(source0) << 16 | uint32_t(op) << 8 |
           uint32_t(operand1) << 2 | uint32_t(source1);
}

ffp::State EmptyMetalState()
{
    ffp::State s;
    // Clears the whole object, so fields a test does not set are zero; this needs State to be
    // trivially copyable.
    std::memset(&s, 0, sizeof(s));
    return s;
}

// No lighting, one stage modulating the texture with the vertex colour.
ffp::State Unlit()
{
    ffp::State s = EmptyMetalState();
    s.stageCount = 1;
    s.colorCombiner[0] = s.alphaCombiner[0] = MetalCombine(1, 1, 0, 3, 0, 1);
    return s;
}

// A directional and a spot light, specular, ambient-diffuse colour material,
// linear fog and alpha test 2.
ffp::State Lit()
{
    ffp::State s = Unlit();
    s.flags = ffp::kFfpLighting | ffp::kFfpSpecular | ffp::kFfpColorMaterialAmbientDiffuse | ffp::kFfpHasNormals;
    s.lightCount = 2;
    // Light 0 has kind 1, directional; light 1 has kind 0, spot, placed four bits higher.
    s.lightKinds = 1u | (0u << 4);
    s.fogMode = 1;
    s.alphaFunc = 2;
    return s;
}

// A cube stage adding the constant colour, with exp2 fog.
ffp::State Cube()
{
    ffp::State s = EmptyMetalState();
    s.stageCount = 1;
    s.cubeStages = 1;
    s.colorCombiner[0] = MetalCombine(2, 1, 0, 2, 0, 1);
    s.alphaCombiner[0] = MetalCombine(0, 2, 1, 0, 0, 1);
    s.fogMode = 3;
    s.flags = ffp::kFfpConstantColor;
    return s;
}

// Must return void, because ASSERT_TRUE leaves only this helper and the calling test goes on to
// its next golden.
void ExpectGolden(const std::string& text, const char* name)
{
    const std::string path = std::string(LUDRA_TEST_FIXTURES) + "/../golden/metal/" + name;
    // Only the exact value 1 switches to writing. That run compares nothing, so a second run
    // without the variable is needed as the real check.
    if (const char* update = std::getenv("LUDRA_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
    {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    // Binary mode on both sides keeps line endings from being translated before the comparison.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path << " (LUDRA_UPDATE_GOLDEN=1 writes it)";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}
}  // namespace

TEST(FfpShaderGeneratorMetal, TextsEqualTheirGoldens)
{
    ExpectGolden(ffp::metal::BuildShaderSource(Unlit()), "ffp-unlit.metal");
    ExpectGolden(ffp::metal::BuildShaderSource(Lit()), "ffp-lit.metal");
    ExpectGolden(ffp::metal::BuildShaderSource(Cube()), "ffp-cube.metal");
    const std::string lit = ffp::metal::BuildFShaderSource(Lit());
    // alphaFunc 2 passes alpha below the reference, so the discard uses the opposite operator.
    EXPECT_NE(lit.find("    if(color.a >= mtl_u.alphaTestReference.a)\n        discard_fragment();\n"),
              std::string::npos);
}

TEST(FfpShaderGeneratorMetal, SeparateTextsRepeatTheHeader)
{
    const std::string header = "#include <metal_stdlib>\nusing namespace metal;\n";
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(ffp::metal::BuildVProgSource(Unlit()).rfind(header, 0), 0u);
    EXPECT_EQ(ffp::metal::BuildFShaderSource(Unlit()).rfind(header, 0), 0u);
    EXPECT_EQ(ffp::metal::BuildVProgSource(Unlit()).find("fragment "), std::string::npos);
}

TEST(FfpShaderGeneratorMetal, AStageThatReadsNoTextureDeclaresItButNoCoordinate)
{
    ffp::State s = EmptyMetalState();
    s.stageCount = 1;
    // Neither combiner names the texture as a source, yet the stage still counts towards
    // stageCount.
    s.colorCombiner[0] = s.alphaCombiner[0] = MetalCombine(0, 0, 0, 0, 0, 1);
    EXPECT_FALSE(ffp::metal::IsTextureUsed(s, 0));
    const std::string text = ffp::metal::BuildShaderSource(s);
    EXPECT_NE(text.find("texture2d<float> tex0 [[texture(0)]], sampler smp0 [[sampler(0)]]"), std::string::npos);
    EXPECT_EQ(text.find("texcoord0"), std::string::npos);
    EXPECT_EQ(text.find(".sample("), std::string::npos);
}

TEST(FfpShaderGeneratorMetal, LightingWithoutNormalsWritesNoLightTerms)
{
    ffp::State s = Lit();
    // Replaces the flags, dropping normals, specular and colour material, while lightCount stays
    // 2.
    s.flags = ffp::kFfpLighting;
    const std::string text = ffp::metal::BuildVProgSource(s);
    EXPECT_NE(text.find("\tfloat3 color = mtl_u.mat_emission.rgb + mtl_u.mat_ambient.rgb"), std::string::npos);
    // The search includes the equals sign because the helper functions still have a parameter
    // called eyeNormal.
    EXPECT_EQ(text.find("eyeNormal = "), std::string::npos);
    EXPECT_EQ(text.find("float4 color [[attribute"), std::string::npos) << "no colour input without colour material";
    EXPECT_EQ(text.find("vertexColor"), std::string::npos);
}

TEST(FfpShaderGeneratorMetal, ParameterLayouts)
{
    GpuProgramParameters vertex;
    GpuProgramParameters fragment;
    ffp::metal::FillProgramParams(vertex, fragment);
    ASSERT_EQ(vertex.GetConstantBuffers().size(), 1u);
    const auto& vcb = vertex.GetConstantBuffers()[0];
    EXPECT_EQ(vcb.size, 912);
    // The table has 48 members; the three matrices are found through the built-in parameters,
    // which leaves 45 vectors.
    EXPECT_EQ(vcb.valueParams.size(), 45u);
    int atten7 = -1;
    for (const auto& p : vcb.valueParams)
        if (uint32_t(p.name) == (kShaderPropBuiltinVector | 31u))  // ludra_LightAtten7
            atten7 = p.index;
    // The last member: 400 bytes come before the lights, and 31 light vectors of 16 bytes precede
    // this one.
    EXPECT_EQ(atten7, 896);
    EXPECT_EQ(vertex.GetBuiltinParams().mat[kShaderInstanceMatMVP].gpuIndex, 0);
    EXPECT_EQ(vertex.GetBuiltinParams().mat[kShaderInstanceMatNormalMatrix].gpuIndex, 128);
    const auto& fcb = fragment.GetConstantBuffers()[0];
    EXPECT_EQ(fcb.size, 912);
    ASSERT_EQ(fcb.valueParams.size(), 5u);
    EXPECT_EQ(fcb.valueParams[4].index, 64);  // alphaTestReference
    EXPECT_EQ(uint32_t(fcb.valueParams[4].name), kShaderPropBuiltinVector | 169u);
}
