/*
 * Adds the curve's value, taken at each particle's speed within m_Range, to its rotational speed,
 * and does nothing when the store lacks that channel.
 */
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"

#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&,
                                   ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const
{
    if (!ps.usesRotationalSpeed)
        return;
    ForEachCurveValue(m_Curve, ps, fromIndex, toIndex, kRandomOffset, SpeedParam(ps, m_Range),
                      [&](size_t i, float w) { ps.rotationalSpeed[i] += w; });
}
