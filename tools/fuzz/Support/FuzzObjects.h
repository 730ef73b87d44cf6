// What the stored-form fuzz targets do with an object: make one as a load
// does, read a stored form into it in either byte order, write it back, and
// cut an input into length-prefixed parts (one part an object).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"

namespace fuzz
{
template <class T>
T* Make()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

template <bool kSwap, class T>
void ReadStored(T& object, const uint8_t* data, size_t size)
{
    ReadStreamedFromMemory<kSwap>(data, size, [&](auto& read) { object.VirtualRedirectTransfer(read); });
}

// The object's stored form written to memory and dropped: the writer walks
// whatever the reader left.
template <class T>
void WriteBack(T& object)
{
    dynamic_array<uint8_t> out;
    MemoryCacheWriter cacher(out);
    StreamedBinaryWrite<false> write;
    CachedWriter& writer = write.Init(0);
    writer.InitWrite(cacher);
    object.VirtualRedirectTransfer(write);
    writer.CompleteWriting();
}

// A new T reset, read from the bytes, handed to `afterRead` (the target's
// own checks), written back and destroyed.
template <class T, bool kSwap, class AfterRead>
void ReadAndWrite(const uint8_t* data, size_t size, AfterRead afterRead)
{
    T* object = Make<T>();
    object->Reset();
    ReadStored<kSwap>(*object, data, size);
    afterRead(*object);
    WriteBack(*object);
    DestroySingleObject(object);
}

template <class T, bool kSwap>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    ReadAndWrite<T, kSwap>(data, size, [](T&) {});
}

struct Part
{
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The next part: a 16-bit little-endian length and its bytes; an input that
// ends early gives empty parts.
inline Part NextPart(const uint8_t*& cursor, const uint8_t* end)
{
    Part part;
    if (end - cursor < 2)
        return part;
    const size_t length = size_t(cursor[0]) | (size_t(cursor[1]) << 8);
    cursor += 2;
    part.data = cursor;
    part.size = std::min<size_t>(length, size_t(end - cursor));
    cursor += part.size;
    return part;
}

// A part read into an object as a load does, checked as a load checks; an
// empty part leaves the object as it was.
template <class T>
void ReadPart(T& object, const Part& part, bool swap)
{
    if (part.size == 0)
        return;
    if (swap)
        ReadStored<true>(object, part.data, part.size);
    else
        ReadStored<false>(object, part.data, part.size);
    object.CheckConsistency();
}
}  // namespace fuzz
