/*
 * Operations pass through two queues: AddToQueue fills the load queue, the loading thread moves
 * one at a time to the integrate queue and performs it, and the main thread's update integrates
 * the front one in time slices and finishes it. The queue mutex guards both lists and is not held
 * while an operation performs or integrates. Three semaphores pace the two sides: work queued,
 * progress made, and integration finished for operations that forbid parallel execution. An update
 * step launches the thread once something is queued.
 */
#include "Runtime/Player/PreloadManager.h"

#include "Runtime/Player/ProceduralLoadHooks.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/GarbageCollectSharedAssets.h"
#include "Runtime/Profiler/RoadWork.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"

namespace
{
PreloadManager* gPreloadManager = nullptr;
std::atomic<bool> gCompletesEachFrame{false};
}

// The budget does not rise steadily with priority: 3 gives 4 ms like 1, while 2 gives 10. Values
// outside 0 to 4 also get 4.
int GetIntegrationBudgetForPriority(int priority)
{
    switch (priority)
    {
        case 0: return 2;
        case 1: return 4;
        case 2: return 10;
        case 3: return 4;
        case 4: return 50;
        default: return 4;
    }
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("LudraPreload");
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::SetThreadPriority(int priority)
{
    m_Priority = priority;
    m_Thread.SetPriority(ThreadPriority(priority));
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    // The queue holds its own reference until the operation is done or Stop discards it.
    operation->Retain();
    m_LoadQueue.push_back(operation);
    m_WorkSemaphore.Signal();
}

namespace
{
std::atomic<void* (*)()> g_AttachLoadingThread {nullptr};
std::atomic<void (*)(void*)> g_DetachLoadingThread {nullptr};
std::atomic<void (*)(void (*)(void*), void*)> g_WaitOutsideStops{nullptr};

// The hook waits directly on a thread not yet attached.
void WaitForWork(Semaphore& work)
{
    void (*outside)(void (*)(void*), void*) = g_WaitOutsideStops.load();
    if (outside == nullptr)
    {
        work.WaitForSignal();
        return;
    }
    outside([](void* semaphore) { static_cast<Semaphore*>(semaphore)->WaitForSignal(); }, &work);
}
}  // namespace

void SetLoadingThreadScriptHooks(LoadingThreadScriptHooks hooks)
{
    // Attach is stored last, so a loading thread that sees it also finds the detach hook that goes
    // with it.
    g_DetachLoadingThread.store(hooks.detach);
    g_WaitOutsideStops.store(hooks.waitOutsideStops);
    g_AttachLoadingThread.store(hooks.attach);
}

void* PreloadManager::Run(void* self)
{
    PreloadManager& manager = *static_cast<PreloadManager*>(self);
    MemoryManager& memory = GetMemoryManager();
    memory.SetTempAllocatorSize(kLoadingThreadTempAllocatorSize);
    // Joined at the first operation rather than at the start: the thread may
    // have been launched before the script runtime was.
    void* scriptThread = nullptr;
    for (;;)
    {
        // Idle between loads nearly all the time: the collector's stops pass
        // it by.
        WaitForWork(manager.m_WorkSemaphore);
        // Tested after waking and before an operation is taken, so what is still in the load queue
        // at quit stays there for Stop to discard.
        if (manager.m_Quit.load())
            break;
        if (scriptThread == nullptr)
            if (void* (*attach)() = g_AttachLoadingThread.load())
                scriptThread = attach();
        manager.ProcessSingleOperation();
        // What one load took from the thread's scratch memory is given back
        // before the next begins.
        memory.ThreadTempAllocFrameMaintenance();
    }
    if (scriptThread != nullptr)
        if (void (*detach)(void*) = g_DetachLoadingThread.load())
            detach(scriptThread);
    manager.m_ThreadActive.store(false);
    manager.m_ProgressSemaphore.Signal();
    return nullptr;
}

PreloadManagerOperation* PreloadManager::PrepareProcessingPreloadOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_LoadQueue.empty())
        return nullptr;
    size_t chosen = 0;
    for (size_t i = 1; i < m_LoadQueue.size(); ++i)
    {
        // Strictly greater, so equal priorities keep queue order: with priorities 1, 3, 3 the one
        // at index 1 is chosen.
        if (m_LoadQueue[i]->GetPriority() > m_LoadQueue[chosen]->GetPriority())
            chosen = i;
    }
    PreloadManagerOperation* operation = m_LoadQueue[chosen];
    m_LoadQueue.erase(m_LoadQueue.begin() + std::ptrdiff_t(chosen));
    // Moved under one lock, so IsLoadingOrQueued cannot miss it between the queues. It enters
    // before being performed, so the front of this queue may still be loading.
    m_IntegrateQueue.push_back(operation);
    return operation;
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* operation = PrepareProcessingPreloadOperation();
    if (operation == nullptr)
        return;
    {
        BulkLoadScope bulk;
        RoadWorkSpan load(RoadWork::SceneLoad);
        operation->Perform();
    }
    // Read before the status changes: once it is kPerformed the main thread may integrate and
    // release the operation, so it must not be touched afterwards.
    const bool parallel = operation->GetAllowParallelExecution();
    operation->SetStatus(PreloadManagerOperation::kPerformed);
    m_ProgressSemaphore.Signal();
    if (!parallel)
        m_IntegrationSemaphore.WaitForSignal();
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // An operation held back from activating would keep the wait below going for ever.
        bool mayAllActivate = true;
        for (PreloadManagerOperation* operation : m_LoadQueue)
        {
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
            mayAllActivate = mayAllActivate && operation->GetAllowSceneActivation();
        }
        for (PreloadManagerOperation* operation : m_IntegrateQueue)
        {
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
            mayAllActivate = mayAllActivate && operation->GetAllowSceneActivation();
        }
        const bool queued = !m_LoadQueue.empty() || !m_IntegrateQueue.empty();
        mustComplete = mustComplete || (gCompletesEachFrame.load() && queued && mayAllActivate);
    }
    // The queue lock is released before waiting: integration steps take it
    // again, and the loading thread needs it to take the next operation.
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloadingSingleStep(false);
}

void PreloadManager::UpdatePreloadingSingleStep(bool stopping)
{
    bool launch = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        launch = !m_Thread.IsRunning() && !m_LoadQueue.empty() && !stopping;
    }
    if (launch)
    {
        m_Quit.store(false);
        // Set before the launch, so there is no moment when the thread runs unmarked; cleared if
        // the launch fails, or Stop would loop for ever.
        m_ThreadActive.store(true);
        if (!m_Thread.Run(&PreloadManager::Run, this, 131072, 1))
            m_ThreadActive.store(false);
        m_Thread.SetPriority(ThreadPriority(m_Priority));
    }

    // Textures whose pixels the loading thread read go to the device before their objects awake.
    Texture2D::IntegrateLoadedImmediately();
    UpdateProceduralWhileDue(stopping);
    PreloadManagerOperation* operation = PeekIntegrateQueue();
    if (operation == nullptr)
        return;
    // Taken before the slice: if the thread finishes performing while the slice runs, this step
    // still counts the operation as loading, and a later step integrates what arrived late before
    // finishing it.
    const PreloadManagerOperation::Status status = operation->GetStatus();
    const uint64_t start = GetProfileTicks();
    const bool integrated = operation->IntegrateTimeSliced(GetIntegrationBudgetForPriority(m_Priority));
    operation->integrationTicks += GetProfileTicks() - start;
    if (!integrated)
        return;
    if (status != PreloadManagerOperation::kPerformed)
        return;
    // A held operation stays at the front, so those behind it wait too. Stopping overrides the
    // hold, or Stop could not empty the queue.
    if (!stopping && !operation->GetAllowSceneActivation())
        return;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_IntegrateQueue.erase(m_IntegrateQueue.begin());
    }
    {
        BulkLoadScope bulk;
        RoadWorkSpan load(RoadWork::SceneLoad);
        operation->IntegrateMainThread();
    }
    if (!operation->GetAllowParallelExecution())
        m_IntegrationSemaphore.Signal();
    operation->SetStatus(PreloadManagerOperation::kDone);
    operation->InvokeCoroutine();
    // Gives up the reference taken in AddToQueue; it may be the last, so nothing uses the
    // operation after this.
    operation->Release();
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    const int remembered = m_Priority;
    // Raises the integration slice to 50 ms as well as the thread's priority; the earlier value
    // comes back after the loop.
    SetThreadPriority(4);
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep(false);
        // The step may have integrated the last operation: waiting then
        // would only sleep out the bound.
        if (!IsLoadingOrQueued())
            break;
        // An operation the loading thread has performed integrates on at
        // once; otherwise the wait ends when the thread performs the next
        // one, at the latest after the 11 ms a turn of this loop once slept
        // (also the pace while a performed operation may not activate yet).
        PreloadManagerOperation* next = PeekIntegrateQueue();
        const bool integrating = next != nullptr && next->GetStatus() == PreloadManagerOperation::kPerformed &&
                                 next->GetAllowSceneActivation();
        if (!integrating)
            m_ProgressSemaphore.WaitForSignal(0.011);
    }
    SetThreadPriority(remembered);
}

bool PreloadManager::IsLoadingOrQueued()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return !m_LoadQueue.empty() || !m_IntegrateQueue.empty();
}

PreloadManagerOperation* PreloadManager::PeekIntegrateQueue()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return m_IntegrateQueue.empty() ? nullptr : m_IntegrateQueue.front();
}

void PreloadManager::Stop()
{
    // Quit is set before the signal, so an idle thread woken by it sees the flag and leaves its
    // loop.
    m_Quit.store(true);
    m_WorkSemaphore.Signal();
    // Steps rather than joining at once, because the thread may be blocked until its current
    // operation is integrated here, and operations it has already taken still have to finish.
    for (;;)
    {
        // Read before the queue: once the thread is seen inactive it can add nothing more, so an
        // empty queue is final. In the other order, an operation moved between the two reads could
        // be missed.
        bool busy = m_ThreadActive.load();
        {
            Mutex::AutoLock lock(m_QueueMutex);
            busy = busy || !m_IntegrateQueue.empty();
        }
        if (!busy)
            break;
        UpdatePreloadingSingleStep(true);
        Thread::Sleep(0.010);
    }
    if (m_Thread.IsRunning())
        m_Thread.WaitForExit(true);
    // Operations left in the load queue leave their signals behind; a thread launched later would
    // wake for them with nothing to take.
    m_WorkSemaphore.Reset();
    Mutex::AutoLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_LoadQueue)
    {
        operation->CleanupCoroutine();
        operation->Release();
    }
    m_LoadQueue.clear();
}

void SetPreloadCompletesEachFrame(bool complete)
{
    gCompletesEachFrame.store(complete);
}

PreloadManager& GetPreloadManager()
{
    if (gPreloadManager == nullptr)
        gPreloadManager = NewWithLabel<PreloadManager>(kMemManager);
    return *gPreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return gPreloadManager;
}

void ReleasePreloadManager()
{
    // The destructor calls Stop, so operations the thread has already taken are integrated during
    // this call.
    DeleteWithLabel(gPreloadManager, kMemManager);
    gPreloadManager = nullptr;
}

void StopPreloadManager()
{
    if (gPreloadManager != nullptr)
        gPreloadManager->Stop();
}

// --- Unloading unused assets ---

void UnloadUnusedAssetsOperation::Perform()
{
    GetPersistentManager().UnloadNonDirtyStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    // The operation disallows parallel execution, so the loading thread is held until this returns
    // and no other Perform overlaps the collection.
    GarbageCollectSharedAssets(m_IncludeScriptHeap);
    SetProgress(1.0f);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeScriptHeap)
{
    UnloadUnusedAssetsOperation* operation = NewAsyncOperation<UnloadUnusedAssetsOperation>(includeScriptHeap);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
