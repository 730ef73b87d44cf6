// Queue`1: a ring buffer in a script array.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"

namespace System::Collections::Generic
{
template <class T>
class Queue : public Object
{
    KELTO_GENERIC_CLASS(Queue, Object, "System.Collections.Generic", "Queue`1") { c.template GenericArgument<T>(); }

public:
    KELTO_MEMBER(Kelto::Array<T>*, _array, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _head, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _tail, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _size, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _version, .Flags(Kelto::kFieldPrivate));

    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, get_Count, ()) const { return _size; }
    KELTO_METHOD_DECL(void, Enqueue, (T value))
    {
        if (_array == nullptr || _size == _array->m_Length)
        {
            Kelto::Array<T>* bigger = Kelto::Array<T>::New(_size == 0 ? 4 : _size * 2);
            for (int32_t i = 0; i < _size; ++i)
                bigger->Elements()[i] = _array->Elements()[(_head + i) % _array->m_Length];
            _array = bigger;
            _head = 0;
            _tail = _size;
        }
        _array->Elements()[_tail] = value;
        _tail = (_tail + 1) % _array->m_Length;
        ++_size;
        ++_version;
    }
    KELTO_METHOD_DECL(T, Dequeue, ())
    {
        T value = Peek();
        _array->Elements()[_head] = T{};
        _head = (_head + 1) % _array->m_Length;
        --_size;
        ++_version;
        return value;
    }
    KELTO_METHOD_DECL(T, Peek, ())
    {
        if (_size == 0)
            Kelto::Raise<InvalidOperationException>("Queue empty.");
        return _array->Elements()[_head];
    }
    KELTO_METHOD_DECL(void, Clear, ())
    {
        _array = nullptr;
        _head = _tail = _size = 0;
        ++_version;
    }
    // A range-for from the head, raising InvalidOperationException on the step after a change.
    Kelto::VersionedCursor<Queue> begin() { return Kelto::VersionedCursor<Queue>(this); }
    Kelto::EnumerationEnd end() { return {}; }
    int32_t EnumerationSkip(int32_t index) const { return index; }
    int32_t EnumerationEnd() const { return _size; }
    typename Kelto::Array<T>::Stored& EnumerationAt(int32_t index) { return _array->Elements()[(_head + index) % _array->m_Length]; }
};
}  // namespace System::Collections::Generic
