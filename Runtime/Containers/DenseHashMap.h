// The engine's open-addressing hash map: the sparsehash dense_hash_map under
// a labelled allocator, with the engine's sizing rules on top.
//
// The library already probes the way the engine expects (first bucket hash &
// (buckets - 1), then offsets 1, 3, 6, 10, ...), keeps at most half of its
// buckets in use and considers shrinking below a fifth. Two of its rules differ
// from the engine's and are replaced here:
// - a table never has fewer than 32 buckets (the library clears and assigns
//   down to 4);
// - growth that has to purge deleted entries rebuilds at the smallest size
//   that fits the live entries (the library never goes below the current size
//   and may double on top).
// Include this header only where a map is used: it pulls in the library.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include <sparsehash/dense_hash_map>

#include "Runtime/Allocator/STLAllocator.h"

template <class Key, class Value, class Hash, class Equal = std::equal_to<Key>, MemLabelId Label = kMemSTL>
class dense_hash_map
{
    using Allocator = stl_allocator<std::pair<const Key, Value>, Label, 16>;
    using Impl = google::dense_hash_map<Key, Value, Hash, Equal, Allocator>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using hasher = Hash;
    using key_equal = Equal;
    using size_type = size_t;
    using iterator = typename Impl::iterator;
    using const_iterator = typename Impl::const_iterator;

    static constexpr size_type kMinBuckets = 32;

    // Tables smaller than 32 buckets are never made: a small expected count
    // gets the default 32.
    explicit dense_hash_map(size_type expectedCount = 0, const Hash& hash = Hash(), const Equal& equal = Equal())
        : m_Map(expectedCount < kMinBuckets / 2 ? 0 : expectedCount, hash, equal)
    {
    }

    // The copy holds live entries only, at the smallest size from 32 up that fits them.
    dense_hash_map(const dense_hash_map& other)
        : m_Map(other.m_Map), m_HasEmptyKey(other.m_HasEmptyKey), m_HasDeletedKey(other.m_HasDeletedKey)
    {
    }

    dense_hash_map& operator=(const dense_hash_map& other)
    {
        if (this != &other)
        {
            dense_hash_map copy(other);
            swap(copy);
        }
        return *this;
    }

    // Set once, right after construction and before any other use.
    void set_empty_key(const Key& key)
    {
        m_Map.set_empty_key(key);
        m_HasEmptyKey = true;
    }

    // Needed before the first erase; must differ from the empty key.
    void set_deleted_key(const Key& key)
    {
        m_Map.set_deleted_key(key);
        m_HasDeletedKey = true;
    }

    // The share of live entries below which a table above 32 buckets
    // shrinks (a fifth unless set).
    void set_shrink_share(float share) { m_Map.min_load_factor(share); }

    iterator find(const Key& key) { return m_Map.find(key); }
    const_iterator find(const Key& key) const { return m_Map.find(key); }
    size_type count(const Key& key) const { return m_Map.find(key) != m_Map.end() ? 1 : 0; }

    std::pair<iterator, bool> insert(const value_type& value)
    {
        ResizeDelta(1);
        const bool reusesDeleted = m_Deleted != 0 && ProbeEndsOnDeletedBucket(value.first);
        std::pair<iterator, bool> result = m_Map.insert(value);
        if (result.second && reusesDeleted)
            --m_Deleted;
        return result;
    }

    Value& operator[](const Key& key)
    {
        iterator it = m_Map.find(key);
        if (it != m_Map.end())
            return it->second;
        return insert(value_type(key, Value())).first->second;
    }

    size_type erase(const Key& key)
    {
        const size_type erased = m_Map.erase(key);
        NoteErased(erased);
        return erased;
    }

    void erase(iterator it)
    {
        // A stale iterator to an entry that is already gone changes nothing.
        if (it == m_Map.end() || m_Map.key_eq()(it->first, m_Map.deleted_key()))
            return;
        m_Map.erase(it);
        NoteErased(1);
    }

    // Makes room for `count` entries in all (0 only lets a pending shrink run).
    void resize(size_type count)
    {
        MaybeShrink(count == 0);
        const size_type entries = m_Map.size() + m_Deleted;
        if (count > entries)
            ResizeDelta(count - entries);
    }

    // A cleared table has 32 buckets, all empty.
    void clear()
    {
        m_Deleted = 0;
        m_ShrinkPending = false;
        if (!m_HasEmptyKey)
            return;
        m_Map.clear_no_resize();
        // An empty table above 32 buckets shrinks to exactly 32. Done by the
        // library's own shrink (a copy of this table) rather than a fresh
        // table: a fresh one's deleted key is never written when none is set,
        // and swapping it in reads it.
        if (m_Map.bucket_count() > kMinBuckets)
            m_Map.resize(0);
    }

    void swap(dense_hash_map& other)
    {
        m_Map.swap(other.m_Map);
        std::swap(m_Deleted, other.m_Deleted);
        std::swap(m_ShrinkPending, other.m_ShrinkPending);
        std::swap(m_HasEmptyKey, other.m_HasEmptyKey);
        std::swap(m_HasDeletedKey, other.m_HasDeletedKey);
    }

    iterator begin() { return m_Map.begin(); }
    iterator end() { return m_Map.end(); }
    const_iterator begin() const { return m_Map.begin(); }
    const_iterator end() const { return m_Map.end(); }

    size_type size() const { return m_Map.size(); }
    bool empty() const { return m_Map.empty(); }
    size_type bucket_count() const { return m_Map.bucket_count(); }
    // The bucket that holds the key, or the one an insertion would use.
    size_type bucket(const Key& key) const { return m_Map.bucket(key); }
    // Buckets still holding the deleted key (they count as used until a rebuild).
    size_type num_deleted() const { return m_Deleted; }
    hasher hash_funct() const { return m_Map.hash_funct(); }
    key_equal key_eq() const { return m_Map.key_eq(); }

private:
    // Smallest power of two from 32 up that is at least `wanted` and more than
    // twice `entries`.
    static size_type MinBucketsFor(size_type entries, size_type wanted)
    {
        size_type buckets = kMinBuckets;
        while (buckets < wanted || entries >= buckets / 2)
            buckets *= 2;
        return buckets;
    }

    void NoteErased(size_type erased)
    {
        if (erased == 0)
            return;
        m_Deleted += erased;
        m_ShrinkPending = true;
    }

    // The library's shrink rule is the engine's: below a fifth live and above
    // 32 buckets, halve while the live entries stay below a fifth.
    void MaybeShrink(bool force)
    {
        if (!m_ShrinkPending && !force)
            return;
        const size_type before = m_Map.bucket_count();
        m_Map.resize(0);
        if (m_Map.bucket_count() != before)
            m_Deleted = 0;
        m_ShrinkPending = false;
    }

    void ResizeDelta(size_type delta)
    {
        MaybeShrink(false);
        const size_type live = m_Map.size();
        const size_type entries = live + m_Deleted;
        const size_type buckets = m_Map.bucket_count();
        if (entries + delta <= buckets / 2)
            return;
        if (buckets >= MinBucketsFor(entries + delta, 0))
            return;
        Rebuild(MinBucketsFor(live + delta, 0));
    }

    // Copies the live entries into a table of exactly `buckets` buckets.
    void Rebuild(size_type buckets)
    {
        Impl rebuilt(buckets / 2 - 1, m_Map.hash_funct(), m_Map.key_eq());
        SetKeysOn(rebuilt);
        // A fresh table has the library's load factors: a shrink share set
        // on this one is kept.
        rebuilt.set_resizing_parameters(m_Map.min_load_factor(), m_Map.max_load_factor());
        for (const value_type& entry : m_Map)
            rebuilt.insert(entry);
        m_Map.swap(rebuilt);
        m_Deleted = 0;
    }

    void SetKeysOn(Impl& table) const
    {
        table.set_empty_key(m_Map.empty_key());
        if (m_HasDeletedKey)
            table.set_deleted_key(m_Map.deleted_key());
    }

    // Whether inserting an absent key would take a deleted bucket: the first
    // one met on its probe path, before the empty bucket that ends it.
    bool ProbeEndsOnDeletedBucket(const Key& key) const
    {
        const Impl& map = m_Map;
        const size_type buckets = map.bucket_count();
        const value_type* table = map.end().pos - buckets;
        const Equal equal = map.key_eq();
        const Key emptyKey = map.empty_key();
        const Key deletedKey = map.deleted_key();
        size_t hash = map.hash_funct()(key);
        if constexpr (std::is_pointer_v<Key>)
            hash /= sizeof(void*);  // the library's own correction for pointer keys
        const size_type mask = buckets - 1;
        size_type index = hash & mask;
        bool sawDeleted = false;
        for (size_type probes = 1; probes <= buckets; ++probes)
        {
            const Key& stored = table[index].first;
            if (equal(stored, emptyKey))
                return sawDeleted;
            if (equal(stored, deletedKey))
                sawDeleted = true;
            else if (equal(stored, key))
                return false;
            index = (index + probes) & mask;
        }
        return sawDeleted;
    }

    Impl m_Map;
    size_type m_Deleted = 0;
    bool m_ShrinkPending = false;
    bool m_HasEmptyKey = false;
    bool m_HasDeletedKey = false;
};
