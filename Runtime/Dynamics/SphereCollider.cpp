/*
 * Turns a stored radius and centre into a physics sphere and keeps that shape in step with the
 * transform. The fields hold unscaled local values; the world radius is worked out afresh whenever
 * a shape is created, rescaled or measured. Setters store first and then update a live shape, so
 * they also work before one exists, and creation later picks up the stored values.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicsFlags.h"

namespace
{
// Floor for the scaled radius, so that a zero radius or zero scale still gives a sphere of
// positive size.
constexpr float kSmallestSphereRadius = 1e-5f;
}  // namespace

void SphereCollider::RegisterClass()
{
    RegisterObjectClass<SphereCollider>("SphereCollider", false);
}

void RegisterClass_SphereCollider()
{
    RegisterInitializeClassCallback(ClassID_SphereCollider, &SphereCollider::RegisterClass, nullptr, nullptr, nullptr);
}

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kSimpleEditorMask);
    transfer.Transfer(m_Center, "m_Center");
}
const ObjectTransferRedirects<SphereCollider> SphereCollider::kTransferRedirects;

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
    {
        // The largest half-extent becomes the radius: extents (1, 2, 0.5) give 2. The sphere
        // reaches the faces on the longest axis, but the box's corners may lie outside it.
        const Vector3f& e = bounds.GetExtent();
        SetRadius(std::max(e.x, std::max(e.y, e.z)));
        SetCenter(bounds.GetCenter());
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void SphereCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading writes the fields directly, so a shape that already exists must be given them again.
    // The setter refreshes the shape even when the radius is unchanged.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeFromLoad(mode);
}

// Takes magnitudes, so mirrored axes work: radius 0.5 with world scale (1, -3, 2) gives 1.5.
float SphereCollider::GetScaledRadius(const Vector3f& scale) const
{
    const Vector3f world = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy();
    const Vector3f s(scale.x * world.x, scale.y * world.y, scale.z * world.z);
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    return std::max(std::fabs(m_Radius * largest), kSmallestSphereRadius);
}

Vector3f SphereCollider::GetGlobalCenter() const
{
    return GetGameObject().QueryComponentTransform()->TransformPoint(m_Center);
}

void SphereCollider::Create(const Rigidbody* ignoreBody)
{
    if (m_Shape != nullptr)
        Cleanup();
    const float radius = GetScaledRadius();
    // The old shape is already gone by now, so a refused radius leaves the collider without one.
    if (!RefuseInvalidNumbers(std::isfinite(radius)))
        return;
    FinalizeCreate(PxSphereGeometry(radius), ignoreBody);
}

void SphereCollider::ScaleChanged()
{
    PxSphereGeometry sphere;
    // Leaves early when there is no shape or its geometry is not a sphere.
    if (m_Shape == nullptr || !m_Shape->getSphereGeometry(sphere))
        return;
    const float radius = GetScaledRadius();
    // A refused radius keeps the shape's previous geometry.
    if (!RefuseInvalidNumbers(std::isfinite(radius)))
        return;
    sphere.radius = radius;
    m_Shape->setGeometry(sphere);
}

void SphereCollider::GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const
{
    GetPositionAndRotationUtility(transform, m_Center, frame);
}

void SphereCollider::FetchPoseFromTransform()
{
    FetchPoseFromTransformUtility(m_Center);
}

void SphereCollider::TransformChanged(int flags)
{
    Super::TransformChanged(flags);
    RefreshShapeAfterTransformChange(flags);
}

AABB SphereCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    const float r = GetScaledRadius();
    return AABB(GetGlobalCenter(), Vector3f(r, r, r));
}

void SphereCollider::SetRadius(float radius)
{
    if (!RefuseInvalidNumbers(std::isfinite(radius)))
        return;
    if (radius != m_Radius)
        m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    // The shape gets its new size before the body is told that its mass distribution changed.
    ScaleChanged();
    RigidbodyMassDistributionChanged();
}

void SphereCollider::SetCenter(const Vector3f& centre)
{
    SetCenterOf(m_Center, centre);
}
