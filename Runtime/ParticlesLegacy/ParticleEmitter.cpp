/*
 * Keeps the active legacy emitters in one list and updates them in turn: each emits what is due,
 * then passes its particles to the animator, collider and renderer found beside it. Emission runs
 * from TimedEmit, which works out a count, through Emit, which grows the particle list, to
 * SetupParticles, which receives the index of the first new particle. The emitter's current and
 * previous positions are shared state: TimedEmit shifts them before CalcOffsets turns their
 * difference into velocity. The random generators are shared too, and each has a function that
 * puts it back to its starting seed.
 */
#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"

namespace
{
// Holds nodes that are members of the emitters, so the list owns nothing and an emitter must
// unlink itself before it dies.
List<ListNode<ParticleEmitter>> gActiveEmitters;

constexpr float kMaxParticleEnergy = 1e20f;

// Truncates towards zero; a negative or NaN value gives 0.
int ToCount(float v)
{
    // 2147483520 is the largest float below 2^31; anything greater would overflow the conversion
    // to int.
    return v >= 1.0f ? int(std::min(v, 2147483520.0f)) : 0;
}

float ClampEnergy(float e)
{
    // The negated test sends NaN to 0 along with the negative values.
    return !(e >= 0.0f) ? 0.0f : std::min(e, kMaxParticleEnergy);
}
}  // namespace

// Separate generators keep one kind's draws from shifting another's sequence. Each reset uses the
// seed given at construction, so the sequence starts over exactly.
Rand& EmitterRand()
{
    static Rand r(5);
    return r;
}
Rand& EllipsoidEmitterRand()
{
    static Rand r(3);
    return r;
}
Rand& MeshEmitterRand()
{
    static Rand r(4);
    return r;
}
Rand& ParticleAnimRand()
{
    static Rand r(2);
    return r;
}
void ResetRandSeedForEmitter()
{
    EmitterRand().SetSeed(5);
}
void ResetEllipsoidEmitterRand()
{
    EllipsoidEmitterRand().SetSeed(3);
}
void ResetRandSeedForMeshParticleEmitter()
{
    MeshEmitterRand().SetSeed(4);
}
void ResetRandSeed()
{
    ParticleAnimRand().SetSeed(2);
}

Vector3f RandomPointOnUnitSphere(Rand& r)
{
    // Equal slices of a sphere's height have equal area, so an even z gives points spread evenly
    // over the surface. A draw of 0.25 gives z = 0.5.
    const float z = 1.0f - 2.0f * r.GetFloat();
    const float theta = RandomRange(r, 0.0f, 6.28318530718f);
    // Rounding could push 1 - z * z just below zero near the poles, and the root would then be
    // NaN.
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(radius * std::cos(theta), radius * std::sin(theta), z);
}

Vector3f RandomPointInUnitBall(Rand& r)
{
    const Vector3f p = RandomPointOnUnitSphere(r);
    // Volume grows with the cube of the radius, so the cube root stops points crowding at the
    // centre: a draw of 0.125 gives radius 0.5, which encloses an eighth of the ball.
    return p * std::cbrt(r.GetFloat());
}

ParticleEmitter::ParticleEmitter(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

ParticleEmitter::~ParticleEmitter()
{
    m_EmittersListNode.RemoveFromList();
}

void ParticleEmitter::InitializeClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Register(&ResetRandSeedForEmitter);
}

void ParticleEmitter::CleanupClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Unregister(&ResetRandSeedForEmitter);
}

void RegisterClass_ParticleEmitter()
{
    RegisterInitializeClassCallback(ClassID_ParticleEmitter, &ParticleEmitter::RegisterClass,
                                    &ParticleEmitter::InitializeClass, nullptr, &ParticleEmitter::CleanupClass);
}

float ParticleEmitter::FrameDelta()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

void ParticleEmitter::UpdateAllParticleSystems()
{
    UpdateAllParticleSystems(FrameDelta());
}

void ParticleEmitter::UpdateAllParticleSystems(float dt)
{
    // Also rejects NaN, and the 0 that FrameDelta returns when there is no time manager.
    if (!(dt >= 0.0001f))
        return;
    // The successor is read first: an emitter may leave the list (or be
    // destroyed with its game object) during its own update.
    for (auto it = gActiveEmitters.begin(); it != gActiveEmitters.end();)
    {
        ParticleEmitter& emitter = **it;
        ++it;
        emitter.UpdateParticleSystem(dt);
    }
}

void ParticleEmitter::UpdateManagerState(bool updating)
{
    // Membership of the list is itself the state, so repeated calls do nothing and a node is never
    // pushed twice.
    if (updating == m_EmittersListNode.IsInList())
        return;
    if (updating)
        gActiveEmitters.push_back(m_EmittersListNode);
    else
        m_EmittersListNode.RemoveFromList();
}

void ParticleEmitter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    const bool active = IsActive();
    if (active)
        ResetEmitterPos();
    // TimedEmit fires a one-shot emitter only into an empty list, so leftovers would hold back the
    // new burst.
    if (m_OneShot)
        ClearParticles();
    UpdateManagerState(active);
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    m_PrivateInfo.everEmitted = false;
    UpdateManagerState(false);
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.resize_uninitialized(0);
    UpdateManagerState(IsActive());
}

void ParticleEmitter::ResetEmitterPos()
{
    // Both positions are set alike, so a jump made before this point adds no velocity to new
    // particles.
    const Transform* transform = QueryComponent<Transform>();
    if (m_UseWorldSpace && transform != nullptr)
        m_EmitterPos = m_PrevEmitterPos = transform->GetPosition();
    else
        m_EmitterPos = m_PrevEmitterPos = Vector3f::zero;
}

void ParticleEmitter::UpdateParticleSystem(float dt)
{
    if (!IsActive() || !m_Enabled)
        return;
    PrivateParticleInfo& info = m_PrivateInfo;
    info.maxEmitterParticleSize = info.maxParticleSize = m_MaxSize;
    info.maxEnergy = ClampEnergy(m_MaxEnergy);
    info.useWorldSpace = m_UseWorldSpace;
    // Latches: turning emission off leaves it set, and Deactivate clears it.
    if (m_Emit)
        info.everEmitted = true;
    info.isEmitting = m_Emit;

    ParticleAnimator* animator = QueryComponent<ParticleAnimator>();
    // A one-shot emitter refills its list as soon as it is empty, so without this test the
    // animator would never find it empty and could not destroy the object.
    if (m_Emit && !(animator != nullptr && m_OneShot && m_Particles.empty() &&
                    animator->WillAutoDestructIfNoParticles(info)))
        TimedEmit(dt);
    // Runs after emission, so new particles are already aged in the frame they are born.
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, info, dt);
    if (WorldParticleCollider* collider = QueryComponent<WorldParticleCollider>())
    {
        // A collision message's handler may destroy this emitter.
        if (!collider->UpdateParticleCollider(m_Particles, info, dt))
            return;
    }
    if (ParticleRenderer* renderer = QueryComponent<ParticleRenderer>())
        renderer->UpdateParticleRenderer();
}

void ParticleEmitter::TimedEmit(float dt)
{
    // A one-shot burst rounds to nearest. Otherwise the limit is rate times lifetime, with a
    // fraction counted as a whole particle: 10 per second for 1.25 seconds is 12.5 and gives 13.
    const int capacity = m_OneShot ? ToCount(std::min(m_MaxEmission, float(kMaxLegacyParticles)) + 0.5f)
                                   : ToCount(std::min(m_MaxEmission * m_MaxEnergy, float(kMaxLegacyParticles)) +
                                             0.99999994f);
    m_Particles.reserve(size_t(capacity));
    float emission = RandomRange(EmitterRand(), m_MinEmission, m_MaxEmission);
    emission = std::min(emission, float(capacity));
    int count = 0;
    if (m_OneShot)
        count = m_Particles.empty() ? ToCount(emission + 0.5f) : 0;
    else
    {
        // The fraction left over is carried to the next frame: a rate of 10 with dt 0.25 gives
        // 2.5, so 2 particles now and 0.5 kept, then 3.0 and 3 particles.
        float a = emission * dt + m_EmissionFrac;
        // A rate that is negative, NaN or past every list gives no particles
        // and carries nothing.
        if (!(a >= 0.0f) || a > float(kMaxLegacyParticles) * 2.0f)
            a = 0.0f;
        count = int(a);
        m_EmissionFrac = a - float(count);
    }
    // Particles cut here are dropped, not owed, since the carry is already settled. The result is
    // negative if the list exceeds a lowered capacity; the test before Emit stops that becoming a
    // huge unsigned count.
    count = std::min(count, capacity - int(m_Particles.size()));
    if (m_UseWorldSpace)
    {
        // Shifted even when nothing is emitted, so the difference spans one frame's movement only.
        m_PrevEmitterPos = m_EmitterPos;
        if (const Transform* transform = QueryComponent<Transform>())
            m_EmitterPos = transform->GetPosition();
    }
    else
        m_EmitterPos = m_PrevEmitterPos = Vector3f::zero;
    if (count >= 1)
        Emit(unsigned(count), CalcInvDeltaTime(dt));
}

void ParticleEmitter::Emit(unsigned count, float invDeltaTime)
{
    if (count == 0)
        return;
    // Discards the movement recorded before the first emission, which would otherwise fling those
    // particles.
    if (m_FirstFrame)
    {
        ResetEmitterPos();
        m_FirstFrame = false;
    }
    const size_t oldSize = m_Particles.size();
    // Direct callers bypass TimedEmit's capacity, so the overall limit is applied again here.
    const size_t newSize = std::min<size_t>(oldSize + count, size_t(kMaxLegacyParticles));
    if (newSize == oldSize)
        return;
    m_Particles.resize_initialized(newSize, Particle{});
    Vector3f velocityOffset = Vector3f::zero;
    Matrix3x3f localRotation;
    CalcOffsets(velocityOffset, localRotation, invDeltaTime);
    SetupParticles(m_Particles, velocityOffset, localRotation, int(oldSize));
}

void ParticleEmitter::CalcOffsets(Vector3f& velocityOffset, Matrix3x3f& localRotation, float invDeltaTime)
{
    const Transform* transform = QueryComponent<Transform>();
    if (m_UseWorldSpace)
    {
        if (transform != nullptr)
        {
            m_EmitterPos = transform->GetPosition();
            QuaternionToMatrix(transform->GetRotation(), localRotation);
        }
        else
            localRotation.SetIdentity();
        // A move of 0.5 with invDeltaTime 10 and scale 0.2 adds a speed of 1.
        velocityOffset = localRotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                         (m_EmitterPos - m_PrevEmitterPos) * invDeltaTime * m_EmitterVelocityScale;
    }
    else
    {
        localRotation.SetIdentity();
        // These particles live in the emitter's own space, so the world velocity is turned into it
        // and the emitter's movement adds nothing.
        velocityOffset = m_LocalVelocity +
                         (transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity);
    }
}

void ParticleEmitter::InitParticleEnergy(Rand& rand, Particle& p, float dt) const
{
    const float e = ClampEnergy(RandomRange(rand, m_MinEnergy, m_MaxEnergy));
    p.startEnergy = e;
    // The extra dt offsets the ageing in the frame of birth: e = 2 with dt 0.1 starts at 2.101, so
    // energy begins above startEnergy.
    p.energy = e + dt + 0.001f;
}

void ParticleEmitter::AddRandomVelocity(Rand& rand, Particle& p, const Matrix3x3f& localRotation) const
{
    const Vector3f q = RandomPointInUnitBall(rand);
    // Scaling the ball per axis makes an ellipsoid, and the result adds to the velocity already
    // set.
    p.velocity += localRotation.MultiplyVector3(Scale(m_RndVelocity, q));
}

void ParticleEmitter::FinishParticle(Rand& rand, Particle& p) const
{
    // No draw is taken when rotation is off, so this setting changes the values that the later
    // draws receive.
    p.rotation = m_RndRotation ? RandomRange(rand, 0.0f, 6.28318530718f) : 0.0f;
    // The settings are in degrees per second and the particle stores radians: 90 becomes about
    // 1.57.
    p.angularVelocity =
        (m_AngularVelocity + RandomRange(rand, -m_RndAngularVelocity, m_RndAngularVelocity)) * (6.28318530718f / 360.0f);
    p.color = ColorRGBA32(255, 255, 255, 255);
    p.size = RandomRange(rand, m_MinSize, m_MaxSize);
}

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Data of version 1 holds a velocity scale 40 times larger, converted right after it is read:
    // 2 becomes 0.05.
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x1);
    transfer.Transfer(m_Emit, "m_Emit", 0x800);
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", 0x800);
    transfer.Transfer(m_MaxSize, "maxSize", 0x800);
    transfer.Transfer(m_MinEnergy, "minEnergy", 0x800);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", 0x800);
    transfer.Transfer(m_MinEmission, "minEmission", 0x800);
    transfer.Transfer(m_MaxEmission, "maxEmission", 0x800);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", 0x800);
    transfer.Transfer(m_LocalVelocity, "localVelocity", 0x800);
    transfer.Transfer(m_RndVelocity, "rndVelocity", 0x800);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    if (transfer.IsOldVersion(1))
        m_EmitterVelocityScale /= 40.0f;
    transfer.Transfer(m_TangentVelocity, "tangentVelocity");
    transfer.Transfer(m_AngularVelocity, "angularVelocity", 0x800);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", 0x800);
    transfer.Transfer(m_RndRotation, "rndRotation", 0x800);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
}

// The template's body is in this source file, so a transfer type used elsewhere must be
// instantiated here or linking fails.
template void ParticleEmitter::Transfer(StreamedBinaryWrite<false>&);
template void ParticleEmitter::Transfer(StreamedBinaryRead<false>&);
template void ParticleEmitter::Transfer(StreamedBinaryRead<true>&);
template void ParticleEmitter::Transfer(SafeBinaryRead&);
template void ParticleEmitter::Transfer(ProxyTransfer&);
template void ParticleEmitter::Transfer(RemapPPtrTransfer&);
const ObjectTransferRedirects<ParticleEmitter> ParticleEmitter::kTransferRedirects;
