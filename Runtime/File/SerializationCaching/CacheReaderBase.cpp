/*
 * Supplies defaults for the optional cacher operations, which report failure by null or false, and
 * a copy loop that gathers a byte range block by block. The loop unlocks each block before locking
 * the next, so it holds one at a time.
 */
#include "Runtime/File/SerializationCaching/CacheReaderBase.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

bool CacheWriterBase::WriteHeaderAndCloseFile(void*, size_t, size_t)
{
    return false;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

void ReadFileCache(CacheReaderBase& cacher, void* destination, size_t position, size_t size)
{
    // Also keeps end - 1 below from wrapping round when position and size are both 0.
    if (size == 0)
        return;
    const size_t blockSize = cacher.GetCacheSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t end = position + size;
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* blockEnd = nullptr;
        cacher.LockCacheBlock(static_cast<int>(block), &begin, &blockEnd);
        const size_t blockStart = block * blockSize;
        const size_t from = std::max(position, blockStart);
        // With 256-byte blocks, position 250 and size 10 take 6 bytes from block 0 and 4 from
        // block 1; a shorter last block cuts the copy off at its end.
        const size_t to = std::min(end, blockStart + static_cast<size_t>(blockEnd - begin));
        if (to > from)
            std::memcpy(out + (from - position), begin + (from - blockStart), to - from);
        cacher.UnlockCacheBlock(static_cast<int>(block));
    }
}
