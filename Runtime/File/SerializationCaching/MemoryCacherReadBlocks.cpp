/*
 * Hands out pointers straight into blocks the caller owns, so locking copies nothing.
 */
#include "Runtime/File/SerializationCaching/MemoryCacherReadBlocks.h"

#include <algorithm>

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    ReadFileCache(*this, destination, position, size);
}

void MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    // For 250 bytes in blocks of 100, block 2 ends after 50 bytes.
    const size_t start = static_cast<size_t>(block) * m_CacheSize;
    *begin = m_Blocks[block];
    *end = *begin + (start < m_FileLength ? std::min(m_CacheSize, m_FileLength - start) : 0);
}
