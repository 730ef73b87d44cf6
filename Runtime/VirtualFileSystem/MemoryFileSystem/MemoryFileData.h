// The reference-counted bytes of one in-memory file: either one contiguous
// block (possibly a caller's buffer, wrapped without copying) or fixed-size
// blocks allocated as they are first written.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class MemoryFileData : public ThreadSharedObject
{
public:
    explicit MemoryFileData(MemLabelId label) : m_Label(label) {}

    // The whole file as one piece; the data stays locked (writers wait)
    // until Unlock with the same pointer. Null for an empty file.
    virtual void* Lock() = 0;
    virtual void Unlock(void* bytes) = 0;
    virtual uint64_t Read(uint64_t position, uint64_t size, void* buffer) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t size, const void* data) = 0;
    virtual void SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;

    MemLabelId GetLabel() const { return m_Label; }
    // Drops one reference; the last one frees the data under its label.
    void ReleaseData() { Release(m_Label); }

protected:
    ~MemoryFileData() override = default;

    MemLabelId m_Label;
    Mutex m_Mutex;
};

class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With a buffer and a size: wraps the buffer (the file size is the given
    // size). takeOwnership hands the buffer over: it is then freed under the
    // label and may be regrown. Without a buffer: reserves size bytes, empty.
    SingleBlockMemoryFileData(MemLabelId label, void* data, uint64_t size, bool takeOwnership);

    void* Lock() override;
    void Unlock(void* bytes) override;
    uint64_t Read(uint64_t position, uint64_t size, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* data) override;
    void SetLength(uint64_t length) override;
    uint64_t Size() override;

protected:
    ~SingleBlockMemoryFileData() override;

private:
    void Reserve(uint64_t capacity);

    uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
    // The bytes are the caller's and must not be freed or grown.
    bool m_Borrowed = false;
};

class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    static constexpr uint32_t kDefaultBlockSize = 4096;

    MultiBlocksMemoryFileData(MemLabelId label, uint32_t blockSize = kDefaultBlockSize);

    void* Lock() override;
    void Unlock(void* bytes) override;
    uint64_t Read(uint64_t position, uint64_t size, void* buffer) override;
    // Writes whose end would pass 4 GiB write nothing: the size is 32-bit.
    uint64_t Write(uint64_t position, uint64_t size, const void* data) override;
    void SetLength(uint64_t length) override;
    uint64_t Size() override;

    size_t BlockCount() const { return m_Blocks.size(); }

protected:
    ~MultiBlocksMemoryFileData() override;

private:
    void AdjustBlocksCount(size_t count);

    uint32_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks {kMemFile};
    uint32_t m_FileSize = 0;
};

// Constructs data in memory from malloc_internal under the label.
SingleBlockMemoryFileData* NewSingleBlockMemoryFileData(MemLabelId label, void* data, uint64_t size,
                                                        bool takeOwnership);
MultiBlocksMemoryFileData* NewMultiBlocksMemoryFileData(MemLabelId label,
                                                        uint32_t blockSize = MultiBlocksMemoryFileData::kDefaultBlockSize);
