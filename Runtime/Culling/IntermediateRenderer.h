// One-frame draw requests: a mesh (or one sub-mesh of it) with one material,
// a fixed world matrix and bounds, a layer and shadow flags, culled and drawn
// like the scene's renderers and destroyed in bulk when their list is
// cleared. The scene holds one list every camera sees; each camera holds one
// only it sees.
//
// Invariants: a list's node and bounds arrays have the same length and keep
// the order requests were added in; a list owns its requests and destroys
// them only through Clear. A request's world bounds are fixed at
// initialisation, so a mesh changing or going away never moves them.
#pragma once

#include <cstdint>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Mesh/IntermediateUsers.h"
#include "Runtime/Graphics/Renderer/MeshBatchSource.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class Mesh;

inline constexpr uint8_t kRendererIntermediate = 10;

class IntermediateRenderer : public BaseRenderer, public IntermediateAssetUser
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // A layer above 31 (or negative) draws on layer 0; the world bounds are
    // the local bounds through the matrix.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int layer,
                    int shadowCastingMode, bool receiveShadows);

    uint32_t GetLayer() const override { return uint32_t(m_Layer); }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return m_Material; }
    // The transform is fixed at initialisation.
    void UpdateTransformInfo() override {}
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    virtual Mesh* GetMesh() const { return nullptr; }
    virtual void UpdateAABB() {}

    // The request's own block, empty until its creator fills it; drawing uses
    // it once SetCustomProperties points at it.
    MaterialPropertyBlock& GetProperties() { return m_Properties; }
    void SetCustomProperties(MaterialPropertyBlock* block) { m_CustomProperties = block; }
    void SetSortingKey(uint32_t key) { m_SortingKey = key; }

protected:
    IntermediateUsers::Node m_UsersNode;
    PPtr<Material> m_Material;
    MaterialPropertyBlock m_Properties;
    int32_t m_Layer = 0;
};

class MeshIntermediateRenderer : public IntermediateRenderer, public MeshBatchSource
{
public:
    MeshIntermediateRenderer() = default;
    ~MeshIntermediateRenderer() override;

    // Memory comes from this kind's pool.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // The mesh part first (a sub-mesh index outside the mesh becomes 0), then the base form.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Material> material, int layer,
                    int shadowCastingMode, bool receiveShadows, int subMeshIndex);

    // Draws its own sub-mesh whatever the argument.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool AllowsBatching() const override { return m_Mesh != nullptr; }
    void RenderMultiple(const void* batchData, const ChannelAssigns& channels) override;
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    Mesh* GetMesh() const override { return m_Mesh; }
    void OnAssetDeleted() override { m_Mesh = nullptr; }
    void RenderSubMesh(int subMeshIndex, const ChannelAssigns& channels);

    using BaseRenderer::GetPropertyBlock;
    using MeshBatchSource::GetPropertyBlock;

protected:
    // Instances drawn together: the request's mesh.
    Mesh* GetBatchMesh(const BatchInstanceData& instance) const override;

    Mesh* m_Mesh = nullptr;
    int32_t m_SubMeshIndex = 0;
};

// Ordered among objects of equal queue by its own priority.
class MeshIntermediateRendererWithDistanceSortingOrder final : public MeshIntermediateRenderer
{
public:
    explicit MeshIntermediateRendererWithDistanceSortingOrder(uint16_t priority) : m_DistanceSortPriority(priority) {}

    static void* operator new(size_t size);
    static void operator delete(void* block);

    int GetDistanceSortPriority() const override { return m_DistanceSortPriority; }

private:
    uint16_t m_DistanceSortPriority;
};

// A list of requests with the node and bounds arrays culling reads.
class IntermediateRenderers
{
public:
    IntermediateRenderers();
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes ownership.
    void Add(IntermediateRenderer* request);
    // Destroys the requests from the index on.
    void Clear(size_t firstIndex = 0);

    const SceneNode* GetSceneNodes() const { return m_SceneNodes.data(); }
    const AABB* GetBoundingBoxes() const { return m_BoundingBoxes.data(); }
    size_t size() const { return m_SceneNodes.size(); }
    bool empty() const { return m_SceneNodes.empty(); }
    IntermediateRenderer* GetRenderer(size_t index) const
    {
        return static_cast<IntermediateRenderer*>(m_SceneNodes[index].renderer);
    }

private:
    dynamic_array<SceneNode> m_SceneNodes;
    dynamic_array<AABB> m_BoundingBoxes;
};

// The per-kind pools, made at run-time start and dropped at its clean-up
// (made on first use when start-up has not run, as in tests).
void InitializeIntermediateRendererPools();
void CleanupIntermediateRendererPools();
