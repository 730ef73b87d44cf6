// A byte buffer that grows as bytes are appended; its storage is always under
// the label Utility, so whoever fills it need not know how it is freed.
#pragma once

#include <cstddef>
#include <cstdint>

class GrowableBuffer
{
public:
    GrowableBuffer() = default;
    ~GrowableBuffer();
    GrowableBuffer(const GrowableBuffer&) = delete;
    GrowableBuffer& operator=(const GrowableBuffer&) = delete;

    // False, with the contents unchanged, when memory runs out.
    bool Append(const void* bytes, size_t count);
    bool Reserve(size_t capacity);
    void Clear() { m_Size = 0; }
    // Frees the storage.
    void Release();

    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    size_t GetCapacity() const { return m_Capacity; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
