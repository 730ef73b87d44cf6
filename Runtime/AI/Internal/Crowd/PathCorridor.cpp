/*
 * Keeps the list of polygons between an agent and its target in step with the agent's movement. A
 * query returns the polygons it crossed, and the two merge functions splice them into the front of
 * the stored path, so the first polygon stays the one under the position. Storage is set up by
 * init, grows on demand and is owned by one corridor at a time. Validity lives in the flags, while
 * staleness is judged separately by comparing a saved stamp with the mesh's current one.
 */
#include "Runtime/AI/Internal/Crowd/PathCorridor.h"

#include <cstring>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"

namespace
{
// The largest i with path[i] in visited, and the smallest j with visited[j] == path[i].
bool FindFurthestShared(const dtPolyRef* path, int npath, const dtPolyRef* visited, int nvisited, int& i, int& j)
{
    // Scanning from the end of the path finds the latest rejoining point, which drops as much of
    // the old start as possible. On a false return i and j name no match and must not be used.
    for (i = npath - 1; i >= 0; --i)
    {
        for (j = 0; j < nvisited; ++j)
            if (path[i] == visited[j])
                return true;
    }
    return false;
}

// Keeps path[from ..] after the req new head polygons (the tail cut to fit
// maxPath), then writes the head: visited reversed or in order.
int ReplaceHead(dtPolyRef* path, int npath, int maxPath, int from, const dtPolyRef* visited, int nvisited, int req,
                bool reversed)
{
    // A start index at or past the end leaves no tail. The head has priority: with req 4 and
    // maxPath 4, the tail is cut to nothing.
    int size = npath - from > 0 ? npath - from : 0;
    if (req + size > maxPath)
        size = maxPath - req > 0 ? maxPath - req : 0;
    // The tail has to move before the head is written, or the head could overwrite references
    // still to be kept. The two ranges may overlap, hence memmove.
    if (size > 0)
        std::memmove(path + req, path + from, sizeof(dtPolyRef) * size_t(size));
    for (int k = 0; k < req && k < maxPath; ++k)
        path[k] = reversed ? visited[(nvisited - 1) - k] : visited[k];
    return req + size > maxPath ? maxPath : req + size;
}
} // namespace

int dtMergeCorridorStartMoved(dtPolyRef* path, int npath, int maxPath, const dtPolyRef* visited, int nvisited)
{
    int furthestPath, furthestVisited;
    if (!FindFurthestShared(path, npath, visited, nvisited, furthestPath, furthestVisited))
        return npath;
    // The shared polygon is skipped in the tail because the reversed head already ends with it.
    // For path 1 2 3 4 and visited 1 9 8 2, the match is i = 1, j = 3; the head is one polygon, 2,
    // and the tail 3 4.
    const int orig = furthestPath + 1 < npath ? furthestPath + 1 : npath;
    return ReplaceHead(path, npath, maxPath, orig, visited, nvisited, nvisited - furthestVisited, true);
}

int dtMergeCorridorStartShortcut(dtPolyRef* path, int npath, int maxPath, const dtPolyRef* visited, int nvisited)
{
    int furthestPath, furthestVisited;
    // A match at visited[0] means there is no new polygon to put before the shared one, so the
    // path is left alone.
    if (!FindFurthestShared(path, npath, visited, nvisited, furthestPath, furthestVisited) || furthestVisited <= 0)
        return npath;
    // Here the shared polygon stays in the tail and the head stops just before it. Path 1 2 3 4 5
    // with visited 1 9 4 gives head 1 9 and tail 4 5.
    return ReplaceHead(path, npath, maxPath, furthestPath, visited, nvisited, furthestVisited, false);
}

dtPathCorridor::dtPathCorridor()
    : m_pos(), m_target(), m_mesh(nullptr), m_path(nullptr), m_npath(0), m_capacity(0), m_maxPath(0), m_flags(0),
      m_stamp(0)
{
}

dtPathCorridor::dtPathCorridor(dtPathCorridor&& other) noexcept
    : m_mesh(other.m_mesh), m_path(other.m_path), m_npath(other.m_npath), m_capacity(other.m_capacity),
      m_maxPath(other.m_maxPath), m_flags(other.m_flags), m_stamp(other.m_stamp)
{
    dtVcopy(m_pos, other.m_pos);
    dtVcopy(m_target, other.m_target);
    // Without this both destructors would free the same storage.
    other.m_path = nullptr;
    other.m_npath = 0;
    other.m_capacity = 0;
}

dtPathCorridor::~dtPathCorridor()
{
    freePath();
}

void dtPathCorridor::freePath()
{
    // m_maxPath is kept, so ensureCapacity still knows its growth step afterwards.
    dtFree(m_path);
    m_path = nullptr;
    m_npath = 0;
    m_capacity = 0;
}

bool dtPathCorridor::init(const dtNavMesh* mesh, int maxPath)
{
    if (maxPath <= 0)
        return false;
    dtPolyRef* path = static_cast<dtPolyRef*>(dtAlloc(sizeof(dtPolyRef) * size_t(maxPath)));
    if (path == nullptr)
        return false;
    // The old storage goes only once the new one exists, so a failed init leaves the corridor as
    // it was. The positions are not set here; reset does that.
    dtFree(m_path);
    m_mesh = mesh;
    m_maxPath = maxPath;
    m_path = path;
    m_capacity = maxPath;
    m_npath = 0;
    m_flags = kPathValid;
    m_stamp = mesh != nullptr ? mesh->getConnectionStamp() : 0;
    return true;
}

bool dtPathCorridor::ensureCapacity(int count)
{
    if (count <= m_capacity)
        return true;
    // Before a successful init the step is 0, and the rounding below would divide by it.
    if (m_maxPath <= 0)
        return false;
    // Rounds up to a multiple of the step: count 9 with step 4 gives (9 + 3) / 4 = 3 steps, or 12.
    const int capacity = ((count + m_maxPath - 1) / m_maxPath) * m_maxPath;
    dtPolyRef* path = static_cast<dtPolyRef*>(dtRealloc(m_path, sizeof(dtPolyRef) * size_t(capacity)));
    if (path == nullptr)
        return false;
    m_path = path;
    m_capacity = capacity;
    return true;
}

void dtPathCorridor::reset(dtPolyRef ref, const float* pos)
{
    if (!ensureCapacity(1))
        return;
    m_path[0] = ref;
    m_npath = 1;
    // A zero reference still takes up one path entry, but the old position and target remain and
    // the corridor is not valid.
    if (ref == 0)
        m_flags = 0;
    else
    {
        dtVcopy(m_pos, pos);
        dtVcopy(m_target, pos);
        m_flags = kPathValid;
    }
    m_stamp = m_mesh != nullptr ? m_mesh->getConnectionStamp() : 0;
}

void dtPathCorridor::invalidate()
{
    if (ensureCapacity(1))
    {
        m_path[0] = 0;
        m_npath = 1;
    }
    m_flags = 0;
    m_stamp = m_mesh != nullptr ? m_mesh->getConnectionStamp() : 0;
}

void dtPathCorridor::setToEnd()
{
    dtVcopy(m_pos, m_target);
    if (m_npath > 0)
    {
        // Position and first polygon must change together, so the path shrinks to the target's
        // polygon.
        m_path[0] = m_path[m_npath - 1];
        m_npath = 1;
    }
}

void dtPathCorridor::SetPathValid(bool valid)
{
    m_flags = valid ? (m_flags | kPathValid) : (m_flags & ~kPathValid);
}

void dtPathCorridor::SetPathStale(bool stale)
{
    // Stamp 0 is reserved to mean stale, and isPathStale reports it without asking the mesh.
    m_stamp = stale ? 0 : (m_mesh != nullptr ? m_mesh->getConnectionStamp() : 0);
}

bool dtPathCorridor::isPathStale() const
{
    return m_stamp == 0 || m_mesh == nullptr || m_stamp != m_mesh->getConnectionStamp();
}

bool dtPathCorridor::updateTargetPosition(dtPolyRef ref, const float* pos)
{
    // The target may only move within the last polygon of a path that is still current. A false
    // return leaves the old target in place.
    if (m_npath == 0 || m_path[m_npath - 1] != ref || isPathStale())
        return false;
    dtVcopy(m_target, pos);
    return true;
}

void dtPathCorridor::setCorridor(const float* target, const dtNavMeshQuery* navquery, const dtPolyRef* path,
                                 int npath, bool partial)
{
    // A storage that cannot grow keeps the head of the path and marks it partial.
    if (!ensureCapacity(npath))
    {
        npath = m_capacity;
        partial = true;
    }
    dtVcopy(m_target, target);
    if (npath > 0)
        std::memmove(m_path, path, sizeof(dtPolyRef) * size_t(npath));
    m_npath = npath;
    // An empty path is never valid, though it can still be marked partial. The stamp is not
    // touched here; setConnectionStamp records the one the path was found under.
    m_flags = (npath != 0 ? kPathValid : 0) | (partial ? kPathPartial : 0);
    if (npath > 0)
    {
        float h;
        if (dtStatusSucceed(navquery->getPolyHeight(m_path[npath - 1], m_target, &h)))
            m_target[1] = h;
    }
}

dtStatus dtPathCorridor::findCorners(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys,
                                     int* cornerCount, int maxCorners, const dtNavMeshQuery* navquery) const
{
    int n = 0;
    const dtStatus status = navquery->findStraightPath(m_pos, m_target, m_path, m_npath, cornerVerts, cornerFlags,
                                                       cornerPolys, &n, maxCorners);
    if (dtStatusFailed(status) || n == 0)
    {
        *cornerCount = 0;
        // A failed query also ends here, so callers must look at the count and not only at the
        // status.
        return DT_SUCCESS;
    }
    int drop = 0;
    // The limit is a squared distance, 0.01 x 0.01. An off-mesh entry is kept even when the agent
    // stands on it, since it is what announces the crossing.
    while (drop < n && !(cornerFlags[drop] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
           dtVdist2DSqr(&cornerVerts[drop * 3], m_pos) < 0.0001f)
        ++drop;
    if (drop > 0)
    {
        n -= drop;
        std::memmove(cornerVerts, cornerVerts + drop * 3, sizeof(float) * 3 * size_t(n));
        std::memmove(cornerFlags, cornerFlags + drop, size_t(n));
        if (cornerPolys != nullptr)
            std::memmove(cornerPolys, cornerPolys + drop, sizeof(dtPolyRef) * size_t(n));
    }
    // Corners beyond the first off-mesh connection are cut off, which makes that connection the
    // last corner reported.
    for (int i = 0; i < n; ++i)
    {
        if (cornerFlags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)
        {
            n = i + 1;
            break;
        }
    }
    *cornerCount = n;
    return DT_SUCCESS | (status & DT_PARTIAL_RESULT);
}

void dtPathCorridor::optimizePathVisibilitySimple(const float* next, const dtNavMeshQuery* navquery,
                                                  const dtQueryFilter* filter)
{
    const int kMaxRes = 32;
    dtPolyRef res[kMaxRes];
    int nres = 0;
    dtRaycastHit hit;
    // Reads the first path entry unchecked, so the path must not be empty.
    navquery->raycast(m_path[0], m_pos, next, filter, &hit, res, &nres, kMaxRes);
    // The shortcut is used only if the ray got practically all the way to next and crossed into
    // another polygon.
    if (nres > 1 && hit.t > 0.99f)
        m_npath = dtMergeCorridorStartShortcut(m_path, m_npath, m_capacity, res, nres);
}

bool dtPathCorridor::optimizePathTopology(dtNavMeshQuery* navquery, const dtQueryFilter* filter)
{
    if (m_npath < 3)
        return false;
    const int kMaxIter = 8;
    const int kMaxRes = 8;
    dtPolyRef res[kMaxRes];
    int nres = 0;
    dtStatus status = navquery->initSlicedFindPath(m_path[0], m_path[m_npath - 1], m_pos, m_target, filter);
    if (!dtStatusFailed(status))
        status = navquery->updateSlicedFindPath(kMaxIter, nullptr);
    bool shortened = false;
    if (dtStatusSucceed(status))
    {
        // Eight iterations may not reach the target. The partial finalize is given the current
        // path, so that even an unfinished search can yield a start that rejoins it.
        int count = 0;
        if (dtStatusSucceed(navquery->finalizeSlicedFindPathPartial(&count, m_path, m_npath)) &&
            dtStatusSucceed(navquery->getPath(res, &nres, kMaxRes)) && nres > 0)
            shortened = true;
    }
    // getPath clears the search state whatever the search came to.
    int unused = 0;
    navquery->getPath(res, &unused, 0);
    if (!shortened)
        return false;
    m_npath = dtMergeCorridorStartShortcut(m_path, m_npath, m_capacity, res, nres);
    return true;
}

bool dtPathCorridor::moveOverOffmeshConnection(dtPolyRef offMeshConRef, float* startPos, float* endPos,
                                               const dtNavMeshQuery* navquery)
{
    if (m_npath == 0)
        return false;
    dtPolyRef prevRef = 0;
    if (m_path[0] != offMeshConRef)
    {
        int found = -1;
        // The last entry is left out of the search because a polygon must follow the connection
        // for the agent to land on.
        for (int i = 1; i < m_npath - 1; ++i)
        {
            if (m_path[i] == offMeshConRef)
            {
                found = i;
                break;
            }
        }
        if (found == -1)
            return false;
        // The polygon before the connection tells the mesh from which side it is entered, and so
        // which end is the start.
        prevRef = m_path[found - 1];
        const int remaining = m_npath - found - 1;
        std::memmove(m_path, m_path + found + 1, sizeof(dtPolyRef) * size_t(remaining));
        m_npath = remaining;
    }
    const dtNavMesh* mesh = navquery->getAttachedNavMesh();
    if (dtStatusFailed(mesh->getOffMeshConnectionEndPoints(prevRef, offMeshConRef, startPos, endPos)))
        return false;
    dtVcopy(m_pos, endPos);
    return true;
}

void dtPathCorridor::movePosition(const float* npos, const dtNavMeshQuery* navquery, const dtQueryFilter* filter)
{
    // Height is ignored, so a purely vertical change does nothing, and an agent at rest cannot
    // lose its valid flag through a failed walk.
    if (dtVdist2DSqr(m_pos, npos) == 0.0f)
        return;
    const int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    float result[3];
    const dtStatus status =
        navquery->moveAlongSurface(getFirstPoly(), m_pos, npos, filter, result, visited, &nvisited, kMaxVisited);
    if (dtStatusFailed(status))
    {
        SetPathValid(false);
        return;
    }
    // The merge comes before the height lookup because getFirstPoly must already name the polygon
    // under the new position. If that lookup fails, the old height is kept.
    m_npath = dtMergeCorridorStartMoved(m_path, m_npath, m_capacity, visited, nvisited);
    float h = m_pos[1];
    if (dtStatusFailed(navquery->getPolyHeight(getFirstPoly(), result, &h)))
        h = m_pos[1];
    m_pos[0] = result[0];
    m_pos[1] = h;
    m_pos[2] = result[2];
}
