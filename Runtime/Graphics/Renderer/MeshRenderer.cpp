#include "Runtime/Graphics/Renderer/MeshRenderer.h"

#include <type_traits>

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
    m_RunFields.mesh = m_CachedMesh;
    m_RunFields.properties = m_CustomProperties;
    m_RunFields.staticBatchIndex = GetStaticBatchIndex();
    m_RunFields.additionalStreams = m_AdditionalVertexStreams.GetInstanceID() != 0;
    m_RunFields.version = version;
}

uint32_t MeshRenderer::DrawInstancesSharing(GfxDevice& device, const BatchMeshBuffers& fetched,
                                           const BatchInstanceData* instances, uint32_t count,
                                           const ChannelAssigns& channels)
{
    const Mesh* mesh = static_cast<const Mesh*>(fetched.mesh);
    if (count == 0 || mesh == nullptr || fetched.hasAdditionalStreams || fetched.indexBuffer == nullptr ||
        fetched.fetchedChannels != channels.GetSourceMap())
        return MeshBatchSource::DrawInstancesSharing(device, fetched, instances, count, channels);
    // What DrawMeshBuffersRun draws, with the run found on the way: one range
    // for the shared mesh and sub-mesh, and nothing between the draws
    // changes the active shaders.
    const DrawBuffersRange range = DrawUtil::GetSubMeshDrawRange(*mesh, instances[0].subMeshIndex);
    // The renderers lie wherever they were made, met in draw order: what the
    // run reads of them is fetched a few draws ahead.
    constexpr uint32_t kAhead = 8;
    for (uint32_t k = 0; k < kAhead && k < count; ++k)
        __builtin_prefetch(&InstanceRenderer(instances[k]).m_RunFields);
    const uint64_t version = GetRenderStateVersion();
    IndexBuffer* const indexBuffer = fetched.indexBuffer;
    const VertexStreamSource* const streams = fetched.streams;
    const int streamCount = fetched.streamCount;
    VertexDeclaration* const declaration = fetched.vertexDecl;
    const int32_t subMesh = instances[0].subMeshIndex;
    const int32_t staticBatch = fetched.staticBatchIndex;
    // The walk, made once for runs that draw and once for an empty range, so
    // that the test is not made per instance; the instances that have one
    // kAhead further on fetch its renderer first.
    auto walk = [&](auto drawsTag) {
        constexpr bool kDraws = decltype(drawsTag)::value;
        // Whether the instance at n joined the run and was drawn.
        auto drawOne = [&](uint32_t n) {
            const BatchInstanceData& instance = instances[n];
            const MeshRenderer& renderer = InstanceRenderer(instance);
            if (renderer.m_RunFields.version != version)
                renderer.RefreshRunFields(version);
            const RunFields& fields = renderer.m_RunFields;
            // The first instance is the fetched one; the others end the run.
            if (n > 0 && (instance.subMeshIndex != subMesh || fields.mesh != mesh || fields.additionalStreams ||
                          fields.staticBatchIndex != staticBatch))
                return false;
            if (fields.properties != nullptr)
                device.SetMaterialProperties(*fields.properties);
            device.SetWorldMatrixAndType(instance.xform, instance.xformType);
            if constexpr (kDraws)
                device.DrawBuffers(indexBuffer, streams, streamCount, &range, 1, declaration, channels);
            return true;
        };
        const uint32_t ahead = count > kAhead ? count - kAhead : 0;
        uint32_t n = 0;
        for (; n < ahead; ++n)
        {
            __builtin_prefetch(&InstanceRenderer(instances[n + kAhead]).m_RunFields);
            // The instances too, further ahead: their renderer pointers lead the way.
            __builtin_prefetch(reinterpret_cast<const char*>(instances + n) + 2 * kAhead * sizeof(BatchInstanceData));
            if (!drawOne(n))
                return n;
        }
        for (; n < count; ++n)
            if (!drawOne(n))
                return n;
        return n;
    };
    return range.indexCount != 0 ? walk(std::true_type()) : walk(std::false_type());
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
