// The worker pool the GI kit runs its parallel solves on, and the kit's
// update manager with the engine's system class.
//
// Hand-off per worker is two semaphores: the task is written before the
// start semaphore is signalled, and cleared by the worker before it signals
// the done semaphore. Nothing else is shared.
#pragma once

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/Containers/dynamic_array.h"

class Thread;
class PlatformSemaphore;

struct TaskProcessorWrapper
{
    Thread* thread = nullptr;
    Enlighten::TaskProcessor* task = nullptr;
    PlatformSemaphore* start = nullptr;
    PlatformSemaphore* done = nullptr;
};

class HLRTThreadGroup final : public Enlighten::IThreadGroup
{
public:
    static HLRTThreadGroup* Create(int threadCount);
    void Release() override;
    ~HLRTThreadGroup() override;
    bool Init() override;
    void Shutdown() override { ClearData(); }
    int GetNumThreads() const override { return m_ThreadCount; }
    void Run(Enlighten::TaskProcessor* processors, const wchar_t* name) override;

    // Workers currently started.
    int GetRunningThreadCount() const;

private:
    explicit HLRTThreadGroup(int threadCount) : m_ThreadCount(threadCount) {}
    void ClearData();
    void AllocData();
    void StartupThreads();
    void ExitThreads();

    int m_ThreadCount;
    dynamic_array<Thread*> m_Threads {kMemGI};
    dynamic_array<TaskProcessorWrapper*> m_Wrappers {kMemGI};
};

class HLRTManager final : public Enlighten::MultithreadCpuUpdateManager
{
public:
    // Null when the memory is refused.
    static HLRTManager* Create(const Enlighten::UpdateManagerProperties& properties);
    void Update() override { MultithreadCpuUpdateManager::Update(); }

protected:
    Enlighten::BaseSystem* AllocateSystemInternal() override;

private:
    explicit HLRTManager(const Enlighten::UpdateManagerProperties& properties)
        : MultithreadCpuUpdateManager(properties, nullptr)
    {
    }
};
