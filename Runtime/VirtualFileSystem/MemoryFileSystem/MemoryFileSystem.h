// Files and directories held in memory under a mount point ("mem:/" for the
// engine's instance). Names are case-insensitive: every path becomes a
// lower-case key relative to the mount point.
#pragma once

#include <functional>
#include <map>

#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

class MemoryFileData;

class MemoryFileSystem : public FileSystemHandler
{
public:
    enum NodeState : int32_t
    {
        kNodeReading = 1,
        kNodeWriting = 2,
        kNodeIdle = 8,
    };

    explicit MemoryFileSystem(const char* mountPoint);
    ~MemoryFileSystem() override;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    // Makes (or replaces the bytes of) a file over the caller's buffer, without
    // copying. With takeOwnership the buffer, allocated under kMemFile, is
    // freed by the file system; without it the buffer must outlive the file.
    bool CreateFileFromData(const char* path, void* data, UInt64 size, bool takeOwnership);
    bool IsEmpty() const;
    const char* Prefix() const { return m_Prefix.c_str(); }
    // The node's key for a path: relative to the mount point, lower case.
    LudraStr KeyForPath(const char* path) const;

    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Read(FileEntryData& entry, UInt64 position, UInt64 size, void* buffer, UInt64* actual) override;
    bool Read(FileEntryData& entry, UInt64 size, void* buffer, UInt64* actual) override;
    bool Write(FileEntryData& entry, UInt64 position, UInt64 size, const void* data, UInt64* actual) override;
    bool Write(FileEntryData& entry, UInt64 size, const void* data, UInt64* actual) override;
    bool Close(FileEntryData& entry) override;
    bool Seek(FileEntryData& entry, UInt64 offset, FileOrigin origin) override;
    UInt64 Position(FileEntryData& entry) override;
    bool SetLength(FileEntryData& entry, UInt64 length) override;
    UInt64 Size(FileEntryData& entry) override;

    // Only paths that start with the mount point are claimed.
    bool CanHandle(const char* path) const override;
    LudraStr ToAbsolute(const char* path) const override;
    bool IsAbsoluteFilePath(const char* path) const override;
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override;
    const char* Name() const override;
    bool Parent(const FileEntryData& entry, LudraStr& out) override;
    const char* Filename(const FileEntryData& entry) override;
    bool IsDir(const FileEntryData& entry) override;
    bool IsHidden(const FileEntryData& entry) override;
    bool IsSymLink(const FileEntryData& entry) override;
    DateTime LastModified(const FileEntryData& entry) override;
    bool IsLocked(const FileEntryData& entry) override;
    bool HasFastHash(const FileEntryData& entry, Hash128& out) override;
    bool SetFlags(const FileEntryData& entry, unsigned mask, unsigned values) override;
    bool CreateAsFile(const FileEntryData& entry) override;
    bool CreateAsDir(const FileEntryData& entry) override;
    bool Delete(const FileEntryData& entry, bool recursive) override;
    bool MoveToTrash(const FileEntryData& entry) override;
    bool Target(const FileEntryData& entry, FileSystemEntry& out) override;
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Copy(const FileEntryData& source, const FileEntryData& destination) override;
    LudraGUID GetAssetGUID(const FileEntryData& entry) override;
    bool MakeLocal(const FileEntryData& entry, bool flag) override;
    bool Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, void** context,
                   uint32_t flags) override;
    bool Touch(const FileEntryData& entry) override;
    bool Exists(const FileEntryData& entry) override;

private:
    struct Node
    {
        MemoryFileData* data;
        DateTime time;
        int32_t state;
    };
    // An ordered map, as the engine keeps it: there is no ordered engine
    // container besides the labelled standard one.
    using NodeMap = std::map<LudraStr, Node*, std::less<LudraStr>, stl_allocator<std::pair<const LudraStr, Node*>, kMemFile, 16>>;

    Node* FindNode(const LudraStr& key) const;
    Node* FindOrCreateNode(const LudraStr& key, bool asFile);
    void FreeNode(Node* node);

    NodeMap m_Nodes;
    mutable Mutex m_Mutex;
    LudraStr m_Prefix;
};
