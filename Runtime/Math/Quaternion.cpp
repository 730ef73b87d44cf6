/*
 * Converts rotations between quaternions, matrices and Euler angles in radians, blends and
 * compares them, and builds them from a view direction. Euler angles reach a quaternion directly,
 * but the way back goes through a 3x3 matrix, so MatrixToEuler must undo exactly the y * x * z
 * product that EulerToQuaternion forms. Conversion to a matrix takes a unit quaternion and doesn't
 * normalise it; MatrixToQuaternion ends in NormalizeSafe.
 */
#include "Runtime/Math/Quaternion.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

#include <cmath>

Quaternionf NormalizeSafe(const Quaternionf& q)
{
    float len = Magnitude(q);
    // A zero-length quaternion names no rotation; dividing by its length
    // would spread NaN through every transform that uses it.
    if (!(len > 0.0f) || !IsFinite(len))
        return Quaternionf::identity();
    return q / len;
}

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m.MultiplyVector3(v);
}

// stride is the floats per column, 3 or 4. A quarter turn about y has y = w = 0.7071, so yy = wy =
// 1 and the third column is (1, 0, 0): +z goes to +x.
static void QuaternionToMatrixData(const Quaternionf& q, float* m, int stride)
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
    float xx = x * x2, yy = y * y2, zz = z * z2;
    float xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    // m[c * stride + r]
    m[0] = 1.0f - (yy + zz);
    m[1] = xy + wz;
    m[2] = xz - wy;
    m[stride + 0] = xy - wz;
    m[stride + 1] = 1.0f - (xx + zz);
    m[stride + 2] = yz + wx;
    m[2 * stride + 0] = xz + wy;
    m[2 * stride + 1] = yz - wx;
    m[2 * stride + 2] = 1.0f - (xx + yy);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out)
{
    QuaternionToMatrixData(q, out.m_Data, 3);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out)
{
    QuaternionToMatrixData(q, out.m_Data, 4);
    out.m_Data[3] = out.m_Data[7] = out.m_Data[11] = 0.0f;
    out.m_Data[12] = out.m_Data[13] = out.m_Data[14] = 0.0f;
    out.m_Data[15] = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // The trace of a unit quaternion's matrix is 4 * w * w - 1, so r is 2w and s is 1 / (4w);
        // each difference below is 4w times one component.
        float r = std::sqrt(trace + 1.0f);
        q.w = 0.5f * r;
        float s = 0.5f / r;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Dividing by a w near zero would lose precision, so the largest diagonal element picks
        // the component to solve for first. For diag(-1, 1, -1), a half turn about y, i = 1, r = 2
        // and q.y = 1.
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = (i + 1) % 3;
        int k = (j + 1) % 3;
        float r = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = 0.5f * r;
        float s = 0.5f / r;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    q = NormalizeSafe(q);
}

void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q)
{
    MatrixToQuaternion(Matrix3x3f(m), q);
}

Quaternionf EulerToQuaternion(const Vector3f& angles)
{
    Quaternionf qx(std::sin(angles.x * 0.5f), 0.0f, 0.0f, std::cos(angles.x * 0.5f));
    Quaternionf qy(0.0f, std::sin(angles.y * 0.5f), 0.0f, std::cos(angles.y * 0.5f));
    Quaternionf qz(0.0f, 0.0f, std::sin(angles.z * 0.5f), std::cos(angles.z * 0.5f));
    return (qy * qx) * qz;
}

// Moves negative angles up a full turn, -0.7 to about 5.583, but leaves rounding noise such as
// -0.00005 alone, so a zero angle doesn't come back as nearly 2 pi.
static float WrapAngle(float a)
{
    if (a < -0.0001f)
        return a + kTwoPI;
    if (a > kTwoPI - 0.0001f)
        return a - kTwoPI;
    return a;
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out)
{
    float a = m.Get(1, 2);
    // The element is -sin(x). Near x = +/-90 degrees y and z turn about the same axis and can't be
    // told apart, so from about 2.6 degrees off the pole x snaps to it, z is 0 and y carries the
    // whole turn.
    if (a < 0.999f && a > -0.999f)
    {
        out.x = WrapAngle(std::asin(-a));
        out.y = WrapAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
        out.z = WrapAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
        return true;
    }
    if (a <= -0.999f)
    {
        out.x = kHalfPI;
        out.y = WrapAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        out.z = 0.0f;
        return false;
    }
    // a >= 0.999, or not a number.
    out.x = 4.712389f;
    out.y = WrapAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    out.z = 0.0f;
    return false;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler;
    MatrixToEuler(m, euler);
    return euler;
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    Quaternionf bb = b;
    float d = Dot(a, b);
    // b and -b are the same rotation; the one with the positive dot product gives the shorter way
    // round.
    if (d < 0.0f)
    {
        bb = -b;
        d = -d;
    }
    // sinTheta nears zero as the inputs meet, so from d = 0.95 up a normalised straight blend
    // replaces the arc formula.
    if (d < 0.95f)
    {
        float theta = std::acos(d);
        float sinTheta = std::sin(theta);
        return (a * std::sin((1.0f - t) * theta) + bb * std::sin(t * theta)) / sinTheta;
    }
    return NormalizeSafe(a + (bb - a) * t);
}

float AngularDistance(const Quaternionf& a, const Quaternionf& b)
{
    float d = std::fabs(Dot(a, b));
    // The dot product is the cosine of half the angle; rounding can push it just over 1, where
    // acos would return NaN.
    return 2.0f * std::acos(d < 1.0f ? d : 1.0f);
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out)
{
    float viewLen = Magnitude(view);
    if (viewLen < Vector3f::epsilon)
    {
        out->SetIdentity();
        return false;
    }
    Vector3f z = view / viewLen;

    Vector3f x = Cross(up, z);
    float xLen = Magnitude(x);
    if (xLen < Vector3f::epsilon)
    {
        out->SetIdentity();
        return false;
    }
    x /= xLen;

    Vector3f y = Cross(z, x);
    float dev = std::fabs(SqrMagnitude(y) - 1.0f);
    // The negated test makes NaN fail as well. On this exit out keeps its old contents, unlike the
    // two above.
    if (!(dev <= 0.000001f))
        return false;

    for (int r = 0; r < 3; ++r)
    {
        out->Get(r, 0) = x[r];
        out->Get(r, 1) = y[r];
        out->Get(r, 2) = z[r];
    }
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, &m))
        return false;
    MatrixToQuaternion(m, *out);
    return true;
}
