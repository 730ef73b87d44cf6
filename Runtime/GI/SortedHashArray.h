// Sorted sets of records keyed by their leading Hash128, the change lists
// between two of them and the hashes that ignore tiny float differences:
// the change detection every part of realtime GI uses.
//
// A set sorts lazily: insertions and removals only mark it, and every read
// sorts first, dropping later records of a repeated key. The combined hash
// (SpookyHash over the keys in order) is cached until the next change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GI/SpookyHash.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Hash128.h"

namespace gi
{
// Two little-endian 64-bit halves, the first deciding.
inline bool HashLess(const Hash128& a, const Hash128& b)
{
    uint64_t a0, a1, b0, b1;
    SpookyHashSeeds(a, a0, a1);
    SpookyHashSeeds(b, b0, b1);
    return a0 != b0 ? a0 < b0 : a1 < b1;
}
}  // namespace gi

struct LightData
{
    Hash128 hash;
    int32_t instanceID = 0;
};

struct LoadedSystemData
{
    Hash128 hash;
    Hash128 guid;
};
using LoadedProbeSetData = LoadedSystemData;

struct LoadedCubeMapData
{
    Hash128 hash;
    Hash128 guid;
    int32_t reflectionProbeInstanceID = 0;
};

struct CubeMapHash
{
    Hash128 hash;
    int32_t reflectionProbeInstanceID = 0;
};

struct DefaultHashFunctor
{
    template <class T>
    const Hash128& operator()(const T& record) const
    {
        if constexpr (std::is_same_v<T, Hash128>)
            return record;
        else
            return record.hash;
    }
};

template <class T>
class SortedHashArray
{
public:
    explicit SortedHashArray(MemLabelId label = kMemGI) : m_Elements(label) {}

    void push_back(const T& record)
    {
        m_Elements.push_back(record);
        m_NeedsSort = m_HashDirty = true;
    }
    void clear()
    {
        m_Elements.clear();
        m_NeedsSort = m_HashDirty = true;
    }
    void Sort() const;
    // Null when absent.
    const T* Find(const Hash128& key) const;
    bool Remove(const Hash128& key);
    size_t size() const { return Sort(), m_Elements.size(); }
    bool empty() const { return m_Elements.empty(); }
    const T& operator[](size_t i) const { return Sort(), m_Elements[i]; }
    const T* begin() const { return Sort(), m_Elements.begin(); }
    const T* end() const { return Sort(), m_Elements.end(); }
    const Hash128& GetCombinedHash() const;
    template <class U>
    bool operator==(const SortedHashArray<U>& other) const
    {
        return GetCombinedHash() == other.GetCombinedHash();
    }

private:
    mutable dynamic_array<T> m_Elements;
    mutable bool m_NeedsSort = false;
    mutable Hash128 m_CombinedHash;
    mutable bool m_HashDirty = true;
};

template <class T>
void SortedHashArray<T>::Sort() const
{
    if (!m_NeedsSort)
        return;
    DefaultHashFunctor key;
    T* first = m_Elements.data();
    std::sort(first, first + m_Elements.size(), [&](const T& a, const T& b) { return gi::HashLess(key(a), key(b)); });
    size_t kept = 0;
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        if (kept > 0 && key(m_Elements[kept - 1]) == key(m_Elements[i]))
            continue;
        m_Elements[kept++] = m_Elements[i];
    }
    m_Elements.resize_uninitialized(kept);
    m_NeedsSort = false;
}

template <class T>
const T* SortedHashArray<T>::Find(const Hash128& wanted) const
{
    Sort();
    DefaultHashFunctor key;
    const T* at = std::lower_bound(m_Elements.begin(), m_Elements.end(), wanted,
                                   [&](const T& a, const Hash128& b) { return gi::HashLess(key(a), b); });
    return at != m_Elements.end() && key(*at) == wanted ? at : nullptr;
}

template <class T>
bool SortedHashArray<T>::Remove(const Hash128& wanted)
{
    const T* at = Find(wanted);
    if (at == nullptr)
        return false;
    const size_t index = static_cast<size_t>(at - m_Elements.begin());
    m_Elements[index] = m_Elements.back();
    m_Elements.pop_back();
    m_NeedsSort = m_HashDirty = true;
    return true;
}

template <class T>
const Hash128& SortedHashArray<T>::GetCombinedHash() const
{
    Sort();
    if (m_HashDirty)
    {
        uint64_t a = 0, b = 0;
        DefaultHashFunctor key;
        for (const T& record : m_Elements)
            SpookyHash128(key(record).bytes, 16, &a, &b);
        m_CombinedHash = m_Elements.empty() ? Hash128() : HashFromSeeds(a, b);
        m_HashDirty = false;
    }
    return m_CombinedHash;
}

// Added records of type A, removed records of type R (scratch memory).
template <class A, class R>
struct JobArray
{
    dynamic_array<A> added {kMemTempAlloc};
    dynamic_array<R> removed {kMemTempAlloc};
    bool empty() const { return added.empty() && removed.empty(); }
};

// The changes from current to target: keys only in target are added, keys
// only in current removed. 0 (the list untouched) when the sets are equal.
template <class T>
size_t CompareHashes(const SortedHashArray<T>& current, const SortedHashArray<T>& target, JobArray<T, T>& changes)
{
    if (current.GetCombinedHash() == target.GetCombinedHash())
        return 0;
    DefaultHashFunctor key;
    const T *c = current.begin(), *ce = current.end(), *t = target.begin(), *te = target.end();
    while (c != ce && t != te)
    {
        if (key(*c) == key(*t))
            ++c, ++t;
        else if (gi::HashLess(key(*t), key(*c)))
            changes.added.push_back(*t++);
        else
            changes.removed.push_back(*c++);
    }
    for (; t != te; ++t)
        changes.added.push_back(*t);
    for (; c != ce; ++c)
        changes.removed.push_back(*c);
    return changes.added.size() + changes.removed.size();
}

template <class T>
void ApplyJobArray(const JobArray<T, T>& changes, SortedHashArray<T>& set)
{
    DefaultHashFunctor key;
    for (const T& record : changes.removed)
        set.Remove(key(record));
    for (const T& record : changes.added)
        set.push_back(record);
}

// Each float times 1000, plus 0.5, truncated: a change below a thousandth
// keeps the hash.
Hash128 QuantisedMatrixHash(const Matrix4x4f& matrix);
Hash128 QuantisedVectorHash(const Vector3f& vector);
