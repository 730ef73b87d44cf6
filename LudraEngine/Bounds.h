// Script-facing geometry: an axis-aligned box (the engine's AABB: centre and
// half-size), a ray with a normalised direction, and a plane in
// normal-distance form.
#pragma once

#include "LudraEngine/Vector3.h"

namespace LudraEngine
{
struct Ray
{
    KELTO_VALUETYPE(Ray)
public:
    Vector3 m_Origin;
    Vector3 m_Direction;

    Ray() = default;
    // The direction is normalised (to zero when shorter than 1e-05).
    Ray(Vector3 origin, Vector3 direction);
    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const;
    System::String* ToString() const;
};

struct Bounds
{
    KELTO_VALUETYPE(Bounds)
public:
    Vector3 m_Center;
    Vector3 m_Extents;

    Bounds() = default;
    Bounds(Vector3 center, Vector3 size);

    Vector3 get_center() const { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 get_extents() const { return m_Extents; }
    void set_extents(Vector3 value) { m_Extents = value; }
    Vector3 get_size() const;
    void set_size(Vector3 value);
    Vector3 get_min() const;
    void set_min(Vector3 value);
    Vector3 get_max() const;
    void set_max(Vector3 value);
    void SetMinMax(Vector3 min, Vector3 max);
    void Encapsulate(Vector3 point);
    void Encapsulate(Bounds bounds);
    void Expand(float amount);
    void Expand(Vector3 amount);
    // Touching boxes intersect.
    bool Intersects(Bounds bounds) const;

    // Through the engine's box functions.
    bool Contains(Vector3 point) const;
    float SqrDistance(Vector3 point) const;
    bool IntersectRay(Ray ray) const;
    // The entry distance, negative from inside.
    bool IntersectRay(Ray ray, float& distance) const;
    Vector3 ClosestPoint(Vector3 point) const;

    static bool op_Equality(Bounds lhs, Bounds rhs);
    static bool op_Inequality(Bounds lhs, Bounds rhs);
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    System::String* ToString() const;
    System::String* ToString(System::String* format) const;

    static bool Internal_Contains(Bounds m, Vector3 point);
    static float Internal_SqrDistance(Bounds m, Vector3 point);
    static bool Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);
    static Vector3 Internal_GetClosestPoint(Bounds& bounds, Vector3& point);
    static bool INTERNAL_CALL_Internal_Contains(Bounds& m, Vector3& point);
    static float INTERNAL_CALL_Internal_SqrDistance(Bounds& m, Vector3& point);
    static bool INTERNAL_CALL_Internal_IntersectRay(Ray& ray, Bounds& bounds, float& distance);
    static Vector3 INTERNAL_CALL_Internal_GetClosestPoint(Bounds& bounds, Vector3& point);
};

struct Plane
{
    KELTO_VALUETYPE(Plane)
public:
    Vector3 m_Normal;
    float m_Distance;

    Plane() = default;
    // The distance uses the given normal, not the normalised one.
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    Plane(Vector3 a, Vector3 b, Vector3 c);
    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    // False with enter 0 for a parallel ray; the (negative) distance when it points away.
    bool Raycast(Ray ray, float& enter) const;
};
}  // namespace LudraEngine
