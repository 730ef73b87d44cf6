/*
 * Bumps an offset through the newest block and opens another when a request does not fit. Older
 * blocks are not searched again, so their unused tails stay idle until a purge.
 */
#include "Runtime/Allocator/LinearAllocator.h"

#include "Runtime/Allocator/MemoryManager.h"

LinearAllocatorBase::Block& LinearAllocatorBase::AddBlock(size_t size)
{
    const size_t bytes = size > m_BlockSize ? size : m_BlockSize;
    Block block{static_cast<uint8_t*>(malloc_internal(bytes, 16, m_Label, 0, "", 0)), 0, bytes, m_Label};
    m_Blocks.push_back(block);
    return m_Blocks[m_Blocks.size() - 1];
}

void LinearAllocatorBase::FreeBlocksFrom(size_t first)
{
    for (size_t i = first; i < m_Blocks.size(); ++i)
        free_alloc_internal(m_Blocks[i].memory, m_Blocks[i].label);
    // Clamped so that a first past the end cannot grow the list with unset blocks.
    m_Blocks.resize_uninitialized(first < m_Blocks.size() ? first : m_Blocks.size());
}

void* ForwardLinearAllocator::allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (m_Blocks.empty())
        AddBlock(size + alignment);
    Block* block = &m_Blocks[m_Blocks.size() - 1];
    // Aligned on the address, so that any alignment holds whatever the
    // block's own.
    const uintptr_t base = reinterpret_cast<uintptr_t>(block->memory);
    // Rounds the absolute address up, then turns it back into an offset: base 0x1010, used 1 and
    // alignment 16 give 0x1020, so at is 0x10.
    size_t at = ((base + block->used + alignment - 1) & ~(uintptr_t(alignment) - 1)) - base;
    if (block->memory == nullptr || at + size > block->size)
    {
        // The added alignment bytes cover the worst padding wherever the block starts.
        block = &AddBlock(size + alignment);
        const uintptr_t fresh = reinterpret_cast<uintptr_t>(block->memory);
        at = ((fresh + alignment - 1) & ~(uintptr_t(alignment) - 1)) - fresh;
    }
    if (block->memory == nullptr)
        return nullptr;
    block->used = at + size;
    return block->memory + at;
}

void ForwardLinearAllocator::purge(bool releaseAll)
{
    if (releaseAll || m_Blocks.empty())
    {
        FreeBlocksFrom(0);
        return;
    }
    FreeBlocksFrom(1);
    m_Blocks[0].used = 0;
}
