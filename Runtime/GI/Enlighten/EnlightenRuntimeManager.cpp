/*
 * Keeps one runtime object that turns scene, light, environment and material changes into commands
 * for the kit's update manager. Most operations only queue work; PostUpdate then runs the frame in
 * a fixed order: make or remake the kit, repair systems, probe sets and cube maps, send materials,
 * worker properties and albedo, advance the kit and refresh the output textures. The loaded sets
 * and GUID maps record what the kit was sent. Prepare empties them so that the next repair fills
 * the new kit, while Clear keeps the kit and empties it along with the scene data.
 */
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"

#include <algorithm>
#include <cstring>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GI/AlbedoRendering.h"
#include "Runtime/GI/GIDebugOverlays.h"
#include "Runtime/GI/EnvironmentInput.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/GI/Enlighten/RuntimeContext.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

EnlightenRuntimeManager* EnlightenRuntimeManager::s_Instance = nullptr;

using namespace giruntime;

namespace
{
// Owned here from InitializeClass to CleanupClass. Geo is only handed the pointer, so it is
// withdrawn from Geo before the delete.
Geo::AnsiAllocator* gKitAllocator = nullptr;

// An environment GUID no system or light has: words 0, 0, 8, 0.
Geo::GeoGuid ConstructedEnvironmentGuid()
{
    return Geo::GeoGuid {0, 0, 8, 0};
}

}  // namespace

Hash128 GuidToHash128(const Geo::GeoGuid& guid)
{
    // Copies the 16 bytes as they lie in memory, without reordering, so Hash128ToGuid gives back
    // the same GUID. GUIDs can then be keys in the same maps and sets as content hashes.
    Hash128 hash;
    std::memcpy(hash.bytes, static_cast<const void*>(&guid), 16);
    return hash;
}

Geo::GeoGuid Hash128ToGuid(const Hash128& hash)
{
    Geo::GeoGuid guid;
    std::memcpy(static_cast<void*>(&guid), hash.bytes, 16);
    return guid;
}

// --- Class set-up ---

void EnlightenRuntimeManager::InitializeClass()
{
    // A second call changes nothing, so the allocator and the scene manager are set up once per
    // CleanupClass.
    if (s_Instance != nullptr)
        return;
    gKitAllocator = new Geo::AnsiAllocator();
    // The allocator goes in first, so that whatever the next steps allocate through Geo comes from
    // it.
    Geo::SetMemoryAllocator(gKitAllocator);
    // The scene manager must exist before the runtime is made: the constructor attaches itself to
    // GISceneManager::Get() and skips that silently when there is none.
    GISceneManager::InitializeClass();
    s_Instance = new EnlightenRuntimeManager();
    SetIEnlighten(s_Instance);
}

void EnlightenRuntimeManager::CleanupClass()
{
    if (s_Instance == nullptr)
        return;
    // Take-down mirrors the set-up. The interface pointer goes first, so no caller reaches a
    // deleted runtime; the scene manager goes after the runtime, whose destructor detaches from
    // it; the allocator goes last, because that destructor still frees memory through Geo.
    SetIEnlighten(nullptr);
    delete s_Instance;
    s_Instance = nullptr;
    GISceneManager::CleanupClass();
    Geo::SetMemoryAllocator(nullptr);
    delete gKitAllocator;
    gKitAllocator = nullptr;
}

EnlightenRuntimeManager::EnlightenRuntimeManager()
    : m_EnvironmentGuid(ConstructedEnvironmentGuid()), m_ProcessorCount(systeminfo::GetProcessorCount())
{
    ResetWorkerProperties();
    if (GISceneManager* manager = GISceneManager::Get())
        manager->AttachRuntime(this);
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    if (GISceneManager* manager = GISceneManager::Get())
        manager->DetachRuntime(this);
    if (m_UpdateManager != nullptr)
    {
        // Commands still queued are carried out before the workers stop, and only then is the
        // manager released. The memory they were given pointers to, such as the environment
        // buffer, is freed below this point.
        m_UpdateManager->FlushCommands();
        m_UpdateManager->StopWorking();
        m_UpdateManager->Release();
        m_UpdateManager = nullptr;
    }
    Geo::AlignedFree(m_EnvironmentBuffer);
    if (LightProbes* probes = Probes())
        probes->SetRealtimeCoefficients(nullptr);
    m_Data.Clear();
    FreeAllocatedAtlases();
}

void EnlightenRuntimeManager::ResetWorkerProperties()
{
    // Back to the kit's own starting values, not the scene's. SetWorkerProperties compares the
    // settings with this copy, so it describes the last values sent only until it is reset here.
    m_WorkerProperties = Enlighten::UpdateManagerWorkerProperties();
}

// --- Filters and flags ---

uint32_t EnlightenRuntimeManager::GetCallbackFlags() const
{
    if (!RealtimeOn())
        return 0;
    // The two masks differ in one bit, value 4, which is set only while the world is not playing.
    return IsWorldPlaying() ? 120u : 124u;
}

int32_t EnlightenRuntimeManager::GetLightsTypeFilter() const
{
    // Without settings, or with baked lightmaps off, the filter is 7. With baked on it narrows to
    // 4 when realtime is on too, and to 0 when realtime is off.
    const GISettings* settings = Settings();
    if (settings == nullptr || !settings->m_EnableBakedLightmaps)
        return 7;
    return settings->m_EnableRealtimeLightmaps ? 4 : 0;
}

Hash128 EnlightenRuntimeManager::ComputeHashForEnvironmentLighting() const
{
    // An invalid hash means no environment for the realtime solve: UpdateEnvironmentLighting
    // answers it by removing the environment. With baked lightmaps on, the base class's hash is
    // used only for lighting mode 0 with realtime on; with baked off it is used whatever the mode.
    const GISettings* settings = Settings();
    if (settings != nullptr && settings->m_EnableBakedLightmaps &&
        (settings->m_EnvironmentLightingMode != 0 || !settings->m_EnableRealtimeLightmaps))
        return Hash128();
    return GISceneManagerClient::ComputeHashForEnvironmentLighting();
}

// --- The kit's update manager ---

int EnlightenRuntimeManager::ComputeThreadCount(int processorCount)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const int usage = settings != nullptr ? settings->GetRuntimeCPUUsage() : 25;
    float fraction = usage / 100.0f;
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    // The cast rounds down and the last line lifts the result to at least one thread. Two
    // processors at 25 % give 0.5, then 0, then 1; eight at 50 % give 4; eight at 150 % are held
    // to a fraction of 1 and give 8.
    int n = static_cast<int>(processorCount * fraction);
    n = std::min(n, processorCount);
    return std::max(n, 1);
}

void EnlightenRuntimeManager::ClearHashes()
{
    // Only the bookkeeping is dropped; nothing is sent to the kit. Call it when the kit is new or
    // has been emptied, or the records and the kit will disagree.
    m_GuidToHash.clear();
    m_Systems.clear();
    m_ProbeSets.clear();
    m_CubeMaps.clear();
    m_LoadedSystems.clear();
    m_LoadedProbeSets.clear();
    m_LoadedCubeMaps.clear();
}

bool EnlightenRuntimeManager::Prepare()
{
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->FlushCommands();
        m_UpdateManager->StopWorking();
        m_UpdateManager->Release();
        m_UpdateManager = nullptr;
    }
    // A new kit holds nothing, so the records of what was sent go, and so do the environment hash
    // and the lights, which makes them count as changed and be sent again. m_Data stays, so
    // systems can be sent again without reading their files.
    ClearHashes();
    m_EnvironmentHash.Reset();
    m_Lights.clear();
    // Kept for PostUpdate, which remakes the kit when a fresh computation differs from this
    // number.
    m_ThreadCount = ComputeThreadCount(m_ProcessorCount);
    Enlighten::UpdateManagerProperties properties;
    properties.m_TextureAllocator = &m_TextureAllocator;
    properties.m_ThreadGroup = HLRTThreadGroup::Create(m_ThreadCount);
    m_UpdateManager = HLRTManager::Create(properties);
    if (m_UpdateManager == nullptr)
    {
        // With no manager to take over the thread group, it is still ours to release.
        // m_UpdateManager stays null, so the next GetUpdateManager or PostUpdate tries again.
        if (properties.m_ThreadGroup != nullptr)
            properties.m_ThreadGroup->Release();
        return false;
    }
    // The kit knows nothing now: the worker properties go again.
    return SetWorkerProperties(true);
}

HLRTManager* EnlightenRuntimeManager::GetUpdateManager()
{
    if (m_UpdateManager == nullptr)
        Prepare();
    return m_UpdateManager;
}

bool EnlightenRuntimeManager::SetWorkerProperties(bool force)
{
    const GISettings* settings = Settings();
    const float bounce = settings != nullptr ? settings->m_BounceScale : 1.0f;
    const float indirect = settings != nullptr ? settings->m_IndirectOutputScale : 1.0f;
    const float coherence = settings != nullptr ? settings->m_TemporalCoherenceThreshold : 1.0f;
    Enlighten::UpdateManagerWorkerProperties& p = m_WorkerProperties;
    // Equal values are normally not sent twice. A forced call or a nonzero m_ForceResend gets past
    // this test, which matters when the kit may hold other values than this copy, as after
    // ResetWorkerProperties.
    if (!force && p.m_ForceResend == 0 && p.m_BounceScale == bounce && p.m_IndirectOutputScale == indirect &&
        p.m_TemporalCoherenceThreshold == coherence)
        return true;
    p.m_BounceScale = bounce;
    p.m_IndirectOutputScale = indirect;
    p.m_TemporalCoherenceThreshold = coherence;
    p.m_Reserved2 = 0.2f;
    p.m_Flags[0] = 0;
    p.m_ForceResend = 0;
    HLRTManager* manager = m_UpdateManager;
    if (manager == nullptr || !manager->EnqueueSetWorkerProperties(p))
        return false;
    manager->EnqueueSetAllUpdateCounters(-1);
    return true;
}

Hash128 EnlightenRuntimeManager::GetSystemHash(const Geo::GeoGuid& guid) const
{
    // An unknown GUID gives an invalid hash rather than an error; ApplyAlbedoData then finds no
    // data for it and returns false.
    auto found = m_GuidToHash.find(GuidToHash128(guid));
    return found != m_GuidToHash.end() ? found->second : Hash128();
}

// --- Lights and environment ---

void EnlightenRuntimeManager::UpdateLights(const JobArray<LightData, LightData>& changes, size_t)
{
    // Fetched before m_Lights is touched: making a kit here runs Prepare, which clears m_Lights
    // and would wipe entries added earlier in this call.
    HLRTManager* manager = GetUpdateManager();
    bool any = false;
    // Removals come first, so a hash that stands in both lists ends up present.
    for (const LightData& removed : changes.removed)
    {
        if (manager != nullptr)
            manager->EnqueueRemoveLight(Hash128ToGuid(removed.hash));
        m_Lights.Remove(removed.hash);
        any = true;
    }
    for (const LightData& added : changes.added)
    {
        // Recorded before the conversion, so a light that no longer exists or cannot be converted
        // is still listed in m_Lights, though the kit is sent nothing for it.
        m_Lights.push_back(added);
        const Light* light = GetLightFromInstanceId(added.instanceID);
        Enlighten::InputLight input;
        if (light == nullptr || !ConvertToDynamicLight(*light, input))
            continue;
        if (manager != nullptr)
            manager->EnqueueUpdateLight(Hash128ToGuid(added.hash), input, true, false, 0, 1);
        any = true;
    }
    // Once for the whole batch, and not at all when no light was removed or sent.
    if (any && manager != nullptr)
        manager->EnqueueSetAllUpdateCounters(-1);
}

void EnlightenRuntimeManager::UpdateEnvironmentLighting(const Hash128& hash)
{
    // Fetched before the hash is stored at the end, because a Prepare run from here resets
    // m_EnvironmentHash.
    HLRTManager* manager = GetUpdateManager();
    if (hash.IsValid())
    {
        // At the starting resolution of 8 this is 8 * 8 * 96 = 6144 bytes. The buffer is kept
        // between calls and replaced only when the size changes.
        const size_t bytes = size_t(m_EnvironmentResolution) * m_EnvironmentResolution * 96;
        if (m_EnvironmentBufferSize != bytes)
        {
            Geo::AlignedFree(m_EnvironmentBuffer);
            m_EnvironmentBuffer = static_cast<float*>(Geo::AlignedMalloc(bytes, 16, "GI environment"));
            // A failed allocation is noted as size 0, so the next call sees a mismatch and tries
            // again.
            m_EnvironmentBufferSize = m_EnvironmentBuffer != nullptr ? bytes : 0;
        }
        const bool generated =
            m_EnvironmentBuffer != nullptr && GenerateEnvironmentData(m_EnvironmentResolution, m_EnvironmentBuffer);
        if (manager != nullptr)
        {
            // When no data could be made, the old environment is removed rather than left lighting
            // the scene.
            if (generated)
                manager->EnqueueUpdateEmissiveEnvironment(m_EnvironmentGuid, m_EnvironmentResolution,
                                                          m_EnvironmentBuffer);
            else
                manager->EnqueueRemoveEmissiveEnvironment(m_EnvironmentGuid);
            manager->EnqueueSetDoFullSolveNextFrame();
            manager->EnqueueSetAllUpdateCounters(-1);
        }
    }
    else if (manager != nullptr)
    {
        manager->EnqueueRemoveEmissiveEnvironment(m_EnvironmentGuid);
        manager->EnqueueSetDoFullSolveNextFrame();
    }
    m_EnvironmentHash = hash;
}

// --- Materials and albedo ---

bool EnlightenRuntimeManager::ScheduleMaterialUpdate(int rendererInstanceID)
{
    const EnlightenSceneMapping* mapping = Mapping();
    const Hash128 hash = mapping != nullptr ? mapping->GetInputSystemHash(rendererInstanceID) : Hash128();
    if (!hash.IsValid())
        return false;
    // A set, so several renderers of one system scheduled in the same frame cost one update.
    m_ScheduledMaterialSystems.insert(hash);
    return true;
}

bool EnlightenRuntimeManager::FastUpdateEmissive(Renderer* renderer, const ColorRGBAf& color)
{
    const EnlightenSceneMapping* mapping = Mapping();
    if (mapping == nullptr)
        return false;
    // The cast adjusts no address, so it holds only while Object lies at the very start of
    // Renderer. A null renderer is looked up as ID 0.
    const int32_t id = renderer != nullptr ? reinterpret_cast<Object*>(renderer)->GetInstanceID() : 0;
    const EnlightenRendererInformation* info = mapping->GetRendererInformation(id);
    // systemId is an index into the mapping's systems. The negative test comes first, since a
    // negative value cast to size_t would turn into a huge index.
    if (info == nullptr || info->systemId < 0 || size_t(info->systemId) >= mapping->GetSystems().size())
        return false;
    const EnlightenSystemInformation& system = mapping->GetSystems()[size_t(info->systemId)];
    if (!::FastUpdateEmissive(Hash128ToGuid(info->instanceHash), m_Data.GetSystemData(system.radiositySystemHash),
                              color))
        return false;
    // The pending set is keyed by the input system hash, which doubles as the kit's GUID, and not
    // by the radiosity hash that finds the data.
    m_PendingAlbedoSystems.insert(system.inputSystemHash);
    return true;
}

bool EnlightenRuntimeManager::UpdateMaterialsForSystem(const Geo::GeoGuid& guid)
{
    const GISettings* settings = Settings();
    const bool realtime = settings != nullptr && settings->m_EnableRealtimeLightmaps;
    const bool baked = settings != nullptr && settings->m_EnableBakedLightmaps;
    if (!UpdateAlbedo(guid, realtime, !baked))
        return false;
    m_PendingAlbedoSystems.insert(GuidToHash128(guid));
    return true;
}

bool EnlightenRuntimeManager::UpdateAllMaterials()
{
    bool all = true;
    dynamic_array<Hash128> guids(kMemTempAlloc);
    for (const auto& entry : m_Systems)
        guids.push_back(entry.first);
    std::sort(guids.data(), guids.data() + guids.size(), gi::HashLess);
    // The call stands left of &&, so one failing system does not keep the others from being
    // updated.
    for (const Hash128& guid : guids)
        all = UpdateMaterialsForSystem(Hash128ToGuid(guid)) && all;
    return all;
}

void EnlightenRuntimeManager::UpdateMaterialsScheduled()
{
    for (const Hash128& guid : m_ScheduledMaterialSystems)
        UpdateMaterialsForSystem(Hash128ToGuid(guid));
    // Systems whose update failed are dropped as well; they are tried again only when scheduled
    // anew.
    m_ScheduledMaterialSystems.clear();
}

bool EnlightenRuntimeManager::ApplyAlbedoData(const Geo::GeoGuid& guid)
{
    // Two look-ups: the GUID gives the radiosity hash of the loaded system, and that hash finds
    // its data. This is why systems are repaired before albedo is sent in PostUpdate.
    SystemCoreData* data = m_Data.GetSystemData(GetSystemHash(guid));
    if (data == nullptr)
        return false;
    Enlighten::AlbedoData record;
    record.m_Albedo = data->GetAlbedoTextureData();
    record.m_Emission = data->GetEmissiveTextureData();
    record.m_Scale = 97.0f;
    if (HLRTManager* manager = GetUpdateManager())
        manager->EnqueueSetObjectParameter(guid, &Enlighten::BaseSystem::SetAlbedoData, record);
    return true;
}

// --- The frame ---

void EnlightenRuntimeManager::PostUpdate()
{
    if (m_UpdateManager == nullptr && !Prepare())
        return;
    // A changed CPU share or processor count needs a new thread group, hence a new kit. Prepare
    // has emptied the loaded sets by then, so the repairs below send everything again in this same
    // frame.
    if (ComputeThreadCount(m_ProcessorCount) != m_ThreadCount && !Prepare())
        return;
    UpdateSystems();
    if (LightProbes* probes = Probes())
        UpdateProbeSets(probes->GetPendingData());
    UpdateCubeMaps();
    UpdateMaterialsScheduled();
    if (!SetWorkerProperties(false))
        ErrorString("EnlightenRuntimeManager: Failed to set worker properties.\n");
    if (!m_PendingAlbedoSystems.empty())
    {
        dynamic_array<Hash128> pending(kMemTempAlloc);
        for (const Hash128& guid : m_PendingAlbedoSystems)
            pending.push_back(guid);
        std::sort(pending.data(), pending.data() + pending.size(), gi::HashLess);
        for (const Hash128& guid : pending)
            ApplyAlbedoData(Hash128ToGuid(guid));
        // Raised once per batch, however many systems were in it.
        ++m_AlbedoVersion;
        m_PendingAlbedoSystems.clear();
    }
    m_UpdateManager->Update();
    RefreshOutputTextures();
}

void EnlightenRuntimeManager::Clear()
{
    GISceneManagerClient::Clear();
    m_ScheduledMaterialSystems.clear();
    m_PendingAlbedoSystems.clear();
    m_AlbedoVersion = m_OutputVersion = 0;
    if (m_UpdateManager != nullptr)
    {
        // The removals are read from the loaded sets, so ClearHashes must wait until the end. The
        // flush then has the kit let go of systems, probe sets and cube maps before m_Data and the
        // atlases they use are freed.
        for (const LoadedSystemData& system : m_LoadedSystems)
            m_UpdateManager->EnqueueRemoveSystem(Hash128ToGuid(system.guid), 0);
        DetachAllProbeSetsFromUpdateManager();
        for (const LoadedCubeMapData& cubeMap : m_LoadedCubeMaps)
            m_UpdateManager->EnqueueRemoveCubeMap(Hash128ToGuid(cubeMap.guid), 0);
        m_UpdateManager->FlushCommands();
        m_UpdateManager->Clear();
    }
    m_Data.Clear();
    ResetWorkerProperties();
    FreeAllocatedAtlases();
    m_EnvironmentResolution = 8;
    Geo::AlignedFree(m_EnvironmentBuffer);
    m_EnvironmentBuffer = nullptr;
    m_EnvironmentBufferSize = 0;
    m_EnvironmentGuid = Geo::GeoGuid::Invalid;
    ClearHashes();
}

void InstallRealtimeGI()
{
    // Registered here rather than by a static object, so that only a program
    // that installs realtime GI runs it (the library is linked by tools too).
    static RegisterRuntimeInitializeAndCleanup runtime(&EnlightenRuntimeManager::InitializeClass,
                                                       &EnlightenRuntimeManager::CleanupClass, 0);
    // Both registrations are function statics, made on the first call only, so installing twice
    // registers nothing twice.
    static RegisterRuntimeInitializeAndCleanup overlays(&OverlayManager::Initialize, &OverlayManager::Cleanup, 1);
}
