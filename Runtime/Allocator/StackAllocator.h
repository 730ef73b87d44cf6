// Per-thread scratch memory: a bump allocator over one block, for memory that
// is freed in roughly reverse order. A request that does not fit overflows
// into the allocator of the label TempJobAlloc; after an overflow, frame
// maintenance grows the block once nothing is live. Used only by its thread.
//
// Each allocation in the block has 16 bytes below the caller's pointer p: at
// p - 16 the pointer of the allocation before it, at p - 8 the 64-bit word
// (size << 1) | freed.
#pragma once

#include <cstdint>

#include "Runtime/Allocator/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    void FrameMaintenance(bool cleanup) override;

    // Resizes the block, keeping its contents; refused (false) while any
    // allocation is live in it, since a moved block would strand those pointers.
    bool SetBlockSize(size_t size);
    bool IsOverflowAllocation(const void* p) const;
    // Grows the block after an overflow, once nothing is live.
    void ManageSize();

    size_t GetBlockSize() const { return m_BlockSize; }
    uint64_t GetOverflowSize() const { return m_OverflowSize; }
    uint64_t GetPeakOverflowSize() const { return m_PeakOverflowSize; }
    const void* GetLastAllocation() const { return m_LastAlloc; }
    bool InBlock(const void* p) const;

    static constexpr size_t kHeaderSize = 16;

private:
    static void* Previous(const void* p);
    static uint64_t SizeWord(const void* p);
    static void SetSizeWord(void* p, uint64_t word);
    static size_t SizeOf(const void* p) { return static_cast<size_t>(SizeWord(p) >> 1); }
    static bool IsFreed(const void* p) { return (SizeWord(p) & 1) != 0; }
    unsigned char* Top() const;

    unsigned char* m_Block;
    size_t m_BlockSize;
    void* m_LastAlloc = nullptr;
    uint64_t m_OverflowSize = 0;
    uint64_t m_PeakOverflowSize = 0;
};
