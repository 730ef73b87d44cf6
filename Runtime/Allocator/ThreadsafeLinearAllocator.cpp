/*
 * Bumps a position in the current block with atomic adds, and takes the mutex only to change which
 * block is current. A thread raises the block's live count before it claims bytes, and ResetBlock
 * relies on that order to tell an empty block from one being claimed. When no block can be had,
 * the current index becomes -1 and requests go to the overflow label until a free empties a block
 * and makes it current again. The header below each pointer tells Deallocate which of the two ways
 * to go.
 */
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"

#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Align.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>
#include <new>

namespace
{
constexpr uint64_t kUsedMask = 0xFFFFFFFFull;


struct Header
{
    uint64_t size;
    uint32_t info;
    uint32_t marker;
};
static_assert(sizeof(Header) == ThreadsafeLinearAllocator::kHeaderSize);

// Copied bytewise, as p is aligned only as far as the caller asked and the header may lie at an
// odd address.
inline Header ReadHeader(const void* p)
{
    Header h;
    std::memcpy(&h, static_cast<const unsigned char*>(p) - sizeof(Header), sizeof(h));
    return h;
}

inline void WriteHeader(void* p, const Header& h)
{
    std::memcpy(static_cast<unsigned char*>(p) - sizeof(Header), &h, sizeof(h));
}

inline void WriteMarker(void* p, uint32_t marker)
{
    std::memcpy(static_cast<unsigned char*>(p) - sizeof(uint32_t), &marker, sizeof(marker));
}

// Needs size + align + 15 bytes at raw. For size 100 and align 16 that is 131: if raw is 3 past a
// 16-byte boundary, p lands 29 bytes on, and 29 + 100 stays within the 131.
void* PlaceAllocation(unsigned char* raw, size_t size, size_t align, bool overflow, int blockIndex)
{
    auto* p = reinterpret_cast<unsigned char*>(AlignUp(reinterpret_cast<uintptr_t>(raw) + sizeof(Header), align));
    const uint32_t distance = static_cast<uint32_t>(p - raw);
    Header h;
    h.size = size;
    h.info = (overflow ? 1u : 0u) | (static_cast<uint32_t>(blockIndex & 0xFF) << 1) | (distance << 9);
    h.marker = ThreadsafeLinearAllocator::kLiveMarker;
    WriteHeader(p, h);
    return p;
}
}

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(size_t blockSize, int maxBlocks, const char* name)
    : BaseAllocator(name), m_BlockSize(blockSize), m_MaxBlocks(maxBlocks)
{
    // The block index field holds 8 bits.
    if (m_MaxBlocks > 256)
        m_MaxBlocks = 256;
    // A negative count would turn into a huge size in the cast below.
    if (m_MaxBlocks < 0)
        m_MaxBlocks = 0;
    m_Blocks = static_cast<Block*>(LowLevelAllocator::Malloc(sizeof(Block) * static_cast<size_t>(m_MaxBlocks)));
    // With no table the limit is 0, so no block ever becomes current and each request goes to
    // overflow.
    if (m_Blocks == nullptr)
        m_MaxBlocks = 0;
    for (int i = 0; i < m_MaxBlocks; ++i)
        new (&m_Blocks[i]) Block{{nullptr}, {0}, {0}};
    SelectFreeBlock();
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    // Releases the blocks whatever their live counts, so every pointer into them ends here.
    const int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        LowLevelAllocator::Free(m_Blocks[i].memory.load(), m_BlockSize);
    LowLevelAllocator::Free(m_Blocks, sizeof(Block) * static_cast<size_t>(m_MaxBlocks));
}

// Moves the high half on by one and clears the low half: round 3 with 4000 bytes used becomes
// round 4 with 0. A failed exchange reloads used, and the live count is then read again.
bool ThreadsafeLinearAllocator::ResetBlock(Block& block)
{
    uint64_t used = block.used.load();
    while (block.live.load() == 0)
    {
        // A claimer raises the live count before it adds to the used count, so
        // a used count unchanged since the live count read 0 means nobody has
        // claimed space in this round.
        const uint64_t emptied = ((used >> 32) + 1) << 32;
        if (block.used.compare_exchange_weak(used, emptied))
            return true;
    }
    return false;
}

bool ThreadsafeLinearAllocator::SelectFreeBlock()
{
    const int current = m_CurrentBlock.load();
    const int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
    {
        // The current block is passed over because callers get here when it is full; at -1 none
        // is.
        if (i == current || m_Blocks[i].live.load() != 0)
            continue;
        if (!ResetBlock(m_Blocks[i]))
            continue;
        int expected = m_CurrentBlock.load();
        while (!m_CurrentBlock.compare_exchange_weak(expected, i))
        {
        }
        return true;
    }
    if (count >= m_MaxBlocks)
        return false;
    auto* memory = static_cast<unsigned char*>(LowLevelAllocator::Malloc(m_BlockSize));
    if (memory == nullptr)
        return false;
    // The block is filled in before m_NumBlocks rises, because Contains and the size queries read
    // every block below that count without the lock. It becomes current last, as another thread
    // may claim from it at once.
    m_Blocks[count].memory.store(memory);
    m_Blocks[count].used.store(0);
    m_Blocks[count].live.store(0);
    m_NumBlocks.fetch_add(1);
    int expected = m_CurrentBlock.load();
    while (!m_CurrentBlock.compare_exchange_weak(expected, count))
    {
    }
    return true;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, int align)
{
    const size_t alignment = static_cast<size_t>(align);
    // Keeps the sum below from wrapping around.
    if (size > (SIZE_MAX >> 2))
        return nullptr;
    const size_t need = size + alignment + kHeaderSize - 1;
    if (need < m_BlockSize)
    {
        int index = m_CurrentBlock.load();
        while (index != -1)
        {
            Block& block = m_Blocks[index];
            block.live.fetch_add(1);
            const uint64_t used = (block.used.fetch_add(need) + need) & kUsedMask;
            // used is this claim's end, so its start is used - need. In a block of 1000 with 900
            // used, a need of 131 ends at 1031 and fails. The bytes are not given back: the block
            // then refuses every later claim until it is reset.
            if (used <= m_BlockSize)
                return PlaceAllocation(block.memory.load() + (used - need), size, alignment, false, index);
            block.live.fetch_sub(1);
            {
                Mutex::AutoLock lock(m_Mutex);
                int expected = index;
                // Another thread may have changed the block while this one waited for the lock;
                // then the loop just tries the new one. Otherwise, with no block to be had, the
                // index goes to -1 and the request overflows.
                if (m_CurrentBlock.load() == index && !SelectFreeBlock() &&
                    m_CurrentBlock.compare_exchange_strong(expected, -1))
                    break;
            }
            index = m_CurrentBlock.load();
        }
    }
    m_OverflowCount.fetch_add(1);
    auto* raw = static_cast<unsigned char*>(malloc_internal(need, 16, kMemTempOverflow, 0, "", __LINE__));
    if (raw == nullptr)
    {
        m_OverflowCount.fetch_sub(1);
        return nullptr;
    }
    return PlaceAllocation(raw, size, alignment, true, 0);
}

void ThreadsafeLinearAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    const Header h = ReadHeader(p);
    if (h.marker != kLiveMarker)
    {
        ErrorString("ThreadsafeLinearAllocator: freeing a block that is not live");
        return;
    }
    // Must come before the live count drops: after that another thread may reset the block and
    // write over this header.
    WriteMarker(p, kFreedMarker);
    if ((h.info & 1) != 0)
    {
        free_alloc_internal(static_cast<unsigned char*>(p) - (h.info >> 9), kMemTempOverflow);
        m_OverflowCount.fetch_sub(1);
        return;
    }
    const int index = static_cast<int>((h.info >> 1) & 0xFF);
    Block& block = m_Blocks[index];
    // fetch_sub returns the old count, so this catches the last free. While some block is current,
    // the emptied one can wait for SelectFreeBlock; at -1 it has to be made current here, or
    // requests would go on overflowing.
    if (block.live.fetch_sub(1) - 1 == 0 && m_CurrentBlock.load() == -1)
    {
        Mutex::AutoLock lock(m_Mutex);
        if (m_CurrentBlock.load() == -1 && ResetBlock(block))
        {
            int expected = -1;
            m_CurrentBlock.compare_exchange_strong(expected, index);
        }
    }
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* p)
{
    Deallocate(p);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    const size_t oldSize = static_cast<size_t>(ReadHeader(p).size);
    // The header keeps the old size, so a block of 100 shrunk to 60 still reports 100 and can grow
    // back in place.
    if (oldSize >= size && reinterpret_cast<uintptr_t>(p) % static_cast<size_t>(align) == 0)
        return p;
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return moved;
}

bool ThreadsafeLinearAllocator::Contains(const void* p) const
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    const int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
    {
        const unsigned char* begin = m_Blocks[i].memory.load();
        if (bytes >= begin && bytes < begin + m_BlockSize)
            return true;
    }
    if (m_OverflowCount.load() > 0)
        return GetMemoryManager().GetAllocator(kMemTempOverflow)->Contains(p);
    return false;
}

bool ThreadsafeLinearAllocator::IsOverflowAllocation(const void* p)
{
    return (ReadHeader(p).info & 1) != 0;
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* p) const
{
    return static_cast<size_t>(ReadHeader(p).size);
}

// Counts claimed bytes with headers and padding, for blocks with something live in them; overflow
// allocations are left out. The cap is there because failed claims push used past the block's end.
size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    const int count = m_NumBlocks.load();
    for (int i = 0; i < count; ++i)
        if (m_Blocks[i].live.load() > 0)
        {
            const size_t used = static_cast<size_t>(m_Blocks[i].used.load() & kUsedMask);
            total += used < m_BlockSize ? used : m_BlockSize;
        }
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return static_cast<size_t>(m_NumBlocks.load()) * m_BlockSize;
}
