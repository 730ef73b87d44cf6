/*
 * Numbers each allocator from one shared atomic counter, starting at 1, and keeps the byte and
 * block totals that allocators register as they hand out and free memory.
 */
#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>

namespace
{
std::atomic<int> gAllocatorCounter{0};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(gAllocatorCounter.fetch_add(1, std::memory_order_seq_cst) + 1)
{
}

bool BaseAllocator::TryDeallocate(void* p)
{
    if (!Contains(p))
        return false;
    Deallocate(p);
    return true;
}

void BaseAllocator::RegisterAllocationData(size_t requestedSize, size_t overhead)
{
    m_TotalRequestedBytes += requestedSize;
    m_BookKeepingMemoryUsage += overhead;
    if (m_TotalRequestedBytes > m_PeakRequestedBytes)
        m_PeakRequestedBytes = m_TotalRequestedBytes;
    m_NumAllocations++;
}

// Needs the same numbers that were registered for the block: the counters are unsigned, so taking
// off more than was added wraps to a huge value.
void BaseAllocator::RegisterDeallocationData(size_t requestedSize, size_t overhead)
{
    m_TotalRequestedBytes -= requestedSize;
    m_BookKeepingMemoryUsage -= overhead;
    m_NumAllocations--;
}
