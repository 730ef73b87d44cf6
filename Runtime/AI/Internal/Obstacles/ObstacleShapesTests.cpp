#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"

namespace
{
void Corners(Vector3f* out, const Vector3f& centre, const Vector3f& extents)
{
    float c[24];
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    CalculateOrientedBoxCorners(c, centre.GetPtr(), extents.GetPtr(), x, y, z);
    for (int k = 0; k < 8; ++k)
        out[k] = Vector3f(&c[k * 3]);
}
} // namespace

TEST(ObstacleShapesTest, BoxSlicesCountOnlyStrictCornersAndCrossings)
{
    Vector3f corners[8];
    Corners(corners, Vector3f(0, 1, 0), Vector3f(1, 1, 1));
    Vector2f points[kMaxClippedBoxPoints];
    // Corners exactly at the range's ends add no point, and there are no strict crossings.
    EXPECT_EQ(CalculatePointsFromClippedBox(points, corners, 0.0f, 2.0f), 0);
    // A range strictly inside: the 4 vertical edges cross each end.
    EXPECT_EQ(CalculatePointsFromClippedBox(points, corners, 0.5f, 1.5f), 8);

    Vector2f segments[kMaxClippedBoxPoints * 2], vertices[kMaxClippedBoxPoints];
    EXPECT_EQ(CalculateExpandedClippedBoxConvexHull(segments, vertices, corners, 3.0f, 4.0f, 0.5f), 0);
    float depth = 1;
    EXPECT_FALSE(AlignedCylinderOverlapsOrientedBox(depth, corners, Vector3f(0, 3, 0), 0.5f, 3.0f, 4.0f));
    EXPECT_EQ(depth, 0.0f);
    ASSERT_EQ(CalculateExpandedClippedBoxConvexHull(segments, vertices, corners, 0.5f, 1.5f, 0.5f), 4);
    // Each edge pushed out by the expansion, the hull in the navigation winding.
    for (int j = 0; j < 4; ++j)
    {
        const Vector2f& a = vertices[j];
        const Vector2f& b = vertices[(j + 1) % 4];
        const Vector2f& c = vertices[(j + 2) % 4];
        EXPECT_GT((b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y), 0.0f);
        EXPECT_NEAR(std::fabs(segments[j * 2].x) + std::fabs(segments[j * 2].y), 2.5f, 1e-5f);
    }
    // Inside: the distance to the nearest-wedge edge plus the radius.
    ASSERT_TRUE(AlignedCylinderOverlapsOrientedBox(depth, corners, Vector3f(0.5f, 1, 0), 0.25f, 0.5f, 1.5f));
    EXPECT_FLOAT_EQ(depth, 0.75f);
    ASSERT_TRUE(AlignedCylinderOverlapsOrientedBox(depth, corners, Vector3f(1.2f, 1, 0), 0.25f, 0.5f, 1.5f));
    EXPECT_NEAR(depth, 0.05f, 1e-5f);
    EXPECT_FALSE(AlignedCylinderOverlapsOrientedBox(depth, corners, Vector3f(1.3f, 1, 0), 0.25f, 0.5f, 1.5f));
}

TEST(ObstacleShapesTest, CapsuleExtentsAndSlices)
{
    Vector3f out;
    const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    CalcCapsuleWorldExtents(out, Vector3f(0.5f, 2, 0.5f), x, y, z);
    EXPECT_EQ(out, Vector3f(0.5f, 2, 0.5f));
    CalcCapsuleWorldExtents(out, Vector3f(0.5f, 2, 0.5f), y, x, z);
    EXPECT_EQ(out, Vector3f(2, 0.5f, 0.5f));
    CalcBoxWorldExtents(out, Vector3f(1, 2, 3), z, y, x);
    EXPECT_EQ(out, Vector3f(3, 2, 1));
    float radius = 0, half = 0;
    FitCapsuleToExtents(radius, half, Vector3f(0.5f, 2, 0.25f));
    EXPECT_EQ(radius, 0.5f);
    EXPECT_EQ(half, 1.5f);

    // Upright, wholly above the range and within r of it: a circle.
    Vector2f seg[2];
    const float r = 0.5f, delta = 0.3f;
    const Vector3f centre(2, 1.0f + 1.5f + delta, 0);
    ASSERT_EQ(CalculateClippedCapsule(seg, radius, centre, Vector3f(r, 2, r), y, 0.0f, 1.0f), 1);
    EXPECT_FLOAT_EQ(radius, std::sqrt(r * r - delta * delta));
    EXPECT_EQ(seg[0].x, 2.0f);
    EXPECT_EQ(CalculateClippedCapsule(seg, radius, centre + Vector3f(0, 0.3f, 0), Vector3f(r, 2, r), y, 0, 1), 0);
    // Lying along x through the range: the whole axis.
    ASSERT_EQ(CalculateClippedCapsule(seg, radius, Vector3f(0, 0.5f, 0), Vector3f(r, 2, r), x, 0, 1), 2);
    EXPECT_FLOAT_EQ(std::fabs(seg[0].x - seg[1].x), 3.0f);
    float depth = 0;
    EXPECT_TRUE(AlignedCylinderOverlapsOrientedCapsule(depth, Vector3f(0, 0.5f, 0), Vector3f(r, 2, r), x,
                                                       Vector3f(1, 0, 0.75f), 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(depth, 0.25f);
    EXPECT_FALSE(AlignedCylinderOverlapsOrientedCapsule(depth, Vector3f(0, 0.5f, 0), Vector3f(r, 2, r), x,
                                                        Vector3f(1, 0, 1.25f), 0.5f, 0, 1));
}

// Points that are not numbers (a record whose sums overflow) take no part:
// the hull is that of the finite points and never runs past count + 1 slots.
TEST(ObstacleShapesTest, AHullLeavesOutPointsThatAreNotNumbers)
{
    const float inf = INFINITY, nan = std::nanf("");
    Vector2f points[] = {{0, 0}, {nan, 1}, {1, 0}, {inf, -inf}, {1, 1}, {-inf, nan}, {0, 1}, {nan, nan}};
    const int count = int(sizeof(points) / sizeof(points[0]));
    Vector2f hull[count + 1 + 8];
    for (Vector2f& h : hull)
        h = Vector2f(7, 7);
    const int n = CalculateConvexHull(hull, points, count);
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(std::isfinite(hull[i].x) && std::isfinite(hull[i].y)) << i;
    for (int i = count + 1; i < count + 1 + 8; ++i)
        EXPECT_TRUE(hull[i].x == 7 && hull[i].y == 7) << i;

    // Finite points so far out that every turn overflows.
    Vector2f far[8];
    for (int i = 0; i < 8; ++i)
        far[i] = Vector2f(3e30f * std::cos(0.785f * float(i)), 3e30f * std::sin(0.785f * float(i)));
    Vector2f farHull[8 + 1 + 8];
    for (Vector2f& h : farHull)
        h = Vector2f(7, 7);
    EXPECT_LE(CalculateConvexHull(farHull, far, 8), 8);
    for (int i = 8 + 1; i < 8 + 1 + 8; ++i)
        EXPECT_TRUE(farHull[i].x == 7 && farHull[i].y == 7) << i;
}
