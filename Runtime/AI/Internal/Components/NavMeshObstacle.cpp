/*
 * Keeps an obstacle's shape and decides when it has changed enough for carving to take notice.
 * Transform messages only set bits in m_Flags; UpdateState later compares the transform with the
 * last snapshot, switches between moving and stationary, and raises m_Version for a change that
 * counts. SnapshotTransform clears the bits, so it has to follow each accepted change. Setters
 * that alter the shape, loading and joining the manager set kForceUpdate, which raises the version
 * without any move. GetCarveData turns the current shape and transform into a world-space record.
 */
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

// FitExtents falls back on these two when there are no local bounds to fit; Reset uses values of
// its own.
const Vector3f NavMeshObstacle::s_DefaultBoxExtents = Vector3f(0.5f, 0.5f, 0.5f);
const Vector3f NavMeshObstacle::s_DefaultCylinderExtents = Vector3f(0.5f, 1.0f, 0.5f);

namespace
{
// The handler is registered for this class ID, which is what makes the downcast of the receiver
// valid.
void OnObstacleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(data.GetInt());
}

void OnObstacleVelocityChanged(Object* receiver, int, MessageData& data)
{
    const auto* velocity = static_cast<const Vector3f*>(data.GetPointer());
    if (velocity != nullptr)
        static_cast<NavMeshObstacle*>(receiver)->SetVelocity(*velocity);
}

// Rounds to the nearest thousandth, halves upwards: 0.1234 gives floor(123.4 + 0.5) = 123, so
// 0.123. Using floor keeps this right below zero too: -0.0014 gives floor(-0.9) = -1, so -0.001.
float Quantise(float v)
{
    return std::floor(v / 0.001f + 0.5f) * 0.001f;
}

// Not above 0 (NaN included) becomes 0.
float AtLeastZero(float v)
{
    return v > 0.0f ? v : 0.0f;
}

bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void NavMeshObstacle::RegisterClass()
{
    RegisterObjectClass<NavMeshObstacle>("NavMeshObstacle", false);
}

void NavMeshObstacle::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnObstacleTransformChanged,
                                       kMessageParameterInt);
    GameObject::RegisterMessageHandler(kClassID, kDidVelocityChange, &OnObstacleVelocityChanged,
                                       kMessageParameterVelocityChange);
}

void RegisterClass_NavMeshObstacle()
{
    RegisterInitializeClassCallback(ClassID_NavMeshObstacle, &NavMeshObstacle::RegisterClass,
                                    &NavMeshObstacle::InitializeClass, nullptr, &NavMeshObstacle::CleanupClass);
}

// Reset runs last and overrides the initialiser list, so a new obstacle has extents (0.5, 1, 0.5)
// and carving off.
NavMeshObstacle::NavMeshObstacle(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Shape(kObstacleShapeBox), m_Extents(0.5f, 0.5f, 0.5f), m_MoveThreshold(0.1f),
      m_Carve(true), m_CarveOnlyStationary(true), m_Center(Vector3f::zero), m_TimeToStationary(0.5f)
{
    Reset();
}

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_Shape = kObstacleShapeBox;
    m_Extents = Vector3f(0.5f, 1.0f, 0.5f);
    m_MoveThreshold = 0.1f;
    m_Carve = false;
    m_CarveOnlyStationary = true;
    m_Center = Vector3f::zero;
    m_TimeToStationary = 0.5f;
}

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shape, "m_Shape");
    transfer.Transfer(m_Extents, "m_Extents", TransferMetaFlags(kMetaVectorNode));
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
    transfer.Transfer(m_CarveOnlyStationary, "m_CarveOnlyStationary");
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", TransferMetaFlags(kMetaVectorNode));
    transfer.Transfer(m_TimeToStationary, "m_TimeToStationary");
    // Only the safe reader can meet a record of another version, so the upgrade is compiled for it
    // alone. It runs after the current fields because the version-2 branch needs the m_Shape just
    // read.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        if (transfer.IsOldVersion(1))
        {
            // The shape a new component has, where the record lacks a field.
            float radius = 0.5f, height = 2.0f;
            transfer.Transfer(radius, "m_Radius");
            transfer.Transfer(height, "m_Height");
            m_Shape = kObstacleShapeCapsule;
            // Extents are half sizes along y but a radius across: radius 1 and height 4 become (1,
            // 2, 1), with the centre raised to y = 2.
            m_Extents = Vector3f(radius, height * 0.5f, radius);
            m_Center.y = height * 0.5f;
            m_CarveOnlyStationary = false;
        }
        else if (transfer.IsOldVersion(2))
        {
            Vector3f size = Vector3f::zero;
            transfer.Transfer(size, "m_Size");
            if (m_Shape == kObstacleShapeBox)
                m_Extents = size * 0.5f;
            else if (m_Shape == kObstacleShapeCapsule)
            {
                // For a capsule, x and z of the old size are taken over as they are and only the
                // height is halved, unlike the box, which is halved on all axes.
                m_Extents = Vector3f(size.x, size.y * 0.5f, size.z);
                m_Center.y = size.y * 0.5f;
            }
            // Old obstacles keep raising the version on every move beyond the threshold, through
            // the second half of UpdateState, instead of waiting for rest.
            m_CarveOnlyStationary = false;
        }
    }
}
const ObjectTransferRedirects<NavMeshObstacle> NavMeshObstacle::kTransferRedirects;

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Shape != kObstacleShapeBox)
        m_Shape = kObstacleShapeCapsule;
    // The comparison is written so that NaN fails it and takes the lower bound, like zero and
    // negative values.
    for (int i = 0; i < 3; ++i)
        m_Extents[i] = m_Extents[i] >= 1e-5f ? m_Extents[i] : 1e-5f;
    m_MoveThreshold = AtLeastZero(m_MoveThreshold);
    m_TimeToStationary = AtLeastZero(m_TimeToStationary);
}

void NavMeshObstacle::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_Flags |= kForceUpdate;
}

void NavMeshObstacle::AddToManager()
{
    GetNavMeshManager().RegisterObstacle(*this, m_ManagerHandle);
    // Joining again must count as a change even if the transform stood still meanwhile, so the
    // next UpdateState raises the version and takes a fresh snapshot.
    m_Flags |= kForceUpdate;
}

void NavMeshObstacle::RemoveFromManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterObstacle(m_ManagerHandle);
}

void NavMeshObstacle::FitExtents()
{
    if (m_Shape != kObstacleShapeBox && m_Shape != kObstacleShapeCapsule)
    {
        ErrorStringObject("Unknown NavMeshObstacle shape", GetInstanceID());
        return;
    }
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
    {
        const Vector3f& c = bounds.GetCenter();
        const Vector3f& e = bounds.GetExtent();
        m_Center = Vector3f(Quantise(c.x), Quantise(c.y), Quantise(c.z));
        if (m_Shape == kObstacleShapeBox)
            m_Extents = Vector3f(Quantise(e.x), Quantise(e.y), Quantise(e.z));
        else
        {
            // A capsule has one radius, so the wider of the two horizontal half sizes is used for
            // both and the bounds are covered along each axis.
            const float r = Quantise(std::max(Quantise(e.x), Quantise(e.z)));
            m_Extents = Vector3f(r, Quantise(Quantise(e.y)), r);
        }
    }
    else
    {
        m_Center = Vector3f::zero;
        m_Extents = m_Shape == kObstacleShapeBox ? s_DefaultBoxExtents : s_DefaultCylinderExtents;
    }
    m_Flags |= kForceUpdate;
}

// Translates the message's bits into the class's own flags; scale arrives as 8 but is kept as
// kChangedScale, which is 4. The bits pile up until the next snapshot.
void NavMeshObstacle::OnTransformChanged(int mask)
{
    if (mask & 1)
        m_Flags |= kChangedPosition;
    if (mask & 2)
        m_Flags |= kChangedRotation;
    if (mask & 8)
        m_Flags |= kChangedScale;
}

Vector3f NavMeshObstacle::GetWorldExtents() const
{
    const Transform* transform = GetGameObject().QueryComponentTransform();
    Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
    // Mirrored objects have negative scales, which would turn the extents negative.
    s = Vector3f(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    if (m_Shape == kObstacleShapeBox)
        return Vector3f(m_Extents.x * s.x, m_Extents.y * s.y, m_Extents.z * s.z);
    // Taking the larger horizontal scale keeps the capsule round: radius 0.5 under scale (2, 1, 3)
    // becomes 1.5.
    const float r = m_Extents.x * std::max(s.x, s.z);
    return Vector3f(r, m_Extents.y * s.y, r);
}

void NavMeshObstacle::GetWorldCenterAndAxes(Vector3f& center, Vector3f& xAxis, Vector3f& yAxis,
                                            Vector3f& zAxis) const
{
    const Transform* transform = GetGameObject().QueryComponentTransform();
    if (transform == nullptr)
    {
        center = m_Center;
        xAxis = Vector3f::xAxis;
        yAxis = Vector3f::yAxis;
        zAxis = Vector3f::zAxis;
        return;
    }
    // The centre gets the full transform, scale included, while the axes are only rotated and stay
    // unit length; scale reaches the shape through GetWorldExtents.
    center = transform->TransformPoint(m_Center);
    const Quaternionf rotation = transform->GetRotation();
    xAxis = RotateVectorByQuat(rotation, Vector3f::xAxis);
    yAxis = RotateVectorByQuat(rotation, Vector3f::yAxis);
    zAxis = RotateVectorByQuat(rotation, Vector3f::zAxis);
}

bool NavMeshObstacle::GetCarveData(NavMeshCarveData& carve) const
{
    // The record is built in a local and copied out only after the finite check, so a caller's
    // carve is untouched when this returns false.
    NavMeshCarveData c;
    c.shape = m_Shape;
    c.extents = GetWorldExtents();
    GetWorldCenterAndAxes(c.center, c.xAxis, c.yAxis, c.zAxis);
    Vector3f half;
    if (m_Shape == kObstacleShapeBox)
        CalcBoxWorldExtents(half, c.extents, c.xAxis, c.yAxis, c.zAxis);
    else
        CalcCapsuleWorldExtents(half, c.extents, c.xAxis, c.yAxis, c.zAxis);
    c.bounds = MinMaxAABB(c.center - half, c.center + half);
    // A transform gone wrong must not reach the tiles.
    if (!Finite(c.extents) || !Finite(c.center) || !Finite(c.xAxis) || !Finite(c.yAxis) || !Finite(c.zAxis) ||
        !Finite(half))
        return false;
    carve = c;
    return true;
}

// Compares the transform with the last snapshot, looking only at the aspects whose bits are set. A
// move that is too small leaves both bits and snapshot in place, so slow drift adds up until it
// passes the threshold. Equality is not a move.
bool NavMeshObstacle::HasMoved(float threshold) const
{
    if (m_Flags == 0)
        return false;
    if (m_Flags & kForceUpdate)
        return true;
    const Transform* transform = GetGameObject().QueryComponentTransform();
    if (transform == nullptr)
        return false;
    const float t2 = threshold * threshold;
    if ((m_Flags & kChangedPosition) && SqrMagnitude(m_SnapshotPosition - transform->GetPosition()) > t2)
        return true;
    if (m_Flags & kChangedRotation)
    {
        const float a = AngularDistance(m_SnapshotRotation, transform->GetRotation());
        // Estimates how far turning shifts the surface, with every factor squared. With extents
        // (0.5, 1, 0.5) and scale one the factors are 1.5 and 3: a turn of 0.05 rad gives 0.01125,
        // above the 0.01 of a 0.1 threshold, while 0.04 rad gives 0.0072.
        if (a * a * m_SnapshotExtentsLength * SqrMagnitude(m_SnapshotScale) > t2)
            return true;
    }
    if ((m_Flags & kChangedScale) &&
        SqrMagnitude(m_SnapshotScale - transform->GetWorldScaleLossy()) * m_SnapshotExtentsLength > t2)
        return true;
    return false;
}

void NavMeshObstacle::SnapshotTransform()
{
    if (const Transform* transform = GetGameObject().QueryComponentTransform())
    {
        m_SnapshotPosition = transform->GetPosition();
        m_SnapshotRotation = transform->GetRotation();
        m_SnapshotScale = transform->GetWorldScaleLossy();
    }
    // This holds the squared length of the world extents, which is why HasMoved multiplies it with
    // squared terms and takes no root.
    m_SnapshotExtentsLength = SqrMagnitude(GetWorldExtents());
    m_Flags = 0;
}

// Meant to be polled. While only stationary obstacles carve, the version rises at the start of a
// move and again once rest is reached; otherwise it rises with every move beyond the threshold and
// the obstacle never counts as moving.
void NavMeshObstacle::UpdateState()
{
    if (m_Flags & kForceUpdate)
    {
        ++m_Version;
        // The snapshot clears all the bits, so the checks below find no move in this call: a
        // forced update does not by itself start the moving state.
        SnapshotTransform();
    }
    const float threshold = std::max(m_MoveThreshold, 1e-5f);
    // Staying at rest is judged ten times more strictly than starting to move: a threshold of 0.1
    // needs drift of no more than 0.01. The floor of 1e-5 keeps a threshold of 0 from reacting to
    // rounding noise.
    const float small = std::max(0.1f * m_MoveThreshold, 1e-5f);
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager no time passes, so a moving obstacle would not come to rest.
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (m_CarveOnlyStationary)
    {
        if (m_Moving)
        {
            if (HasMoved(small))
            {
                // Each further move restarts the wait from the new place but leaves the version
                // alone, so a long move does not ask for carving each frame.
                m_StationaryTime = 0.0f;
                SnapshotTransform();
            }
            else
            {
                m_StationaryTime += dt;
                // The rest must last longer than the set time; reaching it exactly is not enough.
                if (m_StationaryTime > m_TimeToStationary)
                {
                    m_Moving = 0;
                    ++m_Version;
                }
            }
        }
        else if (HasMoved(threshold))
        {
            m_Moving = 1;
            m_StationaryTime = 0.0f;
            ++m_Version;
            SnapshotTransform();
        }
        return;
    }
    if (HasMoved(threshold))
    {
        ++m_Version;
        SnapshotTransform();
    }
    // Clears what is left of a move if the stationary option was switched off halfway through it.
    m_Moving = 0;
    m_StationaryTime = 0.0f;
}
