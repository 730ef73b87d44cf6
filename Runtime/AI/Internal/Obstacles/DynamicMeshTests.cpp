/*
 * Exercises cutting, merging, linking, sliver removal and welding on small meshes whose results
 * can be worked out by hand. Most cases add unit squares, run the mesh through clipping or
 * FindNeighbors and compare counts, tags and areas. Polygons are recognised by their data values
 * where their indices may change.
 */
#include "Runtime/AI/Internal/Obstacles/DynamicMesh.h"

#include <gtest/gtest.h>

namespace
{
const float kEpsilon = 1e-4f;

// Planes of an axis-aligned box (x and z from lo to hi, y unbounded), pointing out.
DynamicMesh::DetailHull Prism(float x0, float z0, float x1, float z1, int poly)
{
    DynamicMesh::DetailHull hull;
    hull.planes.push_back(Plane(-1, 0, 0, x0));
    hull.planes.push_back(Plane(1, 0, 0, -x1));
    hull.planes.push_back(Plane(0, 0, -1, z0));
    hull.planes.push_back(Plane(0, 0, 1, -z1));
    // ClipPolys compares this with the data value given to AddPolygon, not with a polygon index.
    hull.polys.push_back(poly);
    return hull;
}

// A square over (x0, z0)-(x1, z1) in the navigation winding.
void AddSquare(DynamicMesh& mesh, float x0, float z0, float x1, float z1, int data)
{
    DynamicMesh::Polygon square(kMemTempAlloc);
    square.push_back(Vector3f(x0, 0, z0));
    square.push_back(Vector3f(x0, 0, z1));
    square.push_back(Vector3f(x1, 0, z1));
    square.push_back(Vector3f(x1, 0, z0));
    mesh.AddPolygon(square, data, 0);
}

float PolyArea(const DynamicMesh& mesh, int i)
{
    const DynamicMesh::Poly& p = mesh.GetPoly(i);
    float area = 0.0f;
    // Fans out from vertex 0, which is valid for convex polygons. XZArea is twice a triangle's
    // area, so the unit square sums to 2 and is halved to 1.
    for (int k = 1; k + 1 < p.m_VertexCount; ++k)
        area += XZArea(mesh.GetVertex(p.m_Vertices[0]), mesh.GetVertex(p.m_Vertices[k]),
                       mesh.GetVertex(p.m_Vertices[k + 1]));
    return area * 0.5f;
}
} // namespace

TEST(DynamicMeshTest, HullsRemoveContainedPolygonsAndLeaveOutsideOnes)
{
    DynamicMesh mesh(kEpsilon);
    AddSquare(mesh, 0, 0, 1, 1, 0);
    AddSquare(mesh, 5, 0, 6, 1, 1);
    // The hull may cut only polygon 1: polygon 0 lies inside it, but is not listed.
    std::vector<DynamicMesh::DetailHull> hulls;
    hulls.push_back(Prism(-1, -1, 2, 2, 1));
    // Polygon 1 is listed but lies at x = 5 to 6, beyond the hull's side at x = 2, so the
    // intersection is empty and nothing changes.
    EXPECT_FALSE(mesh.ClipPolys(hulls));
    ASSERT_EQ(mesh.PolyCount(), 2);
    EXPECT_EQ(mesh.GetPoly(0).m_New, 0);

    // Now polygon 0 is the target and lies wholly inside, so it goes without leaving pieces;
    // polygon 1 moves to index 0 with its data and its m_New of 0.
    hulls[0].polys[0] = 0;
    EXPECT_TRUE(mesh.ClipPolys(hulls));
    ASSERT_EQ(mesh.PolyCount(), 1);
    EXPECT_EQ(mesh.GetData(0), 1);
    EXPECT_EQ(mesh.GetPoly(0).m_New, 0);
}

TEST(DynamicMeshTest, ACutThroughTheMiddleLeavesConvexPiecesOfAtMostSixVertices)
{
    struct Case
    {
        float x0, z0, x1, z1, kept;
    };
    // The last figure is the area left of the unit square: 1 - 0.2 for the strip, 1 - 0.5 * 0.5
    // for the hole and for the corner.
    const Case cases[] = {
        {0.4f, -1.0f, 0.6f, 2.0f, 0.8f},  // a strip across
        {0.25f, 0.25f, 0.75f, 0.75f, 0.75f}, // a hole in the middle
        {0.5f, 0.5f, 2.0f, 2.0f, 0.75f},  // one corner cut off
    };
    for (const Case& c : cases)
    {
        DynamicMesh mesh(kEpsilon);
        AddSquare(mesh, 0, 0, 1, 1, 7);
        std::vector<DynamicMesh::DetailHull> hulls;
        hulls.push_back(Prism(c.x0, c.z0, c.x1, c.z1, 7));
        ASSERT_TRUE(mesh.ClipPolys(hulls));
        mesh.FindNeighbors();
        float area = 0.0f;
        ASSERT_GT(mesh.PolyCount(), 0);
        for (int i = 0; i < mesh.PolyCount(); ++i)
        {
            const DynamicMesh::Poly& p = mesh.GetPoly(i);
            // The square was added with 0, so a 1 here shows that the polygon came from the cut;
            // its data value 7 must be inherited.
            EXPECT_EQ(p.m_New, 1);
            EXPECT_EQ(mesh.GetData(i), 7);
            ASSERT_GE(p.m_VertexCount, 3);
            ASSERT_LE(p.m_VertexCount, 6);
            const int n = p.m_VertexCount;
            // Checks each corner for convexity, with the same 0.01 margin that a merge demands.
            for (int k = 0; k < n; ++k)
                EXPECT_GT(XZArea(mesh.GetVertex(p.m_Vertices[(k + n - 1) % n]), mesh.GetVertex(p.m_Vertices[k]),
                                 mesh.GetVertex(p.m_Vertices[(k + 1) % n])),
                          0.01f);
            // No piece reaches into the cut.
            Vector3f centre = Vector3f::zero;
            for (int k = 0; k < n; ++k)
                centre += mesh.GetVertex(p.m_Vertices[k]);
            // The mean of a convex polygon's vertices lies inside it, so one point per piece is
            // enough to place it. The area sum then rules out gaps and overlaps that this test
            // alone would miss.
            centre /= float(n);
            EXPECT_FALSE(centre.x > c.x0 && centre.x < c.x1 && centre.z > c.z0 && centre.z < c.z1);
            area += PolyArea(mesh, i);
        }
        EXPECT_NEAR(area, c.kept, 1e-4f);
    }
}

TEST(DynamicMeshTest, TrianglesMergeOnlyOverExactlyEqualEdges)
{
    DynamicMesh::Polygon a(kMemTempAlloc), b(kMemTempAlloc), out(kMemTempAlloc);
    a.push_back(Vector3f(0, 0, 0));
    a.push_back(Vector3f(0, 0, 1));
    a.push_back(Vector3f(1, 0, 1));
    b.push_back(Vector3f(0, 0, 0));
    b.push_back(Vector3f(1, 0, 1));
    b.push_back(Vector3f(1, 0, 0));
    ASSERT_TRUE(DynamicMesh::MergePolygons(out, a, b));
    // Two triangles sharing an edge give 3 + 3 - 2 = 4 corners.
    EXPECT_EQ(out.size(), 4u);

    // The shift is far below the weld tolerance of 1e-4 but still prevents the merge, because
    // merging compares coordinates before any welding.
    b[1].x = 1.0f + 1e-6f;
    EXPECT_FALSE(DynamicMesh::MergePolygons(out, a, b));
}

TEST(DynamicMeshTest, NeighboursNameSharedEdgesAndBordersStayZero)
{
    DynamicMesh mesh(kEpsilon);
    AddSquare(mesh, 0, 0, 1, 1, 0);
    AddSquare(mesh, 1, 0, 2, 1, 1);
    mesh.FindNeighbors();
    ASSERT_EQ(mesh.PolyCount(), 2);
    // The squares have eight corners, and the two pairs at x = 1 are welded together.
    EXPECT_EQ(mesh.VertCount(), 6);
    int shared = 0;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k)
        {
            const uint16_t nei = mesh.GetPoly(i).m_Neighbours[k];
            if (nei != 0)
            {
                // Neighbours are stored as index plus one: polygon 0 names 2 and polygon 1 names
                // 1. The shared edge is seen once from each side, hence a total of two.
                EXPECT_EQ(nei, 2 - i);
                ++shared;
            }
        }
    EXPECT_EQ(shared, 2);
}

TEST(DynamicMeshTest, SliversCollapseIntoTheirNeighbours)
{
    DynamicMesh mesh(kEpsilon);
    AddSquare(mesh, 0, 0, 1, 1, 0);
    // A triangle whose third corner lies a hair beside the square's east edge.
    DynamicMesh::Polygon sliver(kMemTempAlloc);
    sliver.push_back(Vector3f(1, 0, 0));
    sliver.push_back(Vector3f(1, 0, 1));
    // In single precision 1 + 1e-9 rounds to 1, so the area is exactly zero and the sliver is
    // collapsed.
    sliver.push_back(Vector3f(1.0f + 1e-9f, 0, 0.5f));
    mesh.AddPolygon(sliver, 1, 1);
    mesh.FindNeighbors();
    ASSERT_EQ(mesh.PolyCount(), 1);
    EXPECT_EQ(mesh.GetData(0), 0);
    // The collapse renames one index that the square uses too, so the square keeps four corners,
    // and the vertex no longer used leaves the pool at four.
    EXPECT_EQ(mesh.GetPoly(0).m_VertexCount, 4);
    EXPECT_EQ(mesh.VertCount(), 4);
}

TEST(DynamicMeshTest, TheWelderJoinsPointsWithinItsTolerance)
{
    dynamic_array<Vector3f> pool(kMemTempAlloc);
    VertexWelder<64> welder(pool, 0.01f);
    const int a = welder.AddUnique(Vector3f(0.1f, 0, 0));
    // The distance is sqrt(0.005² + 0.005²), about 0.007 and within 0.01. The next point is 0.011
    // from the stored one, so it becomes a new vertex.
    EXPECT_EQ(welder.AddUnique(Vector3f(0.105f, 0, 0.005f)), a);
    EXPECT_NE(welder.AddUnique(Vector3f(0.111f, 0, 0)), a);
    // Across a cell boundary and at the truncated origin cell alike.
    const int b = welder.AddUnique(Vector3f(-0.001f, 0, 0));
    EXPECT_EQ(welder.AddUnique(Vector3f(0.001f, 0, 0)), b);
    // The cell number is clamped instead of overflowing, so the search covers one cell in x and
    // ends; the point takes the next index, 3.
    EXPECT_EQ(welder.AddUnique(Vector3f(1e30f, 0, 0)), 3);
    EXPECT_EQ(pool.size(), 4u);
}
