/*
 * Makes the particles of one system trigger emission in others, during their life or at their
 * death. Update walks the live particles for each birth target, and KillParticle goes through the
 * death targets before it removes the particle. Both end in RecordEmit, which works out how many
 * particles are due and either stores a command in the state's buffer or emits into the target at
 * once. The slots lie in pairs by type, and the lookups by type rely on that order.
 */
#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include <algorithm>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

namespace
{
// Indexed by slot, two names per type, in the order the lookup by type expects. They are also the
// names the references are stored under, so changing one affects reading saved data.
const char* const kSlotNames[SubModule::kSlotCount] = {"subEmitterBirth",     "subEmitterBirth1",
                                                       "subEmitterCollision", "subEmitterCollision1",
                                                       "subEmitterDeath",     "subEmitterDeath1"};
}  // namespace

int SubModule::GetSubEmitterPtrs(ParticleSystem** out) const
{
    // out must have room for kSlotCount entries. Resolved targets are packed at the front and the
    // rest stay null.
    std::fill(out, out + kSlotCount, nullptr);
    int count = 0;
    for (const PPtr<ParticleSystem>& slot : m_SubEmitters)
        if (ParticleSystem* target = slot)
            out[count++] = target;
    return count;
}

int SubModule::GetSubEmitterPtrs(ParticleSystemSubType type, ParticleSystem** out) const
{
    int count = 0;
    // Type value 1 reads slots 2 and 3. out needs room for two, and entries beyond the returned
    // count are left untouched.
    for (int slot = 2 * int(type); slot < 2 * int(type) + 2; ++slot)
        if (ParticleSystem* target = m_SubEmitters[slot])
            out[count++] = target;
    return count;
}

int SubModule::GetSubEmitterTypeCount(int type) const
{
    // Checked before the cast, because another value would index outside the slots.
    if (type < kParticleSystemSubTypeBirth || type > kParticleSystemSubTypeDeath)
        return 0;
    ParticleSystem* targets[2];
    return GetSubEmitterPtrs(ParticleSystemSubType(type), targets);
}

void SubModule::Update(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
                       ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt)
{
    const ParticleSystemFrameTable<ParticleSystemSubEmitterData>& births = state.birthSubEmitters;
    // Never more targets than the store has accumulator channels: reading
    // past them would run off the arrays.
    const uint32_t count = std::min<uint32_t>(births.count, uint32_t(ps.numEmitAccumulators));
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParticleSystemSubEmitterData& data = births.data[i];
        for (size_t j = fromIndex; j < toIndex; ++j)
        {
            const float age = ps.startLifetime[j] - ps.lifetime[j];
            // The age at the start of this step, less the target's delay; a particle born within
            // the step counts from 0. With age 0.5, dt 0.1 and delay 0.3, t is 0.1.
            const float t = std::max(age - dt, 0.0f) - data.startDelay;
            // Written as a negation so that a NaN t is skipped as well.
            if (!(t >= 0.0f && t < data.duration))
                continue;
            ParticleSystemEmissionState emission;
            // Only the accumulator outlives the step, kept per target and particle. It must be
            // written back below even when nothing was emitted, or fractions of a particle would
            // be lost.
            emission.accumulator = ps.emitAccumulator[i][j];
            RecordEmit(emission, data, roState, state, ps, kParticleSystemSubTypeBirth, int(i), j, t, dt,
                       data.duration);
            ps.emitAccumulator[i][j] = emission.accumulator;
        }
    }
}

void SubModule::KillParticle(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
                             ParticleSystemParticles& ps, size_t index)
{
    const ParticleSystemFrameTable<ParticleSystemSubEmitterData>& deaths = state.deathSubEmitters;
    for (uint32_t i = 0; i < deaths.count; ++i)
    {
        ParticleSystemEmissionState emission;
        // A death has no span of its own, so the emission is evaluated from 0 to 0.0001 with a
        // fresh state for each target.
        RecordEmit(emission, deaths.data[i], roState, state, ps, kParticleSystemSubTypeDeath, int(i), index, 0.0f,
                   0.0001f, 1.0f);
    }
    // Comes last because RecordEmit still reads the position and velocity at this index.
    ps.KillParticle(index);
}

void SubModule::RecordEmit(ParticleSystemEmissionState& emissionState, const ParticleSystemSubEmitterData& data,
                           const ParticleSystemReadOnlyState& roState, ParticleSystemState& state,
                           const ParticleSystemParticles& ps, ParticleSystemSubType type, int index,
                           size_t particle, float t, float dt, float duration)
{
    Vector3f position = ps.position[particle];
    Vector3f velocity = ps.velocity[particle] + ps.moduleVelocity[particle];
    // Such particles are stored relative to the transform, while the command takes world space.
    // The velocity is turned as a vector, so the translation does not enter it.
    if (roState.moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    unsigned long amount = 0, continuous = 0;
    // The window stops at the duration: with t 0.95, dt 0.1 and duration 1 it ends at 1, not 1.05.
    EmissionModule::Emit(emissionState, amount, continuous, data.emissionData, velocity, t,
                         std::min(t + dt, duration), dt, duration);
    if (amount == 0)
        return;
    // The counts are capped at the largest int32_t before the cast, so a huge amount cannot turn
    // negative.
    SubEmitterEmitCommand command{emissionState, position,  velocity, int32_t(type), int32_t(index),
                                  int32_t(std::min<unsigned long>(amount, 0x7FFFFFFF)),
                                  int32_t(std::min<unsigned long>(continuous, 0x7FFFFFFF)), dt, t, 0.0f};
    // While recording, the target is not touched here; a command that finds the buffer full is
    // dropped.
    if (state.recordsSubEmitterCommands)
    {
        auto& buffer = state.subEmitterCommands;
        if (buffer.count < buffer.capacity)
            buffer.data[buffer.count++] = command;
        return;
    }
    if (data.emitter != nullptr)
        ParticleSystem::Emit(*data.emitter, command, kParticleSystemEmitStaging);
}

template <class TransferFunction>
void SubModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    for (int slot = 0; slot < kSlotCount; ++slot)
        transfer.Transfer(m_SubEmitters[slot], kSlotNames[slot]);
}

// The template's body is in this source file, so each transfer kind needs its instantiation here
// to link from elsewhere.
template void SubModule::Transfer(StreamedBinaryWrite<false>&);
template void SubModule::Transfer(StreamedBinaryRead<false>&);
template void SubModule::Transfer(StreamedBinaryRead<true>&);
template void SubModule::Transfer(SafeBinaryRead&);
template void SubModule::Transfer(ProxyTransfer&);
template void SubModule::Transfer(RemapPPtrTransfer&);
