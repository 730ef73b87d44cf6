// Internal calls of LudraEngine.Bounds: the engine's box functions on the
// script values read in place (Bounds is the engine's AABB, Ray its Ray).
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

namespace
{
// Answers script queries about a box by passing the caller's values straight to the engine's
// geometry functions, with no state kept between calls. The wrappers mainly adapt argument order
// and the way results are returned, and each Register function binds one of them to its script
// name.
bool Bounds_CUSTOM_INTERNAL_CALL_Internal_Contains(const AABB& box, const Vector3f& point)
{
    return box.IsInside(point);
}

// The script side gives the box first, while CalculateSqrDistance takes the point first. The
// result is a squared distance: a point 3 units away gives 9.
float Bounds_CUSTOM_INTERNAL_CALL_Internal_SqrDistance(const AABB& box, const Vector3f& point)
{
    return CalculateSqrDistance(point, box);
}

// The return value tells whether the ray hits, and the distance goes out through the caller's
// reference.
bool Bounds_CUSTOM_INTERNAL_CALL_Internal_IntersectRay(const Ray& ray, const AABB& box, float& distance)
{
    return IntersectRayAABB(ray, box, &distance);
}

Vector3f Bounds_CUSTOM_INTERNAL_CALL_Internal_GetClosestPoint(const AABB& box, const Vector3f& point)
{
    Vector3f closest;
    // CalculateClosestPoint also reports a squared distance; it needs somewhere to go, but only
    // the point is returned.
    float sqrDistance = 0.0f;
    CalculateClosestPoint(point, box, closest, sqrDistance);
    return closest;
}
}  // namespace

void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_Contains()
{
    Kelto::AddInternalCall("LudraEngine.Bounds::INTERNAL_CALL_Internal_Contains",
                           reinterpret_cast<const void*>(&Bounds_CUSTOM_INTERNAL_CALL_Internal_Contains));
}
void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_SqrDistance()
{
    Kelto::AddInternalCall("LudraEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance",
                           reinterpret_cast<const void*>(&Bounds_CUSTOM_INTERNAL_CALL_Internal_SqrDistance));
}
void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_IntersectRay()
{
    Kelto::AddInternalCall("LudraEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay",
                           reinterpret_cast<const void*>(&Bounds_CUSTOM_INTERNAL_CALL_Internal_IntersectRay));
}
void Register_LudraEngine_Bounds_INTERNAL_CALL_Internal_GetClosestPoint()
{
    Kelto::AddInternalCall("LudraEngine.Bounds::INTERNAL_CALL_Internal_GetClosestPoint",
                           reinterpret_cast<const void*>(&Bounds_CUSTOM_INTERNAL_CALL_Internal_GetClosestPoint));
}
