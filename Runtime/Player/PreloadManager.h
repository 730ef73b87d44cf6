// Runs preload operations: their Perform half on the loading thread
// "LudraPreload", their integration on the main thread within a budget per
// step that depends on the loading thread's priority.
#pragma once

#include <atomic>
#include <vector>

#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

// The loading thread reads script behaviours and runs their constructors, so
// it must be known to the script runtime's collector, or an allocation there
// that starts a collection aborts the process and what only its stack holds
// goes unscanned. The script bridge installs how a thread joins and leaves
// the runtime; without it (no script runtime) the thread joins nothing.
struct LoadingThreadScriptHooks
{
    void* (*attach)() = nullptr;
    void (*detach)(void* thread) = nullptr;
    // Runs the thread's wait for work so that the collector does not stop
    // the waiting thread at each of its stops.
    void (*waitOutsideStops)(void (*wait)(void* data), void* data) = nullptr;
};
void SetLoadingThreadScriptHooks(LoadingThreadScriptHooks hooks);

class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();

    void AddToQueue(PreloadManagerOperation* operation);
    void UpdatePreloading();
    void UpdatePreloadingSingleStep(bool stopping);
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    PreloadManagerOperation* PeekIntegrateQueue();
    void Stop();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    int GetThreadPriority() const { return m_Priority; }
    void SetThreadPriority(int priority);

private:
    static void* Run(void* self);
    void ProcessSingleOperation();
    PreloadManagerOperation* PrepareProcessingPreloadOperation();

    Thread m_Thread;
    Semaphore m_WorkSemaphore;
    Semaphore m_IntegrationSemaphore;
    // Signalled by the loading thread when an operation is performed and when
    // its loop ends: what a wait for all operations waits for.
    Semaphore m_ProgressSemaphore;
    Mutex m_QueueMutex;
    std::vector<PreloadManagerOperation*> m_LoadQueue;
    std::vector<PreloadManagerOperation*> m_IntegrateQueue;
    std::atomic<bool> m_Quit {false};
    // From launch until the thread's loop has ended.
    std::atomic<bool> m_ThreadActive {false};
    int m_Priority = 1;
};

// A run that must count the same frames however loaded the machine is has
// each frame's update finish every queued operation (when all may
// activate), so an operation is done the frame after it was queued. Process
// wide; may be set before the manager exists.
void SetPreloadCompletesEachFrame(bool complete);

// The loading thread's own scratch memory, reset after each operation.
inline constexpr size_t kLoadingThreadTempAllocatorSize = 262144;

// Milliseconds per integration step by loading-thread priority.
int GetIntegrationBudgetForPriority(int priority);

PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
void ReleasePreloadManager();
void StopPreloadManager();

// Unloads the streams without changes on the loading thread, then collects
// unreferenced assets on the main thread; nothing loads in between.
class UnloadUnusedAssetsOperation final : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(bool includeScriptHeap) : m_IncludeScriptHeap(includeScriptHeap) {}
    void Perform() override;
    void IntegrateMainThread() override;
    bool GetAllowParallelExecution() const override { return false; }

private:
    bool m_IncludeScriptHeap;
};

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeScriptHeap);
