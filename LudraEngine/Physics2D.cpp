/*
 * Answers 2D ray and point queries by passing them to the engine's native functions, and gives
 * hits and colliders their native-backed accessors. A query enters through a public method, which
 * supplies an unbounded depth range where the caller gave none, and ends in an INTERNAL_CALL
 * method that calls the native function named by its signature string. Hits come back in the
 * RaycastHit2D layout, so the layout checks guard a format both sides share. A hit's body and
 * transform are looked up through its collider on request, not stored in the record.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Physics2D.h"

#include <limits>

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// The native record's layout, which the engine copies in one block. With
// 32-bit references a hit is 36 bytes; on this 64-bit host the collider slot
// is a full pointer, so it is 40 (both sides share the layout).
static_assert(offsetof(RaycastHit2D, m_Centroid) == 0);
static_assert(offsetof(RaycastHit2D, m_Point) == 8);
static_assert(offsetof(RaycastHit2D, m_Normal) == 16);
static_assert(offsetof(RaycastHit2D, m_Distance) == 24);
static_assert(offsetof(RaycastHit2D, m_Fraction) == 28);
// Three 8-byte vectors and two 4-byte floats end at 24 + 8 = 32, already a multiple of 8, so the
// pointer needs no padding before it and the record ends at 40.
static_assert(offsetof(RaycastHit2D, m_Collider) == 32);
static_assert(sizeof(RaycastHit2D) == 40);
static_assert(offsetof(ContactPoint2D, point) == 0);
static_assert(offsetof(ContactPoint2D, normal) == 8);
static_assert(offsetof(ContactPoint2D, collider) == 16);
static_assert(offsetof(ContactPoint2D, otherCollider) == 24);
static_assert(sizeof(ContactPoint2D) == 32);

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

Rigidbody2D* RaycastHit2D::get_rigidbody() const
{
    Collider2D* collider = m_Collider;
    // This is more than a pointer check: a wrapper whose native object is gone is non-null but
    // must stop here too, before the native call is made on it.
    if (!Object::op_Implicit(collider))
        return nullptr;
    return collider->get_attachedRigidbody();
}

Transform* RaycastHit2D::get_transform() const
{
    // The body is tried first, so when collider and body sit on different objects the result is
    // the body's transform. A dead collider yields no body and then fails its own test, ending at
    // null.
    Rigidbody2D* body = get_rigidbody();
    if (Object::op_Implicit(body))
        return body->get_transform();
    Collider2D* collider = m_Collider;
    if (Object::op_Implicit(collider))
        return collider->get_transform();
    return nullptr;
}

// Runs as the class initialiser named in the header's class options, so the static list is created
// there and not by the queries.
void Physics2D::MakeEmptyLists()
{
    m_LastDisabledRigidbody2D = Kelto::New<System::Collections::Generic::List<Rigidbody2D*>>();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    // Starts as an empty record with a null collider, which callers read as a miss, so the result
    // is well defined even if the native call writes nothing.
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit)
{
    // The by-value parameters are named variables here, so they can bind to the non-const
    // references the next method takes. The native side sees these copies, never the caller's own
    // vectors.
    INTERNAL_CALL_Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, raycastHit);
}

Kelto::Array<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    return INTERNAL_CALL_RaycastAll(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask)
{
    return INTERNAL_CALL_OverlapPoint(point, layerMask, -kInfinity, kInfinity);
}

Kelto::Array<Collider2D*>* Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask)
{
    return INTERNAL_CALL_OverlapPointAll(point, layerMask, -kInfinity, kInfinity);
}

void Physics2D::INTERNAL_CALL_Internal_Raycast(Vector2& origin, Vector2& direction, float distance, int32_t layerMask,
                                               float minDepth, float maxDepth, RaycastHit2D& raycastHit)
{
    // The function pointer type and the signature string describe the same parameters and must
    // change together: System.Single is float, System.Int32 is int32_t, and "&" marks a reference.
    LUDRA_ICALL(fn, void (*)(Vector2&, Vector2&, float, int32_t, float, float, RaycastHit2D&),
                "LudraEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(LudraEngine.Vector2&,LudraEngine.Vector2&,"
                "System.Single,System.Int32,System.Single,System.Single,LudraEngine.RaycastHit2D&)");
    fn(origin, direction, distance, layerMask, minDepth, maxDepth, raycastHit);
}

Kelto::Array<RaycastHit2D>* Physics2D::INTERNAL_CALL_RaycastAll(Vector2& origin, Vector2& direction, float distance,
                                                                int32_t layerMask, float minDepth, float maxDepth)
{
    LUDRA_ICALL(fn, Kelto::Array<RaycastHit2D>* (*)(Vector2&, Vector2&, float, int32_t, float, float),
                "LudraEngine.Physics2D::INTERNAL_CALL_RaycastAll(LudraEngine.Vector2&,LudraEngine.Vector2&,"
                "System.Single,System.Int32,System.Single,System.Single)");
    return fn(origin, direction, distance, layerMask, minDepth, maxDepth);
}

Collider2D* Physics2D::INTERNAL_CALL_OverlapPoint(Vector2& point, int32_t layerMask, float minDepth, float maxDepth)
{
    LUDRA_ICALL(fn, Collider2D* (*)(Vector2&, int32_t, float, float),
                "LudraEngine.Physics2D::INTERNAL_CALL_OverlapPoint(LudraEngine.Vector2&,System.Int32,System.Single,"
                "System.Single)");
    return fn(point, layerMask, minDepth, maxDepth);
}

Kelto::Array<Collider2D*>* Physics2D::INTERNAL_CALL_OverlapPointAll(Vector2& point, int32_t layerMask, float minDepth,
                                                                    float maxDepth)
{
    LUDRA_ICALL(fn, Kelto::Array<Collider2D*>* (*)(Vector2&, int32_t, float, float),
                "LudraEngine.Physics2D::INTERNAL_CALL_OverlapPointAll(LudraEngine.Vector2&,System.Int32,System.Single,"
                "System.Single)");
    return fn(point, layerMask, minDepth, maxDepth);
}

void Collider2D::set_isTrigger(bool value)
{
    // The object travels as an explicit first argument, while the signature string lists just the
    // declared parameter.
    LUDRA_ICALL(fn, void (*)(Collider2D*, bool), "LudraEngine.Collider2D::set_isTrigger(System.Boolean)");
    fn(this, value);
}
void Collider2D::INTERNAL_set_offset(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(Collider2D*, Vector2&), "LudraEngine.Collider2D::INTERNAL_set_offset(LudraEngine.Vector2&)");
    fn(this, value);
}
Rigidbody2D* Collider2D::get_attachedRigidbody()
{
    LUDRA_ICALL(fn, Rigidbody2D* (*)(Collider2D*), "LudraEngine.Collider2D::get_attachedRigidbody()");
    return fn(this);
}
void BoxCollider2D::INTERNAL_set_size(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(BoxCollider2D*, Vector2&), "LudraEngine.BoxCollider2D::INTERNAL_set_size(LudraEngine.Vector2&)");
    fn(this, value);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Rigidbody2D)
KELTO_DEFINE(LudraEngine::Collider2D)
KELTO_DEFINE(LudraEngine::BoxCollider2D)
KELTO_DEFINE(LudraEngine::RaycastHit2D)
KELTO_DEFINE(LudraEngine::ContactPoint2D)
KELTO_DEFINE(LudraEngine::Collision2D)
KELTO_DEFINE(LudraEngine::Physics2D)
