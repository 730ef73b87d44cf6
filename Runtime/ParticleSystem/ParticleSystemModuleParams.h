// The per-particle parameters the over-lifetime and by-speed modules
// evaluate their curves and gradients at.
#pragma once

#include <cstddef>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemGradients.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemUtils.h"

struct NormalizedAgeParam
{
    const ParticleSystemParticles& ps;
    float operator()(size_t i) const { return NormalizedAge(ps.startLifetime[i], ps.lifetime[i]); }
};

// The speed of velocity + module velocity mapped by a range to [0, 1].
struct SpeedParam
{
    const ParticleSystemParticles& ps;
    Vector2f scaleOffset;
    SpeedParam(const ParticleSystemParticles& particles, const Vector2f& range)
        : ps(particles), scaleOffset(CalculateInverseLerpOffsetScale(range))
    {
    }
    float operator()(size_t i) const
    {
        const float s = Magnitude(ps.velocity[i] + ps.moduleVelocity[i]);
        return Clamp01(s * scaleOffset.x + scaleOffset.y);
    }
};

// Tints colors[fromIndex, toIndex) by the gradient at param(i); the random
// states draw one byte from each particle's seed plus `offset`.
template <class Param>
void TintColorsByGradient(const MinMaxGradient& gradient, const ParticleSystemParticles& ps, ColorRGBA32* colors,
                          size_t fromIndex, size_t toIndex, uint32_t offset, Param param)
{
    OptimizedMinMaxGradient optimized;
    gradient.InitializeOptimized(optimized);
    switch (GetGradientEvalMode(gradient))
    {
        case kGEMGradient:
            for (size_t i = fromIndex; i < toIndex; ++i)
                colors[i] = TintColor(colors[i], optimized.max.Evaluate(GradientTime16(param(i))));
            break;
        case kGEMGradientMinMax:
            for (size_t i = fromIndex; i < toIndex; ++i)
            {
                const uint32_t t16 = GradientTime16(param(i));
                const uint32_t r8 = RandomToByte(GenerateRandomWord(ps.randomSeed[i] + offset));
                const ColorRGBA32 g = PackedBlend(optimized.min.Evaluate(t16), optimized.max.Evaluate(t16), r8);
                colors[i] = TintColor(colors[i], g);
            }
            break;
        default:
        {
            const bool random = gradient.minMaxState == kMMGRandomBetweenTwoColors;
            const bool needsTime = gradient.minMaxState == kMMGGradient;
            for (size_t i = fromIndex; i < toIndex; ++i)
            {
                const uint32_t r8 = random ? RandomToByte(GenerateRandomWord(ps.randomSeed[i] + offset)) : 0;
                colors[i] = TintColor(colors[i], gradient.Evaluate(needsTime ? param(i) : 0.0f, r8));
            }
            break;
        }
    }
}

// The closed-form pass of a vector module: for every particle, f(L, t, r,
// displacement, velocity) with its start lifetime, age and three draws from
// its seed plus `offset` fills the two vectors, which are carried into the
// particles' space and added to the position and to `velocityChannel`.
template <class F>
void ForEachProceduralParticle(ParticleSystemParticles& ps, uint32_t offset, const Matrix4x4f& m, bool transform,
                               dynamic_array<Vector3f>& velocityChannel, F f)
{
    const size_t count = ps.array_size();
    ps.ModuleVelocitiesWrittenFrom(0);
    for (size_t i = 0; i < count; ++i)
    {
        const float L = ps.startLifetime[i];
        const float t = NormalizedAge(L, ps.lifetime[i]);
        float r[3];
        GenerateRandom3(r, ps.randomSeed[i] + offset);
        Vector3f displacement, velocity;
        f(L, t, r, displacement, velocity);
        if (transform)
        {
            displacement = m.MultiplyVector3(displacement);
            velocity = m.MultiplyVector3(velocity);
        }
        ps.position[i] += displacement;
        velocityChannel[i] += velocity;
    }
}

// The box of per-axis ranges times scale, carried out of world space into
// the emitter's when the module works in world space.
inline void SetProceduralBounds(MinMaxAABB& bounds, const Vector2f& x, const Vector2f& y, const Vector2f& z,
                                float scale, bool inWorldSpace, const Matrix4x4f& localToWorld)
{
    bounds.m_Min = Vector3f(x.x, y.x, z.x) * scale;
    bounds.m_Max = Vector3f(x.y, y.y, z.y) * scale;
    if (inWorldSpace)
        InverseTransformBounds(bounds, localToWorld);
}
