/*
 * Hands out versioned handles from one array that is both the table of live identifiers and a
 * linked free list starting at m_FreeHead. CreateID takes the head of the list, the destroy
 * methods validate their argument and put the position back through Release, and Exists compares
 * the whole entry with the handle. An empty table, as after Cleanup, is set up again by the next
 * CreateID.
 */
#include "Runtime/Utilities/UniqueIDGenerator.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

// Entry layout: an entry whose low 24 bits equal its own position is in use;
// otherwise the low 24 bits link to the next free position. The high 8 bits
// keep the version last handed out there. Entry 0 is reserved.

UniqueIDGenerator::UniqueIDGenerator(MemLabelId label) : m_Label(label)
{
    Reset();
}

UniqueIDGenerator::~UniqueIDGenerator()
{
    Cleanup();
}

void UniqueIDGenerator::Reset()
{
    m_Size = 0;
    if (m_Capacity == 0 && !Grow())
        return;
    m_Entries[0] = kIndexMask;
    m_Size = 1;
    m_FreeHead = 1;
}

bool UniqueIDGenerator::Grow()
{
    const uint32_t capacity = m_Capacity == 0 ? 16 : m_Capacity * 2;
    void* grown = realloc_internal(m_Entries, capacity * sizeof(uint32_t), alignof(uint32_t), m_Label,
                                   kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
    if (grown == nullptr)
        return false;
    m_Entries = static_cast<uint32_t*>(grown);
    m_Capacity = capacity;
    return true;
}

UniqueSmallID UniqueIDGenerator::CreateID()
{
    if (m_Size == 0)
    {
        Reset();
        if (m_Size == 0)
            return 0;
    }
    const uint32_t i = static_cast<uint32_t>(m_FreeHead);
    // The free list always ends at m_Size, the first position never used, so reaching it means no
    // freed position is left and an entry must be appended.
    if (i == m_Size)
    {
        // Position 0xFFFFFF is the end-of-list mark of entry 0, never an index.
        if (i >= kIndexMask)
        {
            ErrorString("UniqueIDGenerator: all identifiers are in use");
            return 0;
        }
        if (m_Size == m_Capacity && !Grow())
        {
            ErrorString("UniqueIDGenerator: out of memory");
            return 0;
        }
        m_Entries[m_Size++] = (i + 1) & kIndexMask;
    }
    const uint32_t entry = m_Entries[i];
    m_FreeHead = static_cast<int32_t>(entry & kIndexMask);
    // The version goes up before the hand-out, so a fresh position 1 yields 0x01000001; after 255
    // it wraps to 0.
    const uint32_t version = ((entry >> 24) + 1) & 0xFF;
    const UniqueSmallID id = version << 24 | i;
    m_Entries[i] = id;
    return id;
}

// Keeps the version bits for the next hand-out. The index must be in use: releasing the list head
// again would link it to itself.
void UniqueIDGenerator::Release(uint32_t index)
{
    m_Entries[index] = (m_Entries[index] & ~kIndexMask) | (static_cast<uint32_t>(m_FreeHead) & kIndexMask);
    m_FreeHead = static_cast<int32_t>(index);
}

void UniqueIDGenerator::DestroyID(UniqueSmallID id)
{
    if (!Exists(id))
    {
        ErrorString("UniqueIDGenerator: destroying an identifier that does not exist");
        return;
    }
    Release(id & kIndexMask);
}

void UniqueIDGenerator::DestroyPureIndex(uint32_t index)
{
    if (index == 0 || index >= m_Size || (m_Entries[index] & kIndexMask) != index)
    {
        ErrorString("UniqueIDGenerator: destroying an index that is not in use");
        return;
    }
    Release(index);
}

void UniqueIDGenerator::DestroyAllIndices()
{
    // Ascending order leaves the highest released index at the head, to be reused first.
    for (uint32_t i = 1; i < m_Size; ++i)
    {
        if ((m_Entries[i] & kIndexMask) == i)
            Release(i);
    }
}

bool UniqueIDGenerator::Exists(UniqueSmallID id) const
{
    const uint32_t index = id & kIndexMask;
    // The bounds check comes before the read; after Cleanup m_Size is 0, so the null table is not
    // touched.
    return index != 0 && index < m_Size && m_Entries[index] == id;
}

void UniqueIDGenerator::Cleanup()
{
    free_alloc_internal(m_Entries, m_Label);
    m_Entries = nullptr;
    m_Size = 0;
    m_Capacity = 0;
    m_FreeHead = -1;
}
