// Range-for over the script collections with the script semantics: every step
// of an enumeration compares the collection's version with the one it began
// with, so a change made while enumerating raises InvalidOperationException
// on the next step instead of reading moved or stale elements.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace Kelto
{
[[noreturn]] void ThrowCollectionModified();

struct EnumerationEnd
{
};

// `Owner` gives `_version`, `EnumerationSkip(i)` (the first live position at
// or after i), `EnumerationEnd()` (one past the last position) and
// `EnumerationAt(i)` (the element there).
template <class Owner>
class VersionedCursor
{
public:
    explicit VersionedCursor(Owner* owner)
        : m_Owner(owner), m_Version(owner->_version), m_Index(owner->EnumerationSkip(0))
    {
    }
    bool operator!=(EnumerationEnd) const
    {
        if (m_Version != m_Owner->_version) [[unlikely]]
            ThrowCollectionModified();
        return m_Index < m_Owner->EnumerationEnd();
    }
    VersionedCursor& operator++()
    {
        m_Index = m_Owner->EnumerationSkip(m_Index + 1);
        return *this;
    }
    decltype(auto) operator*() const { return m_Owner->EnumerationAt(m_Index); }

private:
    Owner* m_Owner;
    int32_t m_Version;
    int32_t m_Index;
};

// An element of type T in an enumeration: as it is stored (a reference as
// its Ref, so a store passes the barrier), or, in an instance over a script
// class whose implementation holds System::Object (SharedElement), as a Ref
// to its class, a copy.
template <class T>
struct ElementView
{
    using Type = Slot<T>&;
    using Const = const Slot<T>&;
};
template <SharedElement T>
struct ElementView<T>
{
    using Type = const Ref<std::remove_pointer_t<T>>;
    using Const = Type;
};
// The element of an instance over T held as the implementation holds it.
template <class T>
typename ElementView<T>::Type ViewElement(Slot<SharedAs<T>>& stored)
{
    if constexpr (SharedElement<T>)
        return static_cast<T>(stored.Get());
    else
        return stored;
}

// A key and its value in an enumeration of a dictionary or sorted list.
template <class K, class V>
struct KeyValue
{
    typename ElementView<K>::Const Key;
    typename ElementView<V>::Type Value;
};

// What an instance over a script class T (Self) adds to the implementation
// over System::Object it derives from (Shared): a range-for over its
// elements as Refs to their class.
template <class Self, class Shared, class T>
class SharedElements : public Shared
{
public:
    VersionedCursor<Self> begin() { return VersionedCursor<Self>(static_cast<Self*>(this)); }
    EnumerationEnd end() { return {}; }
    typename ElementView<T>::Type EnumerationAt(int32_t index) { return static_cast<T>(Shared::EnumerationAt(index).Get()); }
};

// The same for a dictionary or sorted list whose values are of a script
// class V: its typed members by key, and a range-for over its keys and values.
template <class Self, class Shared, class K, class V>
class SharedValues : public Shared
{
public:
    V get_Item(K key) { return static_cast<V>(Shared::get_Item(key)); }
    void set_Item(K key, V value) { Shared::set_Item(key, value); }
    void Add(K key, V value) { Shared::Add(key, value); }
    bool TryGetValue(K key, V& value)
    {
        System::Object* found = nullptr;
        const bool has = Shared::TryGetValue(key, found);
        value = static_cast<V>(found);
        return has;
    }
    VersionedCursor<Self> begin() { return VersionedCursor<Self>(static_cast<Self*>(this)); }
    EnumerationEnd end() { return {}; }
    KeyValue<K, V> EnumerationAt(int32_t index)
    {
        KeyValue<K, System::Object*> entry = Shared::EnumerationAt(index);
        return {entry.Key, ViewElement<V>(entry.Value)};
    }
};
}  // namespace Kelto
