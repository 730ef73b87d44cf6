/*
 * Generates procedural textures on a lowest-priority worker thread and hands the results back for
 * upload. A material without an engine handle waits in m_LoadingQueue until Integrate links it
 * with its batch; after that, a record holding its queued inputs goes through m_GenerationQueue,
 * m_ProcessedSubstance and m_IntegrationQueue, and Update uploads its results and frees it. A
 * record enters the next stage before it leaves the last, so NothingQueued, which looks at the
 * stages in the same order, does not miss one in transit. Update is also what wakes the thread, so
 * queued work moves only while Update keeps being called. Engine callbacks find their material
 * through the global system pointer and m_ProcessedSubstance.
 */
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Player/ProceduralLoadHooks.h"
#include "Runtime/Serialize/Persistent/LoadProgress.h"
#include "Runtime/Utilities/LogAssert.h"

// Bounds two loops: the generation steps the thread runs per wake-up, and the finished records one
// Update uploads.
int32_t SubstanceSystem::s_maximumSubstancePerFrame = 40;

namespace
{
// The buffers go back under kMemSubstance, the label OnMalloc allocates with. Clearing the pointer
// keeps a second pass over the same map from freeing a buffer twice.
void FreeResults(std::map<ProceduralTexture*, SubstanceTexture_>& results)
{
    for (auto& entry : results)
    {
        free_alloc_internal(entry.second.buffer, kMemSubstance);
        entry.second.buffer = nullptr;
    }
}

// The engine's callbacks run inside its calls on the generation thread.
void OnOutOfMemory(SubstanceHandle_*, int)
{
    // Raises the working budget of the material being computed one step at a time: from step 0 (64
    // MiB) to 1 (128 MiB), 2 (256 MiB) and 3, where it stops asking for more.
    SubstanceSystem* system = GetSubstanceSystemPtr();
    if (system == nullptr || system->GetProcessedSubstance() == nullptr)
        return;
    ProceduralMaterial* material = system->GetProcessedSubstance()->material;
    if (material->GetProceduralMemoryWorkBudget() == 3)
        return;
    system->ApplyMemoryBudget(material, true, true);
}

// The engine names only the input's index and the format it prefers; the material at work, taken
// from the processed record, supplies the image.
void OnInputImageLock(SubstanceHandle_*, size_t, unsigned inputIndex, SubstanceTextureInput_**,
                      const SubstanceTextureInput_* preferred)
{
    SubstanceSystem* system = GetSubstanceSystemPtr();
    if (system == nullptr || system->GetProcessedSubstance() == nullptr || preferred == nullptr)
        return;
    system->GetProcessedSubstance()->material->ApplyTextureInput(int(inputIndex), *preferred);
}

void OnInputImageUnlock(SubstanceHandle_*, size_t, unsigned, SubstanceTextureInput_*) {}

// Collects one finished output into the processed record. The output index is first turned into
// the graph's identifier, because m_OutputTextures is keyed by identifier. An identifier that is
// not in the map is skipped silently.
void OnOutputCompleted(SubstanceHandle_* handle, unsigned outputIndex, size_t)
{
    SubstanceSystem* system = GetSubstanceSystemPtr();
    if (system == nullptr || system->GetProcessedSubstance() == nullptr)
        return;
    SubstanceOutputDesc_ description = {};
    if (substanceHandleGetOutputDesc(handle, outputIndex, &description) != 0)
        return;
    const auto found = system->GetOutputTextures().find(description.identifier);
    if (found == system->GetOutputTextures().end())
        return;
    ProceduralTexture* texture = found->second;
    SubstanceSystem::Substance& record = *system->GetProcessedSubstance();
    if (texture->GetSubstanceShuffledUID() == description.identifier)
    {
        // The result lands in the record's map under its texture, which is where Update later
        // looks for what to upload and DeleteRecord for what to free.
        if (substanceHandleGetOutputs(handle, 2, description.identifier, 1, &record.results[texture]) != 0)
            ErrorStringObject("Failed to retrieve substance texture data", record.material->GetInstanceID());
        return;
    }
    char text[80];
    std::snprintf(text, sizeof text, "Received Substance output %08x with no associated texture",
                  description.identifier);
    WarningString(text);
}

// The engine takes callbacks of differing signatures through one generic pointer type. The cast
// drops the compiler's signature check, so a function passed here must match exactly what the
// engine calls for that callback slot.
template <class F>
void (*AsCallback(F function))(void)
{
    return reinterpret_cast<void (*)(void)>(function);
}

// The two matchers let RemoveFromQueues serve both one material and a whole package. The key is
// only compared as an address and never dereferenced.
bool SameMaterial(ProceduralMaterial* candidate, const void* key)
{
    return candidate == key;
}

bool SamePackage(ProceduralMaterial* candidate, const void* key)
{
    return candidate->GetSubstancePackage() == key;
}
}  // namespace

void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    // Alignment has a floor of 16: a request for 4 gets 16, one for 64 keeps 64.
    void* memory = malloc_internal(size, alignment < 16 ? 16 : alignment, kMemSubstance, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return memory;
}

void SubstanceSystem::OnFree(void* memory)
{
    free_alloc_internal(memory, kMemSubstance);
}

SubstanceSystem::SubstanceSystem()
{
    substanceContextInitImpl(&m_Context, this, 0x10004, 0);
    // The callbacks are all set before the thread runs, so no computation can start on a context
    // that still lacks its allocator or output handler.
    substanceContextSetCallback(m_Context, kSubstanceCallbackMalloc, AsCallback(&SubstanceSystem::OnMalloc));
    substanceContextSetCallback(m_Context, kSubstanceCallbackFree, AsCallback(&SubstanceSystem::OnFree));
    substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageLock, AsCallback(&OnInputImageLock));
    substanceContextSetCallback(m_Context, kSubstanceCallbackInputImageUnlock, AsCallback(&OnInputImageUnlock));
    substanceContextSetCallback(m_Context, kSubstanceCallbackOutOfMemory, AsCallback(&OnOutOfMemory));
    substanceContextSetCallback(m_Context, kSubstanceCallbackOutputCompleted, AsCallback(&OnOutputCompleted));
    m_Thread.SetName("LudraSubstanceThread");
    m_Thread.Run(&SubstanceSystem::ThreadMain, this);
    m_ProcessorUsage = 1;
    m_Thread.SetPriority(ThreadPriority_Lowest);
}

// The quit flag is set before the semaphore is signalled, so a sleeping thread wakes, sees it and
// leaves. Once the thread has been waited for, nothing else is working on the queues, which is why
// they are emptied without their locks.
SubstanceSystem::~SubstanceSystem()
{
    m_Thread.SignalQuit();
    m_ThreadSemaphore.Signal();
    m_Thread.WaitForExit(false);
    substanceContextRelease(m_Context);
    m_Context = nullptr;
    for (std::list<Substance*>* queue : {&m_PendingInputs, &m_GenerationQueue, &m_IntegrationQueue})
        for (Substance* record : *queue)
            DeleteRecord(record, true);
}

// Ends a record's life. With freeResults set, the texture buffers go too; without it they must
// already belong to someone else, since the record holds the pointers to them.
void SubstanceSystem::DeleteRecord(Substance* record, bool freeResults)
{
    if (record == nullptr)
        return;
    if (freeResults)
        FreeResults(record->results);
    delete record;
}

void* SubstanceSystem::ThreadMain(void* data)
{
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(data);
    while (!system.m_Thread.IsQuitSignaled())
    {
        system.m_ThreadSemaphore.WaitForSignal();
        // Looked at again after the wait, because the destructor's signal is a wake-up without
        // work.
        if (system.m_Thread.IsQuitSignaled())
            break;
        for (int i = 0; i < s_maximumSubstancePerFrame; ++i)
            system.UpdateThreaded();
        // Ends the wake-up by putting the flag back to 0, which lets Update signal again. A failed
        // exchange reloads busy with the current value, so the loop ends whatever the flag held.
        int32_t busy = system.m_ThreadBusy.load();
        while (!system.m_ThreadBusy.compare_exchange_weak(busy, 0))
        {
        }
    }
    return nullptr;
}

// Wakes the generation thread if there is work, drops unused inputs, steps animations and uploads
// finished textures. With stopping set, animations are left alone and records still waiting for
// generation are discarded.
void SubstanceSystem::Update(bool stopping)
{
    bool work = false;
    {
        // The locks are taken one after another, so the answer may be out of date by the time it
        // is used. That costs at most a needless wake-up, or one put off until the next Update.
        Mutex::AutoLock a(m_LoadingQueueMutex);
        work = work || !m_LoadingQueue.empty();
    }
    {
        Mutex::AutoLock a(m_PendingInputsMutex);
        work = work || !m_PendingInputs.empty();
    }
    {
        Mutex::AutoLock a(m_GenerationQueueMutex);
        work = work || !m_GenerationQueue.empty();
    }
    {
        Mutex::AutoLock a(m_IntegrationQueueMutex);
        work = work || !m_IntegrationQueue.empty();
    }
    {
        Mutex::AutoLock a(m_ProcessedSubstanceMutex);
        work = work || m_ProcessedSubstance != nullptr;
    }
    int32_t idle = 0;
    // Only the change from 0 to 1 signals, so signals do not pile up while the thread is still in
    // a wake-up. It also means that nothing is signalled while SetThreadWakeups holds the flag at
    // 1.
    if (work && m_ThreadBusy.compare_exchange_strong(idle, 1))
        m_ThreadSemaphore.Signal();
    {
        // Inputs set on a linked material last only until here unless QueueSubstance has moved
        // their record to the generation queue. A caller must therefore queue the material before
        // the next Update.
        Mutex::AutoLock lock(m_PendingInputsMutex);
        for (Substance* record : m_PendingInputs)
            DeleteRecord(record, true);
        m_PendingInputs.clear();
    }
    if (!m_WaitingForCompletion && !stopping)
    {
        const TimeManager* time = GetTimeManagerPtr();
        const float now = time != nullptr ? float(time->GetCurTime()) : 0.0f;
        Mutex::AutoLock lock(m_AnimatedMaterialsMutex);
        // The loop runs over a copy, so a change to the list during UpdateAnimation cannot
        // invalidate its iterators. Holding the lock keeps RemoveFromQueues on another thread from
        // finishing with a material that is still being stepped.
        const std::vector<ProceduralMaterial*> animated = m_AnimatedMaterials;
        for (ProceduralMaterial* material : animated)
            material->UpdateAnimation(now);
    }
    // The bound is inclusive: at a maximum of 40, one call uploads up to 41 records and leaves the
    // rest for the next.
    for (int i = 0; i <= s_maximumSubstancePerFrame; ++i)
    {
        Substance* record = nullptr;
        {
            // The lock covers just the pop, so the generation thread can append results while a
            // texture is uploading.
            Mutex::AutoLock lock(m_IntegrationQueueMutex);
            if (m_IntegrationQueue.empty())
                break;
            record = m_IntegrationQueue.front();
            m_IntegrationQueue.pop_front();
        }
        for (auto& [texture, result] : record->results)
            texture->UploadSubstanceTexture(result);
        DeleteRecord(record, true);
    }
    if (stopping)
    {
        Mutex::AutoLock lock(m_GenerationQueueMutex);
        for (Substance* record : m_GenerationQueue)
            DeleteRecord(record, true);
        m_GenerationQueue.clear();
    }
}

// One step of the generation thread: link what is waiting, then compute at most one record.
// Success passes the record on to Update; any other result frees it here.
void SubstanceSystem::UpdateThreaded()
{
    Integrate();
    Substance* record = nullptr;
    {
        Mutex::AutoLock queue(m_GenerationQueueMutex);
        if (m_GenerationQueue.empty())
            return;
        {
            // The record is published as processed while the queue is still locked and before it
            // is popped. Otherwise NothingQueued or RemoveFromQueues could look between the two
            // and find it in neither place.
            Mutex::AutoLock processed(m_ProcessedSubstanceMutex);
            m_ProcessedSubstance = m_GenerationQueue.front();
        }
        record = m_GenerationQueue.front();
        m_GenerationQueue.pop_front();
    }
    ProceduralMaterial* material = record->material;
    // Queued inputs reach the material here, on the thread that computes it. The record has
    // already left the queue, so QueueInput can no longer change this map; a later value starts a
    // new record.
    for (const auto& [name, value] : record->inputs)
        material->Callback_SetSubstanceInput(name, value);
    // Emptied per generation so that OnOutputCompleted cannot match an output to a texture of the
    // material computed before.
    m_OutputTextures.clear();
    const int generated = material->ProcessTexturesThreaded(record->results);
    // Integrate sets this flag on the last material of a batch. Once that one has been computed,
    // its handle drops to the sleep budget and the image inputs held for the handle are let go.
    if (material->HasFlag(ProceduralMaterial::kReleaseAfterGeneration))
    {
        ApplyMemoryBudget(material, false, false);
        ReleaseImageInputs(material->GetSubstanceHandle());
        material->SetFlag(ProceduralMaterial::kReleaseAfterGeneration, false);
    }
    if (generated == 1)
    {
        {
            // Appended before m_ProcessedSubstance is cleared, so a waiter sees the record in one
            // place or the other. The reverse order could end a wait with the upload still to
            // come.
            Mutex::AutoLock lock(m_IntegrationQueueMutex);
            m_IntegrationQueue.push_back(record);
        }
        Mutex::AutoLock lock(m_ProcessedSubstanceMutex);
        m_ProcessedSubstance = nullptr;
        return;
    }
    // The record is deleted under the lock and the pointer cleared before it is released, so
    // another thread that takes this lock never reads a freed record.
    Mutex::AutoLock lock(m_ProcessedSubstanceMutex);
    DeleteRecord(record, true);
    m_ProcessedSubstance = nullptr;
}

// Turning wake-ups off waits for the running one to end and then keeps the flag at 1, which parks
// the thread. Pair the calls: a second "off" with no "on" between finds the flag at 1 and keeps
// waiting.
void SubstanceSystem::SetThreadWakeups(bool on)
{
    // A wake-up in progress ends by setting the flag back to 0: wait for it.
    int32_t idle = 0;
    if (on)
    {
        m_ThreadBusy.store(0);
        return;
    }
    while (!m_ThreadBusy.compare_exchange_weak(idle, 1))
    {
        // A failed exchange writes the value it found into idle; without the reset, the next try
        // would compare against 1 and succeed during a wake-up.
        idle = 0;
        Thread::Sleep(0.001);
    }
}

void SubstanceSystem::Integrate()
{
    // The look is under the queue's lock: the main thread appends to it
    // meanwhile, and an unlocked read of the vector is a race.
    {
        Mutex::AutoLock lock(m_LoadingQueueMutex);
        if (m_LoadingQueue.empty())
            return;
    }
    // Held for the whole pass because the batch is a copy of raw pointers. RemoveFromQueues takes
    // the same mutex, so a material cannot be withdrawn while it is being linked.
    Mutex::AutoLock pass(m_IntegrateMutex);
    std::vector<ProceduralMaterial*> batch;
    {
        Mutex::AutoLock lock(m_LoadingQueueMutex);
        // The queue keeps its entries during linking, so NothingQueued still counts them, and its
        // lock is free for new materials to be added.
        batch = m_LoadingQueue;
    }
    ProceduralMaterial::PackSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        const int behaviour = material->GetLoadingBehavior();
        // Generation is put off only while the world is playing. An on-demand material is then
        // linked but not computed, unless someone asked for it earlier and left
        // kGenerateWhenLinked set.
        const bool onDemand = IsWorldPlaying() && (behaviour == kGenerateOnDemand || behaviour == kGenerateOnDemandAndCache);
        if (!material->HasFlag(ProceduralMaterial::kBroken) &&
            (material->HasFlag(ProceduralMaterial::kGenerateWhenLinked) || !onDemand))
            QueueSubstance(material);
        // Locked only after QueueSubstance, which may take this mutex itself through QueueLoading.
        // If a material still has no handle, QueueLoading finds it listed and adds nothing, and
        // the erase then drops it, so it is not retried without end.
        Mutex::AutoLock lock(m_LoadingQueueMutex);
        m_LoadingQueue.erase(std::remove(m_LoadingQueue.begin(), m_LoadingQueue.end(), material), m_LoadingQueue.end());
    }
    if (!batch.empty())
        batch.back()->SetFlag(ProceduralMaterial::kReleaseAfterGeneration, true);
}

// Puts an unlinked material up for linking, at most once. Broken or already linked materials are
// ignored.
void SubstanceSystem::QueueLoading(ProceduralMaterial* material)
{
    if (material->HasFlag(ProceduralMaterial::kBroken) || material->GetSubstanceHandle() != nullptr)
        return;
    {
        Mutex::AutoLock lock(m_PendingInputsMutex);
        for (auto it = m_PendingInputs.begin(); it != m_PendingInputs.end(); ++it)
            if ((*it)->material == material)
            {
                // Inputs that were waiting in a record are set on the material directly, so they
                // are in place when it is linked, and the record is no longer needed.
                for (const auto& [name, value] : (*it)->inputs)
                    material->Callback_SetSubstanceInput(name, value);
                DeleteRecord(*it, true);
                m_PendingInputs.erase(it);
                break;
            }
    }
    Mutex::AutoLock lock(m_LoadingQueueMutex);
    if (std::find(m_LoadingQueue.begin(), m_LoadingQueue.end(), material) == m_LoadingQueue.end())
        m_LoadingQueue.push_back(material);
}

// Asks for one generation. A material without a handle takes the detour through loading and comes
// back here from Integrate; one already in the generation queue is left as it is, since its record
// will pick up later inputs.
void SubstanceSystem::QueueSubstance(ProceduralMaterial* material)
{
    if (material->HasFlag(ProceduralMaterial::kBroken))
        return;
    if (material->GetSubstanceHandle() == nullptr)
    {
        const int behaviour = material->GetLoadingBehavior();
        // Remembers the request, as Integrate would otherwise link an on-demand material and leave
        // it uncomputed.
        if (IsWorldPlaying() && (behaviour == kGenerateOnDemand || behaviour == kGenerateOnDemandAndCache))
            material->SetFlag(ProceduralMaterial::kGenerateWhenLinked, true);
        QueueLoading(material);
        return;
    }
    {
        Mutex::AutoLock lock(m_GenerationQueueMutex);
        for (Substance* record : m_GenerationQueue)
            if (record->material == material)
                return;
    }
    {
        Mutex::AutoLock pending(m_PendingInputsMutex);
        for (auto it = m_PendingInputs.begin(); it != m_PendingInputs.end(); ++it)
            if ((*it)->material == material)
            {
                // Both locks are held for the move, always pending before generation. Code that
                // needs the two together must keep that order or risk a deadlock.
                Mutex::AutoLock queue(m_GenerationQueueMutex);
                m_GenerationQueue.push_back(*it);
                m_PendingInputs.erase(it);
                return;
            }
    }
    Substance* record = new Substance;
    record->material = material;
    Mutex::AutoLock lock(m_GenerationQueueMutex);
    m_GenerationQueue.push_back(record);
}

// Stores an input without starting a generation. An unlinked material takes the value at once; a
// linked one gets it through a record, so that it is not changed under a computation. Records map
// names to values: setting one input to 1 and then 2 before generation computes only with 2.
void SubstanceSystem::QueueInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value)
{
    if (material->HasFlag(ProceduralMaterial::kBroken))
        return;
    if (material->GetSubstanceHandle() == nullptr)
    {
        material->Callback_SetSubstanceInput(name, value);
        return;
    }
    {
        Mutex::AutoLock lock(m_GenerationQueueMutex);
        for (Substance* record : m_GenerationQueue)
            if (record->material == material)
            {
                record->inputs[name] = value;
                return;
            }
    }
    {
        Mutex::AutoLock lock(m_PendingInputsMutex);
        for (Substance* record : m_PendingInputs)
            if (record->material == material)
            {
                record->inputs[name] = value;
                return;
            }
    }
    {
        Mutex::AutoLock lock(m_LoadingQueueMutex);
        if (std::find(m_LoadingQueue.begin(), m_LoadingQueue.end(), material) != m_LoadingQueue.end())
        {
            material->Callback_SetSubstanceInput(name, value);
            return;
        }
    }
    Substance* record = new Substance;
    record->material = material;
    record->inputs[name] = value;
    Mutex::AutoLock lock(m_PendingInputsMutex);
    m_PendingInputs.push_back(record);
}

bool SubstanceSystem::AreIntegratingQueuesEmpty()
{
    return NothingQueued(true);
}

// With currentLoadOnly, materials stamped by another load operation do not count, so a load does
// not wait for unrelated work. The order of the checks follows a record's path and must stay that
// way.
bool SubstanceSystem::NothingQueued(bool currentLoadOnly)
{
    const int32_t stamp = LoadOperationCounter();
    const auto current = [stamp, currentLoadOnly](const ProceduralMaterial* m) {
        return !currentLoadOnly || m->GetLoadOperationStamp() == stamp;
    };
    {
        Mutex::AutoLock lock(m_LoadingQueueMutex);
        for (ProceduralMaterial* m : m_LoadingQueue)
            if (current(m))
                return false;
    }
    {
        Mutex::AutoLock lock(m_PendingInputsMutex);
        for (Substance* r : m_PendingInputs)
            if (current(r->material))
                return false;
    }
    {
        Mutex::AutoLock lock(m_GenerationQueueMutex);
        for (Substance* r : m_GenerationQueue)
            if (current(r->material))
                return false;
    }
    {
        Mutex::AutoLock lock(m_ProcessedSubstanceMutex);
        if (m_ProcessedSubstance != nullptr && current(m_ProcessedSubstance->material))
            return false;
    }
    Mutex::AutoLock lock(m_IntegrationQueueMutex);
    for (Substance* r : m_IntegrationQueue)
        if (current(r->material))
            return false;
    return true;
}

void SubstanceSystem::UpdateFrame()
{
    Update(false);
    if (!ProceduralCompletesEachFrame())
        return;
    // As a load's wait: the materials' animations were stepped once above.
    m_WaitingForCompletion = true;
    while (!NothingQueued(false))
    {
        Thread::Sleep(0.001);
        Update(false);
    }
    m_WaitingForCompletion = false;
}

// Blocks until the current load's materials are through all stages. Off the main thread it only
// sleeps, and relies on the main thread to keep calling Update.
void SubstanceSystem::WaitFinished(LoadProgress* progress)
{
    m_WaitingForCompletion = true;
    size_t n = 0;
    {
        Mutex::AutoLock lock(m_LoadingQueueMutex);
        n = m_LoadingQueue.size();
    }
    if (progress != nullptr)
        progress->itemCount += float(n);
    while (!AreIntegratingQueuesEmpty())
    {
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            size_t k = 0;
            {
                Mutex::AutoLock lock(m_LoadingQueueMutex);
                k = m_LoadingQueue.size();
            }
            // Materials that left the loading queue since the last look count as processed: from 5
            // to 3 adds 2. If the queue grew, min makes the difference 0 instead of an unsigned
            // wrap-around.
            progress->processedItems = std::min(progress->processedItems + float(n - std::min(n, k)), progress->itemCount);
            if (progress->progress != nullptr)
                progress->progress->store(progress->itemCount == 0
                                              ? 1.0f
                                              : progress->processedItems * progress->totalProgress / progress->itemCount);
            n = k;
        }
        Thread::Sleep(0.001);
    }
    m_WaitingForCompletion = false;
}

// Withdraws matching materials stage by stage in the direction work flows, so one that moves on
// meanwhile is met again further along. A null material means that matches and key alone decide,
// as for a package.
void SubstanceSystem::RemoveFromQueues(ProceduralMaterial* material, bool (*matches)(ProceduralMaterial*, const void*),
                                       const void* key)
{
    {
        Mutex::AutoLock animated(m_AnimatedMaterialsMutex);
        m_AnimatedMaterials.erase(std::remove_if(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(),
                                                 [&](ProceduralMaterial* m) { return matches(m, key); }),
                                  m_AnimatedMaterials.end());
        // Waits for a linking pass to end, since Integrate works from its own copy of the queue
        // and erasing here would not reach it.
        Mutex::AutoLock pass(m_IntegrateMutex);
        Mutex::AutoLock loading(m_LoadingQueueMutex);
        m_LoadingQueue.erase(std::remove_if(m_LoadingQueue.begin(), m_LoadingQueue.end(),
                                            [&](ProceduralMaterial* m) { return matches(m, key); }),
                             m_LoadingQueue.end());
    }
    {
        Mutex::AutoLock lock(m_GenerationQueueMutex);
        for (auto it = m_GenerationQueue.begin(); it != m_GenerationQueue.end();)
        {
            if (matches((*it)->material, key))
            {
                DeleteRecord(*it, true);
                it = m_GenerationQueue.erase(it);
            }
            else
                ++it;
        }
    }
    // A record on the generation thread that uses the same handle (or
    // package) is waited for: a handle is never released under a computation.
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_ProcessedSubstanceMutex);
            // Materials may share one SubstanceData, so a different material at work can still
            // block the removal. This wait also comes before the integration queue is searched,
            // because the finished record will turn up there.
            const bool busy = m_ProcessedSubstance != nullptr &&
                              (material != nullptr ? (m_ProcessedSubstance->material == material ||
                                                      (material->GetSubstanceData() != nullptr &&
                                                       m_ProcessedSubstance->material->GetSubstanceData() ==
                                                           material->GetSubstanceData()))
                                                   : matches(m_ProcessedSubstance->material, key));
            if (!busy)
                break;
        }
        Thread::Sleep(0.001);
    }
    {
        Mutex::AutoLock lock(m_IntegrationQueueMutex);
        for (auto it = m_IntegrationQueue.begin(); it != m_IntegrationQueue.end();)
        {
            if (matches((*it)->material, key))
            {
                DeleteRecord(*it, true);
                it = m_IntegrationQueue.erase(it);
                if (material != nullptr)
                    break;
            }
            else
                ++it;
        }
    }
    Mutex::AutoLock lock(m_BudgetMutex);
    if (m_WorkingBudgetMaterial != nullptr && matches(m_WorkingBudgetMaterial, key))
        m_WorkingBudgetMaterial = nullptr;
}

// The flag makes a second notice do nothing, such as when a texture reports its owner first and
// the material itself follows.
void SubstanceSystem::NotifySubstanceDestruction(ProceduralMaterial* material)
{
    if (material->HasFlag(ProceduralMaterial::kDestroyed))
        return;
    RemoveFromQueues(material, &SameMaterial, material);
    material->SetFlag(ProceduralMaterial::kDestroyed, true);
}

void SubstanceSystem::NotifyTextureDestruction(ProceduralTexture* texture)
{
    // Records hold raw texture pointers as keys of their results, so losing a texture withdraws
    // its owner's queued work.
    if (texture->GetOwner() != nullptr)
        NotifySubstanceDestruction(texture->GetOwner());
}

void SubstanceSystem::NotifyPackageDestruction(SubstanceArchive* archive)
{
    RemoveFromQueues(nullptr, &SamePackage, archive);
}

void SubstanceSystem::NotifySubstanceCreation(ProceduralMaterial* material)
{
    if (material->HasFlag(ProceduralMaterial::kAnimated) &&
        std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), material) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(material);
}

// The map is copied but the buffers are not: they now belong to the record and are freed with it,
// so the caller must not free them.
void SubstanceSystem::ForceSubstanceResults(const std::map<ProceduralTexture*, SubstanceTexture_>& results)
{
    if (m_ProcessedSubstance != nullptr)
        m_ProcessedSubstance->results = results;
}

// Sets the processors and memory the engine may use for this handle. A material without a handle
// has nothing to set.
void SubstanceSystem::ApplyMemoryBudget(ProceduralMaterial* material, bool working, bool grow)
{
    SubstanceHandle_* handle = material->GetSubstanceHandle();
    if (handle == nullptr)
        return;
    SubstanceHardResources_ resources = {};
    const int processors = std::max(0, systeminfo::GetProcessorCount());
    // Usage 1 picks slot 0 alone. Usage 2 picks the first half of the processors: slots 0 to 3 of
    // 8, and still slot 0 when there is just one. Other values pick all 32.
    for (int slot = 0; slot < 32; ++slot)
    {
        bool use = true;
        if (m_ProcessorUsage == 1)
            use = slot == 0;
        else if (m_ProcessorUsage == 2)
            use = slot < std::max(1, processors / 2);
        resources.cpusUse[slot] = use ? 9 : 1;
    }
    if (grow)
        material->SetProceduralMemoryWorkBudget(material->GetProceduralMemoryWorkBudget() + 1);
    uint64_t budget = GetProceduralMemoryBudget(working ? material->GetProceduralMemoryWorkBudget()
                                                        : material->GetProceduralMemorySleepBudget());
    // A sleeping material may go down to a budget of 1, but a working one is raised to 64 MiB.
    if (working && budget == 1)
        budget = 67108864;
    resources.systemMemoryBudget = budget;
    if (substanceHandleSwitchHard(handle, 0, &resources, nullptr, nullptr) != 0)
        ErrorStringObject("Failed to set substance memory budget", material->GetInstanceID());
    // A growing budget comes from the out-of-memory callback, inside a running computation, so no
    // new start is made there.
    if (!grow && substanceHandleStart(handle, 0) != 0)
        ErrorStringObject("Failed to update substance memory budget", material->GetInstanceID());
}

void SubstanceSystem::UpdateMemoryBudget()
{
    Mutex::AutoLock lock(m_BudgetMutex);
    ProceduralMaterial* processed = m_ProcessedSubstance != nullptr ? m_ProcessedSubstance->material : nullptr;
    if (processed == nullptr)
        return;
    // The previous material goes back to its sleep budget only if its handle differs. With a
    // shared handle, that would shrink the budget of the very handle about to work.
    if (m_WorkingBudgetMaterial != nullptr && m_WorkingBudgetMaterial->GetSubstanceHandle() != processed->GetSubstanceHandle())
        ApplyMemoryBudget(m_WorkingBudgetMaterial, false, false);
    m_WorkingBudgetMaterial = processed;
    ApplyMemoryBudget(processed, true, false);
}

void SubstanceSystem::AddMaterialWithImageInput(SubstanceHandle_* handle, ProceduralMaterial* material)
{
    m_ImageInputMaterials[handle].emplace(material, material->GetInstanceID());
}

void SubstanceSystem::ReleaseImageInputs(SubstanceHandle_* handle)
{
    const auto found = m_ImageInputMaterials.find(handle);
    if (found == m_ImageInputMaterials.end())
        return;
    for (const auto& [material, instanceID] : found->second)
    {
        // The stored pointer may outlive its material, so it is checked by instance ID and used
        // only if that ID still leads to the same object.
        LockObjectCreation();
        const bool exists = Object::IDToPointer(instanceID) == material;
        UnlockObjectCreation();
        if (exists)
            material->ReleaseTextureInputs();
    }
    found->second.clear();
}

uint64_t GetProceduralMemoryBudget(ProceduralCacheSize size)
{
    switch (size)
    {
    case 0:
        return 67108864;
    case 1:
        return 134217728;
    case 2:
        return 268435456;
    case 3:
        return 0;
    default:
        return 1;
    }
}

SubstanceSystem* GetSubstanceSystem()
{
    return SubstanceArchive::g_SubstanceSystem;
}

SubstanceSystem* GetSubstanceSystemPtr()
{
    return SubstanceArchive::g_SubstanceSystem;
}
