/*
 * Reduces rays to axis-aligned boxes, one around a whole batch or one per ray, so a reported
 * overlap does not prove that the ray itself meets the box.
 */
#include "Runtime/Interfaces/IRaycast.h"

#include <cmath>

MinMaxAABB IRaycast::ComputeBatchAABB(const dynamic_array<BatchedRaycast>& batch)
{
    MinMaxAABB bounds;
    for (const BatchedRaycast& ray : batch)
    {
        bounds.Encapsulate(ray.start);
        bounds.Encapsulate(ray.end);
    }
    return bounds;
}

bool IRaycast::IntersectAny(const BatchedRaycast& ray, const AABB* boxes, int count)
{
    AABB rayBox;
    for (int i = 0; i < 3; ++i)
    {
        // Keeps its sign so the centre falls midway on descending axes too: start 4, end 0 gives
        // half -2, centre 2, extent 2.
        const float half = (ray.end[i] - ray.start[i]) / 2.0f;
        rayBox.m_Center[i] = ray.start[i] + half;
        rayBox.m_Extent[i] = std::fabs(half);
    }
    for (int b = 0; b < count; ++b)
    {
        bool overlaps = true;
        // One separated axis rules the box out and ends this loop early.
        for (int i = 0; i < 3 && overlaps; ++i)
        {
            // Boundaries count as touching.
            const float distance = std::fabs(rayBox.m_Center[i] - boxes[b].m_Center[i]);
            overlaps = distance <= rayBox.m_Extent[i] + boxes[b].m_Extent[i];
        }
        if (overlaps)
            return true;
    }
    return false;
}
