/*
 * Runs the ground height lookup over floors of two triangles and a terrain of constant height, so
 * the expected heights can be worked out by hand. The first test covers meshes alone, with and
 * without a node tree; the second adds a terrain through a registered manager and feeds in damaged
 * meshes; the third calls the triangle clipping directly. The query borrows meshes and heightmaps,
 * so the tests declare them before the query that reads them.
 */
#include "Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h"

#include <gtest/gtest.h>

#include "Runtime/Interfaces/ITerrainManager.h"

namespace
{
// Terrain at a fixed height over x, z in [0, 10].
class FlatTerrain : public ITerrainManager
{
public:
    explicit FlatTerrain(float y) : m_Height(y) {}
    PxHeightField* Heightmap_GetPxHeightField(Heightmap&) const override { return nullptr; }
    Vector3f Heightmap_GetSize(const Heightmap&) const override { return Vector3f(10, 0, 10); }
    AABB GetWorldAABB(Ludra::Component&) const override { return AABB(); }
    bool GetInterpolatedHeight(const Object*, const Vector3f& origin, const Vector3f& p, float& h) const override
    {
        if (p.x < origin.x || p.x > origin.x + 10 || p.z < origin.z || p.z > origin.z + 10)
            return false;
        h = origin.y + m_Height;
        return true;
    }

private:
    float m_Height;
};

// Registers the terrain manager for one test and clears it in the destructor, which also runs when
// a failed ASSERT leaves the test early. Declare it after the terrain, so that the registration
// ends before the terrain is destroyed.
struct TerrainScope
{
    explicit TerrainScope(ITerrainManager* t) { SetITerrainManager(t); }
    ~TerrainScope() { SetITerrainManager(nullptr); }
};

// Two triangles covering x, z in [0, 4] at height y.
HeightMeshData Floor(float y, bool tree)
{
    HeightMeshData mesh;
    mesh.m_Vertices = {Vector3f(0, y, 0), Vector3f(0, y, 4), Vector3f(4, y, 4), Vector3f(4, y, 0)};
    mesh.m_Indices = {0, 1, 2, 0, 2, 3};
    // Centre and half extents: 2 - 2 = 0 to 2 + 2 = 4 in x and z, flat in y.
    mesh.m_Bounds = AABB(Vector3f(2, y, 2), Vector3f(2, 0, 2));
    if (tree)
        mesh.m_Nodes = {HeightMeshBVNode{Vector3f(0, y, 0), Vector3f(4, y, 4), -3, 0},
                        HeightMeshBVNode{Vector3f(0, y, 0), Vector3f(4, y, 4), 0, 1},
                        HeightMeshBVNode{Vector3f(0, y, 0), Vector3f(4, y, 4), 1, 1}};
    return mesh;
}
} // namespace

TEST(HeightMeshQueryTest, HeightsComeFromTheNearestSurfaceBelowTheProbe)
{
    HeightMeshQuery query;
    const float climb = 0.4f;
    // The range is 0.4 * 1.05 = 0.42, a little over the climb, so a search from y = 0 starts above
    // a floor at 0.4.
    query.Init(climb * 1.05f, 0.0f);
    EXPECT_FLOAT_EQ(query.GetHorizontalRadius(), 0.001f);
    Vector3f p(1, 0, 1);
    EXPECT_FALSE(query.SetPositionHeight(p));
    EXPECT_EQ(p, Vector3f(1, 0, 1));

    for (bool tree : {false, true})
    {
        SCOPED_TRACE(tree);
        const HeightMeshData meshes[2] = {Floor(0.0f, tree), Floor(climb, tree)};
        HeightMeshQuery q;
        q.Init(climb * 1.05f, 0.1f);
        EXPECT_EQ(q.AddHeightData(3, meshes, 2, nullptr, 0), 0);
        // A step up of the walkable climb is found; the surface at the probe is not.
        Vector3f on(1, 0, 1);
        ASSERT_TRUE(q.SetPositionHeight(on));
        EXPECT_FLOAT_EQ(on.y, climb);
        float h = 0;
        EXPECT_TRUE(q.GetGeometryHeight(Vector3f(1, climb, 1), h));
        EXPECT_FLOAT_EQ(h, 0.0f);
        Vector3f off(7, 0, 7);
        EXPECT_FALSE(q.SetPositionHeight(off));
        EXPECT_EQ(off.y, 0.0f);
        q.RemoveHeightData(3);
        EXPECT_FALSE(q.HasHeightData());
    }
}

TEST(HeightMeshQueryTest, TerrainWinsTiesAndUnsoundMeshesAreLeftOut)
{
    FlatTerrain terrain(0.25f);
    TerrainScope scope(&terrain);
    const HeightMeshData mesh[1] = {Floor(0.25f, false)};
    const HeightmapData heightmap[1] = {HeightmapData{Vector3f(0, 0, 0), PPtr<Object>()}};
    HeightMeshQuery q;
    q.Init(1.0f, 0.1f);
    q.AddHeightData(0, mesh, 1, heightmap, 1);
    float h = 0;
    ASSERT_TRUE(q.GetTerrainHeight(Vector3f(1, 1, 1), h));
    EXPECT_FLOAT_EQ(h, 0.25f);
    Vector3f p(1, 0, 1);
    ASSERT_TRUE(q.SetPositionHeight(p));
    EXPECT_FLOAT_EQ(p.y, 0.25f);
    // Beyond the mesh only the terrain answers.
    Vector3f beyond(8, 0, 8);
    ASSERT_TRUE(q.SetPositionHeight(beyond));
    EXPECT_FLOAT_EQ(beyond.y, 0.25f);

    HeightMeshData damaged[4] = {Floor(0, true), Floor(0, true), Floor(0, true), Floor(0, true)};
    // Seven indices no longer make whole triangles, and index 4 in the next copy names a fifth
    // vertex where only 0 to 3 exist. The last two copies have one altered node each.
    damaged[0].m_Indices.push_back(1);
    damaged[1].m_Indices[4] = 4;
    damaged[2].m_Nodes[1].n = 3;
    damaged[3].m_Nodes[0].i = -4;
    HeightMeshQuery checked;
    checked.Init(1.0f, 0.1f);
    EXPECT_EQ(checked.AddHeightData(1, damaged, 4, nullptr, 0), 4);
    EXPECT_FALSE(checked.GetGeometryHeight(Vector3f(1, 1, 1), h));
}

TEST(HeightMeshQueryTest, TrianglesTouchingTheSquareOnlyAtAPointGiveNoHeight)
{
    const Vector3f probe(0, 5, 0);
    float h = 0;
    // The square is [-1, 1]; this triangle meets it only in the corner (1, 1).
    EXPECT_FALSE(ClosestHeightPointTriangle(probe, 1.0f, Vector3f(1, 0, 1), Vector3f(1, 0, 3), Vector3f(3, 0, 1), h));
    // Along an edge only.
    EXPECT_FALSE(ClosestHeightPointTriangle(probe, 1.0f, Vector3f(1, 0, -1), Vector3f(1, 0, 1), Vector3f(3, 0, 0), h));
    // This triangle lies in the plane y = z + 2 and holds the points with x + z <= 0. Inside the
    // square its highest z is 1, at x = -1, which gives 3; the vertex at height 4 is outside and
    // must not count.
    ASSERT_TRUE(ClosestHeightPointTriangle(probe, 1.0f, Vector3f(-2, 0, -2), Vector3f(-2, 4, 2), Vector3f(2, 0, -2), h));
    EXPECT_FLOAT_EQ(h, 3.0f);
}
