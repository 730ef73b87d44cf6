/*
 * Evaluates keyframed curves by turning the segment around a time into a cubic and reusing that
 * cubic while later times fall in the same span. A cached lookup first tries the cheap answers (no
 * keys, one key, cache hit), then finds the segment near the last one used, and clamps or wraps a
 * time outside the keys. The searches rely on keys being in time order. Edits to keys or wrap
 * modes must drop both caches, since a stored cubic would otherwise go on answering for the old
 * curve. The cached evaluations write to the curve, so threads need a lock to share one.
 */
#include "Runtime/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// Per-type access to the float components; a quaternion steps all four
// components together, a vector each on its own.
template <class T>
struct CurveValue;

template <>
struct CurveValue<float>
{
    static const int kCount = 1;
    static const bool kStepTogether = false;
    static float* Ptr(float& v) { return &v; }
    static const float* Ptr(const float& v) { return &v; }
    static float Zero() { return 0.0f; }
};

template <>
struct CurveValue<Vector3f>
{
    static const int kCount = 3;
    static const bool kStepTogether = false;
    static float* Ptr(Vector3f& v) { return v.GetPtr(); }
    static const float* Ptr(const Vector3f& v) { return v.GetPtr(); }
    static Vector3f Zero() { return Vector3f::zero; }
};

template <>
struct CurveValue<Quaternionf>
{
    static const int kCount = 4;
    static const bool kStepTogether = true;
    static float* Ptr(Quaternionf& v) { return v.GetPtr(); }
    static const float* Ptr(const Quaternionf& v) { return v.GetPtr(); }
    // All four components are zero, not the identity rotation; this is also what evaluating a
    // quaternion curve without keys returns.
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
};

// Used for types that step as a whole: one infinite component on either side of the segment makes
// the whole value hold, so a rotation never mixes held and interpolated components.
template <class T>
bool AnyStep(const T& outSlope, const T& inSlope)
{
    const float* o = CurveValue<T>::Ptr(outSlope);
    const float* i = CurveValue<T>::Ptr(inSlope);
    for (int c = 0; c < CurveValue<T>::kCount; ++c)
        if (o[c] == kInfinity || i[c] == kInfinity)
            return true;
    return false;
}
}

template <class T>
AnimationCurveTpl<T>::Cache::Cache()
{
    for (T& c : coeff)
        c = CurveValue<T>::Zero();
    Invalidate();
}

template <class T>
void AnimationCurveTpl<T>::Cache::Invalidate()
{
    // A start of +infinity with an end of 0 is a span no time can lie in, so the next lookup must
    // recompute. Index 0 stays a valid search hint.
    time = kInfinity;
    timeEnd = 0.0f;
    index = 0;
}

template <class T>
AnimationCurveTpl<T>::AnimationCurveTpl() : m_PreInfinity(kInternalClamp), m_PostInfinity(kInternalClamp)
{
}

template <class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_EvaluationCache.Invalidate();
    m_ClampCache.Invalidate();
}

template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template <class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    // Finds the first key not earlier than the new one, which is both the insert position and the
    // only place to look for an equal time. With keys at 0, 1 and 3, a key at 2 goes in at index
    // 2.
    auto it = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_Curve.end() && it->time == key.time)
        return -1;
    // Taken before the insert, which may reallocate and leave the iterator invalid.
    int index = static_cast<int>(it - m_Curve.begin());
    m_Curve.insert(it, key);
    InvalidateCache();
    return index;
}

template <class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    // The range is half-open and is clamped to the keys: with five keys, (3, 10) removes keys 3
    // and 4, while (4, 1) becomes (4, 4) and removes nothing.
    first = std::clamp(first, 0, GetKeyCount());
    last = std::clamp(last, first, GetKeyCount());
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::Assign(const Keyframe* begin, const Keyframe* end)
{
    // The keys are copied as given, neither sorted nor checked for equal times, so the caller must
    // pass them in time order.
    m_Curve.assign(begin, end);
    InvalidateCache();
}

static int InternalFromScript(int mode)
{
    if (mode == kWrapModeLoop)
        return kInternalRepeat;
    if (mode == kWrapModePingPong)
        return kInternalPingPong;
    // Any other script mode clamps, so the mapping does not round-trip: mode 1 is stored as
    // kInternalClamp and reads back as kWrapModeClampForever (8).
    return kInternalClamp;
}

static int ScriptFromInternal(int mode)
{
    if (mode == kInternalRepeat)
        return kWrapModeLoop;
    if (mode == kInternalPingPong)
        return kWrapModePingPong;
    return kWrapModeClampForever;
}

template <class T>
void AnimationCurveTpl<T>::SetPreInfinity(int scriptWrapMode)
{
    SetPreInfinityInternal(InternalFromScript(scriptWrapMode));
}

template <class T>
void AnimationCurveTpl<T>::SetPostInfinity(int scriptWrapMode)
{
    SetPostInfinityInternal(InternalFromScript(scriptWrapMode));
}

template <class T>
int AnimationCurveTpl<T>::GetPreInfinity() const
{
    return ScriptFromInternal(m_PreInfinity);
}

template <class T>
int AnimationCurveTpl<T>::GetPostInfinity() const
{
    return ScriptFromInternal(m_PostInfinity);
}

template <class T>
void AnimationCurveTpl<T>::SetPreInfinityInternal(int mode)
{
    m_PreInfinity = mode;
    // The caches may hold a span beyond the keys that was built under the old mode.
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::SetPostInfinityInternal(int mode)
{
    m_PostInfinity = mode;
    InvalidateCache();
}

// Uses the cached index as a hint, because successive times tend to lie close together: it tries
// that segment and the next two, or the two before it, and otherwise does a binary search. At or
// after the last key both results are the last index, so callers must cope with a segment of zero
// length.
template <class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const
{
    const int n = GetKeyCount();
    const int k = cache.index;
    if (k != -1 && k >= 0 && k < n)
    {
        if (m_Curve[k].time < t)
        {
            for (int j = 0; j < 3; ++j)
            {
                // Earlier passes have already shown that t is not before key k + j, so testing the
                // right end is enough.
                if (k + j + 1 < n && t < m_Curve[k + j + 1].time)
                {
                    lhs = k + j;
                    rhs = std::min(k + j + 1, n - 1);
                    return;
                }
            }
        }
        else
        {
            for (int j = 0; j < 3; ++j)
            {
                int i = k - j;
                if (i >= 0 && m_Curve[i].time <= t)
                {
                    lhs = i;
                    rhs = std::min(i + 1, n - 1);
                    return;
                }
            }
        }
    }

    auto it = std::upper_bound(m_Curve.begin(), m_Curve.end(), t, [](float v, const Keyframe& key) { return v < key.time; });
    int m = static_cast<int>(it - m_Curve.begin());
    // Callers pass times within the key range; a time before it (or NaN)
    // still gets a valid segment.
    lhs = std::max(m - 1, 0);
    rhs = std::min(m, n - 1);
}

// Turns the Hermite segment into coefficients in u, the time since the left key. With keys (0, 0)
// and (2, 4) and flat slopes, dy is 4, a = -8 / 8 = -1 and b = 12 / 4 = 3, giving 2 at u = 1 and 4
// at u = 2. timeOffset shifts only the cached span, so a wrapped segment can be stored at the
// caller's unwrapped time.
template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    cache.index = lhs;
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;

    // Keeps the divisions below finite when both indices name the same key or two keys share a
    // time.
    float dx = std::max(r.time - l.time, 0.0001f);
    float dx2 = dx * dx;
    float dx3 = dx2 * dx;
    const bool stepAll = CurveValue<T>::kStepTogether && AnyStep(l.outSlope, r.inSlope);

    const float* lv = CurveValue<T>::Ptr(l.value);
    const float* rv = CurveValue<T>::Ptr(r.value);
    const float* lo = CurveValue<T>::Ptr(l.outSlope);
    const float* ri = CurveValue<T>::Ptr(r.inSlope);
    float* a = CurveValue<T>::Ptr(cache.coeff[0]);
    float* b = CurveValue<T>::Ptr(cache.coeff[1]);
    float* c = CurveValue<T>::Ptr(cache.coeff[2]);
    float* d = CurveValue<T>::Ptr(cache.coeff[3]);
    for (int i = 0; i < CurveValue<T>::kCount; ++i)
    {
        // Must come before the arithmetic, since an infinite slope would turn the coefficients
        // into infinities or NaN.
        if (stepAll || lo[i] == kInfinity || ri[i] == kInfinity)
        {
            a[i] = b[i] = c[i] = 0.0f;
            d[i] = lv[i];
            continue;
        }
        float dy = rv[i] - lv[i];
        float m1 = lo[i] * dx;
        float m2 = ri[i] * dx;
        a[i] = (m1 + m2 - dy - dy) / dx3;
        b[i] = (3.0f * dy - 2.0f * m1 - m2) / dx2;
        c[i] = lo[i];
        d[i] = lv[i];
    }
}

// Stores a held value as a cubic with only its constant term, valid for from <= t < to. The index
// is left alone, so the next search still starts near the last real segment.
template <class T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float from, float to, const T& value) const
{
    cache.time = from;
    cache.timeEnd = to;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = CurveValue<T>::Zero();
    cache.coeff[3] = value;
}

// Each component is computed separately, so a quaternion result is not normalized here.
template <class T>
T AnimationCurveTpl<T>::EvaluateCache(const Cache& cache, float time) const
{
    float u = time - cache.time;
    T result;
    float* out = CurveValue<T>::Ptr(result);
    const float* a = CurveValue<T>::Ptr(cache.coeff[0]);
    const float* b = CurveValue<T>::Ptr(cache.coeff[1]);
    const float* c = CurveValue<T>::Ptr(cache.coeff[2]);
    const float* d = CurveValue<T>::Ptr(cache.coeff[3]);
    for (int i = 0; i < CurveValue<T>::kCount; ++i)
        out[i] = ((a[i] * u + b[i]) * u + c[i]) * u + d[i];
    return result;
}

template <class T>
float AnimationCurveTpl<T>::RepeatTime(float t, float first, float last) const
{
    float period = last - first;
    // floor, unlike truncation, also wraps times before the first key: with keys from 1 to 3, t =
    // 0 gives 1 + (-1 + 2) = 2. The clamp below catches rounding that lands just outside the keys.
    float w = first + ((t - first) - period * std::floor((t - first) / period));
    return std::clamp(w, first, last);
}

// When this returns false the curve has at least two keys, which lets the callers read the front
// and back keys without a check.
template <class T>
bool AnimationCurveTpl<T>::EvaluateShortcut(const Cache& cache, float t, T& output) const
{
    const int n = GetKeyCount();
    if (n == 0)
        output = CurveValue<T>::Zero();
    else if (n == 1)
        output = m_Curve[0].value;
    else if (CacheHolds(cache, t))
        output = EvaluateCache(cache, t);
    else
        return false;
    return true;
}

template <class T>
T AnimationCurveTpl<T>::EvaluateRepeated(float t, float first, float last)
{
    int lhs, rhs;
    float w = RepeatTime(t, first, last);
    FindIndexForSampling(m_EvaluationCache, w, lhs, rhs);
    // The offset places the segment at the time asked for. With keys at 0 and 2 and t = 5, w is 1
    // and the span is cached as 4 to 6, so a following t = 5.5 is a cache hit without wrapping
    // again.
    CalculateCacheData(m_EvaluationCache, lhs, rhs, t - w);
    return EvaluateCache(m_EvaluationCache, t);
}

template <class T>
T AnimationCurveTpl<T>::Evaluate(float t)
{
    T shortcut;
    if (EvaluateShortcut(m_EvaluationCache, t, shortcut))
        return shortcut;

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    // Keys that all share one time (possible only in stored data) have no
    // period to wrap by: such a curve is clamped at both ends instead of
    // dividing by zero.
    const bool flat = !(last > first);
    int lhs, rhs;

    // The last key's own time counts as beyond the end, so under repeat it wraps to the first
    // key's value.
    if (t >= last)
    {
        int mode = flat ? int(kInternalClamp) : m_PostInfinity;
        if (mode == kInternalRepeat)
            return EvaluateRepeated(t, first, last);
        if (mode == kInternalClamp)
        {
            SetConstantCache(m_EvaluationCache, last, kInfinity, m_Curve.back().value);
            return m_Curve.back().value;
        }
        T out;
        EvaluateWithoutCache(t, out);
        return out;
    }

    if (t >= first)
    {
        FindIndexForSampling(m_EvaluationCache, t, lhs, rhs);
        CalculateCacheData(m_EvaluationCache, lhs, rhs, 0.0f);
        return EvaluateCache(m_EvaluationCache, t);
    }

    // Tested rather than assumed: NaN fails all three comparisons and has to reach the uncached
    // path below.
    if (t < first)
    {
        int mode = flat ? int(kInternalClamp) : m_PreInfinity;
        if (mode == kInternalRepeat)
            return EvaluateRepeated(t, first, last);
        if (mode == kInternalClamp)
        {
            // The start has to be finite, because EvaluateCache subtracts it and an infinite u
            // times a zero coefficient is NaN. With the first key at 0, t = -5 caches -1005 to 0;
            // an earlier time just builds a new span.
            SetConstantCache(m_EvaluationCache, t - 1000.0f, first, m_Curve.front().value);
            return m_Curve.front().value;
        }
    }
    // Ping-pong, unknown modes and NaN times.
    T out;
    EvaluateWithoutCache(t, out);
    return out;
}

// Maps a time onto the keys by the wrap mode of the side it lies on. Times within the keys, both
// ends included, come back unchanged.
template <class T>
float AnimationCurveTpl<T>::WrapTime(float t) const
{
    if (m_Curve.empty())
        return t;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (t >= first && t <= last)
        return t;
    const float length = last - first;
    int mode = t > last ? m_PostInfinity : m_PreInfinity;
    if (!(length > 0.0f))
        return t > last ? last : first;
    if (mode == kInternalClamp)
        return t > last ? last : first;
    if (mode == kInternalPingPong)
    {
        // r is the position within a there-and-back cycle of twice the length. With keys from 0 to
        // 2, t = 3 gives r = 3 and returns 2 - |3 - 2| = 1, on the way back.
        float r = (t - first) - 2.0f * length * std::floor((t - first) / (2.0f * length));
        return first + length - std::fabs(r - length);
    }
    // Reached by repeat and by any mode number not handled above.
    return first + ((t - first) - length * std::floor((t - first) / length));
}

// Reads the evaluation cache only as a search hint and never changes it, so it can be const and
// leaves the cached span intact.
template <class T>
void AnimationCurveTpl<T>::EvaluateWithoutCache(float t, T& output) const
{
    const int n = GetKeyCount();
    if (n == 0)
    {
        output = CurveValue<T>::Zero();
        return;
    }
    if (n == 1)
    {
        output = m_Curve[0].value;
        return;
    }
    if (!(m_Curve.back().time > m_Curve.front().time))
    {
        // No period to wrap by: clamp to the end that t lies beyond.
        if (t < m_Curve.front().time)
        {
            output = m_Curve.front().value;
            return;
        }
        if (t > m_Curve.back().time)
        {
            output = m_Curve.back().value;
            return;
        }
    }

    float w = WrapTime(t);
    int lhs, rhs;
    FindIndexForSampling(m_EvaluationCache, w, lhs, rhs);
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    float dx = r.time - l.time;
    float s = 0.0f;
    // Both indices name one key at the last key's time, or two keys share a time; s then stays 0
    // and the result is the left key's value.
    bool zeroSlopes = dx == 0.0f;
    if (!zeroSlopes)
        s = (w - l.time) / dx;
    float s2 = s * s, s3 = s2 * s;
    // Weights of the left value, out-slope, in-slope and right value, in that order; note that h01
    // belongs to the in-slope and h11 to the right value. At s = 0.5 they are 0.5, 0.125, -0.125
    // and 0.5.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = s3 - s2;
    float h11 = 3.0f * s2 - 2.0f * s3;
    const bool stepAll = CurveValue<T>::kStepTogether && AnyStep(l.outSlope, r.inSlope);

    float* out = CurveValue<T>::Ptr(output);
    const float* lv = CurveValue<T>::Ptr(l.value);
    const float* rv = CurveValue<T>::Ptr(r.value);
    const float* lo = CurveValue<T>::Ptr(l.outSlope);
    const float* ri = CurveValue<T>::Ptr(r.inSlope);
    for (int i = 0; i < CurveValue<T>::kCount; ++i)
    {
        if (stepAll || lo[i] == kInfinity || ri[i] == kInfinity)
        {
            out[i] = lv[i];
            continue;
        }
        float m1 = zeroSlopes ? 0.0f : dx * lo[i];
        float m2 = zeroSlopes ? 0.0f : dx * ri[i];
        out[i] = lv[i] * h00 + m1 * h10 + m2 * h01 + rv[i] * h11;
    }
}

// Ignores the wrap modes and holds the end values. It has its own cache because, outside the keys,
// Evaluate may give a different value for the same time.
template <class T>
T AnimationCurveTpl<T>::EvaluateClamp(float t)
{
    T shortcut;
    if (EvaluateShortcut(m_ClampCache, t, shortcut))
        return shortcut;

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (t > last)
    {
        SetConstantCache(m_ClampCache, last, kInfinity, m_Curve.back().value);
    }
    else if (t < first)
    {
        SetConstantCache(m_ClampCache, t - 1000.0f, first, m_Curve.front().value);
    }
    else
    {
        int lhs, rhs;
        FindIndexForSampling(m_ClampCache, t, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return EvaluateCache(m_ClampCache, t);
}

// Slopes are value per time, so they shrink as time stretches: a key at 1 with slope 4 and factor
// 2 moves to 2 with slope 2, and the shape is kept. An infinite slope stays infinite, so steps
// survive. The factor must be positive, as zero divides by zero and a negative one reverses the
// key order.
template <class T>
void ScaleCurveTime(AnimationCurveTpl<T>& curve, float factor)
{
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        KeyframeTpl<T>& key = curve.GetKeyForWriting(i);
        key.time *= factor;
        float* in = CurveValue<T>::Ptr(key.inSlope);
        float* out = CurveValue<T>::Ptr(key.outSlope);
        for (int c = 0; c < CurveValue<T>::kCount; ++c)
        {
            in[c] /= factor;
            out[c] /= factor;
        }
    }
    curve.InvalidateCache();
}

// The template bodies live in this file, so another value type needs its own CurveValue
// specialization and instantiations here to link.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
template void ScaleCurveTime<float>(AnimationCurveTpl<float>&, float);
template void ScaleCurveTime<Vector3f>(AnimationCurveTpl<Vector3f>&, float);
template void ScaleCurveTime<Quaternionf>(AnimationCurveTpl<Quaternionf>&, float);
