// The interface the occlusion-culling module publishes; the core only stores
// and returns it. Every caller checks for a tome or a visibility first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"

namespace Umbra
{
class Tome;
class Visibility;
class OcclusionBuffer;
class ShadowCuller;
}  // namespace Umbra
class AABB;
struct BlockRange;
struct CullingOutput;
struct IndexList;
struct SceneCullingParameters;
struct Vector3f;
struct Vector4f;

// One block of the local-light culling: the block's part of the visible
// list, filled by the frustum test, is shortened to the lights occlusion
// keeps (compacted at its front).
struct UmbraLocalLightJob
{
    const CullingOutput* output = nullptr;  // the camera's; its visibility's clusters and buffer
    const Umbra::Tome* tome = nullptr;
    const Vector4f* spheres = nullptr;      // centre and radius by light index
    int sphereCount = 0;
    // By light index: 0 for a light the cluster query may not drop.
    const uint8_t* lightFlags = nullptr;
    int32_t* visible = nullptr;  // the block's part of the visible list
};

// One block of one renderer list of a shadowed light's caster culling.
struct UmbraShadowCasterJob
{
    const SceneCullingParameters* parameters = nullptr;  // the light's, with the camera's tome and gates
    const Umbra::ShadowCuller* culler = nullptr;
    int rendererListIndex = 0;
    int32_t* output = nullptr;  // the list's output array; the block writes from its start index
};

class IUmbra
{
public:
    virtual ~IUmbra() = default;
    // The baked data loaded from its stored bytes, or null (no bytes, or data
    // the kit cannot use, with a warning). The scene settings own what it returns.
    virtual const Umbra::Tome* LoadUmbraTome(const uint8_t* data, size_t size) = 0;
    virtual void CleanupUmbraTomeData(const Umbra::Tome* tome) = 0;
    // The tome's stored size: that many bytes from the tome's address are its stored form.
    virtual size_t GetTomeSize(const Umbra::Tome* tome) = 0;
    virtual int GetUmbraObjectCount(const Umbra::Tome* tome) = 0;
    // The object's index into the scene settings' static renderer list.
    virtual int GetObjectUserID(const Umbra::Tome* tome, int objectIndex) = 0;
    virtual Umbra::ShadowCuller* CreateShadowCuller() = 0;
    virtual void DeleteShadowCuller(Umbra::ShadowCuller* culler) = 0;
    virtual Umbra::OcclusionBuffer* GetUmbraVisibilityOutputBuffer(Umbra::Visibility* visibility) = 0;
    // objects: a buffer of the tome's object count, or null for one of the module's own.
    virtual Umbra::Visibility* AllocateVisibility(const Umbra::Tome* tome, int32_t* objects, MemLabelId label) = 0;
    virtual void FreeVisibility(Umbra::Visibility* visibility, bool freeObjects, MemLabelId label) = 0;
    virtual void SetOcclusionPortalEnabled(const Umbra::Tome* tome, uint8_t* gateState, int portalIndex,
                                           bool open) = 0;
    // A gate-state buffer for the scene settings' tome (malloc_internal,
    // label kMemRenderer; the scene registry frees it), or null without portals.
    virtual uint8_t* SetupPortals() = 0;
    virtual void OcclusionCullLocalLights(const UmbraLocalLightJob& job, BlockRange& range) = 0;
    // The number of casters written from the block's start.
    virtual int CullShadowCastersWithUmbraThreaded(const UmbraShadowCasterJob& job, const BlockRange& range,
                                                   int jobIndex, int jobCount) = 0;
    virtual void RemoveDuplicatesFromMultipleIndexLists(CullingOutput& output, const Umbra::Tome* tome,
                                                        Umbra::Visibility* const* visibilities, int count) = 0;
    // True when the query failed: the camera then culls without occlusion this frame.
    virtual bool QueryPortalVisibility(Umbra::Visibility* visibility, const SceneCullingParameters& parameters,
                                       uint32_t flags, int jobIndex, int jobCount) = 0;
    // corners: count pairs of minimum and maximum corners.
    virtual void BuildMaskShadowCuller(Umbra::ShadowCuller* culler, Umbra::Visibility* visibility,
                                       const SceneCullingParameters& parameters, const Vector3f& lightDirection,
                                       const Vector3f* corners, int count) = 0;
    // Keeps, in order, the indices whose boxes the buffer finds visible.
    virtual void CullDynamicObjectsUmbra(const AABB* bounds, const Umbra::OcclusionBuffer* buffer,
                                         IndexList& list) = 0;
};

IUmbra* GetIUmbra();
void SetIUmbra(IUmbra* instance);
