// Equality, hashing and ordering of script values, as the default comparers
// of the collections use them: references by their Equals/GetHashCode,
// values bitwise. Strings order ordinally (invariant, culture-free).
#pragma once

#include <functional>

#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
template <class T>
bool ValueEquals(const T& a, const T& b)
{
    if constexpr (ScriptPointer<T>)
    {
        if (a == b)
            return true;
        if (a == nullptr || b == nullptr)
            return false;
        return ToObject(a)->Equals(ToObject(b));
    }
    else
        return a == b;
}

template <class T>
int32_t ValueHash(const T& value)
{
    if constexpr (ScriptPointer<T>)
        return value == nullptr ? 0 : ToObject(value)->GetHashCode();
    else
        return static_cast<int32_t>(std::hash<T>()(value));
}

template <class T>
int32_t ValueCompare(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, System::String*>)
        return System::String::CompareOrdinal(a, b);
    else
        return a < b ? -1 : (b < a ? 1 : 0);
}

template <class T>
bool IsNullKey(const T& key)
{
    if constexpr (ScriptPointer<T> || std::is_pointer_v<T>)
        return key == nullptr;
    else
        return false;
}

// Grows an array to at least `minimum` elements, keeping the first `count`.
template <class T>
Array<T>* GrowArray(Array<T>* array, int32_t count, int32_t minimum)
{
    int32_t capacity = array ? array->m_Length : 0;
    if (capacity >= minimum)
        return array;
    int32_t grown = capacity == 0 ? 4 : (capacity > 0x3FFFFFFF ? 0x7FFFFFEF : capacity * 2);
    if (grown < minimum)
        grown = minimum;
    Array<T>* bigger = Array<T>::New(grown);
    for (int32_t i = 0; i < count; ++i)
        bigger->Elements()[i] = array->Elements()[i];
    return bigger;
}
template <class T>
Array<T>* GrowArray(Ref<Array<T>> array, int32_t count, int32_t minimum)
{
    return GrowArray(array.Get(), count, minimum);
}
}  // namespace Kelto
