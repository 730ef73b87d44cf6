// The 2D physics world as game code sees it: ray and point queries, the hit
// record and the 2D collider components the widget toolkit's 2D touch
// targets are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class Collider2D;

// A 2D body; its members come with the scripts that move bodies.
class Rigidbody2D : public Component
{
    KELTO_SCRIPT_CLASS(Component)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Component::Ctor(); }
};

class Collider2D : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Behaviour::Ctor(); }
    KELTO_METHOD_DECL(void, set_isTrigger, (bool value));
    KELTO_METHOD_DECL(void, set_offset, (Vector2 value)) { INTERNAL_set_offset(value); }
    // Null while the collider's fixtures sit on no moving body.
    KELTO_PROPERTY_GET_DECL(Rigidbody2D*, attachedRigidbody, ;)

private:
    KELTO_METHOD_DECL(void, INTERNAL_set_offset, (Vector2& value));
};

class BoxCollider2D : public Collider2D
{
    KELTO_SCRIPT_CLASS(Collider2D)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Collider2D::Ctor(); }
    KELTO_METHOD_DECL(void, set_size, (Vector2 value)) { INTERNAL_set_size(value); }

private:
    KELTO_METHOD_DECL(void, INTERNAL_set_size, (Vector2& value));
};

// The engine's 2D hit record, byte for byte (the collider slot takes the
// host's 8-byte pointer at offset 32): arrays of hits are copied as one
// block, then each collider pointer is replaced by its wrapper. A null
// collider means nothing was hit.
struct RaycastHit2D
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(Vector2, m_Centroid, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector2, m_Point, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Vector2, m_Normal, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Distance, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Fraction, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Collider2D*, m_Collider, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_GET_DECL(Vector2, point, const { return m_Point; })
    KELTO_PROPERTY_GET_DECL(Vector2, normal, const { return m_Normal; })
    KELTO_PROPERTY_GET_DECL(float, fraction, const { return m_Fraction; })
    KELTO_PROPERTY_GET_DECL(Collider2D*, collider, const { return m_Collider; })
    // Null for no collider or one whose native object is gone.
    KELTO_PROPERTY_GET_DECL(Rigidbody2D*, rigidbody, const;)
    // The live body's transform, else the live collider's, else null.
    KELTO_PROPERTY_GET_DECL(Transform*, transform, const;)
};

// One point of a 2D collision as its receiver sees it: collider is the other
// side's, otherCollider the receiver's own. The engine fills elements in
// place (32 bytes: the two references take the host's 8-byte pointers).
struct ContactPoint2D
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(Vector2, point);
    KELTO_MEMBER(Vector2, normal);
    KELTO_MEMBER(Collider2D*, collider);
    KELTO_MEMBER(Collider2D*, otherCollider);
};

// What a 2D collision message hands its handler: the other side's body
// (null when its collider has none) and collider, the contact points, the
// velocity of the other side relative to the receiver, and whether the
// contact is solved (false while an effector has switched it off).
class Collision2D : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(Rigidbody2D*, rigidbody);
    KELTO_MEMBER(Collider2D*, collider);
    KELTO_MEMBER(Kelto::Array<ContactPoint2D>*, contacts);
    KELTO_MEMBER(Vector2, relativeVelocity);
    KELTO_MEMBER(bool, enabled);
};

// Every query here counts all depths: −∞ to +∞.
class Physics2D : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Initialize(&MakeEmptyLists))
public:
    KELTO_STATIC_MEMBER(System::Collections::Generic::List<Rigidbody2D*>*, m_LastDisabledRigidbody2D,
                        .Flags(Kelto::kFieldPrivate));

    KELTO_STATIC_OVERLOAD_DECL(RaycastHit2D, Raycast,
                               (Vector2 origin, Vector2 direction, float distance, int32_t layerMask));
    KELTO_STATIC_OVERLOAD_DECL(RaycastHit2D, Raycast,
                               (Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth));
    // In the order the physics module found them; never null.
    KELTO_METHOD_DECL(static Kelto::Array<RaycastHit2D>*, RaycastAll,
                      (Vector2 origin, Vector2 direction, float distance, int32_t layerMask));
    // The lowest of the colliders containing the point, or null.
    KELTO_METHOD_DECL(static Collider2D*, OverlapPoint, (Vector2 point, int32_t layerMask));
    // By increasing depth; never null.
    KELTO_METHOD_DECL(static Kelto::Array<Collider2D*>*, OverlapPointAll, (Vector2 point, int32_t layerMask));

private:
    static void MakeEmptyLists();
    KELTO_METHOD_DECL(static void, Internal_Raycast,
                      (Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                       float maxDepth, RaycastHit2D& raycastHit));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_Internal_Raycast,
                      (Vector2& origin, Vector2& direction, float distance, int32_t layerMask, float minDepth,
                       float maxDepth, RaycastHit2D& raycastHit));
    KELTO_METHOD_DECL(static Kelto::Array<RaycastHit2D>*, INTERNAL_CALL_RaycastAll,
                      (Vector2& origin, Vector2& direction, float distance, int32_t layerMask, float minDepth,
                       float maxDepth));
    KELTO_METHOD_DECL(static Collider2D*, INTERNAL_CALL_OverlapPoint,
                      (Vector2& point, int32_t layerMask, float minDepth, float maxDepth));
    KELTO_METHOD_DECL(static Kelto::Array<Collider2D*>*, INTERNAL_CALL_OverlapPointAll,
                      (Vector2& point, int32_t layerMask, float minDepth, float maxDepth));
};
}  // namespace LudraEngine
