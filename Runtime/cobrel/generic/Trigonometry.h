// Polynomial stand-ins for library trigonometry, exponent and logarithm: the
// joint and limb solvers run them per lane on every frame, and their results
// (to the bit, not only roughly) are what stored poses were made with.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/cobrel/generic/Math.h"

namespace math
{
namespace approx
{
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;

inline float SinePolynomial(float v)
{
    const float v2 = v * v;
    return v * (6.2831855f + v2 * (-41.283184f + v2 * 76.035461f));
}

// Sine and cosine of h (the solvers pass half angles).
inline void SinCos(float h, float& sine, float& cosine)
{
    const float x = h * 0.15915494f;
    cosine = SinePolynomial(0.25f - std::fabs(x - std::nearbyint(x)));
    const float u = x - 0.25f;
    sine = SinePolynomial(0.25f - std::fabs(u - std::nearbyint(u)));
}

inline float HalfAngleTangent(float h)
{
    float s, c;
    SinCos(h, s, c);
    return s / c;
}

// Into [-pi, pi), keeping the sign of v.
inline float WrapAngle(float v)
{
    const float twoPi = 2.0f * kPi;
    const float a = std::fabs(v) + kPi;
    const float wrapped = (a - twoPi * std::trunc(a / twoPi)) - kPi;
    return std::copysign(wrapped, v);
}

// Half of the wrapped angle, kept just inside +-pi/2 so its tangent is finite.
inline float ClampedHalfAngle(float v)
{
    const float h = WrapAngle(v) * 0.5f;
    return h < -1.5707954f ? -1.5707954f : (h > 1.5707954f ? 1.5707954f : h);
}

inline float Atan2(float y, float x)
{
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    float m = ax > ay ? ax : ay;
    if (m < 1.17549435e-38f)
        m = 1.17549435e-38f;
    const float r = (ax < ay ? ax : ay) / m;
    float p = r * (0.97056276f - 0.18951416f * r * r);
    if (ay > ax)
        p = kHalfPi - p;
    if (x < 0.0f)
        p = kPi - p;
    return std::copysign(p, y);
}

inline float Asin(float s)
{
    const float a = std::fabs(s);
    const float r = 1.57046f - sqrtFast(1.0f - a) * (1.57046f - 0.202755f * a + 0.0472596f * s * s);
    return s < 0.0f ? -r : (s > 0.0f ? r : 0.0f * r);
}

inline float Acos(float c)
{
    return kHalfPi - Asin(c);
}

// log2 of a positive float from its exponent bits and a cubic of the
// mantissa; 0 gives the floor of the exponent, -127.
inline float Log2(float y)
{
    uint32_t bits;
    std::memcpy(&bits, &y, 4);
    const int32_t e = int32_t((bits >> 23) & 0xFFu) - 127;
    const uint32_t mantissaBits = (bits & 0x7FFFFFu) | (127u << 23);
    float m;
    std::memcpy(&m, &mantissaBits, 4);
    const float x = m - 1.0f;
    return float(e) + 1.4379071f * x - 0.63228822f * x * x + 0.19438113f * x * x * x;
}

// 2^z from the exponent bits of floor(z) and a quadratic of the fraction.
inline float Exp2(float z)
{
    if (std::isnan(z))
        return z;
    if (z < -200.0f || z > 200.0f)
        return z < 0.0f ? 0.0f : INFINITY;
    const float i = std::floor(z);
    const float g = z - i;
    const int32_t exponent = int32_t(i) + 127;
    float power = 0.0f;
    if (exponent > 0 && exponent < 255)
    {
        const uint32_t bits = uint32_t(exponent) << 23;
        std::memcpy(&power, &bits, 4);
    }
    else if (exponent >= 255)
        power = INFINITY;
    return power * (1.0f + 0.68227011f * g + 0.31772992f * g * g);
}
}  // namespace approx
}  // namespace math
