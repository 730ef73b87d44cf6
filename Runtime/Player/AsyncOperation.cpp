/*
 * Implements reference-counted asynchronous operations with a one-shot coroutine callback,
 * process-wide hooks into procedural loading, and an operation that loads a list of objects.
 * Perform loads the objects and puts identifiers into a queue of growing blocks;
 * IntegrateTimeSliced then takes them out under the persistent manager's integration mutex until
 * its millisecond budget is spent. IntegrateMainThread frees the blocks, so it has to come after
 * the last write to the queue.
 */
#include "Runtime/Player/AsyncOperation.h"

#include <atomic>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/ProceduralLoadHooks.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"

// --- AsyncOperation ---

void AsyncOperation::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this call gave up the last
    // reference.
    if (m_RefCount.fetch_sub(1) == 1)
    {
        // Counterpart of NewAsyncOperation, which constructs the object in malloc_internal memory:
        // the destructor is run by hand and the memory returned under the same label. The object
        // must not be touched afterwards.
        this->~AsyncOperation();
        free_alloc_internal(this, kMemSerialization);
    }
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* owner, void* data,
                                          CoroutineCleanup cleanup)
{
    m_CoroutineCallback = callback;
    // The owner is kept as an instance ID, not a pointer, so that InvokeCoroutine can find out
    // whether it still exists; no owner is stored as 0.
    m_CoroutineOwner = owner != nullptr ? owner->GetInstanceID() : 0;
    m_CoroutineData = data;
    m_CoroutineCleanup = cleanup;
}

void AsyncOperation::InvokeCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    // The record is copied out and cleared before anything is called, so a callback may register a
    // new coroutine, and a second invoke finds nothing to do.
    CoroutineCallback callback = m_CoroutineCallback;
    CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* data = m_CoroutineData;
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineData = nullptr;
    if (Object* owner = PPtr<Object>::FromInstanceID(m_CoroutineOwner))
        callback(owner, data);
    // Runs even when the owner is gone and the callback was skipped, because the data still has to
    // be released.
    if (cleanup != nullptr)
        cleanup(data);
}

void AsyncOperation::CleanupCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    if (m_CoroutineCleanup != nullptr)
        m_CoroutineCleanup(m_CoroutineData);
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineData = nullptr;
}

namespace
{
ProceduralLoadHooks gProceduralLoadHooks;
std::atomic<bool> gProceduralCompletesEachFrame{false};
}  // namespace

void SetProceduralCompletesEachFrame(bool complete)
{
    gProceduralCompletesEachFrame.store(complete, std::memory_order_relaxed);
}

bool ProceduralCompletesEachFrame()
{
    // Relaxed order is enough: the flag stands alone and publishes no other data.
    return gProceduralCompletesEachFrame.load(std::memory_order_relaxed);
}

void SetProceduralLoadHooks(const ProceduralLoadHooks& hooks)
{
    gProceduralLoadHooks = hooks;
}

const ProceduralLoadHooks& GetProceduralLoadHooks()
{
    return gProceduralLoadHooks;
}

void NotifyProceduralLoadStarted()
{
    if (gProceduralLoadHooks.loadStarted != nullptr)
        gProceduralLoadHooks.loadStarted();
}

bool AreProceduralQueuesEmpty()
{
    // Without a hook the queues count as empty, so a LoadOperation does not wait for procedural
    // work that nobody provides.
    return gProceduralLoadHooks.queuesEmpty == nullptr || gProceduralLoadHooks.queuesEmpty();
}

void UpdateProceduralWhileDue(bool stopping)
{
    if (gProceduralLoadHooks.update != nullptr && !AreProceduralQueuesEmpty())
        gProceduralLoadHooks.update(stopping);
}

bool PreloadManagerOperation::IntegrateTimeSliced(int)
{
    return true;
}

// --- TimeSliceAwakeFromLoadQueue ---

TimeSliceAwakeFromLoadQueue::TimeSliceAwakeFromLoadQueue(MemLabelId label, uint32_t firstBlockBytes)
    : m_Label(label), m_FirstBlockBytes(firstBlockBytes)
{
    m_First = m_Last = NewBlock(firstBlockBytes);
}

TimeSliceAwakeFromLoadQueue::~TimeSliceAwakeFromLoadQueue()
{
    FreeAllBlocks();
}

TimeSliceAwakeFromLoadQueue::Block* TimeSliceAwakeFromLoadQueue::NewBlock(uint32_t capacity)
{
    Block* block = NewWithLabel<Block>(m_Label);
    block->label = m_Label;
    block->capacity = capacity;
    block->data = static_cast<uint8_t*>(malloc_internal(capacity, 16, m_Label, 0, "", 0));
    // The running total decides how large the next chained block will be.
    m_TotalCapacity.fetch_add(capacity);
    return block;
}

void TimeSliceAwakeFromLoadQueue::FreeBlock(Block* block)
{
    m_TotalCapacity.fetch_sub(block->capacity);
    free_alloc_internal(block->data, block->label);
    DeleteWithLabel(block, m_Label);
}

void TimeSliceAwakeFromLoadQueue::FreeAllBlocks()
{
    Block* block = m_First;
    while (block != nullptr)
    {
        // The successor is read first, since FreeBlock releases the block that holds the link.
        Block* next = block->next.load();
        FreeBlock(block);
        block = next;
    }
    // Null pointers leave the queue usable: Add makes a fresh first block, and IntegrateTimeSliced
    // returns on the zero count before it would follow m_First.
    m_First = m_Last = nullptr;
    m_Unread.store(0);
}

int TimeSliceAwakeFromLoadQueue::GetBlockCount() const
{
    int count = 0;
    for (Block* block = m_First; block != nullptr; block = block->next.load())
        ++count;
    return count;
}

bool TimeSliceAwakeFromLoadQueue::Add(int32_t instanceID)
{
    if (m_Last == nullptr)
        m_First = m_Last = NewBlock(m_FirstBlockBytes);
    Block* block = m_Last;
    // Positions count bytes and are not reset at the block's end; the remainder gives the place in
    // the data. If the size limit kept a full block from getting a successor, it is reused as a
    // ring: with 4096 bytes written and 4 read, the next identifier goes to offset 0.
    const uint32_t used = block->writePosition.load() - block->readPosition.load();
    const uint32_t offset = block->writePosition.load() % block->capacity;
    // Refuses when the block is full, when fewer than 4 bytes remain before its end, or when the
    // limit would be passed. The sum is taken in 64 bits because the default limit is the largest
    // 32-bit value.
    if (block->capacity - used < 4 || block->capacity - offset < 4 || uint64_t(m_Unread.load()) + 4 > sizeLimit)
        return false;
    std::memcpy(block->data + offset, &instanceID, 4);
    // Advanced after the copy, so the reader does not see bytes that are still being written.
    block->writePosition.fetch_add(4);
    m_Unread.fetch_add(4);
    // Chain the next block only after the identifier that filled this one
    // was counted: the reader steps over an emptied block without successor.
    if (block->writePosition.load() % block->capacity == 0 && m_Unread.load() < sizeLimit)
    {
        // Smallest power of two that is at least the total capacity: 4096 gives 4096, then 8192
        // gives 8192.
        uint32_t capacity = 1;
        while (capacity < m_TotalCapacity.load())
            capacity <<= 1;
        Block* next = NewBlock(capacity);
        // m_Last moves before the link is stored: from then on the reader may free the old block,
        // and the writer must be done with it.
        m_Last = next;
        block->next.store(next);
    }
    return true;
}

bool TimeSliceAwakeFromLoadQueue::IntegrateTimeSliced(int budgetMilliseconds)
{
    if (m_Unread.load() == 0)
        return true;
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent == nullptr)
        return false;
    Mutex& integration = persistent->GetIntegrationMutex();
    // Does not wait for the mutex; a busy one means that the caller tries again later.
    if (!integration.TryLock())
        return false;
    const uint64_t start = GetProfileTicks();
    for (;;)
    {
        // The budget is tested before each object, so one slow object can overrun it. Whole
        // milliseconds count: 9.9 is still within a budget of 10, while a budget of 0 integrates
        // nothing.
        const float elapsed = float(GetProfileTime(GetProfileTicks() - start)) / 1e6f;
        if (int(elapsed) >= budgetMilliseconds)
        {
            integration.Unlock();
            return false;
        }
        // An emptied block without a successor stays, because the writer still adds to it.
        while (m_First->readPosition.load() == m_First->writePosition.load() && m_First->next.load() != nullptr)
        {
            Block* empty = m_First;
            m_First = empty->next.load();
            FreeBlock(empty);
        }
        Block* block = m_First;
        const uint32_t unread = block->writePosition.load() - block->readPosition.load();
        // Drained during this call: the result is still false, and the next call reports true if
        // nothing was added meanwhile.
        if (unread < 4)
        {
            integration.Unlock();
            return false;
        }
        int32_t instanceID = 0;
        std::memcpy(&instanceID, block->data + block->readPosition.load() % block->capacity, 4);
        block->readPosition.fetch_add(4);
        m_Unread.fetch_sub(4);
        if (block->readPosition.load() == block->writePosition.load() && block->next.load() != nullptr)
        {
            m_First = block->next.load();
            FreeBlock(block);
        }
        // This call gives the mutex up, so it is taken again for the next round. If that fails
        // there is nothing to unlock, and the identifier has already left the queue.
        persistent->IntegrateObjectAndUnlockIntegrationMutexInternal(instanceID);
        if (!integration.TryLock())
            return false;
    }
}

// --- LoadOperation ---

bool IsTimeSlicableAssetAndHasNoDependencies(int32_t classID)
{
    return Object::IsDerivedFromClassID(classID, ClassID_AnimationClip) ||
           Object::IsDerivedFromClassID(classID, ClassID_Texture) || Object::IsDerivedFromClassID(classID, ClassID_Mesh);
}

// Wider than the test above by materials and sprites, which the progress callback therefore does
// not queue.
bool IsTimeslicableAsset(int32_t classID)
{
    return Object::IsDerivedFromClassID(classID, ClassID_Material) ||
           Object::IsDerivedFromClassID(classID, ClassID_Sprite) || IsTimeSlicableAssetAndHasNoDependencies(classID);
}

void AddToTimeSliceAwakeFromLoadQueueProgressCallback(Object* object, void* queue)
{
    if (object != nullptr && IsTimeSlicableAssetAndHasNoDependencies(object->GetClassID()))
        static_cast<TimeSliceAwakeFromLoadQueue*>(queue)->Add(object->GetInstanceID());
}

LoadOperation::LoadOperation() = default;

void LoadOperation::SetNoWorkToDo()
{
    // Progress is set before the status: the release store makes 1.0 visible to whoever reads
    // kDone with acquire.
    SetProgress(1.0f);
    SetStatus(kPerformed);
    SetStatus(kDone);
}

void LoadOperation::Perform()
{
    NotifyProceduralLoadStarted();
    LoadProgress record;
    record.progress = &GetProgressField();
    // The loader gets the progress field itself with 0.9 as its total; 1.0 is set below, once the
    // waiting identifiers are queued.
    record.totalProgress = 0.9f;
    record.itemCount = float(objectsToLoad.size());
    record.userData = &awakeQueue;
    record.callback = &AddToTimeSliceAwakeFromLoadQueueProgressCallback;
    PersistentManager& persistent = GetPersistentManager();
    persistent.Lock();
    persistent.LoadObjectsThreaded(objectsToLoad.data(), int(objectsToLoad.size()), record);
    dynamic_array<int32_t> waiting(kMemTempAlloc);
    persistent.ExtractTimeSliceAwakeFromLoadQueue(waiting);
    for (int32_t instanceID : waiting)
        awakeQueue.Add(instanceID);
    persistent.Unlock();
    objectsToLoad.clear();
    SetProgress(1.0f);
}

bool LoadOperation::IntegrateTimeSliced(int budgetMilliseconds)
{
    // The procedural queues are asked only after the awake queue was found empty.
    return awakeQueue.IntegrateTimeSliced(budgetMilliseconds) && AreProceduralQueuesEmpty();
}

void LoadOperation::IntegrateMainThread()
{
    Texture2D::IntegrateLoadedImmediately();
    UpdateProceduralWhileDue(false);
    // Drops whatever is still unread, so this belongs after IntegrateTimeSliced has returned true.
    awakeQueue.FreeAllBlocks();
}
