/*
 * Reads a curve at each particle's speed, placed by m_Range, and multiplies the caller's size by
 * the result, taking negative or NaN factors as 0.
 */
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"

#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

void SizeBySpeedModule::Update(const ParticleSystemParticles& ps, float* sizes, size_t fromIndex,
                               size_t toIndex) const
{
    ForEachCurveValue(m_Curve, ps, fromIndex, toIndex, kRandomOffset, SpeedParam(ps, m_Range),
                      [&](size_t i, float f) { ScaleSize(sizes[i], f); });
}
