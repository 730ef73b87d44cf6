/*
 * Checks that obstacles become the expected outward-facing planes, and that the polygon helpers
 * for offsetting, simplifying and clipping handle corner cases. The hull cases build an obstacle
 * record from shape, centre, half extents and tilt, pass it on with an origin, an agent height and
 * an agent radius, and compare plane counts and signed distances with figures worked out by hand.
 * A negative distance means inside. Some checks index into the planes, so they depend on the
 * order: sides first, then the bottom cap, then the top cap.
 */
#include "Runtime/AI/Internal/Obstacles/CarveHull.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"

namespace
{
// Tilts the obstacle about the x axis by tiltX radians: its up axis becomes (0, cos, sin) and
// leans towards +z, while the three axes stay orthonormal. Without a tilt they are the world axes.
NavMeshCarveData Record(int shape, const Vector3f& centre, const Vector3f& extents, float tiltX = 0.0f)
{
    NavMeshCarveData c;
    c.shape = shape;
    c.center = centre;
    c.extents = extents;
    const float s = std::sin(tiltX), k = std::cos(tiltX);
    c.xAxis = Vector3f(1, 0, 0);
    c.yAxis = Vector3f(0, k, s);
    c.zAxis = Vector3f(0, -s, k);
    // The world half extents depend on the axes, so the bounds can be filled in only after the
    // axes are set.
    Vector3f half;
    if (shape == kObstacleShapeBox)
        CalcBoxWorldExtents(half, c.extents, c.xAxis, c.yAxis, c.zAxis);
    else
        CalcCapsuleWorldExtents(half, c.extents, c.xAxis, c.yAxis, c.zAxis);
    c.bounds = MinMaxAABB(centre - half, centre + half);
    return c;
}

// Caps along the obstacle's up direction plus any level caps.
int Caps(const CarveHullPlanes& planes)
{
    int n = 0;
    // The comparison is exact: a side counts as vertical only if its normal.y is precisely zero,
    // so even a rounding residue there would raise the count.
    for (const Plane& p : planes)
        n += p.normal.y != 0.0f;
    return n;
}
} // namespace

TEST(CarveHullTest, AnUprightCubeHasFourSidesAndTwoCaps)
{
    CarveHullPlanes planes(kMemTempAlloc);
    // Taking off the origin (3, 0, 4) puts the cube's centre at (0, 1, 0), so its caps belong at y
    // = 0.5 and y = 1.5.
    const NavMeshCarveData cube = Record(kObstacleShapeBox, Vector3f(3, 1, 4), Vector3f(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(CalculateBoxHull(planes, cube, Vector3f(3, 0, 4), 0.0f, 0.0f));
    ASSERT_EQ(planes.size(), 6u);
    // Every side lies 0.5 from the centre; the caps at the top and bottom faces.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(planes[i].GetDistanceToPoint(Vector3f(0, 1, 0)), -0.5f, 1e-5f);
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3f(0, 0.5f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3f(0, 1.5f, 0)), 0.0f, 1e-5f);

    // The agent height lowers only the bottom cap; the radius pushes the sides out.
    ASSERT_TRUE(CalculateBoxHull(planes, cube, Vector3f(3, 0, 4), 2.0f, 0.25f));
    // The bottom face at 0.5 less the agent height of 2 gives -1.5. The side distance below is the
    // half width 0.5 plus the radius 0.25, and finding it at index 0 also shows that the second
    // build replaced the first one's planes.
    EXPECT_NEAR(planes[planes.size() - 2].GetDistanceToPoint(Vector3f(0, -1.5f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes.back().GetDistanceToPoint(Vector3f(0, 1.5f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(planes[0].GetDistanceToPoint(Vector3f(0, 1, 0)), -0.75f, 1e-5f);
}

TEST(CarveHullTest, OnlyAStronglyTiltedPoleGetsLevelCaps)
{
    CarveHullPlanes planes(kMemTempAlloc);
    const float tilt = 20.0f * 3.14159265f / 180.0f;
    // This pole and the next differ only in tilt, so the two extra caps can come only from the 20
    // degree lean.
    ASSERT_TRUE(CalculateBoxHull(planes, Record(kObstacleShapeBox, Vector3f(0, 2, 0), Vector3f(0.1f, 2, 0.1f), tilt),
                                 Vector3f::zero, 1.0f, 0.1f));
    EXPECT_EQ(Caps(planes), 4);
    ASSERT_TRUE(CalculateBoxHull(planes, Record(kObstacleShapeBox, Vector3f(0, 2, 0), Vector3f(0.1f, 2, 0.1f)),
                                 Vector3f::zero, 1.0f, 0.1f));
    EXPECT_EQ(Caps(planes), 2);
    // A cube's weighted axes sum back to world up at any tilt.
    ASSERT_TRUE(CalculateBoxHull(planes, Record(kObstacleShapeBox, Vector3f(0, 2, 0), Vector3f(1, 1, 1), tilt),
                                 Vector3f::zero, 1.0f, 0.1f));
    EXPECT_EQ(Caps(planes), 2);
}

TEST(CarveHullTest, ACapsuleFootprintIsAnOctagonAroundTheWidenedCircle)
{
    CarveHullPlanes planes(kMemTempAlloc);
    ASSERT_TRUE(CalculateCapsuleHull(planes, Record(kObstacleShapeCapsule, Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f)),
                                     Vector3f::zero, 2.0f, 0.2f));
    ASSERT_EQ(planes.size(), 10u);
    // Sides 0.7 from the axis put the corners 0.7 / cos(22.5°) ≈ 0.758 out, at multiples of 45°.
    for (int i = 0; i < 8; ++i)
    {
        // The capsule's axis passes through the local origin, so a side's plane constant is
        // directly minus the widened radius: 0.5 + 0.2 = 0.7.
        EXPECT_NEAR(planes[i].distance, -0.7f, 1e-4f);
        EXPECT_NEAR(planes[i].normal.y, 0.0f, 1e-6f);
        const float a = std::atan2(planes[i].normal.z, planes[i].normal.x) * 180.0f / 3.14159265f;
        // Side normals must sit halfway between the corners, at 22.5° plus multiples of 45°.
        // Adding 360 keeps the fmod argument positive for the negative angles of atan2: -22.5
        // becomes 360, whose remainder is 0.
        EXPECT_NEAR(std::fmod(a + 360.0f + 22.5f, 45.0f), 0.0f, 1e-2f) << a;
    }
}

TEST(CarveHullTest, OffsetPolygonMitersSquaresAndBevelsSpikes)
{
    CarvePolygon2D square(kMemTempAlloc), out(kMemTempAlloc);
    square.push_back(Vector2f(0, 0));
    square.push_back(Vector2f(0, 1));
    square.push_back(Vector2f(1, 1));
    square.push_back(Vector2f(1, 0));
    OffsetPolygon(out, square, 0.1f);
    ASSERT_EQ(out.size(), 4u);
    // Each corner moves 0.1 along both of its edge normals, hence 0.1 * sqrt(2) along the
    // diagonal, and a mitred corner keeps its index.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Magnitude(out[i] - square[i]), 0.1f * std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(out[0].x, -0.1f, 1e-6f);
    EXPECT_NEAR(out[0].y, -0.1f, 1e-6f);

    // Only the spike's tip turns by more than 90 degrees.
    CarvePolygon2D spike(kMemTempAlloc);
    spike.push_back(Vector2f(0, 0));
    spike.push_back(Vector2f(0, 1));
    spike.push_back(Vector2f(0.5f, 5));
    spike.push_back(Vector2f(1, 1));
    spike.push_back(Vector2f(1, 0));
    OffsetPolygon(out, spike, 0.1f);
    // The two base corners turn by exactly 90 degrees and still get one mitred point each, as do
    // the shoulders; the tip gets two, so 4 + 2 = 6.
    EXPECT_EQ(out.size(), 6u);
}

TEST(CarveHullTest, FootprintsThatCollapseGiveNoHull)
{
    CarveHullPlanes planes(kMemTempAlloc);
    // Three coincident points have no direction to offset along, so even a radius of 0.5 must not
    // produce a hull, and the planes have to come back empty.
    const Vector3f point[3] = {Vector3f(1, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, 1)};
    const NavMeshCarveData c = Record(kObstacleShapeBox, Vector3f(1, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(CalculateCarveHullFromPoints(planes, c, Vector3f::zero, 1.0f, 0.5f, point, 3));
    EXPECT_TRUE(planes.empty());

    CarvePolygon2D nearlyStraight(kMemTempAlloc);
    nearlyStraight.push_back(Vector2f(0, 0));
    nearlyStraight.push_back(Vector2f(1, 0.001f));
    nearlyStraight.push_back(Vector2f(2, 0));
    // The middle point is 0.001 off the line between its neighbours, below the tolerance of 0.01,
    // so only the two ends remain.
    SimplifyPolyline(nearlyStraight, 0.01f);
    EXPECT_EQ(nearlyStraight.size(), 2u);
}

TEST(CarveHullTest, PolygonsAreClippedToTheHull)
{
    CarvePolygon3D tri(kMemTempAlloc), scratch(kMemTempAlloc);
    const Plane right(1, 0, 0, -0.5f); // outside beyond x = 0.5
    tri.push_back(Vector3f(0, 0, 0));
    tri.push_back(Vector3f(0, 0, 1));
    tri.push_back(Vector3f(1, 0, 0));
    // The result is -1 for a polygon wholly inside, 1 for one wholly outside and 0 for a real cut.
    // Only the cut's output is examined: x = 0.5 takes one corner off the triangle and adds two,
    // giving four.
    EXPECT_EQ(SplitPolyByPlane(scratch, tri, Plane(1, 0, 0, -2)), -1);
    EXPECT_EQ(SplitPolyByPlane(scratch, tri, Plane(1, 0, 0, 2)), 1);
    EXPECT_EQ(SplitPolyByPlane(scratch, tri, right), 0);
    EXPECT_EQ(scratch.size(), 4u);

    const Plane hull[2] = {right, Plane(0, 0, 1, -0.25f)};
    HullPolygonIntersection(tri, hull, 2, scratch);
    // The slanted edge x + z = 1 lies beyond the corner (0.5, 0.25), so what is left is a plain
    // rectangle with four corners.
    ASSERT_EQ(tri.size(), 4u);
    for (const Vector3f& v : tri)
        EXPECT_TRUE(v.x <= 0.5f && v.z <= 0.25f);
    const Plane away(0, 0, 1, 3);
    // Here the distance is z + 3, positive for each vertex, so the polygon is emptied in place.
    HullPolygonIntersection(tri, &away, 1, scratch);
    EXPECT_TRUE(tri.empty());
}

// A wall thinner than the simplification tolerance leaves a two-point
// footprint; its offset is a band the agent radius around it.
TEST(CarveHullTest, AThinWallStillCarvesABandAroundIt)
{
    CarveHullPlanes planes(kMemTempAlloc);
    const NavMeshCarveData wall = Record(kObstacleShapeBox, Vector3f(0, 1, 0), Vector3f(2, 1, 0.01f));
    ASSERT_TRUE(CalculateBoxHull(planes, wall, Vector3f::zero, 2.0f, 0.5f));
    ASSERT_EQ(planes.size(), 6u);
    const auto inside = [&planes](const Vector3f& p) {
        for (const Plane& plane : planes)
            if (plane.GetDistanceToPoint(p) > 0.0f)
                return false;
        return true;
    };
    // With a radius of 0.5 the band reaches about 0.5 to either side in z and to 2.5 in x. The
    // probes sit 0.1 to each side of those limits, and the second one tests near a corner, where
    // the band's ends are square.
    EXPECT_TRUE(inside(Vector3f(0, 1, 0.4f)));
    EXPECT_TRUE(inside(Vector3f(2.4f, 1, -0.4f)));
    EXPECT_FALSE(inside(Vector3f(0, 1, 0.6f)));
    EXPECT_FALSE(inside(Vector3f(2.6f, 1, 0)));

    // Collinear points still span a segment that can be widened, unlike the coincident points that
    // give no hull.
    const Vector3f line[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
    EXPECT_TRUE(CalculateCarveHullFromPoints(planes, wall, Vector3f::zero, 1.0f, 0.5f, line, 3));
}
