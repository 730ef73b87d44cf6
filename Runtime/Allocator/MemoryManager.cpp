#include "Runtime/Allocator/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

// Plain system-heap routing until the labelled allocators are in place; the
// entry points are the ones every caller keeps.

namespace
{
size_t RoundAlignment(size_t alignment)
{
    return (((alignment == 0 ? 1 : alignment) - 1) | 15) + 1;
}
}

void* malloc_internal(size_t size, size_t alignment, MemLabelId, int, const char*, int)
{
    void* ptr = nullptr;
    if (posix_memalign(&ptr, RoundAlignment(alignment), size == 0 ? 1 : size) != 0)
        return nullptr;
    return ptr;
}

void* realloc_internal(void* ptr, size_t size, size_t alignment, MemLabelId label, int options, const char* file,
                       int line)
{
    if (ptr == nullptr)
        return malloc_internal(size, alignment, label, options, file, line);
    if (size == 0)
    {
        free_alloc_internal(ptr, label);
        return nullptr;
    }
    void* moved = malloc_internal(size, alignment, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    const size_t old = malloc_usable_size(ptr);
    std::memcpy(moved, ptr, old < size ? old : size);
    std::free(ptr);
    return moved;
}

void free_alloc_internal(void* ptr, MemLabelId)
{
    std::free(ptr);
}

void MemoryManager::ThreadInitialize(size_t)
{
}

void MemoryManager::ThreadCleanup()
{
}

MemoryManager& GetMemoryManager()
{
    static MemoryManager manager;
    return manager;
}
