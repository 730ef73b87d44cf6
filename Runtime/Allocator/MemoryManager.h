// The engine's allocation entry points. Every engine allocation names a memory
// label (Runtime/Misc/AllocatorLabels.h) that chooses the allocator serving it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Misc/AllocatorLabels.h"

// Bit 0 of the options: return null on failure instead of reporting it.
inline constexpr int kAllocateOptionReturnNullIfOutOfMemory = 1;

void* malloc_internal(size_t size, size_t alignment, MemLabelId label, int options, const char* file, int line);
void* realloc_internal(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                       int line);
void free_alloc_internal(void* ptr, MemLabelId label);

class MemoryManager
{
public:
    // Set up and tear down the calling thread's allocator state; every engine
    // thread calls them first and last. A size of 0 picks the default block size.
    void ThreadInitialize(size_t tempBlockSize = 0);
    void ThreadCleanup();
};

MemoryManager& GetMemoryManager();
