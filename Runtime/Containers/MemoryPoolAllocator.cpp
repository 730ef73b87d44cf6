/*
 * Hands out one shared block pool per requested size and forwards single-block allocation and
 * release to it.
 */
#include "Runtime/Containers/MemoryPoolAllocator.h"

#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// A function-local static exists from its first use, so containers built during static
// initialisation can already lock it.
Mutex& PoolTableMutex()
{
    static Mutex mutex;
    return mutex;
}
}

MemoryPool& GetMemoryPoolForSize(size_t blockSize)
{
    Mutex::AutoLock lock(PoolTableMutex());
    using PoolTable = std::map<size_t, MemoryPool*, std::less<size_t>,
                               stl_allocator<std::pair<const size_t, MemoryPool*>, kMemPoolAlloc, 16>>;
    // Node pools outlive every container that may still free into them at exit,
    // so the table is never destroyed.
    static PoolTable* pools =
        new (malloc_internal(sizeof(PoolTable), alignof(PoolTable), kMemPoolAlloc, 0, "", 0)) PoolTable();
    // Indexing adds a null entry for a new size, and the reference lets the new pool be stored in
    // it. The lock is still held, so two threads asking for the same size get one pool.
    MemoryPool*& pool = (*pools)[blockSize];
    if (pool == nullptr)
    {
        void* memory = malloc_internal(sizeof(MemoryPool), alignof(MemoryPool), kMemPoolAlloc, 0, "", 0);
        pool = new (memory) MemoryPool(true, "mempoolalloc", static_cast<int>(blockSize), 32768, kMemPoolAlloc, 16);
        MemoryPool::RegisterStaticMemoryPool(pool);
    }
    return *pool;
}

void* MemoryPoolAllocate(MemoryPool& pool)
{
    return pool.Allocate();
}

void MemoryPoolDeallocate(MemoryPool& pool, void* block)
{
    pool.Deallocate(block);
}
