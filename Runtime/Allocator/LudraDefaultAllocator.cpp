#include "Runtime/Allocator/LudraDefaultAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"

#include <cstring>

LudraDefaultAllocator::LudraDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

LudraDefaultAllocator::~LudraDefaultAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Map.Release();
}

void* LudraDefaultAllocator::Allocate(size_t size, int align)
{
    const size_t rawSize = AllocationHeader::RawSize(size, static_cast<size_t>(align));
    if (rawSize == 0)
        return nullptr;
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* p = AllocationHeader::Init(raw, size, static_cast<size_t>(align));
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_Map.Insert(p, &m_BookKeepingMemoryUsage))
        {
            RegisterAllocationData(size, kOverheadPerAllocation);
            m_TotalReservedBytes += size + kOverheadPerAllocation;
            return p;
        }
    }
    // A block the map cannot record could never be freed through us.
    LowLevelAllocator::Free(raw, rawSize);
    return nullptr;
}

void LudraDefaultAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    const size_t size = AllocationHeader::GetRequestedSize(p);
    void* raw = AllocationHeader::GetRawPointer(p);
    {
        Mutex::AutoLock lock(m_Mutex);
        RegisterDeallocationData(size, kOverheadPerAllocation);
        m_TotalReservedBytes -= size + kOverheadPerAllocation;
        m_Map.Remove(p, &m_BookKeepingMemoryUsage);
    }
    LowLevelAllocator::Free(raw, size);
}

void* LudraDefaultAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    const size_t alignment = static_cast<size_t>(align);
    const size_t rawSize = AllocationHeader::RawSize(size, alignment);
    if (rawSize == 0)
        return nullptr;
    const size_t oldSize = AllocationHeader::GetRequestedSize(p);
    void* oldRaw = AllocationHeader::GetRawPointer(p);
    const size_t oldOffset = static_cast<size_t>(static_cast<unsigned char*>(p) - static_cast<unsigned char*>(oldRaw));

    // The old registration goes first: once the system has moved the block,
    // another thread may be given the old address. Its leaf is kept so that a
    // failed move can register the block again without needing memory.
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Map.Remove(p, &m_BookKeepingMemoryUsage, true);
    }
    void* newRaw = LowLevelAllocator::Realloc(oldRaw, rawSize, oldSize);
    if (newRaw == nullptr)
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Map.Insert(p, &m_BookKeepingMemoryUsage);
        return nullptr;
    }

    const size_t newOffset = AllocationHeader::GapFor(newRaw, alignment) + AllocationHeader::kHeaderSize;
    auto* bytes = static_cast<unsigned char*>(newRaw);
    if (newOffset != oldOffset)
        std::memmove(bytes + newOffset, bytes + oldOffset, oldSize < size ? oldSize : size);
    void* newP = AllocationHeader::Init(newRaw, size, alignment);

    Mutex::AutoLock lock(m_Mutex);
    const bool registered = m_Map.Insert(newP, &m_BookKeepingMemoryUsage);
    if (newP != p)
        m_Map.TrimLeaf(p, &m_BookKeepingMemoryUsage);
    if (!registered)
    {
        // An address the map cannot record: the block cannot stay ours.
        RegisterDeallocationData(oldSize, kOverheadPerAllocation);
        m_TotalReservedBytes -= oldSize + kOverheadPerAllocation;
        LowLevelAllocator::Free(newRaw, rawSize);
        return nullptr;
    }
    m_TotalRequestedBytes = m_TotalRequestedBytes - oldSize + size;
    if (m_TotalRequestedBytes > m_PeakRequestedBytes)
        m_PeakRequestedBytes = m_TotalRequestedBytes;
    m_TotalReservedBytes = m_TotalReservedBytes - oldSize + size;
    return newP;
}

bool LudraDefaultAllocator::Contains(const void* p) const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Map.Contains(p);
}

size_t LudraDefaultAllocator::GetPtrSize(const void* p) const
{
    return AllocationHeader::GetRequestedSize(p);
}
