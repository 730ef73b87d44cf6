// Scales particles when they are drawn by a factor over their normalized age.
#pragma once

#include <cstddef>

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class SizeModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomOffset = 0x8D2C8431u;

    SizeModule() : ParticleSystemModule(false) {}
    // Multiplies the drawing-time sizes by the factor, raised to 0 when negative.
    void Update(const ParticleSystemParticles& ps, float* sizes, size_t fromIndex, size_t toIndex) const;

    MinMaxCurve& GetCurve() { return m_Curve; }

    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
    }

private:
    MinMaxCurve m_Curve;
};

// size × max(0, f) (NaN to 0).
inline void ScaleSize(float& size, float f)
{
    size *= f > 0.0f ? f : 0.0f;
}
