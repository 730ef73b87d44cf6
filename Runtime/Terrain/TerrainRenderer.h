// One terrain's height field drawn for one camera: the complete quadtree of
// 17 x 17-vertex patches, the level of detail chosen each frame from the
// camera distance and the patches' height errors, neighbouring drawn
// patches kept within one level of each other (across terrain borders too),
// one vertex buffer per drawn patch (recycled through a free list), one of
// 16 index buffers per patch to stitch its edges, and one one-frame
// renderer per drawn patch and material.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mesh/VertexData.h"

class Camera;
class IndexBuffer;
class MeshVertexFormat;
class TerrainData;
class Transform;
class VertexBuffer;
namespace Ludra
{
class Material;
}

struct alignas(64) QuadTreeNode
{
    enum State : uint8_t
    {
        kHidden = 0,  // an ancestor is drawn
        kSplit = 1,   // the children decide
        kDrawn = 2
    };
    enum Flags : uint8_t
    {
        kNearBasemap = 1,      // drawn with the splat materials
        kRefillVertices = 2,
        kChooseIndices = 4
    };
    // What the level-of-detail steps read, in the first 64 bytes.
    AABB worldBounds;
    float maxHeightError = 0;
    uint8_t state = kHidden;
    uint8_t flags = 0;
    // A bit per direction whose edge lies on the terrain's border.
    uint8_t borderEdges = 0;
    uint8_t builtState = kHidden;
    int level = 0;
    // Places in the renderer's node array, made with the nodes: the parent
    // (-1 at the root), the first child (-1 at level 0; the others follow at
    // +1, +childRow and +childRow + 1), and per axis (x, then y) the
    // same-level neighbour across the parent's edge (the node itself where
    // that edge is the terrain's) and that neighbour's parent.
    int32_t parent = -1;
    int32_t firstChild = -1;
    int32_t childRow = 0;
    int32_t across[2] = {0, 0};
    int32_t acrossParent[2] = {0, 0};

    IndexBuffer* indexBuffer = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    uint32_t indexCount = 0;
    uint32_t stride = 0;
    AABB localBounds;
    int edgeMask = 15;
    int x = 0, y = 0;
};
static_assert(sizeof(QuadTreeNode) == 128, "a node is two cache lines, the walk's in the first");
static_assert(offsetof(QuadTreeNode, indexBuffer) == 64, "the walk's fields fill the first cache line, no more");

class TerrainRenderer
{
public:
    // The neighbours' slots, as FindNeighbor's directions name them.
    enum Direction
    {
        kLeft = 0,    // −X
        kRight = 1,   // +X
        kTop = 2,     // +Z
        kBottom = 3   // −Z
    };
    static constexpr int kPatchVertexCount = 17 * 17;
    static constexpr uint32_t kVertexStride = 32;

    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    TerrainRenderer* GetNeighbor(Direction direction) const { return m_Neighbors[direction]; }

    // Level-of-detail choice for a camera, or for its numbers.
    void RenderStep1(Camera& camera, int maximumLOD, float pixelError, float basemapDistance);
    void RenderStep1(const Vector3f& cameraPosition, float fieldOfView, float pixelHeight, float nearClip,
                     int maximumLOD, float pixelError, float basemapDistance);
    // Level transitions; after every terrain of the camera has run step 1 and got its neighbours.
    void RenderStep2();
    // Builds the drawn patches' meshes and queues their renderers for the camera.
    void RenderStep3(Camera* camera, int layer, bool castShadows, int reflectionProbeUsage, Transform* probeAnchor,
                     Ludra::Material* const* materials, int materialCount, Ludra::Material* basemapMaterial);

    void ReloadPrecomputedError();
    void ReloadAll();
    // Device loss: every buffer goes; drawing makes them again.
    void UnloadFromGfxDevice();
    void ReloadToGfxDevice() {}

    QuadTreeNode* GetNode(int x, int y, int level) { return GetNodeAndRenderer(x, y, level).first; }
    std::pair<QuadTreeNode*, TerrainRenderer*> GetNodeAndRenderer(int x, int y, int level);
    std::pair<QuadTreeNode*, TerrainRenderer*> FindNeighborAndRenderer(const QuadTreeNode& node, int direction);
    QuadTreeNode* FindChild(const QuadTreeNode& node, int i);
    int CalculateEdgeMask(const QuadTreeNode& node);
    QuadTreeNode& GetRoot() { return m_Nodes.back(); }
    const std::vector<QuadTreeNode>& GetNodes() const { return m_Nodes; }
    int GetLevels() const { return m_Levels; }
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }

    // The patch's buffer filled with its vertices (from the free list first).
    VertexBuffer* GetPatchVertexStream(int x, int y, int level);
    IndexBuffer* GetPatchIndexBuffer(int mask, uint32_t& count);
    void ReclaimPatchVertexBuffer(VertexBuffer* buffer) { m_FreeVertexBuffers.push_back(buffer); }
    size_t GetFreeVertexBufferCount() const { return m_FreeVertexBuffers.size(); }
    MeshVertexFormat* GetPatchMeshVertexFormat();

    void SetLightmapIndex(int type, uint16_t index) { m_LightmapIndex[type] = index; }
    void SetLightmapST(int type, const Vector4f& scaleOffset) { m_LightmapST[type] = scaleOffset; }

private:
    void RebuildNodes();
    void CleanupMeshes();
    void RecursiveCalculateLod(QuadTreeNode& node);
    void MarkDrawn(QuadTreeNode& node, float distanceSquared);
    bool NeedsTransition(const QuadTreeNode& node) const;
    void EnforceNeighborTransitions(QuadTreeNode& node);
    void MarkChildVisibilityRecurse(QuadTreeNode& node, uint8_t state);
    void EnforceLodTransitions(QuadTreeNode& node);
    void ForceSplitParent(QuadTreeNode& node);
    void RecursiveRenderMeshes(QuadTreeNode& node);
    void RecursiveRemoveMeshes(QuadTreeNode& node);
    void RemoveMesh(QuadTreeNode& node);
    void BuildRenderer(QuadTreeNode& node, bool rebuild, int mask);
    void RenderNode(QuadTreeNode& node);
    void CreateQuadTreeNodeRenderer(QuadTreeNode& node, const Matrix4x4f& matrix, Ludra::Material* material);
    bool IsRoot(const QuadTreeNode& node) const { return &node == &m_Nodes.back(); }
    float DistanceSquared(const QuadTreeNode& node) const;

    TerrainRenderer* m_Neighbors[4] = {nullptr, nullptr, nullptr, nullptr};
    uint8_t m_NeighborEdges = 0;  // a bit per direction with a neighbour
    Vector3f m_Scale{1, 1, 1};
    std::vector<QuadTreeNode> m_Nodes;
    // The first node index of each level, so that a lookup is one sum.
    std::vector<int> m_LevelOffsets;
    int m_Levels = 0;
    Vector3f m_Position;
    bool m_CastShadows = false;
    Vector3f m_CameraPosition{0, 0, 0};
    int m_MinimumLevel = 0;
    float m_ErrorFactor = 0;
    float m_TangentFieldOfView = std::numeric_limits<float>::quiet_NaN();
    float m_HalfFieldOfViewTangent = 0;
    float m_BasemapDistanceSquared = 0;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Ludra::Material* m_BasemapMaterial = nullptr;
    std::vector<Ludra::Material*> m_Materials;
    int m_ReflectionProbeUsage = 0;
    int32_t m_ProbeAnchor = 0;
    PPtr<TerrainData> m_TerrainData;
    Vector4f m_LightmapST[2] = {Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0)};
    uint16_t m_LightmapIndex[2] = {65535, 65535};
    std::vector<VertexBuffer*> m_FreeVertexBuffers;
    std::pair<uint32_t, IndexBuffer*> m_IndexBuffers[16] = {};
    VertexChannelsInfo m_Channels;
    MeshVertexFormat* m_VertexFormat = nullptr;
};

// One drawn patch with one material, for one camera render.
class QuadTreeNodeRenderer final : public IntermediateRenderer
{
public:
    QuadTreeNodeRenderer(TerrainRenderer& terrain, QuadTreeNode& node) : m_Terrain(&terrain), m_Node(&node) {}
    // Memory comes from this kind's pool.
    static void* operator new(size_t size);
    static void operator delete(void* block);
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void OnAssetDeleted() override {}
    QuadTreeNode* GetNode() const { return m_Node; }

private:
    TerrainRenderer* m_Terrain;
    QuadTreeNode* m_Node;
};
