// The allocator every create and destroy function of the animation runtime
// takes, over the engine's labelled heap.
#pragma once

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

namespace cobrel
{
namespace memory
{
// Blocks from the engine heap under the owner's label.
class CobrelAllocator : public Allocator
{
public:
    explicit CobrelAllocator(MemLabelId label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    MemLabelId GetLabel() const { return m_Label; }

private:
    MemLabelId m_Label;
};

// Destroy functions free the parts a failed create left null, so they skip
// those: the allocators are called with real blocks only.
inline void DeallocateBlock(void* block, Allocator& alloc)
{
    if (block != nullptr)
        alloc.Deallocate(block);
}
}  // namespace memory
}  // namespace cobrel
