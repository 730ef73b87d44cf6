// Reads serialized data through a cacher's blocks. Values inside the locked
// block are copied with plain pointer arithmetic; reads that leave it are
// checked against the object's bounds and the source's length, and a read
// outside them yields zeros and one error.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/File/SerializationCaching/CacheReaderBase.h"
#include "Runtime/File/SerializationCaching/ResourceImage.h"

class CachedReader
{
public:
    CachedReader() = default;

    // The object spans [position, position + size).
    void InitRead(CacheReaderBase& cacher, size_t position, size_t size);
    void SetPosition(size_t position);
    size_t GetPosition() const
    {
        return static_cast<size_t>(m_Block) * m_CacheSize + static_cast<size_t>(m_CacheStart - m_CacheBlockBegin);
    }

    void Read(void* destination, size_t size)
    {
        if (m_CacheStart + size <= m_CacheEnd && m_CacheStart >= m_CacheBlockBegin)
        {
            std::memcpy(destination, m_CacheStart, size);
            m_CacheStart += size;
            return;
        }
        ReadSlow(destination, size);
    }

    // One value at an absolute position; the reader is left after it.
    // Arrays and pointers go to the byte read above, never here.
    template <class T>
        requires(!std::is_array_v<T> && !std::is_pointer_v<T>)
    void Read(T& value, size_t position)
    {
        const size_t blockStart = static_cast<size_t>(m_Block) * m_CacheSize;
        m_CacheStart = m_CacheBlockBegin + (static_cast<ptrdiff_t>(position) - static_cast<ptrdiff_t>(blockStart));
        if (position < blockStart || m_CacheStart + sizeof(T) > m_CacheEnd)
        {
            UpdateReadCache(&value, sizeof(T));
            return;
        }
        std::memcpy(&value, m_CacheStart, sizeof(T));
        m_CacheStart += sizeof(T);
    }

    // The bytes from the position on that lie in the locked block and in the
    // object, readable as plain memory; Advance passes over what was read.
    const uint8_t* GetReadableRange(size_t& bytes) const
    {
        const size_t position = GetPosition();
        bytes = 0;
        if (m_OutOfBoundsRead || m_CacheStart < m_CacheBlockBegin || m_CacheStart > m_CacheEnd ||
            position < m_MinimumPosition || position >= m_MaximumPosition)
            return m_CacheStart;
        bytes = std::min(static_cast<size_t>(m_CacheEnd - m_CacheStart), m_MaximumPosition - position);
        return m_CacheStart;
    }
    void Advance(size_t bytes) { m_CacheStart += bytes; }

    void UpdateReadCache(void* destination, size_t size);
    void Skip(size_t count);
    void Align4Read();
    // Releases the block; the position reached.
    size_t End();
    // True when the range lies outside the object or the source (logged).
    bool OutOfBoundsError(size_t position, size_t size);
    bool IsOutOfBounds() const { return m_OutOfBoundsRead; }
    // One past the last byte of the object being read.
    size_t GetMaximumPosition() const { return m_MaximumPosition; }

    void InitResourceImages(const ResourceImageGroup& group);
    // Arrays read while an image is active hold a count and an offset into it
    // (-1: none active).
    void SetActiveResourceImage(int index);
    bool HasActiveResourceImage() const { return m_ActiveResourceImage != nullptr; }
    // The range inside the active image; null (and an error) without one, and
    // null when the range passes the image's end.
    uint8_t* FetchResourceImageData(size_t offset, size_t size);

private:
    void ReadSlow(void* destination, size_t size);
    void LockBlock(int block);

    uint8_t* m_CacheStart = nullptr;
    uint8_t* m_CacheBlockBegin = nullptr;
    uint8_t* m_CacheEnd = nullptr;
    CacheReaderBase* m_Cacher = nullptr;
    int m_Block = -1;
    size_t m_CacheSize = 0;
    size_t m_MinimumPosition = 0;
    size_t m_MaximumPosition = 0;
    bool m_OutOfBoundsRead = false;
    ResourceImage* m_ActiveResourceImage = nullptr;
    ResourceImage* m_ResourceImages[kResourceImageCount] = {};
};
