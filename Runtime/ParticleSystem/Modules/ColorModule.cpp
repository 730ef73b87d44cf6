/*
 * Tints a range of drawing colours through the shared gradient helper, looking the gradient up by
 * normalized age.
 */
#include "Runtime/ParticleSystem/Modules/ColorModule.h"

#include "Runtime/ParticleSystem/ParticleSystemModuleParams.h"

void ColorModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, size_t fromIndex,
                         size_t toIndex) const
{
    TintColorsByGradient(m_Gradient, ps, colors, fromIndex, toIndex, kRandomOffset, NormalizedAgeParam{ps});
}
