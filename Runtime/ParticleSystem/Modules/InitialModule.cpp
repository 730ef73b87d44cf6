/*
 * Gives new particles their start values and applies gravity in each step. Start fills slots that
 * the caller has already added, while GenerateProcedural rebuilds one past emission and appends
 * only the particles still alive. Both go through Draw and Store and take their numbers from
 * m_Random, so the sequence of calls since ResetSeed decides what each particle looks like.
 */
#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include <algorithm>

#include "Runtime/Interfaces/IPhysics.h"

InitialModule::InitialModule()
    : ParticleSystemModule(true), m_GravityModifier(0.0f), m_InheritVelocity(0.0f), m_MaxNumParticles(1000),
      m_Random(0)
{
}

void InitialModule::ResetSeed(const ParticleSystemReadOnlyState& roState)
{
    m_Random.SetSeed(roState.randomSeed != 0 ? roState.randomSeed : GetGlobalRandomSeed());
}

void InitialModule::CheckConsistency()
{
    const float lifetime = m_Lifetime.GetScalar();
    // NaN fails the comparison and becomes 0.05, the shortest lifetime; an infinite value becomes
    // 100000.
    m_Lifetime.SetScalar(lifetime > 0.05f ? std::min(lifetime, 100000.0f) : 0.05f);
    const float size = m_Size.GetScalar();
    m_Size.SetScalar(size > 0.0f ? size : 0.0f);
    m_MaxNumParticles = std::max(m_MaxNumParticles, 0);
}

Vector3f InitialModule::GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return Vector3f::zero;
    Vector3f gravity = physics->GetGravity() * m_GravityModifier;
    if (roState.moveWithTransform)
    {
        Matrix4x4f worldToLocal;
        InvertMatrix4x4_General3D(state.localToWorld.GetPtr(), worldToLocal.GetPtr());
        // The inverse undoes the emitter's rotation and scale, so gravity still points down in the
        // world. Under an emitter scaled by 2 the local vector is half as long.
        gravity = worldToLocal.MultiplyVector3(gravity);
    }
    return gravity;
}

// One random word serves the four values, so they vary together: a particle near the upper end of
// its size range is also near the upper end of its lifetime range. More draws here would shift the
// sequence for every later particle.
inline InitialModule::StartValues InitialModule::Draw(Rand& random, float u) const
{
    const uint32_t w = random.Get();
    const float r = RandomToFloat(w);
    StartValues v;
    v.color = m_Color.Evaluate(u, RandomToByte(w));
    v.size = std::max(0.0f, m_Size.Evaluate(u, r));
    v.lifetime = m_Lifetime.Evaluate(u, r);
    v.rotation = m_Rotation.Evaluate(u, r);
    return v;
}

void InitializeStartPositionAndDirection(const Matrix4x4f& startMatrix, Vector3f& position, Vector3f& direction)
{
    position = startMatrix.GetPosition();
    // Not normalized, so the scale of the matrix stays in the direction.
    direction = startMatrix.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
}

inline void InitializeParticleMotion(ParticleSystemParticles& ps, size_t i, const Vector3f& position,
                              const Vector3f& direction)
{
    ps.position[i] = position;
    // The velocity begins as the direction itself; m_Speed plays no part here.
    ps.velocity[i] = direction;
    ps.ModuleVelocitiesWrittenFrom(i);
    ps.moduleVelocity[i] = Vector3f::zero;
    // The optional channels are written only when their flag is set.
    if (ps.usesRotationalSpeed)
        ps.rotationalSpeed[i] = 0.0f;
    if (ps.usesAxisOfRotation)
        ps.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    // A slot may have held another particle before, whose leftover fraction must not pass to the
    // new one.
    for (int a = 0; a < ps.numEmitAccumulators; ++a)
        ps.emitAccumulator[a][i] = 0.0f;
}

// The two lifetimes are separate because a rebuilt particle has already used up part of its life:
// lifetime is what remains, startLifetime the full span that its age is measured against.
inline void InitialModule::Store(ParticleSystemParticles& ps, size_t i, const StartValues& v, float lifetime,
                                 float startLifetime, const Vector3f& position, const Vector3f& direction)
{
    ps.color[i] = v.color;
    ps.size[i] = v.size;
    ps.lifetime[i] = lifetime;
    ps.startLifetime[i] = startLifetime;
    ps.rotation[i] = v.rotation;
    InitializeParticleMotion(ps, i, position, direction);
}

void InitialModule::Start(const ParticleSystemReadOnlyState& roState, const ParticleSystemState&,
                          ParticleSystemParticles& ps, const Matrix4x4f& startMatrix, size_t fromIndex, float t)
{
    // The start curves are read at the system's position in its cycle, one value shared by the
    // whole batch.
    const float u = t / roState.lengthInSec;
    Vector3f position, direction;
    InitializeStartPositionAndDirection(startMatrix, position, direction);
    // A local copy stays in registers; the seeds written below are of the
    // same type as its words and would otherwise force it through memory.
    Rand random = m_Random;
    const size_t count = ps.array_size();
    for (size_t i = fromIndex; i < count; ++i)
    {
        const StartValues v = Draw(random, u);
        // The small minimum keeps the normalized age from dividing by 0.
        const float lifetime = std::max(0.00001f, v.lifetime);
        Store(ps, i, v, lifetime, lifetime, position, direction);
        ps.randomSeed[i] = random.Get();
    }
    // Without this the next emission would draw the same numbers again.
    m_Random = random;
}

void InitialModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                           ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt,
                           bool clearModuleVelocity) const
{
    const Vector3f g = GetGravity(roState, state) * dt;
    // Skips the loop when the change in speed is below about 0.0001, as with a gravity modifier of
    // 0. Gravity of 9.81 over 0.02 seconds changes it by 0.196 and passes.
    if (SqrMagnitude(g) > 9.999999e-9f)
        for (size_t i = fromIndex; i < toIndex; ++i)
            ps.velocity[i] += g;
    if (clearModuleVelocity)
    {
        ps.ModuleVelocitiesWrittenFrom(fromIndex);
        for (size_t i = fromIndex; i < toIndex; ++i)
            ps.moduleVelocity[i] = Vector3f::zero;
    }
    // Cleared in each step, whatever clearModuleVelocity says, so rotation speed doesn't build up
    // from step to step.
    if (ps.usesRotationalSpeed)
        for (size_t i = fromIndex; i < toIndex; ++i)
            ps.rotationalSpeed[i] = 0.0f;
}

void InitialModule::GenerateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state,
                                       ParticleSystemParticles& ps, const ParticleSystemEmitReplay& replay)
{
    const float u = replay.time / roState.lengthInSec;
    Vector3f position, direction;
    // Local particles start at the origin of their own space; world particles start from the
    // matrix in the state at the time of this call.
    InitializeStartPositionAndDirection(roState.moveWithTransform ? Matrix4x4f::identity : state.localToWorld,
                                        position, direction);
    // Room for every particle of the record at once; the dead ones give
    // their room back at the end.
    size_t i = ps.array_size();
    ps.array_resize(i + replay.particleCount);
    for (uint32_t k = 0; k < replay.particleCount; ++k)
    {
        const StartValues v = Draw(m_Random, u);
        const float L = std::max(0.0f, v.lifetime);
        // Particles from the rate are spread over the step, burst particles share one moment. With
        // accumulator 0.5 and gap 0.1, particle 2 gets (2 + 0.5) * 0.1 = 0.25; with L = 1 and
        // aliveTime 0.3 it has 0.45 left.
        const float offset = k < replay.continuousCount ? (float(k) + replay.accumulator) * replay.gap : 0.0f;
        const float remaining = L - replay.aliveTime - offset;
        // A lifetime of 0 has no age to evaluate modules at (0 / 0): such a
        // particle is dead at birth, like one whose time has run out.
        if (remaining < 0.0f || !(L > 0.0f))
            continue;
        Store(ps, i, v, remaining, L, position, direction);
        // i moves on only for a particle that is kept, so survivors stay packed without holes and
        // the final resize cuts off just the unused tail.
        ps.randomSeed[i++] = m_Random.Get();
    }
    ps.array_resize(i);
}
