// A message class's own encoder and decoder, written by a generator for its
// members (their storage fields, constant tag bytes, the same length
// prefixes): the message schemas hand a class to them when its contract
// names one. They write exactly the interpreter's bytes; what they do not
// take in its usual form (members out of their order, another kind on the
// wire, a tag of another shape) goes back to the interpreter, which stays
// the reference; so does a message whose members no longer fit the buffer.
//
// The pieces below are what generated code calls: inline writers and readers
// of the usual forms, and the interpreter's own checks.
#pragma once

#include <cstdint>
#include <cstring>

#include "vask/core/ProtoHelper.h"

namespace vask::core
{
struct ProtoExCodec
{
    // The length-prefixed body of `message` (an object of the codec's class)
    // at index; `depth` counts the messages and lists open around it, itself
    // included. Returns the bytes written.
    int32_t (*encode)(System::Object* message, ByteArray* buffer, int32_t index, int32_t depth);
    // A body at index into `message` (of the codec's class), whose length
    // prefix must end by `end`. Returns the bytes read.
    int32_t (*decode)(ByteArray* data, int32_t index, int64_t end, System::Object* message, int32_t depth);
};

namespace codec
{
inline constexpr int32_t kMaxDepth = 64;

[[noreturn]] void TooDeep();
// What a member took runs past what is left of its body.
[[noreturn]] void Overrun();
[[noreturn]] void EmptyElement();
// A length prefix that runs past the end of the body around it.
[[noreturn]] void LengthOverrun();
void CheckNesting(int32_t depth);

int32_t ReserveLength(ByteArray* buffer, int32_t index, const uint32_t& lastBodyLength);
int32_t CloseLength(ByteArray* buffer, int32_t index, int32_t reserve, int32_t end, uint32_t& lastBodyLength);
int32_t WriteText(System::String* text, ByteArray* buffer, int32_t index);
int32_t PutTagChecked(ByteArray* buffer, int32_t index, const char* tag, int32_t length);
int32_t PutI32Checked(ByteArray* buffer, int32_t index, const char* tag, int32_t length, int32_t value);
int32_t PutI64Checked(ByteArray* buffer, int32_t index, const char* tag, int32_t length, int64_t value);

[[gnu::always_inline]] inline int32_t PutVarint32(uint32_t v, uint8_t* out)
{
    // Numbers under 16384, most of them, in straight-line code.
    if (v < 0x80)
    {
        out[0] = static_cast<uint8_t>(v);
        return 1;
    }
    if (v < 0x4000)
    {
        out[0] = static_cast<uint8_t>(v | 0x80);
        out[1] = static_cast<uint8_t>(v >> 7);
        return 2;
    }
    int32_t n = 0;
    while (v >= 0x80)
    {
        out[n++] = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    out[n++] = static_cast<uint8_t>(v);
    return n;
}

[[gnu::always_inline]] inline int32_t PutVarint64(uint64_t v, uint8_t* out)
{
    if (v < 0x80)
    {
        out[0] = static_cast<uint8_t>(v);
        return 1;
    }
    int32_t n = 0;
    while (v >= 0x80)
    {
        out[n++] = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    out[n++] = static_cast<uint8_t>(v);
    return n;
}

inline bool HasRoom(ByteArray* buffer, int32_t index, int32_t required)
{
    return static_cast<int64_t>(buffer->m_Length) - index >= required;
}

// ---- Writing a body ----------------------------------------------------------------------
// A body's length goes in front of it: its encoder reserves as many bytes as
// the last body it wrote took (ReserveLength) and closes the prefix at its
// end, where a body of the same length class never moves. These are the
// common cases inline.
inline int32_t OpenBody(ByteArray* buffer, int32_t index, int32_t depth, const uint32_t& lastBodyLength)
{
    if (depth > kMaxDepth) [[unlikely]]
        TooDeep();
    // Threads may encode the same class at once: the word is read and written whole.
    const uint32_t last = __atomic_load_n(&lastBodyLength, __ATOMIC_RELAXED);
    if (last < 0x80 && index >= 0 && static_cast<int64_t>(buffer->m_Length) - index >= 1)
        return 1;
    // ReserveLength's rule for a two-byte length: kept when the buffer has
    // room for twice such a body.
    if (last < 0x4000 && index >= 0 &&
        static_cast<int64_t>(buffer->m_Length) - index >= 2 * (static_cast<int64_t>(last) + 2) + 64)
        return 2;
    return ReserveLength(buffer, index, lastBodyLength);
}

inline int32_t CloseBody(ByteArray* buffer, int32_t index, int32_t reserve, int32_t end, uint32_t& lastBodyLength)
{
    const int32_t length = end - (index + reserve);
    if (length >= 0x4000 || (length < 0x80 ? 1 : 2) != reserve)
        return CloseLength(buffer, index, reserve, end, lastBodyLength);
    PutVarint32(static_cast<uint32_t>(length), buffer->Elements() + index);
    if (__atomic_load_n(&lastBodyLength, __ATOMIC_RELAXED) != static_cast<uint32_t>(length))
        __atomic_store_n(&lastBodyLength, static_cast<uint32_t>(length), __ATOMIC_RELAXED);
    return reserve + length;
}

// Room for `required` more bytes at p, which lies inside the buffer.
inline bool RoomAt(ByteArray* buffer, int32_t p, int32_t required)
{
    return static_cast<int64_t>(buffer->m_Length) - p >= required;
}

// A message of class `klass` written again from `index` by the interpreter
// alone: what an encoder does when the buffer runs short for its next run of
// members (the interpreter then fails where it always did, or fits).
[[gnu::cold]] int32_t EncodeByInterpreter(Kelto::ScriptClass* klass, System::Object* message, ByteArray* buffer,
                                          int32_t index, int32_t depth);

// A tag given as its bytes in one little-endian word (Tag) and their number
// (N, at most 4), then a number, written where the room was made sure of
// (4 + 10 bytes).
template <uint32_t Tag, int32_t N>
[[gnu::always_inline]] inline int32_t W32(uint8_t* out, int32_t p, int32_t value)
{
    const uint32_t tag = Tag;
    std::memcpy(out + p, &tag, N);
    return p + N + PutVarint32(static_cast<uint32_t>(value), out + p + N);
}

template <uint32_t Tag, int32_t N>
[[gnu::always_inline]] inline int32_t W64(uint8_t* out, int32_t p, int64_t value)
{
    const uint32_t tag = Tag;
    std::memcpy(out + p, &tag, N);
    return p + N + PutVarint64(static_cast<uint64_t>(value), out + p + N);
}

// A tag and a number in the plain form; N is the tag's length.
template <int32_t N>
inline int32_t PutI32(ByteArray* buffer, int32_t p, const char* tag, int32_t value)
{
    if (!HasRoom(buffer, p, N + 5)) [[unlikely]]
        return PutI32Checked(buffer, p, tag, N, value);
    uint8_t* out = buffer->Elements() + p;
    std::memcpy(out, tag, N);
    return p + N + PutVarint32(static_cast<uint32_t>(value), out + N);
}

template <int32_t N>
inline int32_t PutI64(ByteArray* buffer, int32_t p, const char* tag, int64_t value)
{
    if (!HasRoom(buffer, p, N + 10)) [[unlikely]]
        return PutI64Checked(buffer, p, tag, N, value);
    uint8_t* out = buffer->Elements() + p;
    std::memcpy(out, tag, N);
    return p + N + PutVarint64(static_cast<uint64_t>(value), out + N);
}

template <int32_t N>
inline int32_t PutF64(ByteArray* buffer, int32_t p, const char* tag, double value)
{
    return PutI64<N>(buffer, p, tag, ProtoHelper::Double2Long(value));
}

template <int32_t N>
inline int32_t PutTag(ByteArray* buffer, int32_t p, const char* tag)
{
    if (!HasRoom(buffer, p, N)) [[unlikely]]
        return PutTagChecked(buffer, p, tag, N);
    std::memcpy(buffer->Elements() + p, tag, N);
    return p + N;
}

inline int32_t PutListTag(ByteArray* buffer, int32_t p, uint8_t tag)
{
    ProtoHelper::VerifySpace(1, buffer, p);
    buffer->Elements()[p] = tag;
    return p + 1;
}

// A 32-bit number in the plain form, as the interpreter reads it.
// A number at p, the index-th byte of `data`, with at least ten readable
// bytes from p: the usual lengths inline, the rest (and the errors) as
// ProtoHelper::ReadVariant reads them.
[[gnu::always_inline]] inline int32_t ReadI32Here(ByteArray* data, const uint8_t* p, int32_t index, int32_t& x)
{
    // Each step keeps the bits read so far and drops the previous byte's
    // continuation bit; a fifth byte gives its low four bits.
    uint32_t r = p[0];
    if (r < 0x80)
    {
        x = static_cast<int32_t>(r);
        return 1;
    }
    r = (r & 0x7Fu) | (static_cast<uint32_t>(p[1]) << 7);
    if (p[1] < 0x80)
    {
        x = static_cast<int32_t>(r);
        return 2;
    }
    r = (r & 0x3FFFu) | (static_cast<uint32_t>(p[2]) << 14);
    if (p[2] < 0x80)
    {
        x = static_cast<int32_t>(r);
        return 3;
    }
    r = (r & 0x1FFFFFu) | (static_cast<uint32_t>(p[3]) << 21);
    if (p[3] < 0x80)
    {
        x = static_cast<int32_t>(r);
        return 4;
    }
    if (p[4] < 0x80)
    {
        x = static_cast<int32_t>((r & 0xFFFFFFFu) | (static_cast<uint32_t>(p[4] & 0x0F) << 28));
        return 5;
    }
    return ProtoHelper::ReadVariant(data, index, false, x);
}

[[gnu::always_inline]] inline int32_t ReadI64Here(ByteArray* data, const uint8_t* p, int32_t index, int64_t& x)
{
    if (p[0] < 0x80)
    {
        x = p[0];
        return 1;
    }
    uint64_t r = p[0] & 0x7Fu;
    for (int32_t i = 1; i < 9; ++i)
    {
        r |= static_cast<uint64_t>(p[i] & 0x7F) << (7 * i);
        if (p[i] < 0x80)
        {
            x = static_cast<int64_t>(r);
            return i + 1;
        }
    }
    return ProtoHelper::ReadVariant(data, index, false, x);
}

// A 32-bit number in the plain form, as the interpreter reads it.
[[gnu::always_inline]] inline int32_t ReadI32(ByteArray* data, int32_t index, int32_t& x)
{
    if (index >= 0 && static_cast<int64_t>(data->m_Length) - index >= 10) [[likely]]
        return ReadI32Here(data, data->Elements() + index, index, x);
    return ProtoHelper::ReadVariant(data, index, false, x);
}

[[gnu::always_inline]] inline int32_t ReadI64(ByteArray* data, int32_t index, int64_t& x)
{
    if (index >= 0 && static_cast<int64_t>(data->m_Length) - index >= 10) [[likely]]
        return ReadI64Here(data, data->Elements() + index, index, x);
    return ProtoHelper::ReadVariant(data, index, false, x);
}

// The start of a list member's value in the usual form: its length prefix
// and the one-byte list tag `tag`, inside the body. Returns the bytes of both
// (the elements follow) and the length of the rest, or 0 for another form.
inline int32_t PeekList(ByteArray* data, int32_t at, int64_t bodyEnd, uint8_t tag, int32_t& rest)
{
    int32_t length = 0;
    int32_t c = ReadI32(data, at, length);
    if (length < 1 || bodyEnd - (static_cast<int64_t>(at) + c) < length || data->Elements()[at + c] != tag)
        return 0;
    rest = length - 1;
    return c + 1;
}
// ---- Reading a body ----------------------------------------------------------------------
// Whether the member at p, inside the body that ends at `stop`, has exactly
// the tag bytes Tag (N of them): a member of the usual form in its place.
template <uint32_t Tag, int32_t N>
[[gnu::always_inline]] inline bool TagAt(const uint8_t* q)
{
    uint16_t two;
    std::memcpy(&two, q, sizeof two);
    if constexpr (N == 2)
        return two == Tag;
    else if constexpr (N == 3)
        return two == (Tag & 0xFFFF) && q[2] == (Tag >> 16);
    else
    {
        uint32_t four;
        std::memcpy(&four, q, sizeof four);
        return four == Tag;
    }
}

template <uint32_t Tag, int32_t N>
[[gnu::always_inline]] inline bool Is(const uint8_t* in, int32_t p, int64_t stop)
{
    return stop - p >= N && TagAt<Tag, N>(in + p);
}

// The number after a tag at `at`, which must end inside the body; returns
// the position behind it.
[[gnu::always_inline]] inline int32_t ReadI32At(ByteArray* data, int32_t at, int64_t stop, int32_t& x)
{
    const int32_t n = ReadI32(data, at, x);
    if (stop - at < n) [[unlikely]]
        Overrun();
    return at + n;
}

[[gnu::always_inline]] inline int32_t ReadI64At(ByteArray* data, int32_t at, int64_t stop, int64_t& x)
{
    const int32_t n = ReadI64(data, at, x);
    if (stop - at < n) [[unlikely]]
        Overrun();
    return at + n;
}

// ReadI32At and ReadI64At out of line, for a number near its body's end
// (rare: the common case is read in place).
int32_t ReadI32Near(ByteArray* data, int32_t at, int64_t stop, int32_t& x);
int32_t ReadI64Near(ByteArray* data, int32_t at, int64_t stop, int64_t& x);

// A member of a number or a flag at p when its tag is there (else p is
// returned): where the body holds any tag and number, nothing else needs a
// check.
inline void Assign(int32_t& field, int32_t x)
{
    field = x;
}
inline void Assign(bool& field, int32_t x)
{
    field = x != 0;
}
inline void Assign(int64_t& field, int64_t x)
{
    field = x;
}
inline void Assign(double& field, int64_t x)
{
    field = ProtoHelper::Long2Double(x);
}

// A member near its body's end, where its number could run past the body:
// read in place while the buffer has room for the longest number, else by
// ReadI32Near and ReadI64Near; either way refused when it ends past `stop`.
template <class X>
[[gnu::always_inline]] inline int32_t ReadNear(ByteArray* data, const uint8_t* in, int32_t at, int64_t stop, X& x)
{
    if (static_cast<int64_t>(data->m_Length) - at < 10) [[unlikely]]
    {
        if constexpr (sizeof(X) == 4)
            return ReadI32Near(data, at, stop, x);
        else
            return ReadI64Near(data, at, stop, x);
    }
    int32_t n;
    if constexpr (sizeof(X) == 4)
        n = ReadI32Here(data, in + at, at, x);
    else
        n = ReadI64Here(data, in + at, at, x);
    if (stop - at < n) [[unlikely]]
        Overrun();
    return at + n;
}

template <uint32_t Tag, int32_t N, class F>
[[gnu::always_inline]] inline int32_t Take32(ByteArray* data, const uint8_t* in, int32_t p, int64_t stop, F& field)
{
    int32_t x = 0;
    if (stop - p >= N + 10) [[likely]]
    {
        if (!TagAt<Tag, N>(in + p))
            return p;
        p += N;
        p += ReadI32Here(data, in + p, p, x);
    }
    else
    {
        if (!Is<Tag, N>(in, p, stop))
            return p;
        p = ReadNear(data, in, p + N, stop, x);
    }
    Assign(field, x);
    return p;
}

template <uint32_t Tag, int32_t N, class F>
[[gnu::always_inline]] inline int32_t Take64(ByteArray* data, const uint8_t* in, int32_t p, int64_t stop, F& field)
{
    int64_t x = 0;
    if (stop - p >= N + 10) [[likely]]
    {
        if (!TagAt<Tag, N>(in + p))
            return p;
        p += N;
        p += ReadI64Here(data, in + p, p, x);
    }
    else
    {
        if (!Is<Tag, N>(in, p, stop))
            return p;
        p = ReadNear(data, in, p + N, stop, x);
    }
    Assign(field, x);
    return p;
}

// What follows the members a decoder reads in their places: every member
// from p to the body's end [start, stop) by the interpreter's rules. Returns
// the bytes of the whole message from `index`.
int32_t DecodeRest(Kelto::ScriptClass* klass, System::Object* message, ByteArray* data, int32_t index, int32_t p,
                   int32_t start, int64_t stop, int32_t depth);
inline int32_t FinishBody(Kelto::ScriptClass* klass, System::Object* message, ByteArray* data, int32_t index,
                          int32_t p, int32_t start, int64_t stop, int32_t depth)
{
    if (p == stop) [[likely]]
        return p - index;
    return DecodeRest(klass, message, data, index, p, start, stop, depth);
}

// How many list elements the `rest` bytes at `at` hold: numbers (each ends in
// a byte under 0x80) or length-prefixed bodies. A hint for the list's first
// array only; the elements are read and checked one by one.
inline int32_t CountNumbers(const uint8_t* at, int32_t rest)
{
    int32_t n = 0;
    for (int32_t i = 0; i < rest; ++i)
        n += at[i] < 0x80;
    return n;
}

inline int32_t CountBodies(const uint8_t* at, int32_t rest)
{
    int32_t n = 0;
    for (int64_t i = 0; i < rest; ++n)
    {
        uint64_t length = 0;
        int32_t k = 0;
        for (;; ++k)
        {
            if (i + k >= rest || k == 5)
                return n + 1;
            length |= static_cast<uint64_t>(at[i + k] & 0x7F) << (7 * k);
            if (at[i + k] < 0x80)
                break;
        }
        i += k + 1 + static_cast<int64_t>(length);
    }
    return n;
}

}  // namespace codec
}  // namespace vask::core
