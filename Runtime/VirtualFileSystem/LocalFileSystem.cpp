#include "Runtime/VirtualFileSystem/LocalFileSystem.h"

#include <cstring>

#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// Shared by every local handler. Start-up and shutdown write it; the lock
// keeps a reader on another thread from seeing half a path.
char gCurrentDirectory[kMaxPathBuffer] = {};

Mutex& CurrentDirectoryMutex()
{
    static Mutex mutex;
    return mutex;
}
}

bool LocalFileSystemHandler::CanHandle(const char*) const
{
    return true;
}

LudraStr LocalFileSystemHandler::ToAbsolute(const char* path) const
{
    if (IsAbsoluteFilePath(path))
        return LudraStr(path);
    return AppendPathName(CurrentDirectory(), path);
}

bool LocalFileSystemHandler::IsAbsoluteFilePath(const char* path) const
{
    return path[0] == '/';
}

void LocalFileSystemHandler::InitializeFileEntry(FileEntryData& entry)
{
    entry.handler = this;
    entry.accessor = this;
}

void LocalFileSystemHandler::DestroyFileEntry(FileEntryData&)
{
}

const char* LocalFileSystemHandler::Name() const
{
    return "Local";
}

bool LocalFileSystemHandler::MakeLocal(const FileEntryData& entry, bool flag)
{
    if (flag)
        return false;
    return Exists(const_cast<FileEntryData&>(entry));
}

LudraStr LocalFileSystemHandler::CurrentDirectory() const
{
    Mutex::AutoLock lock(CurrentDirectoryMutex());
    return LudraStr(gCurrentDirectory);
}

LudraStr LocalFileSystemHandler::SetCurrentDirectory(const LudraStr& directory) const
{
    Mutex::AutoLock lock(CurrentDirectoryMutex());
    LudraStr previous(gCurrentDirectory);
    const size_t length = std::min(directory.size(), kMaxPathLength);
    std::memcpy(gCurrentDirectory, directory.data(), length);
    gCurrentDirectory[length] = '\0';
    return previous;
}

LudraStr LocalFileSystemHandler::LastErrorMessage() const
{
    return LudraStr();
}

int LocalFileSystemHandler::LastError() const
{
    return 0;
}
