// Lets the scene's wind zones push particles: once a frame the zones are
// copied into the state's cache, and each step applies them.
#pragma once

#include <cstddef>

#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule();

    // Main thread, before the update job. timeSinceLevelLoad drives the pulse.
    // Without wind zones nothing is allocated and the cache stays empty.
    void AllocateAndCache(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
                          float timeSinceLevelLoad) const;
    static void FreeCache(ParticleSystemState& state);
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt) const;

    // The pulsing strength of a zone at a time.
    static float PulseStrength(float main, float pulseMagnitude, float pulseFrequency, float time);
    static void ApplyDirectionalForce(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex,
                                      const Vector3f& direction, float strength, float dt);
    static void ApplyRadialForce(ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex,
                                 const Vector3f& centre, float radius, float strength, float dt);

    float& Multiplier() { return m_Multiplier; }

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Multiplier, "multiplier");
    }

private:
    float m_Multiplier;
};
