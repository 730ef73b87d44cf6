// The legacy animator over 16,250 particles (a full list) against a loop over
// the same records doing only energy -= dt and position += velocity x dt (the
// anchor, goal within 4x): the animator adds the colour key (a table lookup),
// three random draws, force, damping, the turn, growth, the bounds and the
// rotation per particle, so the ratio is what those cost over the bare move.
//
// The particles live long (no removal within a run) and the animator has
// force, random force and growth on, colour animation on. Beside it, without
// a goal of its own, an animator with a new component's settings (colour
// keys on, no force, no random force, no damping, no growth). Figures are in
// bench/README.md.
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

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

void BM_LegacyAnimatorAnchor(benchmark::State& s)
{
    ParticleArray ps(kMemParticles);
    Fill(ps);
    for (auto _ : s)
    {
        for (Particle& p : ps)
        {
            p.energy -= kDt;
            p.position.x += p.velocity.x * kDt;
            p.position.y += p.velocity.y * kDt;
            p.position.z += p.velocity.z * kDt;
        }
        // The records live in the array's own memory: it escapes, or the loop could go.
        benchmark::DoNotOptimize(ps.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kParticles));
}
}  // namespace

BENCHMARK(BM_LegacyAnimatorAnchor);
BENCHMARK(BM_LegacyAnimator);
BENCHMARK(BM_LegacyAnimatorDefault);
BENCHMARK_MAIN();
