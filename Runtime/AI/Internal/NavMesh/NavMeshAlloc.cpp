/*
 * Forwards each navigation allocation call to one of five function pointers, which start at the
 * engine defaults and which dtAllocSetCustom replaces together. Blocks from dtAlloc and dtRealloc
 * go back through dtFree, those from dtAllocTemp through dtFreeTemp, because the defaults pass a
 * different memory label for each family. A swap of hooks does not touch blocks already handed
 * out, so install them before the first allocation.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
void* DefaultAlloc(size_t size)
{
    // The option makes a request that finds no memory return null, which callers of dtAlloc must
    // be ready for.
    return malloc_internal(size, 16, kMemAI, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
void DefaultFree(void* ptr)
{
    if (ptr != nullptr)
        free_alloc_internal(ptr, kMemAI);
}
void* DefaultAllocTemp(size_t size)
{
    return malloc_internal(size, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
void DefaultFreeTemp(void* ptr)
{
    if (ptr != nullptr)
        free_alloc_internal(ptr, kMemTempAlloc);
}
void* DefaultRealloc(void* ptr, size_t size)
{
    return realloc_internal(ptr, size, 16, kMemAI, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

dtAllocFunc gAlloc = DefaultAlloc;
dtFreeFunc gFree = DefaultFree;
dtAllocFunc gAllocTemp = DefaultAllocTemp;
dtFreeFunc gFreeTemp = DefaultFreeTemp;
dtReallocFunc gRealloc = DefaultRealloc;
} // namespace

void dtAllocSetCustom(dtAllocFunc alloc, dtFreeFunc free, dtAllocFunc allocTemp, dtFreeFunc freeTemp,
                      dtReallocFunc realloc)
{
    gAlloc = alloc != nullptr ? alloc : DefaultAlloc;
    gFree = free != nullptr ? free : DefaultFree;
    gAllocTemp = allocTemp != nullptr ? allocTemp : DefaultAllocTemp;
    gFreeTemp = freeTemp != nullptr ? freeTemp : DefaultFreeTemp;
    gRealloc = realloc != nullptr ? realloc : DefaultRealloc;
}

void* dtAlloc(size_t size)
{
    return gAlloc(size);
}
void* dtRealloc(void* ptr, size_t size)
{
    return gRealloc(ptr, size);
}
void dtFree(void* ptr)
{
    gFree(ptr);
}
void* dtAllocTemp(size_t size)
{
    return gAllocTemp(size);
}
void dtFreeTemp(void* ptr)
{
    gFreeTemp(ptr);
}
