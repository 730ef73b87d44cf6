// The persistent manager that numbers files by path name. Paths that differ
// only in letter case share one file index; the spelling first registered is
// kept.
#pragma once

#include <map>
#include <vector>

#include "Runtime/Serialize/Persistent/PersistentManager.h"

class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager(int options, int cacheCount) : PersistentManager(options, cacheCount) {}

    // The caller holds the main lock.
    int32_t InsertPathNameInternal(const char* path, bool create) override;
    int32_t InsertFileIdentifierInternal(const FileIdentifier& identifier, bool create) override;
    LudraStr PathIDToPathNameInternal(int32_t serializedFileIndex) override;
    FileIdentifier PathIDToFileIdentifierInternal(int32_t serializedFileIndex) override;

    // Locking versions for callers outside the manager.
    int32_t InsertPathName(const char* path, bool create);
    LudraStr PathIDToPathName(int32_t serializedFileIndex);

private:
    std::map<LudraStr, int32_t> m_PathToIndex;  // lower-cased path
    std::vector<LudraStr> m_Paths;
};
