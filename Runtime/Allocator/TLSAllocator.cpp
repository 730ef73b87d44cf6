/*
 * Forwards each allocation call to the calling thread's own StackAllocator, found through a
 * thread-local pointer, so those paths take no lock. A thread must pass through ThreadInitialize
 * first and ThreadCleanup last; outside that span requests get null, false or 0. A shared table
 * also lists the stacks of the threads, which lets the size queries add them up. That table is
 * guarded by the lock defined here.
 */
#include "Runtime/Allocator/TLSAllocator.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

#include <new>

namespace
{
// A plain pointer: constant-initialised, so reaching it needs no guard and it
// is usable from the first allocation of a thread to its last.
thread_local StackAllocator* tCurrentAllocator = nullptr;

// The thread-local pointer belongs to the whole process and not to an instance, so two instances
// would share the same stacks. The count detects that.
int gTLSInstanceCount = 0;

// The table lock lives as long as the process: threads may end after static
// destruction has begun.
Mutex& AllocatorTableLock()
{
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    // Built in static storage with placement new, so no destructor ever runs for it. Being a
    // function-local static, it is also ready for callers that run during static initialisation.
    static Mutex* lock = new (storage) Mutex();
    return *lock;
}
}

Mutex& g_AllocatorTableLock = AllocatorTableLock();

TLSAllocator::TLSAllocator(const char* name) : BaseAllocator(name)
{
    if (gTLSInstanceCount != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
    gTLSInstanceCount++;
}

TLSAllocator::~TLSAllocator()
{
    gTLSInstanceCount--;
}

StackAllocator* TLSAllocator::GetCurrentAllocator() const
{
    return tCurrentAllocator;
}

// Takes over the stack. It must have been constructed in memory allocated under kMemManager,
// because ThreadCleanup destroys it and frees it under that label. If the table has no empty slot,
// the thread can still use its stack, but the totals leave it out.
void TLSAllocator::ThreadInitialize(BaseAllocator* allocator)
{
    auto* stack = static_cast<StackAllocator*>(allocator);
    tCurrentAllocator = stack;
    Mutex::AutoLock lock(AllocatorTableLock());
    for (auto& slot : m_ThreadTempAllocators)
        if (slot == nullptr)
        {
            slot = stack;
            break;
        }
}

void TLSAllocator::ThreadCleanup()
{
    StackAllocator* stack = tCurrentAllocator;
    // Cleared first, so that the thread no longer reaches the stack while it is being taken down.
    tCurrentAllocator = nullptr;
    if (stack == nullptr)
        return;
    {
        // The slot is emptied under the lock before the stack is destroyed; a size query on
        // another thread would otherwise read a dead object.
        Mutex::AutoLock lock(AllocatorTableLock());
        for (auto& slot : m_ThreadTempAllocators)
            if (slot == stack)
            {
                slot = nullptr;
                break;
            }
    }
    stack->~StackAllocator();
    free_alloc_internal(stack, kMemManager);
}

void* TLSAllocator::Allocate(size_t size, int align)
{
    StackAllocator* stack = tCurrentAllocator;
    return stack != nullptr ? stack->Allocate(size, align) : nullptr;
}

void* TLSAllocator::Reallocate(void* p, size_t size, int align)
{
    StackAllocator* stack = tCurrentAllocator;
    return stack != nullptr ? stack->Reallocate(p, size, align) : nullptr;
}

// False means that this thread has no stack, so the block was not freed here.
bool TLSAllocator::TryDeallocate(void* p)
{
    StackAllocator* stack = tCurrentAllocator;
    return stack != nullptr ? stack->TryDeallocate(p) : false;
}

void TLSAllocator::Deallocate(void* p)
{
    // Callers reach this only for threads that have a stack allocator; a
    // thread without one is refused rather than crashed.
    StackAllocator* stack = tCurrentAllocator;
    if (stack != nullptr)
        stack->Deallocate(p);
}

void TLSAllocator::FrameMaintenance(bool cleanup)
{
    if (StackAllocator* stack = tCurrentAllocator)
        stack->FrameMaintenance(cleanup);
}

// Answers for the calling thread only: a block in another thread's stack is not recognised.
// Addresses in the block count only while something is allocated there, and a thread without a
// stack claims nothing, not even overflow blocks.
bool TLSAllocator::Contains(const void* p) const
{
    const StackAllocator* stack = tCurrentAllocator;
    if (stack == nullptr)
        return false;
    if (p != nullptr && p == stack->GetLastAllocation())
        return true;
    if (stack->GetLastAllocation() != nullptr && stack->InBlock(p))
        return true;
    return stack->IsOverflowAllocation(p);
}

size_t TLSAllocator::GetPtrSize(const void* p) const
{
    const StackAllocator* stack = tCurrentAllocator;
    return stack != nullptr ? stack->GetPtrSize(p) : 0;
}

bool TLSAllocator::IsAssigned() const
{
    return tCurrentAllocator != nullptr;
}

// Sums over the registered threads, not just the caller's. Holding the lock for the whole loop
// keeps ThreadCleanup from destroying a stack that is being read.
size_t TLSAllocator::GetAllocatedMemorySize() const
{
    Mutex::AutoLock lock(AllocatorTableLock());
    size_t total = 0;
    for (const StackAllocator* stack : m_ThreadTempAllocators)
        if (stack != nullptr)
            total += stack->GetAllocatedMemorySize();
    return total;
}

size_t TLSAllocator::GetReservedMemorySize() const
{
    Mutex::AutoLock lock(AllocatorTableLock());
    size_t total = 0;
    for (const StackAllocator* stack : m_ThreadTempAllocators)
        if (stack != nullptr)
            total += stack->GetReservedMemorySize();
    return total;
}

size_t TLSAllocator::GetBookKeepingMemorySize() const
{
    Mutex::AutoLock lock(AllocatorTableLock());
    size_t total = 0;
    for (const StackAllocator* stack : m_ThreadTempAllocators)
        if (stack != nullptr)
            total += stack->GetBookKeepingMemorySize();
    return total;
}
