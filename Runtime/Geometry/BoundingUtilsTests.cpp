/*
 * Exercises the frustum, sphere, spot light and clipping helpers on shapes whose answers follow
 * from simple arithmetic. Several cases aim at the edges of the code: w near zero, coplanar
 * points, too few vertices and volumes that do not meet. A small local helper builds symmetric
 * frusta in the corner order the routines expect.
 */
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundingUtils.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GetFrustumPoints, IdentityAndDegenerateW)
{
    Vector3f c[8];
    GetFrustumPoints(Matrix4x4f::identity, c);
    const Vector3f expected[8] = {Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
                                  Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c[i], expected[i]);

    Matrix4x4f m = Matrix4x4f::identity;
    // Puts w below the projection threshold for all corners, so each collapses to the origin
    // instead of growing to 100000000.
    m[15] = 0.00000001f;
    GetFrustumPoints(m, c);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c[i], Vector3f::zero);

    Vector3f portion[8];
    GetFrustumPoints(Matrix4x4f::identity, c);
    // Splits 0 and 1 select the whole depth, so the slice equals the input.
    GetFrustumPortion(c, 0.0f, 1.0f, portion);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(portion[i], c[i]);
}

// Makes a square frustum around the z axis from the half size and z of each face, near face first.
static void Frustum(float nearHalf, float nearZ, float farHalf, float farZ, Vector3f c[8])
{
    const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        c[i] = Vector3f(s[i][0] * nearHalf, s[i][1] * nearHalf, nearZ);
        c[i + 4] = Vector3f(s[i][0] * farHalf, s[i][1] * farHalf, farZ);
    }
}

TEST(BoundingSphere, FromFrustumPoints)
{
    Vector3f c[8], centre;
    float radius;
    Frustum(1, 1, 10, 10, c);
    CalculateBoundingSphereFromFrustumPoints(c, centre, radius);
    // The far face diagonal decides: 10 * 10 + 10 * 10 = 200, and the near corners at squared
    // distance 83 are inside.
    EXPECT_EQ(centre, Vector3f(0, 0, 10));
    EXPECT_FLOAT_EQ(radius, std::sqrt(200.0f));

    // A box of equal ends. Neither two-corner sphere holds the other pair, so the sphere through
    // four points is used: centre halfway at z = 5, squared radius 1 + 1 + 25 = 27.
    Frustum(1, 0, 1, 10, c);
    CalculateBoundingSphereFromFrustumPoints(c, centre, radius);
    EXPECT_TRUE(CompareApproximately(centre, Vector3f(0, 0, 5), 1e-4f));
    EXPECT_NEAR(radius, std::sqrt(27.0f), 1e-4f);
}

TEST(BoundingSphere, CoplanarPointsGiveAFiniteContainingSphere)
{
    // All z are zero, so the main determinant has a zero column and the bounding box fallback
    // answers: centre (1, 1, 0), radius the square root of 2.
    const Vector3f pts[4] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)};
    Vector3f centre;
    float radius;
    CalculateSphereFrom4Points(pts, centre, radius);
    ASSERT_TRUE(IsFiniteVector(centre));
    ASSERT_TRUE(std::isfinite(radius));
    // The small factor leaves room for rounding in the square roots.
    for (const Vector3f& p : pts)
        EXPECT_LE(Magnitude(p - centre), radius * 1.0001f);

    // A flat frustum (all corners in one plane) stays finite as well.
    Vector3f c[8];
    // Here the far diagonal sphere already succeeds, with squared radius 18 around the origin
    // against 2 for the near corners, so the four-point solution is not reached.
    Frustum(1, 0, 3, 0, c);
    CalculateBoundingSphereFromFrustumPoints(c, centre, radius);
    EXPECT_TRUE(IsFiniteVector(centre));
    EXPECT_TRUE(std::isfinite(radius));
}

TEST(SpotLightBounds, PureTranslation)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(7, 8, 9));
    SpotLightBounds b;
    CalculateSpotLightBounds(10, 2, m, b);
    EXPECT_EQ(b[0], Vector3f(7, 8, 9));
    // The half width is 10 / 2 = 5 and the far face lies 10 along z: (7 - 5, 8 - 5, 9 + 10).
    EXPECT_EQ(b[1], Vector3f(2, 3, 19));
    EXPECT_EQ(b[2], Vector3f(12, 3, 19));
    EXPECT_EQ(b[3], Vector3f(12, 13, 19));
    EXPECT_EQ(b[4], Vector3f(2, 13, 19));
}

TEST(ClipPolysByPlane, Cases)
{
    const Vector3f tri[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    Vector3f out[8], cut[8];
    // The 99 shows that outCount is really written, even when the call returns false.
    uint8_t outCount = 99, cutCount = 0;
    EXPECT_TRUE(ClipPolysByPlane(3, tri, Plane(Vector3f(0, 0, 1), 1), outCount, out, cutCount, cut));
    ASSERT_EQ(outCount, 3);
    // With all vertices in front, each edge emits its end, so the output starts at the second
    // vertex.
    EXPECT_EQ(out[0], tri[1]);
    EXPECT_EQ(out[1], tri[2]);
    EXPECT_EQ(out[2], tri[0]);
    EXPECT_EQ(cutCount, 0);

    // The plane keeps z >= 1, and the whole triangle lies at z = 0.
    EXPECT_FALSE(ClipPolysByPlane(3, tri, Plane(Vector3f(0, 0, 1), -1), outCount, out, cutCount, cut));
    EXPECT_EQ(outCount, 0);
    outCount = 99;
    // Two vertices are no polygon; the call gives up before looking at the plane.
    EXPECT_FALSE(ClipPolysByPlane(2, tri, Plane(Vector3f(0, 0, 1), 1), outCount, out, cutCount, cut));
    EXPECT_EQ(outCount, 0);

    // Half the triangle: x >= 0.5 keeps (1,0,0) and the two crossings.
    cutCount = 1;
    EXPECT_TRUE(ClipPolysByPlane(3, tri, Plane(Vector3f(1, 0, 0), -0.5f), outCount, out, cutCount, cut));
    // The first edge gives the crossing (0.5, 0, 0) and then (1, 0, 0); the second gives (0.5,
    // 0.5, 0); the third lies behind. The two crossings raise the cut count from 1 to 3.
    EXPECT_EQ(outCount, 3);
    EXPECT_EQ(cutCount, 3); // only increased, never reset
}

TEST(CalcHullBounds, ClampsXYOnly)
{
    const Vector3f quad[4] = {Vector3f(-5, -5, 2), Vector3f(5, -5, 2), Vector3f(5, 5, 3), Vector3f(-5, 5, 3)};
    const uint8_t sizes[1] = {4};
    MinMaxAABB bounds;
    // The plane keeps z >= -10, so nothing is clipped and only the clamping shapes the result: x
    // and y shrink from 5 to 1, while z keeps 2 to 3.
    CalcHullBounds(quad, sizes, 1, Plane(Vector3f(0, 0, 1), 10), Matrix4x4f::identity, bounds);
    EXPECT_EQ(bounds.m_Min, Vector3f(-1, -1, 2));
    EXPECT_EQ(bounds.m_Max, Vector3f(1, 1, 3));
}

TEST(FocusedLightHull, FrustumInsideScene)
{
    Vector3f c[8];
    Frustum(1, 1, 2, 3, c);
    MinMaxAABB scene(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    LightHullPoints points;
    CalculateFocusedLightHull(c, Vector3f(0, -1, 0), scene, points);
    // Every frustum vertex survives, each followed by its extrusion to the
    // scene's top face (toward the light, opposite the light direction).
    ASSERT_EQ(points.size(), 48u);
    // Stepping by two relies on every vertex having its extruded partner, which holds here because
    // the frustum is well inside the scene.
    for (size_t i = 0; i < points.size(); i += 2)
    {
        EXPECT_EQ(points[i + 1].y, 10.0f);
        EXPECT_EQ(points[i + 1].x, points[i].x);
    }

    MinMaxAABB far(Vector3f(50, 50, 50), Vector3f(60, 60, 60));
    LightHullPoints none;
    // The first plane, y >= 50, removes every face, so the function returns before adding points.
    CalculateFocusedLightHull(c, Vector3f(0, -1, 0), far, none);
    EXPECT_TRUE(none.empty());
}
