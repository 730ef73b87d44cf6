/*
 * Places allocations one after another in a single block and chains them backwards through their
 * headers, with m_LastAlloc as the head. Freeing the head pops it and the freed allocations
 * directly below it; freeing another one only sets its freed bit. Requests that do not fit go to
 * the allocator of kMemTempJobAlloc, and the overflow counters record how much went there.
 * ManageSize uses the peak to pick a larger block once both places are empty. Nothing here locks,
 * so an instance must stay with one thread.
 */
#include "Runtime/Allocator/StackAllocator.h"

#include "Runtime/Allocator/AsanPoisoning.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Align.h"

#include <cstring>

namespace
{

// Rounds up to a multiple of 16: 4 becomes 16, 32 stays 32.
inline int OverflowAlign(int align)
{
    return static_cast<int>(AlignUp(static_cast<uintptr_t>(align), 16));
}

BaseAllocator* OverflowAllocator()
{
    return GetMemoryManager().GetAllocator(kMemTempJobAlloc);
}
}

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Block(static_cast<unsigned char*>(LowLevelAllocator::Malloc(blockSize)))
{
    // If the heap gave no block, the size is 0 and Allocate sends every request to the overflow
    // allocator.
    m_BlockSize = m_Block != nullptr ? blockSize : 0;
    m_TotalReservedBytes = m_BlockSize;
    AsanPoison(m_Block, m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    AsanUnpoison(m_Block, m_BlockSize);
    LowLevelAllocator::Free(m_Block, m_BlockSize);
}

void* StackAllocator::Previous(const void* p)
{
    void* previous;
    std::memcpy(&previous, static_cast<const unsigned char*>(p) - 16, sizeof(previous));
    return previous;
}

uint64_t StackAllocator::SizeWord(const void* p)
{
    // Goes through memcpy because a requested alignment below 8 can leave the header itself
    // unaligned.
    uint64_t word;
    std::memcpy(&word, static_cast<const unsigned char*>(p) - 8, sizeof(word));
    return word;
}

void StackAllocator::SetSizeWord(void* p, uint64_t word)
{
    std::memcpy(static_cast<unsigned char*>(p) - 8, &word, sizeof(word));
}

// The top is derived, not stored: it follows m_LastAlloc and its size word, so popping or resizing
// the last allocation moves it.
unsigned char* StackAllocator::Top() const
{
    if (m_LastAlloc == nullptr)
        return m_Block;
    return static_cast<unsigned char*>(m_LastAlloc) + SizeOf(m_LastAlloc);
}

bool StackAllocator::InBlock(const void* p) const
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    return m_Block != nullptr && bytes >= m_Block && bytes < m_Block + m_BlockSize;
}

void* StackAllocator::Allocate(size_t size, int align)
{
    const size_t alignment = static_cast<size_t>(align);
    // The header grows to a multiple of the alignment so that p stays aligned. For 24 bytes at
    // alignment 32 in an empty block at 0x1000, header is 32, p is 0x1020, the size word at 0x1018
    // is 48 and the new top is 0x1038.
    const size_t header = AlignUp(kHeaderSize, alignment);
    const uintptr_t start = AlignUp(reinterpret_cast<uintptr_t>(Top()), alignment);
    const size_t offset = start - reinterpret_cast<uintptr_t>(m_Block);
    // size is compared with the block size before header is added, so a huge size cannot wrap
    // round and appear to fit.
    if (m_Block != nullptr && offset < m_BlockSize && size < m_BlockSize &&
        m_BlockSize - offset >= AlignUp(size + header, alignment))
    {
        auto* p = reinterpret_cast<unsigned char*>(start) + header;
        AsanUnpoison(reinterpret_cast<void*>(start), header + size);
        SetSizeWord(p, static_cast<uint64_t>(size) << 1);
        std::memcpy(p - 16, &m_LastAlloc, sizeof(m_LastAlloc));
        m_LastAlloc = p;
        RegisterAllocationData(size, kHeaderSize);
        return p;
    }

    BaseAllocator* overflow = OverflowAllocator();
    void* p = overflow->Allocate(size, OverflowAlign(align));
    if (p == nullptr)
        return nullptr;
    // Counted with GetPtrSize, the same measure that TryDeallocate subtracts, so the total returns
    // to 0 when the overflow blocks are gone.
    m_OverflowSize += overflow->GetPtrSize(p);
    if (m_OverflowSize > m_PeakOverflowSize)
        m_PeakOverflowSize = m_OverflowSize;
    return p;
}

bool StackAllocator::TryDeallocate(void* p)
{
    if (p == nullptr)
        return true;
    // With A, B and C allocated in that order, freeing B only marks it. Freeing C then pops C,
    // skips the marked B and leaves A as the last allocation.
    if (p == m_LastAlloc)
    {
        // Must be read before m_LastAlloc moves: the poisoning below runs from the new top to this
        // old end and so covers the popped headers and padding too.
        unsigned char* end = static_cast<unsigned char*>(p) + SizeOf(p);
        RegisterDeallocationData(SizeOf(p), kHeaderSize);
        m_LastAlloc = Previous(p);
        while (m_LastAlloc != nullptr && IsFreed(m_LastAlloc))
            m_LastAlloc = Previous(m_LastAlloc);
        unsigned char* top = Top();
        AsanPoison(top, static_cast<size_t>(end - top));
        return true;
    }
    if (InBlock(p))
    {
        const size_t size = SizeOf(p);
        RegisterDeallocationData(size, kHeaderSize);
        SetSizeWord(p, SizeWord(p) | 1);
        // Only the caller's bytes are poisoned. The header stays readable, since a later pop walks
        // through it.
        AsanPoison(p, size);
        return true;
    }
    BaseAllocator* overflow = OverflowAllocator();
    m_OverflowSize -= overflow->GetPtrSize(p);
    overflow->Deallocate(p);
    return true;
}

void StackAllocator::Deallocate(void* p)
{
    TryDeallocate(p);
}

// An allocation in the block is resized in place if it is the last one or does not grow, and its
// address suits the alignment; otherwise it moves. An overflow block stays with the overflow
// allocator even if the stack has room again.
void* StackAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    const size_t alignment = static_cast<size_t>(align);
    if (InBlock(p))
    {
        const size_t oldSize = SizeOf(p);
        const uintptr_t topAligned = AlignUp(reinterpret_cast<uintptr_t>(Top()), alignment);
        // Signed, because aligning the top can carry it past the end of the block; the negative
        // result then counts as no free space.
        const intptr_t freeBytes =
            static_cast<intptr_t>(m_BlockSize) - static_cast<intptr_t>(topAligned - reinterpret_cast<uintptr_t>(m_Block));
        const size_t freeSpace = freeBytes > 0 ? static_cast<size_t>(freeBytes) : 0;
        if ((p == m_LastAlloc || oldSize >= size) && reinterpret_cast<uintptr_t>(p) % alignment == 0 &&
            size < oldSize + freeSpace)
        {
            if (size > oldSize)
                AsanUnpoison(p, size);
            else
                AsanPoison(static_cast<unsigned char*>(p) + size, oldSize - size);
            SetSizeWord(p, (static_cast<uint64_t>(size) << 1) | (SizeWord(p) & 1));
            m_TotalRequestedBytes = m_TotalRequestedBytes - oldSize + size;
            if (m_TotalRequestedBytes > m_PeakRequestedBytes)
                m_PeakRequestedBytes = m_TotalRequestedBytes;
            return p;
        }
        void* moved = Allocate(size, align);
        if (moved == nullptr)
            return nullptr;
        std::memcpy(moved, p, oldSize < size ? oldSize : size);
        // Freed only after the copy. If moved lies above p in the block, p is merely marked and
        // its space returns once moved is popped.
        Deallocate(p);
        return moved;
    }
    BaseAllocator* overflow = OverflowAllocator();
    // Read before the call, since Reallocate may release the old block. On failure the old block
    // and the counters stay as they were.
    const size_t oldSize = overflow->GetPtrSize(p);
    void* moved = overflow->Reallocate(p, size, OverflowAlign(align));
    if (moved == nullptr)
        return nullptr;
    m_OverflowSize = m_OverflowSize - oldSize + overflow->GetPtrSize(moved);
    if (m_OverflowSize > m_PeakOverflowSize)
        m_PeakOverflowSize = m_OverflowSize;
    return moved;
}

bool StackAllocator::Contains(const void* p) const
{
    if (p == m_LastAlloc && p != nullptr)
        return true;
    // With no last allocation nothing in the block is live, so an address inside it is not
    // claimed.
    if (m_LastAlloc == nullptr)
        return OverflowAllocator()->Contains(p);
    if (InBlock(p))
        return true;
    return OverflowAllocator()->Contains(p);
}

bool StackAllocator::IsOverflowAllocation(const void* p) const
{
    return OverflowAllocator()->Contains(p);
}

size_t StackAllocator::GetPtrSize(const void* p) const
{
    // Overflow blocks carry the overflow allocator's header, not ours.
    if (!InBlock(p))
        return OverflowAllocator()->GetPtrSize(p);
    return SizeOf(p);
}

void StackAllocator::FrameMaintenance(bool)
{
    ManageSize();
}

void StackAllocator::ManageSize()
{
    // Replacing the block is allowed only with nothing live in it or in overflow, and is needed
    // only if something overflowed since the last growth.
    if (m_LastAlloc != nullptr || m_OverflowSize != 0 || m_PeakOverflowSize == 0)
        return;
    constexpr uint64_t kStep = 1048576;
    const uint64_t wanted = m_PeakOverflowSize + m_BlockSize;
    uint64_t n = 1;
    // Doubles up to 2 MiB, then adds 1 MiB at a time. A 65536-byte block with a peak overflow of
    // 10000 wants 75536 and gets 131072; a wish for 2.5 MiB gets 3 MiB.
    while (n < wanted)
        n = n <= kStep ? n * 2 : n + kStep;
    auto* block = static_cast<unsigned char*>(LowLevelAllocator::Malloc(static_cast<size_t>(n)));
    if (block == nullptr)
        return;  // keep the block we have; the next frame tries again
    AsanUnpoison(m_Block, m_BlockSize);
    LowLevelAllocator::Free(m_Block, m_BlockSize);
    m_Block = block;
    m_BlockSize = static_cast<size_t>(n);
    m_TotalReservedBytes = m_BlockSize;
    AsanPoison(m_Block, m_BlockSize);
    m_OverflowSize = 0;
    // Clearing the peak stops the next frame from growing the block again without a new overflow.
    m_PeakOverflowSize = 0;
}

bool StackAllocator::SetBlockSize(size_t size)
{
    if (m_LastAlloc != nullptr)
        return false;
    AsanUnpoison(m_Block, m_BlockSize);
    auto* block = static_cast<unsigned char*>(LowLevelAllocator::Realloc(m_Block, size, m_BlockSize));
    if (block == nullptr)
    {
        // A failed resize keeps the old block, so the poisoning lifted for Realloc is put back.
        AsanPoison(m_Block, m_BlockSize);
        return false;
    }
    m_Block = block;
    m_BlockSize = size;
    m_TotalReservedBytes = size;
    AsanPoison(m_Block, m_BlockSize);
    return true;
}
