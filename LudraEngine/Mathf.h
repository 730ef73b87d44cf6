// Scalar math of the script-facing interface in single precision; the
// trigonometry, Pow and Log go through double precision and round back.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
class MathfInternal : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_MEMBER_DECL(float, FloatMinNormal);
    KELTO_STATIC_MEMBER_DECL(float, FloatMinDenormal);
    // Whether the arithmetic flushes subnormals to zero (FloatMinDenormal
    // through a multiplication becomes 0).
    KELTO_STATIC_MEMBER_DECL(bool, IsFlushToZeroEnabled);
};

class Mathf : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // FloatMinNormal with flush-to-zero arithmetic, else FloatMinDenormal.
    KELTO_STATIC_MEMBER_DECL(float, Epsilon);

    KELTO_METHOD_DECL(static float, Sin, (float f));
    KELTO_METHOD_DECL(static float, Cos, (float f));
    KELTO_METHOD_DECL(static float, Tan, (float f));
    KELTO_METHOD_DECL(static float, Acos, (float f));
    KELTO_METHOD_DECL(static float, Atan2, (float y, float x));
    KELTO_METHOD_DECL(static float, Pow, (float f, float p));
    KELTO_STATIC_OVERLOAD_DECL(float, Log, (float f));
    KELTO_STATIC_OVERLOAD_DECL(float, Log, (float f, float p));
    KELTO_METHOD_DECL(static float, Sqrt, (float f));
    KELTO_STATIC_OVERLOAD_DECL(float, Abs, (float f));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, Abs, (int32_t value));
    KELTO_STATIC_OVERLOAD_DECL(float, Min, (float a, float b)) { return a < b ? a : b; }
    KELTO_STATIC_OVERLOAD_DECL(float, Max, (float a, float b)) { return a > b ? a : b; }
    KELTO_STATIC_OVERLOAD_DECL(int32_t, Min, (int32_t a, int32_t b)) { return a < b ? a : b; }
    KELTO_STATIC_OVERLOAD_DECL(int32_t, Max, (int32_t a, int32_t b)) { return a > b ? a : b; }
    // 0 for an empty array; null raises.
    KELTO_STATIC_OVERLOAD_DECL(float, Min, (Kelto::Array<float>* values));
    KELTO_STATIC_OVERLOAD_DECL(float, Max, (Kelto::Array<float>* values));
    KELTO_METHOD_DECL(static float, Floor, (float f));
    // Halves round away from zero.
    KELTO_METHOD_DECL(static float, Round, (float f));
    // Beyond the integer range: the nearest limit; NaN: 0.
    KELTO_METHOD_DECL(static int32_t, FloorToInt, (float f));
    KELTO_METHOD_DECL(static int32_t, CeilToInt, (float f));
    KELTO_METHOD_DECL(static int32_t, RoundToInt, (float f));
    KELTO_METHOD_DECL(static float, Sign, (float f)) { return f >= 0.0f ? 1.0f : -1.0f; }
    KELTO_STATIC_OVERLOAD_DECL(float, Clamp, (float value, float min, float max));
    KELTO_STATIC_OVERLOAD_DECL(int32_t, Clamp, (int32_t value, int32_t min, int32_t max));
    KELTO_METHOD_DECL(static float, Clamp01, (float value))
    {
        if (value < 0.0f)
            return 0.0f;
        return value > 1.0f ? 1.0f : value;
    }
    KELTO_METHOD_DECL(static float, Lerp, (float from, float to, float t)) { return from + (to - from) * Clamp01(t); }
    KELTO_METHOD_DECL(static float, LerpAngle, (float a, float b, float t));
    KELTO_METHOD_DECL(static float, Repeat, (float t, float length));
    KELTO_METHOD_DECL(static float, InverseLerp, (float from, float to, float value));
    KELTO_METHOD_DECL(static float, SmoothStep, (float from, float to, float t));
    // With maxSpeed +infinity and the frame's delta time.
    KELTO_STATIC_OVERLOAD_DECL(float, SmoothDamp, (float current, float target, float& currentVelocity, float smoothTime));
    KELTO_STATIC_OVERLOAD_DECL(float, SmoothDamp, (float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime));
    KELTO_METHOD_DECL(static bool, Approximately, (float a, float b));
    KELTO_METHOD_DECL(static float, GammaToLinearSpace, (float value));
};
}  // namespace LudraEngine
