// Writing the geometry of one batched billboard draw: 4,000 instances of a
// four-vertex, six-index billboard spread over two slots
// (BillboardBatchManager::TransformBillboards: each instance's slot, its
// billboard's indices with the running base vertex added, its 40-byte
// vertices from the instance words and the cut-out) against the anchor, a
// plain loop that writes the same vertices and indices from values computed
// beforehand. Both write into arrays that are read afterwards. The goal is
// at most 1.3 times the anchor's time.
//
// Release (-O2), pinned to one core at a load of 35 to 50 on 15 cores,
// medians of 7: 29.9 to 39.7 us against 28.1 to 35.9 us for the anchor, a
// ratio of 1.06 to 1.11 (goal met). It was 4.7 (117 against 25 us): each
// vertex was put together on the stack and copied whole, and that copy read
// the vertex back before its cut-out's store had landed, a stall a vertex.
// The vertices are now written field by field where they go, and the
// four-vertex, six-index billboard in one straight run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/CameraFacing/BillboardBatchManager.h"

namespace
{
constexpr uint32_t kInstances = 4000;

struct BillboardsInput
{
    Billboard a, b;
    const Billboard* slots[BillboardBatchManager::kMaxSlots] = {};
    std::vector<uint32_t> words;
    // The anchor's precomputed vertices and indices.
    std::vector<BillboardVertex> vertices;
    std::vector<uint16_t> indices;
    BillboardsInput()
    {
        const Vector2f cutout[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
        const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
        for (Billboard* billboard : {&a, &b})
        {
            billboard->vertices.assign(cutout, cutout + 4);
            billboard->indices.assign(triangles, triangles + 6);
        }
        b.vertices[2] = Vector2f(0.5f, 1.5f);
        slots[0] = &a;
        slots[1] = &b;
        words.resize(kInstances * BillboardBatchManager::kInstanceWords);
        for (uint32_t i = 0; i < kInstances; ++i)
        {
            const float values[8] = {float(i), 0.0f, float(i % 17), 0.0f, 1.0f, 1.5f, 0.25f, 0.0f};
            uint32_t* w = &words[i * 8];
            std::memcpy(w, values, sizeof values);
            w[3] = (i % 2) << 24;
        }
        vertices.resize(kInstances * 4);
        indices.resize(kInstances * 6);
        uint32_t outVertices = 0, outIndices = 0;
        BillboardBatchManager::TransformBillboards(vertices.data(), indices.data(), 0, slots, words.data(),
                                                   uint32_t(words.size()), kInstances * 4, kInstances * 6,
                                                   outVertices, outIndices);
    }
};

const BillboardsInput& Input()
{
    static const BillboardsInput input;
    return input;
}

void BM_TransformBillboards(benchmark::State& state)
{
    const BillboardsInput& in = Input();
    std::vector<BillboardVertex> vertices(kInstances * 4);
    std::vector<uint16_t> indices(kInstances * 6);
    for (auto _ : state)
    {
        uint32_t outVertices = 0, outIndices = 0;
        const uint32_t drawn = BillboardBatchManager::TransformBillboards(
            vertices.data(), indices.data(), 0, in.slots, in.words.data(), uint32_t(in.words.size()),
            kInstances * 4, kInstances * 6, outVertices, outIndices);
        benchmark::DoNotOptimize(drawn);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_TransformBillboards);

void BM_TransformBillboardsAnchor_PlainCopy(benchmark::State& state)
{
    const BillboardsInput& in = Input();
    std::vector<BillboardVertex> vertices(kInstances * 4);
    std::vector<uint16_t> indices(kInstances * 6);
    for (auto _ : state)
    {
        const BillboardVertex* v = in.vertices.data();
        const uint16_t* x = in.indices.data();
        BillboardVertex* outV = vertices.data();
        uint16_t* outX = indices.data();
        for (uint32_t i = 0; i < kInstances; ++i)
        {
            for (int k = 0; k < 6; ++k)
                outX[k] = x[k];
            for (int k = 0; k < 4; ++k)
                outV[k] = v[k];
            x += 6;
            outX += 6;
            v += 4;
            outV += 4;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_TransformBillboardsAnchor_PlainCopy);
}  // namespace
