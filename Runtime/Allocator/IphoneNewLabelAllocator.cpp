/*
 * Passes requests on to the system heap and marks each returned pointer in m_Map, which is how
 * Contains and TryDeallocate recognise its own blocks. Marks are set and cleared without
 * m_MapMutex; that lock covers only making the map's tables and releasing them. A mark is removed
 * before its block goes back to the heap.
 */
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include "Runtime/Allocator/LowLevelDefaultAllocator.h"

#include <sched.h>

#include <cstddef>
#include <cstring>

namespace
{
constexpr size_t kHeapAlignment = alignof(std::max_align_t);
}

void IphoneNewLabelAllocator::SpinLock::Lock()
{
    // The exchange returns the previous value, so only the thread that found false, and has just
    // set true, leaves the loop.
    for (int spins = 0; __atomic_exchange_n(&m_Held, true, __ATOMIC_ACQUIRE); ++spins)
    {
        // Wait by reading, so the line is not pulled back and forth; a holder
        // that was preempted gets the core after a while.
        while (__atomic_load_n(&m_Held, __ATOMIC_RELAXED))
        {
            if (++spins > 64)
            {
                sched_yield();
                spins = 0;
            }
            else
            {
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
            }
        }
    }
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete")
{
}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
    Hold lock(m_MapMutex);
    m_Map.Release();
}

// The common case takes no lock. If the first try fails, the tables for p are made under the lock
// and the mark is set again; false means p is not recorded.
bool IphoneNewLabelAllocator::Record(void* p)
{
    if (m_Map.SetShared(p))
        return true;
    {
        Hold lock(m_MapMutex);
        if (!m_Map.MakeTablesShared(p, &m_MapBytes))
            return false;
    }
    return m_Map.SetShared(p);
}

void IphoneNewLabelAllocator::Forget(void* p)
{
    m_Map.ClearShared(p);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int align)
{
    const SystemHeapFunctions& heap = GetSystemHeapFunctions();
    void* p = nullptr;
    // The heap's own blocks are aligned for any standard type; only a wider
    // alignment needs the slower aligned call.
    if (static_cast<size_t>(align) > kHeapAlignment)
    {
        // Failure is reported by the return value, so p is set to null for the shared check below.
        if (heap.posixMemalign(&p, static_cast<size_t>(align), size) != 0)
            p = nullptr;
    }
    else
    {
        p = heap.malloc(size);
    }
    if (p == nullptr)
        return nullptr;
    // An unrecorded block would be refused by TryDeallocate, so it is given back and the request
    // fails.
    if (!Record(p))
    {
        heap.free(p);
        return nullptr;
    }
    return p;
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int align)
{
    if (size == 0)
    {
        Deallocate(p);
        return nullptr;
    }
    // realloc promises no more than the heap's normal alignment, so a wider one needs a new block
    // and a copy.
    if (static_cast<size_t>(align) > kHeapAlignment)
    {
        void* moved = Allocate(size, align);
        if (moved == nullptr)
            return nullptr;
        if (p != nullptr && Contains(p))
        {
            const size_t oldSize = GetPtrSize(p);
            std::memcpy(moved, p, oldSize < size ? oldSize : size);
            Deallocate(p);
        }
        return moved;
    }
    // The mark goes first because realloc may free the old address, and another thread could
    // receive and record it at once. Clearing afterwards would wipe that thread's mark.
    if (p != nullptr)
        Forget(p);
    void* moved = GetSystemHeapFunctions().realloc(p, size);
    if (moved == nullptr)
    {
        // A failed realloc leaves the old block valid, so its mark is put back.
        if (p != nullptr)
            Record(p);
        return nullptr;
    }
    if (!Record(moved))
    {
        GetSystemHeapFunctions().free(moved);
        return nullptr;
    }
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    Forget(p);
    GetSystemHeapFunctions().free(p);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* p)
{
    // Clearing the mark is also the ownership test, so a pointer without one is never passed to
    // free. Null gives false here.
    if (p == nullptr || !m_Map.ClearShared(p))
        return false;
    GetSystemHeapFunctions().free(p);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* p) const
{
    return p != nullptr && m_Map.ContainsShared(p);
}

// The size comes from the system heap, as no header is stored with the block.
size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    return SystemHeapBlockSize(const_cast<void*>(p));
}
