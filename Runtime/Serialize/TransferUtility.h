// Transfers over a whole object outside any file: type trees, byte arrays,
// copies between objects, reference collection and field lookup by path.
#pragma once

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/CacheReaderBase.h"
#include "Runtime/Serialize/TypeTree.h"

// Reads a byte array it does not own. The bytes are all in memory already, so
// the array is one block (of at least 256 bytes, fixed when the reader is
// made): reads never leave the block, and the cached reader's fast path
// serves every value.
class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr size_t kCacheSize = 256;
    explicit MemoryCacheReader(const dynamic_array<uint8_t>& data)
        : m_Data(data), m_BlockSize(data.size() > kCacheSize ? data.size() : kCacheSize)
    {
    }
    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    size_t GetCacheSize() const override { return m_BlockSize; }
    LudraStr GetPathName() const override { return LudraStr("MemoryStream"); }
    size_t GetFileLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Data.data()); }
    int GetLockCount() const { return m_LockCount; }

private:
    const dynamic_array<uint8_t>& m_Data;
    size_t m_BlockSize;
    int m_LockCount = 0;
};

// Writes into a byte array it does not own, growing it block by block.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;
    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) : m_Data(data) {}
    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    LudraStr GetPathName() const override { return LudraStr("MemoryStream"); }
    size_t GetFileLength() const override { return m_Data.size(); }

private:
    dynamic_array<uint8_t>& m_Data;
    int m_LockCount = 0;
};

// The child reached by a dotted path of direct-child names, or null.
TypeTreeIterator FindAttributeInTypeTreeNoArrays(const TypeTreeIterator& start, const char* path);

// Copies up to the first zero byte or the end; the cursor ends past the zero.
bool ReadString(LudraStr& out, const uint8_t*& cursor, const uint8_t* end);

void LogWriteSerializedDataError();
void LogReadSerializedDataError();
void LogCopySerializedTypeMismatch();
