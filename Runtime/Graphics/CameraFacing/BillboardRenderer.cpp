/*
 * Draws billboard assets in the scene with materials and meshes that the batch manager owns, so
 * the renderer itself keeps only borrowed pointers. While in the scene, a renderer holds one
 * reference on its asset in the manager and sits in a registry list shared by the renderers of
 * that asset. Before a camera renders, a callback asks the manager for each listed asset's current
 * material and mesh and hands changed values to the whole list. Drawing then goes either one mesh
 * at a time, with the scale in the world matrix, or through the manager's batched submission, with
 * the scale in the instance data.
 */
#include "Runtime/Graphics/CameraFacing/BillboardRenderer.h"

#include <cmath>
#include <map>
#include <tuple>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

namespace
{
constexpr float kBillboardTwoPi = 6.2831855f;

// The renderers of each asset and what they were last handed. A new list
// waits for the next refresh to hand out the manager's values.
struct BillboardAssetRenderers
{
    // Links the node embedded in each renderer, so the list owns nothing and a renderer can leave
    // it without a search.
    List<ListNode<BillboardRenderer>> renderers;
    Material* material = nullptr;
    Mesh* mesh = nullptr;
    bool needsRefresh = true;
};

std::map<int32_t, BillboardAssetRenderers>* gBillboardRegistry = nullptr;

// Made on first use, by the first renderer that registers. Code that only reads the registry tests
// the pointer instead, so that it does not create an empty one.
std::map<int32_t, BillboardAssetRenderers>& Registry()
{
    if (gBillboardRegistry == nullptr)
        gBillboardRegistry = NewWithLabel<std::map<int32_t, BillboardAssetRenderers>>(kMemTerrain);
    return *gBillboardRegistry;
}

const Vendra::FastPropertyName& InstanceDataName()
{
    static const Vendra::FastPropertyName name("_InstanceData");
    return name;
}

// The cast is unchecked: it relies on the batch holding billboard renderers only.
BillboardRenderer& InstanceBillboard(const BatchInstanceData& instance)
{
    return static_cast<BillboardRenderer&>(*instance.renderer);
}

void RefreshBillboardRenderers(Camera& camera)
{
    BillboardRenderer::UpdateBatchMaterialAndMesh(camera);
}
}  // namespace

BillboardRenderer::BillboardRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererBillboard, label, mode), m_AssetListNode(this)
{
}

BillboardRenderer::~BillboardRenderer()
{
    // The registry's list must not be left pointing at a node inside a destroyed renderer.
    m_AssetListNode.RemoveFromList();
}

void BillboardRenderer::MainThreadCleanup()
{
    // A renderer destroyed without leaving the scene first gives its reference back here.
    if (m_Registered)
        Unregister();
    Super::MainThreadCleanup();
}

void BillboardRenderer::SetBillboard(PPtr<BillboardAsset> billboard)
{
    if (billboard == m_Billboard)
        return;
    // Remembered first, because unregistering clears the flag. The old asset must also be released
    // before the reference is overwritten, since it is the member that tells the manager which
    // asset to release.
    const bool registered = m_Registered;
    if (registered)
        Unregister();
    m_Billboard = billboard;
    if (registered)
        Register();
    BoundsChanged();
}

// The index is ignored: there is one material, and it is the generated one of the batch rather
// than the asset's own. It is null until the renderer has been handed one.
PPtr<Material> BillboardRenderer::GetMaterial(int) const
{
    return PPtr<Material>(m_BatchMaterial);
}

// Takes the manager's reference and joins the asset's list. When other renderers already hold
// refreshed values, this one copies them, because the next refresh would see no change and skip
// it. Otherwise, also when an entry is left over with an empty list, its values may be stale, so
// the renderer starts with null and the entry is marked for refresh.
void BillboardRenderer::Register()
{
    GetBillboardBatchManager().Register(m_Billboard);
    auto [it, made] = Registry().try_emplace(m_Billboard.GetInstanceID());
    BillboardAssetRenderers& entry = it->second;
    if (!entry.renderers.empty() && !entry.needsRefresh)
    {
        m_BatchMaterial = entry.material;
        m_BatchMesh = entry.mesh;
    }
    else
    {
        entry.needsRefresh = true;
        m_BatchMaterial = nullptr;
        m_BatchMesh = nullptr;
    }
    entry.renderers.push_front(m_AssetListNode);
    m_Registered = true;
}

// The entry stays in the registry even when its list becomes empty; the next refresh erases it, or
// a new registration takes it over.
void BillboardRenderer::Unregister()
{
    m_AssetListNode.RemoveFromList();
    // A renderer can outlive the manager at shut-down, so this asks for the pointer, which may be
    // null, rather than the reference.
    if (BillboardBatchManager* manager = GetBillboardBatchManagerPtr())
        manager->Unregister(m_Billboard);
    m_BatchMaterial = nullptr;
    m_BatchMesh = nullptr;
    m_Registered = false;
}

void BillboardRenderer::AddToScene()
{
    Super::AddToScene();
    // Checked after the base call, which decides whether the renderer really is in the scene. The
    // flag keeps a repeated call from taking a second reference.
    if (IsInScene() && !m_Registered)
        Register();
}

void BillboardRenderer::RemoveFromScene()
{
    Super::RemoveFromScene();
    if (!IsInScene() && m_Registered)
        Unregister();
}

// Fetches the values straight from the manager, so the renderer does not depend on a camera
// callback having run since it was registered.
void BillboardRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    BillboardBatchManager& manager = GetBillboardBatchManager();
    m_BatchMaterial = m_Registered ? manager.GetMaterial(m_Billboard) : nullptr;
    m_BatchMesh = m_Registered ? manager.GetMesh(m_Billboard) : nullptr;
}

// Expects the manager's own before-render step to have run for this camera, since that may
// rearrange batches. The values last handed out are kept per asset, so an unchanged asset costs
// two lookups and its renderers are not visited.
void BillboardRenderer::UpdateBatchMaterialAndMesh(Camera&)
{
    if (gBillboardRegistry == nullptr)
        return;
    BillboardBatchManager& manager = GetBillboardBatchManager();
    for (auto it = gBillboardRegistry->begin(); it != gBillboardRegistry->end();)
    {
        BillboardAssetRenderers& entry = it->second;
        if (entry.renderers.empty())
        {
            // Erasing returns the next entry, so the loop must not advance again.
            it = gBillboardRegistry->erase(it);
            continue;
        }
        const PPtr<BillboardAsset> asset = PPtr<BillboardAsset>::FromInstanceID(it->first);
        Material* material = manager.GetMaterial(asset);
        Mesh* mesh = manager.GetMesh(asset);
        if (entry.needsRefresh || material != entry.material || mesh != entry.mesh)
        {
            entry.material = material;
            entry.mesh = mesh;
            // Cleared even when the manager returned null, for an asset without a batch: null is
            // then the value in force, and a later material shows up as a difference.
            entry.needsRefresh = false;
            for (ListNode<BillboardRenderer>& node : entry.renderers)
            {
                node->m_BatchMaterial = material;
                node->m_BatchMesh = mesh;
            }
        }
        ++it;
    }
}

void BillboardRenderer::UpdateLocalAABB()
{
    const BillboardAsset* asset = m_Billboard;
    if (asset == nullptr)
    {
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const Billboard& b = asset->m_Billboard;
    // The box starts at the asset's bottom edge. With width 2, height 4 and bottom 0.5 its centre
    // is at y = 0.5 + 2 = 2.5 and its half sizes are 1, 2 and 2, so it spans y from 0.5 to 4.5.
    m_TransformInfo.localAABB =
        AABB(Vector3f(0, b.bottom + b.height * 0.5f, 0), Vector3f(b.width * 0.5f, b.height * 0.5f, b.height * 0.5f));
}

void BillboardRenderer::UpdateTransformInfo()
{
    // Read before the base call, so that the decision below rests on the state at entry, whatever
    // the base update does to the flag.
    const bool transformDirty = m_TransformDirty;
    Super::UpdateTransformInfo();
    const Transform* transform = GetTransform();
    if (!transformDirty || transform == nullptr)
        return;
    const Vector3f scale = transform->GetWorldScaleLossy();
    m_ScaleX = scale.x;
    m_ScaleY = scale.y;
    const float yaw = QuaternionToEuler(transform->GetRotation()).y;
    // Brings the yaw into one turn from 0 up to 2 pi. For -1.5708 the quotient is -0.25, its floor
    // -1, and the result -1.5708 + 6.2832 = 4.7124.
    m_Rotation = yaw - kBillboardTwoPi * std::floor(yaw / kBillboardTwoPi);
    TransformInfo& info = m_TransformInfo;
    // The rotation is left out of the matrix on purpose: it travels as the yaw in the instance
    // data. Depth takes the horizontal scale, and the world box is recomputed from this same
    // matrix.
    info.worldMatrix.SetTRS(transform->GetPosition(), Quaternionf(), Vector3f(m_ScaleX, m_ScaleY, m_ScaleX));
    TransformAABB(info.localAABB, info.worldMatrix, info.worldAABB);
}

// The scale is given as 1, 1 because the world matrix of a single draw already contains it;
// passing the real scale would apply it twice. The caller must have checked that the mesh is not
// null.
void BillboardRenderer::DrawInstance(const ChannelAssigns& channels) const
{
    GfxDevice& device = GetGfxDevice();
    MaterialPropertyBlock block;
    block.AddPropertyVector(InstanceDataName(), Vector4f(1.0f, 1.0f, m_Rotation, m_InstanceW));
    device.SetMaterialProperties(block);
    DrawUtil::DrawMeshRaw(channels, *m_BatchMesh, 0);
}

void BillboardRenderer::Render(int, const ChannelAssigns& channels)
{
    if (m_BatchMaterial == nullptr || m_BatchMesh == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetMaterialProperties(GetBillboardBatchManager().GetCameraProperties());
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(*m_CustomProperties);
    DrawInstance(channels);
}

// Splits the instances into consecutive groups and draws each. The camera's properties and the
// first instance's property block are set once for the whole call, which is why an empty batch has
// to leave before instance 0 is read.
void BillboardRenderer::RenderMultiple(const void* batchData, const ChannelAssigns& channels)
{
    const RenderMultipleMeshData& batch = *static_cast<const RenderMultipleMeshData*>(batchData);
    if (batch.count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    BillboardBatchManager& manager = GetBillboardBatchManager();
    device.SetMaterialProperties(manager.GetCameraProperties());
    if (const MaterialPropertyBlock* block = InstanceBillboard(batch.instances[0]).GetPropertyBlock())
        device.SetMaterialProperties(*block);
    // Draws the half-open range from first up to, but not including, end. A single instance is
    // drawn from its own mesh with its own matrix; a larger group goes through the manager under
    // the material of its first renderer.
    auto drawGroup = [&](uint32_t first, uint32_t end)
    {
        if (end - first == 1)
        {
            const BatchInstanceData& instance = batch.instances[first];
            const BillboardRenderer& renderer = InstanceBillboard(instance);
            if (renderer.m_BatchMesh == nullptr)
                return;
            device.SetWorldMatrixAndType(instance.xform, instance.xformType);
            renderer.DrawInstance(channels);
            return;
        }
        const BillboardRenderer& lead = InstanceBillboard(batch.instances[first]);
        // A renderer may still hold the material of a batch that is gone: nothing is drawn then.
        if (!manager.BeginBatch(lead.m_BatchMaterial, channels))
            return;
        for (uint32_t i = first; i < end; ++i)
        {
            const BatchInstanceData& instance = batch.instances[i];
            const BillboardRenderer& r = InstanceBillboard(instance);
            // Only the position comes from the matrix. Scale and yaw are passed separately,
            // because a batched draw has no matrix per instance to hold them.
            manager.AddBatchInstance(r.m_Billboard.GetInstanceID(), instance.xform.GetPosition(), r.m_ScaleX,
                                     r.m_ScaleY, r.m_Rotation, r.m_InstanceW);
        }
        manager.EndBatchAndSubmit();
    };
    uint32_t start = 0;
    uint32_t vertices = 0;
    uint32_t indices = 0;
    for (uint32_t i = 0; i < batch.count; ++i)
    {
        if (!batch.allowDynamicBatching)
        {
            drawGroup(i, i + 1);
            // Moving the start along keeps the draw after the loop from repeating the last
            // instance.
            start = i + 1;
            continue;
        }
        // A renderer without a mesh adds nothing to the totals but stays in the range.
        if (const Mesh* mesh = InstanceBillboard(batch.instances[i]).m_BatchMesh)
        {
            vertices += mesh->GetVertexCount();
            indices += mesh->GetTotalIndexCount();
        }
        if (vertices > 65535 || indices > 32000)
        {
            drawGroup(start, i + 1);
            start = i + 1;
            vertices = indices = 0;
        }
    }
    // Draws what is left after the last split; nothing remains if the last instance closed a
    // group.
    if (start < batch.count)
        drawGroup(start, batch.count);
}

template <class TransferFunction>
void BillboardRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the asset reference is transferred. The batch material, mesh and registration are
    // derived again when the renderer enters the scene.
    transfer.Transfer(m_Billboard, "m_Billboard");
}
const ObjectTransferRedirects<BillboardRenderer> BillboardRenderer::kTransferRedirects;

void BillboardRenderer::InitializeClass()
{
    // The manager's before-render callback first, then the renderers' refresh.
    CreateBillboardBatchManager();
    // The refresh has to follow the manager's step, or it would hand out materials from before the
    // batches were rearranged for this camera.
    GlobalCallbacks::Get().cameraWillRender.Register(&RefreshBillboardRenderers);
}

void BillboardRenderer::CleanupClass()
{
    // Shut-down runs in the reverse order: first the callback, so that no refresh can reach the
    // registry, then the registry, and last the manager it draws its values from.
    GlobalCallbacks::Get().cameraWillRender.Unregister(&RefreshBillboardRenderers);
    if (gBillboardRegistry != nullptr)
    {
        // Renderers may still be linked here, so the lists are emptied before their heads are
        // freed; otherwise a later removal would write into released memory.
        for (auto& [id, entry] : *gBillboardRegistry)
            entry.renderers.clear();
        DeleteWithLabel(std::exchange(gBillboardRegistry, nullptr), kMemTerrain);
    }
    DestroyBillboardBatchManager();
}

void RegisterClass_BillboardRenderer()
{
    RegisterInitializeClassCallback(ClassID_BillboardRenderer, &BillboardRenderer::RegisterClass,
                                    &BillboardRenderer::InitializeClass, nullptr, &BillboardRenderer::CleanupClass);
}
