#include "Runtime/Terrain/TreeInstanceRenderers.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TreeRenderer.h"

uint32_t TreeIntermediateRenderer::GetLayer() const
{
    const int layer = m_Owner.GetCurrentLayer();
    return layer < 0 ? 0u : uint32_t(layer);
}

LegacyTreeInstanceRenderer::LegacyTreeInstanceRenderer(const TreeRenderer& owner, int instance, Mesh* mesh,
                                                       const std::vector<Ludra::Material*>& materials,
                                                       const Matrix4x4f& matrix, const AABB& localBounds)
    : TreeIntermediateRenderer(kMeshTree, owner, instance, mesh), m_Materials(materials)
{
    Initialize(matrix, localBounds, PPtr<Material>(), 0, 1, true);
    m_TreeProperties.ComputeHash();
    SetCustomProperties(&m_TreeProperties);
}

void LegacyTreeInstanceRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    if (m_Mesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    DrawUtil::DrawMeshRaw(channels, *m_Mesh, subsetIndex);
}

PPtr<Material> LegacyTreeInstanceRenderer::GetMaterial(int index) const
{
    if (index < 0 || size_t(index) >= m_Materials.size())
        return PPtr<Material>();
    return PPtr<Material>(m_Materials[size_t(index)]);
}

void LegacyTreeInstanceRenderer::Update(bool on)
{
    SetShadowCastingMode(on ? 1 : 0);
    SetReceiveShadows(on);
}
