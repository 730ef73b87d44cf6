// Building a camera-facing ribbon of 1,000 points (Build3DLine: the camera
// transform, the side vector, the width and colour of each point, two
// 24-byte vertices and the box) against its anchor: the same points
// transformed by the same world-to-camera matrix alone into an array of
// points, the part of the work no ribbon can skip. Both write every result
// to memory that is read afterwards. The goal is at most 2.5 times the
// anchor's time.
//
// The ribbon goes eight points a step where the processor has 256-bit
// vectors (chosen at run time), four otherwise, bit for bit as one at a
// time; so does the anchor. The compiler keeps the plain loop one point a
// step, built for AVX2 or not, so the anchor's lanes are written out here:
// eight where the processor has AVX2, four otherwise, each checked against
// the plain loop's points. The plain loop and each lane form have rows of
// their own for comparison (figures in bench/README.md). What the ribbon
// does beyond the anchor is its own work: the side's normalisation (a square
// root and a division), the position along the line (a division), four
// colour channels rounded into bytes, and two 24-byte vertices a point where
// the anchor writes 12 bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/CameraFacing/LineBuilder.h"
#include "Runtime/Math/Quaternion.h"
#include "bench/Avx2.h"

namespace
{
constexpr int kPoints = 1000;

struct LineInput
{
    std::vector<Vector3f> points;
    Matrix4x4f camera;
    LineInput() : points(kPoints)
    {
        for (int i = 0; i < kPoints; ++i)
            points[i] = Vector3f(std::sin(float(i) * 0.05f) * 4.0f, float(i) * 0.01f, std::cos(float(i) * 0.03f));
        Matrix4x4f rotation;
        rotation.SetTRS(Vector3f(1, -2, 10), Quaternionf(0.1305262f, 0.0f, 0.0f, 0.9914449f), Vector3f(1, 1, 1));
        camera = rotation;
    }
};

const LineInput& Input()
{
    static const LineInput input;
    return input;
}

void BM_Build3DLine(benchmark::State& state)
{
    const LineInput& in = Input();
    std::vector<LineVertex> vertices(kPoints * 2);
    LineParameters p;
    p.startWidth = 0.5f;
    p.endWidth = 0.1f;
    p.m_StartColor = ColorRGBA32(255, 0, 0, 255);
    p.m_EndColor = ColorRGBA32(255, 255, 0, 128);
    p.cameraTransform = in.camera;
    for (auto _ : state)
    {
        MinMaxAABB box;
        p.outVertices = vertices.data();
        p.outAABB = &box;
        Build3DLine(p, in.points.data(), kPoints);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(box);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Build3DLine);

// The anchor's loop as it stands: one point a step.
void TransformPlain(const Matrix4x4f& camera, const Vector3f* points, Vector3f* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = camera.MultiplyPoint3(points[i]);
}

using Transform = void (*)(const Matrix4x4f&, const Vector3f*, Vector3f*, int);

// A form is timed over the same points and counts only if it gives the plain
// loop's points.
void TimeTransform(benchmark::State& state, Transform transform)
{
    const LineInput& in = Input();
    std::vector<Vector3f> out(kPoints);
    for (auto _ : state)
    {
        transform(in.camera, in.points.data(), out.data(), kPoints);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    for (int i = 0; i < kPoints; ++i)
        if (!(out[i] == in.camera.MultiplyPoint3(in.points[i])))
            return state.SkipWithError("the form differs from the plain loop");
}

void BM_Build3DLineAnchor_CameraTransformPlainLoop(benchmark::State& state)
{
    TimeTransform(state, TransformPlain);
}
BENCHMARK(BM_Build3DLineAnchor_CameraTransformPlainLoop);

#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
// The anchor's work in lanes: the same points, matrix and results (each
// product and sum in the plain order), a multiple of the lanes at a time.
static_assert(kPoints % 8 == 0, "the lanes take whole blocks");
// The matrix entries a transform reads, in the order the lanes keep them.
constexpr int kMatrixOrder[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

void TransformFour(const Matrix4x4f& camera, const Vector3f* points, Vector3f* out, int n)
{
    const float* c = camera.GetPtr();
    __m128 m[12];
    for (int k = 0; k < 12; ++k)
        m[k] = _mm_set1_ps(c[kMatrixOrder[k]]);
    for (int i = 0; i < n; i += 4)
    {
        const float* f = &points[i].x;
        const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), d = _mm_loadu_ps(f + 8);
        const __m128 x = _mm_shuffle_ps(a, _mm_shuffle_ps(b, d, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        const __m128 y = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                        _mm_shuffle_ps(b, d, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 z = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                        _mm_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 cx =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m[0], x), _mm_mul_ps(m[3], y)), _mm_mul_ps(m[6], z)), m[9]);
        const __m128 cy =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m[1], x), _mm_mul_ps(m[4], y)), _mm_mul_ps(m[7], z)), m[10]);
        const __m128 cz =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m[2], x), _mm_mul_ps(m[5], y)), _mm_mul_ps(m[8], z)), m[11]);
        // Back to points: (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3).
        const __m128 xy01 = _mm_unpacklo_ps(cx, cy), xy23 = _mm_unpackhi_ps(cx, cy);
        float* o = &out[i].x;
        _mm_storeu_ps(o, _mm_shuffle_ps(xy01, _mm_shuffle_ps(cz, xy01, _MM_SHUFFLE(2, 2, 0, 0)),
                                        _MM_SHUFFLE(2, 0, 1, 0)));
        _mm_storeu_ps(o + 4, _mm_shuffle_ps(_mm_shuffle_ps(xy01, cz, _MM_SHUFFLE(1, 1, 3, 3)), xy23,
                                            _MM_SHUFFLE(1, 0, 2, 0)));
        _mm_storeu_ps(o + 8, _mm_shuffle_ps(_mm_shuffle_ps(cz, xy23, _MM_SHUFFLE(2, 2, 2, 2)),
                                            _mm_shuffle_ps(xy23, cz, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0)));
    }
}

// The same on eight lanes, each half one of the blocks above.
BENCH_AVX2 void TransformEight(const Matrix4x4f& camera, const Vector3f* points, Vector3f* out, int n)
{
    const float* c = camera.GetPtr();
    __m256 m[12];
    for (int k = 0; k < 12; ++k)
        m[k] = _mm256_set1_ps(c[kMatrixOrder[k]]);
    for (int i = 0; i < n; i += 8)
    {
        const float* f = &points[i].x;
        const __m256 a = _mm256_set_m128(_mm_loadu_ps(f + 12), _mm_loadu_ps(f));
        const __m256 b = _mm256_set_m128(_mm_loadu_ps(f + 16), _mm_loadu_ps(f + 4));
        const __m256 d = _mm256_set_m128(_mm_loadu_ps(f + 20), _mm_loadu_ps(f + 8));
        const __m256 x = _mm256_shuffle_ps(a, _mm256_shuffle_ps(b, d, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 3, 0));
        const __m256 y = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1)),
                                           _mm256_shuffle_ps(b, d, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 z = _mm256_shuffle_ps(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2)),
                                           _mm256_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 cx = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m[0], x), _mm256_mul_ps(m[3], y)), _mm256_mul_ps(m[6], z)), m[9]);
        const __m256 cy = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m[1], x), _mm256_mul_ps(m[4], y)), _mm256_mul_ps(m[7], z)), m[10]);
        const __m256 cz = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m[2], x), _mm256_mul_ps(m[5], y)), _mm256_mul_ps(m[8], z)), m[11]);
        const __m256 xy01 = _mm256_unpacklo_ps(cx, cy), xy23 = _mm256_unpackhi_ps(cx, cy);
        const __m256 o0 =
            _mm256_shuffle_ps(xy01, _mm256_shuffle_ps(cz, xy01, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 0, 1, 0));
        const __m256 o1 =
            _mm256_shuffle_ps(_mm256_shuffle_ps(xy01, cz, _MM_SHUFFLE(1, 1, 3, 3)), xy23, _MM_SHUFFLE(1, 0, 2, 0));
        const __m256 o2 = _mm256_shuffle_ps(_mm256_shuffle_ps(cz, xy23, _MM_SHUFFLE(2, 2, 2, 2)),
                                            _mm256_shuffle_ps(xy23, cz, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        float* o = &out[i].x;
        _mm256_storeu_ps(o, _mm256_permute2f128_ps(o0, o1, 0x20));
        _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(o2, o0, 0x30));
        _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(o1, o2, 0x31));
    }
}

void BM_Build3DLineAnchor_CameraTransformFourLanes(benchmark::State& state)
{
    TimeTransform(state, TransformFour);
}
BENCHMARK(BM_Build3DLineAnchor_CameraTransformFourLanes);

void BM_Build3DLineAnchor_CameraTransformEightLanes(benchmark::State& state)
{
    if (!CpuHasAvx2())
        return state.SkipWithError("no 256-bit vectors on this processor");
    TimeTransform(state, TransformEight);
}
BENCHMARK(BM_Build3DLineAnchor_CameraTransformEightLanes);
#endif

// The goal's anchor: the fastest of the forms above the processor runs, as
// the ribbon takes its own.
Transform FastestTransform()
{
#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
    return CpuHasAvx2() ? TransformEight : TransformFour;
#else
    return TransformPlain;
#endif
}

void BM_Build3DLineAnchor_CameraTransformOnly(benchmark::State& state)
{
    TimeTransform(state, FastestTransform());
}
BENCHMARK(BM_Build3DLineAnchor_CameraTransformOnly);
}  // namespace
