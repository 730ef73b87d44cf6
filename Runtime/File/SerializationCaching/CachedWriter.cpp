/*
 * Copies outgoing bytes into the cacher's currently locked block and moves on to the next block
 * when the current one fills. InitWrite must run first, since it locks block 0 and sets the
 * pointers the other methods work from. One block stays locked until CompleteWriting releases it
 * and hands the cacher the final length.
 */
#include "Runtime/File/SerializationCaching/CachedWriter.h"

#include <algorithm>

void CachedWriter::InitWrite(CacheWriterBase& cacher)
{
    m_Cacher = &cacher;
    m_Block = 0;
    m_Cacher->LockCacheBlock(0, &m_CacheBlockBegin, &m_CacheEnd);
    m_CacheStart = m_CacheBlockBegin;
}

void CachedWriter::WriteSlow(const void* source, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const size_t blockSize = m_Cacher->GetCacheSize();
    while (size > 0)
    {
        const size_t count = std::min(blockSize, size);
        UpdateWriteCache(in, count);
        in += count;
        size -= count;
    }
}

void CachedWriter::UpdateWriteCache(const void* source, size_t size)
{
    if (size > m_Cacher->GetCacheSize())
        return;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const size_t position = GetPosition();
    // A chunk may straddle two blocks: with 100-byte blocks, 30 bytes at position 90 put 10 here,
    // SetPosition then locks the next block at offset 20, and the other 20 bytes go to its start.
    const size_t first = std::min(size, static_cast<size_t>(m_CacheEnd - m_CacheStart));
    std::memcpy(m_CacheStart, in, first);
    SetPosition(position + size);
    const size_t rest = size - first;
    if (rest > 0)
        std::memcpy(m_CacheStart - rest, in + first, rest);
}

void CachedWriter::SetPosition(size_t position)
{
    const size_t blockSize = m_Cacher->GetCacheSize();
    const size_t blockStart = static_cast<size_t>(m_Block) * blockSize;
    if (position >= blockStart && position < blockStart + blockSize)
    {
        m_CacheStart = m_CacheBlockBegin + (position - blockStart);
    }
    else if (position >= blockStart + blockSize && position < blockStart + 2 * blockSize)
    {
        // Also reached when a block is filled exactly, so the end of one block becomes offset 0 of
        // the next.
        m_Cacher->UnlockCacheBlock(m_Block);
        ++m_Block;
        m_Cacher->LockCacheBlock(m_Block, &m_CacheBlockBegin, &m_CacheEnd);
        m_CacheStart = m_CacheBlockBegin + (position - blockStart - blockSize);
    }
}

void CachedWriter::Align4Write()
{
    const uint8_t zero = 0;
    while ((static_cast<size_t>(m_CacheStart - m_CacheBlockBegin) & 3) != 0)
        Write(&zero, 1);
}

bool CachedWriter::CompleteWriting()
{
    const size_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    return m_Cacher->CompleteWriting(position);
}
