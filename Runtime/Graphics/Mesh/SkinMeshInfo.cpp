/*
 * Allocates skinning items and deforms their vertices on the CPU. DeformSkinnedMesh waits for the
 * item's fence, applies blend shapes into a scratch copy of the input, and then skins from that
 * copy, trying the packed kernels before the general strided loop. Items with neither bones nor
 * shapes are copied and optionally transformed by a single matrix. The caller fills in counts,
 * pointers and layout between Allocate and the deformation; DeformSkinnedMeshJob also frees the
 * item, while a direct call leaves that to the caller.
 */
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Mesh/VertexKernels.h"

namespace
{
// A multiple of 64, so the matrices that follow the item keep the block's 64-byte alignment. The
// assertion stops a grown item from running into them.
constexpr size_t kHeaderBytes = 128;
static_assert(sizeof(SkinMeshInfo) <= kHeaderBytes);

void WaitForFence(JobFence& fence)
{
    if (fence.group != nullptr)
        CompleteFenceInternal(fence);
}

// Copies count vertices of the smaller of the two strides each (all the
// bytes at once when the strides agree).
void CopyVertices(const uint8_t* in, int inStride, uint8_t* out, int outStride, int count)
{
    if (inStride == outStride)
    {
        std::memcpy(out, in, size_t(inStride) * size_t(count));
        return;
    }
    // With unequal strides the tail of a wider output vertex is left unwritten: 12 bytes in and 16
    // out leave the last 4 of each vertex alone.
    const size_t bytes = size_t(std::min(inStride, outStride));
    for (int i = 0; i < count; ++i)
        std::memcpy(out + size_t(i) * size_t(outStride), in + size_t(i) * size_t(inStride), bytes);
}

// The row comes from the bone count, the column from the channels. Tangents without normals would
// land in the positions-only column, so the caller has to rule that pair out first.
SkinKernel PackedKernel(int bonesPerVertex, bool normals, bool tangents)
{
    static const SkinKernel kKernels[3][3] = {
        {s_SkinVertices_NoNormals_NEON, s_SkinVertices_NEON, s_SkinVertices_Tangents_NEON},
        {s_SkinVertices2Bones_NoNormals_NEON, s_SkinVertices2Bones_NEON, s_SkinVertices2Bones_Tangents_NEON},
        {s_SkinVertices4Bones_NoNormals_NEON, s_SkinVertices4Bones_NEON, s_SkinVertices4Bones_Tangents_NEON}};
    const int row = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1;
    if (row < 0)
        return nullptr;
    return kKernels[row][!normals ? 0 : !tangents ? 1 : 2];
}
}  // namespace

// Three bones and two shapes take 128 + 192 + 8 = 328 bytes, with the weights at byte 320. The
// counts are not stored in the item and the matrices and weights are not initialised; the caller
// must set them all.
SkinMeshInfo* SkinMeshInfo::Allocate(int32_t boneCount, int32_t blendShapeCount)
{
    if (boneCount < 0 || blendShapeCount < 0)
        return nullptr;
    const size_t matrices = boneCount == 0 && blendShapeCount == 0 ? 1 : size_t(boneCount);
    const size_t bytes = kHeaderBytes + 64 * matrices + 4 * size_t(blendShapeCount);
    uint8_t* block = static_cast<uint8_t*>(
        malloc_internal(bytes, 64, kMemTempJobAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, kHeaderBytes);
    SkinMeshInfo* info = new (block) SkinMeshInfo();
    if (matrices > 0)
        info->cachedPose = reinterpret_cast<Matrix4x4f*>(block + kHeaderBytes);
    if (blendShapeCount > 0)
        info->blendshapeWeights = reinterpret_cast<float*>(block + kHeaderBytes + 64 * matrices);
    return info;
}

void SkinMeshInfo::Deallocate(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    // The wait comes first, because work behind the fence may still be using the matrices inside
    // this block.
    WaitForFence(info->fence);
    if (info->sharedMeshData != nullptr)
        info->sharedMeshData->Release(kMemVertexData);
    // The item was built by placement new, so its destructor is run by hand before the raw block
    // goes back to the allocator it came from.
    info->~SkinMeshInfo();
    free_alloc_internal(info, kMemTempJobAlloc);
}

bool SetSkinSourceLayout(SkinMeshInfo& info, const VertexData& vertices)
{
    const StreamInfo& stream = vertices.GetStream(0);
    const ChannelInfo& position = vertices.GetChannel(kShaderChannelVertex);
    if (vertices.GetDataPtr() == nullptr || stream.stride < 12 || position.stream != 0 || position.offset != 0 ||
        position.format != kChannelFormatFloat || position.dimension < 3)
        return false;
    // The channel must lie wholly inside the vertex: a normal at offset 12 needs a stride of at
    // least 24, so a stride of 20 leaves it unskinned.
    auto skins = [&](const ChannelInfo& c, int floats) {
        return c.IsValid() && c.stream == 0 && c.format == kChannelFormatFloat && c.dimension >= floats &&
               uint32_t(c.offset) + 4 * uint32_t(floats) <= stream.stride;
    };
    const ChannelInfo& normal = vertices.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kShaderChannelTangent);
    // The item only points into the vertex data, which must outlive the deformation. Output
    // pointer and vertex count remain for the caller to set.
    info.inVertices = vertices.GetDataPtr() + stream.offset;
    info.inStride = info.outStride = int32_t(stream.stride);
    info.skinNormals = skins(normal, 3);
    info.skinTangents = skins(tangent, 4);
    info.normalOffset = int32_t(normal.offset);
    info.tangentOffset = int32_t(tangent.offset);
    return true;
}

// The caller must not touch the item after this has run.
void DeformSkinnedMeshJob(void* data)
{
    SkinMeshInfo* info = static_cast<SkinMeshInfo*>(data);
    if (info->outputOverride != nullptr)
        info->outVertices = info->outputOverride;
    DeformSkinnedMesh(*info);
    SkinMeshInfo::Deallocate(info);
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    WaitForFence(info.fence);
    if (info.outVertices == nullptr || info.inVertices == nullptr || info.vertexCount <= 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(info.inVertices);
    uint8_t* out = static_cast<uint8_t*>(info.outVertices);
    if (info.boneCount == 0 && info.blendshapeCount == 0)
    {
        // A cloth without skin: the vertices scaled by the root's scale.
        CopyVertices(in, info.inStride, out, info.outStride, info.vertexCount);
        if (info.cachedPose != nullptr)
            TransformPoints3x3(*info.cachedPose, reinterpret_cast<const Vector3f*>(in), size_t(info.inStride),
                               reinterpret_cast<Vector3f*>(out), size_t(info.outStride), info.vertexCount);
        return;
    }
    uint8_t* blended = nullptr;
    if (info.blendshapeCount > 0 && info.blendshapes != nullptr)
    {
        // The scratch buffer keeps the input's stride, so the offsets in the item hold for it too
        // and skinning can read it in place of the source.
        const size_t bytes = size_t(info.inStride) * size_t(info.vertexCount);
        blended = static_cast<uint8_t*>(
            malloc_internal(bytes, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (blended == nullptr)
            return;
        BlendShapeApplyInfo apply;
        apply.vertices = in;
        apply.stride = uint32_t(info.inStride);
        apply.normalOffset = uint32_t(info.normalOffset);
        apply.tangentOffset = uint32_t(info.tangentOffset);
        apply.skinNormals = info.skinNormals;
        apply.skinTangents = info.skinTangents;
        apply.vertexCount = uint32_t(info.vertexCount);
        apply.weights = info.blendshapeWeights;
        apply.weightCount = uint32_t(info.blendshapeCount);
        apply.data = info.blendshapes;
        ApplyBlendShapes(apply, blended);
        if (info.boneCount == 0)
        {
            CopyVertices(blended, info.inStride, out, info.outStride, info.vertexCount);
            free_alloc_internal(blended, kMemTempAlloc);
            return;
        }
        info.inVertices = blended;
    }
    // The packed path returns false before writing anything, so the strided loop can start afresh.
    if (info.boneCount > 0 && !SkinMeshOptimizedMobile(info))
        SkinMesh(info);
    if (blended != nullptr)
    {
        // Restores the source pointer before the scratch buffer goes, so the item is not left
        // pointing at freed memory.
        info.inVertices = in;
        free_alloc_internal(blended, kMemTempAlloc);
    }
}

void SkinMesh(SkinMeshInfo& info)
{
    StridedSkinLayout layout;
    layout.in = info.inVertices;
    layout.inStride = info.inStride;
    layout.out = info.outVertices;
    layout.outStride = info.outStride;
    layout.vertexCount = info.vertexCount;
    layout.normalOffset = info.normalOffset;
    layout.tangentOffset = info.tangentOffset;
    layout.skinNormals = info.skinNormals;
    layout.skinTangents = info.skinTangents;
    SkinVerticesStrided(info.cachedPose, info.bonesPerVertex, info.influences, layout);
}

bool SkinMeshOptimizedMobile(SkinMeshInfo& info)
{
    if (info.skinTangents && !info.skinNormals)
        return false;
    // The packed loops read and write position, normal, tangent back to back
    // and nothing else: any other layout takes the strided loop.
    const int packed = !info.skinNormals ? 12 : !info.skinTangents ? 24 : 40;
    if (info.inStride != packed || info.outStride != packed || (info.skinNormals && info.normalOffset != 12) ||
        (info.skinTangents && info.tangentOffset != 24))
        return false;
    const SkinKernel kernel = PackedKernel(info.bonesPerVertex, info.skinNormals, info.skinTangents);
    if (kernel == nullptr)
        return false;
    const uint8_t* in = static_cast<const uint8_t*>(info.inVertices);
    // The kernel gets the end of the input, one past the last vertex, instead of a count.
    kernel(info.cachedPose, in, in + size_t(packed) * size_t(info.vertexCount), info.influences, info.outVertices);
    return true;
}
