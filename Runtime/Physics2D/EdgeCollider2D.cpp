/*
 * Turns a list of local points into a row of Box2D edge shapes. SetPoints and SmartReset change
 * the list and rebuild the collider, and CreateInternal does the building: it transforms the
 * points, drops those too close together, and hands one edge per remaining segment to
 * FinalizeCreate. m_Chain holds the points the edges were made from and is empty when no shape
 * could be built.
 */
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
constexpr float kWeldDistanceSquared = 5.0249997e-05f;
}  // namespace

void EdgeCollider2D::RegisterClass()
{
    RegisterObjectClass<EdgeCollider2D>("EdgeCollider2D", false);
}

void RegisterClass_EdgeCollider2D()
{
    RegisterInitializeClassCallback(ClassID_EdgeCollider2D, &EdgeCollider2D::RegisterClass, nullptr, nullptr, nullptr);
}

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points", TransferMetaFlags(16));
}
const ObjectTransferRedirects<EdgeCollider2D> EdgeCollider2D::kTransferRedirects;

void EdgeCollider2D::Reset()
{
    Super::Reset();
    m_Points = {Vector2f(-0.5f, 0), Vector2f(0.5f, 0)};
}

void EdgeCollider2D::SmartReset()
{
    AABB bounds;
    if (GetGameObjectPtr() == nullptr || !CalculateLocalAABB(GetGameObject(), bounds))
        return;
    const Vector3f extent = bounds.GetExtent();
    const Vector3f centre = bounds.GetCenter();
    if (extent.x < kWeldDistanceSquared)
    {
        const Vector2f defaults[] = {Vector2f(-0.5f, 0), Vector2f(0.5f, 0)};
        SetPoints(defaults, 2);
        return;
    }
    // A level line through the centre of the bounds: centre (1, 2) with an x extent of 3 gives
    // (-2, 2) to (4, 2).
    const Vector2f ends[] = {Vector2f(centre.x - extent.x, centre.y), Vector2f(centre.x + extent.x, centre.y)};
    SetPoints(ends, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, size_t count)
{
    // Too short a list leaves the old points and the existing shape untouched.
    if (count < 2)
        return false;
    m_Points.assign(points, points + count);
    RecreateCollider(true, nullptr);
    return true;
}

void EdgeCollider2D::CreateInternal(Rigidbody2D* ignore)
{
    m_Chain.clear();
    if (!CanCreate())
        return;
    if (m_Points.size() < 2)
    {
        m_ShapeStatus = kShapeRejected;
        return;
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(&body, matrix, ignore);
    for (const Vector2f& point : m_Points)
    {
        // The offset is added before the transform, so the matrix scales and turns it along with
        // the point.
        const Vector3f q = matrix.MultiplyPoint3(Vector3f(point.x + m_Offset.x, point.y + m_Offset.y, 0));
        // A non-finite point ends the chain: nothing of it reaches Box2D.
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            break;
        const Vector2f kept(q.x, q.y);
        if (!m_Chain.empty())
        {
            const Vector2f d = kept - m_Chain.back();
            // Measured from the last point kept, not the last one read: of x = 0, 0.005 and 0.01
            // the second is dropped, but the third is far enough from 0 to stay.
            if (d.x * d.x + d.y * d.y <= kWeldDistanceSquared)
                continue;
        }
        m_Chain.push_back(kept);
    }
    if (m_Chain.size() < 2)
    {
        m_Chain.clear();
        m_ShapeStatus = kShapeRejected;
        return;
    }
    // Two-sided edges, one per segment: boxes land on them from either side.
    // Box2D 2.4.1's chain shapes collide on one side only, so an open chain
    // would let bodies through from below.
    const size_t segments = m_Chain.size() - 1;
    // Sized up front because shapes stores addresses into this vector; growing it later would
    // leave them dangling.
    std::vector<b2EdgeShape> edges(segments);
    std::vector<const b2Shape*> shapes;
    shapes.reserve(segments);
    for (size_t i = 0; i < segments; ++i)
    {
        edges[i].SetTwoSided(ToB2(m_Chain[i]), ToB2(m_Chain[i + 1]));
        shapes.push_back(&edges[i]);
    }
    FinalizeCreate(matrix, body, shapes.data(), int(shapes.size()));
}
