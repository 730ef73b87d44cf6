/*
 * Feeds the batcher from meshes. A fetch fills one BatchMeshBuffers with the buffers, vertex
 * layout and sub-mesh ranges of an instance's mesh, and the draw methods take that record back
 * instead of asking the mesh again. SharesMeshBuffers tells whether the next instance can use the
 * same record. The record remembers the channels it was fetched for; both draw methods compare
 * them with the draw's own source map and take a path that fetches again when they differ.
 */
#include "Runtime/Graphics/Renderer/MeshBatchSource.h"

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"

namespace
{
// The unsigned comparison sends negative indices to the last sub-mesh as well: with two
// sub-meshes, 0 gives 0, 5 gives 1, and -1, read as 4294967295, gives 1. The mesh must have at
// least one sub-mesh, or last would wrap to the largest value and let every index through; both
// callers check the count first.
uint32_t LastSubMeshAtMost(const Mesh& mesh, int32_t index)
{
    const uint32_t last = mesh.GetSubMeshCount() - 1;
    return static_cast<uint32_t>(index) > last ? last : static_cast<uint32_t>(index);
}
}  // namespace

bool MeshBatchSource::GetMeshBuffers(const BatchInstanceData& instance, ShaderChannelMask channels,
                                     BatchMeshBuffers& out)
{
    Mesh* mesh = GetBatchMesh(instance);
    // Reset before any return, so a failed fetch leaves a default record and not the previous
    // mesh's data.
    out = BatchMeshBuffers();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    MeshBuffers buffers;
    Mesh* additional = GetBatchAdditionalStreams(instance);
    if (!mesh->GetMeshBuffers(buffers, channels, additional))
        return false;
    const uint32_t index = LastSubMeshAtMost(*mesh, instance.subMeshIndex);
    const SubMesh& subMesh = mesh->GetSubMesh(index);
    out.mesh = mesh;
    out.staticBatchIndex = instance.renderer->GetStaticBatchIndex();
    out.hasAdditionalStreams = additional != nullptr;
    out.indexBuffer = buffers.indexBuffer;
    for (int s = 0; s < buffers.vertexStreamCount; ++s)
        out.streams[s] = buffers.vertexStreams[s];
    out.streamCount = buffers.vertexStreamCount;
    // The draw methods reuse these buffers only when their source map equals this mask.
    out.fetchedChannels = channels;
    out.vertexDecl = buffers.vertexDecl;
    out.availableChannels = mesh->GetAvailableChannels();
    out.topology = static_cast<GfxPrimitiveType>(subMesh.topology);
    out.firstVertex = subMesh.firstVertex;
    out.vertexCount = subMesh.vertexCount;
    out.indices = mesh->GetSubMeshBuffer16(index);
    // The count follows the pointer: without an index array it is zero, whatever the sub-mesh
    // holds.
    out.indexCount = out.indices != nullptr ? subMesh.indexCount : 0;
    // Only a readable mesh keeps the vertices the CPU batcher copies.
    if (mesh->IsReadable())
        out.vertexData = &mesh->RefreshBatchVertexBufferData();
    return true;
}

// Sub-mesh indices are compared as stored, before they are clamped. On a mesh with two sub-meshes,
// 1 and 2 therefore do not share, though both mean the last one; this costs another fetch, never a
// wrong draw.
bool MeshBatchSource::SharesMeshBuffers(const BatchInstanceData& previous, const BatchMeshBuffers& fetched,
                                        const BatchInstanceData& next)
{
    return fetched.mesh != nullptr && !fetched.hasAdditionalStreams && next.subMeshIndex == previous.subMeshIndex &&
           GetBatchMesh(next) == fetched.mesh && GetBatchAdditionalStreams(next) == nullptr &&
           next.renderer->GetStaticBatchIndex() == fetched.staticBatchIndex;
}

void MeshBatchSource::ReleaseMeshBuffers(BatchMeshBuffers& buffers)
{
    buffers.sharedData = nullptr;
    buffers.vertexData = nullptr;
}

const MaterialPropertyBlock* MeshBatchSource::GetPropertyBlock(const BatchInstanceData& instance)
{
    return instance.renderer->GetPropertyBlock();
}

void MeshBatchSource::SetupObjectMatrix(GfxDevice& device, const Matrix4x4f& matrix, int transformType)
{
    BatchInstanceSource::SetupObjectMatrix(device, matrix, transformType);
}

// True promises at least one index to draw. An empty range returns false with out written; a
// missing mesh or one without sub-meshes returns false with out untouched.
bool MeshBatchSource::GetSubMeshDrawRange(const BatchInstanceData& instance, const BatchMeshBuffers& buffers,
                                          bool tessellated, DrawBuffersRange& out)
{
    const Mesh* mesh = static_cast<const Mesh*>(buffers.mesh);
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    out = mesh->GetSubMeshDrawBuffersRange(static_cast<int32_t>(LastSubMeshAtMost(*mesh, instance.subMeshIndex)),
                                           tessellated);
    return out.indexCount != 0;
}

// The range comes from instances[0] before the loop starts, so the shared path needs a count of at
// least one.
void MeshBatchSource::DrawMeshBuffersRun(GfxDevice& device, const BatchMeshBuffers& buffers,
                                         const BatchInstanceData* instances, uint32_t count,
                                         const ChannelAssigns& channels)
{
    const Mesh* mesh = static_cast<const Mesh*>(buffers.mesh);
    // Buffers fetched for other channels are fetched anew per draw.
    if (mesh == nullptr || buffers.indexBuffer == nullptr || buffers.fetchedChannels != channels.GetSourceMap())
    {
        BatchInstanceSource::DrawMeshBuffersRun(device, buffers, instances, count, channels);
        return;
    }
    // The instances share the mesh and the sub-mesh, and nothing between
    // their draws changes the active shaders: one range serves them all.
    const DrawBuffersRange range = DrawUtil::GetSubMeshDrawRange(*mesh, instances[0].subMeshIndex);
    for (uint32_t k = 0; k < count; ++k)
    {
        const BatchInstanceData& instance = instances[k];
        if (const MaterialPropertyBlock* block = MeshBatchSource::GetPropertyBlock(instance))
            device.SetMaterialProperties(*block);
        // What SetupObjectMatrix does, which no mesh source changes.
        device.SetWorldMatrixAndType(instance.xform, instance.xformType);
        // With an empty range each instance still sets its properties and matrix; just the draw is
        // left out.
        if (range.indexCount != 0)
            device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1,
                               buffers.vertexDecl, channels);
    }
}

void MeshBatchSource::DrawMeshBuffersRaw(GfxDevice&, const BatchMeshBuffers& buffers,
                                         const BatchInstanceData& instance, const ChannelAssigns& channels)
{
    // GetMeshBuffers stored this pointer from a non-const Mesh, so casting the const away is
    // valid.
    Mesh* mesh = const_cast<Mesh*>(static_cast<const Mesh*>(buffers.mesh));
    if (mesh == nullptr)
        return;
    // Nothing touches the mesh between the batcher's fetch and this draw, so
    // a fetch for the draw's own channels gave what a new one would.
    if (buffers.fetchedChannels != channels.GetSourceMap())
    {
        // The record keeps only whether there were additional streams, not which mesh holds them,
        // so the instance is asked again.
        DrawUtil::DrawMeshRaw(channels, *mesh, instance.subMeshIndex, GetBatchAdditionalStreams(instance));
        return;
    }
    if (buffers.indexBuffer == nullptr)
        return;
    // Puts the record back into the form DrawUtil takes, filling just the first streamCount
    // streams.
    MeshBuffers fetched;
    fetched.indexBuffer = buffers.indexBuffer;
    fetched.vertexStreamCount = buffers.streamCount;
    for (int s = 0; s < buffers.streamCount; ++s)
        fetched.vertexStreams[s] = buffers.streams[s];
    fetched.vertexDecl = buffers.vertexDecl;
    DrawUtil::DrawMeshBuffersRaw(fetched, *mesh, channels, instance.subMeshIndex);
}
