// The virtual file system: every path the engine opens is routed to the
// handler mounted for it (the local files of the device, files held in memory,
// the files of loaded asset bundles). Code above this layer builds a
// FileSystemEntry for a path and asks it, or opens it through a FileAccessor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Hash128.h"

using UInt64 = uint64_t;

enum FilePermission : int32_t
{
    kReadPermission = 0,
    kWritePermission = 1,
    kReadWritePermission = 2,
    kAppendPermission = 3,
};

enum FileOrigin : int32_t
{
    kFileOriginBegin = 1,
    kFileOriginCurrent = 2,
    kFileOriginEnd = 3,
};

enum FileAutoBehavior : int32_t
{
    kFileAutoBehaviorNone = 0,
};

enum FileLockMode : int32_t
{
    kFileLockNone = 0,
    kFileLockShared = 1,
    kFileLockExclusive = 2,
};

enum FileEnumerationFlag : int32_t
{
    kFileEnumNone = 0,
    kFileEnumSkipHiddenFiles = 0x02,
    kFileEnumSkipHiddenDirectories = 0x04,
    kFileEnumSkipFiles = 0x08,
    kFileEnumSkipDirectories = 0x10,
    kFileEnumSkipDotNames = 0x20,
};

// Paths are stored in fixed buffers so that entries allocate nothing.
inline constexpr size_t kMaxPathBuffer = 1040;
inline constexpr size_t kMaxPathLength = kMaxPathBuffer - 1;

class FileSystemHandler;
class FileAccessorHandler;

// Error code kept in an entry whose path did not fit its buffer.
inline constexpr int32_t kFileErrorPathTooLong = 36;  // ENAMETOOLONG

struct FileEntryData
{
    FileEntryData();
    // Copies the path and both handlers only; the copy's handler then takes it.
    FileEntryData(const FileEntryData& other);
    FileEntryData& operator=(const FileEntryData& other);
    ~FileEntryData();

    // False (and the path left empty) when the text does not fit.
    bool SetPath(const char* text, size_t length);
    bool SetPath(const char* text);

    char path[kMaxPathBuffer];
    FileSystemHandler* handler;
    FileAccessorHandler* accessor;
    void* file;
    int32_t lastError;
};

struct FileEntryInfo
{
    char path[kMaxPathBuffer];
    DateTime lastModified;
    bool isDirectory;
    bool isSymLink;
    bool isHidden;
};

using FileEntryInfoArray = dynamic_array<FileEntryInfo>;

// What follows the last '/' or '\\' of a path; the whole path when it has neither.
const char* FilenameOfPath(const char* path);
// Whether the enumeration flags drop the entry.
bool IsFileEntryDroppedByFlags(const FileEntryInfo& info, uint32_t flags);
// Appends info unless the flags drop it; true when it was kept.
bool AppendFileEntryInfo(FileEntryInfoArray& out, const FileEntryInfo& info, uint32_t flags);

class FileSystemEntry;

class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() = default;

    virtual bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) = 0;
    virtual bool Read(FileEntryData& entry, UInt64 position, UInt64 size, void* buffer, UInt64* actual) = 0;
    virtual bool Read(FileEntryData& entry, UInt64 size, void* buffer, UInt64* actual) = 0;
    virtual bool Write(FileEntryData& entry, UInt64 position, UInt64 size, const void* data, UInt64* actual) = 0;
    virtual bool Write(FileEntryData& entry, UInt64 size, const void* data, UInt64* actual) = 0;
    virtual bool Close(FileEntryData& entry) = 0;
    virtual bool Seek(FileEntryData& entry, UInt64 offset, FileOrigin origin) = 0;
    virtual UInt64 Position(FileEntryData& entry) = 0;
    virtual bool SetLength(FileEntryData& entry, UInt64 length) = 0;
    virtual UInt64 Size(FileEntryData& entry) = 0;
};

class FileSystemHandler : public FileAccessorHandler
{
public:
    virtual bool CanHandle(const char* path) const = 0;
    virtual LudraStr ToAbsolute(const char* path) const = 0;
    virtual bool IsAbsoluteFilePath(const char* path) const = 0;
    virtual void InitializeFileEntry(FileEntryData& entry) = 0;
    virtual void DestroyFileEntry(FileEntryData& entry) = 0;
    virtual const char* Name() const = 0;
    virtual bool Parent(const FileEntryData& entry, LudraStr& out);
    virtual const char* Filename(const FileEntryData& entry);
    virtual bool IsDir(const FileEntryData& entry) = 0;
    virtual bool IsHidden(const FileEntryData& entry);
    virtual bool IsSymLink(const FileEntryData& entry);
    virtual DateTime LastModified(const FileEntryData& entry);
    virtual bool IsLocked(const FileEntryData& entry);
    virtual bool HasFastHash(const FileEntryData& entry, Hash128& out);
    virtual bool SetFlags(const FileEntryData& entry, unsigned mask, unsigned values);
    virtual bool CreateAsFile(const FileEntryData& entry);
    virtual bool CreateAsDir(const FileEntryData& entry) = 0;
    virtual bool Delete(const FileEntryData& entry, bool recursive) = 0;
    virtual bool MoveToTrash(const FileEntryData& entry);
    virtual bool Target(const FileEntryData& entry, FileSystemEntry& out);
    virtual bool Lock(FileEntryData& entry, FileLockMode mode);
    virtual bool Copy(const FileEntryData& source, const FileEntryData& destination);
    virtual bool AtomicMove(const FileEntryData& source, const FileEntryData& destination);
    virtual LudraGUID GetAssetGUID(const FileEntryData& entry);
    virtual bool MakeLocal(const FileEntryData& entry, bool flag);
    // Appends to out without clearing it. With recursive set, a kept
    // directory's contents follow right after its own entry, unless the
    // handler says otherwise (the memory handler lists its keys in order).
    virtual bool Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, void** context,
                           uint32_t flags) = 0;
    virtual bool Touch(const FileEntryData& entry);
    virtual bool Exists(const FileEntryData& entry) = 0;
};

class FileSystemEntry
{
public:
    FileSystemEntry();
    explicit FileSystemEntry(const char* path);

    void Set(const char* path);
    const char* Path() const { return m_Data.path; }
    const char* Filename() const;

    bool Exists() const;
    bool IsDir() const;
    bool FolderExists() const;
    bool IsLocked() const;
    bool CreateAsDir() const;
    bool SetFlags(unsigned mask, unsigned values) const;
    bool Delete(bool recursive) const;
    UInt64 Size() const;

    // Replaces the destination with a copy of this entry (directories recursively).
    bool CopyTo(const FileSystemEntry& destination) const;
    bool Move(const FileSystemEntry& destination) const;
    bool MoveByCopying(const FileSystemEntry& destination) const;

    FileEntryData& Data() { return m_Data; }
    const FileEntryData& Data() const { return m_Data; }
    FileSystemHandler* Handler() const { return m_Data.handler; }
    FileAccessorHandler* Accessor() const { return m_Data.accessor; }

private:
    mutable FileEntryData m_Data;
};

class FileAccessor
{
public:
    FileAccessor() = default;
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    bool Open(const FileSystemEntry& entry, FilePermission permission, FileAutoBehavior behavior);
    bool Open(const FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior);
    bool Open(const char* path, FilePermission permission, FileAutoBehavior behavior);

    bool Read(UInt64 size, void* buffer, UInt64* actual);
    bool Read(UInt64 position, UInt64 size, void* buffer, UInt64* actual);
    bool Write(UInt64 size, const void* data, UInt64* actual);
    bool Write(UInt64 position, UInt64 size, const void* data, UInt64* actual);
    bool Seek(UInt64 offset, FileOrigin origin);
    UInt64 Position();
    UInt64 Size();
    bool Close();

    FileEntryData& Data() { return m_Data; }

private:
    FileEntryData m_Data;
    bool m_IsOpen = false;
};

// Streams an opened source into an opened destination and closes the
// destination; false when a byte was not read or written.
bool CopyFileContents(FileAccessor& source, FileAccessor& destination);

class LocalFileSystemiPhone;
class MemoryFileSystem;

inline constexpr const char* kMemoryFileSystemMountPoint = "mem:/";

class FileSystem
{
public:
    static void Start();
    static void Shutdown();
    static void StaticInitialize() {}
    static void StaticDestroy() {}

    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    void MountHandler(FileSystemHandler* handler);
    void UnmountHandler(FileSystemHandler* handler);
    MemoryFileSystem* MountMemoryFileSystem();
    MemoryFileSystem* GetMemoryFileSystem() const { return m_MemoryHandler; }
    bool IsMounted(const FileSystemHandler* handler) const;
    // The mounted handlers in mount order (a copy; the list may change meanwhile).
    std::vector<FileSystemHandler*> MountedHandlers() const;

    FileSystemHandler* GetHandlerForPath(const char* path) const;
    bool Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, uint32_t flags) const;
    bool Delete(const char* path, bool recursive) const;
    // Creates every directory along the path; true when the path then names
    // a directory (one that already existed counts).
    bool CreatePath(const char* path) const;
    LudraStr ToAbsolute(const char* path) const;
    bool IsAbsoluteFilePath(const char* path) const;

    LudraStr CurrentDirectory() const;
    LudraStr SetCurrentDirectory(const LudraStr& directory) const;
    LudraStr GetApplicationFolder() const;
    LudraStr LastErrorMessage() const;

    LocalFileSystemiPhone& LocalFileSystem() const { return *m_LocalHandler; }

private:
    LocalFileSystemiPhone* m_LocalHandler;
    MemoryFileSystem* m_MemoryHandler;
    // Read on every routing from any thread, changed by mounting: guarded.
    mutable Mutex m_HandlersMutex;
    std::vector<FileSystemHandler*, stl_allocator<FileSystemHandler*, kMemFile, 16>> m_Handlers;
};

// Null before FileSystem::Start and after FileSystem::Shutdown.
FileSystem* GetFileSystemPtr();
FileSystem& GetFileSystem();
