#include "Runtime/GfxDevice/opengles/UniformsGLES.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/GLESTestSupport.h"

namespace
{
struct SentUniform
{
    int location;
    int count;
    bool integer;
    float floats[4];
    int ints[4];
};
std::vector<SentUniform> gSent;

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

std::vector<std::string> gLogged;
void Observe(const char* condition, const char*, int32_t, int32_t)
{
    gLogged.push_back(condition);
}
}  // namespace

TEST(UniformCacheGLES, SendsOnlyValuesThatDifferBitForBit)
{
    RecordedUniforms recorded;
    UniformCacheGLES cache;
    cache.Create(3);
    const float a[4] = {1, 2, 3, 4};
    EXPECT_TRUE(cache.CachedUniform(2, 4, a, false));
    EXPECT_TRUE(cache.CachedUniform(2, 4, a, false));
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].location, 2);
    EXPECT_EQ(gSent[0].count, 4);
    const float zero[1] = {0.0f};
    const float negativeZero[1] = {-0.0f};
    cache.CachedUniform(0, 1, zero, false);
    cache.CachedUniform(0, 1, negativeZero, false);
    EXPECT_EQ(gSent.size(), 3u);
}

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
    gLogged.clear();
    SetLogEntryObserver(&Observe);
    const auto names = gles::UniformRegistrationNames("Bones[0]", 120);
    SetLogEntryObserver(nullptr);
    EXPECT_EQ(names.size(), 99u);
    ASSERT_FALSE(gLogged.empty());
    EXPECT_NE(gLogged[0].find("GLSL: array sizes larger than 99 not supported"), std::string::npos);
}

TEST(ConstantBuffersGLES, NameAndSizeTogetherKeyABuffer)
{
    MesaGLES mesa {3};
    ASSERT_TRUE(mesa.ok);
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
    buffers.UpdateBuffers();
    EXPECT_FALSE(buffers.IsDirty(big));

    const float value[4] = {1, 2, 3, 4};
    EXPECT_TRUE(buffers.SetCBConstant(big, 65536 - 16, value, 16));
    EXPECT_TRUE(buffers.IsDirty(big));
    buffers.UpdateBuffers();
    EXPECT_TRUE(buffers.SetCBConstant(big, 65536 - 16, value, 16));
    EXPECT_FALSE(buffers.IsDirty(big));
    EXPECT_EQ(gCoreFuncGLES.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ConstantBuffersGLES, WritesOutsideABufferAreRefused)
{
    MesaGLES mesa {3};
    ASSERT_TRUE(mesa.ok);
    ConstantBuffersGLES buffers;
    buffers.SetCBInfo(1, 64);
    const int index = buffers.FindAndBindCB(1, -1, 64);
    buffers.UpdateBuffers();
    const float value[16] = {};
    const struct
    {
        int index, offset, size;
    } cases[] = {{index, 56, 16}, {index, -4, 4}, {index, 0, 68}, {index + 1, 0, 4}, {-1, 0, 4}};
    for (const auto& c : cases)
        EXPECT_FALSE(buffers.SetCBConstant(c.index, c.offset, value, c.size)) << c.index << " " << c.offset;
    EXPECT_FALSE(buffers.IsDirty(index));
    EXPECT_TRUE(buffers.SetCBConstant(index, 48, value, 16));
}
