/*
 * Keeps the bytes of in-memory files in two layouts: one contiguous block, owned or borrowed from
 * a caller, and a table of fixed-size blocks in which a null entry stands for zeros. Read, Write,
 * SetLength and Size hold m_Mutex for the length of the call. Lock keeps it until Unlock, so a
 * Lock needs its Unlock even when it returned null for an empty file. The factory functions build
 * the objects in memory from malloc_internal, so a plain delete would not match that allocation.
 */
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

SingleBlockMemoryFileData* NewSingleBlockMemoryFileData(MemLabelId label, void* data, uint64_t size,
                                                        bool takeOwnership)
{
    void* memory = malloc_internal(sizeof(SingleBlockMemoryFileData), alignof(SingleBlockMemoryFileData), label, 0,
                                   "", __LINE__);
    return new (memory) SingleBlockMemoryFileData(label, data, size, takeOwnership);
}

MultiBlocksMemoryFileData* NewMultiBlocksMemoryFileData(MemLabelId label, uint32_t blockSize)
{
    void* memory = malloc_internal(sizeof(MultiBlocksMemoryFileData), alignof(MultiBlocksMemoryFileData), label, 0,
                                   "", __LINE__);
    return new (memory) MultiBlocksMemoryFileData(label, blockSize);
}

// ---------------------------------------------------------------------------
// SingleBlockMemoryFileData

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemLabelId label, void* data, uint64_t size, bool takeOwnership)
    : MemoryFileData(label)
{
    if (data != nullptr && size != 0)
    {
        // The buffer is used in place and not copied. A borrowed one must outlive its use here,
        // and an owned one must suit free_alloc_internal with this label, since the destructor
        // frees it that way.
        m_Data = static_cast<uint8_t*>(data);
        m_Size = size;
        m_Capacity = size;
        m_Borrowed = !takeOwnership;
    }
    else if (size != 0)
    {
        // m_Size is not set here: without data, the size is room reserved in advance and not a
        // file length.
        Reserve(size);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (!m_Borrowed)
        free_alloc_internal(m_Data, m_Label);
}

// Takes no lock itself; Write and SetLength call it with m_Mutex held. The old bytes are copied
// before they are freed, and a borrowed buffer is left to its owner. Afterwards the block is
// owned.
void SingleBlockMemoryFileData::Reserve(uint64_t capacity)
{
    if (capacity <= m_Capacity)
        return;
    uint8_t* bytes = static_cast<uint8_t*>(malloc_internal(static_cast<size_t>(capacity), 16, m_Label, 0, "", __LINE__));
    if (m_Size != 0)
        std::memcpy(bytes, m_Data, static_cast<size_t>(m_Size));
    if (!m_Borrowed)
        free_alloc_internal(m_Data, m_Label);
    m_Data = bytes;
    m_Capacity = capacity;
    m_Borrowed = false;
}

void* SingleBlockMemoryFileData::Lock()
{
    m_Mutex.Lock();
    return m_Size != 0 ? m_Data : nullptr;
}

void SingleBlockMemoryFileData::Unlock(void*)
{
    m_Mutex.Unlock();
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t size, void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    // Also keeps the subtraction below from wrapping.
    if (position >= m_Size)
        return 0;
    const uint64_t count = std::min(size, m_Size - position);
    std::memcpy(buffer, m_Data + position, static_cast<size_t>(count));
    return count;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t size, const void* data)
{
    Mutex::AutoLock lock(m_Mutex);
    // A borrowed buffer is never outgrown by a write. With a capacity of 16, writing 10 bytes at
    // 12 stores 4 and returns 4, which MemoryFile::Write reports as false.
    if (m_Borrowed)
    {
        if (position >= m_Capacity)
            return 0;
        size = std::min(size, m_Capacity - position);
    }
    if (size == 0)
        return 0;
    const uint64_t end = position + size;
    if (end > m_Size)
    {
        if (end > m_Capacity)
            Reserve(std::max(end, m_Capacity * 2));
        // A write past the end leaves a gap that must not show old memory: with a size of 10 and a
        // position of 14, bytes 10 to 13 are cleared.
        if (position > m_Size)
            std::memset(m_Data + m_Size, 0, static_cast<size_t>(position - m_Size));
        m_Size = end;
    }
    std::memcpy(m_Data + position, data, static_cast<size_t>(size));
    return size;
}

void SingleBlockMemoryFileData::SetLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    // Growing a borrowed buffer past its capacity moves the file to an owned copy, so later writes
    // no longer reach the caller's memory.
    if (length > m_Capacity)
        Reserve(length);
    // Shrinking keeps the old bytes in place, so growing has to clear them: from 10 to 4 and back
    // to 8 clears bytes 4 to 7.
    if (length > m_Size)
        std::memset(m_Data + m_Size, 0, static_cast<size_t>(length - m_Size));
    m_Size = length;
}

uint64_t SingleBlockMemoryFileData::Size()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

// ---------------------------------------------------------------------------
// MultiBlocksMemoryFileData

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemLabelId label, uint32_t blockSize)
    : MemoryFileData(label), m_BlockSize(blockSize != 0 ? blockSize : kDefaultBlockSize)
{
    m_Blocks.reserve(64);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
        free_alloc_internal(block, m_Label);
}

// Blocks past the count are freed before the resize drops their pointers. New entries are null and
// cost no block memory until they are written.
void MultiBlocksMemoryFileData::AdjustBlocksCount(size_t count)
{
    for (size_t i = count; i < m_Blocks.size(); ++i)
        free_alloc_internal(m_Blocks[i], m_Label);
    if (count > m_Blocks.capacity())
        m_Blocks.reserve(static_cast<uint32_t>(std::max<size_t>(count, m_Blocks.capacity() * 2)));
    m_Blocks.resize_initialized(static_cast<uint32_t>(count), nullptr);
}

void* MultiBlocksMemoryFileData::Lock()
{
    m_Mutex.Lock();
    if (m_FileSize == 0)
        return nullptr;
    // A file that fits in its first block is handed out in place. Larger ones, or one whose first
    // block is a hole, get a contiguous copy.
    if (m_FileSize <= m_BlockSize && !m_Blocks.empty() && m_Blocks[0] != nullptr)
        return m_Blocks[0];
    void* whole = malloc_internal(m_FileSize, 16, m_Label, 0, "", __LINE__);
    // Read takes m_Mutex again on the same thread, so the mutex has to allow nested locking.
    Read(0, m_FileSize, whole);
    return whole;
}

void MultiBlocksMemoryFileData::Unlock(void* bytes)
{
    // A pointer other than the first block is the copy made by Lock. It is freed without being
    // written back, so changes made to it are lost.
    if (bytes != nullptr && (m_Blocks.empty() || bytes != m_Blocks[0]))
        free_alloc_internal(bytes, m_Label);
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t size, void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_FileSize)
        return 0;
    size = std::min<uint64_t>(size, m_FileSize - position);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < size)
    {
        const uint64_t at = position + done;
        const size_t index = static_cast<size_t>(at / m_BlockSize);
        if (index >= m_Blocks.size())
            break;
        const uint64_t offset = at % m_BlockSize;
        // Stops at the block's end or the request's end. With blocks of 100, reading 100 bytes at
        // 250 takes 50 from block 2 at offset 50, then 50 from block 3.
        const uint64_t count = std::min<uint64_t>(m_BlockSize - offset, size - done);
        if (m_Blocks[index] != nullptr)
            std::memcpy(out + done, m_Blocks[index] + offset, static_cast<size_t>(count));
        else
            std::memset(out + done, 0, static_cast<size_t>(count));
        done += count;
    }
    return done;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t size, const void* data)
{
    Mutex::AutoLock lock(m_Mutex);
    // The file size is kept in 32 bits, so a write ending beyond that is refused whole. The last
    // test catches a sum that wrapped around.
    if (size == 0 || position + size > std::numeric_limits<uint32_t>::max() || position + size < position)
        return 0;
    // The maximum matters: a write near the start would otherwise free the blocks behind it. An
    // end on a block boundary adds one spare null entry.
    AdjustBlocksCount(std::max<size_t>(m_Blocks.size(), static_cast<size_t>((position + size) / m_BlockSize + 1)));
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint64_t done = 0;
    while (done < size)
    {
        const uint64_t at = position + done;
        const size_t index = static_cast<size_t>(at / m_BlockSize);
        const uint64_t offset = at % m_BlockSize;
        const uint64_t count = std::min<uint64_t>(m_BlockSize - offset, size - done);
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = static_cast<uint8_t*>(malloc_internal(m_BlockSize, 16, m_Label, 0, "", __LINE__));
            // The write may cover just part of the block, and the rest must read as zeros.
            std::memset(m_Blocks[index], 0, m_BlockSize);
        }
        std::memcpy(m_Blocks[index] + offset, in + done, static_cast<size_t>(count));
        done += count;
    }
    // Overwriting bytes in the middle must not shorten the file.
    m_FileSize = static_cast<uint32_t>(std::max<uint64_t>(m_FileSize, position + size));
    return size;
}

void MultiBlocksMemoryFileData::SetLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    if (length > std::numeric_limits<uint32_t>::max())
        return;
    // Rounds up, so a partly used block is kept: with blocks of 100, a length of 250 keeps 3, 200
    // keeps 2 and 0 keeps none.
    const size_t keep = static_cast<size_t>((length + m_BlockSize - 1) / m_BlockSize);
    if (keep < m_Blocks.size())
        AdjustBlocksCount(keep);
    // Bytes past the new end of the last kept block read as zeros when the
    // file grows again.
    if (length < m_FileSize && keep > 0 && m_Blocks[keep - 1] != nullptr && length % m_BlockSize != 0)
    {
        // For a length of 250 and blocks of 100, this clears bytes 50 to 99 of the third block.
        const uint64_t offset = length % m_BlockSize;
        std::memset(m_Blocks[keep - 1] + offset, 0, static_cast<size_t>(m_BlockSize - offset));
    }
    m_FileSize = static_cast<uint32_t>(length);
}

uint64_t MultiBlocksMemoryFileData::Size()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_FileSize;
}
