/*
 * Numbers files in the order their paths are first inserted: the position in m_Paths is the file
 * index, and a map keyed by the lower-cased path finds it again. The Internal methods take no lock
 * themselves, and the two public ones wrap them in the main lock. At start-up the one manager is
 * built in place in memory from the engine's allocator.
 */
#include "Runtime/Serialize/Persistent/PathNamePersistentManager.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Utilities/Word.h"

int32_t PathNamePersistentManager::InsertPathNameInternal(const char* path, bool create)
{
    LudraStr key = ToLower(path);
    auto it = m_PathToIndex.find(key);
    if (it != m_PathToIndex.end())
        return it->second;
    if (!create)
        return -1;
    const int32_t index = int32_t(m_Paths.size());
    m_PathToIndex.emplace(std::move(key), index);
    m_Paths.emplace_back(path);
    // The base class's slot lists must stay as long as m_Paths, since the returned index is used
    // on them directly.
    AddStream();
    return index;
}

int32_t PathNamePersistentManager::InsertFileIdentifierInternal(const FileIdentifier& identifier, bool create)
{
    return InsertPathNameInternal(identifier.pathName.c_str(), create);
}

LudraStr PathNamePersistentManager::PathIDToPathNameInternal(int32_t serializedFileIndex)
{
    // Any index out of range, -1 included, gives an empty path.
    if (serializedFileIndex < 0 || size_t(serializedFileIndex) >= m_Paths.size())
        return LudraStr();
    return m_Paths[size_t(serializedFileIndex)];
}

FileIdentifier PathNamePersistentManager::PathIDToFileIdentifierInternal(int32_t serializedFileIndex)
{
    FileIdentifier identifier;
    identifier.pathName = PathIDToPathNameInternal(serializedFileIndex);
    return identifier;
}

int32_t PathNamePersistentManager::InsertPathName(const char* path, bool create)
{
    Lock();
    const int32_t index = InsertPathNameInternal(path, create);
    Unlock();
    return index;
}

LudraStr PathNamePersistentManager::PathIDToPathName(int32_t serializedFileIndex)
{
    Lock();
    LudraStr path = PathIDToPathNameInternal(serializedFileIndex);
    Unlock();
    return path;
}

void InitPathNamePersistentManager()
{
    void* memory = malloc_internal(sizeof(PathNamePersistentManager), alignof(PathNamePersistentManager), kMemManager,
                                   0, "", 0);
    SetPersistentManagerForInit(new (memory) PathNamePersistentManager(0, 2));
}
