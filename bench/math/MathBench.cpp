// Matrix products and inverses, box-against-frustum culling and curve
// evaluation, each in its plain and its fast form.
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Matrix4x4_NEON.h"
#include "Runtime/Math/Quaternion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// Each array holds 4096 matrices of 16 floats, 256 KiB, and is walked repeatedly until a million
// items are done.
const int kBatch = 4096;
const int kProducts = 1000000;

// Packs the matrices back to back, matrix i starting at float i * 16, the layout the array kernels
// and the `&a[i * 16]` indexing rely on.
std::vector<float> RandomTRSMatrices(int count, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    std::vector<float> out(count * 16);
    for (int i = 0; i < count; ++i)
    {
        // The x scale stays between 0.6 and 2.4 and the others are fixed at 1 and 2, so no axis
        // collapses and the inverse benchmarks get invertible input.
        Matrix4x4f m;
        m.SetTRS(Vector3f(u(gen), u(gen), u(gen)), EulerToQuaternion(Vector3f(u(gen), u(gen), u(gen))),
                 Vector3f(1.5f + u(gen) * 0.3f, 1.0f, 2.0f));
        std::copy(m.m_Data, m.m_Data + 16, out.begin() + i * 16);
    }
    return out;
}

// The kernel is a template argument, so each instantiation names its function at compile time
// instead of carrying a pointer chosen at run time.
template <void (*Multiply)(const float*, const float*, float*, int)>
void BM_MatrixProducts(benchmark::State& state)
{
    std::vector<float> a = RandomTRSMatrices(kBatch, 1), b = RandomTRSMatrices(kBatch, 2), out(kBatch * 16);
    for (auto _ : state)
    {
        // 244 full batches cover 999,424 products and the last pass takes the remaining 576, so
        // the count matches the items reported below.
        for (int done = 0; done < kProducts; done += kBatch)
            Multiply(a.data(), b.data(), out.data(), std::min(kBatch, kProducts - done));
        // Exposing the pointer and then clobbering memory makes the compiler treat the results as
        // read; otherwise it could drop the stores.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}

template <bool (*Invert)(const float*, float*)>
void BM_MatrixInverses(benchmark::State& state)
{
    // Seed 3 is used for both inverters, so their rows compare the same matrices.
    std::vector<float> a = RandomTRSMatrices(kBatch, 3), out(kBatch * 16);
    for (auto _ : state)
    {
        for (int done = 0; done < kProducts; done += kBatch)
        {
            int n = std::min(kBatch, kProducts - done);
            for (int i = 0; i < n; ++i)
                Invert(&a[i * 16], &out[i * 16]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}

// Both culling benchmarks build this from the same fixed seed, outside the timed loop, so they
// test identical boxes against identical planes.
struct CullingData
{
    std::vector<AABB> boxes;
    Plane planes[6];
    Vector4f optimized[8];
    int padded;

    CullingData()
    {
        std::mt19937 gen(9);
        std::uniform_real_distribution<float> u(-50.0f, 50.0f);
        for (int i = 0; i < 100000; ++i)
            boxes.emplace_back(Vector3f(u(gen), u(gen), u(gen)), Vector3f(1, 2, 1));
        // A view frustum looking down -z from the origin.
        Matrix4x4f proj, view, clip;
        proj.SetPerspective(60.0f, 1.5f, 0.3f, 60.0f);
        // This undoes a translation of (0, 0, 10), so the viewpoint is at z = 10 and the far
        // distance of 60 reaches z = -50, the edge of the box field.
        view.SetTRInverse(Vector3f(0, 0, 10), Quaternionf::identity());
        clip = proj;
        clip *= view;
        for (int p = 0; p < 6; ++p)
        {
            // Planes come in pairs from the clip matrix: the w row plus or minus the x, y or z
            // row. For p = 3, row is 1 and sign is -1, giving w - y >= 0, with the normal pointing
            // inwards.
            int row = p / 2;
            float sign = (p % 2) ? -1.0f : 1.0f;
            Vector3f n(clip.Get(3, 0) + sign * clip.Get(row, 0), clip.Get(3, 1) + sign * clip.Get(row, 1), clip.Get(3, 2) + sign * clip.Get(row, 2));
            float d = clip.Get(3, 3) + sign * clip.Get(row, 3);
            // Dividing normal and distance by the same length leaves the plane in place and puts
            // its distances in world units.
            float len = Magnitude(n);
            planes[p] = Plane(n / len, d / len);
        }
        // Runs after the loop because it reads all six finished planes; the returned count must
        // accompany `optimized` into the culling call.
        padded = PrepareOptimizedPlanes(planes, 6, optimized);
    }
};

void BM_CullBoxesPlain(benchmark::State& state)
{
    CullingData data;
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& b : data.boxes)
            visible += IntersectAABBPlaneBounds(b, data.planes, 6);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * data.boxes.size());
}

void BM_CullBoxesOptimized(benchmark::State& state)
{
    CullingData data;
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& b : data.boxes)
            visible += IntersectAABBPlaneBoundsOptimized(b, data.optimized, data.padded);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * data.boxes.size());
}

// The 32 keys lie 0.5 apart, from 0 to 15.5, and later times loop back into that span.
AnimationCurve MakeCurve()
{
    AnimationCurve c;
    std::mt19937 gen(4);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 32; ++i)
        c.AddKey(KeyframeTpl<float>(i * 0.5f, u(gen), u(gen), u(gen)));
    c.SetPostInfinity(kWrapModeLoop);
    return c;
}

// Slowly advancing time, as an animation samples it: most calls stay in the
// cached segment.
void BM_CurveEvaluateCached(benchmark::State& state)
{
    AnimationCurve c = MakeCurve();
    for (auto _ : state)
    {
        float sum = 0.0f;
        // Times run from 0 to just under 100, about six and a half loops of the curve, with some
        // 5000 samples in each 0.5 segment.
        for (int i = 0; i < kProducts; ++i)
            sum += c.Evaluate(i * 0.0001f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}

// Same curve and same times as the cached run, so the two rows differ only in the evaluation path.
void BM_CurveEvaluateWithoutCache(benchmark::State& state)
{
    AnimationCurve c = MakeCurve();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kProducts; ++i)
        {
            float v;
            c.EvaluateWithoutCache(i * 0.0001f, v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
}

// One pass is a million items, so a row's milliseconds read directly as nanoseconds per item; for
// the 100,000 boxes, 1 ms means 10 ns a box.
BENCHMARK(BM_MatrixProducts<MultiplyMatrixArray4x4_Scalar>)->Name("MatrixProducts1e6/Scalar")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixProducts<MultiplyMatrixArray4x4_NEON>)->Name("MatrixProducts1e6/SSE")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixInverses<InvertMatrix4x4_Full>)->Name("MatrixInverses1e6/Full")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixInverses<InvertMatrix4x4_General3D>)->Name("MatrixInverses1e6/General3D")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullBoxesPlain)->Name("Boxes100kVs6Planes/Plain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullBoxesOptimized)->Name("Boxes100kVs6Planes/SSE4Wide")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveEvaluateCached)->Name("CurveEvaluations1e6/Cached")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveEvaluateWithoutCache)->Name("CurveEvaluations1e6/WithoutCache")->Unit(benchmark::kMillisecond);

// Supplies `main`; the registrations above are static objects, already in place when it runs.
BENCHMARK_MAIN();
