// The allocator of global new and delete: the system heap itself, with no
// header and no statistics.
//
// The system heap here cannot say whether an arbitrary pointer is one of its
// blocks, so the allocator records the blocks it handed out in a membership
// map of its own; that record, not the heap, answers Contains.
#pragma once

#include "Runtime/Allocator/AllocationMap.h"
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

private:
    bool Record(void* p);
    void Forget(void* p);

    mutable Mutex m_MapMutex;
    AllocationMap m_Map;
    size_t m_MapBytes = 0;
};
