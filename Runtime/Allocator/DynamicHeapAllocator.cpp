/*
 * Serves requests from TLSF pools kept in two lists, chosen by rounded request size, and falls
 * back to a separate system block when the pools give nothing. AllocateFromPools tries the pools
 * and may add one; AllocateLarge puts the fallback on a linked list of records. Frees and size
 * queries start from the address: FindPool matches it against the pool ranges, and what lies in no
 * pool is handled as a large block. Public methods hold m_Mutex while calling each other and the
 * list helpers, which lock it again, so with locking on the mutex must allow re-entry by its
 * owner.
 */
#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/TLSF.h"
#include "Runtime/Utilities/LogAssert.h"

#include <bit>
#include <cstring>

namespace
{
// Dividing instead of masking lets step be any non-zero value, not just a power of two.
size_t RoundUpTo(size_t x, size_t step)
{
    return (x + step - 1) / step * step;
}

// Each power of two is divided into 32 steps, so that freed blocks fit
// requests of nearby sizes.
size_t PoolRequestSize(size_t size, int align)
{
    size_t request = RoundUpTo(size == 0 ? 1 : size, static_cast<size_t>(align));
    if (request > 32)
    {
        // log2 is the index of the highest set bit, and the step is a 32nd of that power of two.
        // For 5000 bytes at alignment 16, the first rounding gives 5008, log2 is 12, the step is
        // 128 and the result 5120. Below 32 the shift count would be negative, so small sizes skip
        // this.
        const int log2 = static_cast<int>(sizeof(size_t) * 8 - 1) - std::countl_zero(request);
        request = RoundUpTo(request, size_t(1) << (log2 - 5));
    }
    return request;
}

void NoteWalkedBlock(void*, size_t, bool, void* user)
{
    ++*static_cast<size_t*>(user);
}
}

DynamicHeapAllocator::DynamicHeapAllocator(size_t poolIncrementSize, size_t splitLimit, bool useLocking,
                                           BaseAllocator* bucketAllocator, const char* name)
    : BaseAllocator(name),
      m_BucketAllocator(bucketAllocator),
      m_SplitLimit(splitLimit),
      m_UseLocking(useLocking),
      m_PoolSize(poolIncrementSize)
{
}

// Pools and large blocks go back to the system even if some are still in use, so no pointer from
// this heap may be used afterwards.
DynamicHeapAllocator::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    // Each ReleasePool call unlinks the front pool, which is what brings these loops to an end.
    while (m_SmallPools.front != nullptr)
        ReleasePool(m_SmallPools, m_SmallPools.front);
    while (m_LargePools.front != nullptr)
        ReleasePool(m_LargePools, m_LargePools.front);
    while (m_FirstLargeAllocation != nullptr)
    {
        LargeAllocation* record = m_FirstLargeAllocation;
        m_FirstLargeAllocation = record->next;
        LowLevelAllocator::Free(record->raw, record->rawSize);
        LowLevelAllocator::Free(record, sizeof(LargeAllocation));
    }
}

void DynamicHeapAllocator::PushFront(PoolList& list, PoolElement* pool)
{
    Mutex::AutoLock lock(m_Mutex);
    pool->prev = nullptr;
    pool->next = list.front;
    if (list.front != nullptr)
        list.front->prev = pool;
    else
        list.back = pool;
    list.front = pool;
}

// A null prev or next marks an end of the list, so front or back is moved instead. The pool keeps
// its old links; PushFront overwrites both when the pool is only being moved.
void DynamicHeapAllocator::Unlink(PoolList& list, PoolElement* pool)
{
    Mutex::AutoLock lock(m_Mutex);
    if (pool->prev != nullptr)
        pool->prev->next = pool->next;
    else
        list.front = pool->next;
    if (pool->next != nullptr)
        pool->next->prev = pool->prev;
    else
        list.back = pool->prev;
}

// The order matters: unlinking reads the element, the heap was built over pool->memory and is
// destroyed before that goes back, and the element is freed last because its size is still needed.
void DynamicHeapAllocator::ReleasePool(PoolList& list, PoolElement* pool)
{
    Unlink(list, pool);
    TlsfDestroy(pool->heap);
    LowLevelAllocator::Free(pool->memory, pool->size);
    m_TotalReservedBytes -= pool->size;
    LowLevelAllocator::Free(pool, sizeof(PoolElement));
}

// Returns null when the pools cannot or should not serve the request, and the caller then makes a
// large block. The limits are tested against the plain size, while the rounded request is what
// gets carved.
void* DynamicHeapAllocator::AllocateFromPools(PoolList& list, size_t size, size_t request, int align)
{
    const size_t alignment = static_cast<size_t>(align);
    // The most recently successful pool first.
    if (size < m_PoolSize && list.front != nullptr)
    {
        if (void* p = TlsfMemalign(list.front->heap, alignment, request))
        {
            list.front->allocationCount++;
            return p;
        }
    }
    // From a quarter of the pool size up, only the front pool is tried. With 1 MB pools, a 300 KB
    // request may land in the front pool but never causes a search or a new pool.
    if (size >= m_PoolSize / 4)
        return nullptr;

    for (PoolElement* pool = list.back; pool != nullptr; pool = pool->prev)
    {
        if (void* p = TlsfMemalign(pool->heap, alignment, request))
        {
            pool->allocationCount++;
            // Moving the pool that had room to the front lets the next request try it first and
            // skip the search.
            if (pool != list.front)
            {
                Unlink(list, pool);
                PushFront(list, pool);
            }
            return p;
        }
    }

    if (m_PoolSize <= 2 * size)
        return nullptr;
    size_t poolBytes = m_PoolSize;
    void* memory = nullptr;
    // Under memory pressure a smaller pool is accepted, as long as it is more than twice the size.
    // With 1 MB pools and a 100 KB request, 1 MB, 512 KB and 256 KB are tried; 128 KB is not.
    while (true)
    {
        memory = LowLevelAllocator::Malloc(poolBytes);
        if (memory != nullptr)
            break;
        poolBytes /= 2;
        if (poolBytes <= 2 * size)
            return nullptr;
    }
    auto* pool = static_cast<PoolElement*>(LowLevelAllocator::Malloc(sizeof(PoolElement)));
    TlsfHeap* heap = pool != nullptr ? TlsfCreate(memory, poolBytes) : nullptr;
    void* p = heap != nullptr ? TlsfMemalign(heap, alignment, request) : nullptr;
    if (p == nullptr)
    {
        // A pool that cannot serve even this request is not worth keeping.
        LowLevelAllocator::Free(pool, sizeof(PoolElement));
        LowLevelAllocator::Free(memory, poolBytes);
        return nullptr;
    }
    m_TotalReservedBytes += poolBytes;
    pool->heap = heap;
    pool->memory = memory;
    pool->size = poolBytes;
    pool->allocationCount = 1;
    PushFront(list, pool);
    return p;
}

// Runs under the lock taken by Allocate. The record is a system block of its own, so the list can
// be walked without touching user memory.
void* DynamicHeapAllocator::AllocateLarge(size_t size, int align)
{
    auto* record = static_cast<LargeAllocation*>(LowLevelAllocator::Malloc(sizeof(LargeAllocation)));
    const size_t rawSize = AllocationHeader::RawSize(size, static_cast<size_t>(align));
    // A raw size of 0 is treated as a failure, just like a failed system call.
    void* raw = (record != nullptr && rawSize != 0) ? LowLevelAllocator::Malloc(rawSize) : nullptr;
    if (raw == nullptr)
    {
        printf_console("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        LowLevelAllocator::Free(record, sizeof(LargeAllocation));
        return nullptr;
    }
    record->raw = raw;
    record->rawSize = rawSize;
    record->size = size;
    record->ptr = AllocationHeader::Init(raw, size, static_cast<size_t>(align));
    m_TotalReservedBytes += size;
    record->next = m_FirstLargeAllocation;
    m_FirstLargeAllocation = record;
    RegisterAllocationData(size, rawSize - size);
    return record->ptr;
}

void* DynamicHeapAllocator::Allocate(size_t size, int align)
{
    MaybeLock lock(m_Mutex, m_UseLocking);
    const size_t request = PoolRequestSize(size, align);
    PoolList& list = request < m_SplitLimit ? m_SmallPools : m_LargePools;
    if (void* p = AllocateFromPools(list, size, request, align))
    {
        // The block's real size is registered, not the requested one, because TryDeallocate can
        // read the same number back from the heap.
        RegisterAllocationData(TlsfBlockSize(p), 0);
        return p;
    }
    return AllocateLarge(size, align);
}

// Takes no lock itself; callers hold it where needed. The cost grows with the number of pools,
// since both lists are walked.
DynamicHeapAllocator::PoolElement* DynamicHeapAllocator::FindPool(const void* p) const
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->front; pool != nullptr; pool = pool->next)
        {
            const auto* begin = static_cast<const unsigned char*>(pool->memory);
            if (bytes >= begin && bytes < begin + pool->size)
                return pool;
        }
    return nullptr;
}

// Null counts as handled and gives true; false means that no pool or large record matches p.
bool DynamicHeapAllocator::TryDeallocate(void* p)
{
    if (p == nullptr)
        return true;
    MaybeLock lock(m_Mutex, m_UseLocking);
    if (PoolElement* pool = FindPool(p))
    {
        // The size has to be read before TlsfFree gives the block up.
        RegisterDeallocationData(TlsfBlockSize(p), 0);
        pool->allocationCount--;
        TlsfFree(pool->heap, p);
        if (pool->allocationCount == 0)
        {
            // Which list the pool is on decides where it is unlinked from.
            PoolList& list = [&]() -> PoolList& {
                for (PoolElement* e = m_SmallPools.front; e != nullptr; e = e->next)
                    if (e == pool)
                        return m_SmallPools;
                return m_LargePools;
            }();
            ReleasePool(list, pool);
        }
        return true;
    }
    // link points at the pointer that leads to the current record, so the first record and later
    // ones are unlinked by the same assignment.
    LargeAllocation** link = &m_FirstLargeAllocation;
    for (LargeAllocation* record = *link; record != nullptr; link = &record->next, record = *link)
    {
        if (record->ptr != p)
            continue;
        *link = record->next;
        m_TotalReservedBytes -= record->size;
        RegisterDeallocationData(record->size, record->rawSize - record->size);
        LowLevelAllocator::Free(record->raw, record->rawSize);
        LowLevelAllocator::Free(record, sizeof(LargeAllocation));
        return true;
    }
    return false;
}

void DynamicHeapAllocator::Deallocate(void* p)
{
    TryDeallocate(p);
}

// Null p acts as Allocate, and size 0 frees p and returns null. If no new block can be had, null
// is returned and the old block is not freed.
void* DynamicHeapAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    if (size == 0)
    {
        Deallocate(p);
        return nullptr;
    }
    MaybeLock lock(m_Mutex, m_UseLocking);
    size_t oldSize;
    if (PoolElement* pool = FindPool(p))
    {
        oldSize = TlsfBlockSize(p);
        const size_t request = RoundUpTo(size, static_cast<size_t>(align));
        if (void* moved = TlsfRealloc(pool->heap, p, static_cast<size_t>(align), request))
        {
            // The block stays in the same pool, so only the byte total and peak change; both
            // allocation counts remain right.
            m_TotalRequestedBytes = m_TotalRequestedBytes - oldSize + TlsfBlockSize(moved);
            if (m_TotalRequestedBytes > m_PeakRequestedBytes)
                m_PeakRequestedBytes = m_TotalRequestedBytes;
            return moved;
        }
    }
    else
    {
        oldSize = AllocationHeader::GetRequestedSize(p);
    }
    // Old and new block exist together until the copy is done, so the peak can include both.
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return moved;
}

// Any address inside a pool's memory gives true, even one in the middle of a block, but a large
// block matches only by its exact start.
bool DynamicHeapAllocator::Contains(const void* p) const
{
    MaybeLock lock(m_Mutex, m_UseLocking || !AllocatorIsOnMainThread());
    if (FindPool(p) != nullptr)
        return true;
    for (LargeAllocation* record = m_FirstLargeAllocation; record != nullptr; record = record->next)
        if (record->ptr == p)
            return true;
    return false;
}

// p must come from this allocator: whatever is in no pool is assumed to have a size header. Pool
// blocks report their real size, which can exceed the request, and large ones the requested size.
size_t DynamicHeapAllocator::GetPtrSize(const void* p) const
{
    MaybeLock lock(m_Mutex, m_UseLocking || !AllocatorIsOnMainThread());
    if (FindPool(p) != nullptr)
        return TlsfBlockSize(p);
    return AllocationHeader::GetRequestedSize(p);
}

bool DynamicHeapAllocator::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    bool ok = true;
    size_t walked = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->front; pool != nullptr; pool = pool->next)
        {
            // TlsfCheck stands left of && so that the remaining pools are still checked after one
            // has failed.
            ok = TlsfCheck(pool->heap) && ok;
            TlsfWalk(pool->heap, &NoteWalkedBlock, &walked);
        }
    return ok;
}

size_t DynamicHeapAllocator::GetPoolCount() const
{
    MaybeLock lock(m_Mutex, m_UseLocking);
    size_t count = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->front; pool != nullptr; pool = pool->next)
            ++count;
    return count;
}
