#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

namespace
{
FileSystem* gFileSystem = nullptr;

RegisterRuntimeInitializeAndCleanup sRegisterFileSystem(FileSystem::StaticInitialize, FileSystem::StaticDestroy, 0);

constexpr size_t kCopyBufferSize = 65536;

template <class T, class... Args>
T* NewFile(Args&&... args)
{
    void* memory = malloc_internal(sizeof(T), alignof(T), kMemFile, 0, "", __LINE__);
    return new (memory) T(static_cast<Args&&>(args)...);
}

template <class T>
void DeleteFile(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    free_alloc_internal(object, kMemFile);
}

}

bool CopyFileContents(FileAccessor& source, FileAccessor& destination)
{
    const UInt64 size = source.Size();
    if (size == 0)
        return destination.Close();
    const size_t bufferSize = static_cast<size_t>(std::min<UInt64>(size, kCopyBufferSize));
    void* buffer = malloc_internal(bufferSize, 16, kMemTempAlloc, 0, "", __LINE__);
    UInt64 total = 0;
    bool ok = true;
    while (total < size)
    {
        UInt64 read = 0;
        if (!source.Read(bufferSize, buffer, &read) || read == 0)
        {
            ok = false;
            break;
        }
        UInt64 written = 0;
        if (!destination.Write(read, buffer, &written))
        {
            free_alloc_internal(buffer, kMemTempAlloc);
            return false;
        }
        total += written;
    }
    free_alloc_internal(buffer, kMemTempAlloc);
    const bool closed = destination.Close();
    return ok && total == size && closed;
}

// ---------------------------------------------------------------------------
// FileEntryData

FileEntryData::FileEntryData() : handler(nullptr), accessor(nullptr), file(nullptr), lastError(0)
{
    path[0] = '\0';
}

FileEntryData::FileEntryData(const FileEntryData& other)
    : handler(other.handler), accessor(other.accessor), file(nullptr), lastError(0)
{
    std::memcpy(path, other.path, kMaxPathBuffer);
    path[kMaxPathLength] = '\0';
    if (handler != nullptr)
        handler->InitializeFileEntry(*this);
}

FileEntryData& FileEntryData::operator=(const FileEntryData& other)
{
    if (this == &other)
        return *this;
    if (handler != nullptr)
        handler->DestroyFileEntry(*this);
    std::memcpy(path, other.path, kMaxPathBuffer);
    path[kMaxPathLength] = '\0';
    handler = other.handler;
    accessor = other.accessor;
    file = nullptr;
    lastError = 0;
    if (handler != nullptr)
        handler->InitializeFileEntry(*this);
    return *this;
}

FileEntryData::~FileEntryData()
{
    if (handler != nullptr)
        handler->DestroyFileEntry(*this);
}

bool FileEntryData::SetPath(const char* text, size_t length)
{
    if (length > kMaxPathLength)
    {
        path[0] = '\0';
        lastError = kFileErrorPathTooLong;
        return false;
    }
    std::memcpy(path, text, length);
    path[length] = '\0';
    return true;
}

bool FileEntryData::SetPath(const char* text)
{
    return SetPath(text, std::strlen(text));
}

const char* FilenameOfPath(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

// ---------------------------------------------------------------------------
// Enumeration filter

bool IsFileEntryDroppedByFlags(const FileEntryInfo& info, uint32_t flags)
{
    if (flags == 0)
        return false;
    if ((flags & kFileEnumSkipDotNames) != 0 && FilenameOfPath(info.path)[0] == '.')
        return true;
    if (info.isHidden)
        return (flags & (info.isDirectory ? kFileEnumSkipHiddenDirectories : kFileEnumSkipHiddenFiles)) != 0;
    return (flags & (info.isDirectory ? kFileEnumSkipDirectories : kFileEnumSkipFiles)) != 0;
}

bool AppendFileEntryInfo(FileEntryInfoArray& out, const FileEntryInfo& info, uint32_t flags)
{
    if (IsFileEntryDroppedByFlags(info, flags))
        return false;
    out.push_back(info);
    return true;
}

// ---------------------------------------------------------------------------
// FileSystemHandler defaults

bool FileSystemHandler::Parent(const FileEntryData&, LudraStr&) { return false; }
const char* FileSystemHandler::Filename(const FileEntryData&) { return nullptr; }
bool FileSystemHandler::IsHidden(const FileEntryData&) { return false; }
bool FileSystemHandler::IsSymLink(const FileEntryData&) { return false; }
DateTime FileSystemHandler::LastModified(const FileEntryData&) { return DateTime(); }
bool FileSystemHandler::IsLocked(const FileEntryData&) { return false; }
bool FileSystemHandler::HasFastHash(const FileEntryData&, Hash128&) { return false; }
bool FileSystemHandler::SetFlags(const FileEntryData&, unsigned, unsigned) { return false; }
bool FileSystemHandler::CreateAsFile(const FileEntryData&) { return false; }
bool FileSystemHandler::Target(const FileEntryData&, FileSystemEntry&) { return false; }
bool FileSystemHandler::Lock(FileEntryData&, FileLockMode) { return false; }
bool FileSystemHandler::Copy(const FileEntryData&, const FileEntryData&) { return false; }
bool FileSystemHandler::AtomicMove(const FileEntryData&, const FileEntryData&) { return false; }
LudraGUID FileSystemHandler::GetAssetGUID(const FileEntryData&) { return LudraGUID(); }
bool FileSystemHandler::MakeLocal(const FileEntryData&, bool) { return false; }
bool FileSystemHandler::Touch(const FileEntryData&) { return false; }

bool FileSystemHandler::MoveToTrash(const FileEntryData& entry)
{
    Delete(entry, true);
    return true;
}

// ---------------------------------------------------------------------------
// FileSystemEntry

FileSystemEntry::FileSystemEntry() = default;

FileSystemEntry::FileSystemEntry(const char* path)
{
    Set(path);
}

void FileSystemEntry::Set(const char* path)
{
    if (m_Data.handler != nullptr)
        m_Data.handler->DestroyFileEntry(m_Data);
    m_Data.path[0] = '\0';
    m_Data.handler = nullptr;
    m_Data.accessor = nullptr;
    m_Data.file = nullptr;
    m_Data.lastError = 0;

    if (path == nullptr)
        return;
    const size_t length = std::strlen(path);
    if (!m_Data.SetPath(path, length))
    {
        // A cut path could name another file: such an entry serves nothing.
        ErrorString(Format("Path is too long (%zu characters, at most %zu): %.64s...", length, kMaxPathLength, path).c_str());
        return;
    }
    ConvertSeparatorsToLudra(m_Data.path);
    FileSystemHandler* handler = GetFileSystem().GetHandlerForPath(path);
    handler->InitializeFileEntry(m_Data);
}

const char* FileSystemEntry::Filename() const
{
    return FilenameOfPath(m_Data.path);
}

bool FileSystemEntry::Exists() const
{
    return m_Data.handler != nullptr && m_Data.handler->Exists(m_Data);
}

bool FileSystemEntry::IsDir() const
{
    return m_Data.handler != nullptr && m_Data.handler->IsDir(m_Data);
}

bool FileSystemEntry::FolderExists() const
{
    return IsDir() && Exists();
}

bool FileSystemEntry::IsLocked() const
{
    return m_Data.handler != nullptr && m_Data.handler->IsLocked(m_Data);
}

bool FileSystemEntry::CreateAsDir() const
{
    return m_Data.handler != nullptr && m_Data.handler->CreateAsDir(m_Data);
}

bool FileSystemEntry::SetFlags(unsigned mask, unsigned values) const
{
    return m_Data.handler != nullptr && m_Data.handler->SetFlags(m_Data, mask, values);
}

bool FileSystemEntry::Delete(bool recursive) const
{
    if (m_Data.handler == nullptr)
        return false;
    const bool result = m_Data.handler->Delete(m_Data, recursive);
    FileSystem& fileSystem = GetFileSystem();
    MemoryFileSystem* memory = fileSystem.GetMemoryFileSystem();
    if (memory != nullptr && m_Data.handler == memory && memory->IsEmpty())
        fileSystem.UnmountHandler(memory);
    return result;
}

UInt64 FileSystemEntry::Size() const
{
    return m_Data.accessor != nullptr ? m_Data.accessor->Size(m_Data) : 0;
}

bool FileSystemEntry::CopyTo(const FileSystemEntry& destination) const
{
    if (m_Data.handler == nullptr || destination.m_Data.handler == nullptr)
        return false;

    if (IsDir())
    {
        // The source must be readable before the destination is given up.
        FileEntryInfoArray children;
        if (!m_Data.handler->Enumerate(m_Data.path, children, false, nullptr, 0))
            return false;
        destination.m_Data.handler->Delete(destination.m_Data, true);
        destination.m_Data.handler->CreateAsDir(destination.m_Data);
        for (const FileEntryInfo& child : children)
        {
            FileSystemEntry source(child.path);
            LudraStr target = destination.Path();
            target += '/';
            target += source.Filename();
            FileSystemEntry childDestination(target.c_str());
            if (!source.CopyTo(childDestination))
                return false;
        }
        return true;
    }

    FileAccessor reader;
    if (!reader.Open(*this, kReadPermission, kFileAutoBehaviorNone))
        return false;
    destination.m_Data.handler->Delete(destination.m_Data, true);

    if (m_Data.handler == destination.m_Data.handler && m_Data.accessor == destination.m_Data.accessor)
    {
        reader.Close();
        return m_Data.handler->Copy(m_Data, destination.m_Data);
    }

    FileAccessor writer;
    if (!writer.Open(destination, kWritePermission, kFileAutoBehaviorNone))
        return false;
    return CopyFileContents(reader, writer);
}

bool FileSystemEntry::Move(const FileSystemEntry& destination) const
{
    if (m_Data.handler != nullptr && m_Data.handler == destination.m_Data.handler &&
        m_Data.accessor == destination.m_Data.accessor &&
        m_Data.handler->AtomicMove(m_Data, destination.m_Data))
        return true;
    return MoveByCopying(destination);
}

bool FileSystemEntry::MoveByCopying(const FileSystemEntry& destination) const
{
    if (!CopyTo(destination))
        return false;
    return Delete(true);
}

// ---------------------------------------------------------------------------
// FileAccessor

FileAccessor::~FileAccessor()
{
    if (m_IsOpen && m_Data.accessor != nullptr)
        m_Data.accessor->Close(m_Data);
}

bool FileAccessor::Open(const FileSystemEntry& entry, FilePermission permission, FileAutoBehavior behavior)
{
    return Open(entry.Data(), permission, behavior);
}

bool FileAccessor::Open(const FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior)
{
    if (m_IsOpen && m_Data.accessor != nullptr)
        m_Data.accessor->Close(m_Data);
    m_Data = entry;
    m_IsOpen = true;
    return m_Data.accessor != nullptr && m_Data.accessor->Open(m_Data, permission, behavior);
}

bool FileAccessor::Open(const char* path, FilePermission permission, FileAutoBehavior behavior)
{
    FileSystemEntry entry(path);
    return Open(entry, permission, behavior);
}

bool FileAccessor::Read(UInt64 size, void* buffer, UInt64* actual)
{
    return m_Data.accessor != nullptr && m_Data.accessor->Read(m_Data, size, buffer, actual);
}

bool FileAccessor::Read(UInt64 position, UInt64 size, void* buffer, UInt64* actual)
{
    return m_Data.accessor != nullptr && m_Data.accessor->Read(m_Data, position, size, buffer, actual);
}

bool FileAccessor::Write(UInt64 size, const void* data, UInt64* actual)
{
    return m_Data.accessor != nullptr && m_Data.accessor->Write(m_Data, size, data, actual);
}

bool FileAccessor::Write(UInt64 position, UInt64 size, const void* data, UInt64* actual)
{
    return m_Data.accessor != nullptr && m_Data.accessor->Write(m_Data, position, size, data, actual);
}

bool FileAccessor::Seek(UInt64 offset, FileOrigin origin)
{
    return m_Data.accessor != nullptr && m_Data.accessor->Seek(m_Data, offset, origin);
}

UInt64 FileAccessor::Position()
{
    return m_Data.accessor != nullptr ? m_Data.accessor->Position(m_Data) : 0;
}

UInt64 FileAccessor::Size()
{
    return m_Data.accessor != nullptr ? m_Data.accessor->Size(m_Data) : 0;
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
        return true;
    return m_Data.accessor != nullptr && m_Data.accessor->Close(m_Data);
}

// ---------------------------------------------------------------------------
// FileSystem

void FileSystem::Start()
{
    if (gFileSystem == nullptr)
        gFileSystem = NewFile<FileSystem>();
}

void FileSystem::Shutdown()
{
    DeleteFile(gFileSystem);
    gFileSystem = nullptr;
}

FileSystem* GetFileSystemPtr()
{
    return gFileSystem;
}

FileSystem& GetFileSystem()
{
    return *gFileSystem;
}

FileSystem::FileSystem()
    : m_LocalHandler(NewFile<LocalFileSystemiPhone>())
    , m_MemoryHandler(NewFile<MemoryFileSystem>(kMemoryFileSystemMountPoint))
{
}

FileSystem::~FileSystem()
{
    DeleteFile(m_LocalHandler);
    DeleteFile(m_MemoryHandler);
}

void FileSystem::MountHandler(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    Mutex::AutoLock lock(m_HandlersMutex);
    m_Handlers.push_back(handler);
}

void FileSystem::UnmountHandler(FileSystemHandler* handler)
{
    Mutex::AutoLock lock(m_HandlersMutex);
    m_Handlers.erase(std::remove(m_Handlers.begin(), m_Handlers.end(), handler), m_Handlers.end());
}

MemoryFileSystem* FileSystem::MountMemoryFileSystem()
{
    Mutex::AutoLock lock(m_HandlersMutex);
    if (std::find(m_Handlers.begin(), m_Handlers.end(), m_MemoryHandler) == m_Handlers.end())
        m_Handlers.push_back(m_MemoryHandler);
    return m_MemoryHandler;
}

bool FileSystem::IsMounted(const FileSystemHandler* handler) const
{
    Mutex::AutoLock lock(m_HandlersMutex);
    return std::find(m_Handlers.begin(), m_Handlers.end(), handler) != m_Handlers.end();
}

std::vector<FileSystemHandler*> FileSystem::MountedHandlers() const
{
    Mutex::AutoLock lock(m_HandlersMutex);
    return std::vector<FileSystemHandler*>(m_Handlers.begin(), m_Handlers.end());
}

FileSystemHandler* FileSystem::GetHandlerForPath(const char* path) const
{
    Mutex::AutoLock lock(m_HandlersMutex);
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        if ((*it)->CanHandle(path))
            return *it;
    }
    return m_LocalHandler;
}

bool FileSystem::Enumerate(const char* path, FileEntryInfoArray& out, bool recursive, uint32_t flags) const
{
    FileSystemEntry entry(path);
    if (entry.Handler() == nullptr)
        return false;
    return entry.Handler()->Enumerate(entry.Path(), out, recursive, nullptr, flags);
}

bool FileSystem::Delete(const char* path, bool recursive) const
{
    return FileSystemEntry(path).Delete(recursive);
}

bool FileSystem::CreatePath(const char* path) const
{
    const size_t length = std::strlen(path);
    PathComponents components = FindSeparatedPathComponents(path, length, '/');
    if (IsAbsoluteFilePath(path))
    {
        if (FileSystemEntry(path).CreateAsDir())
            return true;
    }
    // Only a path rooted at '/' is rebuilt from the root; other absolute
    // forms ("mem:/...") begin with their own first component.
    if (path[0] == '/')
        components.insert(components.begin(), LudraStr("/"));

    LudraStr partial;
    for (const LudraStr& component : components)
    {
        if (!partial.empty() && partial.back() != '/')
            partial += '/';
        partial += component;
        FileSystemEntry(partial.c_str()).CreateAsDir();
    }
    return FileSystemEntry(path).FolderExists();
}

LudraStr FileSystem::ToAbsolute(const char* path) const
{
    {
        Mutex::AutoLock lock(m_HandlersMutex);
        for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
        {
            if ((*it)->IsAbsoluteFilePath(path))
                return LudraStr(path);
        }
    }
    return m_LocalHandler->ToAbsolute(path);
}

bool FileSystem::IsAbsoluteFilePath(const char* path) const
{
    {
        Mutex::AutoLock lock(m_HandlersMutex);
        for (FileSystemHandler* handler : m_Handlers)
        {
            if (handler->IsAbsoluteFilePath(path))
                return true;
        }
    }
    return m_LocalHandler->IsAbsoluteFilePath(path);
}

LudraStr FileSystem::CurrentDirectory() const
{
    return m_LocalHandler->CurrentDirectory();
}

LudraStr FileSystem::SetCurrentDirectory(const LudraStr& directory) const
{
    return m_LocalHandler->SetCurrentDirectory(directory);
}

LudraStr FileSystem::GetApplicationFolder() const
{
    return m_LocalHandler->GetApplicationFolder();
}

LudraStr FileSystem::LastErrorMessage() const
{
    return m_LocalHandler->LastErrorMessage();
}
