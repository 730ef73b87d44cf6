// A set of caller pointers with one bit per 16-byte granule, kept in a radix
// tree so that "is this pointer one of mine" is a few indexed loads.
//
// The tree covers 57-bit addresses (the widest user address space of 64-bit
// hosts): four upper levels of 11 address bits each (bits 13 to 56) above
// leaves of 16 32-bit words, the word chosen by bits 9 to 12 and the bit by
// bits 4 to 8, so one leaf spans 8192 bytes. Every table has one extra slot
// that counts the registrations below it. Leaves go back to the system heap
// when their count drops to 0; upper tables stay until Release.
//
// Not locked: the owner serialises access.
#pragma once

#include <cstddef>
#include <cstdint>

class AllocationMap
{
public:
    static constexpr size_t kUpperEntries = 2048;
    static constexpr size_t kLeafWords = 16;
    static constexpr size_t kUpperTableBytes = (kUpperEntries + 1) * sizeof(uintptr_t);
    static constexpr size_t kLeafBytes = (kLeafWords + 1) * sizeof(uint32_t);

    AllocationMap() = default;
    ~AllocationMap() { Release(); }
    AllocationMap(const AllocationMap&) = delete;
    AllocationMap& operator=(const AllocationMap&) = delete;

    // Registers a pointer; false when the address is outside the covered range
    // or a table cannot be had. Tables taken or freed change *bookKeeping.
    bool Insert(const void* p, size_t* bookKeeping);
    // keepEmptyLeaf leaves an emptied leaf in place (see TrimLeaf), so that
    // inserting the same pointer again cannot fail.
    void Remove(const void* p, size_t* bookKeeping, bool keepEmptyLeaf = false);
    // Frees the leaf that covers p when it holds no registration.
    void TrimLeaf(const void* p, size_t* bookKeeping);
    bool Contains(const void* p) const;
    // Frees every table.
    void Release();

    // Shared use, for an owner that keeps every table until Release and
    // keeps no counts: looking a pointer's bit up and changing it take no
    // lock (the bit changes are atomic and tables are published only once
    // filled), only making the tables does, under the owner's lock. A map is
    // used either this way or through the counted calls above, never both.
    // False when the tables that would hold the bit are not made yet.
    bool SetShared(const void* p);
    // True when the pointer was registered (and is no longer).
    bool ClearShared(const void* p);
    bool ContainsShared(const void* p) const;
    // Makes the tables that will hold the pointer's bit; false when the
    // address is outside the covered range or a table cannot be had.
    bool MakeTablesShared(const void* p, size_t* bookKeeping);

private:
    uintptr_t* LeafSlot(uintptr_t address) const;
    uint32_t* SharedLeafWord(uintptr_t address) const;

    uintptr_t* m_Root = nullptr;
};
