// Fixed-size block pool, the smallest form the node allocator below needs:
// blocks carved from bubbles, a free list, and the list of pools that live for
// the whole run. The full pool (statistics, static clean-up) replaces it.
#pragma once

#include <cstddef>

#include "Runtime/Misc/AllocatorLabels.h"

class MemoryPool
{
public:
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemLabelId label,
               int alignment = 16);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* Allocate();
    void* Allocate(size_t size);
    void Deallocate(void* block);
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    size_t GetBubbleCount() const { return m_BubbleCount; }

    static void RegisterStaticMemoryPool(MemoryPool* pool);
    static size_t GetStaticMemoryPoolCount();

private:
    void AllocNewBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    int m_Alignment;
    MemLabelId m_Label;
    void** m_Bubbles = nullptr;
    size_t m_BubbleCount = 0;
    size_t m_BubbleCapacity = 0;
    void* m_FreeList = nullptr;
};
