// LinkedList`1: a sequence with insertion and removal at both ends, kept in a
// ring buffer in a script array (its nodes are not handed out: what script
// code asks of it is its ends, its count and a walk from the first value).
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"

namespace System::Collections::Generic
{
template <class T>
class LinkedList;

// The list's implementation, whose record is LinkedList<T>'s.
template <class T>
class LinkedListBase : public Object
{
    KELTO_GENERIC_CLASS(LinkedListBase, Object, "System.Collections.Generic", "LinkedList`1") { c.template GenericArgument<T>(); }

public:
    using KeltoMade = LinkedList<T>;
    KELTO_MEMBER(Kelto::Array<T>*, _array, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _head, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _size, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _version, .Flags(Kelto::kFieldPrivate));

    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, get_Count, ()) const { return _size; }
    KELTO_METHOD_DECL(void, AddFirst, (T value))
    {
        Grow();
        _head = (_head + _array->m_Length - 1) % _array->m_Length;
        _array->Elements()[_head] = value;
        ++_size;
        ++_version;
    }
    KELTO_METHOD_DECL(void, AddLast, (T value))
    {
        Grow();
        _array->Elements()[(_head + _size) % _array->m_Length] = value;
        ++_size;
        ++_version;
    }
    // InvalidOperationException when the list is empty.
    KELTO_METHOD_DECL(T, FirstValue, ()) { return At(0); }
    KELTO_METHOD_DECL(T, LastValue, ()) { return At(_size - 1); }
    KELTO_METHOD_DECL(void, RemoveFirst, ())
    {
        At(0);
        Cell(0) = T{};
        _head = (_head + 1) % _array->m_Length;
        --_size;
        ++_version;
    }
    KELTO_METHOD_DECL(void, RemoveLast, ())
    {
        At(0);
        Cell(_size - 1) = T{};
        --_size;
        ++_version;
    }
    // Removes the first value equal to value; false when there is none.
    KELTO_METHOD_DECL(bool, Remove, (T value))
    {
        const int32_t at = IndexOf(value);
        if (at < 0)
            return false;
        for (int32_t i = at; i + 1 < _size; ++i)
            Cell(i) = Cell(i + 1);
        Cell(_size - 1) = T{};
        --_size;
        ++_version;
        return true;
    }
    KELTO_METHOD_DECL(bool, Contains, (T value)) { return IndexOf(value) >= 0; }
    KELTO_METHOD_DECL(void, Clear, ())
    {
        _array = nullptr;
        _head = _size = 0;
        ++_version;
    }
    // A range-for from the first value, raising InvalidOperationException on the step after a change.
    Kelto::VersionedCursor<LinkedListBase> begin() { return Kelto::VersionedCursor<LinkedListBase>(this); }
    Kelto::EnumerationEnd end() { return {}; }
    int32_t EnumerationSkip(int32_t index) const { return index; }
    int32_t EnumerationEnd() const { return _size; }
    typename Kelto::Array<T>::Stored& EnumerationAt(int32_t index) { return Cell(index); }

private:
    typename Kelto::Array<T>::Stored& Cell(int32_t index) { return _array->Elements()[(_head + index) % _array->m_Length]; }
    T At(int32_t index)
    {
        if (_size == 0)
            Kelto::Raise<InvalidOperationException>("The LinkedList is empty.");
        return Cell(index);
    }
    int32_t IndexOf(const T& value)
    {
        for (int32_t i = 0; i < _size; ++i)
            if (Kelto::ValueEquals<T>(Cell(i), value))
                return i;
        return -1;
    }
    void Grow()
    {
        if (_array != nullptr && _size < _array->m_Length)
            return;
        Kelto::Array<T>* bigger = Kelto::NewElements<T>(this, 0, _size == 0 ? 4 : _size * 2);
        for (int32_t i = 0; i < _size; ++i)
            bigger->Elements()[i] = Cell(i);
        _array = bigger;
        _head = 0;
    }
};

// LinkedList`1 over T.
template <class T>
class LinkedList : public LinkedListBase<T>
{
    KELTO_GENERIC_INSTANCE(LinkedListBase<T>)
};

// A linked list of a script class shares the list of System::Object (see List).
template <Kelto::SharedElement T>
class LinkedList<T> : public Kelto::SharedElements<LinkedList<T>, LinkedListBase<Object*>, T>
{
    using Shared = LinkedListBase<Object*>;
    KELTO_SHARED_INSTANCE(LinkedList, Shared, 0, T)

    void AddFirst(T value) { Shared::AddFirst(value); }
    void AddLast(T value) { Shared::AddLast(value); }
    T FirstValue() { return static_cast<T>(Shared::FirstValue()); }
    T LastValue() { return static_cast<T>(Shared::LastValue()); }
    bool Remove(T value) { return Shared::Remove(value); }
    bool Contains(T value) { return Shared::Contains(value); }
};
}  // namespace System::Collections::Generic

template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::LinkedListBase<System::Object*>> = true;
