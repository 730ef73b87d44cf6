#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"
#include "Tests/Runtime/AI/NavigationTestSupport.h"

namespace
{
struct Search
{
    dtStatus status = 0;
    std::vector<dtPolyRef> path;
};

Search FindPath(dtNavMeshQuery& query, dtPolyRef start, dtPolyRef end, const float* a, const float* b,
                const dtQueryFilter& filter, int maxIter = 1000)
{
    Search s;
    s.status = query.initSlicedFindPath(start, end, a, b, &filter);
    if (dtStatusInProgress(s.status))
        s.status = query.updateSlicedFindPath(maxIter, nullptr);
    int count = 0;
    if (dtStatusFailed(query.finalizeSlicedFindPath(&count)))
        return s;
    s.path.resize(size_t(count));
    s.status = query.getPath(s.path.data(), &count, count);
    s.path.resize(size_t(count));
    return s;
}

struct Corners
{
    dtStatus status = 0;
    std::vector<float> points;
    std::vector<unsigned char> flags;
    int count = 0;
};

Corners Straight(const dtNavMeshQuery& query, const float* a, const float* b, const std::vector<dtPolyRef>& path)
{
    Corners c;
    c.points.resize(3 * 16);
    c.flags.resize(16);
    c.status = query.findStraightPath(a, b, path.data(), int(path.size()), c.points.data(), c.flags.data(), nullptr,
                                      &c.count, 16);
    c.points.resize(size_t(c.count) * 3);
    c.flags.resize(size_t(c.count));
    return c;
}

float Slope(float x, float)
{
    return 0.5f * x;
}

using QueryFixture = NavGridFixture;

// The boundary point of a ground polygon nearest pos measured the plain way:
// every edge's distance, the first smallest, pos itself when inside (an odd
// number of edges crossed by the ray towards +x).
void PlainBoundaryPoint(const dtNavMesh& mesh, dtPolyRef ref, const float* pos, float* out)
{
    float verts[DT_VERTS_PER_POLYGON * 3], d[DT_VERTS_PER_POLYGON], t[DT_VERTS_PER_POLYGON];
    const int n = mesh.getPolyGeometry(ref, verts, nullptr, 0);
    dtVcopy(out, pos);
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > pos[2]) != (vj[2] > pos[2])) &&
            (pos[0] < (vj[0] - vi[0]) * (pos[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        d[j] = dtDistancePtSegSqr2D(pos, vj, vi, t[j]);
    }
    if (inside)
        return;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (d[i] < d[best])
            best = i;
    dtVlerp(out, &verts[best * 3], &verts[((best + 1) % n) * 3], t[best]);
}

// Cells of 1 whose inner corners are pushed about, so no two quads are
// alike; heights on a slope.
dtTileSections SkewedGrid(const NavTestMesh& t, int x, int y)
{
    dtTileSections s = t.Grid(x, y, Slope);
    const int n = t.cells;
    for (int iz = 1; iz < n; ++iz)
        for (int ix = 1; ix < n; ++ix)
        {
            float* v = &s.verts[size_t(iz * (n + 1) + ix) * 3];
            v[0] += 0.1f * float((ix * 7 + iz * 3 + x) % 7 - 3);
            v[2] += 0.1f * float((ix * 5 + iz * 11 + y) % 7 - 3);
        }
    for (size_t i = 0; i < s.polys.size(); i += 4)
        s.polys[i].area = 1;
    dtBuildTileTree(s);
    return s;
}
// Runs a search from a to b in slices and checks after every slice that each
// node's total is its cost plus its polygon's estimate measured afresh. A
// connection added after the fifth slice changes the mesh under the search.
void ExpectEstimatesMeasuredAfresh(NavTestMesh& t, dtNavMeshQuery& query, const dtQueryFilter& filter,
                                   const float* a, const float* b, int slice)
{
    const float scale = 0.999f; // the search's heuristic scale
    const dtPolyRef start = t.PolyAt(a[0], a[2], 2.0f), end = t.PolyAt(b[0], b[2], 4.0f);
    ASSERT_NE(start, 0u);
    ASSERT_NE(end, 0u);
    ASSERT_EQ(query.initPools(&t.mesh, 512), DT_SUCCESS);
    dtStatus status = query.initSlicedFindPath(start, end, a, b, &filter);
    int slices = 0, revisitedStart = 0;
    while (dtStatusInProgress(status))
    {
        status = query.updateSlicedFindPath(slice, nullptr);
        if (++slices == 5)
        {
            const float e0[3] = {1.5f, 0, 1.5f}, e1[3] = {2.5f, 0, 0.5f};
            ASSERT_NE(t.mesh.addOffMeshConnection(NavTestConnection(e0, e1, false)), 0u);
        }
        const auto estimateOf = [&](dtPolyRef ref) {
            float point[3];
            if (dtNavMesh::decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
                query.closestPointOnPolyBoundary(ref, b, point);
            else
                PlainBoundaryPoint(t.mesh, ref, b, point);
            return ref == end ? 0.0f : dtVdist(b, point) * scale;
        };
        const dtNodePool* pool = query.getNodePool();
        for (int i = 0; i < pool->getNodeCount(); ++i)
        {
            const dtNode* node = pool->getNodeAtIdx(uint32_t(i + 1));
            if (node->pidx == 0)
                continue;
            ASSERT_EQ(node->total, node->cost + estimateOf(node->id)) << "slice " << slices << " node " << i;
            revisitedStart += node->id == start;
        }
        // No neighbour of a ground polygon already expanded holds a total
        // above the one through it (while the mesh is still the searched one).
        for (int i = 0; slices < 5 && i < pool->getNodeCount(); ++i)
        {
            const dtNode* node = pool->getNodeAtIdx(uint32_t(i + 1));
            if (node->flags != DT_NODE_CLOSED || node->id == end ||
                dtNavMesh::decodePolyIdType(node->id) != DT_POLYTYPE_GROUND)
                continue;
            const dtNode* parent = pool->getNodeAtIdx(node->pidx);
            const float modifier = filter.getAreaCost(t.mesh.getPolyArea(node->id));
            for (int k = t.mesh.getFirstLink(node->id); k != -1; k = t.mesh.getLink(k).next)
            {
                const dtPolyRef ref = t.mesh.getLink(k).ref;
                const dtNode* next = pool->findNode(ref);
                if (ref == end || next == nullptr || next->flags == 0 || (parent != nullptr && parent->id == ref) ||
                    !filter.passFilter(t.mesh.getPolyFlags(ref)))
                    continue;
                EXPECT_LE(next->total, node->cost + dtVdist(next->pos, node->pos) * modifier + estimateOf(ref))
                    << "slice " << slices << " node " << i;
            }
        }
    }
    EXPECT_FALSE(dtStatusFailed(status));
    int count = 0;
    query.finalizeSlicedFindPath(&count);
    std::vector<dtPolyRef> path(static_cast<size_t>(count));
    query.getPath(path.data(), &count, count);
    ASSERT_GE(count, 1);
    EXPECT_EQ(path.front(), start);
    EXPECT_EQ(revisitedStart, 0) << "the start took a parent";
}

// Runs a search in slices of one node and checks that every node opened in a
// slice stands where the plain rule puts it: on the portal getPortalPoints
// gives from its parent (the parent's first link to it), 5 %-95 % along
// towards the parent. Returns how many nodes were checked.
int ExpectNodesOnFirstLinkPortals(dtNavMeshQuery& query, dtPolyRef start, dtPolyRef end, const float* a,
                                  const float* b, const dtQueryFilter& filter)
{
    EXPECT_EQ(query.initSlicedFindPath(start, end, a, b, &filter), DT_IN_PROGRESS);
    const dtNodePool* pool = query.getNodePool();
    std::vector<unsigned> flagsBefore;
    int checked = 0;
    for (dtStatus status = DT_IN_PROGRESS; dtStatusInProgress(status);)
    {
        flagsBefore.clear();
        for (int i = 0; i < pool->getNodeCount(); ++i)
            flagsBefore.push_back(pool->getNodeAtIdx(uint32_t(i + 1))->flags);
        status = query.updateSlicedFindPath(1, nullptr);
        for (int i = 0; i < pool->getNodeCount(); ++i)
        {
            const dtNode* node = pool->getNodeAtIdx(uint32_t(i + 1));
            if ((i < int(flagsBefore.size()) && flagsBefore[size_t(i)] != 0) || !(node->flags & DT_NODE_OPEN))
                continue;
            const dtNode* parent = pool->getNodeAtIdx(node->pidx);
            float left[3], right[3], edge[3], expected[3];
            if (parent == nullptr || dtStatusFailed(query.getPortalPoints(parent->id, node->id, left, right)))
            {
                ADD_FAILURE() << "node " << i << " opened without a portal from its parent";
                continue;
            }
            dtVsub(edge, right, left);
            const float lengthSqr = dtVlenSqr(edge);
            if (lengthSqr <= 0.0001f)
                dtVcopy(expected, left);
            else
            {
                float toParent[3];
                dtVsub(toParent, parent->pos, left);
                const float t = std::min(0.95f, std::max(0.05f, dtVdot(edge, toParent) / lengthSqr));
                dtVmad(expected, left, edge, t);
            }
            EXPECT_EQ(std::memcmp(expected, node->pos, sizeof(expected)), 0)
                << "node " << i << " at " << node->pos[0] << ", " << node->pos[2] << " not " << expected[0] << ", "
                << expected[2];
            ++checked;
        }
    }
    return checked;
}
} // namespace

TEST_F(QueryFixture, PathsReachTheirEndOrTheNearestReachablePolygon)
{
    const float a[3] = {0.5f, 0, 0.5f};
    const float b[3] = {3.5f, 0, 1.5f};
    const float sameCell[3] = {0.7f, 0, 0.6f};
    EXPECT_EQ(query.initSlicedFindPath(t.PolyAt(0.5f, 0.5f), t.PolyAt(0.7f, 0.6f), a, sameCell, &filter), DT_SUCCESS);
    int count = 0;
    EXPECT_EQ(query.finalizeSlicedFindPath(&count), DT_SUCCESS);
    EXPECT_EQ(count, 1);
    dtPolyRef one[2] = {};
    EXPECT_EQ(query.getPath(one, &count, 2), DT_SUCCESS);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[0], t.PolyAt(0.5f, 0.5f));

    Search across = FindPath(query, t.PolyAt(0.5f, 0.5f), t.PolyAt(3.5f, 1.5f), a, b, filter);
    EXPECT_EQ(across.status, DT_SUCCESS);
    ASSERT_EQ(across.path.size(), 5u);
    EXPECT_EQ(across.path.front(), t.PolyAt(0.5f, 0.5f));
    EXPECT_EQ(across.path.back(), t.PolyAt(3.5f, 1.5f));
    // New nodes lie on their portals, never nearer than 5 % to a portal's end.
    ASSERT_EQ(query.initSlicedFindPath(across.path.front(), across.path.back(), a, b, &filter), DT_IN_PROGRESS);
    query.updateSlicedFindPath(1000, nullptr);
    const dtNodePool* pool = query.getNodePool();
    for (int i = 1; i < pool->getNodeCount(); ++i)
    {
        const dtNode* node = pool->getNodeAtIdx(uint32_t(i + 1));
        const float fx = node->pos[0] - std::floor(node->pos[0]);
        const float fz = node->pos[2] - std::floor(node->pos[2]);
        const float along = fx == 0.0f ? fz : fx;
        EXPECT_GE(along, 0.05f - 1e-6f);
        EXPECT_LE(along, 0.95f + 1e-6f);
    }

    // Along one row the straight path is the segment itself.
    const float b2[3] = {3.5f, 0, 0.5f};
    Search row = FindPath(query, t.PolyAt(0.5f, 0.5f), t.PolyAt(3.5f, 0.5f), a, b2, filter);
    EXPECT_EQ(row.path.size(), 4u);
    Corners c = Straight(query, a, b2, row.path);
    EXPECT_EQ(c.status, DT_SUCCESS);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.flags, (std::vector<unsigned char>{DT_STRAIGHTPATH_START, DT_STRAIGHTPATH_END}));

    // An island beyond a gap: the search ends on the open list's empty and
    // leads to the polygon whose estimate came nearest.
    NavTestMesh apart;
    apart.AddGrid(0, 0);
    apart.AddGrid(3, 0);
    dtNavMeshQuery q;
    q.initPools(&apart.mesh, 256);
    const float far[3] = {6.5f, 0, 0.5f};
    Search partial = FindPath(q, apart.PolyAt(0.5f, 0.5f), apart.PolyAt(6.5f, 0.5f), a, far, filter);
    EXPECT_EQ(partial.status, DT_SUCCESS | DT_PARTIAL_RESULT);
    ASSERT_FALSE(partial.path.empty());
    EXPECT_EQ(partial.path.back(), apart.PolyAt(1.5f, 0.5f));

    // Too few nodes: the detail says so.
    dtNavMeshQuery small;
    small.initPools(&t.mesh, 3);
    EXPECT_EQ(small.getNodePool()->getHashSize(), 1);
    Search starved = FindPath(small, t.PolyAt(0.5f, 0.5f), t.PolyAt(3.5f, 1.5f), a, b, filter);
    EXPECT_TRUE(dtStatusDetail(starved.status, DT_OUT_OF_NODES));
    EXPECT_TRUE(dtStatusDetail(starved.status, DT_PARTIAL_RESULT));

    // A path cut at the caller's maximum says so, and the removed tile fails the next update.
    ASSERT_EQ(query.initSlicedFindPath(t.PolyAt(0.5f, 0.5f), t.PolyAt(3.5f, 1.5f), a, b, &filter), DT_IN_PROGRESS);
    query.updateSlicedFindPath(1000, nullptr);
    query.finalizeSlicedFindPath(&count);
    dtPolyRef cut[2];
    EXPECT_EQ(query.getPath(cut, &count, 2), DT_SUCCESS | DT_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(query.initSlicedFindPath(t.PolyAt(0.5f, 0.5f), t.PolyAt(3.5f, 1.5f), a, b, &filter), DT_IN_PROGRESS);
    t.mesh.removeTile(t.mesh.getTileRefAt(0, 1, 0), nullptr, nullptr);
    EXPECT_EQ(query.updateSlicedFindPath(10, nullptr), DT_FAILURE);

    // So does a tile taken out under the next node to expand or under its
    // parent (a row of one-cell tiles: the third cell is the only open node
    // after two slices, and the second its parent).
    for (int removed : {2, 1})
    {
        NavTestMesh strip(1);
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(strip.AddGrid(x, 0), DT_SUCCESS);
        dtNavMeshQuery stripQuery;
        ASSERT_EQ(stripQuery.initPools(&strip.mesh, 16), DT_SUCCESS);
        const float west[3] = {0.5f, 0, 0.5f}, east[3] = {4.5f, 0, 0.5f};
        ASSERT_EQ(
            stripQuery.initSlicedFindPath(strip.PolyAt(0.5f, 0.5f), strip.PolyAt(4.5f, 0.5f), west, east, &filter),
            DT_IN_PROGRESS);
        EXPECT_EQ(stripQuery.updateSlicedFindPath(2, nullptr), DT_IN_PROGRESS);
        const dtNode* third = stripQuery.getNodePool()->findNode(strip.PolyAt(2.5f, 0.5f));
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->flags, unsigned(DT_NODE_OPEN));
        strip.mesh.removeTile(strip.mesh.getTileRefAt(0, removed, 0), nullptr, nullptr);
        EXPECT_EQ(stripQuery.updateSlicedFindPath(1, nullptr), DT_FAILURE) << "tile " << removed;
    }
}

TEST_F(QueryFixture, StraightPathsTurnAtCornersAndMarkConnections)
{
    const float a[3] = {0.5f, 0, 0.5f};
    const float same[3] = {0.6f, 0, 0.7f};
    const dtPolyRef start = t.PolyAt(0.5f, 0.5f);
    Corners one = Straight(query, a, same, {start});
    EXPECT_EQ(one.flags, (std::vector<unsigned char>{DT_STRAIGHTPATH_START, DT_STRAIGHTPATH_END}));
    Corners onEnd = Straight(query, a, a, {start});
    EXPECT_EQ(onEnd.flags, (std::vector<unsigned char>{DT_STRAIGHTPATH_END}));

    // Around a missing cell: cell (1, 0) taken out of the path's way by a
    // corridor that goes north, east and back south.
    const std::vector<dtPolyRef> around = {start, t.PolyAt(0.5f, 1.5f), t.PolyAt(1.5f, 1.5f), t.PolyAt(2.5f, 1.5f),
                                           t.PolyAt(2.5f, 0.5f)};
    const float b[3] = {2.5f, 0, 0.5f};
    Corners turn = Straight(query, a, b, around);
    ASSERT_EQ(turn.count, 4);
    EXPECT_EQ(turn.flags, (std::vector<unsigned char>{DT_STRAIGHTPATH_START, 0, 0, DT_STRAIGHTPATH_END}));
    EXPECT_FLOAT_EQ(turn.points[3], 1.0f);
    EXPECT_FLOAT_EQ(turn.points[5], 1.0f);
    EXPECT_FLOAT_EQ(turn.points[6], 2.0f);
    EXPECT_FLOAT_EQ(turn.points[8], 1.0f);
    float few[6];
    int count = 0;
    EXPECT_EQ(query.findStraightPath(a, b, around.data(), int(around.size()), few, nullptr, nullptr, &count, 2),
              DT_SUCCESS | DT_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(query.findStraightPath(a, b, nullptr, 0, few, nullptr, nullptr, &count, 2),
              DT_FAILURE | DT_INVALID_PARAM);

    // A start on the first portal, a connection next: its entry is the second point.
    const float entry[3] = {0.5f, 0, 0.5f};
    const float exit[3] = {3.5f, 0, 1.5f};
    const dtPolyRef c = t.mesh.addOffMeshConnection(NavTestConnection(entry, exit, false));
    ASSERT_NE(c, 0u);
    const float nearEntry[3] = {0.5005f, 0, 0.5f};
    Corners jump = Straight(query, nearEntry, exit, {start, c, t.PolyAt(3.5f, 1.5f)});
    ASSERT_GE(jump.count, 2);
    EXPECT_EQ(jump.flags[0], DT_STRAIGHTPATH_START);
    EXPECT_EQ(jump.flags[1], DT_STRAIGHTPATH_OFFMESH_CONNECTION);
    EXPECT_EQ(jump.flags.back(), DT_STRAIGHTPATH_END);
}

TEST_F(QueryFixture, PointsHeightsAndNearestPolygons)
{
    struct Case
    {
        float x, z;
        bool found;
        float nx, nz;
    };
    const float ext[3] = {0.6f, 1.0f, 0.6f};
    for (const Case& c : {Case{1.5f, 0.5f, true, 1.5f, 0.5f}, Case{-0.4f, 0.5f, true, 0.0f, 0.5f},
                          Case{4.3f, 2.2f, true, 4.0f, 2.0f}, Case{-1.0f, 0.5f, false, 0, 0}})
    {
        const float centre[3] = {c.x, 0.2f, c.z};
        dtPolyRef ref = 7;
        float nearest[3] = {9, 9, 9};
        EXPECT_EQ(query.findNearestPoly(centre, ext, &filter, &ref, nearest), DT_SUCCESS);
        EXPECT_EQ(ref != 0, c.found) << c.x << " " << c.z;
        EXPECT_FLOAT_EQ(nearest[0], c.nx);
        EXPECT_FLOAT_EQ(nearest[2], c.nz);
        EXPECT_FLOAT_EQ(nearest[1], 0.0f);
    }
    dtQueryFilter none;
    none.setIncludeFlags(2);
    dtPolyRef ref = 7;
    const float centre[3] = {1.5f, 0, 0.5f};
    query.findNearestPoly(centre, ext, &none, &ref, nullptr);
    EXPECT_EQ(ref, 0u);

    // One sloped quad whose detail covers only its north-west half.
    NavTestMesh half;
    dtTileSections s = half.Grid(0, 0, Slope);
    for (dtPolyDetail& d : s.detailMeshes)
        d.triCount = 1;
    ASSERT_EQ(half.Add(s), DT_SUCCESS);
    dtNavMeshQuery q;
    q.initPools(&half.mesh, 16);
    const dtPolyRef poly = half.PolyAt(0.5f, 0.5f);
    const float inside[3] = {0.25f, 5, 0.75f};
    float h = 0;
    EXPECT_EQ(q.getPolyHeight(poly, inside, &h), DT_SUCCESS);
    EXPECT_FLOAT_EQ(h, 0.125f);
    // South-east of the diagonal: the diagonal's height nearest the point.
    const float outside[3] = {0.9f, 5, 0.3f};
    EXPECT_EQ(q.getPolyHeight(poly, outside, &h), DT_SUCCESS);
    EXPECT_FLOAT_EQ(h, 0.5f * 0.6f);
    EXPECT_EQ(q.getPolyHeight(poly + 100, outside, &h), DT_FAILURE | DT_INVALID_PARAM);
}

TEST_F(QueryFixture, RaysAndSlidesStopAtWalls)
{
    dtQueryFilter costly;
    costly.setAreaCost(0, 2.0f);
    const dtPolyRef start = t.PolyAt(0.5f, 0.5f);
    dtRaycastHit hit;
    dtPolyRef visited[8];
    int n = 0;
    const float a[3] = {0.2f, 0, 0.2f}, inStart[3] = {0.8f, 0, 0.6f};
    EXPECT_EQ(query.raycast(start, a, inStart, &costly, &hit, visited, &n, 8), DT_SUCCESS);
    EXPECT_EQ(hit.t, 1.0f);
    EXPECT_EQ(hit.hitNormal[0], 0.0f);
    EXPECT_EQ(hit.hitNormal[1], 0.0f);
    EXPECT_FLOAT_EQ(hit.pathCost, 2.0f * std::sqrt(0.36f + 0.16f));
    EXPECT_EQ(n, 1);

    const float out[3] = {0.2f, 0, -1.8f};
    EXPECT_EQ(query.raycast(start, a, out, &filter, &hit, visited, &n, 8), DT_SUCCESS);
    EXPECT_FLOAT_EQ(hit.t, 0.1f);
    EXPECT_FLOAT_EQ(hit.hitNormal[0], 0.0f);
    // The normal of the wall's edge as the polygon winds: (dz, -dx) of its run.
    EXPECT_FLOAT_EQ(hit.hitNormal[1], 1.0f);
    EXPECT_EQ(hit.hitPoly, 0u);
    const float east[3] = {3.8f, 0, 0.2f};
    EXPECT_EQ(query.raycast(start, a, east, &filter, &hit, visited, &n, 2), DT_SUCCESS | DT_BUFFER_TOO_SMALL);
    EXPECT_EQ(hit.t, 1.0f);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(hit.lastPoly, t.PolyAt(3.5f, 0.5f));

    // Towards a point beyond the south wall: the wall point nearest it.
    float result[3];
    const float target[3] = {1.7f, 0, -3.0f};
    EXPECT_EQ(query.moveAlongSurface(start, a, target, &filter, result, visited, &n, 8), DT_SUCCESS);
    EXPECT_FLOAT_EQ(result[0], 1.7f);
    EXPECT_FLOAT_EQ(result[2], 0.0f);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(visited[0], start);
    EXPECT_EQ(visited[1], t.PolyAt(1.5f, 0.5f));
    const float within[3] = {1.5f, 0, 1.5f};
    EXPECT_EQ(query.moveAlongSurface(start, a, within, &filter, result, visited, &n, 1),
              DT_SUCCESS | DT_BUFFER_TOO_SMALL);
    EXPECT_EQ(result[0], 1.5f);
    EXPECT_EQ(query.moveAlongSurface(0, a, within, &filter, result, visited, &n, 1), DT_FAILURE | DT_INVALID_PARAM);
}

TEST(NavMeshLocalQueryTest, WallsPortalsAndNeighbourhoods)
{
    NavTestMesh t;
    ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
    // One quad east of the tile joining only z 0.5..1.5 of its 0..2 border.
    dtTileSections east;
    east.x = 1;
    east.verts = {2, 0, 0.5f, 2, 0, 1.5f, 4, 0, 1.5f, 4, 0, 0.5f};
    dtPoly quad = {};
    quad.verts[0] = 0, quad.verts[1] = 1, quad.verts[2] = 2, quad.verts[3] = 3;
    quad.neis[0] = DT_EXT_LINK | 4;
    quad.vertCount = 4;
    quad.flags = 1;
    east.polys = {quad};
    east.detailMeshes = {dtPolyDetail{0, 0, 0, 2}};
    east.detailTris = {dtDetailTri{{0, 1, 2}, 0}, dtDetailTri{{0, 2, 3}, 0}};
    east.bmax[0] = 4, east.bmax[2] = 2;
    ASSERT_EQ(t.Add(east), DT_SUCCESS);
    dtNavMeshQuery query;
    query.initPools(&t.mesh, 64);
    dtQueryFilter filter;

    // The south-east cell's east edge: z 1..0.5 a portal, z 0.5..0 a wall.
    const dtPolyRef southEast = t.PolyAt(1.5f, 0.5f);
    float segs[6 * 8];
    dtPolyRef refs[8];
    int n = 0;
    ASSERT_EQ(query.getPolyWallSegments(southEast, &filter, segs, refs, &n, 8), DT_SUCCESS);
    int portals = 0, walls = 0;
    for (int i = 0; i < n; ++i)
    {
        const float* s = &segs[i * 6];
        if (s[0] != 2.0f || s[3] != 2.0f)
            continue;
        if (refs[i] != 0)
        {
            ++portals;
            EXPECT_EQ(refs[i], t.mesh.getTileRefAt(0, 1, 0));
            EXPECT_NEAR(s[2], 1.0f, 1e-6f);
            EXPECT_NEAR(s[5], 1.0f - 127.0f / 255.0f, 1e-6f);
        }
        else
        {
            ++walls;
            EXPECT_NEAR(s[2], 1.0f - 127.0f / 255.0f, 1e-6f);
            EXPECT_NEAR(s[5], 0.0f, 1e-6f);
        }
    }
    EXPECT_EQ(portals, 1);
    EXPECT_EQ(walls, 1);
    // Without references only walls: the south wall and the lower half of the east edge.
    ASSERT_EQ(query.getPolyWallSegments(southEast, &filter, segs, nullptr, &n, 8), DT_SUCCESS);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(query.getPolyWallSegments(southEast, &filter, segs, nullptr, &n, 1), DT_SUCCESS | DT_BUFFER_TOO_SMALL);
    EXPECT_EQ(n, 1);

    dtPolyRef found[8], parents[8];
    const float centre[3] = {0.5f, 0, 0.5f};
    ASSERT_EQ(query.findLocalNeighbourhood(t.PolyAt(0.5f, 0.5f), centre, 0.6f, &filter, found, parents, &n, 8),
              DT_SUCCESS);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(found[0], t.PolyAt(0.5f, 0.5f));
    EXPECT_EQ(parents[0], 0u);
    EXPECT_EQ(parents[1], found[0]);
    ASSERT_EQ(query.findLocalNeighbourhood(t.PolyAt(0.5f, 0.5f), centre, 5.0f, &filter, found, nullptr, &n, 2),
              DT_SUCCESS | DT_BUFFER_TOO_SMALL);
    EXPECT_EQ(n, 2);
}

TEST(NavMeshQueryOverflowTest, SearchesOverCoordinatesThatOverflowTheirCostsStillEnd)
{
    // Finite vertices whose distances add up past the largest float: such
    // nodes are not taken, so no loop of parents can form.
    NavTestMesh t(4, 0.75e38f);
    ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
    dtNavMeshQuery query;
    ASSERT_EQ(query.initPools(&t.mesh, 64), DT_SUCCESS);
    dtQueryFilter filter;
    const dtPolyRef base = t.mesh.getPolyRefBase(t.mesh.getTileAt(0, 0, 0));
    const float a[3] = {0.3e38f, 0, 0.3e38f}, b[3] = {2.9e38f, 0, 2.9e38f};
    dtStatus status = query.initSlicedFindPath(base | 0, base | 15, a, b, &filter);
    for (int i = 0; i < 100 && dtStatusInProgress(status); ++i)
        status = query.updateSlicedFindPath(8, nullptr);
    EXPECT_FALSE(dtStatusInProgress(status));
    int n = 0;
    query.finalizeSlicedFindPath(&n);
    EXPECT_LE(n, 16);
    dtPolyRef path[16];
    query.getPath(path, &n, 16);
    EXPECT_LE(n, 16);
}

TEST(NavMeshQueryOverflowTest, ARayThatLinksLeadBackToACellStopsAndFails)
{
    // A damaged tile: the second cell's east edge leads back to the first,
    // so a ray eastwards is handed between the two and never gets further.
    NavTestMesh t;
    dtTileSections s = t.Grid(0, 0);
    s.polys[1].neis[2] = 1;
    ASSERT_EQ(t.Add(s), DT_SUCCESS);
    dtNavMeshQuery query;
    ASSERT_EQ(query.initPools(&t.mesh, 16), DT_SUCCESS);
    dtQueryFilter filter;
    const float a[3] = {0.2f, 0, 0.5f}, b[3] = {5.0f, 0, 0.5f};
    dtRaycastHit hit;
    dtPolyRef visited[8];
    int n = 0;
    EXPECT_EQ(query.raycast(t.PolyAt(0.5f, 0.5f), a, b, &filter, &hit, visited, &n, 8),
              DT_FAILURE | DT_INVALID_PARAM);
    EXPECT_EQ(n, 8);
    EXPECT_LT(hit.t, 1.0f);
}

TEST(NavMeshQuerySearchTest, BoundaryPointsAndEstimatesAreThePlainMeasures)
{
    // A 3 x 3-tile mesh of skewed cells, an island tile apart, and a connection.
    NavTestMesh t(3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(t.Add(SkewedGrid(t, x, y)), DT_SUCCESS);
    ASSERT_EQ(t.Add(SkewedGrid(t, 5, 5)), DT_SUCCESS);
    const float from[3] = {0.5f, 0.25f, 2.5f}, to[3] = {7.5f, 3.75f, 1.5f};
    ASSERT_NE(t.mesh.addOffMeshConnection(NavTestConnection(from, to, true)), 0u);
    dtNavMeshQuery query;
    ASSERT_EQ(query.initPools(&t.mesh, 512), DT_SUCCESS);

    // Every polygon against points all around it, on its corners and edges too.
    int compared = 0, differ = 0;
    for (int i = 0; i < t.mesh.getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = t.mesh.getTile(i);
        if (tile->header == nullptr)
            continue;
        for (int p = 0; p < tile->header->polyCount; ++p)
        {
            const dtPolyRef ref = t.mesh.getPolyRefBase(tile) | dtPolyRef(p);
            for (float z = -1.0f; z <= 19.0f; z += 0.5f)
                for (float x = -1.0f; x <= 19.0f; x += 0.5f)
                {
                    const float pos[3] = {x, 1.0f, z};
                    float fast[3], plain[3];
                    ASSERT_EQ(query.closestPointOnPolyBoundary(ref, pos, fast), DT_SUCCESS);
                    PlainBoundaryPoint(t.mesh, ref, pos, plain);
                    ++compared;
                    differ += fast[0] != plain[0] || fast[1] != plain[1] || fast[2] != plain[2];
                }
        }
    }
    EXPECT_GT(compared, 80000);
    EXPECT_EQ(differ, 0);

    // A search keeps each polygon's estimate once measured.
    dtQueryFilter filter;
    filter.setAreaCost(1, 4.0f);
    struct Case
    {
        float ax, az, bx, bz;
        int slice;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 8.5f, 8.5f, 1}, Case{8.5f, 0.5f, 0.5f, 7.5f, 3},
                          Case{4.5f, 4.5f, 16.5f, 16.5f, 2}, Case{0.5f, 8.5f, 8.5f, 0.5f, 1000}})
    {
        const float a[3] = {c.ax, 0, c.az}, b[3] = {c.bx, 0, c.bz};
        ExpectEstimatesMeasuredAfresh(t, query, filter, a, b, c.slice);
    }

    // A dear start cell left at its east edge: its north neighbour is reached
    // more cheaply round the east, and from there finds the start again,
    // whose own estimate was made another way.
    NavTestMesh flat(3);
    dtTileSections cells = flat.Grid(0, 0);
    cells.polys[0].area = 2;
    ASSERT_EQ(flat.Add(cells), DT_SUCCESS);
    filter.setAreaCost(2, 10.0f);
    const float a[3] = {0.99f, 0, 0.5f}, b[3] = {0.5f, 0, 2.5f};
    ExpectEstimatesMeasuredAfresh(flat, query, filter, a, b, 1);
}

TEST(NavMeshQuerySearchTest, NodesStandOnThePortalOfTheFirstLinkToThem)
{
    dtQueryFilter filter;
    filter.setAreaCost(1, 4.0f);
    dtNavMeshQuery query;

    // Skewed cells over 3 x 3 tiles, crossed by connections (one of them with
    // both ends in one polygon, so that polygon has two links to it).
    NavTestMesh skewed(3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(skewed.Add(SkewedGrid(skewed, x, y)), DT_SUCCESS);
    const float c0[3] = {0.5f, 0.25f, 4.5f}, c1[3] = {6.5f, 3.25f, 4.5f};
    const float d0[3] = {4.3f, 2.15f, 0.4f}, d1[3] = {4.6f, 2.3f, 0.7f};
    ASSERT_NE(skewed.mesh.addOffMeshConnection(NavTestConnection(c0, c1, false)), 0u);
    ASSERT_NE(skewed.mesh.addOffMeshConnection(NavTestConnection(d0, d1, true)), 0u);
    ASSERT_EQ(query.initPools(&skewed.mesh, 512), DT_SUCCESS);
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {8.5f, 0, 8.5f};
    EXPECT_GT(ExpectNodesOnFirstLinkPortals(query, skewed.PolyAt(0.5f, 0.5f, 1.0f), skewed.PolyAt(8.5f, 8.5f, 5.0f),
                                            a, b, filter),
              70);

    // The centre cell of a 3 x 3 grid names its east neighbour on its north
    // edge too (the edge that comes first in its links), and one corner is
    // moved so far out that the cost through the portals touching it
    // overflows. With the north-west corner out, the first link decides: the
    // east neighbour is not opened from the centre although the second
    // link's portal would do, and that link finds the node the first left
    // unopened. With the south-east corner out, the first link opens it.
    struct Case
    {
        int corner;
        bool eastLeftUnopened;
    };
    for (const Case& c : {Case{1, true}, Case{3, false}})
    {
        NavTestMesh grid(3);
        dtTileSections s = grid.Grid(0, 0);
        dtPoly& centre = s.polys[4];
        centre.neis[1] = centre.neis[2];
        s.verts.insert(s.verts.end(), {3e38f, 0.0f, 2.0f});
        centre.verts[c.corner] = uint16_t(s.verts.size() / 3 - 1);
        ASSERT_EQ(grid.Add(s), DT_SUCCESS);
        const dtPolyRef base = grid.mesh.getPolyRefBase(grid.mesh.getTileAt(0, 0, 0));
        ASSERT_EQ(query.initPools(&grid.mesh, 64), DT_SUCCESS);
        const float from[3] = {1.5f, 0, 1.5f}, to[3] = {2.5f, 0, 2.5f};
        ASSERT_EQ(query.initSlicedFindPath(base | 4, base | 8, from, to, &filter), DT_IN_PROGRESS);
        query.updateSlicedFindPath(1, nullptr);
        const dtNode* east = query.getNodePool()->findNode(base | 5);
        ASSERT_NE(east, nullptr);
        EXPECT_EQ(east->flags == 0, c.eastLeftUnopened) << "corner " << c.corner;
        EXPECT_GT(ExpectNodesOnFirstLinkPortals(query, base | 4, base | 8, from, to, filter), 3);
    }
}

// A corridor of 60 one-cell tiles: the local queries' queues bound how many
// polygons wait at once, not how many a search passes through.
TEST(NavMeshLocalQueryTest, SlidesAndNeighbourhoodsPassMorePolygonsThanTheirQueueHolds)
{
    const int kCells = 60;
    NavTestMesh t(1);
    for (int x = 0; x < kCells; ++x)
        ASSERT_EQ(t.AddGrid(x, 0), DT_SUCCESS);
    dtNavMeshQuery query;
    query.initPools(&t.mesh, 256);
    dtQueryFilter filter;
    const dtPolyRef start = t.PolyAt(0.5f, 0.5f);
    const float a[3] = {0.5f, 0, 0.5f}, end[3] = {kCells - 0.5f, 0, 0.5f};

    float result[3];
    dtPolyRef visited[kCells];
    int n = 0;
    EXPECT_EQ(query.moveAlongSurface(start, a, end, &filter, result, visited, &n, kCells), DT_SUCCESS);
    EXPECT_FLOAT_EQ(result[0], end[0]);
    ASSERT_EQ(n, kCells);
    EXPECT_EQ(visited[kCells - 1], t.PolyAt(end[0], 0.5f));

    dtPolyRef found[64];
    ASSERT_EQ(query.findLocalNeighbourhood(start, a, float(kCells), &filter, found, nullptr, &n, 64), DT_SUCCESS);
    EXPECT_EQ(n, kCells);
}
