/*
 * Keeps a fixed set of files open for repeated reads. Each request raises a counter and stamps the
 * slot it uses with it, so the smallest stamp marks the slot to reuse. Returned pointers refer to
 * the slots themselves and hold only until that slot is closed or reused.
 */
#include "Runtime/File/OpenFileCache.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

File* OpenFileCache::OpenCached(const char* path)
{
    ++m_Counter;
    for (int i = 0; i < kCachedFiles; ++i)
    {
        if (m_Files[i].IsValid() && m_Paths[i] == path)
        {
            m_Stamps[i] = m_Counter;
            return &m_Files[i];
        }
    }
    // Closing a slot resets its stamp to 0, so empty slots are filled before an open file is
    // evicted; on a tie the lowest index wins.
    int slot = 0;
    for (int i = 1; i < kCachedFiles; ++i)
    {
        if (m_Stamps[i] < m_Stamps[slot])
            slot = i;
    }
    // Closing comes first, so even a failed open costs the evicted file its place.
    CloseSlot(slot);
    if (m_Files[slot].Open(path, kReadPermission, File::kNormalBehavior))
    {
        m_Stamps[slot] = m_Counter;
        m_Paths[slot] = path;
        return &m_Files[slot];
    }
    ErrorString(Format("Could not open file %s for read", path).c_str());
    return nullptr;
}

void OpenFileCache::CloseSlot(int slot)
{
    if (m_Files[slot].IsValid())
        m_Files[slot].Close();
    m_Paths[slot].clear();
    m_Stamps[slot] = 0;
}

void OpenFileCache::ForceClose(const char* path)
{
    for (int i = 0; i < kCachedFiles; ++i)
    {
        if (m_Files[i].IsValid() && m_Paths[i] == path)
            CloseSlot(i);
    }
}

void OpenFileCache::ForceCloseAll()
{
    for (int i = 0; i < kCachedFiles; ++i)
    {
        if (m_Files[i].IsValid())
            CloseSlot(i);
    }
}

bool OpenFileCache::IsCached(const char* path) const
{
    for (int i = 0; i < kCachedFiles; ++i)
    {
        if (m_Files[i].IsValid() && m_Paths[i] == path)
            return true;
    }
    return false;
}

int OpenFileCache::OpenCount() const
{
    int count = 0;
    for (const File& file : m_Files)
        count += file.IsValid() ? 1 : 0;
    return count;
}
