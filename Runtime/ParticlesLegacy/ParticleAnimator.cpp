#include "Runtime/ParticlesLegacy/ParticleAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
// An eight-lane loop built for AVX2 beside the rest, taken when the processor has it.
#define ANIMATOR_WIDE 1
#include <immintrin.h>
#endif

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/CpuFeatures.h"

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

// The generator's step is linear over the bits of its four words, so a
// lane can start any fixed number of draws on through one 128 x 128 bit
// matrix, applied here a nibble at a time from a table.
constexpr size_t kSpan = 192;  // draws each lane of the eight-lane loop makes per batch: a multiple of 24

struct SpanJump
{
    // words[n][v]: the four words kSpan steps on from nibble n holding v.
    alignas(16) uint32_t words[32][16][4];
};

const SpanJump& Jump()
{
    static const SpanJump jump = []
    {
        SpanJump j;
        uint32_t columns[128][4];
        for (int bit = 0; bit < 128; ++bit)
        {
            uint32_t s[4] = {0, 0, 0, 0};
            s[bit / 32] = 1u << (bit % 32);
            Rand r;
            r.x = s[0], r.y = s[1], r.z = s[2], r.w = s[3];
            for (size_t n = 0; n < kSpan; ++n)
                r.Get();
            const uint32_t column[4] = {r.x, r.y, r.z, r.w};
            std::memcpy(columns[bit], column, sizeof column);
        }
        for (int n = 0; n < 32; ++n)
            for (int v = 0; v < 16; ++v)
                for (int k = 0; k < 4; ++k)
                {
                    uint32_t word = 0;
                    for (int b = 0; b < 4; ++b)
                        word ^= (v >> b & 1) != 0 ? columns[n * 4 + b][k] : 0u;
                    j.words[n][v][k] = word;
                }
        return j;
    }();
    return jump;
}

// The four words kSpan draws on from x and y (low) and z and w (high).
[[gnu::always_inline]] inline __m128i JumpSpan(const SpanJump& jump, uint64_t low, uint64_t high)
{
    // Four sums side by side: the nibbles' rows are independent.
    __m128i out[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
#pragma GCC unroll 32
    for (int n = 0; n < 32; ++n)
    {
        const uint64_t v = ((n < 16 ? low : high) >> (n % 16 * 4)) & 15u;
        out[n % 4] =
            _mm_xor_si128(out[n % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(jump.words[n][v])));
    }
    return _mm_xor_si128(_mm_xor_si128(out[0], out[1]), _mm_xor_si128(out[2], out[3]));
}

// The generator moved on by `draws` steps, to the words that many of its
// steps leave: whole spans through the table, the rest one at a time. The
// loops without random force use no draw but leave the generator where
// drawing would have.
void SkipDraws(Rand& rand, size_t draws)
{
    const SpanJump& jump = Jump();
    for (size_t k = draws / kSpan; k != 0; --k)
    {
        alignas(16) uint32_t s[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(s),
                        JumpSpan(jump, uint64_t(rand.y) << 32 | rand.x, uint64_t(rand.w) << 32 | rand.z));
        rand.x = s[0], rand.y = s[1], rand.z = s[2], rand.w = s[3];
    }
    for (size_t k = draws % kSpan; k != 0; --k)
        rand.Get();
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
    // z x y z).
    DrawStream(DrawRing& ring, const Rand& rand, const __m128 (&lo)[3], const __m128 (&hi)[3])
        : m_Ring(ring), m_Lo(lo), m_Hi(hi)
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
        // As Draw does: u from the low 23 bits, then lo x u + hi x (1 - u).
        const __m128 u = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(word, _mm_set1_epi32(0x7FFFFF))),
                                    _mm_set1_ps(1.1920930e-7f));
        const __m128 value =
            _mm_add_ps(_mm_mul_ps(m_Lo[pattern], u), _mm_mul_ps(m_Hi[pattern], _mm_sub_ps(_mm_set1_ps(1.0f), u)));
        _mm_store_ps(m_Ring.values + at, value);
        if (at == 0)
        {
            _mm_store_si128(reinterpret_cast<__m128i*>(m_Ring.words + kRing), word);
            _mm_store_ps(m_Ring.values + kRing, value);
        }
    }

    DrawRing& m_Ring;
    const __m128 (&m_Lo)[3];
    const __m128 (&m_Hi)[3];
    __m128i m_Last;
    __m128i m_Early;
    size_t m_Made = 4;
};

// A frame's constants in four lanes. The fourth carries the size's growth
// (the velocity's load brings the size with it); adding -0 keeps any value
// as it is.
struct LaneFrame
{
    __m128 force, keeps, dts;
    // turn x v = turnYZX * vZXY - turnZXY * vYZX
    __m128 turnYZX, turnZXY;

    explicit LaneFrame(const AnimatorFrame& f)
        : force(_mm_set_ps(-0.0f, f.force.z, f.force.y, f.force.x)),
          keeps(_mm_set_ps(f.grow, f.keep, f.keep, f.keep)),
          dts(_mm_set1_ps(f.dt)),
          turnYZX(_mm_set_ps(0.0f, f.turn.x, f.turn.z, f.turn.y)),
          turnZXY(_mm_set_ps(0.0f, f.turn.y, f.turn.x, f.turn.z))
    {
    }

    // force + velocity x keep + random, as the one-at-a-time loop adds them.
    [[gnu::always_inline]] __m128 Pushed(__m128 velocity, __m128 random) const
    {
        return _mm_add_ps(_mm_add_ps(force, _mm_mul_ps(velocity, keeps)), random);
    }

    // v + turn x v
    [[gnu::always_inline]] __m128 Turned(__m128 v) const
    {
        const __m128 vYZX = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 vZXY = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2));
        return _mm_add_ps(v, _mm_sub_ps(_mm_mul_ps(turnYZX, vZXY), _mm_mul_ps(turnZXY, vYZX)));
    }
};

// Ages the particle and, with kColors, colours it by the keys; false when
// it died (its record is then the caller's to replace).
template <bool kColors>
[[gnu::always_inline]] inline bool Aged(Particle& p, float dt, const ColorRGBA32* colors)
{
    p.energy -= dt;
    if (!(p.energy > 0.0f))
        return false;
    if constexpr (kColors)
        p.color = KeyColor(colors, p.energy, p.startEnergy);
    return true;
}

// The box's corners in lanes and back.
[[gnu::always_inline]] inline void BoundsToLanes(const MinMaxAABB& bounds, __m128& low, __m128& high)
{
    low = _mm_set_ps(0.0f, bounds.m_Min.z, bounds.m_Min.y, bounds.m_Min.x);
    high = _mm_set_ps(0.0f, bounds.m_Max.z, bounds.m_Max.y, bounds.m_Max.x);
}

[[gnu::always_inline]] inline void LanesToBounds(__m128 low, __m128 high, MinMaxAABB& bounds)
{
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    bounds.m_Min = Vector3f(lows[0], lows[1], lows[2]);
    bounds.m_Max = Vector3f(highs[0], highs[1], highs[2]);
}

// A particle's vectors in four lanes (the fourth unused), its draws from the
// ring; the features a frame leaves off are left out of the loop rather
// than tested per particle.
template <bool kColors, bool kRandom>
size_t AnimateFourLane(Particle* records, size_t count, const AnimatorFrame& f, Rand& rand, MinMaxAABB& bounds)
{
    const float dt = f.dt;
    const float grow = f.grow;
    const LaneFrame lanes(f);
    const Vector3f r = f.randomMax;
    const __m128 hi[3] = {_mm_set_ps(r.x, r.z, r.y, r.x), _mm_set_ps(r.y, r.x, r.z, r.y),
                          _mm_set_ps(r.z, r.y, r.x, r.z)};
    const __m128 lo[3] = {_mm_set_ps(-r.x, -r.z, -r.y, -r.x), _mm_set_ps(-r.y, -r.x, -r.z, -r.y),
                          _mm_set_ps(-r.z, -r.y, -r.x, -r.z)};
    __m128 low, high;
    BoundsToLanes(bounds, low, high);
    const ColorRGBA32* const colors = f.colors;

    // Without random force no draw is made: the generator is moved on past
    // the survivors' draws at the end.
    DrawRing ring;
    DrawStream draws(ring, rand, lo, hi);
    size_t taken = 0;
    for (size_t i = 0; i < count;)
    {
        if (kRandom && draws.Ahead(taken) < kLead)
            draws.MakeThree();
        Particle& p = records[i];
        if (!Aged<kColors>(p, dt, colors))
        {
            p = records[--count];
            continue;
        }
        float* const fields = &p.position.x;
        const __m128 position = _mm_loadu_ps(fields);
        const __m128 velocity = _mm_loadu_ps(fields + 3);
        const float size = p.size;
        // A random force of zero draws +0 whatever the draw, and adding it
        // still turns a -0 into +0.
        const __m128 random = kRandom ? _mm_loadu_ps(draws.Values(taken)) : _mm_setzero_ps();
        const __m128 n = lanes.Turned(lanes.Pushed(velocity, random));
        const __m128 moved = _mm_add_ps(position, _mm_mul_ps(n, lanes.dts));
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
    if constexpr (kRandom)
        draws.Leave(rand, taken);
    else
        SkipDraws(rand, taken);
    LanesToBounds(low, high, bounds);
    return count;
}
#endif

#if defined(ANIMATOR_WIDE)
#define ANIMATOR_AVX2 __attribute__((target("avx2")))
#define ANIMATOR_AVX2_INLINE __attribute__((target("avx2"), always_inline))

// Eight lanes make eight stretches of kSpan draws of a batch side by side,
// each word from the one before it in its own lane (a short chain, unlike
// the four-draw form's).
constexpr size_t kBatch = 8 * kSpan;    // a batch's draws: those of 512 particles
// Below this many particles a batch's fixed cost (the jumps, a lane's whole
// stretch for the few draws used) outweighs what the eight lanes save.
constexpr size_t kWideFrom = 128;

// The four words kSpan draws on.
ANIMATOR_AVX2 __m128i JumpSpan(const SpanJump& jump, __m128i state)
{
    return JumpSpan(jump, uint64_t(_mm_cvtsi128_si64(state)), uint64_t(_mm_extract_epi64(state, 1)));
}

struct WideDraws
{
    // The four words before the batch (the generator's own before the first).
    uint32_t before[4];
    alignas(32) uint32_t words[kBatch];
    // The draws as random force, x, y, z, x, ...; a particle's load of four
    // at the end reads on into the padding.
    alignas(32) float values[kBatch + 8];
};

ANIMATOR_AVX2_INLINE inline __m256i StepH8(__m256i a)
{
    const __m256i t = _mm256_xor_si256(a, _mm256_slli_epi32(a, 11));
    return _mm256_xor_si256(t, _mm256_srli_epi32(t, 8));
}

ANIMATOR_AVX2_INLINE inline __m256i StepG8(__m256i a)
{
    return _mm256_xor_si256(a, _mm256_srli_epi32(a, 19));
}

class WideDrawStream
{
public:
    ANIMATOR_AVX2 WideDrawStream(WideDraws& draws, const Rand& rand, const Vector3f& r)
        : m_Draws(draws), m_Jump(Jump())
    {
        // Lane j of pattern s draws for component (s + j) % 3.
        const float range[3] = {r.x, r.y, r.z};
        for (int s = 0; s < 3; ++s)
        {
            alignas(32) float hi[8];
            for (int j = 0; j < 8; ++j)
                hi[j] = range[(s + j) % 3];
            m_Hi[s] = _mm256_load_ps(hi);
        }
        m_State = _mm_set_epi32(int(rand.w), int(rand.z), int(rand.y), int(rand.x));
        std::memset(draws.values + kBatch, 0, sizeof(float) * 8);
    }

    // The next kBatch draws, or at least `wanted` of them when fewer are
    // (the last batch: the stream is not taken on from it). Batches start
    // at multiples of 3 draws, so a lane's draw at t is for component t % 3.
    ANIMATOR_AVX2 void MakeBatch(size_t wanted)
    {
        // Locals: the stores below could otherwise be members.
        uint32_t* const words = m_Draws.words;
        float* const values = m_Draws.values;
        const __m256 hi[3] = {m_Hi[0], m_Hi[1], m_Hi[2]};
        const size_t lanesUsed = wanted >= kBatch ? 8 : (wanted + kSpan - 1) / kSpan;
        const size_t span = lanesUsed > 1 ? kSpan : (wanted + 7) / 8 * 8;
        __m128i state = m_State;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_Draws.before), state);
        // Lanes not used start from zeros (and stay zeros).
        alignas(32) uint32_t lanes[4][8] = {};
        for (size_t k = 0; k < lanesUsed; ++k)
        {
            alignas(16) uint32_t s[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(s), state);
            for (int w = 0; w < 4; ++w)
                lanes[w][k] = s[w];
            if (k + 1 < lanesUsed)
                state = JumpSpan(m_Jump, state);
        }
        // o[u - 4] to o[u - 1] of every lane.
        __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[0]));
        __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[1]));
        __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[2]));
        __m256i e = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[3]));
        int pattern = 0;
        for (size_t t = 0; t < span; t += 8)
        {
            // Lane k of o_u is draw k x kSpan + t + u.
            const __m256i o0 = _mm256_xor_si256(StepG8(e), StepH8(a));
            const __m256i o1 = _mm256_xor_si256(StepG8(o0), StepH8(b));
            const __m256i o2 = _mm256_xor_si256(StepG8(o1), StepH8(c));
            const __m256i o3 = _mm256_xor_si256(StepG8(o2), StepH8(e));
            const __m256i o4 = _mm256_xor_si256(StepG8(o3), StepH8(o0));
            const __m256i o5 = _mm256_xor_si256(StepG8(o4), StepH8(o1));
            const __m256i o6 = _mm256_xor_si256(StepG8(o5), StepH8(o2));
            const __m256i o7 = _mm256_xor_si256(StepG8(o6), StepH8(o3));
            a = o4, b = o5, c = o6, e = o7;
            // By lanes to rows: row k holds lane k's eight.
            const __m256i t0 = _mm256_unpacklo_epi32(o0, o1), t1 = _mm256_unpackhi_epi32(o0, o1);
            const __m256i t2 = _mm256_unpacklo_epi32(o2, o3), t3 = _mm256_unpackhi_epi32(o2, o3);
            const __m256i t4 = _mm256_unpacklo_epi32(o4, o5), t5 = _mm256_unpackhi_epi32(o4, o5);
            const __m256i t6 = _mm256_unpacklo_epi32(o6, o7), t7 = _mm256_unpackhi_epi32(o6, o7);
            const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
            const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
            const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
            const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
            const __m256 range = hi[pattern];
            Store(words, values, t, _mm256_permute2x128_si256(u0, u4, 0x20), range);
            Store(words, values, t + kSpan, _mm256_permute2x128_si256(u1, u5, 0x20), range);
            Store(words, values, t + 2 * kSpan, _mm256_permute2x128_si256(u2, u6, 0x20), range);
            Store(words, values, t + 3 * kSpan, _mm256_permute2x128_si256(u3, u7, 0x20), range);
            Store(words, values, t + 4 * kSpan, _mm256_permute2x128_si256(u0, u4, 0x31), range);
            Store(words, values, t + 5 * kSpan, _mm256_permute2x128_si256(u1, u5, 0x31), range);
            Store(words, values, t + 6 * kSpan, _mm256_permute2x128_si256(u2, u6, 0x31), range);
            Store(words, values, t + 7 * kSpan, _mm256_permute2x128_si256(u3, u7, 0x31), range);
            pattern = pattern == 0 ? 2 : pattern - 1;
        }
        // The last lane ends where the next batch starts.
        m_State = _mm_set_epi32(_mm256_extract_epi32(e, 7), _mm256_extract_epi32(c, 7), _mm256_extract_epi32(b, 7),
                                _mm256_extract_epi32(a, 7));
    }

    const float* Values(size_t at) const { return m_Draws.values + at; }

    // The generator's words once `at` draws of the batch are used.
    void Leave(Rand& rand, size_t at) const
    {
        uint32_t s[4];
        for (size_t k = 0; k < 4; ++k)
            s[k] = at + k >= 4 ? m_Draws.words[at + k - 4] : m_Draws.before[at + k];
        rand.x = s[0], rand.y = s[1], rand.z = s[2], rand.w = s[3];
    }

private:
    // hi: the random force of each lane's component; -hi is the low end,
    // and lo x u = -(hi x u) exactly.
    ANIMATOR_AVX2_INLINE static void Store(uint32_t* words, float* values, size_t at, __m256i word, __m256 hi)
    {
        _mm256_store_si256(reinterpret_cast<__m256i*>(words + at), word);
        // As Draw does: u from the low 23 bits, then lo x u + hi x (1 - u).
        const __m256 u = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(word, _mm256_set1_epi32(0x7FFFFF))),
                                       _mm256_set1_ps(1.1920930e-7f));
        _mm256_store_ps(values + at,
                        _mm256_sub_ps(_mm256_mul_ps(hi, _mm256_sub_ps(_mm256_set1_ps(1.0f), u)), _mm256_mul_ps(hi, u)));
    }

    WideDraws& m_Draws;
    const SpanJump& m_Jump;
    __m256 m_Hi[3];
    __m128i m_State;
};

// Four floats from each place, the first in the low half.
ANIMATOR_AVX2_INLINE inline __m256 Halves(const float* low, const float* high)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
}

// LaneFrame twice over, for two particles at once.
struct WideLaneFrame
{
    __m256 force, keeps, dts, turnYZX, turnZXY;

    ANIMATOR_AVX2 explicit WideLaneFrame(const LaneFrame& f)
        : force(_mm256_set_m128(f.force, f.force)),
          keeps(_mm256_set_m128(f.keeps, f.keeps)),
          dts(_mm256_set_m128(f.dts, f.dts)),
          turnYZX(_mm256_set_m128(f.turnYZX, f.turnYZX)),
          turnZXY(_mm256_set_m128(f.turnZXY, f.turnZXY))
    {
    }

    ANIMATOR_AVX2_INLINE __m256 Pushed(__m256 velocity, __m256 random) const
    {
        return _mm256_add_ps(_mm256_add_ps(force, _mm256_mul_ps(velocity, keeps)), random);
    }

    ANIMATOR_AVX2_INLINE __m256 Turned(__m256 v) const
    {
        const __m256 vYZX = _mm256_permute_ps(v, _MM_SHUFFLE(3, 0, 2, 1));
        const __m256 vZXY = _mm256_permute_ps(v, _MM_SHUFFLE(3, 1, 0, 2));
        return _mm256_add_ps(v, _mm256_sub_ps(_mm256_mul_ps(turnYZX, vZXY), _mm256_mul_ps(turnZXY, vYZX)));
    }
};

// AnimateFourLane's arithmetic with the size grown in the velocity's fourth
// lane, and the draws made a batch at a time before their particles:
// survivor i takes draws 3i to 3i + 2, so no count of draws is kept.
template <bool kColors, bool kRandom>
ANIMATOR_AVX2 size_t AnimateWide(Particle* records, size_t count, const AnimatorFrame& f, Rand& rand,
                                 MinMaxAABB& bounds)
{
    const float dt = f.dt;
    const LaneFrame lanes(f);
    const WideLaneFrame wide(lanes);
    // Without random force each draw is +0, still added; the size's lane
    // adds -0.
    const __m128 noRandom = _mm_set_ps(-0.0f, 0.0f, 0.0f, 0.0f);
    const __m256 noRandom8 = _mm256_set_m128(noRandom, noRandom);
    __m128 low, high;
    BoundsToLanes(bounds, low, high);
    const ColorRGBA32* const colors = f.colors;

    // Without random force no batch is made: the generator is moved on past
    // the survivors' draws at the end.
    WideDraws batch;
    WideDrawStream draws(batch, rand, f.randomMax);
    size_t i = 0, batchStart = 0;
    while (i < count)
    {
        batchStart = i;
        size_t end = std::min(count, i + kBatch / 3);
        if constexpr (kRandom)
            draws.MakeBatch(3 * (end - batchStart));
        const float* const values = draws.Values(0);
        while (i < end)
        {
            // Two at once while both live on: each half of the eight lanes
            // does what the four-lane form does, the first particle first.
            Particle* const pair = records + i;
            if (i + 1 < end && pair[0].energy - dt > 0.0f && pair[1].energy - dt > 0.0f)
            {
                Aged<kColors>(pair[0], dt, colors);
                Aged<kColors>(pair[1], dt, colors);
                float* const first = &pair[0].position.x;
                float* const second = &pair[1].position.x;
                const float* const draw = values + 3 * (i - batchStart);
                const __m256 random = kRandom ? _mm256_blend_ps(Halves(draw, draw + 3), noRandom8, 0x88) : noRandom8;
                const __m256 v = wide.Pushed(Halves(first + 3, second + 3), random);
                const __m256 n = _mm256_blend_ps(wide.Turned(v), v, 0x88);
                const __m256 moved = _mm256_add_ps(Halves(first, second), _mm256_mul_ps(n, wide.dts));
                const __m128 moved0 = _mm256_castps256_ps128(moved), moved1 = _mm256_extractf128_ps(moved, 1);
                _mm_storeu_ps(first, moved0);
                _mm_storeu_ps(first + 3, _mm256_castps256_ps128(n));
                _mm_storeu_ps(second, moved1);
                _mm_storeu_ps(second + 3, _mm256_extractf128_ps(n, 1));
                low = _mm_min_ps(moved1, _mm_min_ps(moved0, low));
                high = _mm_max_ps(moved1, _mm_max_ps(moved0, high));
                pair[0].rotation += pair[0].angularVelocity * dt;
                pair[1].rotation += pair[1].angularVelocity * dt;
                i += 2;
                continue;
            }
            Particle& p = records[i];
            if (!Aged<kColors>(p, dt, colors))
            {
                p = records[--count];
                end = std::min(end, count);
                continue;
            }
            float* const fields = &p.position.x;
            const __m128 position = _mm_loadu_ps(fields);
            // x, y, z and the size behind them.
            const __m128 velocity = _mm_loadu_ps(fields + 3);
            const __m128 random =
                kRandom ? _mm_blend_ps(_mm_loadu_ps(values + 3 * (i - batchStart)), noRandom, 8) : noRandom;
            const __m128 v = lanes.Pushed(velocity, random);
            // The grown size goes back as it came.
            const __m128 n = _mm_blend_ps(lanes.Turned(v), v, 8);
            const __m128 moved = _mm_add_ps(position, _mm_mul_ps(n, lanes.dts));
            // The position's fourth lane lands on velocity.x, written again next.
            _mm_storeu_ps(fields, moved);
            _mm_storeu_ps(fields + 3, n);
            low = _mm_min_ps(moved, low);
            high = _mm_max_ps(moved, high);
            p.rotation += p.angularVelocity * dt;
            ++i;
        }
    }
    if (!kRandom)
        SkipDraws(rand, 3 * count);
    else if (count != 0)
        draws.Leave(rand, 3 * (count - batchStart));
    LanesToBounds(low, high, bounds);
    return count;
}
#endif
}  // namespace

void ParticleAnimator::UpdateParticles(ParticleArray& particles, PrivateParticleInfo& info, float dt,
                                       Loop loop) const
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
    if (loop != Loop::kOneAtATime)
    {
        const bool random = f.randomMax.x != 0.0f || f.randomMax.y != 0.0f || f.randomMax.z != 0.0f;
        using Animate = size_t (*)(Particle*, size_t, const AnimatorFrame&, Rand&, MinMaxAABB&);
        static constexpr Animate kLoops[2][2][2] = {
            {{&AnimateFourLane<false, false>, &AnimateFourLane<false, true>},
             {&AnimateFourLane<true, false>, &AnimateFourLane<true, true>}},
#if defined(ANIMATOR_WIDE)
            {{&AnimateWide<false, false>, &AnimateWide<false, true>},
             {&AnimateWide<true, false>, &AnimateWide<true, true>}},
#else
            {{&AnimateFourLane<false, false>, &AnimateFourLane<false, true>},
             {&AnimateFourLane<true, false>, &AnimateFourLane<true, true>}},
#endif
        };
#if defined(ANIMATOR_WIDE)
        const bool wide = loop == Loop::kWidest && count >= kWideFrom && CpuHasAvx2();
#else
        const bool wide = false;
#endif
        count = kLoops[wide][f.colors != nullptr][random](records, count, f, rand, info.bounds);
    }
    else
#endif
        count = AnimateOneAtATime(records, count, f, rand, info.bounds);
    (void)loop;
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
// Called directly as well as through the redirects, which may inline it.
template void ParticleAnimator::Transfer(StreamedBinaryWrite<false>&);
template void ParticleAnimator::Transfer(StreamedBinaryRead<false>&);
template void ParticleAnimator::Transfer(RemapPPtrTransfer&);
template void ParticleAnimator::Transfer(ProxyTransfer&);
template void ParticleAnimator::Transfer(StreamedBinaryRead<true>&);
template void ParticleAnimator::Transfer(SafeBinaryRead&);
