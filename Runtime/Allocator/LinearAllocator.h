// A bump allocator over a list of blocks, for short-lived groups of small
// allocations that end together (the arguments of one remote call): nothing
// is freed one by one, purge frees or rewinds the blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"

class LinearAllocatorBase
{
public:
    struct Block
    {
        uint8_t* memory;
        size_t used;
        size_t size;
        MemLabelId label;
    };

    LinearAllocatorBase(size_t blockSize, MemLabelId label) : m_Blocks(label), m_BlockSize(blockSize), m_Label(label) {}
    LinearAllocatorBase(const LinearAllocatorBase&) = delete;
    LinearAllocatorBase& operator=(const LinearAllocatorBase&) = delete;

    size_t GetBlockCount() const { return m_Blocks.size(); }
    const Block& GetBlock(size_t index) const { return m_Blocks[index]; }

protected:
    // A block of max(block size, size) bytes at the end of the list.
    Block& AddBlock(size_t size);
    void FreeBlocksFrom(size_t first);

    dynamic_array<Block> m_Blocks;
    size_t m_BlockSize;
    MemLabelId m_Label;
};

class ForwardLinearAllocator : public LinearAllocatorBase
{
public:
    ForwardLinearAllocator(size_t blockSize, MemLabelId label) : LinearAllocatorBase(blockSize, label) {}
    ~ForwardLinearAllocator() { purge(true); }

    // Alignment is a power of two; null only when the system heap is out.
    void* allocate(size_t size, size_t alignment);
    // Frees every block, or keeps the first one, rewound, for the next use.
    void purge(bool releaseAll = false);
};
