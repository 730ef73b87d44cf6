/*
 * Passes engine events and a once-per-frame player loop step on to a list of registered clients,
 * through free functions that look up the single manager. Each update keeps the active clients,
 * filters them again by callback flag for each stage, and runs pre-update, lights, environment and
 * post-update in that order. The light and environment stages compare a freshly computed hash with
 * what the client holds and call it only on a difference. A client therefore has to store the new
 * state it is handed, or it gets the same call again next frame.
 */
#include "Runtime/GI/GISceneManager.h"

#include <algorithm>

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GI/EnvironmentInput.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Player/PlayerLoopSteps.h"

GISceneManager* GISceneManager::s_Instance = nullptr;

namespace
{
// The forwarders look the manager up on every call, so an event that comes before InitializeClass
// or after CleanupClass does nothing.
void ForwardEnterPlayMode()
{
    if (GISceneManager* manager = GISceneManager::Get())
        manager->OnEnterPlayMode();
}

void ForwardLeavePlayMode()
{
    if (GISceneManager* manager = GISceneManager::Get())
        manager->OnLeavePlayMode();
}

void ForwardSceneLoaded(const char* path, AwakeFromLoadQueue&, int)
{
    if (GISceneManager* manager = GISceneManager::Get())
        manager->SceneLoadedRuntime(path);
}

void ForwardSceneUnloaded()
{
    if (GISceneManager* manager = GISceneManager::Get())
        manager->Clear();
}

void ForwardUpdate()
{
    if (GISceneManager* manager = GISceneManager::Get())
        manager->Update();
}

// Mode 2 is realtime GI off; no lightmap settings counts as the default, 1.
bool GIModeOff()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetGIMode() == 2;
}

// Keeps the input order, so each stage still runs in processing order. With flag 8, a client
// returning 24 (8 | 16) gives 24 & 8 == 8 and is kept, while one returning 16 gives 0 and is left
// out. The base class returns 0, so a client that does not override its flags gets no stage at
// all.
dynamic_array<GISceneManagerClient*> Selected(const dynamic_array<GISceneManagerClient*>& clients, uint32_t flag)
{
    dynamic_array<GISceneManagerClient*> out(kMemTempAlloc);
    for (GISceneManagerClient* client : clients)
    {
        if ((client->GetCallbackFlags() & flag) == flag)
            out.push_back(client);
    }
    return out;
}
}  // namespace

// --- Clients ---

GISceneManagerClient::GISceneManagerClient() = default;
GISceneManagerClient::~GISceneManagerClient() = default;

// gi::UpdateLights compares against m_Lights, so an override must bring that set up to date too,
// or the same changes arrive again next frame.
void GISceneManagerClient::UpdateLights(const JobArray<LightData, LightData>& changes, size_t)
{
    ApplyJobArray(changes, m_Lights);
}

void GISceneManagerClient::Clear()
{
    // With the set empty, the next light stage reports every extracted light as added.
    m_Lights.clear();
    m_EnvironmentHash.Reset();
}

Hash128 GISceneManagerClient::ComputeHashForEnvironmentLighting() const
{
    return ComputeEnvironmentLightingHash();
}

// std::sort needs a strict ordering, so two nulls must compare false both ways; testing first
// before second ensures that.
bool SortByProcessingOrder(const GISceneManagerClient* first, const GISceneManagerClient* second)
{
    if (first == nullptr)
        return false;
    if (second == nullptr)
        return true;
    return first->GetClientProcessingOrder() < second->GetClientProcessingOrder();
}

// --- The manager ---

GISceneManager::GISceneManager()
{
    // The callback lists drop a registration when all their slots are taken.
    GlobalCallbacks::Get().enterPlayModePostStart.Register(&ForwardEnterPlayMode);
    GlobalCallbacks::Get().exitPlayMode.Register(&ForwardLeavePlayMode);
    // Scene loading tells of each finished load and of each clean-up.
    GlobalCallbacks::Get().sceneLoadedAfterAwake.Register(&ForwardSceneLoaded);
    GlobalCallbacks::Get().didUnloadScene.Register(&ForwardSceneUnloaded);
}

void GISceneManager::InitializeClass()
{
    if (s_Instance != nullptr)
        return;
    s_Instance = new GISceneManager();
    // The loop step outlives CleanupClass, and this flag keeps a later InitializeClass from adding
    // it a second time. A failed registration leaves the flag false, so the next call that creates
    // a manager tries again.
    static bool registered = false;
    if (!registered)
        registered = RegisterPlayerLoopStep(PlayerLoopPhase::kRendererUpdate, PlayerLoopStep::GISceneManagerUpdate,
                                            &ForwardUpdate);
}

void GISceneManager::CleanupClass()
{
    if (s_Instance == nullptr)
        return;
    GlobalCallbacks::Get().enterPlayModePostStart.Unregister(&ForwardEnterPlayMode);
    GlobalCallbacks::Get().exitPlayMode.Unregister(&ForwardLeavePlayMode);
    GlobalCallbacks::Get().sceneLoadedAfterAwake.Unregister(&ForwardSceneLoaded);
    GlobalCallbacks::Get().didUnloadScene.Unregister(&ForwardSceneUnloaded);
    // The list holds plain pointers, so the clients themselves are not deleted here.
    delete s_Instance;
    s_Instance = nullptr;
}

void GISceneManager::AttachRuntime(GISceneManagerClient* client)
{
    m_Clients.push_back(client);
    // Clients with equal order, such as two that keep the INT32_MAX default, have no guaranteed
    // order between them, because std::sort is not stable.
    std::sort(m_Clients.data(), m_Clients.data() + m_Clients.size(), SortByProcessingOrder);
}

void GISceneManager::DetachRuntime(GISceneManagerClient* client)
{
    for (size_t i = 0; i < m_Clients.size(); ++i)
    {
        if (m_Clients[i] != client)
            continue;
        // Shifting the tail down instead of swapping in the last entry keeps the list sorted:
        // removing B from A B C D leaves A C D.
        for (size_t j = i + 1; j < m_Clients.size(); ++j)
            m_Clients[j - 1] = m_Clients[j];
        m_Clients.pop_back();
        return;
    }
}

// Has no GI mode check, so clients drop their state on scene unload even while GI is off.
void GISceneManager::Clear()
{
    for (GISceneManagerClient* client : m_Clients)
        client->Clear();
}

void GISceneManager::OnEnterPlayMode()
{
    if (GIModeOff())
        return;
    for (GISceneManagerClient* client : m_Clients)
        client->OnEnterPlayMode();
}

void GISceneManager::OnLeavePlayMode()
{
    if (GIModeOff())
        return;
    for (GISceneManagerClient* client : m_Clients)
        client->OnLeavePlayMode();
}

void GISceneManager::SceneLoadedRuntime(const char* scenePath)
{
    if (GIModeOff())
        return;
    for (GISceneManagerClient* client : m_Clients)
        client->SceneLoadedRuntime(scenePath);
}

void GISceneManager::Update()
{
    if (GIModeOff())
        return;
    // Activity is asked once per update, so a client that changes its answer during a stage still
    // keeps its place, or its absence, until the next frame.
    dynamic_array<GISceneManagerClient*> active(kMemTempAlloc);
    for (GISceneManagerClient* client : m_Clients)
    {
        if (client->GetActive())
            active.push_back(client);
    }
    if (active.empty())
        return;
    gi::PreUpdate(Selected(active, kGICallbackPreUpdate));
    gi::UpdateLights(Selected(active, kGICallbackLights));
    gi::UpdateEnvironmentLighting(Selected(active, kGICallbackEnvironment));
    gi::PostUpdate(Selected(active, kGICallbackPostUpdate));
}

namespace gi
{
void PreUpdate(const dynamic_array<GISceneManagerClient*>& clients)
{
    for (GISceneManagerClient* client : clients)
        client->PreUpdate();
}

void PostUpdate(const dynamic_array<GISceneManagerClient*>& clients)
{
    for (GISceneManagerClient* client : clients)
        client->PostUpdate();
}

void UpdateLights(const dynamic_array<GISceneManagerClient*>& clients)
{
    for (GISceneManagerClient* client : clients)
    {
        // Lights are gathered anew for each client because the type filter may differ between
        // clients.
        dynamic_array<Light*> lights(kMemTempAlloc);
        ExtractLights(lights, client->GetLightsTypeFilter());
        SortedHashArray<LightData> target(kMemTempAlloc);
        // The content hash is the key, so a changed light shows up as a removal of its old record
        // and an addition of a new one with the same instance ID.
        for (Light* light : lights)
            target.push_back(LightData {ComputeHashForLight(*light), light->GetInstanceID()});
        JobArray<LightData, LightData> changes;
        if (CompareHashes(client->GetLightSet(), target, changes) > 0)
            client->UpdateLights(changes, target.size());
    }
}

void UpdateEnvironmentLighting(const dynamic_array<GISceneManagerClient*>& clients)
{
    for (GISceneManagerClient* client : clients)
    {
        const Hash128 hash = client->ComputeHashForEnvironmentLighting();
        // The base UpdateEnvironmentLighting stores the hash, which is what stops this call from
        // repeating.
        if (hash != client->GetEnvironmentHash())
            client->UpdateEnvironmentLighting(hash);
    }
}
}  // namespace gi
