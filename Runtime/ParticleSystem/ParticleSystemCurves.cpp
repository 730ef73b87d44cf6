/*
 * Turns keyframed curves into cubic segments, so that a value, its integral and its double
 * integral over time can be computed directly at any moment. The build functions fill the segments
 * with the scale already multiplied in. Integrate or DoubleIntegrate then overwrites those
 * coefficients once, after which just the matching evaluate and min/max functions give meaningful
 * results. MinMaxCurve keeps the edited curves beside the compact polynomials, rebuilds when its
 * scalar or state changes, and evaluates the keys directly when the compact form isn't available.
 * The root finders serve the range searches, which need the turning points inside a segment.
 */
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace
{
// Coefficients run from the highest power down: s[0] is the cubic term and s[3] the constant. x is
// time since the segment's start, not curve time.
float Cubic(const float* s, float x)
{
    return ((s[0] * x + s[1]) * x + s[2]) * x + s[3];
}

// The Hermite cubic of keys lhs..rhs in time from key lhs, times scale.
void HermiteSegment(const AnimationCurve& curve, int lhs, int rhs, float scale, float* out)
{
    AnimationCurve::Cache cache;
    // Shifting by minus the left key's time makes the cubic start at x = 0, which the evaluators
    // and the integrals rely on.
    curve.CalculateCacheData(cache, lhs, rhs, -curve.GetKey(lhs).time);
    for (int i = 0; i < 4; ++i)
        out[i] = cache.coeff[i] * scale;
}

void SetConstant(float* s, float v)
{
    s[0] = s[1] = s[2] = 0.0f;
    s[3] = v;
}

// Divides by the new powers but leaves out the factor x, which IntegratedAt puts back. That way
// the integral still fits in four coefficients. A second call on the same segment would divide
// again and spoil it.
void IntegrateSegment(float* s)
{
    s[0] /= 4.0f;
    s[1] /= 3.0f;
    s[2] /= 2.0f;
}

// Twice-integrated terms gain 1/(4·5), 1/(3·4), 1/(2·3) and 1/(1·2); the common factor x² is left
// to DoubleIntegratedAt. Expects value coefficients, not ones already passed through
// IntegrateSegment.
void DoubleIntegrateSegment(float* s)
{
    s[0] /= 20.0f;
    s[1] /= 12.0f;
    s[2] /= 6.0f;
    s[3] /= 2.0f;
}

// x ((a x + b) x + c) x + d): the integral of a segment after IntegrateSegment.
float IntegratedAt(const float* s, float x)
{
    return x * Cubic(s, x);
}

// Distance covered from rest within one segment. What was integrated before the segment began must
// be added by the caller.
float DoubleIntegratedAt(const float* s, float x)
{
    return x * x * Cubic(s, x);
}

// Inverted on purpose: the first value included replaces both ends, and a range still inverted
// afterwards shows that nothing was included.
Vector2f EmptyRange()
{
    return Vector2f(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
}

// Includes the integral at the roots of the value cubic (4a, 3b, 2c, d) that
// fall in [start, end) and at the end.
template <class Integral>
void IncludeSegmentExtremes(Vector2f& range, const float* s, float start, float end, Integral integral)
{
    float roots[3];
    // The segment has been through IntegrateSegment, so multiplying by 4, 3 and 2 recovers the
    // value cubic. The integral can only turn where that value is zero.
    const int n = CubicPolynomialRootsGeneric(roots, 4.0 * s[0], 3.0 * s[1], 2.0 * s[2], s[3]);
    for (int i = 0; i < n; ++i)
    {
        // Roots are in segment time, while the bounds and the integral use curve time. The start
        // itself isn't tested, because the callers begin with 0 and the preceding segment has
        // already included its end.
        const float t = roots[i] + start;
        if (t >= start && t < end)
            CalculateMinMax(range, integral(t));
    }
    CalculateMinMax(range, integral(end));
}

// The slope of a double integral is a quartic, beyond the cubic solver, so the range comes from
// samples at 0.05, 0.10 and so on to 1. The starting range holds the value at time 0.
template <class Integral>
Vector2f SampleDoubleIntegrated(Integral integral)
{
    Vector2f range(0.0f, 0.0f);
    for (int i = 1; i <= 20; ++i)
        CalculateMinMax(range, integral(float(i) * 0.05f));
    return range;
}

Vector2f Widen(Vector2f a, Vector2f b)
{
    return Vector2f(std::min(a.x, b.x), std::max(a.y, b.y));
}
}  // namespace

// Tells whether two segments can carry the curve: no key, one key, or two or three keys spanning 0
// to 1 within 0.0001. Keys at 0, 0.4 and 1 pass; keys at 0 and 0.5 don't.
bool IsValidPolynomialCurve(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys <= 1)
        return true;
    if (keys > 3)
        return false;
    return std::fabs(curve.GetKey(0).time) < 0.0001f && std::fabs(curve.GetKey(keys - 1).time - 1.0f) < 0.0001f;
}

// On false the previous polynomial is left untouched. No keys gives a constant 0.
bool OptimizedPolynomialCurve::BuildOptimizedCurve(const AnimationCurve& curve, float scale)
{
    if (!IsValidPolynomialCurve(curve))
        return false;
    for (auto& s : segments)
        SetConstant(s, 0.0f);
    // With fewer than three keys the split sits at 1, so times from 0 to 1 are covered by the
    // first segment alone.
    timeValue = 1.0f;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        SetConstant(segments[0], curve.GetKey(0).value * scale);
        SetConstant(segments[1], curve.GetKey(0).value * scale);
        return true;
    }
    HermiteSegment(curve, 0, 1, scale, segments[0]);
    if (keys == 3)
    {
        HermiteSegment(curve, 1, 2, scale, segments[1]);
        timeValue = curve.GetKey(1).time;
    }
    else
    {
        std::copy(segments[0], segments[0] + 4, segments[1]);
    }
    return true;
}

void OptimizedPolynomialCurve::Integrate()
{
    for (auto& s : segments)
        IntegrateSegment(s);
}

void OptimizedPolynomialCurve::DoubleIntegrate()
{
    const float* s = segments[0];
    const float T = timeValue;
    // The plain integral of the first segment at the split, which the second segment carries on as
    // a constant velocity. It must be taken before the loop below rescales the coefficients it
    // reads.
    velocityValue = T * (s[3] + T * (s[2] / 2.0f + T * (s[1] / 3.0f + T * s[0] / 4.0f)));
    for (auto& seg : segments)
        DoubleIntegrateSegment(seg);
}

float OptimizedPolynomialCurve::EvaluateIntegrated(float t) const
{
    const float x0 = std::min(t, timeValue);
    const float x1 = std::max(0.0f, t - timeValue);
    return IntegratedAt(segments[0], x0) + IntegratedAt(segments[1], x1);
}

// Adds the first part, the second part and the velocity carried across the split. For a constant 2
// split at 0.5, velocityValue is 1, and at t = 1 the sum is 0.25 + 0.25 + 0.5 = 1, the same as
// 2·t²/2.
float OptimizedPolynomialCurve::EvaluateDoubleIntegrated(float t) const
{
    const float x0 = std::min(t, timeValue);
    const float x1 = std::max(0.0f, t - timeValue);
    return DoubleIntegratedAt(segments[0], x0) + DoubleIntegratedAt(segments[1], x1) + x1 * velocityValue;
}

Vector2f OptimizedPolynomialCurve::FindMinMaxIntegrated() const
{
    Vector2f range(0.0f, 0.0f);
    auto integral = [this](float t) { return EvaluateIntegrated(t); };
    IncludeSegmentExtremes(range, segments[0], 0.0f, timeValue, integral);
    IncludeSegmentExtremes(range, segments[1], timeValue, 1.0f, integral);
    return range;
}

Vector2f OptimizedPolynomialCurve::FindMinMaxDoubleIntegrated() const
{
    return SampleDoubleIntegrated([this](float t) { return EvaluateDoubleIntegrated(t); });
}

bool PolynomialCurve::IsValidCurve(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    // Counts one segment between neighbouring keys, plus a flat one before a first key not at 0
    // and after a last key not at 1. Keys at 0.25 and 0.75 need 1 + 1 + 1 = 3.
    const int segmentsNeeded =
        (keys - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(keys - 1).time != 1.0f ? 1 : 0);
    return segmentsNeeded <= kMaxSegmentCount;
}

// Returns true even for a curve with too many segments; callers that need an exact match ask
// IsValidCurve first.
bool PolynomialCurve::BuildCurve(const AnimationCurve& curve, float scale)
{
    *this = PolynomialCurve();
    segmentCount = 1;
    times[0] = 1.01f;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        SetConstant(segments[0], curve.GetKey(0).value * scale);
        return true;
    }
    int n = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        SetConstant(segments[n], curve.GetKey(0).value * scale);
        times[n++] = curve.GetKey(0).time;
    }
    // Stored curves may hold more keys than eight segments carry; the
    // segments past the eighth are left out rather than written past the end.
    for (int k = 0; k + 1 < keys && n < kMaxSegmentCount; ++k)
    {
        HermiteSegment(curve, k, k + 1, scale, segments[n]);
        times[n++] = curve.GetKey(k + 1).time;
    }
    if (curve.GetKey(keys - 1).time != 1.0f && n < kMaxSegmentCount)
    {
        SetConstant(segments[n], curve.GetKey(keys - 1).value * scale);
        times[n++] = 1.0f;
    }
    segmentCount = n;
    // Pushes the last end slightly past 1, so that a time which rounding has carried just over 1
    // still finds a segment.
    times[n - 1] = 1.01f;
    return true;
}

float PolynomialCurve::Evaluate(float t) const
{
    for (int k = 0; k < segmentCount; ++k)
        if (t <= times[k])
            return Cubic(segments[k], t - SegmentStart(k));
    return Cubic(segments[segmentCount - 1], t - SegmentStart(segmentCount - 1));
}

// Stores the integral reached at each segment's start. It works on a copy because it needs value
// coefficients, so it has to run before the segments themselves are integrated. For a constant 2
// whose first segment ends at 0.25, the second entry is 0.5.
void PolynomialCurve::GenerateIntegrationCache()
{
    integrationCache[0] = 0.0f;
    for (int k = 1; k < segmentCount; ++k)
    {
        float s[4];
        std::copy(segments[k - 1], segments[k - 1] + 4, s);
        IntegrateSegment(s);
        integrationCache[k] = integrationCache[k - 1] + IntegratedAt(s, times[k - 1] - SegmentStart(k - 1));
    }
}

// Needs integrationCache filled and the segments already double integrated. Each segment adds the
// velocity it starts with times its length, plus its own double integral; a negative length counts
// as 0.
void PolynomialCurve::GenerateDoubleIntegrationCache()
{
    float sum = 0.0f;
    for (int k = 0; k < segmentCount; ++k)
    {
        doubleIntegrationCache[k] = sum;
        const float len = std::max(0.0f, times[k] - SegmentStart(k));
        sum += integrationCache[k] * len + DoubleIntegratedAt(segments[k], len);
    }
}

void PolynomialCurve::Integrate()
{
    GenerateIntegrationCache();
    for (int k = 0; k < segmentCount; ++k)
        IntegrateSegment(segments[k]);
}

// The order matters: the first cache reads value coefficients, the second reads the
// double-integrated ones and the first cache.
void PolynomialCurve::DoubleIntegrate()
{
    GenerateIntegrationCache();
    for (int k = 0; k < segmentCount; ++k)
        DoubleIntegrateSegment(segments[k]);
    GenerateDoubleIntegrationCache();
}

// A time exactly on a boundary uses the earlier segment, and a time past the end extends the last
// one.
float PolynomialCurve::EvaluateIntegrated(float t) const
{
    int k = 0;
    while (k < segmentCount - 1 && times[k] < t)
        ++k;
    const float x = t - SegmentStart(k);
    return integrationCache[k] + IntegratedAt(segments[k], x);
}

float PolynomialCurve::EvaluateDoubleIntegrated(float t) const
{
    for (int k = 0; k < segmentCount; ++k)
    {
        if (times[k] >= t)
        {
            const float x = t - SegmentStart(k);
            return doubleIntegrationCache[k] + integrationCache[k] * x + DoubleIntegratedAt(segments[k], x);
        }
    }
    return 1.0f;
}

Vector2f PolynomialCurve::FindMinMaxIntegrated() const
{
    Vector2f range(0.0f, 0.0f);
    auto integral = [this](float t) { return EvaluateIntegrated(t); };
    for (int k = 0; k < segmentCount; ++k)
        IncludeSegmentExtremes(range, segments[k], SegmentStart(k), times[k], integral);
    return range;
}

Vector2f PolynomialCurve::FindMinMaxDoubleIntegrated() const
{
    return SampleDoubleIntegrated([this](float t) { return EvaluateDoubleIntegrated(t); });
}

// Returns how many roots were written; outputs beyond that count keep their old contents. A
// leading coefficient under 0.00001 is treated as linear, and a constant reports no root. A double
// root is reported twice.
int QuadraticPolynomialRootsGeneric(float a, float b, float c, float& r0, float& r1)
{
    if (std::fabs(a) < 0.00001f)
    {
        if (std::fabs(b) > 0.00001f)
        {
            r0 = -c / b;
            return 1;
        }
        return 0;
    }
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f)
        return 0;
    const float root = std::sqrt(disc);
    r0 = (root - b) * 0.5f / a;
    r1 = (-root - b) * 0.5f / a;
    return 2;
}

// Finds one real root, then divides it out and solves the remaining quadratic. For x³ - 6x² + 11x
// - 6, A is -2, p is -1/3 and q is 0, so D is negative and the cosine branch gives 3. The
// quadratic left is x² - 3x + 2, which gives 2 and 1. roots needs room for three.
int CubicPolynomialRootsGeneric(float* roots, double a, double b, double c, double d)
{
    if (std::fabs(a) < 0.0001)
        return QuadraticPolynomialRootsGeneric(float(b), float(c), float(d), roots[0], roots[1]);
    // Substituting x = y - A removes the square term and leaves y³ + 3py + 2q = 0. The sign of D
    // then tells one real root from three.
    const double A = (b / a) / 3.0;
    const double p = (c / a) / 3.0 - A * A;
    const double q = (d / a) / 2.0 + A * A * A - A * (c / a) / 2.0;
    const double D = p * p * p + q * q;
    double root;
    if (D >= 0.0)
    {
        double s = std::sqrt(D) - q;
        s = s > 0.0 ? std::cbrt(s) : -std::cbrt(-s);
        // s is 0 only when p and q are: the triple root -A.
        root = s != 0.0 ? s - A - p / s : -A;
    }
    else
    {
        // D below 0 forces p below 0, so r is positive and the divisions by r and m are defined.
        const double r = std::sqrt(-p * p * p);
        // Rounding can take the ratio just past ±1, where acos gives NaN.
        const double phi = std::acos(std::clamp(-q / r, -1.0, 1.0));
        const double m = std::cbrt(r);
        root = (m - p / m) * std::cos(phi / 3.0) - A;
    }
    roots[0] = float(root);
    float r0, r1;
    const int more = QuadraticPolynomialRootsGeneric(float(a), float(root * a + b), float(root * b + c + root * root * a),
                                                     r0, r1);
    if (more > 0)
        roots[1] = r0;
    if (more > 1)
        roots[2] = r1;
    return 1 + more;
}

void CalculateMinMax(Vector2f& range, float v)
{
    range.x = std::min(range.x, v);
    range.y = std::max(range.y, v);
}

// Widens the range by the key values and by the turning points between keys, where a curve can
// overshoot both neighbours. A curve without keys leaves the range as it was.
void CalculateCurveRangesValue(Vector2f& range, const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    CalculateMinMax(range, curve.GetKey(0).value);
    for (int k = 0; k + 1 < keys; ++k)
    {
        float s[4];
        HermiteSegment(curve, k, k + 1, 1.0f, s);
        float r0 = 0.0f, r1 = 0.0f;
        // The derivative of the segment's cubic; its roots are in time since key k, hence the
        // comparison with span.
        const int n = QuadraticPolynomialRootsGeneric(3.0f * s[0], 2.0f * s[1], s[2], r0, r1);
        const float span = curve.GetKey(k + 1).time - curve.GetKey(k).time;
        const float roots[2] = {r0, r1};
        for (int i = 0; i < n; ++i)
            if (roots[i] >= 0.0f && roots[i] < span)
                CalculateMinMax(range, Cubic(s, roots[i]));
        CalculateMinMax(range, curve.GetKey(k + 1).value);
    }
}

void SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& poly, float v)
{
    const AnimationCurve::Keyframe keys[2] = {AnimationCurve::Keyframe(0.0f, v), AnimationCurve::Keyframe(1.0f, v)};
    curve.Assign(keys, keys + 2);
    curve.InvalidateCache();
    poly.BuildOptimizedCurve(curve, 1.0f);
}

void MinMaxOptimizedPolyCurves::Integrate()
{
    max.Integrate();
    min.Integrate();
}

void MinMaxOptimizedPolyCurves::DoubleIntegrate()
{
    max.DoubleIntegrate();
    min.DoubleIntegrate();
}

Vector2f MinMaxOptimizedPolyCurves::FindMinMaxIntegrated() const
{
    return Widen(max.FindMinMaxIntegrated(), min.FindMinMaxIntegrated());
}

Vector2f MinMaxOptimizedPolyCurves::FindMinMaxDoubleIntegrated() const
{
    return Widen(max.FindMinMaxDoubleIntegrated(), min.FindMinMaxDoubleIntegrated());
}

void MinMaxPolyCurves::Integrate()
{
    max.Integrate();
    min.Integrate();
}

void MinMaxPolyCurves::DoubleIntegrate()
{
    max.DoubleIntegrate();
    min.DoubleIntegrate();
}

Vector2f MinMaxPolyCurves::FindMinMaxIntegrated() const
{
    return Widen(max.FindMinMaxIntegrated(), min.FindMinMaxIntegrated());
}

Vector2f MinMaxPolyCurves::FindMinMaxDoubleIntegrated() const
{
    return Widen(max.FindMinMaxDoubleIntegrated(), min.FindMinMaxDoubleIntegrated());
}

// Without a second curve, min is built from max as well, so blending the two with any random
// number gives the same value. A false result may leave max rebuilt and min not, so the pair
// shouldn't be used then.
bool BuildCurves(MinMaxOptimizedPolyCurves& polyCurves, const MinMaxAnimationCurves& editorCurves, float scale,
                 short state)
{
    if (!polyCurves.max.BuildOptimizedCurve(editorCurves.max, scale))
        return false;
    const bool twoCurves = state == kMMCTwoCurves || state == kMMCTwoConstants;
    return polyCurves.min.BuildOptimizedCurve(twoCurves ? editorCurves.min : editorCurves.max, scale);
}

bool BuildCurves(MinMaxPolyCurves& polyCurves, const MinMaxAnimationCurves& editorCurves, float scale, short state)
{
    polyCurves.max.BuildCurve(editorCurves.max, scale);
    const bool twoCurves = state == kMMCTwoCurves || state == kMMCTwoConstants;
    polyCurves.min.BuildCurve(twoCurves ? editorCurves.min : editorCurves.max, scale);
    return true;
}

bool CurvesSupportProcedural(const MinMaxAnimationCurves& editorCurves, short state)
{
    bool valid = PolynomialCurve::IsValidCurve(editorCurves.max);
    if (state == kMMCTwoCurves || state == kMMCTwoConstants)
        valid = valid && PolynomialCurve::IsValidCurve(editorCurves.min);
    return valid;
}

MinMaxCurve::MinMaxCurve() : m_Scalar(1.0f), m_MinMaxState(kMMCScalar), m_IsOptimized(false)
{
    SetPolynomialCurveToValue(editorCurves.max, polyCurves.max, 1.0f);
    SetPolynomialCurveToValue(editorCurves.min, polyCurves.min, 0.0f);
    RebuildOptimized();
}

// The scalar is part of the polynomial coefficients, so changing it without a rebuild would leave
// the optimized evaluation on the old scale.
void MinMaxCurve::SetScalar(float scalar)
{
    m_Scalar = scalar;
    RebuildOptimized();
}

void MinMaxCurve::SetMinMaxState(short state)
{
    m_MinMaxState = state;
    RebuildOptimized();
}

namespace
{
float FirstKeyValue(const AnimationCurve& curve)
{
    // A stored curve may come without keys.
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}
}  // namespace

float MinMaxCurve::EvaluateMaxCurveSlow(float t) const
{
    float v = 0.0f;
    if (editorCurves.max.GetKeyCount() > 0)
        editorCurves.max.EvaluateWithoutCache(t, v);
    return v * m_Scalar;
}

float MinMaxCurve::EvaluateMinCurveSlow(float t) const
{
    float v = 0.0f;
    if (editorCurves.min.GetKeyCount() > 0)
        editorCurves.min.EvaluateWithoutCache(t, v);
    return v * m_Scalar;
}

// r picks the point between the min and max curves. Two constants ignore t: first keys 2 and 4
// with scalar 0.5 and r = 0.5 give 1.5. The optimized branch doesn't multiply by m_Scalar, since
// the polynomials already contain it.
float MinMaxCurve::EvaluateCurves(float t, float r) const
{
    if (m_MinMaxState == kMMCTwoConstants)
        return Lerp(FirstKeyValue(editorCurves.min) * m_Scalar, FirstKeyValue(editorCurves.max) * m_Scalar, r);
    if (m_IsOptimized)
        return Lerp(polyCurves.min.Evaluate(t), polyCurves.max.Evaluate(t), r);
    const float maxValue = EvaluateMaxCurveSlow(t);
    if (m_MinMaxState == kMMCTwoCurves)
        return Lerp(EvaluateMinCurveSlow(t), maxValue, r);
    return maxValue;
}

Vector2f MinMaxCurve::FindMinMax() const
{
    Vector2f range = EmptyRange();
    CalculateCurveRangesValue(range, editorCurves.max);
    if (UsesMinMax())
        CalculateCurveRangesValue(range, editorCurves.min);
    // Curves without keys have no range: 0, not the infinities.
    if (range.x > range.y)
        return Vector2f(0.0f, 0.0f);
    // A negative scalar turns the range over.
    const float a = range.x * m_Scalar, b = range.y * m_Scalar;
    // A range of 0 to 2 with scalar -1 becomes -2 to 0.
    return Vector2f(std::min(a, b), std::max(a, b));
}

Vector2f MinMaxCurve::FindMinMaxIntegrated() const
{
    if (m_IsOptimized)
    {
        // Integrating overwrites coefficients, so it is done on a copy; the stored polynomials
        // must keep giving values.
        MinMaxOptimizedPolyCurves copy = polyCurves;
        copy.Integrate();
        return copy.FindMinMaxIntegrated();
    }
    MinMaxPolyCurves curves;
    BuildCurves(curves, editorCurves, m_Scalar, m_MinMaxState);
    curves.Integrate();
    return curves.FindMinMaxIntegrated();
}

Vector2f MinMaxCurve::FindMinMaxDoubleIntegrated() const
{
    if (m_IsOptimized)
    {
        MinMaxOptimizedPolyCurves copy = polyCurves;
        copy.DoubleIntegrate();
        return copy.FindMinMaxDoubleIntegrated();
    }
    MinMaxPolyCurves curves;
    BuildCurves(curves, editorCurves, m_Scalar, m_MinMaxState);
    curves.DoubleIntegrate();
    return curves.FindMinMaxDoubleIntegrated();
}

ParticleSystemCurveEvalMode GetCurveEvalMode(const MinMaxCurve& curve)
{
    if (curve.GetMinMaxState() == kMMCScalar)
        return kEMScalar;
    if (!curve.IsOptimized())
        return kEMSlow;
    return curve.UsesMinMax() ? kEMOptimizedMinMax : kEMOptimized;
}

// Picks one mode for three axes evaluated together. Scalar mode and min/max mode each need all
// three axes to agree. Unless all are scalar, a single axis that isn't optimized puts the whole
// set on the slow path.
ParticleSystemCurveEvalMode GetCurveEvalMode(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    if (x.GetMinMaxState() == kMMCScalar && y.GetMinMaxState() == kMMCScalar && z.GetMinMaxState() == kMMCScalar)
        return kEMScalar;
    if (x.IsOptimized() && y.IsOptimized() && z.IsOptimized())
        return x.UsesMinMax() && y.UsesMinMax() && z.UsesMinMax() ? kEMOptimizedMinMax : kEMOptimized;
    return kEMSlow;
}

uint32_t GetGlobalRandomSeed()
{
    static std::atomic<uint32_t> counter(4919);
    // The atomic add gives concurrent callers different numbers until the 32-bit counter wraps.
    // Relaxed order is enough because no other data is published through it. The first call
    // returns 4920.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}
