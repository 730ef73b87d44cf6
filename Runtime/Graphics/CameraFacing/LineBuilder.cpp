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

namespace
{
// ToColorRGBA32's rounding for one channel, inline in the loop.
inline uint8_t LineChannelToByte(float v)
{
    v = v < 0.0f ? 0.0f : v;
    return v >= 1.0f ? uint8_t(255) : uint8_t(v * 255.0f + 0.5f);
}
}  // namespace

void Build3DLine(LineParameters& parameters, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    // Plain floats throughout: the loop runs once per point of every line
    // and trail in every camera.
    const float* m = parameters.cameraTransform.GetPtr();
    const float m0 = m[0], m1 = m[1], m2 = m[2], m4 = m[4], m5 = m[5], m6 = m[6];
    const float m8 = m[8], m9 = m[9], m10 = m[10], m12 = m[12], m13 = m[13], m14 = m[14];
    const ColorRGBAf start = ToColorRGBAf(parameters.m_StartColor);
    const ColorRGBAf end = ToColorRGBAf(parameters.m_EndColor);
    const ColorRGBA32* gradient = parameters.gradient;
    const float startHalf = parameters.startWidth * 0.5f;
    const float endHalf = parameters.endWidth * 0.5f;
    LineVertex* out = static_cast<LineVertex*>(parameters.outVertices);
    MinMaxAABB& box = *parameters.outAABB;
    Vector3f lo = box.m_Min;
    Vector3f hi = box.m_Max;
    const float last = float(count - 1);
    auto camera = [&](const Vector3f& v, float& x, float& y, float& z)
    {
        x = m0 * v.x + m4 * v.y + m8 * v.z + m12;
        y = m1 * v.x + m5 * v.y + m9 * v.z + m13;
        z = m2 * v.x + m6 * v.y + m10 * v.z + m14;
    };
    float nx0, ny0, nz0;
    camera(points[0], nx0, ny0, nz0);
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float px = nx0, py = ny0, pz = nz0;
        if (i < count - 1)
        {
            camera(points[i + 1], nx0, ny0, nz0);
            dx = px - nx0;
            dy = py - ny0;
            dz = pz - nz0;
        }
        // The side of the segment as the camera sees it: x and y of P x D.
        float nx = py * dz - pz * dy;
        float ny = pz * dx - px * dz;
        const float s = nx * nx + ny * ny;
        if (s != 0.0f)
        {
            const float inverse = 1.0f / std::sqrt(s);
            nx *= inverse;
            ny *= inverse;
        }
        const float t = float(i) / last;
        const float u = 1.0f - t;
        const float h = u * startHalf + t * endHalf;
        ColorRGBA32 c;
        if (gradient != nullptr)
            c = GradientColorAt(gradient, t);
        else
            c = ColorRGBA32(LineChannelToByte(u * start.r + t * end.r), LineChannelToByte(u * start.g + t * end.g),
                            LineChannelToByte(u * start.b + t * end.b), LineChannelToByte(u * start.a + t * end.a));
        const float ox = nx * h, oy = ny * h;
        out[0].position = Vector3f(px - ox, py - oy, pz);
        out[0].color = c;
        out[0].u = t;
        out[0].v = 1.0f;
        out[1].position = Vector3f(px + ox, py + oy, pz);
        out[1].color = c;
        out[1].u = t;
        out[1].v = 0.0f;
        out += 2;
        const Vector3f& q = points[i];
        lo.x = q.x < lo.x ? q.x : lo.x;
        lo.y = q.y < lo.y ? q.y : lo.y;
        lo.z = q.z < lo.z ? q.z : lo.z;
        hi.x = q.x > hi.x ? q.x : hi.x;
        hi.y = q.y > hi.y ? q.y : hi.y;
        hi.z = q.z > hi.z ? q.z : hi.z;
    }
    box.m_Min = lo;
    box.m_Max = hi;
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
