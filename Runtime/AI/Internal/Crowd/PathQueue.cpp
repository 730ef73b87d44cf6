/*
 * Runs one sliced path search at a time and holds its result until it is collected. A request
 * fills the single slot and returns a handle, later updates start the search, advance it and copy
 * out the path, and the owner polls the status with that handle before taking the result. The
 * handle in the slot decides everything: 0 marks it free, and a handle that no longer matches is
 * answered as a failure. A search can also leave a debug snapshot of its node graph, which owns
 * its arrays and is passed on by deep copy.
 */
#include "Runtime/AI/Internal/Crowd/PathQueue.h"

#include <cstring>
#include <new>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"

dtPathQueueRef dtNextPathQueueHandle(dtPathQueueRef ref)
{
    // Plain addition would wrap 0xffffffff to 0, which is DT_PATHQ_INVALID, and the request
    // holding it would look like a free slot.
    return ref == 0xffffffffu ? 1 : ref + 1;
}

// The object is built in place in dtAlloc memory, so it has to be released through
// dtFreePathQueryInfo, which runs the destructor and then dtFree; a plain delete would go to a
// different allocator.
dtPathQueryInfo* dtAllocPathQueryInfo()
{
    void* memory = dtAlloc(sizeof(dtPathQueryInfo));
    return memory != nullptr ? new (memory) dtPathQueryInfo : nullptr;
}

void dtFreePathQueryInfo(dtPathQueryInfo* info)
{
    if (info == nullptr)
        return;
    info->~dtPathQueryInfo();
    dtFree(info);
}

// The record owns both arrays, so they go before it. The null pointer left behind makes a second
// purge, or the destructor after one, do nothing.
void dtPathQueryInfo::purge()
{
    if (m_record == nullptr)
        return;
    dtFree(m_record->parents);
    dtFree(m_record->positions);
    dtFree(m_record);
    m_record = nullptr;
}

bool dtPathQueryInfo::makeRecord(int agentIndex, dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                                 const float* endPos)
{
    m_record = static_cast<Record*>(dtAlloc(sizeof(Record)));
    if (m_record == nullptr)
        return false;
    // Zeroing leaves nodeCount at 0 and both arrays null, so a record whose arrays are never
    // filled still reads as a valid graph with no nodes.
    std::memset(m_record, 0, sizeof(Record));
    m_record->agentIndex = agentIndex;
    m_record->startRef = startRef;
    m_record->endRef = endRef;
    dtVcopy(m_record->startPos, startPos);
    dtVcopy(m_record->endPos, endPos);
    return true;
}

// The positions must not point into this object's own record, because purge frees that before
// makeRecord reads them. If the pool is empty or an array cannot be allocated, the record keeps
// the endpoints and has no nodes.
void dtPathQueryInfo::set(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                          const dtNavMeshQuery* query)
{
    // Read before purge, which would lose it: the agent index is the one value that survives from
    // the old record.
    const int agentIndex = m_record != nullptr ? m_record->agentIndex : 0;
    purge();
    if (!makeRecord(agentIndex, startRef, endRef, startPos, endPos))
        return;
    const dtNodePool* pool = query != nullptr ? query->getNodePool() : nullptr;
    if (pool == nullptr || pool->getNodeCount() == 0)
        return;
    const int count = pool->getNodeCount();
    int* parents = static_cast<int*>(dtAlloc(sizeof(int) * size_t(count)));
    float* positions = static_cast<float*>(dtAlloc(sizeof(float) * 3 * size_t(count)));
    // Pool index of each listed node, to turn parent fields into list indices.
    int* order = static_cast<int*>(dtAllocTemp(sizeof(int) * size_t(pool->getMaxNodes())));
    if (parents == nullptr || positions == nullptr || order == nullptr)
    {
        dtFree(parents);
        dtFree(positions);
        dtFreeTemp(order);
        return;
    }
    for (int i = 0; i < pool->getMaxNodes(); ++i)
        order[i] = -1;
    // Two passes are needed because a parent may come later in bucket order than its child. The
    // first gives every node its list position, the second can then look up any parent.
    int n = 0;
    for (int b = 0; b < pool->getHashSize(); ++b)
        for (dtNodeIndex i = pool->getFirst(b); i != DT_NULL_IDX && n < count; i = pool->getNext(i))
            order[i] = n++;
    n = 0;
    for (int b = 0; b < pool->getHashSize(); ++b)
        for (dtNodeIndex i = pool->getFirst(b); i != DT_NULL_IDX && n < count; i = pool->getNext(i))
        {
            const dtNode* node = pool->getNodeAtIdx(uint32_t(i) + 1);
            dtVcopy(&positions[n * 3], node->pos);
            // pidx is one-based with 0 for no parent, while order is indexed from zero. With pidx
            // 5 and that node listed third, order[4] is 2 and so parents[n] is 2; a root gets -1.
            parents[n] = node->pidx != 0 ? order[node->pidx - 1] : -1;
            n++;
        }
    dtFreeTemp(order);
    m_record->parents = parents;
    m_record->positions = positions;
    m_record->nodeCount = n;
}

// Without a record the index is dropped, so it has to be set after set or copyFrom has made one.
void dtPathQueryInfo::setAgentIdx(int index)
{
    if (m_record != nullptr)
        m_record->agentIndex = index;
}

// A deep copy, so either side can be purged without touching the other. The agent index is not
// carried over: the copy starts at 0 until setAgentIdx is called.
void dtPathQueryInfo::copyFrom(const dtPathQueryInfo& other)
{
    purge();
    const Record* from = other.m_record;
    if (from == nullptr || !makeRecord(0, from->startRef, from->endRef, from->startPos, from->endPos))
        return;
    if (from->nodeCount <= 0)
        return;
    int* parents = static_cast<int*>(dtAlloc(sizeof(int) * size_t(from->nodeCount)));
    float* positions = static_cast<float*>(dtAlloc(sizeof(float) * 3 * size_t(from->nodeCount)));
    if (parents == nullptr || positions == nullptr)
    {
        dtFree(parents);
        dtFree(positions);
        return;
    }
    std::memcpy(parents, from->parents, sizeof(int) * size_t(from->nodeCount));
    std::memcpy(positions, from->positions, sizeof(float) * 3 * size_t(from->nodeCount));
    m_record->parents = parents;
    m_record->positions = positions;
    m_record->nodeCount = from->nodeCount;
}

dtPathQueue::dtPathQueue() : m_nextHandle(1), m_maxPathSize(0), m_navquery(nullptr)
{
    m_queue.ref = DT_PATHQ_INVALID;
    m_queue.path = nullptr;
    m_queue.npath = 0;
    m_queue.capacity = 0;
    m_queue.status = 0;
    m_queue.keepAlive = 0;
    m_queue.connectionStamp = 0;
    m_queue.collectInfo = false;
}

dtPathQueue::~dtPathQueue()
{
    dtFreeNavMeshQuery(m_navquery);
    dtFree(m_queue.path);
}

// Drops the old query, the path buffer and any pending request. m_nextHandle runs on, so a handle
// from before does not match the first requests made afterwards.
bool dtPathQueue::init(int maxPathSize, int maxSearchNodeCount, const dtNavMesh* nav)
{
    dtFreeNavMeshQuery(m_navquery);
    m_navquery = nullptr;
    dtFree(m_queue.path);
    m_queue.path = nullptr;
    m_queue.capacity = 0;
    m_navquery = dtAllocNavMeshQuery(nav, maxSearchNodeCount);
    if (m_navquery == nullptr || maxPathSize <= 0)
        return false;
    m_maxPathSize = maxPathSize;
    freeSlot();
    m_queue.path = static_cast<dtPolyRef*>(dtAlloc(sizeof(dtPolyRef) * size_t(maxPathSize)));
    if (m_queue.path == nullptr)
        return false;
    m_queue.capacity = maxPathSize;
    return true;
}

// Only the handle and status are reset. The path, end position, stamp and snapshot stay in place,
// and getPathResult relies on that when it frees the slot before reading them.
void dtPathQueue::freeSlot()
{
    m_queue.ref = DT_PATHQ_INVALID;
    m_queue.status = 0;
}

void dtPathQueue::clear()
{
    freeSlot();
}

// Only records the request; the search itself starts in the next update, which sees status 0. The
// filter goes into the slot by assignment and the pointer is not kept.
dtPathQueueRef dtPathQueue::request(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                    const dtQueryFilter* filter, bool collectInfo)
{
    if (m_queue.ref != DT_PATHQ_INVALID || m_navquery == nullptr)
        return DT_PATHQ_INVALID;
    const dtPathQueueRef ref = m_nextHandle;
    m_nextHandle = dtNextPathQueueHandle(m_nextHandle);
    m_queue.ref = ref;
    dtVcopy(m_queue.startPos, startPos);
    m_queue.startRef = startRef;
    dtVcopy(m_queue.endPos, endPos);
    m_queue.endRef = endRef;
    m_queue.status = 0;
    m_queue.npath = 0;
    m_queue.filter = *filter;
    m_queue.keepAlive = 0;
    m_queue.collectInfo = collectInfo;
    m_queue.info.purge();
    return ref;
}

// One call can carry a request all the way from start to finished path if maxIters allows. Only
// the iterations of updateSlicedFindPath are counted in itersDone.
void dtPathQueue::update(int maxIters, int* itersDone)
{
    int remaining = maxIters;
    if (itersDone != nullptr)
        *itersDone = 0;
    PathQuery& q = m_queue;
    if (q.ref == DT_PATHQ_INVALID)
        return;
    if (dtStatusSucceed(q.status) || dtStatusFailed(q.status))
    {
        // Nobody collected it: dropped by the third update after it finished.
        if (q.keepAlive++ >= 2)
            freeSlot();
        return;
    }
    const dtNavMesh* mesh = m_navquery->getAttachedNavMesh();
    if (q.status == 0)
    {
        q.status = m_navquery->initSlicedFindPath(q.startRef, q.endRef, q.startPos, q.endPos, &q.filter);
        // Taken when the search starts, not when it was requested, so the collector can tell which
        // state of the mesh connections the path was searched on.
        q.connectionStamp = mesh != nullptr ? mesh->getConnectionStamp() : 0;
    }
    if (dtStatusInProgress(q.status))
    {
        int iters = 0;
        q.status = m_navquery->updateSlicedFindPath(remaining, &iters);
        remaining -= iters;
    }
    // Not an else branch: a search that completes in the step above is finalized and copied out in
    // the same update.
    if (dtStatusSucceed(q.status))
    {
        int n = 0;
        q.status = m_navquery->finalizeSlicedFindPath(&n);
        if (dtStatusSucceed(q.status) && n > q.capacity)
        {
            // Rounded up to a multiple of m_maxPathSize: with 256 and a path of 300 polygons, (300
            // + 255) / 256 = 2, giving 512. If the reallocation fails, the old buffer and capacity
            // stay, and getPath is still bounded by that capacity.
            const int capacity = ((n + m_maxPathSize - 1) / m_maxPathSize) * m_maxPathSize;
            if (dtPolyRef* grown = static_cast<dtPolyRef*>(dtRealloc(q.path, sizeof(dtPolyRef) * size_t(capacity))))
            {
                q.path = grown;
                q.capacity = capacity;
            }
        }
        if (dtStatusSucceed(q.status))
            q.status = m_navquery->getPath(q.path, &q.npath, q.capacity);
        // The snapshot has to be taken now, because the nodes live in the query's pool and the
        // next request searches with the same query.
        if (q.collectInfo)
            q.info.set(q.startRef, q.endRef, q.startPos, q.endPos, m_navquery);
    }
    if (itersDone != nullptr)
        *itersDone = maxIters - remaining;
}

dtStatus dtPathQueue::getRequestStatus(dtPathQueueRef ref) const
{
    if (ref == DT_PATHQ_INVALID || m_queue.ref != ref)
        return DT_FAILURE;
    return m_queue.status;
}

int dtPathQueue::getRequestPathSize(dtPathQueueRef ref) const
{
    if (ref == DT_PATHQ_INVALID || m_queue.ref != ref)
        return 0;
    return m_queue.npath;
}

// The stamp is written only when a search starts, so a 0 put here while it runs lasts until
// getPathResult hands it to the caller.
void dtPathQueue::setStaleInProgress(dtPathQueueRef ref)
{
    if (ref != DT_PATHQ_INVALID && m_queue.ref == ref && dtStatusInProgress(m_queue.status))
        m_queue.connectionStamp = 0;
}

// Collecting ends the request: the slot is free and the handle dead afterwards. The status is not
// consulted, so check getRequestStatus first; before the search finishes the size is still 0. A
// longer path is cut to its first maxPath polygons. All outputs except info must be valid
// pointers, and none is written when the handle does not match.
dtStatus dtPathQueue::getPathResult(dtPathQueueRef ref, dtPolyRef* path, int* pathSize, float* endPos,
                                    uint32_t* connectionStamp, dtPathQueryInfo* info, int maxPath)
{
    if (ref == DT_PATHQ_INVALID || m_queue.ref != ref)
        return DT_FAILURE;
    freeSlot();
    const int n = m_queue.npath < maxPath ? m_queue.npath : maxPath;
    if (n > 0)
        std::memcpy(path, m_queue.path, sizeof(dtPolyRef) * size_t(n));
    *pathSize = n;
    dtVcopy(endPos, m_queue.endPos);
    *connectionStamp = m_queue.connectionStamp;
    if (info != nullptr)
    {
        info->copyFrom(m_queue.info);
        m_queue.info.purge();
    }
    return DT_SUCCESS;
}
