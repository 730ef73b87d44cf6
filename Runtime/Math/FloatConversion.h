// Float helpers and the table-driven conversion of floats to 16-bit halves.
#pragma once

#include <atomic>
#include <cstdint>

inline constexpr float kPI = 3.14159265358979323846f;
inline constexpr float kTwoPI = 6.2831855f;
inline constexpr float kHalfPI = 1.5707964f;

inline float Deg2Rad(float deg) { return deg * (kPI / 180.0f); }
inline float Rad2Deg(float rad) { return rad * (180.0f / kPI); }
inline bool CompareApproximately(float a, float b, float epsilon = 0.00001f)
{
    float d = a - b;
    return (d < 0.0f ? -d : d) <= epsilon;
}
inline bool IsFinite(float v) { return v - v == 0.0f; }

// Truncating float -> binary16 conversion through two tables indexed by the
// float's exponent: mantissa bits that do not fit are dropped, never rounded,
// so 65520 stays 0x7BFF instead of becoming infinity.
class FloatToHalfConverter
{
public:
    uint16_t m_BaseTable[256];
    uint8_t m_ShiftTable[256];
    std::atomic<bool> m_Initialized;

    void InitializePrecomputeTables();
    void Convert(int count, const float* src, uint16_t* dst);
    void Convert(float value, uint16_t& out);
};

extern FloatToHalfConverter g_FloatToHalf;

inline uint16_t FloatToHalf(float value)
{
    uint16_t h;
    g_FloatToHalf.Convert(value, h);
    return h;
}
// Exact widening of a binary16 value (through Imath's half).
float HalfToFloat(uint16_t half);

// Called once while the engine starts; the processor's floating-point mode
// stays as the system set it.
void InitFloatExceptions();
