/*
 * Collects vertices given one by one into a write pointer and draws them when the buffer fills or
 * the primitive ends. Normal, Color and TexCoord change a current vertex, and Vertex adds the
 * position and copies the whole of it out, so attributes carry over until they are changed. The
 * memory comes either from the device's dynamic buffer or from a vertex buffer owned here, a
 * choice made once in the constructor. A non-null m_Write means that a primitive is open, and
 * Begin, Vertex and End all test it.
 */
#include "Runtime/GfxDevice/DrawImmediate.h"

#include <cstring>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

DrawImmediate::DrawImmediate(GfxDevice& device) : m_Device(device)
{
    m_DefaultChannels.Bind(kShaderChannelVertex, kVertexCompVertex);
    m_DefaultChannels.Bind(kShaderChannelColor, kVertexCompColor);
    m_DefaultChannels.Bind(kShaderChannelNormal, kVertexCompNormal);
    m_DefaultChannels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    m_DefaultChannels.Bind(kShaderChannelTexCoord1, kVertexCompTexCoord1);
    m_DefaultChannels.Bind(kShaderChannelTexCoord2, kVertexCompTexCoord2);
    m_DefaultChannels.Bind(kShaderChannelTexCoord3, kVertexCompTexCoord3);
    m_UseDynamicVBO = gGraphicsCaps.useImmediateThroughDynamicVBO;
    ResetCurrentVertex();
    m_Saved = m_Current;
}

DrawImmediate::~DrawImmediate() = default;

// The destructor frees nothing, so this has to run while the device can still delete buffers.
// Clearing m_Write drops an open primitive undrawn; the buffers are created again when next
// needed.
void DrawImmediate::ReleaseBuffers()
{
    if (m_VB != nullptr)
        m_Device.DeleteVertexBuffer(m_VB);
    if (m_QuadIB != nullptr)
        m_Device.DeleteIndexBuffer(m_QuadIB);
    m_VB = nullptr;
    m_QuadIB = nullptr;
    m_Write = nullptr;
}

// Offsets must mirror struct Vertex, which is copied out as raw bytes. The texture coordinates
// start at 40, 52, 64 and 76, and the last ends at 88, the vertex size.
VertexChannelsInfo DrawImmediate::GetVertexLayout()
{
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = {0, 24, kChannelFormatFloat, 4};
    for (int i = 0; i < 4; ++i)
        layout.channels[kShaderChannelTexCoord0 + i] = {0, uint8_t(40 + 12 * i), kChannelFormatFloat, 3};
    return layout;
}

// Everything starts at zero except the colour, which is opaque white, so vertices drawn without a
// Color call are not black and transparent.
void DrawImmediate::ResetCurrentVertex()
{
    std::memset(&m_Current, 0, sizeof(m_Current));
    for (float& c : m_Current.color)
        c = 1.0f;
}

void DrawImmediate::Invalidate()
{
    ResetCurrentVertex();
}

// Needs m_Type to be set already, as the dynamic buffer is told the topology when it hands out a
// chunk. On failure m_Write is null, which leaves the primitive closed.
bool DrawImmediate::BeginBuffer()
{
    if (m_UseDynamicVBO)
    {
        void* vertices = nullptr;
        if (!m_Device.GetDynamicVBO().GetChunk(kVertexSize, kMaxVertices, 0, m_Type, &vertices, nullptr))
            return false;
        m_Write = static_cast<uint8_t*>(vertices);
    }
    else
        m_Write = static_cast<uint8_t*>(m_Device.BeginWriteVertices(m_VB, 0, kMaxVertices * kVertexSize));
    m_Count = 0;
    return m_Write != nullptr;
}

void DrawImmediate::Begin(GfxPrimitiveType type, const ChannelAssigns* channels)
{
    // A nested Begin is ignored and the open primitive goes on with its own type and channels.
    if (m_Write != nullptr)
        return;
    if (!m_UseDynamicVBO && m_VB == nullptr)
    {
        m_VB = m_Device.CreateVertexBuffer();
        if (m_VB == nullptr)
            return;
        // Passes a size and no data: 768 * 88 = 67584 bytes, room for one full buffer.
        m_Device.UpdateVertexBuffer(m_VB, kGfxBufferModeDynamic, kGfxBufferLabelInternal, kMaxVertices * kVertexSize,
                                    nullptr, 0);
    }
    m_Channels = channels != nullptr ? *channels : m_DefaultChannels;
    m_Type = type;
    // The result needs no test here: after a failure m_Write is null, and Vertex and End then do
    // nothing.
    BeginBuffer();
    ResetCurrentVertex();
}

void DrawImmediate::Normal(float x, float y, float z)
{
    m_Current.normal[0] = x;
    m_Current.normal[1] = y;
    m_Current.normal[2] = z;
}

void DrawImmediate::Color(float r, float g, float b, float a)
{
    m_Current.color[0] = r;
    m_Current.color[1] = g;
    m_Current.color[2] = b;
    m_Current.color[3] = a;
}

void DrawImmediate::TexCoord(int unit, float s, float t, float r)
{
    if (unit < 0 || unit > 3)
        return;
    m_Current.texCoords[unit][0] = s;
    m_Current.texCoords[unit][1] = t;
    m_Current.texCoords[unit][2] = r;
}

void DrawImmediate::TexCoordAll(float s, float t, float r)
{
    for (int unit = 0; unit < 4; ++unit)
        TexCoord(unit, s, t, r);
}

void DrawImmediate::Vertex(float x, float y, float z)
{
    if (m_Write == nullptr)
        return;
    m_Current.position[0] = x;
    m_Current.position[1] = y;
    m_Current.position[2] = z;
    std::memcpy(m_Write + m_Count * kVertexSize, &m_Current, kVertexSize);
    ++m_Count;
    // A strip that goes on in a new buffer needs its last two vertices again. This keeps number
    // 767; number 768 is still the current vertex when the buffer is full.
    if (m_Type == kPrimitiveTriangleStrip && m_Count == kMaxVertices - 1)
        m_Saved = m_Current;
    // 768 divides by 3 and by 4, so separate triangles and quads are never cut in two by a flush.
    if (m_Count == kMaxVertices)
    {
        // The struct keyword is needed because the method Vertex hides the type of the same name.
        const struct Vertex last = m_Current;
        Flush();
        if (!BeginBuffer())
            return;
        // The new buffer starts with vertices 767 and 768, so the next vertex forms the triangle
        // that spans the break. The first buffer held 766 triangles, an even number, so the
        // winding order carries on unchanged.
        if (m_Type == kPrimitiveTriangleStrip)
        {
            std::memcpy(m_Write, &m_Saved, kVertexSize);
            std::memcpy(m_Write + kVertexSize, &last, kVertexSize);
            m_Count = 2;
        }
    }
}

void DrawImmediate::End()
{
    if (m_Write == nullptr)
        return;
    Flush();
}

// Ends the write even when nothing was added, since the chunk or buffer is still open for writing.
// That has to come before the draw, which reads what was written.
void DrawImmediate::Flush()
{
    const uint32_t count = m_Count;
    const uint32_t primitives = GetPrimitiveCount(count, m_Type, false);
    VertexDeclaration* declaration = m_Device.GetVertexDeclaration(GetVertexLayout());
    if (m_UseDynamicVBO)
    {
        DynamicVBO& vbo = m_Device.GetDynamicVBO();
        vbo.ReleaseChunk(count, 0);
        if (primitives > 0)
            vbo.DrawChunk(m_Channels, declaration);
    }
    else
    {
        m_Device.EndWriteVertices(m_VB, size_t(count) * kVertexSize);
        if (primitives > 0)
        {
            VertexStreamSource stream;
            stream.buffer = m_VB;
            stream.stride = kVertexSize;
            DrawBuffersRange range;
            range.topology = m_Type;
            range.vertexCount = count;
            IndexBuffer* indices = nullptr;
            if (m_Type == kPrimitiveQuads && !gGraphicsCaps.hasNativeQuad)
            {
                // Built on the first need and then reused, because the index pattern is the same
                // for any vertices. A failed creation is remembered so that later flushes do not
                // try again.
                if (m_QuadIB == nullptr && !m_QuadIBFailed)
                {
                    m_QuadIB = m_Device.CreateIndexBuffer();
                    if (m_QuadIB != nullptr)
                    {
                        uint16_t quadIndices[kMaxQuads * 6];
                        for (uint32_t q = 0; q < kMaxQuads; ++q)
                        {
                            // Quad 1 has v = 4 and gives 5, 6, 4 and 6, 7, 4. The highest index is
                            // 191 * 4 + 3 = 767, well within 16 bits.
                            const uint16_t v = uint16_t(q * 4);
                            const uint16_t tri[6] = {uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2),
                                                     uint16_t(v + 3), v};
                            std::memcpy(quadIndices + q * 6, tri, sizeof(tri));
                        }
                        m_Device.UpdateIndexBuffer(m_QuadIB, kGfxBufferModeImmutable, kGfxBufferLabelInternal,
                                                   sizeof(quadIndices), quadIndices, 0);
                    }
                    else
                        m_QuadIBFailed = true;
                }
                if (m_QuadIB != nullptr)
                {
                    indices = m_QuadIB;
                    range.topology = kPrimitiveTriangles;
                    // The division drops an unfinished quad: 10 vertices give 2 quads and 12
                    // indices.
                    range.indexCount = count / 4 * 6;
                }
            }
            m_Device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, m_Channels);
        }
    }
    m_Write = nullptr;
    m_Count = 0;
}
