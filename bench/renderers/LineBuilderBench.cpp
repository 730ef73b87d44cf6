// Building a camera-facing ribbon of 1,000 points (Build3DLine: the camera
// transform, the side vector, the width and colour of each point, two
// 24-byte vertices and the box) against its anchor: the same points
// transformed by the same world-to-camera matrix alone into an array of
// points, the part of the work no ribbon can skip. Both write every result
// to memory that is read afterwards. The goal is at most 2.5 times the
// anchor's time.
//
// Release (-O2), pinned to one core at a load of about 45, interleaved
// (scripts/bench): 5.5 us for the ribbon against 1.6 us for the anchor, a
// ratio of 3.4 (goal not met; 4.4 in the same runs before the sides were
// computed in a pass of their own and the colour's dead clamps went; earlier
// runs at other loads gave 8.3 to 8.8). The ribbon goes four points a step
// (where its colour is a blend of two), bit for bit as one at a time. What
// is left is its own work: the side's normalisation (a square root and a
// division), the position along the line (a division), four colour channels
// rounded into bytes, and two 24-byte vertices a point where the anchor
// writes 12 bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/CameraFacing/LineBuilder.h"
#include "Runtime/Math/Quaternion.h"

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

void BM_Build3DLineAnchor_CameraTransformOnly(benchmark::State& state)
{
    const LineInput& in = Input();
    std::vector<Vector3f> out(kPoints);
    for (auto _ : state)
    {
        for (int i = 0; i < kPoints; ++i)
            out[i] = in.camera.MultiplyPoint3(in.points[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Build3DLineAnchor_CameraTransformOnly);
}  // namespace
