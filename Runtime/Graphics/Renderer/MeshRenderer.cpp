#include "Runtime/Graphics/Renderer/MeshRenderer.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

namespace
{
// Each instance's mesh buffers hold the sub-mesh's vertex data copy here
// until the batcher releases them.
struct MeshRendererBatchData
{
    VertexBufferData vertexData;
};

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
    m_TransformDirty = true;
    BoundsChanged();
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

bool MeshRenderer::GetMeshBuffers(const BatchInstanceData& instance, ShaderChannelMask channels, BatchMeshBuffers& out)
{
    MeshRenderer& renderer = InstanceRenderer(instance);
    Mesh* mesh = renderer.m_CachedMesh;
    out = BatchMeshBuffers();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    MeshBuffers buffers;
    Mesh* additional = renderer.GetAdditionalVertexStreams();
    if (!mesh->GetMeshBuffers(buffers, channels, additional))
        return false;
    const uint32_t last = mesh->GetSubMeshCount() - 1;
    const uint32_t index = static_cast<uint32_t>(instance.subMeshIndex) > last ? last : instance.subMeshIndex;
    const SubMesh& subMesh = mesh->GetSubMesh(index);
    out.mesh = mesh;
    out.staticBatchIndex = renderer.GetStaticBatchIndex();
    out.hasAdditionalStreams = additional != nullptr;
    out.indexBuffer = buffers.indexBuffer;
    for (int s = 0; s < buffers.vertexStreamCount; ++s)
        out.streams[s] = buffers.vertexStreams[s];
    out.streamCount = buffers.vertexStreamCount;
    out.availableChannels = mesh->GetAvailableChannels();
    out.topology = static_cast<GfxPrimitiveType>(subMesh.topology);
    out.firstVertex = subMesh.firstVertex;
    out.vertexCount = subMesh.vertexCount;
    out.indices = mesh->GetSubMeshBuffer16(index);
    out.indexCount = out.indices != nullptr ? subMesh.indexCount : 0;
    // Only a readable mesh keeps the vertices the CPU batcher copies.
    if (mesh->IsReadable())
    {
        auto* data = NewWithLabel<MeshRendererBatchData>(kMemTempAlloc);
        mesh->GetVertexBufferData(data->vertexData);
        out.vertexData = &data->vertexData;
        out.sharedData = data;
    }
    return true;
}

void MeshRenderer::ReleaseMeshBuffers(BatchMeshBuffers& buffers)
{
    DeleteWithLabel(static_cast<MeshRendererBatchData*>(buffers.sharedData), kMemTempAlloc);
    buffers.sharedData = nullptr;
    buffers.vertexData = nullptr;
}

const MaterialPropertyBlock* MeshRenderer::GetPropertyBlock(const BatchInstanceData& instance)
{
    return InstanceRenderer(instance).m_CustomProperties;
}

bool MeshRenderer::GetSubMeshDrawRange(const BatchInstanceData& instance, const BatchMeshBuffers& buffers,
                                       bool tessellated, DrawBuffersRange& out)
{
    const Mesh* mesh = static_cast<const Mesh*>(buffers.mesh);
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    const uint32_t last = mesh->GetSubMeshCount() - 1;
    const uint32_t index = static_cast<uint32_t>(instance.subMeshIndex) > last ? last : instance.subMeshIndex;
    out = mesh->GetSubMeshDrawBuffersRange(static_cast<int32_t>(index), tessellated);
    return out.indexCount != 0;
}

void MeshRenderer::DrawMeshBuffersRaw(GfxDevice&, const BatchMeshBuffers& buffers, const BatchInstanceData& instance,
                                      const ChannelAssigns& channels)
{
    Mesh* mesh = const_cast<Mesh*>(static_cast<const Mesh*>(buffers.mesh));
    if (mesh != nullptr)
        DrawUtil::DrawMeshRaw(channels, *mesh, instance.subMeshIndex, InstanceRenderer(instance).GetAdditionalVertexStreams());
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
