/*
 * Tints a range of drawing colours through the shared gradient helper, looking the gradient up by
 * speed within m_Range.
 */
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"

#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

void ColorBySpeedModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, size_t fromIndex,
                                size_t toIndex) const
{
    TintColorsByGradient(m_Gradient, ps, colors, fromIndex, toIndex, kRandomOffset, SpeedParam(ps, m_Range));
}
