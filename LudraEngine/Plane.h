// The script-facing plane in normal-distance form: the points p with
// Dot(normal, p) + distance = 0.
#pragma once

#include "LudraEngine/Ray.h"

namespace LudraEngine
{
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
