/*
 * Puts simple path-based helpers and the File class on top of the virtual file system. The helpers
 * open a FileAccessor for a single transfer and close it again, while File keeps its accessor and
 * a position between calls. Opening a File goes through RetriableOperation, which repeats a failed
 * attempt after a pause when the caller asks for it. Most helpers use the global file system, so
 * it has to be running first.
 */
#include "Runtime/File/FileVFS.h"

#include <new>

#include "Runtime/File/RetriableOperation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Holds references to the File's accessor and entry, so both must exist before it and stay put
// while Perform runs.
class OpenFileOperation : public RetriableOperation
{
public:
    OpenFileOperation(FileAccessor& accessor, FileEntryData& entry, FilePermission permission)
        : m_Accessor(accessor), m_Entry(entry), m_Permission(permission)
    {
    }
    bool Execute() override { return m_Accessor.Open(m_Entry, m_Permission, kFileAutoBehaviorNone); }

private:
    FileAccessor& m_Accessor;
    FileEntryData& m_Entry;
    FilePermission m_Permission;
};

constexpr int kOpenRetryCount = 5;
constexpr double kOpenRetryDelay = 0.2;
}

// retryCount is the total number of attempts, not the extra ones. With 5 and 0.2 seconds there are
// at most five tries and four pauses, 0.8 seconds of sleep in all. With 0 the operation still runs
// once and never sleeps.
bool RetriableOperation::Perform(RetriableOperation& operation, int retryCount, double delaySeconds)
{
    while (!operation.Execute())
    {
        --retryCount;
        if (retryCount < 1)
            return false;
        Thread::Sleep(delaySeconds);
    }
    return true;
}

bool IsDirectoryCreated(const char* path)
{
    const LudraStr absolute = PathToAbsolutePath(path);
    return FileSystemEntry(absolute.c_str()).FolderExists();
}

// True for plain files only: a directory also exists, so it is ruled out first.
bool IsFileCreated(const char* path)
{
    const LudraStr absolute = PathToAbsolutePath(path);
    FileSystemEntry entry(absolute.c_str());
    if (entry.IsDir())
        return false;
    return entry.Exists();
}

bool IsAbsoluteFilePath(const char* path)
{
    return GetFileSystem().IsAbsoluteFilePath(path);
}

LudraStr PathToAbsolutePath(const char* path)
{
    return GetFileSystem().ToAbsolute(path);
}

bool GetFolderContentsAtPath(const char* path, FolderContents& out)
{
    FileEntryInfoArray children;
    GetFileSystem().Enumerate(path, children, false, 0);
    for (const FileEntryInfo& child : children)
        out.insert(LudraStr(child.path));
    return true;
}

bool ReadStringFromFile(LudraStr* out, const char* path)
{
    FileSystemEntry entry(path);
    const UInt64 size64 = entry.Size();
    // The helpers serve files below 2 GiB.
    if (size64 > 0x7FFFFFFFu)
        return false;
    const int size = static_cast<int>(size64);
    FileAccessor accessor;
    if (!accessor.Open(entry, kReadPermission, kFileAutoBehaviorNone))
        return false;
    // The string must have its full size before the read, which writes straight into its buffer.
    // Until this point out is untouched, so a failed open leaves the caller's text as it was.
    out->resize(static_cast<size_t>(size));
    UInt64 actual = 0;
    bool ok = true;
    // An empty file succeeds without a read, with actual and size both 0.
    if (size != 0)
        ok = accessor.Read(static_cast<UInt64>(size), out->data(), &actual);
    accessor.Close();
    // Fewer bytes than the size taken earlier means failure, and the text is cleared so that a
    // partial result is never returned.
    if (ok && actual == static_cast<UInt64>(size))
        return true;
    out->clear();
    return false;
}

bool WriteBytesToFile(const void* data, int size, const char* path)
{
    // Checked before the cast to unsigned, where -1 would become an enormous length.
    if (size < 0)
        return false;
    FileAccessor accessor;
    if (!accessor.Open(path, kWritePermission, kFileAutoBehaviorNone))
        return false;
    UInt64 actual = 0;
    const bool ok = accessor.Write(static_cast<UInt64>(size), data, &actual);
    accessor.Close();
    return ok;
}

bool ReadFromFile(const char* path, void* buffer, int position, int size)
{
    if (position < 0 || size < 0)
        return false;
    FileAccessor accessor;
    if (!accessor.Open(path, kReadPermission, kFileAutoBehaviorNone))
        return false;
    UInt64 actual = 0;
    const bool ok = accessor.Read(static_cast<UInt64>(position), static_cast<UInt64>(size), buffer, &actual);
    accessor.Close();
    return ok;
}

bool DeleteFileOrDirectory(const char* path)
{
    return GetFileSystem().Delete(path, true);
}

// An existing directory counts as success and an existing file as failure. The parent must already
// be there; CreateDirectoryRecursive handles missing ones.
bool CreateDirectory(const char* path)
{
    FileSystemEntry entry(path);
    if (entry.Exists())
        return entry.IsDir();
    if (entry.CreateAsDir())
        return true;
    printf_console("CreateDirectory '%s' failed: %s\n", PathToAbsolutePath(path).c_str(),
                   GetFileSystem().LastErrorMessage().c_str());
    return false;
}

int GetFileLength(const char* path)
{
    return static_cast<int>(FileSystemEntry(path).Size());
}

bool SetFileFlags(const char* path, unsigned mask, unsigned values)
{
    return FileSystemEntry(path).SetFlags(mask, values);
}

bool IsFileOrDirectoryInUse(const char* path)
{
    return FileSystemEntry(path).IsLocked();
}

// ---------------------------------------------------------------------------
// File

File::~File()
{
    Close();
}

// The accessor goes first because it was opened on the entry. Both came from placement new, so
// each is destroyed by hand and then freed under the label it was allocated with. Nulling the
// pointers makes a repeated call harmless.
void File::FreeEntryAndAccessor()
{
    if (m_Accessor != nullptr)
    {
        m_Accessor->~FileAccessor();
        free_alloc_internal(m_Accessor, kMemResource);
        m_Accessor = nullptr;
    }
    if (m_Entry != nullptr)
    {
        m_Entry->~FileEntryData();
        free_alloc_internal(m_Entry, kMemResource);
        m_Entry = nullptr;
    }
}

bool File::Open(const char* path, Permission permission, int behavior)
{
    // The temporary entry lasts only for this call, which is enough because OpenFileSystemEntry
    // copies its data.
    return OpenFileSystemEntry(FileSystemEntry(path), permission, behavior);
}

bool File::OpenFileSystemEntry(const FileSystemEntry& entry, Permission permission, int behavior)
{
    // Lets one File be opened again: the old objects are released before their pointers are
    // replaced.
    FreeEntryAndAccessor();
    m_Position = 0;

    void* entryMemory = malloc_internal(sizeof(FileEntryData), alignof(FileEntryData), kMemResource, 0, "", __LINE__);
    m_Entry = new (entryMemory) FileEntryData(entry.Data());
    void* accessorMemory = malloc_internal(sizeof(FileAccessor), alignof(FileAccessor), kMemResource, 0, "", __LINE__);
    m_Accessor = new (accessorMemory) FileAccessor();

    OpenFileOperation operation(*m_Accessor, *m_Entry, permission);
    // Without the flag the count is 0, which Perform treats as a single attempt.
    const int retries = (behavior & kRetryOnOpenFailure) != 0 ? kOpenRetryCount : 0;
    if (RetriableOperation::Perform(operation, retries, kOpenRetryDelay))
        return true;
    // Frees the new entry and accessor, so after a failed open m_Accessor is null and reads and
    // writes are refused.
    Close();
    return false;
}

// Returns the number of bytes read, and 0 for a closed file, a bad argument or a failed read
// alike. The position moves to the end of what was read: 20 bytes from position 100 leave it at
// 120.
int File::Read(int position, void* buffer, int size)
{
    if (m_Accessor == nullptr || position < 0 || size <= 0)
        return 0;
    UInt64 actual = 0;
    if (!m_Accessor->Read(static_cast<UInt64>(position), static_cast<UInt64>(size), buffer, &actual))
        actual = 0;
    m_Position = position + static_cast<int>(actual);
    return static_cast<int>(actual);
}

int File::Read(void* buffer, int size)
{
    if (m_Accessor == nullptr || size <= 0)
        return 0;
    UInt64 actual = 0;
    if (!m_Accessor->Read(static_cast<UInt64>(size), buffer, &actual))
        actual = 0;
    // Advances by the bytes actually delivered, so a short read leaves the position right after
    // them.
    m_Position += static_cast<int>(actual);
    return static_cast<int>(actual);
}

// Succeeds only if the whole block was written. After a short write the position still moves by
// the bytes that went out. A size of 0 is accepted, unlike a negative one.
bool File::Write(const void* data, int size)
{
    if (m_Accessor == nullptr || size < 0)
        return false;
    UInt64 actual = 0;
    const bool ok = m_Accessor->Write(static_cast<UInt64>(size), data, &actual);
    m_Position += static_cast<int>(actual);
    return ok && actual == static_cast<UInt64>(size);
}

bool File::Write(int position, const void* data, int size)
{
    if (m_Accessor == nullptr || position < 0 || size < 0)
        return false;
    UInt64 actual = 0;
    const bool ok = m_Accessor->Write(static_cast<UInt64>(position), static_cast<UInt64>(size), data, &actual);
    // Set from the given position, not added to the old one, so a following sequential call is
    // counted from here.
    m_Position = position + static_cast<int>(actual);
    return ok && actual == static_cast<UInt64>(size);
}

bool File::Close()
{
    bool ok = true;
    // A File that is not open has no accessor and closes successfully, so closing twice, or
    // closing before the destructor does, is fine.
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        // Logged before the entry is freed, because the message needs its path. The objects are
        // released even when closing fails.
        ErrorString((LudraStr("Closing file ") + (m_Entry != nullptr ? m_Entry->path : "")).c_str());
        ok = false;
    }
    FreeEntryAndAccessor();
    return ok;
}

void File::SetCurrentDirectory(const LudraStr& directory)
{
    GetFileSystem().SetCurrentDirectory(directory);
}

void File::CleanupClass()
{
    // The file system may already be gone at this point, and then there is no current directory to
    // reset.
    if (GetFileSystemPtr() != nullptr)
        GetFileSystem().SetCurrentDirectory(LudraStr());
}
