// A read cacher over blocks that already lie in memory.
#pragma once

#include "Runtime/File/SerializationCaching/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    // The blocks are not owned; each is cacheSize bytes except the last.
    MemoryCacherReadBlocks(uint8_t** blocks, size_t fileLength, size_t cacheSize)
        : m_Blocks(blocks), m_FileLength(fileLength), m_CacheSize(cacheSize)
    {
    }

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override {}
    size_t GetCacheSize() const override { return m_CacheSize; }
    LudraStr GetPathName() const override { return LudraStr("none"); }
    size_t GetFileLength() const override { return m_FileLength; }
    void* GetAddressOfMemory() override { return m_Blocks[0]; }

private:
    uint8_t** m_Blocks;
    size_t m_FileLength;
    size_t m_CacheSize;
};
