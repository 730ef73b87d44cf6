// Tints particles when they are drawn by a colour over their speed.
#pragma once

#include <algorithm>
#include <cstddef>

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/ParticleSystemGradients.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    // Goes with the particle's random seed into the random pick. It differs from ColorModule's
    // offset so that the two modules choose unrelated colours; changing it changes the look of
    // existing effects.
    static constexpr uint32_t kRandomOffset = 0x40EB95E4u;

    ColorBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}
    void Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, size_t fromIndex, size_t toIndex) const;
    // The range's start moves below its end.
    void CheckConsistency() { m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f); }

    MinMaxGradient& GetGradient() { return m_Gradient; }
    // Writes through this reference are unchecked, so CheckConsistency has to follow: a range of 5
    // to 5 becomes 4.999 to 5, which keeps its span from being zero.
    Vector2f& Range() { return m_Range; }

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Gradient, "gradient");
        transfer.Transfer(m_Range, "range");
    }

private:
    MinMaxGradient m_Gradient;
    Vector2f m_Range;
};
