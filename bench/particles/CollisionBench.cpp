// World collision at quality 1 (the plane cache on, rays rationed) over
// 10,000 particles with a budget of 256 rays per update, against 10,000
// `Find` calls on the same warmed cache with the same keys (the anchor): the
// cache lookups are what the rationing buys, so the module's own work around
// them (ray setup for its 256 particles, the collision test of every
// particle) should stay within 2x of the lookups alone.
//
// The particles fall through a 50 x 50 area above a floor that a stand-in
// ray caster reports; they are not moved between updates and none reaches
// the floor in the step, so every update does the same work. The stand-in
// answers in a few arithmetic operations, so the rays cost only the module's
// side of them. Figures are in bench/README.md.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleFloorRaycast.h"

namespace
{
constexpr size_t kParticles = 10000;
constexpr int kRays = 256;
constexpr float kDt = 0.02f;

struct Scene
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ParticleSystemParticles ps;
    CollisionModule module;
    particletest::FloorRaycast floor{3, 3};

    Scene()
    {
        ro.moveWithTransform = false;
        module.SetEnabled(true);
        module.Type() = CollisionModule::kWorldCollision;
        module.Quality() = 1;
        ps.array_resize(kParticles);
        Rand r(7);
        for (size_t i = 0; i < kParticles; ++i)
        {
            ps.position[i] = Vector3f(50.0f * r.GetFloat(), 0.5f + r.GetFloat(),
                                      50.0f * r.GetFloat());
            ps.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
            ps.moduleVelocity[i] = Vector3f::zero;
            ps.lifetime[i] = ps.startLifetime[i] = 5.0f;
        }
        SetRaycastInterface(&floor);
        // Every particle gets its ray once: the cache holds every cell.
        for (size_t done = 0; done < kParticles + kRays; done += kRays)
            Update();
    }
    ~Scene() { SetRaycastInterface(nullptr); }
    void Update()
    {
        state.rayBudget = kRays;
        module.Update(ro, state, ps, 0, kDt);
    }
};

void BM_WorldCollisionQuality1(benchmark::State& s)
{
    Scene scene;
    for (auto _ : s)
    {
        scene.Update();
        benchmark::ClobberMemory();
    }
    if (scene.ps.array_size() != kParticles)
        s.SkipWithError("a particle collided");
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kParticles));
}

void BM_WorldCollisionQuality1Anchor(benchmark::State& s)
{
    Scene scene;
    std::vector<Vector3f> prev(kParticles), step(kParticles);
    for (size_t i = 0; i < kParticles; ++i)
    {
        step[i] = (scene.ps.velocity[i] + scene.ps.moduleVelocity[i]) * kDt;
        prev[i] = scene.ps.position[i] - step[i];
    }
    PlaneColliderCache_dense_hashmap& cache = scene.module.GetPlaneCache();
    const float voxel = scene.module.VoxelSize();
    for (auto _ : s)
    {
        int found = 0;
        for (size_t i = 0; i < kParticles; ++i)
        {
            Plane plane;
            int32_t a, b;
            found += cache.Find(prev[i], step[i], plane, a, b, voxel) ? 1 : 0;
            benchmark::DoNotOptimize(plane);
        }
        benchmark::DoNotOptimize(found);
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kParticles));
}
}  // namespace

BENCHMARK(BM_WorldCollisionQuality1Anchor);
BENCHMARK(BM_WorldCollisionQuality1);
BENCHMARK_MAIN();
