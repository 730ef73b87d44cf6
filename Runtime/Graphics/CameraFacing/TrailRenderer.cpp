/*
 * Records where an object has been and draws the record as a ribbon. A transform message sets a
 * flag; the next UpdateRenderer drops expired points, adds the current position if the flag is set
 * and the object is far enough from the last point, and grows the bounds. Render passes a copy of
 * the points to the line builder and replaces the grown bounds with tight ones.
 * UpdateTransformInfo then derives the world and local boxes from those bounds.
 */
#include "Runtime/Graphics/CameraFacing/TrailRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
constexpr uint32_t kTrailStoredFlags = 0x800;

// The stored gradient: five colour words.
struct StoredGradient
{
    // Borrowed from the trail, not owned: it must point to kColorKeys colours, which a transfer
    // reads or writes in place.
    ColorRGBA32* keys;
    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[TrailRenderer::kColorKeys] = {"m_Color[0]", "m_Color[1]", "m_Color[2]",
                                                                      "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < TrailRenderer::kColorKeys; ++i)
            transfer.Transfer(keys[i], kNames[i]);
    }
};

// Shared by all trails; null selects the time manager.
TrailClock gTrailClock = nullptr;

double TrailNow()
{
    return gTrailClock != nullptr ? gTrailClock() : GetTimeManager().GetCurTime();
}

// The cast relies on this handler being registered for the trail's own class ID.
void TrailTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<TrailRenderer*>(receiver)->OnTransformChanged(data.GetInt());
}
}  // namespace

TrailRenderer::TrailRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode)
{
}

TrailRenderer::~TrailRenderer()
{
    m_Points.clear();
}

void TrailRenderer::Reset()
{
    Super::Reset();
    // Counts as moved, so the first update records the starting position even if the object stays
    // still.
    m_TransformMoved = true;
    m_HadTrail = false;
    m_Points.clear();
    // Four opaque white keys and a transparent last one make the oldest end fade out.
    for (int i = 0; i < kColorKeys - 1; ++i)
        m_Colors[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors[kColorKeys - 1] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
}

void TrailRenderer::OnTransformChanged(int changeMask)
{
    TransformChanged(changeMask);
    m_TransformMoved = true;
}

void TrailRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    const float now = float(TrailNow());
    // The oldest point is at the back, so the loop can stop at the first one still alive. A point
    // aged exactly m_Time stays.
    while (!m_Points.empty() && now > m_Points.back().time + m_Time)
        m_Points.pop_back();
    const Transform* transform = QueryComponent<Transform>();
    if (m_TransformMoved && transform != nullptr)
    {
        const Vector3f p = transform->GetPosition();
        // Distance is measured from the last recorded point, not the last frame, so slow motion
        // adds up. Squares are compared, which saves a root: 0.1 becomes 0.01.
        if (m_Points.empty() || SqrMagnitude(p - m_Points.front().position) > m_MinVertexDistance * m_MinVertexDistance)
            m_Points.push_front(Point{p, now});
        const Vector3f& f = m_Points.front().position;
        const float r = std::max(m_LineParameters.startWidth, m_LineParameters.endWidth) * 0.5f;
        // Bounds only grow here; expired points keep their share until a draw computes the box
        // anew.
        m_TrailBounds.Encapsulate(f - Vector3f(r, r, r));
        m_TrailBounds.Encapsulate(f + Vector3f(r, r, r));
        BoundsChanged();
    }
    if (m_Points.size() < 2)
    {
        // m_HadTrail keeps a new trail, which has not yet reached two points, from destroying its
        // object at once.
        if (m_Autodestruct && m_HadTrail && IsWorldPlaying())
            DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
    }
    else
        m_HadTrail = true;
    UpdateManagerState(true);
    // Cleared last, after the recording step has used it; the next transform message sets it
    // again.
    m_TransformMoved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    const Transform* transform = QueryComponent<Transform>();
    if (transform != nullptr)
        info.transformType = transform->CalculateTransformMatrix(info.worldMatrix);
    else
    {
        info.worldMatrix = Matrix4x4f::identity;
        info.transformType = 0;
    }
    info.worldAABB = AABB(m_TrailBounds.GetCenter(), m_TrailBounds.GetExtent());
    // The points are already in world space, so the world box is taken as it is and the local one
    // is derived backwards, from position and rotation without scale.
    if (transform != nullptr)
        InverseTransformAABB(info.worldAABB, transform->GetPosition(), transform->GetRotation(), info.localAABB);
    else
        info.localAABB = info.worldAABB;
}

void TrailRenderer::Render(int, const ChannelAssigns& channels)
{
    const int count = int(m_Points.size());
    const Transform* transform = QueryComponent<Transform>();
    if (count < 2 || transform == nullptr)
        return;
    // A copy for this draw: putting the object's position in slot 0 leaves the recorded point
    // unchanged.
    LinePointBuffer buffer(count);
    Vector3f* points = buffer.data();
    int i = 0;
    for (const Point& point : m_Points)
        points[i++] = point.position;
    // The ribbon always starts exactly at the object.
    points[0] = transform->GetPosition();
    // Lent for the one call and taken back before the result is tested, so a failed draw clears it
    // too.
    m_LineParameters.gradient = m_Colors;
    MinMaxAABB box;
    const bool drawn = DrawCameraFacingLine(*this, m_LineParameters, points, count, box, channels);
    m_LineParameters.gradient = nullptr;
    if (!drawn)
        return;
    // The builder's box encloses the points alone, so half the larger width is added on all sides.
    const float r = std::max(m_LineParameters.startWidth, m_LineParameters.endWidth) * 0.5f;
    box.m_Min -= Vector3f(r, r, r);
    box.m_Max += Vector3f(r, r, r);
    // Bit for bit: a still trail does not mark the scene dirty on every draw.
    if (std::memcmp(&box, &m_TrailBounds, sizeof(MinMaxAABB)) != 0)
    {
        m_TrailBounds = box;
        BoundsChanged();
    }
}

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored data.
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kTrailStoredFlags);
    transfer.Transfer(m_LineParameters.startWidth, "m_StartWidth", kTrailStoredFlags);
    transfer.Transfer(m_LineParameters.endWidth, "m_EndWidth", kTrailStoredFlags);
    StoredGradient gradient{m_Colors};
    transfer.Transfer(gradient, "m_Colors", kTrailStoredFlags);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    // Pads after the one-byte flag so that following data starts aligned.
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // With autodestruction on, the flag survives a read, so a trail already seen can still end
        // its object.
        if (!m_Autodestruct)
            m_HadTrail = false;
    }
}
const ObjectTransferRedirects<TrailRenderer> TrailRenderer::kTransferRedirects;

void TrailRenderer::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &TrailTransformChanged, kMessageParameterInt);
}

void SetTrailClock(TrailClock clock)
{
    gTrailClock = clock;
}

void RegisterClass_TrailRenderer()
{
    RegisterInitializeClassCallback(ClassID_TrailRenderer, &TrailRenderer::RegisterClass,
                                    &TrailRenderer::InitializeClass, nullptr, nullptr);
}
