// Writes serialized data forward through a cacher's blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/File/SerializationCaching/CacheReaderBase.h"

class CachedWriter
{
public:
    void InitWrite(CacheWriterBase& cacher);

    void Write(const void* source, size_t size)
    {
        if (m_CacheStart + size < m_CacheEnd)
        {
            std::memcpy(m_CacheStart, source, size);
            m_CacheStart += size;
            return;
        }
        WriteSlow(source, size);
    }

    template <class T>
    void Write(const T& value)
    {
        Write(&value, sizeof(T));
    }

    // size must not exceed one block (larger writes write nothing).
    void UpdateWriteCache(const void* source, size_t size);
    // Within the current block or the next one; other positions are ignored.
    void SetPosition(size_t position);
    size_t GetPosition() const
    {
        return static_cast<size_t>(m_Block) * m_Cacher->GetCacheSize() +
               static_cast<size_t>(m_CacheStart - m_CacheBlockBegin);
    }
    void Align4Write();
    bool CompleteWriting();

private:
    void WriteSlow(const void* source, size_t size);

    uint8_t* m_CacheStart = nullptr;
    uint8_t* m_CacheBlockBegin = nullptr;
    uint8_t* m_CacheEnd = nullptr;
    int m_Block = -1;
    CacheWriterBase* m_Cacher = nullptr;
};
