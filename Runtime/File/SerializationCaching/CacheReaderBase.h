// Cachers lend their source or destination out as equal-sized blocks, one at
// a time, to the cached reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/LudraStr.h"

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;
    // size bytes at an absolute position straight into the destination.
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    // begin and end of the valid bytes of the block (the last one is shorter).
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual LudraStr GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // Only cachers whose source is one piece of memory have an address.
    virtual void* GetAddressOfMemory();
};

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;
    virtual bool CompleteWriting(size_t size) = 0;
    virtual bool WriteHeaderAndCloseFile(void* header, size_t headerPosition, size_t headerSize);
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual LudraStr GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};

// Copies a byte range through the cacher's blocks.
void ReadFileCache(CacheReaderBase& cacher, void* destination, size_t position, size_t size);
