/*
 * Serves fixed-size blocks from large bubbles and recycles them through a free list threaded
 * through the blocks themselves. Allocate takes the head of that list and asks for a new bubble
 * when it is empty; Deallocate pushes a block back on the head. Memory goes back to the memory
 * manager as whole bubbles, in DeallocateAll or the destructor. A separate registry, guarded by
 * its own mutex, records the pools registered as static.
 */
#include "Runtime/Containers/MemoryPoolStandIn.h"

#include <cstdio>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct StaticPools
{
    Mutex mutex;
    std::vector<MemoryPool*, stl_allocator<MemoryPool*, kMemPoolAlloc, 16>> pools;
};

StaticPools& GetStaticPools()
{
    static StaticPools pools;
    return pools;
}
}

// Both sizes are rounded up: with 8-byte pointers, a request for 20-byte blocks in 5000-byte
// bubbles becomes 24 and 8192, giving 341 blocks a bubble.
MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemLabelId label, int alignment)
    : m_BlockSize(blockSize < static_cast<int>(sizeof(void*)) ? static_cast<int>(sizeof(void*)) : blockSize),
      m_BubbleSize(((bubbleSize + 4095) / 4096) * 4096), m_Alignment(alignment), m_Label(label)
{
    // A free block holds the next free block's address, so it is at least a pointer wide.
    m_BlockSize = (m_BlockSize + static_cast<int>(sizeof(void*)) - 1) & ~(static_cast<int>(sizeof(void*)) - 1);
    // Keeps room for at least one block in a bubble, so a new bubble always refills the free list.
    if (m_BubbleSize < m_BlockSize)
        m_BubbleSize = ((m_BlockSize + 4095) / 4096) * 4096;
    m_BlocksPerBubble = m_BubbleSize / m_BlockSize;
}

MemoryPool::~MemoryPool()
{
    // DeallocateAll reads the m_Bubbles array, so the array is freed after it.
    DeallocateAll();
    if (m_Bubbles != nullptr)
        free_alloc_internal(m_Bubbles, m_Label);
}

void* MemoryPool::Allocate()
{
    return Allocate(static_cast<size_t>(m_BlockSize));
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > static_cast<size_t>(m_BlockSize))
    {
        char message[128];
        std::snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d",
                      static_cast<int>(size), m_BlockSize);
        ErrorString(message);
        return nullptr;
    }
    if (m_FreeList == nullptr)
        AllocNewBubble();
    // Still empty means that the bubble allocation failed; the caller gets null.
    if (m_FreeList == nullptr)
        return nullptr;
    void* block = m_FreeList;
    m_FreeList = *static_cast<void**>(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    *static_cast<void**>(block) = m_FreeList;
    m_FreeList = block;
}

void MemoryPool::DeallocateAll()
{
    // Blocks still handed out become invalid here, while the array keeps its capacity for later
    // bubbles.
    for (size_t i = 0; i < m_BubbleCount; ++i)
        free_alloc_internal(m_Bubbles[i], m_Label);
    m_BubbleCount = 0;
    m_FreeList = nullptr;
}

void MemoryPool::AllocNewBubble()
{
    char* bubble = static_cast<char*>(malloc_internal(static_cast<size_t>(m_BubbleSize), static_cast<size_t>(m_Alignment),
                                                      m_Label, kAllocateOptionReturnNullIfOutOfMemory, "", 0));
    if (bubble == nullptr)
        return;
    if (m_BubbleCount == m_BubbleCapacity)
    {
        // Capacity goes 4, 8, 16, so the array is seldom reallocated.
        const size_t capacity = m_BubbleCapacity == 0 ? 4 : m_BubbleCapacity * 2;
        m_Bubbles = static_cast<void**>(realloc_internal(m_Bubbles, capacity * sizeof(void*), 16, m_Label, 0, "", 0));
        m_BubbleCapacity = capacity;
    }
    m_Bubbles[m_BubbleCount++] = bubble;
    // Thread the new blocks onto the free list, first block first.
    for (int i = m_BlocksPerBubble - 1; i >= 0; --i)
        Deallocate(bubble + static_cast<size_t>(i) * static_cast<size_t>(m_BlockSize));
}

void MemoryPool::RegisterStaticMemoryPool(MemoryPool* pool)
{
    StaticPools& pools = GetStaticPools();
    Mutex::AutoLock lock(pools.mutex);
    pools.pools.push_back(pool);
}

size_t MemoryPool::GetStaticMemoryPoolCount()
{
    StaticPools& pools = GetStaticPools();
    Mutex::AutoLock lock(pools.mutex);
    return pools.pools.size();
}
