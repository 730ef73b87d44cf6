// An allocator for the animation runtime's tests: counts the blocks it hands
// out and takes back, and can be told to refuse from a given call on.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

class CountingAllocator : public cobrel::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        ++allocations;
        if (refuseFrom >= 0 && allocations > refuseFrom)
            return nullptr;
        const size_t align = alignment < 16 ? 16 : alignment;
        void* block = std::aligned_alloc(align, (size + align - 1) / align * align + align);
        live.insert(block);
        return block;
    }
    void Deallocate(void* pointer) override
    {
        if (live.erase(pointer) != 1)
            std::abort();
        std::free(pointer);
    }
    ~CountingAllocator() override
    {
        for (void* block : live)
            std::free(block);
    }

    int allocations = 0;
    int refuseFrom = -1;  // calls after this many answer null; -1 never
    std::unordered_set<void*> live;
};
