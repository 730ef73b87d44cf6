// The byte size a writer stores before a blob: what a reader of the blob
// takes from its allocator, found by reading the blob's stored form back
// into an allocator that counts (with each allocation's alignment padding),
// so that the size always agrees with the transfer functions.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace cobrel
{
class MeasuringAllocator final : public memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        m_Used = ((m_Used + alignment - 1) & ~uint64_t(alignment - 1)) + size;
        return m_Storage.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override { m_Storage.Deallocate(pointer); }
    uint64_t GetUsed() const { return m_Used; }

private:
    memory::ChainedAllocator m_Storage;
    uint64_t m_Used = 0;
};

template <class T>
uint32_t MeasureBlob(T& root)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter cacher(bytes);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        root.Transfer(write);
        writer.CompleteWriting();
    }
    MeasuringAllocator counter;
    void* storage = counter.Allocate(sizeof(T), alignof(T));
    if (storage == nullptr)
        return 0;
    T* copy = new (storage) T();
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead<false> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, bytes.size());
    read.SetUserData(&counter);
    copy->Transfer(read);
    reader.End();
    return counter.GetUsed() > UINT32_MAX ? UINT32_MAX : uint32_t(counter.GetUsed());
}
}  // namespace cobrel
