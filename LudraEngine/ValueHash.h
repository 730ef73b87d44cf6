// Hashes and exact comparisons shared by the script-facing value types.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace LudraEngine::value
{
// A float's hash: its bit pattern as a signed 32-bit integer.
inline int32_t Hash(float f)
{
    return std::bit_cast<int32_t>(f);
}
// Shifts of signed 32-bit hashes: << drops the bits shifted out, >> keeps the sign.
inline int32_t Shl(int32_t v, int n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) << n);
}
inline int32_t Shr(int32_t v, int n)
{
    return v >> n;
}
// Equals of the value types: float equality (+0 equals -0), and NaN equals NaN.
inline bool Same(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
}  // namespace LudraEngine::value
