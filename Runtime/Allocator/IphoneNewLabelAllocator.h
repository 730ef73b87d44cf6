// The allocator of global new and delete: the system heap itself, with no
// header and no statistics.
//
// The system heap here cannot say whether an arbitrary pointer is one of its
// blocks, so the allocator records the blocks it handed out in a membership
// map of its own; that record, not the heap, answers Contains.
//
// Every new and delete of the program comes here, so recording, forgetting
// and looking a block up take no lock: the map's tables are never freed
// before the allocator goes, so they can be walked while another thread
// adds one, and a block's bit is set and cleared atomically. Only making a
// table (at most one 68-byte leaf per 8 KB of address space that new ever
// used) takes the spin lock.
#pragma once

#include "Runtime/Allocator/AllocationMap.h"
#include "Runtime/Allocator/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();
    ~IphoneNewLabelAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    // Looks the block up and forgets it under one hold of the lock.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

private:
    bool Record(void* p);
    void Forget(void* p);

    // The compiler's atomic built-ins, as elsewhere in the allocators' headers.
    class SpinLock
    {
    public:
        void Lock();
        void Unlock() { __atomic_store_n(&m_Held, false, __ATOMIC_RELEASE); }

    private:
        bool m_Held = false;
    };
    class Hold
    {
    public:
        explicit Hold(SpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
        ~Hold() { m_Lock.Unlock(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SpinLock& m_Lock;
    };

    mutable SpinLock m_MapMutex;
    AllocationMap m_Map;
    size_t m_MapBytes = 0;
};
