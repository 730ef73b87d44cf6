// The dynamic buffer over any device's own buffers: one vertex and one index
// buffer, grown to fit the largest chunk asked for. Quads the device cannot
// draw natively keep their indices in client memory (or get them generated)
// and are drawn as triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxDevice;
class IndexBuffer;
class VertexBuffer;

class GenericDynamicVBO final : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, GfxBufferMode mode, uint32_t vertexCapacityBytes, uint32_t indexCapacityBytes);
    ~GenericDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels, VertexDeclaration* declaration) override;

    // What the last released chunk holds (for the device's statistics and tests).
    uint32_t GetLastVertexCount() const { return m_LastVertices; }
    uint32_t GetLastIndexCount() const { return m_LastIndices; }

private:
    bool Reserve(uint32_t vertexBytes, uint32_t indexBytes);

    GfxDevice& m_Device;
    GfxBufferMode m_Mode;
    VertexBuffer* m_VB = nullptr;
    IndexBuffer* m_IB = nullptr;
    uint32_t m_VBCapacity = 0;
    uint32_t m_IBCapacity = 0;
    bool m_ChunkOpen = false;
    bool m_IndicesMapped = false;
    bool m_QuadsInClientMemory = false;
    uint32_t m_Stride = 0;
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
    std::vector<uint16_t> m_ClientQuadIndices;
    uint32_t m_LastVertices = 0;
    uint32_t m_LastIndices = 0;
    GfxPrimitiveType m_LastTopology = kPrimitiveTriangles;
    uint32_t m_LastStride = 0;
    bool m_LastQuads = false;
};
