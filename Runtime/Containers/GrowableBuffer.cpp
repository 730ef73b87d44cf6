/*
 * Keeps bytes in one block that Append enlarges through Reserve and Release frees. The size and
 * capacity grow only once the memory for them is there, so a failed call leaves the old block and
 * its contents in place.
 */
#include "Runtime/Containers/GrowableBuffer.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"

GrowableBuffer::~GrowableBuffer()
{
    Release();
}

void GrowableBuffer::Release()
{
    free_alloc_internal(m_Data, kMemUtility);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

bool GrowableBuffer::Reserve(size_t capacity)
{
    if (capacity <= m_Capacity)
        return true;
    void* grown = realloc_internal(m_Data, capacity, 16, kMemUtility, kAllocateOptionReturnNullIfOutOfMemory, "",
                                   __LINE__);
    if (grown == nullptr)
        return false;
    m_Data = static_cast<uint8_t*>(grown);
    m_Capacity = capacity;
    return true;
}

bool GrowableBuffer::Append(const void* bytes, size_t count)
{
    if (count == 0)
        return true;
    if (count > SIZE_MAX - m_Size)
        return false;
    const size_t needed = m_Size + count;
    if (needed > m_Capacity)
    {
        // Doubling keeps a run of appends linear in the bytes appended.
        size_t capacity = m_Capacity < 64 ? 64 : m_Capacity;
        // For 160 bytes from a capacity of 64 this gives 128, then 256. Past half of SIZE_MAX the
        // exact need is taken, since doubling would wrap.
        while (capacity < needed)
            capacity = capacity > SIZE_MAX / 2 ? needed : capacity * 2;
        if (!Reserve(capacity))
            return false;
    }
    std::memcpy(m_Data + m_Size, bytes, count);
    m_Size = needed;
    return true;
}
