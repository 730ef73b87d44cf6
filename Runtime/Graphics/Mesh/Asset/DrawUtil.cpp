/*
 * Draws meshes through the graphics device and keeps a small stack of matrices. The DrawMesh
 * overloads set the matrices, draw through DrawMeshRaw and restore the matrices. DrawMeshRaw
 * gathers the buffers, and DrawMeshBuffersRaw turns the sub-mesh index into a range and issues the
 * draw. The raw functions leave the matrices to the caller.
 */
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
CurrentCameraViewFunction s_CurrentCameraView = nullptr;

void DrawMeshWithMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int transformType,
                        int32_t subMesh)
{
    GfxDevice& device = GetGfxDevice();
    // Copies, because the calls below replace the device's matrices.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    Matrix4x4f camera;
    if (s_CurrentCameraView != nullptr && s_CurrentCameraView(camera))
        device.SetViewMatrix(camera);
    device.SetWorldMatrixAndType(matrix, transformType);
    // -1 has to be expanded here: further down, GetSubMeshDrawRange would turn it into the last
    // sub-mesh alone.
    if (subMesh == -1)
        for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
            DrawUtil::DrawMeshRaw(channels, mesh, int32_t(s));
    else
        DrawUtil::DrawMeshRaw(channels, mesh, subMesh);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
}  // namespace

void SetDrawUtilCurrentCameraView(CurrentCameraViewFunction function)
{
    s_CurrentCameraView = function;
}

namespace DrawUtil
{
void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int32_t subMesh, Mesh* additionalStreams)
{
    MeshBuffers buffers;
    if (!mesh.GetMeshBuffers(buffers, channels.GetSourceMap(), additionalStreams) || buffers.indexBuffer == nullptr)
        return;
    DrawMeshBuffersRaw(buffers, mesh, channels, subMesh);
}

DrawBuffersRange GetSubMeshDrawRange(const Mesh& mesh, int32_t subMesh)
{
    if (mesh.GetSubMeshCount() == 0)
        return DrawBuffersRange();  // clamping to the last sub-mesh would read one that does not exist
    // Compared as unsigned, so that a negative index becomes the last sub-mesh.
    const uint32_t last = mesh.GetSubMeshCount() - 1;
    // With three sub-meshes, -1 becomes 0xFFFFFFFF, which is above 2, so sub-mesh 2 is drawn; so
    // is it for index 7.
    const uint32_t index = uint32_t(subMesh) > last ? last : uint32_t(subMesh);
    GfxDevice& device = GetGfxDevice();
    // Depends on the shaders active now, so the range should be fetched again after they change.
    const bool stripsAsTriangles = device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
    return mesh.GetSubMeshDrawBuffersRange(int32_t(index), stripsAsTriangles);
}

void DrawMeshBuffersRaw(const MeshBuffers& buffers, Mesh& mesh, const ChannelAssigns& channels, int32_t subMesh)
{
    const DrawBuffersRange range = GetSubMeshDrawRange(mesh, subMesh);
    if (range.indexCount == 0)
        return;
    GetGfxDevice().DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1,
                               buffers.vertexDecl, channels);
}

void DrawTextMeshRaw(const ChannelAssigns& channels, Mesh& mesh, ShaderChannelMask)
{
    // Every device here (OpenGL ES 2 and 3, Metal, the recording device) has a
    // renderer kind other than 0, which draws the text mesh's own buffers.
    DrawMeshRaw(channels, mesh, 0);
}

void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
              int32_t subMesh)
{
    // Built from position and rotation alone, hence transform type 0; the overload taking a
    // caller's matrix passes 1.
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawMeshWithMatrix(channels, mesh, matrix, 0, subMesh);
}

void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int32_t subMesh)
{
    DrawMeshWithMatrix(channels, mesh, matrix, 1, subMesh);
}
}  // namespace DrawUtil

// Slot 0 holds the identity, so GetMatrix has an entry to return from the start.
void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

// Stores the matrix as given, without multiplying it by the current top. With 16 slots and one
// taken by Reset, 15 pushes succeed.
bool MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kDepth)
        return false;
    m_Matrices[m_Depth++] = matrix;
    return true;
}

bool MatrixStack::Pop()
{
    // The bottom entry stays, which keeps GetMatrix's index from going negative.
    if (m_Depth <= 1)
        return false;
    --m_Depth;
    return true;
}
