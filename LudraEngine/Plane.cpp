/*
 * Builds planes from a normal and a point, a normal and a distance, or three points, and
 * intersects rays with them.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Plane.h"

#include "LudraEngine/Mathf.h"

namespace LudraEngine
{
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : m_Normal(Vector3::Normalize(inNormal)), m_Distance(-Vector3::Dot(inNormal, inPoint))
{
}
Plane::Plane(Vector3 inNormal, float d) : m_Normal(Vector3::Normalize(inNormal)), m_Distance(d) {}
Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : m_Normal(Vector3::Normalize(Vector3::Cross(b - a, c - a)))
{
    m_Distance = -Vector3::Dot(m_Normal, a);
}
bool Plane::Raycast(Ray ray, float& enter) const
{
    float vdot = Vector3::Dot(ray.get_direction(), m_Normal);
    float ndot = -Vector3::Dot(ray.get_origin(), m_Normal) - m_Distance;
    if (Mathf::Approximately(vdot, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    // For normal (0,1,0), distance 0 and a ray from (0,2,0) along (0,-1,0), ndot is -2 and vdot is
    // -1, so enter is 2 and the ray hits.
    enter = ndot / vdot;
    return enter > 0.0f;
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Plane)
