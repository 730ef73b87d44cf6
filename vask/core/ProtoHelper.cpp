/*
 * Converts scalars, strings, byte runs and field tags to and from protobuf wire form inside byte
 * arrays, holding no state between calls. The public overloads choose a value type and hand over
 * to the templates, which turn the value into an unsigned 32 or 64 bit word and then into varint
 * or little-endian bytes. Writers check for room before storing, and readers check the input
 * before using it. Each reader and writer returns the number of bytes it covered, which the caller
 * adds to its index to reach the next item; decoded values come back through reference parameters.
 */
#include "vask/core/ProtoHelper.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "Runtime/Kelto/Runtime/KeltoUnclearedArray.h"
#include "Runtime/Kelto/System/Utf.h"

namespace vask::core
{
namespace
{
uint8_t* Bytes(ByteArray* array)
{
    return Kelto::NotNull(array)->Elements();
}

// The byte at `pos`, or the index-out-of-range error past either end.
uint8_t ByteAt(ByteArray* source, int64_t pos)
{
    // pos is 64 bits wide so that callers can add an int32_t index and an offset without overflow
    // before the range is tested here.
    if (pos < 0 || pos >= Kelto::NotNull(source)->m_Length)
        Kelto::ThrowIndexOutOfRange();
    return source->Elements()[pos];
}

// Checks a whole block at once, so the caller can then read through a raw pointer. The subtraction
// is done in 64 bits; a sum of index and count could overflow near INT32_MAX. With 10 bytes and
// index 7, a count of 3 passes and 4 fails.
void CheckReadable(ByteArray* source, int32_t index, int32_t count)
{
    if (index < 0 || static_cast<int64_t>(Kelto::NotNull(source)->m_Length) - index < count)
        Kelto::ThrowIndexOutOfRange();
}

[[noreturn]] void MalformedVarint()
{
    Kelto::Raise<System::ArgumentException>("Malformed varint: more than ten bytes");
}

// Writes seven bits per byte, lowest group first, with the high bit set on every byte but the
// last. For 300 the length is 2: the first byte is 0xAC (low bits 0x2C plus 0x80), then v becomes
// 2 and is stored as 0x02.
template <class U>
int32_t WriteRaw(U v, ByteArray* buffer, int32_t index)
{
    // Signed words are kept out: v is shifted right in the loop, and a signed shift would pull in
    // copies of the sign bit.
    static_assert(std::is_same_v<U, uint32_t> || std::is_same_v<U, uint64_t>);
    int32_t n = sizeof(U) == 8 ? ProtoHelper::ComputeVarint64Length(v)
                               : ProtoHelper::ComputeVarint32Length(static_cast<uint32_t>(v));
    // Room for the full length is verified before the first store, so a varint that does not fit
    // leaves no partial bytes.
    ProtoHelper::VerifySpace(n, buffer, index);
    uint8_t* p = Bytes(buffer) + index;
    for (int32_t i = 0; i < n - 1; ++i, v >>= 7)
        p[i] = static_cast<uint8_t>(v | 0x80);
    // After n - 1 shifts fewer than eight bits remain, so the high bit is clear and marks the end.
    p[n - 1] = static_cast<uint8_t>(v);
    return n;
}

// Whether ten bytes (the longest varint) follow `index`: then no byte needs its own check.
bool HasLongestVarint(ByteArray* source, int32_t index)
{
    return index >= 0 && static_cast<int64_t>(Kelto::NotNull(source)->m_Length) - index >= 10;
}

// Reads a varint into 32 bits and accepts up to ten bytes, because a negative number may have been
// written in 64-bit form. The first branch drops the bounds checks when ten bytes are at hand; the
// second gives the same result near the end of the array, checking each byte.
int32_t ReadRaw(ByteArray* source, int32_t index, uint32_t& value)
{
    if (HasLongestVarint(source, index))
    {
        const uint8_t* p = source->Elements() + index;
        uint32_t result = 0;
        for (int32_t i = 0; i < 4; ++i)
        {
            result |= static_cast<uint32_t>(p[i] & 0x7F) << (7 * i);
            if ((p[i] & 0x80) == 0)
            {
                value = result;
                return i + 1;
            }
        }
        // Four bytes have supplied 28 bits, so only the low four bits of the fifth still fit. For
        // -1 sent as nine 0xFF bytes and 0x01, the result is complete here as 0xFFFFFFFF.
        result |= static_cast<uint32_t>(p[4] & 0x0F) << 28;
        int32_t i = 4;
        // The remaining bytes add nothing to the value but must be counted, or the caller's index
        // would land inside this varint.
        while ((p[i] & 0x80) != 0)
        {
            if (i == 9)
                MalformedVarint();
            ++i;
        }
        value = result;
        return i + 1;
    }
    uint32_t result = 0;
    int32_t i = 0;
    for (int shift = 0; shift < 28; shift += 7)
    {
        uint8_t b = ByteAt(source, static_cast<int64_t>(index) + i++);
        result |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
        {
            value = result;
            return i;
        }
    }
    uint8_t b = ByteAt(source, static_cast<int64_t>(index) + i++);
    result |= static_cast<uint32_t>(b & 0x0F) << 28;
    // A sign-extended 64-bit form: the rest of the bytes carry nothing for 32 bits.
    while ((b & 0x80) != 0)
    {
        // i already points past the byte just read, so 10 here is the same limit as i == 9 in the
        // branch above.
        if (i == 10)
            MalformedVarint();
        b = ByteAt(source, static_cast<int64_t>(index) + i++);
    }
    value = result;
    return i;
}

// The 64-bit reader shares one loop for both cases: fast is null when fewer than ten bytes remain,
// and ByteAt then checks each one.
int32_t ReadRaw(ByteArray* source, int32_t index, uint64_t& value)
{
    uint64_t result = 0;
    const uint8_t* fast = HasLongestVarint(source, index) ? source->Elements() + index : nullptr;
    for (int32_t i = 0; i < 10; ++i)
    {
        uint8_t b = fast ? fast[i] : ByteAt(source, static_cast<int64_t>(index) + i);
        // The cast comes before the shift because the shift reaches 63. On the tenth byte only the
        // lowest bit still fits; higher bits fall off.
        result |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0)
        {
            value = result;
            return i + 1;
        }
    }
    // Reached only when all ten bytes had their high bit set.
    MalformedVarint();
}

// U is the word, uint32_t or uint64_t.
template <class U>
U ZigIf(U v, bool zigzag)
{
    return zigzag ? ProtoHelper::Zig(static_cast<std::make_signed_t<U>>(v)) : v;
}
template <class U>
U ZagIf(U v, bool zigzag)
{
    return zigzag ? static_cast<U>(ProtoHelper::Zag(v)) : v;
}

// Every value travels as an unsigned word of 32 or 64 bits: narrow signed
// values sign-extend into it, floating-point values go by their bits.
template <class T>
using WordOf = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;

// An int8_t of -1 becomes 0xFFFFFFFF, while a uint8_t of 255 stays 0xFF. As plain varints they
// take five bytes and two.
template <class T>
WordOf<T> ToWord(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? 1u : 0u;
    else if constexpr (std::is_same_v<T, float>)
        return static_cast<uint32_t>(ProtoHelper::Float2Int(value));
    else if constexpr (std::is_same_v<T, double>)
        return static_cast<uint64_t>(ProtoHelper::Double2Long(value));
    else if constexpr (std::is_signed_v<T>)
        return static_cast<WordOf<T>>(static_cast<std::make_signed_t<WordOf<T>>>(value));
    else
        return value;
}

// Undoes ToWord. Narrow integers keep only the low bits, without a range check: 0xFFFFFFFF gives
// -1 as int8_t, and 300 gives 44 as uint8_t. Any nonzero word reads as true.
template <class T>
T FromWord(WordOf<T> word)
{
    if constexpr (std::is_same_v<T, bool>)
        return word != 0;
    else if constexpr (std::is_same_v<T, float>)
        return ProtoHelper::Int2Float(static_cast<int32_t>(word));
    else if constexpr (std::is_same_v<T, double>)
        return ProtoHelper::Long2Double(static_cast<int64_t>(word));
    else
        return static_cast<T>(word);
}

// Shifts, rather than a memory copy, fix the byte order whatever the host uses: 0x12345678 is
// stored as 78 56 34 12.
template <class U>
int32_t WriteLittleEndian(U v, ByteArray* buffer, int32_t index)
{
    ProtoHelper::VerifySpace(sizeof(U), buffer, index);
    uint8_t* p = Bytes(buffer) + index;
    for (size_t i = 0; i < sizeof(U); ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    return sizeof(U);
}

template <class U>
int32_t ReadLittleEndian(ByteArray* source, int32_t index, U& value)
{
    CheckReadable(source, index, sizeof(U));
    const uint8_t* p = source->Elements() + index;
    U v = 0;
    // Each byte is widened to U before shifting; as a plain int it could not hold the shifts of 32
    // and more that a 64-bit word needs.
    for (size_t i = 0; i < sizeof(U); ++i)
        v |= static_cast<U>(p[i]) << (8 * i);
    value = v;
    return sizeof(U);
}

// Reads a length prefix and checks that the payload lies inside the input.
int32_t ReadLength(ByteArray* source, int32_t index, int32_t& length)
{
    uint32_t raw = 0;
    int32_t n = ReadRaw(source, index, raw);
    length = static_cast<int32_t>(raw);
    // A prefix above INT32_MAX turns negative in the cast and is refused. The payload starts after
    // the prefix, so n is subtracted too: with 10 bytes, index 2 and a one-byte prefix, a length
    // of 7 passes and 8 raises.
    if (length < 0 || static_cast<int64_t>(source->m_Length) - index - n < length)
        Kelto::Raise<System::ArgumentOutOfRangeException>("Length prefix runs past the end of the input");
    return n;
}

// What each family of public overloads does, for any of its value types.
template <class T>
int32_t WriteVariantOf(T value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteRaw(ZigIf(ToWord(value), zigzag), buffer, index);
}

// The type of word selects the ReadRaw overload, so T should match the width used for writing. A
// plain int32_t of -1 is written in five bytes and would read back as 4294967295 through int64_t.
template <class T>
int32_t ReadVariantOf(ByteArray* source, int32_t index, bool zigzag, T& value)
{
    WordOf<T> word = 0;
    int32_t n = ReadRaw(source, index, word);
    value = FromWord<T>(ZagIf(word, zigzag));
    return n;
}

template <class T>
int32_t WriteFixedOf(T value, ByteArray* buffer, int32_t index)
{
    return WriteLittleEndian(ToWord(value), buffer, index);
}

template <class T>
int32_t ReadFixedOf(ByteArray* source, int32_t index, T& value)
{
    WordOf<T> word = 0;
    int32_t n = ReadLittleEndian(source, index, word);
    value = FromWord<T>(word);
    return n;
}
}  // namespace

// The zigzag flag is not recorded in the output, so the reader has to pass the same value as the
// writer.
int32_t ProtoHelper::WriteVariant(uint32_t value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
int32_t ProtoHelper::WriteVariant(int32_t value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
int32_t ProtoHelper::WriteVariant(uint64_t value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
int32_t ProtoHelper::WriteVariant(int64_t value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
int32_t ProtoHelper::WriteVariant(bool value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
int32_t ProtoHelper::WriteVariant(uint8_t value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
int32_t ProtoHelper::WriteVariant(int8_t value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
// The bit pattern is what gets packed, so size does not follow magnitude: 1.0f is 0x3F800000 and
// takes five bytes, against four in WriteFixed32.
int32_t ProtoHelper::WriteVariant(float value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}
int32_t ProtoHelper::WriteVariant(double value, ByteArray* buffer, int32_t index, bool zigzag)
{
    return WriteVariantOf(value, buffer, index, zigzag);
}

int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, uint32_t& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, int32_t& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, uint64_t& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, int64_t& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, bool& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, uint8_t& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, int8_t& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, float& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}
int32_t ProtoHelper::ReadVariant(ByteArray* source, int32_t index, bool zigzag, double& value)
{
    return ReadVariantOf(source, index, zigzag, value);
}

// The fixed forms take four or eight bytes whatever the value, and their overloads differ only in
// how the word is interpreted.
int32_t ProtoHelper::WriteFixed32(int32_t value, ByteArray* buffer, int32_t index)
{
    return WriteFixedOf(value, buffer, index);
}
int32_t ProtoHelper::WriteFixed32(uint32_t value, ByteArray* buffer, int32_t index)
{
    return WriteFixedOf(value, buffer, index);
}
int32_t ProtoHelper::WriteFixed32(float value, ByteArray* buffer, int32_t index)
{
    return WriteFixedOf(value, buffer, index);
}
int32_t ProtoHelper::ReadFixed32(ByteArray* source, int32_t index, int32_t& value)
{
    return ReadFixedOf(source, index, value);
}
int32_t ProtoHelper::ReadFixed32(ByteArray* source, int32_t index, uint32_t& value)
{
    return ReadFixedOf(source, index, value);
}
int32_t ProtoHelper::ReadFixed32(ByteArray* source, int32_t index, float& value)
{
    return ReadFixedOf(source, index, value);
}
int32_t ProtoHelper::WriteFixed64(int64_t value, ByteArray* buffer, int32_t index)
{
    return WriteFixedOf(value, buffer, index);
}
int32_t ProtoHelper::WriteFixed64(uint64_t value, ByteArray* buffer, int32_t index)
{
    return WriteFixedOf(value, buffer, index);
}
int32_t ProtoHelper::WriteFixed64(double value, ByteArray* buffer, int32_t index)
{
    return WriteFixedOf(value, buffer, index);
}
int32_t ProtoHelper::ReadFixed64(ByteArray* source, int32_t index, int64_t& value)
{
    return ReadFixedOf(source, index, value);
}
int32_t ProtoHelper::ReadFixed64(ByteArray* source, int32_t index, uint64_t& value)
{
    return ReadFixedOf(source, index, value);
}
int32_t ProtoHelper::ReadFixed64(ByteArray* source, int32_t index, double& value)
{
    return ReadFixedOf(source, index, value);
}

// Converts in two passes: the first call, with a null output, only measures, because the length
// prefix precedes the text and its own size depends on that length.
int32_t ProtoHelper::WriteString(System::String* value, ByteArray* buffer, int32_t index)
{
    std::u16string_view text = Kelto::NotNull(value)->View();
    size_t utf8 = Kelto::UTF16ToUTF8(text, nullptr);
    // Checked before narrowing to int32_t, since a larger size would give a wrong prefix.
    if (utf8 > static_cast<size_t>(INT32_MAX))
        Kelto::Raise<System::ArgumentOutOfRangeException>("Text too long to write");
    int32_t n = static_cast<int32_t>(utf8);
    int32_t prefix = WriteRaw(static_cast<uint32_t>(n), buffer, index);
    if (n == 0)
        return prefix;
    // The prefix is already in the buffer at this point; this check covers the text alone.
    VerifySpace(n, buffer, index + prefix);
    Kelto::UTF16ToUTF8(text, reinterpret_cast<char*>(Bytes(buffer) + index + prefix));
    return prefix + n;
}

int32_t ProtoHelper::ReadString(ByteArray* source, int32_t index, System::String*& value)
{
    int32_t n = 0;
    int32_t prefix = ReadLength(source, index, n);
    if (n == 0)
    {
        value = System::String::Empty();
        return prefix;
    }
    // FromUTF8 gets a view straight into source, whose bounds ReadLength has already checked.
    value = System::String::FromUTF8(
        std::string_view(reinterpret_cast<const char*>(source->Elements() + index + prefix), static_cast<size_t>(n)));
    return prefix + n;
}

// Writes a length prefix and then the chosen range of source. The range is validated first, so a
// bad one raises before buffer is touched.
int32_t ProtoHelper::WriteBytes(ByteArray* source, int32_t sourceIndex, ByteArray* buffer, int32_t index, int32_t length)
{
    Kelto::NotNull(source);
    if (sourceIndex < 0 || length < 0 || static_cast<int64_t>(source->m_Length) - sourceIndex < length)
        Kelto::Raise<System::ArgumentOutOfRangeException>("The source range does not lie inside the array");
    int32_t prefix = WriteRaw(static_cast<uint32_t>(length), buffer, index);
    VerifySpace(length, buffer, index + prefix);
    if (length > 0)
        std::memmove(Bytes(buffer) + index + prefix, source->Elements() + sourceIndex, static_cast<size_t>(length));
    return prefix + length;
}

int32_t ProtoHelper::WriteBytes(const ArraySegment& source, ByteArray* buffer, int32_t index)
{
    // A null array is accepted only with count 0 and is written as a single zero byte, the same
    // output as an empty range of a real array.
    if (source.array == nullptr)
    {
        if (source.count != 0)
            Kelto::Raise<System::ArgumentException>("A segment without an array must be empty");
        return WriteRaw(0u, buffer, index);
    }
    return WriteBytes(source.array, source.offset, buffer, index, source.count);
}

// Returns a new array holding a copy, so later changes to source do not reach it. An empty payload
// still yields an array, of length 0.
int32_t ProtoHelper::ReadBytes(ByteArray* source, int32_t sourceIndex, ByteArray*& bytes)
{
    int32_t n = 0;
    int32_t prefix = ReadLength(source, sourceIndex, n);
    // Every byte is copied over: tables of megabytes are not cleared first.
    bytes = Kelto::NewUnclearedArray<uint8_t>(n);
    if (n > 0)
        std::memcpy(bytes->Elements(), source->Elements() + sourceIndex + prefix, static_cast<size_t>(n));
    return prefix + n;
}

int32_t ProtoHelper::ReadBytes(ByteArray* source, int32_t sourceIndex, ArraySegment& bytes)
{
    int32_t n = 0;
    int32_t prefix = ReadLength(source, sourceIndex, n);
    // Nothing is copied here: the segment refers to source itself, so later changes to that array
    // show through it. An empty payload gives ArraySegment{} and does not point into source.
    bytes = n == 0 ? ArraySegment{} : ArraySegment{source, sourceIndex + prefix, n};
    return prefix + n;
}

// Packs the wire type into the low three bits and the field number above them. Field 2 with type 2
// gives 18, one byte; field 16 with type 2 gives 130, two bytes. Field numbers survive the shift
// up to 2^29 - 1.
int32_t ProtoHelper::WriteTag(int32_t fieldNumber, ProtoWireType dataType, ByteArray* buffer, int32_t index)
{
    return WriteRaw((static_cast<uint32_t>(fieldNumber) << 3) | (static_cast<uint32_t>(dataType) & 7u), buffer, index);
}

int32_t ProtoHelper::ReadTag(ByteArray* source, int32_t index, ProtoWireType& dataType, int32_t& fieldNumber)
{
    uint32_t v = 0;
    int32_t n = ReadRaw(source, index, v);
    // Three bits can hold 0 to 7, and the value is passed on without checking that it is a type
    // the caller handles.
    dataType = static_cast<ProtoWireType>(v & 7u);
    fieldNumber = static_cast<int32_t>(v >> 3);
    return n;
}

// Each varint byte carries seven bits, so the limits are powers of 2^7. Zero still takes one byte.
// WriteRaw relies on this count to place the final byte, so the two must agree.
int32_t ProtoHelper::ComputeVarint32Length(uint32_t value)
{
    if (value < (1u << 7))
        return 1;
    if (value < (1u << 14))
        return 2;
    if (value < (1u << 21))
        return 3;
    if (value <= 0x0FFFFFFFu)
        return 4;
    return 5;
}

int32_t ProtoHelper::ComputeVarint64Length(uint64_t value)
{
    uint32_t high = static_cast<uint32_t>(value >> 32);
    if (high == 0)
        return ComputeVarint32Length(static_cast<uint32_t>(value));
    // The limits apply to the upper word: five bytes hold 35 bits, which leaves 3 above the lower
    // 32, hence 8. Each further byte adds seven bits, giving 10, 17 and 24.
    if (high < 8)
        return 5;
    if (high < (1u << 10))
        return 6;
    if (high < (1u << 17))
        return 7;
    if (high < (1u << 24))
        return 8;
    // Only a value with its top bit set needs the tenth byte, so every negative int64_t written
    // without zigzag takes ten.
    return (high & 0x80000000u) == 0 ? 9 : 10;
}

// Copies the bits without numeric conversion, so 1.0f gives 0x3F800000 and not 1. Using memcpy
// also avoids the undefined behaviour of reading a float through an int pointer.
int32_t ProtoHelper::Float2Int(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
float ProtoHelper::Int2Float(int32_t value)
{
    float f;
    std::memcpy(&f, &value, sizeof f);
    return f;
}
int64_t ProtoHelper::Double2Long(double value)
{
    int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
double ProtoHelper::Long2Double(int64_t value)
{
    double d;
    std::memcpy(&d, &value, sizeof d);
    return d;
}

// An index equal to the length is valid when required is 0, as happens when an empty byte run's
// prefix fills the last byte of the buffer. The room left is computed in 64 bits.
void ProtoHelper::VerifySpace(int32_t required, ByteArray* bytes, int32_t index)
{
    int32_t length = Kelto::NotNull(bytes)->m_Length;
    if (index < 0 || index > length || static_cast<int64_t>(length) - index < required)
        Kelto::Raise<System::ArgumentOutOfRangeException>("Not enough room in the buffer");
}
}  // namespace vask::core
