// Queue`1: a ring buffer in a script array.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"

namespace System::Collections::Generic
{
// Hands values out in the order they came in: Enqueue writes at _tail, Dequeue and Peek read at
// _head, and both indices wrap round at the array's length. _head equals _tail when the queue is
// empty and also when the array is full, so _size is what tells the two apart. Enqueue, Dequeue
// and Clear each raise _version, by which a running range-for notices the change.
template <class T>
class Queue;

// The queue's implementation, whose record is Queue<T>'s.
template <class T>
class QueueBase : public Object
{
    KELTO_GENERIC_CLASS(QueueBase, Object, "System.Collections.Generic", "Queue`1") { c.template GenericArgument<T>(); }

public:
    using KeltoMade = Queue<T>;
    KELTO_MEMBER(Kelto::Array<T>*, _array, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _head, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _tail, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _size, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _version, .Flags(Kelto::kFieldPrivate));

    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, get_Count, ()) const { return _size; }
    KELTO_METHOD_DECL(void, Enqueue, (T value))
    {
        // The null test comes first because a new or cleared queue has no array whose length could
        // be read.
        if (_array == nullptr || _size == _array->m_Length)
        {
            Kelto::Array<T>* bigger = Kelto::NewElements<T>(this, 0, _size == 0 ? 4 : _size * 2);
            // Unrolls the ring so the oldest value lands in slot 0. With length 4, _head 3 and
            // four values, slots 3, 0, 1, 2 become slots 0 to 3 of an array of 8, and _tail
            // becomes 4.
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
        // Peek has already raised if the queue was empty, so the slot is valid. Resetting it keeps
        // the array from holding on to a reference that has been handed out.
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
        // Drops the storage too, so the next Enqueue starts again with 4 slots.
        _array = nullptr;
        _head = _tail = _size = 0;
        ++_version;
    }
    // A range-for from the head, raising InvalidOperationException on the step after a change.
    Kelto::VersionedCursor<QueueBase> begin() { return Kelto::VersionedCursor<QueueBase>(this); }
    Kelto::EnumerationEnd end() { return {}; }
    int32_t EnumerationSkip(int32_t index) const { return index; }
    int32_t EnumerationEnd() const { return _size; }
    typename Kelto::Array<T>::Stored& EnumerationAt(int32_t index) { return _array->Elements()[(_head + index) % _array->m_Length]; }
};

// Queue`1 over T.
template <class T>
class Queue : public QueueBase<T>
{
    KELTO_GENERIC_INSTANCE(QueueBase<T>)
};

// A queue of a script class shares the queue of System::Object (see List).
template <Kelto::SharedElement T>
class Queue<T> : public Kelto::SharedElements<Queue<T>, QueueBase<Object*>, T>
{
    using Shared = QueueBase<Object*>;
    KELTO_SHARED_INSTANCE(Queue, Shared, 0, T)

    void Enqueue(T value) { Shared::Enqueue(value); }
    T Dequeue() { return static_cast<T>(Shared::Dequeue()); }
    T Peek() { return static_cast<T>(Shared::Peek()); }
};
}  // namespace System::Collections::Generic

template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::QueueBase<System::Object*>> = true;
