// The engine's path-based file helpers and its File class. Every one of them
// goes through the virtual file system, so local, in-memory and asset-bundle
// paths all work. Sizes and positions are 32-bit: files below 2 GiB.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

using FolderContents = std::set<LudraStr, std::less<LudraStr>, stl_allocator<LudraStr, kMemFile, 16>>;

bool IsDirectoryCreated(const char* path);
bool IsFileCreated(const char* path);
bool IsAbsoluteFilePath(const char* path);
LudraStr PathToAbsolutePath(const char* path);
// Adds the paths of the folder's direct children; true even when the folder
// cannot be read.
bool GetFolderContentsAtPath(const char* path, FolderContents& out);
bool ReadStringFromFile(LudraStr* out, const char* path);
bool WriteBytesToFile(const void* data, int size, const char* path);
bool ReadFromFile(const char* path, void* buffer, int position, int size);
bool DeleteFileOrDirectory(const char* path);
// Creates the last component only; true when a directory then stands there.
bool CreateDirectory(const char* path);
int GetFileLength(const char* path);
bool SetFileFlags(const char* path, unsigned mask, unsigned values);
bool IsFileOrDirectoryInUse(const char* path);

class File
{
public:
    using Permission = FilePermission;
    enum AutoBehavior : int32_t
    {
        kNormalBehavior = 0,
        kRetryOnOpenFailure = 2,
    };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const char* path, Permission permission, int behavior = kNormalBehavior);
    bool OpenFileSystemEntry(const FileSystemEntry& entry, Permission permission, int behavior = kNormalBehavior);
    // Bytes read.
    int Read(int position, void* buffer, int size);
    int Read(void* buffer, int size);
    // True when exactly size bytes were written.
    bool Write(const void* data, int size);
    bool Write(int position, const void* data, int size);
    bool Close();
    bool IsValid() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    int GetPosition() const { return m_Position; }
    FileAccessor* Accessor() { return m_Accessor; }

    static void SetCurrentDirectory(const LudraStr& directory);
    static void CleanupClass();

private:
    void FreeEntryAndAccessor();

    FileEntryData* m_Entry = nullptr;
    FileAccessor* m_Accessor = nullptr;
    int32_t m_Position = 0;
    LudraStr m_Path;
};
