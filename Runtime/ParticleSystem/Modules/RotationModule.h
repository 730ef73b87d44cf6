// Spins particles by an angular velocity over their normalized age, added to
// the rotational speed of the step.
#pragma once

#include <cstddef>

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class RotationModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomOffset = 0x6AED452Eu;

    RotationModule() : ParticleSystemModule(false) {}
    // Nothing without the rotational-speed channel.
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const;
    // Adds the angle turned since birth to every particle's rotation.
    void UpdateProcedural(const ParticleSystemState& state, ParticleSystemParticles& ps) const;

    MinMaxCurve& GetCurve() { return m_Curve; }

    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
    }

private:
    MinMaxCurve m_Curve;
};
