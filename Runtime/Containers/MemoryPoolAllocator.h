// memory_pool: a stateless standard-container allocator that takes single
// nodes from one shared pool per node size (tree-based sets and maps).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "Runtime/Allocator/MemoryManager.h"

class MemoryPool;

// The shared pool for one block size, made on first use ("mempoolalloc",
// 32768-byte bubbles, label PoolAlloc) and kept for the whole run.
MemoryPool& GetMemoryPoolForSize(size_t blockSize);
void* MemoryPoolAllocate(MemoryPool& pool);
void MemoryPoolDeallocate(MemoryPool& pool, void* block);

template <class T>
class memory_pool
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using is_always_equal = std::true_type;

    template <class U>
    struct rebind
    {
        using other = memory_pool<U>;
    };

    memory_pool() noexcept = default;
    template <class U>
    memory_pool(const memory_pool<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* p = count == 1 ? MemoryPoolAllocate(Pool())
                             : malloc_internal(count * sizeof(T), alignof(T), kMemPoolAlloc, 0, "", 0);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t count) noexcept
    {
        if (count == 1)
            MemoryPoolDeallocate(Pool(), p);
        else
            free_alloc_internal(p, kMemPoolAlloc);
    }

    template <class U>
    bool operator==(const memory_pool<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const memory_pool<U>&) const noexcept
    {
        return false;
    }

private:
    static MemoryPool& Pool()
    {
        // Thread-safe one-time lookup per element type; types of one size share.
        static MemoryPool& pool = GetMemoryPoolForSize(sizeof(T));
        return pool;
    }
};
