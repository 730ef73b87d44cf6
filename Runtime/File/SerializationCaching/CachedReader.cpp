/*
 * Moves a window over a cacher's blocks and copies values out of it. One block is locked at a
 * time, and the position is derived from the block number and the distance of m_CacheStart from
 * the block's begin, so the pointer may run past the block until a slow read relocks. InitRead
 * must come first and End last, while the cacher is alive. Once a bounds check fails the reader
 * stays failed: later checked reads fill with zeros and SetPosition does nothing.
 */
#include "Runtime/File/SerializationCaching/CachedReader.h"

#include <algorithm>

#include "Runtime/File/DataFileFailures.h"
#include "Runtime/Utilities/LogAssert.h"

void CachedReader::LockBlock(int block)
{
    m_Block = block;
    m_Cacher->LockCacheBlock(block, &m_CacheBlockBegin, &m_CacheEnd);
}

void CachedReader::InitRead(CacheReaderBase& cacher, size_t position, size_t size)
{
    m_Cacher = &cacher;
    m_CacheSize = cacher.GetCacheSize();
    m_MinimumPosition = position;
    m_MaximumPosition = position + size;
    LockBlock(static_cast<int>(position / m_CacheSize));
    const size_t blockStart = static_cast<size_t>(m_Block) * m_CacheSize;
    // In this first block the window is cut at the object's end, so a fast read cannot pass it:
    // position 10 and size 20 leave the window ending 30 bytes into the block.
    m_CacheEnd = std::min(m_CacheEnd, m_CacheBlockBegin + (m_MaximumPosition - blockStart));
    m_CacheStart = m_CacheBlockBegin;
    SetPosition(position);
}

void CachedReader::SetPosition(size_t position)
{
    // Size 0 lets the position stand exactly at the object's end; a refused one leaves block and
    // pointer as they were.
    OutOfBoundsError(position, 0);
    if (m_OutOfBoundsRead)
        return;
    const int block = static_cast<int>(position / m_CacheSize);
    if (block != m_Block)
    {
        if (m_Block != -1)
            m_Cacher->UnlockCacheBlock(m_Block);
        LockBlock(block);
    }
    m_CacheStart = m_CacheBlockBegin + (position - static_cast<size_t>(m_Block) * m_CacheSize);
}

bool CachedReader::OutOfBoundsError(size_t position, size_t size)
{
    if (m_OutOfBoundsRead)
        return true;
    const size_t end = position + size;
    const bool failures[3] = {end > m_Cacher->GetFileLength(), end > m_MaximumPosition, position < m_MinimumPosition};
    for (bool failed : failures)
    {
        if (!failed)
            continue;
        const LudraStr message = "The file '" + m_Cacher->GetPathName() +
                                 "' is corrupted! Remove it and launch ludra again!\n[Position out of bounds!]";
        DebugStringToFile(message.c_str(), 0, "", __LINE__, LogMode::ModuleFailure);
        RecordDataFileFailure(m_Cacher->GetPathName().c_str(), "corrupted: a read past the end of its data");
        m_OutOfBoundsRead = true;
    }
    return m_OutOfBoundsRead;
}

void CachedReader::ReadSlow(void* destination, size_t size)
{
    size_t position = GetPosition();
    // The whole range is checked up front, so a read that starts inside and ends outside gives
    // nothing but zeros.
    if (OutOfBoundsError(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t remaining = size;

    const size_t intoBlock = position % m_CacheSize;
    if (intoBlock != 0)
    {
        const size_t count = std::min(remaining, m_CacheSize - intoBlock);
        UpdateReadCache(out, count);
        out += count;
        remaining -= count;
        position += count;
    }

    // Whole blocks bypass the window. With 7168-byte blocks, a read of 36740 bytes from 100 first
    // takes 7068 to reach the boundary, then 4 blocks (28672 bytes) directly, then 1000 through
    // the last block.
    const size_t wholeBlocks = (std::min(m_Cacher->GetFileLength(), position + remaining) - position) / m_CacheSize;
    if (wholeBlocks > 0)
    {
        const size_t count = wholeBlocks * m_CacheSize;
        m_Cacher->DirectRead(out, position, count);
        // The locked block stays; the next slow read repositions from here.
        m_CacheStart += count;
        out += count;
        remaining -= count;
    }

    while (remaining > 0)
    {
        const size_t count = std::min(remaining, m_CacheSize);
        UpdateReadCache(out, count);
        out += count;
        remaining -= count;
    }
}

void CachedReader::UpdateReadCache(void* destination, size_t size)
{
    const size_t position = GetPosition();
    if (OutOfBoundsError(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }
    SetPosition(position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t available = m_CacheEnd > m_CacheStart ? static_cast<size_t>(m_CacheEnd - m_CacheStart) : 0;
    const size_t first = std::min(size, available);
    std::memcpy(out, m_CacheStart, first);
    if (first < size)
    {
        // Locks the block holding the end, which is the next one for sizes up to a block. Four
        // bytes at 7166 copy 2 from block 0, move to 7170 in block 1 and copy 2 from its start.
        SetPosition(position + size);
        const size_t rest = size - first;
        const size_t restStart = position + first - static_cast<size_t>(m_Block) * m_CacheSize;
        std::memcpy(out + first, m_CacheBlockBegin + restStart, rest);
    }
    else
    {
        m_CacheStart += size;
    }
}

void CachedReader::Skip(size_t count)
{
    m_CacheStart += count;
    if (m_CacheStart > m_CacheEnd)
        SetPosition(GetPosition());
}

void CachedReader::Align4Read()
{
    const size_t offset = static_cast<size_t>(m_CacheStart - m_CacheBlockBegin);
    // Rounds up within the block: offset 5 becomes 8, and 8 stays 8.
    m_CacheStart = m_CacheBlockBegin + ((offset + 3) & ~static_cast<size_t>(3));
}

size_t CachedReader::End()
{
    // Taken before m_Block is reset, since the position is computed from it. The check catches a
    // Skip or Align4Read that went past the object.
    const size_t position = GetPosition();
    OutOfBoundsError(position, 0);
    if (m_Block != -1)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return position;
}

void CachedReader::InitResourceImages(const ResourceImageGroup& group)
{
    // Only pointers are copied, so the images must outlive the reader's use of them.
    for (int i = 0; i < kResourceImageCount; ++i)
        m_ResourceImages[i] = group.resourceImages[i];
}

void CachedReader::SetActiveResourceImage(int index)
{
    m_ActiveResourceImage = index >= 0 && index < kResourceImageCount ? m_ResourceImages[index] : nullptr;
}

uint8_t* CachedReader::FetchResourceImageData(size_t offset, size_t size)
{
    if (m_ActiveResourceImage != nullptr)
    {
        // Offsets come from the file: a range past the image is not handed out.
        const size_t imageSize = m_ActiveResourceImage->GetSize();
        // Subtracting after the offset test avoids wrap-around: offset 2 with a size of SIZE_MAX
        // would add up to 1 and look valid.
        if (m_ActiveResourceImage->GetData() == nullptr || offset > imageSize || size > imageSize - offset)
            return nullptr;
        return m_ActiveResourceImage->GetData() + offset;
    }
    const LudraStr path = m_Cacher != nullptr ? m_Cacher->GetPathName() : LudraStr();
    ErrorString(("Resource image for '" + path + "' couldn't be loaded!").c_str());
    return nullptr;
}
