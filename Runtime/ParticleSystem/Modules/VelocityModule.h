// A velocity over each particle's normalized age, added to its module
// velocity for the current step, in the emitter's or the world's axes.
#pragma once

#include <cstddef>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class VelocityModule : public ParticleSystemModule
{
public:
    static constexpr uint32_t kRandomOffset = 0xE0FBD834u;

    VelocityModule();

    // Adds the module's velocity to the module velocity; with assign, sets
    // it instead (the same values when it was just cleared).
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, bool assign = false) const;
    // True when every particle gets the same module velocity this step (all
    // three curves constant); `v` is then that value, in the particles'
    // space.
    bool GetUniformVelocity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                            Vector3f& v) const;
    // Displacement since birth into the position, current velocity into the
    // module velocity, for every particle.
    void UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                          ParticleSystemParticles& ps) const;
    void CalculateProceduralBounds(MinMaxAABB& bounds, const Matrix4x4f& localToWorld, float maxLifetime) const;

    MinMaxCurve& GetXCurve() { return m_X; }
    MinMaxCurve& GetYCurve() { return m_Y; }
    MinMaxCurve& GetZCurve() { return m_Z; }
    bool& InWorldSpace() { return m_InWorldSpace; }

    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Align();
    }

private:
    template <ParticleSystemCurveEvalMode mode, bool assign>
    void UpdateTpl(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, const Matrix4x4f& m,
                   bool transform) const;

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    bool m_InWorldSpace;
};
