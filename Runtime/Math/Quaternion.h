// Unit quaternion rotations (x, y, z, w; w last) and the conversions between
// quaternions, rotation matrices and Euler angles.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;

// The operators don't renormalise, so a sum or scaled value has to go through NormalizeSafe before
// it serves as a rotation. q and -q are the same rotation.
struct Quaternionf
{
    float x, y, z, w;

    // Starts as the identity, not as zero, so a default value is a valid rotation.
    constexpr Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    // Indexes from the address of x, so x, y, z and w must stay in this order without gaps; i is 0
    // to 3 and isn't checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    // Exact comparison: q and -q differ here although they rotate alike, and a NaN component makes
    // a value unequal to itself.
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }
    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }
};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Quaternionf operator*(const Quaternionf& a, float s) { return Quaternionf(a.x * s, a.y * s, a.z * s, a.w * s); }
inline Quaternionf operator/(const Quaternionf& a, float s) { return Quaternionf(a.x / s, a.y / s, a.z / s, a.w / s); }
// Hamilton product: applying a * b to a vector rotates by b first, then by a.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    // The order of the factors matters: (1, 0, 0, 0) * (0, 1, 0, 0) is (0, 0, 1, 0), while the
    // swapped product is (0, 0, -1, 0).
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
// Is the inverse rotation for unit q only; otherwise the product with q has w equal to the squared
// length instead of 1.
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
// angle is in radians. The result is only as close to unit length as the axis is; a half turn
// gives the axis itself with w near 0.
inline Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float angle)
{
    float s = std::sin(angle * 0.5f);
    return Quaternionf(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle * 0.5f));
}
// Normalises q; a quaternion of zero (or non-finite) length becomes the
// identity instead of NaN.
Quaternionf NormalizeSafe(const Quaternionf& q);
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);
void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& q);
Quaternionf EulerToQuaternion(const Vector3f& angles);
Vector3f QuaternionToEuler(const Quaternionf& q);
// False reports the limit near x = +/-90 degrees, or NaN; out is filled either way.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out);
// t isn't clamped; values outside 0 to 1 extrapolate.
Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);
float AngularDistance(const Quaternionf& a, const Quaternionf& b);
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out);
// On false, *out is left as it was.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out);
