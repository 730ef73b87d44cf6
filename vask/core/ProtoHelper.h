// The bottom layer of the tag-based binary format: variable-length integers,
// zigzag, little-endian fixed-width numbers, bit casts and length-prefixed
// text and bytes, on a caller's byte array at an int32 index.
//
// Writers return the bytes written and never grow the buffer: they check the
// room first (VerifySpace) and fail with ArgumentOutOfRangeException. Readers
// return the bytes consumed and give the value through the last parameter;
// reading past the end raises IndexOutOfRangeException, a varint of more than
// ten bytes ArgumentException, a text or bytes length that does not fit the
// input ArgumentOutOfRangeException.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/core/ArraySegment.h"

namespace vask::core
{

enum class ProtoWireType : int32_t
{
    VARINT = 0,
    FIXED64 = 1,
    LENGTH_DELIMITED = 2,
    FIXED32 = 5,
};

class ProtoHelper
{
public:
    static constexpr int32_t Int32Msb = INT32_MIN;
    static constexpr int64_t Int64Msb = INT64_MIN;

    static int32_t WriteVariant(uint32_t value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(int32_t value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(uint64_t value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(int64_t value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(bool value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(uint8_t value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(int8_t value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(float value, ByteArray* buffer, int32_t index, bool zigzag = false);
    static int32_t WriteVariant(double value, ByteArray* buffer, int32_t index, bool zigzag = false);

    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, uint32_t& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, int32_t& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, uint64_t& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, int64_t& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, bool& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, uint8_t& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, int8_t& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, float& value);
    static int32_t ReadVariant(ByteArray* source, int32_t index, bool zigzag, double& value);

    static int32_t WriteFixed32(int32_t value, ByteArray* buffer, int32_t index);
    static int32_t WriteFixed32(uint32_t value, ByteArray* buffer, int32_t index);
    static int32_t WriteFixed32(float value, ByteArray* buffer, int32_t index);
    static int32_t ReadFixed32(ByteArray* source, int32_t index, int32_t& value);
    static int32_t ReadFixed32(ByteArray* source, int32_t index, uint32_t& value);
    static int32_t ReadFixed32(ByteArray* source, int32_t index, float& value);
    static int32_t WriteFixed64(int64_t value, ByteArray* buffer, int32_t index);
    static int32_t WriteFixed64(uint64_t value, ByteArray* buffer, int32_t index);
    static int32_t WriteFixed64(double value, ByteArray* buffer, int32_t index);
    static int32_t ReadFixed64(ByteArray* source, int32_t index, int64_t& value);
    static int32_t ReadFixed64(ByteArray* source, int32_t index, uint64_t& value);
    static int32_t ReadFixed64(ByteArray* source, int32_t index, double& value);

    static int32_t WriteString(System::String* value, ByteArray* buffer, int32_t index);
    static int32_t ReadString(ByteArray* source, int32_t index, System::String*& value);
    static int32_t WriteBytes(ByteArray* source, int32_t sourceIndex, ByteArray* buffer, int32_t index, int32_t length);
    static int32_t WriteBytes(const ArraySegment& source, ByteArray* buffer, int32_t index);
    static int32_t ReadBytes(ByteArray* source, int32_t sourceIndex, ByteArray*& bytes);
    static int32_t ReadBytes(ByteArray* source, int32_t sourceIndex, ArraySegment& bytes);

    static int32_t WriteTag(int32_t fieldNumber, ProtoWireType dataType, ByteArray* buffer, int32_t index);
    static int32_t ReadTag(ByteArray* source, int32_t index, ProtoWireType& dataType, int32_t& fieldNumber);

    static uint32_t Zig(int32_t value) { return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31); }
    static uint64_t Zig(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }
    static int32_t Zag(uint32_t ziggedValue) { return static_cast<int32_t>((ziggedValue >> 1) ^ (0u - (ziggedValue & 1u))); }
    static int64_t Zag(uint64_t ziggedValue) { return static_cast<int64_t>((ziggedValue >> 1) ^ (0ull - (ziggedValue & 1ull))); }

    static int32_t ComputeVarint32Length(uint32_t value);
    static int32_t ComputeVarint64Length(uint64_t value);

    static int32_t Float2Int(float value);
    static float Int2Float(int32_t value);
    static int64_t Double2Long(double value);
    static double Long2Double(int64_t value);

    // Fails (ArgumentOutOfRangeException) unless `required` bytes fit from `index` on.
    static void VerifySpace(int32_t required, ByteArray* bytes, int32_t index);
};
}  // namespace vask::core
