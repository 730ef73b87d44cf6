/*
 * Implements file access on stdio streams and POSIX path calls. Open stores a FILE pointer in the
 * entry; the transfer, seek and close methods take it from there and treat null as a file that is
 * not open. Size, type, link and existence queries ask the system about the entry's path instead,
 * so they also work on entries that were never opened. Folder listing goes through one recursive
 * helper, which recursive deletion uses one level at a time.
 */
#include "Runtime/VirtualFileSystem/LocalFileSystemPosix.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{

// Null until Open succeeds and again after Close, so callers test the result before using it.
FILE* StreamOf(const FileEntryData& entry)
{
    return static_cast<FILE*>(entry.file);
}

// Moves to where a positioned read or write starts; a failed seek keeps the
// error and counts nothing as transferred.
bool SeekForTransfer(FileEntryData& entry, FILE* stream, UInt64 position, UInt64* actual)
{
    if (fseeko(stream, static_cast<off_t>(position), SEEK_SET) == 0)
        return true;
    entry.lastError = errno;
    if (actual != nullptr)
        *actual = 0;
    return false;
}

bool StatPath(const char* path, struct stat& info)
{
    return stat(path, &info) == 0;
}

// mkdir of every missing folder along the path.
bool MakeFolders(const LudraStr& path, mode_t mode)
{
    // Starts at 1 so that the leading slash of an absolute path does not yield an empty part.
    // "/a/b" makes "/a" and then "/a/b".
    for (size_t i = 1; i <= path.size(); ++i)
    {
        if (i == path.size() || path[i] == '/')
        {
            const LudraStr part = path.substr(0, i);
            // A part that already exists is fine here, even if it is a file; the check after the
            // loop settles whether the whole path is a folder.
            if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat info {};
    return StatPath(path.c_str(), info) && S_ISDIR(info.st_mode);
}

// Appends to out and does not clear it. False means that a folder could not be opened or read to
// its end, and the items found up to then stay in the array. Each level keeps its folder open
// while it descends, so depth costs descriptors.
bool EnumerateInto(const char* path, FileEntryInfoArray& out, bool recursive, uint32_t flags)
{
    DIR* dir = opendir(path);
    if (dir == nullptr)
        return false;

    LudraStr prefix(path);
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';

    bool ok = true;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it has
    // to be zero before the call.
    errno = 0;
    while (dirent* item = readdir(dir))
    {
        const char* name = item->d_name;
        // Skipping these two keeps the recursion from revisiting the folder itself or climbing to
        // its parent.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;

        const size_t prefixLength = prefix.size();
        const size_t nameLength = std::strlen(name);
        // A joined path the entry cannot hold is skipped rather than cut.
        if (prefixLength + nameLength > kMaxPathLength)
            continue;

        FileEntryInfo info {};
        std::memcpy(info.path, prefix.data(), prefixLength);
        std::memcpy(info.path + prefixLength, name, nameLength);
        info.path[prefixLength + nameLength] = '\0';
        struct stat status {};
        // stat follows links and lstat below does not, so a link to a folder is reported as both a
        // directory and a link. If stat fails, as for a dangling link, the item is still listed,
        // with a zeroed time.
        if (stat(info.path, &status) == 0)
        {
            info.isDirectory = S_ISDIR(status.st_mode);
            UnixTimeToLudraTime(static_cast<uint32_t>(status.st_mtime), info.lastModified);
        }
        struct stat linkStatus {};
        info.isSymLink = lstat(info.path, &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);
        info.isHidden = name[0] == '.';

        if (!AppendFileEntryInfo(out, info, flags))
            continue;
        if (recursive && info.isDirectory)
        {
            // Copied out: the array may move while it grows.
            const LudraStr child(info.path);
            if (!EnumerateInto(child.c_str(), out, recursive, flags))
            {
                ok = false;
                break;
            }
        }
        // The calls made for this item may have left an error behind that the next readdir would
        // seem to have caused.
        errno = 0;
    }
    const bool readToEnd = ok && errno == 0;
    closedir(dir);
    return readToEnd;
}
}

bool LocalFileSystemPosix::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior)
{
    FILE* stream = nullptr;
    switch (permission)
    {
        case kReadPermission:
            stream = std::fopen(entry.path, "rb");
            break;
        case kWritePermission:
            // Empties an existing file or creates a new one.
            stream = std::fopen(entry.path, "wb");
            break;
        case kReadWritePermission:
            // "r+b" keeps the contents but needs an existing file, so "w+b" is only the second
            // try; in the other order it would empty the file.
            stream = std::fopen(entry.path, "r+b");
            if (stream == nullptr)
                stream = std::fopen(entry.path, "w+b");
            break;
        case kAppendPermission:
            stream = std::fopen(entry.path, "ab");
            // Where an append stream starts out is up to the C library, so the seek makes Position
            // report the end of the file from the beginning.
            if (stream != nullptr)
                fseeko(stream, 0, SEEK_END);
            break;
        default:
            break;
    }
    entry.handler = this;
    entry.accessor = this;
    entry.file = stream;
    entry.lastError = stream != nullptr ? 0 : errno;
    return stream != nullptr;
}

// Reading at or past the end succeeds with a count of 0, unlike the sequential Read below, which
// returns false there. A short count is not an error either, so callers have to look at actual.
bool LocalFileSystemPosix::Read(FileEntryData& entry, UInt64 position, UInt64 size, void* buffer, UInt64* actual)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    if (!SeekForTransfer(entry, stream, position, actual))
        return false;
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(size), stream);
    if (actual != nullptr)
        *actual = count;
    entry.lastError = std::ferror(stream);
    return entry.lastError == 0;
}

// Continues from the stream's position and returns false once nothing more comes, which lets a
// caller loop until false. A request for 0 bytes returns false as well.
bool LocalFileSystemPosix::Read(FileEntryData& entry, UInt64 size, void* buffer, UInt64* actual)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(size), stream);
    if (actual != nullptr)
        *actual = count;
    entry.lastError = std::ferror(stream);
    return entry.lastError == 0 && count > 0;
}

bool LocalFileSystemPosix::Write(FileEntryData& entry, UInt64 position, UInt64 size, const void* data,
                                 UInt64* actual)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    if (!SeekForTransfer(entry, stream, position, actual))
        return false;
    // The sequential Write continues from the position just set and fills in actual and lastError.
    return Write(entry, size, data, actual);
}

// Success means the stream accepted the bytes. They may still sit in its buffer, so a full disk
// can show up as late as Close. On a stream opened for both, C requires a seek between a read and
// a following write.
bool LocalFileSystemPosix::Write(FileEntryData& entry, UInt64 size, const void* data, UInt64* actual)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    const size_t count = std::fwrite(data, 1, static_cast<size_t>(size), stream);
    if (actual != nullptr)
        *actual = count;
    entry.lastError = std::ferror(stream);
    return entry.lastError == 0;
}

bool LocalFileSystemPosix::Close(FileEntryData& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return true;
    // Cleared before fclose, because the stream is unusable afterwards even if closing fails. A
    // second Close then finds null and succeeds.
    entry.file = nullptr;
    entry.lastError = 0;
    // Flushes what is still buffered, so this result can be the first sign of a failed write.
    if (std::fclose(stream) == 0)
        return true;
    entry.lastError = errno;
    return entry.lastError == 0;
}

bool LocalFileSystemPosix::Seek(FileEntryData& entry, UInt64 offset, FileOrigin origin)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    int whence = SEEK_SET;
    if (origin == kFileOriginCurrent)
        whence = SEEK_CUR;
    else if (origin == kFileOriginEnd)
        whence = SEEK_END;
    return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

UInt64 LocalFileSystemPosix::Position(FileEntryData& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    // ftello reports failure as -1, which would turn into a huge value as UInt64.
    return position < 0 ? 0 : static_cast<UInt64>(position);
}

bool LocalFileSystemPosix::SetLength(FileEntryData& entry, UInt64 length)
{
    // Pending buffered writes must reach the file before its length changes.
    if (FILE* stream = StreamOf(entry))
        std::fflush(stream);
    // Works by path, so the entry need not be open. The position of an open stream stays where it
    // was.
    return truncate(entry.path, static_cast<off_t>(length)) == 0;
}

UInt64 LocalFileSystemPosix::Size(FileEntryData& entry)
{
    struct stat info {};
    // A path that cannot be queried counts as 0 bytes, so 0 alone does not tell a missing file
    // from an empty one.
    return StatPath(entry.path, info) ? static_cast<UInt64>(info.st_size) : 0;
}

// Trailing slashes are dropped first: "/a/b/" gives "/a". For "/a" the parent is an empty string
// with a true result, while a bare "name" has no slash and returns false.
bool LocalFileSystemPosix::Parent(const FileEntryData& entry, LudraStr& out)
{
    LudraStr path(entry.path);
    ConvertSeparatorsToLudra(path);
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == LudraStr::npos)
        return false;
    out = path.substr(0, slash);
    return true;
}

const char* LocalFileSystemPosix::Filename(const FileEntryData& entry)
{
    return FilenameOfPath(entry.path);
}

bool LocalFileSystemPosix::IsDir(const FileEntryData& entry)
{
    struct stat info {};
    return StatPath(entry.path, info) && S_ISDIR(info.st_mode);
}

bool LocalFileSystemPosix::IsHidden(const FileEntryData&)
{
    return false;
}

bool LocalFileSystemPosix::IsSymLink(const FileEntryData& entry)
{
    struct stat info {};
    return lstat(entry.path, &info) == 0 && S_ISLNK(info.st_mode);
}

// If the path cannot be queried, a default-constructed DateTime comes back.
DateTime LocalFileSystemPosix::LastModified(const FileEntryData& entry)
{
    DateTime time;
    struct stat info {};
    if (StatPath(entry.path, info))
        UnixTimeToLudraTime(static_cast<uint32_t>(info.st_mtime), time);
    return time;
}

// For a folder, asks whether any of the children listed for it is in use. For a file, tries to
// take an exclusive lock and gives it back at once. A path that is neither is not locked.
bool LocalFileSystemPosix::IsLocked(const FileEntryData& entry)
{
    if (IsDirectoryCreated(entry.path))
    {
        FolderContents children;
        GetFolderContentsAtPath(entry.path, children);
        for (const LudraStr& child : children)
        {
            if (IsFileOrDirectoryInUse(child.c_str()))
                return true;
        }
        return false;
    }
    if (IsFileCreated(entry.path))
    {
        // Open overwrites the stream and handlers of the entry it gets, so a copy protects the
        // caller's entry.
        FileEntryData copy(entry);
        // A file that cannot be opened for reading counts as locked.
        if (!Open(copy, kReadPermission, kFileAutoBehaviorNone))
            return true;
        const int descriptor = fileno(StreamOf(copy));
        // LOCK_NB makes the call fail at once instead of waiting for the holder. flock locks
        // belong to an open file and not to the process, so a lock taken through another open in
        // this same process is noticed too.
        const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
        if (!locked)
            flock(descriptor, LOCK_UN | LOCK_NB);
        Close(copy);
        return locked;
    }
    return false;
}

bool LocalFileSystemPosix::SetFlags(const FileEntryData&, unsigned, unsigned)
{
    return true;
}

bool LocalFileSystemPosix::CreateAsFile(const FileEntryData& entry)
{
    // Mode "w" also succeeds on an existing file and empties it.
    FILE* stream = std::fopen(entry.path, "w");
    if (stream == nullptr)
        return false;
    std::fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateAsDir(const FileEntryData& entry)
{
    // Makes one level only: a missing parent or an existing folder gives false.
    return mkdir(entry.path, 0755) == 0;
}

bool LocalFileSystemPosix::Delete(const FileEntryData& entry, bool recursive)
{
    if (IsDir(entry))
    {
        // IsDir follows links, so a link to a folder gets this far. It skips the block below and
        // is unlinked, which leaves the folder it points to untouched.
        const bool isLink = IsSymLink(entry);
        if (!isLink)
        {
            if (recursive)
            {
                FileEntryInfoArray children;
                // Lists one level into an array first, so that the folder is not changed while it
                // is being read. Each child then deletes its own contents through its own entry.
                EnumerateInto(entry.path, children, false, 0);
                for (const FileEntryInfo& child : children)
                    FileSystemEntry(child.path).Delete(true);
            }
            // rmdir only removes an empty folder, so a child that could not be deleted, or a
            // non-recursive call on a filled folder, ends in false here.
            return rmdir(entry.path) == 0;
        }
    }
    return unlink(entry.path) == 0;
}

bool LocalFileSystemPosix::Target(const FileEntryData& entry, FileSystemEntry& out)
{
    if (IsSymLink(entry))
    {
        char buffer[1024];
        const ssize_t length = readlink(entry.path, buffer, sizeof(buffer));
        // readlink adds no terminator and cuts long targets silently. A result that fills all 1024
        // bytes may be cut and leaves no room for the terminator, so it is refused; 1023 is the
        // longest accepted.
        if (length < 0 || static_cast<size_t>(length) > sizeof(buffer) - 1)
            return false;
        buffer[length] = '\0';
        out.Set(buffer);
        return true;
    }
    // A path that is not a link is its own target.
    out.Set(entry.path);
    return true;
}

bool LocalFileSystemPosix::Lock(FileEntryData&, FileLockMode)
{
    return true;
}

bool LocalFileSystemPosix::Copy(const FileEntryData& source, const FileEntryData& destination)
{
    FileAccessor reader;
    // The source is opened first, because opening the destination for writing empties it; a
    // missing source then leaves the destination alone.
    if (!reader.Open(source, kReadPermission, kFileAutoBehaviorNone))
        return false;
    FileAccessor writer;
    if (!writer.Open(destination, kWritePermission, kFileAutoBehaviorNone))
        return false;

    return CopyFileContents(reader, writer);
}

// rename replaces an existing destination in one step, but fails between different file systems;
// there is no fallback to copying.
bool LocalFileSystemPosix::AtomicMove(const FileEntryData& source, const FileEntryData& destination)
{
    // Relative paths are resolved against the handler's own current directory, whereas rename
    // would use that of the process.
    const LudraStr from = ToAbsolute(source.path);
    const LudraStr to = ToAbsolute(destination.path);
    return rename(from.c_str(), to.c_str()) == 0;
}

bool LocalFileSystemPosix::Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, void**,
                                     uint32_t flags)
{
    return EnumerateInto(path, out, recursive, flags);
}

bool LocalFileSystemPosix::Exists(const FileEntryData& entry)
{
    // access follows links, so a link whose target is gone does not exist by this test.
    return access(entry.path, F_OK) == 0;
}

LudraStr LocalFileSystemPosix::GetApplicationContentsPath() const
{
    return AppendPathName(GetApplicationFolder(), "Data");
}

LudraStr LocalFileSystemPosix::GetApplicationManagedPath() const
{
    return AppendPathName(GetApplicationContentsPath(), "Managed");
}

LudraStr LocalFileSystemPosix::GetUserAppDataFolder() const
{
    return GetUserConfigFolder();
}

// Creates the folder on first use, and an empty result means that there is no base folder. The
// path is returned whether or not the folder could be made, so callers still have to handle
// failing file calls.
LudraStr LocalFileSystemPosix::GetUserConfigFolder() const
{
    const std::string base = LudraUserConfigBaseDir();
    if (base.empty())
        return LudraStr();
    const LudraStr folder = AppendPathName(base, "ludra3d");
    if (access(folder.c_str(), F_OK) != 0)
    {
        printf_console("Creating user config folder: %s\n", folder.c_str());
        // Mode 0700 gives access to the owner only, and it applies to each folder newly made along
        // the path.
        MakeFolders(folder, 0700);
    }
    return folder;
}
