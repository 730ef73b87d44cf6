// The dynamic buffer over any device's own buffers: one vertex and one index
// buffer. In the circular mode consecutive chunks follow each other through
// the buffers and wrap at the end; in the other modes every chunk starts at
// offset 0 and the device renames the storage. Quads the device cannot draw
// natively are turned into triangles when the chunk is released.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxBuffer;
class GfxDevice;
class IndexBuffer;
class VertexBuffer;

class GenericDynamicVBO final : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, GfxBufferMode mode, uint32_t vertexBytes, uint32_t indexBytes);
    ~GenericDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels, VertexDeclaration* declaration) override;

    bool ReserveVertexBuffer(uint64_t bytes);
    bool ReserveIndexBuffer(uint64_t bytes);
    bool AllocateBufferSpace(uint64_t vertexBytes, uint32_t stride, uint64_t indexBytes);
    // The storage size a request needs, 0 to keep the buffer as it is.
    uint32_t GetAllocateSize(const GfxBuffer& buffer, uint64_t bytes) const;

    // What the last released chunk holds (for the device's statistics and tests).
    uint32_t GetLastVertexCount() const { return m_LastChunkVertices; }
    uint32_t GetLastIndexCount() const { return m_LastChunkIndices; }
    uint32_t GetLastVertexOffset() const { return m_LastChunkVertexOffset; }
    uint32_t GetLastIndexOffset() const { return m_LastChunkIndexOffset; }
    GfxPrimitiveType GetLastTopology() const { return m_ChunkTopology; }

private:
    void FillQuadIndexBuffer();

    GfxDevice& m_Device;
    GfxBufferMode m_Mode;
    VertexBuffer* m_VB = nullptr;
    IndexBuffer* m_IB = nullptr;
    uint32_t m_VertexWritePos = 0;
    uint32_t m_LastChunkVertexOffset = 0;
    uint32_t m_IndexWritePos = 0;
    uint32_t m_LastChunkIndexOffset = 0;
    uint32_t m_ChunkStride = 0;
    uint32_t m_ChunkMaxVertices = 0;
    uint32_t m_ChunkMaxIndices = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    GfxPrimitiveType m_ChunkTopology = kPrimitiveTriangles;
    bool m_Indexed = false;
    bool m_ChunkOpen = false;
    bool m_IndicesMapped = false;
    bool m_QuadsAsTriangles = false;
    dynamic_array<uint16_t> m_QuadIndices;
};
