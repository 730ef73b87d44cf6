// The scene's baked occlusion data (class 29, level slot 18): the occlusion
// module's loaded data (the tome), the static renderers its objects name and
// the scene's occlusion portals. The scene renderer registry reads them
// through the occlusion source this class installs.
//
// Invariants: the tome came from the installed occlusion module and goes back
// to it; while the registry maps the scene onto the tome the tome is alive,
// so the mapping is dropped before the tome is freed. Without the module the
// stored bytes are read and dropped: no tome, every renderer dynamic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"

class Renderer;
namespace Umbra
{
class Tome;
}

// A reference to an occlusion portal (class 41), kept by instance identifier
// under its stored type name: the occlusion module resolves it without
// loading when it maps gates to portals.
struct OcclusionPortalReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<OcclusionPortal>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class SceneSettings final : public LevelGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_SceneSettings;
    using Super = LevelGameManager;
    static void RegisterClass();
    // Installs the scene registry's occlusion source.
    static void InitializeClass();
    static void CleanupClass();
    static const ObjectTransferRedirects<SceneSettings> kTransferRedirects;

    SceneSettings(MemLabelId label, ObjectCreationMode mode);
    ~SceneSettings() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The registry drops its occlusion mapping and rebuilds it before the
    // next on-screen camera renders.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Frees the tome (after the registry's mapping of it), then the manager's own clean-up.
    void MainThreadCleanup() override;
    bool ShouldWriteForBuild() const override { return m_Tome != nullptr; }

    const Umbra::Tome* GetUmbraTome() const { return m_Tome; }
    // Hands stored bytes to the occlusion module as reading does (tools and tests).
    void SetPVSData(const uint8_t* data, size_t size);
    const dynamic_array<PPtr<Renderer>>& GetPVSObjectsArray() const { return m_PVSObjectsArray; }
    dynamic_array<PPtr<Renderer>>& GetPVSObjectsArray() { return m_PVSObjectsArray; }
    const dynamic_array<OcclusionPortalReference>& GetPVSPortalsArray() const { return m_PVSPortalsArray; }
    dynamic_array<OcclusionPortalReference>& GetPVSPortalsArray() { return m_PVSPortalsArray; }

private:
    template <class TransferFunction>
    void TransferPVSData(TransferFunction& transfer);
    // Drops the registry's mapping when it uses the tome, then gives the tome
    // back to the occlusion module.
    void Cleanup();

    const Umbra::Tome* m_Tome = nullptr;
    dynamic_array<PPtr<Renderer>> m_PVSObjectsArray;
    dynamic_array<OcclusionPortalReference> m_PVSPortalsArray;
};

SceneSettings& GetSceneSettings();
// Null while no scene is loaded.
SceneSettings* GetSceneSettingsPtr();

void RegisterClass_SceneSettings();
