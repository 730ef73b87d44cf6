#include "Runtime/Graphics/CameraFacing/LineBuilder.h"

#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

DefaultMeshVertexFormat gLineVertexFormat(kLineVertexChannels);

ColorRGBA32 GradientColorAt(const ColorRGBA32* keys, float t)
{
    const uint32_t x = uint32_t(t * 262143.0f);
    const uint32_t k = x >> 16;
    const int f = int((x >> 8) & 0xFF);
    const ColorRGBA32& a = keys[k];
    const ColorRGBA32& b = keys[k < 4 ? k + 1 : 4];
    // Rounded towards minus infinity, so the blend never leaves [a, b].
    auto channel = [f](uint8_t from, uint8_t to) { return uint8_t(int(from) + (((int(to) - int(from)) * f) >> 8)); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

void Build3DLine(LineParameters& parameters, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    const Matrix4x4f& m = parameters.cameraTransform;
    const ColorRGBAf start = ToColorRGBAf(parameters.m_StartColor);
    const ColorRGBAf end = ToColorRGBAf(parameters.m_EndColor);
    LineVertex* out = static_cast<LineVertex*>(parameters.outVertices);
    MinMaxAABB& box = *parameters.outAABB;
    const float last = float(count - 1);
    Vector3f next = m.MultiplyPoint3(points[0]);
    Vector3f direction;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f p = next;
        if (i < count - 1)
        {
            next = m.MultiplyPoint3(points[i + 1]);
            direction = p - next;
        }
        // The side of the segment as the camera sees it: x and y of P x D.
        float nx = p.y * direction.z - p.z * direction.y;
        float ny = p.z * direction.x - p.x * direction.z;
        const float s = nx * nx + ny * ny;
        if (s != 0.0f)
        {
            const float inverse = 1.0f / std::sqrt(s);
            nx *= inverse;
            ny *= inverse;
        }
        const float t = float(i) / last;
        const float h = ((1.0f - t) * parameters.startWidth + t * parameters.endWidth) * 0.5f;
        const ColorRGBA32 c = parameters.gradient != nullptr ? GradientColorAt(parameters.gradient, t)
                                                             : ToColorRGBA32(start * (1.0f - t) + end * t);
        out[0] = LineVertex{Vector3f(p.x - nx * h, p.y - ny * h, p.z), c, t, 1.0f};
        out[1] = LineVertex{Vector3f(p.x + nx * h, p.y + ny * h, p.z), c, t, 0.0f};
        out += 2;
        box.Encapsulate(points[i]);
    }
    box.Encapsulate(points[count - 1]);
}

bool DrawCameraFacingLine(Renderer& renderer, LineParameters& parameters, const Vector3f* points, int count,
                          MinMaxAABB& bounds, const ChannelAssigns& channels)
{
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    if (count < 2 || camera == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t vertices = uint32_t(count) * 2;
    void* chunk = nullptr;
    if (!vbo.GetChunk(sizeof(LineVertex), vertices, 0, kPrimitiveTriangleStrip, &chunk, nullptr))
        return false;
    parameters.outVertices = chunk;
    parameters.outAABB = &bounds;
    parameters.cameraTransform = camera->GetWorldToCameraMatrix();
    Build3DLine(parameters, points, count);
    parameters.outVertices = nullptr;
    parameters.outAABB = nullptr;
    vbo.ReleaseChunk(vertices, 0);
    // The vertices are in the camera's space: the view matrix takes them back.
    device.SetWorldMatrix(camera->GetCameraToWorldMatrix());
    if (const MaterialPropertyBlock* block = renderer.GetPropertyBlock())
        device.SetMaterialProperties(*block);
    vbo.DrawChunk(channels, gLineVertexFormat.GetVertexFormat()->GetVertexDeclaration(channels.GetSourceMap(), nullptr));
    return true;
}

LinePointBuffer::LinePointBuffer(int count)
{
    const size_t bytes = size_t(count > 0 ? count : 0) * sizeof(Vector3f);
    if (bytes + 15 < kStackBytes)
    {
        m_Points = reinterpret_cast<Vector3f*>(m_Stack);
        return;
    }
    m_Points = static_cast<Vector3f*>(malloc_internal(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    m_OnHeap = true;
}

LinePointBuffer::~LinePointBuffer()
{
    if (m_OnHeap)
        free_alloc_internal(m_Points, kMemTempAlloc);
}
