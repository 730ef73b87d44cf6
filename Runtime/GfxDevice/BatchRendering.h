// Drawing runs of mesh instances that share a material pass: one static-batch
// draw, one dynamic batch transformed on the CPU into the dynamic buffer, or
// one by one. The mesh layer answers for each instance's mesh through
// BatchInstanceSource.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"

class BaseRenderer;
class ChannelAssigns;
class GfxDevice;
class IndexBuffer;
class MaterialPropertyBlock;
class VertexDeclaration;

struct BatchInstanceData
{
    Matrix4x4f xform;
    BaseRenderer* renderer = nullptr;
    int32_t subMeshIndex = 0;
    int32_t xformType = 0;  // bit 1 non-uniform scale, bit 2 mirrored
};

struct RenderMultipleMeshData
{
    const BatchInstanceData* instances = nullptr;
    uint32_t count = 0;
    bool allowDynamicBatching = true;
    // When set, instance k is instances[order[k * orderStride]]: a batch read
    // in another order than its instances lie, without copying them. Only
    // RenderMultipleMeshes reads an order; every other batch has none.
    const int32_t* order = nullptr;
    uint32_t orderStride = 1;
    // When set, checked[k] is what the batch source noted when it found
    // instance k to continue a run (of one mesh and sub-mesh, no property
    // block): an instance whose entry matches the run it is met in now is
    // drawn without its renderer being looked at again, wherever it moved in
    // the order. Through an order, checked[order[k * orderStride]] holds it
    // for instance k. The batch's keeper hands in only entries noted at the
    // current render-state version, and clears an entry (0) when it writes
    // the instance or the one before it.
    uint64_t* checked = nullptr;

    const BatchInstanceData& At(uint32_t k) const
    {
        return order != nullptr ? instances[order[size_t(k) * orderStride]] : instances[k];
    }
};

// One instance's mesh as the batcher reads it.
struct BatchMeshBuffers
{
    const void* mesh = nullptr;  // identity of the mesh
    int32_t staticBatchIndex = 0;
    bool hasAdditionalStreams = false;
    const VertexBufferData* vertexData = nullptr;  // CPU side; null or empty: no dynamic batching
    IndexBuffer* indexBuffer = nullptr;
    VertexStreamSource streams[kMaxVertexStreams];
    int32_t streamCount = 0;
    // The channels the buffers were fetched for and their declaration: a draw
    // of the same channels can use them as they are.
    ShaderChannelMask fetchedChannels = 0;
    VertexDeclaration* vertexDecl = nullptr;
    ShaderChannelMask availableChannels = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;  // the sub-mesh's 16-bit indices
    uint32_t indexCount = 0;
    void* sharedData = nullptr;  // released through ReleaseMeshBuffers
};

class BatchInstanceSource
{
public:
    virtual ~BatchInstanceSource() = default;
    // False when the instance's renderer has no mesh.
    virtual bool GetMeshBuffers(const BatchInstanceData& instance, ShaderChannelMask channels, BatchMeshBuffers& out) = 0;
    virtual void ReleaseMeshBuffers(BatchMeshBuffers&) {}
    // Whether next's fetch would give fetched, previous's buffers, again:
    // then the batcher uses them instead of fetching anew. Nothing changes a
    // mesh while a run draws, so a source may answer by the instances alone.
    virtual bool SharesMeshBuffers(const BatchInstanceData& /*previous*/, const BatchMeshBuffers& /*fetched*/,
                                   const BatchInstanceData& /*next*/)
    {
        return false;
    }

    virtual const MaterialPropertyBlock* GetPropertyBlock(const BatchInstanceData&) { return nullptr; }
    virtual bool GetSubMeshDrawRange(const BatchInstanceData& instance, const BatchMeshBuffers& mesh, bool tessellated,
                                     DrawBuffersRange& out) = 0;
    virtual void DrawMeshBuffersRaw(GfxDevice& device, const BatchMeshBuffers& mesh, const BatchInstanceData& instance,
                                    const ChannelAssigns& channels) = 0;
    // Draws count instances that share mesh's buffers, each on its own: its
    // property block, its matrix, then the draw.
    virtual void DrawMeshBuffersRun(GfxDevice& device, const BatchMeshBuffers& mesh, const BatchInstanceData* instances,
                                    uint32_t count, const ChannelAssigns& channels);
    // Draws, each on its own, the batch's instance first, whose buffers
    // fetched holds, and those after it that share them (each with the one
    // before it, as SharesMeshBuffers answers); returns how many it drew. A
    // source may stop early where it cannot tell cheaply.
    virtual uint32_t DrawInstancesSharing(GfxDevice& device, const BatchMeshBuffers& fetched,
                                          const RenderMultipleMeshData& batch, uint32_t first,
                                          const ChannelAssigns& channels);
    // The shared declaration of a batch's single-stream layout.
    virtual VertexDeclaration* GetBatchVertexDeclaration(GfxDevice& device, const VertexChannelsInfo& layout);
    // Sets the object matrix of an instance drawn on its own.
    virtual void SetupObjectMatrix(GfxDevice& device, const Matrix4x4f& matrix, int transformType);
};

inline constexpr uint32_t kDynamicBatchingMaxVertices = 300;
inline constexpr uint32_t kDynamicBatchingMaxChannelVertices = 900;

bool CanUseDynamicBatching(const BatchMeshBuffers& mesh, ShaderChannelMask channels, uint32_t vertexCount);
// The shader's channels, with every texture-coordinate-and-colour bit between
// the lowest and highest used one set, so batched layouts stay contiguous.
ShaderChannelMask GetDynamicBatchingChannelMask(ShaderChannelMask shaderChannels);

void RenderMultipleMeshes(GfxDevice& device, const RenderMultipleMeshData& data, const ChannelAssigns& channels,
                          BatchInstanceSource& source);

// Offsets count indices by (baseVertex - firstVertex). A strip joined to
// earlier objects first gets two degenerate indices (the last written, the
// first new) and, with an odd count, its last index once more. Returns the
// indices written; the destination must hold count + 3.
uint32_t TransformIndices(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex,
                          uint32_t baseVertex, bool isStrip);

struct SpriteVertex
{
    float position[3];
    float uv[2];
};
static_assert(sizeof(SpriteVertex) == 20);

// The billboard routine of the particle code: writes vertices and indices
// into the chunk and reports what it wrote.
struct BillboardBatch
{
    uint32_t (*write)(const void* data, uint8_t* vertices, uint16_t* indices, uint32_t baseVertex,
                      uint32_t maxVertices, uint32_t maxIndices, uint32_t* indicesWritten) = nullptr;
    const void* data = nullptr;
};
