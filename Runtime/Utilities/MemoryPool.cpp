/*
 * Hands out fixed-size blocks from a free list threaded through the blocks themselves, and fetches
 * another bubble from the engine's allocator when that list is empty. Allocation pops the head and
 * deallocation pushes onto it, so the block freed last is handed out first. Blocks in use are
 * tracked nowhere: clearing the pool frees the bubbles beneath them, and their pointers must not
 * be used after that. A separate global list owns the registered pools and destroys them together.
 */
#include "Runtime/Utilities/MemoryPool.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
struct StaticPoolList
{
    MemoryPool** pools;
    size_t count;
    size_t capacity;
};

StaticPoolList* gStaticPools = nullptr;

// Blocks of odd sizes leave the link unaligned, so it is copied, not dereferenced.
void* ReadLink(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void WriteLink(void* block, const void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
}

// Settles the sizes but takes no memory until a block or bubble is asked for. An allocatorSize of
// 5000 rounds up to 8192, the next multiple of 4096, which holds 819 blocks of 10 bytes.
MemoryPool::MemoryPool(bool, const char*, int blockSize, int allocatorSize, MemLabelId label, int alignment)
    : m_BlockSize(blockSize < 4 ? 4 : blockSize),
      m_BubbleSize(((allocatorSize < 1 ? 1 : allocatorSize) + 4095) / 4096 * 4096),
      m_BlocksPerBubble(0),
      m_Alignment(alignment),
      m_Label(label)
{
    // Every free block holds a link, so blocks are at least a pointer wide.
    if (m_BlockSize < static_cast<int>(sizeof(FreeBlock)))
        m_BlockSize = static_cast<int>(sizeof(FreeBlock));
    // Zero when one block is larger than the bubble; AllocNewBubble then refuses and allocations
    // yield null.
    m_BlocksPerBubble = m_BubbleSize / m_BlockSize;
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
    free_alloc_internal(m_Bubbles, m_Label);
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
    if (m_HeadOfFreeList == nullptr)
        AllocNewBubble();
    // Checked again because growing can be refused or fail, which leaves the list empty.
    if (m_HeadOfFreeList == nullptr)
        return nullptr;
    FreeBlock* block = m_HeadOfFreeList;
    m_HeadOfFreeList = static_cast<FreeBlock*>(ReadLink(block));
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The link overwrites the start of the block's contents. The block must come from this pool
    // and be handed back only once.
    WriteLink(block, m_HeadOfFreeList);
    m_HeadOfFreeList = static_cast<FreeBlock*>(block);
}

void MemoryPool::DeallocateAll()
{
    for (size_t i = 0; i < m_BubbleCount; ++i)
        free_alloc_internal(m_Bubbles[i], m_Label);
    // The pointer array keeps its capacity, so the pool can be filled again; the destructor
    // releases it.
    m_BubbleCount = 0;
    m_HeadOfFreeList = nullptr;
}

void MemoryPool::AllocNewBubble()
{
    if (!m_AllowGrowing || m_BlocksPerBubble == 0)
        return;
    // The array grows (8, 16, 32 and so on) before the bubble is taken, so a new bubble has a slot
    // waiting for it.
    if (m_BubbleCount == m_BubbleCapacity)
    {
        const size_t capacity = m_BubbleCapacity == 0 ? 8 : m_BubbleCapacity * 2;
        void* grown = realloc_internal(m_Bubbles, capacity * sizeof(void*), 16, m_Label,
                                       kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
        if (grown == nullptr)
        {
            ErrorString("out of memory!");
            return;
        }
        m_Bubbles = static_cast<void**>(grown);
        m_BubbleCapacity = capacity;
    }
    auto* bubble = static_cast<unsigned char*>(malloc_internal(static_cast<size_t>(m_BubbleSize),
                                                               static_cast<size_t>(m_Alignment), m_Label, 0, "",
                                                               __LINE__));
    if (bubble != nullptr)
    {
        m_Bubbles[m_BubbleCount++] = bubble;
        // Blocks link in address order; the last one links to the old head.
        FreeBlock* previousHead = m_HeadOfFreeList;
        for (int i = 0; i < m_BlocksPerBubble; ++i)
        {
            unsigned char* block = bubble + static_cast<size_t>(i) * m_BlockSize;
            WriteLink(block, i + 1 < m_BlocksPerBubble ? block + m_BlockSize : static_cast<void*>(previousHead));
        }
        m_HeadOfFreeList = reinterpret_cast<FreeBlock*>(bubble);
    }
    // Tests the list, not the bubble: a failed bubble goes unreported while free blocks remain.
    if (m_HeadOfFreeList == nullptr)
        ErrorString("out of memory!");
}

void MemoryPool::StaticInitialize()
{
    if (gStaticPools != nullptr)
        return;
    void* memory = malloc_internal(sizeof(StaticPoolList), 16, kMemPoolAlloc, 0, "", __LINE__);
    if (memory != nullptr)
        gStaticPools = new (memory) StaticPoolList{nullptr, 0, 0};
}

// Runs each destructor by hand and then frees the storage, so a registered pool must be built in
// memory taken from the engine's allocator under kMemPoolAlloc, not on the stack. Resetting the
// pointer lets a later registration start a new list.
void MemoryPool::StaticDestroy()
{
    if (gStaticPools == nullptr)
        return;
    for (size_t i = 0; i < gStaticPools->count; ++i)
    {
        MemoryPool* pool = gStaticPools->pools[i];
        pool->~MemoryPool();
        free_alloc_internal(pool, kMemPoolAlloc);
    }
    free_alloc_internal(gStaticPools->pools, kMemPoolAlloc);
    free_alloc_internal(gStaticPools, kMemPoolAlloc);
    gStaticPools = nullptr;
}

// Passes ownership of the pool to the list, which is created on first use. Register a pool once,
// as each entry is destroyed separately.
void MemoryPool::RegisterStaticMemoryPool(MemoryPool* pool)
{
    if (gStaticPools == nullptr)
        StaticInitialize();
    if (gStaticPools == nullptr)
        return;
    if (gStaticPools->count == gStaticPools->capacity)
    {
        const size_t capacity = gStaticPools->capacity == 0 ? 8 : gStaticPools->capacity * 2;
        void* grown = realloc_internal(gStaticPools->pools, capacity * sizeof(MemoryPool*), 16, kMemPoolAlloc,
                                       kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
        if (grown == nullptr)
            return;
        gStaticPools->pools = static_cast<MemoryPool**>(grown);
        gStaticPools->capacity = capacity;
    }
    gStaticPools->pools[gStaticPools->count++] = pool;
}
