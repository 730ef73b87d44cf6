/*
 * Checks the box operations with small boxes whose results can be worked out by hand. Exact
 * comparison is used where the arithmetic is exact, and a tolerance where rotations bring
 * rounding. The transform tests also play the routines against each other: inverse against
 * forward, and the fast matrix path against the corner-by-corner one.
 */
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

// Runs from -1 to 1 on each axis, so its side is 2 although its half size is 1.
static const AABB kUnit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

TEST(AABB, IsInsideIncludesBoundary)
{
    EXPECT_TRUE(kUnit.IsInside(Vector3f(1, 0, 0)));
    EXPECT_TRUE(kUnit.IsInside(Vector3f(1, -1, 0)));
    EXPECT_TRUE(kUnit.IsInside(Vector3f(1, 1, 1)));
    EXPECT_FALSE(kUnit.IsInside(Vector3f(1.0001f, 0, 0)));
    // The NaN sits on the y axis, after x has passed, so the rejection comes from the NaN
    // comparison itself.
    EXPECT_FALSE(kUnit.IsInside(Vector3f(0, std::nanf(""), 0)));
}

TEST(AABB, ClosestPoint)
{
    Vector3f closest;
    float sqr;
    CalculateClosestPoint(Vector3f(3, 0.5f, -2), kUnit, closest, sqr);
    EXPECT_EQ(closest, Vector3f(1, 0.5f, -1));
    // The overshoot is 2 on x and 1 on z, with y inside: 4 + 1 = 5.
    EXPECT_EQ(sqr, 5.0f);
    // This point lies on the z = 1 face. It is not beyond the half size, so it comes back
    // unchanged at distance zero.
    CalculateClosestPoint(Vector3f(0.2f, -0.3f, 1.0f), kUnit, closest, sqr);
    EXPECT_EQ(closest, Vector3f(0.2f, -0.3f, 1.0f));
    EXPECT_EQ(sqr, 0.0f);
    EXPECT_EQ(CalculateSqrDistance(Vector3f(0, 3, 0), kUnit), 4.0f);
}

TEST(AABB, EncapsulateAndVertices)
{
    AABB b = kUnit;
    b.Encapsulate(Vector3f(3, 0, -2));
    // The corners grow to (-1, -1, -2) and (3, 1, 1); their midpoint and half difference give
    // these values.
    EXPECT_EQ(b.m_Center, Vector3f(1, 0, -0.5f));
    EXPECT_EQ(b.m_Extent, Vector3f(2, 1, 1.5f));

    Vector3f v[8];
    kUnit.GetVertices(v);
    EXPECT_EQ(v[0], Vector3f(-1, -1, -1));
    EXPECT_EQ(v[1], Vector3f(1, -1, -1));
    // Index 2 shows the two corner orders apart: here only the y bit is set, while the ring order
    // of MinMaxAABB below has max x and max y at the same index.
    EXPECT_EQ(v[2], Vector3f(-1, 1, -1));
    EXPECT_EQ(v[7], Vector3f(1, 1, 1));
    MinMaxAABB mm(Vector3f(-1, -1, -1), Vector3f(1, 1, 1));
    mm.GetVertices(v);
    EXPECT_EQ(v[2], Vector3f(1, 1, -1));
    EXPECT_EQ(v[3], Vector3f(-1, 1, -1));
    EXPECT_EQ(v[6], Vector3f(1, 1, 1));
}

TEST(AABB, AddAABBWithEmptyBoxes)
{
    MinMaxAABB empty;
    MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    MinMaxAABB b(Vector3f(-2, 0.5f, 0), Vector3f(0, 3, 0.5f));
    MinMaxAABB r = AddAABB(empty, b);
    EXPECT_EQ(r.m_Min, b.m_Min);
    EXPECT_EQ(r.m_Max, b.m_Max);
    // The empty box is tried on both sides, since AddAABB handles its first and second argument in
    // separate steps.
    r = AddAABB(a, empty);
    EXPECT_EQ(r.m_Min, a.m_Min);
    EXPECT_EQ(r.m_Max, a.m_Max);
    r = AddAABB(empty, empty);
    EXPECT_FALSE(r.IsValid());
    r = AddAABB(a, b);
    // Each axis takes the smaller min and the larger max independently, so the result matches
    // neither input.
    EXPECT_EQ(r.m_Min, Vector3f(-2, 0, 0));
    EXPECT_EQ(r.m_Max, Vector3f(1, 3, 1));

    // Only one component of min is infinite. IsValid compares whole corners, so this box still
    // counts as valid.
    MinMaxAABB partial(Vector3f(Vector3f::infinity, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(partial.IsValid());
}

TEST(AABB, Containment)
{
    MinMaxAABB outer(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    // The inner box touches the outer one at x = 0, which is still contained.
    EXPECT_TRUE(IsContainedInAABB(MinMaxAABB(Vector3f(0, 1, 1), Vector3f(2, 2, 2)), outer));
    EXPECT_FALSE(IsContainedInAABB(MinMaxAABB(Vector3f(1, 1, 1), Vector3f(4.0001f, 2, 2)), outer));
}

TEST(AABB, Transforms)
{
    AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    // A quarter turn about z takes x to y. The centre (1, 0, 0) moves to (0, 1, 0) before the
    // shift by 10, and the x and y half sizes swap from (1, 2) to (2, 1).
    Quaternionf quarter = AxisAngleToQuaternion(Vector3f::zAxis, 1.5707964f);
    AABB out;
    TransformAABB(box, Vector3f(0, 0, 10), quarter, out);
    EXPECT_TRUE(CompareApproximately(out.m_Center, Vector3f(0, 1, 10), 1e-6f));
    EXPECT_TRUE(CompareApproximately(out.m_Extent, Vector3f(2, 1, 3), 1e-6f));

    AABB back;
    // The original box is recovered only because a quarter turn maps axes onto axes. At a slanted
    // angle each pass would enlarge the box.
    InverseTransformAABB(out, Vector3f(0, 0, 10), quarter, back);
    EXPECT_TRUE(CompareApproximately(back.m_Center, box.m_Center, 1e-6f));
    EXPECT_TRUE(CompareApproximately(back.m_Extent, box.m_Extent, 1e-6f));

    Matrix4x4f m;
    // Slanted rotation with uneven scale fills the whole 3x3 block, so a wrong stride or a swapped
    // row and column in the fast path would show.
    m.SetTRS(Vector3f(3, -1, 2), EulerToQuaternion(Vector3f(0.3f, 0.7f, -0.2f)), Vector3f(2, 1, 0.5f));
    AABB fast, slow;
    TransformAABB(box, m, fast);
    TransformAABBSlow(box, m, slow);
    EXPECT_TRUE(CompareApproximately(fast.m_Center, slow.m_Center, 1e-5f));
    EXPECT_TRUE(CompareApproximately(fast.m_Extent, slow.m_Extent, 1e-5f));

    // No divide by w: a projective bottom row changes nothing.
    Matrix4x4f proj = m;
    // Elements 3 and 15 belong to the bottom row of the column-major matrix, which would feed w.
    proj[3] = 5.0f;
    proj[15] = 3.0f;
    AABB slowProj;
    TransformAABBSlow(box, proj, slowProj);
    EXPECT_EQ(slowProj.m_Center, slow.m_Center);
    EXPECT_EQ(slowProj.m_Extent, slow.m_Extent);
}
