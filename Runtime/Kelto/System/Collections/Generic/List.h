// List`1: a growable array. Its fields, in order, are the DefaultCapacity
// constant, the element array, the count and the version, so the element
// array is the second field, as the serializer expects.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"
#include "Runtime/Kelto/System/CorlibClasses.h"

namespace System::Collections::Generic
{
template <class T>
class List;

// The list's implementation, whose record is List<T>'s (see List below).
template <class T>
class ListBase : public Object
{
    // Its construction stores nothing: the element array is made by the
    // script constructor or at the first growth, through the barrier.
    KELTO_GENERIC_CLASS(ListBase, Object, "System.Collections.Generic", "List`1")
    {
        c.template GenericArgument<T>();
        c.ConstructedEmpty();
    }

public:
    using KeltoMade = List<T>;
    KELTO_LITERAL(int32_t, DefaultCapacity, 4);
    KELTO_MEMBER(Kelto::Array<T>*, _items, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _size, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _version, .Flags(Kelto::kFieldPrivate));

    void Ctor() {}
    void Ctor(int32_t capacity);

    KELTO_METHOD_DECL(int32_t, get_Count, ()) const { return _size; }
    int32_t get_Capacity() const { return _items ? _items->m_Length : 0; }
    // The element array (null until the list has had room).
    Kelto::Array<T>* ItemArray() const { return _items; }
    KELTO_METHOD_DECL(T, get_Item, (int32_t index))
    {
        CheckIndex(index);
        return Items()[index];
    }
    KELTO_METHOD_DECL(void, set_Item, (int32_t index, T value))
    {
        CheckIndex(index);
        Items()[index] = value;
        ++_version;
    }
    // Defined below the class: the list of System::Object, which the lists
    // of every script class share, has them compiled once in the runtime's
    // library.
    KELTO_METHOD_DECL(void, Add, (T value));
    void Insert(int32_t index, T value);
    KELTO_METHOD_DECL(int32_t, IndexOf, (T value));
    KELTO_METHOD_DECL(bool, Contains, (T value)) { return IndexOf(value) >= 0; }
    bool Remove(T value);
    KELTO_METHOD_DECL(void, RemoveAt, (int32_t index));
    KELTO_METHOD_DECL(void, Clear, ());
    // A range-for raises InvalidOperationException on the step after a change.
    Kelto::VersionedCursor<ListBase> begin() { return Kelto::VersionedCursor<ListBase>(this); }
    Kelto::EnumerationEnd end() { return {}; }
    int32_t EnumerationSkip(int32_t index) const { return index; }
    int32_t EnumerationEnd() const { return _size; }
    // A reference element is handed out as its Ref, so a store through it
    // passes the barrier.
    using Stored = typename Kelto::Array<T>::Stored;
    Stored& EnumerationAt(int32_t index) { return Items()[index]; }

private:
    // The elements, where the list holds some (or has just grown), so the
    // array exists and needs no null check.
    Stored* Items() const { return _items.Get()->Elements(); }
    void CheckIndex(int32_t index) const
    {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size))
            Kelto::Raise<ArgumentOutOfRangeException>("Index was out of range. Must be non-negative and less than the size of the collection.");
    }
};

template <class T>
void ListBase<T>::Ctor(int32_t capacity)
{
    if (capacity < 0)
        Kelto::Raise<ArgumentOutOfRangeException>("Non-negative number required.");
    if (capacity > 0)
        _items = Kelto::NewElements<T>(this, 0, capacity);
}
template <class T>
void ListBase<T>::Add(T value)
{
    // Stored only when it grows: every store of the array is the barrier's.
    if (_items == nullptr || _size == _items->m_Length)
        _items = Kelto::GrowArray(_items, _size, _size + 1, this, 0);
    Items()[_size++] = value;
    ++_version;
}
template <class T>
void ListBase<T>::Insert(int32_t index, T value)
{
    if (index < 0 || index > _size)
        Kelto::Raise<ArgumentOutOfRangeException>("Index must be within the bounds of the List.");
    if (_items == nullptr || _size == _items->m_Length)
        _items = Kelto::GrowArray(_items, _size, _size + 1, this, 0);
    Stored* e = Items();
    Kelto::CopyElements<T>(e + index + 1, e + index, _size - index);
    e[index] = value;
    ++_size;
    ++_version;
}
template <class T>
int32_t ListBase<T>::IndexOf(T value)
{
    for (int32_t i = 0; i < _size; ++i)
        if (Kelto::ValueEquals<T>(Items()[i], value))
            return i;
    return -1;
}
template <class T>
bool ListBase<T>::Remove(T value)
{
    int32_t i = IndexOf(value);
    if (i < 0)
        return false;
    RemoveAt(i);
    return true;
}
template <class T>
void ListBase<T>::RemoveAt(int32_t index)
{
    CheckIndex(index);
    Stored* e = Items();
    Kelto::CopyElements<T>(e + index, e + index + 1, _size - index - 1);
    e[--_size] = T{};
    ++_version;
}
template <class T>
void ListBase<T>::Clear()
{
    for (int32_t i = 0; i < _size; ++i)
        Items()[i] = T{};
    _size = 0;
    ++_version;
}

// Compiled once, in the runtime's library (Corlib.cpp).
extern template class ListBase<Object*>;

// List`1 over T.
template <class T>
class List : public ListBase<T>
{
    KELTO_GENERIC_INSTANCE(ListBase<T>)
};

// A list of a script class is the list of System::Object seen through its
// class: it shares that one's record and code, and converts at its members.
template <Kelto::SharedElement T>
class List<T> : public Kelto::SharedElements<List<T>, ListBase<Object*>, T>
{
    using Shared = ListBase<Object*>;
    KELTO_SHARED_INSTANCE(List, Shared, 0, T)

    T get_Item(int32_t index) { return static_cast<T>(Shared::get_Item(index)); }
    void set_Item(int32_t index, T value) { Shared::set_Item(index, value); }
    void Add(T value) { Shared::Add(value); }
    void Insert(int32_t index, T value) { Shared::Insert(index, value); }
    int32_t IndexOf(T value) { return Shared::IndexOf(value); }
    bool Contains(T value) { return Shared::Contains(value); }
    bool Remove(T value) { return Shared::Remove(value); }
    // The element array, of the class's arrays.
    Kelto::Array<T>* ItemArray() const { return static_cast<Kelto::Array<T>*>(this->_items.Get()); }
};
}  // namespace System::Collections::Generic

// The list of System::Object is registered once, in the runtime's library.
template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::ListBase<System::Object*>> = true;
