// The front of the per-thread stack allocators: one instance serves every
// thread, and each call goes to the calling thread's own StackAllocator,
// found through thread-local storage without a lock.
#pragma once

#include "Runtime/Allocator/BaseAllocator.h"

class StackAllocator;

class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    bool IsAssigned() const override;
    bool CheckIntegrity() override { return true; }

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;

    // Installs the calling thread's stack allocator (which must be a StackAllocator).
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's stack allocator.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // The calling thread's stack allocator, or null.
    StackAllocator* GetCurrentAllocator() const;

private:
    StackAllocator* m_ThreadTempAllocators[kMaxThreads] = {};
};
