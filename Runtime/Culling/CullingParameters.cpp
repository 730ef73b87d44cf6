/*
 * Stores a view's culling planes, then rebuilds the rearranged copy and its count from the stored
 * ones.
 */
#include "Runtime/Culling/CullingParameters.h"

#include "Runtime/Geometry/Intersection.h"

void CullingParameters::SetCullingPlanes(const Plane* planes, int count)
{
    // Twelve planes are cut to the first ten, and -1 becomes 0.
    count = count < 0 ? 0 : (count > kMaxCullingPlanes ? kMaxCullingPlanes : count);
    for (int i = 0; i < count; ++i)
        cullingPlanes[i] = planes[i];
    cullingPlaneCount = count;
    optimizedPlaneCount = PrepareOptimizedPlanes(cullingPlanes, count, optimizedCullingPlanes);
}
