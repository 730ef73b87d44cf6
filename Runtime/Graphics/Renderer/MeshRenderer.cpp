#include "Runtime/Graphics/Renderer/MeshRenderer.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

namespace
{
void MeshRendererMeshChanged(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->MeshChanged();
}

void MeshRendererMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->MeshWasDeleted();
}

MeshRenderer& InstanceRenderer(const BatchInstanceData& instance)
{
    return static_cast<MeshRenderer&>(*instance.renderer);
}
}  // namespace

MeshRenderer::MeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::MainThreadCleanup()
{
    m_MeshNode.RemoveFromList();
    Super::MainThreadCleanup();
}

void MeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    MarkRenderStateChanged();
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    // A static batch's subset indices belong to the old combined mesh.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    MeshChanged();
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
}

void MeshRenderer::MeshChanged()
{
    MarkRenderStateChanged();
    m_TransformDirty = true;
    BoundsChanged();
}

void MeshRenderer::MeshWasDeleted()
{
    m_CachedMesh = nullptr;
    MarkRenderStateChanged();
}

void MeshRenderer::SetAdditionalVertexStreams(PPtr<Mesh> mesh)
{
    m_AdditionalVertexStreams = mesh;
    MarkRenderStateChanged();
}

void MeshRenderer::SetBatchingDisabled(bool disabled)
{
    m_BatchingDisabled = disabled;
    MarkRenderStateChanged();
}

Mesh* MeshRenderer::GetAdditionalVertexStreams() const
{
    return m_AdditionalVertexStreams;
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& local = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr)
    {
        local = AABB::zero;
        return;
    }
    if (m_SubsetIndices.empty())
    {
        local = m_CachedMesh->GetLocalAABB();
        return;
    }
    const uint32_t subMeshes = m_CachedMesh->GetSubMeshCount();
    auto subMeshBounds = [&](int slot) {
        const uint32_t index = static_cast<uint32_t>(GetSubsetIndex(slot));
        // A stored index past the combined mesh's sub-meshes has no bounds.
        return index < subMeshes ? m_CachedMesh->GetSubMesh(index).localAABB : AABB::zero;
    };
    if (GetMaterialCount() == 1)
    {
        local = subMeshBounds(0);
        return;
    }
    MinMaxAABB bounds;
    for (int slot = 0; slot < GetMaterialCount(); ++slot)
    {
        const AABB b = subMeshBounds(slot);
        bounds.Encapsulate(b.GetMin());
        bounds.Encapsulate(b.GetMax());
    }
    local = AABB(bounds);
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    DrawUtil::DrawMeshRaw(channels, *m_CachedMesh, subsetIndex, GetAdditionalVertexStreams());
}

void MeshRenderer::RenderMultiple(const void* batchData, const ChannelAssigns& channels)
{
    RenderMultipleMeshes(GetGfxDevice(), *static_cast<const RenderMultipleMeshData*>(batchData), channels, *this);
}

int MeshRenderer::GetStaticBatchIndex() const
{
    return m_CachedMesh != nullptr && !m_SubsetIndices.empty() ? m_CachedMesh->GetInstanceID() : 0;
}

uint32_t MeshRenderer::GetMeshIDSmall() const
{
    return m_CachedMesh != nullptr ? static_cast<uint32_t>(m_CachedMesh->GetMeshID()) : 0;
}

void MeshRenderer::RefreshRunFields(uint64_t version) const
{
    const bool alone = GetStaticBatchIndex() != 0 || m_AdditionalVertexStreams.GetInstanceID() != 0;
    m_RunFields.runKey = reinterpret_cast<uintptr_t>(m_CachedMesh) | (alone ? 1u : 0u);
    m_RunFields.properties = m_CustomProperties;
    m_RunFields.version = version;
}

namespace
{
// How many draws ahead the walk fetches what it reads of a renderer.
constexpr uint32_t kRunAhead = 8;

// What a checked entry holds for the runs of one mesh and sub-mesh
// (RenderMultipleMeshData::checked): the mesh's address, which leaves its
// top sixteen bits free on the platforms the engine runs on, with the
// sub-mesh in them. A run whose mesh or sub-mesh does not fit has none (0,
// what a cleared entry holds) and reads every renderer. An entry stands
// wherever the instance goes in the order: it says the instance's renderer
// draws into runs of that mesh and sub-mesh with nothing of its own.
uint64_t RunStamp(uintptr_t runKey, int32_t subMesh)
{
    const uint64_t key = uint64_t(runKey);
    return (key >> 48) == 0 && uint32_t(subMesh) < 0x10000u ? key | uint64_t(uint32_t(subMesh)) << 48 : 0;
}

// A run's instances as they lie: the ones further ahead are fetched too.
// With checked, an instance found to continue a run of the same stamp at
// this render-state version is drawn without its renderer being read, and
// one found so now is noted.
struct InstancesInOrder
{
    const BatchInstanceData* instances;
    uint64_t* checked;
    const BatchInstanceData& operator[](uint32_t k) const { return instances[k]; }
    void FetchAhead(uint32_t k) const
    {
        __builtin_prefetch(reinterpret_cast<const char*>(instances + k) + 2 * kRunAhead * sizeof(BatchInstanceData));
    }
    bool Checked(uint32_t k, uint64_t stamp) const { return checked != nullptr && checked[k] == stamp; }
    void NoteChecked(uint32_t k, uint64_t stamp) const
    {
        if (checked != nullptr)
            checked[k] = stamp;
    }
};

// A run's instances read through an order: fetching a renderer ahead reads
// its instance already. Checked as InstancesInOrder, through the order.
struct InstancesThroughOrder
{
    const BatchInstanceData* instances;
    const int32_t* order;
    size_t stride;
    uint64_t* checked;
    const BatchInstanceData& operator[](uint32_t k) const { return instances[order[k * stride]]; }
    void FetchAhead(uint32_t) const {}
    bool Checked(uint32_t k, uint64_t stamp) const
    {
        return checked != nullptr && checked[order[k * stride]] == stamp;
    }
    void NoteChecked(uint32_t k, uint64_t stamp) const
    {
        if (checked != nullptr)
            checked[order[k * stride]] = stamp;
    }
};
}  // namespace

template <bool kDraws, class Instances>
uint32_t MeshRenderer::DrawRunAfterFirst(GfxDevice& device, Instances instances, uint32_t count,
                                         uintptr_t runKey, int32_t subMesh, uint64_t version, uint64_t stamp,
                                         const DrawBuffersRange* range, IndexBuffer* indexBuffer,
                                         const VertexStreamSource* streams, int streamCount,
                                         VertexDeclaration* declaration, const ChannelAssigns& channels)
{
    // Whether instance k joined the run and was drawn. Every value it
    // compares against is a parameter, so none is read again from memory
    // after each of the device's calls.
    auto drawOne = [&](uint32_t k) __attribute__((always_inline)) {
        const BatchInstanceData& instance = instances[k];
        const MeshRenderer& renderer = InstanceRenderer(instance);
        const RunFields& fields = renderer.m_RunFields;
        if (((fields.version ^ version) | (fields.runKey ^ runKey) | uint32_t(instance.subMeshIndex ^ subMesh)) != 0)
        {
            if (fields.version == version)
                return false;
            renderer.RefreshRunFields(version);
            if (fields.runKey != runKey || instance.subMeshIndex != subMesh)
                return false;
        }
        if (fields.properties != nullptr)
            device.SetMaterialProperties(*fields.properties);
        else
            instances.NoteChecked(k, stamp);
        device.SetWorldMatrixAndType(instance.xform, instance.xformType);
        if constexpr (kDraws)
            device.DrawBuffers(indexBuffer, streams, streamCount, range, 1, declaration, channels);
        return true;
    };
    // Instances drawn before into a run of this stamp: their renderers are
    // not read at all. The renderers of the others lie wherever they were
    // made, met in draw order: those that have one kRunAhead further on fetch
    // its renderer first, and the instances further ahead still, as their
    // renderer pointers lead the way. A checked instance among them (a run
    // drawn before with a few placed anew) goes the first way again.
    const uint32_t ahead = count > kRunAhead ? count - kRunAhead : 1;
    uint32_t n = 1;
    while (n < count)
    {
        for (; n < count && instances.Checked(n, stamp); ++n)
        {
            const BatchInstanceData& instance = instances[n];
            device.SetWorldMatrixAndType(instance.xform, instance.xformType);
            if constexpr (kDraws)
                device.DrawBuffers(indexBuffer, streams, streamCount, range, 1, declaration, channels);
        }
        for (; n < ahead; ++n)
        {
            __builtin_prefetch(&InstanceRenderer(instances[n + kRunAhead]).m_RunFields);
            instances.FetchAhead(n);
            if (!drawOne(n))
                return n;
            if (instances.Checked(n + 1, stamp))
                break;
        }
        if (n < ahead)
        {
            ++n;
            continue;
        }
        for (; n < count; ++n)
        {
            if (!drawOne(n))
                return n;
            if (n + 1 < count && instances.Checked(n + 1, stamp))
                break;
        }
        if (n < count)
            ++n;
    }
    return n;
}

uint32_t MeshRenderer::DrawInstancesSharing(GfxDevice& device, const BatchMeshBuffers& fetched,
                                           const RenderMultipleMeshData& batch, uint32_t first,
                                           const ChannelAssigns& channels)
{
    const Mesh* mesh = static_cast<const Mesh*>(fetched.mesh);
    const uint32_t count = first < batch.count ? batch.count - first : 0;
    if (count == 0 || mesh == nullptr || fetched.hasAdditionalStreams || fetched.staticBatchIndex != 0 ||
        fetched.indexBuffer == nullptr || fetched.fetchedChannels != channels.GetSourceMap())
        return MeshBatchSource::DrawInstancesSharing(device, fetched, batch, first, channels);
    if (batch.order == nullptr)
        return DrawSharing(device, fetched,
                           InstancesInOrder{batch.instances + first,
                                            batch.checked != nullptr ? batch.checked + first : nullptr},
                           count, channels);
    return DrawSharing(device, fetched,
                       InstancesThroughOrder{batch.instances, batch.order + size_t(first) * batch.orderStride,
                                             batch.orderStride, batch.checked},
                       count, channels);
}

template <class Instances>
uint32_t MeshRenderer::DrawSharing(GfxDevice& device, const BatchMeshBuffers& fetched, Instances instances,
                                   uint32_t count, const ChannelAssigns& channels)
{
    const Mesh* mesh = static_cast<const Mesh*>(fetched.mesh);
    // What DrawMeshBuffersRun draws, with the run found on the way: one range
    // for the shared mesh and sub-mesh, and nothing between the draws
    // changes the active shaders.
    const DrawBuffersRange range = DrawUtil::GetSubMeshDrawRange(*mesh, instances[0].subMeshIndex);
    for (uint32_t k = 0; k < kRunAhead && k < count; ++k)
        __builtin_prefetch(&InstanceRenderer(instances[k]).m_RunFields);
    const uint64_t version = GetRenderStateVersion();
    // The first instance is the fetched one: it joins whatever its fields.
    const BatchInstanceData& first = instances[0];
    const MeshRenderer& renderer = InstanceRenderer(first);
    if (renderer.m_RunFields.version != version)
        renderer.RefreshRunFields(version);
    if (const MaterialPropertyBlock* properties = renderer.m_RunFields.properties)
        device.SetMaterialProperties(*properties);
    device.SetWorldMatrixAndType(first.xform, first.xformType);
    const uintptr_t runKey = reinterpret_cast<uintptr_t>(mesh);
    const uint64_t stamp = RunStamp(runKey, first.subMeshIndex);
    if (stamp == 0)
        instances.checked = nullptr;
    if (range.indexCount == 0)
        return DrawRunAfterFirst<false>(device, instances, count, runKey, first.subMeshIndex, version, stamp, &range,
                                        fetched.indexBuffer, fetched.streams, fetched.streamCount, fetched.vertexDecl,
                                        channels);
    device.DrawBuffers(fetched.indexBuffer, fetched.streams, fetched.streamCount, &range, 1, fetched.vertexDecl,
                       channels);
    return DrawRunAfterFirst<true>(device, instances, count, runKey, first.subMeshIndex, version, stamp, &range,
                                   fetched.indexBuffer, fetched.streams, fetched.streamCount, fetched.vertexDecl,
                                   channels);
}

Mesh* MeshRenderer::GetBatchMesh(const BatchInstanceData& instance) const
{
    return InstanceRenderer(instance).m_CachedMesh;
}

Mesh* MeshRenderer::GetBatchAdditionalStreams(const BatchInstanceData& instance) const
{
    return InstanceRenderer(instance).GetAdditionalVertexStreams();
}

void MeshRenderer::InitializeClass()
{
    // These two are declared without a parameter type (the mesh rides in
    // the data all the same): a handler that names one is refused.
    GameObject::RegisterMessageHandler(kClassID, kDidModifyBounds, &MeshRendererMeshChanged, kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMesh, &MeshRendererMeshChanged, kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &MeshRendererMeshDeleted, ClassID_Mesh);
}

void RegisterClass_MeshRenderer()
{
    RegisterInitializeClassCallback(ClassID_MeshRenderer, &MeshRenderer::RegisterClass, &MeshRenderer::InitializeClass,
                                    nullptr, nullptr);
}
