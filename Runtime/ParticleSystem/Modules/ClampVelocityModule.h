// Limits particle speed over normalized age, as one limit on the speed or
// three on the components, approaching the limit by a fraction per step.
#pragma once

#include <cstddef>

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

// Callers set the curves and flags through references, which bypass any checking, so
// CheckConsistency has to run afterwards to bring the values into range.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    // Added to the particle's seed before a random number is drawn, so the draw is not made from
    // the bare seed.
    static constexpr uint32_t kRandomOffset = 0x13371337u;

    ClampVelocityModule();

    // Acts on velocity + module velocity and writes the velocity alone.
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const;
    void CheckConsistency();

    MinMaxCurve& GetXCurve() { return m_X; }
    MinMaxCurve& GetYCurve() { return m_Y; }
    MinMaxCurve& GetZCurve() { return m_Z; }
    MinMaxCurve& GetMagnitudeCurve() { return m_Magnitude; }
    // Has an effect with separate axes alone; the length of the velocity is limited without
    // changing space.
    bool& InWorldSpace() { return m_InWorldSpace; }
    bool& SeparateAxis() { return m_SeparateAxis; }
    float& Dampen() { return m_Dampen; }

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The base class goes first, and the order of the calls is the order of the data.
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_Magnitude, "magnitude");
        transfer.Transfer(m_SeparateAxis, "separateAxis");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        // Two single-byte flags precede this point, so the stream is padded before the float
        // follows.
        transfer.Align();
        transfer.Transfer(m_Dampen, "dampen");
    }

private:
    template <ParticleSystemCurveEvalMode mode>
    void MagnitudeUpdateTpl(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex) const;

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    // Used when m_SeparateAxis is false, in which case the three axis curves are ignored, and the
    // other way round.
    MinMaxCurve m_Magnitude;
    bool m_InWorldSpace;
    bool m_SeparateAxis;
    float m_Dampen;
};
