#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystemStorage.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/Word.h"

void ArchiveFileSystemStorage::AddNode(const ArchiveStorageNode& node)
{
    auto at = std::lower_bound(m_Nodes.begin(), m_Nodes.end(), node,
                               [](const ArchiveStorageNode& a, const ArchiveStorageNode& b) { return a.path < b.path; });
    m_Nodes.insert(at, node);
}

bool ArchiveFileSystemStorage::Enumerate(const char* prefix, FileEntryInfoArray* out, uint32_t flags) const
{
    if (out == nullptr)
        return false;
    const std::string_view wanted(prefix != nullptr ? prefix : "");
    bool matched = false;
    for (const ArchiveStorageNode& node : m_Nodes)
    {
        if (!wanted.empty())
        {
            if (!BeginsWith(node.path, wanted))
            {
                if (matched)
                    break;
                continue;
            }
            matched = true;
        }
        if (node.path.size() > kMaxPathLength)
            continue;
        FileEntryInfo info {};
        std::memcpy(info.path, node.path.c_str(), node.path.size() + 1);
        AppendFileEntryInfo(*out, info, flags);
    }
    return true;
}

bool ArchiveFileSystemStorage::ReadNode(const ArchiveStorageNode& node, UInt64 position, UInt64 size, void* buffer,
                                        UInt64* actual)
{
    if (actual != nullptr)
        *actual = 0;
    Mutex::AutoLock lock(m_FileMutex);
    if (!m_FileOpen)
    {
        if (m_ArchivePath.empty() || !m_File.Open(m_ArchivePath.c_str(), kReadPermission, kFileAutoBehaviorNone))
            return false;
        m_FileOpen = true;
    }
    if (position >= node.size)
        return true;
    const UInt64 count = size < node.size - position ? size : node.size - position;
    return m_File.Read(node.offset + position, count, buffer, actual);
}
