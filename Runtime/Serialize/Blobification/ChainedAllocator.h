// The blob allocators of the animation code, as far as blob transfers use
// them: storage for blob structures and their arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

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

    // count default-constructed elements, or null: for a count of 0 (no
    // allocation is asked for), a byte size that overflows, or no storage.
    template <class T>
    T* ConstructArray(size_t count, size_t alignment)
    {
        if (count == 0 || count > SIZE_MAX / sizeof(T))
            return nullptr;
        void* storage = Allocate(count * sizeof(T), alignment);
        if (storage == nullptr)
            return nullptr;
        T* elements = static_cast<T*>(storage);
        for (size_t i = 0; i < count; ++i)
            new (elements + i) T();
        return elements;
    }
    // One default-constructed object, or null.
    template <class T>
    T* Construct(size_t alignment)
    {
        void* storage = Allocate(sizeof(T), alignment);
        return storage != nullptr ? new (storage) T() : nullptr;
    }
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
    // Whether [begin, begin + size) lies in the handed-out part of one block:
    // what a blob read from stored data may point to.
    bool Holds(const void* begin, size_t size) const;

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
