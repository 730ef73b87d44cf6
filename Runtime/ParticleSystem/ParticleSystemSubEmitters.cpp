// The component's side of sub-emitters: the per-frame tables, the command
// buffer's size, playback and emission into a target, and the refusal of
// targets that would lead back to their own system.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// True when `target` is `system` or reaches it through sub-emitters. Each
// system is visited once, so the walk ends whatever the graph.
bool LeadsTo(const ParticleSystem& target, const ParticleSystem& system, dynamic_array<const ParticleSystem*>& seen)
{
    if (&target == &system)
        return true;
    // A system met before is either explored already or still being walked further up the call
    // stack, so following it again could find nothing new.
    if (std::find(seen.begin(), seen.end(), &target) != seen.end())
        return false;
    seen.push_back(&target);
    ParticleSystem* next[SubModule::kSlotCount];
    const int count = target.GetSubModule().GetSubEmitterPtrs(next);
    for (int i = 0; i < count; ++i)
        if (LeadsTo(*next[i], system, seen))
            return true;
    return false;
}

// Returns true only for a target that leads back, after logging a warning. An empty slot is no
// cycle, and the caller has to clear the slot itself.
bool RefuseIfCyclic(ParticleSystem& system, ParticleSystem* target)
{
    if (target == nullptr)
        return false;
    dynamic_array<const ParticleSystem*> seen(kMemTempAlloc);
    if (!LeadsTo(*target, system, seen))
        return false;
    WarningString(std::string("Sub-emitter ") + target->GetName() + " of particle system " + system.GetName() +
                  " leads back to it and is removed");
    return true;
}

ParticleSystemFrameTable<ParticleSystemSubEmitterData>& Table(ParticleSystemState& state, int type)
{
    // Whatever is neither birth nor collision gets the death table, so callers must pass one of
    // the three kinds.
    return type == kParticleSystemSubTypeBirth       ? state.birthSubEmitters
           : type == kParticleSystemSubTypeCollision ? state.collisionSubEmitters
                                                     : state.deathSubEmitters;
}
}  // namespace

// An index out of range changes nothing. A refused target empties the slot instead of leaving the
// earlier target in it.
void ParticleSystem::SetSubEmitter(int slot, ParticleSystem* target)
{
    if (slot < 0 || slot >= SubModule::kSlotCount)
        return;
    m_SubModule.SetSlot(slot, RefuseIfCyclic(*this, target) ? nullptr : target);
}

// Catches cycles among targets that were put into the slots without SetSubEmitter. Slots are
// judged one by one, so those that do not lead back keep their target.
void ParticleSystem::RefuseSubEmitterCycles()
{
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
    {
        if (RefuseIfCyclic(*this, m_SubModule.GetSlot(slot)))
            m_SubModule.SetSlot(slot, nullptr);
    }
}

// Rebuilds the three tables in `state` and returns the number of targets over all kinds. With the
// module off it returns 0 and does not touch the tables.
int ParticleSystem::SetupSubEmitters(ParticleSystem& system, ParticleSystemState& state)
{
    if (!system.m_SubModule.GetEnabled())
        return 0;
    int total = 0;
    for (int type = kParticleSystemSubTypeBirth; type <= kParticleSystemSubTypeDeath; ++type)
    {
        ParticleSystem* targets[2];
        const int count = system.m_SubModule.GetSubEmitterPtrs(ParticleSystemSubType(type), targets);
        ParticleSystemFrameTable<ParticleSystemSubEmitterData>& table = Table(state, type);
        // The old entries go first, even when this kind has no targets now; overwriting the
        // pointer would lose the memory and the keys its curves own.
        ParticleSystemState::FreeSubEmitterTable(table);
        if (count == 0)
            continue;
        table.data = static_cast<ParticleSystemSubEmitterData*>(malloc_internal(
            sizeof(ParticleSystemSubEmitterData) * size_t(count), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
        if (table.data == nullptr)
            continue;
        // Set after the allocation has succeeded, so a table with a count has entries behind it.
        table.count = uint32_t(count);
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& target = *targets[i];
            const ParticleSystemReadOnlyState& ro = target.m_ReadOnlyState;
            // The memory is raw, so the entry is constructed in place; FreeSubEmitterTable is its
            // counterpart. A looping target gets the largest float as its length, which means its
            // emission has no end.
            new (&table.data[i]) ParticleSystemSubEmitterData{
                target.m_EmissionModule.GetEmissionDataRef(), target.GetStartLifeTime(), ro.startDelay,
                ro.looping ? std::numeric_limits<float>::max() : ro.lengthInSec, &target};
            // These flags go to the target's own state, not to `state`: from now on its particles
            // come from the parent's commands, not from its own emission.
            target.m_State.emissionStopped = true;
            target.m_State.proceduralInvalidated = true;
            target.m_State.isSubEmitter = true;
        }
        total += count;
    }
    return total;
}

// Estimates how many commands a frame can need by walking its steps without simulating them: every
// step adds one command for each particle alive by then. 200 particles and a single step without
// births give 200, plus 5 and another 200 in reserve, so 405.
int ParticleSystem::CalculateMaximumSubEmitterEmitCount(ParticleSystem& system, ParticleSystemState& state, float dt,
                                                        bool fixedTimeStep)
{
    const float step = GetTimeStep(dt, fixedTimeStep);
    // Counted in 64 bits, because the sum grows by the whole particle count per step; it is cut to
    // kMaxParticleLimit before it becomes an int.
    int64_t c = int64_t(system.m_Particles.array_size());
    // A step of 0 (no fixed step set) would never end the walk below.
    if (step > dt || !(step > 0.0f))
        return int(std::min<int64_t>(c + 5, kMaxParticleLimit));
    const ParticleSystemReadOnlyState& ro = system.m_ReadOnlyState;
    // A fresh emission state serves the estimate, so the real accumulator is not advanced by it.
    ParticleSystemEmissionState emission;
    float remaining = dt;
    float from = state.systemTime;
    int64_t sum = 0;
    while (remaining >= step && sum < kMaxParticleLimit)
    {
        remaining -= step;
        float to = from + (dt - remaining);
        float length;
        if (ro.looping)
        {
            // After a wrap `to` can lie before `from`, so the length is taken from the step and
            // not from their difference.
            to = std::fmod(to, ro.lengthInSec);
            length = step;
        }
        else
        {
            to = std::min(to, ro.lengthInSec);
            length = to - from;
        }
        if (system.m_EmissionModule.GetEnabled())
        {
            unsigned long amount = 0, continuous = 0;
            EmissionModule::Emit(emission, amount, continuous, system.m_EmissionModule.GetEmissionDataRef(),
                                 state.emitterVelocity, from, to, length, ro.lengthInSec);
            c += int64_t(amount);
        }
        sum += c;
        from = to;
    }
    return int(std::min<int64_t>(sum + 5 + c, kMaxParticleLimit));
}

// Turns the recorded commands into particles. A command names its target by kind and by index
// among that kind's targets, so the lists are fetched once up front and a command that matches
// none is skipped.
void ParticleSystem::PlaybackSubEmitterCommandBuffer(const ParticleSystem& system, ParticleSystemState& state)
{
    ParticleSystem* targets[3][2] = {};
    int counts[3];
    for (int type = 0; type < 3; ++type)
        counts[type] = system.m_SubModule.GetSubEmitterPtrs(ParticleSystemSubType(type), targets[type]);
    auto& buffer = state.subEmitterCommands;
    for (int32_t i = 0; i < buffer.count; ++i)
    {
        const SubEmitterEmitCommand& command = buffer.data[i];
        if (command.type < 0 || command.type > 2 || command.index < 0 || command.index >= counts[command.type])
            continue;
        if (ParticleSystem* target = targets[command.type][command.index])
            Emit(*target, command, kParticleSystemEmitLive);
    }
    // Only the count is reset: the memory stays for further commands, and a second playback emits
    // nothing.
    buffer.count = 0;
}

// Starts the command's particles in the target with their z axis along the command's velocity,
// then ages them by the time they have already been alive.
void ParticleSystem::Emit(ParticleSystem& target, const SubEmitterEmitCommand& command, ParticleSystemEmitMode mode)
{
    if (command.amount < 1)
        return;
    const float speed = Magnitude(command.velocity);
    const Vector3f direction = speed > 0.00001f ? command.velocity / speed : Vector3f::zero;
    // Turns the up vector away from z as the direction nears it: a direction along y keeps z as up
    // (k = 0), one along z uses y (k = 1), where z would be parallel to it.
    const float k = std::abs(Dot(direction, Vector3f(0, 0, 1)));
    const Vector3f up = Vector3f(0, 0, 1) * (1.0f - k) + Vector3f(0, 1, 0) * k;
    Quaternionf rotation = Quaternionf::identity();
    if (!LookRotationToQuaternion(direction, up, &rotation))
        rotation = Quaternionf::identity();
    Matrix4x4f matrix;
    matrix.SetTRS(command.position, rotation, Vector3f::one);
    Vector3f velocity = command.velocity;
    const ParticleSystemReadOnlyState& ro = target.m_ReadOnlyState;
    // Such a target keeps its particles in its own space, so both the placement and the velocity
    // are brought there from world space.
    if (ro.moveWithTransform)
    {
        Matrix4x4f local;
        MultiplyMatrices3x4(target.m_State.worldToLocal, matrix, local);
        matrix = local;
        velocity = target.m_State.worldToLocal.MultiplyVector3(velocity);
    }
    const float t = ro.looping ? std::fmod(command.time, ro.lengthInSec) : command.time;
    ParticleSystemParticles& ps = mode == kParticleSystemEmitLive ? target.m_Particles : target.m_ParticlesStaging;
    const size_t size = ps.array_size();
    // Cut to the target's maximum. A full store ends the call below, before the start modules run
    // over an empty range.
    const size_t newSize = std::min(size_t(target.GetMaxNumParticles()), size + size_t(command.amount));
    if (newSize <= size)
        return;
    ps.array_resize(newSize);
    StartModules(target, ps, command.emissionState, velocity, matrix, size, command.deltaTime, t,
                 size_t(std::max(command.continuous, 0)), 0.0f);
    // `size` is the count before the resize, so this concerns a target that had no particles until
    // now.
    if (size == 0)
        target.KeepUpdating();
    // A step near 0 would keep the loop below from ending.
    const float fixedStep = GetFixedDeltaTime();
    if (fixedStep > 0.0001f)
    {
        // Whole fixed steps only: 0.05 s alive at a step of 0.02 gives two, and the last 0.01 is
        // dropped. Passing `size` as the start leaves the target's older particles out.
        for (float alive = command.timeAlive; alive >= fixedStep; alive -= fixedStep)
            UpdateModulesIncremental(target, ps, size, fixedStep);
    }
}
