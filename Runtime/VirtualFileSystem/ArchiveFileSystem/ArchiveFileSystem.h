// The archive delegate of the asset-bundle redirector: it serves the nodes of
// the archive storages mounted into it, by the full path of each (the
// storage's mount path and the node's path). Entries for other paths go to
// the local handler. It is never mounted in the file system itself: the
// redirector hands it the entries it does not map.
#pragma once

#include <functional>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystemStorage.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

class ArchiveFileSystem : public FileSystemHandler
{
public:
    ArchiveFileSystem();
    ~ArchiveFileSystem() override;
    ArchiveFileSystem(const ArchiveFileSystem&) = delete;
    ArchiveFileSystem& operator=(const ArchiveFileSystem&) = delete;

    // The storage stays the caller's; it must outlive its mounting.
    void MountArchive(ArchiveFileSystemStorage* storage);
    bool UnmountArchive(ArchiveFileSystemStorage* storage);
    bool HasMountedArchives() const;
    // True when an item exists for the full path (mount path and node path).
    bool HasItem(const LudraStr& path) const;

    bool CanHandle(const char* path) const override;
    LudraStr ToAbsolute(const char* path) const override;
    bool IsAbsoluteFilePath(const char* path) const override;
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override;
    const char* Name() const override;

    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Read(FileEntryData& entry, UInt64 position, UInt64 size, void* buffer, UInt64* actual) override;
    bool Read(FileEntryData& entry, UInt64 size, void* buffer, UInt64* actual) override;
    bool Close(FileEntryData& entry) override;
    bool Seek(FileEntryData& entry, UInt64 offset, FileOrigin origin) override;
    UInt64 Position(FileEntryData& entry) override;
    UInt64 Size(FileEntryData& entry) override;
    bool IsDir(const FileEntryData& entry) override;
    bool Exists(const FileEntryData& entry) override;
    bool Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, void** context,
                   uint32_t flags) override;

    // Archives are read-only.
    bool Write(FileEntryData&, UInt64, UInt64, const void*, UInt64*) override { return false; }
    bool Write(FileEntryData&, UInt64, const void*, UInt64*) override { return false; }
    bool SetLength(FileEntryData&, UInt64) override { return false; }
    bool CreateAsDir(const FileEntryData&) override { return false; }
    bool Delete(const FileEntryData&, bool) override { return false; }

private:
    struct Item
    {
        ArchiveFileSystemStorage* storage;
        ArchiveStorageNode node;
    };
    struct OpenFile;

    void RemoveStorage(ArchiveFileSystemStorage* storage);
    bool FindItem(const char* path, Item& out) const;
    // Reads through the item's storage while it is still mounted.
    bool ReadItem(const OpenFile& file, UInt64 position, UInt64 size, void* buffer, UInt64* actual);

    dynamic_array<ArchiveFileSystemStorage*> m_Storages;
    mutable Mutex m_Mutex;
    // An ordered map, as the engine keeps it: there is no ordered engine
    // container besides the labelled standard one.
    std::map<LudraStr, Item, std::less<LudraStr>, stl_allocator<std::pair<const LudraStr, Item>, kMemFile, 16>> m_Items;
};
