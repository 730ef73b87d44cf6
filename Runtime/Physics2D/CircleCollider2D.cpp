/*
 * Builds one Box2D circle from a radius and an offset, on the body the base class picks. A changed
 * radius passes through one clamp and then the base's RecreateCollider, which tears the old
 * fixture down and calls CreateInternal here. That maps the centre into the body's frame, scales
 * the radius and hands the shape to FinalizeCreate.
 */
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
float ClampedRadius(float radius)
{
    // This test comes first because std::clamp would let a NaN through unchanged.
    if (!std::isfinite(radius))
        return 0.5f;
    return std::clamp(radius, 0.0001f, 1000000.0f);
}
}  // namespace

void CircleCollider2D::RegisterClass()
{
    RegisterObjectClass<CircleCollider2D>("CircleCollider2D", false);
}

void RegisterClass_CircleCollider2D()
{
    RegisterInitializeClassCallback(ClassID_CircleCollider2D, &CircleCollider2D::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Version 1 data keeps the offset under m_Center; it replaces what the base class read,
        // and a non-finite centre becomes the origin.
        if (transfer.IsOldVersion(1))
        {
            Vector2f centre = m_Offset;
            transfer.Transfer(centre, "m_Center");
            m_Offset = FiniteOr(centre, Vector2f(0, 0));
        }
    }
}
const ObjectTransferRedirects<CircleCollider2D> CircleCollider2D::kTransferRedirects;

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = ClampedRadius(m_Radius);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
}

void CircleCollider2D::SmartReset()
{
    AABB bounds;
    if (GetGameObjectPtr() == nullptr || !CalculateLocalAABB(GetGameObject(), bounds))
        return;
    const Vector3f extent = bounds.GetExtent();
    const Vector3f centre = bounds.GetCenter();
    // The larger half-size wins: extents of 1 and 3 give radius 3.
    SetRadius(std::max(extent.x, extent.y));
    SetOffset(Vector2f(centre.x, centre.y));
}

void CircleCollider2D::SetRadius(float radius)
{
    if (!std::isfinite(radius))
        return;
    m_Radius = ClampedRadius(radius);
    RecreateCollider(true, nullptr);
}

void CircleCollider2D::CreateInternal(Rigidbody2D* ignore)
{
    if (!CanCreate())
        return;
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(&body, matrix, ignore);
    const Vector3f centre = matrix.MultiplyPoint3(Vector3f(m_Offset.x, m_Offset.y, 0));
    const Vector3f scale = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy();
    // A circle can't become an ellipse, so radius 0.5 under scale (-3, 2) becomes 1.5. The second
    // clamp catches a product that overflows, which falls back to 0.5.
    const float radius = ClampedRadius(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
    {
        m_ShapeStatus = kShapeRejected;
        return;
    }
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = radius;
    const b2Shape* shapes[] = {&shape};
    FinalizeCreate(matrix, body, shapes, 1);
}
