/*
 * Starts legacy particles at random points of an ellipsoid shell. SetupParticles walks the new
 * tail of the array and hands each particle to SetupParticle, which draws energy, position and
 * velocity from one shared generator. The order of those draws decides which values a particle
 * gets, so moving one changes the results for a given seed.
 */
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"

#include <cmath>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// 1 / length of a tangent before normalising; zero for one too short to turn.
float InverseLengthOrZero(float lengthSquared)
{
    const float length = std::sqrt(lengthSquared);
    return length > Vector3f::epsilon ? 1.0f / length : 0.0f;
}
}  // namespace

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemLabelId label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode)
{
}

// Hooks the generator's reset into the level-load callback; CleanupClass must unregister the same
// function.
void EllipsoidParticleEmitter::InitializeClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Register(&ResetEllipsoidEmitterRand);
}

void EllipsoidParticleEmitter::CleanupClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Unregister(&ResetEllipsoidEmitterRand);
}

void RegisterClass_EllipsoidParticleEmitter()
{
    RegisterInitializeClassCallback(ClassID_EllipsoidParticleEmitter, &EllipsoidParticleEmitter::RegisterClass,
                                    &EllipsoidParticleEmitter::InitializeClass, nullptr,
                                    &EllipsoidParticleEmitter::CleanupClass);
}

void EllipsoidParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset,
                                              const Matrix3x3f& localRotation, int firstIndex)
{
    const float dt = FrameDelta();
    // Particles below firstIndex are already running and stay untouched; the bounds grow only by
    // the new start positions.
    for (size_t i = size_t(firstIndex); i < particles.size(); ++i)
    {
        SetupParticle(particles[i], velocityOffset, localRotation, dt);
        m_PrivateInfo.bounds.Encapsulate(particles[i].position);
    }
}

void EllipsoidParticleEmitter::SetupParticle(Particle& p, const Vector3f& velocityOffset, const Matrix3x3f& R,
                                             float dt) const
{
    Rand& rand = EllipsoidEmitterRand();
    InitParticleEnergy(rand, p, dt);
    const float s = RandomRange(rand, 0.0f, dt);
    const float b = rand.GetFloat();
    const Vector3f d = RandomPointOnUnitSphere(rand);
    // The cube root turns an even draw into a radius with even density by volume. A minimum of
    // 0.125 gives rho from 0.5 to 1, so the limit is a fraction of volume and not of radius.
    const float rho = std::cbrt(RandomRange(rand, m_MinEmitterRange, 1.0f));
    const Vector3f L = Scale(d, m_Ellipsoid) * rho;
    // Two independent draws spread the start: s moves it along the velocity by up to one frame, b
    // places it between the emitter's previous and current positions. Only the ellipsoid offset
    // needs the rotation.
    p.position = m_PrevEmitterPos + velocityOffset * s + (m_EmitterPos - m_PrevEmitterPos) * b + R.MultiplyVector3(L);
    p.velocity = velocityOffset;

    // The common tail's first step comes before the tangential part.
    AddRandomVelocity(rand, p, R);

    const float k1 = InverseLengthOrZero(L.x * L.x + L.z * L.z);
    // Perpendicular to L in the local xz plane: L = (0, 0, 2) gives k1 = 0.5 and t1 = (1, 0, 0).
    // On the y axis k1 is zero and the term drops out.
    const Vector3f t1(L.z * k1, 0.0f, -L.x * k1);
    p.velocity += R.MultiplyVector3(t1 * m_TangentVelocity.x);
    const float k2 = InverseLengthOrZero(L.x * L.x + L.y * L.y);
    const Vector3f t2(L.x * k2, 0.0f, -L.y * k2);
    p.velocity += R.MultiplyVector3(t2 * m_TangentVelocity.y);
    // Here the direction is L itself, so the z component pushes straight away from the centre.
    const float k3 = InverseLengthOrZero(SqrMagnitude(L));
    p.velocity += R.MultiplyVector3(L * k3 * m_TangentVelocity.z);

    FinishParticle(rand, p);
}

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    // Writing and reading share this function, so the order of the calls is the binary layout.
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 0x800);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}
const ObjectTransferRedirects<EllipsoidParticleEmitter> EllipsoidParticleEmitter::kTransferRedirects;
// The tests stream this class straight (a round trip through its stored
// form): an optimised build inlines the redirects' uses and emits no copy of
// these to link to.
template void EllipsoidParticleEmitter::Transfer(StreamedBinaryWrite<false>&);
template void EllipsoidParticleEmitter::Transfer(StreamedBinaryRead<false>&);
