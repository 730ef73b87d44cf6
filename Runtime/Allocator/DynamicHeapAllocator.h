// A heap of pools: small and medium requests are carved by a TLSF heap from
// large system blocks ("pools"); requests too big for a pool get a system block
// of their own with a size header. Pools go back to the system as soon as their
// last allocation is freed. Serves every label until the main allocators exist.
#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

struct TlsfHeap;

class DynamicHeapAllocator : public BaseAllocator
{
public:
    // No bucket allocator exists in this engine; the parameter is kept for the
    // shape of the constructor and must be null.
    DynamicHeapAllocator(size_t poolIncrementSize, size_t splitLimit, bool useLocking, BaseAllocator* bucketAllocator,
                         const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    bool CheckIntegrity() override;

    // Number of pools now held (both lists), for statistics and tests.
    size_t GetPoolCount() const;

    struct PoolElement
    {
        PoolElement* prev;
        PoolElement* next;
        TlsfHeap* heap;
        void* memory;
        size_t size;
        size_t allocationCount;
    };
    struct PoolList
    {
        PoolElement* front = nullptr;
        PoolElement* back = nullptr;
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* raw;
        void* ptr;
        size_t rawSize;
        size_t size;
    };

private:
    // Locks only when the heap was made with locking.
    class MaybeLock
    {
    public:
        MaybeLock(Mutex& mutex, bool take) : m_Mutex(take ? &mutex : nullptr)
        {
            if (m_Mutex != nullptr)
                m_Mutex->Lock();
        }
        ~MaybeLock()
        {
            if (m_Mutex != nullptr)
                m_Mutex->Unlock();
        }
        MaybeLock(const MaybeLock&) = delete;
        MaybeLock& operator=(const MaybeLock&) = delete;

    private:
        Mutex* m_Mutex;
    };

    PoolElement* FindPool(const void* p) const;
    void* AllocateFromPools(PoolList& list, size_t size, size_t request, int align);
    void* AllocateLarge(size_t size, int align);
    void PushFront(PoolList& list, PoolElement* pool);
    void Unlink(PoolList& list, PoolElement* pool);
    void ReleasePool(PoolList& list, PoolElement* pool);

    BaseAllocator* m_BucketAllocator;
    size_t m_SplitLimit;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_FirstLargeAllocation = nullptr;
};
