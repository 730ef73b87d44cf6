// What a clip evaluation yields besides its curve values: the character's
// motion over the evaluated interval (also across the clip's loop point), the
// transforms that continue it next frame, and the target to match.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/generic/Bitset.h"
#include "Runtime/cobrel/generic/Math.h"

namespace cobrel
{
namespace animation
{
struct alignas(16) MotionOutput
{
    float m_DeltaTime = 0.0f;
    math::float4 m_Velocity;
    math::float4 m_AngularVelocity;  // axis times angle in radians, per second
    math::xform m_PrevMotionX;
    math::xform m_MotionX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::xform m_PrevRootX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;
    float m_GravityWeight = 0.0f;
    float m_PivotXZWeight = 0.0f;
};

// Root motion composes transforms without their scales: a b and a^-1 b,
// each with scale 1.
inline math::xform xformMul(const math::xform& a, const math::xform& b)
{
    math::xform r;
    r.t = a.t + math::rotate(a.q, b.t);
    r.q = math::normalize(math::quatMul(a.q, b.q));
    return r;
}

inline math::xform xformInvMul(const math::xform& a, const math::xform& b)
{
    math::xform r;
    r.t = math::rotate(math::conj(a.q), b.t - a.t);
    r.q = math::normalize(math::quatMul(math::conj(a.q), b.q));
    return r;
}

// t 0, rotations identity, scales 1, velocities and weights 0; the delta
// time and the previous motion stay.
void MotionOutputClear(MotionOutput* output);
// The groups the flags and the humanoid mask (root bit, foot goals) select:
// velocities with the gravity weight (motion, or human with the root), the
// motion transforms (motion), the previous root and target (human with the
// root), each previous foot (human with that goal), the pivot weight (human).
void MotionOutputCopy(MotionOutput* destination, const MotionOutput* source, bool motion, bool human,
                      const bitset<59>& mask);
// Weighted sums of the selected groups; rotations sign-aligned, and weights
// summing below 1 lean toward the identity (all 0: the identity).
void MotionOutputBlend(MotionOutput* output, MotionOutput* const* inputs, const float* weights, uint32_t count,
                       bool motion, bool human, const bitset<59>& mask);
void MotionAddOverrideLayer(MotionOutput* output, const MotionOutput* layer, float weight, bool motion, bool human,
                            const bitset<59>& mask);

math::float4 MotionOutputGetDeltaPosition(const MotionOutput* output);
math::float4 MotionOutputGetDeltaRotation(const MotionOutput* output);
math::xform MotionOutputGetDeltaTransform(const MotionOutput* output);
void MotionOutputSetDeltaPosition(MotionOutput* output, const math::float4& delta);
// The rotation as a rotation vector per second; w < 0 is not flipped here.
void MotionOutputSetDeltaRotation(MotionOutput* output, const math::float4& rotation);
void MotionOutputSetDeltaTransform(MotionOutput* output, const math::xform& delta);

// x multiplied by itself n times, without scales; the identity for n < 1.
math::xform xformPow(const math::xform& x, int32_t n);
// The motion from prevX to x across `cycles` loop points of a clip whose
// motion runs from startX to stopX.
math::xform GetDeltaX(const math::xform& x, const math::xform& prevX, const math::xform& startX,
                      const math::xform& stopX, int32_t cycles);
}  // namespace animation
}  // namespace cobrel
