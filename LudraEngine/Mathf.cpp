/*
 * Supplies the scalar math that needs more than a one-line body: library calls narrowed to float,
 * saturating integer conversions, angle wrapping, interpolation and damped motion. A probe of the
 * floating-point mode runs during static initialisation and settles Epsilon, which Approximately
 * later uses for its smallest tolerance. The ToInt conversions round first and then saturate.
 * Damping keeps no state here: the caller owns the velocity and passes the same variable back on
 * the next call. Frame time and gamma conversion come from the engine through internal calls.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Mathf.h"

#include <cmath>
#include <limits>

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
namespace
{
// Multiplies a subnormal by one and looks for 0. The volatile operands force the multiplication to
// happen at run time; a product folded by the compiler would not show the processor's mode.
bool FlushesToZero()
{
    volatile float denormal = 1e-45f;
    volatile float one = 1.0f;
    return denormal * one == 0.0f;
}

int32_t Saturate(float f)
{
    if (std::isnan(f))
        return 0;
    // 2147483648 is 2^31, exact as a float, whereas the largest int32_t is not, hence >= here. The
    // lower limit -2^31 is exact and fits, so the test below is a strict < and that value reaches
    // the cast. Casting an out-of-range float is undefined in C++.
    if (f >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (f < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}
}  // namespace

// Defined in this order: Epsilon reads IsFlushToZeroEnabled.
float MathfInternal::FloatMinNormal = 1.1754944e-38f;
float MathfInternal::FloatMinDenormal = 1e-45f;
bool MathfInternal::IsFlushToZeroEnabled = FlushesToZero();
float Mathf::Epsilon =
    MathfInternal::IsFlushToZeroEnabled ? MathfInternal::FloatMinNormal : MathfInternal::FloatMinDenormal;

float Mathf::Sin(float f)
{
    return static_cast<float>(std::sin(static_cast<double>(f)));
}
float Mathf::Cos(float f)
{
    return static_cast<float>(std::cos(static_cast<double>(f)));
}
float Mathf::Tan(float f)
{
    return static_cast<float>(std::tan(static_cast<double>(f)));
}
float Mathf::Acos(float f)
{
    return static_cast<float>(std::acos(static_cast<double>(f)));
}
float Mathf::Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Mathf::Pow(float f, float p)
{
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Mathf::Log(float f)
{
    return static_cast<float>(std::log(static_cast<double>(f)));
}
float Mathf::Log(float f, float p)
{
    float quotient = static_cast<float>(std::log(static_cast<double>(f)) / std::log(static_cast<double>(p)));
    // The comparison also matches -0, so Log(1, 0.5), which is 0 divided by a negative logarithm,
    // comes back as plain 0.
    return quotient == 0.0f ? 0.0f : quotient;
}
float Mathf::Sqrt(float f)
{
    return std::sqrt(f);
}
float Mathf::Abs(float f)
{
    return std::fabs(f);
}
int32_t Mathf::Abs(int32_t value)
{
    // The smallest int32_t has no positive counterpart and negating it would overflow, so it is
    // returned unchanged.
    if (value >= 0 || value == std::numeric_limits<int32_t>::min())
        return value;
    return -value;
}

float Mathf::Min(Kelto::Array<float>* values)
{
    int32_t n = Kelto::NotNull(values)->get_Length();
    if (n == 0)
        return 0.0f;
    float m = (*values)[0];
    // A NaN after the first element loses the comparison and is skipped; a NaN in first place
    // stays the result.
    for (int32_t i = 1; i < n; ++i)
        if ((*values)[i] < m)
            m = (*values)[i];
    return m;
}
float Mathf::Max(Kelto::Array<float>* values)
{
    int32_t n = Kelto::NotNull(values)->get_Length();
    if (n == 0)
        return 0.0f;
    float m = (*values)[0];
    for (int32_t i = 1; i < n; ++i)
        if ((*values)[i] > m)
            m = (*values)[i];
    return m;
}

float Mathf::Floor(float f)
{
    return std::floor(f);
}
float Mathf::Round(float f)
{
    return std::round(f);
}
int32_t Mathf::FloorToInt(float f)
{
    return Saturate(std::floor(f));
}
int32_t Mathf::CeilToInt(float f)
{
    return Saturate(std::ceil(f));
}
int32_t Mathf::RoundToInt(float f)
{
    return Saturate(std::round(f));
}

float Mathf::Clamp(float value, float min, float max)
{
    // The lower bound is tested first, which decides the result when the bounds are reversed:
    // value 0 with min 3 and max 1 gives 3. NaN fails both tests and passes through.
    if (value < min)
        return min;
    return value > max ? max : value;
}
int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    return value > max ? max : value;
}

float Mathf::LerpAngle(float a, float b, float t)
{
    // Takes the shorter way round. From 350 to 10 the difference -340 wraps to 20, so halfway is
    // 360; the result itself is not wrapped back into 0..360.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return a + d * Clamp01(t);
}
float Mathf::Repeat(float t, float length)
{
    // floor rather than truncation brings negative input into range: -1 with length 360 gives -1 +
    // 360 = 359.
    return t - std::floor(t / length) * length;
}
float Mathf::InverseLerp(float from, float to, float value)
{
    if (from < to)
    {
        if (value < from)
            return 0.0f;
        if (value > to)
            return 1.0f;
        return (value - from) / (to - from);
    }
    // Only equal bounds can pass this test after the one above, and returning here avoids dividing
    // by zero. Below it the range is descending: from 10 to 0, value 2 gives 1 - 2/10 = 0.8.
    if (from <= to)
        return 0.0f;
    if (value < to)
        return 1.0f;
    if (value > from)
        return 0.0f;
    return 1.0f - (value - to) / (from - to);
}
float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    // This is 3t² - 2t³, flat at both ends; t = 0.5 gives -0.25 + 0.75 = 0.5.
    float s = t * (t * (-2.0f * t)) + t * (3.0f * t);
    return to * s + from * (1.0f - s);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime)
{
    LUDRA_ICALL(deltaTime, float (*)(), "LudraEngine.Time::get_deltaTime()");
    return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(), deltaTime());
}
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // The floor keeps omega finite when the caller passes a zero or negative smoothing time.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x), the decay over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float originalTarget = target;
    // The working target moves along with the limited change, so maxSpeed takes effect;
    // originalTarget is kept for the overshoot test.
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step passed the target from either side, or when current already equals the
    // target and the output is not above it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget))
    {
        output = originalTarget;
        currentVelocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

bool Mathf::Approximately(float a, float b)
{
    // The tolerance grows with the larger magnitude. The Epsilon term is needed near zero, where
    // the relative part vanishes and the strict < would reject even two equal zeros.
    return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::GammaToLinearSpace(float value)
{
    LUDRA_ICALL(fn, float (*)(float), "LudraEngine.Mathf::GammaToLinearSpace(System.Single)");
    return fn(value);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::MathfInternal)

KELTO_DEFINE(LudraEngine::Mathf)
