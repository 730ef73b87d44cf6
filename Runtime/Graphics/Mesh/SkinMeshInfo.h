// A skinning work item and the job that deforms its vertices on the CPU:
// blend shapes first, then linear-blend skinning by one, two or four bones
// per vertex. Weights are used as stored and normals and tangents are not
// renormalised.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobTypes.h"

class Matrix4x4f;
class SharedMeshData;
class VertexData;
class VertexBuffer;
struct BlendShapeData;

struct SkinMeshInfo
{
    // First, so that a device running the item as a geometry job can write
    // the mapped vertex buffer here; it then replaces outVertices.
    void* outputOverride = nullptr;
    // The mesh's influences for bonesPerVertex: an Int32 index,
    // BoneInfluence2 or BoneInfluence per vertex.
    const void* influences = nullptr;
    const void* inVertices = nullptr;
    void* outVertices = nullptr;
    // Inside the item's block, 64-byte aligned.
    Matrix4x4f* cachedPose = nullptr;
    float* blendshapeWeights = nullptr;
    const BlendShapeData* blendshapes = nullptr;
    VertexBuffer* gpuSkinSource = nullptr;
    // Held while the item lives (the job may outlast the renderer's frame).
    SharedMeshData* sharedMeshData = nullptr;
    // Must complete before the matrices may be read.
    JobFence fence;
    int32_t bonesPerVertex = 0;
    int32_t boneCount = 0;
    int32_t inStride = 0;
    int32_t outStride = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    int32_t vertexCount = 0;
    int32_t blendshapeCount = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    bool useGPUSkinning = false;

    // One block from the temporary job allocator: the item, then boneCount
    // matrices (one slot when both counts are 0), then the weights. Null when
    // a count is negative or the memory is not there.
    static SkinMeshInfo* Allocate(int32_t boneCount, int32_t blendShapeCount);
    // Waits for a pending fence, releases the shared mesh data and frees the
    // block; null is ignored.
    static void Deallocate(SkinMeshInfo* info);
};

// Points the item at the vertices' first stream (input and output stride
// alike) and skins the normals and tangents found there. The loops read
// three floats of position at byte 0, three of normal and four of tangent at
// their offsets: false, leaving the item alone, when the stream's positions
// are not such floats; a normal or tangent of another format, or one past
// the stride, is not skinned.
bool SetSkinSourceLayout(SkinMeshInfo& info, const VertexData& vertices);

// Job entry (the device's geometry jobs): the output override becomes the
// output, the item is deformed and then freed.
void DeformSkinnedMeshJob(void* info);
// Blend shapes, then skinning, into the item's output.
void DeformSkinnedMesh(SkinMeshInfo& info);
// Skinning alone over the item's layout; any bones-per-vertex value other
// than 1, 2 or 4 skins nothing.
void SkinMesh(SkinMeshInfo& info);
// The loops over tightly packed vertices (12, 24 or 40 bytes: position,
// normal, tangent); false, touching nothing, when the item's layout is not
// that (or tangents are skinned without normals).
bool SkinMeshOptimizedMobile(SkinMeshInfo& info);
