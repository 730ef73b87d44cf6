#include "Runtime/Utilities/BatchDeleteObjects.h"

#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr size_t kBatchDeleteStreamSize = 524288;

// A batch in the stream: the count (0 stops the thread) in an 8-byte header,
// so that the pointer slots after it stay aligned, then the pointers.
struct BatchHeader
{
    uint32_t count;
    uint32_t unused;
};

struct BatchDeleteManager
{
    Thread thread;
    ThreadedStreamBuffer stream {ThreadedStreamBuffer::ThreadedMode, kBatchDeleteStreamSize};
};

BatchDeleteManager* gManager = nullptr;
ObjectDeletionSteps* gSteps = nullptr;

void WriteCount(ThreadedStreamBuffer& stream, uint32_t count)
{
    BatchHeader header {count, 0};
    stream.WriteValueType(header);
}

void* BatchDeleteStep2Threaded(void*)
{
    ThreadedStreamBuffer& stream = gManager->stream;
    for (;;)
    {
        const BatchHeader header = stream.ReadValueType<BatchHeader>();
        if (header.count == 0)
        {
            stream.ReadReleaseData();
            return nullptr;
        }
        Object* const* objects =
            static_cast<Object* const*>(stream.ReserveRead(sizeof(Object*) * header.count));
        for (uint32_t i = 0; i < header.count; ++i)
            if (objects[i] != nullptr)
                gSteps->delete_object_internal_step2(objects[i]);
        stream.ReadReleaseData();
    }
}
}

void SetObjectDeletionSteps(ObjectDeletionSteps* steps)
{
    gSteps = steps;
}

void InitializeBatchDelete()
{
    if (gManager != nullptr)
        return;
    if (gSteps == nullptr)
    {
        ErrorString("Batch deletion needs the object registry's deletion steps");
        return;
    }
    void* memory = malloc_internal(sizeof(BatchDeleteManager), alignof(BatchDeleteManager), kMemGarbageCollector, 0,
                                   "", __LINE__);
    gManager = new (memory) BatchDeleteManager();
    gManager->thread.SetName("BatchDeleteObjects");
    gManager->thread.SetPriority(ThreadPriority_BelowNormal);
    if (!gManager->thread.Run(BatchDeleteStep2Threaded, nullptr))
    {
        gManager->~BatchDeleteManager();
        free_alloc_internal(gManager, kMemGarbageCollector);
        gManager = nullptr;
    }
}

bool IsBatchDeleteRunning()
{
    return gManager != nullptr;
}

void CleanupBatchDelete()
{
    if (gManager == nullptr)
        return;
    WriteCount(gManager->stream, 0);
    gManager->stream.WriteSubmitData();
    gManager->thread.WaitForExit(false);
    gManager->~BatchDeleteManager();
    free_alloc_internal(gManager, kMemGarbageCollector);
    gManager = nullptr;
}

void CreateBatchDelete(BatchDelete& batch, int count)
{
    const int n = count < kMaxBatchDeleteObjects ? count : kMaxBatchDeleteObjects;
    ThreadedStreamBuffer& stream = gManager->stream;
    WriteCount(stream, uint32_t(n));
    batch.maxCount = n;
    batch.count = 0;
    batch.objects = static_cast<Object**>(stream.ReserveWrite(sizeof(Object*) * size_t(n)));
}

void CommitBatchDelete(BatchDelete& batch)
{
    gSteps->LockObjectCreation();
    // The count is read again after each step: a step may add to the batch.
    for (int i = 0; i < batch.count; ++i)
        if (batch.objects[i] != nullptr)
            gSteps->delete_object_internal_step1(batch.objects[i]);
    for (int i = batch.count; i < batch.maxCount; ++i)
        batch.objects[i] = nullptr;
    gSteps->UnlockObjectCreation();
    gManager->stream.WriteSubmitData();
}

void BatchDeleteObjectInternal(const int32_t* instanceIDs, int count)
{
    if (gManager == nullptr)
    {
        ErrorString("Batch deletion is not initialized");
        return;
    }
    while (count > 0)
    {
        BatchDelete batch;
        CreateBatchDelete(batch, count);
        for (int i = 0; i < batch.maxCount; ++i)
            batch.objects[i] = gSteps->FindObject(instanceIDs[i]);
        batch.count = batch.maxCount;
        CommitBatchDelete(batch);
        instanceIDs += batch.maxCount;
        count -= batch.maxCount;
    }
}
