/*
 * Skins a six-vertex mesh on a Mesa context and compares the captured floats with the same blend
 * worked out on the CPU. SkinFixture makes the input and the expected values;
 * ExpectSkinnedByMethod forces device caps so that the pose picks a given bone storage, then draws
 * and reads back. One more test captures positions alone with a single bone per vertex. The shader
 * cache outlives a test, so the tests empty it while their context still exists.
 */
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/BuffersGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
constexpr int kVertices = 6;
// Not a multiple of 8, so the pose has to round it to 24. The influences reach index 19 at most.
constexpr int kBones = 20;

// Matches the four-bone layout RunQueue binds: weights at byte 0, indices at byte 16, 32 bytes per
// vertex.
struct Influence
{
    float weights[4];
    uint32_t indices[4];
};

// Bones with rotation-like, scaled and translated rows, all different.
std::vector<Matrix4x4f> MakeBones()
{
    std::vector<Matrix4x4f> bones(kBones);
    for (int b = 0; b < kBones; ++b)
    {
        const float a = 0.3f * float(b);
        Matrix4x4f& m = bones[size_t(b)];
        m.SetIdentity();
        m.Get(0, 0) = std::cos(a) * 1.5f;
        m.Get(0, 1) = -std::sin(a);
        m.Get(1, 0) = std::sin(a);
        m.Get(1, 1) = std::cos(a) * 0.5f;
        m.Get(2, 2) = 1.0f + 0.1f * float(b);
        m.Get(0, 2) = 0.25f;
        m.Get(0, 3) = float(b);
        m.Get(1, 3) = -0.5f * float(b);
        m.Get(2, 3) = 2.0f;
    }
    return bones;
}

// Row r of bone b applied to (v, w), as the pose keeps the bones.
float Row(const std::vector<Matrix4x4f>& bones, uint32_t b, int r, const float* v, float w)
{
    const Matrix4x4f& m = bones[b];
    return m.Get(r, 0) * v[0] + m.Get(r, 1) * v[1] + m.Get(r, 2) * v[2] + m.Get(r, 3) * w;
}

void Normalize(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// A surfaceless context has no complete default framebuffer, and draws
// fail without one even with rasterisation off: a 1x1 target stands in for
// the surface the device always has bound.
struct BoundTarget
{
    GLuint framebuffer = 0;
    GLuint color = 0;
    BoundTarget()
    {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    ~BoundTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
    }
};

struct SkinFixture
{
    // Declared before target, so the context exists when BoundTarget makes its GL calls and is
    // still there when its destructor runs.
    MesaGLES mesa {3};
    BoundTarget target;
    std::vector<Matrix4x4f> bones = MakeBones();
    std::vector<float> source;  // position, normal, tangent
    std::vector<Influence> influences;
    explicit SkinFixture(int bonesPerVertex = 4)
    {
        for (int v = 0; v < kVertices; ++v)
        {
            const float f = float(v);
            // Ten floats, 40 bytes. Vertex 2 lies at (2, -1, 1); the tangent's w of -1 shows
            // whether the shader passes it through.
            const float vertex[10] = {f, 1.0f - f, 0.5f * f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
            source.insert(source.end(), vertex, vertex + 10);
            // The weights sum to 1, also for vertex 2, where they become 0.5, 0.3, 0.2 and 0.
            // Vertex 1 uses bones 1, 4, 18 and 2.
            Influence in {{0.4f, 0.3f, 0.2f, 0.1f}, {uint32_t(v), uint32_t(v + 3), uint32_t(19 - v), uint32_t(2 * v)}};
            if (bonesPerVertex == 1)
                in = Influence {{1.0f, 0, 0, 0}, {uint32_t(v + 1), 0, 0, 0}};
            else if (v == 2)
                in.weights[3] = 0.0f, in.weights[0] = 0.5f;  // a bone without weight is skipped
            influences.push_back(in);
        }
    }
    // Skinned position, normal and tangent of vertex v computed from the rows.
    void Expected(int v, float out[10]) const
    {
        const float* in = &source[size_t(v) * 10];
        const Influence& inf = influences[size_t(v)];
        std::memset(out, 0, 10 * sizeof(float));
        for (int k = 0; k < 4; ++k)
        {
            // With one bone per vertex the fixture's weights are 1, 0, 0 and 0, so the same loop
            // gives the result of the shader that has no weights.
            const float w = inf.weights[k];
            if (w <= 0.0f)
                continue;
            for (int r = 0; r < 3; ++r)
            {
                // The last argument is w: 1 lets the translation in for the position, 0 keeps it
                // out of the normal and tangent.
                out[r] += w * Row(bones, inf.indices[k], r, in, 1.0f);
                out[3 + r] += w * Row(bones, inf.indices[k], r, in + 3, 0.0f);
                out[6 + r] += w * Row(bones, inf.indices[k], r, in + 6, 0.0f);
            }
        }
        Normalize(out + 3);
        Normalize(out + 6);
        out[9] = in[9];
    }
};

std::vector<float> ReadBuffer(DataBufferGLES& buffer, size_t floats)
{
    std::vector<float> result(floats);
    gCoreFuncGLES.glBindBuffer(GL_ARRAY_BUFFER, buffer.GetBuffer());
    // Mapping for reading waits until GL has finished the capture. If it fails, the result stays
    // all zeros.
    const void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(floats * 4), GL_MAP_READ_BIT);
    if (mapped != nullptr)
        std::memcpy(result.data(), mapped, floats * 4);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    return result;
}

// Skins the fixture's four-bone mesh through the pose's method and checks
// every value against the one computed here.
void ExpectSkinnedByMethod(int expectedKind, void (*forceCaps)(GraphicsCapsGLES&))
{
    SkinFixture fixture;
    ASSERT_MESA_CONTEXT(fixture.mesa);
    // The caps must be changed before Update, which reads them to pick the method.
    forceCaps(gGraphicsCaps.gles);
    // Declared after the fixture, so it is destroyed first and its method frees GL objects while
    // the context still exists.
    TransformFeedbackSkinPoseBuffer pose;
    pose.Update(fixture.bones.data(), kBones);
    EXPECT_EQ(pose.GetBoneCount(), 24);
    ASSERT_NE(pose.GetMethod(), nullptr);
    EXPECT_EQ(pose.GetMethod()->GetKind(), expectedKind);

    BufferManagerGLES& buffers = GetBufferManagerGLES();
    DataBufferGLES* source = buffers.AcquireBuffer(fixture.source.size() * 4, 0);
    source->RecreateWithData(fixture.source.size() * 4, fixture.source.data());
    DataBufferGLES* influences = buffers.AcquireBuffer(fixture.influences.size() * sizeof(Influence), 0);
    influences->RecreateWithData(fixture.influences.size() * sizeof(Influence), fixture.influences.data());
    DataBufferGLES* destination = buffers.AcquireBuffer(kVertices * 40, 1);
    destination->EnsureStorage(kVertices * 40);
    // Mask 0x83 asks for position, normal and tangent. The last argument runs the queue at once,
    // so the result can be read right after.
    TransformFeedbackSkinning::SkinMesh({source, 40}, destination, pose, influences, kVertices, 4, 0x83, true);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<float> got = ReadBuffer(*destination, kVertices * 10);
    for (int v = 0; v < kVertices; ++v)
    {
        float expected[10];
        fixture.Expected(v, expected);
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(got[size_t(v * 10 + i)], expected[i], 1e-5f) << "vertex " << v << " value " << i;
    }
    // A second mesh of the same kind reuses the program.
    TransformFeedbackSkinning::SkinMesh({source, 40}, destination, pose, influences, kVertices, 4, 0x83, true);
    // One program after two requests means the second found the first one's key. This counts on
    // the cache having been empty at the start.
    EXPECT_EQ(TransformFeedbackSkinning::GetCachedProgramCount(), 1u);
    TransformFeedbackSkinning::CleanupTransformFeedbackShaders();
    buffers.ReleaseBuffer(source);
    buffers.ReleaseBuffer(influences);
    buffers.ReleaseBuffer(destination);
}
}  // namespace

TEST(TransformFeedbackSkinningGLES3, UniformArrayMethodSkinsFourBones)
{
    // (1024 / 4 - 10) / 3 = 82 bones fit in uniforms.
    ExpectSkinnedByMethod(0, [](GraphicsCapsGLES& caps) { caps.maxVertexUniforms = 1024; });
}

// 64 uniforms give (16 - 10) / 3 = 2, too few for 24 bones, while a block holds 16384 / 48 = 341,
// so Update picks the block.
TEST(TransformFeedbackSkinningGLES3, UniformBlockMethodSkinsFourBones)
{
    ExpectSkinnedByMethod(1, [](GraphicsCapsGLES& caps) {
        caps.maxVertexUniforms = 64;
        caps.useBonePaletteInUniformBuffer = true;
        caps.maxUniformBlockSize = 16384;
    });
}

// With room for too few bones in uniforms and blocks ruled out, Update falls through to the
// texture.
TEST(TransformFeedbackSkinningGLES3, TextureMethodSkinsFourBones)
{
    ExpectSkinnedByMethod(2, [](GraphicsCapsGLES& caps) {
        caps.maxVertexUniforms = 64;
        caps.useBonePaletteInUniformBuffer = false;
    });
}

TEST(TransformFeedbackSkinningGLES3, PositionsOnlyCaptureOnlyPositions)
{
    SkinFixture fixture {1};
    ASSERT_MESA_CONTEXT(fixture.mesa);
    std::vector<float> positions;
    std::vector<uint32_t> indices;
    for (int v = 0; v < kVertices; ++v)
    {
        // Packs the positions alone, which makes the source stride 12; an influence is then one
        // index without a weight.
        positions.insert(positions.end(), &fixture.source[size_t(v) * 10], &fixture.source[size_t(v) * 10] + 3);
        indices.push_back(fixture.influences[size_t(v)].indices[0]);
    }
    TransformFeedbackSkinPoseBuffer pose;
    pose.Update(fixture.bones.data(), kBones);
    BufferManagerGLES& buffers = GetBufferManagerGLES();
    DataBufferGLES* source = buffers.AcquireBuffer(positions.size() * 4, 0);
    source->RecreateWithData(positions.size() * 4, positions.data());
    DataBufferGLES* influences = buffers.AcquireBuffer(indices.size() * 4, 0);
    influences->RecreateWithData(indices.size() * 4, indices.data());
    // Room for the positions and four floats more, which must stay untouched.
    std::vector<float> initial(kVertices * 3 + 4, -7.0f);
    // 22 floats are 88 bytes; the capture fills 6 * 12 = 72 and leaves the last four at -7. A
    // normal or tangent among the varyings would overwrite them.
    DataBufferGLES* destination = buffers.AcquireBuffer(initial.size() * 4, 1);
    destination->RecreateWithData(initial.size() * 4, initial.data());
    TransformFeedbackSkinning::SkinMesh({source, 12}, destination, pose, influences, kVertices, 1, 0x1, true);
    const std::vector<float> got = ReadBuffer(*destination, initial.size());
    for (int v = 0; v < kVertices; ++v)
    {
        float expected[10];
        fixture.Expected(v, expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[size_t(v * 3 + i)], expected[i], 1e-5f) << "vertex " << v;
    }
    for (size_t i = kVertices * 3; i < initial.size(); ++i)
        EXPECT_EQ(got[i], -7.0f);
    TransformFeedbackSkinning::CleanupTransformFeedbackShaders();
    buffers.ReleaseBuffer(source);
    buffers.ReleaseBuffer(influences);
    buffers.ReleaseBuffer(destination);
}
