/*
 * Hands out chunks of one shared vertex buffer and one shared index buffer, and turns quads into
 * indexed triangles where the hardware has none. The order is GetChunk, write, ReleaseChunk,
 * DrawChunk, with one chunk open at a time. Release records the offsets and counts of the chunk,
 * and the draw works from these. In circular mode chunks follow one another until the buffer
 * wraps; in the other modes each chunk starts at offset zero.
 */
#include "Runtime/GfxDevice/GenericDynamicVBO.h"

#include <algorithm>
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
// Sizes are computed in 64 bits; a buffer's size is a 32-bit field, and the
// power-of-two growth must stay representable.
constexpr uint64_t kMaxBufferBytes = 0x80000000u;
// Generated quad indices are 16-bit.
constexpr uint32_t kMaxQuadVertices = 65536;

// Gives the smallest power of two not below the value, so 5000 becomes 8192. Callers cap the value
// at 0x80000000, itself a power of two, so the result fits in 32 bits.
uint32_t DynamicVBOPowerOfTwo(uint64_t value)
{
    uint64_t p = 1;
    while (p < value)
        p <<= 1;
    return static_cast<uint32_t>(p);
}
}  // namespace

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, GfxBufferMode mode, uint32_t vertexBytes, uint32_t indexBytes)
    : m_Device(device), m_Mode(mode), m_QuadIndices(kMemTempAlloc)
{
    // A failed creation is not reported here; the reserve functions return false on a null buffer,
    // so it shows up as GetChunk failing.
    m_IB = m_Device.CreateIndexBuffer();
    ReserveIndexBuffer(indexBytes);
    m_VB = m_Device.CreateVertexBuffer();
    ReserveVertexBuffer(vertexBytes);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    if (m_VB != nullptr)
        m_Device.DeleteVertexBuffer(m_VB);
    if (m_IB != nullptr)
        m_Device.DeleteIndexBuffer(m_IB);
}

// Returns the new size to allocate, or 0 to keep the buffer. With 8192 bytes in place and 5000
// wanted, modes 1 and 4 return 5000 and the others 0; with 9000 wanted, they return 9000 and
// 16384.
uint32_t GenericDynamicVBO::GetAllocateSize(const GfxBuffer& buffer, uint64_t bytes) const
{
    const uint32_t size = buffer.GetBufferSize();
    if (m_Mode == 1 || m_Mode == 4)
        return bytes != size ? static_cast<uint32_t>(bytes) : 0;  // shrinks as well as grows
    return size >= bytes ? 0 : DynamicVBOPowerOfTwo(bytes);
}

bool GenericDynamicVBO::ReserveVertexBuffer(uint64_t bytes)
{
    if (m_VB == nullptr || bytes > kMaxBufferBytes)
        return false;
    if (const uint32_t size = GetAllocateSize(*m_VB, bytes); size != 0)
        m_Device.UpdateVertexBuffer(m_VB, m_Mode, kGfxBufferLabelInternal, size, nullptr, 0);
    // The real size is read back, so an update that did not provide the space counts as a failure.
    return m_VB->GetBufferSize() >= bytes;
}

bool GenericDynamicVBO::ReserveIndexBuffer(uint64_t bytes)
{
    if (m_IB == nullptr || bytes > kMaxBufferBytes)
        return false;
    if (const uint32_t size = GetAllocateSize(*m_IB, bytes); size != 0)
        m_Device.UpdateIndexBuffer(m_IB, m_Mode, kGfxBufferLabelInternal, size, nullptr, 0);
    return m_IB->GetBufferSize() >= bytes;
}

// Both buffers are reserved before the positions are worked out, because the wrap tests depend on
// their final sizes.
bool GenericDynamicVBO::AllocateBufferSpace(uint64_t vertexBytes, uint32_t stride, uint64_t indexBytes)
{
    if (!ReserveVertexBuffer(vertexBytes) || !ReserveIndexBuffer(indexBytes))
        return false;
    if (m_Mode != kGfxBufferModeCircular)
    {
        m_VertexWritePos = 0;
        m_IndexWritePos = 0;
        return true;
    }
    // Rounds up to a whole number of strides, since DrawChunk turns the byte offset into a vertex
    // number by division. Position 100 with stride 24 becomes 120, which is vertex 5.
    if (stride != 0)
        m_VertexWritePos = static_cast<uint32_t>((uint64_t(m_VertexWritePos) + stride - 1) / stride * stride);
    // An exact fit wraps too: 192 bytes at position 8000 of 8192 go to the start. The chunk fits
    // there because the reserve above made the buffer at least that large.
    if (vertexBytes + m_VertexWritePos >= m_VB->GetBufferSize())
    {
        m_VB->NotifyCircularBufferWrap();
        m_VertexWritePos = 0;
    }
    if (indexBytes + m_IndexWritePos >= m_IB->GetBufferSize())
    {
        m_IB->NotifyCircularBufferWrap();
        m_IndexWritePos = 0;
    }
    return true;
}

bool GenericDynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices,
                                 GfxPrimitiveType topology, void** outVertices, void** outIndices)
{
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if (m_ChunkOpen || maxVertices == 0 || stride == 0)
        return false;
    m_ChunkStride = stride;
    m_ChunkTopology = topology;
    m_Indexed = maxIndices != 0;
    uint64_t indexBytes = uint64_t(maxIndices) * 2;
    m_QuadsAsTriangles = topology == kPrimitiveQuads && !gGraphicsCaps.hasNativeQuad;
    // 65536 vertices use indices up to 65535, the highest a 16-bit index can hold. Indexed quads
    // are exempt, as the caller supplies their indices.
    if (m_QuadsAsTriangles && !m_Indexed && maxVertices > kMaxQuadVertices)
        return false;
    if (m_QuadsAsTriangles && m_Indexed)
    {
        // The caller's quad indices wait here; triangles are written at release.
        m_QuadIndices.resize_uninitialized(maxIndices);
        // No index space is taken yet; FillQuadIndexBuffer reserves it at release, when the real
        // count is known.
        indexBytes = 0;
    }
    const uint64_t vertexBytes = uint64_t(stride) * maxVertices;
    if (!AllocateBufferSpace(vertexBytes, stride, indexBytes))
        return false;
    void* vertices = m_Device.BeginWriteVertices(m_VB, m_VertexWritePos, size_t(vertexBytes));
    if (vertices == nullptr)
        return false;
    m_IndicesMapped = false;
    if (indexBytes != 0)
    {
        void* indices = m_Device.BeginWriteIndices(m_IB, m_IndexWritePos, size_t(indexBytes));
        if (indices == nullptr)
        {
            // Ends the vertex write with zero bytes, so that a failed call does not leave the
            // buffer open for writing.
            m_Device.EndWriteVertices(m_VB, 0);
            return false;
        }
        m_IndicesMapped = true;
        if (outIndices != nullptr)
            *outIndices = indices;
    }
    else if (m_QuadsAsTriangles && m_Indexed && outIndices != nullptr)
        *outIndices = m_QuadIndices.data();
    *outVertices = vertices;
    m_ChunkMaxVertices = maxVertices;
    m_ChunkMaxIndices = maxIndices;
    // Set last, so that a failure on the way here leaves no chunk open and the next GetChunk is
    // not refused.
    m_ChunkOpen = true;
    return true;
}

void GenericDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    if (!m_ChunkOpen)
        return;
    m_ChunkOpen = false;
    // A chunk holds at most what was asked for.
    m_LastChunkVertices = std::min(actualVertices, m_ChunkMaxVertices);
    m_LastChunkIndices = std::min(actualIndices, m_ChunkMaxIndices);
    actualIndices = m_LastChunkIndices;
    // Cannot overflow: the clamped count times the stride is at most the size reserved, which is
    // capped at 0x80000000.
    const uint32_t vertexBytes = m_LastChunkVertices * m_ChunkStride;
    m_Device.EndWriteVertices(m_VB, vertexBytes);
    // The start is kept before the position moves on, as the draw needs where the chunk began. The
    // position advances by what was written, not by what was asked for.
    m_LastChunkVertexOffset = m_VertexWritePos;
    m_VertexWritePos += vertexBytes;
    if (m_QuadsAsTriangles)
    {
        FillQuadIndexBuffer();
        m_QuadIndices.clear();
    }
    else if (m_IndicesMapped)
    {
        m_Device.EndWriteIndices(m_IB, size_t(actualIndices) * 2);
        m_LastChunkIndexOffset = m_IndexWritePos;
        m_IndexWritePos += actualIndices * 2;
    }
    m_IndicesMapped = false;
}

// Writes two triangles per quad from the caller's indices, or from the vertex order if there are
// none, and changes the chunk's state so that DrawChunk sees an ordinary indexed triangle list.
void GenericDynamicVBO::FillQuadIndexBuffer()
{
    // Never read past the caller's quad indices, whatever count it reports.
    const uint32_t n = m_Indexed ? std::min<uint32_t>(m_LastChunkIndices, m_QuadIndices.size()) : m_LastChunkVertices;
    if (n == 0)
        return;
    const uint32_t quads = n / 4;
    // Six 16-bit indices per quad make 12 bytes. Leftover corners are dropped: 10 give 2 quads and
    // 24 bytes.
    const uint64_t bytes = uint64_t(quads) * 12;
    uint16_t* out = nullptr;
    if (quads != 0 && ReserveIndexBuffer(bytes))
    {
        if (m_Mode != kGfxBufferModeCircular)
            m_IndexWritePos = 0;
        else if (bytes + m_IndexWritePos >= m_IB->GetBufferSize())
        {
            m_IB->NotifyCircularBufferWrap();
            m_IndexWritePos = 0;
        }
        out = static_cast<uint16_t*>(m_Device.BeginWriteIndices(m_IB, m_IndexWritePos, size_t(bytes)));
    }
    // Reached with fewer than four corners or when no index space could be had. Zero counts make
    // DrawChunk skip the chunk.
    if (out == nullptr)
    {
        m_LastChunkVertices = 0;
        m_LastChunkIndices = 0;
        return;
    }
    for (uint32_t q = 0; q < quads; ++q)
    {
        uint16_t s[4];
        // Indices count from the start of the chunk, and the draw adds the base vertex. Without
        // caller indices, quad 1 is 4, 5, 6, 7 and becomes 4, 5, 6 and 4, 6, 7.
        for (uint32_t k = 0; k < 4; ++k)
            s[k] = m_Indexed ? m_QuadIndices[q * 4 + k] : static_cast<uint16_t>(q * 4 + k);
        const uint16_t triangles[6] = {s[0], s[1], s[2], s[0], s[2], s[3]};
        for (int k = 0; k < 6; ++k)
            out[q * 6 + k] = triangles[k];
    }
    // Overrides what GetChunk stored, for this chunk only; the next GetChunk sets both from its
    // own arguments.
    m_Indexed = true;
    m_ChunkTopology = kPrimitiveTriangles;
    m_LastChunkIndices = quads * 6;
    m_Device.EndWriteIndices(m_IB, size_t(bytes));
    m_LastChunkIndexOffset = m_IndexWritePos;
    m_IndexWritePos += static_cast<uint32_t>(bytes);
}

void GenericDynamicVBO::DrawChunk(const ChannelAssigns& channels, VertexDeclaration* declaration)
{
    // Nothing is drawn while a chunk is open or when the last one came out empty. The recorded
    // values are not used up, so the same chunk can be drawn again.
    if (m_ChunkOpen || m_LastChunkVertices == 0 || (m_Indexed && m_LastChunkIndices == 0))
        return;
    VertexStreamSource stream;
    stream.buffer = m_VB;
    stream.stride = m_ChunkStride;
    DrawBuffersRange range;
    range.topology = m_ChunkTopology;
    if (m_Indexed)
    {
        // The index start is in bytes, while the base vertex is in vertices. The division is
        // exact, because a chunk starts at zero or at a multiple of its stride.
        range.firstIndexByte = m_LastChunkIndexOffset;
        range.indexCount = m_LastChunkIndices;
        range.baseVertex = m_LastChunkVertexOffset / m_ChunkStride;
    }
    else
        range.firstVertex = m_LastChunkVertexOffset / m_ChunkStride;
    range.vertexCount = m_LastChunkVertices;
    m_Device.DrawBuffers(m_Indexed ? m_IB : nullptr, &stream, 1, &range, 1, declaration, channels);
}
