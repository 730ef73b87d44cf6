/*
 * Runs batches of Enlighten tasks on a fixed set of worker threads, one task per worker, and
 * places the update manager and its systems in 16-byte aligned memory. Init builds and starts the
 * workers, Run hands out tasks through the start semaphores and blocks on the done semaphores, and
 * ClearData stops, joins and frees everything for Init, Shutdown and the destructor alike. The
 * thread and wrapper arrays run in parallel, so one index names the same worker in both.
 */
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"

#include <new>

#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void* TUpdateFunction(void* userData)
{
    auto* wrapper = static_cast<TaskProcessorWrapper*>(userData);
    Thread* thread = wrapper->thread;
    thread->SetPriority(ThreadPriority_BelowNormal);
    printf_console("  Thread -> id: %lx -> priority: %d \n",
                   static_cast<unsigned long>(Thread::GetCurrentThreadID()), static_cast<int>(thread->GetPriority()));
    while (!thread->IsQuitSignaled())
    {
        // The worker sleeps here between batches. ExitThreads wakes it through the same semaphore,
        // so the quit flag is tested again before the task pointer is looked at.
        wrapper->start->WaitForSignal();
        if (thread->IsQuitSignaled())
            break;
        if (wrapper->task != nullptr)
            (*wrapper->task)();
        // Must come before the done signal: once Run has seen done, the next Run may store a new
        // task, which a later clear would wipe out.
        wrapper->task = nullptr;
        wrapper->done->Signal();
    }
    return nullptr;
}
}  // namespace

HLRTThreadGroup* HLRTThreadGroup::Create(int threadCount)
{
    return new (std::nothrow) HLRTThreadGroup(threadCount);
}

void HLRTThreadGroup::Release()
{
    delete this;
}

HLRTThreadGroup::~HLRTThreadGroup()
{
    ClearData();
}

bool HLRTThreadGroup::Init()
{
    // Lets Init be repeated: earlier workers are joined and both arrays emptied before new ones
    // are made.
    ClearData();
    m_Threads.resize_initialized(static_cast<size_t>(GetNumThreads()), nullptr);
    m_Wrappers.resize_initialized(static_cast<size_t>(GetNumThreads()), nullptr);
    AllocData();
    StartupThreads();
    return true;
}

void HLRTThreadGroup::AllocData()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        m_Threads[i] = new Thread();
        auto* wrapper = new TaskProcessorWrapper();
        wrapper->start = new PlatformSemaphore();
        wrapper->done = new PlatformSemaphore();
        wrapper->start->Create();
        wrapper->done->Create();
        m_Wrappers[i] = wrapper;
    }
}

void HLRTThreadGroup::StartupThreads()
{
    printf_console("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        TaskProcessorWrapper* wrapper = m_Wrappers[i];
        wrapper->task = nullptr;
        wrapper->thread = m_Threads[i];
        wrapper->start->Reset();
        m_Threads[i]->SetName("EnlightenWorker");
        m_Threads[i]->Run(&TUpdateFunction, wrapper, 0, -1);
    }
}

void HLRTThreadGroup::Run(Enlighten::TaskProcessor* processors, const wchar_t*)
{
    // Not started (before Init, after Shutdown): the caller runs every task
    // itself, so the work the kit hands over is still done.
    if (m_Wrappers.empty())
    {
        for (int i = 0; i < m_ThreadCount; ++i)
            processors[i]();
        return;
    }
    // Needs one processor per worker: with 4 workers, processors[0] to processors[3] are run. Only
    // their addresses are stored, so the array must stay valid until Run returns.
    for (size_t i = 0; i < m_Wrappers.size(); ++i)
    {
        m_Wrappers[i]->task = &processors[i];
        m_Wrappers[i]->start->Signal();
    }
    for (TaskProcessorWrapper* wrapper : m_Wrappers)
        wrapper->done->WaitForSignal();
}

void HLRTThreadGroup::ExitThreads()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        if (m_Threads[i] == nullptr)
            continue;
        // The flag goes up before the wake-up. A worker woken without it would loop back to
        // waiting, and the join below would not end.
        m_Threads[i]->SignalQuit();
        m_Wrappers[i]->start->Signal();
        m_Threads[i]->WaitForExit(true);
    }
}

void HLRTThreadGroup::ClearData()
{
    // Workers read their wrapper and semaphores until they exit, so they are joined before any of
    // these is freed.
    ExitThreads();
    for (Thread*& thread : m_Threads)
    {
        delete thread;
        thread = nullptr;
    }
    for (TaskProcessorWrapper*& wrapper : m_Wrappers)
    {
        if (wrapper == nullptr)
            continue;
        wrapper->start->Destroy();
        wrapper->done->Destroy();
        delete wrapper->start;
        delete wrapper->done;
        delete wrapper;
        wrapper = nullptr;
    }
    m_Threads.clear();
    m_Wrappers.clear();
}

int HLRTThreadGroup::GetRunningThreadCount() const
{
    int running = 0;
    for (const Thread* thread : m_Threads)
        running += thread != nullptr && thread->IsRunning() ? 1 : 0;
    return running;
}

HLRTManager* HLRTManager::Create(const Enlighten::UpdateManagerProperties& properties)
{
    void* memory = Geo::AlignedMalloc(sizeof(HLRTManager), 16, "HLRTManager (properties)");
    return memory != nullptr ? new (memory) HLRTManager(properties) : nullptr;
}

Enlighten::BaseSystem* HLRTManager::AllocateSystemInternal()
{
    void* memory = Geo::AlignedMalloc(sizeof(AtlasedSystem), 16, "AtlasedSystem");
    return memory != nullptr ? new (memory) AtlasedSystem() : nullptr;
}
