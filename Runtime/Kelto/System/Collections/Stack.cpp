/*
 * Keeps a stack in one script array, where _size is both the number of live slots and the index of
 * the next free one.
 */
#include "Runtime/Kelto/System/Collections/Stack.h"

namespace System::Collections
{
void Stack::Push(Object* obj)
{
    // No array exists until the first push, so its absence counts as capacity zero and leads to 10
    // slots, then 20.
    int32_t capacity = _array ? _array->get_Length() : 0;
    if (_size == capacity)
    {
        int32_t grown = capacity == 0 ? 10 : capacity * 2;
        if (grown < capacity)  // past the largest array
            Kelto::Raise<System::OutOfMemoryException>("The stack cannot grow further.");
        auto* larger = Kelto::Array<Object*>::New(grown);
        if (_size > 0)
            Kelto::CopyElements<Object*>(larger->Elements(), _array->Elements(), _size);
        _array = larger;
    }
    (*_array)[_size++] = obj;
    ++_version;
}

Object* Stack::Pop()
{
    if (_size == 0)
        Kelto::Raise<System::InvalidOperationException>("Stack empty.");
    // The vacated slot is set to null, so the array no longer keeps the popped object reachable.
    Object* top = (*_array)[--_size];
    (*_array)[_size] = nullptr;
    ++_version;
    return top;
}

Object* Stack::Peek()
{
    if (_size == 0)
        Kelto::Raise<System::InvalidOperationException>("Stack empty.");
    return (*_array)[_size - 1];
}

void Stack::Clear()
{
    for (int32_t i = 0; i < _size; ++i)
        (*_array)[i] = nullptr;
    _size = 0;
    ++_version;
}
}  // namespace System::Collections

KELTO_DEFINE(System::Collections::Stack)
