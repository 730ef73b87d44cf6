/*
 * Collects the wall edges near a position from the navmesh query and keeps the closest in a small
 * array sorted by distance. The distances are squared throughout, because update stores what the
 * distance helper returns without taking a root. An update replaces the earlier contents, and a
 * zero polygon reference leaves the boundary empty.
 */
#include "Runtime/AI/Internal/Crowd/LocalBoundary.h"

#include <cfloat>
#include <cstring>

#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"

dtLocalBoundary::dtLocalBoundary() : m_center(), m_segs(), m_nsegs(0)
{
    reset();
}

void dtLocalBoundary::reset()
{
    dtVset(m_center, FLT_MAX, FLT_MAX, FLT_MAX);
    m_nsegs = 0;
}

void dtLocalBoundary::addSegment(float dist, const float* segment)
{
    Segment* seg = nullptr;
    if (m_nsegs == 0)
        seg = &m_segs[0];
    else if (dist >= m_segs[m_nsegs - 1].d)
    {
        if (m_nsegs >= kMaxLocalSegs)
            return;
        seg = &m_segs[m_nsegs];
    }
    else
    {
        int i = 0;
        while (i < m_nsegs && dist > m_segs[i].d)
            ++i;
        // When the array is full its last entry is given up: with 8 stored and i = 3, tail is 4,
        // so entries 3 to 6 move to 4 to 7 over the old farthest one.
        const int tail = m_nsegs - i - (m_nsegs >= kMaxLocalSegs ? 1 : 0);
        if (tail > 0)
            std::memmove(&m_segs[i + 1], &m_segs[i], sizeof(Segment) * size_t(tail));
        seg = &m_segs[i];
    }
    seg->d = dist;
    std::memcpy(seg->s, segment, sizeof(float) * 6);
    if (m_nsegs < kMaxLocalSegs)
        m_nsegs++;
}

void dtLocalBoundary::update(dtPolyRef ref, const float* pos, float collisionQueryRange,
                             const dtNavMeshQuery* navquery, const dtQueryFilter* filter)
{
    if (ref == 0)
    {
        reset();
        return;
    }
    dtVcopy(m_center, pos);
    dtPolyRef polys[kMaxLocalPolys];
    int npolys = 0;
    navquery->findLocalNeighbourhood(ref, pos, collisionQueryRange, filter, polys, nullptr, &npolys, kMaxLocalPolys);
    m_nsegs = 0;
    const int kMaxSegsPerPoly = 18;
    float segs[kMaxSegsPerPoly * 6];
    dtPolyRef refs[kMaxSegsPerPoly];
    const dtNavMesh* mesh = navquery->getAttachedNavMesh();
    const float rangeSqr = collisionQueryRange * collisionQueryRange;
    for (int j = 0; j < npolys; ++j)
    {
        int nsegs = 0;
        navquery->getPolyWallSegments(polys[j], filter, segs, refs, &nsegs, kMaxSegsPerPoly);
        for (int k = 0; k < nsegs; ++k)
        {
            // An edge with a neighbour that the filter lets through is an opening, not a wall.
            if (refs[k] != 0 && filter->passFilter(mesh->getPolyFlags(refs[k])))
                continue;
            const float* s = &segs[k * 6];
            float t;
            const float d = dtDistancePtSegSqr2D(pos, s, s + 3, t);
            if (d <= rangeSqr)
                addSegment(d, s);
        }
    }
}
