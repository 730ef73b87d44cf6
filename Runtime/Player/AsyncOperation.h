// Handles for work that finishes later, the preload operations that run in a
// loading-thread half and a main-thread half, and the operation that loads a
// list of objects and awakes them a few milliseconds per frame.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Containers/dynamic_array.h"

class Object;

class AsyncOperation
{
public:
    using CoroutineCallback = void (*)(Object* owner, void* data);
    using CoroutineCleanup = void (*)(void* data);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    void Retain() { m_RefCount.fetch_add(1); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(); }

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    void SetCoroutineCallback(CoroutineCallback callback, Object* owner, void* data, CoroutineCleanup cleanup);
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    void InvokeCoroutine();
    void CleanupCoroutine();

protected:
    virtual ~AsyncOperation() = default;

private:
    std::atomic<int32_t> m_RefCount {1};
    CoroutineCallback m_CoroutineCallback = nullptr;
    CoroutineCleanup m_CoroutineCleanup = nullptr;
    void* m_CoroutineData = nullptr;
    int32_t m_CoroutineOwner = 0;
};

class PreloadManagerOperation : public AsyncOperation
{
public:
    enum Status : int32_t
    {
        kWaiting = 0,
        kPerformed = 1,
        kDone = 2,
    };

    virtual void Perform() = 0;
    virtual bool IntegrateTimeSliced(int budgetMilliseconds);
    virtual void IntegrateMainThread() {}
    virtual bool MustCompleteNextFrame() { return false; }
    virtual bool GetAllowParallelExecution() const { return true; }

    bool IsDone() const override { return GetStatus() == kDone; }
    float GetProgress() const override { return m_Progress.load(); }
    int GetPriority() const override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    Status GetStatus() const { return Status(m_Status.load(std::memory_order_acquire)); }
    void SetStatus(Status status) { m_Status.store(status, std::memory_order_release); }
    void SetProgress(float progress) { m_Progress.store(progress); }
    std::atomic<float>& GetProgressField() { return m_Progress; }
    uint64_t integrationTicks = 0;

private:
    std::atomic<int32_t> m_Status {kWaiting};
    std::atomic<float> m_Progress {0};
    int32_t m_Priority = 0;
};

// One writer (the loading thread) and one reader (the main thread), without
// a lock: positions and counts change only through atomic additions, only
// the writer chains blocks and only the reader frees them.
class TimeSliceAwakeFromLoadQueue
{
public:
    explicit TimeSliceAwakeFromLoadQueue(MemLabelId label = kMemSerialization, uint32_t firstBlockBytes = 4096);
    ~TimeSliceAwakeFromLoadQueue();
    TimeSliceAwakeFromLoadQueue(const TimeSliceAwakeFromLoadQueue&) = delete;
    TimeSliceAwakeFromLoadQueue& operator=(const TimeSliceAwakeFromLoadQueue&) = delete;

    // Loading thread. False when the size limit refuses the identifier.
    bool Add(int32_t instanceID);
    // Main thread: integrates identifiers until the budget is used; true only
    // when the queue was already empty on entry.
    bool IntegrateTimeSliced(int budgetMilliseconds);
    // Main thread, once nothing writes any more.
    void FreeAllBlocks();

    uint32_t GetUnreadBytes() const { return m_Unread.load(); }
    uint32_t GetTotalCapacity() const { return m_TotalCapacity.load(); }
    int GetBlockCount() const;
    uint32_t sizeLimit = 0xFFFFFFFFu;

private:
    struct Block
    {
        uint8_t* data;
        MemLabelId label;
        uint32_t capacity;
        std::atomic<uint32_t> readPosition {0};
        std::atomic<uint32_t> writePosition {0};
        std::atomic<Block*> next {nullptr};
    };
    Block* NewBlock(uint32_t capacity);
    void FreeBlock(Block* block);

    MemLabelId m_Label;
    uint32_t m_FirstBlockBytes;
    std::atomic<uint32_t> m_TotalCapacity {0};
    std::atomic<uint32_t> m_Unread {0};
    Block* m_First = nullptr;
    Block* m_Last = nullptr;
};

class LoadOperation : public PreloadManagerOperation
{
public:
    LoadOperation();
    void SetNoWorkToDo();
    void Perform() override;
    bool IntegrateTimeSliced(int budgetMilliseconds) override;
    void IntegrateMainThread() override;

    dynamic_array<int32_t> objectsToLoad {kMemSerialization};
    TimeSliceAwakeFromLoadQueue awakeQueue;
};

bool IsTimeSlicableAssetAndHasNoDependencies(int32_t classID);
bool IsTimeslicableAsset(int32_t classID);
void AddToTimeSliceAwakeFromLoadQueueProgressCallback(Object* object, void* queue);

// Operations are created with this and destroyed by their last Release.
template <class T, class... Args>
T* NewAsyncOperation(Args&&... args)
{
    void* memory = malloc_internal(sizeof(T), 16, kMemSerialization, 0, "", 0);
    return new (memory) T(static_cast<Args&&>(args)...);
}
