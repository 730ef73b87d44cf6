// Two ratios of the particle modules, each against an anchor in the same run:
//
// 1. A size factor random between two curves (three-key curves in their
//    two-segment cubic form) for 100,000 particles through SizeModule::Update,
//    against a bare loop doing the same work by hand (the anchor): the
//    particle's age from its two lifetime channels, its random value from its
//    seed, both cubics with the same segment choice, the blend and the
//    multiply into the size array.
// 2. Starting 10,000 particles with the initial module and a box shape,
//    against a bare loop filling the same channels (colour, size, lifetime,
//    start lifetime, rotation, position, velocity, module velocity, seed)
//    from the same generator in the same order, with the same box draws and
//    the same normalization and speed of the direction (the anchor).
//
// Both anchors write the same channels of the same store, so memory layout
// and traffic are alike. Figures are in bench/README.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"

namespace
{
constexpr size_t kCurveParticles = 100000;
constexpr size_t kEmitParticles = 10000;

void FillStore(ParticleSystemParticles& ps, size_t n)
{
    ps.array_resize(n);
    Rand r(3);
    for (size_t i = 0; i < n; ++i)
    {
        ps.position[i] = ps.velocity[i] = ps.moduleVelocity[i] = Vector3f::zero;
        ps.rotation[i] = 0.0f;
        ps.size[i] = 1.0f;
        ps.color[i] = ColorRGBA32(255, 255, 255, 255);
        ps.randomSeed[i] = r.Get();
        ps.startLifetime[i] = 2.0f;
        ps.lifetime[i] = 2.0f * RandomToFloat(r.Get());
    }
}

void MakeCurves(SizeModule& m)
{
    MinMaxCurve& c = m.GetCurve();
    c.editorCurves.max.AddKey(AnimationCurve::Keyframe(0.4f, 2.0f, 1.0f, -1.0f));
    c.editorCurves.min.AddKey(AnimationCurve::Keyframe(0.6f, 0.5f, 0.5f, 0.5f));
    c.SetMinMaxState(kMMCTwoCurves);
}

void BM_SizeRandomBetweenCurves(benchmark::State& s)
{
    SizeModule m;
    MakeCurves(m);
    ParticleSystemParticles ps;
    FillStore(ps, kCurveParticles);
    std::vector<float> sizes(kCurveParticles, 1.0f);
    for (auto _ : s)
    {
        m.Update(ps, sizes.data(), 0, kCurveParticles);
        benchmark::DoNotOptimize(sizes.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kCurveParticles));
}

float Cubic(const OptimizedPolynomialCurve& c, float t)
{
    const float* k = c.segments[0];
    float x = t;
    if (t > c.timeValue)
    {
        k = c.segments[1];
        x = t - c.timeValue;
    }
    return ((k[0] * x + k[1]) * x + k[2]) * x + k[3];
}

void BM_SizeRandomBetweenCurvesAnchor(benchmark::State& s)
{
    SizeModule m;
    MakeCurves(m);
    const OptimizedPolynomialCurve lo = m.GetCurve().polyCurves.min, hi = m.GetCurve().polyCurves.max;
    ParticleSystemParticles ps;
    FillStore(ps, kCurveParticles);
    std::vector<float> sizes(kCurveParticles, 1.0f);
    for (auto _ : s)
    {
        for (size_t i = 0; i < kCurveParticles; ++i)
        {
            const float t = (ps.startLifetime[i] - ps.lifetime[i]) / ps.startLifetime[i];
            const float r = GenerateRandom(ps.randomSeed[i] + SizeModule::kRandomOffset);
            const float f = (1.0f - r) * Cubic(lo, t) + r * Cubic(hi, t);
            sizes[i] *= f > 0.0f ? f : 0.0f;
        }
        benchmark::DoNotOptimize(sizes.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kCurveParticles));
}

void BM_EmitBox(benchmark::State& s)
{
    ParticleSystemReadOnlyState ro;
    ro.randomSeed = 11;
    ParticleSystemState state;
    InitialModule initial;
    ShapeModule shape;
    shape.SetType(ShapeModule::kBox);
    initial.ResetSeed(ro);
    shape.ResetSeed(ro);
    ParticleSystemParticles ps;
    ps.array_resize(kEmitParticles);
    for (auto _ : s)
    {
        initial.Start(ro, state, ps, Matrix4x4f::identity, 0, 1.0f);
        shape.Start(ro, state, ps, Matrix4x4f::identity, 0, 1.0f);
        benchmark::DoNotOptimize(ps.position.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kEmitParticles));
}

void BM_EmitBoxAnchor(benchmark::State& s)
{
    Rand start(11), place(11);
    ParticleSystemParticles ps;
    ps.array_resize(kEmitParticles);
    // The emitter's matrix is run-time data for the module too.
    Matrix4x4f m = Matrix4x4f::identity;
    benchmark::DoNotOptimize(m);
    for (auto _ : s)
    {
        for (size_t i = 0; i < kEmitParticles; ++i)
        {
            const uint32_t w = start.Get();
            const float r = RandomToFloat(w);
            ps.color[i] = ColorRGBA32(255, 255, 255, 255);
            ps.size[i] = std::max(0.0f, (1.0f - r) * 1.0f + r * 1.0f);
            const float life = std::max(0.00001f, 1.0f);
            ps.lifetime[i] = ps.startLifetime[i] = life;
            ps.rotation[i] = 1.0f;
            ps.position[i] = m.GetPosition();
            ps.velocity[i] = m.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
            ps.moduleVelocity[i] = Vector3f::zero;
            ps.randomSeed[i] = start.Get();
        }
        for (size_t i = 0; i < kEmitParticles; ++i)
        {
            const float x = 0.5f * (1.0f - 2.0f * RandomToFloat(place.Get()));
            const float y = 0.5f * (1.0f - 2.0f * RandomToFloat(place.Get()));
            const float z = 0.5f * (1.0f - 2.0f * RandomToFloat(place.Get()));
            ps.position[i] += m.MultiplyVector3(Vector3f(x, y, z));
            const float speed = Magnitude(ps.velocity[i]);
            ps.velocity[i] = m.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f) * speed);
        }
        benchmark::DoNotOptimize(ps.position.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kEmitParticles));
}
}  // namespace

BENCHMARK(BM_SizeRandomBetweenCurvesAnchor);
BENCHMARK(BM_SizeRandomBetweenCurves);
BENCHMARK(BM_EmitBoxAnchor);
BENCHMARK(BM_EmitBox);
BENCHMARK_MAIN();
