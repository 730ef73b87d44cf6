// Arrays of plain numbers handed out without clearing their elements, for
// callers that write every element before the array is read: a copy of
// megabytes into a fresh array need not clear them first.
#pragma once

#include <cstddef>
#include <type_traits>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
// A pointer-free block of the collected heap of `bytes` bytes, not cleared.
// Throws std::bad_alloc when the heap is exhausted, as every allocation of
// the runtime does.
void* TakeUnclearedBlock(size_t bytes);

// A new array of `length` numbers holding whatever its memory held. A
// negative length raises OverflowException, as Array<T>::New does.
template <class T>
    requires std::is_arithmetic_v<T>
Array<T>* NewUnclearedArray(int32_t length)
{
    if (length <= 0)
        return Array<T>::New(length);
    // The header (the C++ object and its class) is copied from an empty
    // array of the same class: the elements past it are left as they are.
    static const Handle<Array<T>> empty(Array<T>::New(0));
    void* memory = TakeUnclearedBlock(kArrayDataOffset + static_cast<size_t>(length) * sizeof(T));
    auto* array = new (memory) Array<T>(*empty.Get());
    array->m_Length = length;
    return array;
}
}  // namespace Kelto
