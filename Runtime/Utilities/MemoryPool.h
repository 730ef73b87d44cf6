// Blocks of one fixed size carved from large "bubbles" taken on demand; free
// blocks form an intrusive singly linked list (a free block's first word links
// to the next). Bubbles go back only when the whole pool is cleared. A pool
// takes no lock: one thread uses it at a time.
#pragma once

#include <cstddef>

#include "Runtime/Allocator/AllocatorLabels.h"

class MemoryPool
{
public:
    MemoryPool(bool threadCheck, const char* name, int blockSize, int allocatorSize, MemLabelId label = kMemPoolAlloc,
               int alignment = 16);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void* Allocate() { return Allocate(static_cast<size_t>(m_BlockSize)); }
    // A block, or null when the size exceeds the block size or memory runs out.
    void* Allocate(size_t size);
    void Deallocate(void* block);
    void DeallocateAll();
    void AllocNewBubble();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_BubbleCount; }
    void SetAllowGrowing(bool allow) { m_AllowGrowing = allow; }

    // The list of pools that live for the whole run, destroyed at clean-up.
    static void StaticInitialize();
    static void StaticDestroy();
    static void RegisterStaticMemoryPool(MemoryPool* pool);

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    // The bubble pointers, in a growable array under the pool's label.
    void** m_Bubbles = nullptr;
    size_t m_BubbleCount = 0;
    size_t m_BubbleCapacity = 0;
    FreeBlock* m_HeadOfFreeList = nullptr;
    bool m_AllowGrowing = true;
    int m_Alignment;
    MemLabelId m_Label;
};
