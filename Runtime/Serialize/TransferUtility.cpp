/*
 * Supplies the in-memory ends of the cached reader and writer, along with helpers for finding type
 * tree nodes, reading terminated strings and reporting errors. The reading side lends out blocks
 * of an existing byte array; the writing side grows its array block by block and cuts it to the
 * real length on completion. Both count the blocks they hand out in m_LockCount.
 */
#include "Runtime/Serialize/TransferUtility.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    // The cached reader checks bounds before it reads directly; stay inside
    // the array all the same.
    const size_t available = position < m_Data.size() ? std::min(size, m_Data.size() - position) : 0;
    if (available != 0)
        std::memcpy(destination, m_Data.data() + position, available);
    // Whatever the array cannot supply is zeroed, so the destination is fully set: 4 bytes asked
    // at position 6 of 8 give two real bytes and two zeros.
    if (available < size)
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
}

void MemoryCacheReader::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    ++m_LockCount;
    const size_t start = size_t(block) * m_BlockSize;
    if (start >= m_Data.size())
    {
        // No bytes: an empty block at a real address, so that the cached
        // reader's pointer arithmetic stays defined and its slow path reports.
        static uint8_t empty;
        *begin = &empty;
        *end = &empty;
        return;
    }
    *begin = const_cast<uint8_t*>(m_Data.data()) + start;
    *end = *begin + std::min(m_BlockSize, m_Data.size() - start);
}

void MemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    ++m_LockCount;
    const size_t needed = size_t(block) * kCacheSize + kCacheSize;
    // Capacity at least doubles when it has to grow, which keeps the copying low over many blocks.
    if (m_Data.capacity() < needed)
        m_Data.reserve(std::max<size_t>(needed, size_t(m_Data.capacity()) * 2));
    // New bytes start as zero. Growing may move the storage, so the block's pointers are taken
    // only afterwards.
    if (m_Data.size() < needed)
        m_Data.resize_initialized(needed, 0);
    *begin = m_Data.data() + size_t(block) * kCacheSize;
    *end = *begin + kCacheSize;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    // The array ends on a block boundary until now; this drops the unused tail.
    m_Data.resize_uninitialized(size);
    m_Data.shrink_to_fit();
    return true;
}

// Walks the path one name at a time, descending on the first child that matches. Siblings are not
// tried again if the rest of the path fails, and a failed search gives a null iterator.
TypeTreeIterator FindAttributeInTypeTreeNoArrays(const TypeTreeIterator& start, const char* path)
{
    if (start.IsNull() || path == nullptr)
        return TypeTreeIterator();
    const size_t length = FindTypeTreeSeperator(path);
    for (TypeTreeIterator child = start.Children(); child; child = child.Next())
    {
        const char* name = child.Name();
        // Comparing the length as well stops a child from matching on a mere prefix.
        if (std::strlen(name) == length && std::strncmp(name, path, length) == 0)
        {
            if (path[length] == '\0')
                return child;
            return FindAttributeInTypeTreeNoArrays(child, path + length + 1);
        }
    }
    return TypeTreeIterator();
}

// Takes characters up to a zero byte or the end, so a string without a terminator is accepted and
// leaves the cursor at end.
bool ReadString(LudraStr& out, const uint8_t*& cursor, const uint8_t* end)
{
    const uint8_t* start = cursor;
    while (cursor < end && *cursor != 0)
        ++cursor;
    out.assign(reinterpret_cast<const char*>(start), size_t(cursor - start));
    // Steps over the terminator so that the next call starts at the following string.
    if (cursor < end)
        ++cursor;
    return true;
}

void LogWriteSerializedDataError()
{
    ErrorString("Error while writing serialized data.");
}

void LogReadSerializedDataError()
{
    ErrorString("Error while reading serialized data.");
}

void LogCopySerializedTypeMismatch()
{
    ErrorString("Source and Destination Types do not match");
}
