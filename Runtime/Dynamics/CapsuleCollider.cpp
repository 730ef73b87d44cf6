/*
 * Turns a local radius, full height, axis and centre into a kit capsule, which is described by a
 * radius and half the length of its straight part. GetGlobalExtents does that conversion for
 * creation, rescaling, bounds and the setters. The axis shows up twice: it picks which scale
 * component stretches the height, and GetLocalRotation turns the kit's X capsule onto it within
 * the pose. Changing the axis therefore needs both geometry and pose to be renewed.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicsFlags.h"

namespace
{
// Lower limit for the radius, the full height and the straight part; the last is halved
// afterwards, so the half height can go down to 5e-6.
constexpr float kSmallestCapsulePart = 1e-5f;

// A stored direction outside 0..2 lies along X, as its identity rotation does.
int CapsuleAxis(int32_t direction)
{
    return direction >= 0 && direction <= 2 ? direction : 0;
}
}  // namespace

void CapsuleCollider::RegisterClass()
{
    RegisterObjectClass<CapsuleCollider>("CapsuleCollider", false);
}

void RegisterClass_CapsuleCollider()
{
    RegisterInitializeClassCallback(ClassID_CapsuleCollider, &CapsuleCollider::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kSimpleEditorMask);
    transfer.Transfer(m_Height, "m_Height", kSimpleEditorMask);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}
const ObjectTransferRedirects<CapsuleCollider> CapsuleCollider::kTransferRedirects;

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
    {
        // The fit assumes an upright capsule: the wider horizontal extent becomes the radius and
        // twice the vertical extent the full height, hence the direction going back to Y below.
        const Vector3f& e = bounds.GetExtent();
        SetRadius(std::max(e.x, e.z));
        SetHeight(2.0f * e.y);
        SetCenter(bounds.GetCenter());
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
    m_Direction = 1;
    TransformChanged(Collider::kChangedByCollider);
}

void CapsuleCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(Collider::kChangedByCollider);
    }
    Super::AwakeFromLoad(mode);
}

Vector2f CapsuleCollider::GetGlobalExtents(const Vector3f& scale) const
{
    const Vector3f world = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy();
    const Vector3f s(scale.x * world.x, scale.y * world.y, scale.z * world.z);
    const int d = CapsuleAxis(m_Direction);
    // The two axes across the capsule: direction 1 gives 2 and 0.
    const int a = (d + 1) % 3;
    const int b = (d + 2) % 3;
    // Radius 0.5 and height 2 along Y under a scale of (1, 2, 3) give height 4 and radius 1.5,
    // since the larger sideways scale wins. The straight part is 4 - 3 = 1, so the result is (1.5,
    // 0.5). A height no greater than the diameter leaves almost a sphere.
    const float height = std::max(kSmallestCapsulePart, std::fabs(m_Height * s[d]));
    const float radius = m_Radius * std::max(std::fabs(s[a]), std::fabs(s[b]));
    const float straight = std::max(kSmallestCapsulePart, height - 2.0f * radius);
    return Vector2f(std::max(kSmallestCapsulePart, radius), straight * 0.5f);
}

Quaternionf CapsuleCollider::GetLocalRotation() const
{
    // A quarter turn about Z takes X to -Y, and the one below about Y takes X to -Z; the sign
    // doesn't matter because a capsule is the same at both ends.
    if (m_Direction == 1)
        return Quaternionf(0, 0, -0.70710677f, 0.70710677f);
    if (m_Direction == 2)
        return Quaternionf(0, 0.70710677f, 0, 0.70710677f);
    return Quaternionf(0, 0, 0, 1);
}

void CapsuleCollider::GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const
{
    // The local rotation is applied first, laying the capsule on its axis, and the Transform's
    // rotation then turns the result.
    frame.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * GetLocalRotation());
}

Matrix4x4f CapsuleCollider::CalculateTransform() const
{
    Matrix4x4f frame;
    GetPositionAndRotation(*GetGameObject().QueryComponentTransform(), frame);
    return frame;
}

void CapsuleCollider::FetchPoseFromTransform()
{
    SetActorPoseFromFrame(CalculateTransform());
}

void CapsuleCollider::Create(const Rigidbody* ignoreBody)
{
    // Cleanup comes before the finite check, so refused numbers leave no shape behind.
    if (m_Shape != nullptr)
        Cleanup();
    const Vector2f extents = GetGlobalExtents();
    if (!RefuseInvalidNumbers(std::isfinite(extents.x) && std::isfinite(extents.y)))
        return;
    FinalizeCreate(PxCapsuleGeometry(extents.x, extents.y), ignoreBody);
}

void CapsuleCollider::ScaleChanged()
{
    PxCapsuleGeometry capsule;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(capsule))
        return;
    const Vector2f extents = GetGlobalExtents();
    if (!RefuseInvalidNumbers(std::isfinite(extents.x) && std::isfinite(extents.y)))
        return;
    capsule.radius = extents.x;
    capsule.halfHeight = extents.y;
    m_Shape->setGeometry(capsule);
}

void CapsuleCollider::TransformChanged(int flags)
{
    Super::TransformChanged(flags);
    RefreshShapeAfterTransformChange(flags);
}

AABB CapsuleCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    const Transform& transform = *GetGameObject().QueryComponentTransform();
    const Vector2f extents = GetGlobalExtents();
    Vector3f along(0, 0, 0);
    along[CapsuleAxis(m_Direction)] = extents.y;
    // The extents already carry the world scale, so the half segment is only rotated here. Adding
    // the radius on every axis covers the round ends: radius 0.5 and half height 1 standing
    // upright give (0.5, 1.5, 0.5).
    const Vector3f w = transform.TransformDirection(along);
    const float r = extents.x;
    return AABB(transform.TransformPoint(m_Center),
                Vector3f(std::fabs(w.x) + r, std::fabs(w.y) + r, std::fabs(w.z) + r));
}

void CapsuleCollider::SetRadius(float radius)
{
    if (!RefuseInvalidNumbers(std::isfinite(radius)))
        return;
    m_Radius = radius;
    PxCapsuleGeometry capsule;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(capsule))
        return;
    // Only the radius: the half height follows at the next height or scale change.
    capsule.radius = GetGlobalExtents().x;
    m_Shape->setGeometry(capsule);
    RigidbodyMassDistributionChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    if (!RefuseInvalidNumbers(std::isfinite(height)))
        return;
    m_Height = height;
    PxCapsuleGeometry capsule;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(capsule))
        return;
    // The full height is cut down by the scaled diameter: height 3 with radius 0.5 at unit scale
    // gives (3 - 1) / 2 = 1.
    capsule.halfHeight = GetGlobalExtents().y;
    m_Shape->setGeometry(capsule);
    RigidbodyMassDistributionChanged();
}

void CapsuleCollider::SetCenter(const Vector3f& centre)
{
    SetCenterOf(m_Center, centre);
}
