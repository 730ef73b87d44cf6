// The one process-wide table that ties live objects to their places in
// serialized files: it numbers file paths, opens files lazily, hands out
// instance identifiers for (file, local identifier) pairs and maps them back,
// reads objects on the loading thread or the main thread and integrates them
// on the main thread.
//
// Lock order: the main lock, then the integration lock, then the object
// creation lock; the loaded-paths lock is taken last, inside the main lock.
// All three locks are recursive.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"

// The tables, streams and queues live in the manager's own source: this header
// reaches every file that loads or names a file, and the maps and the serialized
// file would bring most of the standard library to each.
class AwakeFromLoadQueue;
class SerializedFile;
class TypeTree;
struct FileIdentifier;
struct LoadProgress;
struct StreamNameSpace;

struct SerializedObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int64_t localIdentifierInFile = 0;

    friend bool operator<(const SerializedObjectIdentifier& a, const SerializedObjectIdentifier& b)
    {
        if (a.serializedFileIndex != b.serializedFileIndex)
            return a.serializedFileIndex < b.serializedFileIndex;
        return a.localIdentifierInFile < b.localIdentifierInFile;
    }
};

enum UnpersistMode
{
    kDontDestroyFromFile = 0,
    kDestroyFromFile = 1,
};

class PersistentManager : public PersistentManagerInterface
{
public:
    explicit PersistentManager(int options, int cacheCount);
    ~PersistentManager() override;

    // References met so far (by every manager) that resolved to nothing and read as null.
    static int GetUnresolvedReferenceCount();

    // --- The object model's entry points ---
    Object* ReadObject(int32_t instanceID, AwakeFromLoadMode mode) override;
    bool IsObjectAvailable(int32_t instanceID) override;
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override;
    Object* PreallocateObjectThreaded(int32_t instanceID) override;
    Object* GetPartiallyLoadedObject(int32_t instanceID) override;
    void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& out) override;
    int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local) override;
    void Lock() override { m_Mutex.Lock(); }
    void Unlock() override { m_Mutex.Unlock(); }
    void GetAllFileIDsAndClassIDsFromPath(const char* path, std::vector<int64_t>& fileIDs,
                                          std::vector<int32_t>& classIDs) override;
    int32_t GetInstanceIDFromPathAndFileID(const char* path, int64_t fileID) override;
    void DoneLoadingManagers() override;

    // --- Lookups ---
    bool InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& out);
    // The file an object is stored in, as it is opened; empty for objects of no file.
    LudraStr GetAbsolutePathOfObject(int32_t instanceID);
    int32_t GetClassIDFromPathAndFileID(const char* path, int64_t fileID);
    int32_t GetSerializedClassID(int32_t instanceID);
    void GetAllFileIDs(const char* path, dynamic_array<int64_t>& out);
    void GetLoadedInstanceIDsAtPath(const char* path, std::set<int32_t>& out);
    bool IsStreamLoaded(const char* path);
    bool HasMemoryOrCachedSerializedFile(const char* path);
    SerializedFile* GetSerializedFileInternal(const char* path);
    bool RemoveObjectsFromPath(const char* path);
    int32_t GetHighestMemoryID() const;

    // --- Path remaps (start-up) ---
    void SetPathRemap(const char* path, const char* replacement);
    LudraStr RemapToAbsolutePath(const char* path);

    // --- File references, in the active name spaces ---
    void LocalSerializedObjectIdentifierToInstanceIDInternal(const LocalSerializedObjectIdentifier& local,
                                                             int32_t& instanceID);
    void LocalSerializedObjectIdentifierToInstanceIDInternal(int32_t nameSpace, const LocalSerializedObjectIdentifier& local,
                                                             int32_t& instanceID);
    void InstanceIDToLocalSerializedObjectIdentifierInternal(int32_t instanceID, LocalSerializedObjectIdentifier& out);
    // The writer's name space: references are stored relative to this file.
    void SetActiveWriteNameSpace(int32_t serializedFileIndex) { m_ActiveWriteNameSpace = serializedFileIndex; }
    int32_t GetActiveReadNameSpace() const { return m_ActiveNameSpace; }

    // --- Streams ---
    bool LoadFileStream(const char* path, const char* hostPath, uint32_t options, uint32_t startOffset,
                        int64_t availableLength);
    bool UnloadStream(const char* path, bool forgetDestroyed);
    void UnloadNonDirtyStreams();

    // --- Read phase (loading thread or main thread) ---
    Object* ReadObjectThreaded(int32_t instanceID);
    void LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgress& progress);
    // 0 on success, 1 when the file cannot be opened (or a scene's
    // identifiers do not fit). count -1: the whole file.
    int LoadFileCompletelyThreaded(const char* path, int64_t* fileIDs, int32_t* instanceIDs, int count, bool loadScene,
                                   LoadProgress& progress);
    void CheckInstanceIDsLoaded(int32_t* instanceIDs, int count);
    Object* GetFromActivationQueue(int32_t instanceID);

    // --- Integration (main thread) ---
    // Must be called with the integration lock held; always releases it.
    Object* IntegrateObjectAndUnlockIntegrationMutexInternal(int32_t instanceID);
    void IntegrateAllThreadedObjects();
    void LoadAndIntegrateAllPreallocatedObjects();
    void ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& queue);
    void ExtractAwakeFromLoadQueue(const int32_t* instanceIDs, int count, AwakeFromLoadQueue& queue);
    void ExtractTimeSliceAwakeFromLoadQueue(dynamic_array<int32_t>& queue);
    bool ReloadFromDisk(Object* object);
    // The time-sliced integrator try-locks this before each object.
    Mutex& GetIntegrationMutex() { return m_IntegrationMutex; }
    size_t GetActivationQueueSize();

protected:
    virtual int32_t InsertFileIdentifierInternal(const FileIdentifier& identifier, bool create) = 0;
    virtual int32_t InsertPathNameInternal(const char* path, bool create) = 0;
    virtual LudraStr PathIDToPathNameInternal(int32_t serializedFileIndex) = 0;
    virtual FileIdentifier PathIDToFileIdentifierInternal(int32_t serializedFileIndex) = 0;

    // Adds a stream slot and its two name-space maps.
    void AddStream();

private:
    struct State;

    StreamNameSpace& GetStreamNameSpaceInternal(int32_t serializedFileIndex);
    SerializedFile* GetSerializedFileInternalIfObjectAvailable(int32_t serializedFileIndex, int64_t fileID);
    // Why the object cannot be read, for the warning about a reference to it.
    std::string UnavailableObjectText(const SerializedObjectIdentifier& identifier);
    void RecordMissingObject(const SerializedObjectIdentifier& identifier);
    void PostLoadStreamNameSpace(StreamNameSpace& nameSpace, int32_t serializedFileIndex);
    void CloseStream(int32_t serializedFileIndex, bool forgetDestroyed);
    Object* CreateThreadActivationQueueEntry(int32_t serializedFileIndex, SerializedFile& file, int64_t fileID,
                                             int32_t instanceID, bool loadStarted);
    Object* ProduceObjectInternal(int32_t serializedFileIndex, SerializedFile& file, int64_t fileID, int32_t instanceID);
    void PostReadActivationQueue(int32_t instanceID, const TypeTree* oldType, bool didTypeTreeChange);
    void LoadRemainingPreallocatedObjectsInternal();
    bool IsDestroyed(const StreamNameSpace& nameSpace, int64_t fileID) const;

    // The maps, streams and queues (see the top of this file).
    State* m_State;
    int m_CacheCount;
    int32_t m_ActiveNameSpace = -1;
    int32_t m_ActiveWriteNameSpace = -1;
    int m_Options;
    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_MemoryLoadedOrCachedPathsMutex;
    Mutex m_PathRemapMutex;
};

// Installed by the script host: sets a produced behaviour's script (the
// identifier of its script object, 0 when missing) and rebuilds its script
// instance. Until then behaviours are produced without one.
using BehaviourScriptSetter = void (*)(Object& behaviour, int32_t scriptInstanceID);
void SetBehaviourScriptFunction(BehaviourScriptSetter function);

void InitPathNamePersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
void CleanupPersistentManager();
// For InitPathNamePersistentManager.
void SetPersistentManagerForInit(PersistentManager* manager);
