// The open-file object of the memory file system: one reader's or writer's
// view (permission and position) of shared file data.
#pragma once

#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

class NonCopyable
{
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    ~NonCopyable() = default;
};

class IFile : public NonCopyable
{
public:
    virtual ~IFile() = default;
    virtual bool IsOpen() const = 0;
    virtual bool Close() = 0;
    virtual bool Read(UInt64 position, UInt64 size, void* buffer, UInt64* actual) = 0;
    virtual bool Read(UInt64 size, void* buffer, UInt64* actual) = 0;
    virtual bool Write(UInt64 position, UInt64 size, const void* data, UInt64* actual) = 0;
    virtual bool Write(UInt64 size, const void* data, UInt64* actual) = 0;
    virtual bool Seek(UInt64 offset, FileOrigin origin) = 0;
    virtual UInt64 Position() const = 0;
    virtual bool SetLength(UInt64 length) = 0;
    virtual UInt64 Size() const = 0;
    virtual bool Flush() = 0;
};

class MemoryFile : public IFile
{
public:
    // Takes a reference on the data; null data gets fresh, empty blocks.
    MemoryFile(MemoryFileData* data, FilePermission permission, MemLabelId label);
    ~MemoryFile() override;

    bool IsOpen() const override { return m_Data != nullptr; }
    bool Close() override;
    bool Read(UInt64 position, UInt64 size, void* buffer, UInt64* actual) override;
    bool Read(UInt64 size, void* buffer, UInt64* actual) override;
    // False when fewer bytes than asked were written (a caller's buffer is
    // never written past its end); the count tells how many were.
    bool Write(UInt64 position, UInt64 size, const void* data, UInt64* actual) override;
    bool Write(UInt64 size, const void* data, UInt64* actual) override;
    // kFileOriginEnd counts the offset backwards from the end.
    bool Seek(UInt64 offset, FileOrigin origin) override;
    UInt64 Position() const override { return m_Position; }
    bool SetLength(UInt64 length) override;
    UInt64 Size() const override;
    bool Flush() override { return true; }

private:
    MemoryFileData* m_Data;
    FilePermission m_Permission;
    MemLabelId m_Label;
    UInt64 m_Position = 0;
};
