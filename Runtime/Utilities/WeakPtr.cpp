/*
 * Allocates the shared block with malloc_internal and constructs it in place, returning null if
 * the allocation fails.
 */
#include "Runtime/Utilities/WeakPtr.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"

WeakPtrSharedData* WeakPtrSharedData::Create(MemLabelId label)
{
    void* memory = malloc_internal(sizeof(WeakPtrSharedData), alignof(WeakPtrSharedData), label, 0, "", 0);
    if (memory == nullptr)
        return nullptr;
    return new (memory) WeakPtrSharedData(label);
}
