// The per-tree renderers a tree renderer makes for the trees of a terrain:
// one-frame-style renderers that are no components, owned by their tree
// renderer (constructed in its linear allocator, destructed only), and
// culled and drawn like any renderer once the culling found them visible.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class TreeRenderer;
class Mesh;
class MeshRenderer;
struct BatchInstanceData;
namespace Ludra
{
class Material;
}

class TreeIntermediateRenderer : public IntermediateRenderer
{
public:
    enum Kind : int32_t
    {
        kMeshTree = 0,
        kLODMesh = 1,
        kBillboard = 2,
    };
    TreeIntermediateRenderer(Kind kind, TreeRenderer& owner, int instance, Mesh* mesh)
        : m_Kind(kind), m_Owner(owner), m_Instance(instance), m_Mesh(mesh)
    {
    }

    // The mesh trees' and LOD meshes' draw: the current property block (the
    // tree's own or its wind), then the sub-mesh.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool AllowsBatching() const override { return m_Mesh != nullptr; }
    uint32_t GetLayer() const override;
    uint32_t GetLayerMask() const
    {
        const uint32_t layer = GetLayer();
        return layer < 32 ? 1u << layer : 0u;
    }
    Mesh* GetMesh() const override { return m_Mesh; }
    // The prototype's assets outlive every tree renderer that uses them.
    void OnAssetDeleted() override {}
    Kind GetKind() const { return m_Kind; }
    int GetInstanceIndex() const { return m_Instance; }
    const TreeRenderer& GetOwner() const { return m_Owner; }

protected:
    Kind m_Kind;
    TreeRenderer& m_Owner;
    int m_Instance;
    Mesh* m_Mesh;
};

// A near mesh tree: the prototype's mesh with its draw materials and the
// tree's own properties (bend, colour, scale, squash, wind), which its tree
// renderer writes every pass.
class LegacyTreeInstanceRenderer final : public TreeIntermediateRenderer
{
public:
    LegacyTreeInstanceRenderer(TreeRenderer& owner, int instance, Mesh* mesh,
                               const std::vector<Ludra::Material*>& materials, const Matrix4x4f& matrix,
                               const AABB& localBounds);

    int GetMaterialCount() const override { return int(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override;
    int GetSubsetIndex(int index) const override { return index; }
    // Casts and receives shadows only when on.
    void Update(bool on);
    MaterialPropertyBlock& GetTreeProperties() { return m_TreeProperties; }

private:
    const std::vector<Ludra::Material*>& m_Materials;
    MaterialPropertyBlock m_TreeProperties;
};

// One mesh renderer of an LOD tree's mesh levels: the prefab renderer's mesh
// and materials at the tree's place, with the tree's SpeedTree wind once
// the culling found it visible.
class LODTreeInstanceRenderer final : public TreeIntermediateRenderer
{
public:
    LODTreeInstanceRenderer(TreeRenderer& owner, int instance, MeshRenderer& source, const Matrix4x4f& matrix,
                            int windData);

    bool AllowsBatching() const override { return m_Mesh != nullptr && !m_HasWind; }
    int GetMaterialCount() const override;
    PPtr<Material> GetMaterial(int index) const override;
    int GetSubsetIndex(int index) const override { return index; }
    void UpdateWind();
    // -1 when the material does not ask for SpeedTree wind.
    int GetWindDataIndex() const { return m_WindDisabled ? -1 : m_WindData; }
    bool HasWind() const { return m_HasWind; }

private:
    MeshRenderer& m_Source;
    int m_WindData;
    bool m_HasWind = false;
    bool m_WindDisabled;
};

// The billboard level of an LOD tree: the billboard batch manager's mesh and
// material of the asset at the tree's base, batched with the others.
class BillboardTreeInstanceRenderer final : public TreeIntermediateRenderer
{
public:
    // A run of billboards drawn in one batch stays addressable by 16-bit
    // indices: it closes after the item that passes 65535 vertices or 32000
    // indices, and before an item that would take it past 65536 vertices.
    static constexpr uint32_t kRunVertices = 65535;
    static constexpr uint32_t kRunIndices = 32000;
    static constexpr uint32_t kAddressableVertices = 65536;
    // The [first, end) runs of items with these mesh sizes.
    static void CutRuns(const uint32_t* vertices, const uint32_t* indices, uint32_t count, bool batching,
                        std::vector<std::pair<uint32_t, uint32_t>>& runs);

    BillboardTreeInstanceRenderer(TreeRenderer& owner, int instance, int windData, int32_t asset, bool lightProbes);

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void RenderMultiple(const void* batchData, const ChannelAssigns& channels) override;
    void UpdateMaterialAndMesh(Ludra::Material* material, Mesh* mesh);
    void UpdateWind();
    void RenderInstance(const ChannelAssigns& channels) const;
    int32_t GetBillboardAsset() const { return m_Asset; }
    float GetWindValue() const { return m_WindValue; }
    int GetWindDataIndex() const { return m_WindDisabled ? -1 : m_WindData; }

private:
    void SubmitBatch(const ChannelAssigns& channels, const BatchInstanceData* items, uint32_t count) const;

    int32_t m_Asset;
    int m_WindData;
    float m_WindValue = 0.0f;
    bool m_WindDisabled = true;
};
