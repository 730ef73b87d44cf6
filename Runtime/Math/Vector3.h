// Three-component float vector and its helpers.
#pragma once

#include <cmath>
#include <limits>

// Holds three floats and supplies the component-wise arithmetic, products, lengths and comparisons
// that the other vector code builds on. Small helpers are inline and chain into each other:
// Normalize uses Magnitude, which uses SqrMagnitude, which uses Dot. The versions that cope with
// degenerate input are declared at the end and take more work per call.
struct Vector3f
{
    float x, y, z;

    constexpr Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads three consecutive floats, so v must point to at least that many.
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    // Counts floats from x, as GetPtr does, so the order and adjacency of x, y and z matter; i
    // must be 0 to 2.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    void Set(float inX, float inY, float inZ) { x = inX; y = inY; z = inZ; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    // An absolute threshold, not scaled to the vectors: NormalizeRobust treats components up to it
    // as zero, and OrthoNormalize replaces vectors shorter than it.
    static const float epsilon;
    static const float infinity;
    static const Vector3f infinityVec;
    // Constants of the struct's own type can only be declared here, where the type is incomplete;
    // the definitions below are constexpr.
    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
};

inline constexpr float Vector3f::epsilon = 0.00001f;
inline constexpr float Vector3f::infinity = std::numeric_limits<float>::infinity();
inline constexpr Vector3f Vector3f::infinityVec = Vector3f(Vector3f::infinity, Vector3f::infinity, Vector3f::infinity);
inline constexpr Vector3f Vector3f::zero = Vector3f(0.0f, 0.0f, 0.0f);
inline constexpr Vector3f Vector3f::one = Vector3f(1.0f, 1.0f, 1.0f);
inline constexpr Vector3f Vector3f::xAxis = Vector3f(1.0f, 0.0f, 0.0f);
inline constexpr Vector3f Vector3f::yAxis = Vector3f(0.0f, 1.0f, 0.0f);
inline constexpr Vector3f Vector3f::zAxis = Vector3f(0.0f, 0.0f, 1.0f);

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator*(const Vector3f& a, float s) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator*(float s, const Vector3f& a) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator/(const Vector3f& a, float s) { return Vector3f(a.x / s, a.y / s, a.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters: xAxis with yAxis gives zAxis, and swapping the arguments flips the sign.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
// The squares limit the range: components beyond about 1.8e19 overflow to infinity before the root
// is taken.
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// v must have a non-zero length; NormalizeRobust is the form that accepts a zero vector.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// t is not clamped, so values outside 0 to 1 extrapolate along the line through a and b.
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }
// Works per component, so the result may equal neither input; where a comparison involves a NaN,
// b's component is taken.
inline Vector3f min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
inline bool IsFiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Compares squared distances, which avoids a root. The limit is on the whole distance, not each
// axis: a difference of 0.000008 on two axes is about 0.0000113 apart and fails the default.
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float maxDist = Vector3f::epsilon)
{
    return SqrMagnitude(b - a) <= maxDist * maxDist;
}

// A unit vector perpendicular to n; n must not be zero.
Vector3f OrthoNormalVectorFast(const Vector3f& n);
// Makes *u unit length and *v unit length and perpendicular to *u.
void OrthoNormalize(Vector3f* u, Vector3f* v);
// Unit vector along v, exact also for very small and very large components;
// a vector whose components are all within 0.00001 of zero gives (0, 1, 0).
Vector3f NormalizeRobust(const Vector3f& v, float& invOriginalLength);
// The true inverse length is inverseScaledLength / maxComponent: (3, 4, 0) gives 0.8 and 4, hence
// 0.2. A vector taken as zero gives 0 and 1.
Vector3f NormalizeRobust(const Vector3f& v, float& inverseScaledLength, float& maxComponent);
