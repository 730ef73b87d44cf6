// The archive delegate of the asset-bundle redirector: the storages mounted
// into it and an item for every node of each. No archive is ever mounted in
// the engine today, so only mounting bookkeeping and removal exist.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Threads/Mutex.h"

class ArchiveFileSystemStorage;

class ArchiveFileSystem
{
public:
    void MountArchive(ArchiveFileSystemStorage* storage);
    bool UnmountArchive(ArchiveFileSystemStorage* storage);
    bool HasMountedArchives() const;
    // True when an item exists for the full path (mount path and node path).
    bool HasItem(const LudraStr& path) const;

private:
    void RemoveStorage(ArchiveFileSystemStorage* storage);

    std::vector<ArchiveFileSystemStorage*, stl_allocator<ArchiveFileSystemStorage*, kMemFile, 16>> m_Storages;
    mutable Mutex m_Mutex;
    // Stands in for the engine's map until the engine containers land.
    std::map<LudraStr, ArchiveFileSystemStorage*, std::less<LudraStr>,
             stl_allocator<std::pair<const LudraStr, ArchiveFileSystemStorage*>, kMemFile, 16>>
        m_Items;
};
