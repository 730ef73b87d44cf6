// An occlusion interface that answers nothing, for tests that replace only
// the few operations they look at.
#pragma once

#include "Runtime/Interfaces/IUmbra.h"

// Answers each occlusion call with a fixed value and reads none of its arguments, so a derived
// test class overrides just the calls it watches. Loads, creations and allocations give null,
// sizes and counts give 0, and the user ID lookup gives -1. The void operations leave lists, masks
// and ranges as the caller passed them. There is no state, so calls may come in any order and
// nothing needs to be freed.
class NullUmbra : public IUmbra
{
public:
    const Umbra::Tome* LoadUmbraTome(const uint8_t*, size_t) override { return nullptr; }
    void CleanupUmbraTomeData(const Umbra::Tome*) override {}
    size_t GetTomeSize(const Umbra::Tome*) override { return 0; }
    int GetUmbraObjectCount(const Umbra::Tome*) override { return 0; }
    int GetObjectUserID(const Umbra::Tome*, int) override { return -1; }
    Umbra::ShadowCuller* CreateShadowCuller() override { return nullptr; }
    void DeleteShadowCuller(Umbra::ShadowCuller*) override {}
    Umbra::OcclusionBuffer* GetUmbraVisibilityOutputBuffer(Umbra::Visibility*) override { return nullptr; }
    Umbra::Visibility* AllocateVisibility(const Umbra::Tome*, int32_t*, MemLabelId) override { return nullptr; }
    void FreeVisibility(Umbra::Visibility*, bool, MemLabelId) override {}
    void SetOcclusionPortalEnabled(const Umbra::Tome*, uint8_t*, int, bool) override {}
    uint8_t* SetupPortals() override { return nullptr; }
    void OcclusionCullLocalLights(const UmbraLocalLightJob&, BlockRange&) override {}
    int CullShadowCastersWithUmbraThreaded(const UmbraShadowCasterJob&, const BlockRange&, int, int) override
    {
        return 0;
    }
    void RemoveDuplicatesFromMultipleIndexLists(CullingOutput&, const Umbra::Tome*, Umbra::Visibility* const*,
                                                int) override
    {
    }
    // The one answer here that is not empty: each portal query succeeds, whatever the arguments,
    // so portals hide nothing unless a test overrides this.
    bool QueryPortalVisibility(Umbra::Visibility*, const SceneCullingParameters&, uint32_t, int, int) override
    {
        return true;
    }
    void BuildMaskShadowCuller(Umbra::ShadowCuller*, Umbra::Visibility*, const SceneCullingParameters&, const Vector3f&,
                               const Vector3f*, int) override
    {
    }
    void CullDynamicObjectsUmbra(const AABB*, const Umbra::OcclusionBuffer*, IndexList&) override {}
};
