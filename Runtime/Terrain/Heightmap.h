// The height field of one terrain: 16-bit samples on a square grid of
// 16·2^levels + 1 a side, the per-patch error and min/max tables of the
// level-of-detail quadtree, height and normal queries, and the physics
// height field that the terrain colliders share.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mesh/VertexData.h"

class PxHeightField;
struct PxHeightFieldDesc;
struct PxHeightFieldSample;
class TerrainData;
class TerrainRenderer;

// What the heightmap knows of a collider on its height field: a node of its
// list, and the rebuild it asks for once new heights have made a new field.
// The terrain collider implements it, so that this library never names it.
class HeightmapCollider
{
public:
    HeightmapCollider() : m_HeightmapNode(this) {}
    virtual void RebuildFromHeightmap() = 0;
    ListNode<HeightmapCollider>& GetHeightmapNode() { return m_HeightmapNode; }

protected:
    virtual ~HeightmapCollider() = default;

private:
    ListNode<HeightmapCollider> m_HeightmapNode;
};

// Invariant: the samples, tables and size agree as CheckLoaded requires, or
// all are empty (width, height and levels 0): every read may then index
// the arrays without clamping beyond the grid.
class Heightmap
{
public:
    // The sample value that stands for the full height (32766, not 32767).
    static constexpr float kMaxHeight = 32766.0f;
    static constexpr int kPatchCells = 16;
    static constexpr int kLargestLevels = 8;

    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;
    virtual void AwakeFromLoad(int /*mode*/) {}

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    float GetThickness() const { return m_Thickness; }
    const Vector3f& GetScale() const { return m_Scale; }
    const std::vector<int16_t>& GetHeights() const { return m_Heights; }
    const std::vector<float>& GetPrecomputedError() const { return m_PrecomputedError; }
    const std::vector<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }
    bool IsEmpty() const { return m_Width == 0; }

    // Replaces the whole field; false (and nothing changed) when the parts do
    // not agree as a loaded heightmap must. Call AwakeFromLoad() after it.
    bool SetData(int width, int levels, const Vector3f& scale, float thickness, std::vector<int16_t> heights,
                 std::vector<float> errors, std::vector<float> minMax);

    // World height of a sample above the terrain's origin; indices clamped.
    float GetHeight(int x, int y) const;
    float GetInterpolatedHeight(float x, float y) const;
    Vector3f GetInterpolatedNormal(float x, float y) const;
    static Vector3f CalculateNormalSobel(int x, int y, int width, int height, const int16_t* heights,
                                         const Vector3f& scale);
    // Like GetHeight, but indices outside the grid read the renderer's
    // neighbouring terrains (their shared border samples counted once).
    float GetHeightRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const;
    Vector3f CalculateNormalSobelRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const;
    // The 289 vertices of a patch, x outer and z inner, through strided
    // writers; normals read across terrain borders through the renderer.
    void FillPatchVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                           StrideIterator<Vector2f> uvs, int patchX, int patchY, int level,
                           const TerrainRenderer* renderer) const;
    Vector3f GetSize() const;
    AABB GetBounds() const;
    AABB GetBounds(int patchX, int patchY, int level) const;
    int GetPatchIndex(int patchX, int patchY, int level) const;
    // The patch count of the tables for a number of levels.
    static int GetPatchCount(int levels);
    float GetMaximumHeightError(int patchX, int patchY, int level) const;

    // Created on first use; null without a physics module or for an empty field.
    PxHeightField* GetPxHeightField();
    void CreatePhysics();
    // One word a sample (see Heightmap.cpp) into the buffer the description points at.
    void BuildDesc(PxHeightFieldDesc& desc, std::vector<PxHeightFieldSample>& samples) const;
    // After a load: a new physics field, and every linked collider rebuilt on it.
    void AwakeFromLoad();

    void AddCollider(HeightmapCollider& collider) { m_Colliders.push_back(collider.GetHeightmapNode()); }
    static void RemoveCollider(HeightmapCollider& collider) { collider.GetHeightmapNode().RemoveFromList(); }
    size_t CountColliders() const;

    // The checks a loaded heightmap must pass; a failure names the asset.
    bool CheckLoaded() const;

private:
    void ReleasePhysics();
    void MakeEmpty();
    float Sample(int x, int y) const;

    std::vector<int16_t> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Thickness = 1.0f;
    int32_t m_Levels = 0;
    Vector3f m_Scale{1, 1, 1};

    TerrainData* m_Owner;
    List<ListNode<HeightmapCollider>> m_Colliders;
    PxHeightField* m_PhysicsField = nullptr;
};
