// The renderer record culling and the render loops see: cached world
// transform and bounds, lightmap data, shadow flags and the sorting key,
// shared by scene renderers and one-frame renderers.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

namespace Ludra
{
class Material;
}
using Ludra::Material;
class Transform;
class MaterialPropertyBlock;
class ChannelAssigns;

enum LightmapType : int32_t
{
    kStaticLightmap = 0,
    kDynamicLightmap = 1,
    kLightmapTypeCount = 2,
};

// Copied verbatim into each visible node of a camera's cull results.
struct TransformInfo
{
    Matrix4x4f worldMatrix = Matrix4x4f::identity;
    AABB worldAABB = AABB::zero;
    AABB localAABB = AABB::zero;
    int32_t transformType = 0;
};

inline constexpr uint16_t kNoLightmapIndex = 65535;
inline constexpr uint32_t kDefaultSortingKey = 0x80008000u;

class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType);
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    virtual bool AllowsBatching() const { return false; }
    virtual void RenderMultiple(const void* /*batchData*/, const ChannelAssigns& /*channels*/) {}
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual uint32_t GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshIDSmall() const { return 0; }
    virtual int GetDistanceSortPriority() const { return 0; }
    virtual void UpdateTransformInfo() = 0;

    // Refreshes the cached transform information when either dirty flag is set.
    const AABB& GetWorldAABB();
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    // Counts as a change of the render state (RenderStateVersion.h), as do the setters.
    TransformInfo& GetTransformInfoMutable();

    // 65535 (none) reads as -1.
    int GetLightmapIndexInt(LightmapType type) const;
    // -1 stores none; values past 65535 store none with an error.
    void SetLightmapIndexIntNoDirty(int index, LightmapType type);
    const Vector4f& GetLightmapST(LightmapType type) const { return m_LightmapST[type]; }
    void SetLightmapSTNoDirty(const Vector4f& scaleOffset, LightmapType type);

    uint8_t GetRendererType() const { return m_RendererType; }
    uint8_t GetShadowCastingMode() const { return m_CastShadows; }
    void SetShadowCastingMode(uint8_t mode);
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive);
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    void ClearDirtyFlags() { m_TransformDirty = m_BoundsDirty = false; }
    uint32_t GetSortingKey() const { return m_SortingKey; }
    MaterialPropertyBlock* GetPropertyBlock() const { return m_CustomProperties; }
    int32_t GetReflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    // 0 off, 1 blend probes, 2 blend probes and the sky, 3 one probe.
    void SetReflectionProbeUsage(int32_t usage);
    int32_t GetLightProbeUsage() const { return m_LightProbeUsage; }
    // 0 none, 1 interpolated at the renderer, 2 one fixed probe by index.
    void SetLightProbeUsage(int32_t usage);
    // Usage 2: the fixed probe; usage 1: the cell found last, the hint of
    // the next lookup (which a lookup writes without counting a change).
    int32_t GetLightProbeIndex() const { return m_LightProbeIndex; }
    int32_t& GetLightProbeIndexMutable() { return m_LightProbeIndex; }
    void SetLightProbeIndex(int32_t index);
    // Its position replaces the bounds' centre in probe lookups.
    const PPtr<Transform>& GetProbeAnchor() const { return m_ProbeAnchor; }
    void SetProbeAnchor(const PPtr<Transform>& anchor);

protected:
    Vector4f m_LightmapST[kLightmapTypeCount];
    uint16_t m_LightmapIndex[kLightmapTypeCount];
    uint8_t m_RendererType;
    uint8_t m_CastShadows = 1;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    int32_t m_ReflectionProbeUsage = 0;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    MaterialPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_SortingKey = kDefaultSortingKey;
    int32_t m_LightProbeUsage = 0;
    int32_t m_LightProbeIndex = -1;
    PPtr<Transform> m_ProbeAnchor;
};
