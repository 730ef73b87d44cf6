// The per-vertex arithmetic of dynamic batching, the sprite batch and CPU
// skinning: thirty plain routines over raw pointers. They evaluate each
// formula in one fixed order without contraction (portable scalar code; the
// skinning loops use the SSE unit where there is one, a matrix column a
// register, with the same products and sums, so the same bits): a point is
// ((c0·x + c1·y) + c2·z) + c3, a direction (c0·x + c1·y) + c2·z (c = matrix
// columns), a blended bone matrix ((w0·B[i0] + w1·B[i1]) + w2·B[i2]) +
// w3·B[i3] element by element. The names
// are those of the vector-unit routines they stand for, so the dispatch tables
// read the same on every processor.
//
// Every loop tests for its end before a vertex: a range of zero vertices
// writes nothing. Inputs are read exactly (no 16-byte over-reads); outputs
// are tightly packed and written exactly.
#pragma once

#include <cstdint>

class Matrix4x4f;

// in: first vertex (position, then the normal at byte 12 for N forms); end:
// in + stride x count; extra: first of k words copied after the outputs;
// matrix: 16 floats, column by column; out: packed output; stride: input
// stride for the vertices, the extra words and the tangents.
using StridedTransformKernel = void (*)(const void* in, const void* end, const void* extra, const float* matrix,
                                        void* out, int stride);
using StridedTransformTangentKernel = void (*)(const void* in, const void* end, const void* extra,
                                               const float* matrix, void* out, int stride, const void* tangent);

#define LUDRA_DECLARE_STRIDED(k)                                                                                 \
    void s_TransformVertices_Strided_XYZ_##k##_NEON(const void*, const void*, const void*, const float*, void*,   \
                                                    int);                                                         \
    void s_TransformVertices_Strided_XYZN_##k##_NEON(const void*, const void*, const void*, const float*, void*,  \
                                                     int);                                                        \
    void s_TransformVertices_Strided_XYZNT_##k##_NEON(const void*, const void*, const void*, const float*, void*, \
                                                      int, const void*);
LUDRA_DECLARE_STRIDED(0)
LUDRA_DECLARE_STRIDED(1)
LUDRA_DECLARE_STRIDED(2)
LUDRA_DECLARE_STRIDED(3)
LUDRA_DECLARE_STRIDED(4)
LUDRA_DECLARE_STRIDED(5)
#undef LUDRA_DECLARE_STRIDED

// Indexed by k, the number of extra words (0 to 5).
extern const StridedTransformKernel kTransformVerticesStridedXYZ[6];
extern const StridedTransformKernel kTransformVerticesStridedXYZN[6];
extern const StridedTransformTangentKernel kTransformVerticesStridedXYZNT[6];

// Sprite vertices (position, then two texture coordinates: 20 bytes) into the
// sprite batch's layout: position, [normal = -c2], colour, uv, [tangent =
// (c0.xyz, -1)]: 24, 36 or 52 bytes.
using SpriteTransformKernel = void (*)(const void* in, const void* end, const float* matrix, void* out,
                                       uint32_t color, int hasNormal, int hasTangent);
void s_TransformSpriteVertices_XYZ_NEON(const void* in, const void* end, const float* matrix, void* out,
                                        uint32_t color, int hasNormal, int hasTangent);
void s_TransformSpriteVertices_XYZN_NEON(const void* in, const void* end, const float* matrix, void* out,
                                         uint32_t color, int hasNormal, int hasTangent);
void s_TransformSpriteVertices_XYZNT_NEON(const void* in, const void* end, const float* matrix, void* out,
                                          uint32_t color, int hasNormal, int hasTangent);

// Linear-blend skinning of packed vertices of 12 (position), 24 (and normal)
// or 40 (and tangent, w copied) bytes. Influences: one Int32 bone index, a
// BoneInfluence2 or a BoneInfluence per vertex; indices are the caller's to
// check against the bone count.
using SkinKernel = void (*)(const Matrix4x4f* bones, const void* in, const void* end, const void* influences,
                            void* out);
void s_SkinVertices_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices_NoNormals_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices_Tangents_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_NoNormals_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices2Bones_Tangents_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_NoNormals_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);
void s_SkinVertices4Bones_Tangents_NEON(const Matrix4x4f*, const void*, const void*, const void*, void*);

// The same linear-blend skinning over any vertex layout: the position at byte
// 0 of each vertex, the normal and the tangent (w copied) at their offsets
// when skinned; the other bytes of each output vertex are left as they are.
// bonesPerVertex is 1, 2 or 4 (any other value skins nothing); indices are
// the caller's to check against the bone count.
struct StridedSkinLayout
{
    const void* in = nullptr;
    int inStride = 0;
    void* out = nullptr;
    int outStride = 0;
    int vertexCount = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool skinNormals = false;
    bool skinTangents = false;
};
void SkinVerticesStrided(const Matrix4x4f* bones, int bonesPerVertex, const void* influences,
                         const StridedSkinLayout& layout);
