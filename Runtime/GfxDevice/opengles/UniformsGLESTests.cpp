/*
 * Checks the uniform code in two ways. The cache tests swap the glUniform entry points for
 * recorders and count what would be sent, so they run without a context; the name tests need no GL
 * at all. The buffer and program tests open a MesaGLES context, link small shaders, and compare
 * the parameters and uploaded values with what GL itself reports. The program tests follow the
 * order real use needs: make the program current, fill the parameters, prepare a stream, create
 * the cache, apply.
 */
#include "Runtime/GfxDevice/opengles/UniformsGLES.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// One recorded glUniform call. Only the array that matches the integer flag is filled; the other
// stays zero.
struct SentUniform
{
    int location;
    int count;
    bool integer;
    float floats[4];
    int ints[4];
};
// Shared by all recorders, since plain GL function pointers cannot carry an object.
// RecordedUniforms empties it at the start of each test that uses it.
std::vector<SentUniform> gSent;

// The component count is a template argument because the GL signature does not pass it:
// glUniform3fv is told the number of vectors, not their width. Each instance thus knows how many
// values it may read.
template <int N>
void GL_APIENTRY RecordFloats(GLint location, GLsizei, const GLfloat* values)
{
    SentUniform sent {location, N, false, {}, {}};
    for (int i = 0; i < N; ++i)
        sent.floats[i] = values[i];
    gSent.push_back(sent);
}
template <int N>
void GL_APIENTRY RecordInts(GLint location, GLsizei, const GLint* values)
{
    SentUniform sent {location, N, true, {}, {}};
    for (int i = 0; i < N; ++i)
        sent.ints[i] = values[i];
    gSent.push_back(sent);
}

// The uniform entry points recorded instead of sent: no context is needed.
struct RecordedUniforms
{
    // Initialized before the constructor body runs, so it holds the real entry points. The
    // destructor puts the whole table back, also when a failed ASSERT leaves the test early.
    CoreFuncGLES saved = gCoreFuncGLES;
    RecordedUniforms()
    {
        gSent.clear();
        gCoreFuncGLES.glUniform1fv = &RecordFloats<1>;
        gCoreFuncGLES.glUniform2fv = &RecordFloats<2>;
        gCoreFuncGLES.glUniform3fv = &RecordFloats<3>;
        gCoreFuncGLES.glUniform4fv = &RecordFloats<4>;
        gCoreFuncGLES.glUniform1iv = &RecordInts<1>;
        gCoreFuncGLES.glUniform2iv = &RecordInts<2>;
        gCoreFuncGLES.glUniform3iv = &RecordInts<3>;
        gCoreFuncGLES.glUniform4iv = &RecordInts<4>;
    }
    ~RecordedUniforms() { gCoreFuncGLES = saved; }
};

}  // namespace

// The same four values sent twice must give one call, the first being sent because a fresh slot
// matches no ordinary value.
TEST(UniformCacheGLES, SendsOnlyValuesThatDifferBitForBit)
{
    RecordedUniforms recorded;
    UniformCacheGLES cache;
    cache.Create(3);
    EXPECT_EQ(cache.GetMemoryLabel(), kMemShader);
    const float a[4] = {1, 2, 3, 4};
    EXPECT_TRUE(cache.CachedUniform(2, 4, a, false));
    EXPECT_TRUE(cache.CachedUniform(2, 4, a, false));
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].location, 2);
    EXPECT_EQ(gSent[0].count, 4);
    const float zero[1] = {0.0f};
    const float negativeZero[1] = {-0.0f};
    // 0.0f and -0.0f compare equal as floats but differ in the sign bit, so both are sent: one
    // call from above plus these two makes three.
    cache.CachedUniform(0, 1, zero, false);
    cache.CachedUniform(0, 1, negativeZero, false);
    EXPECT_EQ(gSent.size(), 3u);
}

// Truncation goes towards zero, not down: -1.5 has to arrive as -1, where rounding down would give
// -2.
TEST(UniformCacheGLES, IntegerUniformsAreTruncated)
{
    RecordedUniforms recorded;
    UniformCacheGLES cache;
    cache.Create(0);
    const float value[2] = {2.7f, -1.5f};
    cache.CachedUniform(0, 2, value, true);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_TRUE(gSent[0].integer);
    EXPECT_EQ(gSent[0].ints[0], 2);
    EXPECT_EQ(gSent[0].ints[1], -1);
}

// Create(1) makes slots 0 and 1, so location 2 is the first one past the end and -1 is what GL
// returns for an unknown name. Counts of 0 and 5 lie just outside the permitted 1 to 4.
TEST(UniformCacheGLES, LocationsOutsideTheCacheAreRefused)
{
    RecordedUniforms recorded;
    UniformCacheGLES cache;
    cache.Create(1);
    const float value[4] = {1, 1, 1, 1};
    // A constant-buffer member's "location" is a byte offset: far beyond the slots.
    for (int location : {-1, 2, 64, 1 << 20})
        EXPECT_FALSE(cache.CachedUniform(location, 4, value, false)) << location;
    EXPECT_FALSE(cache.CachedUniform(0, 5, value, false));
    EXPECT_FALSE(cache.CachedUniform(0, 0, value, false));
    EXPECT_TRUE(gSent.empty());
}

// Covers the three outcomes: an array split into numbered entries, a single name kept or remapped,
// and names that give no entry. For the light the lookup must stay the GLSL name, as GL does not
// know the remapped one.
TEST(UniformNamesGLES, RegistrationNames)
{
    auto names = gles::UniformRegistrationNames("Colors[0]", 12);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[0].registered, "Colors0");
    EXPECT_EQ(names[0].lookup, "Colors[0]");
    EXPECT_EQ(names[11].registered, "Colors11");
    EXPECT_EQ(names[11].lookup, "Colors[11]");

    names = gles::UniformRegistrationNames("_glesLightSource[2].position", 1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].registered, "ludra_LightPosition2");
    EXPECT_EQ(names[0].lookup, "_glesLightSource[2].position");

    names = gles::UniformRegistrationNames("_Color", 1);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].registered, "_Color");

    for (const char* skipped : {"gl_DepthRange.near", "_ludra_FogParams", "_ludra_FogColor"})
        EXPECT_TRUE(gles::UniformRegistrationNames(skipped, 1).empty()) << skipped;
}

TEST(UniformNamesGLES, ArraysAboveNinetyNineAreCutWithAMessage)
{
    testlog::Clear();
    SetLogEntryObserver(&testlog::Observe);
    const auto names = gles::UniformRegistrationNames("Bones[0]", 120);
    // Detached right after the call under test; the captured lines are read afterwards.
    SetLogEntryObserver(nullptr);
    EXPECT_EQ(names.size(), 99u);
    const std::vector<std::string> logged = testlog::Lines();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("GLSL: array sizes larger than 99 not supported"), std::string::npos);
}

// Two blocks can share a name and differ in size, so neither value alone may select a record. The
// repeated declaration of size 64 must not add a third.
TEST(ConstantBuffersGLES, NameAndSizeTogetherKeyABuffer)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    ConstantBuffersGLES buffers;
    // 65536 and 0 share their low 16 bits: both must stay apart.
    buffers.SetCBInfo(7, 65536);
    buffers.SetCBInfo(7, 64);
    buffers.SetCBInfo(7, 64);
    EXPECT_EQ(buffers.GetCount(), 2u);
    const int big = buffers.FindAndBindCB(7, 0, 65536);
    const int small = buffers.FindAndBindCB(7, 1, 64);
    EXPECT_NE(big, small);
    EXPECT_EQ(buffers.FindAndBindCB(8, 0, 64), -1);
    // New records start dirty, so one update is needed before the flag can show the effect of a
    // single write.
    buffers.UpdateBuffers();
    EXPECT_FALSE(buffers.IsDirty(big));

    const float value[4] = {1, 2, 3, 4};
    // The last 16 bytes of the buffer, at an offset of 65520, which would not fit in a signed
    // 16-bit number.
    EXPECT_TRUE(buffers.SetCBConstant(big, 65536 - 16, value, 16));
    EXPECT_TRUE(buffers.IsDirty(big));
    buffers.UpdateBuffers();
    // The same bytes again: the write is accepted, yet the record stays clean and needs no new
    // upload.
    EXPECT_TRUE(buffers.SetCBConstant(big, 65536 - 16, value, 16));
    EXPECT_FALSE(buffers.IsDirty(big));
    EXPECT_EQ(gCoreFuncGLES.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ConstantBuffersGLES, WritesOutsideABufferAreRefused)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    ConstantBuffersGLES buffers;
    buffers.SetCBInfo(1, 64);
    // A binding point of -1 only looks the record up and stores no point.
    const int index = buffers.FindAndBindCB(1, -1, 64);
    buffers.UpdateBuffers();
    const float value[16] = {};
    const struct
    {
        // In order: a range that starts inside but ends at 72 of 64, a negative offset, a size
        // that is too large from the start, an index one past the only record, and a negative
        // index. The size of 68 exceeds the value array as well, so the refusal must come before
        // any byte is read.
        int index, offset, size;
    } cases[] = {{index, 56, 16}, {index, -4, 4}, {index, 0, 68}, {index + 1, 0, 4}, {-1, 0, 4}};
    for (const auto& c : cases)
        EXPECT_FALSE(buffers.SetCBConstant(c.index, c.offset, value, c.size)) << c.index << " " << c.offset;
    EXPECT_FALSE(buffers.IsDirty(index));
    // The boundary that is still valid: 48 + 16 is exactly 64.
    EXPECT_TRUE(buffers.SetCBConstant(index, 48, value, 16));
}

namespace
{
// Compiles and links a program from two sources, or returns 0 if linking fails. Compile errors are
// not looked at separately, since a shader that failed to compile makes the link fail.
GLuint LinkForTest(const char* vertex, const char* fragment)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const GLuint program = gl.glCreateProgram();
    const char* texts[2] = {vertex, fragment};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i)
    {
        const GLuint shader = gl.glCreateShader(kinds[i]);
        gl.glShaderSource(shader, 1, &texts[i], nullptr);
        gl.glCompileShader(shader);
        gl.glAttachShader(program, shader);
        // Only marks the shader for deletion: GL keeps it as long as it is attached to the
        // program.
        gl.glDeleteShader(shader);
    }
    // Attribute locations take effect at link time, so this has to come before glLinkProgram.
    gl.glBindAttribLocation(program, 0, "_glesVertex");
    gl.glLinkProgram(program);
    GLint linked = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

// Each declared uniform is used in main, since a linker may drop unused ones and they would then
// not be enumerated. Reading Colors[11] keeps the array active up to its last element, and
// gl_DepthRange.near brings in a uniform of the context itself, which must not be registered.
const char* const kEnumeratedVertex =
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "uniform vec4 _Tint;\n"
    "uniform int _Count;\n"
    "uniform vec4 Colors[12];\n"
    "struct LightSourceParameters { vec4 position; };\n"
    "uniform LightSourceParameters _glesLightSource[4];\n"
    "varying vec4 v;\n"
    "void main() {\n"
    "  v = _Tint + Colors[11] + Colors[0] + _glesLightSource[2].position + vec4(float(_Count));\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex + vec4(gl_DepthRange.near);\n"
    "}\n";
const char* const kEnumeratedFragment =
    "precision mediump float;\n"
    "uniform sampler2D _MainTex;\n"
    "uniform samplerCube _Cube;\n"
    "varying vec4 v;\n"
    "void main() { gl_FragColor = v + texture2D(_MainTex, v.xy) + textureCube(_Cube, v.xyz); }\n";
}  // namespace

// Follows one program from enumeration to the values GL holds at the end, with every expected
// location asked from GL because the linker is free to choose them.
TEST(UniformsGLESMesa, ProgramUniformsBecomeParameters)
{
    MesaGLES mesa {2};
    ASSERT_MESA_CONTEXT(mesa);
    TestShaderProperties properties;
    const GLuint program = LinkForTest(kEnumeratedVertex, kEnumeratedFragment);
    ASSERT_NE(program, 0u);
    // FillParamsBaseGLES sets the sampler units with glUniform1i, which writes to the current
    // program.
    gCoreFuncGLES.glUseProgram(program);
    GpuProgramParameters params;
    FillParamsBaseGLES(program, params, nullptr, true);
    params.MakeReady();
    const CoreFuncGLES& gl = gCoreFuncGLES;

    const GpuProgramParameters::ValueParameter* tint = params.FindParam(TestShaderProperties::Intern("_Tint"));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->index, gl.glGetUniformLocation(program, "_Tint"));
    EXPECT_EQ(tint->colCount, 4);
    const GpuProgramParameters::ValueParameter* count = params.FindParam(TestShaderProperties::Intern("_Count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->type, kShaderParamInt);
    // An array: one parameter per element, each at its own location.
    for (int i = 0; i < 12; ++i)
    {
        const std::string name = "Colors" + std::to_string(i);
        const GpuProgramParameters::ValueParameter* element = params.FindParam(TestShaderProperties::Intern(name.c_str()));
        ASSERT_NE(element, nullptr) << name;
        EXPECT_EQ(element->index, gl.glGetUniformLocation(program, ("Colors[" + std::to_string(i) + "]").c_str()));
    }
    // Neither an element past the end nor the bare array name may exist: an array is reachable
    // only through its numbered elements.
    EXPECT_EQ(params.FindParam(TestShaderProperties::Intern("Colors12")), nullptr);
    EXPECT_EQ(params.FindParam(TestShaderProperties::Intern("Colors")), nullptr);
    // Built-ins: the light remapped, the per-draw matrix among the instance
    // matrices, the context's own uniforms left out.
    const GpuProgramParameters::ValueParameter* light =
        params.FindParam(TestShaderProperties::Intern("ludra_LightPosition2"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->index, gl.glGetUniformLocation(program, "_glesLightSource[2].position"));
    EXPECT_EQ(params.GetBuiltinParams().mat[kShaderInstanceMatMVP].gpuIndex,
              gl.glGetUniformLocation(program, "glstate_matrix_mvp"));
    for (const GpuProgramParameters::ValueParameter& p : params.GetValueParamsAsIs())
        EXPECT_NE(p.isMatrix, true) << "the per-draw matrix is no value parameter";
    EXPECT_EQ(params.FindParam(TestShaderProperties::Intern("gl_DepthRange.near")), nullptr);

    // Samplers on consecutive units, set in the program.
    ASSERT_EQ(params.GetTextureParams().size(), 2u);
    for (const GpuProgramParameters::TextureParameter& t : params.GetTextureParams())
    {
        const bool cube = t.name == TestShaderProperties::Intern("_Cube");
        EXPECT_EQ(t.dimension, cube ? kTexDimCUBE : kTexDim2D);
        GLint unit = -1;
        // Reads back the unit stored in the program, so the test does not depend on the order in
        // which GL lists the two samplers.
        glGetUniformiv(program, gl.glGetUniformLocation(program, cube ? "_Cube" : "_MainTex"), &unit);
        EXPECT_EQ(unit, t.index);
    }
    EXPECT_NE(params.GetTextureParams()[0].index, params.GetTextureParams()[1].index);

    // Values from a prepared stream reach their locations, an integer truncated.
    properties.Set("_Tint", Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    properties.Set("Colors7", Vector4f(7, 7, 7, 7));
    properties.Set("_Count", Vector4f(2.7f, 0, 0, 0));
    std::vector<uint8_t> stream(params.GetValuesSize());
    params.PrepareValues(nullptr, nullptr, stream.data());
    UniformCacheGLES cache;
    cache.Create(params);
    // Strictly greater, because the slot count is the highest plain vector location plus one.
    EXPECT_GT(cache.GetSlotCount(), gl.glGetUniformLocation(program, "Colors[11]"));
    const uint8_t* end = ApplyValuesBaseGLES(cache, params, nullptr, stream.data(), nullptr);
    // The values end before the texture records. The program has two samplers, so exactly two of
    // those remain unread.
    EXPECT_EQ(end, stream.data() + stream.size() - 2 * GpuProgramParameters::kTextureBytes);
    GLfloat got[4] = {};
    glGetUniformfv(program, gl.glGetUniformLocation(program, "_Tint"), got);
    EXPECT_EQ((std::vector<float>(got, got + 4)), (std::vector<float> {0.25f, 0.5f, 0.75f, 1.0f}));
    glGetUniformfv(program, gl.glGetUniformLocation(program, "Colors[7]"), got);
    EXPECT_EQ(got[0], 7.0f);
    GLint integer = 0;
    glGetUniformiv(program, gl.glGetUniformLocation(program, "_Count"), &integer);
    EXPECT_EQ(integer, 2);
    gl.glUseProgram(0);
    gl.glDeleteProgram(program);
}

// The same path for uniforms in a block, whose values must land in a buffer at their byte offsets
// instead of at a location.
TEST(UniformsGLESMesa, BlockUniformsGoIntoTheirBuffer)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    ASSERT_TRUE(gGraphicsCaps.gles.hasUniformBuffers);
    TestShaderProperties properties;
    const GLuint program = LinkForTest(
        "#version 300 es\n"
        "in vec4 _glesVertex;\n"
        "layout(std140) uniform Props { vec4 _A; mat4 _M; vec4 _Arr[3]; };\n"
        "out vec4 v;\n"
        "void main() { v = _A + _Arr[2] + _M[0]; gl_Position = _glesVertex; }\n",
        "#version 300 es\nprecision mediump float;\nin vec4 v;\nout vec4 o;\nvoid main() { o = v; }\n");
    ASSERT_NE(program, 0u);
    gCoreFuncGLES.glUseProgram(program);
    GpuProgramParameters params;
    FillParamsBaseGLES(program, params, nullptr, true);
    params.MakeReady();
    ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
    const GpuProgramParameters::ConstantBuffer& cb = params.GetConstantBuffers()[0];
    EXPECT_EQ(cb.name, TestShaderProperties::Intern("Props"));
    // The std140 layout fixes this: _A takes bytes 0 to 15, _M 16 to 79 and the three elements of
    // _Arr 80 to 127, 128 in all.
    EXPECT_EQ(cb.size, 128);
    EXPECT_TRUE(params.GetValueParamsAsIs().empty());
    // Locations inside a block are byte offsets.
    int cbIndex = -1;
    const GpuProgramParameters::ValueParameter* a = params.FindParam(TestShaderProperties::Intern("_A"), &cbIndex);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cbIndex, 0);
    EXPECT_EQ(a->index, 0);
    const GpuProgramParameters::ValueParameter* m = params.FindParam(TestShaderProperties::Intern("_M"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->index, 16);
    const GpuProgramParameters::ValueParameter* last = params.FindParam(TestShaderProperties::Intern("_Arr2"));
    ASSERT_NE(last, nullptr);
    // The array starts at 80 and its stride is 16, so element 2 lies at 80 + 32 = 112.
    EXPECT_EQ(last->index, 112);

    properties.Set("_Arr2", Vector4f(1, 2, 3, 4));
    std::vector<uint8_t> stream(params.GetValuesSize());
    params.PrepareValues(nullptr, nullptr, stream.data());
    ConstantBuffersGLES buffers;
    // The record must exist before the values are applied; FindAndBindCB only finds records and
    // would return -1, and the values would be dropped.
    buffers.SetCBInfo(cb.name, cb.size);
    UniformCacheGLES cache;
    // All uniforms live in the block, so this cache has no slots, and the values can arrive only
    // by way of the buffer.
    cache.Create(params);
    ApplyValuesBaseGLES(cache, params, nullptr, stream.data(), &buffers);
    EXPECT_TRUE(buffers.IsDirty(0));
    buffers.UpdateBuffers();
    // The buffer is bound at the block's own binding point.
    GLint atPoint = 0;
    // Point 0 is the index of the program's only block. A name other than 0 shows that
    // UpdateBuffers made the binding.
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &atPoint);
    EXPECT_NE(atPoint, 0);
    gCoreFuncGLES.glBindBuffer(GL_UNIFORM_BUFFER, GLuint(atPoint));
    const float* contents =
        static_cast<const float*>(glMapBufferRange(GL_UNIFORM_BUFFER, 112, 16, GL_MAP_READ_BIT));
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ((std::vector<float>(contents, contents + 4)), (std::vector<float> {1, 2, 3, 4}));
    glUnmapBuffer(GL_UNIFORM_BUFFER);
    gCoreFuncGLES.glUseProgram(0);
    gCoreFuncGLES.glDeleteProgram(program);
}
