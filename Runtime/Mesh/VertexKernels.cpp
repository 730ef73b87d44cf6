/*
 * Transforms vertex streams on the CPU in three ways: by one matrix with a caller-given stride, as
 * sprite quads with a shared colour, and by bone matrices blended per vertex. The real loops are
 * templates over the attribute set, the extra-word count or the bone count, so those choices are
 * settled at compile time rather than per vertex. The plain functions and tables at the end only
 * bind template arguments to names callers can use. Apart from the constant tables nothing is
 * shared between calls: each call works from its pointers, and the caller must size the output
 * buffer.
 */
#include "Runtime/Mesh/VertexKernels.h"

#include <cstring>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Mesh/BoneInfluence.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Template argument, not stored data. The code tests "not kXYZ" for normals and "equal to kXYZNT"
// for tangents, so a new enumerator would get normals by default.
enum Attributes
{
    kXYZ,
    kXYZN,
    kXYZNT
};

// Inlined into every loop: a call per vertex would cost more than the arithmetic.
[[gnu::always_inline]] inline void Load(const uint8_t* p, float* v, int n)
{
    // Going through memcpy puts no alignment demand on p, so strides and offsets need not suit
    // float access.
    std::memcpy(v, p, size_t(n) * 4);
}

// Inlined into every loop: a call per vertex would cost more than the arithmetic.
[[gnu::always_inline]] inline void Store(uint8_t* p, const float* v, int n)
{
    std::memcpy(p, v, size_t(n) * 4);
}

// Inlined into every loop: a call per vertex would cost more than the arithmetic.
[[gnu::always_inline]] inline void Point(const float* m, const float* v, float* out)
{
    // The matrix is column-major with the translation in elements 12 to 14: an identity with m[12]
    // = 5 takes (1, 2, 3) to (6, 2, 3). The brackets fix the order of the additions, which the
    // vector path repeats to get equal bits.
    const float x = v[0], y = v[1], z = v[2];
    out[0] = ((m[0] * x + m[4] * y) + m[8] * z) + m[12];
    out[1] = ((m[1] * x + m[5] * y) + m[9] * z) + m[13];
    out[2] = ((m[2] * x + m[6] * y) + m[10] * z) + m[14];
}

// Inlined into every loop: a call per vertex would cost more than the arithmetic.
[[gnu::always_inline]] inline void Direction(const float* m, const float* v, float* out)
{
    // Leaves out the translation, since a direction has no position. The result is not
    // renormalised: a matrix that scales by 2 returns a normal of length 2.
    const float x = v[0], y = v[1], z = v[2];
    out[0] = (m[0] * x + m[4] * y) + m[8] * z;
    out[1] = (m[1] * x + m[5] * y) + m[9] * z;
    out[2] = (m[2] * x + m[6] * y) + m[10] * z;
}

// Reads vertices a stride apart but writes them tightly packed, in the order position, normal,
// tangent, then K extra words. For kXYZNT with K = 2 that is 12 + 12 + 16 + 8 = 48 output bytes
// per vertex, whatever the input stride is.
template <Attributes A, int K>
void TransformStrided(const void* inV, const void* endV, const void* extraV, const float* matrix, void* outV,
                      int stride, const void* tangentV)
{
    // A local copy stays in registers: stores through out cannot alias it.
    float m[16];
    std::memcpy(m, matrix, sizeof(m));
    const uint8_t* in = static_cast<const uint8_t*>(inV);
    const uint8_t* end = static_cast<const uint8_t*>(endV);
    const uint8_t* extra = static_cast<const uint8_t*>(extraV);
    const uint8_t* tangent = static_cast<const uint8_t*>(tangentV);
    uint8_t* out = static_cast<uint8_t*>(outV);
    // Only the start of a vertex is compared with end, so a range of 40 bytes at stride 32 still
    // processes two whole vertices. The stride must be positive for the loop to finish; an empty
    // range writes nothing.
    while (in < end)
    {
        float v[3], r[3];
        Load(in, v, 3);
        Point(m, v, r);
        Store(out, r, 3);
        out += 12;
        if constexpr (A != kXYZ)
        {
            // The normal has no offset parameter: it must follow the position directly in the
            // input.
            Load(in + 12, v, 3);
            Direction(m, v, r);
            Store(out, r, 3);
            out += 12;
        }
        if constexpr (A == kXYZNT)
        {
            float t[4];
            // Tangents come through their own pointer but step by the same stride as the
            // positions, so they may sit inside the same interleaved vertex.
            Load(tangent, t, 4);
            Direction(m, t, r);
            Store(out, r, 3);
            // The fourth component is carried over bit for bit; the matrix applies only to the
            // first three.
            std::memcpy(out + 12, &t[3], 4);
            out += 16;
            tangent += stride;
        }
        if constexpr (K > 0)
        {
            // The extra words are copied as raw bytes, so they can hold any 4-byte data. With K =
            // 0 this block is compiled out and the extra pointer is not read.
            std::memcpy(out, extra, size_t(K) * 4);
            out += 4 * K;
            extra += stride;
        }
        in += stride;
    }
}

// Gives the kinds without a tangent a shorter signature. The null tangent is harmless for kXYZ and
// kXYZN because the block that reads it is compiled out for them.
template <Attributes A, int K>
void Strided(const void* in, const void* end, const void* extra, const float* m, void* out, int stride)
{
    TransformStrided<A, K>(in, end, extra, m, out, stride, nullptr);
}

// Input vertices are a fixed 20 bytes: a position and 8 bytes copied as they are. Output is 24
// bytes for kXYZ, 36 with a normal and 52 with a tangent as well.
template <Attributes A>
void Sprite(const void* inV, const void* endV, const float* matrix, void* outV, uint32_t color)
{
    float m[16];
    std::memcpy(m, matrix, sizeof(m));
    const uint8_t* in = static_cast<const uint8_t*>(inV);
    const uint8_t* end = static_cast<const uint8_t*>(endV);
    uint8_t* out = static_cast<uint8_t*>(outV);
    // The same for the whole batch, so computed once: the normal is what Direction would give for
    // (0, 0, -1), and the tangent what it would give for (1, 0, 0). Any scale in the matrix stays
    // in both.
    const float normal[3] = {-m[8], -m[9], -m[10]};
    const float tangent[4] = {m[0], m[1], m[2], -1.0f};
    while (in < end)
    {
        float v[3], r[3];
        Load(in, v, 3);
        Point(m, v, r);
        Store(out, r, 3);
        out += 12;
        if constexpr (A != kXYZ)
        {
            Store(out, normal, 3);
            out += 12;
        }
        // One colour goes into every vertex, between the normal (or position) and the 8 copied
        // bytes. It is stored as raw bytes, with no channel reordering.
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, in + 12, 8);
        out += 12;
        if constexpr (A == kXYZNT)
        {
            // Here the tangent comes last, after the colour and the copied bytes, whereas
            // TransformStrided puts it right after the normal.
            Store(out, tangent, 4);
            out += 16;
        }
        in += 20;
    }
}

// The blended matrix of one vertex, element by element in weight order.
template <int Bones>
[[gnu::always_inline]] inline void Blend(const Matrix4x4f* bones, const uint8_t* influence, float* m)
{
    if constexpr (Bones == 1)
    {
        // With one bone the influence is a bare 32-bit index with no weight, and the bone's matrix
        // is used unchanged.
        int32_t index;
        std::memcpy(&index, influence, 4);
        std::memcpy(m, bones[index].m_Data, 64);
    }
    else if constexpr (Bones == 2)
    {
        // Weights are applied as given, not normalised: 0.75 and 0.25 over translations of 4 and 8
        // give 3 + 2 = 5, but weights summing to 0.5 would shrink the result. Indices are not
        // range-checked.
        BoneInfluence2 b;
        std::memcpy(&b, influence, sizeof(b));
        const float* b0 = bones[b.boneIndex[0]].m_Data;
        const float* b1 = bones[b.boneIndex[1]].m_Data;
        for (int e = 0; e < 16; ++e)
            m[e] = b.weight[0] * b0[e] + b.weight[1] * b1[e];
    }
    else
    {
        BoneInfluence b;
        std::memcpy(&b, influence, sizeof(b));
        const float* b0 = bones[b.boneIndex[0]].m_Data;
        const float* b1 = bones[b.boneIndex[1]].m_Data;
        const float* b2 = bones[b.boneIndex[2]].m_Data;
        const float* b3 = bones[b.boneIndex[3]].m_Data;
        // All four bones are read even when a weight is zero, so unused slots still need an index
        // that is valid in the bone array.
        for (int e = 0; e < 16; ++e)
            m[e] = ((b.weight[0] * b0[e] + b.weight[1] * b1[e]) + b.weight[2] * b2[e]) + b.weight[3] * b3[e];
    }
}

#if defined(__SSE2__)
// The vector unit's form: a column a register, the same products and sums in
// the same order as the scalar form (no fused multiply-add), so the same bits.
[[gnu::always_inline]] inline __m128 Column(const Matrix4x4f& bone, int c)
{
    // The unaligned load lets the matrices sit at any address. Column 3, at float 12, holds the
    // translation.
    return _mm_loadu_ps(bone.m_Data + 4 * c);
}

// Vector counterpart of Blend: it must read the same influence layouts and keep the same grouping
// of sums, because float addition gives different bits when regrouped.
template <int Bones>
[[gnu::always_inline]] inline void BlendColumns(const Matrix4x4f* bones, const uint8_t* influence, __m128* c)
{
    if constexpr (Bones == 1)
    {
        int32_t index;
        std::memcpy(&index, influence, 4);
        for (int k = 0; k < 4; ++k)
            c[k] = Column(bones[index], k);
    }
    else if constexpr (Bones == 2)
    {
        BoneInfluence2 b;
        std::memcpy(&b, influence, sizeof(b));
        const __m128 w0 = _mm_set1_ps(b.weight[0]), w1 = _mm_set1_ps(b.weight[1]);
        const Matrix4x4f& b0 = bones[b.boneIndex[0]];
        const Matrix4x4f& b1 = bones[b.boneIndex[1]];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            c[k] = _mm_add_ps(_mm_mul_ps(w0, Column(b0, k)), _mm_mul_ps(w1, Column(b1, k)));
    }
    else
    {
        BoneInfluence b;
        std::memcpy(&b, influence, sizeof(b));
        const __m128 w0 = _mm_set1_ps(b.weight[0]), w1 = _mm_set1_ps(b.weight[1]);
        const __m128 w2 = _mm_set1_ps(b.weight[2]), w3 = _mm_set1_ps(b.weight[3]);
        const Matrix4x4f& b0 = bones[b.boneIndex[0]];
        const Matrix4x4f& b1 = bones[b.boneIndex[1]];
        const Matrix4x4f& b2 = bones[b.boneIndex[2]];
        const Matrix4x4f& b3 = bones[b.boneIndex[3]];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            c[k] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, Column(b0, k)), _mm_mul_ps(w1, Column(b1, k))),
                                         _mm_mul_ps(w2, Column(b2, k))),
                              _mm_mul_ps(w3, Column(b3, k)));
    }
}

// Yields the sum of the first three columns scaled by x, y and z, without the translation; for
// positions the caller adds c[3] afterwards. The fourth lane is computed too, but Store3 drops it.
[[gnu::always_inline]] inline __m128 DirectionColumns(const __m128* c, const uint8_t* p)
{
    // Each coordinate straight from the vertex: a copy of all three through
    // the stack first would reload them from a store still in flight.
    float x, y, z;
    std::memcpy(&x, p, 4);
    std::memcpy(&y, p + 4, 4);
    std::memcpy(&z, p + 8, 4);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c[0], _mm_set1_ps(x)), _mm_mul_ps(c[1], _mm_set1_ps(y))),
                      _mm_mul_ps(c[2], _mm_set1_ps(z)));
}

// Exactly twelve bytes: the lane after them may be the next vertex's.
[[gnu::always_inline]] inline void Store3(uint8_t* p, __m128 v)
{
    // The low two lanes go out as 8 bytes, then movehl brings the third lane down to the bottom,
    // where store_ss can write it alone.
    _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    _mm_store_ss(reinterpret_cast<float*>(p + 8), _mm_movehl_ps(v, v));
}
#endif

// One vertex: its position at byte 0, its normal and tangent (w copied) at
// their offsets when skinned.
template <int Bones, bool Normals, bool Tangents>
[[gnu::always_inline]] inline void SkinVertex(const Matrix4x4f* bones, const uint8_t* influence, const uint8_t* in,
                                              uint8_t* out, int normalOffset, int tangentOffset)
{
#if defined(__SSE2__)
    __m128 c[4];
    BlendColumns<Bones>(bones, influence, c);
    // Adding the translation last matches the order of sums in Point.
    Store3(out, _mm_add_ps(DirectionColumns(c, in), c[3]));
    if constexpr (Normals)
        Store3(out + normalOffset, DirectionColumns(c, in + normalOffset));
    if constexpr (Tangents)
    {
        Store3(out + tangentOffset, DirectionColumns(c, in + tangentOffset));
        // When skinning in place, source and destination are the same four bytes, an overlap that
        // memmove permits and memcpy does not.
        std::memmove(out + tangentOffset + 12, in + tangentOffset + 12, 4);
    }
#else
    // Each attribute is loaded in full before its result is stored, so this path also works when
    // in and out are the same vertex.
    float m[16], v[4], r[3];
    Blend<Bones>(bones, influence, m);
    Load(in, v, 3);
    Point(m, v, r);
    Store(out, r, 3);
    if constexpr (Normals)
    {
        Load(in + normalOffset, v, 3);
        Direction(m, v, r);
        Store(out + normalOffset, r, 3);
    }
    if constexpr (Tangents)
    {
        Load(in + tangentOffset, v, 4);
        Direction(m, v, r);
        Store(out + tangentOffset, r, 3);
        std::memcpy(out + tangentOffset + 12, &v[3], 4);
    }
#endif
}

// For tightly packed vertices: input and output share one layout, and the influences run in step
// in an array of their own. With two bones and kXYZN, vertex 3 is at byte 72 and its influence at
// byte 48.
template <int Bones, Attributes A>
void Skin(const Matrix4x4f* bones, const void* inV, const void* endV, const void* influencesV, void* outV)
{
    constexpr int kVertexBytes = A == kXYZ ? 12 : A == kXYZN ? 24 : 40;
    // These steps have to equal the sizes that the blend functions copy per vertex, or every
    // influence after the first would be misread.
    constexpr int kInfluenceBytes = Bones == 1 ? 4 : Bones == 2 ? 16 : 32;
    const uint8_t* in = static_cast<const uint8_t*>(inV);
    const uint8_t* end = static_cast<const uint8_t*>(endV);
    const uint8_t* influence = static_cast<const uint8_t*>(influencesV);
    uint8_t* out = static_cast<uint8_t*>(outV);
    while (in < end)
    {
        // The offsets follow from the packed layout: 12 bytes of position, then 12 of normal.
        // Where an attribute is absent, its offset goes unused.
        SkinVertex<Bones, A != kXYZ, A == kXYZNT>(bones, influence, in, out, 12, 24);
        in += kVertexBytes;
        out += kVertexBytes;
        influence += kInfluenceBytes;
    }
}

// Counts vertices instead of comparing with an end pointer, and lets input and output have
// different strides. The attribute offsets apply to both sides. Output bytes outside the skinned
// attributes are left untouched, so anything else in the vertex has to be put there separately.
template <int Bones, bool Normals, bool Tangents>
void SkinStrided(const Matrix4x4f* bones, const void* influencesV, const StridedSkinLayout& l)
{
    constexpr int kInfluenceBytes = Bones == 1 ? 4 : Bones == 2 ? 16 : 32;
    const uint8_t* in = static_cast<const uint8_t*>(l.in);
    const uint8_t* influence = static_cast<const uint8_t*>(influencesV);
    uint8_t* out = static_cast<uint8_t*>(l.out);
    // A count of zero or less writes nothing. Influences stay tightly packed whatever the vertex
    // strides are.
    for (int i = 0; i < l.vertexCount; ++i)
    {
        SkinVertex<Bones, Normals, Tangents>(bones, influence, in, out, l.normalOffset, l.tangentOffset);
        in += l.inStride;
        out += l.outStride;
        influence += kInfluenceBytes;
    }
}

// Turns the two run-time flags into template arguments once per call, which keeps the tests out of
// the vertex loop. Tangents can be skinned without normals here, unlike in the packed kernels.
template <int Bones>
void SkinStridedAttributes(const Matrix4x4f* bones, const void* influences, const StridedSkinLayout& l)
{
    if (l.skinNormals && l.skinTangents)
        SkinStrided<Bones, true, true>(bones, influences, l);
    else if (l.skinNormals)
        SkinStrided<Bones, true, false>(bones, influences, l);
    else if (l.skinTangents)
        SkinStrided<Bones, false, true>(bones, influences, l);
    else
        SkinStrided<Bones, false, false>(bones, influences, l);
}
}  // namespace

// Handles 1, 2 or 4 bones per vertex. Any other value, such as 3, matches no branch and returns
// with the output unwritten. The value must also agree with the layout of the influences, which is
// read as 4, 16 or 32 bytes per vertex accordingly.
void SkinVerticesStrided(const Matrix4x4f* bones, int bonesPerVertex, const void* influences,
                         const StridedSkinLayout& layout)
{
    if (bonesPerVertex == 1)
        SkinStridedAttributes<1>(bones, influences, layout);
    else if (bonesPerVertex == 2)
        SkinStridedAttributes<2>(bones, influences, layout);
    else if (bonesPerVertex == 4)
        SkinStridedAttributes<4>(bones, influences, layout);
}

// Pastes k into three function names and passes it on as the extra-word count. The XYZNT form
// takes a tangent pointer as well, so it calls TransformStrided directly instead of going through
// Strided.
#define LUDRA_DEFINE_STRIDED(k)                                                                                    \
    void s_TransformVertices_Strided_XYZ_##k##_NEON(const void* in, const void* end, const void* extra,            \
                                                    const float* m, void* out, int stride)                         \
    {                                                                                                              \
        Strided<kXYZ, k>(in, end, extra, m, out, stride);                                                          \
    }                                                                                                              \
    void s_TransformVertices_Strided_XYZN_##k##_NEON(const void* in, const void* end, const void* extra,           \
                                                     const float* m, void* out, int stride)                        \
    {                                                                                                              \
        Strided<kXYZN, k>(in, end, extra, m, out, stride);                                                         \
    }                                                                                                              \
    void s_TransformVertices_Strided_XYZNT_##k##_NEON(const void* in, const void* end, const void* extra,          \
                                                      const float* m, void* out, int stride, const void* tangent)  \
    {                                                                                                              \
        TransformStrided<kXYZNT, k>(in, end, extra, m, out, stride, tangent);                                      \
    }
LUDRA_DEFINE_STRIDED(0)
LUDRA_DEFINE_STRIDED(1)
LUDRA_DEFINE_STRIDED(2)
LUDRA_DEFINE_STRIDED(3)
LUDRA_DEFINE_STRIDED(4)
LUDRA_DEFINE_STRIDED(5)
#undef LUDRA_DEFINE_STRIDED

const StridedTransformKernel kTransformVerticesStridedXYZ[6] = {
    s_TransformVertices_Strided_XYZ_0_NEON, s_TransformVertices_Strided_XYZ_1_NEON,
    s_TransformVertices_Strided_XYZ_2_NEON, s_TransformVertices_Strided_XYZ_3_NEON,
    s_TransformVertices_Strided_XYZ_4_NEON, s_TransformVertices_Strided_XYZ_5_NEON};
// The index is the number of extra 4-byte words, 0 to 5, so the entries must stay in that order:
// entry 2 copies 8 extra bytes per vertex.
const StridedTransformKernel kTransformVerticesStridedXYZN[6] = {
    s_TransformVertices_Strided_XYZN_0_NEON, s_TransformVertices_Strided_XYZN_1_NEON,
    s_TransformVertices_Strided_XYZN_2_NEON, s_TransformVertices_Strided_XYZN_3_NEON,
    s_TransformVertices_Strided_XYZN_4_NEON, s_TransformVertices_Strided_XYZN_5_NEON};
// Indexed the same way, but with its own function type because these kernels take the additional
// tangent pointer.
const StridedTransformTangentKernel kTransformVerticesStridedXYZNT[6] = {
    s_TransformVertices_Strided_XYZNT_0_NEON, s_TransformVertices_Strided_XYZNT_1_NEON,
    s_TransformVertices_Strided_XYZNT_2_NEON, s_TransformVertices_Strided_XYZNT_3_NEON,
    s_TransformVertices_Strided_XYZNT_4_NEON, s_TransformVertices_Strided_XYZNT_5_NEON};

// The two unnamed ints are accepted but ignored; vertex sizes are fixed inside Sprite.
void s_TransformSpriteVertices_XYZ_NEON(const void* in, const void* end, const float* m, void* out, uint32_t color,
                                        int, int)
{
    Sprite<kXYZ>(in, end, m, out, color);
}

void s_TransformSpriteVertices_XYZN_NEON(const void* in, const void* end, const float* m, void* out, uint32_t color,
                                         int, int)
{
    Sprite<kXYZN>(in, end, m, out, color);
}

void s_TransformSpriteVertices_XYZNT_NEON(const void* in, const void* end, const float* m, void* out, uint32_t color,
                                          int, int)
{
    Sprite<kXYZNT>(in, end, m, out, color);
}

// Binds a bone count and an attribute set to a plain function. The choice between the vector and
// scalar paths is made inside SkinVertex, not by the name.
#define LUDRA_DEFINE_SKIN(name, bones, attributes)                                                            \
    void name(const Matrix4x4f* b, const void* in, const void* end, const void* influences, void* out)         \
    {                                                                                                          \
        Skin<bones, attributes>(b, in, end, influences, out);                                                  \
    }
// Names with no attribute suffix skin position and normal, NoNormals skins position alone, and
// Tangents skins all three. Input and output vertices are therefore 24, 12 and 40 bytes.
LUDRA_DEFINE_SKIN(s_SkinVertices_NEON, 1, kXYZN)
LUDRA_DEFINE_SKIN(s_SkinVertices_NoNormals_NEON, 1, kXYZ)
LUDRA_DEFINE_SKIN(s_SkinVertices_Tangents_NEON, 1, kXYZNT)
LUDRA_DEFINE_SKIN(s_SkinVertices2Bones_NEON, 2, kXYZN)
LUDRA_DEFINE_SKIN(s_SkinVertices2Bones_NoNormals_NEON, 2, kXYZ)
LUDRA_DEFINE_SKIN(s_SkinVertices2Bones_Tangents_NEON, 2, kXYZNT)
LUDRA_DEFINE_SKIN(s_SkinVertices4Bones_NEON, 4, kXYZN)
LUDRA_DEFINE_SKIN(s_SkinVertices4Bones_NoNormals_NEON, 4, kXYZ)
LUDRA_DEFINE_SKIN(s_SkinVertices4Bones_Tangents_NEON, 4, kXYZNT)
#undef LUDRA_DEFINE_SKIN
