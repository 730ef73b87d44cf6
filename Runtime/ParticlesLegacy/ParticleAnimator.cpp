#include "Runtime/ParticlesLegacy/ParticleAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// RandomRange on a generator held in four words; inlined into the particle
// loop whatever the optimisation level.
[[gnu::always_inline]] inline float Draw(uint32_t& x, uint32_t& y, uint32_t& z, uint32_t& w, float lo, float hi)
{
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    const float u = float(w & 0x7FFFFF) * 1.1920930e-7f;
    return lo * u + hi * (1.0f - u);
}
}  // namespace

ParticleAnimator::ParticleAnimator(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

void ParticleAnimator::InitializeClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Register(&ResetRandSeed);
}

void ParticleAnimator::CleanupClass()
{
    GlobalCallbacks::Get().levelLoadRandomReset.Unregister(&ResetRandSeed);
}

void RegisterClass_ParticleAnimator()
{
    RegisterInitializeClassCallback(ClassID_ParticleAnimator, &ParticleAnimator::RegisterClass,
                                    &ParticleAnimator::InitializeClass, nullptr, &ParticleAnimator::CleanupClass);
}

bool ParticleAnimator::WillAutoDestructIfNoParticles(const PrivateParticleInfo& info) const
{
    return m_Autodestruct != 0 && IsWorldPlaying() &&
           (m_Autodestruct == 2 || (info.everEmitted && !info.isEmitting));
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, PrivateParticleInfo& info, float dt)
{
    if (particles.empty())
    {
        if (WillAutoDestructIfNoParticles(info))
            DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
        return;
    }
    if (m_Autodestruct == 1)
        m_Autodestruct = 2;
    if (m_StopSimulation)
        return;
    info.bounds = MinMaxAABB();
    UpdateParticles(particles, info, dt);
    info.maxParticleSize = m_SizeGrow >= 0.0f
                               ? info.maxEmitterParticleSize * std::pow(1.0f + m_SizeGrow, info.maxEnergy)
                               : info.maxEmitterParticleSize;
}

const ColorRGBA32* ParticleAnimator::ColorTable() const
{
    // Every colour a particle can take, by key and weight: rebuilt only when
    // the keys change, so the particle loop does one load per particle.
    if (m_ColorTableValid && std::memcmp(m_ColorTableKeys, m_ColorAnimation, sizeof m_ColorAnimation) == 0)
        return m_ColorTable;
    std::memcpy(m_ColorTableKeys, m_ColorAnimation, sizeof m_ColorAnimation);
    m_ColorTableValid = true;
    for (int k = 0; k < 4; ++k)
    {
        // From birth (energy / start energy 1, key 0) towards death: the
        // keys run backwards along t.
        const ColorRGBA32& c0 = m_ColorAnimation[4 - k];
        const ColorRGBA32& c1 = m_ColorAnimation[3 - k];
        for (int weight = 0; weight < 256; ++weight)
        {
            // An arithmetic shift floors the negative steps as well.
            ColorRGBA32& c = m_ColorTable[k * 256 + weight];
            c.r = uint8_t(int(c0.r) + (((int(c1.r) - int(c0.r)) * weight) >> 8));
            c.g = uint8_t(int(c0.g) + (((int(c1.g) - int(c0.g)) * weight) >> 8));
            c.b = uint8_t(int(c0.b) + (((int(c1.b) - int(c0.b)) * weight) >> 8));
            c.a = uint8_t(int(c0.a) + (((int(c1.a) - int(c0.a)) * weight) >> 8));
        }
    }
    return m_ColorTable;
}

void ParticleAnimator::UpdateParticles(ParticleArray& particles, PrivateParticleInfo& info, float dt) const
{
    const Vector3f forceStep = m_Force * dt;
    Vector3f axis;
    const Transform* transform = QueryComponent<Transform>();
    if (info.useWorldSpace)
        axis = (transform != nullptr ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis) +
               m_WorldRotationAxis;
    else
        axis = m_LocalRotationAxis +
               (transform != nullptr ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis);
    const Vector3f turn = axis * dt;
    const float keep = std::pow(m_Damping, dt);
    const float grow = std::pow(1.0f + m_SizeGrow, dt);
    const ColorRGBA32* const colors = ColorTable();
    const Vector3f rf = m_RndForce * dt;
    Rand& rand = ParticleAnimRand();

    // The loop spells its arithmetic out per component and keeps the
    // generator's words in locals: at the builds' optimisation level the
    // vector operators and the generator would be calls per particle.
    uint32_t x = rand.x, y = rand.y, z = rand.z, w = rand.w;
    const float fx = forceStep.x, fy = forceStep.y, fz = forceStep.z;
    const float tx = turn.x, ty = turn.y, tz = turn.z;
    float minX = info.bounds.m_Min.x, minY = info.bounds.m_Min.y, minZ = info.bounds.m_Min.z;
    float maxX = info.bounds.m_Max.x, maxY = info.bounds.m_Max.y, maxZ = info.bounds.m_Max.z;
#if defined(__SSE2__)
    __m128 low = _mm_set_ps(0.0f, minZ, minY, minX);
    __m128 high = _mm_set_ps(0.0f, maxZ, maxY, maxX);
#endif
    const bool animateColor = m_DoesAnimateColor;
    constexpr float kLastKey = 4.0f - Vector3f::epsilon;

    Particle* const records = particles.data();
    size_t count = particles.size();
    for (size_t i = 0; i < count;)
    {
        Particle& p = records[i];
        p.energy -= dt;
        if (!(p.energy > 0.0f))
        {
            p = records[--count];
            continue;
        }
        if (animateColor)
        {
            float t = 4.0f * p.energy / p.startEnergy;
            // A start energy of 0 gives +inf; NaN reads as the first key too.
            if (!(t <= kLastKey))
                t = kLastKey;
            if (t < 0.0f)
                t = 0.0f;
            const int k = int(t);
            const int weight = int((t - float(k)) * 255.0f + 0.5f);
            p.color = colors[k * 256 + weight];
        }
        const float rx = Draw(x, y, z, w, -rf.x, rf.x);
        const float ry = Draw(x, y, z, w, -rf.y, rf.y);
        const float rz = Draw(x, y, z, w, -rf.z, rf.z);
        const float vx = fx + p.velocity.x * keep + rx;
        const float vy = fy + p.velocity.y * keep + ry;
        const float vz = fz + p.velocity.z * keep + rz;
        // v + turn x v
        const float nx = vx + (ty * vz - tz * vy);
        const float ny = vy + (tz * vx - tx * vz);
        const float nz = vz + (tx * vy - ty * vx);
        p.velocity.x = nx;
        p.velocity.y = ny;
        p.velocity.z = nz;
        p.position.x += nx * dt;
        p.position.y += ny * dt;
        p.position.z += nz * dt;
        p.size *= grow;
#if defined(__SSE2__)
        // One instruction a side; a NaN coordinate leaves the box as the
        // comparisons below do.
        const __m128 at = _mm_set_ps(0.0f, p.position.z, p.position.y, p.position.x);
        low = _mm_min_ps(at, low);
        high = _mm_max_ps(at, high);
#else
        minX = p.position.x < minX ? p.position.x : minX;
        minY = p.position.y < minY ? p.position.y : minY;
        minZ = p.position.z < minZ ? p.position.z : minZ;
        maxX = p.position.x > maxX ? p.position.x : maxX;
        maxY = p.position.y > maxY ? p.position.y : maxY;
        maxZ = p.position.z > maxZ ? p.position.z : maxZ;
#endif
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    particles.resize_uninitialized(count);
    rand.x = x, rand.y = y, rand.z = z, rand.w = w;
#if defined(__SSE2__)
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    minX = lows[0], minY = lows[1], minZ = lows[2];
    maxX = highs[0], maxY = highs[1], maxZ = highs[2];
#endif
    info.bounds.m_Min = Vector3f(minX, minY, minZ);
    info.bounds.m_Max = Vector3f(maxX, maxY, maxZ);
}

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kKeys[5] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                         "colorAnimation[3]", "colorAnimation[4]"};
    for (int k = 0; k < 5; ++k)
        transfer.Transfer(m_ColorAnimation[k], kKeys[k], 0x800);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow", 0x800);
    transfer.Transfer(m_RndForce, "rndForce", 0x800);
    transfer.Transfer(m_Force, "force", 0x800);
    transfer.Transfer(m_Damping, "damping", 0x800);
    transfer.Transfer(m_StopSimulation, "stopSimulation", 0x1);
    bool autodestruct = m_Autodestruct != 0;
    transfer.Transfer(autodestruct, "autodestruct");
    if (transfer.IsReading())
        m_Autodestruct = !autodestruct ? 0 : (m_Autodestruct == 0 ? 1 : m_Autodestruct);
    // NaN reads as no damping of the velocity's loss: all of it is kept.
    m_Damping = !(m_Damping >= 0.0f) ? (std::isnan(m_Damping) ? 1.0f : 0.0f) : std::min(m_Damping, 1.0f);
}
const ObjectTransferRedirects<ParticleAnimator> ParticleAnimator::kTransferRedirects;
