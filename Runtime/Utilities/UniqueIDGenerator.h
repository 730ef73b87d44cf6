// Small integer handles: a 24-bit index from a free list, tagged with an 8-bit
// version that changes each time the index is handed out again, so a stale
// handle is recognised.
#pragma once

#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"

// Low 24 bits the index, high 8 bits the version. 0 is never a valid ID.
using UniqueSmallID = uint32_t;

class UniqueIDGenerator
{
public:
    explicit UniqueIDGenerator(MemLabelId label = kMemDynamicArray);
    ~UniqueIDGenerator();
    UniqueIDGenerator(const UniqueIDGenerator&) = delete;
    UniqueIDGenerator& operator=(const UniqueIDGenerator&) = delete;

    // The most recently freed index is reused first. Returns 0 when all 2^24 - 2
    // indices are in use.
    UniqueSmallID CreateID();
    uint32_t CreatePureIndex() { return CreateID() & kIndexMask; }

    // Freeing an ID that is not live (stale version, free or unknown index) is
    // reported and ignored, so the free list stays intact.
    void DestroyID(UniqueSmallID id);
    void DestroyPureIndex(uint32_t index);
    // Frees every live index (index 0 stays reserved).
    void DestroyAllIndices();

    // True while exactly this ID (index and version) is live.
    bool Exists(UniqueSmallID id) const;

    // Frees the table; a later CreateID starts over as on a new generator.
    void Cleanup();

    static constexpr uint32_t kIndexMask = 0xFFFFFF;

private:
    void Reset();
    bool Grow();
    void Release(uint32_t index);

    uint32_t* m_Entries = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
    int32_t m_FreeHead = -1;
    MemLabelId m_Label;
};
