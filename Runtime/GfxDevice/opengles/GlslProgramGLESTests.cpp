/*
 * Runs the GLSL program code against a Mesa context: the text helpers on plain strings first, then
 * attribute binding, compilation and the disk cache of program binaries. The cache tests point the
 * engine at a temporary folder, create a program to fill it, and create it again to see whether it
 * was loaded or compiled. Some tests change global capabilities, the log observer or the GL
 * function table; the last two are put back before an assertion can leave the test early.
 */
#include "Runtime/GfxDevice/opengles/GlslProgramGLES.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
int gShadersCreated = 0;
decltype(&::glCreateShader) gRealCreateShader = nullptr;
// Stands in for glCreateShader in the function table: counts the call and forwards it, so shaders
// still get made. gRealCreateShader must be saved before this is installed.
GLuint GL_APIENTRY CountCreateShader(GLenum kind)
{
    ++gShadersCreated;
    return gRealCreateShader(kind);
}


// One text holds both stages, chosen by the VERTEX and FRAGMENT defines. It has no version or
// precision line of its own.
const char* const kProgramText =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesMultiTexCoord0;\n"
    "varying vec2 uv;\n"
    "void main() { uv = _glesMultiTexCoord0.xy; gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying vec2 uv;\n"
    "void main() { gl_FragColor = vec4(uv, 0.0, 1.0); }\n"
    "#endif\n";

// A temporary cache directory that lives as long as the object. The path ends in a slash, so file
// names can be appended directly.
struct CacheFolder
{
    std::string path;
    CacheFolder()
    {
        std::string pattern = ::testing::TempDir() + "ludra-shader-cache-XXXXXX";
        // mkdtemp overwrites the six X characters in place, hence the writable buffer. On failure
        // it returns null, the path stays empty and the destructor removes nothing.
        const char* made = mkdtemp(pattern.data());
        path = made != nullptr ? std::string(made) + "/" : std::string();
    }
    ~CacheFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    // The engine's files: Mesa keeps its own cache in a subfolder.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        return names;
    }
    // Mesa offers program binaries only with its own cache on.
    std::string MesaCache() const { return path + "mesa"; }
};
}  // namespace

TEST(GlslTextGLES, PrecisionGoesAfterVersionAndExtensionLines)
{
    // GLSL ES wants #version first and #extension before other code, so the precision line goes
    // below both. The last case has no final line break: one is added before the precision line.
    const struct
    {
        const char* text;
        bool high;
        const char* expected;
    } cases[] = {
        {"void main() {}", false, "precision mediump float;\nvoid main() {}"},
        {"#version 100\n#extension GL_OES_standard_derivatives : enable\nvoid main() {}", true,
         "#version 100\n#extension GL_OES_standard_derivatives : enable\nprecision highp float;\nvoid main() {}"},
        {"\n  #version 100\nvarying vec2 uv;", false, "\n  #version 100\nprecision mediump float;\nvarying vec2 uv;"},
        {"#version 100", false, "#version 100\nprecision mediump float;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gles::InsertFragmentPrecision(c.text, c.high), c.expected) << c.text;
}

TEST(GlslTextGLES, CacheFileNamesAreTheDigestOfBothTexts)
{
    const std::string name = gles::ShaderCacheFileName("a", "b");
    // 32 lower-case hex digits spell a digest of 16 bytes.
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The NUL between the halves keeps "ab"+"" and "a"+"b" apart.
    EXPECT_NE(name, gles::ShaderCacheFileName("ab", ""));
    EXPECT_EQ(name, gles::ShaderCacheFileName("a", "b"));
}

TEST(GlslProgramGLES, TooManyAttributesAreReportedAndStopBinding)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    // With a limit of 8 the position still binds but _glesMultiTexCoord7 does not. The call then
    // returns false, yet the vertex channel bound before the failure stays recorded.
    gGraphicsCaps.gles.maxAttributes = 8;
    // Cleared before the observer is set, so that the first logged line comes from this binding.
    testlog::Clear();
    SetLogEntryObserver(&testlog::Observe);
    ChannelAssigns channels;
    const GLuint program = gCoreFuncGLES.glCreateProgram();
    EXPECT_FALSE(gles::BindGlslAttributes(program, "attribute vec4 _glesVertex; attribute vec4 _glesMultiTexCoord7;",
                                          &channels));
    // Detached before the ASSERT below, which would return and leave the observer installed for
    // later tests.
    SetLogEntryObserver(nullptr);
    const std::vector<std::string> logged = testlog::Lines();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("Shader uses too many vertex attributes for this platform"), std::string::npos);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompVertex), kShaderChannelVertex);
    gCoreFuncGLES.glDeleteProgram(program);
}

// A single mention of TANGENT leaves the target map empty. With the define as well the name occurs
// twice, and the tangent channel feeds texture coordinate 2.
TEST(GlslProgramGLES, TangentNamedOnceBindsNoTangent)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    const GLuint program = gCoreFuncGLES.glCreateProgram();
    ChannelAssigns once;
    gles::BindGlslAttributes(program, "attribute vec4 TANGENT;", &once);
    EXPECT_EQ(once.GetTargetMap(), 0u);
    ChannelAssigns twice;
    gles::BindGlslAttributes(program, "#define _glesTANGENT TANGENT\nattribute vec4 TANGENT;", &twice);
    EXPECT_EQ(twice.GetSourceForTarget(kVertexCompTexCoord2), kShaderChannelTangent);
    gCoreFuncGLES.glDeleteProgram(program);
}

TEST(GlslProgramGLES, CompileErrorsLeaveTheProgramUnsupported)
{
    MesaGLES mesa {2};
    ASSERT_MESA_CONTEXT(mesa);
    // The folder does not exist, so no stored binary can take the place of a compilation.
    gles::InitBinaryShadersSupportGLES("/nonexistent-\x01/");
    CreateGpuProgramOutput output;
    output.shaderName = "Broken";
    GlslGpuProgramGLES broken("#ifdef VERTEX\nvoid main() { nonsense }\n#endif\n#ifdef FRAGMENT\nvoid main(){}\n#endif\n",
                              output);
    EXPECT_FALSE(broken.IsSupported());
    // A sound program made after the broken one shows that the failure does not carry over.
    CreateGpuProgramOutput goodOutput;
    GlslGpuProgramGLES good(kProgramText, goodOutput);
    EXPECT_TRUE(good.IsSupported());
    ASSERT_NE(goodOutput.channelAssigns, nullptr);
    EXPECT_EQ(goodOutput.channelAssigns->GetSourceForTarget(kVertexCompTexCoord0), kShaderChannelTexCoord0);
}

TEST(GlslProgramGLES, BinaryCacheLoadsOnTheSecondCreation)
{
    // Declared before the context, so it is destroyed after it: the folder outlives everything
    // that may still write there.
    CacheFolder folder;
    MesaGLES mesa {3, nullptr, nullptr, folder.MesaCache().c_str()};
    ASSERT_MESA_CONTEXT(mesa);
    ASSERT_TRUE(gles::InitBinaryShadersSupportGLES(folder.path));
    EXPECT_TRUE(gGraphicsCaps.gles.hasBinaryShaders);
    {
        // The first program compiles and leaves one file behind. Its scope ends before the second
        // is made, so nothing is shared but the disk.
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES first(kProgramText, output);
        ASSERT_TRUE(first.IsSupported());
        EXPECT_FALSE(first.WasLoadedFromCache());
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    gRealCreateShader = gCoreFuncGLES.glCreateShader;
    gCoreFuncGLES.glCreateShader = &CountCreateShader;
    gShadersCreated = 0;
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES second(kProgramText, output);
    // Restored before any assertion, so an early return cannot leave the counting function in the
    // table.
    gCoreFuncGLES.glCreateShader = gRealCreateShader;
    EXPECT_TRUE(second.IsSupported());
    EXPECT_TRUE(second.WasLoadedFromCache());
    EXPECT_EQ(gShadersCreated, 0);
    // A program loaded from a binary has no shader objects: none was created and the vertex shader
    // name stays 0. The channel assignments must be filled all the same.
    EXPECT_EQ(second.GetVertexShader(), 0u);
    ASSERT_NE(output.channelAssigns, nullptr);
    EXPECT_EQ(output.channelAssigns->GetSourceForTarget(kVertexCompVertex), kShaderChannelVertex);
}

TEST(GlslProgramGLES, ForeignOrDamagedCacheFilesAreRecompiledAndRewritten)
{
    CacheFolder folder;
    MesaGLES mesa {3, nullptr, nullptr, folder.MesaCache().c_str()};
    ASSERT_MESA_CONTEXT(mesa);
    ASSERT_TRUE(gles::InitBinaryShadersSupportGLES(folder.path));
    {
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES first(kProgramText, output);
        ASSERT_TRUE(first.IsSupported());
    }
    ASSERT_EQ(folder.Files().size(), 1u);
    const std::string file = folder.path + folder.Files()[0];
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<char> good = read(file);
    // The edits below change byte 12, cut the file after 10 bytes and overwrite the last 16, so it
    // has to be longer than that.
    ASSERT_GT(good.size(), 20u);
    // A sound file of another program, as if the two names agreed.
    std::string other = kProgramText;
    // Both strings have 8 characters, so the other program differs in content but not in text
    // length.
    other.replace(other.find("0.0, 1.0"), 8, "1.0, 0.0");
    {
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES otherProgram(other, output);
        ASSERT_TRUE(otherProgram.IsSupported());
    }
    ASSERT_EQ(folder.Files().size(), 2u);
    // Directory order is unspecified, so the new file is found as the one whose name differs from
    // the first program's.
    const std::string otherFile = folder.path + (folder.Files()[0] == file.substr(folder.path.size())
                                                     ? folder.Files()[1] : folder.Files()[0]);
    std::vector<std::vector<char>> damaged {read(otherFile)};
    // Once its bytes are kept, the file goes, so the folder holds one file again for the count in
    // the loop.
    std::filesystem::remove(otherFile);
    // Another renderer's name in the header (first byte of the renderer), a
    // cut file, and a binary whose bytes are garbage.
    std::vector<char> otherRenderer = good;
    // Picks a letter that differs from the present one, whatever that is.
    otherRenderer[12] = otherRenderer[12] == 'x' ? 'y' : 'x';
    damaged.push_back(otherRenderer);
    damaged.push_back(std::vector<char>(good.begin(), good.begin() + 10));
    std::vector<char> garbage = good;
    for (size_t i = garbage.size() - 16; i < garbage.size(); ++i)
        garbage[i] = char(0x5A);
    damaged.push_back(garbage);
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        {
            // The inner scope closes the stream, so the damaged bytes are on disk before the
            // program looks for them.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(damaged[i].data(), std::streamsize(damaged[i].size()));
        }
        CreateGpuProgramOutput output;
        GlslGpuProgramGLES again(kProgramText, output);
        EXPECT_TRUE(again.IsSupported()) << i;
        EXPECT_FALSE(again.WasLoadedFromCache()) << i;
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> rewritten((std::istreambuf_iterator<char>(in)), {});
        // Compares the size with the good file, not the bytes. Together with the count of 1 it
        // shows that the bad file was replaced under the same name.
        EXPECT_EQ(rewritten.size(), good.size()) << i;
        EXPECT_EQ(folder.Files().size(), 1u) << i;
    }
}

TEST(GlslProgramGLES, ImmersionInTheRendererTurnsTheCacheOff)
{
    CacheFolder folder;
    MesaGLES mesa {3, nullptr, nullptr, folder.MesaCache().c_str()};
    ASSERT_MESA_CONTEXT(mesa);
    // Set after the context exists and before the cache is initialised, because that call decides
    // by the renderer name.
    gGraphicsCaps.rendererString = "Some Immersion GPU";
    EXPECT_FALSE(gles::InitBinaryShadersSupportGLES(folder.path));
    EXPECT_FALSE(gGraphicsCaps.gles.hasBinaryShaders);
    EXPECT_TRUE(gles::GetShaderCachePathGLES().empty());
}
