#include "Runtime/GfxDevice/GpuProgram.h"

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Stands in for the shader layer's interning.
std::map<std::string, int32_t>& Names()
{
    // Lives as long as the process, so a name keeps its identifier from one test to the next;
    // tests must not expect particular numbers.
    static std::map<std::string, int32_t> names;
    return names;
}

int32_t Intern(const char* name)
{
    int builtin = -1;
    // Built-ins are tried first so that they get tagged identifiers and never enter the map:
    // vector index 3 would become 0x40000003.
    if (IsVectorBuiltinParam(name, &builtin))
        return int32_t(kShaderPropBuiltinVector | uint32_t(builtin));
    if (IsMatrixBuiltinParam(name, &builtin))
        return int32_t(kShaderPropBuiltinMatrix | uint32_t(builtin));
    auto it = Names().find(name);
    if (it != Names().end())
        return it->second;
    // The size is read before the insertion, giving 0, 1, 2 and so on; nothing is ever erased, so
    // no number is handed out twice.
    const int32_t id = int32_t(Names().size());
    Names().emplace(name, id);
    return id;
}

const Vector4f* GetVector(const void*, const void*, int32_t name)
{
    // Static storage keeps the returned pointer valid after the call, but the next call overwrites
    // the value, so it has to be consumed first.
    static Vector4f v;
    v = Vector4f(float(name), 2.0f, 3.0f, 4.0f);
    return &v;
}

const float* GetFloat(const void*, const void*, int32_t name)
{
    static float f;
    // The half marks a value as coming from the float reader: identifier 3 reads as 3.5 here and
    // as x = 3 from the vector reader.
    f = float(name) + 0.5f;
    return &f;
}

class GpuProgramParametersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The matrix, texture and buffer readers stay null, although one test below prepares a
        // table that holds a matrix.
        ShaderPropertyServices services;
        services.internName = &Intern;
        services.getVector = &GetVector;
        services.getFloat = &GetFloat;
        SetShaderPropertyServices(services);
    }
    // The services are global, so an empty set is put back to keep these functions out of later
    // tests.
    void TearDown() override { SetShaderPropertyServices(ShaderPropertyServices()); }
};

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lines left by an earlier test would otherwise satisfy or break the checks on the log.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};
}  // namespace

TEST(GpuProgram, UsabilityByPrefixForEachRenderer)
{
    const char* const texts[] = {"!!GLSL x", "!!GLES3 x", "!!GLES x", "vs_2_0 x", "ps_5_0", "sce_gs", "metal_vs x",
                                 "metal_fs", "!!ARBvp1.0", "3.0-!!ARBfp1.0", "agal_vs", "plain text", ""};
    // One row per renderer: 4, 8, 11, 16.
    const struct
    {
        GfxDeviceRenderer renderer;
        // Columns follow the order of the texts above. A 0 does not promise that creation
        // succeeds: the empty string scores 0 in every row, yet the next test expects null for it.
        int expected[13];
    } table[] = {
        {kGfxRendererNull, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {kGfxRendererOpenGLES20, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        {kGfxRendererOpenGLES3x, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        {kGfxRendererMetal, {1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0}},
    };
    for (const auto& row : table)
        for (size_t i = 0; i < std::size(texts); ++i)
            EXPECT_EQ(CheckGpuProgramUsableForRenderer(texts[i], row.renderer), row.expected[i])
                << "renderer " << row.renderer << " text '" << texts[i] << "'";
}

TEST_F(LogTest, CreationOfUnusableTextsGivesNullAndTheFixedMessages)
{
    CreateGpuProgramOutput output;
    EXPECT_EQ(CreateGpuProgramForRenderer("!!GLES3 void main(){}", output, kGfxRendererOpenGLES20), nullptr);
    EXPECT_EQ(CreateGpuProgramForRenderer("!!GLES void main(){}", output, kGfxRendererOpenGLES3x), nullptr);
    // A text for another interface is refused silently; only empty, unrecognised or error texts
    // are expected to log.
    EXPECT_TRUE(testlog::Lines().empty());

    EXPECT_EQ(CreateGpuProgramForRenderer("", output, kGfxRendererOpenGLES20), nullptr);
    EXPECT_TRUE(testlog::Contains("GpuProgram creation error: empty shader string"));

    // The message quotes just the first ten of these fifteen characters.
    testlog::Clear();
    EXPECT_EQ(CreateGpuProgramForRenderer("abcdefghijklmno", output, kGfxRendererOpenGLES20), nullptr);
    EXPECT_TRUE(testlog::Contains("Failed to create a shader variant (starts with 'abcdefghij'). You probably have "
                                  "precompiled shader asset from an old Ludra version."));

    testlog::Clear();
    EXPECT_EQ(CreateGpuProgramForRenderer("!!error", output, kGfxRendererOpenGLES20), nullptr);
    EXPECT_EQ(CreateGpuProgramForRenderer("!!error", output, kGfxRendererOpenGLES20), nullptr);
    // Each true comparison adds one. Two failed creations must log the line twice, so the message
    // may not be suppressed as a repeat.
    int disabling = 0;
    for (const std::string& line : testlog::Lines())
        disabling += line == "Shader had programs with errors, disabling subshader\n";
    EXPECT_EQ(disabling, 2);
}

TEST_F(GpuProgramParametersTest, ValueLengthCountsEachKind)
{
    GpuProgramParameters params;
    PropertyNamesSet names;
    params.AddVectorParam(0, kShaderParamFloat, 4, "_Color", -1, &names);
    params.AddMatrixParam(1, kShaderParamFloat, "_SomeMatrix", 4, 4, -1, &names);
    params.AddTextureParam(2, 0, "_MainTex", kTexDim2D, &names);
    // 16 bytes for the vector, 68 for the matrix and 12 for the texture.
    EXPECT_EQ(params.GetValuesSize(), 96u);
    EXPECT_EQ(names.Count(), 3u);
    EXPECT_EQ(names.GetByteSize(), 96u);

    // Per-instance matrices go to the stage's record, built-ins stay out of the set.
    params.AddMatrixParam(3, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, -1, &names);
    params.AddVectorParam(4, kShaderParamFloat, 4, "_Time", -1, &names);
    // Only the built-in vector adds its 16 bytes to the 96; the per-instance matrix takes no room
    // in the value buffer.
    EXPECT_EQ(params.GetValuesSize(), 112u);
    EXPECT_EQ(params.GetBuiltinParams().mat[kShaderInstanceMatMVP].gpuIndex, 3);
    EXPECT_EQ(names.Count(), 3u);
    params.AddBufferParam(5, "_Buffer", &names);
    EXPECT_EQ(params.GetValuesSize(), 116u);
}

TEST_F(GpuProgramParametersTest, MakeReadyIndexesByNameAndPrepareValuesFillsTheBuffer)
{
    GpuProgramParameters params;
    params.AddVectorParam(10, kShaderParamFloat, 4, "_Zeta", -1, nullptr);
    params.AddVectorParam(11, kShaderParamFloat, 1, "_Alpha", -1, nullptr);
    // The returned value is the block's position in the list, 0 here, and not its bind index 2;
    // FindParam reports that same position below.
    const int cb = params.AddConstantBuffer("_Block", 2, 32);
    params.AddVectorParam(0, kShaderParamFloat, 4, "_InBlock", cb, nullptr);
    params.AddMatrixParam(16, kShaderParamFloat, "_M", 4, 4, -1, nullptr);
    EXPECT_FALSE(params.IsReady());
    params.MakeReady();
    EXPECT_TRUE(params.IsReady());

    // Starts at a value no lookup should report, so the -1 below proves that FindParam wrote it
    // for a parameter outside any block.
    int cbIndex = 9;
    const auto* alpha = params.FindParam(Intern("_Alpha"), &cbIndex);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->index, 11);
    EXPECT_EQ(cbIndex, -1);
    const auto* inBlock = params.FindParam(Intern("_InBlock"), &cbIndex);
    ASSERT_NE(inBlock, nullptr);
    EXPECT_EQ(cbIndex, 0);
    EXPECT_EQ(params.FindParam(Intern("_Missing")), nullptr);

    std::vector<uint8_t> buffer(params.GetValuesSize());
    uint8_t* end = params.PrepareValues(nullptr, nullptr, buffer.data());
    // The end pointer must land exactly on the computed size, which ties the size added up by the
    // Add calls to what PrepareValues steps over.
    EXPECT_EQ(size_t(end - buffer.data()), buffer.size());
}

TEST(GpuProgram, ShaderParameterArrays)
{
    bool zero = false;
    EXPECT_TRUE(IsShaderParameterArray("_Lights[0]", 10, 1, &zero));
    EXPECT_TRUE(zero);
    EXPECT_TRUE(IsShaderParameterArray("_Lights", 7, 4, &zero));
    // The flag is still true from the first call, so this also checks that it gets cleared.
    EXPECT_FALSE(zero);
    EXPECT_FALSE(IsShaderParameterArray("_Lights", 7, 1, &zero));
    // A bare suffix is 3 characters long, below the minimum of 4, since no name stands before it.
    EXPECT_FALSE(IsShaderParameterArray("[0]", 3, 1, &zero));
}

TEST(GpuProgram, ExtractDefineBlock)
{
    const struct
    {
        const char* source;
        const char* block;
        const char* rest;
    } cases[] = {
        // The fragment part stays in the rest; "#endif" and one character after it are cut.
        {"common\n#ifdef VERTEX\nv();\n#endif\n#ifdef FRAGMENT\nf();\n#endif\n", "\nv();\n",
         "common\n#ifdef FRAGMENT\nf();\n#endif\n"},
        // A name that only starts with VERTEX opens no block.
        {"#ifdef VERTEXLIGHT_ON\nx\n#endif\n#ifdef VERTEX\ny\n#endif\n", "\ny\n", "#ifdef VERTEXLIGHT_ON\nx\n#endif\n"},
        // A nested pair stays inside the block.
        {"#ifdef VERTEX\n#if A\na\n#endif\nb\n#endif\ntail", "\n#if A\na\n#endif\nb\n", "tail"},
        // Two blocks are joined.
        {"#ifdef VERTEX\n1\n#endif\nmid\n#ifdef VERTEX\n2\n#endif\n", "\n1\n\n2\n", "mid\n"},
        // A missing #endif ends the search.
        {"#ifdef VERTEX\nunfinished", "", "#ifdef VERTEX\nunfinished"},
        {"#ifdef VERTEX", "", "#ifdef VERTEX"},
        {"no blocks", "", "no blocks"},
    };
    for (const auto& c : cases)
    {
        std::string rest;
        EXPECT_EQ(glsl::ExtractDefineBlock("VERTEX", c.source, &rest), c.block) << c.source;
        EXPECT_EQ(rest, c.rest) << c.source;
    }
    // A tab ends the name as well as a newline does, an #endif may be the very end of the text,
    // and a null rest is accepted.
    EXPECT_EQ(glsl::ExtractDefineBlock("VERTEX", "#ifdef VERTEX\tx\n#endif", nullptr), "\tx\n");
}

TEST(GpuProgram, ProgramTextsAreReadOnlyWithinTheirLength)
{
    // Every cut of a text, including cuts inside "#ifdef", names and "#endif":
    // the sanitizer build sees any read past the end.
    const std::string full = "!!GLES3\n#ifdef VERTEX\n#if A\nx\n#endif\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n";
    // The bound is inclusive, so the run goes from the empty text to the complete one.
    for (size_t length = 0; length <= full.size(); ++length)
    {
        const std::string text = full.substr(0, length);
        std::vector<char> exact(text.begin(), text.end());
        exact.push_back('\0');
        CheckGpuProgramUsableForRenderer(exact.data(), kGfxRendererOpenGLES3x);
        std::string rest;
        const std::string block = glsl::ExtractDefineBlock("VERTEX", text, &rest);
        // Cutting only removes characters: the two sizes add up to the whole text when no block is
        // found and to less once the marker lines are dropped.
        EXPECT_LE(block.size() + rest.size(), text.size());
        // Searches what the first cut left over, so the second search also meets truncated input.
        glsl::ExtractDefineBlock("FRAGMENT", rest, nullptr);
    }
}
