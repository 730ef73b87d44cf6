// Keyframed curves of cubic Hermite segments with wrap modes before the first
// and after the last key, and two small caches holding the cubic of the last
// segment used. Built for float, Vector3f and Quaternionf values.
#pragma once

#include <utility>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace CurveDetail
{
inline void SetZero(float& v) { v = 0.0f; }
inline void SetZero(Vector3f& v) { v = Vector3f::zero; }
inline void SetZero(Quaternionf& v) { v = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
}

// A slope component of +infinity marks a step: the value holds until the next key.
template <class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() : time(0.0f)
    {
        CurveDetail::SetZero(value);
        CurveDetail::SetZero(inSlope);
        CurveDetail::SetZero(outSlope);
    }
    KeyframeTpl(float t, const T& v) : time(t), value(v)
    {
        CurveDetail::SetZero(inSlope);
        CurveDetail::SetZero(outSlope);
    }
    KeyframeTpl(float t, const T& v, const T& in, const T& out) : time(t), value(v), inSlope(in), outSlope(out) {}

    // Defined with the transfer kinds (Runtime/Serialize/SerializeCurveTypes.h).
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

static_assert(sizeof(KeyframeTpl<float>) == 16);
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40);
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52);

// Wrap modes in the stored numbering.
enum InternalWrapMode
{
    kInternalPingPong = 0,
    kInternalRepeat = 1,
    kInternalClamp = 2
};

// Wrap modes as scripts number them.
enum WrapMode
{
    kWrapModeLoop = 2,
    kWrapModePingPong = 4,
    kWrapModeClampForever = 8
};

template <class T>
class AnimationCurveTpl
{
public:
    using Keyframe = KeyframeTpl<T>;
    using KeyframeContainer = std::vector<Keyframe, stl_allocator<Keyframe, kMemAnimation>>;

    // value(t) = ((a u + b) u + c) u + d with u = t - time, for time <= t < timeEnd.
    struct Cache
    {
        int index;
        float time;
        float timeEnd;
        T coeff[4];

        Cache();
        void Invalidate();
    };

    AnimationCurveTpl();

    T Evaluate(float time);
    T EvaluateClamp(float time);
    void EvaluateWithoutCache(float time, T& output) const;
    float WrapTime(float time) const;
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;

    // (first key time, last key time); (+inf, -inf) with no keys.
    std::pair<float, float> GetRange() const;
    // Inserted in time order; -1 (nothing inserted) when a key has that time.
    int AddKey(const Keyframe& key);
    void RemoveKeys(int first, int last);
    void Assign(const Keyframe* begin, const Keyframe* end);
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int i) const { return m_Curve[i]; }
    // Changing a key through here invalidates the caches.
    Keyframe& GetKeyForWriting(int i)
    {
        InvalidateCache();
        return m_Curve[i];
    }
    const KeyframeContainer& GetKeys() const { return m_Curve; }

    void SetPreInfinity(int scriptWrapMode);
    void SetPostInfinity(int scriptWrapMode);
    int GetPreInfinity() const;
    int GetPostInfinity() const;
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }
    void SetPreInfinityInternal(int mode);
    void SetPostInfinityInternal(int mode);

    void InvalidateCache();
    const Cache& GetEvaluationCache() const { return m_EvaluationCache; }

    // Defined with the transfer kinds (Runtime/Serialize/SerializeCurveTypes.h);
    // holders may store the curve under another type name.
    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    const Cache& GetClampCache() const { return m_ClampCache; }

private:
    void SetConstantCache(Cache& cache, float from, float to, const T& value) const;
    T EvaluateCache(const Cache& cache, float time) const;
    bool CacheHolds(const Cache& cache, float time) const { return cache.time <= time && time < cache.timeEnd; }
    float RepeatTime(float time, float first, float last) const;

    Cache m_EvaluationCache;
    Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
};

template <class T>
void ScaleCurveTime(AnimationCurveTpl<T>& curve, float factor);

using AnimationCurve = AnimationCurveTpl<float>;
using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuat = AnimationCurveTpl<Quaternionf>;

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
