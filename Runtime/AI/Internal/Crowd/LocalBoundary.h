// The nearest wall segments around an agent (at most 8, nearest first),
// collected from the polygons around it.
#pragma once

#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"

class dtLocalBoundary
{
public:
    static constexpr int kMaxLocalSegs = 8;
    static constexpr int kMaxLocalPolys = 16;

    dtLocalBoundary();
    void reset();
    void addSegment(float dist, const float* segment);
    void update(dtPolyRef ref, const float* pos, float collisionQueryRange, const dtNavMeshQuery* navquery,
                const dtQueryFilter* filter);

    const float* getCenter() const { return m_center; }
    int getSegmentCount() const { return m_nsegs; }
    const float* getSegment(int i) const { return m_segs[i].s; }
    float getSegmentDistance(int i) const { return m_segs[i].d; }

private:
    struct Segment
    {
        float s[6];
        float d;
    };
    float m_center[3];
    Segment m_segs[kMaxLocalSegs];
    int m_nsegs;
};
