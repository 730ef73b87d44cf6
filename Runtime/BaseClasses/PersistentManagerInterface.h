// What the object registry, persistent pointers and the manager loading need
// from the persistent manager. The persistent manager installs itself here
// when it is created and removes itself when it is destroyed; until then
// file-backed identifiers resolve to nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesFwd.h"

struct LocalSerializedObjectIdentifier
{
    int32_t localSerializedFileIndex = 0;
    int64_t localIdentifierInFile = 0;
};

class PersistentManagerInterface
{
public:
    virtual ~PersistentManagerInterface() = default;

    // Loads and awakes a file object; null when no file holds it.
    virtual Object* ReadObject(int32_t instanceID, AwakeFromLoadMode mode) = 0;
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    // Mode 1 also removes the object from its file's data.
    virtual void MakeObjectUnpersistent(int32_t instanceID, int mode) = 0;
    virtual Object* PreallocateObjectThreaded(int32_t instanceID) = 0;
    virtual Object* GetPartiallyLoadedObject(int32_t instanceID) = 0;
    virtual void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID,
                                                             LocalSerializedObjectIdentifier& out) = 0;
    virtual int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local) = 0;

    // Manager loading.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void GetAllFileIDsAndClassIDsFromPath(const char* path, std::vector<int64_t>& fileIDs,
                                                  std::vector<int32_t>& classIDs) = 0;
    virtual int32_t GetInstanceIDFromPathAndFileID(const char* path, int64_t fileID) = 0;
    // Raises the manager's own counter, then calls Object::DoneLoadingManagers.
    virtual void DoneLoadingManagers() = 0;
};

PersistentManagerInterface* GetPersistentManagerInterface();
void SetPersistentManagerInterface(PersistentManagerInterface* manager);

void InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& out);
void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local, int32_t& instanceID);
