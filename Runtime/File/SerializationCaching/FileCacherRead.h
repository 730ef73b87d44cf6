// Reads a file's blocks through the asynchronous read thread into two block
// buffers, with one block of read-ahead.
#pragma once

#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/File/SerializationCaching/CacheReaderBase.h"

class FileCacherRead : public CacheReaderBase
{
public:
    // The block count is accepted for callers that pass one: there are
    // always two block buffers.
    FileCacherRead(const char* path, size_t cacheSize, size_t blockCount = 2);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return m_CacheSize; }
    LudraStr GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileSize; }

private:
    struct CacheBlock
    {
        uint8_t* buffer = nullptr;
        int block = -1;
        bool locked = false;
    };

    int RequestBlock(int block);
    bool Request(int block, AsyncReadCommand& command, int slot);
    bool InProgress(int slot) const;

    size_t m_CacheSize;
    size_t m_FileSize;
    LudraStr m_Path;
    CacheBlock m_Blocks[2];
    AsyncReadCommand m_Commands[2];
    AsyncReadCommand m_DirectCommand;
};
