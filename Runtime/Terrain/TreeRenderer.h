// The trees of one terrain for one camera. Near mesh trees draw with their
// own mesh through per-tree renderers the culling sees; far ones draw as
// billboards cut from the imposter texture: whole leaves of a spatial tree
// as one cached mesh each, the trees of the cross-fade band as one mesh
// rebuilt every pass. LOD trees always draw through per-tree renderers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/SpeedTreeWindManager.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Camera;
class Light;
class Mesh;
class ImposterRenderTexture;
class LegacyTreeInstanceRenderer;
class TreeIntermediateRenderer;
class BillboardAsset;
class SpeedTreeWindAsset;
struct IndexList;
namespace Ludra
{
class Material;
}

// One node of the spatial tree: a leaf holds instance indices, an inner node
// none (its children split its trees by a vertical plane).
struct TreeBinaryTree
{
    explicit TreeBinaryTree(TreeDatabase* owner) : database(owner) {}
    ~TreeBinaryTree();
    TreeBinaryTree(const TreeBinaryTree&) = delete;
    TreeBinaryTree& operator=(const TreeBinaryTree&) = delete;
    void DestroyMeshes();

    TreeDatabase* database;
    std::vector<int32_t> instances;
    AABB bounds = AABB::zero;
    // The cached billboard mesh of a leaf; a leaf of more trees than one
    // 16-bit mesh addresses keeps the rest in further meshes, in order.
    Mesh* mesh = nullptr;
    std::vector<Mesh*> moreMeshes;
    int32_t lastSortCell = -1;
    int32_t sortCell = -1;
    // 0 no mesh, 1 drawn in this pass, -1 drawn in the last pass only.
    int32_t visibility = 0;
    Plane splittingPlane;
    std::unique_ptr<TreeBinaryTree> left;
    std::unique_ptr<TreeBinaryTree> right;
};

struct TreeBinaryTreeBuilder
{
    static std::unique_ptr<TreeBinaryTree> Build(TreeDatabase& database, const Vector3f& position,
                                                 const Vector3f& size, int leafSize);
    static void Split(TreeBinaryTree& node, const Vector3f& position, const Vector3f& size, int leafSize);
    static AABB CalculateBounds(const std::vector<TreeInstance>& instances, const std::vector<int32_t>& indices,
                                const std::vector<TreeDatabase::Prototype>& prototypes, const Vector3f& position,
                                const Vector3f& size);
    static AABB CalculatePosBounds(const std::vector<TreeInstance>& instances, const std::vector<int32_t>& indices,
                                   const Vector3f& position, const Vector3f& size);
    static void EncapsulateBounds(MinMaxAABB& box, const TreeInstance& instance,
                                  const std::vector<TreeDatabase::Prototype>& prototypes, const Vector3f& position,
                                  const Vector3f& size);
};

// Six 16-bit indices a tree (v, v+1, v+2, v+2, v+1, v+3 with v four times
// its place in the list), the trees ordered back to front as seen from the
// camera cell (0 .. 8) around their leaf; cell 4 (above) keeps list order.
void WriteSortedBillboardIndices(const Vector3f* positions, int count, int cell, std::vector<uint16_t>& out);

class TreeRenderer
{
public:
    // Where each mesh renderer of an LOD prototype sits in the prefab, and
    // the levels that list it (bit e for level e).
    struct RendererLODInfo
    {
        Matrix4x4f localMatrix = Matrix4x4f::identity;
        uint32_t lodMask = 0;
    };
    // LOD prototypes only; empty for the others.
    struct PrototypeInfo
    {
        std::map<int32_t, RendererLODInfo> renderers;
        PPtr<SpeedTreeWindAsset> windAsset;
        SpeedTreeWindAsset* windAssetPointer = nullptr;
        Vector3f worldScale{1, 1, 1};
    };
    // One per LOD tree whose prototype has a wind asset.
    struct LODTreeInstanceData
    {
        enum : uint16_t
        {
            kWindComputed = 1,
            kHasWindData = 2,
        };
        uint16_t flags = 0;
        uint16_t prototypeIndex = 0;
        AABB bounds = AABB::zero;
        SpeedTreeWindAsset* windAsset = nullptr;
        LightweightSTWindInstance windInstance;
        MaterialPropertyBlock meshProperties;
        MaterialPropertyBlock billboardProperties;
    };
    // One per prototype with a usable billboard asset.
    struct BillboardRenderers
    {
        PPtr<BillboardAsset> asset;
        int32_t material = 0;
        int32_t mesh = 0;
        std::vector<int32_t> sceneNodes;
    };

    // Trees a 16-bit billboard mesh addresses (four vertices each).
    static constexpr int kMaxTreesPerBillboardMesh = 16384;
    static constexpr int kDefaultLeafSize = 500;

    TreeRenderer(TreeDatabase& database, const Vector3f& position);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void Render(Camera& camera, const std::vector<Light*>& lights, float treeDistance, float billboardDistance,
                float crossFade, int maxFullLOD, int layer);
    void ReloadTrees(int leafSize = kDefaultLeafSize);
    void CleanupBillboardMeshes();
    void UpdateProbeIndex(int offset, int count);
    // Appends the full trees' nodes and boxes, then every LOD node, for the
    // culling; each LOD tree's wind may tick once more after this.
    void CollectTreeRenderers(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& boxes);
    // After culling: the wind of each visible LOD renderer, once a node.
    void WillRenderTrees(const IndexList& visible, const SceneNode* nodes, bool* processed, int nodeCount);
    // The tree's wind block for this frame (null without wind data).
    MaterialPropertyBlock* ComputeWindProperties(int data, bool billboard, bool& hasWindData, float& windValue);
    LODGroupManager& GetLODGroupManager() { return m_LODGroupManager; }
    const std::vector<SceneNode>& GetLODTreeSceneNodes() const { return m_LODTreeSceneNodes; }
    const std::vector<PrototypeInfo>& GetPrototypeInfos() const { return m_PrototypeInfos; }
    const std::vector<LODTreeInstanceData>& GetLODTreeInstanceData() const { return m_LODTreeInstanceData; }
    int GetLODTreeSceneNode(int instance) const;

    // What a prototype's billboard takes from it and from its picture,
    // worked out once a mesh rather than once a tree; the first two rows lie
    // as the vector form reads them.
    struct BillboardShape
    {
        float size, width, below, above;
        float boxWidth, height, boxDepth, unused;  // width, height, width, 0
        float left, right, centre;
    };

    // Fills the mesh with the billboards of the trees (at most one mesh's
    // worth); with indices, six a tree in list order.
    void GenerateBillboardMesh(Mesh& mesh, const int32_t* indices, int count, bool withIndices) const;

    TreeDatabase* GetDatabase() const { return m_Database; }
    const TreeBinaryTree* GetTreeBinaryTree() const { return m_TreeBinaryTree.get(); }
    const std::vector<int32_t>& GetFullTrees() const { return m_FullTrees; }
    const std::vector<TreeBinaryTree*>& GetRenderedBatches() const { return m_RenderedBatches; }
    const std::vector<Mesh*>& GetBillboardMeshes() const { return m_BillboardMeshes; }
    int GetSingleBillboardCount() const { return m_SingleBillboardCount; }
    // This pass's single billboards, far to near.
    const std::vector<int32_t>& GetSingles() const { return m_Singles; }
    Ludra::Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    const MaterialPropertyBlock& GetBillboardProperties() const { return m_BillboardProperties; }
    ImposterRenderTexture* GetImposterRenderTexture() const { return m_ImposterRenderTexture.get(); }
    int GetCurrentLayer() const { return m_CurrentLayer; }
    Vector3f GetWorldPosition(const TreeInstance& instance) const;
    int GetMeshTreeSceneNode(int instance) const;
    LegacyTreeInstanceRenderer* GetMeshTreeRenderer(int instance) const;
    // The distances Render used last: the billboard distance lowered to the
    // tree distance, and the cross-fade band within the gap.
    float GetBillboardDistance() const { return m_LastBillboardDistance; }
    float GetCrossFade() const { return m_LastCrossFade; }

private:
    void RenderRecurse(TreeBinaryTree& node, const Vector4f planes[8], std::vector<int32_t>& singles,
                       const Vector3f& cameraPosition, float nearSqr, float farSqr);
    void RenderBatch(TreeBinaryTree& leaf);
    void SortLeaf(TreeBinaryTree& leaf, const Vector3f& cameraPosition);
    void PrepareBillboardShapes() const;
    void FillBillboardMeshes(std::vector<Mesh*>& meshes, const int32_t* indices, int count, bool withIndices,
                             bool dynamic) const;
    void DrawBillboardMesh(Mesh& mesh, Camera& camera);
    void UpdateShaderProps(const Camera& camera, float billboardDistance);
    void SetFullTreeProperties(const Camera& camera, float billboardDistance, float crossFade, int layer);
    AABB InstanceWorldBox(const TreeInstance& instance) const;
    AABB TreeWorldBox(int instance) const;

    // The renderer set.
    void PopulateRenderers();
    void ClearRenderers();
    void CreateMeshTreeRendererForTree(int instance);
    void InitializePrototypeInfos();
    void CreateLODRenderersForTree(int instance);
    void RenderLODTrees(const Camera& camera, int layer);
    void UpdateWindAssetPointers();
    void SetProbeIndex(TreeIntermediateRenderer& renderer) const;

    TreeDatabase* m_Database = nullptr;
    Ludra::Material* m_BillboardMaterial = nullptr;
    MaterialPropertyBlock m_BillboardProperties;
    Vector3f m_TerrainSize{0, 0, 0};
    int m_CurrentLayer = -1;
    Vector3f m_Position{0, 0, 0};
    std::unique_ptr<TreeBinaryTree> m_TreeBinaryTree;
    std::vector<Mesh*> m_BillboardMeshes;
    int m_SingleBillboardCount = 0;
    std::vector<int32_t> m_FullTrees;
    std::vector<TreeBinaryTree*> m_RenderedBatches;
    std::vector<TreeBinaryTree*> m_PreviousBatches;
    std::vector<int32_t> m_Singles;
    // Each single's distance (bits inverted) over its place in the walk.
    std::vector<uint64_t> m_SingleKeys;
    std::vector<int32_t> m_SortedSingles;
    mutable std::vector<BillboardShape> m_BillboardShapes;
    mutable std::vector<uint16_t> m_QuadIndices;
    std::unique_ptr<ImposterRenderTexture> m_ImposterRenderTexture;
    bool m_ReloadRenderers = false;
    size_t m_BuiltInstanceCount = 0;
    float m_LastBillboardDistance = 0.0f;
    float m_LastCrossFade = 0.0f;

    ForwardLinearAllocator m_RendererAllocator;
    std::vector<int32_t> m_TreeIndexToSceneNode;
    std::vector<SceneNode> m_MeshTreeSceneNodes;
    std::vector<AABB> m_MeshTreeBounds;
    int m_LightProbeOffset = -1;
    int m_LightProbeCount = 0;
    LODGroupManager m_LODGroupManager;
    std::vector<PrototypeInfo> m_PrototypeInfos;
    std::vector<LODTreeInstanceData> m_LODTreeInstanceData;
    std::vector<SceneNode> m_LODTreeSceneNodes;
    std::vector<AABB> m_LODTreeBounds;
    std::vector<BillboardRenderers> m_BillboardRenderers;
};
