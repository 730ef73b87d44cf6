// Temporary memory shared between threads: a bump allocator over a set of
// blocks with a lock-free allocation path (atomic adds on a block's used and
// live counts). A block is reused once all its allocations are freed; a
// request too big for a block, or made while every block is busy, overflows
// into allocations under the label TempOverflow.
//
// Each allocation has 16 bytes below the caller's pointer p: at p - 16 the
// requested size (64-bit); at p - 8 a 32-bit word with bit 0 = overflow,
// bits 1 to 8 = block index, bits 9 to 31 = distance from the raw area's start
// to p; at p - 4 the marker 0xCACEF00D while live, 0xCDCDCDCD once freed.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr uint32_t kLiveMarker = 0xCACEF00D;
    static constexpr uint32_t kFreedMarker = 0xCDCDCDCD;

    ThreadsafeLinearAllocator(size_t blockSize, int maxBlocks, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;

    // Makes a block with no live allocation (or a new one) current; the
    // caller holds the mutex, except at construction.
    bool SelectFreeBlock();

    int GetCurrentBlockIndex() const { return m_CurrentBlock.load(); }
    int GetNumBlocks() const { return m_NumBlocks.load(); }
    int GetOverflowCount() const { return m_OverflowCount.load(); }
    static bool IsOverflowAllocation(const void* p);

private:
    struct Block
    {
        std::atomic<unsigned char*> memory;
        // Used bytes in the low 32 bits; the high 32 bits count the times the
        // block was emptied for reuse, so that a claim racing with the reset
        // is detected instead of overlapping the next round's allocations.
        std::atomic<uint64_t> used;
        std::atomic<int32_t> live;
    };

    // Empties a block for reuse when nothing is live in it; false when some
    // thread has just claimed space in it.
    static bool ResetBlock(Block& block);

    Block* m_Blocks;
    std::atomic<int> m_CurrentBlock{-1};
    std::atomic<int> m_NumBlocks{0};
    std::atomic<int> m_OverflowCount{0};
    size_t m_BlockSize;
    int m_MaxBlocks;
    Mutex m_Mutex;
};
