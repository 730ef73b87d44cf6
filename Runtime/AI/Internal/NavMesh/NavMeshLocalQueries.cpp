// The local queries of dtNavMeshQuery: they look at the neighbourhood of a
// point on the small node pool (64 nodes, first-in first-out queues of at
// most 48) and keep no state between calls.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"

namespace
{
const int kMaxQueue = 48;
// Row length of the neighbour table filled by getPolyGeometry: the entries for edge j start at j *
// 4, and a 0 ends a row early.
const int kNeighboursPerEdge = 4;
// Steps of a ray's walk taken before the walk is bounded by the mesh's
// polygon count, which takes a pass over the tiles to find.
const int kUncountedRaySteps = 64;

int64_t CountPolygons(const dtNavMesh& mesh)
{
    int64_t count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
    {
        // A tile slot without a header holds no polygons and adds nothing.
        if (const dtMeshHeader* header = mesh.getTile(i)->header)
            count += header->polyCount;
    }
    return count;
}

// A first-in first-out ring of nodes: its bound is on how many it holds at
// once, so a search may pass through more polygons than the ring has slots.
struct NodeQueue
{
    dtNode* items[kMaxQueue];
    int head = 0;
    int count = 0;
    bool empty() const { return count == 0; }
    bool full() const { return count == kMaxQueue; }
    // There is no check here, so callers must test full() first. With head 46 and count 3 the node
    // goes to slot 49 % 48 = 1.
    void push(dtNode* node)
    {
        items[(head + count) % kMaxQueue] = node;
        ++count;
    }
    // Must not be called on an empty ring, since count would drop below 0.
    dtNode* pop()
    {
        dtNode* node = items[head];
        head = (head + 1) % kMaxQueue;
        --count;
        return node;
    }
};

// A stretch of a polygon edge in units of 1/255 of its length, with the polygon behind it, or ref
// 0 for an end marker. The bounds are signed 16-bit because the markers reach from -1 to 256.
struct SegInterval
{
    dtPolyRef ref;
    int16_t tmin, tmax;
};

// Keeps the list sorted along the edge by inserting before the first interval that starts at or
// after tmax. With 0-100 and 150-255 stored, 100-150 lands between them. When the array is full
// the new interval is dropped.
void InsertInterval(SegInterval* ints, int& nints, int maxInts, int16_t tmin, int16_t tmax, dtPolyRef ref)
{
    if (nints + 1 > maxInts)
        return;
    int idx = 0;
    while (idx < nints && tmax > ints[idx].tmin)
        idx++;
    if (nints - idx > 0)
        std::memmove(ints + idx + 1, ints + idx, sizeof(SegInterval) * size_t(nints - idx));
    ints[idx].ref = ref;
    ints[idx].tmin = tmin;
    ints[idx].tmax = tmax;
    nints++;
}
} // namespace

// Searches breadth-first from startRef for the polygon that holds endPos. If none is reached, the
// result is the nearest point, in the ground plane, on the edges where the search could not go on.
// visited receives the polygons from the start to the one the result lies in.
dtStatus dtNavMeshQuery::moveAlongSurface(dtPolyRef startRef, const float* startPos, const float* endPos,
                                          const dtQueryFilter* filter, float* resultPos, dtPolyRef* visited,
                                          int* visitedCount, int maxVisitedSize) const
{
    *visitedCount = 0;
    if (startRef == 0 || !m_nav->isValidPolyRef(startRef))
        return DT_FAILURE | DT_INVALID_PARAM;
    // A start polygon refused by the filter is a plain failure, without the invalid-parameter bit.
    if (!filter->passFilter(m_nav->getPolyFlags(startRef)))
        return DT_FAILURE;
    dtStatus status = DT_SUCCESS;
    // Nodes left by an earlier local query would still carry their closed flags and block this
    // search.
    m_tinyNodePool->clear();
    dtNode* start = m_tinyNodePool->getNode(startRef);
    // Index 0 means no parent; the walk back from the best node ends here.
    start->pidx = 0;
    start->cost = 0;
    start->total = 0;
    start->id = startRef;
    start->flags = DT_NODE_CLOSED;
    NodeQueue queue;
    queue.push(start);

    float bestPos[3];
    dtVcopy(bestPos, startPos);
    float bestDist = FLT_MAX;
    dtNode* bestNode = nullptr;
    float searchPos[3];
    dtVlerp(searchPos, startPos, endPos, 0.5f);
    // The search circle is centred midway and just reaches both ends: a move from x = 0 to x = 4
    // gives centre 2 and radius 2.001. The margin keeps edges that pass exactly through an end,
    // and leaves a move of no length with a usable circle.
    const float radius = dtVdist(startPos, endPos) / 2.0f + 0.001f;
    const float searchRadSqr = radius * radius;

    float verts[DT_VERTS_PER_POLYGON * 3];
    dtPolyRef neis[DT_VERTS_PER_POLYGON * kNeighboursPerEdge];
    while (!queue.empty())
    {
        dtNode* cur = queue.pop();
        const int nv = m_nav->getPolyGeometry(cur->id, verts, neis, kNeighboursPerEdge);
        // dtPointInPolygon answers true for zero vertices, so a polygon without geometry must be
        // skipped before it is asked.
        if (nv == 0)
            continue;
        if (dtPointInPolygon(endPos, verts, nv))
        {
            bestNode = cur;
            // The target is copied as it is, height included; it is not projected onto the
            // polygon.
            dtVcopy(bestPos, endPos);
            break;
        }
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            // Counts the neighbours across this edge that the search may still enter. It stays 0
            // for walls, and for edges whose neighbours are refused by the filter, too far away,
            // already closed or without a node in the full pool.
            int counted = 0;
            for (int k = 0; k < kNeighboursPerEdge; ++k)
            {
                const dtPolyRef ref = neis[j * kNeighboursPerEdge + k];
                if (ref == 0)
                    break;
                dtNode* node = m_tinyNodePool->getNode(ref);
                if (node == nullptr || (node->flags & DT_NODE_CLOSED))
                    continue;
                if (!filter->passFilter(m_nav->getPolyFlags(ref)))
                    continue;
                float t;
                if (dtDistancePtSegSqr2D(searchPos, vj, vi, t) > searchRadSqr)
                    continue;
                counted++;
                // With the ring full the neighbour stays open, so another edge can still bring it
                // in later. It has been counted, so this edge is not treated as a wall.
                if (!queue.full())
                {
                    node->pidx = m_tinyNodePool->getNodeIdx(cur);
                    // Closing at push time, not at pop time, keeps a polygon from being queued
                    // twice.
                    node->flags = node->flags | DT_NODE_CLOSED;
                    queue.push(node);
                }
            }
            if (counted == 0)
            {
                float t;
                // Distance is compared on the ground, but the point interpolated with t takes its
                // height from the edge. On a tie the edge found first wins.
                const float d = dtDistancePtSegSqr2D(endPos, vj, vi, t);
                if (d < bestDist)
                {
                    dtVlerp(bestPos, vj, vi, t);
                    bestDist = d;
                    bestNode = cur;
                }
            }
        }
    }

    int n = 0;
    // bestNode is null when not even the start polygon had geometry; the result is then startPos
    // with nothing visited.
    if (bestNode != nullptr)
    {
        dtNode* prev = nullptr;
        dtNode* node = bestNode;
        // Parent links lead from the best node back to the start, so they are reversed in place
        // first: C to B to A becomes A to B to C. prev ends on the start node, where the output
        // loop begins.
        do
        {
            dtNode* next = m_tinyNodePool->getNodeAtIdx(node->pidx);
            node->pidx = m_tinyNodePool->getNodeIdx(prev);
            prev = node;
            node = next;
        } while (node != nullptr);
        for (node = prev; node != nullptr; node = m_tinyNodePool->getNodeAtIdx(node->pidx))
        {
            // A short buffer keeps the polygons nearest the start; resultPos is still the full
            // answer.
            if (n >= maxVisitedSize)
            {
                status |= DT_BUFFER_TOO_SMALL;
                break;
            }
            visited[n++] = node->id;
        }
    }
    dtVcopy(resultPos, bestPos);
    *visitedCount = n;
    return status;
}

// Walks from polygon to polygon through the edge by which the ray leaves each one, until it ends
// inside a polygon, meets an edge it may not pass, or cannot go on. hit->t is the fraction of the
// ray covered, hitPoly is 0 at a plain wall, and pathCount may be null.
dtStatus dtNavMeshQuery::raycast(dtPolyRef startRef, const float* startPos, const float* endPos,
                                 const dtQueryFilter* filter, dtRaycastHit* hit, dtPolyRef* path, int* pathCount,
                                 int maxPath) const
{
    // Clearing first means that hitNormal stays zero unless the ray stops at an edge that has a
    // length on the ground.
    std::memset(hit, 0, sizeof(*hit));
    if (pathCount != nullptr)
        *pathCount = 0;
    if (startRef == 0 || !m_nav->isValidPolyRef(startRef))
        return DT_FAILURE | DT_INVALID_PARAM;
    dtStatus status = DT_SUCCESS;
    dtPolyRef cur = startRef;
    dtPolyRef prev = startRef;
    float cost = 0.0f;
    float prevT = 0.0f;
    int n = 0;
    float verts[DT_VERTS_PER_POLYGON * 3];
    // A ray crosses each polygon of a sound mesh once at most; stored links
    // that lead it back to one would walk forever, so a walk longer than the
    // mesh's polygon count stops where it is and fails: the mesh is damaged.
    int64_t steps = 0, polygons = -1;
    for (;;)
    {
        if (++steps > kUncountedRaySteps)
        {
            // The count is taken once, at step 65. A mesh of 100 polygons then stops the walk at
            // step 101, one of 30 at step 65.
            if (polygons < 0)
                polygons = CountPolygons(*m_nav);
            if (steps > polygons)
            {
                hit->t = prevT;
                hit->lastPoly = prev;
                hit->hitPoly = cur;
                status = DT_FAILURE | DT_INVALID_PARAM;
                break;
            }
        }
        const int nv = m_nav->getPolyGeometry(cur, verts, nullptr, 0);
        float tmin = 0, tmax = 0;
        int segMin = -1, segMax = -1;
        const bool crossed = nv > 0 && dtIntersectSegmentPoly2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax);
        if (nv == 0 || (!crossed && segMax != -1))
        {
            hit->t = prevT;
            hit->lastPoly = prev;
            hit->hitPoly = cur;
            break;
        }
        // prevT only moves forward, so a crossing that gains nothing, such as one through a shared
        // corner, adds no cost. Costs are summed per fraction of the ray here and scaled to its
        // length at the end.
        if (tmax > prevT)
        {
            cost += (tmax - prevT) * filter->getAreaCost(m_nav->getPolyArea(cur));
            prevT = tmax;
        }
        // A full path buffer does not stop the ray: the hit is still found, and the status reports
        // that path is cut short. With maxPath 0 path is never written.
        if (n < maxPath)
            path[n++] = cur;
        else
            status |= DT_BUFFER_TOO_SMALL;
        // No edge limits the ray before t = 1, so it ends in this polygon.
        if (segMax == -1)
        {
            hit->t = 1.0f;
            hit->lastPoly = cur;
            hit->hitPoly = cur;
            break;
        }
        const float* left = &verts[segMax * 3];
        // The modulo closes the polygon: its last edge ends at vertex 0.
        const float* right = &verts[((segMax + 1) % nv) * 3];
        dtPolyRef next = 0;
        for (int k = m_nav->getFirstLink(cur); k != -1; k = m_nav->getLink(k).next)
        {
            const dtLink& link = m_nav->getLink(k);
            if (link.edge != segMax || link.ref == 0 ||
                dtNavMesh::decodePolyIdType(link.ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
                continue;
            // A link without a side, or one that spans 0 to 255, covers the whole edge and needs
            // no position test.
            if (link.side == DT_NULL_LINK_SIDE || (link.bmin == 0 && link.bmax == 255))
            {
                next = link.ref;
                break;
            }
            // Neighbours on sides 0 and 4 share an edge that runs along z, those on sides 2 and 6
            // one along x; the position is compared on that axis.
            const int axis = (link.side == 0 || link.side == 4) ? 2 : ((link.side == 2 || link.side == 6) ? 0 : -1);
            if (axis == -1)
                continue;
            const float s = 1.0f / 255.0f;
            // bmin and bmax are 1/255 steps along the edge. On an edge from z = 10 to z = 20, 51
            // and 153 give 12 and 16, so a ray crossing at z = 14 takes this link.
            float lmin = left[axis] + (right[axis] - left[axis]) * (float(link.bmin) * s);
            float lmax = left[axis] + (right[axis] - left[axis]) * (float(link.bmax) * s);
            // The edge may run towards smaller coordinates, which turns the range round.
            if (lmin > lmax)
                std::swap(lmin, lmax);
            const float x = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (x >= lmin && x <= lmax)
            {
                next = link.ref;
                break;
            }
        }
        // The test for 0 comes first so that the filter is asked about real polygons only. hitPoly
        // then tells the cases apart: 0 for no neighbour, otherwise the polygon refused.
        if (next == 0 || !filter->passFilter(m_nav->getPolyFlags(next)))
        {
            const float dx = right[0] - left[0];
            const float dz = right[2] - left[2];
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length > 0.0f)
            {
                // Stores the x and z parts of the unit normal, which points into the polygon: the
                // edge from (0, 0) to (0, 1) of a square lying at x >= 0 gives (1, 0).
                hit->hitNormal[0] = dz / length;
                hit->hitNormal[1] = -dx / length;
            }
            hit->t = tmax;
            hit->lastPoly = cur;
            hit->hitPoly = next;
            break;
        }
        prev = cur;
        cur = next;
    }
    // For a ray of length 10, half in an area of cost 1 and half in one of cost 3, the sum is 2
    // and the path cost 20.
    hit->pathCost = cost * dtVdist(startPos, endPos);
    if (pathCount != nullptr)
        *pathCount = n;
    return status;
}

// Spreads out from startRef over links whose shared edge comes within radius of centrePos, and
// leaves out polygons that overlap one already gathered when seen from above. resultParent, which
// may be null, receives the polygon each result was reached from.
dtStatus dtNavMeshQuery::findLocalNeighbourhood(dtPolyRef startRef, const float* centrePos, float radius,
                                                const dtQueryFilter* filter, dtPolyRef* resultRef,
                                                dtPolyRef* resultParent, int* resultCount, int maxResult) const
{
    *resultCount = 0;
    if (startRef == 0 || !m_nav->isValidPolyRef(startRef))
        return DT_FAILURE | DT_INVALID_PARAM;
    m_tinyNodePool->clear();
    dtNode* start = m_tinyNodePool->getNode(startRef);
    start->pidx = 0;
    start->id = startRef;
    start->flags = DT_NODE_CLOSED;
    NodeQueue queue;
    queue.push(start);

    dtStatus status = DT_SUCCESS;
    int n = 0;
    // The start polygon comes first, with parent 0, and is not tested against the radius.
    if (maxResult >= 1)
    {
        resultRef[n] = startRef;
        if (resultParent != nullptr)
            resultParent[n] = 0;
        n++;
    }
    else
        status |= DT_BUFFER_TOO_SMALL;

    const float radiusSqr = radius * radius;
    float pa[DT_VERTS_PER_POLYGON * 3];
    float pb[DT_VERTS_PER_POLYGON * 3];
    while (!queue.empty())
    {
        dtNode* cur = queue.pop();
        const dtPolyRef curRef = cur->id;
        for (int k = m_nav->getFirstLink(curRef); k != -1; k = m_nav->getLink(k).next)
        {
            const dtPolyRef neighbour = m_nav->getLink(k).ref;
            // Off-mesh connections are not surface next to this polygon, so the spread does not
            // follow them.
            if (neighbour == 0 || dtNavMesh::decodePolyIdType(neighbour) == DT_POLYTYPE_OFFMESH_CONNECTION)
                continue;
            dtNode* node = m_tinyNodePool->getNode(neighbour);
            if (node == nullptr || (node->flags & DT_NODE_CLOSED))
                continue;
            if (!filter->passFilter(m_nav->getPolyFlags(neighbour)))
                continue;
            float left[3], right[3];
            if (dtStatusFailed(getPortalPoints(curRef, neighbour, left, right)))
                continue;
            float t;
            if (dtDistancePtSegSqr2D(centrePos, left, right, t) > radiusSqr)
                continue;
            // Closed before the overlap test, so a polygon rejected for overlapping is not tried
            // again from another side.
            node->flags = node->flags | DT_NODE_CLOSED;
            node->pidx = m_tinyNodePool->getNodeIdx(cur);

            const int npa = m_nav->getPolyGeometry(neighbour, pa, nullptr, 0);
            bool overlap = false;
            for (int j = 0; j < n && !overlap; ++j)
            {
                const dtPolyRef pastRef = resultRef[j];
                bool connected = false;
                // Past results linked to the current polygon are taken as its proper neighbours
                // and skip the overlap test. The current polygon itself is tested, and passes
                // because sharing just an edge is not an overlap for dtOverlapPolyPoly2D.
                for (int m = m_nav->getFirstLink(curRef); m != -1; m = m_nav->getLink(m).next)
                {
                    if (m_nav->getLink(m).ref == pastRef)
                    {
                        connected = true;
                        break;
                    }
                }
                if (connected)
                    continue;
                const int npb = m_nav->getPolyGeometry(pastRef, pb, nullptr, 0);
                overlap = npb > 0 && dtOverlapPolyPoly2D(pa, npa, pb, npb);
            }
            if (overlap)
                continue;
            // With the buffer full the search goes on and the status reports it, but polygons left
            // out here take no part in later overlap tests.
            if (n < maxResult)
            {
                resultRef[n] = neighbour;
                if (resultParent != nullptr)
                    resultParent[n] = curRef;
                n++;
            }
            else
                status |= DT_BUFFER_TOO_SMALL;
            // The polygon is already in the result; a full ring means only that the search does
            // not spread on from it.
            if (!queue.full())
                queue.push(node);
        }
    }
    *resultCount = n;
    return status;
}

// Writes the edges of one polygon as segments of six floats, start then end. A null segmentRefs
// asks for walls alone; otherwise portals are written too, with the polygon behind them, and walls
// get ref 0.
dtStatus dtNavMeshQuery::getPolyWallSegments(dtPolyRef ref, const dtQueryFilter* filter, float* segmentVerts,
                                             dtPolyRef* segmentRefs, int* segmentCount, int maxSegments) const
{
    *segmentCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtNavMesh::decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION ||
        dtStatusFailed(m_nav->getTileAndPolyByRef(ref, &tile, &poly)) || tile == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtStatus status = DT_SUCCESS;
    int n = 0;
    const bool storePortals = segmentRefs != nullptr;
    // t0 and t1 are fractions of the edge from a to b. Once the buffer is full, further segments
    // are dropped and the status says so.
    auto emit = [&](const float* a, const float* b, float t0, float t1, dtPolyRef segRef) {
        if (n >= maxSegments)
        {
            status |= DT_BUFFER_TOO_SMALL;
            return;
        }
        float* seg = &segmentVerts[n * 6];
        dtVlerp(seg, a, b, t0);
        dtVlerp(seg + 3, a, b, t1);
        if (storePortals)
            segmentRefs[n] = segRef;
        n++;
    };
    // The base has polygon index 0, so combining it with an index by OR gives the full reference
    // of a polygon in this tile.
    const dtPolyRef base = m_nav->getPolyRefBase(tile);
    const int kMaxInterval = 16;
    SegInterval ints[kMaxInterval];
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        const uint16_t code = poly->neis[j];
        // An edge on the tile border can face several polygons, each covering part of it. Their
        // links are gathered as sorted intervals, and whatever stays uncovered is wall. Links
        // refused by the filter are not inserted, so their stretch becomes wall as well.
        if (code & DT_EXT_LINK)
        {
            int nints = 0;
            for (int k = m_nav->getFirstLink(ref); k != -1; k = m_nav->getLink(k).next)
            {
                const dtLink& link = m_nav->getLink(k);
                if (link.edge != j || link.ref == 0 || !filter->passFilter(m_nav->getPolyFlags(link.ref)))
                    continue;
                InsertInterval(ints, nints, kMaxInterval, link.bmin, link.bmax, link.ref);
            }
            // The two markers stand just outside the edge, so that gaps at either end show up
            // between neighbours in the list like those in the middle.
            InsertInterval(ints, nints, kMaxInterval, -1, 0, 0);
            InsertInterval(ints, nints, kMaxInterval, 255, 256, 0);
            // Each step looks at an interval and the gap before it, hence the start at 1. A single
            // link over 51 to 153 gives walls from 0 to 0.2 and from 0.6 to 1, with the portal
            // between. A link over 0 to 255 leaves no gap, and no link at all makes the whole edge
            // wall.
            for (int k = 1; k < nints; ++k)
            {
                if (storePortals && ints[k].ref != 0)
                    emit(vj, vi, float(ints[k].tmin) / 255.0f, float(ints[k].tmax) / 255.0f, ints[k].ref);
                const int16_t imin = ints[k - 1].tmax;
                const int16_t imax = ints[k].tmin;
                if (imin != imax)
                    emit(vj, vi, float(imin) / 255.0f, float(imax) / 255.0f, 0);
            }
            continue;
        }
        if (code == 0)
        {
            emit(vj, vi, 0.0f, 1.0f, 0);
            continue;
        }
        // Inside a tile the code is the neighbour's index plus one, which leaves 0 free for no
        // neighbour: code 5 is polygon 4.
        const dtPolyRef neighbour = base | dtPolyRef(code - 1);
        if (storePortals)
            emit(vj, vi, 0.0f, 1.0f, neighbour);
        else if (!filter->passFilter(m_nav->getPolyFlags(neighbour)))
            emit(vj, vi, 0.0f, 1.0f, 0);
    }
    *segmentCount = n;
    return status;
}
