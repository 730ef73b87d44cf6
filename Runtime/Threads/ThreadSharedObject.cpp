/*
 * Destroys and frees a labelled object when its last reference is dropped.
 */
#include "Runtime/Threads/ThreadSharedObject.h"

#include "Runtime/Allocator/MemoryManager.h"

void ThreadSharedObject::Release(MemLabelId label)
{
    if (m_RefCount.fetch_sub(1) != 1)
        return;
    this->~ThreadSharedObject();
    free_alloc_internal(this, label);
}
