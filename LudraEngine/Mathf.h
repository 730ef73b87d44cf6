// Scalar math of the script-facing interface in single precision; the
// trigonometry, Pow and Log go through double precision and round back.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class MathfInternal : public System::Object
{
    KELTO_CLASS(MathfInternal, System::Object)
public:
    static float FloatMinNormal;
    static float FloatMinDenormal;
    // Whether the arithmetic flushes subnormals to zero (FloatMinDenormal
    // through a multiplication becomes 0).
    static bool IsFlushToZeroEnabled;
};

class Mathf : public System::Object
{
    KELTO_CLASS(Mathf, System::Object)
public:
    // FloatMinNormal with flush-to-zero arithmetic, else FloatMinDenormal.
    static float Epsilon;

    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Acos(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Log(float f);
    static float Log(float f, float p);
    static float Sqrt(float f);
    static float Abs(float f);
    static int32_t Abs(int32_t value);
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    // 0 for an empty array; null raises.
    static float Min(Kelto::Array<float>* values);
    static float Max(Kelto::Array<float>* values);
    static float Floor(float f);
    // Halves round away from zero.
    static float Round(float f);
    // Beyond the integer range: the nearest limit; NaN: 0.
    static int32_t FloorToInt(float f);
    static int32_t CeilToInt(float f);
    static int32_t RoundToInt(float f);
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    static float Clamp01(float value)
    {
        if (value < 0.0f)
            return 0.0f;
        return value > 1.0f ? 1.0f : value;
    }
    static float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
    static float LerpAngle(float a, float b, float t);
    static float Repeat(float t, float length);
    static float InverseLerp(float from, float to, float value);
    static float SmoothStep(float from, float to, float t);
    // With maxSpeed +infinity and the frame's delta time.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static bool Approximately(float a, float b);
    static float GammaToLinearSpace(float value);
};
}  // namespace LudraEngine
