// The read thread's open files: at most five, the least recently used closed
// first. Used by the read thread only.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LudraStr.h"
#include "Runtime/File/FileVFS.h"

class OpenFileCache
{
public:
    static constexpr int kCachedFiles = 5;

    // The open file for the path (byte-wise match), opening it when needed;
    // null, with an error logged, when it cannot be opened.
    File* OpenCached(const char* path);
    void ForceClose(const char* path);
    void ForceCloseAll();

    bool IsCached(const char* path) const;
    int OpenCount() const;

private:
    void CloseSlot(int slot);

    File m_Files[kCachedFiles];
    LudraStr m_Paths[kCachedFiles];
    int32_t m_Stamps[kCachedFiles] = {};
    int32_t m_Counter = 0;
};
