// Deletes many objects at once: the main thread runs the first deletion step
// of each object (unregistering it and running its destruction logic, under
// the object-creation lock) and hands the pointers in batches to the thread
// "BatchDeleteObjects", which runs the second step (freeing the memory).
#pragma once

#include <cstdint>

class Object;

// What batch deletion needs of the object registry. The registry installs its
// implementation with SetObjectDeletionSteps before InitializeBatchDelete.
class ObjectDeletionSteps
{
public:
    virtual ~ObjectDeletionSteps() = default;
    // The live object registered under the identifier, or null.
    virtual Object* FindObject(int32_t instanceID) = 0;
    virtual void LockObjectCreation() = 0;
    virtual void UnlockObjectCreation() = 0;
    // Main thread, under the object-creation lock.
    virtual void delete_object_internal_step1(Object* object) = 0;
    // Any thread.
    virtual void delete_object_internal_step2(Object* object) = 0;
};

void SetObjectDeletionSteps(ObjectDeletionSteps* steps);

inline constexpr int kMaxBatchDeleteObjects = 256;

// A batch being filled on the main thread; its slots live in the stream.
struct BatchDelete
{
    int maxCount = 0;
    int count = 0;
    Object** objects = nullptr;
};

void InitializeBatchDelete();
void CleanupBatchDelete();
// True between a successful InitializeBatchDelete and CleanupBatchDelete.
bool IsBatchDeleteRunning();
// Reserves a batch for min(count, 256) objects.
void CreateBatchDelete(BatchDelete& batch, int count);
void CommitBatchDelete(BatchDelete& batch);
// Identifiers that name no live object are skipped.
void BatchDeleteObjectInternal(const int32_t* instanceIDs, int count);
