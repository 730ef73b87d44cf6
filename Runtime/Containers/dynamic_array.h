// A growable array of plain elements whose storage carries a memory label and
// may be borrowed from elsewhere (assign_external). Elements move as raw bytes:
// no constructor, assignment or destructor of T runs inside the array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "Runtime/Allocator/MemoryManager.h"

// Pointer-sized elements need 8 on a 64-bit host; everything smaller keeps 4.
template <class T>
inline constexpr size_t kDefaultDynamicArrayAlignment = alignof(T) > 4 ? alignof(T) : 4;

// The state is a pointer, a size and a capacity word whose top bit marks borrowed storage. Growth
// goes through reserve, which is where a borrowed block turns into an owned copy; writes that fit
// the capacity go straight into the borrowed block.
template <class T, size_t Align = kDefaultDynamicArrayAlignment<T>>
class dynamic_array
{
    static_assert(std::is_trivially_copyable_v<T>, "dynamic_array holds plain elements only");

public:
    using value_type = T;
    using size_type = uint32_t;
    using iterator = T*;
    using const_iterator = const T*;

    // Top bit of the capacity word: the storage belongs to someone else.
    static constexpr uint32_t kExternalBit = 0x80000000u;
    static constexpr uint32_t kCapacityMask = 0x7FFFFFFFu;

    explicit dynamic_array(MemLabelId label = kMemDynamicArray) : m_Label(label) {}

    dynamic_array(size_type count, const T& value, MemLabelId label = kMemDynamicArray) : m_Label(label)
    {
        if (count == 0)
            return;
        reserve(count);
        for (size_type i = 0; i < count; ++i)
            m_Data[i] = value;
        m_Size = count;
    }

    // Capacity becomes the source's size, not its capacity, and the copy owns its storage even
    // when the source borrows.
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label)
    {
        if (other.m_Size == 0)
            return;
        reserve(other.m_Size);
        std::memcpy(static_cast<void*>(m_Data), other.m_Data, other.m_Size * sizeof(T));
        m_Size = other.m_Size;
    }

    // A borrowed block stays borrowed in the new array. The source ends empty and without the
    // external bit, so its destructor frees nothing and it can be filled again.
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }

    // Copies the elements; the label stays this array's own.
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            FreeOwned();
            m_Data = other.m_Data;
            // The label has to travel with the block, because FreeOwned passes both to the
            // allocator.
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    ~dynamic_array() { FreeOwned(); }

    // Never shrinks. Storing n as the whole capacity word also clears the external bit, so n must
    // stay below 0x80000000. Pointers into the array may be invalid afterwards.
    void reserve(size_type n)
    {
        if (capacity() >= n)
            return;
        if (owns_data())
        {
            m_Data = static_cast<T*>(realloc_internal(m_Data, n * sizeof(T), Align, m_Label, 0, "", 0));
        }
        else
        {
            // Borrowed storage is copied out and never touched again.
            T* fresh = static_cast<T*>(malloc_internal(n * sizeof(T), Align, m_Label, 0, "", 0));
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(fresh), m_Data, m_Size * sizeof(T));
            m_Data = fresh;
        }
        m_Capacity = n;
    }

    // Appends one slot and returns it for the caller to fill.
    T& push_back()
    {
        Grow();
        return m_Data[m_Size++];
    }

    void push_back(const T& value)
    {
        // The value may live inside this array: copy it before any growth.
        const T copy = value;
        push_back() = copy;
    }

    // The new slot is value-initialized, so an int reads 0, whereas push_back() without a value
    // leaves the bytes as they were.
    T& push_back_construct()
    {
        Grow();
        T* slot = m_Data + m_Size++;
        return *::new (static_cast<void*>(slot)) T();
    }

    // The array must not be empty: the unsigned size would wrap from 0 to its maximum.
    void pop_back() { --m_Size; }

    // Only slots from the old size up to n receive the value; a smaller n just lowers the size and
    // keeps the capacity.
    void resize_initialized(size_type n, const T& value = T(), bool doubleOnResize = false)
    {
        if (capacity() < n)
        {
            // With doubling, the larger of twice the capacity and n wins: capacity 8 asked for 10
            // becomes 16, capacity 4 asked for 10 becomes 10.
            const uint32_t doubled = m_Capacity << 1;
            reserve(doubleOnResize && doubled > n ? doubled : n);
        }
        const T copy = value;
        for (size_type i = m_Size; i < n; ++i)
            m_Data[i] = copy;
        m_Size = n;
    }

    // Size change without touching the new elements' bytes.
    void resize_uninitialized(size_type n, bool doubleOnResize = false)
    {
        if (capacity() < n)
        {
            const uint32_t doubled = m_Capacity << 1;
            reserve(doubleOnResize && doubled > n ? doubled : n);
        }
        m_Size = n;
    }

    void assign(const T* first, const T* last)
    {
        const size_type count = static_cast<size_type>(last - first);
        if (first == m_Data && count == m_Size)
            return;
        if (capacity() < count)
        {
            // The source may be our own storage: copy before reallocating.
            dynamic_array copy(m_Label);
            copy.AllocateExact(first, count);
            // The old storage goes into the temporary, whose destructor frees it if it was owned.
            // The source range therefore stays readable until the copy is complete.
            swap_storage(copy);
            return;
        }
        // The source may overlap the destination, as when an array is assigned its own tail, so
        // memcpy would not do.
        if (count != 0)
            std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = count;
    }

    // The range must not lie in this array's own storage, which is freed first. Five elements give
    // the capacity word 0x80000005: capacity 5, borrowed, so the block is never freed here.
    void assign_external(T* first, T* last)
    {
        FreeOwned();
        const size_type count = static_cast<size_type>(last - first);
        m_Data = first;
        m_Size = count;
        m_Capacity = count | kExternalBit;
    }

    T* insert(T* position, const T* first, const T* last)
    {
        const size_type k = static_cast<size_type>(last - first);
        // Kept as an index because reserve may move the storage and leave position dangling.
        const size_type index = static_cast<size_type>(position - m_Data);
        const size_type newSize = m_Size + k;
        if (k == 0)
            return m_Data + index;
        if (capacity() < newSize)
        {
            // A source range inside our own storage would move with it.
            const bool inside = first >= m_Data && first < m_Data + m_Size;
            if (inside)
            {
                dynamic_array copy(first, last, m_Label);
                // The copy lies outside this storage, so the nested call skips this branch and
                // goes on to reserve.
                return insert(m_Data + index, copy.begin(), copy.end());
            }
            // With capacity 4 and 4 elements, inserting 3 needs 7 and reserves 8, while inserting
            // 5 needs 9 and reserves exactly 9.
            const uint32_t doubled = m_Capacity << 1;
            reserve(doubled > newSize ? doubled : newSize);
        }
        const size_type oldSize = m_Size;
        m_Size = newSize;
        // The tail has to move up before the new elements are written, or they would overwrite it.
        // The two tail positions can overlap, hence memmove.
        std::memmove(static_cast<void*>(m_Data + index + k), m_Data + index, (oldSize - index) * sizeof(T));
        std::memmove(static_cast<void*>(m_Data + index), first, k * sizeof(T));
        return m_Data + index;
    }

    T* erase(T* position) { return erase(position, position + 1); }

    // Closes the gap by moving the tail down and returns the element that followed the removed
    // ones, or end(). The capacity is unchanged.
    T* erase(T* first, T* last)
    {
        const size_type index = static_cast<size_type>(first - m_Data);
        const size_type k = static_cast<size_type>(last - first);
        std::memmove(static_cast<void*>(first), last, (m_Size - index - k) * sizeof(T));
        m_Size -= k;
        return m_Data + index;
    }

    // Gives the storage back, unlike std::vector::clear. To empty the array but keep its capacity,
    // use resize_uninitialized(0).
    void clear()
    {
        FreeOwned();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    void shrink_to_fit()
    {
        if (!owns_data() || m_Capacity == m_Size)
            return;
        // An empty array goes through clear, so the allocator is not asked for a block of zero
        // bytes.
        if (m_Size == 0)
        {
            clear();
            return;
        }
        m_Data = static_cast<T*>(realloc_internal(m_Data, m_Size * sizeof(T), Align, m_Label, 0, "", 0));
        m_Capacity = m_Size;
    }

    // Labels are exchanged too, so that each block is later freed under the label it came with.
    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    // No accessor checks its index; front and back need a non-empty array.
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }

    size_type size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_type capacity() const { return m_Capacity & kCapacityMask; }
    bool owns_data() const { return (m_Capacity & kExternalBit) == 0; }
    MemLabelId get_memory_label() const { return m_Label; }
    void set_memory_label(MemLabelId label) { m_Label = label; }

private:
    dynamic_array(const T* first, const T* last, MemLabelId label) : m_Label(label)
    {
        AllocateExact(first, static_cast<size_type>(last - first));
    }

    void AllocateExact(const T* first, size_type count)
    {
        if (count == 0)
            return;
        reserve(count);
        std::memcpy(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = count;
    }

    // Takes the other array's storage (and size), leaving the label alone.
    void swap_storage(dynamic_array& other) noexcept
    {
        // Leaving the labels alone is correct only while both are equal, which assign ensures by
        // building its temporary under m_Label.
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

    void Grow()
    {
        if (m_Size + 1 > capacity())
        {
            // Shifting the whole word drops the external bit: a borrowed
            // block of c elements grows into 2c owned ones.
            const uint32_t doubled = m_Capacity << 1;
            reserve(doubled == 0 ? 1 : doubled);
        }
    }

    // Leaves the fields as they were, so every caller other than the destructor must overwrite
    // m_Data and the capacity straight away.
    void FreeOwned()
    {
        if (m_Data != nullptr && owns_data())
            free_alloc_internal(m_Data, m_Label);
    }

    T* m_Data = nullptr;
    MemLabelId m_Label;
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
};
