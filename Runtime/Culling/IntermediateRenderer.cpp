/*
 * Creates, draws and frees one-frame mesh requests whose memory comes from a pool per kind. A
 * request is initialised with its matrix and bounds and then added to a list, which copies its
 * layer and world bounds into the arrays culling reads, so Initialize has to come before Add.
 * Drawing goes through the mesh pointer, which is null once the mesh is deleted. Clearing the list
 * deletes the requests, which unlinks them from their meshes and returns their blocks; the last
 * block returned destroys a pool that is waiting to close.
 */
#include "Runtime/Culling/IntermediateRenderer.h"

#include <new>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
constexpr int kIntermediatePoolBubbleSize = 65536;

// A kind's pool. Clean-up while requests are still alive (a list cleared
// after the run-time clean-up) leaves the pool to the last block returned.
struct IntermediatePool
{
    const char* name;
    size_t blockSize;
    MemoryPool* pool = nullptr;
    // Blocks handed out and not yet returned; the pool is destroyed only when this is zero.
    size_t live = 0;
    bool closing = false;

    void Create()
    {
        if (pool == nullptr)
            pool = new MemoryPool(true, name, int(blockSize), kIntermediatePoolBubbleSize, kMemPoolAlloc);
        closing = false;
    }
    void* Allocate(size_t size)
    {
        // Besides making the pool on first use, this cancels a pending close, so a pool in renewed
        // use stays when the count next reaches zero.
        Create();
        // A derived class that inherits operator new but is larger than the block gets bad_alloc
        // instead of a block it would overrun.
        void* block = size <= blockSize ? pool->Allocate(size) : nullptr;
        if (block == nullptr)
            throw std::bad_alloc();
        ++live;
        return block;
    }
    void Deallocate(void* block)
    {
        if (block == nullptr)
            return;
        pool->Deallocate(block);
        if (--live == 0 && closing)
            Destroy();
    }
    void Cleanup()
    {
        // With two blocks out, clean-up only sets this flag, and the second Deallocate then
        // destroys the pool.
        closing = true;
        if (live == 0)
            Destroy();
    }
    void Destroy()
    {
        delete pool;
        pool = nullptr;
        closing = false;
    }
};

IntermediatePool gMeshRequestPool{"MeshIntermediateRenderer", sizeof(MeshIntermediateRenderer)};
IntermediatePool gDistanceSortedRequestPool{"MeshIntermediateRendererWithDistanceSortingOrder",
                                            sizeof(MeshIntermediateRendererWithDistanceSortingOrder)};

RegisterRuntimeInitializeAndCleanup gIntermediatePoolsRegistration(&InitializeIntermediateRendererPools,
                                                                   &CleanupIntermediateRendererPools);

// The casts are unchecked, so every instance of a batch must be a MeshIntermediateRenderer or
// derived from it.
MeshIntermediateRenderer& RequestOf(const BatchInstanceData& instance)
{
    return static_cast<MeshIntermediateRenderer&>(*static_cast<IntermediateRenderer*>(instance.renderer));
}

}  // namespace

void InitializeIntermediateRendererPools()
{
    gMeshRequestPool.Create();
    gDistanceSortedRequestPool.Create();
}

void CleanupIntermediateRendererPools()
{
    gMeshRequestPool.Cleanup();
    gDistanceSortedRequestPool.Cleanup();
}

// --- IntermediateRenderer ---

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererIntermediate), m_UsersNode(this)
{
    m_Properties.ComputeHash();  // an empty block carries the zero hash
}

IntermediateRenderer::~IntermediateRenderer()
{
    m_IsVisibleInScene = false;
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material,
                                      int layer, int shadowCastingMode, bool receiveShadows)
{
    m_Material = material;
    // The cast turns -1 into 4294967295, so one comparison also catches negative layers;
    // GetLayerMask needs 0 to 31 for its shift.
    m_Layer = uint32_t(layer) > 31 ? 0 : layer;
    m_CastShadows = uint8_t(shadowCastingMode);
    m_ReceiveShadows = receiveShadows;
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.transformType = ComputeTransformType(matrix, Vector3f::epsilon);
    m_TransformInfo.localAABB = localBounds;
    TransformAABB(localBounds, matrix, m_TransformInfo.worldAABB);
    RendererBecameVisible();
    // UpdateTransformInfo does nothing for requests, so the bounds computed above are final and no
    // refresh is due.
    ClearDirtyFlags();
}

// --- MeshIntermediateRenderer ---

void* MeshIntermediateRenderer::operator new(size_t size)
{
    return gMeshRequestPool.Allocate(size);
}

void MeshIntermediateRenderer::operator delete(void* block)
{
    gMeshRequestPool.Deallocate(block);
}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    // A request initialised without a mesh never joined a list, so removal is conditional.
    if (m_UsersNode.IsInList())
        m_UsersNode.RemoveFromList();
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          PPtr<Material> material, int layer, int shadowCastingMode,
                                          bool receiveShadows, int subMeshIndex)
{
    m_Mesh = mesh;
    if (mesh != nullptr)
    {
        mesh->GetIntermediateUsers().AddUser(m_UsersNode);
        // With three sub-meshes, 3 and -2 both become 0; without a mesh the index is kept as
        // given.
        if (subMeshIndex < 0 || uint32_t(subMeshIndex) >= mesh->GetSubMeshCount())
            subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    IntermediateRenderer::Initialize(matrix, localBounds, material, layer, shadowCastingMode, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const ChannelAssigns& channels)
{
    RenderSubMesh(m_SubMeshIndex, channels);
}

void MeshIntermediateRenderer::RenderSubMesh(int subMeshIndex, const ChannelAssigns& channels)
{
    if (m_Mesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    DrawUtil::DrawMeshRaw(channels, *m_Mesh, subMeshIndex);
}

void MeshIntermediateRenderer::RenderMultiple(const void* batchData, const ChannelAssigns& channels)
{
    // The cast is unchecked, so batchData must point to a RenderMultipleMeshData; this request
    // goes along as the batch source.
    RenderMultipleMeshes(GetGfxDevice(), *static_cast<const RenderMultipleMeshData*>(batchData), channels, *this);
}

Mesh* MeshIntermediateRenderer::GetBatchMesh(const BatchInstanceData& instance) const
{
    return RequestOf(instance).m_Mesh;
}

// --- MeshIntermediateRendererWithDistanceSortingOrder ---

void* MeshIntermediateRendererWithDistanceSortingOrder::operator new(size_t size)
{
    // The inherited operator would take blocks sized for the base class, so this kind has its own.
    return gDistanceSortedRequestPool.Allocate(size);
}

void MeshIntermediateRendererWithDistanceSortingOrder::operator delete(void* block)
{
    // The virtual destructor makes a delete through a base pointer end here, returning the block
    // to the pool it came from.
    gDistanceSortedRequestPool.Deallocate(block);
}

// --- IntermediateRenderers ---

IntermediateRenderers::IntermediateRenderers() : m_SceneNodes(kMemRenderer), m_BoundingBoxes(kMemRenderer) {}

void IntermediateRenderers::Add(IntermediateRenderer* request)
{
    SceneNode& node = m_SceneNodes.push_back();
    // Gives the fields not set below their default values.
    node = SceneNode();
    node.renderer = request;
    node.layer = request->GetLayer();
    m_BoundingBoxes.push_back(request->GetWorldAABB());
}

void IntermediateRenderers::Clear(size_t firstIndex)
{
    // The requests are deleted before the arrays shrink, while the nodes still hold their
    // pointers. Clear(1) on three requests destroys the second and third and leaves both arrays at
    // length 1; an index at or past the end changes nothing.
    for (size_t i = firstIndex; i < m_SceneNodes.size(); ++i)
        delete static_cast<IntermediateRenderer*>(m_SceneNodes[i].renderer);
    if (firstIndex < m_SceneNodes.size())
    {
        m_SceneNodes.resize_uninitialized(firstIndex);
        m_BoundingBoxes.resize_uninitialized(firstIndex);
    }
}
