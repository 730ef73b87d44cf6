// Fixed-capacity arrays held inline in their structure (type name
// "staticvector"), transferred through a view that carries the element
// pointer and the capacity. Writers store the capacity as the count and then
// every element, whatever part of the array the structure uses. Readers keep
// the first min(stored count, capacity) stored elements and skip the rest of
// the stored ones; elements after a smaller stored count keep their values.
// The kept count goes to the caller's count when one is given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"

template <class T>
class StaticArrayTransfer
{
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    StaticArrayTransfer(T* data, uint32_t capacity, uint32_t* count = nullptr)
        : m_Data(data), m_Capacity(capacity), m_Size(capacity), m_Count(count)
    {
    }
    template <size_t N>
    explicit StaticArrayTransfer(T (&data)[N], uint32_t* count = nullptr) : StaticArrayTransfer(data, uint32_t(N), count)
    {
    }

    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity; }

    // Reading: the elements that the stored count reaches, at most all.
    void KeepStored(size_t storedCount)
    {
        m_Size = storedCount < m_Capacity ? uint32_t(storedCount) : m_Capacity;
        if (m_Count != nullptr)
            *m_Count = m_Size;
    }

private:
    T* m_Data;
    uint32_t m_Capacity;
    uint32_t m_Size;
    uint32_t* m_Count;
};

template <class T>
class SerializeTraits<StaticArrayTransfer<T>> : public SerializeTraitsBaseForArray<StaticArrayTransfer<T>>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_staticvector; }
    static constexpr bool kIsContinuousMemory = true;
    static constexpr bool kIsFixedCapacity = true;
    static void ResizeSTLStyleArray(StaticArrayTransfer<T>& data, size_t count, MemLabelId) { data.KeepStored(count); }
};
