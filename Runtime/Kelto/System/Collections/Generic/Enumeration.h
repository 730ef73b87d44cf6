// Range-for over the script collections with the script semantics: every step
// of an enumeration compares the collection's version with the one it began
// with, so a change made while enumerating raises InvalidOperationException
// on the next step instead of reading moved or stale elements.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/Runtime/Kelto.h"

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

// A key and its value in an enumeration of a dictionary or sorted list, as
// they are stored (a reference as its Ref, so a store passes the barrier).
template <class K, class V>
struct KeyValue
{
    const Slot<K>& Key;
    Slot<V>& Value;
};
}  // namespace Kelto
