// The one engine-wide owner of the Substance engine's context. Procedural
// materials move through its queues: a newly loaded material waits to be
// linked, inputs set on a material that is not queued wait a frame, a
// material to generate waits with the inputs to apply, the generation thread
// "LudraSubstanceThread" processes one record at a time, and finished pixels
// wait for the main thread to upload them (at most 41 records an Update).
// Locks nest as m_AnimatedMaterialsMutex, m_IntegrateMutex, m_LoadingQueueMutex
// and m_IntegrateMutex, m_PendingInputsMutex, m_GenerationQueueMutex,
// m_ProcessedSubstanceMutex; the integration queue's and the budget's locks
// are never held with another queue lock. The materials' input lock
// (ProceduralMaterial::GetInputMutex) comes after every one of them: inputs
// are set under the loading and pending queues' locks, and nothing takes a
// queue lock while holding it.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Native/Substance/SubstanceKit.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

struct LoadProgress;
class ProceduralTexture;
class SubstanceArchive;

class SubstanceSystem
{
public:
    struct Substance
    {
        ProceduralMaterial* material = nullptr;
        std::map<std::string, SubstanceValue> inputs;
        std::map<ProceduralTexture*, SubstanceTexture_> results;
    };

    static int32_t s_maximumSubstancePerFrame;

    SubstanceSystem();
    ~SubstanceSystem();

    void Update(bool stopping);
    // The frame's step: Update, then, while each frame must show what it
    // queued (SetProceduralCompletesEachFrame), the wait for every material
    // queued so far, whichever load stamped it.
    void UpdateFrame();
    bool AreIntegratingQueuesEmpty();
    void WaitFinished(LoadProgress* progress);
    void QueueSubstance(ProceduralMaterial* material);
    void QueueLoading(ProceduralMaterial* material);
    void QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);
    void NotifySubstanceCreation(ProceduralMaterial* material);
    void NotifySubstanceDestruction(ProceduralMaterial* material);
    void NotifyTextureDestruction(ProceduralTexture* texture);
    void NotifyPackageDestruction(SubstanceArchive* archive);
    void ForceSubstanceResults(const std::map<ProceduralTexture*, SubstanceTexture_>& results);
    void UpdateMemoryBudget();
    void ApplyMemoryBudget(ProceduralMaterial* material, bool working, bool grow);
    void AddMaterialWithImageInput(SubstanceHandle_* handle, ProceduralMaterial* material);
    void ReleaseImageInputs(SubstanceHandle_* handle);

    SubstanceContext_* GetContext() const { return m_Context; }
    std::map<uint32_t, ProceduralTexture*>& GetOutputTextures() { return m_OutputTextures; }
    Substance* GetProcessedSubstance() const { return m_ProcessedSubstance; }
    // Counted up by the loading thread as each load starts, read on the main thread.
    int32_t LoadOperationCounter() const { return m_LoadOperationCounter.load(std::memory_order_relaxed); }
    void CountLoadOperation() { m_LoadOperationCounter.fetch_add(1, std::memory_order_relaxed); }
    // The generation thread's one record.
    void UpdateThreaded();
    // Off, Update never wakes the generation thread: tests drive the records
    // with UpdateThreaded on their own thread, in an order of their choosing.
    void SetThreadWakeups(bool on);

    // The engine's callbacks.
    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* memory);

private:
    static void* ThreadMain(void* system);
    // No queue holds a material of the current load (or, with false, any
    // material), and none is being generated.
    bool NothingQueued(bool currentLoadOnly);
    void Integrate();
    void DeleteRecord(Substance* record, bool freeResults);
    void RemoveFromQueues(ProceduralMaterial* material, bool (*matches)(ProceduralMaterial*, const void*),
                          const void* key);

    SubstanceContext_* m_Context = nullptr;
    std::map<uint32_t, ProceduralTexture*> m_OutputTextures;
    std::atomic<int32_t> m_LoadOperationCounter{0};
    std::list<Substance*> m_PendingInputs;
    std::list<Substance*> m_GenerationQueue;
    std::list<Substance*> m_IntegrationQueue;
    std::vector<ProceduralMaterial*> m_LoadingQueue;
    Thread m_Thread;
    Mutex m_GenerationQueueMutex;
    Mutex m_IntegrationQueueMutex;
    Mutex m_ProcessedSubstanceMutex;
    Mutex m_LoadingQueueMutex;
    Mutex m_PendingInputsMutex;
    Substance* m_ProcessedSubstance = nullptr;
    ProceduralMaterial* m_WorkingBudgetMaterial = nullptr;
    Mutex m_BudgetMutex;
    std::vector<ProceduralMaterial*> m_AnimatedMaterials;
    int32_t m_ProcessorUsage = 1;
    Mutex m_IntegrateMutex;
    Mutex m_AnimatedMaterialsMutex;
    bool m_WaitingForCompletion = false;
    Semaphore m_ThreadSemaphore;
    std::atomic<int32_t> m_ThreadBusy{0};
    // Each material with its instance identifier: a material destroyed since
    // is found gone by the identifier, never reached through the pointer.
    std::map<SubstanceHandle_*, std::map<ProceduralMaterial*, int32_t>> m_ImageInputMaterials;
};

SubstanceSystem* GetSubstanceSystem();
SubstanceSystem* GetSubstanceSystemPtr();
