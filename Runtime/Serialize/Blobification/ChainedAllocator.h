// The blob allocators of the animation code, as far as blob transfers use
// them: storage for blob structures and their arrays.
#pragma once

#include <cstddef>

#include "Runtime/Allocator/AllocatorLabels.h"

namespace cobrel
{
namespace memory
{
class Allocator
{
public:
    virtual ~Allocator() = default;
    // Storage aligned to alignment, or null.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
};

// Bump allocation from a chain of blocks; freeing one allocation does
// nothing, Reset frees every block.
class ChainedAllocator : public Allocator
{
public:
    explicit ChainedAllocator(size_t blockSize = 4096, MemLabelId label = kMemAnimation)
        : m_BlockSize(blockSize), m_Label(label)
    {
    }
    ~ChainedAllocator() override { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    // Makes a new block of at least size usable bytes current, so that a
    // blob read next lands in one block; 0 does nothing. Null on failure.
    void* Reserve(size_t size);
    void Reset();

private:
    struct Block
    {
        Block* previous;
        size_t size;  // usable bytes after the header
        size_t used;
    };
    Block* NewBlock(size_t usable);

    Block* m_Current = nullptr;
    size_t m_BlockSize;
    MemLabelId m_Label;
};
}  // namespace memory
}  // namespace cobrel
