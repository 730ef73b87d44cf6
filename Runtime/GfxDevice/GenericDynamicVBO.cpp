#include "Runtime/GfxDevice/GenericDynamicVBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GraphicsCaps/GraphicsCaps.h"

namespace
{
// 16-bit indices address at most this many vertices.
constexpr uint32_t kMaxChunkVertices = 65535;
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, GfxBufferMode mode, uint32_t vertexCapacityBytes,
                                     uint32_t indexCapacityBytes)
    : m_Device(device), m_Mode(mode)
{
    m_VB = m_Device.CreateVertexBuffer();
    m_IB = m_Device.CreateIndexBuffer();
    Reserve(vertexCapacityBytes, indexCapacityBytes);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    if (m_VB != nullptr)
        m_Device.DeleteVertexBuffer(m_VB);
    if (m_IB != nullptr)
        m_Device.DeleteIndexBuffer(m_IB);
}

bool GenericDynamicVBO::Reserve(uint32_t vertexBytes, uint32_t indexBytes)
{
    if (m_VB == nullptr || m_IB == nullptr)
        return false;
    if (vertexBytes > m_VBCapacity)
    {
        m_Device.UpdateVertexBuffer(m_VB, m_Mode, kGfxBufferLabelInternal, vertexBytes, nullptr, 0);
        m_VBCapacity = m_VB->GetBufferSize();
    }
    if (indexBytes > m_IBCapacity)
    {
        m_Device.UpdateIndexBuffer(m_IB, m_Mode, kGfxBufferLabelInternal, indexBytes, nullptr, 0);
        m_IBCapacity = m_IB->GetBufferSize();
    }
    return m_VBCapacity >= vertexBytes && m_IBCapacity >= indexBytes;
}

bool GenericDynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                                 GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if (m_ChunkOpen || maxVertices == 0 || stride == 0 || maxVertices > kMaxChunkVertices)
        return false;

    m_QuadsInClientMemory = topology == kPrimitiveQuads && !gGraphicsCaps.hasNativeQuad;
    const uint64_t vertexBytes = uint64_t(stride) * maxVertices;
    // Quads expand to six indices per four vertices when drawn as triangles.
    const uint64_t drawnIndices = m_QuadsInClientMemory ? (maxIndices != 0 ? maxIndices : maxVertices) / 4 * 6 : maxIndices;
    if (vertexBytes > 0x7FFFFFFF || drawnIndices * 2 > 0x7FFFFFFF)
        return false;
    if (!Reserve(uint32_t(vertexBytes), uint32_t(drawnIndices * 2)))
        return false;

    void* vertices = m_Device.BeginWriteVertices(m_VB, 0, size_t(vertexBytes));
    if (vertices == nullptr)
        return false;
    m_IndicesMapped = false;
    if (maxIndices != 0)
    {
        if (m_QuadsInClientMemory)
        {
            m_ClientQuadIndices.resize(maxIndices);
            if (outIndices != nullptr)
                *outIndices = m_ClientQuadIndices.data();
        }
        else
        {
            void* indices = m_Device.BeginWriteIndices(m_IB, 0, size_t(maxIndices) * 2);
            if (indices == nullptr)
            {
                m_Device.EndWriteVertices(m_VB, 0);
                return false;
            }
            m_IndicesMapped = true;
            if (outIndices != nullptr)
                *outIndices = indices;
        }
    }
    *outVertices = vertices;
    m_ChunkOpen = true;
    m_Stride = stride;
    m_Topology = topology;
    return true;
}

void GenericDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    if (!m_ChunkOpen)
        return;
    m_Device.EndWriteVertices(m_VB, size_t(actualVertices) * m_Stride);
    if (m_IndicesMapped)
        m_Device.EndWriteIndices(m_IB, size_t(actualIndices) * 2);
    else if (m_QuadsInClientMemory)
    {
        // Expand to triangles: the client indices when given, else the vertices in order.
        const bool indexed = actualIndices != 0;
        const uint32_t quads = (indexed ? std::min<uint32_t>(actualIndices, uint32_t(m_ClientQuadIndices.size())) : actualVertices) / 4;
        uint16_t* out = quads != 0 ? static_cast<uint16_t*>(m_Device.BeginWriteIndices(m_IB, 0, size_t(quads) * 12)) : nullptr;
        if (out != nullptr)
        {
            for (uint32_t q = 0; q < quads; ++q)
            {
                uint16_t a, b, c, d;
                if (indexed)
                {
                    a = m_ClientQuadIndices[q * 4];
                    b = m_ClientQuadIndices[q * 4 + 1];
                    c = m_ClientQuadIndices[q * 4 + 2];
                    d = m_ClientQuadIndices[q * 4 + 3];
                }
                else
                {
                    a = uint16_t(q * 4);
                    b = uint16_t(q * 4 + 1);
                    c = uint16_t(q * 4 + 2);
                    d = uint16_t(q * 4 + 3);
                }
                const uint16_t tri[6] = {a, b, c, a, c, d};
                std::memcpy(out + q * 6, tri, sizeof(tri));
            }
            m_Device.EndWriteIndices(m_IB, size_t(quads) * 12);
            actualIndices = quads * 6;
        }
        else
            actualIndices = 0;
    }
    m_ChunkOpen = false;
    m_LastVertices = actualVertices;
    m_LastIndices = actualIndices;
    m_LastTopology = m_QuadsInClientMemory ? kPrimitiveTriangles : m_Topology;
    m_LastQuads = m_QuadsInClientMemory;
    m_LastStride = m_Stride;
}

void GenericDynamicVBO::DrawChunk(const ChannelAssigns& channels, VertexDeclaration* declaration)
{
    if (m_ChunkOpen || m_LastVertices == 0)
        return;
    VertexStreamSource stream;
    stream.buffer = m_VB;
    stream.stride = m_LastStride;
    DrawBuffersRange range;
    range.topology = m_LastTopology;
    range.firstIndexByte = 0;
    range.indexCount = m_LastIndices;
    range.baseVertex = 0;
    range.firstVertex = 0;
    range.vertexCount = m_LastVertices;
    if (m_LastQuads && m_LastIndices == 0)
        return;
    m_Device.DrawBuffers(m_LastIndices != 0 ? m_IB : nullptr, &stream, 1, &range, 1, declaration, channels);
}
