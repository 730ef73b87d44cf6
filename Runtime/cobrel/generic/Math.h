// The animation runtime's four-lane values: vectors, quaternions (x, y, z
// vector part, w scalar part), transforms and joint frames, with the exact
// arithmetic forms the solvers and blends depend on. Everything is inline:
// each evaluation step runs these a few thousand times a frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace math
{
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    float4() = default;
    constexpr float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};
static_assert(sizeof(float4) == 16 && alignof(float4) == 16);

// A scalar in all four lanes.
struct float1 : float4
{
    explicit constexpr float1(float v) : float4(v, v, v, v) {}
    float tofloat() const { return x; }
};

inline float4 operator+(const float4& a, const float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline float4 operator-(const float4& a, const float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline float4 operator*(const float4& a, const float4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline float4 operator/(const float4& a, const float4& b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }
inline float4 operator*(const float4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float4 operator*(float s, const float4& a) { return a * s; }
inline float4 operator-(const float4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline float4& operator+=(float4& a, const float4& b) { return a = a + b; }
inline bool operator==(const float4& a, const float4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Sum of lane products, paired as (x + y) + (z + w).
inline float dot(const float4& a, const float4& b) { return (a.x * b.x + a.y * b.y) + (a.z * b.z + a.w * b.w); }
// Over x, y and z only.
inline float dot3(const float4& a, const float4& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
// Cross product of the x, y, z lanes; w is 0.
inline float4 cross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

inline bool signbit(float v) { return std::signbit(v); }

// Toward zero, without a library call: below 2^23 through a whole-number
// conversion, beyond it (and infinities, non-numbers) the value already is
// whole. The sign of a zero result is not kept.
inline float trunc(float v) { return std::fabs(v) < 8388608.0f ? float(int32_t(v)) : v; }

// The hardware's reciprocal square root estimate; +infinity for 0.
inline float rsqrtEstimate(float d)
{
#if defined(__SSE__)
    return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(d)));
#else
    return 1.0f / std::sqrt(d);
#endif
}

// The estimate refined by two Newton-Raphson steps, r <- r (3 - d r^2) / 2;
// the bare estimate (+infinity) for exactly 0.
inline float rsqrt(float d)
{
    float r = rsqrtEstimate(d);
    if (d == 0.0f)
        return r;
    r = r * (3.0f - d * r * r) * 0.5f;
    r = r * (3.0f - d * r * r) * 0.5f;
    return r;
}

// A square root as value x reciprocal square root; 0 (and less) gives 0.
inline float sqrtFast(float d) { return d > 0.0f ? d * rsqrt(d) : 0.0f; }
// Length of the x, y, z lanes.
inline float length3(const float4& v) { return sqrtFast(dot3(v, v)); }

// q scaled to unit length; the zero quaternion gives non-numbers in every lane.
inline float4 normalize(const float4& q) { return q * rsqrt(dot(q, q)); }

inline float4 conj(const float4& q) { return {-q.x, -q.y, -q.z, q.w}; }

inline constexpr float4 quatIdentity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

// Hamilton product a (x) b.
inline float4 quatMul(const float4& a, const float4& b)
{
    const float4 c = cross(a, b);
    return {a.w * b.x + b.w * a.x + c.x, a.w * b.y + b.w * a.y + c.y, a.w * b.z + b.w * a.z + c.z,
            a.w * b.w - dot3(a, b)};
}

// v turned by the unit quaternion q; the w lane of v is kept.
inline float4 rotate(const float4& q, const float4& v)
{
    const float4 t = cross(q, v) * 2.0f;
    const float4 u = cross(q, t);
    return {v.x + q.w * t.x + u.x, v.y + q.w * t.y + u.y, v.z + q.w * t.z + u.z, v.w};
}

// The rotation scaled towards identity: w = 1 leaves a unit q as it is.
inline float4 weightedRotation(const float4& q, float w) { return normalize({q.x * w, q.y * w, q.z * w, q.w}); }

// Shortest-path blend; a negative dot product (negative zero too) turns b.
inline float4 nlerp(const float4& a, const float4& b, float w)
{
    const float4 c = signbit(dot(a, b)) ? -b : b;
    return normalize(a + (c - a) * w);
}

// The rotation turning direction v onto direction u along the shortest arc,
// from their cross product and lengths.
inline float4 quatBetween(const float4& v, const float4& u)
{
    const float4 c = cross(v, u);
    return normalize({c.x, c.y, c.z, length3(v) * length3(u) + dot3(v, u)});
}

struct alignas(16) xform
{
    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};

    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};
static_assert(sizeof(xform) == 48);

inline bool operator==(const xform& a, const xform& b) { return a.t == b.t && a.q == b.q && a.s == b.s; }

// b given in a's space, returned in a's parent space.
inline xform xformCompose(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + rotate(a.q, a.s * b.t);
    r.q = normalize(quatMul(a.q, b.q));
    r.s = a.s * b.s;
    return r;
}

// b expressed relative to a; the inverse of xformCompose for non-zero scales.
// Only x, y, z divide: the w lanes keep their conventional 0 and 1.
inline xform xformRelative(const xform& a, const xform& b)
{
    xform r;
    const float4 d = rotate(conj(a.q), b.t - a.t);
    r.t = {d.x / a.s.x, d.y / a.s.y, d.z / a.s.z, d.w};
    r.q = normalize(quatMul(conj(a.q), b.q));
    r.s = {b.s.x / a.s.x, b.s.y / a.s.y, b.s.z / a.s.z, b.s.w};
    return r;
}

// 2 atan(v / w) lane by lane: the rotation vector of a unit quaternion as
// the feet steps measure speeds with it (a w of 0 counts as 0.000001).
inline float4 quatToRotationVector(const float4& q)
{
    const float w = q.w == 0.0f ? 0.000001f : q.w;
    return {2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w), 0.0f};
}

// The inverse of quatToRotationVector.
inline float4 rotationVectorToQuat(const float4& r)
{
    return normalize({std::tan(0.5f * r.x), std::tan(0.5f * r.y), std::tan(0.5f * r.z), 1.0f});
}

struct Limit
{
    float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};

    static const char* GetTypeString() { return "Limit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

// A joint's frame and limits. The default limits are deliberately empty
// (minimum above maximum): a joint without limits keeps its raw angles.
struct alignas(16) Axes
{
    float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;

    static const char* GetTypeString() { return "Axes"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};
}  // namespace math
