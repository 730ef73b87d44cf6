/*
 * Turns a stored local size and centre into a kit box shape and keeps it in step with the
 * Transform. Create and ScaleChanged both take their half extents from GetGlobalExtents, so a new
 * shape and a rescaled one agree. The centre never enters the geometry: it reaches the kit only as
 * part of the pose. Loading writes the fields directly, and AwakeFromLoad then passes them through
 * the setters to refresh a shape that already exists.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/PhysicsFlags.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
// 2^-23: flat boxes stay boxes the kit can hit.
constexpr float kSmallestHalfExtent = 1.1920929e-7f;
}  // namespace

void BoxCollider::RegisterClass()
{
    RegisterObjectClass<BoxCollider>("BoxCollider", false);
}

void RegisterClass_BoxCollider()
{
    RegisterInitializeClassCallback(ClassID_BoxCollider, &BoxCollider::RegisterClass, nullptr, nullptr, nullptr);
}

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // The first version stored half the size.
        if (transfer.IsOldVersion(1))
        {
            // Starting from half the current size means a read that leaves extents untouched gives
            // m_Size back unchanged; a stored 0.5 becomes a size of 1.
            Vector3f extents = m_Size * 0.5f;
            transfer.Transfer(extents, "m_Extents");
            m_Size = extents * 2.0f;
            transfer.Transfer(m_Center, "m_Center");
            return;
        }
    }
    transfer.Transfer(m_Size, "m_Size", kSimpleEditorMask);
    transfer.Transfer(m_Center, "m_Center");
}
const ObjectTransferRedirects<BoxCollider> BoxCollider::kTransferRedirects;

void BoxCollider::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
}

void BoxCollider::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
    {
        SetSize(bounds.GetExtent() * 2.0f);
        SetCenter(bounds.GetCenter());
    }
    else
    {
        SetSize(Vector3f(1, 1, 1));
        SetCenter(Vector3f(0, 0, 0));
    }
}

void BoxCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeFromLoad(mode);
}

Vector3f BoxCollider::GetGlobalExtents(const Vector3f& scale) const
{
    const Vector3f world = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy();
    Vector3f extents;
    for (int i = 0; i < 3; ++i)
    {
        // A size of 2 under a world scale of -3 gives 3, so mirroring never yields a negative
        // extent. A nan fails the comparison below and passes through to the callers' finite check
        // instead of turning into the minimum.
        const float e = std::fabs(scale[i] * world[i] * m_Size[i] * 0.5f);
        extents[i] = e <= kSmallestHalfExtent ? kSmallestHalfExtent : e;
    }
    return extents;
}

void BoxCollider::Create(const Rigidbody* ignoreBody)
{
    // The old shape goes before the numbers are checked, so refused extents leave the collider
    // without a shape.
    if (m_Shape != nullptr)
        Cleanup();
    const Vector3f extents = GetGlobalExtents();
    if (!RefuseInvalidNumbers(IsFinite(extents)))
        return;
    FinalizeCreate(PxBoxGeometry(PxVec3{extents.x, extents.y, extents.z}), ignoreBody);
}

void BoxCollider::ScaleChanged()
{
    PxBoxGeometry box;
    if (m_Shape == nullptr || !m_Shape->getBoxGeometry(box))
        return;
    const Vector3f extents = GetGlobalExtents();
    if (!RefuseInvalidNumbers(IsFinite(extents)))
        return;
    box.halfExtents = PxVec3{extents.x, extents.y, extents.z};
    m_Shape->setGeometry(box);
}

void BoxCollider::GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const
{
    GetPositionAndRotationUtility(transform, m_Center, frame);
}

void BoxCollider::FetchPoseFromTransform()
{
    FetchPoseFromTransformUtility(m_Center);
}

void BoxCollider::TransformChanged(int flags)
{
    Super::TransformChanged(flags);
    RefreshShapeAfterTransformChange(flags);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (!RefuseInvalidNumbers(IsFinite(size)))
        return;
    if (size != m_Size)
        m_Size = size;
    if (m_Shape == nullptr)
        return;
    // This runs even when the size is unchanged, which AwakeFromLoad relies on: there m_Size
    // already holds the loaded value. The mass update follows because it has to see the new
    // geometry.
    ScaleChanged();
    RigidbodyMassDistributionChanged();
}

void BoxCollider::SetCenter(const Vector3f& centre)
{
    SetCenterOf(m_Center, centre);
}
