// What a blob read from stored data must satisfy before anything follows its
// pointers: every record and array it reaches lies inside the blocks of the
// allocator it was read into, and every pointer is a forward offset that
// its low word holds.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/Blobification/ChainedAllocator.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"

namespace cobrel
{
template <class T>
bool HighWordClear(const OffsetPtr<T>& pointer)
{
    return (uint64_t(pointer.GetOffset()) >> 32) == 0;
}

// A record that must be there.
template <class T>
bool RecordInside(const OffsetPtr<T>& pointer, const memory::ChainedAllocator& blob)
{
    return !pointer.IsNull() && HighWordClear(pointer) && blob.Holds(pointer.Get(), sizeof(T));
}

// An array: no storage and no count, or storage that holds count elements.
template <class T>
bool ArrayInside(const OffsetPtr<T>& pointer, uint32_t count, const memory::ChainedAllocator& blob)
{
    if (pointer.IsNull())
        return count == 0;
    return HighWordClear(pointer) && blob.Holds(pointer.Get(), size_t(count) * sizeof(T));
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
