// The battle's number rules in one place: single-precision values turned into
// integers toward zero (NaN gives 0, values past the 32-bit range saturate),
// per-myriad rates as floats, and 32-bit sums and products that wrap. Only
// the battle library's own sources include it, so every formula compiles with
// the library's floating-point options (no contraction, no fast math) and a
// battle computes the same numbers on every build.
#pragma once

#include <cstdint>

namespace vask::zuv::battle::detail
{
inline int32_t ToInt32(float value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A rate per myriad as a fraction: 10000 is 1.
inline float Pct(int32_t value)
{
    return static_cast<float>(value) / 10000.0f;
}

inline int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t WrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
}  // namespace vask::zuv::battle::detail
