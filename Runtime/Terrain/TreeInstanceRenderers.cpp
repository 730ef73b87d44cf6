/*
 * Draws single terrain trees in three forms: mesh trees, the mesh levels of LOD trees, and
 * billboards. Mesh trees and LOD meshes share one draw, which binds the current property block and
 * then a sub-mesh; they differ in where materials and blocks come from. The LOD forms fetch wind
 * from the owning tree renderer in UpdateWind, and a billboard stores the returned wind value, so
 * UpdateWind has to run before the draw that reads it. Billboards may also arrive as a batch,
 * which CutRuns slices into runs and SubmitBatch passes to the billboard batch manager.
 */
#include "Runtime/Terrain/TreeInstanceRenderers.h"

#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeRenderer.h"

uint32_t TreeIntermediateRenderer::GetLayer() const
{
    // A negative layer from the owner becomes 0. Cast directly, -1 would turn into 4294967295, and
    // GetLayerMask would then give an empty mask.
    const int layer = m_Owner.GetCurrentLayer();
    return layer < 0 ? 0u : uint32_t(layer);
}

// The material list is kept by reference, so the vector passed in, which is the prototype's own,
// must outlive this renderer and must not move.
LegacyTreeInstanceRenderer::LegacyTreeInstanceRenderer(TreeRenderer& owner, int instance, Mesh* mesh,
                                                       const std::vector<Ludra::Material*>& materials,
                                                       const Matrix4x4f& matrix, const AABB& localBounds)
    : TreeIntermediateRenderer(kMeshTree, owner, instance, mesh), m_Materials(materials)
{
    Initialize(matrix, localBounds, PPtr<Material>(), 0, 1, true);
    // The block is attached once, still empty. SetFullTreeProperties later refills this same
    // object, so it does not have to attach it again.
    m_TreeProperties.ComputeHash();
    SetCustomProperties(&m_TreeProperties);
}

void TreeIntermediateRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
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

// The tree renderer passes true while the cross-fade is exactly 1, so a tree that has begun to
// flatten towards its billboard loses cast and received shadows together.
void LegacyTreeInstanceRenderer::Update(bool on)
{
    SetShadowCastingMode(on ? 1 : 0);
    SetReceiveShadows(on);
}

// --- LOD mesh levels ---

LODTreeInstanceRenderer::LODTreeInstanceRenderer(TreeRenderer& owner, int instance, MeshRenderer& source,
                                                 const Matrix4x4f& matrix, int windData)
    : TreeIntermediateRenderer(kLODMesh, owner, instance, source.GetSharedMesh()), m_Source(source),
      m_WindData(windData)
{
    // The probe usage has to be in place before the tree renderer calls SetProbeIndex, which reads
    // it and leaves a usage of 0 alone.
    SetLightProbeUsage(source.GetLightProbeUsage());
    SetReflectionProbeUsage(source.GetReflectionProbeUsage());
    Initialize(matrix, m_Mesh != nullptr ? m_Mesh->GetLocalAABB() : AABB::zero, PPtr<Material>(), 0,
               source.GetShadowCastingMode(), source.GetReceiveShadows());
    // The first material decides for the whole renderer. Without any material the test gets null.
    // The flag has no default in the class, so it must be set here.
    const Ludra::Material* first = source.GetMaterialCount() > 0 ? source.GetMaterial(0) : nullptr;
    m_WindDisabled = !MaterialWantsSpeedTreeWind(first);
}

int LODTreeInstanceRenderer::GetMaterialCount() const
{
    return m_Source.GetMaterialCount();
}

PPtr<Material> LODTreeInstanceRenderer::GetMaterial(int index) const
{
    return m_Source.GetMaterial(index);
}

void LODTreeInstanceRenderer::UpdateWind()
{
    bool hasWind = false;
    float value = 0.0f;
    // The block is null for a tree without wind, which also detaches the block of an earlier pass.
    // The wind value is dropped here, as mesh levels read their wind from the block alone.
    MaterialPropertyBlock* block = m_Owner.ComputeWindProperties(GetWindDataIndex(), false, hasWind, value);
    SetCustomProperties(block);
    m_HasWind = hasWind;
}

// --- The billboard level ---

void BillboardTreeInstanceRenderer::CutRuns(const uint32_t* vertices, const uint32_t* indices, uint32_t count,
                                            bool batching, std::vector<std::pair<uint32_t, uint32_t>>& runs)
{
    // Greedy cut in list order. Without batching, items become runs of one. With batching, quads
    // of 4 vertices and 6 indices close a run at the 5334th item, where 32004 indices first exceed
    // 32000.
    runs.clear();
    uint32_t start = 0, runVertices = 0, runIndices = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!batching)
        {
            runs.emplace_back(i, i + 1);
            start = i + 1;
            continue;
        }
        // Testing i > start keeps a run from closing empty. Items of 40000 and 30000 vertices are
        // parted here, since 70000 exceeds 65536, while a single item above the limit still gets a
        // run of its own.
        if (i > start && runVertices + vertices[i] > kAddressableVertices)
        {
            runs.emplace_back(start, i);
            start = i;
            runVertices = runIndices = 0;
        }
        runVertices += vertices[i];
        runIndices += indices[i];
        if (runVertices > kRunVertices || runIndices > kRunIndices)
        {
            runs.emplace_back(start, i + 1);
            start = i + 1;
            runVertices = runIndices = 0;
        }
    }
    // Takes the items left open by the loop. After a close at the last item start equals count, so
    // no empty run is added.
    if (start < count)
        runs.emplace_back(start, count);
}

BillboardTreeInstanceRenderer::BillboardTreeInstanceRenderer(TreeRenderer& owner, int instance, int windData,
                                                             int32_t asset, bool lightProbes)
    : TreeIntermediateRenderer(kBillboard, owner, instance, nullptr), m_Asset(asset), m_WindData(windData)
{
    SetLightProbeUsage(lightProbes ? 1 : 0);
    // The shared camera block stands in until UpdateWind finds a wind block. Render compares
    // against its address, so it must be this same object and not a copy.
    SetCustomProperties(const_cast<MaterialPropertyBlock*>(&GetBillboardBatchManager().GetCameraProperties()));
}

void BillboardTreeInstanceRenderer::UpdateMaterialAndMesh(Ludra::Material* material, Mesh* mesh)
{
    m_Material = PPtr<Material>(material);
    m_Mesh = mesh;
    m_WindDisabled = !MaterialWantsSpeedTreeWind(material);
}

void BillboardTreeInstanceRenderer::UpdateWind()
{
    bool hasWind = false;
    // A tree without wind data also gets its stored wind value reset to 0 by this call, so no
    // value from an earlier pass lingers.
    MaterialPropertyBlock* block = m_Owner.ComputeWindProperties(GetWindDataIndex(), true, hasWind, m_WindValue);
    const MaterialPropertyBlock& shared = GetBillboardBatchManager().GetCameraProperties();
    SetCustomProperties(block != nullptr ? block : const_cast<MaterialPropertyBlock*>(&shared));
}

void BillboardTreeInstanceRenderer::Render(int, const ChannelAssigns& channels)
{
    if (m_Mesh == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const MaterialPropertyBlock& shared = GetBillboardBatchManager().GetCameraProperties();
    device.SetMaterialProperties(shared);
    if (m_CustomProperties != nullptr && m_CustomProperties != &shared)
        device.SetMaterialProperties(*m_CustomProperties);
    RenderInstance(channels);
}

void BillboardTreeInstanceRenderer::RenderInstance(const ChannelAssigns& channels) const
{
    if (m_Mesh == nullptr)
        return;
    // The index points into the live tree list, so renderers must be rebuilt after trees are added
    // or removed, which the owner's Render does when the count changes.
    const TreeInstance& tree = m_Owner.GetDatabase()->GetInstances()[size_t(m_Instance)];
    static const Vendra::FastPropertyName kInstanceData("_InstanceData");
    MaterialPropertyBlock block;
    block.AddPropertyVector(kInstanceData,
                            Vector4f(tree.widthScale, tree.heightScale, tree.rotation, m_WindValue));
    GetGfxDevice().SetMaterialProperties(block);
    DrawUtil::DrawMeshRaw(channels, *m_Mesh, 0);
}

void BillboardTreeInstanceRenderer::RenderMultiple(const void* batchData, const ChannelAssigns& channels)
{
    const RenderMultipleMeshData& batch = *static_cast<const RenderMultipleMeshData*>(batchData);
    if (batch.count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const MaterialPropertyBlock& shared = GetBillboardBatchManager().GetCameraProperties();
    device.SetMaterialProperties(shared);
    // One block is bound for the whole batch, taken from the first item. What differs from tree to
    // tree, such as scale, rotation and wind value, travels with the instances instead.
    const auto& first = static_cast<const BillboardTreeInstanceRenderer&>(*batch.At(0).renderer);
    if (first.m_CustomProperties != nullptr && first.m_CustomProperties != &shared)
        device.SetMaterialProperties(*first.m_CustomProperties);
    std::vector<BatchInstanceData> items(batch.count);
    std::vector<uint32_t> vertices(batch.count), indices(batch.count);
    for (uint32_t i = 0; i < batch.count; ++i)
    {
        items[i] = batch.At(i);
        const Mesh* mesh = static_cast<const BillboardTreeInstanceRenderer&>(*items[i].renderer).m_Mesh;
        // A missing mesh or one without sub-meshes counts as size 0, so it stays in the current
        // run and does not affect where the runs are cut.
        vertices[i] = mesh != nullptr && mesh->GetSubMeshCount() > 0 ? mesh->GetSubMesh(0).vertexCount : 0;
        indices[i] = mesh != nullptr && mesh->GetSubMeshCount() > 0 ? mesh->GetSubMesh(0).indexCount : 0;
    }
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    CutRuns(vertices.data(), indices.data(), batch.count, batch.allowDynamicBatching, runs);
    for (const auto& run : runs)
        SubmitBatch(channels, items.data() + run.first, run.second - run.first);
}

void BillboardTreeInstanceRenderer::SubmitBatch(const ChannelAssigns& channels, const BatchInstanceData* items,
                                                uint32_t count) const
{
    const auto& lead = static_cast<const BillboardTreeInstanceRenderer&>(*items[0].renderer);
    // A run of one skips the batch manager and draws the billboard's own mesh, so the item's world
    // matrix has to be set here first.
    if (count == 1)
    {
        GetGfxDevice().SetWorldMatrixAndType(items[0].xform, items[0].xformType);
        lead.RenderInstance(channels);
        return;
    }
    BillboardBatchManager& manager = GetBillboardBatchManager();
    // A material of a batch that is gone draws nothing.
    if (!manager.BeginBatch(lead.m_Material, channels))
        return;
    // Each item reads its own terrain's trees: terrains sharing a billboard
    // asset share its batches.
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto& r = static_cast<const BillboardTreeInstanceRenderer&>(*items[i].renderer);
        const TreeInstance& tree = r.m_Owner.GetDatabase()->GetInstances()[size_t(r.m_Instance)];
        manager.AddBatchInstance(r.m_Asset, items[i].xform.GetPosition(), tree.widthScale, tree.heightScale,
                                 tree.rotation, r.m_WindValue);
    }
    manager.EndBatchAndSubmit();
}
