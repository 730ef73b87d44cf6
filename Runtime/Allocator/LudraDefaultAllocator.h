// The general-purpose allocator: one system block per allocation with a size
// header in front, and a pointer-membership map so that ownership is a bitmap
// lookup instead of a search.
#pragma once

#include "Runtime/Allocator/AllocationMap.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

class LudraDefaultAllocator : public BaseAllocator
{
public:
    explicit LudraDefaultAllocator(const char* name);
    ~LudraDefaultAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

    // Bookkeeping bytes counted per allocation: the header and the worst-case gap.
    static constexpr size_t kOverheadPerAllocation = 8 + 16 - 1;

private:
    mutable Mutex m_Mutex;
    AllocationMap m_Map;
};
