// Bounds for the canvas components' fields read from files: an enumeration
// value outside its table falls back to the field's default with one
// warning, since the file came from outside and a wrong mode would draw
// something nobody asked for.
#pragma once

#include <cmath>
#include <cstdint>

namespace LudraEngine::UI
{
// "<owner>: stored <field> <value> is not one of its values; <fallback> is used."
void WarnStoredEnumOutOfTable(const char* owner, const char* field, int32_t value, int32_t fallback);

// The value when it is one of 0 .. count - 1, else fallback (warned).
template <class E>
E StoredEnumOrDefault(E value, int32_t count, E fallback, const char* owner, const char* field)
{
    const auto raw = static_cast<int32_t>(value);
    if (raw >= 0 && raw < count)
        return value;
    WarnStoredEnumOutOfTable(owner, field, raw, static_cast<int32_t>(fallback));
    return fallback;
}

// The value held to low .. high; NaN, which no bound holds back, is
// fallback (it would reach every vertex made from it).
inline float BoundedOrDefault(float value, float low, float high, float fallback)
{
    if (std::isnan(value))
        return fallback;
    return value < low ? low : (value > high ? high : value);
}

// The value when it is finite, else fallback, with one warning
// ("<owner>: stored <field> is not finite; <fallback> is used.").
float StoredFiniteOr(float value, float fallback, const char* owner, const char* field);
}  // namespace LudraEngine::UI
