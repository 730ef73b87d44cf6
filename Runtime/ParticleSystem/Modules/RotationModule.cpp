/*
 * Applies a spin curve in two ways: Update adds its value at the current age to the step's
 * rotational speed, and UpdateProcedural adds its integral since birth straight to the rotation.
 */
#include "Runtime/ParticleSystem/Modules/RotationModule.h"

#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

void RotationModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&,
                            ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const
{
    if (!ps.usesRotationalSpeed)
        return;
    ForEachCurveValue(m_Curve, ps, fromIndex, toIndex, kRandomOffset, NormalizedAgeParam{ps},
                      [&](size_t i, float w) { ps.rotationalSpeed[i] += w; });
}

void RotationModule::UpdateProcedural(const ParticleSystemState&, ParticleSystemParticles& ps) const
{
    IntegratedMinMaxCurve integrated;
    integrated.Build(m_Curve, m_Curve.IsOptimized(), false);
    const size_t count = ps.array_size();
    for (size_t i = 0; i < count; ++i)
    {
        const float L = ps.startLifetime[i];
        const float t = NormalizedAge(L, ps.lifetime[i]);
        const float r = GenerateRandom(ps.randomSeed[i] + kRandomOffset);
        // The integral runs over normalized age, so L converts it to seconds. A constant 2 with L
        // = 4 at t = 0.5 gives 4 × 1 = 4 radians.
        ps.rotation[i] += L * integrated.EvaluateIntegrated(t, r);
    }
}
