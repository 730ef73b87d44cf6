// Camera-facing ribbons from polylines: two vertices a point, written in the
// drawing camera's space straight into a dynamic vertex buffer chunk, with a
// width and a colour that run from the first point to the last. Nothing of
// the geometry is kept: every draw builds it again for its camera.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class MinMaxAABB;
class ChannelAssigns;

// What a renderer hands the builder. Only the widths and the two colours are
// stored; the pointers and the matrix are filled in for each draw.
struct LineParameters
{
    void* outVertices = nullptr;
    // Grown by every input point (before the camera transform).
    MinMaxAABB* outAABB = nullptr;
    // Five keys (a trail's colours) in place of the two colours when set.
    const ColorRGBA32* gradient = nullptr;
    ColorRGBA32 m_StartColor;
    ColorRGBA32 m_EndColor;
    Matrix4x4f cameraTransform = Matrix4x4f::identity;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
};

// The ribbon's vertex: camera-space position, colour, first texture coordinate.
struct LineVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LineVertex) == 24);

inline constexpr uint32_t kLineVertexChannels = 13;  // position, colour, first texture coordinate
extern DefaultMeshVertexFormat gLineVertexFormat;

// Writes 2 x count vertices (a triangle strip) and grows the box. With fewer
// than two points nothing is written: the last point's direction needs the
// one before it.
void Build3DLine(LineParameters& parameters, const Vector3f* points, int count);

// The colour at t along five keys as the trail blends them: a fixed-point
// position, the lower key plus the difference scaled and rounded down.
ColorRGBA32 GradientColorAt(const ColorRGBA32* keys, float t);

// The shared draw of lines and trails: a chunk of 2 x count vertices for the
// render manager's current camera, built from the world-space points, drawn
// with the camera-to-world matrix as the world matrix. False (nothing drawn)
// without a camera or when the buffer refuses the chunk. The box receives
// the points' bounds.
class Renderer;
bool DrawCameraFacingLine(Renderer& renderer, LineParameters& parameters, const Vector3f* points, int count,
                          MinMaxAABB& bounds, const ChannelAssigns& channels);

// Room for a draw's points: on the stack for a small line, from the
// temporary allocator otherwise; freed with the scope.
class LinePointBuffer
{
public:
    explicit LinePointBuffer(int count);
    ~LinePointBuffer();
    LinePointBuffer(const LinePointBuffer&) = delete;
    LinePointBuffer& operator=(const LinePointBuffer&) = delete;
    Vector3f* data() { return m_Points; }

private:
    static constexpr size_t kStackBytes = 2000;
    alignas(16) unsigned char m_Stack[kStackBytes];
    Vector3f* m_Points = nullptr;
    bool m_OnHeap = false;
};
