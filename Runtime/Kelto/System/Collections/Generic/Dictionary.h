// Dictionary`2: a chained hash table kept entirely in script arrays, so the
// collector and the liveness walk see its keys and values as plain fields.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"
#include "Runtime/Kelto/System/Collections/Generic/Enumeration.h"

namespace System::Collections::Generic
{
template <class K, class V>
class Dictionary;

// The dictionary's implementation, whose record is Dictionary<K, V>'s.
template <class K, class V>
class DictionaryBase : public Object
{
    KELTO_GENERIC_CLASS(DictionaryBase, Object, "System.Collections.Generic", "Dictionary`2")
    {
        c.template GenericArgument<K>();
        c.template GenericArgument<V>();
    }

public:
    using KeltoMade = Dictionary<K, V>;
    KELTO_MEMBER(Kelto::Array<int32_t>*, _buckets, .Flags(Kelto::kFieldPrivate));  // 1 + first entry of each bucket; 0 = empty
    KELTO_MEMBER(Kelto::Array<int32_t>*, _next, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Kelto::Array<int32_t>*, _hashes, .Flags(Kelto::kFieldPrivate));  // -1 marks a free entry
    KELTO_MEMBER(Kelto::Array<K>*, _keys, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Kelto::Array<V>*, _values, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _count, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _freeList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _freeCount, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, _version, .Flags(Kelto::kFieldPrivate));

    void Ctor() {}

    KELTO_METHOD_DECL(int32_t, get_Count, ()) const { return _count - _freeCount; }
    KELTO_METHOD_DECL(V, get_Item, (K key))
    {
        int32_t i = Find(key);
        if (i < 0)
            Kelto::Raise<KeyNotFoundException>("The given key was not present in the dictionary.");
        return _values->Elements()[i];
    }
    KELTO_METHOD_DECL(void, set_Item, (K key, V value)) { Insert(key, value, false); }
    KELTO_METHOD_DECL(void, Add, (K key, V value)) { Insert(key, value, true); }
    bool TryGetValue(K key, V& value)
    {
        int32_t i = Find(key);
        value = i >= 0 ? static_cast<V>(_values->Elements()[i]) : V{};
        return i >= 0;
    }
    KELTO_METHOD_DECL(bool, ContainsKey, (K key)) { return Find(key) >= 0; }
    KELTO_METHOD_DECL(bool, Remove, (K key))
    {
        CheckKey(key);
        if (_buckets == nullptr)
            return false;
        int32_t hash = Kelto::ValueHash(key) & 0x7FFFFFFF;
        int32_t bucket = hash % _buckets->m_Length;
        int32_t last = -1;
        for (int32_t i = _buckets->Elements()[bucket] - 1; i >= 0; last = i, i = _next->Elements()[i])
        {
            if (_hashes->Elements()[i] == hash && Kelto::ValueEquals<K>(_keys->Elements()[i], key))
            {
                if (last < 0)
                    _buckets->Elements()[bucket] = _next->Elements()[i] + 1;
                else
                    _next->Elements()[last] = _next->Elements()[i];
                _hashes->Elements()[i] = -1;
                _next->Elements()[i] = _freeList;
                _keys->Elements()[i] = K{};
                _values->Elements()[i] = V{};
                _freeList = i;
                ++_freeCount;
                ++_version;
                return true;
            }
        }
        return false;
    }
    // Keeps its arrays, so a dictionary filled and cleared again and again
    // allocates nothing once grown; the keys and values are dropped, so
    // nothing they name is kept alive.
    KELTO_METHOD_DECL(void, Clear, ())
    {
        // Every bucket in use heads a chain of live entries, so clearing the
        // live entries' buckets empties the table at the cost of the entries
        // held, not of the capacity it once grew to.
        for (int32_t i = 0; i < _count; ++i)
        {
            const int32_t hash = _hashes->Elements()[i];
            if (hash >= 0)
                _buckets->Elements()[hash % _buckets->m_Length] = 0;
            _keys->Elements()[i] = K{};
            _values->Elements()[i] = V{};
        }
        _count = 0;
        _freeList = -1;
        _freeCount = 0;
        ++_version;
    }
    // Visits the entries in insertion order (removed slots are skipped); a
    // change made by the visitor raises InvalidOperationException.
    template <class F>
    void ForEach(F&& visit)
    {
        for (Kelto::KeyValue<K, V> entry : *this)
            visit(entry.Key, entry.Value);
    }
    // A range-for over the entries (Key, Value), checked like ForEach.
    Kelto::VersionedCursor<DictionaryBase> begin() { return Kelto::VersionedCursor<DictionaryBase>(this); }
    Kelto::EnumerationEnd end() { return {}; }
    int32_t EnumerationSkip(int32_t index) const
    {
        while (index < _count && _hashes->Elements()[index] < 0)
            ++index;
        return index;
    }
    int32_t EnumerationEnd() const { return _count; }
    Kelto::KeyValue<K, V> EnumerationAt(int32_t index) { return {_keys->Elements()[index], _values->Elements()[index]}; }

private:
    void CheckKey(const K& key)
    {
        if (Kelto::IsNullKey(key))
            Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: key");
    }
    int32_t Find(const K& key)
    {
        CheckKey(key);
        if (_buckets == nullptr)
            return -1;
        int32_t hash = Kelto::ValueHash(key) & 0x7FFFFFFF;
        for (int32_t i = _buckets->Elements()[hash % _buckets->m_Length] - 1; i >= 0; i = _next->Elements()[i])
            if (_hashes->Elements()[i] == hash && Kelto::ValueEquals<K>(_keys->Elements()[i], key))
                return i;
        return -1;
    }
    void Resize(int32_t capacity)
    {
        _next = Kelto::GrowArray(_next, _count, capacity);
        _hashes = Kelto::GrowArray(_hashes, _count, capacity);
        _keys = Kelto::GrowArray(_keys, _count, capacity, this, 0);
        _values = Kelto::GrowArray(_values, _count, capacity, this, 1);
        _buckets = Kelto::Array<int32_t>::New(_hashes->m_Length);
        for (int32_t i = 0; i < _count; ++i)
        {
            if (_hashes->Elements()[i] < 0)
                continue;
            int32_t bucket = _hashes->Elements()[i] % _buckets->m_Length;
            _next->Elements()[i] = _buckets->Elements()[bucket] - 1;
            _buckets->Elements()[bucket] = i + 1;
        }
    }
    void Insert(const K& key, const V& value, bool adding)
    {
        if (_buckets == nullptr)
            _freeList = -1;
        int32_t i = Find(key);
        if (i >= 0)
        {
            if (adding)
                Kelto::Raise<ArgumentException>("An element with the same key already exists in the dictionary.");
            _values->Elements()[i] = value;
            ++_version;
            return;
        }
        int32_t index;
        if (_freeCount > 0)
        {
            index = _freeList;
            _freeList = _next->Elements()[index];
            --_freeCount;
        }
        else
        {
            if (_hashes == nullptr || _count == _hashes->m_Length)
                Resize(_count + 1);
            index = _count++;
        }
        int32_t hash = Kelto::ValueHash(key) & 0x7FFFFFFF;
        int32_t bucket = hash % _buckets->m_Length;
        _hashes->Elements()[index] = hash;
        _keys->Elements()[index] = key;
        _values->Elements()[index] = value;
        _next->Elements()[index] = _buckets->Elements()[bucket] - 1;
        _buckets->Elements()[bucket] = index + 1;
        ++_version;
    }
};

// Dictionary`2 over K and V.
template <class K, class V>
class Dictionary : public DictionaryBase<K, V>
{
    KELTO_GENERIC_INSTANCE(DictionaryBase<K, V>)
};

// A dictionary whose values are of a script class shares the dictionary of
// System::Object values (see List); its keys stay what they are.
template <class K, class V>
    requires(Kelto::SharedElement<V> && !std::is_same_v<K, Object*>)
class Dictionary<K, V> : public Kelto::SharedValues<Dictionary<K, V>, DictionaryBase<K, Object*>, K, V>
{
    using Shared = DictionaryBase<K, Object*>;
    KELTO_SHARED_INSTANCE(Dictionary, Shared, 1, V)

    template <class F>
    void ForEach(F&& visit)
    {
        for (Kelto::KeyValue<K, V> entry : *this)
            visit(entry.Key, entry.Value);
    }
};
}  // namespace System::Collections::Generic

template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::DictionaryBase<int32_t, System::Object*>> = true;
template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::DictionaryBase<int64_t, System::Object*>> = true;
template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::DictionaryBase<uint32_t, System::Object*>> = true;
template <>
inline constexpr bool Kelto::kInstanceInLibrary<System::Collections::Generic::DictionaryBase<System::String*, System::Object*>> = true;
