// Two ratios of a whole particle system against bare loops, each anchor in
// the same run:
//
// 1. One frame of 100,000 living particles through ParticleSystem::Update on
//    the caller's thread (all three phases, the initial and velocity modules
//    on, one 0.02 s step, bounds), against one structure-of-arrays loop over
//    the same store's position, velocity and lifetime channels doing
//    position += velocity x dt and the age step (target within 1.5x), in its
//    fastest form: SSE like the system's step, four particles a turn. A
//    second anchor adds the frame's velocity module, its constant added to
//    the velocity: with it, the work of this configuration that can't be
//    deleted once every particle holds the constant as its module velocity
//    (the system stores it when it changes, not every step).
// 2. The corners of 5,333 camera-facing billboards through the generator,
//    against a bare loop writing the same four 52-byte corners (view-space
//    position from the rotation's cosine and sine, the corner normals bent
//    by the same factor through the same view-to-world matrix, colour, sheet
//    coordinates) into the same buffer (target within 2x).
//
// Both anchors read and write the same arrays as the measured code, so
// memory layout and traffic are alike. Figures are in bench/README.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr size_t kUpdateParticles = 100000;
constexpr size_t kBillboards = 5333;
constexpr float kStep = 0.02f;

void FillStore(ParticleSystemParticles& ps, size_t n)
{
    ps.array_resize(n);
    Rand r(3);
    for (size_t i = 0; i < n; ++i)
    {
        ps.position[i] = Vector3f(RandomToFloat(r.Get()), RandomToFloat(r.Get()), -5.0f);
        ps.velocity[i] = Vector3f(0.0f, 0.0f, 1.0f);
        ps.moduleVelocity[i] = Vector3f::zero;
        ps.rotation[i] = RandomToFloat(r.Get()) * 6.0f;
        ps.size[i] = 1.0f;
        ps.color[i] = ColorRGBA32(255, 255, 255, 255);
        ps.randomSeed[i] = r.Get();
        // Long-lived, so that no particle dies while the benchmark runs.
        ps.startLifetime[i] = ps.lifetime[i] = 1e9f;
    }
}

// A value the compiler cannot fold into the loops. benchmark::DoNotOptimize
// on a float local is not enough: GCC 12 drops the local's first store under
// its "+m,r" constraint, and the loops then read whatever the stack held
// (steps of 1e28 or NaN, which also spoiled the store for the next run).
float RunTimeValue(float v)
{
    volatile float x = v;
    return x;
}

// One system for the whole program: the anchors run over its store too, so
// that every loop sees the same channels at the same addresses.
ParticleSystem& TheSystem()
{
    static ParticleSystem* system = nullptr;
    if (system != nullptr)
        return *system;
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterMeshClasses();
    RegisterClass_ParticleSystem();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    GameObject* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    Transform* transform =
        static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*go, *transform);
    transform->Reset();
    go->Activate();
    system = static_cast<ParticleSystem*>(Object::Produce(ClassID_ParticleSystem, 0, kMemBaseObject, kCreateAndRegister));
    system->GetReadOnlyState().playOnAwake = false;
    system->GetEmissionModule().GetEmissionData().rate.SetScalar(0.0f);
    system->GetInitialModule().SetMaxNumParticles(int(kUpdateParticles));
    system->GetVelocityModule().SetEnabled(true);
    system->GetVelocityModule().GetXCurve().SetScalar(0.5f);
    system->GetVelocityModule().GetYCurve().SetScalar(0.0f);
    system->GetVelocityModule().GetZCurve().SetScalar(0.0f);
    go->AddComponentInternal(system);
    system->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    system->Play();
    FillStore(system->GetParticles(), kUpdateParticles);
    return *system;
}

void BM_UpdateAnchor(benchmark::State& s)
{
    ParticleSystemParticles& ps = TheSystem().GetParticles();
    // The step is run-time data for the system too.
    const float dt = RunTimeValue(kStep);
    float* position = &ps.position.data()->x;
    const float* velocity = &ps.velocity.data()->x;
    float* lifetime = ps.lifetime.data();
    for (auto _ : s)
    {
#if defined(__SSE2__)
        // Its fastest form: four particles' twelve position floats and four
        // ages per turn, as the system's step goes.
        const __m128 step = _mm_set1_ps(dt);
        size_t i = 0;
        for (; i + 4 <= kUpdateParticles; i += 4)
        {
            _mm_storeu_ps(lifetime + i, _mm_sub_ps(_mm_loadu_ps(lifetime + i), step));
            float* p = position + 3 * i;
            const float* v = velocity + 3 * i;
            _mm_storeu_ps(p, _mm_add_ps(_mm_loadu_ps(p), _mm_mul_ps(_mm_loadu_ps(v), step)));
            _mm_storeu_ps(p + 4, _mm_add_ps(_mm_loadu_ps(p + 4), _mm_mul_ps(_mm_loadu_ps(v + 4), step)));
            _mm_storeu_ps(p + 8, _mm_add_ps(_mm_loadu_ps(p + 8), _mm_mul_ps(_mm_loadu_ps(v + 8), step)));
        }
        for (; i < kUpdateParticles; ++i)
#else
        for (size_t i = 0; i < kUpdateParticles; ++i)
#endif
        {
            for (size_t k = 3 * i; k < 3 * i + 3; ++k)
                position[k] += velocity[k] * dt;
            lifetime[i] -= dt;
        }
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(lifetime);
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kUpdateParticles));
}

// The same step with the frame's velocity module in it: the module's
// constant (0.5, 0, 0) added to every particle's velocity.
void BM_UpdateAnchorWithModuleVelocity(benchmark::State& s)
{
    ParticleSystemParticles& ps = TheSystem().GetParticles();
    const float dt = RunTimeValue(kStep);
    const Vector3f c(RunTimeValue(0.5f), RunTimeValue(0.0f), RunTimeValue(0.0f));
    float* position = &ps.position.data()->x;
    const float* velocity = &ps.velocity.data()->x;
    float* lifetime = ps.lifetime.data();
    for (auto _ : s)
    {
#if defined(__SSE2__)
        const __m128 step = _mm_set1_ps(dt);
        const __m128 m[3] = {_mm_setr_ps(c.x, c.y, c.z, c.x), _mm_setr_ps(c.y, c.z, c.x, c.y),
                             _mm_setr_ps(c.z, c.x, c.y, c.z)};
        size_t i = 0;
        for (; i + 4 <= kUpdateParticles; i += 4)
        {
            _mm_storeu_ps(lifetime + i, _mm_sub_ps(_mm_loadu_ps(lifetime + i), step));
            float* p = position + 3 * i;
            const float* v = velocity + 3 * i;
            _mm_storeu_ps(p, _mm_add_ps(_mm_loadu_ps(p), _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(v), m[0]), step)));
            _mm_storeu_ps(p + 4,
                          _mm_add_ps(_mm_loadu_ps(p + 4), _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(v + 4), m[1]), step)));
            _mm_storeu_ps(p + 8,
                          _mm_add_ps(_mm_loadu_ps(p + 8), _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(v + 8), m[2]), step)));
        }
        for (; i < kUpdateParticles; ++i)
#else
        for (size_t i = 0; i < kUpdateParticles; ++i)
#endif
        {
            ps.position[i] += (ps.velocity[i] + c) * dt;
            lifetime[i] -= dt;
        }
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(lifetime);
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kUpdateParticles));
}

void BM_UpdateSystem(benchmark::State& s)
{
    ParticleSystem& system = TheSystem();
    const Vector3f before = system.GetParticles().position[0];
    for (auto _ : s)
    {
        ParticleSystem::Update(system, kStep, false, false);
        benchmark::DoNotOptimize(system.GetParticles().position.data());
        benchmark::ClobberMemory();
    }
    if (system.GetParticleCount() != int(kUpdateParticles))
        s.SkipWithError("particles died during the run");
    // Moved by their velocity and the velocity module's 0.5 along x.
    const Vector3f after = system.GetParticles().position[0];
    if (!(after.z > before.z) || !(after.x > before.x))
        s.SkipWithError("the particles did not move");
    else if (!(system.GetParticles().moduleVelocity[kUpdateParticles - 1] == Vector3f(0.5f, 0.0f, 0.0f)))
        s.SkipWithError("the module velocity is not the module's");
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kUpdateParticles));
}

struct BillboardSetup
{
    ParticleSystemParticles ps;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    ParticleSystemParticlesTempData temp;
    ParticleSystemGeomConstInputData k;
    ParticleSystemRendererData data;
    std::vector<ParticleSystemVertex> out;

    BillboardSetup() : colors(kBillboards, ColorRGBA32(255, 128, 64, 255)), sizes(kBillboards, 1.0f), out(kBillboards * 4)
    {
        FillStore(ps, kBillboards);
        temp.color = colors.data();
        temp.size = sizes.data();
        temp.particleCount = kBillboards;
        k.viewMatrix = Matrix4x4f::identity;
        k.maxSizeOrtho = -1.0f;
        SetupParticleGeometryConstants(k, kRenderCameraBillboard, 1.0f, Matrix4x4f::identity);
    }
};

void BM_BillboardsAnchor(benchmark::State& s)
{
    BillboardSetup b;
    Matrix4x4f wv = Matrix4x4f::identity, viewToWorld = Matrix4x4f::identity;
    benchmark::DoNotOptimize(wv);
    benchmark::DoNotOptimize(viewToWorld);
    const Vector3f base = b.k.baseNormal;
    const float bend = b.k.cornerNormalFactor;
    for (auto _ : s)
    {
        ParticleSystemVertex* out = b.out.data();
        for (size_t i = 0; i < kBillboards; ++i, out += 4)
        {
            const Vector3f C = wv.MultiplyPoint3(b.ps.position[i]);
            const float h = 0.5f * b.temp.size[i];
            const float c = std::cos(b.ps.rotation[i]);
            const float sn = std::sin(b.ps.rotation[i]);
            const Vector3f d0(sn - c, sn + c, 0.0f);
            const Vector3f d1(sn + c, c - sn, 0.0f);
            const Vector3f corners[4] = {C + d0 * h, C + d1 * h, C - d0 * h, C - d1 * h};
            const Vector3f n0 = viewToWorld.MultiplyVector3(d0) * bend;
            const Vector3f n1 = viewToWorld.MultiplyVector3(d1) * bend;
            const Vector3f normals[4] = {base + n0, base + n1, base - n0, base - n1};
            const float u[4] = {0, 1, 1, 0};
            const float v[4] = {1, 1, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                out[k].position = corners[k];
                out[k].normal = normals[k];
                out[k].color = b.temp.color[i];
                out[k].uv[0] = u[k];
                out[k].uv[1] = v[k];
                out[k].tangent[0] = u[k];
                out[k].tangent[1] = v[k];
                out[k].tangent[2] = 0.0f;
                out[k].tangent[3] = 0.0f;
            }
        }
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kBillboards));
}

void BM_Billboards(benchmark::State& s)
{
    BillboardSetup b;
    for (auto _ : s)
    {
        GenerateParticleGeometry(kRenderCameraBillboard, b.out.data(), b.k, b.data, b.ps, b.temp, 0, kBillboards,
                                 Matrix4x4f::identity, Matrix4x4f::identity);
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(kBillboards));
}
}  // namespace

BENCHMARK(BM_UpdateAnchor);
BENCHMARK(BM_UpdateAnchorWithModuleVelocity);
BENCHMARK(BM_UpdateSystem);
BENCHMARK(BM_BillboardsAnchor);
BENCHMARK(BM_Billboards);
BENCHMARK_MAIN();
