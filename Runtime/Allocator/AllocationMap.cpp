/*
 * Walks a radix tree of four upper tables and a leaf to set, clear and test one bit per 16-byte
 * granule. The counted calls (Insert, Remove, TrimLeaf) keep a tally in the extra last slot of
 * each table, and the leaf's tally decides when it can be freed. The shared calls go down the same
 * tree with atomic loads and leave the tallies alone, which is why the two sets cannot be mixed on
 * one map. What the tables take from the system heap is added to the caller's bookKeeping.
 */
#include "Runtime/Allocator/AllocationMap.h"

#include "Runtime/Allocator/LowLevelDefaultAllocator.h"

namespace
{
// Neighbouring shifts differ by 11, the bits in one index, and 46 + 11 = 57 meets kAddressBits;
// the last shift, 13, matches the 8192 bytes of a leaf.
constexpr int kLevelShifts[4] = {46, 35, 24, 13};
constexpr uintptr_t kLevelMask = AllocationMap::kUpperEntries - 1;
constexpr int kAddressBits = 57;

// Cuts one address into four indexes: 0x7f1234560000 gives 1, 2018, 564 and 688. Bits above 56
// would be masked off at level 0 and alias a lower address, so callers test kAddressBits first.
inline size_t LevelIndex(uintptr_t address, int level)
{
    return (address >> kLevelShifts[level]) & kLevelMask;
}

inline size_t LeafWord(uintptr_t address)
{
    return (address >> 9) & 15;
}

inline uint32_t LeafBit(uintptr_t address)
{
    // The low four bits are dropped, so two pointers within one granule share a bit. Offset 0x1FF0
    // of a leaf lands in word 15, bit 31.
    return 1u << ((address >> 4) & 31);
}

// Frees children before the table that holds their addresses. The loops stop short of slot
// kUpperEntries, which holds a count and not a pointer.
void FreeTree(uintptr_t* table, int level)
{
    if (level < 3)
    {
        for (size_t i = 0; i < AllocationMap::kUpperEntries; ++i)
            if (table[i] != 0)
                FreeTree(reinterpret_cast<uintptr_t*>(table[i]), level + 1);
    }
    else
    {
        for (size_t i = 0; i < AllocationMap::kUpperEntries; ++i)
            if (table[i] != 0)
                GetSystemHeapFunctions().free(reinterpret_cast<void*>(table[i]));
    }
    GetSystemHeapFunctions().free(table);
}
}

// A failed call may leave new tables behind, linked and already added to *bookKeeping; the next
// Insert on that path uses them.
bool AllocationMap::Insert(const void* p, size_t* bookKeeping)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if ((address >> kAddressBits) != 0)
        return false;
    if (m_Root == nullptr)
    {
        // The zero fill matters: a zero slot means no table, and the count in the last slot starts
        // at 0.
        m_Root = static_cast<uintptr_t*>(GetSystemHeapFunctions().calloc(kUpperEntries + 1, sizeof(uintptr_t)));
        if (m_Root == nullptr)
            return false;
        *bookKeeping += kUpperTableBytes;
    }
    // Make every table on the way first, so a failure leaves the counters untouched.
    uintptr_t* path[4];
    path[0] = m_Root;
    for (int level = 0; level < 3; ++level)
    {
        uintptr_t& slot = path[level][LevelIndex(address, level)];
        if (slot == 0)
        {
            void* table = GetSystemHeapFunctions().calloc(kUpperEntries + 1, sizeof(uintptr_t));
            if (table == nullptr)
                return false;
            *bookKeeping += kUpperTableBytes;
            slot = reinterpret_cast<uintptr_t>(table);
        }
        path[level + 1] = reinterpret_cast<uintptr_t*>(slot);
    }
    uintptr_t& leafSlot = path[3][LevelIndex(address, 3)];
    if (leafSlot == 0)
    {
        void* leaf = GetSystemHeapFunctions().calloc(kLeafWords + 1, sizeof(uint32_t));
        if (leaf == nullptr)
            return false;
        *bookKeeping += kLeafBytes;
        leafSlot = reinterpret_cast<uintptr_t>(leaf);
    }
    auto* leaf = reinterpret_cast<uint32_t*>(leafSlot);
    uint32_t& word = leaf[LeafWord(address)];
    // A repeated pointer succeeds but is not counted again, so the tallies equal the number of set
    // bits and one Remove undoes repeated Inserts.
    if ((word & LeafBit(address)) != 0)
        return true;
    word |= LeafBit(address);
    for (auto* table : path)
        table[kUpperEntries]++;
    leaf[kLeafWords]++;
    return true;
}

// Returns the slot holding the leaf's address rather than the leaf, so that TrimLeaf can clear it.
// The slot itself may be 0; nullptr means an upper table is missing or the address is out of
// range.
uintptr_t* AllocationMap::LeafSlot(uintptr_t address) const
{
    if ((address >> kAddressBits) != 0 || m_Root == nullptr)
        return nullptr;
    uintptr_t* table = m_Root;
    for (int level = 0; level < 3; ++level)
    {
        const uintptr_t slot = table[LevelIndex(address, level)];
        if (slot == 0)
            return nullptr;
        table = reinterpret_cast<uintptr_t*>(slot);
    }
    return &table[LevelIndex(address, 3)];
}

void AllocationMap::Remove(const void* p, size_t* bookKeeping, bool keepEmptyLeaf)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uintptr_t* leafSlot = LeafSlot(address);
    if (leafSlot == nullptr || *leafSlot == 0)
        return;
    auto* leaf = reinterpret_cast<uint32_t*>(*leafSlot);
    uint32_t& word = leaf[LeafWord(address)];
    if ((word & LeafBit(address)) == 0)
        return;
    word &= ~LeafBit(address);
    uintptr_t* table = m_Root;
    // LeafSlot has shown that the path exists, so this walk needs no null tests. The step after
    // level 3 would be the leaf, whose 32-bit tally is lowered separately.
    for (int level = 0; level < 4; ++level)
    {
        table[kUpperEntries]--;
        if (level < 3)
            table = reinterpret_cast<uintptr_t*>(table[LevelIndex(address, level)]);
    }
    leaf[kLeafWords]--;
    if (!keepEmptyLeaf)
        TrimLeaf(p, bookKeeping);
}

void AllocationMap::TrimLeaf(const void* p, size_t* bookKeeping)
{
    uintptr_t* leafSlot = LeafSlot(reinterpret_cast<uintptr_t>(p));
    if (leafSlot == nullptr || *leafSlot == 0)
        return;
    auto* leaf = reinterpret_cast<uint32_t*>(*leafSlot);
    if (leaf[kLeafWords] != 0)
        return;
    GetSystemHeapFunctions().free(leaf);
    *bookKeeping -= kLeafBytes;
    *leafSlot = 0;
}

bool AllocationMap::Contains(const void* p) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if ((address >> kAddressBits) != 0 || m_Root == nullptr)
        return false;
    const uintptr_t* table = m_Root;
    for (int level = 0; level < 4; ++level)
    {
        const uintptr_t slot = table[LevelIndex(address, level)];
        if (slot == 0)
            return false;
        table = reinterpret_cast<const uintptr_t*>(slot);
    }
    // The fourth step has left the leaf's address in table, so it is read as 32-bit words from
    // here on.
    const auto* leaf = reinterpret_cast<const uint32_t*>(table);
    return (leaf[LeafWord(address)] & LeafBit(address)) != 0;
}

void AllocationMap::Release()
{
    if (m_Root != nullptr)
        FreeTree(m_Root, 0);
    // With a null root the map is empty and can be filled again, and a second Release, such as the
    // destructor's, does nothing.
    m_Root = nullptr;
}

// The acquire loads pair with the release stores in MakeTablesShared, so a reader that sees a
// table's address also sees its zero-filled contents.
uint32_t* AllocationMap::SharedLeafWord(uintptr_t address) const
{
    if ((address >> kAddressBits) != 0)
        return nullptr;
    uintptr_t* table = __atomic_load_n(&m_Root, __ATOMIC_ACQUIRE);
    for (int level = 0; level < 4 && table != nullptr; ++level)
        table = reinterpret_cast<uintptr_t*>(__atomic_load_n(&table[LevelIndex(address, level)], __ATOMIC_ACQUIRE));
    if (table == nullptr)
        return nullptr;
    return reinterpret_cast<uint32_t*>(table) + LeafWord(address);
}

bool AllocationMap::SetShared(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uint32_t* word = SharedLeafWord(address);
    if (word == nullptr)
        return false;
    // One word holds the bits of 32 granules, so a plain read and write could drop a neighbour's
    // change made at the same moment.
    __atomic_fetch_or(word, LeafBit(address), __ATOMIC_ACQ_REL);
    return true;
}

bool AllocationMap::ClearShared(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uint32_t* word = SharedLeafWord(address);
    if (word == nullptr)
        return false;
    // Only a word that holds the bit is written, so asking about a pointer
    // that is not registered changes nothing.
    if ((__atomic_load_n(word, __ATOMIC_ACQUIRE) & LeafBit(address)) == 0)
        return false;
    // Of two threads clearing the same bit at once, just one finds it set in the old value and
    // returns true.
    return (__atomic_fetch_and(word, ~LeafBit(address), __ATOMIC_ACQ_REL) & LeafBit(address)) != 0;
}

bool AllocationMap::ContainsShared(const void* p) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const uint32_t* word = SharedLeafWord(address);
    return word != nullptr && (__atomic_load_n(word, __ATOMIC_ACQUIRE) & LeafBit(address)) != 0;
}

// Release stores are enough, with no compare-and-swap, because the owner's lock lets in one maker
// at a time. Tables already present are kept and add nothing to *bookKeeping, so a call after a
// failure carries on where that one stopped.
bool AllocationMap::MakeTablesShared(const void* p, size_t* bookKeeping)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if ((address >> kAddressBits) != 0)
        return false;
    // Readers may walk the tree meanwhile: each new table is zero-filled
    // before its slot is published.
    uintptr_t* table = __atomic_load_n(&m_Root, __ATOMIC_ACQUIRE);
    if (table == nullptr)
    {
        table = static_cast<uintptr_t*>(GetSystemHeapFunctions().calloc(kUpperEntries + 1, sizeof(uintptr_t)));
        if (table == nullptr)
            return false;
        *bookKeeping += kUpperTableBytes;
        __atomic_store_n(&m_Root, table, __ATOMIC_RELEASE);
    }
    for (int level = 0; level < 4; ++level)
    {
        uintptr_t* slot = &table[LevelIndex(address, level)];
        uintptr_t next = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
        if (next == 0)
        {
            const bool leaf = level == 3;
            void* made = leaf ? GetSystemHeapFunctions().calloc(kLeafWords + 1, sizeof(uint32_t))
                              : GetSystemHeapFunctions().calloc(kUpperEntries + 1, sizeof(uintptr_t));
            if (made == nullptr)
                return false;
            *bookKeeping += leaf ? kLeafBytes : kUpperTableBytes;
            next = reinterpret_cast<uintptr_t>(made);
            __atomic_store_n(slot, next, __ATOMIC_RELEASE);
        }
        table = reinterpret_cast<uintptr_t*>(next);
    }
    return true;
}
