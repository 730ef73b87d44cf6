// The local handler on POSIX: buffered C streams and the POSIX file calls.
#pragma once

#include "Runtime/VirtualFileSystem/LocalFileSystem.h"

// Declares the POSIX side of the local handler and leaves the platform's own folders open.
// GetApplicationPath, GetApplicationFolder and GetUserAppCacheFolder stay pure virtual, so this
// class can't be instantiated and a platform class such as LocalFileSystemiPhone has to supply
// them. Open, read, write, seek and lock calls take the entry by mutable reference, while path
// queries and path changes take it as const.
class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Read(FileEntryData& entry, UInt64 position, UInt64 size, void* buffer, UInt64* actual) override;
    // Continues at the current position. At the end of the file this form fails with a count of
    // zero, while the positioned one succeeds with zero.
    bool Read(FileEntryData& entry, UInt64 size, void* buffer, UInt64* actual) override;
    bool Write(FileEntryData& entry, UInt64 position, UInt64 size, const void* data, UInt64* actual) override;
    bool Write(FileEntryData& entry, UInt64 size, const void* data, UInt64* actual) override;
    bool Close(FileEntryData& entry) override;
    bool Seek(FileEntryData& entry, UInt64 offset, FileOrigin origin) override;
    UInt64 Position(FileEntryData& entry) override;
    bool SetLength(FileEntryData& entry, UInt64 length) override;
    UInt64 Size(FileEntryData& entry) override;

    bool Parent(const FileEntryData& entry, LudraStr& out) override;
    const char* Filename(const FileEntryData& entry) override;
    bool IsDir(const FileEntryData& entry) override;
    bool IsHidden(const FileEntryData& entry) override;
    bool IsSymLink(const FileEntryData& entry) override;
    DateTime LastModified(const FileEntryData& entry) override;
    bool IsLocked(const FileEntryData& entry) override;
    bool SetFlags(const FileEntryData& entry, unsigned mask, unsigned values) override;
    bool CreateAsFile(const FileEntryData& entry) override;
    bool CreateAsDir(const FileEntryData& entry) override;
    // Without recursive, a folder that has contents is refused. Links are unlinked and not
    // followed, so their targets survive.
    bool Delete(const FileEntryData& entry, bool recursive) override;
    bool Target(const FileEntryData& entry, FileSystemEntry& out) override;
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Copy(const FileEntryData& source, const FileEntryData& destination) override;
    bool AtomicMove(const FileEntryData& source, const FileEntryData& destination) override;
    bool Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, void** context,
                   uint32_t flags) override;
    bool Exists(const FileEntryData& entry) override;

    virtual LudraStr GetApplicationPath() const = 0;
    virtual LudraStr GetApplicationFolder() const = 0;
    // Lies inside the contents path: an application folder of /app gives /app/Data and
    // /app/Data/Managed.
    virtual LudraStr GetApplicationManagedPath() const;
    virtual LudraStr GetApplicationContentsPath() const;
    virtual LudraStr GetUserAppCacheFolder() const = 0;
    virtual LudraStr GetUserAppDataFolder() const;
    // "ludra3d" under the user's configuration folder, made (0700) when missing.
    virtual LudraStr GetUserConfigFolder() const;
};
