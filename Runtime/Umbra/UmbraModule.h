// The occlusion-culling module: the one implementation of the engine's
// occlusion interface over the occlusion kit. It has no state of its own;
// the engine reaches it through GetIUmbra between the module's start and
// clean-up.
#pragma once

#include "Runtime/Interfaces/IUmbra.h"

class UmbraModule final : public IUmbra
{
public:
    const Umbra::Tome* LoadUmbraTome(const uint8_t* data, size_t size) override;
    void CleanupUmbraTomeData(const Umbra::Tome* tome) override;
    size_t GetTomeSize(const Umbra::Tome* tome) override;
    int GetUmbraObjectCount(const Umbra::Tome* tome) override;
    int GetObjectUserID(const Umbra::Tome* tome, int objectIndex) override;
    Umbra::ShadowCuller* CreateShadowCuller() override;
    void DeleteShadowCuller(Umbra::ShadowCuller* culler) override;
    Umbra::OcclusionBuffer* GetUmbraVisibilityOutputBuffer(Umbra::Visibility* visibility) override;
    Umbra::Visibility* AllocateVisibility(const Umbra::Tome* tome, int32_t* objects, MemLabelId label) override;
    void FreeVisibility(Umbra::Visibility* visibility, bool freeObjects, MemLabelId label) override;
    void SetOcclusionPortalEnabled(const Umbra::Tome* tome, uint8_t* gateState, int portalIndex,
                                   bool open) override;
    uint8_t* SetupPortals() override;
    void OcclusionCullLocalLights(const UmbraLocalLightJob& job, BlockRange& range) override;
    int CullShadowCastersWithUmbraThreaded(const UmbraShadowCasterJob& job, const BlockRange& range, int jobIndex,
                                           int jobCount) override;
    void RemoveDuplicatesFromMultipleIndexLists(CullingOutput& output, const Umbra::Tome* tome,
                                                Umbra::Visibility* const* visibilities, int count) override;
    bool QueryPortalVisibility(Umbra::Visibility* visibility, const SceneCullingParameters& parameters,
                               uint32_t flags, int jobIndex, int jobCount) override;
    void BuildMaskShadowCuller(Umbra::ShadowCuller* culler, Umbra::Visibility* visibility,
                               const SceneCullingParameters& parameters, const Vector3f& lightDirection,
                               const Vector3f* corners, int count) override;
    void CullDynamicObjectsUmbra(const AABB* bounds, const Umbra::OcclusionBuffer* buffer,
                                 IndexList& list) override;
};

// Puts the module's start and clean-up into the module manager's lists; the
// fronts call it (directly or through the installer below).
void RegisterModule_Umbra();
void InitializeModule_Umbra();
void CleanupModule_Umbra();
// Links the module into a program: the fronts' script start-up calls it.
void InstallUmbraModule();
