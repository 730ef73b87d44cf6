// A memory stream of fixed 256-byte blocks: written through the cache-writer
// interface, read back through a MemoryCacherReadBlocks view of the same
// blocks. Reused across writes: each write starts again at block 0.
#pragma once

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/CacheReaderBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemLabelId label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Keeps length / 256 + 1 blocks and frees the rest.
    bool CompleteWriting(size_t length) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    LudraStr GetPathName() const override { return LudraStr("MemoryStream"); }
    size_t GetFileLength() const override { return m_FileLength; }

    uint8_t** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int GetLockCount() const { return m_LockCount; }

private:
    void ResizeBlocks(size_t count);

    dynamic_array<uint8_t*> m_Blocks;
    MemLabelId m_Label;
    size_t m_FileLength = 0;
    int m_LockCount = 0;
};
