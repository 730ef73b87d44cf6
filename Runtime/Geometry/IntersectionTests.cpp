/*
 * Pins down how the geometric queries behave at their edges: exact contact, parallel directions,
 * rays pointing away and boxes seen through a matrix. Out parameters are often preloaded with a
 * marker value, so that a miss can be shown to leave them alone. Hand-picked coordinates keep the
 * arithmetic simple enough for exact comparison, while the randomised tests use fixed seeds and
 * check a fast form against a slower reference. The plane tests share the cube built by
 * MakeCubePlanes, whose plane order their expected values depend on.
 */
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Geometry/Sphere.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

TEST(IntersectRayTriangle, BoundaryCases)
{
    // A right triangle in the plane z = 0, so a ray along z hits when x >= 0, y >= 0 and x + y <=
    // 1. (0.5, 0.5) lies on the long edge, while (0.6, 0.5) sums to 1.1 and misses.
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case
    {
        Vector3f origin, dir;
        bool hit;
        // Measured in lengths of dir: from z = -1 a direction of length 2 arrives at 0.5. The 1e-7
        // direction would arrive at t = 1e7, but is expected to count as parallel and miss.
        float t;
    } cases[] = {
        {Vector3f(0.2f, 0.2f, -1), Vector3f(0, 0, 1), true, 1.0f},
        {Vector3f(0.2f, 0.2f, 0), Vector3f(0, 0, 1), true, 0.0f},
        {Vector3f(1, 0, -1), Vector3f(0, 0, 1), true, 1.0f},
        {Vector3f(0.5f, 0.5f, -1), Vector3f(0, 0, 1), true, 1.0f},
        {Vector3f(0.6f, 0.5f, -1), Vector3f(0, 0, 1), false, 0.0f},
        {Vector3f(0.2f, 0.2f, -1), Vector3f(0, 0, 1e-7f), false, 0.0f},
        {Vector3f(0.2f, 0.2f, 1), Vector3f(0, 0, 1), false, 0.0f},
        {Vector3f(0.2f, 0.2f, -1), Vector3f(0, 0, 2), true, 0.5f},
    };
    for (const Case& k : cases)
    {
        // Still being -99 afterwards proves that a miss does not write t.
        float t = -99.0f;
        bool hit = IntersectRayTriangle(Ray(k.origin, k.dir), a, b, c, &t);
        EXPECT_EQ(hit, k.hit) << k.origin.x << "," << k.origin.y << "," << k.origin.z;
        EXPECT_FLOAT_EQ(t, k.hit ? k.t : -99.0f);
        // Swapping b and c flips the triangle's normal, so this covers the back face as well as
        // the overload without t.
        EXPECT_EQ(IntersectRayTriangle(Ray(k.origin, k.dir), a, c, b), k.hit) << "reversed winding";
    }
}

TEST(IntersectRayAABB, Cases)
{
    // The arguments are centre and half size, so this box spans -1 to 1 on each axis.
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    float tin = 0, tout = 0;
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), box, &tin, &tout));
    EXPECT_EQ(tin, -1.0f);
    EXPECT_EQ(tout, 1.0f);

    // The direction has length 2: -5 + 2 * 2 = -1 is the entry and -5 + 2 * 3 = 1 the exit.
    ASSERT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, 0.5f, 0), Vector3f(2, 0, 0)), box, &tin, &tout));
    EXPECT_EQ(tin, 2.0f);
    EXPECT_EQ(tout, 3.0f);

    // The first ray has the box behind it and the second passes above it at y = 2; neither may
    // touch the outputs.
    tin = tout = 42.0f;
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), box, &tin, &tout));
    EXPECT_FALSE(IntersectRayAABB(Ray(Vector3f(-5, 2, 0), Vector3f(1, 0, 0)), box, &tin, &tout));
    EXPECT_EQ(tin, 42.0f);
    EXPECT_EQ(tout, 42.0f);

    // Parallel to a slab and running along its boundary: inside that slab,
    // whichever sign the zero direction component has.
    EXPECT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, 1, 0), Vector3f(1, 0, 0)), box, &tin));
    // Dividing by a zero component gives an infinity with that zero's sign, and the zero offset to
    // the boundary times infinity is NaN. These rays reach exactly that case.
    EXPECT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, -1, 0), Vector3f(1, 0, 0)), box, &tin));
    EXPECT_TRUE(IntersectRayAABB(Ray(Vector3f(-5, -1, 0), Vector3f(1, -0.0f, 0)), box, &tin));
    EXPECT_EQ(tin, 4.0f);
}

TEST(IntersectRayPlane, BehindWritesT)
{
    Plane p(Vector3f(0, 0, 1), 0);
    float t = 0;
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 0, -2), Vector3f(0, 0, 1)), p, &t));
    EXPECT_EQ(t, 2.0f);
    // The plane lies behind the origin, so the result is a miss although t is still written as -2.
    // The parallel ray below has no t to write and leaves the 7.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 2), Vector3f(0, 0, 1)), p, &t));
    EXPECT_EQ(t, -2.0f);
    t = 7.0f;
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 2), Vector3f(1, 0, 0)), p, &t));
    EXPECT_EQ(t, 7.0f);
}

TEST(IntersectSegmentPlane, EndPointsCount)
{
    // With distance -1 the signed distance is y - 1, so this is the plane y = 1.
    Plane p(Vector3f(0, 1, 0), -1);
    Vector3f out(9, 9, 9);
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 1, 0), p, &out));
    EXPECT_EQ(out, Vector3f(0, 1, 0));
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(2, 0, 0), Vector3f(2, 4, 0), p, &out));
    EXPECT_EQ(out, Vector3f(2, 1, 0));
    out = Vector3f(9, 9, 9);
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 2, 0), Vector3f(0, 3, 0), p, &out));
    EXPECT_EQ(out, Vector3f(9, 9, 9));
}

TEST(IntersectAABBAABB, FaceSharingBoxes)
{
    AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Spans x from 1 to 3 and a ends at x = 1, so they share a face and the common box below has
    // no thickness in x. In y the overlap runs from b's -0.5 to a's 1.
    AABB b(Vector3f(2, 0.5f, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABB(a, b));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, b));
    MinMaxAABB common;
    EXPECT_TRUE(IntersectAABBAABB(ToMinMaxAABB(a), ToMinMaxAABB(b), &common));
    EXPECT_EQ(common.m_Min, Vector3f(1, -0.5f, -1));
    EXPECT_EQ(common.m_Max, Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBAABB(ToMinMaxAABB(a), ToMinMaxAABB(b), nullptr));

    AABB apart(Vector3f(2.01f, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apart));
    EXPECT_FALSE(IntersectAABBAABB(ToMinMaxAABB(a), ToMinMaxAABB(apart), nullptr));
    // Comparisons with NaN are false, so a test that merely looked for a gap would find none and
    // report a hit; a miss is required.
    AABB nan(Vector3f(std::nanf(""), 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, nan));
}

TEST(IntersectAABBSphere, TouchingDoesNotCount)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The nearest box point is (1, 0, 0), at distance 2: radius 2 just touches and 2.001 overlaps.
    // A sphere wholly inside the box also counts.
    EXPECT_FALSE(IntersectAABBSphere(box, Sphere(Vector3f(3, 0, 0), 2)));
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere(Vector3f(3, 0, 0), 2.001f)));
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere(Vector3f(0, 0, 0), 0.1f)));
}

// The transformed test against a brute-force distance to the placed box.
TEST(IntersectTransformedAABBSphere, AgreesWithExactDistance)
{
    AABB box(Vector3f(0.5f, 0, 0), Vector3f(1, 2, 0.5f));
    struct Placement
    {
        Vector3f scale;
        bool shear;
    } placements[] = {{Vector3f(1, 1, 1), false}, {Vector3f(2, 2, 2), false}, {Vector3f(1, 3, 0.5f), false}, {Vector3f(1, 2, 1), true}};
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> pos(-6.0f, 6.0f);
    for (const Placement& pl : placements)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(1, 2, -1), EulerToQuaternion(Vector3f(0.4f, 1.1f, -0.6f)), pl.scale);
        if (pl.shear)
        {
            // The off-diagonal entry skews the box, so its axes are no longer perpendicular once
            // placed.
            Matrix4x4f s = Matrix4x4f::identity;
            s.Get(0, 1) = 0.5f;
            m *= s;
        }
        // Computed after the shear, so that the type describes the matrix actually passed to the
        // query.
        int type = ComputeTransformType(m);
        Matrix4x4f inv;
        ASSERT_TRUE(InvertMatrix4x4_General3D(m.m_Data, inv.m_Data));
        int checked = 0;
        for (int i = 0; i < 300; ++i)
        {
            Vector3f c(pos(gen), pos(gen), pos(gen));
            // Gives radii from 0.5 to 2.3.
            float radius = 0.5f + std::fabs(pos(gen)) * 0.3f;
            // Distance from c to the placed box by sampling the box densely
            // is slow; instead classify only clear cases: all of the box far
            // outside, or the box centre inside the sphere.
            Vector3f local = inv.MultiplyPoint3(c);
            Vector3f closestLocal;
            float unusedSqr;
            // Clamping in local space finds the true nearest point as long as the placed axes stay
            // perpendicular, which rotation and per-axis scale preserve. So d is exact for the
            // placements without shear.
            CalculateClosestPoint(local, box, closestLocal, unusedSqr);
            float d = Magnitude(m.MultiplyPoint3(closestLocal) - c);
            if (pl.shear)
            {
                // The local closest point is not the world closest point
                // under non-uniform scale, but it bounds the distance from above.
                if (d < radius)
                {
                    EXPECT_TRUE(IntersectTransformedAABBSphere(box, m, type, Sphere(c, radius)));
                    ++checked;
                }
                // When d is not below the radius, a nearer point may still exist, so no expected
                // answer is known.
                continue;
            }
            // This close to contact, rounding could decide either way.
            if (std::fabs(d - radius) < 1e-3f)
                continue;
            EXPECT_EQ(IntersectTransformedAABBSphere(box, m, type, Sphere(c, radius)), d < radius) << i;
            ++checked;
        }
        // Guards against a loop that skipped nearly everything and so proved nothing.
        EXPECT_GT(checked, 10);
    }
}

TEST(IntersectTransformedAABBSphere, FarSphereMissesUnderScale)
{
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Matrix4x4f m;
    // The box now reaches y = 4, which leaves the sphere centre at y = 6 a distance of 2 away.
    m.SetScale(Vector3f(1, 4, 1));
    EXPECT_FALSE(IntersectTransformedAABBSphere(box, m, kNonUniformScaleTransform, Sphere(Vector3f(0, 6, 0), 1.9f)));
    EXPECT_TRUE(IntersectTransformedAABBSphere(box, m, kNonUniformScaleTransform, Sphere(Vector3f(0, 6, 0), 2.1f)));
}

// Callers rely on the order, since mask bits and packed vectors are checked by index. Plane 1 is
// the face x = 1, with signed distance 1 - x.
static void MakeCubePlanes(Plane planes[6])
{
    // Inward planes of the cube [-1, 1]^3.
    planes[0] = Plane(Vector3f(1, 0, 0), 1);
    planes[1] = Plane(Vector3f(-1, 0, 0), 1);
    planes[2] = Plane(Vector3f(0, 1, 0), 1);
    planes[3] = Plane(Vector3f(0, -1, 0), 1);
    planes[4] = Plane(Vector3f(0, 0, 1), 1);
    planes[5] = Plane(Vector3f(0, 0, -1), 1);
}

TEST(IntersectAABBFrustum, PlaneTests)
{
    Plane planes[6];
    MakeCubePlanes(planes);
    AABB touching(Vector3f(2, 0, 0), Vector3f(1, 1, 1)); // most positive corner on plane 1
    EXPECT_TRUE(IntersectAABBFrustumFull(touching, planes));
    // Its nearest face is at x = 1.5, where plane 1 gives -0.5. No other plane rejects it, so the
    // masks below pass exactly when bit 2 is clear.
    AABB outside(Vector3f(2.5f, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBFrustumFull(outside, planes));
    EXPECT_TRUE(IntersectAABBFrustum(outside, planes, 0));
    EXPECT_TRUE(IntersectAABBFrustum(outside, planes, 1u | 4u | 8u));
    EXPECT_FALSE(IntersectAABBFrustum(outside, planes, 2u));
    EXPECT_TRUE(IntersectAABBPlaneBounds(outside, planes, 0));

    Vector4f opt[8];
    EXPECT_EQ(PrepareOptimizedPlanes(planes, 6, opt), 8);
    EXPECT_EQ(opt[4], Vector4f(0, 0, 0, 0));                         // normal.x of planes 4, 5, 5, 5
    EXPECT_EQ(opt[6], Vector4f(1, -1, -1, -1));                      // normal.z
    EXPECT_EQ(opt[0], Vector4f(1, -1, 0, 0));
    // Must also leave opt as it was, because the next two checks still use the packing of the six
    // planes.
    EXPECT_EQ(PrepareOptimizedPlanes(planes, 0, opt), 0);
    EXPECT_TRUE(IntersectAABBPlaneBoundsOptimized(touching, opt, 8));
    EXPECT_FALSE(IntersectAABBPlaneBoundsOptimized(outside, opt, 8));
}

TEST(IntersectAABBFrustum, OptimizedFormAgreesWithPlainForm)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // Seven planes leave a last group of three, so the padding is exercised too.
    Plane planes[7];
    for (Plane& p : planes)
    {
        p.normal = Normalize(Vector3f(u(gen), u(gen), u(gen)));
        p.distance = u(gen) * 3.0f;
    }
    Vector4f opt[8];
    int padded = PrepareOptimizedPlanes(planes, 7, opt);
    ASSERT_EQ(padded, 8);
    int hits = 0;
    for (int i = 0; i < 2000; ++i)
    {
        AABB box(Vector3f(u(gen) * 8, u(gen) * 8, u(gen) * 8), Vector3f(std::fabs(u(gen)), std::fabs(u(gen)), std::fabs(u(gen))));
        bool plain = IntersectAABBPlaneBounds(box, planes, 7);
        ASSERT_EQ(IntersectAABBPlaneBoundsOptimized(box, opt, padded), plain);
        hits += plain;
    }
    // Both outcomes must occur, or agreement would say little.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 2000);
}

TEST(PointDistanceToFrustum, Cases)
{
    Plane planes[6];
    MakeCubePlanes(planes);
    EXPECT_EQ(PointDistanceToFrustum(Vector4f(0, 0, 0, 1), planes, 6), 0.0f);
    // The point lies on plane 1, which counts as inside, and the 99 in w must not affect the
    // result.
    EXPECT_EQ(PointDistanceToFrustum(Vector4f(1, 0, 0, 99), planes, 6), 0.0f);
    // 2 behind plane 1 and 5 behind plane 3: the nearer one wins.
    EXPECT_EQ(PointDistanceToFrustum(Vector4f(3, 6, 0, 0), planes, 6), 2.0f);
}

TEST(TriangleArea3D, RightTriangle)
{
    EXPECT_EQ(TriangleArea3D(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 0)), 3.0f);
}
