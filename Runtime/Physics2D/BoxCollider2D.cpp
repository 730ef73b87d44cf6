/*
 * Turns a size and an offset into a four-cornered Box2D polygon on the body the collider belongs
 * to. Size changes go through SetSize, which rebuilds the collider, while CheckConsistency only
 * repairs the stored value. CreateInternal then places the corners with the collider's matrix and
 * validates them before a shape is made.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
constexpr float kSmallestSize = 0.0001f;
}  // namespace

void BoxCollider2D::RegisterClass()
{
    RegisterObjectClass<BoxCollider2D>("BoxCollider2D", false);
}

void RegisterClass_BoxCollider2D()
{
    RegisterInitializeClassCallback(ClassID_BoxCollider2D, &BoxCollider2D::RegisterClass, nullptr, nullptr, nullptr);
}

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // The first version named the offset the centre.
        if (transfer.IsOldVersion(1))
        {
            // Starts from the current offset, so the offset survives if the old field is not
            // found.
            Vector2f centre = m_Offset;
            transfer.Transfer(centre, "m_Center");
            m_Offset = FiniteOr(centre, Vector2f(0, 0));
        }
    }
}
const ObjectTransferRedirects<BoxCollider2D> BoxCollider2D::kTransferRedirects;

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Checked before the clamp because std::max would hand a NaN or an infinity in its first
    // argument straight through. One bad side resets both.
    if (!std::isfinite(m_Size.x) || !std::isfinite(m_Size.y))
        m_Size = Vector2f(1, 1);
    m_Size = Vector2f(std::max(m_Size.x, kSmallestSize), std::max(m_Size.y, kSmallestSize));
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1, 1);
}

void BoxCollider2D::SmartReset()
{
    AABB bounds;
    if (GetGameObjectPtr() == nullptr || !CalculateLocalAABB(GetGameObject(), bounds))
        return;
    const Vector3f extent = bounds.GetExtent();
    const Vector3f centre = bounds.GetCenter();
    // The extent is half the box, hence the doubling. Without a game object or local bounds, the
    // size and offset stay as they were.
    SetSize(Vector2f(extent.x * 2, extent.y * 2));
    SetOffset(Vector2f(centre.x, centre.y));
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
        return;
    const Vector2f d = size - m_Size;
    // Compares squared lengths, so a negligible change costs no rebuild.
    if (d.x * d.x + d.y * d.y <= Vector2f::epsilon * Vector2f::epsilon)
        return;
    m_Size = Vector2f(std::max(size.x, kSmallestSize), std::max(size.y, kSmallestSize));
    RecreateCollider(true, nullptr);
}

void BoxCollider2D::CreateInternal(Rigidbody2D* ignore)
{
    if (!CanCreate())
        return;
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(&body, matrix, ignore);
    const float hx = 0.5f * m_Size.x;
    const float hy = 0.5f * m_Size.y;
    // Counter-clockwise from the lower left. Size (2, 1) with offset (0.5, 0) spans x from -0.5 to
    // 1.5 and y from -0.5 to 0.5; the offset is added before the matrix, so it is transformed with
    // the box.
    const Vector2f corners[4] = {Vector2f(-hx, -hy), Vector2f(hx, -hy), Vector2f(hx, hy), Vector2f(-hx, hy)};
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f p = matrix.MultiplyPoint3(Vector3f(corners[i].x + m_Offset.x, corners[i].y + m_Offset.y, 0));
        points[i].Set(p.x, p.y);
    }
    // The minimum size does not rule out a flat result, since a zero scale in the matrix can still
    // collapse the corners. Box2D asserts on such a polygon, so it is rejected before Set sees it.
    if (!PolygonCollider2D::ValidatePolygonShape(points, 4))
    {
        m_ShapeStatus = kShapeRejected;
        return;
    }
    b2PolygonShape shape;
    SetPolygonShape2D(shape, points, 4);
    const b2Shape* shapes[] = {&shape};
    FinalizeCreate(matrix, body, shapes, 1);
}
