#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystemStorage.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"

struct ArchiveFileSystem::OpenFile
{
    ArchiveFileSystemStorage* storage;
    ArchiveStorageNode node;
    UInt64 position;
};

ArchiveFileSystem::ArchiveFileSystem() : m_Storages(kMemFile)
{
}

ArchiveFileSystem::~ArchiveFileSystem() = default;

void ArchiveFileSystem::MountArchive(ArchiveFileSystemStorage* storage)
{
    if (storage == nullptr)
        return;
    Mutex::AutoLock lock(m_Mutex);
    if (std::find(m_Storages.begin(), m_Storages.end(), storage) != m_Storages.end())
        return;
    m_Storages.push_back(storage);
    for (const ArchiveStorageNode& node : storage->Nodes())
        m_Items[storage->MountPath() + node.path] = Item {storage, node};
}

bool ArchiveFileSystem::UnmountArchive(ArchiveFileSystemStorage* storage)
{
    Mutex::AutoLock lock(m_Mutex);
    RemoveStorage(storage);
    return true;
}

void ArchiveFileSystem::RemoveStorage(ArchiveFileSystemStorage* storage)
{
    ArchiveFileSystemStorage** it = std::find(m_Storages.begin(), m_Storages.end(), storage);
    if (it == m_Storages.end())
        return;
    for (const ArchiveStorageNode& node : storage->Nodes())
        m_Items.erase(storage->MountPath() + node.path);
    m_Storages.erase(it);
}

bool ArchiveFileSystem::HasMountedArchives() const
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Storages.empty();
}

bool ArchiveFileSystem::HasItem(const LudraStr& path) const
{
    Item item {};
    return FindItem(path.c_str(), item);
}

bool ArchiveFileSystem::FindItem(const char* path, Item& out) const
{
    Mutex::AutoLock lock(m_Mutex);
    auto it = m_Items.find(LudraStr(path));
    if (it == m_Items.end())
        return false;
    out = it->second;
    return true;
}

bool ArchiveFileSystem::CanHandle(const char* path) const
{
    return HasItem(LudraStr(path));
}

LudraStr ArchiveFileSystem::ToAbsolute(const char* path) const
{
    return LudraStr(path);
}

bool ArchiveFileSystem::IsAbsoluteFilePath(const char*) const
{
    return true;
}

void ArchiveFileSystem::InitializeFileEntry(FileEntryData& entry)
{
    Item item {};
    if (!FindItem(entry.path, item))
    {
        GetFileSystem().LocalFileSystem().InitializeFileEntry(entry);
        return;
    }
    entry.handler = this;
    entry.accessor = this;
    entry.file = nullptr;
}

void ArchiveFileSystem::DestroyFileEntry(FileEntryData& entry)
{
    Close(entry);
}

const char* ArchiveFileSystem::Name() const
{
    return "Archive";
}

bool ArchiveFileSystem::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior)
{
    if (permission != kReadPermission || entry.file != nullptr)
        return false;
    Item item {};
    if (!FindItem(entry.path, item))
        return false;
    void* memory = malloc_internal(sizeof(OpenFile), alignof(OpenFile), kMemFile, 0, "", __LINE__);
    entry.file = new (memory) OpenFile {item.storage, item.node, 0};
    return true;
}

bool ArchiveFileSystem::ReadItem(const OpenFile& file, UInt64 position, UInt64 size, void* buffer, UInt64* actual)
{
    if (actual != nullptr)
        *actual = 0;
    {
        // An entry left open across its archive's removal reads nothing.
        Mutex::AutoLock lock(m_Mutex);
        if (std::find(m_Storages.begin(), m_Storages.end(), file.storage) == m_Storages.end())
            return false;
    }
    return file.storage->ReadNode(file.node, position, size, buffer, actual);
}

bool ArchiveFileSystem::Read(FileEntryData& entry, UInt64 position, UInt64 size, void* buffer, UInt64* actual)
{
    OpenFile* file = static_cast<OpenFile*>(entry.file);
    return file != nullptr && ReadItem(*file, position, size, buffer, actual);
}

bool ArchiveFileSystem::Read(FileEntryData& entry, UInt64 size, void* buffer, UInt64* actual)
{
    OpenFile* file = static_cast<OpenFile*>(entry.file);
    UInt64 count = 0;
    if (file == nullptr || !ReadItem(*file, file->position, size, buffer, &count))
        return false;
    file->position += count;
    if (actual != nullptr)
        *actual = count;
    return true;
}

bool ArchiveFileSystem::Close(FileEntryData& entry)
{
    OpenFile* file = static_cast<OpenFile*>(entry.file);
    if (file == nullptr)
        return false;
    file->~OpenFile();
    free_alloc_internal(file, kMemFile);
    entry.file = nullptr;
    return true;
}

bool ArchiveFileSystem::Seek(FileEntryData& entry, UInt64 offset, FileOrigin origin)
{
    OpenFile* file = static_cast<OpenFile*>(entry.file);
    if (file == nullptr)
        return false;
    // From the end the offset counts backwards, as in the memory handler.
    const UInt64 size = file->node.size;
    UInt64 target = offset;
    if (origin == kFileOriginCurrent)
        target = file->position + offset;
    else if (origin == kFileOriginEnd)
        target = offset <= size ? size - offset : size + 1;
    if (target > size || (origin == kFileOriginCurrent && target < file->position))
        return false;
    file->position = target;
    return true;
}

UInt64 ArchiveFileSystem::Position(FileEntryData& entry)
{
    const OpenFile* file = static_cast<const OpenFile*>(entry.file);
    return file != nullptr ? file->position : 0;
}

UInt64 ArchiveFileSystem::Size(FileEntryData& entry)
{
    Item item {};
    if (!FindItem(entry.path, item))
        return 0;
    return item.node.size;
}

bool ArchiveFileSystem::IsDir(const FileEntryData&)
{
    return false;
}

bool ArchiveFileSystem::Exists(const FileEntryData& entry)
{
    return HasItem(LudraStr(entry.path));
}

bool ArchiveFileSystem::Enumerate(const char* path, FileEntryInfoArray& out, bool, void**, uint32_t flags)
{
    Mutex::AutoLock lock(m_Mutex);
    bool any = false;
    for (const ArchiveFileSystemStorage* storage : m_Storages)
    {
        const LudraStr& mount = storage->MountPath();
        if (!BeginsWith(path, mount))
            continue;
        FileEntryInfoArray found;
        storage->Enumerate(path + mount.size(), &found, flags);
        for (FileEntryInfo info : found)
        {
            const size_t length = std::strlen(info.path);
            if (mount.size() + length > kMaxPathLength)
                continue;
            std::memmove(info.path + mount.size(), info.path, length + 1);
            std::memcpy(info.path, mount.c_str(), mount.size());
            out.push_back(info);
        }
        any = true;
    }
    return any;
}
