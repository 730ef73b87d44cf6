// The per-tree renderers a tree renderer makes for the trees of a terrain:
// one-frame-style renderers that are no components, owned by their tree
// renderer (constructed in its linear allocator, destructed only), and
// culled and drawn like any renderer once the culling found them visible.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class TreeRenderer;
class Mesh;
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
    TreeIntermediateRenderer(Kind kind, const TreeRenderer& owner, int instance, Mesh* mesh)
        : m_Kind(kind), m_Owner(owner), m_Instance(instance), m_Mesh(mesh)
    {
    }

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

protected:
    Kind m_Kind;
    const TreeRenderer& m_Owner;
    int m_Instance;
    Mesh* m_Mesh;
};

// A near mesh tree: the prototype's mesh with its draw materials and the
// tree's own properties (bend, colour, scale, squash, wind), which its tree
// renderer writes every pass.
class LegacyTreeInstanceRenderer final : public TreeIntermediateRenderer
{
public:
    LegacyTreeInstanceRenderer(const TreeRenderer& owner, int instance, Mesh* mesh,
                               const std::vector<Ludra::Material*>& materials, const Matrix4x4f& matrix,
                               const AABB& localBounds);

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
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
