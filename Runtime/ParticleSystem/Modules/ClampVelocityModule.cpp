/*
 * Limits particle speed by pulling whatever exceeds a limit back towards it. Update picks one of
 * two paths: a single limit on the length of the velocity, run in a loop specialised for the
 * curve's mode, or three limits on the components, optionally measured in another space. Both work
 * on the sum of velocity and module velocity and subtract the module part again before storing.
 */
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/ParticleSystemUtils.h"

namespace
{
float Dampened(float amount, float limit, float dampen)
{
    // With amount 5, limit 2 and dampen 0.5 the result is 2.5 + 1 = 3.5, and a second step gives
    // 2.75. Dampen 1 lands on the limit at once, 0 changes nothing.
    return amount > limit ? amount * (1.0f - dampen) + limit * dampen : amount;
}
}  // namespace

ClampVelocityModule::ClampVelocityModule()
    : ParticleSystemModule(false), m_InWorldSpace(false), m_SeparateAxis(false), m_Dampen(1.0f)
{
}

void ClampVelocityModule::CheckConsistency()
{
    // The comparison is false for NaN, so NaN becomes 0 here, and likewise for the curve scalars
    // below.
    m_Dampen = m_Dampen > 0.0f ? std::min(m_Dampen, 1.0f) : 0.0f;
    for (MinMaxCurve* curve : {&m_X, &m_Y, &m_Z, &m_Magnitude})
        curve->SetScalar(curve->GetScalar() > 0.0f ? curve->GetScalar() : 0.0f);
}

template <ParticleSystemCurveEvalMode mode>
void ClampVelocityModule::MagnitudeUpdateTpl(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const
{
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        const Vector3f v = ps.velocity[i] + ps.moduleVelocity[i];
        const float s = Magnitude(v);
        // A nearly resting particle has no usable direction. Zero avoids the division and makes
        // the total velocity exactly zero.
        const Vector3f direction = s > Vector3f::epsilon ? v / s : Vector3f::zero;
        float t = 0.0f, r = 0.0f;
        // Age and random value are worked out just for the modes whose evaluation needs them; the
        // others pass 0.
        if constexpr (mode != kEMScalar)
            t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        if constexpr (mode == kEMOptimizedMinMax || mode == kEMSlow)
            r = GenerateRandom(ps.randomSeed[i] + kRandomOffset);
        const float limit = EvaluateInMode<mode>(m_Magnitude, t, r);
        ps.velocity[i] = direction * Dampened(s, limit, m_Dampen) - ps.moduleVelocity[i];
    }
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                 ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const
{
    if (fromIndex >= toIndex)
        return;
    if (!m_SeparateAxis)
    {
        DispatchCurveEvalMode(GetCurveEvalMode(m_Magnitude),
                              [&](auto mode) { MagnitudeUpdateTpl<decltype(mode)::value>(ps, fromIndex, toIndex); });
        return;
    }
    Matrix4x4f toSimulation, toCurves;
    const bool transform = GetTransformationMatrices(toSimulation, toCurves, !roState.moveWithTransform,
                                                     m_InWorldSpace, state.localToWorld);
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        Vector3f v = ps.velocity[i] + ps.moduleVelocity[i];
        if (transform)
            v = toCurves.MultiplyVector3(v);
        float r[3];
        // Each axis gets a random value of its own, repeatable because it derives from the
        // particle's seed.
        GenerateRandom3(r, ps.randomSeed[i] + kRandomOffset);
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        const float limits[3] = {m_X.Evaluate(t, r[0]), m_Y.Evaluate(t, r[1]), m_Z.Evaluate(t, r[2])};
        for (int k = 0; k < 3; ++k)
        {
            const float sign = v[k] < 0.0f ? -1.0f : 1.0f;
            v[k] = sign * Dampened(std::fabs(v[k]), limits[k], m_Dampen);
        }
        // The way back must come before the subtraction, since the module velocity was added in
        // simulation space.
        if (transform)
            v = toSimulation.MultiplyVector3(v);
        ps.velocity[i] = v - ps.moduleVelocity[i];
    }
}
