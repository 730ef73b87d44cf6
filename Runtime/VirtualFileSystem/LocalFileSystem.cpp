#include "Runtime/VirtualFileSystem/LocalFileSystem.h"

#include <unistd.h>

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
    // Kept absolute: ToAbsolute puts it in front of every relative path, and a
    // relative one there would be resolved once more against itself.
    LudraStr absolute = directory;
    if (!directory.empty() && !IsAbsoluteFilePath(directory.c_str()))
    {
        LudraStr base = previous;
        if (base.empty())
        {
            char working[kMaxPathBuffer];
            if (getcwd(working, sizeof working) != nullptr)
                base = working;
        }
        absolute = FlattenRelativePathAndRemoveMountpoint(AppendPathName(base, directory), false);
    }
    const size_t length = std::min(absolute.size(), kMaxPathLength);
    std::memcpy(gCurrentDirectory, absolute.data(), length);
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
