// The per-frame driver of realtime GI: the clients (in the running system
// one, the runtime manager), scene-load and play-mode notices, and once a
// frame the light and environment changes each client is handed.
//
// A lightmap settings GI mode of 2 silences everything but Clear.
#pragma once

#include <climits>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GI/SortedHashArray.h"

class Light;

// Declared for the slots no step of this system drives.
struct GeometryData;
struct InstanceData;
struct MaterialData;
struct UniqueMaterialData;

enum GICallbackFlags : uint32_t
{
    kGICallbackMaterials = 4,
    kGICallbackLights = 8,
    kGICallbackEnvironment = 16,
    kGICallbackPreUpdate = 32,
    kGICallbackPostUpdate = 64,
};

class GISceneManagerClient
{
public:
    GISceneManagerClient();
    virtual ~GISceneManagerClient();

    virtual int32_t GetClientProcessingOrder() const { return INT32_MAX; }
    virtual uint32_t GetCallbackFlags() const { return 0; }
    virtual void OnEnterPlayMode() {}
    virtual void OnLeavePlayMode() {}
    virtual void SceneLoadedRuntime(const char* scenePath) { (void)scenePath; }
    virtual bool IsDone() const = 0;
    virtual void ClearIsDone() = 0;
    virtual void PreUpdate() {}
    // Applies the changes to the current light set.
    virtual void UpdateLights(const JobArray<LightData, LightData>& changes, size_t count);
    virtual void UpdateEnvironmentLighting(const Hash128& hash) { m_EnvironmentHash = hash; }
    virtual int32_t GetLightsTypeFilter() const { return 3; }
    virtual void PostUpdate() {}
    virtual void Clear();
    virtual int32_t GetLightmapType() const { return -1; }
    virtual void InvalidateMaterialHashes() {}
    virtual Hash128 ComputeHashForEnvironmentLighting() const;
    virtual bool GetActive() const { return true; }

    const SortedHashArray<LightData>& GetLightSet() const { return m_Lights; }
    const Hash128& GetEnvironmentHash() const { return m_EnvironmentHash; }

protected:
    SortedHashArray<LightData> m_Lights;
    Hash128 m_EnvironmentHash;
};

class GISceneManager
{
public:
    static void InitializeClass();
    static void CleanupClass();
    static bool IsAvailable() { return s_Instance != nullptr; }
    static GISceneManager* Get() { return s_Instance; }

    void AttachRuntime(GISceneManagerClient* client);
    void DetachRuntime(GISceneManagerClient* client);
    void Clear();
    void OnEnterPlayMode();
    void OnLeavePlayMode();
    void SceneLoadedRuntime(const char* scenePath);
    void Update();

    const dynamic_array<GISceneManagerClient*>& GetClients() const { return m_Clients; }

    static constexpr const char* kPlayerDataFolder = "GI";

private:
    GISceneManager();
    static GISceneManager* s_Instance;
    dynamic_array<GISceneManagerClient*> m_Clients {kMemGI};
};

namespace gi
{
void PreUpdate(const dynamic_array<GISceneManagerClient*>& clients);
void PostUpdate(const dynamic_array<GISceneManagerClient*>& clients);
void UpdateLights(const dynamic_array<GISceneManagerClient*>& clients);
void UpdateEnvironmentLighting(const dynamic_array<GISceneManagerClient*>& clients);
}  // namespace gi

// Orders the client list: lower processing order first, nulls last.
bool SortByProcessingOrder(const GISceneManagerClient* first, const GISceneManagerClient* second);
