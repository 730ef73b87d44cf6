// Search nodes of the path queries: a fixed pool hashed by polygon reference
// (16-bit indices and chains, so at most 65535 nodes) and the open list, a
// binary min-heap on the nodes' totals. Neither allocates after construction.
#pragma once

#include <cstdint>

#include "Runtime/AI/Internal/NavMesh/NavMeshStatus.h"

enum dtNodeFlags
{
    DT_NODE_OPEN = 0x01,
    DT_NODE_CLOSED = 0x02,
};

typedef uint16_t dtNodeIndex;
static const dtNodeIndex DT_NULL_IDX = 0xffff;

struct dtNode
{
    float pos[3];
    float cost;
    float total;
    // Low 30 bits: the parent's pool index + 1 (0 none); top 2 bits: dtNodeFlags.
    uint32_t pidx : 30;
    uint32_t flags : 2;
    dtPolyRef id;
};

class dtNodePool
{
public:
    dtNodePool(int maxNodes, int hashSize);
    ~dtNodePool();
    dtNodePool(const dtNodePool&) = delete;
    dtNodePool& operator=(const dtNodePool&) = delete;

    // False when an array could not be allocated; such a pool must not be used.
    bool isValid() const { return m_nodes != nullptr && m_first != nullptr && m_next != nullptr; }
    void clear();
    dtNode* getNode(dtPolyRef id);
    dtNode* findNode(dtPolyRef id) const;
    // A new node for an id findNode did not find; null when the pool is full.
    dtNode* addNode(dtPolyRef id);

    uint32_t getNodeIdx(const dtNode* node) const
    {
        return node != nullptr ? uint32_t(node - m_nodes) + 1 : 0;
    }
    dtNode* getNodeAtIdx(uint32_t idx) const { return idx != 0 ? &m_nodes[idx - 1] : nullptr; }
    int getMaxNodes() const { return m_maxNodes; }
    int getNodeCount() const { return m_nodeCount; }
    int getHashSize() const { return m_hashSize; }
    dtNodeIndex getFirst(int bucket) const { return m_first[bucket]; }
    dtNodeIndex getNext(int i) const { return m_next[i]; }

private:
    dtNode* m_nodes;
    dtNodeIndex* m_first;
    dtNodeIndex* m_next;
    const int m_maxNodes;
    const int m_hashSize;
    int m_nodeCount;
};

class dtNodeQueue
{
public:
    explicit dtNodeQueue(int capacity);
    ~dtNodeQueue();
    dtNodeQueue(const dtNodeQueue&) = delete;
    dtNodeQueue& operator=(const dtNodeQueue&) = delete;

    bool isValid() const { return m_heap != nullptr; }
    void clear() { m_size = 0; }
    dtNode* top() { return m_heap[0]; }
    dtNode* pop()
    {
        dtNode* result = m_heap[0];
        m_size--;
        trickleDown(0, m_heap[m_size]);
        return result;
    }
    void push(dtNode* node)
    {
        m_size++;
        bubbleUp(m_size - 1, node);
    }
    void modify(dtNode* node)
    {
        for (int i = 0; i < m_size; ++i)
        {
            if (m_heap[i] == node)
            {
                bubbleUp(i, node);
                return;
            }
        }
    }
    bool empty() const { return m_size == 0; }
    int getCapacity() const { return m_capacity; }

    void bubbleUp(int i, dtNode* node);
    void trickleDown(int i, dtNode* node);

private:
    dtNode** m_heap;
    const int m_capacity;
    int m_size;
};

// Inline: the path search pops and pushes for every node it takes and makes.
inline void dtNodeQueue::bubbleUp(int i, dtNode* node)
{
    int parent = (i - 1) / 2;
    while (i > 0 && m_heap[parent]->total > node->total)
    {
        m_heap[i] = m_heap[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    m_heap[i] = node;
}

inline void dtNodeQueue::trickleDown(int i, dtNode* node)
{
    int child = i * 2 + 1;
    while (child < m_size)
    {
        if (child + 1 < m_size && m_heap[child]->total > m_heap[child + 1]->total)
            child++;
        m_heap[i] = m_heap[child];
        i = child;
        child = i * 2 + 1;
    }
    bubbleUp(i, node);
}

uint32_t dtHashRef(dtPolyRef a);
