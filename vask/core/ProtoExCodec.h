// A message class's own encoder and decoder, written by a generator for its
// members (their offsets, constant tag bytes, the same length prefixes): the
// message schemas hand a class to them when its contract names one. They
// write exactly the interpreter's bytes; what they do not take in its usual
// form (another kind on the wire, a tag of another shape, a value near its
// body's end that they cannot place) goes back to the interpreter member by
// member, which stays the reference.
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
// A member at p (tag and value) read by the interpreter's rules into
// `message`, an object of `klass`, in the body [bodyStart, bodyEnd).
int32_t DecodeMember(Kelto::ScriptClass* klass, System::Object* message, ByteArray* data, int32_t p, int32_t left,
                     int32_t bodyStart, int64_t bodyEnd, int32_t depth);

inline int32_t PutVarint32(uint32_t v, uint8_t* out)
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

inline int32_t PutVarint64(uint64_t v, uint8_t* out)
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
inline int32_t ReadI32(ByteArray* data, int32_t index, int32_t& x)
{
    if (index >= 0 && static_cast<int64_t>(data->m_Length) - index >= 10)
    {
        const uint8_t* p = data->Elements() + index;
        if (p[0] < 0x80)
        {
            x = p[0];
            return 1;
        }
        if (p[1] < 0x80)
        {
            x = static_cast<int32_t>((p[0] & 0x7Fu) | (static_cast<uint32_t>(p[1]) << 7));
            return 2;
        }
    }
    return ProtoHelper::ReadVariant(data, index, false, x);
}

inline int32_t ReadI64(ByteArray* data, int32_t index, int64_t& x)
{
    if (index >= 0 && static_cast<int64_t>(data->m_Length) - index >= 10 && data->Elements()[index] < 0x80)
    {
        x = data->Elements()[index];
        return 1;
    }
    return ProtoHelper::ReadVariant(data, index, false, x);
}

// The tag at q of a member in the usual form, read from the `left` bytes of
// its body: a one-byte kind and a field value of up to three bytes. Returns
// the tag's length and its field value, or 0 for another form.
inline int32_t PeekTag(const uint8_t* q, int32_t left, uint32_t& right)
{
    if (left < 2 || q[0] >= 0x80)
        return 0;
    if (q[1] < 0x80)
    {
        right = q[1];
        return 2;
    }
    if (left < 3)
        return 0;
    if (q[2] < 0x80)
    {
        right = (q[1] & 0x7Fu) | (static_cast<uint32_t>(q[2]) << 7);
        return 3;
    }
    if (left < 4 || q[3] >= 0x80)
        return 0;
    right = (q[1] & 0x7Fu) | ((q[2] & 0x7Fu) << 7) | (static_cast<uint32_t>(q[3]) << 14);
    return 4;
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
}  // namespace codec
}  // namespace vask::core
