#include "Runtime/ParticlesLegacy/ParticleAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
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

namespace
{
// What a frame's update needs that no particle changes.
struct AnimatorFrame
{
    float dt;
    Vector3f force;      // force x dt
    Vector3f turn;       // rotation axis x dt
    Vector3f randomMax;  // random force x dt: each draw lies between -it and it
    float keep;          // damping over dt
    float grow;          // size growth over dt
    const ColorRGBA32* colors;  // the key table; null when colours are not animated
};

constexpr float kLastKey = 4.0f - Vector3f::epsilon;

[[gnu::always_inline]] inline ColorRGBA32 KeyColor(const ColorRGBA32* colors, float energy, float startEnergy)
{
    float t = 4.0f * energy / startEnergy;
    // A start energy of 0 gives +inf; NaN reads as the first key too.
    if (!(t <= kLastKey))
        t = kLastKey;
    if (t < 0.0f)
        t = 0.0f;
    const int k = int(t);
    const int weight = int((t - float(k)) * 255.0f + 0.5f);
    return colors[k * 256 + weight];
}

// One particle at a time, every feature tested per particle: the loop the
// four-lane ones must match bit for bit. Returns the count left.
size_t AnimateOneAtATime(Particle* records, size_t count, const AnimatorFrame& f, Rand& rand, MinMaxAABB& bounds)
{
    // The loop spells its arithmetic out per component and keeps the
    // generator's words in locals: at the builds' optimisation level the
    // vector operators and the generator would be calls per particle.
    const float dt = f.dt;
    uint32_t x = rand.x, y = rand.y, z = rand.z, w = rand.w;
    const float fx = f.force.x, fy = f.force.y, fz = f.force.z;
    const float tx = f.turn.x, ty = f.turn.y, tz = f.turn.z;
    const Vector3f rf = f.randomMax;
    const float keep = f.keep, grow = f.grow;
    float minX = bounds.m_Min.x, minY = bounds.m_Min.y, minZ = bounds.m_Min.z;
    float maxX = bounds.m_Max.x, maxY = bounds.m_Max.y, maxZ = bounds.m_Max.z;
#if defined(__SSE2__)
    __m128 low = _mm_set_ps(0.0f, minZ, minY, minX);
    __m128 high = _mm_set_ps(0.0f, maxZ, maxY, maxX);
#endif
    for (size_t i = 0; i < count;)
    {
        Particle& p = records[i];
        p.energy -= dt;
        if (!(p.energy > 0.0f))
        {
            p = records[--count];
            continue;
        }
        if (f.colors != nullptr)
            p.color = KeyColor(f.colors, p.energy, p.startEnergy);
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
    rand.x = x, rand.y = y, rand.z = z, rand.w = w;
#if defined(__SSE2__)
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    minX = lows[0], minY = lows[1], minZ = lows[2];
    maxX = highs[0], maxY = highs[1], maxZ = highs[2];
#endif
    bounds.m_Min = Vector3f(minX, minY, minZ);
    bounds.m_Max = Vector3f(maxX, maxY, maxZ);
    return count;
}

#if defined(__SSE2__)
// The four-lane loops load a record's position and its velocity (with the
// size behind it) sixteen bytes at a time.
static_assert(offsetof(Particle, position) == 0 && offsetof(Particle, velocity) == 12 &&
              offsetof(Particle, size) == 24);

// The generator's step is w' = g(w) ^ h(x), with g(a) = a ^ (a >> 19) and
// h(a) = t ^ (t >> 8), t = a ^ (a << 11).
[[gnu::always_inline]] inline __m128i StepH(__m128i a)
{
    const __m128i t = _mm_xor_si128(a, _mm_slli_epi32(a, 11));
    return _mm_xor_si128(t, _mm_srli_epi32(t, 8));
}

[[gnu::always_inline]] inline __m128i StepG(__m128i a)
{
    return _mm_xor_si128(a, _mm_srli_epi32(a, 19));
}

// Draws made ahead of the particles in a ring. The generator's stream does
// not depend on how many particles take from it, so the particle loop makes
// three blocks of four whenever fewer than kLead draws wait: the chain from
// block to block then runs beside the particles' work, and a particle's
// four-lane load (which spans two blocks) reads stores long since done.
constexpr size_t kRing = 256;  // draws, a power of two
constexpr size_t kLead = 64;   // well below kRing, so the words behind the next draw are still there

struct DrawRing
{
    // The draws' words by stream position modulo kRing (the generator's own
    // four at -4 to -1), then the first block again, so that a load of four
    // at the ring's end reads on.
    alignas(16) uint32_t words[kRing + 4];
    // The draws as random force, x, y, z, x, y, z, ... in the same places.
    alignas(16) float values[kRing + 4];
};

// g undoes itself (g(g(a)) = a), so unrolling the step three times leaves
// each draw n a function of n - 4 to n - 7 alone:
//   o[n] = o[n-4] ^ h(o[n-4]) ^ h(o[n-6]) ^ g(h(o[n-5])) ^ g(h(o[n-7]))
// and four draws come at once, the same words as four single steps. Spelt
// in lane shifts of the last two blocks' h and g(h), the part from the block
// before last (`early`) is ready a step ahead, which shortens the chain.
class DrawStream
{
public:
    // lo and hi: the ranges of the three lane patterns (x y z x, y z x y,
    // z x y z); values: whether the draws' values are wanted or only the words.
    DrawStream(DrawRing& ring, const Rand& rand, const __m128 (&lo)[3], const __m128 (&hi)[3], bool values)
        : m_Ring(ring), m_Lo(lo), m_Hi(hi), m_Values(values)
    {
        uint32_t o[8] = {rand.x, rand.y, rand.z, rand.w};
        for (int k = 0; k < 4; ++k)
        {
            const uint32_t a = o[k], t = a ^ (a << 11), w = o[k + 3];
            o[k + 4] = w ^ (w >> 19) ^ t ^ (t >> 8);
        }
        std::memcpy(ring.words + kRing - 4, o, sizeof(uint32_t) * 4);
        m_Last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + 4));
        Store(0, m_Last, 0);
        const __m128i hp = StepH(_mm_loadu_si128(reinterpret_cast<const __m128i*>(o)));
        m_Early = Early(hp, StepG(hp));
    }

    // Draws made and not yet taken.
    size_t Ahead(size_t taken) const { return m_Made - taken; }

    // Twelve draws: three blocks, the lane patterns in turn.
    void MakeThree()
    {
        for (size_t k = 0; k < 3; ++k)
        {
            const __m128i hq = StepH(m_Last);
            const __m128i gq = StepG(hq);
            const __m128i next = _mm_xor_si128(
                _mm_xor_si128(_mm_xor_si128(m_Last, m_Early), _mm_xor_si128(hq, _mm_slli_si128(hq, 8))),
                _mm_xor_si128(_mm_slli_si128(gq, 4), _mm_slli_si128(gq, 12)));
            m_Early = Early(hq, gq);
            m_Last = next;
            Store(m_Made & (kRing - 1), next, (k + 1) % 3);
            m_Made += 4;
        }
    }

    const float* Values(size_t taken) const { return m_Ring.values + (taken & (kRing - 1)); }

    // The generator's words once `taken` draws are used.
    void Leave(Rand& rand, size_t taken) const
    {
        const uint32_t* const w = m_Ring.words;
        rand.x = w[(taken - 4) & (kRing - 1)];
        rand.y = w[(taken - 3) & (kRing - 1)];
        rand.z = w[(taken - 2) & (kRing - 1)];
        rand.w = w[(taken - 1) & (kRing - 1)];
    }

private:
    static __m128i Early(__m128i h, __m128i g)
    {
        return _mm_xor_si128(_mm_srli_si128(h, 8), _mm_xor_si128(_mm_srli_si128(g, 12), _mm_srli_si128(g, 4)));
    }

    [[gnu::always_inline]] void Store(size_t at, __m128i word, size_t pattern)
    {
        _mm_store_si128(reinterpret_cast<__m128i*>(m_Ring.words + at), word);
        __m128 value = _mm_setzero_ps();
        if (m_Values)
        {
            // As Draw does: u from the low 23 bits, then lo x u + hi x (1 - u).
            const __m128 u = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(word, _mm_set1_epi32(0x7FFFFF))),
                                        _mm_set1_ps(1.1920930e-7f));
            value = _mm_add_ps(_mm_mul_ps(m_Lo[pattern], u),
                               _mm_mul_ps(m_Hi[pattern], _mm_sub_ps(_mm_set1_ps(1.0f), u)));
            _mm_store_ps(m_Ring.values + at, value);
        }
        if (at == 0)
        {
            _mm_store_si128(reinterpret_cast<__m128i*>(m_Ring.words + kRing), word);
            _mm_store_ps(m_Ring.values + kRing, value);
        }
    }

    DrawRing& m_Ring;
    const __m128 (&m_Lo)[3];
    const __m128 (&m_Hi)[3];
    const bool m_Values;
    __m128i m_Last;
    __m128i m_Early;
    size_t m_Made = 4;
};

// A particle's vectors in four lanes (the fourth unused), its draws from the
// ring; the features a frame leaves off are left out of the loop rather
// than tested per particle.
template <bool kColors, bool kRandom>
size_t AnimateFourLane(Particle* records, size_t count, const AnimatorFrame& f, Rand& rand, MinMaxAABB& bounds)
{
    const float dt = f.dt;
    const float keep = f.keep, grow = f.grow;
    const __m128 force = _mm_set_ps(0.0f, f.force.z, f.force.y, f.force.x);
    const __m128 keeps = _mm_set_ps(0.0f, keep, keep, keep);
    const __m128 dts = _mm_set1_ps(dt);
    // turn x v = turnYZX * vZXY - turnZXY * vYZX
    const __m128 turnYZX = _mm_set_ps(0.0f, f.turn.x, f.turn.z, f.turn.y);
    const __m128 turnZXY = _mm_set_ps(0.0f, f.turn.y, f.turn.x, f.turn.z);
    const Vector3f r = f.randomMax;
    const __m128 hi[3] = {_mm_set_ps(r.x, r.z, r.y, r.x), _mm_set_ps(r.y, r.x, r.z, r.y),
                          _mm_set_ps(r.z, r.y, r.x, r.z)};
    const __m128 lo[3] = {_mm_set_ps(-r.x, -r.z, -r.y, -r.x), _mm_set_ps(-r.y, -r.x, -r.z, -r.y),
                          _mm_set_ps(-r.z, -r.y, -r.x, -r.z)};
    __m128 low = _mm_set_ps(0.0f, bounds.m_Min.z, bounds.m_Min.y, bounds.m_Min.x);
    __m128 high = _mm_set_ps(0.0f, bounds.m_Max.z, bounds.m_Max.y, bounds.m_Max.x);
    const ColorRGBA32* const colors = f.colors;

    DrawRing ring;
    DrawStream draws(ring, rand, lo, hi, kRandom);
    size_t taken = 0;
    for (size_t i = 0; i < count;)
    {
        if (draws.Ahead(taken) < kLead)
            draws.MakeThree();
        Particle& p = records[i];
        p.energy -= dt;
        if (!(p.energy > 0.0f))
        {
            p = records[--count];
            continue;
        }
        if constexpr (kColors)
            p.color = KeyColor(colors, p.energy, p.startEnergy);
        float* const fields = &p.position.x;
        const __m128 position = _mm_loadu_ps(fields);
        const __m128 velocity = _mm_loadu_ps(fields + 3);
        const float size = p.size;
        // A random force of zero draws +0 whatever the draw, and adding it
        // still turns a -0 into +0.
        const __m128 random = kRandom ? _mm_loadu_ps(draws.Values(taken)) : _mm_setzero_ps();
        const __m128 v = _mm_add_ps(_mm_add_ps(force, _mm_mul_ps(velocity, keeps)), random);
        const __m128 vYZX = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 vZXY = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 n = _mm_add_ps(v, _mm_sub_ps(_mm_mul_ps(turnYZX, vZXY), _mm_mul_ps(turnZXY, vYZX)));
        const __m128 moved = _mm_add_ps(position, _mm_mul_ps(n, dts));
        // The position's fourth lane lands on velocity.x and the
        // velocity's on the size, both written again after it.
        _mm_storeu_ps(fields, moved);
        _mm_storeu_ps(fields + 3, n);
        p.size = size * grow;
        low = _mm_min_ps(moved, low);
        high = _mm_max_ps(moved, high);
        p.rotation += p.angularVelocity * dt;
        taken += 3;
        ++i;
    }
    draws.Leave(rand, taken);
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    bounds.m_Min = Vector3f(lows[0], lows[1], lows[2]);
    bounds.m_Max = Vector3f(highs[0], highs[1], highs[2]);
    return count;
}
#endif
}  // namespace

void ParticleAnimator::UpdateParticles(ParticleArray& particles, PrivateParticleInfo& info, float dt,
                                       bool oneAtATime) const
{
    AnimatorFrame f;
    f.dt = dt;
    f.force = m_Force * dt;
    Vector3f axis;
    const Transform* transform = QueryComponent<Transform>();
    if (info.useWorldSpace)
        axis = (transform != nullptr ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis) +
               m_WorldRotationAxis;
    else
        axis = m_LocalRotationAxis +
               (transform != nullptr ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis);
    f.turn = axis * dt;
    f.keep = std::pow(m_Damping, dt);
    f.grow = std::pow(1.0f + m_SizeGrow, dt);
    f.colors = m_DoesAnimateColor ? ColorTable() : nullptr;
    f.randomMax = m_RndForce * dt;
    Rand& rand = ParticleAnimRand();

    Particle* const records = particles.data();
    size_t count = particles.size();
#if defined(__SSE2__)
    if (!oneAtATime)
    {
        const bool random = f.randomMax.x != 0.0f || f.randomMax.y != 0.0f || f.randomMax.z != 0.0f;
        using Loop = size_t (*)(Particle*, size_t, const AnimatorFrame&, Rand&, MinMaxAABB&);
        static constexpr Loop kLoops[2][2] = {{&AnimateFourLane<false, false>, &AnimateFourLane<false, true>},
                                              {&AnimateFourLane<true, false>, &AnimateFourLane<true, true>}};
        count = kLoops[f.colors != nullptr][random](records, count, f, rand, info.bounds);
    }
    else
#endif
        count = AnimateOneAtATime(records, count, f, rand, info.bounds);
    (void)oneAtATime;
    particles.resize_uninitialized(count);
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
