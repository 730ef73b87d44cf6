/*
 * Pins down the rotation conventions and the guarded edge cases of the quaternion and matrix code.
 * Conversions are mainly checked as round trips through a matrix, with the wrapped angles or the
 * failure flag a caller should expect. Since q and -q rotate alike, checks in which the sign may
 * flip go through fabs or a rotated vector, while ExpectQuatNear compares component by component.
 */
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

static void ExpectQuatNear(const Quaternionf& a, const Quaternionf& b, float eps = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

TEST(Euler, RoundTripsWrapIntoRange)
{
    // regular is the expected return of MatrixToEuler. In the last two cases x is at +/-90 degrees
    // and y and z merge: 0.5 - 0.2 = 0.3 at the upper pole, 0.5 + 0.2 = 0.7 at the lower one, with
    // z reported as 0.
    struct Case
    {
        Vector3f in;
        Vector3f out;
        bool regular;
    } cases[] = {
        {Vector3f(0.3f, -0.7f, 1.1f), Vector3f(0.3f, kTwoPI - 0.7f, 1.1f), true},
        {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), true},
        {Vector3f(-0.4f, 2.0f, -3.0f), Vector3f(kTwoPI - 0.4f, 2.0f, kTwoPI - 3.0f), true},
        {Vector3f(kHalfPI, 0.5f, 0.2f), Vector3f(kHalfPI, 0.3f, 0.0f), false},
        {Vector3f(-kHalfPI, 0.5f, 0.2f), Vector3f(4.712389f, 0.7f, 0.0f), false},
    };
    for (const Case& c : cases)
    {
        Quaternionf q = EulerToQuaternion(c.in);
        Vector3f e = QuaternionToEuler(q);
        EXPECT_NEAR(e.x, c.out.x, 1e-3f) << c.in.x;
        EXPECT_NEAR(e.y, c.out.y, 1e-3f) << c.in.x;
        EXPECT_NEAR(e.z, c.out.z, 1e-3f) << c.in.x;
        // QuaternionToEuler drops the flag, so the matrix is built again to read it.
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        Vector3f unused;
        EXPECT_EQ(MatrixToEuler(m, unused), c.regular);
    }
}

TEST(Euler, OrderIsZThenXThenY)
{
    Vector3f angles(0.4f, 0.9f, -0.6f);
    Quaternionf q = EulerToQuaternion(angles);
    // The rightmost factor acts first, so the order z, x, y reads from right to left.
    Quaternionf composed = AxisAngleToQuaternion(Vector3f::yAxis, angles.y) * AxisAngleToQuaternion(Vector3f::xAxis, angles.x) *
                           AxisAngleToQuaternion(Vector3f::zAxis, angles.z);
    ExpectQuatNear(q, composed);
    // A quarter turn about y takes +z to +x.
    Vector3f v = RotateVectorByQuat(EulerToQuaternion(Vector3f(0, kHalfPI, 0)), Vector3f::zAxis);
    EXPECT_TRUE(CompareApproximately(v, Vector3f::xAxis, 1e-6f));
}

TEST(MatrixToEuler, GimbalLimit)
{
    // Both comparisons in MatrixToEuler are strict, so exactly +/-0.999 already counts as the
    // limit. This one element selects the branch, so the matrix needn't be a rotation.
    for (float a : {0.998f, 0.999f, -0.999f, 1.0f})
    {
        Matrix3x3f m = Matrix3x3f::Identity();
        m.Get(1, 2) = a;
        Vector3f out;
        EXPECT_EQ(MatrixToEuler(m, out), std::fabs(a) < 0.999f) << a;
    }
    Matrix3x3f nan = Matrix3x3f::Identity();
    nan.Get(1, 2) = std::nanf("");
    Vector3f out;
    EXPECT_FALSE(MatrixToEuler(nan, out));
    EXPECT_EQ(out.x, 4.712389f);
}

TEST(MatrixToQuaternion, BranchesAndRoundTrip)
{
    // A half turn has w near 0 and a trace of -1, which leads to the largest-diagonal branch;
    // either sign of y is right.
    Quaternionf half = AxisAngleToQuaternion(Vector3f::yAxis, kPI);
    Matrix3x3f m;
    QuaternionToMatrix(half, m);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    EXPECT_NEAR(std::fabs(q.y), 1.0f, 1e-6f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);

    // Here w is about 0.23 and the trace 4 * w * w - 1 about -0.79, so the same branch runs, now
    // with all four components non-zero.
    Quaternionf r = EulerToQuaternion(Vector3f(0.2f, 2.5f, -1.0f));
    Matrix4x4f m4;
    QuaternionToMatrix(r, m4);
    EXPECT_EQ(m4[15], 1.0f);
    MatrixToQuaternion(m4, q);
    EXPECT_NEAR(std::fabs(Dot(q, r)), 1.0f, 1e-6f);
}

TEST(Quaternion, ZeroLengthIsGuarded)
{
    // A zero quaternion carries no rotation: the normalising steps give the
    // identity instead of NaN.
    Quaternionf zero(0, 0, 0, 0);
    Quaternionf q = NormalizeSafe(zero);
    EXPECT_EQ(q, Quaternionf::identity());
    // The dot product of 0 picks the arc branch, which divides by the sine of a quarter turn, 1.
    // The result is zero, not the identity, so the check only rules out NaN.
    Quaternionf s = Slerp(zero, zero, 0.5f);
    EXPECT_FALSE(std::isnan(s.x) || std::isnan(s.w));
    Matrix3x3f nanMatrix;
    for (int i = 0; i < 9; ++i)
        nanMatrix[i] = std::nanf("");
    // Every comparison with NaN in the conversion is false, so i stays 0, and the final
    // NormalizeSafe supplies the identity.
    MatrixToQuaternion(nanMatrix, q);
    EXPECT_EQ(q, Quaternionf::identity());
}

TEST(Slerp, Cases)
{
    Quaternionf a = EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f));
    // Slerp flips -a back to a, so every t gives a, even 1.5.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f})
        ExpectQuatNear(Slerp(a, -a, t), a, 1e-6f);

    // Only y differs, by 1.6, so the dot product is cos(0.8), about 0.70, and the arc branch runs.
    Quaternionf b = EulerToQuaternion(Vector3f(0.3f, 1.8f, 0.1f));
    ExpectQuatNear(Slerp(a, b, 0.0f), a, 1e-6f);
    ExpectQuatNear(Slerp(a, b, 1.0f), b, 1e-6f);
    Quaternionf mid = Slerp(a, b, 0.5f);
    EXPECT_NEAR(AngularDistance(a, mid), AngularDistance(mid, b), 1e-5f);

    // d = 0.95 exactly takes the normalised linear branch.
    Quaternionf p(0, 0, 0, 1), r(0.31224990f, 0, 0, 0.95f);
    // A dot product rounded to just under 0.95 would take the arc branch, and the check below
    // would no longer cover the linear one.
    ASSERT_EQ(Dot(p, r), 0.95f);
    Quaternionf lin = Slerp(p, r, 0.5f);
    Quaternionf sum = p + (r - p) * 0.5f;
    ExpectQuatNear(lin, sum / Magnitude(sum), 0.0f);
}

TEST(AngularDistance, SignDoesNotMatter)
{
    Quaternionf q = EulerToQuaternion(Vector3f(1.0f, 0.5f, -0.3f));
    EXPECT_EQ(AngularDistance(q, -q), 0.0f);
    EXPECT_NEAR(AngularDistance(Quaternionf::identity(), AxisAngleToQuaternion(Vector3f::zAxis, 1.0f)), 1.0f, 1e-5f);
}

TEST(LookRotation, Cases)
{
    Matrix3x3f m;
    EXPECT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 1), Vector3f(0, 1, 0), &m));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m[i], Matrix3x3f::Identity()[i]);

    // Filled with 9 so that a call that leaves the matrix untouched shows up.
    Matrix3x3f garbage(9, 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 2, 0), Vector3f(0, 1, 0), &garbage));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(garbage[i], Matrix3x3f::Identity()[i]);
    garbage = Matrix3x3f(9, 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &garbage));
    EXPECT_EQ(garbage[0], 1.0f);

    Quaternionf q(1, 2, 3, 4);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 1, 0), Vector3f(0, 1, 0), &q));
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &q));
    EXPECT_EQ(q, Quaternionf(1, 2, 3, 4));

    EXPECT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &q));
    EXPECT_TRUE(CompareApproximately(RotateVectorByQuat(q, Vector3f::zAxis), Vector3f::xAxis, 1e-6f));
}

TEST(SetFromToRotation, Cases)
{
    Matrix3x3f m;
    // Opposite vectors don't fix a rotation axis; for x the expected result is a half turn about
    // y.
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    const float expected[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;

    Vector3f v = Normalize(Vector3f(0.2f, -0.5f, 0.7f));
    m.SetFromToRotation(v, v);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m[i], Matrix3x3f::Identity()[i]);

    Vector3f from = Normalize(Vector3f(1, 2, 3)), to = Normalize(Vector3f(-2, 0.5f, 1));
    m.SetFromToRotation(from, to);
    EXPECT_TRUE(CompareApproximately(m.MultiplyVector3(from), to, 1e-6f));

    Vector3f y(0, 1, 0);
    // Only the mapping is checked, not which axis the half turn uses.
    m.SetFromToRotation(y, -y);
    EXPECT_TRUE(CompareApproximately(m.MultiplyVector3(y), -y, 1e-6f));
}
