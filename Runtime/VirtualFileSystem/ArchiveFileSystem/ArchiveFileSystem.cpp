#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"

#include <algorithm>

#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystemStorage.h"

void ArchiveFileSystem::MountArchive(ArchiveFileSystemStorage* storage)
{
    if (storage == nullptr)
        return;
    Mutex::AutoLock lock(m_Mutex);
    if (std::find(m_Storages.begin(), m_Storages.end(), storage) != m_Storages.end())
        return;
    m_Storages.push_back(storage);
    for (const ArchiveStorageNode& node : storage->Nodes())
        m_Items[storage->MountPath() + node.path] = storage;
}

bool ArchiveFileSystem::UnmountArchive(ArchiveFileSystemStorage* storage)
{
    Mutex::AutoLock lock(m_Mutex);
    RemoveStorage(storage);
    return true;
}

void ArchiveFileSystem::RemoveStorage(ArchiveFileSystemStorage* storage)
{
    auto it = std::find(m_Storages.begin(), m_Storages.end(), storage);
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
    Mutex::AutoLock lock(m_Mutex);
    return m_Items.find(path) != m_Items.end();
}
