// Per-type knowledge the transfer kinds need: the stored type name, how a
// value is transferred, and how containers are resized on reading.
//
// A class type names itself with a static GetTypeString() and its fields with
// a member template Transfer(transfer). Types that cannot carry members (the
// math value types, engine containers) specialise SerializeTraits instead.
#pragma once

#include <type_traits>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Containers/CommonStringBuffer.h"
#include "Runtime/Containers/ResizeTrimmed.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"

template <class T>
class SerializeTraits
{
public:
    typedef T value_type;
    static const char* GetTypeString(const value_type* = nullptr) { return T::GetTypeString(); }
    // Basic values are read and compared by type; classes and containers are
    // entered whatever type name the stored data gives them.
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    // The in-memory bytes equal the native stream bytes, so arrays of it may
    // be copied in one piece.
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = false;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class T, const char* const* Literal>
class SerializeTraitsBaseForBasicType
{
public:
    typedef T value_type;
    static const char* GetTypeString(const void* = nullptr) { return *Literal; }
    static constexpr bool kIsBasicType = true;
    static constexpr bool kAllowTypeCheckOff = false;
    static constexpr bool kIsPlainData = true;
    static constexpr bool kIsArray = false;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

// clang-format off
// A stored bool may hold any byte; it is not copied into bool memory as is.
template <> class SerializeTraits<bool> : public SerializeTraitsBaseForBasicType<bool, &Ludra::CommonString::gLiteral_bool>
{
public:
    static constexpr bool kIsPlainData = false;
};
template <> class SerializeTraits<char> : public SerializeTraitsBaseForBasicType<char, &Ludra::CommonString::gLiteral_char> {};
template <> class SerializeTraits<signed char> : public SerializeTraitsBaseForBasicType<signed char, &Ludra::CommonString::gLiteral_SInt8> {};
template <> class SerializeTraits<unsigned char> : public SerializeTraitsBaseForBasicType<unsigned char, &Ludra::CommonString::gLiteral_UInt8> {};
template <> class SerializeTraits<int16_t> : public SerializeTraitsBaseForBasicType<int16_t, &Ludra::CommonString::gLiteral_SInt16> {};
template <> class SerializeTraits<uint16_t> : public SerializeTraitsBaseForBasicType<uint16_t, &Ludra::CommonString::gLiteral_UInt16> {};
template <> class SerializeTraits<int32_t> : public SerializeTraitsBaseForBasicType<int32_t, &Ludra::CommonString::gLiteral_int> {};
template <> class SerializeTraits<uint32_t> : public SerializeTraitsBaseForBasicType<uint32_t, &Ludra::CommonString::gLiteral_unsigned_int> {};
template <> class SerializeTraits<int64_t> : public SerializeTraitsBaseForBasicType<int64_t, &Ludra::CommonString::gLiteral_SInt64> {};
template <> class SerializeTraits<uint64_t> : public SerializeTraitsBaseForBasicType<uint64_t, &Ludra::CommonString::gLiteral_UInt64> {};
template <> class SerializeTraits<float> : public SerializeTraitsBaseForBasicType<float, &Ludra::CommonString::gLiteral_float> {};
template <> class SerializeTraits<double> : public SerializeTraitsBaseForBasicType<double, &Ludra::CommonString::gLiteral_double> {};
// clang-format on

// Arrays of bytes pad themselves to 4 inside their own node.
template <class T>
inline constexpr bool kArrayAlignsItself = std::is_same_v<T, unsigned char>;

template <class Container>
class SerializeTraitsBaseForArray
{
public:
    typedef Container value_type;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = true;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferMetaFlags);
        if constexpr (kArrayAlignsItself<typename Container::value_type>)
            transfer.Align();
    }
};

// Containers that cannot grow (StaticArrayTransfer): a reader keeps what
// fits and steps over the stored elements beyond it.
template <class Container>
inline constexpr bool kIsFixedCapacityArray = requires { requires SerializeTraits<Container>::kIsFixedCapacity; };

template <class T, size_t Align>
class SerializeTraits<dynamic_array<T, Align>> : public SerializeTraitsBaseForArray<dynamic_array<T, Align>>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_vector; }
    static constexpr bool kIsContinuousMemory = true;
    // New elements are value-initialised (zero for plain data); the reader's
    // label is taken only by an array that has no storage yet.
    static void ResizeSTLStyleArray(dynamic_array<T, Align>& data, size_t count, MemLabelId label)
    {
        if (data.capacity() == 0)
            data.set_memory_label(label);
        data.resize_initialized(count);
    }
    // For a reader that writes every byte of the new elements next (a direct
    // read of plain data, which yields zeros where the stream has none): the
    // zero fill would only be overwritten.
    static void ResizeSTLStyleArrayForOverwrite(dynamic_array<T, Align>& data, size_t count, MemLabelId label)
    {
        if (data.capacity() == 0)
            data.set_memory_label(label);
        data.resize_uninitialized(count);
    }
    // A resource image holds such an array's elements as they lie in memory.
    static constexpr bool kTakesResourceImage = std::is_trivially_copyable_v<T>;
};

template <class T, class Allocator>
class SerializeTraits<std::vector<T, Allocator>> : public SerializeTraitsBaseForArray<std::vector<T, Allocator>>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_vector; }
    static constexpr bool kIsContinuousMemory = !std::is_same_v<T, bool>;
    static void ResizeSTLStyleArray(std::vector<T, Allocator>& data, size_t count, MemLabelId)
    {
        resize_trimmed(data, count);
    }
};

// Strings: a "string" node whose "Array" carries meta flag 0x1; the bytes are
// padded to 4 inside the string's own node.
template <class Traits, class Allocator>
class SerializeTraits<std::basic_string<char, Traits, Allocator>>
{
public:
    typedef std::basic_string<char, Traits, Allocator> value_type;
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_string; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = true;
    static constexpr bool kIsContinuousMemory = true;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kHideInEditorMask);
        transfer.Align();
    }
    static void ResizeSTLStyleArray(value_type& data, size_t count, MemLabelId) { data.resize(count); }
};

template <class First, class Second>
class SerializeTraits<std::pair<First, Second>>
{
public:
    typedef std::pair<First, Second> value_type;
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_pair; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = false;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// Strings inside arrays pad after every element.
template <class T>
struct IsStringType : std::false_type
{
};
template <class Traits, class Allocator>
struct IsStringType<std::basic_string<char, Traits, Allocator>> : std::true_type
{
};

// Swaps the bytes of a basic value in place.
template <class T>
inline void SwapEndianBytes(T& value)
{
    if constexpr (sizeof(T) == 2)
    {
        uint16_t v;
        __builtin_memcpy(&v, &value, 2);
        v = __builtin_bswap16(v);
        __builtin_memcpy(&value, &v, 2);
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t v;
        __builtin_memcpy(&v, &value, 4);
        v = __builtin_bswap32(v);
        __builtin_memcpy(&value, &v, 4);
    }
    else if constexpr (sizeof(T) == 8)
    {
        uint64_t v;
        __builtin_memcpy(&v, &value, 8);
        v = __builtin_bswap64(v);
        __builtin_memcpy(&value, &v, 8);
    }
}
