// What the batcher reads of renderers that draw one sub-mesh of a mesh: the
// mesh's buffers (with a copy of the vertices of a readable mesh), the
// sub-mesh's draw range and the draw on its own. Sub-mesh indices past the
// mesh's last sub-mesh use the last one.
#pragma once

#include "Runtime/GfxDevice/BatchRendering.h"

class Mesh;

class MeshBatchSource : public BatchInstanceSource
{
public:
    bool GetMeshBuffers(const BatchInstanceData& instance, ShaderChannelMask channels, BatchMeshBuffers& out) override;
    void ReleaseMeshBuffers(BatchMeshBuffers& buffers) override;
    // The same mesh and sub-mesh without additional streams, and the same
    // static batch.
    bool SharesMeshBuffers(const BatchInstanceData& previous, const BatchMeshBuffers& fetched,
                           const BatchInstanceData& next) override;
    // The instance renderer's own property block.
    const MaterialPropertyBlock* GetPropertyBlock(const BatchInstanceData& instance) final;
    // The object matrix as every source sets it.
    void SetupObjectMatrix(GfxDevice& device, const Matrix4x4f& matrix, int transformType) final;
    bool GetSubMeshDrawRange(const BatchInstanceData& instance, const BatchMeshBuffers& mesh, bool tessellated,
                             DrawBuffersRange& out) override;
    void DrawMeshBuffersRaw(GfxDevice& device, const BatchMeshBuffers& mesh, const BatchInstanceData& instance,
                            const ChannelAssigns& channels) override;
    void DrawMeshBuffersRun(GfxDevice& device, const BatchMeshBuffers& mesh, const BatchInstanceData* instances,
                            uint32_t count, const ChannelAssigns& channels) override;

protected:
    // The mesh the instance's renderer draws, or null.
    virtual Mesh* GetBatchMesh(const BatchInstanceData& instance) const = 0;
    // Vertex streams bound after the mesh's own; null for none.
    virtual Mesh* GetBatchAdditionalStreams(const BatchInstanceData&) const { return nullptr; }
};
