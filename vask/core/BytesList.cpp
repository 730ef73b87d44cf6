/*
 * Keeps byte ranges in three parallel arrays, where one index across them describes one segment,
 * and copies bytes only in ToByteArray. Add checks a range, while AddAll takes ranges that another
 * list has already checked; both store through Append, the one place where _size and _byteCount
 * change. The arrays stay null until the first non-empty segment arrives.
 */
#include "vask/core/BytesList.h"

#include <cstring>

#include "Runtime/Kelto/System/Collections/Generic/Comparer.h"

namespace vask::core
{
void BytesList::Add(ByteArray* array, int32_t offset, int32_t count)
{
    if (array == nullptr)
        Kelto::Raise<System::ArgumentNullException>("Value cannot be null.\nParameter name: array");
    // The 64-bit subtraction cannot overflow as offset + count could. With 4 bytes, offset 3 and
    // count 2, 4 - 3 = 1 is less than 2 and raises; offset 4 with count 0 passes.
    if (offset < 0 || count < 0 || static_cast<int64_t>(array->m_Length) - offset < count)
        Kelto::Raise<System::ArgumentOutOfRangeException>("The segment does not lie inside the array");
    Append(array, offset, count);
}

void BytesList::Append(ByteArray* array, int32_t offset, int32_t count)
{
    if (count == 0)
        return;  // nothing to send
    // ToByteArray needs the total as one int32_t length, so the sum is tested in 64 bits before
    // anything changes.
    if (static_cast<int64_t>(_byteCount) + count > INT32_MAX)
        Kelto::Raise<System::OverflowException>("The segments exceed 2 GB");
    // A segment that continues the last one in the same array extends it: the
    // bytes and their order are the same, and a gathered write has fewer pieces.
    if (_size > 0 && _arrays->Elements()[_size - 1] == array &&
        _offsets->Elements()[_size - 1] + _counts->Elements()[_size - 1] == offset)
    {
        _counts->Elements()[_size - 1] += count;
        _byteCount += count;
        return;
    }
    Reserve(_size + 1);
    _arrays->Elements()[_size] = array;
    _offsets->Elements()[_size] = offset;
    _counts->Elements()[_size] = count;
    ++_size;
    _byteCount += count;
}

void BytesList::Reserve(int32_t segments)
{
    // The length of _arrays speaks for all three arrays, which are grown together from the same
    // numbers.
    if (_arrays != nullptr && _arrays->m_Length >= segments)
        return;
    _arrays = Kelto::GrowArray(_arrays, _size, segments);
    _offsets = Kelto::GrowArray(_offsets, _size, segments);
    _counts = Kelto::GrowArray(_counts, _size, segments);
}

void BytesList::AddAll(Kelto::Ref<BytesList> other)
{
    int32_t n = other->_size;  // adding a list to itself adds its segments once
    if (n == 0)
        return;
    Reserve(_size + n);
    for (int32_t i = 0; i < n; ++i)
        Append(other->_arrays->Elements()[i], other->_offsets->Elements()[i], other->_counts->Elements()[i]);
}

ArraySegment BytesList::GetSegment(int32_t index)
{
    // As unsigned, -1 becomes 4294967295, so one comparison refuses negative indexes too.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(_size))
        Kelto::ThrowIndexOutOfRange();
    return {_arrays->Elements()[index], _offsets->Elements()[index], _counts->Elements()[index]};
}

ByteArray* BytesList::ToByteArray()
{
    ByteArray* out = ByteArray::New(_byteCount);
    int32_t at = 0;
    for (int32_t i = 0; i < _size; ++i)
    {
        int32_t count = _counts->Elements()[i];
        if (count > 0)
            std::memcpy(out->Elements() + at, _arrays->Elements()[i]->Elements() + _offsets->Elements()[i],
                        static_cast<size_t>(count));
        at += count;
    }
    return out;
}
}  // namespace vask::core

KELTO_DEFINE(vask::core::BytesList)
