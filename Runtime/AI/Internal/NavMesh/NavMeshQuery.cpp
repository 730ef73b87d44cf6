/*
 * Answers spatial queries on a navigation mesh (nearest polygon, closest point, height, shared
 * portal) and runs an A* path search that can be spread over several calls. A search goes through
 * initSlicedFindPath, then updateSlicedFindPath while the status is in progress, then one of the
 * two finalize methods and last getPath, which copies the polygons out and drops the search. These
 * steps share m_query, the node pool, the open list and m_heuristics, an array that runs parallel
 * to the pool. findStraightPath stands apart from that state: it takes a finished list of polygons
 * and pulls a string through their portals to get corner points.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"

namespace
{
// Keeps the estimate a little below the true distance.
const float kHeuristicScale = 0.999f;

// Null means only that the object's own memory was refused. An object whose constructor could not
// get its arrays still comes back, so callers test isValid as well.
template <class T, class... Args>
T* NewNav(Args&&... args)
{
    void* memory = dtAlloc(sizeof(T));
    return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}

// The destructor is called by hand because the memory came from dtAlloc, which a plain delete does
// not match. Null is accepted, so a query built only halfway can be torn down.
template <class T>
void DeleteNav(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    dtFree(object);
}

// closest = the nearest point on the polygon's edges unless pos lies inside
// (then pos itself); true when inside. The crossing test and the edge
// distances in one pass over the tile's own vertices: the search asks this
// for every polygon it reaches.
bool ClosestOnEdges(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float* closest)
{
    const int nv = poly->vertCount;
    // One slot more than a polygon can have vertices: the first vertex is repeated at the end, so
    // the last edge closes the loop without a modulo.
    const float* v[DT_VERTS_PER_POLYGON + 1];
    for (int i = 0; i < nv; ++i)
        v[i] = &tile->verts[poly->verts[i] * 3];
    v[nv] = v[0];
    bool inside = false;
    // Edge e runs from vertex e to the next; the nearest is the first one on
    // ties, so the first edge sets the mark the others must pass.
    const auto edge = [&](int e, float& t) {
        const float* vj = v[e];
        const float* vi = v[e + 1];
        // Even-odd test in the xz plane: each edge that crosses the line through pos at larger x
        // flips the result. In a square from 0 to 4, a point at x 1 is left of the edge at x 4 but
        // not of the one at x 0, so one flip leaves it inside. The first condition also rules out
        // edges of constant z, so the division has no zero divisor.
        if (((vi[2] > pos[2]) != (vj[2] > pos[2])) &&
            (pos[0] < (vj[0] - vi[0]) * (pos[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        return dtDistancePtSegSqr2D(pos, vj, vi, t);
    };
    float bestT;
    float best = edge(0, bestT);
    int imin = 0;
    for (int e = 1; e < nv; ++e)
    {
        float t;
        const float d = edge(e, t);
        if (d < best)
        {
            best = d;
            bestT = t;
            imin = e;
        }
    }
    if (inside)
    {
        dtVcopy(closest, pos);
        return true;
    }
    // Here the height is interpolated along the edge, while a point inside keeps the height of
    // pos. Callers that need the surface height must sample it themselves.
    dtVlerp(closest, v[imin], v[imin + 1], bestT);
    return false;
}

// The end of a connection nearer pos (end 0 only when strictly nearer).
void NearerEnd(const dtOffMeshConnection& connection, const float* pos, float* closest)
{
    const float* a = connection.endPoints[0].pos;
    const float* b = connection.endPoints[1].pos;
    dtVcopy(closest, dtVdistSqr(pos, a) < dtVdistSqr(pos, b) ? a : b);
}

// Receives candidate polygons in batches from queryPolygons and keeps the one whose closest point
// is nearest the centre over all batches. It stores the query, filter and centre by reference or
// pointer, so they must outlive the call, and the filter must not be null.
class NearestPolyQuery : public dtQueryCallback
{
public:
    NearestPolyQuery(const dtNavMeshQuery& query, const dtQueryFilter* filter, const float* centre)
        : m_query(query), m_filter(filter), m_centre(centre)
    {
    }
    void processPolygons(const dtMeshTile* tile, const dtPolyRef* refs, const dtPoly** polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            if (!m_filter->passFilter(polys[i]->flags))
                continue;
            float closest[3];
            dtVcopy(closest, m_centre);
            m_query.closestPointOnPolyInTile(tile, polys[i], refs[i], m_centre, closest);
            const float d = dtVdistSqr(m_centre, closest);
            // The distance counts height too, so stacked floors are told apart: from a centre at
            // height 1, floors at 0 and 3 directly below and above give 1 and 4, and the lower one
            // wins. Being strict, the test keeps the earlier polygon on a tie.
            if (d < m_nearestDistanceSqr)
            {
                dtVcopy(m_nearestPoint, closest);
                m_nearestDistanceSqr = d;
                m_nearestRef = refs[i];
            }
        }
    }
    dtPolyRef nearestRef() const { return m_nearestRef; }
    const float* nearestPoint() const { return m_nearestPoint; }

private:
    const dtNavMeshQuery& m_query;
    const dtQueryFilter* m_filter;
    const float* m_centre;
    float m_nearestDistanceSqr = FLT_MAX;
    dtPolyRef m_nearestRef = 0;
    float m_nearestPoint[3] = {0, 0, 0};
};
} // namespace

// With each area at cost 1, path cost is plain distance. The search's estimate assumes at least
// that: at an area cost of 0.5, 10 units really cost 5 but are estimated at 9.99, and the path
// found may no longer be the cheapest.
dtQueryFilter::dtQueryFilter() : m_includeFlags(0xffffffffu)
{
    for (float& cost : m_areaCost)
        cost = 1.0f;
}

// Gives back either a complete query or null. initPools can stop halfway, and the destructor then
// frees whatever it had made. Release the result with dtFreeNavMeshQuery, which pairs with the
// allocator used here.
dtNavMeshQuery* dtAllocNavMeshQuery(const dtNavMesh* mesh, int maxNodes)
{
    dtNavMeshQuery* query = NewNav<dtNavMeshQuery>();
    if (query == nullptr)
        return nullptr;
    if (dtStatusFailed(query->initPools(mesh, maxNodes)))
    {
        DeleteNav(query);
        return nullptr;
    }
    return query;
}

void dtFreeNavMeshQuery(dtNavMeshQuery* query)
{
    DeleteNav(query);
}

dtNavMeshQuery::dtNavMeshQuery()
    : m_nav(nullptr), m_query(), m_tinyNodePool(nullptr), m_nodePool(nullptr), m_openList(nullptr),
      m_heuristics(nullptr)
{
}

// The mesh is borrowed and not freed here.
dtNavMeshQuery::~dtNavMeshQuery()
{
    DeleteNav(m_tinyNodePool);
    DeleteNav(m_nodePool);
    DeleteNav(m_openList);
    dtFree(m_heuristics);
}

// Rebuilds the working memory and drops any search under way. With maxNodes 0 only the small pool
// is made: point and portal queries still work, but initSlicedFindPath then succeeds only when
// start and end are the same polygon.
dtStatus dtNavMeshQuery::initPools(const dtNavMesh* mesh, int maxNodes)
{
    if (maxNodes < 0 || maxNodes > int(DT_NULL_IDX))
        return DT_FAILURE | DT_INVALID_PARAM;
    m_nav = mesh;
    // Must come before the pools go, since m_query holds pointers to their nodes.
    clearSearch();
    DeleteNav(m_tinyNodePool);
    DeleteNav(m_nodePool);
    DeleteNav(m_openList);
    dtFree(m_heuristics);
    // Cleared before the first early return, or the destructor would free the old blocks again.
    // m_tinyNodePool needs no such line because the next statement overwrites it.
    m_nodePool = nullptr;
    m_openList = nullptr;
    m_heuristics = nullptr;
    m_tinyNodePool = NewNav<dtNodePool>(64, 32);
    if (m_tinyNodePool == nullptr || !m_tinyNodePool->isValid())
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    if (maxNodes == 0)
        return DT_SUCCESS;
    // A pool of 1 to 3 nodes hashes into one bucket.
    int hashSize = int(dtNextPow2(unsigned(maxNodes / 4)));
    if (hashSize < 1)
        hashSize = 1;
    // The bucket count has to be a power of two because the pool masks hashes with it: 1000 nodes
    // give 250, rounded up to 256 buckets.
    m_nodePool = NewNav<dtNodePool>(maxNodes, hashSize);
    if (m_nodePool == nullptr || !m_nodePool->isValid())
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    m_openList = NewNav<dtNodeQueue>(maxNodes);
    if (m_openList == nullptr || !m_openList->isValid())
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    // One estimate per pool slot, at getNodeIdx minus 1. The array is not cleared between
    // searches: an entry is read only for a node that is open or closed, and by then it has been
    // written.
    m_heuristics = static_cast<float*>(dtAlloc(sizeof(float) * size_t(maxNodes)));
    if (m_heuristics == nullptr)
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    return DT_SUCCESS;
}

void dtNavMeshQuery::clearSearch()
{
    // Zeroing bytes works only while the struct is plain data. Afterwards the node pointers are
    // null and the status is not in progress, so updateSlicedFindPath returns at once.
    std::memset(&m_query, 0, sizeof(m_query));
}

// Inline: the search looks up every neighbour it meets.
[[gnu::always_inline]] inline dtNavMeshQuery::SearchPoly dtNavMeshQuery::lookUp(dtPolyRef ref) const
{
    SearchPoly p;
    static_cast<dtResolvedPoly&>(p) = m_nav->resolvePolyRef(ref);
    p.ref = ref;
    return p;
}

[[gnu::always_inline]] inline dtNavMeshQuery::SearchPoly dtNavMeshQuery::lookUpResolved(dtPolyRef ref) const
{
    // Leaves out the checks of lookUp, so the reference must be known to resolve in the mesh as it
    // is now. The search comes here only while the mesh stamp is unchanged.
    SearchPoly p;
    static_cast<dtResolvedPoly&>(p) = m_nav->resolveKnownPolyRef(ref);
    p.ref = ref;
    return p;
}

// Head of the polygon's link list, or -1 when the polygon did not resolve, so that loops over the
// links simply do not run. A connection stores its own head; a ground polygon's is in the tile's
// table, by polygon index.
int dtNavMeshQuery::firstLink(const SearchPoly& p) const
{
    if (p.connection != nullptr)
        return p.connection->firstLink;
    return p.tile != nullptr ? p.tile->links[dtNavMesh::decodePolyIdIndex(p.ref)] : -1;
}

// Inline: the search asks it for every node it expands.
[[gnu::always_inline]] inline float dtNavMeshQuery::costModifier(const dtQueryFilter* filter,
                                                                 const SearchPoly& p) const
{
    if (dtNavMesh::decodePolyIdType(p.ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        if (p.connection == nullptr)
            return 1.0f;
        // -1 marks a connection without a modifier of its own. Any other value replaces the area's
        // cost: with modifier 2, a connection 3 units long costs 6 whatever its area.
        if (p.connection->costModifier != -1.0f)
            return p.connection->costModifier;
        return filter->getAreaCost(p.connection->area);
    }
    return filter->getAreaCost(p.poly != nullptr ? p.poly->area : 0);
}

// Takes x and z from the outline first, then samples the detail surface at that spot for the
// height. ref must name the same polygon as tile and poly, since the height lookup resolves it
// again. If that lookup fails, the height from the outline stays.
void dtNavMeshQuery::closestPointOnPolyInTile(const dtMeshTile* tile, const dtPoly* poly, dtPolyRef ref,
                                              const float* pos, float* closest) const
{
    ClosestOnEdges(tile, poly, pos, closest);
    float h;
    if (dtStatusSucceed(getPolyHeight(ref, closest, &h)))
        closest[1] = h;
}

// For a connection the answer is one of its two ends, never a point between them. On failure
// closest is left untouched, which initSlicedFindPath relies on when it presets the point.
dtStatus dtNavMeshQuery::closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest) const
{
    if (dtNavMesh::decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        const dtOffMeshConnection* connection = m_nav->getOffMeshConnection(ref);
        if (connection == nullptr)
            return DT_FAILURE;
        NearerEnd(*connection, pos, closest);
        return DT_SUCCESS;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(m_nav->getTileAndPolyByRef(ref, &tile, &poly)) || tile == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    closestPointOnPolyInTile(tile, poly, ref, pos, closest);
    return DT_SUCCESS;
}

// Returns pos itself when it lies over the polygon, otherwise the nearest point on the edges.
// Unlike closestPointOnPoly it never samples the detail surface, which makes it cheaper but leaves
// the height approximate.
dtStatus dtNavMeshQuery::closestPointOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) const
{
    return closestPointOnBoundary(lookUp(ref), pos, closest);
}

// Inline: the search asks it for every polygon it reaches.
[[gnu::always_inline]] inline dtStatus dtNavMeshQuery::closestPointOnBoundary(const SearchPoly& p, const float* pos,
                                                                              float* closest) const
{
    if (p.connection != nullptr)
    {
        NearerEnd(*p.connection, pos, closest);
        return DT_SUCCESS;
    }
    if (p.tile == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    ClosestOnEdges(p.tile, p.poly, pos, closest);
    return DT_SUCCESS;
}

dtStatus dtNavMeshQuery::getPolyHeight(dtPolyRef ref, const float* pos, float* height) const
{
    if (dtNavMesh::decodePolyIdType(ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        const dtOffMeshConnection* connection = m_nav->getOffMeshConnection(ref);
        if (connection == nullptr)
            return DT_FAILURE | DT_INVALID_PARAM;
        const float* a = connection->endPoints[0].pos;
        const float* b = connection->endPoints[1].pos;
        const float d0 = dtVdist(pos, a);
        const float d1 = dtVdist(pos, b);
        // The height is weighted by the distances to both ends: with ends at heights 0 and 10 and
        // distances 2 and 6, it is 10 * 2 / 8 = 2.5. The sum is zero only when pos and both ends
        // coincide, and the first end's height then avoids dividing by it.
        const float sum = d0 + d1;
        *height = sum > 0.0f ? a[1] + (b[1] - a[1]) * d0 / sum : a[1];
        return DT_SUCCESS;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(m_nav->getTileAndPolyByRef(ref, &tile, &poly)) || tile == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const dtPolyDetail* pd = dtGetPolyDetail(tile, poly);
    // Without detail triangles there is no surface to sample. The call still succeeds but hands
    // out FLT_MAX, so a caller must be ready for that value as well as for a failure.
    if (pd == nullptr || pd->triCount == 0)
    {
        *height = FLT_MAX;
        return DT_SUCCESS;
    }
    // The first triangle that covers pos in the xz plane decides.
    for (int j = 0; j < pd->triCount; ++j)
    {
        const dtDetailTri& t = tile->detailTris[pd->triBase + uint32_t(j)];
        float h;
        if (dtClosestHeightPointTriangle(pos, dtGetDetailVertex(tile, poly, pd, t.v[0]), dtGetDetailVertex(tile, poly, pd, t.v[1]),
                                         dtGetDetailVertex(tile, poly, pd, t.v[2]), h))
        {
            *height = h;
            return DT_SUCCESS;
        }
    }
    // Outside every detail triangle: the height of the nearest point on their edges.
    float best = FLT_MAX;
    for (int j = 0; j < pd->triCount; ++j)
    {
        const dtDetailTri& t = tile->detailTris[pd->triBase + uint32_t(j)];
        for (int k = 0; k < 3; ++k)
        {
            const float* a = dtGetDetailVertex(tile, poly, pd, t.v[k]);
            const float* b = dtGetDetailVertex(tile, poly, pd, t.v[(k + 1) % 3]);
            float u;
            // u is the fraction of the way from a to b, so an edge rising from 1 to 3 with u 0.25
            // gives a height of 1.5.
            const float d = dtDistancePtSegSqr2D(pos, a, b, u);
            if (d < best)
            {
                best = d;
                *height = a[1] + (b[1] - a[1]) * u;
            }
        }
    }
    return DT_SUCCESS;
}

// Both outputs are optional. When no polygon passes, the reference is 0 and the point is the
// origin, so check the reference before using the point.
dtStatus dtNavMeshQuery::findNearestPoly(const float* centre, const float* halfExtents, const dtQueryFilter* filter,
                                         dtPolyRef* nearestRef, float* nearestPt) const
{
    NearestPolyQuery query(*this, filter, centre);
    const dtStatus status = m_nav->queryPolygons(centre, halfExtents, &query);
    if (nearestRef != nullptr)
        *nearestRef = query.nearestRef();
    if (nearestPt != nullptr)
        dtVcopy(nearestPt, query.nearestPoint());
    return status;
}

dtStatus dtNavMeshQuery::getPortalPoints(dtPolyRef from, dtPolyRef to, float* left, float* right) const
{
    return portalPoints(lookUp(from), lookUp(to), left, right);
}

// Walks only the links of from, so the direction matters and the cost grows with that polygon's
// number of links. When no link names the neighbour, a pair that includes a connection fails
// plainly, while two ground polygons also get DT_INVALID_PARAM.
dtStatus dtNavMeshQuery::portalPoints(const SearchPoly& from, const SearchPoly& to, float* left, float* right) const
{
    // The first link to the neighbour names the portal.
    for (int k = firstLink(from); k != -1; k = m_nav->getLink(k).next)
    {
        const dtLink& link = m_nav->getLink(k);
        if (link.ref == to.ref)
            return linkPortal(from, to, link, left, right);
    }
    if (dtNavMesh::decodePolyIdType(from.ref) == DT_POLYTYPE_OFFMESH_CONNECTION ||
        dtNavMesh::decodePolyIdType(to.ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
        return DT_FAILURE;
    return DT_FAILURE | DT_INVALID_PARAM;
}

// Inline: the search asks it for every node it makes.
[[gnu::always_inline]] inline dtStatus dtNavMeshQuery::linkPortal(const SearchPoly& from, const SearchPoly& to,
                                                                  const dtLink& link, float* left, float* right) const
{
    const bool fromConnection = dtNavMesh::decodePolyIdType(from.ref) == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (fromConnection || dtNavMesh::decodePolyIdType(to.ref) == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        const dtOffMeshConnection* connection = fromConnection ? from.connection : to.connection;
        // On a link to or from a connection, edge is the number of the connection's end, 0 or 1.
        // The portal there is a single point, so left and right come out equal.
        if (connection == nullptr || link.edge > 1)
            return DT_FAILURE;
        dtVcopy(left, connection->endPoints[link.edge].pos);
        dtVcopy(right, connection->endPoints[link.edge].pos);
        return DT_SUCCESS;
    }
    if (from.tile == nullptr || to.tile == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const dtMeshTile* fromTile = from.tile;
    const dtPoly* fromPoly = from.poly;
    // Keeps the vertex lookup below within the polygon's own vertices.
    if (link.edge >= fromPoly->vertCount)
        return DT_FAILURE | DT_INVALID_PARAM;
    const float* a = &fromTile->verts[fromPoly->verts[link.edge] * 3];
    // The edge's end without a division (the edge is below the count).
    const int next = link.edge + 1 == fromPoly->vertCount ? 0 : link.edge + 1;
    const float* b = &fromTile->verts[fromPoly->verts[next] * 3];
    dtVcopy(left, a);
    dtVcopy(right, b);
    // Such a link opens the whole edge, so the end points already copied are the answer.
    if (link.side == DT_NULL_LINK_SIDE || (link.bmin == 0 && link.bmax == 255))
        return DT_SUCCESS;
    // bmin and bmax are positions along the edge in steps of 1/255: 51 and 204 become 0.2 and 0.8,
    // so on an edge 10 units long the portal runs from 2 to 8.
    const float s = 1.0f / 255.0f;
    const float tmin = std::max(0.0f, float(link.bmin) * s);
    const float tmax = std::min(1.0f, float(link.bmax) * s);
    dtVlerp(left, a, b, tmin);
    dtVlerp(right, a, b, tmax);
    return DT_SUCCESS;
}

// Validates the request and seeds the open list with the start polygon; no link is followed until
// updateSlicedFindPath runs. The filter is kept as a pointer and must live until the search is
// over, while both positions are copied.
dtStatus dtNavMeshQuery::initSlicedFindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                                            const float* endPos, const dtQueryFilter* filter)
{
    clearSearch();
    // Set before the checks, so that each early return for bad input leaves a failed search that
    // the later steps refuse.
    m_query.status = DT_FAILURE;
    m_query.startRef = startRef;
    m_query.endRef = endRef;
    dtVcopy(m_query.startPos, startPos);
    dtVcopy(m_query.endPos, endPos);
    m_query.filter = filter;
    if (startRef == 0 || endRef == 0 || !m_nav->isValidPolyRef(startRef) || !m_nav->isValidPolyRef(endRef) ||
        filter == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    // Only the start is tested here. An end that the filter rejects is never opened, and the
    // search then closes with the path to the polygon nearest it.
    if (!filter->passFilter(m_nav->getPolyFlags(startRef)))
        return DT_FAILURE;
    // No nodes are made for this case; the finalize methods and getPath recognise it by the equal
    // references and give a path of one polygon.
    if (startRef == endRef)
    {
        m_query.status = DT_SUCCESS;
        return m_query.status;
    }
    if (m_nodePool == nullptr || m_openList == nullptr || m_heuristics == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    // Lets each later slice tell whether the mesh has changed since the nodes were opened.
    m_query.meshStamp = m_nav->getStructureStamp();
    m_nodePool->clear();
    m_openList->clear();
    float c[3];
    dtVcopy(c, startPos);
    closestPointOnPoly(startRef, endPos, c);
    dtNode* start = m_nodePool->getNode(startRef);
    dtVcopy(start->pos, startPos);
    start->pidx = 0;
    start->cost = 0;
    // The estimate is measured from the start polygon's point nearest the end, not from startPos.
    // With a cost of 0 it is also the total.
    start->total = dtVdist(endPos, c) * kHeuristicScale;
    start->id = startRef;
    start->flags = DT_NODE_OPEN;
    // The start's estimate came from its closest point with heights, not
    // the boundary one its neighbours use.
    m_heuristics[m_nodePool->getNodeIdx(start) - 1] = -1.0f;
    m_openList->push(start);
    m_query.status = DT_IN_PROGRESS;
    // The start is the best node until a neighbour has a lower estimate, so even a search that
    // gets nowhere yields a path of one polygon. Despite its name, lastBestNodeCost holds an
    // estimate to the end, not a path cost.
    m_query.lastBestNode = start;
    m_query.lastBestNodeCost = start->total;
    return m_query.status;
}

// Inline into the search's loop: it runs for every link of every node taken.
[[gnu::always_inline]] inline void dtNavMeshQuery::updateNeighbourLink(const dtLink& link, dtPolyRef parentRef,
                                                                       const SearchPoly& best, dtNode* bestNode,
                                                                       float bestCostModifier)
{
    const dtPolyRef neighbour = link.ref;
    // A link may lead nowhere, and stepping straight back to the parent could not shorten the
    // path.
    if (neighbour == 0 || neighbour == parentRef)
        return;
    dtNode* node = m_nodePool->findNode(neighbour);
    // Most visits reach a node already open or closed through a better
    // parent. With its kept estimate the steps below would change nothing
    // whether or not the polygon passes the filter: no estimate to record,
    // no lower total. So the polygon is not looked up for them.
    if (node != nullptr && node->flags != 0 && neighbour != m_query.endRef)
    {
        // A negative value marks the start, whose estimate must still be worked out. With best at
        // cost 10, a step of 4 and a kept estimate of 6, the new total is 20, so a node already at
        // 19 is left alone. The sum is formed in the same order as cost and total further down, so
        // rounding cannot make the two disagree.
        const float kept = m_heuristics[m_nodePool->getNodeIdx(node) - 1];
        if (kept >= 0.0f && !(kept < m_query.lastBestNodeCost) &&
            bestNode->cost + dtVdist(node->pos, bestNode->pos) * bestCostModifier + kept >= node->total)
            return;
    }
    const SearchPoly next = lookUp(neighbour);
    if (!m_query.filter->passFilter(next.flags))
        return;
    const bool added = node == nullptr;
    if (added)
        node = m_nodePool->addNode(neighbour);
    if (node == nullptr)
    {
        // A full pool does not stop the search: it goes on with the nodes it has, and the added
        // flag tells the caller that polygons were passed over.
        m_query.status |= DT_OUT_OF_NODES;
        return;
    }
    // A node gets its position once, from the portal through which it is first opened. A better
    // parent found later changes its cost but not this point.
    if (node->flags == 0)
    {
        // The portal is the one of best's first link to the neighbour. A
        // node made just now means no earlier link named it (that link
        // would have made it), so this link is the first and the chain
        // need not be walked again. A node found unopened was left by a
        // failed step, perhaps of an earlier link of best: the walk decides
        // (both looked up again there, which keeps them out of memory here).
        float left[3], right[3];
        const dtStatus portal =
            added ? linkPortal(best, next, link, left, right) : getPortalPoints(best.ref, neighbour, left, right);
        if (dtStatusFailed(portal))
            return;
        float edge[3];
        dtVsub(edge, right, left);
        const float lengthSqr = dtVlenSqr(edge);
        // A portal of up to 0.01 units counts as a point; this also keeps the division below away
        // from a zero length.
        if (lengthSqr <= 0.0001f)
            dtVcopy(node->pos, left);
        else
        {
            float toBest[3];
            dtVsub(toBest, bestNode->pos, left);
            // Projects best's position onto the portal and keeps the result off its corners. On a
            // portal 10 units long, a projection at 12 gives t 1.2, which is cut to 0.95 and puts
            // the node at 9.5.
            float t = dtVdot(edge, toBest) / lengthSqr;
            t = t < 0.05f ? 0.05f : (t > 0.95f ? 0.95f : t);
            dtVmad(node->pos, left, edge, t);
        }
    }
    // The step runs from one portal to the next across best's polygon, so it is charged at best's
    // rate, not the neighbour's.
    float cost = bestNode->cost + dtVdist(node->pos, bestNode->pos) * bestCostModifier;
    float heuristic;
    if (neighbour == m_query.endRef)
    {
        // The last stretch, from the portal to the end position, crosses the end polygon and is
        // charged at that polygon's rate. Nothing remains to estimate, so the total is the cost of
        // the whole path.
        cost += dtVdist(m_query.endPos, node->pos) * costModifier(m_query.filter, next);
        heuristic = 0.0f;
    }
    else
    {
        // A node that is open or closed passed this step before: its
        // polygon's estimate is kept (the start's is not, see above).
        float& kept = m_heuristics[m_nodePool->getNodeIdx(node) - 1];
        if (node->flags != 0 && kept >= 0.0f)
            heuristic = kept;
        else
        {
            float p[3];
            if (dtStatusFailed(closestPointOnBoundary(next, m_query.endPos, p)))
                return;
            heuristic = dtVdist(m_query.endPos, p) * kHeuristicScale;
            kept = heuristic;
        }
    }
    // Damaged coordinates can overflow the costs; such a node would take
    // any parent (NaN compares false) and could close a loop of parents.
    if (!std::isfinite(cost) || !std::isfinite(heuristic))
        return;
    // Remembers the node that looks nearest the end, for the case that the end is never reached. A
    // node not opened before passes both tests below, so one recorded here does end up with a
    // parent and a cost.
    if (heuristic < m_query.lastBestNodeCost)
    {
        m_query.lastBestNodeCost = heuristic;
        m_query.lastBestNode = node;
    }
    const float total = cost + heuristic;
    // An equal total keeps the present parent. A closed node reached for less passes on and is
    // opened again, so that its neighbours can receive the lower cost.
    if ((node->flags & DT_NODE_OPEN) && total >= node->total)
        return;
    if ((node->flags & DT_NODE_CLOSED) && total >= node->total)
        return;
    node->pidx = m_nodePool->getNodeIdx(bestNode);
    node->id = neighbour;
    node->cost = cost;
    node->total = total;
    node->flags = node->flags & ~DT_NODE_CLOSED;
    // The heap compares totals, so the new one has to be stored before either call. modify moves a
    // node only towards the top, which is enough because the total has just dropped.
    if (node->flags & DT_NODE_OPEN)
        m_openList->modify(node);
    else
    {
        node->flags = node->flags | DT_NODE_OPEN;
        m_openList->push(node);
    }
}

// Advances the search by at most maxIter nodes taken from the open list and returns the status;
// call it again while that is in progress. Once the search has finished or failed, further calls
// return the same status and leave doneIters untouched.
dtStatus dtNavMeshQuery::updateSlicedFindPath(int maxIter, int* doneIters)
{
    if (!dtStatusInProgress(m_query.status))
        return m_query.status;
    // Checked on each call, because the mesh may have lost either polygon since the previous
    // slice.
    if (!m_nav->isValidPolyRef(m_query.startRef) || !m_nav->isValidPolyRef(m_query.endRef))
    {
        m_query.status = DT_FAILURE;
        return m_query.status;
    }
    // References only go stale when the mesh changes. Until it does, the
    // node taken resolved when it was opened (a reference that does not
    // resolve has no flags to pass the filter with; the start was checked),
    // and so did its parent, so neither needs checking.
    const bool meshChanged = m_nav->getStructureStamp() != m_query.meshStamp;
    int iter = 0;
    while (iter < maxIter && !m_openList->empty())
    {
        dtNode* best = m_openList->pop();
        best->flags = (best->flags & ~DT_NODE_OPEN) | DT_NODE_CLOSED;
        iter++;
        const dtPolyRef bestRef = best->id;
        // The search ends when the end is taken from the list, not when it is first reached: until
        // then a cheaper way to it may still be waiting there.
        if (bestRef == m_query.endRef)
        {
            m_query.lastBestNode = best;
            m_query.status = DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
            if (doneIters != nullptr)
                *doneIters = iter;
            return m_query.status;
        }
        const SearchPoly bestPoly = meshChanged ? lookUp(bestRef) : lookUpResolved(bestRef);
        if (!bestPoly.ok())
        {
            m_query.status = DT_FAILURE;
            if (doneIters != nullptr)
                *doneIters = iter;
            return m_query.status;
        }
        dtPolyRef parentRef = 0;
        // Index 0 means no parent, which holds only for the start.
        if (best->pidx != 0)
            parentRef = m_nodePool->getNodeAtIdx(best->pidx)->id;
        if (parentRef != 0 && meshChanged && !m_nav->isValidPolyRef(parentRef))
        {
            m_query.status = DT_FAILURE;
            if (doneIters != nullptr)
                *doneIters = iter;
            return m_query.status;
        }
        const float bestCostModifier = costModifier(m_query.filter, bestPoly);
        for (int k = firstLink(bestPoly); k != -1; k = m_nav->getLink(k).next)
            updateNeighbourLink(m_nav->getLink(k), parentRef, bestPoly, best, bestCostModifier);
    }
    // Everything reachable has been taken without meeting the end. That still counts as success;
    // finalizeSlicedFindPath compares the best node with the end and marks the path as partial.
    if (m_openList->empty())
        m_query.status = DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
    if (doneIters != nullptr)
        *doneIters = iter;
    return m_query.status;
}

// Turns the parent links round in place, so the path can be read from the start without a second
// buffer. A chain in which C points to B and B to A becomes A to B to C, with head at A. From then
// on pidx names the next node instead of the parent, so the search cannot be continued.
void dtNavMeshQuery::reverseToHead(dtNode* from)
{
    dtNode* prev = nullptr;
    dtNode* node = from;
    // A chain never holds more nodes than the pool; the bound keeps a
    // damaged one from running on.
    for (int steps = 0; node != nullptr && steps <= m_nodePool->getNodeCount(); ++steps)
    {
        // Read before pidx is overwritten, or the rest of the chain would be lost.
        dtNode* next = m_nodePool->getNodeAtIdx(node->pidx);
        node->pidx = m_nodePool->getNodeIdx(prev);
        prev = node;
        node = next;
    }
    m_query.head = prev;
}

// Counts from head along the reversed links, so it is meaningful only after reverseToHead.
int dtNavMeshQuery::chainLength() const
{
    int n = 0;
    for (const dtNode* node = m_query.head; node != nullptr && n < m_nodePool->getNodeCount();
         node = m_nodePool->getNodeAtIdx(node->pidx))
        ++n;
    return n;
}

// Fixes the path and reports its full length, so that the caller can size the buffer for getPath.
// It also works on a search still in progress and then yields the way to the best node so far.
// Call it once per search: after the reversal the last node has no successor, and a second run
// would find a path of that node alone.
dtStatus dtNavMeshQuery::finalizeSlicedFindPath(int* pathCount)
{
    *pathCount = 0;
    if (dtStatusFailed(m_query.status))
    {
        clearSearch();
        return DT_FAILURE;
    }
    if (m_query.startRef == m_query.endRef)
    {
        *pathCount = 1;
        return DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
    }
    if (m_query.lastBestNode == nullptr)
    {
        clearSearch();
        return DT_FAILURE;
    }
    if (m_query.lastBestNode->id != m_query.endRef)
        m_query.status |= DT_PARTIAL_RESULT;
    reverseToHead(m_query.lastBestNode);
    *pathCount = chainLength();
    return DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
}

// Aims at the furthest polygon of an earlier path that this search has a node for, instead of the
// one nearest the end. If existing is 10, 11, 12, 13 and the pool holds all but 13, the path leads
// to 12. When none is found the search state is kept.
dtStatus dtNavMeshQuery::finalizeSlicedFindPathPartial(int* pathCount, const dtPolyRef* existing, int existingSize)
{
    *pathCount = 0;
    if (existingSize <= 0)
        return DT_FAILURE;
    if (dtStatusFailed(m_query.status))
    {
        clearSearch();
        return DT_FAILURE;
    }
    if (m_query.startRef == m_query.endRef)
    {
        *pathCount = 1;
        return DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
    }
    dtNode* found = nullptr;
    for (int i = existingSize - 1; i >= 0 && found == nullptr; --i)
        found = m_nodePool->findNode(existing[i]);
    if (found == nullptr)
        return DT_FAILURE;
    reverseToHead(found);
    *pathCount = chainLength();
    return DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
}

// Copies the path from the start on and ends the search: each way out clears the state, so the
// path can be fetched only once. If maxPath is too small, the first maxPath polygons are delivered
// and DT_BUFFER_TOO_SMALL is added.
dtStatus dtNavMeshQuery::getPath(dtPolyRef* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (dtStatusFailed(m_query.status))
    {
        clearSearch();
        return DT_FAILURE;
    }
    int n = 0;
    if (m_query.startRef == m_query.endRef)
    {
        if (maxPath > 0)
            path[n++] = m_query.startRef;
        else
            m_query.status |= DT_BUFFER_TOO_SMALL;
    }
    else
    {
        // head is set only by a finalize method, so a search that skipped that step is refused
        // here.
        if (m_query.head == nullptr)
        {
            clearSearch();
            return DT_FAILURE;
        }
        const int length = chainLength();
        dtNode* node = m_query.head;
        for (int k = 0; k < length; ++k, node = m_nodePool->getNodeAtIdx(node->pidx))
        {
            if (n >= maxPath)
            {
                m_query.status |= DT_BUFFER_TOO_SMALL;
                break;
            }
            path[n++] = node->id;
        }
    }
    // Taken out first, because clearSearch zeroes the status.
    const dtStatus details = m_query.status & DT_STATUS_DETAIL_MASK;
    *pathCount = n;
    clearSearch();
    return DT_SUCCESS | details;
}

namespace
{
// Appends corner points to the caller's arrays. count points to the caller's own counter, so the
// result is up to date at each early return; flags and refs may be null when the caller does not
// want them.
struct StraightPathWriter
{
    float* points;
    unsigned char* flags;
    dtPolyRef* refs;
    int* count;
    int max;

    // DT_IN_PROGRESS while more points may follow; success once the end is
    // written or the buffer is full.
    dtStatus append(const float* pos, unsigned char flag, dtPolyRef ref)
    {
        // A point equal to the last one is not stored twice; its flag and reference replace the
        // earlier ones. This is how a connection that begins at the start position turns the start
        // point into a connection point.
        if (*count > 0 && dtVequal(&points[(*count - 1) * 3], pos))
        {
            if (flags != nullptr)
                flags[*count - 1] = flag;
            if (refs != nullptr)
                refs[*count - 1] = ref;
        }
        else if (*count < max)
        {
            dtVcopy(&points[*count * 3], pos);
            if (flags != nullptr)
                flags[*count] = flag;
            if (refs != nullptr)
                refs[*count] = ref;
            (*count)++;
        }
        // Tested after the write, so the point that takes the last slot ends the path with
        // DT_BUFFER_TOO_SMALL, even if it is the end point.
        if (*count >= max)
            return DT_SUCCESS | DT_BUFFER_TOO_SMALL;
        if (flag == DT_STRAIGHTPATH_END)
            return DT_SUCCESS;
        return DT_IN_PROGRESS;
    }
    // Stores the point without merging it with an equal one before it, and drops it when the
    // buffer is full.
    void appendPlain(const float* pos, unsigned char flag, dtPolyRef ref)
    {
        if (*count >= max)
            return;
        dtVcopy(&points[*count * 3], pos);
        if (flags != nullptr)
            flags[*count] = flag;
        if (refs != nullptr)
            refs[*count] = ref;
        (*count)++;
    }
};

// Reference 0 is how findStraightPath marks a funnel side that rests on the end position instead
// of a portal.
unsigned char CornerFlag(dtPolyRef ref, uint32_t type)
{
    if (ref == 0)
        return DT_STRAIGHTPATH_END;
    if (type == DT_POLYTYPE_OFFMESH_CONNECTION)
        return DT_STRAIGHTPATH_OFFMESH_CONNECTION;
    return 0;
}
} // namespace

// Pulls a string through the portals between consecutive polygons. From the last corner, the apex,
// a left and a right side form a funnel that each portal may narrow. When one side crosses the
// other, the path has to bend at the other side's point: it is written as a corner, becomes the
// new apex, and the scan resumes from its portal.
dtStatus dtNavMeshQuery::findStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path,
                                          int pathSize, float* straightPath, unsigned char* straightPathFlags,
                                          dtPolyRef* straightPathRefs, int* straightPathCount,
                                          int maxStraightPath) const
{
    *straightPathCount = 0;
    if (path == nullptr || pathSize <= 0 || path[0] == 0 || maxStraightPath <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    StraightPathWriter out = {straightPath, straightPathFlags, straightPathRefs, straightPathCount, maxStraightPath};
    // With room for a single point the buffer is full already, and the call returns with the start
    // alone.
    dtStatus stat = out.append(startPos, DT_STRAIGHTPATH_START, path[0]);
    if (stat != DT_IN_PROGRESS)
        return stat;

    if (pathSize > 1)
    {
        float portalApex[3], portalLeft[3], portalRight[3];
        dtVcopy(portalApex, startPos);
        dtVcopy(portalLeft, portalApex);
        dtVcopy(portalRight, portalApex);
        // These remember which portal gave each side its point, so the scan knows where to go back
        // to after a corner.
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        uint32_t leftPolyType = 0, rightPolyType = 0;
        dtPolyRef leftPolyRef = path[0], rightPolyRef = path[0];
        for (int i = 0; i < pathSize; ++i)
        {
            float left[3], right[3];
            uint32_t toType;
            if (i + 1 < pathSize)
            {
                // Two polygons that no longer share a portal cut the path short: it finishes at
                // the point of the last connected polygon nearest the end and is reported as
                // partial.
                if (dtStatusFailed(getPortalPoints(path[i], path[i + 1], left, right)))
                {
                    float closest[3];
                    if (dtStatusFailed(closestPointOnPolyBoundary(path[i], endPos, closest)))
                        return DT_FAILURE | DT_INVALID_PARAM;
                    out.appendPlain(closest, 0, path[i]);
                    return DT_SUCCESS | DT_PARTIAL_RESULT |
                           (*straightPathCount >= maxStraightPath ? DT_BUFFER_TOO_SMALL : 0);
                }
                toType = dtNavMesh::decodePolyIdType(path[i + 1]);
                if (i == 0)
                {
                    float t;
                    // A start within 0.001 units of the first portal would give a funnel without
                    // any width, so that portal is skipped. If it leads into a connection, its
                    // point is still written, since the caller has to learn where the connection
                    // begins.
                    if (dtDistancePtSegSqr2D(portalApex, left, right, t) < 0.001f * 0.001f)
                    {
                        if (toType == DT_POLYTYPE_OFFMESH_CONNECTION)
                        {
                            stat = out.append(left, DT_STRAIGHTPATH_OFFMESH_CONNECTION, path[1]);
                            if (stat != DT_IN_PROGRESS)
                                return stat;
                        }
                        continue;
                    }
                }
            }
            else
            {
                // The last round uses the end position as a portal of zero width, which forces out
                // any corners still pending.
                dtVcopy(left, endPos);
                dtVcopy(right, endPos);
                toType = DT_POLYTYPE_GROUND;
            }

            // Passes when the new right point does not widen the funnel; otherwise the old right
            // side stays.
            if (dtTriArea2D(portalApex, portalRight, right) <= 0.0f)
            {
                // The side moves in if the funnel is still a single point or the new point has not
                // crossed the left side. The test for equality is needed because at the apex the
                // areas are zero and tell nothing.
                if (dtVequal(portalApex, portalRight) || dtTriArea2D(portalApex, portalLeft, right) > 0.0f)
                {
                    dtVcopy(portalRight, right);
                    rightPolyRef = i + 1 < pathSize ? path[i + 1] : 0;
                    rightPolyType = toType;
                    rightIndex = i;
                }
                else
                {
                    // The right side has crossed the left, so the path turns at the left point.
                    dtVcopy(portalApex, portalLeft);
                    apexIndex = leftIndex;
                    stat = out.append(portalApex, CornerFlag(leftPolyRef, leftPolyType), leftPolyRef);
                    if (stat != DT_IN_PROGRESS)
                        return stat;
                    dtVcopy(portalLeft, portalApex);
                    dtVcopy(portalRight, portalApex);
                    leftIndex = apexIndex;
                    rightIndex = apexIndex;
                    // The loop's increment then moves on to the portal after the corner. If portal
                    // 2 gave the corner and the crossing showed at 5, the scan resumes at 3, and
                    // portals 3 to 5 are measured again from the new apex.
                    i = apexIndex;
                    continue;
                }
            }

            // Mirror image of the right side, with the signs of the areas reversed.
            if (dtTriArea2D(portalApex, portalLeft, left) >= 0.0f)
            {
                if (dtVequal(portalApex, portalLeft) || dtTriArea2D(portalApex, portalRight, left) < 0.0f)
                {
                    dtVcopy(portalLeft, left);
                    leftPolyRef = i + 1 < pathSize ? path[i + 1] : 0;
                    leftPolyType = toType;
                    leftIndex = i;
                }
                else
                {
                    dtVcopy(portalApex, portalRight);
                    apexIndex = rightIndex;
                    stat = out.append(portalApex, CornerFlag(rightPolyRef, rightPolyType), rightPolyRef);
                    if (stat != DT_IN_PROGRESS)
                        return stat;
                    dtVcopy(portalLeft, portalApex);
                    dtVcopy(portalRight, portalApex);
                    leftIndex = apexIndex;
                    rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    // A last point that already lies on the end is taken back and written anew with the end flag
    // and reference 0. When start and end coincide, this leaves one point, flagged as the end.
    if (*straightPathCount > 0 && dtVequal(&straightPath[(*straightPathCount - 1) * 3], endPos))
        (*straightPathCount)--;
    stat = out.append(endPos, DT_STRAIGHTPATH_END, 0);
    if (stat == DT_IN_PROGRESS)
        stat = DT_SUCCESS;
    return stat;
}
