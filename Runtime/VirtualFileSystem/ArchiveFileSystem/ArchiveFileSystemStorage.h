// One opened archive: its nodes sorted by path under a mount path, each a
// stretch of bytes (offset, size) of the archive file, read as stored.
#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

struct ArchiveStorageNode
{
    LudraStr path;
    UInt64 offset = 0;
    UInt64 size = 0;
    uint32_t flags = 0;
};

class ArchiveFileSystemStorage
{
public:
    // The archive file is opened on the first read of a node; a storage
    // without one has nodes that cannot be read.
    explicit ArchiveFileSystemStorage(const LudraStr& mountPath, const LudraStr& archivePath = LudraStr())
        : m_MountPath(mountPath), m_ArchivePath(archivePath)
    {
    }
    ArchiveFileSystemStorage(const ArchiveFileSystemStorage&) = delete;
    ArchiveFileSystemStorage& operator=(const ArchiveFileSystemStorage&) = delete;

    // Keeps the nodes sorted by path.
    void AddNode(const ArchiveStorageNode& node);
    const std::vector<ArchiveStorageNode, stl_allocator<ArchiveStorageNode, kMemFile, 16>>& Nodes() const { return m_Nodes; }
    const LudraStr& MountPath() const { return m_MountPath; }

    // Appends the nodes whose path begins with the prefix (all for an empty
    // prefix); false without an output array.
    bool Enumerate(const char* prefix, FileEntryInfoArray* out, uint32_t flags) const;

    // Reads up to `size` bytes of the node from `position` within it; false
    // when the archive file cannot be opened or read.
    bool ReadNode(const ArchiveStorageNode& node, UInt64 position, UInt64 size, void* buffer, UInt64* actual);

private:
    LudraStr m_MountPath;
    LudraStr m_ArchivePath;
    std::vector<ArchiveStorageNode, stl_allocator<ArchiveStorageNode, kMemFile, 16>> m_Nodes;
    // Reads of several entries share the one open archive file.
    Mutex m_FileMutex;
    FileAccessor m_File;
    bool m_FileOpen = false;
};
