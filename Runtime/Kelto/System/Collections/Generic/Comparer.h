// Equality, hashing and ordering of script values, as the default comparers
// of the collections use them: references by their Equals/GetHashCode,
// values bitwise. Strings order ordinally (invariant, culture-free).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace Kelto
{
// The hashes of floating-point values (std::hash's, out of line: <functional>
// would cost every file with a collection more than the collection itself).
int32_t HashFloat(float value);
int32_t HashDouble(double value);

template <class T>
bool ValueEquals(const T& a, const T& b)
{
    // String is sealed: its Equals is the text's whoever calls it, so a
    // string key is compared without the virtual call and the type test.
    if constexpr (std::is_same_v<T, System::String*>)
        return System::String::Equals(a, b);
    else if constexpr (ScriptPointer<T>)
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
    if constexpr (std::is_same_v<T, System::String*>)
        return value == nullptr ? 0 : value->System::String::GetHashCode();
    else if constexpr (ScriptPointer<T>)
        return value == nullptr ? 0 : ToObject(value)->GetHashCode();
    else if constexpr (std::is_floating_point_v<T>)
    {
        if constexpr (sizeof(T) == sizeof(float))
            return HashFloat(value);
        else
            return HashDouble(value);
    }
    else
    {
        // What std::hash gives an integer, an enum or a pointer: its value.
        static_assert(std::is_integral_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>,
                      "a key of a script collection: a script reference or a primitive value");
        if constexpr (std::is_pointer_v<T>)
            return static_cast<int32_t>(reinterpret_cast<size_t>(value));
        else
            return static_cast<int32_t>(static_cast<size_t>(value));
    }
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
// A collection's element array names the collection and the type argument
// it holds (NewElements).
template <class T>
Array<T>* GrowArray(Array<T>* array, int32_t count, int32_t minimum, const System::Object* owner = nullptr,
                    int index = 0)
{
    int32_t capacity = array ? array->m_Length : 0;
    if (capacity >= minimum)
        return array;
    int32_t grown = capacity == 0 ? 4 : (capacity > 0x3FFFFFFF ? 0x7FFFFFEF : capacity * 2);
    if (grown < minimum)
        grown = minimum;
    Array<T>* bigger = owner != nullptr ? NewElements<T>(owner, index, grown) : Array<T>::New(grown);
    if (count > 0)
        CopyElements<T>(bigger->Elements(), array->Elements(), count);
    return bigger;
}
template <class T>
Array<T>* GrowArray(Ref<Array<T>> array, int32_t count, int32_t minimum, const System::Object* owner = nullptr,
                    int index = 0)
{
    return GrowArray(array.Get(), count, minimum, owner, index);
}
}  // namespace Kelto
