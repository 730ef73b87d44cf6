// Immediate-mode drawing: vertices given one at a time, gathered into a
// buffer of at most 768 and drawn when the primitive ends or the buffer fills.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class IndexBuffer;
class VertexBuffer;

class DrawImmediate
{
public:
    static constexpr uint32_t kMaxVertices = 768;
    static constexpr uint32_t kVertexSize = 88;
    static constexpr uint32_t kMaxQuads = 192;

    struct Vertex
    {
        float position[3];
        float normal[3];
        float color[4];
        float texCoords[4][3];
    };
    static_assert(sizeof(Vertex) == kVertexSize);

    explicit DrawImmediate(GfxDevice& device);
    ~DrawImmediate();

    void Begin(GfxPrimitiveType type, const ChannelAssigns* channels);
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoord(int unit, float s, float t, float r);
    void TexCoordAll(float s, float t, float r);
    void End();
    void Invalidate();
    // Through the device's delete operations; the device's clean-up calls it.
    void ReleaseBuffers();

    bool IsOpen() const { return m_Write != nullptr; }
    static VertexChannelsInfo GetVertexLayout();

private:
    bool BeginBuffer();
    void Flush();
    void ResetCurrentVertex();

    GfxDevice& m_Device;
    ChannelAssigns m_Channels;
    ChannelAssigns m_DefaultChannels;
    VertexBuffer* m_VB = nullptr;
    IndexBuffer* m_QuadIB = nullptr;
    bool m_QuadIBFailed = false;
    uint8_t* m_Write = nullptr;
    struct Vertex m_Current;
    struct Vertex m_Saved;
    uint32_t m_Count = 0;
    GfxPrimitiveType m_Type = kPrimitiveTriangles;
    bool m_UseDynamicVBO = false;
};
