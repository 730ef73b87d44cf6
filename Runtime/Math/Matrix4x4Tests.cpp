/*
 * GoogleTest cases that pin down matrix behaviour other code can come to depend on: exact failure
 * limits, zeroed outputs, aliasing of input and output, and projection depth range. Most matrices
 * are built with the setters and checked against hand-computed values or by multiplying back to
 * the identity. Exact comparison is used where the arithmetic gives exact results or both sides
 * run the same steps, and a tolerance where rotations or divisions round.
 */
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

static Matrix4x4f Diagonal(float a, float b, float c, float d)
{
    Matrix4x4f m;
    m[0] = a;
    m[5] = b;
    m[10] = c;
    m[15] = d;
    return m;
}

TEST(InvertMatrix4x4_Full, DiagonalAndSingular)
{
    // Powers of two have exact reciprocals in float, which allows EXPECT_EQ.
    Matrix4x4f m = Diagonal(2, 4, 8, 1);
    Matrix4x4f inv;
    ASSERT_TRUE(InvertMatrix4x4_Full(m.m_Data, inv.m_Data));
    EXPECT_EQ(inv.m_Data[0], 0.5f);
    EXPECT_EQ(inv.m_Data[5], 0.25f);
    EXPECT_EQ(inv.m_Data[10], 0.125f);
    EXPECT_EQ(inv.m_Data[15], 1.0f);
    for (int i = 0; i < 16; ++i)
    {
        // The diagonal was checked above and is compared with itself here, so this loop really
        // tests the twelve zeros around it.
        EXPECT_EQ(inv.m_Data[i], i % 5 == 0 ? inv.m_Data[i] : 0.0f);
    }

    // A zero column stays zero under row operations, so each pass reaches the zero pivot at a
    // different elimination step.
    for (int column = 0; column < 4; ++column)
    {
        Matrix4x4f s;
        s.SetTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f)), Vector3f(1, 2, 3));
        for (int r = 0; r < 4; ++r)
            s.Get(r, column) = 0.0f;
        Matrix4x4f out;
        // Filled with a non-zero value so that the zeros found afterwards must come from the
        // failing call.
        for (int i = 0; i < 16; ++i)
            out[i] = 7.0f;
        EXPECT_FALSE(InvertMatrix4x4_Full(s.m_Data, out.m_Data)) << column;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[i], 0.0f);
    }
}

TEST(InvertMatrix4x4_Full, InPlaceGeneralMatrix)
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    Matrix4x4f view;
    view.SetTRInverse(Vector3f(3, -2, 5), EulerToQuaternion(Vector3f(0.4f, 1.2f, -0.3f)));
    // A projection times a view has a bottom row other than 0, 0, 0, 1, so this needs the full
    // inverse.
    m *= view;
    Matrix4x4f inv = m;
    // The same array is input and output; m keeps the original for the check.
    ASSERT_TRUE(InvertMatrix4x4_Full(inv.m_Data, inv.m_Data));
    Matrix4x4f product = m;
    product *= inv;
    EXPECT_TRUE(product.IsIdentity(1e-4f));
}

TEST(InvertMatrix4x4_General3D, DeterminantLimit)
{
    Matrix4x4f small, out;
    small.SetScale(Vector3f(0.0001f, 0.0001f, 0.0001f));
    small[12] = 1.0f;
    // The determinant is 1e-12, whose square 1e-24 lies just above the 1e-25 limit. The next case
    // has 1e-15, squared 1e-30, and is refused.
    EXPECT_TRUE(InvertMatrix4x4_General3D(small.m_Data, out.m_Data));
    EXPECT_NEAR(out[0], 10000.0f, 0.1f);
    // The inverse translation is -(10000 * 1).
    EXPECT_NEAR(out[12], -10000.0f, 0.1f);
    EXPECT_EQ(out[15], 1.0f);

    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(0.00001f, 0.00001f, 0.00001f));
    EXPECT_FALSE(InvertMatrix4x4_General3D(tiny.m_Data, out.m_Data));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], 0.0f);
}

TEST(InvertMatrix4x4_General3D, InvertsTRS)
{
    Matrix4x4f m, inv;
    m.SetTRS(Vector3f(1, -4, 2), EulerToQuaternion(Vector3f(0.5f, -0.2f, 2.0f)), Vector3f(2, 0.5f, 3));
    ASSERT_TRUE(InvertMatrix4x4_General3D(m.m_Data, inv.m_Data));
    Vector3f p(0.3f, 7.0f, -2.0f);
    // Forward then back must return the starting point, which tests the block and the translation
    // together.
    Vector3f back = inv.MultiplyPoint3(m.MultiplyPoint3(p));
    EXPECT_TRUE(CompareApproximately(back, p, 1e-5f));
}

TEST(Matrix3x3, InvertSingular)
{
    // Arguments are in row order, so the middle row is the zero one.
    Matrix3x3f m(1, 2, 3, 0, 0, 0, 4, 5, 6);
    EXPECT_FALSE(m.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m[i], 0.0f);

    // No tolerance: a singular matrix whose elimination never meets an exact
    // zero pivot (rounding) is inverted into huge values and succeeds.
    Matrix3x3f nearly(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f);
    EXPECT_TRUE(nearly.Invert());
    EXPECT_GT(std::fabs(nearly[0]), 1e6f);

    Matrix3x3f s;
    s.SetScale(Vector3f(2, 4, 5));
    // A diagonal matrix equals its own transpose, so these values check the inversion but not the
    // transposition.
    EXPECT_TRUE(s.InvertTranspose());
    EXPECT_EQ(s.Get(0, 0), 0.5f);
    EXPECT_EQ(s.Get(1, 1), 0.25f);
    EXPECT_EQ(s.Get(2, 2), 0.2f);
}

TEST(ComputeTransformType, Kinds)
{
    Matrix4x4f rot;
    // The translation is deliberately non-zero: it must not affect the result.
    rot.SetTR(Vector3f(5, 5, 5), EulerToQuaternion(Vector3f(0.7f, 0.1f, -1.0f)));
    EXPECT_EQ(ComputeTransformType(rot), kNoScaleTransform);

    Matrix4x4f m;
    m.SetScale(Vector3f(2, 2, 2));
    EXPECT_EQ(ComputeTransformType(m), kUniformScaleTransform);
    m.SetScale(Vector3f(1, 1, 2));
    EXPECT_EQ(ComputeTransformType(m), kNonUniformScaleTransform);
    // A zero axis takes the early return ahead of the ratio test.
    m.SetScale(Vector3f(1, 0, 1));
    EXPECT_EQ(ComputeTransformType(m), kNonUniformScaleTransform);
}

TEST(Matrix4x4, IsIdentity)
{
    Matrix4x4f m = Matrix4x4f::identity;
    EXPECT_TRUE(m.IsIdentity(0.0f));
    m[6] = 1e-7f;
    EXPECT_FALSE(m.IsIdentity(0.0f));
    EXPECT_TRUE(m.IsIdentity(1e-6f));
    // Even a threshold of 1 must not let NaN through.
    m[6] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(m.IsIdentity(1.0f));
}

TEST(Matrix4x4, TRSAndInverse)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), Quaternionf::identity(), Vector3f(2, 3, 4));
    // Scale before translation: (1 * 2 + 1, 1 * 3 + 2, 1 * 4 + 3). The other order would give (4,
    // 9, 16).
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(3, 5, 7));

    Vector3f p(4, -1, 2);
    Quaternionf q = EulerToQuaternion(Vector3f(0.3f, -1.3f, 0.8f));
    Matrix4x4f tr, inv;
    tr.SetTR(p, q);
    inv.SetTRInverse(p, q);
    inv *= tr;
    EXPECT_TRUE(inv.IsIdentity(1e-5f));
}

TEST(Matrix4x4, Projections)
{
    Matrix4x4f m;
    m.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    // cot(30 degrees), half of the 60 degree field; with aspect 1 the x scale is the same.
    EXPECT_NEAR(m[5], 1.7320508f, 1e-6f);
    EXPECT_NEAR(m[0], 1.7320508f, 1e-6f);
    EXPECT_NEAR(m[10], -1.020202f, 1e-6f);
    EXPECT_NEAR(m[14], -2.020202f, 1e-6f);
    EXPECT_EQ(m[11], -1.0f);
    EXPECT_EQ(m[15], 0.0f);

    // Near plane maps to -1 and far to +1 after the divide.
    Vector3f nearPoint(0, 0, -1), farPoint(0, 0, -100);
    // Dividing by -z stands in for the divide by w, since element 11 is -1 and element 15 is 0.
    float zn = (m[10] * nearPoint.z + m[14]) / -nearPoint.z;
    float zf = (m[10] * farPoint.z + m[14]) / -farPoint.z;
    EXPECT_NEAR(zn, -1.0f, 1e-5f);
    EXPECT_NEAR(zf, 1.0f, 1e-5f);

    Matrix4x4f off;
    // The third and fourth arguments are top = 1 and bottom = -1. With the near plane at 1 both
    // scales are 2 * 1 / 2 = 1.
    off.SetPerspective(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f);
    EXPECT_EQ(off[0], 1.0f);
    EXPECT_EQ(off[5], 1.0f);
    EXPECT_NEAR(off[10], m[10], 1e-6f);
    EXPECT_NEAR(off[14], m[14], 1e-5f);

    Matrix4x4f o;
    o.SetOrtho(-2, 2, -1, 1, 0, 10);
    EXPECT_EQ(o[0], 0.5f);
    EXPECT_EQ(o[5], 1.0f);
    EXPECT_EQ(o[10], -0.2f);
    EXPECT_EQ(o[14], -1.0f);
    EXPECT_EQ(o[15], 1.0f);

    // Translate works on all four rows, so a projective matrix keeps its w.
    m.Translate(Vector3f(0, 0, 1));
    // Element 15 was 0, so moving one unit along z adds element 11 once and gives -1.
    EXPECT_EQ(m[15], m[11]);
}

TEST(Matrix4x4, Multiply3x4KeepsAffineBottomRow)
{
    Matrix4x4f a, b, full, affine;
    a.SetTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f)), Vector3f(1, 2, 1));
    b.SetTRS(Vector3f(-3, 0, 1), EulerToQuaternion(Vector3f(1.1f, 0.0f, 0.5f)), Vector3f(3, 1, 1));
    full = a;
    full *= b;
    MultiplyMatrices3x4(a, b, affine);
    EXPECT_TRUE(CompareApproximately(full, affine, 1e-5f));
    // Breaks the affine bottom row of b to show that MultiplyMatrices3x4 ignores it and writes its
    // own.
    b[3] = 5.0f;
    MultiplyMatrices3x4(a, b, affine);
    EXPECT_EQ(affine[3], 0.0f);
    EXPECT_EQ(affine[15], 1.0f);
}

TEST(Matrix4x4, DeterminantAndTransformPointsInPlace)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.2f, 0.4f, 0.6f)), Vector3f(2, 3, 4));
    // A rotation has determinant 1 and translation does not count, which leaves 2 * 3 * 4.
    EXPECT_NEAR(m.GetDeterminant(), 24.0, 1e-4);

    Vector3f pts[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 1)};
    Vector3f expected[3];
    for (int i = 0; i < 3; ++i)
        expected[i] = m.MultiplyPoint3(pts[i]);
    // Expected values were computed beforehand because this call overwrites its own input.
    TransformPoints3x4(m, pts, sizeof(Vector3f), pts, sizeof(Vector3f), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pts[i], expected[i]);

    Vector3f dir[1] = {Vector3f(1, 0, 0)};
    TransformPoints3x3(m, dir, dir, 1);
    // The unit x direction picks out column 0 exactly, with no translation added.
    EXPECT_EQ(dir[0], m.GetAxisX());
}
