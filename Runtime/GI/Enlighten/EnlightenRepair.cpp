// Scene data application and repair: a load reads the scene's blocks; every
// frame the kit's systems, probe sets and cube maps are compared with the
// wanted sets by hash and the differences are issued as kit commands. A
// failed add leaves the sets different, so it is tried again next frame.
#include <cstring>

#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/GI/Enlighten/RuntimeContext.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

using namespace giruntime;

namespace
{
void LogError(const char* message)
{
    ErrorString(message);
}

// Builds records that carry only a hash, enough to be compared with the loaded ones. The guid
// keeps its default here; the loaded records get theirs from the precomputed core once an add
// succeeds.
template <class A>
SortedHashArray<A> Wanted(const SortedHashArray<Hash128>& hashes)
{
    SortedHashArray<A> wanted(kMemTempAlloc);
    for (const Hash128& hash : hashes)
    {
        A record;
        record.hash = hash;
        wanted.push_back(record);
    }
    return wanted;
}
}  // namespace

// The data folder is named after the scene and sits in the player data folder beside it: for
// Levels/Cave.ext it is Levels, then kPlayerDataFolder, then Cave.
void EnlightenRuntimeManager::SceneLoadedRuntime(const char* scenePath)
{
    const LudraStr directory = DeleteLastPathNameComponent(scenePath);
    const LudraStr name = DeletePathNameExtension(GetLastPathNameComponent(scenePath));
    const LudraStr folder = AppendPathName(AppendPathName(directory, GISceneManager::kPlayerDataFolder), name);
    LoadRuntimeData(folder.c_str());
}

void EnlightenRuntimeManager::HandCoefficientsToProbes(LightProbes* probes)
{
    if (probes != nullptr)
        probes->SetRealtimeCoefficients(&m_ProbeCoefficients);
}

// Compares the hashes the scene wants with those already held and reloads only on a difference, so
// loading a scene with the same data keeps the kit's systems running. With realtime GI off nothing
// is read from disk.
void EnlightenRuntimeManager::LoadRuntimeData(const char* folder)
{
    dynamic_array<Hash128> systems(kMemTempAlloc);
    if (const EnlightenSceneMapping* mapping = Mapping())
        mapping->GetRadiositySystemHashes(systems);
    SortedHashArray<Hash128> wantedSystems(kMemTempAlloc);
    for (const Hash128& hash : systems)
        wantedSystems.push_back(hash);
    LightProbes* probes = Probes();
    SortedHashArray<Hash128> wantedProbeSets(kMemTempAlloc);
    if (probes != nullptr)
    {
        for (const ProbeSetIndex& set : probes->GetData().m_ProbeSets)
            wantedProbeSets.push_back(set.m_Hash);
    }
    const bool differs =
        !(wantedSystems == m_Data.GetSystemHashes()) || !(wantedProbeSets == m_Data.GetProbeSetHashes());
    if (differs && RealtimeOn())
    {
        // The order matters: old data is dropped before new data is read, and UpdateSystems can
        // only add what LoadSystemsData has put into m_Data.
        Clear();
        LoadSystemsData(folder, systems);
        UpdateSystems();
        if (probes != nullptr)
        {
            probes->ApplyFromSceneLoad();
            // This also sizes the coefficient array, which must happen before UpdateProbeSets:
            // adding a probe set checks its range against that array and gives the kit a pointer
            // into it.
            LoadProbeSetsData(folder, *probes);
            // UpdateProbeSets takes its wanted set from m_Data, so the pending sets have to be
            // appended first.
            m_Data.AppendPendingProbeSets();
            UpdateProbeSets(probes->GetPendingData());
            HandCoefficientsToProbes(probes);
        }
    }
    else
    {
        // Nothing is reloaded, but the scene's probes still have to be given the coefficient
        // array.
        HandCoefficientsToProbes(probes);
    }
    m_EnvironmentHash.Reset();
    // Materials and lightmap entries are refreshed on both paths, since a new scene needs them
    // even when the precomputed data stayed the same.
    UpdateAllMaterials();
    PatchLightmapsOnLightmapSettings();
}

void EnlightenRuntimeManager::LoadSystemsData(const char* folder, const dynamic_array<Hash128>& hashes)
{
    for (const Hash128& hash : hashes)
    {
        bool ok = m_Data.AddInputWorkspace(folder, hash);
        // The call stands left of && so that it runs even after an earlier failure. All four
        // blocks are attempted and a hash gives at most one message here.
        ok = m_Data.AddVisibilityData(folder, hash) && ok;
        ok = m_Data.AddRadiosityData(folder, hash) && ok;
        ok = m_Data.AddAlbedoData(folder, hash) && ok;
        if (!ok)
            ErrorString(Format("Failed loading system data for hash: 0x%s", Hash128ToString(hash).c_str()).c_str());
    }
}

// A set that fails to load is not reported by this method; IssueProbeSetUpdates logs it when it
// finds no core for a wanted hash. The array gets one coefficient record per probe position of the
// scene.
void EnlightenRuntimeManager::LoadProbeSetsData(const char* folder, LightProbes& probes)
{
    for (const ProbeSetIndex& set : probes.GetData().m_ProbeSets)
        m_Data.AddProbeSetData(folder, set.m_Hash);
    ReallocatePendingCoefficients(probes.GetData().m_Positions.size());
}

// The kit writes through raw pointers into m_ProbeCoefficients, and resizing may move the array.
// All probe sets are therefore detached first, and those pointers become invalid here.
void EnlightenRuntimeManager::ReallocatePendingCoefficients(size_t count)
{
    if (m_UpdateManager != nullptr)
        DetachAllProbeSetsFromUpdateManager();
    SphericalHarmonicsL1 zero;
    std::memset(&zero, 0, sizeof(zero));
    m_ProbeCoefficients.resize_initialized(count, zero);
    // Clears the elements that were there before the resize as well, so no light from the previous
    // data remains.
    for (SphericalHarmonicsL1& c : m_ProbeCoefficients)
        c = zero;
}

void EnlightenRuntimeManager::DetachAllProbeSetsFromUpdateManager()
{
    if (m_UpdateManager == nullptr)
        return;
    for (const LoadedProbeSetData& set : m_LoadedProbeSets)
    {
        m_UpdateManager->EnqueueRemoveProbeSet(Hash128ToGuid(set.guid), 0);
        m_GuidToHash.erase(set.guid);
        m_ProbeSets.erase(set.guid);
    }
    // One flush after the whole batch: the removals must have been carried out before the caller
    // moves the memory the probe sets write to.
    m_UpdateManager->FlushCommands();
}

// --- Systems ---

void EnlightenRuntimeManager::UpdateSystems()
{
    // The result counts differences and not successes, so the counters are set even if some of the
    // adds failed.
    if (RepairSystemState() > 0 && m_UpdateManager != nullptr)
        m_UpdateManager->EnqueueSetAllUpdateCounters(-1);
}

size_t EnlightenRuntimeManager::RepairSystemState()
{
    // Most frames change nothing: the cached combined hashes tell so before
    // any set is built.
    if (RealtimeOn() ? m_LoadedSystems == m_Data.GetSystemHashes() : m_LoadedSystems.empty())
        return 0;
    // With realtime GI off the wanted set is empty, which turns every loaded system into a
    // removal.
    SortedHashArray<LoadedSystemData> wanted =
        RealtimeOn() ? Wanted<LoadedSystemData>(m_Data.GetSystemHashes()) : SortedHashArray<LoadedSystemData>();
    JobArray<LoadedSystemData, LoadedSystemData> changes;
    const size_t count = CompareHashes(m_LoadedSystems, wanted, changes);
    if (count > 0 && !IssueSystemUpdates(changes))
        LogError("EnlightenRuntimeManager::RepairSystemState - Failed to update GI systems.");
    return count;
}

// Flushes before the entries go, so the kit has let go of the system by the time m_Systems drops
// it. m_UpdateManager must exist, and the caller looks after m_LoadedSystems.
void EnlightenRuntimeManager::RemoveSystemFromKit(const Geo::GeoGuid& guid)
{
    m_UpdateManager->EnqueueRemoveSystem(guid, 0);
    m_UpdateManager->FlushCommands();
    m_GuidToHash.erase(GuidToHash128(guid));
    m_Systems.erase(GuidToHash128(guid));
}

// Removals come before adds because a changed system can keep its guid and only get a new
// radiosity hash; its old entry has to be gone before the new one is made. Returns false if any
// add failed, without stopping the others.
bool EnlightenRuntimeManager::IssueSystemUpdates(const JobArray<LoadedSystemData, LoadedSystemData>& changes)
{
    HLRTManager* manager = GetUpdateManager();
    if (manager == nullptr)
        return false;
    const EnlightenSceneMapping* mapping = Mapping();
    for (const LoadedSystemData& removed : changes.removed)
    {
        if (mapping != nullptr && mapping->RadiositySystemExists(removed.hash) &&
            m_LoadedSystems.Find(removed.hash) != nullptr)
        {
            auto known = m_GuidToHash.find(removed.guid);
            // The guid may already stand for newer data. If it now maps to hash B, removing the
            // record of hash A must leave B's system in the kit.
            if (known != m_GuidToHash.end() && known->second == removed.hash)
                RemoveSystemFromKit(Hash128ToGuid(removed.guid));
        }
        // Runs whether or not the kit was told; otherwise the same removal would come up again in
        // the next comparison.
        m_LoadedSystems.Remove(removed.hash);
    }
    bool all = true;
    for (const LoadedSystemData& added : changes.added)
    {
        SystemCoreData* data = m_Data.GetSystemData(added.hash);
        if (data == nullptr || data->radiosityCore == nullptr)
        {
            LogError("Error adding system: No precomputed data present.");
            all = false;
            continue;
        }
        const Geo::GeoGuid guid = CoreGuid(data->radiosityCore);
        // Data the scene mapping does not know gets no kit system, but is recorded as loaded. Left
        // out, it would count as a difference on every repair.
        if (mapping == nullptr || !mapping->RadiositySystemExists(added.hash))
        {
            m_LoadedSystems.push_back(LoadedSystemData {added.hash, GuidToHash128(guid)});
            continue;
        }
        // Checked before allocating, so this exit has nothing to release.
        if (data->radiosityCore->m_EnvironmentResolution != 8)
        {
            LogError("Error adding system: Environment resolution is not matching.");
            all = false;
            continue;
        }
        if (manager->HasSystem(guid))
            RemoveSystemFromKit(guid);
        Enlighten::BaseSystem* system =
            manager->AllocateSystem(data->radiosityCore, data->inputWorkspace, data->visibilityData, 1);
        if (system == nullptr)
        {
            LogError("Error adding system: Failed to allocate system.");
            all = false;
            continue;
        }
        if (!manager->EnqueueAddSystem(system))
        {
            // The manager did not accept the system, so it is released here and never reaches the
            // maps.
            system->Release();
            manager->EnqueueRemoveSystem(guid, 0);
            LogError("Error adding system: Failed to add system to manager.");
            all = false;
            continue;
        }
        manager->EnqueueSetObjectParameter(guid, &Enlighten::BaseSystem::SetEmissiveEnvironment, m_EnvironmentGuid);
        m_LoadedSystems.push_back(LoadedSystemData {added.hash, GuidToHash128(guid)});
        // emplace would keep an old entry under the same guid. It relies on RemoveSystemFromKit
        // having erased that entry above.
        m_Systems.emplace(GuidToHash128(guid), system);
        m_GuidToHash[GuidToHash128(guid)] = added.hash;
        UpdateMaterialsForSystem(guid);
    }
    return all;
}

// --- Probe sets ---

void EnlightenRuntimeManager::UpdateProbeSets(const dynamic_array<HashPair<ProbeSetIndex>>& indexMap)
{
    if (RepairProbeSetState(indexMap) > 0 && m_UpdateManager != nullptr)
        m_UpdateManager->EnqueueSetAllUpdateCounters(-1);
}

// Brings the loaded probe sets in line with m_Data and returns the number of differences. indexMap
// tells where in the coefficient array each set begins.
size_t EnlightenRuntimeManager::RepairProbeSetState(const dynamic_array<HashPair<ProbeSetIndex>>& indexMap)
{
    if (m_LoadedProbeSets == m_Data.GetProbeSetHashes())
        return 0;
    SortedHashArray<LoadedProbeSetData> wanted = Wanted<LoadedProbeSetData>(m_Data.GetProbeSetHashes());
    JobArray<LoadedProbeSetData, LoadedProbeSetData> changes;
    for (const LoadedProbeSetData& set : wanted)
    {
        // All or nothing: if a single wanted set has no offset yet, neither adds nor removals are
        // issued, and the sets still differ at the next call.
        if (LightProbes::GetPendingCoefficientsOffset(indexMap, set.hash) < 0)
            return 0;
    }
    const size_t count = CompareHashes(m_LoadedProbeSets, wanted, changes);
    if (count > 0 && !IssueProbeSetUpdates(changes, indexMap))
        LogError("EnlightenRuntimeManager::RepairProbeSetState - Failed to update light probes.");
    return count;
}

bool EnlightenRuntimeManager::IssueProbeSetUpdates(const JobArray<LoadedProbeSetData, LoadedProbeSetData>& changes,
                                                   const dynamic_array<HashPair<ProbeSetIndex>>& indexMap)
{
    HLRTManager* manager = GetUpdateManager();
    if (manager == nullptr)
        return false;
    for (const LoadedProbeSetData& removed : changes.removed)
    {
        auto known = m_GuidToHash.find(removed.guid);
        // Same rule as for systems: the kit's set goes only if the guid still maps to the removed
        // hash.
        if (known != m_GuidToHash.end() && known->second == removed.hash)
        {
            manager->EnqueueRemoveProbeSet(Hash128ToGuid(removed.guid), 0);
            manager->FlushCommands();
            m_GuidToHash.erase(removed.guid);
            m_ProbeSets.erase(removed.guid);
        }
        m_LoadedProbeSets.Remove(removed.hash);
    }
    bool all = true;
    for (const LoadedProbeSetData& added : changes.added)
    {
        ProbeSetCoreData* data = m_Data.GetProbeSetData(added.hash);
        if (data == nullptr || data->core == nullptr)
        {
            LogError("Error adding probeSet: No precomputed data present.");
            all = false;
            continue;
        }
        const Geo::GeoGuid guid = CoreGuid(data->core);
        if (manager->HasProbeSet(guid))
        {
            manager->EnqueueRemoveProbeSet(guid, 0);
            manager->FlushCommands();
        }
        if (AllocateAndEnqueProbeSet(added.hash, *data, indexMap))
            m_LoadedProbeSets.push_back(LoadedProbeSetData {added.hash, GuidToHash128(guid)});
    }
    return all;
}

// Allocates the kit's probe set with its output pointing straight into m_ProbeCoefficients. The
// manager is used without a null check, so the caller must have obtained it already.
bool EnlightenRuntimeManager::AllocateAndEnqueProbeSet(const Hash128& hash, ProbeSetCoreData& data,
                                                       const dynamic_array<HashPair<ProbeSetIndex>>& indexMap)
{
    HLRTManager* manager = m_UpdateManager;
    const int32_t offset = LightProbes::GetPendingCoefficientsOffset(indexMap, hash);
    // The whole range must fit, not just its start: offset 90 with 20 probes ends at 110 and is
    // refused for an array of 100.
    if (offset < 0 || size_t(offset) + data.core->m_NumProbes > m_ProbeCoefficients.size())
    {
        LogError("Error adding probe set: Failed to allocate probe set.");
        return false;
    }
    // The kit keeps this address as its output, so the array must not be resized while the set is
    // attached; ReallocatePendingCoefficients detaches first.
    float* output = m_ProbeCoefficients[size_t(offset)].sh;
    Enlighten::BaseProbeSet* probeSet = manager->AllocateProbeSet(data.core, false, nullptr, 4, output);
    if (probeSet == nullptr)
    {
        LogError("Error adding probe set: Failed to allocate probe set.");
        return false;
    }
    // Unlike the check for systems, this one comes after the allocation, so the set has to be
    // released before leaving.
    if (data.core->m_EnvironmentResolution != 8)
    {
        manager->ReleaseProbeSet(probeSet);
        LogError("Error adding probe set: Environment resolution is not matching.");
        return false;
    }
    if (!manager->EnqueueAddProbeSet(probeSet))
    {
        manager->ReleaseProbeSet(probeSet);
        LogError("Error adding probe set: Failed to add probe set to manager.");
        return false;
    }
    const Geo::GeoGuid guid = CoreGuid(data.core);
    manager->EnqueueSetObjectParameter(guid, &Enlighten::BaseProbeSet::SetEmissiveEnvironment, m_EnvironmentGuid);
    // The maps are filled only after the manager took the set, so a failed add leaves no entry
    // behind.
    m_ProbeSets.emplace(GuidToHash128(guid), probeSet);
    m_GuidToHash[GuidToHash128(guid)] = hash;
    return true;
}

// --- Cube maps: the precomputed data never holds any ---

void EnlightenRuntimeManager::UpdateCubeMaps()
{
    if (m_LoadedCubeMaps == m_Data.GetCubeMapHashes())
        return;
    SortedHashArray<LoadedCubeMapData> wanted(kMemTempAlloc);
    // The guid stays empty in the wanted records; the reflection probe's instance ID is carried
    // along with the hash.
    for (const CubeMapHash& cube : m_Data.GetCubeMapHashes())
        wanted.push_back(LoadedCubeMapData {cube.hash, Hash128(), cube.reflectionProbeInstanceID});
    JobArray<LoadedCubeMapData, LoadedCubeMapData> changes;
    if (CompareHashes(m_LoadedCubeMaps, wanted, changes) == 0)
        return;
    HLRTManager* manager = GetUpdateManager();
    bool all = manager != nullptr;
    // Without a manager the kit step is skipped, but the records are still dropped, so our own
    // bookkeeping stays in line with the wanted set.
    for (const LoadedCubeMapData& removed : changes.removed)
    {
        if (manager != nullptr && manager->HasCubeMap(Hash128ToGuid(removed.guid)))
        {
            manager->EnqueueRemoveCubeMap(Hash128ToGuid(removed.guid), 0);
            manager->FlushCommands();
        }
        m_Data.RemoveCubeMapData(removed.hash);
        m_CubeMaps.erase(removed.guid);
        m_LoadedCubeMaps.Remove(removed.hash);
    }
    // Every add fails and none is recorded as loaded, so a wanted cube map shows up as a
    // difference, and is logged, on each call.
    for (const LoadedCubeMapData& added : changes.added)
    {
        (void)added;
        LogError("Error adding cubeMap: No precomputed data present.");
        all = false;
    }
    // The counters are set only if everything succeeded, unlike for systems and probe sets, where
    // any difference is enough.
    if (all && manager != nullptr)
        manager->EnqueueSetAllUpdateCounters(-1);
    else
        LogError("EnlightenRuntimeManager::UpdateCubeMaps - Failed to update cube maps.");
}
