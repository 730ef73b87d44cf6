/*
 * Draws a particle system together with the descendant systems that have no renderer of their own.
 * Mesh references are resolved into a packed cache of meshes and 16-bit triangle lists, rebuilt on
 * load and cleared slot by slot when a mesh is deleted. Update takes in the local bounds, which
 * UpdateTransformInfo later turns into the world box. Render draws one tree, while RenderMultiple
 * splits a batch into runs whose particles share one vertex chunk. Both wait for the particle jobs
 * before they count anything, because the chunk size and the offsets into it come from those
 * counts.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Mesh/Stripify.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometry.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
ParticleSystemRenderer* OwnRenderer(const ParticleSystem& system)
{
    const GameObject* go = system.GetGameObjectPtr();
    return go != nullptr ? go->QueryComponent<ParticleSystemRenderer>() : nullptr;
}

// Calls visit on every system of the tree the renderer of `system` draws.
template <class System, class Visit>
void VisitTree(System& system, bool isRoot, const Visit& visit)
{
    // A child with its own renderer ends this branch, including everything below it, since that
    // renderer draws it. The root is exempt because its own renderer is the one asking.
    if (!isRoot && OwnRenderer(system) != nullptr)
        return;
    visit(system);
    const Transform* transform = system.template QueryComponent<Transform>();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        const GameObject* child = transform->GetChild(i).GetGameObjectPtr();
        if (child == nullptr)
            continue;
        // A child without a ParticleSystem also ends its branch, so systems further down are not
        // reached through it. The cast gives the child the constness the walk was started with.
        if (ParticleSystem* childSystem = child->QueryComponent<ParticleSystem>())
            VisitTree(static_cast<System&>(*childSystem), false, visit);
    }
}

// The cast is unchecked, so a batch may hold only renderers of this class.
ParticleSystemRenderer& InstanceRenderer(const BatchInstanceData& instance)
{
    return static_cast<ParticleSystemRenderer&>(*instance.renderer);
}
}  // namespace

// Each list node is tied to this renderer, so a mesh that holds one in its user list can reach the
// renderer when it is deleted.
ParticleSystemRenderer::ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode),
      m_MeshNodes{ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this)},
      m_CachedIndices{dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray),
                      dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray)}
{
    // Stays hidden until UpdateRenderer finds a ParticleSystem on the same object.
    SetVisible(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // A node left in a mesh's user list would point at a destroyed renderer.
    for (ListNode<Object>& node : m_MeshNodes)
        node.RemoveFromList();
}

void ParticleSystemRenderer::MainThreadCleanup()
{
    for (ListNode<Object>& node : m_MeshNodes)
        node.RemoveFromList();
    Super::MainThreadCleanup();
}

void ParticleSystemRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Runs after the base class, when the loaded references in m_Mesh can be resolved into the
    // cache.
    UpdateCachedMesh();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written so that NaN ends up at 0 as well.
    if (!(m_Data.maxParticleSize > 0.0f))
        m_Data.maxParticleSize = 0.0f;
    // Keeps the value in [0, 1], so -0.5 becomes 0 and 1.5 becomes 1.
    if (!(m_Data.normalDirection >= 0.0f))
        m_Data.normalDirection = 0.0f;
    else if (m_Data.normalDirection > 1.0f)
        m_Data.normalDirection = 1.0f;
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_Data = ParticleSystemRendererData();
    // Only the references are cleared here. The cached meshes and their index lists stay until
    // UpdateCachedMesh runs again.
    for (PPtr<Mesh>& mesh : m_Mesh)
        mesh = PPtr<Mesh>();
    m_LocalBounds = AABB::zero;
}

// Packs the usable meshes to the front of the cache, so references A, none, B end up as A in slot
// 0 and B in slot 1. Slot numbers in the cache therefore need not match those in m_Mesh.
void ParticleSystemRenderer::UpdateCachedMesh()
{
    int filled = 0;
    // All nodes leave their lists before any is added again, so none can be linked twice.
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        m_CachedMesh[j] = nullptr;
        m_MeshNodes[j].RemoveFromList();
    }
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        Mesh* mesh = m_Mesh[j];
        if (mesh == nullptr)
            continue;
        // Only meshes with exactly one sub-mesh are used. The lists built so far lie below filled,
        // which is at most j, so this clear cannot wipe one of them.
        if (mesh->GetSubMeshCount() != 1)
        {
            m_CachedIndices[j].clear();
            continue;
        }
        const SubMesh& sub = mesh->GetSubMesh(0);
        const dynamic_array<uint8_t>& bytes = mesh->GetIndexBuffer();
        dynamic_array<uint16_t>& indices = m_CachedIndices[filled];
        indices.clear();
        // A stored sub-mesh may name a range past the index buffer.
        const uint64_t end = uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2;
        // With firstByte 100 and 30 indices the range ends at byte 160, so a buffer of 160 bytes
        // passes and one of 158 leaves the list empty. The 64-bit sum keeps large stored values
        // from wrapping round to a small end.
        if (end <= bytes.size() && sub.indexCount > 0)
        {
            const uint16_t* source = reinterpret_cast<const uint16_t*>(bytes.data() + sub.firstByte);
            const int32_t count = int32_t(std::min<uint32_t>(sub.indexCount, INT32_MAX));
            if (sub.topology == kPrimitiveTriangles)
                indices.assign(source, source + count);
            else if (sub.topology == kPrimitiveTriangleStrip)
            {
                // The list is first sized by the strip's triangle count to give Destripify room to
                // write, then cut to the number of indices it returns.
                indices.resize_uninitialized(size_t(CountTrianglesInStrip(source, count)) * 3);
                indices.resize_uninitialized(size_t(Destripify(source, count, indices.data())));
            }
        }
        // A mesh with a bad range or another topology still takes a slot, with an empty index
        // list.
        m_CachedMesh[filled] = mesh;
        bool registered = false;
        // The same mesh may fill several slots but is registered through one node only. For A, A
        // only node 0 joins the list of A.
        for (int k = 0; k < filled; ++k)
            registered = registered || (m_CachedMesh[k] == mesh && m_MeshNodes[k].IsInList());
        if (!registered)
            mesh->AddObjectUser(m_MeshNodes[filled]);
        ++filled;
    }
}

// The pointer is only compared, never followed. The loop runs on after a match because one mesh
// can fill several slots, and the slots are not repacked, so a null may be left between two
// meshes.
void ParticleSystemRenderer::OnDidDeleteMesh(const Mesh* mesh)
{
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        if (m_CachedMesh[j] != mesh)
            continue;
        m_CachedMesh[j] = nullptr;
        m_MeshNodes[j].RemoveFromList();
    }
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    // This call reaches only the system on the same object, not the descendants drawn with it.
    if (ParticleSystem* system = QueryComponent<ParticleSystem>())
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (ParticleSystem* system = QueryComponent<ParticleSystem>())
        system->RendererBecameInvisible();
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_TransformInfo.localAABB = m_LocalBounds;
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    // Quads are made in view space and meshes set their own matrix, so the
    // renderer draws with the identity; only the bounds follow the
    // transform (its position and rotation, as the particles do).
    TransformInfo& info = m_TransformInfo;
    info.worldMatrix = Matrix4x4f::identity;
    info.transformType = 0;
    if (m_BoundsDirty)
        UpdateLocalAABB();
    const Transform* transform = QueryComponent<Transform>();
    // Without a Transform the local box serves as the world box.
    if (transform != nullptr)
        TransformAABB(info.localAABB, transform->GetPosition(), transform->GetRotation(), info.worldAABB);
    else
        info.worldAABB = info.localAABB;
}

void ParticleSystemRenderer::UpdateRenderer()
{
    // Without a ParticleSystem there is nothing to draw, so the renderer is taken out of the
    // manager instead of being shown.
    if (QueryComponent<ParticleSystem>() != nullptr)
    {
        SetVisible(true);
        BoundsChanged();
    }
    else
        UpdateManagerState(false);
    Super::UpdateRenderer();
}

void ParticleSystemRenderer::Update(const AABB& localBounds)
{
    // The box reaches m_TransformInfo only when UpdateLocalAABB runs.
    m_LocalBounds = localBounds;
    UpdateManagerState(true);
}

// ---------------------------------------------------------------- the tree

void ParticleSystemRenderer::CalculateTotalParticleCount(uint32_t& count, const ParticleSystem& system, bool isRoot)
{
    // Adds to count without resetting it, so callers start from 0.
    VisitTree(system, isRoot, [&](const ParticleSystem& s) { count += uint32_t(s.GetParticleCount()); });
}

void ParticleSystemRenderer::SetUsesAxisOfRotationRec(ParticleSystem& system, bool isRoot)
{
    VisitTree(system, isRoot, [](ParticleSystem& s) { s.SetUsesAxisOfRotation(); });
}

void ParticleSystemRenderer::CombineBoundsRec(const ParticleSystem& root, MinMaxAABB& bounds, bool isRoot)
{
    const Transform* rootTransform = root.QueryComponent<Transform>();
    // For a root the first box replaces whatever bounds held, so a box at the origin passed in
    // cannot stretch the result. For a non-root call the boxes extend the bounds given.
    bool first = isRoot;
    VisitTree(root, isRoot,
              [&](const ParticleSystem& s)
              {
                  AABB box(s.GetState().bounds);
                  // Bounds of a system that does not move with its transform are carried into the
                  // root's space, undoing the position and rotation that UpdateTransformInfo
                  // applies later. With an unrotated root at x = 10, a box from 9 to 11 becomes -1
                  // to 1. Other boxes are taken as they stand.
                  if (!s.GetReadOnlyState().moveWithTransform && rootTransform != nullptr)
                  {
                      AABB local;
                      InverseTransformAABB(box, rootTransform->GetPosition(), rootTransform->GetRotation(), local);
                      box = local;
                  }
                  if (first)
                  {
                      bounds = MinMaxAABB(box.GetMin(), box.GetMax());
                      first = false;
                      return;
                  }
                  bounds.Encapsulate(box.GetMin());
                  bounds.Encapsulate(box.GetMax());
              });
}

// ---------------------------------------------------------------- drawing

bool ParticleSystemRenderer::AskChunk(uint32_t vertices, void** out)
{
    // The dynamic buffer refuses for reasons that hold until the frame
    // moves on (a chunk left open, a size it cannot take), so a second
    // refusal ends this renderer's drawing for the frame.
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    // A vertex is 13 floats, or 52 bytes, which the offsets in RenderBatch must match. Quads are
    // asked for without indices.
    for (int attempt = 0; attempt < 2; ++attempt)
        if (vbo.GetChunk(sizeof(float) * 13, vertices, 0, kPrimitiveQuads, out, nullptr))
            return true;
    // The flag limits the warning to one for this renderer, however many frames are refused.
    if (!m_WarnedChunkRefused)
    {
        m_WarnedChunkRefused = true;
        WarningString("The dynamic vertex buffer refused the particles of a renderer twice; they are not drawn "
                      "this frame.");
    }
    return false;
}

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    // Jobs may still be changing the particles, so they must finish before the count is taken.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = QueryComponent<ParticleSystem>();
    if (system == nullptr)
        return;
    uint32_t count = 0;
    CalculateTotalParticleCount(count, *system, true);
    // The null chunk means that no shared vertex memory has been reserved for this draw.
    if (count != 0)
        RenderInternal(*system, *this, channels, nullptr, count);
}

// Gathers consecutive instances into runs as long as their particles fit into one chunk. If the
// limit were 1000, counts of 600, 300 and 200 would give a run of 900 and then one of 200.
void ParticleSystemRenderer::RenderMultiple(const void* batchData, const ChannelAssigns& channels)
{
    ParticleSystem::SyncJobs();
    const RenderMultipleMeshData& batch = *static_cast<const RenderMultipleMeshData*>(batchData);
    uint32_t start = 0;
    uint32_t total = 0;
    for (uint32_t i = 0; i < batch.count; ++i)
    {
        const ParticleSystem* system = InstanceRenderer(batch.instances[i]).QueryComponent<ParticleSystem>();
        if (system == nullptr)
            continue;
        uint32_t count = 0;
        CalculateTotalParticleCount(count, *system, true);
        if (total + count <= kMaxParticlesPerChunk)
        {
            total += count;
            continue;
        }
        // An instance over the limit by itself forms its own run, since adding any further count
        // still exceeds it. When it comes first there is nothing before it to draw.
        if (i > start)
            RenderBatch(batch.instances + start, i - start, total, channels);
        start = i;
        total = count;
    }
    // The last run is still pending when the loop ends. An empty batch draws nothing.
    if (batch.count > start)
        RenderBatch(batch.instances + start, batch.count - start, total, channels);
}

void ParticleSystemRenderer::RenderBatch(const BatchInstanceData* instances, uint32_t count, uint32_t total,
                                         const ChannelAssigns& channels)
{
    if (total == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    ParticleSystemRenderer& first = InstanceRenderer(instances[0]);
    // The first instance's properties apply to the whole run.
    if (first.m_CustomProperties != nullptr)
        device.SetMaterialProperties(*first.m_CustomProperties);
    const Matrix4x4f view = device.GetViewMatrix();
    uint8_t* chunk = nullptr;
    // Four vertices are reserved for each particle. A run above the limit gets no chunk, and its
    // systems are then handed to RenderInternal with a null pointer.
    if (total <= kMaxParticlesPerChunk)
    {
        void* vertices = nullptr;
        // A refusal drops the whole run, not just the first renderer.
        if (!first.AskChunk(total * 4, &vertices))
            return;
        chunk = static_cast<uint8_t*>(vertices);
    }
    uint32_t written = 0;
    uint32_t drawn = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        ParticleSystemRenderer& renderer = InstanceRenderer(instances[i]);
        ParticleSystem* system = renderer.QueryComponent<ParticleSystem>();
        if (system == nullptr)
            continue;
        uint32_t particles = 0;
        // Counts the same trees again as RenderMultiple did. The sum has to equal total, or the
        // writes would not match the space reserved.
        CalculateTotalParticleCount(particles, *system, true);
        if (particles == 0)
            continue;
        // After 100 particles the next system starts at byte 100 × 4 × 52 = 20800.
        RenderInternal(*system, renderer, channels, chunk != nullptr ? chunk + size_t(written) * 4 * 52 : nullptr,
                       particles);
        written += particles;
        ++drawn;
    }
    // Without a shared chunk there is nothing left to release or draw here.
    if (chunk == nullptr)
        return;
    DynamicVBO& vbo = device.GetDynamicVBO();
    // The chunk has to be released before it can be drawn, with the number of vertices written and
    // no indices.
    vbo.ReleaseChunk(total * 4, 0);
    // The vertices are already in view space, so the view matrix must not be applied a second
    // time. The saved one is put back after the draw.
    device.SetViewMatrix(Matrix4x4f::identity);
    vbo.DrawChunk(channels, GetParticleVertexDeclaration(channels));
    // Only runs that joined at least two drawn systems count as batching. Each quad is two
    // triangles, so 50 particles report 100 triangles and 200 vertices.
    if (drawn > 1)
        device.AddBatchingStats(total * 2, total * 4, drawn);
    device.SetViewMatrix(view);
}

// The names and the order of these fields make up the stored layout, so changing either affects
// data already saved. The first mesh is stored without a number.
template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Data.renderMode, "m_RenderMode");
    transfer.Transfer(m_Data.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Data.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Data.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Data.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Data.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Data.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Data.sortMode, "m_SortMode");
    transfer.Transfer(m_Mesh[0], "m_Mesh");
    transfer.Transfer(m_Mesh[1], "m_Mesh1");
    transfer.Transfer(m_Mesh[2], "m_Mesh2");
    transfer.Transfer(m_Mesh[3], "m_Mesh3");
}
const ObjectTransferRedirects<ParticleSystemRenderer> ParticleSystemRenderer::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void ParticleSystemRenderer::Transfer(StreamedBinaryWrite<false>&);
// The template's body is in this source file, so an archive type used elsewhere needs its
// instantiation here or the link fails.
template void ParticleSystemRenderer::Transfer(StreamedBinaryRead<false>&);
template void ParticleSystemRenderer::Transfer(RemapPPtrTransfer&);
template void ParticleSystemRenderer::Transfer(ProxyTransfer&);
template void ParticleSystemRenderer::Transfer(StreamedBinaryRead<true>&);
template void ParticleSystemRenderer::Transfer(SafeBinaryRead&);

void ParticleSystemRenderer::InitializeClass()
{
    // Completes the link made by AddObjectUser in UpdateCachedMesh: the deletion message carries
    // the mesh pointer in its data field, and the handler clears the slots that hold it.
    GameObject::RegisterMessageHandler(
        kClassID, kDidDeleteMesh,
        [](Object* receiver, int, MessageData& data)
        { static_cast<ParticleSystemRenderer*>(receiver)->OnDidDeleteMesh(reinterpret_cast<const Mesh*>(data.data)); },
        ClassID_Mesh);
}

void RegisterClass_ParticleSystemRenderer()
{
    // InitializeClass is only handed over here, so the message handler exists once the registered
    // callback has run.
    RegisterInitializeClassCallback(ClassID_ParticleSystemRenderer, &ParticleSystemRenderer::RegisterClass,
                                    &ParticleSystemRenderer::InitializeClass, nullptr, nullptr);
}
