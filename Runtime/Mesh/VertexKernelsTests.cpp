/*
 * Checks the vertex kernels byte for byte against separately written formulas. Each family test
 * fills matrices and vertices from a fixed-seed generator, runs a kernel into one buffer, builds
 * the expected bytes vertex by vertex in another, and compares the two whole. Point and Direction
 * supply the expected values with the same grouping of products and sums as the kernels, so the
 * comparison needs no tolerance. Two further tests cover empty ranges and a skinning result that
 * can be worked out by hand.
 */
#include "Runtime/Mesh/VertexKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Mesh/BoneInfluence.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// The formulas, written out once more so that the kernels are checked
// against the arithmetic rather than against themselves.
void Point(const float* m, const float* v, float* o)
{
    // The parentheses fix the order of the additions. Floating-point sums depend on it and the
    // tests compare bytes, so regrouping a row here could fail a correct kernel.
    o[0] = ((m[0] * v[0] + m[4] * v[1]) + m[8] * v[2]) + m[12];
    o[1] = ((m[1] * v[0] + m[5] * v[1]) + m[9] * v[2]) + m[13];
    o[2] = ((m[2] * v[0] + m[6] * v[1]) + m[10] * v[2]) + m[14];
}

// Leaves out the translation in m[12] to m[14]: normals and tangents turn and scale with the
// matrix but do not move. The result is not normalised.
void Direction(const float* m, const float* v, float* o)
{
    o[0] = (m[0] * v[0] + m[4] * v[1]) + m[8] * v[2];
    o[1] = (m[1] * v[0] + m[5] * v[1]) + m[9] * v[2];
    o[2] = (m[2] * v[0] + m[6] * v[1]) + m[10] * v[2];
}

struct Random
{
    // The fixed seed repeats the same values on each run of a build, so a failure can be
    // reproduced.
    std::mt19937 engine{42};
    float Next() { return std::uniform_real_distribution<float>(-10.0f, 10.0f)(engine); }
    void Fill(float* f, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            f[i] = Next();
    }
};

// An odd count, so a loop that took vertices in groups of two or four would have a remainder to
// handle.
constexpr int kVertices = 37;
}  // namespace

TEST(VertexKernels, StridedFamilyEqualsItsFormula)
{
    Random random;
    float m[16];
    random.Fill(m, 16);
    // Input vertex: position, normal, tangent, then five extra words.
    constexpr int kStride = 4 * (3 + 3 + 4 + 5);
    // kStride is 60 bytes, or 15 floats, so 37 vertices take 555 floats; one spare float follows
    // them.
    std::vector<float> in(kVertices * kStride / 4 + 1);
    random.Fill(in.data(), in.size());
    const uint8_t* base = reinterpret_cast<const uint8_t*>(in.data());
    for (int attributes = 0; attributes < 3; ++attributes)
        for (int k = 0; k <= 5; ++k)
        {
            // Position, normal, tangent and then the k words, tightly packed: with a normal and k
            // = 2 a vertex takes 24 + 8 = 32 bytes.
            const int outStride = (attributes == 0 ? 12 : attributes == 1 ? 24 : 40) + 4 * k;
            // Eight guard bytes follow the last vertex in both buffers, so a kernel that changes
            // bytes past its output fails the comparison.
            std::vector<uint8_t> out(size_t(kVertices) * outStride + 8, 0xCD), expected(out.size(), 0xCD);
            const uint8_t* end = base + kVertices * kStride;
            // The extra words follow position (12 bytes), normal (12) and tangent (16), hence byte
            // 40 of the first vertex.
            const uint8_t* extra = base + 40;
            if (attributes == 0)
                kTransformVerticesStridedXYZ[k](base, end, extra, m, out.data(), kStride);
            else if (attributes == 1)
                kTransformVerticesStridedXYZN[k](base, end, extra, m, out.data(), kStride);
            else
                kTransformVerticesStridedXYZNT[k](base, end, extra, m, out.data(), kStride, base + 24);
            for (int v = 0; v < kVertices; ++v)
            {
                const float* src = reinterpret_cast<const float*>(base + v * kStride);
                uint8_t* o = expected.data() + v * outStride;
                float r[3];
                Point(m, src, r);
                std::memcpy(o, r, 12);
                o += 12;
                if (attributes > 0)
                {
                    Direction(m, src + 3, r);
                    std::memcpy(o, r, 12);
                    o += 12;
                }
                if (attributes > 1)
                {
                    Direction(m, src + 6, r);
                    std::memcpy(o, r, 12);
                    // The tangent's w is copied bit for bit; only its first three components go
                    // through the matrix.
                    std::memcpy(o + 12, src + 9, 4);
                    o += 16;
                }
                std::memcpy(o, src + 10, size_t(4 * k));
            }
            EXPECT_EQ(out, expected) << attributes << " " << k;
        }
}

TEST(VertexKernels, EmptyRangesWriteNothing)
{
    float m[16] = {};
    float in[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<uint8_t> out(64, 0xCD);
    const std::vector<uint8_t> untouched = out;
    // The same pointer is begin and end, so the range is empty. This is the widest form: a single
    // vertex would write 40 + 20 = 60 bytes, which still fits in out and would show.
    kTransformVerticesStridedXYZNT[5](in, in, in, m, out.data(), 64, in);
    s_TransformSpriteVertices_XYZNT_NEON(in, in, m, out.data(), 0, 1, 1);
    Matrix4x4f bones[1];
    s_SkinVertices4Bones_Tangents_NEON(bones, in, in, in, out.data());
    EXPECT_EQ(out, untouched);
}

TEST(VertexKernels, SpriteFamilyEqualsItsFormula)
{
    Random random;
    float m[16];
    random.Fill(m, 16);
    std::vector<float> in(kVertices * 5);
    random.Fill(in.data(), in.size());
    const uint32_t color = 0x11223344u;
    const SpriteTransformKernel kernels[3] = {s_TransformSpriteVertices_XYZ_NEON, s_TransformSpriteVertices_XYZN_NEON,
                                              s_TransformSpriteVertices_XYZNT_NEON};
    for (int attributes = 0; attributes < 3; ++attributes)
    {
        // Position, colour and uv take 12 + 4 + 8 = 24 bytes; the normal adds 12 and the tangent
        // 16.
        const int outStride = attributes == 0 ? 24 : attributes == 1 ? 36 : 52;
        std::vector<uint8_t> out(size_t(kVertices) * outStride), expected(out.size());
        // The two flags agree with the kernel chosen: 0 and 0, then 1 and 0, then 1 and 1.
        kernels[attributes](in.data(), in.data() + in.size(), m, out.data(), color, attributes > 0, attributes > 1);
        for (int v = 0; v < kVertices; ++v)
        {
            const float* src = &in[size_t(v) * 5];
            uint8_t* o = expected.data() + v * outStride;
            float r[3];
            Point(m, src, r);
            std::memcpy(o, r, 12);
            o += 12;
            if (attributes > 0)
            {
                // The normal comes from the matrix alone, so it is the same for each vertex of a
                // call.
                const float n[3] = {-m[8], -m[9], -m[10]};
                std::memcpy(o, n, 12);
                o += 12;
            }
            std::memcpy(o, &color, 4);
            std::memcpy(o + 4, src + 3, 8);
            if (attributes > 1)
            {
                const float t[4] = {m[0], m[1], m[2], -1.0f};
                std::memcpy(o + 12, t, 16);
            }
        }
        EXPECT_EQ(out, expected) << attributes;
    }
}

TEST(VertexKernels, SkinningFamilyEqualsItsFormula)
{
    Random random;
    Matrix4x4f bones[5];
    for (Matrix4x4f& b : bones)
        random.Fill(b.m_Data, 16);
    // Ten floats a vertex suffice for the widest layout. The narrower ones read the same floats
    // from the start at 12 or 24 bytes a vertex.
    std::vector<float> in(kVertices * 10);
    random.Fill(in.data(), in.size());
    std::vector<BoneInfluence> four(kVertices);
    std::vector<BoneInfluence2> two(kVertices);
    std::vector<int32_t> one(kVertices);
    for (int v = 0; v < kVertices; ++v)
    {
        for (int k = 0; k < 4; ++k)
        {
            // Random weights need not sum to one, or even be positive: the kernels must apply them
            // as given, without normalising.
            four[size_t(v)].weight[k] = random.Next();
            // The remainder keeps each index inside the five bones, which the kernels leave to the
            // caller. One vertex may name the same bone twice.
            four[size_t(v)].boneIndex[k] = int32_t(random.engine() % 5);
        }
        // The narrower influences repeat the first entries of the four-bone ones, so the expected
        // values below can be computed from four in all cases.
        two[size_t(v)].weight[0] = four[size_t(v)].weight[0];
        two[size_t(v)].weight[1] = four[size_t(v)].weight[1];
        two[size_t(v)].boneIndex[0] = four[size_t(v)].boneIndex[0];
        two[size_t(v)].boneIndex[1] = four[size_t(v)].boneIndex[1];
        one[size_t(v)] = four[size_t(v)].boneIndex[0];
    }
    // Rows go by bones per vertex and columns by attributes, so the forms without normals come
    // first, at attributes = 0.
    const SkinKernel kernels[3][3] = {
        {s_SkinVertices_NoNormals_NEON, s_SkinVertices_NEON, s_SkinVertices_Tangents_NEON},
        {s_SkinVertices2Bones_NoNormals_NEON, s_SkinVertices2Bones_NEON, s_SkinVertices2Bones_Tangents_NEON},
        {s_SkinVertices4Bones_NoNormals_NEON, s_SkinVertices4Bones_NEON, s_SkinVertices4Bones_Tangents_NEON}};
    const void* influences[3] = {one.data(), two.data(), four.data()};
    for (int b = 0; b < 3; ++b)
        for (int attributes = 0; attributes < 3; ++attributes)
        {
            const int size = attributes == 0 ? 12 : attributes == 1 ? 24 : 40;
            std::vector<uint8_t> out(size_t(kVertices) * size), expected(out.size());
            const uint8_t* input = reinterpret_cast<const uint8_t*>(in.data());
            kernels[b][attributes](bones, input, input + kVertices * size, influences[b], out.data());
            for (int v = 0; v < kVertices; ++v)
            {
                const BoneInfluence& inf = four[size_t(v)];
                float m[16];
                for (int e = 0; e < 16; ++e)
                {
                    const float* B[4] = {bones[inf.boneIndex[0]].m_Data, bones[inf.boneIndex[1]].m_Data,
                                         bones[inf.boneIndex[2]].m_Data, bones[inf.boneIndex[3]].m_Data};
                    // With one bone the matrix is used as it is; there is no weight to apply.
                    if (b == 0)
                        m[e] = B[0][e];
                    else if (b == 1)
                        m[e] = inf.weight[0] * B[0][e] + inf.weight[1] * B[1][e];
                    else
                        m[e] = ((inf.weight[0] * B[0][e] + inf.weight[1] * B[1][e]) + inf.weight[2] * B[2][e]) +
                               inf.weight[3] * B[3][e];
                }
                const float* src = reinterpret_cast<const float*>(input + v * size);
                uint8_t* o = expected.data() + v * size;
                float r[3];
                Point(m, src, r);
                std::memcpy(o, r, 12);
                if (attributes > 0)
                {
                    Direction(m, src + 3, r);
                    std::memcpy(o + 12, r, 12);
                }
                if (attributes > 1)
                {
                    Direction(m, src + 6, r);
                    std::memcpy(o + 24, r, 12);
                    std::memcpy(o + 36, src + 9, 4);
                }
            }
            EXPECT_EQ(out, expected) << b << " " << attributes;
        }
}

TEST(VertexKernels, TwoBonesHalfAndHalfMoveTheOriginBetweenThem)
{
    Matrix4x4f bones[2];
    bones[0].SetIdentity();
    bones[1].SetIdentity();
    // Elements 12 and 13 are the x and y translation: bone 0 moves points by (2, 0, 0) and bone 1
    // by (0, 2, 0).
    bones[0].m_Data[12] = 2.0f;
    bones[1].m_Data[13] = 2.0f;
    const BoneInfluence2 influence = {{0.5f, 0.5f}, {0, 1}};
    const float in[3] = {0, 0, 0};
    float out[3];
    s_SkinVertices2Bones_NoNormals_NEON(bones, in, in + 3, &influence, out);
    // Half of each translation gives 0.5 · 2 + 0.5 · 0 = 1 on both axes. These numbers are exact
    // in binary, so plain equality holds.
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], 0.0f);
}
