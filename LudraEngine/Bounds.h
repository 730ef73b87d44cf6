// The script-facing axis-aligned box: the engine's AABB (centre and
// half-size).
#pragma once

#include "LudraEngine/Ray.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
// Stores a centre and half-size, not two corners, so moving the box touches one vector. The
// extents are meant to be non-negative, but no setter enforces it.
struct Bounds
{
    // Both members are vectors of floats, with nothing that refers to a script object, as
    // PointerFree declares.
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // Must stay first, with the extents right behind it: the engine layout and ToString() both
    // depend on that order.
    KELTO_MEMBER(Vector3, m_Center, .Flags(Kelto::kFieldPrivate));
    // Half the size on each axis, measured from the centre to a face.
    KELTO_MEMBER(Vector3, m_Extents, .Flags(Kelto::kFieldPrivate));

    Bounds() = default;
    // Expects the full size, not the extents.
    Bounds(Vector3 center, Vector3 size);

    // Centre and extents are the stored fields; size, min and max are calculated from them.
    // Setting the centre moves the whole box, while setting min or max moves one corner and leaves
    // the other.
    KELTO_PROPERTY_DECL(Vector3, center, const { return m_Center; }, { m_Center = value; })
    KELTO_PROPERTY_DECL(Vector3, extents, const { return m_Extents; }, { m_Extents = value; })
    KELTO_PROPERTY_DECL(Vector3, size, const;, ;)
    KELTO_PROPERTY_DECL(Vector3, min, const;, ;)
    KELTO_PROPERTY_DECL(Vector3, max, const;, ;)
    KELTO_METHOD_DECL(void, SetMinMax, (Vector3 min, Vector3 max));
    KELTO_OVERLOAD_DECL(void, Encapsulate, (Vector3 point));
    // Takes its argument by value, so a box may be passed to itself.
    KELTO_OVERLOAD_DECL(void, Encapsulate, (Bounds bounds));
    KELTO_OVERLOAD_DECL(void, Expand, (float amount));
    // Grows each axis by its own amount, half of it on either side.
    KELTO_OVERLOAD_DECL(void, Expand, (Vector3 amount));
    // Touching boxes intersect.
    KELTO_METHOD_DECL(bool, Intersects, (Bounds bounds)) const;

    // Through the engine's box functions.
    KELTO_METHOD_DECL(bool, Contains, (Vector3 point)) const;
    // The distance is squared, so compare it with a squared radius: 9 for a radius of 3.
    KELTO_METHOD_DECL(float, SqrDistance, (Vector3 point)) const;
    KELTO_OVERLOAD_DECL(bool, IntersectRay, (Ray ray)) const;
    // The entry distance, negative from inside.
    KELTO_OVERLOAD_DECL(bool, IntersectRay, (Ray ray, float& distance)) const;
    KELTO_METHOD_DECL(Vector3, ClosestPoint, (Vector3 point)) const;

    KELTO_METHOD_DECL(static bool, op_Equality, (Bounds lhs, Bounds rhs));
    KELTO_METHOD_DECL(static bool, op_Inequality, (Bounds lhs, Bounds rhs));
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    // Built to go with Equals; it combines the hashes of both vectors.
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;
    KELTO_OVERLOAD_DECL(System::String*, ToString, ()) const;
    // The format is one for a Vector3 and applies to centre and extents alike.
    KELTO_OVERLOAD_DECL(System::String*, ToString, (System::String* format)) const;

    // The steps between the public queries and the engine. These two take copies, while the next
    // two take references and rely on their callers to provide copies.
    KELTO_METHOD_DECL(static bool, Internal_Contains, (Bounds m, Vector3 point));
    KELTO_METHOD_DECL(static float, Internal_SqrDistance, (Bounds m, Vector3 point));
    KELTO_METHOD_DECL(static bool, Internal_IntersectRay, (Ray& ray, Bounds& bounds, float& distance));
    KELTO_METHOD_DECL(static Vector3, Internal_GetClosestPoint, (Bounds& bounds, Vector3& point));
    KELTO_METHOD_DECL(static bool, INTERNAL_CALL_Internal_Contains, (Bounds& m, Vector3& point));
    KELTO_METHOD_DECL(static float, INTERNAL_CALL_Internal_SqrDistance, (Bounds& m, Vector3& point));
    KELTO_METHOD_DECL(static bool, INTERNAL_CALL_Internal_IntersectRay, (Ray& ray, Bounds& bounds, float& distance));
    KELTO_METHOD_DECL(static Vector3, INTERNAL_CALL_Internal_GetClosestPoint, (Bounds& bounds, Vector3& point));
};

}  // namespace LudraEngine
