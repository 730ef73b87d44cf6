// The multithreaded update manager. Commands queue for the update worker,
// which alone changes the scene (systems, probe sets, lights, environment)
// and solves. The state lock guards what the caller's thread also reads:
// the object lists (Has…) and the solved output waiting for Update.
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Platform/Native/Enlighten/Solver.h"

namespace Enlighten
{
namespace
{
// Bounds the memory of waiting commands: when the worker falls this far behind, Submit makes the
// caller wait.
constexpr size_t kMaxQueued = 4096;

enum class Kind
{
    kWorkerProperties,
    kAddSystem,
    kAddProbeSet,
    kAddCubeMap,
    kRemoveSystem,
    kRemoveProbeSet,
    kRemoveCubeMap,
    kUpdateLight,
    kRemoveLight,
    kUpdateEnvironment,
    kRemoveEnvironment,
    kFullSolve,
    kUpdateCounters,
    kSystemGuidParameter,
    kSystemAlbedo,
    kProbeSetGuidParameter,
    kCubeMapGuidParameter,
    kCopyInputLighting,
    kSolve,
    kClear
};

// One request to the worker, with room for every kind. Each kind fills only its own fields and
// leaves the rest at their defaults. Arrays are copied into the vectors, so the caller may reuse
// its buffers as soon as the enqueue call returns.
struct Command
{
    Kind kind = Kind::kSolve;
    GeoGuid guid;
    GeoGuid value;
    InputLight light;
    UpdateManagerWorkerProperties properties;
    int32_t resolution = 0;
    std::vector<float> floats;
    std::vector<uint8_t> albedo, emission;
    // The three objects travel as raw pointers. Once the add command has run, the manager's lists
    // own them.
    BaseSystem* system = nullptr;
    BaseProbeSet* probeSet = nullptr;
    BaseCubeMap* cubeMap = nullptr;
    void (BaseSystem::*systemSetter)(const GeoGuid&) = nullptr;
    void (BaseProbeSet::*probeSetter)(const GeoGuid&) = nullptr;
    void (BaseCubeMap::*cubeSetter)(const GeoGuid&) = nullptr;
    // This is the caller's memory, written when the command runs, so it must stay alive until
    // then.
    InputLightingBuffer* out = nullptr;
};

struct LightEntry
{
    GeoGuid guid;
    InputLight light;
};

}  // namespace

// Everything the caller's thread and the update worker share. The queue lock covers the queue and
// the worker's flags, the state lock the scene lists and staged output. No path holds both at
// once, so they have no order to respect; keep it that way when adding code.
struct UpdateManagerState
{
    IThreadGroup* threadGroup = nullptr;

    std::mutex queueMutex;
    // The worker sleeps on wake. Idle is signalled after each command and when the worker ends,
    // for callers waiting on a full queue or in FlushCommands.
    std::condition_variable wake, idle;
    std::deque<Command> queue;
    // True while a command that has already left the queue is still running. Without it, an empty
    // queue would look finished during the last command.
    bool busy = false;
    bool quit = false;
    std::thread worker;
    // When false there is no worker, and Submit runs commands on the calling thread.
    bool running = false;

    // Guards the three lists and every object's staged output.
    mutable std::mutex stateMutex;
    // The lists own their objects: removal, Clear and the manager's destructor destroy them. Only
    // command execution changes the lists, so the worker may read them without the lock.
    std::vector<BaseSystem*> systems;
    std::vector<BaseProbeSet*> probeSets;
    std::vector<BaseCubeMap*> cubeMaps;

    // The update worker's alone.
    std::vector<LightEntry> lights;
    // There is room for one environment. Objects whose environment GUID differs from this one are
    // solved without any.
    solver::Environment environment;
    UpdateManagerWorkerProperties properties;

    // The caller's alone: the cores of the systems it has added and not
    // removed, for the sizes of what it sends before the worker ran the add.
    std::vector<std::pair<GeoGuid, const RadSystemCore*>> accepted;
};

// --- Systems and probe sets ---

void BaseSystem::Release()
{
    // AllocateSystemInternal constructs systems in aligned memory with placement new, so
    // destruction and freeing are two separate steps and a plain delete would not match.
    this->~BaseSystem();
    Geo::AlignedFree(this);
}

// Frees the buffers that solving and albedo updates attached to the system. The output memory is
// not among them; CpuSystem frees that in its destructor. The pointers are cleared, so a second
// call does nothing.
void BaseSystem::FreeOwned()
{
    delete[] m_Albedo;
    delete[] m_Emission;
    delete[] m_Staged;
    delete[] m_InputLighting;
    m_Albedo = m_Emission = m_Staged = nullptr;
    m_InputLighting = nullptr;
}

bool BaseSystem::AllocateSolutionSpaces()
{
    // Only the irradiance output decides success. The directional output is requested when the
    // core's flags ask for it, and its failure is not reported.
    const bool irradiance = AllocateSolutionSpace(kOutputIrradiance) != nullptr;
    if (m_Core != nullptr && (m_Core->m_OutputFlags & kOutputDirectional) != 0)
        AllocateSolutionSpace(kOutputDirectionalType);
    return irradiance;
}

void BaseSystem::SetAlbedoData(const AlbedoData& data)
{
    int32_t w = 0, h = 0;
    if (!GetTextureAlbedoSize(m_Core, w, h) || data.m_Albedo == nullptr)
        return;
    const size_t bytes = size_t(w) * h * 4;
    // The core fixes the albedo size, so the buffer is allocated once and overwritten by later
    // updates.
    if (m_Albedo == nullptr)
        m_Albedo = new (std::nothrow) uint8_t[bytes ? bytes : 1];
    if (m_Albedo != nullptr)
        std::memcpy(m_Albedo, data.m_Albedo, bytes);
    m_Dirty = true;
}

CpuSystem::~CpuSystem()
{
    for (uint8_t*& output : m_Outputs)
    {
        delete[] output;
        output = nullptr;
    }
}

uint8_t* CpuSystem::AllocateSolutionSpace(int type)
{
    // Calling this again for the same type returns the existing buffer, so its contents and
    // address stay stable.
    if (type < 0 || type >= kNumOutputTypes || m_Core == nullptr)
        return nullptr;
    if (m_Outputs[type] == nullptr)
    {
        m_Pitches[type] = m_Core->m_OutputWidth * 4;
        // The trailing parentheses zero the memory, so the output reads as black before the first
        // result arrives. Rows are packed: a 4 × 2 output has a pitch of 16 bytes and takes 32.
        m_Outputs[type] = new (std::nothrow) uint8_t[size_t(m_Pitches[type]) * m_Core->m_OutputHeight]();
    }
    return m_Outputs[type];
}

void CpuSystem::UpdateGpuTexture()
{
    // A CPU system has nothing to upload, so only the marks set by MarkUpdate are cleared.
    for (bool& marked : m_Marked)
        marked = false;
}

bool BaseProbeSet::GetAndClearUpdated()
{
    // Update sets this flag under the state lock, but it is read and cleared here without one.
    // Call this on the thread that calls Update.
    const bool updated = m_Updated;
    m_Updated = false;
    return updated;
}

// --- The manager ---

namespace
{
// Linear search by GUID that returns the first match or null. It takes no lock: threads other than
// the one running commands must hold the state lock.
template <class T, class GuidOf>
T* Find(const std::vector<T*>& list, const GeoGuid& guid, GuidOf guidOf)
{
    for (T* item : list)
    {
        if (guidOf(item) == guid)
            return item;
    }
    return nullptr;
}

// Removes the first match from the list and hands it over without destroying it, so the caller can
// free it after dropping the lock. Returns null when the GUID is unknown.
template <class T, class GuidOf>
T* Take(std::vector<T*>& list, const GeoGuid& guid, GuidOf guidOf)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (guidOf(list[i]) == guid)
        {
            T* item = list[i];
            list.erase(list.begin() + static_cast<long>(i));
            return item;
        }
    }
    return nullptr;
}

GeoGuid SystemGuid(const BaseSystem* s)
{
    return s->GetSystemGuid();
}
GeoGuid ProbeGuid(const BaseProbeSet* p)
{
    return p->GetGuid();
}
GeoGuid CubeGuid(const BaseCubeMap* c)
{
    return c->GetGuid();
}

void DestroyProbeSet(BaseProbeSet* probeSet);
void DestroyCubeMap(BaseCubeMap* cubeMap)
{
    delete cubeMap;
}

// Work of one solve, shared by the task processors: item i is system i
// below systems.size(), probe set i − systems.size() above.
struct SolveWork
{
    UpdateManagerState* state;
    std::vector<BaseSystem*> systems;
    std::vector<BaseProbeSet*> probeSets;
    // One slot per item, sized before the processors start. Each processor writes only the slots
    // of its own items, so no lock is needed.
    std::vector<std::vector<uint8_t>> systemOutput;
    std::vector<std::vector<float>> systemLighting;
    std::vector<std::vector<float>> probeOutput;
};

// Builds the view of the scene for one object. The environment is included only when its GUID is
// the one the object asks for. The scene points into the lights vector, which must outlive it and
// must not grow meanwhile.
solver::Scene SceneFor(const UpdateManagerState& state, std::vector<InputLight>& lights, const GeoGuid& environment)
{
    solver::Scene scene;
    scene.environment =
        state.environment.Present() && state.environment.guid == environment ? &state.environment : nullptr;
    scene.lights = lights.data();
    scene.numLights = lights.size();
    return scene;
}

// Solves one system into the work's slots, without touching the system itself. Samples become RGBM
// texels, with albedo and bounce scale applied; the points of the input workspace receive plain
// irradiance.
void SolveSystem(SolveWork& work, size_t index, std::vector<InputLight>& lights)
{
    BaseSystem* system = work.systems[index];
    const RadSystemCore* core = system->GetRadSystemCore();
    const solver::Scene scene = SceneFor(*work.state, lights, system->m_Environment);
    const float bounce = work.state->properties.m_BounceScale;
    std::vector<uint8_t>& out = work.systemOutput[index];
    // Texels that no sample names stay zero, colour and multiplier alike. If two samples name the
    // same texel, the later one wins.
    out.assign(size_t(core->m_OutputWidth) * core->m_OutputHeight * 4, 0);
    for (uint32_t i = 0; i < core->m_NumSamples; ++i)
    {
        const RadSample& sample = core->m_Samples[i];
        float light[3];
        solver::Irradiance(scene, sample.position, sample.normal, light);
        float albedo[3] = {1.0f, 1.0f, 1.0f};
        // Until an albedo has been sent, the surface counts as white.
        if (system->m_Albedo != nullptr && core->m_AlbedoWidth > 0 && core->m_AlbedoHeight > 0)
        {
            // Picks the albedo texel covering the same relative place. With an output 4 wide and
            // an albedo 2 wide, texel 3 maps to 3 × 2 / 4 = 1.
            const int ax = sample.texelX * core->m_AlbedoWidth / core->m_OutputWidth;
            const int ay = sample.texelY * core->m_AlbedoHeight / core->m_OutputHeight;
            const uint8_t* texel = system->m_Albedo + 4 * (size_t(ay) * core->m_AlbedoWidth + ax);
            for (int c = 0; c < 3; ++c)
                albedo[c] = texel[c] / 255.0f;
        }
        for (int c = 0; c < 3; ++c)
            light[c] *= albedo[c] * bounce;
        solver::EncodeRGBM(light, &out[4 * (size_t(sample.texelY) * core->m_OutputWidth + sample.texelX)]);
    }
    std::vector<float>& lit = work.systemLighting[index];
    const InputWorkspace* workspace = system->GetInputWorkspace();
    const uint32_t points = GetNumberOfPointsInInputWorkspace(workspace);
    lit.assign(size_t(points) * 4, 0.0f);
    for (uint32_t i = 0; i < points; ++i)
    {
        // Writes the first three of the point's four floats; the fourth is set to 1 below.
        solver::Irradiance(scene, workspace->m_Points[i].position, workspace->m_Points[i].normal, &lit[4 * i]);
        lit[4 * i + 3] = 1.0f;
    }
}

void SolveProbeSet(SolveWork& work, size_t index, std::vector<InputLight>& lights)
{
    BaseProbeSet* probeSet = work.probeSets[index];
    const RadProbeSetCore* core = probeSet->m_Core;
    const solver::Scene scene = SceneFor(*work.state, lights, probeSet->m_Environment);
    std::vector<float>& out = work.probeOutput[index];
    out.assign(size_t(core->m_NumProbes) * 12, 0.0f);
    // Each probe reads three position floats and writes twelve coefficients, so probe 2 starts at
    // position 6 and output 24.
    for (uint32_t i = 0; i < core->m_NumProbes; ++i)
        solver::ProbeL1(scene, core->m_Positions + 3 * i, &out[12 * i]);
}

// The body of one task processor: it takes every count-th item, starting at its own index. With 10
// items and 4 processors, index 1 takes items 1, 5 and 9. The shares never overlap and together
// cover everything, and count 1 does all the work in one call.
void RunShare(void* context, int index, int count)
{
    auto& work = *static_cast<SolveWork*>(context);
    // The stored lights are interleaved with their GUIDs, while a Scene needs a plain array, so
    // each share makes its own copy.
    std::vector<InputLight> lights;
    for (const LightEntry& entry : work.state->lights)
        lights.push_back(entry.light);
    const size_t total = work.systems.size() + work.probeSets.size();
    for (size_t i = static_cast<size_t>(index); i < total; i += static_cast<size_t>(count))
    {
        if (i < work.systems.size())
            SolveSystem(work, i, lights);
        else
            SolveProbeSet(work, i - work.systems.size(), lights);
    }
}

// Makes the next solve redo every object. Lights, environment and worker settings are not tracked
// per object, so a change to one of them has to reach all. The dirty flags belong to the thread
// that runs commands and need no lock.
void MarkAllDirty(UpdateManagerState& state)
{
    for (BaseSystem* system : state.systems)
        system->m_Dirty = true;
    for (BaseProbeSet* probeSet : state.probeSets)
        probeSet->m_Dirty = true;
}

// Solves what is dirty and stages the results. The long computation runs without the state lock
// and writes to local buffers; the lock is taken only to hand those over, so Has… calls and Update
// do not wait for a whole solve.
void Solve(UpdateManagerState& state)
{
    SolveWork work;
    work.state = &state;
    for (BaseSystem* system : state.systems)
    {
        if (system->m_Dirty)
            work.systems.push_back(system);
    }
    for (BaseProbeSet* probeSet : state.probeSets)
    {
        if (probeSet->m_Dirty)
            work.probeSets.push_back(probeSet);
    }
    // Update queues a solve on every call, so an unchanged scene has to end cheaply here.
    if (work.systems.empty() && work.probeSets.empty())
        return;
    work.systemOutput.resize(work.systems.size());
    work.systemLighting.resize(work.systems.size());
    work.probeOutput.resize(work.probeSets.size());
    // Without a thread group, or with one that reports no threads, the update worker does all the
    // shares itself.
    const int threads = state.threadGroup != nullptr ? state.threadGroup->GetNumThreads() : 0;
    if (threads > 0)
    {
        std::vector<TaskProcessor> tasks(static_cast<size_t>(threads));
        for (int i = 0; i < threads; ++i)
            tasks[static_cast<size_t>(i)] = TaskProcessor{&RunShare, &work, i, threads};
        // The tasks point at the local work object, so Run must not return before every processor
        // has finished.
        state.threadGroup->Run(tasks.data(), L"EnlightenSolve");
    }
    else
    {
        RunShare(&work, 0, 1);
    }
    std::lock_guard<std::mutex> lock(state.stateMutex);
    for (size_t i = 0; i < work.systems.size(); ++i)
    {
        BaseSystem* system = work.systems[i];
        // A result that Update has not collected yet is replaced: only the newest solve counts.
        delete[] system->m_Staged;
        system->m_Staged = new uint8_t[work.systemOutput[i].size()];
        // An empty vector's data() may be null, which memcpy may not be
        // given even for no bytes.
        if (!work.systemOutput[i].empty())
            std::memcpy(system->m_Staged, work.systemOutput[i].data(), work.systemOutput[i].size());
        delete[] system->m_InputLighting;
        // The spare float keeps the buffer non-empty for a system without input points.
        system->m_InputLighting = new float[work.systemLighting[i].size() + 1];
        if (!work.systemLighting[i].empty())
            std::memcpy(system->m_InputLighting, work.systemLighting[i].data(),
                        work.systemLighting[i].size() * sizeof(float));
        // Tells Update that there is something to copy. It is set under the lock, after the buffer
        // is complete.
        system->m_StagedReady = true;
        // Clearing the flag after the solve loses no change, because commands run one at a time
        // and none can mark the system in between.
        system->m_Dirty = false;
    }
    for (size_t i = 0; i < work.probeSets.size(); ++i)
    {
        BaseProbeSet* probeSet = work.probeSets[i];
        delete[] probeSet->m_Staged;
        probeSet->m_Staged = new float[work.probeOutput[i].size() + 1];
        std::memcpy(probeSet->m_Staged, work.probeOutput[i].data(), work.probeOutput[i].size() * sizeof(float));
        probeSet->m_StagedReady = true;
        probeSet->m_Dirty = false;
    }
}

void DestroyProbeSet(BaseProbeSet* probeSet)
{
    if (probeSet == nullptr)
        return;
    // Only the staged coefficients belong to the set. Its core and the output array were supplied
    // by the caller and are left alone.
    delete[] probeSet->m_Staged;
    delete probeSet;
}

void ReleaseSystem(BaseSystem* system)
{
    // Take returns null for an unknown GUID, so removing something that is not there ends here
    // without effect.
    if (system == nullptr)
        return;
    // The buffers have to go first, because Release gives back the memory that holds their
    // pointers.
    system->FreeOwned();
    system->Release();
}

// Destroys every object and forgets the lights and the environment. It must run where no command
// can run beside it: on the worker, or after the worker has stopped. The worker settings are kept;
// the clear command resets those itself.
void ClearAll(UpdateManagerState& state)
{
    std::vector<BaseSystem*> systems;
    std::vector<BaseProbeSet*> probeSets;
    std::vector<BaseCubeMap*> cubeMaps;
    {
        std::lock_guard<std::mutex> lock(state.stateMutex);
        // Swapping empties the shared lists at once, so the objects can be destroyed outside the
        // lock, when no other thread can find them any more.
        systems.swap(state.systems);
        probeSets.swap(state.probeSets);
        cubeMaps.swap(state.cubeMaps);
    }
    for (BaseSystem* system : systems)
        ReleaseSystem(system);
    for (BaseProbeSet* probeSet : probeSets)
        DestroyProbeSet(probeSet);
    for (BaseCubeMap* cubeMap : cubeMaps)
        DestroyCubeMap(cubeMap);
    state.lights.clear();
    state.environment.Reset();
}

// Carries out one command. It normally runs on the update worker, and on the caller's thread once
// the worker has stopped. Results are not reported back: commands naming an unknown object mostly
// do nothing.
void Execute(UpdateManagerState& state, Command& command)
{
    switch (command.kind)
    {
    case Kind::kWorkerProperties:
        state.properties = command.properties;
        MarkAllDirty(state);
        break;
    case Kind::kAddSystem:
    {
        std::lock_guard<std::mutex> lock(state.stateMutex);
        // A new system has no result yet, so the next solve must include it.
        command.system->m_Dirty = true;
        state.systems.push_back(command.system);
        break;
    }
    case Kind::kAddProbeSet:
    {
        std::lock_guard<std::mutex> lock(state.stateMutex);
        command.probeSet->m_Dirty = true;
        state.probeSets.push_back(command.probeSet);
        break;
    }
    case Kind::kAddCubeMap:
    {
        std::lock_guard<std::mutex> lock(state.stateMutex);
        state.cubeMaps.push_back(command.cubeMap);
        break;
    }
    case Kind::kRemoveSystem:
    {
        BaseSystem* system;
        {
            std::lock_guard<std::mutex> lock(state.stateMutex);
            // Update holds the same lock while it copies, so a system cannot disappear during a
            // copy. Once taken off the list it is out of Update's reach and can be released
            // without the lock.
            system = Take(state.systems, command.guid, SystemGuid);
        }
        ReleaseSystem(system);
        break;
    }
    case Kind::kRemoveProbeSet:
    {
        BaseProbeSet* probeSet;
        {
            std::lock_guard<std::mutex> lock(state.stateMutex);
            probeSet = Take(state.probeSets, command.guid, ProbeGuid);
        }
        DestroyProbeSet(probeSet);
        break;
    }
    case Kind::kRemoveCubeMap:
    {
        BaseCubeMap* cubeMap;
        {
            std::lock_guard<std::mutex> lock(state.stateMutex);
            cubeMap = Take(state.cubeMaps, command.guid, CubeGuid);
        }
        DestroyCubeMap(cubeMap);
        break;
    }
    case Kind::kUpdateLight:
    {
        // Replaces a light whose GUID is known and adds it otherwise, so adding and changing a
        // light are the same command.
        bool found = false;
        for (LightEntry& entry : state.lights)
        {
            if (entry.guid == command.guid)
                entry.light = command.light, found = true;
        }
        if (!found)
            state.lights.push_back(LightEntry{command.guid, command.light});
        MarkAllDirty(state);
        break;
    }
    case Kind::kRemoveLight:
        for (size_t i = 0; i < state.lights.size(); ++i)
        {
            if (state.lights[i].guid == command.guid)
            {
                state.lights.erase(state.lights.begin() + static_cast<long>(i));
                break;
            }
        }
        // This also runs when no light matched, which costs one full solve but changes no result.
        MarkAllDirty(state);
        break;
    case Kind::kUpdateEnvironment:
        // Replaces whatever environment was held, even one with another GUID.
        state.environment.Set(command.guid, command.resolution, command.floats.data());
        MarkAllDirty(state);
        break;
    case Kind::kRemoveEnvironment:
        // Removing an environment that has already been replaced must not drop its successor.
        if (state.environment.guid == command.guid)
            state.environment.Reset();
        MarkAllDirty(state);
        break;
    case Kind::kFullSolve:
    // The counter value is not carried in the command: setting the counters acts as a request to
    // solve everything again.
    case Kind::kUpdateCounters:
        MarkAllDirty(state);
        break;
    case Kind::kSystemGuidParameter:
        if (BaseSystem* system = Find(state.systems, command.guid, SystemGuid))
            (system->*command.systemSetter)(command.value), system->m_Dirty = true;
        break;
    case Kind::kSystemAlbedo:
        if (BaseSystem* system = Find(state.systems, command.guid, SystemGuid))
        {
            AlbedoData data;
            // The data points into the command's own copies, which last until the command ends;
            // SetAlbedoData copies the bytes it keeps and marks the system dirty itself.
            data.m_Albedo = command.albedo.data();
            data.m_Emission = command.emission.empty() ? nullptr : command.emission.data();
            system->SetAlbedoData(data);
        }
        break;
    case Kind::kProbeSetGuidParameter:
        if (BaseProbeSet* probeSet = Find(state.probeSets, command.guid, ProbeGuid))
            (probeSet->*command.probeSetter)(command.value), probeSet->m_Dirty = true;
        break;
    case Kind::kCubeMapGuidParameter:
        if (BaseCubeMap* cubeMap = Find(state.cubeMaps, command.guid, CubeGuid))
            (cubeMap->*command.cubeSetter)(command.value);
        break;
    case Kind::kCopyInputLighting:
    {
        // Zero points is the answer for an unknown system or a missing value array, so it is
        // written before anything can end the case early.
        command.out->m_NumPoints = 0;
        BaseSystem* system = Find(state.systems, command.guid, SystemGuid);
        if (system == nullptr || command.out->m_Values == nullptr)
            break;
        const uint32_t points = GetNumberOfPointsInInputWorkspace(system->GetInputWorkspace());
        // The caller's array must hold four floats a point. A system that has not been solved yet
        // yields zeros with the full point count, so the count alone does not show that lighting
        // exists.
        if (system->m_InputLighting != nullptr)
            std::memcpy(command.out->m_Values, system->m_InputLighting, size_t(points) * 4 * sizeof(float));
        else
            std::memset(command.out->m_Values, 0, size_t(points) * 4 * sizeof(float));
        command.out->m_NumPoints = points;
        break;
    }
    case Kind::kSolve:
        Solve(state);
        break;
    case Kind::kClear:
        ClearAll(state);
        // The caller resets its copy to the starting values with a clear and
        // sends them again only when its settings differ from those.
        state.properties = UpdateManagerWorkerProperties();
        break;
    }
}

// The update worker's thread: it runs commands one at a time in the order they were queued. That
// order is what lets a caller queue an add, a change and a solve without waiting between them.
void WorkerLoop(UpdateManagerState* state)
{
    std::unique_lock<std::mutex> lock(state->queueMutex);
    for (;;)
    {
        state->wake.wait(lock, [&] { return state->quit || !state->queue.empty(); });
        // A request to quit is honoured only once the queue is empty, so commands queued before
        // StopWorking still run.
        if (state->queue.empty() && state->quit)
            break;
        Command command = std::move(state->queue.front());
        state->queue.pop_front();
        // Set in the same locked stretch as the pop, so FlushCommands never sees an empty queue
        // with the command unaccounted for.
        state->busy = true;
        // Callers can go on queueing during a long solve, and Execute can take the state lock
        // without nesting the two.
        lock.unlock();
        Execute(*state, command);
        lock.lock();
        state->busy = false;
        state->idle.notify_all();
    }
    state->idle.notify_all();
}

// Hands a command to the worker, or runs it at once when there is none. The result is true on both
// paths and means the command was accepted, not that it had an effect.
bool Submit(UpdateManagerState& state, Command&& command)
{
    std::unique_lock<std::mutex> lock(state.queueMutex);
    if (!state.running)
    {
        // Execute takes the state lock for some commands, so the queue lock is dropped first to
        // keep the two from nesting.
        lock.unlock();
        Execute(state, command);
        return true;
    }
    // Idle is signalled after each command, so a caller blocked by a full queue continues as soon
    // as one entry has left it.
    state.idle.wait(lock, [&] { return state.queue.size() < kMaxQueued; });
    state.queue.push_back(std::move(command));
    state.wake.notify_one();
    return true;
}
}  // namespace

MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties, void*)
    : m_State(new UpdateManagerState)
{
    m_State->threadGroup = properties.m_ThreadGroup;
    // The manager takes over the thread group. One that fails to initialise is released here, and
    // solves then run on the update worker alone.
    if (m_State->threadGroup != nullptr && !m_State->threadGroup->Init())
    {
        m_State->threadGroup->Release();
        m_State->threadGroup = nullptr;
    }
    // Set before the thread starts, so the first command already goes through the queue.
    m_State->running = true;
    m_State->worker = std::thread(WorkerLoop, m_State);
}

MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    // The order matters: stopping drains the queue and ends the thread, after which the lists can
    // be destroyed without a competing command. The thread group goes after that, when no solve
    // can use it.
    StopWorking();
    ClearAll(*m_State);
    if (m_State->threadGroup != nullptr)
        m_State->threadGroup->Release();
    delete m_State;
}

void MultithreadCpuUpdateManager::Release()
{
    // For a manager constructed in Geo's aligned memory. One made with plain new is ended with
    // delete, not with this.
    this->~MultithreadCpuUpdateManager();
    Geo::AlignedFree(this);
}

// The caller's regular step: it copies results that are ready into the output, then queues the
// next solve. The results of that solve appear in a later Update at the earliest, so the caller
// never waits for the computation itself, only for a full queue.
void MultithreadCpuUpdateManager::Update()
{
    {
        std::lock_guard<std::mutex> lock(m_State->stateMutex);
        for (BaseSystem* system : m_State->systems)
        {
            // Without a new result the output stays as it is, and the system is not marked as
            // updated.
            if (!system->m_StagedReady)
                continue;
            system->m_StagedReady = false;
            const RadSystemCore* core = system->GetRadSystemCore();
            const size_t row = size_t(core->m_OutputWidth) * 4;
            for (int type = 0; type < kNumOutputTypes; ++type)
            {
                uint8_t* output = system->GetOutputPointer(type);
                if (output == nullptr)
                    continue;
                const int32_t pitch = system->GetOutputPitchInBytes(type);
                // Copies row by row because the output's pitch may be larger than the packed
                // staged rows. For a width of 4, each row is 16 bytes, and row 1 starts at the
                // pitch in the output but at byte 16 in the staged data.
                for (int32_t y = 0; y < core->m_OutputHeight; ++y)
                    std::memcpy(output + size_t(pitch) * y, system->m_Staged + row * y, row);
                system->MarkUpdate(type, true);
            }
            // Comes after all outputs have been copied and marked, since it consumes the marks.
            system->UpdateGpuTexture();
        }
        for (BaseProbeSet* probeSet : m_State->probeSets)
        {
            if (!probeSet->m_StagedReady)
                continue;
            probeSet->m_StagedReady = false;
            // A set allocated without an output array is still solved and reported as updated, but
            // its coefficients are not copied anywhere.
            if (probeSet->m_Output != nullptr)
                std::memcpy(probeSet->m_Output, probeSet->m_Staged,
                            size_t(probeSet->m_Core->m_NumProbes) * 12 * sizeof(float));
            probeSet->m_Updated = true;
        }
    }
    Command solve;
    // Queued after the state lock has been released: Submit may wait for the worker, which itself
    // needs that lock to make progress.
    solve.kind = Kind::kSolve;
    Submit(*m_State, std::move(solve));
}

// Waits until every queued command has finished, including the one being run. Solved output is
// only staged at that point; the next Update is what copies it.
void MultithreadCpuUpdateManager::FlushCommands()
{
    std::unique_lock<std::mutex> lock(m_State->queueMutex);
    m_State->idle.wait(lock, [&] { return !m_State->running || (m_State->queue.empty() && !m_State->busy); });
}

// Ends the worker after it has drained the queue. A second call finds no worker and returns.
// Commands submitted afterwards run on the calling thread.
void MultithreadCpuUpdateManager::StopWorking()
{
    {
        std::lock_guard<std::mutex> lock(m_State->queueMutex);
        if (!m_State->running)
            return;
        m_State->quit = true;
        m_State->wake.notify_one();
    }
    // Joined without holding the queue lock, because the worker needs that lock to take its last
    // commands and leave its loop.
    m_State->worker.join();
    {
        std::lock_guard<std::mutex> lock(m_State->queueMutex);
        m_State->running = false;
        m_State->quit = false;
    }
    if (m_State->threadGroup != nullptr)
        m_State->threadGroup->Shutdown();
}

void MultithreadCpuUpdateManager::Clear()
{
    // The caller's own record is emptied at once, so the same GUIDs can be added again right after
    // this call.
    m_State->accepted.clear();
    Command command;
    command.kind = Kind::kClear;
    Submit(*m_State, std::move(command));
    // Waiting here means that the objects are already destroyed when Clear returns, and the caller
    // may free the cores they pointed at.
    FlushCommands();
}

// True only once the worker has run the add, so it can still be false just after EnqueueAddSystem
// returned true.
bool MultithreadCpuUpdateManager::HasSystem(const GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_State->stateMutex);
    return Find(m_State->systems, guid, SystemGuid) != nullptr;
}

bool MultithreadCpuUpdateManager::HasProbeSet(const GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_State->stateMutex);
    return Find(m_State->probeSets, guid, ProbeGuid) != nullptr;
}

bool MultithreadCpuUpdateManager::HasCubeMap(const GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_State->stateMutex);
    return Find(m_State->cubeMaps, guid, CubeGuid) != nullptr;
}

BaseSystem* MultithreadCpuUpdateManager::AllocateSystemInternal()
{
    // Pairs with BaseSystem::Release, which destroys the object and returns the memory through
    // AlignedFree.
    void* memory = Geo::AlignedMalloc(sizeof(CpuSystem), 16, "CpuSystem");
    return memory != nullptr ? new (memory) CpuSystem() : nullptr;
}

BaseSystem* MultithreadCpuUpdateManager::AllocateSystem(const RadSystemCore* core, const InputWorkspace* workspace,
                                                        const PrecomputedVisibilityData*, int)
{
    if (core == nullptr)
        return nullptr;
    BaseSystem* system = AllocateSystemInternal();
    if (system == nullptr)
        return nullptr;
    // Only the pointers are kept. The core and the workspace must stay alive until the system has
    // been removed and that command has run.
    system->m_Core = core;
    system->m_InputWorkspace = workspace;
    return system;
}

BaseProbeSet* MultithreadCpuUpdateManager::AllocateProbeSet(const RadProbeSetCore* core, bool, void*, int order,
                                                            float* output)
{
    // Four coefficients per colour is the only layout ProbeL1 writes, twelve floats a probe, so
    // other orders are refused.
    if (core == nullptr || order != 4)
        return nullptr;
    auto* probeSet = new (std::nothrow) BaseProbeSet();
    if (probeSet != nullptr)
        probeSet->m_Core = core, probeSet->m_Output = output;
    return probeSet;
}

BaseCubeMap* MultithreadCpuUpdateManager::AllocateCubeMap(const RadCubeMapCore* core, void*, int, const float*)
{
    if (core == nullptr)
        return nullptr;
    auto* cubeMap = new (std::nothrow) BaseCubeMap();
    if (cubeMap != nullptr)
        cubeMap->m_Core = core;
    return cubeMap;
}

void MultithreadCpuUpdateManager::ReleaseProbeSet(BaseProbeSet* probeSet)
{
    DestroyProbeSet(probeSet);
}

void MultithreadCpuUpdateManager::ReleaseCubeMap(BaseCubeMap* cubeMap)
{
    DestroyCubeMap(cubeMap);
}

bool MultithreadCpuUpdateManager::EnqueueSetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    Command command;
    command.kind = Kind::kWorkerProperties;
    command.properties = properties;
    return Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueAddSystem(BaseSystem* system)
{
    if (system == nullptr)
        return false;
    // Checks the caller's own record and not HasSystem, because an earlier add of the same GUID
    // may still be waiting in the queue. On refusal the system remains the caller's to release.
    for (const auto& entry : m_State->accepted)
    {
        if (entry.first == system->GetSystemGuid())
            return false;
    }
    // The output memory is the caller's (textures): asked for on its thread.
    if (!system->AllocateSolutionSpaces())
        return false;
    Command command;
    command.kind = Kind::kAddSystem;
    command.system = system;
    // Recorded before the worker has run the add, so albedo data can be sent straight afterwards
    // with sizes taken from this core.
    m_State->accepted.emplace_back(system->GetSystemGuid(), system->GetRadSystemCore());
    return Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueAddProbeSet(BaseProbeSet* probeSet)
{
    if (probeSet == nullptr || HasProbeSet(probeSet->GetGuid()))
        return false;
    Command command;
    command.kind = Kind::kAddProbeSet;
    command.probeSet = probeSet;
    return Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueAddCubeMap(BaseCubeMap* cubeMap)
{
    if (cubeMap == nullptr || HasCubeMap(cubeMap->GetGuid()))
        return false;
    Command command;
    command.kind = Kind::kAddCubeMap;
    command.cubeMap = cubeMap;
    return Submit(*m_State, std::move(command));
}

namespace
{
// Shared by the commands that need nothing but a kind and a GUID.
bool SubmitGuid(UpdateManagerState& state, Kind kind, const GeoGuid& guid)
{
    Command command;
    command.kind = kind;
    command.guid = guid;
    return Submit(state, std::move(command));
}
}  // namespace

bool MultithreadCpuUpdateManager::EnqueueRemoveSystem(const GeoGuid& guid, int)
{
    // Dropping the record now lets the caller add the same GUID again at once. The queue keeps the
    // order, so the old system is gone before the new one enters the list.
    auto& accepted = m_State->accepted;
    for (size_t i = 0; i < accepted.size(); ++i)
    {
        if (accepted[i].first == guid)
        {
            accepted.erase(accepted.begin() + static_cast<long>(i));
            break;
        }
    }
    return SubmitGuid(*m_State, Kind::kRemoveSystem, guid);
}

bool MultithreadCpuUpdateManager::EnqueueRemoveProbeSet(const GeoGuid& guid, int)
{
    return SubmitGuid(*m_State, Kind::kRemoveProbeSet, guid);
}

bool MultithreadCpuUpdateManager::EnqueueRemoveCubeMap(const GeoGuid& guid, int)
{
    return SubmitGuid(*m_State, Kind::kRemoveCubeMap, guid);
}

bool MultithreadCpuUpdateManager::EnqueueUpdateLight(const GeoGuid& guid, const InputLight& light, bool enabled, bool,
                                                     int, int)
{
    Command command;
    command.kind = Kind::kUpdateLight;
    command.guid = guid;
    command.light = light;
    // The argument overrides the flag inside the light. A disabled light keeps its place in the
    // list but contributes nothing to a solve.
    command.light.m_Enabled = enabled ? 1 : 0;
    return Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueRemoveLight(const GeoGuid& guid)
{
    return SubmitGuid(*m_State, Kind::kRemoveLight, guid);
}

bool MultithreadCpuUpdateManager::EnqueueUpdateEmissiveEnvironment(const GeoGuid& guid, int32_t resolution,
                                                                   const float* texels)
{
    // The upper bound limits the copy below to 6 × 256 × 256 × 4 = 1,572,864 floats.
    if (resolution <= 0 || resolution > 256 || texels == nullptr)
        return false;
    Command command;
    command.kind = Kind::kUpdateEnvironment;
    command.guid = guid;
    command.resolution = resolution;
    command.floats.assign(texels, texels + size_t(6) * resolution * resolution * 4);
    return Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueRemoveEmissiveEnvironment(const GeoGuid& guid)
{
    return SubmitGuid(*m_State, Kind::kRemoveEnvironment, guid);
}

bool MultithreadCpuUpdateManager::EnqueueSetDoFullSolveNextFrame()
{
    return SubmitGuid(*m_State, Kind::kFullSolve, GeoGuid());
}

bool MultithreadCpuUpdateManager::EnqueueSetAllUpdateCounters(int32_t)
{
    return SubmitGuid(*m_State, Kind::kUpdateCounters, GeoGuid());
}

bool MultithreadCpuUpdateManager::EnqueueSetObjectParameter(const GeoGuid& guid,
                                                            void (BaseSystem::*setter)(const GeoGuid&),
                                                            const GeoGuid& value)
{
    Command command;
    command.kind = Kind::kSystemGuidParameter;
    command.guid = guid;
    command.value = value;
    command.systemSetter = setter;
    // A null setter returns false without queueing anything, because the submit is then never
    // evaluated.
    return setter != nullptr && Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueSetObjectParameter(const GeoGuid& guid,
                                                            void (BaseSystem::*)(const AlbedoData&),
                                                            const AlbedoData& value)
{
    // The sizes are the system's; only a system already added can say them.
    const RadSystemCore* core = nullptr;
    // Reads the caller's own record, so it needs no lock and also finds systems whose add has not
    // run yet.
    for (const auto& entry : m_State->accepted)
    {
        if (entry.first == guid)
            core = entry.second;
    }
    int32_t w = 0, h = 0;
    if (!GetTextureAlbedoSize(core, w, h) || value.m_Albedo == nullptr)
        return false;
    const size_t bytes = size_t(w) * h * 4;
    Command command;
    command.kind = Kind::kSystemAlbedo;
    command.guid = guid;
    // Copies four bytes a texel, 16 for a 2 × 2 albedo. The caller's buffer must be at least that
    // large and may be reused afterwards.
    command.albedo.assign(value.m_Albedo, value.m_Albedo + bytes);
    if (value.m_Emission != nullptr)
        command.emission.assign(value.m_Emission, value.m_Emission + bytes);
    return Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueSetObjectParameter(const GeoGuid& guid,
                                                            void (BaseProbeSet::*setter)(const GeoGuid&),
                                                            const GeoGuid& value)
{
    Command command;
    command.kind = Kind::kProbeSetGuidParameter;
    command.guid = guid;
    command.value = value;
    command.probeSetter = setter;
    return setter != nullptr && Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::EnqueueSetObjectParameter(const GeoGuid& guid,
                                                            void (BaseCubeMap::*setter)(const GeoGuid&),
                                                            const GeoGuid& value)
{
    Command command;
    command.kind = Kind::kCubeMapGuidParameter;
    command.guid = guid;
    command.value = value;
    command.cubeSetter = setter;
    return setter != nullptr && Submit(*m_State, std::move(command));
}

// Asks for a copy of the lighting from the latest solve run before this command. The buffer is
// filled later, on the worker, so it has to stay valid and should be read only after
// FlushCommands.
bool MultithreadCpuUpdateManager::EnqueueCopyInputLightingBuffer(const GeoGuid& guid, InputLightingBuffer* out)
{
    if (out == nullptr)
        return false;
    Command command;
    command.kind = Kind::kCopyInputLighting;
    command.guid = guid;
    command.out = out;
    return Submit(*m_State, std::move(command));
}

bool MultithreadCpuUpdateManager::IsUpdateWorkerRunning() const
{
    // StopWorking changes the flag under the same lock, after the thread has been joined, so true
    // also covers the time spent draining the queue.
    std::lock_guard<std::mutex> lock(m_State->queueMutex);
    return m_State->running;
}
}  // namespace Enlighten
