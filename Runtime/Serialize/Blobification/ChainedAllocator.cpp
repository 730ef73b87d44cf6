/*
 * Hands out aligned storage by moving a mark through the newest block of a linked chain. When a
 * request does not fit there, a new block becomes current and the rest of the old one stays
 * unused. Reset walks the chain to free it, which ends the life of all storage handed out.
 */
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

#include <cstdint>

#include "Runtime/Allocator/MemoryManager.h"

namespace cobrel
{
namespace memory
{
namespace
{
constexpr size_t kHeaderSize = 32;  // keeps the usable bytes 16-aligned

uint8_t* Usable(void* block)
{
    return static_cast<uint8_t*>(block) + kHeaderSize;
}
}  // namespace

ChainedAllocator::Block* ChainedAllocator::NewBlock(size_t usable)
{
    void* memory = malloc_internal(kHeaderSize + usable, 16, m_Label, 0, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    static_assert(sizeof(Block) <= kHeaderSize);
    Block* block = static_cast<Block*>(memory);
    block->previous = m_Current;
    block->size = usable;
    block->used = 0;
    // Linked in only after the allocation succeeded, so a failure leaves the chain as it was.
    m_Current = block;
    return block;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    if (m_Current != nullptr)
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(Usable(m_Current));
        const uintptr_t start = (base + m_Current->used + alignment - 1) & ~uintptr_t(alignment - 1);
        // Padding alone can pass the block's end, so that is tested first; otherwise the
        // subtraction would wrap to a huge remainder.
        if (start - base <= m_Current->size && size <= m_Current->size - (start - base))
        {
            m_Current->used = start - base + size;
            return reinterpret_cast<void*>(start);
        }
    }
    // The extra alignment bytes cover the worst padding, so the retry fits the new block: 5000
    // bytes aligned to 16 ask for 5016.
    const size_t need = size + alignment;
    if (need < size || NewBlock(need > m_BlockSize ? need : m_BlockSize) == nullptr)
        return nullptr;
    return Allocate(size, alignment);
}

void* ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return nullptr;
    // Nothing is marked used, so the next Allocate starts in this block.
    Block* block = NewBlock(m_Current == nullptr || size > m_BlockSize ? size : m_BlockSize);
    return block != nullptr ? Usable(block) : nullptr;
}

bool ChainedAllocator::Holds(const void* begin, size_t size) const
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(begin);
    for (const Block* block = m_Current; block != nullptr; block = block->previous)
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(Usable(const_cast<Block*>(block)));
        if (first >= base && first - base <= block->used && size <= block->used - (first - base))
            return true;
    }
    return false;
}

void ChainedAllocator::Reset()
{
    while (m_Current != nullptr)
    {
        // The link lives inside the block, so it is read before the block is freed.
        Block* previous = m_Current->previous;
        free_alloc_internal(m_Current, m_Label);
        m_Current = previous;
    }
}
}  // namespace memory
}  // namespace cobrel
