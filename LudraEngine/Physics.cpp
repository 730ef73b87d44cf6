/*
 * Connects script physics calls to the engine: raycasts, rigid bodies, colliders and joints.
 * Numbers, flags and object pointers cross by value, while vectors and the hit record cross by
 * reference, which is why the functions with INTERNAL in their names take Vector3& and the box
 * collider's public accessors wrap them. The engine fills RaycastHit directly, so its layout is
 * pinned at compile time before anything uses it. Apart from the collider test in
 * RaycastHit::get_rigidbody, arguments and results are passed along unchecked.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Physics.h"

#include <limits>

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// The native record's layout, which the engine copies in one block. With
// 32-bit references a hit is 44 bytes; on this 64-bit host the collider slot
// is a full pointer, so it is 48 (both sides share the layout).
static_assert(offsetof(RaycastHit, m_Point) == 0);
// m_Point takes 12 bytes, so m_Normal starts at 12 and, with 12 of its own, puts m_FaceID at 24.
// Reordering or resizing a field stops the build here instead of letting the engine write into the
// wrong one.
static_assert(offsetof(RaycastHit, m_Normal) == 12);
static_assert(offsetof(RaycastHit, m_FaceID) == 24);
static_assert(offsetof(RaycastHit, m_Distance) == 28);
static_assert(offsetof(RaycastHit, m_UV) == 32);
// m_UV ends at 32 + 8 = 40, a multiple of 8, so the pointer follows without padding and its 8
// bytes bring the record to 48.
static_assert(offsetof(RaycastHit, m_Collider) == 40);
static_assert(sizeof(RaycastHit) == 48);
static_assert(sizeof(ContactPoint) == 32);

Rigidbody* RaycastHit::get_rigidbody() const
{
    Collider* collider = m_Collider;
    // op_Implicit is false both for a null collider and for one whose engine object has been
    // destroyed. A plain null test would let the destroyed one through to the engine call below.
    if (!Object::op_Implicit(collider))
        return nullptr;
    return collider->get_attachedRigidbody();
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo)
{
    // Fills in the two arguments left out: with an infinite distance no finite hit distance is
    // over the limit, and the layers are the default mask.
    return Raycast(ray, hitInfo, std::numeric_limits<float>::infinity(), kDefaultRaycastLayers);
}

bool Physics::INTERNAL_CALL_Internal_Raycast(Vector3& origin, Vector3& direction, RaycastHit& hitInfo, float distance,
                                             int32_t layerMask)
{
    LUDRA_ICALL(fn, bool (*)(Vector3&, Vector3&, RaycastHit&, float, int32_t),
                "LudraEngine.Physics::INTERNAL_CALL_Internal_Raycast(LudraEngine.Vector3&,LudraEngine.Vector3&,"
                "LudraEngine.RaycastHit&,System.Single,System.Int32)");
    // hitInfo is the caller's own record, handed on by reference. Nothing here resets it, so test
    // the returned bool before reading its fields.
    return fn(origin, direction, hitInfo, distance, layerMask);
}

// Takes no hit record: the hits come back as an array of RaycastHit values, in whatever order the
// engine gives. The pointer is returned as received, with no test for null.
Kelto::Array<RaycastHit>* Physics::INTERNAL_CALL_RaycastAll(Vector3& origin, Vector3& direction, float distance,
                                                            int32_t layerMask)
{
    LUDRA_ICALL(fn, Kelto::Array<RaycastHit>* (*)(Vector3&, Vector3&, float, int32_t),
                "LudraEngine.Physics::INTERNAL_CALL_RaycastAll(LudraEngine.Vector3&,LudraEngine.Vector3&,System.Single,"
                "System.Int32)");
    return fn(origin, direction, distance, layerMask);
}

float Rigidbody::get_drag()
{
    LUDRA_ICALL(fn, float (*)(Rigidbody*), "LudraEngine.Rigidbody::get_drag()");
    return fn(this);
}
void Rigidbody::set_drag(float value)
{
    LUDRA_ICALL(fn, void (*)(Rigidbody*, float), "LudraEngine.Rigidbody::set_drag(System.Single)");
    fn(this, value);
}
float Rigidbody::get_angularDrag()
{
    LUDRA_ICALL(fn, float (*)(Rigidbody*), "LudraEngine.Rigidbody::get_angularDrag()");
    return fn(this);
}
void Rigidbody::set_angularDrag(float value)
{
    LUDRA_ICALL(fn, void (*)(Rigidbody*, float), "LudraEngine.Rigidbody::set_angularDrag(System.Single)");
    fn(this, value);
}
bool Rigidbody::get_isKinematic()
{
    LUDRA_ICALL(fn, bool (*)(Rigidbody*), "LudraEngine.Rigidbody::get_isKinematic()");
    return fn(this);
}
void Rigidbody::set_isKinematic(bool value)
{
    LUDRA_ICALL(fn, void (*)(Rigidbody*, bool), "LudraEngine.Rigidbody::set_isKinematic(System.Boolean)");
    fn(this, value);
}
void Rigidbody::set_useGravity(bool value)
{
    LUDRA_ICALL(fn, void (*)(Rigidbody*, bool), "LudraEngine.Rigidbody::set_useGravity(System.Boolean)");
    fn(this, value);
}
// The & after Vector3 in the text belongs to the reference in the pointer type; dropping it from
// one of them would make the two disagree.
void Rigidbody::INTERNAL_set_velocity(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Rigidbody*, Vector3&), "LudraEngine.Rigidbody::INTERNAL_set_velocity(LudraEngine.Vector3&)");
    fn(this, value);
}
void Rigidbody::INTERNAL_set_angularVelocity(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Rigidbody*, Vector3&),
                "LudraEngine.Rigidbody::INTERNAL_set_angularVelocity(LudraEngine.Vector3&)");
    fn(this, value);
}

bool Collider::get_enabled()
{
    LUDRA_ICALL(fn, bool (*)(Collider*), "LudraEngine.Collider::get_enabled()");
    return fn(this);
}
void Collider::set_enabled(bool value)
{
    LUDRA_ICALL(fn, void (*)(Collider*, bool), "LudraEngine.Collider::set_enabled(System.Boolean)");
    fn(this, value);
}
// RaycastHit::get_rigidbody ends here, after making sure that the collider is alive; other callers
// have to do that themselves.
Rigidbody* Collider::get_attachedRigidbody()
{
    LUDRA_ICALL(fn, Rigidbody* (*)(Collider*), "LudraEngine.Collider::get_attachedRigidbody()");
    return fn(this);
}
void Collider::set_isTrigger(bool value)
{
    LUDRA_ICALL(fn, void (*)(Collider*, bool), "LudraEngine.Collider::set_isTrigger(System.Boolean)");
    fn(this, value);
}

Rigidbody* Joint::get_connectedBody()
{
    LUDRA_ICALL(fn, Rigidbody* (*)(Joint*), "LudraEngine.Joint::get_connectedBody()");
    return fn(this);
}
// A null body is passed on like any other value.
void Joint::set_connectedBody(Rigidbody* value)
{
    LUDRA_ICALL(fn, void (*)(Joint*, Rigidbody*), "LudraEngine.Joint::set_connectedBody(LudraEngine.Rigidbody)");
    fn(this, value);
}
void Joint::INTERNAL_set_anchor(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(Joint*, Vector3&), "LudraEngine.Joint::INTERNAL_set_anchor(LudraEngine.Vector3&)");
    fn(this, value);
}
// The text names the class that declares the method, so the spring's own settings are looked up
// under SpringJoint, while the connected body and anchor it inherits stay under Joint.
void SpringJoint::set_spring(float value)
{
    LUDRA_ICALL(fn, void (*)(SpringJoint*, float), "LudraEngine.SpringJoint::set_spring(System.Single)");
    fn(this, value);
}
void SpringJoint::set_damper(float value)
{
    LUDRA_ICALL(fn, void (*)(SpringJoint*, float), "LudraEngine.SpringJoint::set_damper(System.Single)");
    fn(this, value);
}
void SpringJoint::set_maxDistance(float value)
{
    LUDRA_ICALL(fn, void (*)(SpringJoint*, float), "LudraEngine.SpringJoint::set_maxDistance(System.Single)");
    fn(this, value);
}

Vector3 BoxCollider::get_center()
{
    // Zeroed first, so the result is defined even if the call leaves it unwritten. The engine
    // writes through the reference, and the caller gets a copy: changing a field of the result
    // doesn't move the box until set_center is called.
    Vector3 value{};
    INTERNAL_get_center(value);
    return value;
}
void BoxCollider::set_center(Vector3 value)
{
    // value is a local copy, so it can bind to the Vector3& parameter even when the caller passed
    // a temporary.
    INTERNAL_set_center(value);
}
Vector3 BoxCollider::get_size()
{
    Vector3 value{};
    INTERNAL_get_size(value);
    return value;
}
void BoxCollider::set_size(Vector3 value)
{
    // Replaces all three components at once. To change just the height of a box of size (1, 2, 3),
    // read it with get_size, set y to 5 and pass (1, 5, 3) back.
    INTERNAL_set_size(value);
}
void BoxCollider::INTERNAL_get_center(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(BoxCollider*, Vector3&), "LudraEngine.BoxCollider::INTERNAL_get_center(LudraEngine.Vector3&)");
    fn(this, value);
}
void BoxCollider::INTERNAL_set_center(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(BoxCollider*, Vector3&), "LudraEngine.BoxCollider::INTERNAL_set_center(LudraEngine.Vector3&)");
    fn(this, value);
}
void BoxCollider::INTERNAL_get_size(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(BoxCollider*, Vector3&), "LudraEngine.BoxCollider::INTERNAL_get_size(LudraEngine.Vector3&)");
    fn(this, value);
}
void BoxCollider::INTERNAL_set_size(Vector3& value)
{
    LUDRA_ICALL(fn, void (*)(BoxCollider*, Vector3&), "LudraEngine.BoxCollider::INTERNAL_set_size(LudraEngine.Vector3&)");
    fn(this, value);
}
}  // namespace LudraEngine

// Full names, since the namespace is closed above. Some of these types, such as Collision and
// CharacterController, have no function body in the code above but are still defined here.
KELTO_DEFINE(LudraEngine::Rigidbody)
KELTO_DEFINE(LudraEngine::Joint)
KELTO_DEFINE(LudraEngine::SpringJoint)
KELTO_DEFINE(LudraEngine::RaycastHit)
KELTO_DEFINE(LudraEngine::ContactPoint)
KELTO_DEFINE(LudraEngine::Collision)
KELTO_DEFINE(LudraEngine::Physics)
KELTO_DEFINE(LudraEngine::Collider)
KELTO_DEFINE(LudraEngine::BoxCollider)
KELTO_DEFINE(LudraEngine::CharacterController)
KELTO_DEFINE(LudraEngine::ControllerColliderHit)
