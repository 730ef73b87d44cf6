// Questions asked of the navigation mesh: nearest polygons, closest points
// and heights, the least-cost polygon path (an A* search in slices), the
// straight path through it, and the local queries (sliding along the
// surface, ray casts, the neighbourhood of a point, a polygon's walls).
// A query owns its search memory and serves one thread at a time; any
// number of queries may read one mesh while nobody changes it.
#pragma once

#include <cstdint>

#include "Runtime/AI/Internal/NavMesh/NavMesh.h"

class dtNodePool;
class dtNodeQueue;
struct dtNode;

// Straight path point flags.
enum dtStraightPathFlags
{
    DT_STRAIGHTPATH_START = 0x01,
    DT_STRAIGHTPATH_END = 0x02,
    DT_STRAIGHTPATH_OFFMESH_CONNECTION = 0x04,
};

// The rules of one traveller: a cost multiplier per area and the flags a
// polygon or connection must share with the include flags to be entered.
class dtQueryFilter
{
public:
    dtQueryFilter();
    bool passFilter(uint32_t flags) const { return (flags & m_includeFlags) != 0; }
    // Areas beyond the 32 (connections may carry any byte) cost 1.
    float getAreaCost(int area) const { return area >= 0 && area < DT_MAX_AREAS ? m_areaCost[area] : 1.0f; }
    void setAreaCost(int area, float cost)
    {
        if (area >= 0 && area < DT_MAX_AREAS)
            m_areaCost[area] = cost;
    }
    uint32_t getIncludeFlags() const { return m_includeFlags; }
    void setIncludeFlags(uint32_t flags) { m_includeFlags = flags; }

private:
    float m_areaCost[DT_MAX_AREAS];
    uint32_t m_includeFlags;
};

struct dtRaycastHit
{
    float t;
    float hitNormal[2];
    float pathCost;
    dtPolyRef lastPoly;
    dtPolyRef hitPoly;
};

class dtNavMeshQuery
{
public:
    dtNavMeshQuery();
    ~dtNavMeshQuery();
    dtNavMeshQuery(const dtNavMeshQuery&) = delete;
    dtNavMeshQuery& operator=(const dtNavMeshQuery&) = delete;

    // maxNodes 0 gives a query without a path search; at most 65535.
    dtStatus initPools(const dtNavMesh* mesh, int maxNodes);
    const dtNavMesh* getAttachedNavMesh() const { return m_nav; }
    const dtNodePool* getNodePool() const { return m_nodePool; }

    dtStatus closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest) const;
    void closestPointOnPolyInTile(const dtMeshTile* tile, const dtPoly* poly, dtPolyRef ref, const float* pos,
                                  float* closest) const;
    dtStatus closestPointOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) const;
    dtStatus getPolyHeight(dtPolyRef ref, const float* pos, float* height) const;
    dtStatus findNearestPoly(const float* centre, const float* halfExtents, const dtQueryFilter* filter,
                             dtPolyRef* nearestRef, float* nearestPt) const;

    dtStatus initSlicedFindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                const dtQueryFilter* filter);
    dtStatus updateSlicedFindPath(int maxIter, int* doneIters);
    dtStatus finalizeSlicedFindPath(int* pathCount);
    dtStatus finalizeSlicedFindPathPartial(int* pathCount, const dtPolyRef* existing, int existingSize);
    dtStatus getPath(dtPolyRef* path, int* pathCount, int maxPath);

    dtStatus findStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                              float* straightPath, unsigned char* straightPathFlags, dtPolyRef* straightPathRefs,
                              int* straightPathCount, int maxStraightPath) const;
    dtStatus getPortalPoints(dtPolyRef from, dtPolyRef to, float* left, float* right) const;

    dtStatus moveAlongSurface(dtPolyRef startRef, const float* startPos, const float* endPos,
                              const dtQueryFilter* filter, float* resultPos, dtPolyRef* visited, int* visitedCount,
                              int maxVisitedSize) const;
    dtStatus raycast(dtPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter* filter,
                     dtRaycastHit* hit, dtPolyRef* path, int* pathCount, int maxPath) const;
    dtStatus findLocalNeighbourhood(dtPolyRef startRef, const float* centrePos, float radius,
                                    const dtQueryFilter* filter, dtPolyRef* resultRef, dtPolyRef* resultParent,
                                    int* resultCount, int maxResult) const;
    dtStatus getPolyWallSegments(dtPolyRef ref, const dtQueryFilter* filter, float* segmentVerts,
                                 dtPolyRef* segmentRefs, int* segmentCount, int maxSegments) const;

private:
    // A reference looked up once, for the search's steps that would
    // otherwise each look it up again.
    struct SearchPoly : dtResolvedPoly
    {
        dtPolyRef ref = 0;
    };
    SearchPoly lookUp(dtPolyRef ref) const;
    // For a reference that resolved since the mesh last changed.
    SearchPoly lookUpResolved(dtPolyRef ref) const;
    int firstLink(const SearchPoly& p) const;
    float costModifier(const dtQueryFilter* filter, const SearchPoly& p) const;
    dtStatus closestPointOnBoundary(const SearchPoly& p, const float* pos, float* closest) const;
    dtStatus portalPoints(const SearchPoly& from, const SearchPoly& to, float* left, float* right) const;
    // The portal of one of from's links to to.
    dtStatus linkPortal(const SearchPoly& from, const SearchPoly& to, const dtLink& link, float* left,
                        float* right) const;
    // best: the node's polygon looked up; bestCostModifier: its cost modifier.
    void updateNeighbourLink(const dtLink& link, dtPolyRef parentRef, const SearchPoly& best, dtNode* bestNode,
                             float bestCostModifier);
    void reverseToHead(dtNode* from);
    int chainLength() const;
    void clearSearch();

    struct QueryData
    {
        dtStatus status;
        dtNode* lastBestNode;
        float lastBestNodeCost;
        dtPolyRef startRef, endRef;
        float startPos[3], endPos[3];
        const dtQueryFilter* filter;
        dtNode* head;
        // The mesh's connection stamp when the search began.
        uint32_t meshStamp;
    };

    const dtNavMesh* m_nav;
    QueryData m_query;
    dtNodePool* m_tinyNodePool;
    dtNodePool* m_nodePool;
    dtNodeQueue* m_openList;
    // Per main-pool node, the heuristic of its polygon towards this search's
    // end once made (negative: not yet). It depends on nothing else, so a
    // polygon reached again need not measure its boundary again. Nor need a
    // slice after the mesh changed: a reference that still resolves names
    // the same polygon or connection with the same points (tiles and
    // connections are never edited in place; taking one out raises its
    // slot's salt), and new ones reach the search as new nodes.
    float* m_heuristics;
};

dtNavMeshQuery* dtAllocNavMeshQuery(const dtNavMesh* mesh, int maxNodes);
void dtFreeNavMeshQuery(dtNavMeshQuery* query);
