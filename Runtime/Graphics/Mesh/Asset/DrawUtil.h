// Drawing one sub-mesh (or all of them) of a mesh through the graphics
// device, and the fixed-size matrix stack of immediate-mode drawing.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"

class ChannelAssigns;
class Mesh;
struct MeshBuffers;
struct Quaternionf;
struct Vector3f;

namespace DrawUtil
{
// Gathers the mesh's buffers for the channels and draws one sub-mesh; draws
// nothing without an index buffer or without a sub-mesh.
void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int32_t subMesh, Mesh* additionalStreams = nullptr);
void DrawMeshBuffersRaw(const MeshBuffers& buffers, Mesh& mesh, const ChannelAssigns& channels, int32_t subMesh);
// The range DrawMeshBuffersRaw draws for the sub-mesh on the device as its
// shaders stand; an index count of 0 draws nothing.
DrawBuffersRange GetSubMeshDrawRange(const Mesh& mesh, int32_t subMesh);
void DrawTextMeshRaw(const ChannelAssigns& channels, Mesh& mesh, ShaderChannelMask channelMask);
// With the object matrix; sub-mesh -1 draws every sub-mesh. The device's view
// and world matrices are as they were afterwards.
void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
              int32_t subMesh = -1);
void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMesh = -1);
}  // namespace DrawUtil

// The current camera's world-to-camera matrix, which the render loops install
// (false: no current camera, the device's view matrix is kept).
using CurrentCameraViewFunction = bool (*)(Matrix4x4f& worldToCamera);
void SetDrawUtilCurrentCameraView(CurrentCameraViewFunction function);

class MatrixStack
{
public:
    static constexpr int kDepth = 16;
    MatrixStack() { Reset(); }
    void Reset();
    // False when the stack is full (or would empty), leaving it unchanged.
    bool Push(const Matrix4x4f& matrix);
    bool Pop();
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int32_t GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kDepth];
    int32_t m_Depth = 1;
};
