/*
 * Keeps search nodes in one array and finds them by polygon reference through hash buckets whose
 * chains are 16-bit indices instead of pointers. A lookup hashes the reference to an entry of
 * m_first and follows m_next until it meets the id or DT_NULL_IDX; adding takes the next unused
 * slot and links it at the head of its bucket. Slots are given back only all at once by clear, so
 * a node's address and index hold until then.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"

#include <cstring>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"

uint32_t dtHashRef(dtPolyRef a)
{
    uint64_t k = a;
    k = ~k + (k << 18);
    k = k ^ (k >> 31);
    k = k * 21;
    k = k ^ (k >> 11);
    k = k * 65;
    k = k ^ (k >> 22);
    return uint32_t(k);
}

dtNodePool::dtNodePool(int maxNodes, int hashSize)
    : m_nodes(nullptr), m_first(nullptr), m_next(nullptr), m_maxNodes(maxNodes), m_hashSize(hashSize),
      m_nodeCount(0)
{
    // A rejected size leaves all three arrays null, which isValid reports. With 65535 nodes the
    // last index is 65534, so 0xffff stays free as the end mark.
    if (maxNodes <= 0 || maxNodes > DT_NULL_IDX || hashSize <= 0)
        return;
    m_nodes = static_cast<dtNode*>(dtAlloc(sizeof(dtNode) * size_t(m_maxNodes)));
    m_next = static_cast<dtNodeIndex*>(dtAlloc(sizeof(dtNodeIndex) * size_t(m_maxNodes)));
    m_first = static_cast<dtNodeIndex*>(dtAlloc(sizeof(dtNodeIndex) * size_t(hashSize)));
    if (m_first != nullptr)
        std::memset(m_first, 0xff, sizeof(dtNodeIndex) * size_t(m_hashSize));
    if (m_next != nullptr)
        std::memset(m_next, 0xff, sizeof(dtNodeIndex) * size_t(m_maxNodes));
}

dtNodePool::~dtNodePool()
{
    dtFree(m_nodes);
    dtFree(m_next);
    dtFree(m_first);
}

void dtNodePool::clear()
{
    // m_next keeps its old entries, since addNode writes a node's entry before its bucket can lead
    // to it.
    std::memset(m_first, 0xff, sizeof(dtNodeIndex) * size_t(m_hashSize));
    m_nodeCount = 0;
}

dtNode* dtNodePool::findNode(dtPolyRef id) const
{
    const uint32_t bucket = dtHashRef(id) & uint32_t(m_hashSize - 1);
    dtNodeIndex i = m_first[bucket];
    while (i != DT_NULL_IDX)
    {
        if (m_nodes[i].id == id)
            return &m_nodes[i];
        i = m_next[i];
    }
    return nullptr;
}

dtNode* dtNodePool::getNode(dtPolyRef id)
{
    if (dtNode* existing = findNode(id))
        return existing;
    return addNode(id);
}

dtNode* dtNodePool::addNode(dtPolyRef id)
{
    if (m_nodeCount >= m_maxNodes)
        return nullptr;
    // The mask reaches every bucket only when the count is a power of two: with 32 buckets it is
    // 31, and a hash of 77 lands in bucket 13.
    const uint32_t bucket = dtHashRef(id) & uint32_t(m_hashSize - 1);
    const dtNodeIndex i = dtNodeIndex(m_nodeCount);
    m_nodeCount++;
    dtNode* node = &m_nodes[i];
    // pos is left unset; whoever adds the node fills it. Zero flags mean neither open nor closed
    // yet.
    node->pidx = 0;
    node->cost = 0;
    node->total = 0;
    node->id = id;
    node->flags = 0;
    m_next[i] = m_first[bucket];
    m_first[bucket] = i;
    return node;
}

dtNodeQueue::dtNodeQueue(int capacity) : m_heap(nullptr), m_capacity(capacity), m_size(0)
{
    if (capacity > 0)
        m_heap = static_cast<dtNode**>(dtAlloc(sizeof(dtNode*) * size_t(m_capacity + 1)));
}

dtNodeQueue::~dtNodeQueue()
{
    dtFree(m_heap);
}
