// The 3D physics world as game code sees it: ray queries, the hit record and
// the collider components the widget toolkit's touch targets are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Ray.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
class Collider;

// A body that moves its colliders under simulation: the settings and
// velocities scripts set.
class Rigidbody : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Component::Ctor(); }
    KELTO_PROPERTY_DECL(float, drag, ;, ;)
    KELTO_PROPERTY_DECL(float, angularDrag, ;, ;)
    KELTO_PROPERTY_DECL(bool, isKinematic, ;, ;)
    KELTO_METHOD_DECL(void, set_useGravity, (bool value));
    KELTO_METHOD_DECL(void, set_velocity, (Vector3 value)) { INTERNAL_set_velocity(value); }
    KELTO_METHOD_DECL(void, set_angularVelocity, (Vector3 value)) { INTERNAL_set_angularVelocity(value); }

private:
    KELTO_METHOD_DECL(void, INTERNAL_set_velocity, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_angularVelocity, (Vector3& value));
};

// A joint between the component's body and a connected one (null: the world).
class Joint : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Component::Ctor(); }
    KELTO_PROPERTY_DECL(Rigidbody*, connectedBody, ;, ;)
    KELTO_METHOD_DECL(void, set_anchor, (Vector3 value)) { INTERNAL_set_anchor(value); }

private:
    KELTO_METHOD_DECL(void, INTERNAL_set_anchor, (Vector3& value));
};

// Keeps the anchors within a distance band, pulled by a spring.
class SpringJoint : public Joint
{
    KELTO_SCRIPT_CLASS(Joint)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Joint::Ctor(); }
    KELTO_METHOD_DECL(void, set_spring, (float value));
    KELTO_METHOD_DECL(void, set_damper, (float value));
    KELTO_METHOD_DECL(void, set_maxDistance, (float value));
};

// The engine's hit record, byte for byte: arrays of hits are copied as one
// block, then each collider pointer is replaced by its wrapper.
struct RaycastHit
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(Vector3, m_Point, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_Normal, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_FaceID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Distance, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector2, m_UV, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Collider*, m_Collider, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_GET_DECL(Vector3, point, const { return m_Point; })
    KELTO_PROPERTY_GET_DECL(Vector3, normal, const { return m_Normal; })
    KELTO_PROPERTY_GET_DECL(float, distance, const { return m_Distance; })
    KELTO_PROPERTY_GET_DECL(Collider*, collider, const { return m_Collider; })
    // Null for no collider or one whose native object is gone.
    KELTO_PROPERTY_GET_DECL(Rigidbody*, rigidbody, const;)
};

// A contact of a collision, byte for byte the engine's 32-byte record.
struct ContactPoint
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(Vector3, m_Point, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_Normal, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_ThisColliderInstanceID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_OtherColliderInstanceID, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_GET_DECL(Vector3, point, const { return m_Point; })
    KELTO_PROPERTY_GET_DECL(Vector3, normal, const { return m_Normal; })
};

// What a collision message hands its handler, seen from the handler's side:
// the other side's body and collider, the relative velocity and the contacts.
class Collision : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Vector3, m_RelativeVelocity, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Rigidbody*, m_Rigidbody, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Collider*, m_Collider, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Kelto::Array<ContactPoint>*, m_Contacts, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_GET_DECL(Vector3, relativeVelocity, const { return m_RelativeVelocity; })
    KELTO_PROPERTY_GET_DECL(Rigidbody*, rigidbody, const { return m_Rigidbody; })
    KELTO_PROPERTY_GET_DECL(Collider*, collider, const { return m_Collider; })
    KELTO_PROPERTY_GET_DECL(Kelto::Array<ContactPoint>*, contacts, const { return m_Contacts; })
};

class Physics : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Every layer but layer 2, "Ignore Raycast".
    KELTO_LITERAL(int32_t, kDefaultRaycastLayers, -5);

    // Directions are normalised; one shorter than 1e-5 finds nothing.
    KELTO_STATIC_OVERLOAD_DECL(bool, Raycast, (Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance))
    {
        return Internal_Raycast(origin, direction, hitInfo, distance, kDefaultRaycastLayers);
    }
    KELTO_STATIC_OVERLOAD_DECL(bool, Raycast,
                        (Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layerMask))
    {
        return Internal_Raycast(origin, direction, hitInfo, distance, layerMask);
    }
    KELTO_STATIC_OVERLOAD_DECL(bool, Raycast, (Ray ray, RaycastHit& hitInfo));
    KELTO_STATIC_OVERLOAD_DECL(bool, Raycast, (Ray ray, RaycastHit& hitInfo, float distance, int32_t layerMask))
    {
        return Internal_Raycast(ray.get_origin(), ray.get_direction(), hitInfo, distance, layerMask);
    }
    // In the order the physics module found them; never null.
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<RaycastHit>*, RaycastAll, (Ray ray, float distance, int32_t layerMask))
    {
        return RaycastAll(ray.get_origin(), ray.get_direction(), distance, layerMask);
    }
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Array<RaycastHit>*, RaycastAll,
                        (Vector3 origin, Vector3 direction, float distance, int32_t layerMask))
    {
        return INTERNAL_CALL_RaycastAll(origin, direction, distance, layerMask);
    }

private:
    KELTO_METHOD_DECL(static bool, Internal_Raycast,
                      (Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layerMask))
    {
        return INTERNAL_CALL_Internal_Raycast(origin, direction, hitInfo, distance, layerMask);
    }
    KELTO_METHOD_DECL(static bool, INTERNAL_CALL_Internal_Raycast,
                      (Vector3& origin, Vector3& direction, RaycastHit& hitInfo, float distance, int32_t layerMask));
    KELTO_METHOD_DECL(static Kelto::Array<RaycastHit>*, INTERNAL_CALL_RaycastAll,
                      (Vector3& origin, Vector3& direction, float distance, int32_t layerMask));
};

class Collider : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Component::Ctor(); }
    KELTO_PROPERTY_DECL(bool, enabled, ;, ;)
    // Null while the collider is on no body.
    KELTO_PROPERTY_GET_DECL(Rigidbody*, attachedRigidbody, ;)
    KELTO_METHOD_DECL(void, set_isTrigger, (bool value));
};

// Moves its game object as a capsule through Move (the members come with scripts that need them).
class CharacterController : public Collider
{
    KELTO_SCRIPT_CLASS(Collider)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Collider::Ctor(); }
};

// What "OnControllerColliderHit" hands its handler: one touch of a
// controller's move, filled by the physics module.
class ControllerColliderHit : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(CharacterController*, m_Controller, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Collider*, m_Collider, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_Point, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_Normal, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector3, m_MoveDirection, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_MoveLength, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_Push, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_GET_DECL(CharacterController*, controller, const { return m_Controller; })
    KELTO_PROPERTY_GET_DECL(Collider*, collider, const { return m_Collider; })
    KELTO_PROPERTY_GET_DECL(Vector3, point, const { return m_Point; })
    KELTO_PROPERTY_GET_DECL(Vector3, normal, const { return m_Normal; })
    KELTO_PROPERTY_GET_DECL(Vector3, moveDirection, const { return m_MoveDirection; })
    KELTO_PROPERTY_GET_DECL(float, moveLength, const { return m_MoveLength; })
};

class BoxCollider : public Collider
{
    KELTO_SCRIPT_CLASS(Collider)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Collider::Ctor(); }
    KELTO_PROPERTY_DECL(Vector3, center, ;, ;)
    KELTO_PROPERTY_DECL(Vector3, size, ;, ;)

private:
    KELTO_METHOD_DECL(void, INTERNAL_get_center, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_center, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_size, (Vector3& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_size, (Vector3& value));
};
}  // namespace LudraEngine
