// What a blob read from stored data must satisfy before anything follows its
// pointers: every record and array it reaches lies inside the handed-out
// part of a block of the allocator it was read into. The blocks come from
// the heap wherever it has room, so a pointer from one block to the next
// may be any offset: where it lands is what is checked.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/ChainedAllocator.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"

namespace cobrel
{
// Where a pointer leads, in unsigned arithmetic: any offset may be checked.
template <class T>
const void* BlobTarget(const OffsetPtr<T>& pointer)
{
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&pointer) + uint64_t(pointer.GetOffset()));
}

// A record that must be there.
template <class T>
bool RecordInside(const OffsetPtr<T>& pointer, const memory::ChainedAllocator& blob)
{
    return !pointer.IsNull() && blob.Holds(BlobTarget(pointer), sizeof(T));
}

// An array: no storage and no count, or storage that holds count elements.
template <class T>
bool ArrayInside(const OffsetPtr<T>& pointer, uint32_t count, const memory::ChainedAllocator& blob)
{
    if (pointer.IsNull())
        return count == 0;
    return blob.Holds(BlobTarget(pointer), size_t(count) * sizeof(T));
}

// An array of records: the array and every record it points to.
template <class T>
bool RecordArrayInside(const OffsetPtr<OffsetPtr<T>>& pointer, uint32_t count, const memory::ChainedAllocator& blob)
{
    if (!ArrayInside(pointer, count, blob))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!RecordInside(pointer.Get()[i], blob))
            return false;
    return true;
}
}  // namespace cobrel
