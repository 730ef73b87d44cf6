// An ordered list of byte segments (array, offset, count) that refer to their
// arrays without copying: the output of the tag-based format, sent with one
// gathered write. Only what the format needs so far; the game core framework
// owns this class. Adjacent segments of one array are joined.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/core/ArraySegment.h"

namespace vask::core
{
class BytesList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() {}
    // ArgumentNullException for no array, ArgumentOutOfRangeException when the
    // range does not lie inside it.
    KELTO_METHOD_DECL(void, Add, (ByteArray* array, int32_t offset, int32_t count));
    KELTO_METHOD_DECL(void, AddAll, (Kelto::Ref<BytesList> other));
    KELTO_METHOD_DECL(int32_t, get_ByteCount, ()) const { return _byteCount; }
    int32_t get_Count() const { return _size; }
    ArraySegment GetSegment(int32_t index);
    KELTO_METHOD_DECL(ByteArray*, ToByteArray, ());

private:
    void Append(ByteArray* array, int32_t offset, int32_t count);
    void Reserve(int32_t segments);

public:

    KELTO_MEMBER(Kelto::Array<ByteArray*>*, _arrays);
    KELTO_MEMBER(Kelto::Array<int32_t>*, _offsets);
    KELTO_MEMBER(Kelto::Array<int32_t>*, _counts);
    KELTO_MEMBER(int32_t, _size);
    KELTO_MEMBER(int32_t, _byteCount);
};
}  // namespace vask::core
