// An agent's path corridor: the polygons from the one under the agent to
// the one of its target, with both positions. The crowd slides its start as
// the agent moves, shortens it by ray casts and small searches and reads
// the next corners from it. The path grows in whole multiples of the size
// given to init and never holds more references than its capacity.
#pragma once

#include <cstdint>

#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"

class dtPathCorridor
{
public:
    enum Flags
    {
        kPathValid = 1,
        kPathPartial = 2,
    };

    dtPathCorridor();
    ~dtPathCorridor();
    dtPathCorridor(const dtPathCorridor&) = delete;
    dtPathCorridor& operator=(const dtPathCorridor&) = delete;
    // Takes the other's path storage; the other is left empty.
    dtPathCorridor(dtPathCorridor&& other) noexcept;

    bool init(const dtNavMesh* mesh, int maxPath);
    void reset(dtPolyRef ref, const float* pos);
    void invalidate();
    void setToEnd();
    void freePath();

    dtStatus findCorners(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int* cornerCount,
                         int maxCorners, const dtNavMeshQuery* navquery) const;
    void optimizePathVisibilitySimple(const float* next, const dtNavMeshQuery* navquery,
                                      const dtQueryFilter* filter);
    bool optimizePathTopology(dtNavMeshQuery* navquery, const dtQueryFilter* filter);
    bool moveOverOffmeshConnection(dtPolyRef offMeshConRef, float* startPos, float* endPos,
                                   const dtNavMeshQuery* navquery);
    void movePosition(const float* npos, const dtNavMeshQuery* navquery, const dtQueryFilter* filter);
    void setCorridor(const float* target, const dtNavMeshQuery* navquery, const dtPolyRef* path, int npath,
                     bool partial);
    bool updateTargetPosition(dtPolyRef ref, const float* pos);

    void SetPathValid(bool valid);
    void SetPathStale(bool stale);
    bool isPathStale() const;
    bool isPathValid() const { return (m_flags & kPathValid) != 0; }
    bool isPathPartial() const { return (m_flags & kPathPartial) != 0; }
    void setConnectionStamp(uint32_t stamp) { m_stamp = stamp; }
    uint32_t getConnectionStamp() const { return m_stamp; }

    const float* getPos() const { return m_pos; }
    const float* getTarget() const { return m_target; }
    dtPolyRef getFirstPoly() const { return m_npath > 0 ? m_path[0] : 0; }
    dtPolyRef getLastPoly() const { return m_npath > 0 ? m_path[m_npath - 1] : 0; }
    const dtPolyRef* getPath() const { return m_path; }
    int getPathCount() const { return m_npath; }
    int getCapacity() const { return m_capacity; }
    int getMaxPath() const { return m_maxPath; }

private:
    bool ensureCapacity(int count);

    float m_pos[3];
    float m_target[3];
    const dtNavMesh* m_mesh;
    dtPolyRef* m_path;
    int m_npath;
    int m_capacity;
    int m_maxPath;
    unsigned char m_flags;
    uint32_t m_stamp;
};

// Replace the start of a path by the polygons a move visited.
int dtMergeCorridorStartMoved(dtPolyRef* path, int npath, int maxPath, const dtPolyRef* visited, int nvisited);
// Replace the start of a path by a shortcut that rejoins it.
int dtMergeCorridorStartShortcut(dtPolyRef* path, int npath, int maxPath, const dtPolyRef* visited, int nvisited);
