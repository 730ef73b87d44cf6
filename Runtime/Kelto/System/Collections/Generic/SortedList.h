// SortedList`2: keys kept sorted in one script array, values beside them.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"

namespace System::Collections::Generic
{
// Maps keys to values through two parallel arrays, where slot i of one belongs to slot i of the
// other and the first _size slots are in strictly ascending key order. Lookups by key go through
// the binary search in Search, whose negative result also carries the insertion point that
// set_Item and Add pass to InsertAt. InsertAt and RemoveAt shift both arrays alike, which keeps
// the pairs together. Every change raises _version, by which a running range-for notices it.
template <class K, class V>
class SortedList;

// The sorted list's implementation, whose record is SortedList<K, V>'s.
template <class K, class V>
class SortedListBase : public Object
{
    KELTO_GENERIC_CLASS(SortedListBase, Object, "System.Collections.Generic", "SortedList`2")
    {
        c.template GenericArgument<K>();
        c.template GenericArgument<V>();
    }

public:
    using KeltoMade = SortedList<K, V>;
    KELTO_MEMBER(Kelto::Array<K>*, keys, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Kelto::Array<V>*, values, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _size, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _version, .Flags(Kelto::kFieldPrivate));

    void Ctor() {}
    KELTO_METHOD_DECL(int32_t, get_Count, ()) const { return _size; }
    KELTO_METHOD_DECL(V, get_Item, (K key))
    {
        int32_t i = IndexOfKey(key);
        if (i < 0)
            Kelto::Raise<KeyNotFoundException>("The given key was not present in the dictionary.");
        return values->Elements()[i];
    }
    KELTO_METHOD_DECL(void, set_Item, (K key, V value))
    {
        int32_t i = Search(key);
        if (i >= 0)
        {
            // The key keeps its slot, but the version still moves, so replacing a value inside a
            // range-for also counts as a change.
            values->Elements()[i] = value;
            ++_version;
        }
        else
            InsertAt(~i, key, value);
    }
    KELTO_METHOD_DECL(void, Add, (K key, V value))
    {
        int32_t i = Search(key);
        if (i >= 0)
            Kelto::Raise<ArgumentException>("An element with the same key already exists in the dictionary.");
        // Undoes the complement: a result of -3 means the key belongs at slot 2.
        InsertAt(~i, key, value);
    }
    bool TryGetValue(K key, V& value)
    {
        int32_t i = IndexOfKey(key);
        // On a miss the caller's variable is overwritten with a default V, not left as it was. A
        // null key still raises, from Search.
        value = i >= 0 ? static_cast<V>(values->Elements()[i]) : V{};
        return i >= 0;
    }
    KELTO_METHOD_DECL(bool, ContainsKey, (K key)) { return IndexOfKey(key) >= 0; }
    int32_t IndexOfKey(K key)
    {
        int32_t i = Search(key);
        // Folds every insertion point into -1, for callers that only ask whether the key is there.
        return i >= 0 ? i : -1;
    }
    K GetKey(int32_t index)
    {
        CheckIndex(index);
        return keys->Elements()[index];
    }
    V GetByIndex(int32_t index)
    {
        CheckIndex(index);
        return values->Elements()[index];
    }
    KELTO_METHOD_DECL(bool, Remove, (K key))
    {
        int32_t i = IndexOfKey(key);
        if (i < 0)
            return false;
        RemoveAt(i);
        return true;
    }
    void RemoveAt(int32_t index)
    {
        CheckIndex(index);
        // Closes the gap in both arrays. With four entries and index 1, two elements move from
        // slots 2 and 3 to 1 and 2; for the last entry the count is 0 and nothing moves.
        Kelto::CopyElements<K>(keys->Elements() + index, keys->Elements() + index + 1, _size - index - 1);
        Kelto::CopyElements<V>(values->Elements() + index, values->Elements() + index + 1, _size - index - 1);
        --_size;
        // The old last slot still holds a copy after the shift, or the removed entry itself, so it
        // is reset to let go of any reference.
        keys->Elements()[_size] = K{};
        values->Elements()[_size] = V{};
        ++_version;
    }
    void Clear()
    {
        // Both arrays go together, and the next InsertAt makes them again.
        keys = nullptr;
        values = nullptr;
        _size = 0;
        ++_version;
    }
    // A range-for in key order (Key, Value), raising InvalidOperationException on the step after a change.
    Kelto::VersionedCursor<SortedListBase> begin() { return Kelto::VersionedCursor<SortedListBase>(this); }
    Kelto::EnumerationEnd end() { return {}; }
    int32_t EnumerationSkip(int32_t index) const { return index; }
    int32_t EnumerationEnd() const { return _size; }
    Kelto::KeyValue<K, V> EnumerationAt(int32_t index) { return {keys->Elements()[index], values->Elements()[index]}; }

private:
    void CheckIndex(int32_t index) const
    {
        // The cast turns a negative index into a large unsigned number, so one comparison rejects
        // both ends: -1 becomes 4294967295.
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size))
            Kelto::Raise<ArgumentOutOfRangeException>("Index was out of range.");
    }
    // The index of the key, or the complement of where it would go.
    int32_t Search(const K& key)
    {
        if (Kelto::IsNullKey(key))
            Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: key");
        // An empty list gives hi = -1, so the loop is skipped, the null key array is never read
        // and the result is ~0, an insertion at slot 0.
        int32_t lo = 0, hi = _size - 1;
        while (lo <= hi)
        {
            int32_t mid = lo + (hi - lo) / 2;
            int32_t c = Kelto::ValueCompare<K>(keys->Elements()[mid], key);
            if (c == 0)
                return mid;
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        // Here lo is the first slot whose key is greater. For 25 among 10, 20, 30 the search ends
        // with lo = 2 and returns -3. The complement is negative even for slot 0, so it cannot be
        // mistaken for a match.
        return ~lo;
    }
    void InsertAt(int32_t index, const K& key, const V& value)
    {
        // Each array is tested against its own length, since the two grow separately.
        if (keys == nullptr || _size == keys->m_Length)
            keys = Kelto::GrowArray(keys, _size, _size + 1, this, 0);
        if (values == nullptr || _size == values->m_Length)
            values = Kelto::GrowArray(values, _size, _size + 1, this, 1);
        // Must run before the writes below, which would otherwise overwrite the entry now at
        // index. An insertion at the end moves nothing.
        Kelto::CopyElements<K>(keys->Elements() + index + 1, keys->Elements() + index, _size - index);
        Kelto::CopyElements<V>(values->Elements() + index + 1, values->Elements() + index, _size - index);
        keys->Elements()[index] = key;
        values->Elements()[index] = value;
        ++_size;
        ++_version;
    }
};

// SortedList`2 over K and V.
template <class K, class V>
class SortedList : public SortedListBase<K, V>
{
    KELTO_GENERIC_INSTANCE(SortedListBase<K, V>)
};

// A sorted list whose values are of a script class shares the one of
// System::Object values (see List); its keys, which order it, stay what they
// are.
template <class K, class V>
    requires(Kelto::SharedElement<V> && !std::is_same_v<K, Object*>)
class SortedList<K, V> : public Kelto::SharedValues<SortedList<K, V>, SortedListBase<K, Object*>, K, V>
{
    using Shared = SortedListBase<K, Object*>;
    // Only values are converted to V on the way out; the shared code compares keys as K, so the
    // order is not affected.
    KELTO_SHARED_INSTANCE(SortedList, Shared, 1, V)

    V GetByIndex(int32_t index) { return static_cast<V>(Shared::GetByIndex(index)); }
};
}  // namespace System::Collections::Generic

template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::SortedListBase<int32_t, System::Object*>> = true;
