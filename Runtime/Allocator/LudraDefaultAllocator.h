// The general-purpose allocator. Blocks up to a couple of hundred kilobytes
// come from a reserved range of size-class slots with per-thread caches, so
// the common allocate and free take no lock; larger blocks are system blocks
// recorded in a pointer-membership map under a lock. Every block carries the
// same size header in front (AllocationHeader.h). Statistics are counted per
// thread and summed when read.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Allocator/AllocationMap.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

struct DefaultAllocatorThreadState;

class LudraDefaultAllocator : public BaseAllocator
{
public:
    explicit LudraDefaultAllocator(const char* name);
    ~LudraDefaultAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

    // Exact while one thread allocates; with several, the peak is the highest
    // total any one of them saw, which can miss a moment when all peaked.
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;
    size_t GetNumberOfAllocations() const override;

    // Hands the calling thread's cached slots back and folds its counts into
    // the totals.
    void ThreadCleanup() override;

    // Bookkeeping bytes counted per allocation: the header and the worst-case gap.
    static constexpr size_t kOverheadPerAllocation = 8 + 16 - 1;

    // Per-thread counts of one allocator; written only by their thread.
    struct Counts
    {
        std::atomic<int64_t> requested{0};
        std::atomic<int64_t> allocations{0};
        std::atomic<int64_t> peak{0};
    };

private:
    friend struct DefaultAllocatorArena;

    void Count(int64_t requested, int64_t allocations);
    void Count(DefaultAllocatorThreadState* state, int64_t requested, int64_t allocations);
    void CountShared(int64_t requested, int64_t allocations);
    // Frees a block of this allocator; false when it is not one. `count` off
    // leaves the counts to the caller.
    bool Release(void* p, bool count);
    void* AllocateSystemBlock(size_t size, size_t align);
    void DeallocateSystemBlock(void* p);
    // The block's size and memory returned; its map entry already removed.
    void FreeSystemBlock(void* p);
    void* ReallocateSystemBlock(void* p, size_t size, size_t align);
    int64_t SumRequested() const;

    // Tells this allocator's slots from other allocators' (and from freed ones).
    uint64_t m_Key;
    // Index of this allocator's counts in every thread's table; -1 counts in
    // m_Overflow instead (more allocators alive than the tables hold).
    int m_Slot;
    Counts m_Overflow;
    // Counts of threads that have finished.
    Counts m_Retired;
    std::atomic<int64_t> m_Peak{0};

    mutable Mutex m_Mutex;
    AllocationMap m_Map;
    size_t m_MapBookKeeping = 0;
};
