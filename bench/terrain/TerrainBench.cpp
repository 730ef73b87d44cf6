// The terrain's level-of-detail choice against plain work on the same data.
//
// Steps 1 and 2: a 1025 x 1025 hill (levels 6, 5461 patches) seen by a
// camera 30 units above it that moves one unit along x each frame; each
// iteration is one frame's RenderStep1 and RenderStep2 (no drawing).
// Anchor: a recursive walk of the same quadtree over a plain array of the
// same node bounds and errors, computing the same squared distances and the
// same test and writing a state per node, as step 1 does without its node
// lookups and without the transitions of step 2. Both walk the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

namespace
{
constexpr int kLevels = 6;
constexpr float kPixelError = 5, kFov = 60, kPixelHeight = 768, kNear = 0.3f;

TerrainData& Hill()
{
    static TerrainData* data = [] {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterClass_TerrainData();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        auto* made =
            static_cast<TerrainData*>(Object::Produce(ClassID_TerrainData, 0, kMemBaseObject, kCreateAndRegister));
        std::vector<int16_t> heights = MakeHeightmapSamples("hill", kLevels);
        std::vector<float> errors, minMax;
        ComputeHeightmapTables(kLevels, heights, 200, errors, minMax);
        made->GetHeightmap().SetData((16 << kLevels) + 1, kLevels, Vector3f(1, 200, 1), 1, std::move(heights),
                                     std::move(errors), std::move(minMax));
        return made;
    }();
    return *data;
}

Vector3f Eye(int64_t frame)
{
    return Vector3f(float(frame % 1024), 230, 512);
}

void BM_TerrainLodSteps1And2For1025Samples(benchmark::State& state)
{
    TerrainRenderer renderer(&Hill(), Vector3f(0, 0, 0));
    int64_t frame = 0;
    for (auto _ : state)
    {
        renderer.RenderStep1(Eye(frame++), kFov, kPixelHeight, kNear, 0, kPixelError, 1000);
        renderer.RenderStep2();
        benchmark::DoNotOptimize(renderer.GetRoot().state);
    }
}
BENCHMARK(BM_TerrainLodSteps1And2For1025Samples);

struct PlainNode
{
    Vector3f centre, extent;
    float error;
};

float SqrDistance(const Vector3f& p, const PlainNode& n)
{
    float sum = 0;
    for (int i = 0; i < 3; ++i)
    {
        const float outside = std::max(0.0f, std::fabs(p[i] - n.centre[i]) - n.extent[i]);
        sum += outside * outside;
    }
    return sum;
}

struct PlainTree
{
    std::vector<PlainNode> nodes;
    std::vector<uint8_t> states;
    std::vector<int> offsets;
    Vector3f eye;
    float factor;
    int Index(int x, int y, int level) const { return offsets[size_t(level)] + x + y * (1 << (kLevels - level)); }
    void Walk(int x, int y, int level)
    {
        const int index = Index(x, y, level);
        const PlainNode& n = nodes[size_t(index)];
        const float reach = n.error * factor;
        if (SqrDistance(eye, n) > reach * reach || level == 0)
        {
            states[size_t(index)] = 2;
            return;
        }
        states[size_t(index)] = 1;
        for (int i = 0; i < 4; ++i)
            Walk(2 * x + (i & 1), 2 * y + (i >> 1), level - 1);
    }
};

void BM_PlainQuadtreeWalkOfTheSameDistances(benchmark::State& state)
{
    const Heightmap& h = Hill().GetHeightmap();
    PlainTree tree;
    for (int level = 0; level <= kLevels; ++level)
        tree.offsets.push_back(h.GetPatchIndex(0, 0, level));
    tree.nodes.resize(size_t(Heightmap::GetPatchCount(kLevels)));
    tree.states.resize(tree.nodes.size());
    for (int level = 0; level <= kLevels; ++level)
    {
        for (int y = 0; y < (1 << (kLevels - level)); ++y)
        {
            for (int x = 0; x < (1 << (kLevels - level)); ++x)
            {
                const AABB b = h.GetBounds(x, y, level);
                tree.nodes[size_t(tree.Index(x, y, level))] = {b.GetCenter(), b.GetExtent(),
                                                               h.GetMaximumHeightError(x, y, level)};
            }
        }
    }
    const float t = std::tan(kFov * 0.5f / 360.0f * 2.0f * float(M_PI));
    tree.factor = (kNear / std::fabs(kNear * t)) / (2.0f * kPixelError / kPixelHeight);
    int64_t frame = 0;
    for (auto _ : state)
    {
        tree.eye = Eye(frame++);
        tree.Walk(0, 0, kLevels);
        benchmark::DoNotOptimize(tree.states.data());
    }
}
BENCHMARK(BM_PlainQuadtreeWalkOfTheSameDistances);
}  // namespace
