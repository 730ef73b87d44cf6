// The realtime GI runtime: the one client of the GI scene manager. It
// loads each scene's precomputed data, keeps the kit's systems, probe sets
// and cube maps equal to it (a repair by hash sets, every frame), turns
// lights and the environment into kit commands, sends albedo and emission,
// and once a frame advances the kit, whose workers solve into the atlases.
//
// Everything here runs on the main thread; the kit's threads see only what
// passes through its command queue.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "Platform/Native/Enlighten/Enlighten.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"
#include "Runtime/GI/GISceneManager.h"
#include "Runtime/Graphics/BakedLighting/LightProbes.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

class HLRTManager;
class LightProbes;
class Texture2D;

Hash128 GuidToHash128(const Geo::GeoGuid& guid);
Geo::GeoGuid Hash128ToGuid(const Hash128& hash);

// The kind of debug view of a system.
enum GITextureType : int32_t
{
    kGITextureTypeNone = 0,
    kGITextureTypeAlbedo = 1,
    kGITextureTypeEmissive = 2,
    kGITextureTypeIrradiance = 3,
    kGITextureTypeDirectionality = 4,
    kGITextureTypeLitDusterPoints = 7,
};

struct EnlightenDebugPoint
{
    uint32_t index;
    float litColor[4];
    float values[4];
    uint32_t words[2];
};

class EnlightenRuntimeManager final : public GISceneManagerClient, public IEnlighten
{
public:
    static void InitializeClass();
    static void CleanupClass();
    static bool IsAvailable() { return s_Instance != nullptr; }
    static EnlightenRuntimeManager* Get() { return s_Instance; }

    EnlightenRuntimeManager();
    ~EnlightenRuntimeManager() override;

    // --- Client operations ---
    int32_t GetClientProcessingOrder() const override { return 3; }
    uint32_t GetCallbackFlags() const override;
    void OnEnterPlayMode() override { UpdateAllMaterials(); }
    void OnLeavePlayMode() override { UpdateAllMaterials(); }
    void SceneLoadedRuntime(const char* scenePath) override;
    bool IsDone() const override { return true; }
    void ClearIsDone() override {}
    void UpdateLights(const JobArray<LightData, LightData>& changes, size_t count) override;
    void UpdateEnvironmentLighting(const Hash128& hash) override;
    int32_t GetLightsTypeFilter() const override;
    void PostUpdate() override;
    void Clear() override;
    int32_t GetLightmapType() const override { return 1; }
    void InvalidateMaterialHashes() override { m_Data.ReleaseTextureData(); }
    Hash128 ComputeHashForEnvironmentLighting() const override;

    // --- IEnlighten ---
    bool FastUpdateEmissive(Renderer* renderer, const ColorRGBAf& color) override;
    bool ScheduleMaterialUpdate(int rendererInstanceID) override;

    // --- The kit ---
    // Prepares one when there is none (null when that fails).
    HLRTManager* GetUpdateManager();
    bool Prepare();
    static int ComputeThreadCount(int processorCount);
    int GetThreadCount() const { return m_ThreadCount; }
    bool SetWorkerProperties(bool force);
    Hash128 GetSystemHash(const Geo::GeoGuid& guid) const;

    // --- Scene data and repair ---
    void LoadRuntimeData(const char* folder);
    void UpdateSystems();
    void UpdateProbeSets(const dynamic_array<HashPair<ProbeSetIndex>>& indexMap);
    void UpdateCubeMaps();

    // --- Materials ---
    bool UpdateMaterialsForSystem(const Geo::GeoGuid& guid);
    bool UpdateAllMaterials();
    void UpdateMaterialsScheduled();
    bool ApplyAlbedoData(const Geo::GeoGuid& guid);

    // --- Output textures ---
    uint8_t* GetSystemTexturePointer(const Geo::GeoGuid& system, DynamicOutputTextures*& record, int outputType);
    int32_t GetSystemTexturePitch(const Geo::GeoGuid& system, int outputType) const;
    void MarkSystemTextureUpdate(const Geo::GeoGuid& system, int outputType);
    Texture2D* GetSystemTexture(const Hash128& inputSystemHash, int slot) const;
    void PatchLightmapsOnLightmapSettings();
    void FreeAllocatedAtlases();

    // --- Debug views ---
    bool GetRuntimeTextureSize(const Hash128& hash, int type, int& width, int& height) const;
    bool GetRuntimeTextureData(const Hash128& hash, int type, ColorRGBA32* pixels, int count);
    Hash128 GetRuntimeTextureHash(const Hash128& hash, int type) const;
    Texture2D* CreateRuntimeTexture(const Hash128& hash, int type);
    int GetNumLitDusterPoints(const Hash128& hash) const;
    bool GetLitDusterPoints(const Hash128& hash, dynamic_array<EnlightenDebugPoint>& points);

    // --- State read by tests and the debug views ---
    RadiosityDataManager& GetPrecomputedData() { return m_Data; }
    const SortedHashArray<LoadedSystemData>& GetLoadedSystems() const { return m_LoadedSystems; }
    const SortedHashArray<LoadedProbeSetData>& GetLoadedProbeSets() const { return m_LoadedProbeSets; }
    const dynamic_array<SphericalHarmonicsL1>& GetRealtimeProbeCoefficients() const { return m_ProbeCoefficients; }
    const Geo::GeoGuid& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    size_t GetEnvironmentBufferSize() const { return m_EnvironmentBufferSize; }
    int32_t GetAlbedoVersion() const { return m_AlbedoVersion; }
    int32_t GetOutputVersion() const { return m_OutputVersion; }
    size_t GetAtlasRecordCount() const { return m_AtlasList.size(); }
    size_t GetAtlasMapCount() const { return m_AtlasMap.size(); }
    const Enlighten::UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    // The processor count the thread count is computed from (read at
    // construction; tests set it).
    void SetProcessorCount(int count) { m_ProcessorCount = count; }
    size_t GetSystemCount() const { return m_Systems.size(); }

private:
    void ClearHashes();
    void ResetWorkerProperties();
    void LoadSystemsData(const char* folder, const dynamic_array<Hash128>& hashes);
    void LoadProbeSetsData(const char* folder, LightProbes& probes);
    void ReallocatePendingCoefficients(size_t count);
    void DetachAllProbeSetsFromUpdateManager();
    size_t RepairSystemState();
    size_t RepairProbeSetState(const dynamic_array<HashPair<ProbeSetIndex>>& indexMap);
    bool IssueSystemUpdates(const JobArray<LoadedSystemData, LoadedSystemData>& changes);
    bool IssueProbeSetUpdates(const JobArray<LoadedProbeSetData, LoadedProbeSetData>& changes,
                              const dynamic_array<HashPair<ProbeSetIndex>>& indexMap);
    bool AllocateAndEnqueProbeSet(const Hash128& hash, ProbeSetCoreData& data,
                                  const dynamic_array<HashPair<ProbeSetIndex>>& indexMap);
    void RemoveSystemFromKit(const Geo::GeoGuid& guid);
    void RefreshOutputTextures();
    void HandCoefficientsToProbes(LightProbes* probes);

    static EnlightenRuntimeManager* s_Instance;

    std::set<Hash128> m_ScheduledMaterialSystems;
    std::set<Hash128> m_PendingAlbedoSystems;
    int32_t m_AlbedoVersion = 0;
    int32_t m_OutputVersion = 0;
    RadiosityDataManager m_Data;
    int32_t m_ThreadCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    Enlighten::UpdateManagerWorkerProperties m_WorkerProperties;
    LudraGPUTextureAllocator m_TextureAllocator;
    std::map<Hash128, Hash128> m_GuidToHash;
    std::map<Hash128, Enlighten::BaseSystem*> m_Systems;
    dynamic_array<DynamicOutputTextures*> m_AtlasList {kMemGI};
    std::map<Hash128, DynamicOutputTextures*> m_AtlasMap;
    std::map<Hash128, Enlighten::BaseProbeSet*> m_ProbeSets;
    dynamic_array<SphericalHarmonicsL1> m_ProbeCoefficients {kMemGI};
    std::map<Hash128, Enlighten::BaseCubeMap*> m_CubeMaps;
    SortedHashArray<LoadedSystemData> m_LoadedSystems;
    SortedHashArray<LoadedProbeSetData> m_LoadedProbeSets;
    SortedHashArray<LoadedCubeMapData> m_LoadedCubeMaps;
    int32_t m_EnvironmentResolution = 8;
    float* m_EnvironmentBuffer = nullptr;
    size_t m_EnvironmentBufferSize = 0;
    Geo::GeoGuid m_EnvironmentGuid;
    int m_ProcessorCount = 1;
};

// Called by the fronts before the engine starts: the runtime and the debug
// overlays are then made at run-time initialisation and go at clean-up.
void InstallRealtimeGI();
