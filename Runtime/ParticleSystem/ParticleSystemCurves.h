// Module parameters as constants, curves over normalized time or random
// choices between two of either, with compact cubic copies of the curves
// that per-particle loops evaluate without searching keys; general piecewise
// cubics for exact integration; the per-particle random values.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeCurveTypes.h"

// At most two cubic segments: [0, timeValue] in local time t and
// (timeValue, 1] in local time t - timeValue.
struct OptimizedPolynomialCurve
{
    enum { kSegmentCount = 2 };
    float segments[kSegmentCount][4] = {};  // a, b, c, d of ((a x + b) x + c) x + d
    float timeValue = 1.0f;
    float velocityValue = 0.0f;

    // False (and unchanged) for a curve the two segments cannot hold.
    bool BuildOptimizedCurve(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const
    {
        const float* s = segments[0];
        float x = t;
        if (t > timeValue)
        {
            s = segments[1];
            x = t - timeValue;
        }
        return ((s[0] * x + s[1]) * x + s[2]) * x + s[3];
    }
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    // On an integrated (doubly integrated) copy; range over [0, 1].
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;
};

// Up to eight segments; segment k spans (times[k - 1], times[k]], the last
// ending at 1.01.
struct PolynomialCurve
{
    enum { kMaxSegmentCount = 8 };
    float segments[kMaxSegmentCount][4] = {};
    float integrationCache[kMaxSegmentCount] = {};
    float doubleIntegrationCache[kMaxSegmentCount] = {};
    float times[kMaxSegmentCount] = {};
    int32_t segmentCount = 1;

    static bool IsValidCurve(const AnimationCurve& curve);
    // A curve needing more segments keeps its first eight.
    bool BuildCurve(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;

private:
    float SegmentStart(int k) const { return k == 0 ? 0.0f : times[k - 1]; }
    void GenerateIntegrationCache();
    void GenerateDoubleIntegrationCache();
};

bool IsValidPolynomialCurve(const AnimationCurve& curve);
// Number of real roots (0 to 3) written to roots.
int CubicPolynomialRootsGeneric(float* roots, double a, double b, double c, double d);
int QuadraticPolynomialRootsGeneric(float a, float b, float c, float& r0, float& r1);
void CalculateMinMax(Vector2f& range, float v);
// Widens range by the values the curve takes between its first and last key.
void CalculateCurveRangesValue(Vector2f& range, const AnimationCurve& curve);
// Replaces the keys by (0, v) and (1, v) and builds poly from them.
void SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& poly, float v);

template <class Curve>
struct MinMaxCurvesTpl
{
    Curve max;
    Curve min;
};

struct MinMaxOptimizedPolyCurves : MinMaxCurvesTpl<OptimizedPolynomialCurve>
{
    void Integrate();
    void DoubleIntegrate();
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;
};

struct MinMaxPolyCurves : MinMaxCurvesTpl<PolynomialCurve>
{
    void Integrate();
    void DoubleIntegrate();
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;
};

struct MinMaxAnimationCurves
{
    AnimationCurve max;
    AnimationCurve min;
};

bool BuildCurves(MinMaxOptimizedPolyCurves& polyCurves, const MinMaxAnimationCurves& editorCurves, float scale,
                 short state);
bool BuildCurves(MinMaxPolyCurves& polyCurves, const MinMaxAnimationCurves& editorCurves, float scale, short state);
bool CurvesSupportProcedural(const MinMaxAnimationCurves& editorCurves, short state);

enum MinMaxCurveState
{
    kMMCScalar = 0,
    kMMCCurve = 1,
    kMMCTwoCurves = 2,
    kMMCTwoConstants = 3
};

enum ParticleSystemCurveEvalMode
{
    kEMScalar = 0,
    kEMOptimized = 1,
    kEMOptimizedMinMax = 2,
    kEMSlow = 3
};

class MinMaxCurve
{
public:
    MinMaxOptimizedPolyCurves polyCurves;
    MinMaxAnimationCurves editorCurves;

    MinMaxCurve();

    float GetScalar() const { return m_Scalar; }
    // Rebuilds the polynomials: they carry the scalar in their coefficients.
    void SetScalar(float scalar);
    short GetMinMaxState() const { return m_MinMaxState; }
    void SetMinMaxState(short state);
    bool IsOptimized() const { return m_IsOptimized; }
    // After the animation curves were edited.
    void RebuildOptimized() { m_IsOptimized = BuildCurves(polyCurves, editorCurves, m_Scalar, m_MinMaxState); }
    bool UsesMinMax() const { return m_MinMaxState == kMMCTwoCurves || m_MinMaxState == kMMCTwoConstants; }

    // The value at t for random value r, testing the form each time.
    float Evaluate(float t, float r = 1.0f) const
    {
        return m_MinMaxState == kMMCScalar ? m_Scalar : EvaluateCurves(t, r);
    }
    // The curve's value over [0, 1] with the mode's loop forms.
    float EvaluateMaxCurveSlow(float t) const;
    float EvaluateMinCurveSlow(float t) const;
    Vector2f FindMinMax() const;
    Vector2f FindMinMaxIntegrated() const;
    Vector2f FindMinMaxDoubleIntegrated() const;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    float EvaluateCurves(float t, float r) const;

    float m_Scalar;
    short m_MinMaxState;
    bool m_IsOptimized;
};

ParticleSystemCurveEvalMode GetCurveEvalMode(const MinMaxCurve& curve);
ParticleSystemCurveEvalMode GetCurveEvalMode(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z);

inline float Lerp(float a, float b, float r)
{
    return (1.0f - r) * a + r * b;
}

// The float nearest 1 / 8388607, so that both 0 and 1 are reachable.
inline constexpr float kRandomFloatScale = std::bit_cast<float>(0x34000001u);

inline float RandomToFloat(uint32_t w)
{
    return float(w & 0x7FFFFF) * kRandomFloatScale;
}

inline uint32_t RandomToByte(uint32_t w)
{
    return (w & 0x7FFFFF) >> 15;
}

// The first step of a generator seeded with `seed`.
inline uint32_t GenerateRandomWord(uint32_t seed)
{
    const uint32_t w = seed * 0x6ab51b9du + 0x714acb3fu;
    const uint32_t t = seed ^ (seed << 11);
    return w ^ (w >> 19) ^ t ^ (t >> 8);
}

inline float GenerateRandom(uint32_t seed)
{
    return RandomToFloat(GenerateRandomWord(seed));
}

// Three successive draws (x, y, z) of a generator seeded with `seed`.
inline void GenerateRandom3(float out[3], uint32_t seed)
{
    Rand r(seed);
    out[0] = RandomToFloat(r.Get());
    out[1] = RandomToFloat(r.Get());
    out[2] = RandomToFloat(r.Get());
}

inline float NormalizedAge(float startLifetime, float lifetime)
{
    return (startLifetime - lifetime) / startLifetime;
}

// A fresh seed per call, for systems configured with seed 0 (4920 first).
uint32_t GetGlobalRandomSeed();

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Scalar, "scalar");
    transfer.Transfer(editorCurves.max, "maxCurve");
    transfer.Transfer(editorCurves.min, "minCurve");
    transfer.Transfer(m_MinMaxState, "minMaxState");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        m_IsOptimized = BuildCurves(polyCurves, editorCurves, m_Scalar, m_MinMaxState);
}

// The value of one curve in a loop specialised for `mode`: mode 1 reads the
// max polynomial alone, mode 3 blends only curves of state 2.
template <ParticleSystemCurveEvalMode mode>
inline float EvaluateInMode(const MinMaxCurve& curve, float t, float r)
{
    if constexpr (mode == kEMScalar)
        return curve.GetScalar();
    else if constexpr (mode == kEMOptimized)
        return curve.polyCurves.max.Evaluate(t);
    else if constexpr (mode == kEMOptimizedMinMax)
        return Lerp(curve.polyCurves.min.Evaluate(t), curve.polyCurves.max.Evaluate(t), r);
    else
    {
        const float maxValue = curve.EvaluateMaxCurveSlow(t);
        if (curve.GetMinMaxState() == kMMCTwoCurves)
            return Lerp(curve.EvaluateMinCurveSlow(t), maxValue, r);
        return maxValue;
    }
}

// Integrated (or doubly integrated) copies of a curve's two forms, for the
// closed-form paths: the optimized polynomials when every curve of a module
// has them, else general polynomials built from the animation curves.
struct IntegratedMinMaxCurve
{
    MinMaxOptimizedPolyCurves optimized;
    MinMaxPolyCurves general;
    bool useOptimized = true;

    void Build(const MinMaxCurve& curve, bool optimizedForm, bool twice)
    {
        useOptimized = optimizedForm;
        if (optimizedForm)
        {
            optimized = curve.polyCurves;
            twice ? optimized.DoubleIntegrate() : optimized.Integrate();
        }
        else
        {
            BuildCurves(general, curve.editorCurves, curve.GetScalar(), curve.GetMinMaxState());
            twice ? general.DoubleIntegrate() : general.Integrate();
        }
    }
    float EvaluateIntegrated(float t, float r) const
    {
        if (useOptimized)
            return Lerp(optimized.min.EvaluateIntegrated(t), optimized.max.EvaluateIntegrated(t), r);
        return Lerp(general.min.EvaluateIntegrated(t), general.max.EvaluateIntegrated(t), r);
    }
    float EvaluateDoubleIntegrated(float t, float r) const
    {
        if (useOptimized)
            return Lerp(optimized.min.EvaluateDoubleIntegrated(t), optimized.max.EvaluateDoubleIntegrated(t), r);
        return Lerp(general.min.EvaluateDoubleIntegrated(t), general.max.EvaluateDoubleIntegrated(t), r);
    }
};

// Calls f with the mode as a compile-time constant, so that each mode runs a
// loop of its own.
template <class F>
inline void DispatchCurveEvalMode(ParticleSystemCurveEvalMode mode, F&& f)
{
    switch (mode)
    {
        case kEMScalar:
            f(std::integral_constant<ParticleSystemCurveEvalMode, kEMScalar>());
            break;
        case kEMOptimized:
            f(std::integral_constant<ParticleSystemCurveEvalMode, kEMOptimized>());
            break;
        case kEMOptimizedMinMax:
            f(std::integral_constant<ParticleSystemCurveEvalMode, kEMOptimizedMinMax>());
            break;
        default:
            f(std::integral_constant<ParticleSystemCurveEvalMode, kEMSlow>());
            break;
    }
}

// p, clamped to [0, 1] (NaN to 0).
inline float Clamp01(float p)
{
    return p > 0.0f ? (p < 1.0f ? p : 1.0f) : 0.0f;
}

// Calls apply(i, value) for particles [fromIndex, toIndex) with the curve
// evaluated at param(i) in a loop of the curve's mode; modes 2 and 3 draw one
// random value from each particle's seed plus `offset`.
template <class Particles, class Param, class Apply>
void ForEachCurveValue(const MinMaxCurve& curve, const Particles& ps, size_t fromIndex, size_t toIndex,
                       uint32_t offset, Param param, Apply apply)
{
    DispatchCurveEvalMode(GetCurveEvalMode(curve), [&](auto m) {
        constexpr ParticleSystemCurveEvalMode mode = decltype(m)::value;
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            float p = 0.0f, r = 0.0f;
            if constexpr (mode != kEMScalar)
                p = param(i);
            if constexpr (mode == kEMOptimizedMinMax || mode == kEMSlow)
                r = GenerateRandom(ps.randomSeed[i] + offset);
            apply(i, EvaluateInMode<mode>(curve, p, r));
        }
    });
}

// The three curves of a vector module for one particle in a loop of `mode`:
// its normalized age and, for modes 2 and 3, three draws (x, y, z) from its
// seed plus `offset`.
template <ParticleSystemCurveEvalMode mode, class Particles>
inline Vector3f EvaluateXYZInMode(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z,
                                  const Particles& ps, size_t i, uint32_t offset)
{
    float t = 0.0f;
    float r[3] = {0.0f, 0.0f, 0.0f};
    if constexpr (mode != kEMScalar)
        t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
    if constexpr (mode == kEMOptimizedMinMax || mode == kEMSlow)
        GenerateRandom3(r, ps.randomSeed[i] + offset);
    return Vector3f(EvaluateInMode<mode>(x, t, r[0]), EvaluateInMode<mode>(y, t, r[1]), EvaluateInMode<mode>(z, t, r[2]));
}
