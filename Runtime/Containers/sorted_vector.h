// A sorted sequence without duplicates over a standard vector, and a map kept
// as such a sequence of (key, value) pairs.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Keeps the elements strictly ascending under Compare, which the halving search relies on. Two
// elements are equivalent when neither is ordered before the other; operator== is not used.
// Inserting or erasing shifts the later elements and invalidates iterators to them.
template <class T, class Compare = std::less<T>, class Allocator = std::allocator<T>>
class sorted_vector
{
public:
    using value_type = T;
    using container = std::vector<T, Allocator>;
    using iterator = typename container::iterator;
    using const_iterator = typename container::const_iterator;
    using size_type = typename container::size_type;

    sorted_vector() = default;
    explicit sorted_vector(const Compare& compare, const Allocator& alloc = Allocator())
        : m_Compare(compare), c(alloc)
    {
    }

    // The first element not ordered before the key.
    template <class Key>
    iterator lower_bound(const Key& key)
    {
        return c.begin() + LowerBoundIndex(key);
    }
    template <class Key>
    const_iterator lower_bound(const Key& key) const
    {
        return c.begin() + LowerBoundIndex(key);
    }

    template <class Key>
    iterator find(const Key& key)
    {
        iterator it = lower_bound(key);
        // lower_bound has shown that the element is not before the key; if the key is not before
        // the element either, they are equivalent. Compare must therefore accept element and key
        // in both orders.
        return it != c.end() && !m_Compare(key, *it) ? it : c.end();
    }
    template <class Key>
    const_iterator find(const Key& key) const
    {
        const_iterator it = lower_bound(key);
        return it != c.end() && !m_Compare(key, *it) ? it : c.end();
    }

    template <class Key>
    size_type count_one(const Key& key) const
    {
        return find(key) != c.end() ? 1 : 0;
    }

    // An element equivalent to a stored one is refused: (stored element, false).
    std::pair<iterator, bool> insert_one(const T& value)
    {
        // The search result is also the insertion point, so putting the value there keeps the
        // order without sorting.
        iterator it = lower_bound(value);
        if (it == c.end() || m_Compare(value, *it))
            return {c.insert(it, value), true};
        return {it, false};
    }

    template <class Key>
    size_type erase_one(const Key& key)
    {
        iterator it = find(key);
        if (it == c.end())
            return 0;
        c.erase(it);
        return 1;
    }
    // Returns the element after the erased one, so a loop that erases can carry on from the
    // result.
    iterator erase(iterator it) { return c.erase(it); }

    iterator begin() { return c.begin(); }
    iterator end() { return c.end(); }
    const_iterator begin() const { return c.begin(); }
    const_iterator end() const { return c.end(); }
    size_type size() const { return c.size(); }
    bool empty() const { return c.empty(); }
    void clear() { c.clear(); }
    void reserve(size_type n) { c.reserve(n); }
    // Read-only, because changing an element in place could break the order.
    const T& operator[](size_type i) const { return c[i]; }

    const Compare& value_comp() const { return m_Compare; }

private:
    // Halving search: the middle is p + count/2; an element ordered before the
    // key moves the start past it.
    template <class Key>
    size_type LowerBoundIndex(const Key& key) const
    {
        // In {10, 20, 30, 40} with key 25, the middle 30 is not before the key, so count becomes
        // 2. Then 20 is before it, so first becomes 2 and count 0, giving index 2. If every
        // element is before the key, the result is size().
        size_type first = 0;
        size_type count = c.size();
        while (count > 0)
        {
            const size_type half = count / 2;
            const size_type middle = first + half;
            if (m_Compare(c[middle], key))
            {
                first = middle + 1;
                count -= half + 1;
            }
            else
            {
                count = half;
            }
        }
        return first;
    }

    Compare m_Compare;

public:
    // Public, so code that changes it directly must keep the order and the absence of duplicates
    // itself.
    container c;
};

// Orders (key, value) pairs by key and compares a pair with a bare key either way.
template <class Key, class Value, class Compare>
struct vector_map_value_compare
{
    using pair_type = std::pair<Key, Value>;
    Compare comp;

    // Values take no part in the order, so insert_one on a map refuses a pair whose key is stored
    // and keeps the old value.
    bool operator()(const pair_type& a, const pair_type& b) const { return comp(a.first, b.first); }
    bool operator()(const pair_type& a, const Key& b) const { return comp(a.first, b); }
    bool operator()(const Key& a, const pair_type& b) const { return comp(a, b.first); }
};

template <class Key, class Value, class Compare = std::less<Key>,
          class Allocator = std::allocator<std::pair<Key, Value>>>
class vector_map
    : public sorted_vector<std::pair<Key, Value>, vector_map_value_compare<Key, Value, Compare>, Allocator>
{
    using base = sorted_vector<std::pair<Key, Value>, vector_map_value_compare<Key, Value, Compare>, Allocator>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_compare = vector_map_value_compare<Key, Value, Compare>;
    using typename base::iterator;

    vector_map() = default;
    explicit vector_map(const Compare& compare, const Allocator& alloc = Allocator())
        : base(value_compare{compare}, alloc)
    {
    }

    // A missing key is inserted with a value-initialized Value, so even a read can grow the map.
    // The reference lasts only until an insertion or erasure moves the elements.
    Value& operator[](const Key& key)
    {
        iterator it = this->lower_bound(key);
        // lower_bound may stop at a larger key, and its position is then where the new pair
        // belongs.
        if (it == this->end() || this->value_comp()(key, *it))
            it = this->c.insert(it, std::pair<Key, Value>(key, Value()));
        return it->second;
    }
};
