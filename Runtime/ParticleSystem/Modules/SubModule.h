// Particles of one system starting particles in others: continuously while
// they live (birth), when they collide or when they die, at most two targets
// of each kind. Inside a job the emissions are recorded and played back on
// the main thread; outside they go straight into the target's staging store.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystem;

enum ParticleSystemSubType
{
    kParticleSystemSubTypeBirth = 0,
    kParticleSystemSubTypeCollision = 1,
    kParticleSystemSubTypeDeath = 2,
};

enum ParticleSystemEmitMode
{
    kParticleSystemEmitLive = 0,
    kParticleSystemEmitStaging = 1,
};

// One target's settings as the parent's job sees them for one frame.
struct ParticleSystemSubEmitterData
{
    ParticleSystemEmissionData emissionData;
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;  // the largest float for a looping target
    ParticleSystem* emitter = nullptr;
};

struct SubEmitterEmitCommand
{
    ParticleSystemEmissionState emissionState;
    Vector3f position;
    Vector3f velocity;
    int32_t type;
    int32_t index;
    int32_t amount;
    int32_t continuous;
    float deltaTime;
    float time;
    float timeAlive;
};

class SubModule : public ParticleSystemModule
{
public:
    static constexpr int kSlotCount = 6;

    SubModule() : ParticleSystemModule(false) {}

    // The non-null targets in the order birth, birth1, collision,
    // collision1, death, death1; `out` has six entries.
    int GetSubEmitterPtrs(ParticleSystem** out) const;
    // The non-null targets of one kind; `out` has two entries.
    int GetSubEmitterPtrs(ParticleSystemSubType type, ParticleSystem** out) const;
    int GetSubEmitterTypeCount(int type) const;
    PPtr<ParticleSystem> GetSlot(int slot) const { return m_SubEmitters[slot]; }
    void SetSlot(int slot, PPtr<ParticleSystem> target) { m_SubEmitters[slot] = target; }

    // Birth sub-emitters over particles [fromIndex, toIndex).
    static void Update(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
                       ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt);
    // Death sub-emitters of particle `index` fire, then the last particle
    // moves into its slot.
    static void KillParticle(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
                             ParticleSystemParticles& ps, size_t index);
    static void RecordEmit(ParticleSystemEmissionState& emissionState, const ParticleSystemSubEmitterData& data,
                           const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
                           const ParticleSystemParticles& ps, ParticleSystemSubType type, int index,
                           size_t particle, float t, float dt, float duration);

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    PPtr<ParticleSystem> m_SubEmitters[kSlotCount];
};
