/*
 * Gives each opener its own permission and position over file data that several MemoryFile objects
 * may share. Reads and writes go through the positioned forms, which pass the work to the data
 * object and then move m_Position past the bytes handled. After Close the data pointer is null,
 * and the calls that need it fail.
 */
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

MemoryFile::MemoryFile(MemoryFileData* data, FilePermission permission, MemLabelId label)
    : m_Data(data), m_Permission(permission), m_Label(label)
{
    if (m_Data != nullptr)
        m_Data->Retain();
    else
        m_Data = NewMultiBlocksMemoryFileData(label);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
    {
        // Runs once per object, for shared and fresh data alike; clearing the pointer makes the
        // destructor's second Close harmless.
        m_Data->ReleaseData();
        m_Data = nullptr;
    }
    return true;
}

bool MemoryFile::Read(UInt64 position, UInt64 size, void* buffer, UInt64* actual)
{
    if (m_Data == nullptr || (m_Permission != kReadPermission && m_Permission != kReadWritePermission))
        return false;
    // At or past the end the count is zero and the result still true, unlike a local file's
    // sequential read.
    const UInt64 count = m_Data->Read(position, size, buffer);
    m_Position = position + count;
    if (actual != nullptr)
        *actual = count;
    return true;
}

bool MemoryFile::Read(UInt64 size, void* buffer, UInt64* actual)
{
    return Read(m_Position, size, buffer, actual);
}

bool MemoryFile::Write(UInt64 position, UInt64 size, const void* data, UInt64* actual)
{
    if (m_Data == nullptr || m_Permission == kReadPermission)
        return false;
    const UInt64 count = m_Data->Write(position, size, data);
    m_Position = position + count;
    if (actual != nullptr)
        *actual = count;
    return count == size;
}

bool MemoryFile::Write(UInt64 size, const void* data, UInt64* actual)
{
    return Write(m_Position, size, data, actual);
}

bool MemoryFile::Seek(UInt64 offset, FileOrigin origin)
{
    if (m_Data == nullptr)
        return false;
    const UInt64 size = m_Data->Size();
    UInt64 target;
    if (origin == kFileOriginCurrent)
        target = m_Position + offset;
    else if (origin == kFileOriginEnd)
    {
        if (offset > size)
            return false;
        target = size - offset;
    }
    else
        target = offset;
    // The end itself is a valid target. With 10 bytes, an offset of 3 from the end gives 7.
    if (target > size)
        return false;
    m_Position = target;
    return true;
}

bool MemoryFile::SetLength(UInt64 length)
{
    if (m_Data == nullptr || m_Permission == kReadPermission)
        return false;
    // The position stays put, so after a shrink it may lie past the end.
    m_Data->SetLength(length);
    return true;
}

UInt64 MemoryFile::Size() const
{
    return m_Data != nullptr ? m_Data->Size() : 0;
}
