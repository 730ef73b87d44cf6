// The terrain component (class 218): places a terrain data asset in a scene
// with its drawing settings, registers with the terrain manager while it is
// enabled and active, and keeps one set of renderers per camera. Changes of
// its data only set bits; the next culling pass applies them. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class DetailRenderer;
class Mesh;
class SplatMaterials;
class TerrainData;
class TerrainRenderer;
class TreeRenderer;
namespace Ludra
{
class Material;
}

class Terrain final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Terrain;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<Terrain> kTransferRedirects;

    enum RenderParts
    {
        kRenderHeightmap = 1,
        kRenderTrees = 2,
        kRenderDetails = 4
    };
    enum LightmapType
    {
        kStaticLightmap = 0,
        kDynamicLightmap = 1
    };
    static constexpr uint16_t kNoLightmap = 65535;
    // The material type that draws with the material template.
    static constexpr int32_t kCustomMaterial = 3;

    // One camera's renderers.
    struct Renderer
    {
        Camera* camera = nullptr;
        TerrainRenderer* terrain = nullptr;
        DetailRenderer* details = nullptr;
        TreeRenderer* trees = nullptr;
        int32_t lastUsedFrame = 0;
    };

    Terrain(MemLabelId label, ObjectCreationMode mode);
    ~Terrain() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void Reset() override;
    void SmartReset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddToManager() override;
    void RemoveFromManager() override;
    bool IsInManager() const { return m_IsInManager; }

    void SetTerrainData(PPtr<TerrainData> data);
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    void SetMaterialTemplate(PPtr<Ludra::Material> material);
    PPtr<Ludra::Material> GetMaterialTemplate() const { return m_MaterialTemplate; }
    int32_t GetMaterialType() const { return m_MaterialType; }
    // 0 standard, 1 diffuse, 2 specular, 3 the custom template.
    void SetMaterialType(int32_t type);
    // The materials the patches draw with, while the terrain is registered.
    SplatMaterials* GetSplatMaterials() const { return m_SplatMaterials; }
    Ludra::Material* TryGetSplatBaseMaterial() const;

    Vector3f GetPosition() const;
    AABB GetWorldAABB() const;

    // The current camera's entry, made on first use; none when the camera
    // skips the terrain's layer or there is no terrain data.
    Renderer* GetRenderer();
    TerrainRenderer* GetTerrainRendererDontCreate();
    // Entries unused for more than 100 frames, or without a camera, go.
    void GarbageCollectRenderers();
    void Flush();
    void FlushDirty();
    void OnTerrainChanged(int32_t flags);
    const std::vector<Renderer>& GetRenderers() const { return m_Renderers; }
    int32_t GetDirtyFlags() const { return m_DirtyFlags; }

    // The position the current renderers were built for.
    const Vector3f& GetCachedPosition() const { return m_CachedPosition; }
    void SetCachedPosition(const Vector3f& position) { m_CachedPosition = position; }

    void SetLightmapIndex(int index, int type);
    uint16_t GetLightmapIndex(int type) const { return type == kStaticLightmap ? m_LightmapIndex : m_LightmapIndexDynamic; }
    void SetLightmapST(const Vector4f& st, int type);
    const Vector4f& GetLightmapST(int type) const
    {
        return type == kStaticLightmap ? m_LightmapTilingOffset : m_LightmapTilingOffsetDynamic;
    }
    void ShiftLightmapIndex(int offset);
    Vector4f GetLightmapSTConsideringDynamicUVRect(int type) const;
    void SetDynamicUVST(const Vector4f& st) { m_DynamicUVST = st; }
    // The part of the realtime lightmap one GI chunk of the terrain covers.
    const Vector4f& GetChunkDynamicUVST() const { return m_ChunkDynamicUVST; }
    void SetChunkDynamicUVST(const Vector4f& st) { m_ChunkDynamicUVST = st; }

    // A unit quad for realtime global illumination, made once.
    Mesh* GetEnlightenProxyMesh();

    // Tests and tools tell adjacent terrains about each other: −X, +Z, +X, −Z.
    void SetNeighbors(PPtr<Terrain> left, PPtr<Terrain> top, PPtr<Terrain> right, PPtr<Terrain> bottom);
    PPtr<Terrain> GetNeighbor(int index) const { return m_Neighbors[index]; }

    // Drawing settings, stored.
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int32_t m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    float m_HeightmapPixelError = 5.0f;
    float m_SplatMapDistance = 1000.0f;
    int32_t m_HeightmapMaximumLOD = 0;
    bool m_CastShadows = true;
    bool m_DrawHeightmap = true;
    bool m_DrawTreesAndFoliage = true;
    int32_t m_ReflectionProbeUsage = 1;
    ColorRGBA32 m_LegacySpecular = ColorRGBA32::FromUInt32(0xff7f7f7fu);
    float m_LegacyShininess = 0.078125f;
    bool m_BakeLightProbesForTrees = true;

    // Not stored.
    int32_t m_RenderParts = kRenderHeightmap | kRenderTrees | kRenderDetails;
    bool m_GatherDetailPatches = true;

private:
    void SetDefaults();
    PPtr<Ludra::Material> SplatTemplate() const;
    void DestroyRenderer(Renderer& entry);
    void DestroyProxyMesh();
    void PushLightmapIndices();
    static int32_t CurrentFrame();

    PPtr<TerrainData> m_TerrainData;
    int32_t m_MaterialType = 0;
    PPtr<Ludra::Material> m_MaterialTemplate;
    uint16_t m_LightmapIndex = kNoLightmap;
    uint16_t m_LightmapIndexDynamic = kNoLightmap;
    Vector4f m_LightmapTilingOffset{1, 1, 0, 0};
    Vector4f m_LightmapTilingOffsetDynamic{1, 1, 0, 0};
    Vector4f m_DynamicUVST{1, 1, 0, 0};
    Vector4f m_ChunkDynamicUVST{1, 1, 0, 0};

    bool m_IsInManager = false;
    Vector3f m_CachedPosition{0, 0, 0};
    std::vector<Renderer> m_Renderers;
    int32_t m_DirtyFlags = 0;
    PPtr<Terrain> m_Neighbors[4];
    Mesh* m_EnlightenProxyMesh = nullptr;
    SplatMaterials* m_SplatMaterials = nullptr;
};

void RegisterClass_Terrain();
