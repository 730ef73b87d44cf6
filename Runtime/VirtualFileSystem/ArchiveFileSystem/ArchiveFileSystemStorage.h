// One opened archive: its nodes sorted by path under a mount path. Nothing in
// the engine opens archives yet; the storage carries what removing one needs.
#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"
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
    explicit ArchiveFileSystemStorage(const LudraStr& mountPath) : m_MountPath(mountPath) {}

    // Keeps the nodes sorted by path.
    void AddNode(const ArchiveStorageNode& node);
    const std::vector<ArchiveStorageNode, stl_allocator<ArchiveStorageNode, kMemFile, 16>>& Nodes() const { return m_Nodes; }
    const LudraStr& MountPath() const { return m_MountPath; }

    // Appends the nodes whose path begins with the prefix (all for an empty
    // prefix); false without an output array.
    bool Enumerate(const char* prefix, FileEntryInfoArray* out, uint32_t flags) const;

private:
    LudraStr m_MountPath;
    std::vector<ArchiveStorageNode, stl_allocator<ArchiveStorageNode, kMemFile, 16>> m_Nodes;
};
