// The legacy animator over 16,250 particles (a full list) against a loop over
// the same records doing only energy -= dt and position += velocity x dt (the
// anchor, goal within 4x): the animator adds the colour key (a table lookup),
// three random draws, force, damping, the turn, growth, the bounds and the
// rotation per particle, so the ratio is what those cost over the bare move.
// The animator runs eight lanes where the processor has AVX2 (chosen at run
// time), and the anchor takes its AVX2 form there too: the compiler keeps
// its loop one particle a step whether built for AVX2 or not, so its lanes
// are written out here (the same records, the same sums, bit for bit the
// plain loop's results, which a check before the timing holds it to). The
// plain loop has a row of its own for comparison.
//
// The particles live long (no removal within a run) and the animator has
// force, random force and growth on, colour animation on. Beside it, without
// a goal of its own, an animator with a new component's settings (colour
// keys on, no force, no random force, no damping, no growth). Figures are in
// bench/README.md.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "bench/Avx2.h"

namespace
{
constexpr size_t kParticles = 16250;
constexpr float kDt = 0.0001f;

void Fill(ParticleArray& ps)
{
    ps.resize_initialized(kParticles, Particle{});
    Rand r(9);
    for (Particle& p : ps)
    {
        p.position = Vector3f(r.GetFloat(), r.GetFloat(), r.GetFloat());
        p.velocity = Vector3f(r.GetFloat(), 1.0f, r.GetFloat());
        p.size = 0.1f;
        p.startEnergy = 1e6f;
        p.energy = 1e6f;
    }
}

ParticleAnimator& NewAnimator()
{
    static const bool started = []
    {
        InstallParticlesLegacyModule();
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
        return true;
    }();
    (void)started;
    return *static_cast<ParticleAnimator*>(
        Object::Produce(ClassID_ParticleAnimator, 0, kMemBaseObject, kCreateAndRegister));
}

ParticleAnimator& Animator()
{
    static ParticleAnimator* animator = []
    {
        ParticleAnimator* a = &NewAnimator();
        a->Force() = Vector3f(0.0f, -9.8f, 0.0f);
        a->RndForce() = Vector3f(1.0f, 1.0f, 1.0f);
        a->Damping() = 0.5f;
        a->SizeGrow() = 0.1f;
        return a;
    }();
    return *animator;
}

void Animate(benchmark::State& s, ParticleAnimator& animator)
{
    ParticleArray ps(kMemParticles);
    Fill(ps);
    PrivateParticleInfo info;
    info.useWorldSpace = true;
    for (auto _ : s)
    {
        animator.UpdateParticles(ps, info, kDt);
        benchmark::ClobberMemory();
    }
    if (ps.size() != kParticles)
        s.SkipWithError("a particle died");
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kParticles));
}

void BM_LegacyAnimator(benchmark::State& s)
{
    Animate(s, Animator());
}

void BM_LegacyAnimatorDefault(benchmark::State& s)
{
    static ParticleAnimator& animator = NewAnimator();
    Animate(s, animator);
}

// The anchor's loop as it stands.
void MovePlain(Particle* ps, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        Particle& p = ps[i];
        p.energy -= kDt;
        p.position.x += p.velocity.x * kDt;
        p.position.y += p.velocity.y * kDt;
        p.position.z += p.velocity.z * kDt;
    }
}

#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
// Four records are eleven runs of four floats (16-byte aligned, as the array
// is). In each run the lanes that hold a position coordinate take the
// velocity coordinate three floats on (one unaligned load) times dt, the lane
// holding the energy loses dt, and the other lanes are written back as they
// were read. Built for AVX2 (three-operand forms, no fused multiply-add), as
// the animator's own lanes there; eight lanes a run were slower (32-byte
// stores across cache lines half the time), and the plain loop is as fast:
// over 715 KB of records the move waits on memory, not on instructions.
constexpr int kRecordFloats = int(sizeof(Particle) / sizeof(float));
constexpr int kPositionAt = int(offsetof(Particle, position) / sizeof(float));
constexpr int kVelocityAt = int(offsetof(Particle, velocity) / sizeof(float));
constexpr int kEnergyAt = int(offsetof(Particle, energy) / sizeof(float));
static_assert(sizeof(Particle) % sizeof(float) == 0 && sizeof(Vector3f) == 3 * sizeof(float),
              "a record is whole floats, a vector three of them");

// The lanes of run `run` that hold a position coordinate, or the energy.
constexpr int Lanes(int run, bool energy)
{
    int mask = 0;
    for (int lane = 0; lane < 4; ++lane)
    {
        const int field = (run * 4 + lane) % kRecordFloats;
        if (energy ? field == kEnergyAt : field >= kPositionAt && field < kPositionAt + 3)
            mask |= 1 << lane;
    }
    return mask;
}

// The velocity a run reads stays within its four records.
constexpr bool VelocitiesWithinTheBlock()
{
    for (int run = 0; run < kRecordFloats; ++run)
        for (int lane = 0; lane < 4; ++lane)
            if ((Lanes(run, false) >> lane & 1) && run * 4 + lane + kVelocityAt - kPositionAt >= 4 * kRecordFloats)
                return false;
    return true;
}
static_assert(VelocitiesWithinTheBlock(), "a block's velocities are its own");

template <int Run>
BENCH_AVX2 __attribute__((always_inline)) inline void MoveRun(float* f, __m128 dt)
{
    constexpr int positions = Lanes(Run, false), energies = Lanes(Run, true);
    if constexpr (positions != 0 || energies != 0)
    {
        __m128 v = _mm_loadu_ps(f + Run * 4);
        if constexpr (positions != 0)
        {
            const __m128 velocity = _mm_loadu_ps(f + Run * 4 + kVelocityAt - kPositionAt);
            v = _mm_blend_ps(v, _mm_add_ps(v, _mm_mul_ps(velocity, dt)), positions);
        }
        if constexpr (energies != 0)
            v = _mm_blend_ps(v, _mm_sub_ps(v, dt), energies);
        _mm_storeu_ps(f + Run * 4, v);
    }
}

template <int... Runs>
BENCH_AVX2 __attribute__((always_inline)) inline void MoveBlock(float* f, __m128 dt, std::integer_sequence<int, Runs...>)
{
    (MoveRun<Runs>(f, dt), ...);
}

BENCH_AVX2 void MoveFour(Particle* ps, size_t n)
{
    const __m128 dt = _mm_set1_ps(kDt);
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        MoveBlock(reinterpret_cast<float*>(ps + i), dt, std::make_integer_sequence<int, kRecordFloats>());
    MovePlain(ps + i, n - i);
}
#endif

using Move = void (*)(Particle*, size_t);

// The goal's anchor: the fastest form the processor runs, as the animator
// takes its own.
Move FastestMove()
{
#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
    if (CpuHasAvx2())
        return MoveFour;
#endif
    return MovePlain;
}

void TimeMove(benchmark::State& s, Move move)
{
    // A few steps of the form and of the plain loop over the same records
    // must leave the same bytes.
    ParticleArray ps(kMemParticles), plain(kMemParticles);
    Fill(ps);
    Fill(plain);
    for (int step = 0; step < 3; ++step)
    {
        move(ps.data(), ps.size());
        MovePlain(plain.data(), plain.size());
    }
    if (std::memcmp(ps.data(), plain.data(), ps.size() * sizeof(Particle)) != 0)
        return s.SkipWithError("the form differs from the plain loop");
    for (auto _ : s)
    {
        move(ps.data(), ps.size());
        // The records live in the array's own memory: it escapes, or the loop could go.
        benchmark::DoNotOptimize(ps.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kParticles));
}

void BM_LegacyAnimatorAnchor(benchmark::State& s)
{
    TimeMove(s, FastestMove());
}

void BM_LegacyAnimatorAnchorPlainLoop(benchmark::State& s)
{
    TimeMove(s, MovePlain);
}
}  // namespace

BENCHMARK(BM_LegacyAnimatorAnchor);
BENCHMARK(BM_LegacyAnimatorAnchorPlainLoop);
BENCHMARK(BM_LegacyAnimator);
BENCHMARK(BM_LegacyAnimatorDefault);
BENCHMARK_MAIN();
