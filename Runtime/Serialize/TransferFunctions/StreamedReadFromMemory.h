// Reading a stored form that is already in memory (tests, fuzz targets,
// benchmarks): the streamed reader over a memory block of the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferUtility.h"

// Runs `transfer` with a streamed reader (byte-swapping with kSwap) over a
// copy of the `size` bytes at `data`.
template <bool kSwap = false, class F>
void ReadStreamedFromMemory(const uint8_t* data, size_t size, F&& transfer)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead<kSwap> read;
    CachedReader& reader = read.Init(0);
    reader.InitRead(cacher, 0, bytes.size());
    transfer(read);
    reader.End();
}
