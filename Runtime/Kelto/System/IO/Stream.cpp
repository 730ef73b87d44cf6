/*
 * Gives the base stream its default behaviour and implements a growable stream over a byte array.
 * Stream raises for seeking unless a subclass overrides it, builds the single-byte calls on Read
 * and Write, and guards disposal with m_Disposed. MemoryStream keeps its content in the first
 * _length bytes of _buffer, and its overrides call CheckOpen before they touch that state; ToArray
 * does not, so it still works after Dispose.
 */
#include "Runtime/Kelto/System/IO/Stream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"

namespace System::IO
{
KELTO_DEFINE(Stream)

int64_t Stream::Seek(int64_t, int32_t)
{
    Kelto::Raise<NotSupportedException>("This stream does not support seeking.");
}

int64_t Stream::get_Length()
{
    Kelto::Raise<NotSupportedException>("This stream does not support seeking.");
}

int64_t Stream::get_Position()
{
    Kelto::Raise<NotSupportedException>("This stream does not support seeking.");
}

void Stream::set_Position(int64_t)
{
    Kelto::Raise<NotSupportedException>("This stream does not support seeking.");
}

int32_t Stream::ReadByte()
{
    auto* one = Kelto::Array<uint8_t>::New(1);
    // Anything but one byte read, such as 0 at the end, becomes -1, which no byte value from 0 to
    // 255 can equal.
    return Read(one, 0, 1) == 1 ? one->Elements()[0] : -1;
}

void Stream::WriteByte(uint8_t value)
{
    auto* one = Kelto::Array<uint8_t>::New(1);
    one->Elements()[0] = value;
    Write(one, 0, 1);
}

void Stream::Dispose()
{
    if (m_Disposed)
        return;
    // Set before DisposeCore runs, so a nested or repeated Dispose returns at once.
    m_Disposed = true;
    DisposeCore();
}

void Stream::CheckOpen() const
{
    if (m_Disposed)
        Kelto::Raise<ObjectDisposedException>("Cannot access a closed Stream.");
}

void Stream::CheckBuffer(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    if (offset < 0 || count < 0)
        Kelto::Raise<ArgumentOutOfRangeException>("Non-negative number required.");
    // Subtracting avoids the overflow that offset + count could hit: with length 10, offset 1 and
    // count 2147483647 the right side is negative and the range is refused.
    if (offset > buffer->m_Length - count)
        Kelto::Raise<ArgumentException>("Offset and length were out of bounds for the array.");
}

KELTO_DEFINE(MemoryStream)

void MemoryStream::Ctor(Kelto::Array<uint8_t>* buffer)
{
    // The array is taken over without a copy, so writes that stay within its length change the
    // caller's array.
    _buffer = Kelto::NotNull(buffer);
    _length = buffer->m_Length;
}

int32_t MemoryStream::Read(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    CheckBuffer(buffer, offset, count);
    // The position may lie past the end, which makes this negative; that reads as end of stream.
    int32_t n = std::min(count, _length - _position);
    if (n <= 0)
        return 0;
    std::memcpy(buffer->Elements() + offset, _buffer->Elements() + _position, static_cast<size_t>(n));
    _position += n;
    return n;
}

void MemoryStream::Write(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    CheckBuffer(buffer, offset, count);
    if (count > 0x7FFFFFFF - _position)
        Kelto::Raise<IOException>("Stream was too long.");
    int32_t end = _position + count;
    if (end > _length)
    {
        _buffer = Kelto::GrowArray(_buffer, _length, end);
        // A write past the end leaves a gap that must read as zeros. With _length 4, _position 10
        // and count 2, bytes 4 to 9 are cleared and _length becomes 12.
        if (_position > _length)
            std::memset(_buffer->Elements() + _length, 0, static_cast<size_t>(_position - _length));
        _length = end;
    }
    std::memcpy(_buffer->Elements() + _position, buffer->Elements() + offset, static_cast<size_t>(count));
    _position = end;
}

int64_t MemoryStream::Seek(int64_t offset, int32_t origin)
{
    CheckOpen();
    int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? _position : _length;
    // An unknown origin has picked _length as its base above, but is refused here before that is
    // used.
    if (origin < 0 || origin > 2)
        Kelto::Raise<ArgumentException>("Invalid seek origin.");
    set_Position(base + offset);
    return _position;
}

int64_t MemoryStream::get_Length()
{
    CheckOpen();
    return _length;
}

int64_t MemoryStream::get_Position()
{
    CheckOpen();
    return _position;
}

void MemoryStream::set_Position(int64_t position)
{
    CheckOpen();
    if (position < 0 || position > 0x7FFFFFFF)
        Kelto::Raise<ArgumentOutOfRangeException>("The position must be within the stream's range.");
    _position = static_cast<int32_t>(position);
}

Kelto::Array<uint8_t>* MemoryStream::ToArray()
{
    // Sized by _length, not by the buffer, which may have spare room after growth.
    auto* copy = Kelto::Array<uint8_t>::New(_length);
    if (_length > 0)
        std::memcpy(copy->Elements(), _buffer->Elements(), static_cast<size_t>(_length));
    return copy;
}
}  // namespace System::IO
