/*
 * Keeps a polyline with its widths and colours, and draws it as a camera-facing ribbon through the
 * shared line draw. Changes to the points or their space go through setters that also call
 * BoundsChanged, and UpdateTransformInfo later rebuilds the local and world boxes from the points
 * if the bounds are dirty. Render converts the points to world space for each draw and keeps none
 * of the result. Visibility follows the point count, since a ribbon needs at least two points.
 */
#include "Runtime/Graphics/CameraFacing/LineRenderer.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
constexpr uint32_t kLineStoredFlags = 0x800;

// The stored part of the builder's parameters.
struct StoredLineParameters
{
    // A reference, so a reading transfer writes straight into the renderer's own parameters and
    // the wrapper can be a temporary.
    LineParameters& p;
    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(p.startWidth, "startWidth", kLineStoredFlags);
        transfer.Transfer(p.endWidth, "endWidth", kLineStoredFlags);
        transfer.Transfer(p.m_StartColor, "m_StartColor", kLineStoredFlags);
        transfer.Transfer(p.m_EndColor, "m_EndColor", kLineStoredFlags);
    }
};
}  // namespace

LineRenderer::LineRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererLine, label, mode), m_Positions(kMemRenderer)
{
    SetVisible(false);
}

void LineRenderer::Reset()
{
    Super::Reset();
    m_UseWorldSpace = true;
    m_Parameters.startWidth = 1.0f;
    m_Parameters.endWidth = 1.0f;
    m_Parameters.m_StartColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    m_Positions.clear();
    // Two points one unit apart on z are the fewest that still draw, which is why Reset can show
    // the line.
    m_Positions.push_back(Vector3f(0, 0, 0));
    m_Positions.push_back(Vector3f(0, 0, 1));
    SetVisible(true);
}

void LineRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    SetVisible(m_Positions.size() > 1);
    if ((mode & kDidLoadFromDisk) == 0)
        BoundsChanged();
}

void LineRenderer::SetUseWorldSpace(bool world)
{
    m_UseWorldSpace = world;
    BoundsChanged();
}

void LineRenderer::SetPositions(const Vector3f* points, int count)
{
    // A negative count is taken as zero: -3 gives an empty range, which clears the line and hides
    // it.
    m_Positions.assign(points, points + (count > 0 ? count : 0));
    SetVisible(m_Positions.size() > 1);
    BoundsChanged();
}

void LineRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    if (m_BoundsDirty)
        BoundsChanged();
}

void LineRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    const Transform* transform = GetTransform();
    // The matrix is refreshed before the boxes because the local-space branch below reads
    // info.worldMatrix.
    if (m_TransformDirty)
    {
        if (transform != nullptr)
            info.transformType = transform->CalculateTransformMatrix(info.worldMatrix);
        else
        {
            info.worldMatrix = Matrix4x4f::identity;
            info.transformType = 0;
        }
    }
    if (!m_BoundsDirty)
        return;
    MinMaxAABB box;
    for (const Vector3f& p : m_Positions)
        box.Encapsulate(p);
    const AABB points(box.GetCenter(), box.GetExtent());
    const Matrix4x4f toLocal = transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    // The points' own box is exact in the space they are given in; the other is derived from it.
    // With the transform moved to x = 10 and points (0,0,0) and (0,0,1), world-space points give a
    // local box centred at x = -10, while local points give a world box centred at x = 10.
    if (m_UseWorldSpace)
    {
        info.worldAABB = points;
        TransformAABB(points, toLocal, info.localAABB);
    }
    else
    {
        info.localAABB = points;
        TransformAABB(points, info.worldMatrix, info.worldAABB);
    }
}

void LineRenderer::Render(int, const ChannelAssigns& channels)
{
    const int count = int(m_Positions.size());
    if (count < 2)
        return;
    LinePointBuffer buffer(count);
    Vector3f* points = buffer.data();
    // Null means the points are copied unchanged, either because they are already in world space
    // or because there is no Transform.
    const Transform* transform = m_UseWorldSpace ? nullptr : QueryComponent<Transform>();
    for (int i = 0; i < count; ++i)
        points[i] = transform != nullptr ? transform->TransformPoint(m_Positions[i]) : m_Positions[i];
    // The draw needs a box to fill, but this one is dropped: the renderer's bounds come from
    // UpdateTransformInfo.
    MinMaxAABB scratch;
    DrawCameraFacingLine(*this, m_Parameters, points, count, scratch, channels);
}

// Reading and writing share this one sequence, so a change of order or name here changes the
// stored layout for both.
template <class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kLineStoredFlags);
    StoredLineParameters parameters{m_Parameters};
    transfer.Transfer(parameters, "m_Parameters", kLineStoredFlags);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    transfer.Align();
}
const ObjectTransferRedirects<LineRenderer> LineRenderer::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void LineRenderer::Transfer(StreamedBinaryWrite<false>&);
template void LineRenderer::Transfer(StreamedBinaryRead<false>&);
template void LineRenderer::Transfer(RemapPPtrTransfer&);
template void LineRenderer::Transfer(ProxyTransfer&);
template void LineRenderer::Transfer(StreamedBinaryRead<true>&);
template void LineRenderer::Transfer(SafeBinaryRead&);

void LineRenderer::InitializeClass()
{
    // Data stored under the name m_WorldSpace is still accepted for m_UseWorldSpace, so the second
    // name must match the one used in Transfer.
    RegisterAllowNameConversion("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

void RegisterClass_LineRenderer()
{
    RegisterInitializeClassCallback(ClassID_LineRenderer, &LineRenderer::RegisterClass, &LineRenderer::InitializeClass,
                                    nullptr, nullptr);
}
