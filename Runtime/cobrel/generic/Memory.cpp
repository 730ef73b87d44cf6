#include "Runtime/cobrel/generic/Memory.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace cobrel
{
namespace memory
{
void* CobrelAllocator::Allocate(size_t size, size_t alignment)
{
    // The callers handle null (sizes may come from stored data), so the heap
    // is asked to answer null rather than stop the process.
    return malloc_internal(size, alignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory, "", 395);
}

void CobrelAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        free_alloc_internal(pointer, m_Label);
}
}  // namespace memory
}  // namespace cobrel
