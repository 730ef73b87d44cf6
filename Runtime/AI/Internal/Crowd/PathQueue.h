// One path request at a time, searched a number of iterations per update
// on the queue's own query, its result kept until the crowd collects it (or
// dropped by the third update after it finished). Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"

typedef uint32_t dtPathQueueRef;
static const dtPathQueueRef DT_PATHQ_INVALID = 0;
// The handle after ref: 0 is never handed out.
dtPathQueueRef dtNextPathQueueHandle(dtPathQueueRef ref);

// A snapshot of a finished search's node graph, for debugging.
class dtPathQueryInfo
{
public:
    struct Record
    {
        int agentIndex;
        dtPolyRef startRef, endRef;
        float startPos[3], endPos[3];
        int* parents;
        float* positions;
        int nodeCount;
    };

    dtPathQueryInfo() : m_record(nullptr) {}
    ~dtPathQueryInfo() { purge(); }
    dtPathQueryInfo(const dtPathQueryInfo&) = delete;
    dtPathQueryInfo& operator=(const dtPathQueryInfo&) = delete;

    void purge();
    void set(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
             const dtNavMeshQuery* query);
    void setAgentIdx(int index);
    void copyFrom(const dtPathQueryInfo& other);
    const Record* get() const { return m_record; }

private:
    bool makeRecord(int agentIndex, dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos);
    Record* m_record;
};

dtPathQueryInfo* dtAllocPathQueryInfo();
void dtFreePathQueryInfo(dtPathQueryInfo* info);

class dtPathQueue
{
public:
    dtPathQueue();
    ~dtPathQueue();
    dtPathQueue(const dtPathQueue&) = delete;
    dtPathQueue& operator=(const dtPathQueue&) = delete;

    bool init(int maxPathSize, int maxSearchNodeCount, const dtNavMesh* nav);
    void clear();
    // 0 while the slot is taken.
    dtPathQueueRef request(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                           const dtQueryFilter* filter, bool collectInfo);
    void update(int maxIters, int* itersDone);
    dtStatus getRequestStatus(dtPathQueueRef ref) const;
    int getRequestPathSize(dtPathQueueRef ref) const;
    void setStaleInProgress(dtPathQueueRef ref);
    dtStatus getPathResult(dtPathQueueRef ref, dtPolyRef* path, int* pathSize, float* endPos,
                           uint32_t* connectionStamp, dtPathQueryInfo* info, int maxPath);
    const dtNavMeshQuery* getNavQuery() const { return m_navquery; }
    dtPathQueueRef getNextHandle() const { return m_nextHandle; }

private:
    struct PathQuery
    {
        dtPathQueueRef ref;
        float startPos[3], endPos[3];
        dtPolyRef startRef, endRef;
        dtPolyRef* path;
        int npath;
        int capacity;
        dtStatus status;
        int keepAlive;
        uint32_t connectionStamp;
        dtQueryFilter filter;
        bool collectInfo;
        dtPathQueryInfo info;
    };
    void freeSlot();

    PathQuery m_queue;
    dtPathQueueRef m_nextHandle;
    int m_maxPathSize;
    dtNavMeshQuery* m_navquery;
};
