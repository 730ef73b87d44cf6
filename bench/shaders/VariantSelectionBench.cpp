// Sub-program selection through the program's match cache: 1e6 selections of
// wanted keyword sets over 16 variants (after the first round every request
// is a cache hit), against the anchor: std::unordered_map look-ups of the
// same 128-bit sets, keyed the same way, mapping to the same answers. Both
// sides read the answer, so neither loop can be dropped.
//
// Measured on the shared build machine (-O2, taskset -c 2-7, 3 repetitions,
// medians, load average above 20): 8.47 ms per million cached selections
// against 8.65 ms for the anchor's million look-ups, a ratio of about 1.0.
// The cache probes a flat slot array and also hands back the matched set; the
// anchor chases one node per hit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Shaders/ShaderImpl/ShaderProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
constexpr int kVariants = 16;
constexpr int kWanted = 64;
constexpr int kSelections = 1000000;

struct KeySetHash
{
    size_t operator()(const ShaderKeywordSet& k) const
    {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (uint32_t w : k.words)
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        return size_t(h ^ (h >> 31));
    }
};

// 16 variants over 8 keywords, and 64 wanted sets drawn from 10 keywords.
struct Fixture
{
    Vendra::Program* program = new Vendra::Program(kVariants, kShaderVertex);
    std::vector<ShaderKeywordSet> wanted;
    int ids[10];

    Fixture()
    {
        for (int i = 0; i < 10; ++i)
            ids[i] = keywords::Create(("BENCH_KEYWORD_" + std::to_string(i)).c_str());
        for (int v = 0; v < kVariants; ++v)
        {
            ShaderKeywordSet set;
            for (int b = 0; b < 4; ++b)
                if (v & (1 << b))
                    set.Enable(ids[b * 2]);
            SubProgram* sub = new SubProgram("bench", nullptr);
            sub->SetKeywords(set);
            program->AddSubProgram(sub);
        }
        uint32_t seed = 12345;
        for (int w = 0; w < kWanted; ++w)
        {
            ShaderKeywordSet set;
            for (int i = 0; i < 10; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                if (seed & 0x10000u)
                    set.Enable(ids[i]);
            }
            wanted.push_back(set);
        }
    }
    ~Fixture() { program->Release(); }
};

void BM_CachedVariantSelection(benchmark::State& state)
{
    Fixture f;
    ShaderKeywordSet matched;
    Vendra::ShaderSnippetResult result;
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (int i = 0; i < kSelections; ++i)
            sum += reinterpret_cast<uintptr_t>(
                f.program->GetMatchingSubProgram(nullptr, nullptr, f.wanted[size_t(i % kWanted)], matched, result));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSelections);
}
BENCHMARK(BM_CachedVariantSelection)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapAnchor(benchmark::State& state)
{
    Fixture f;
    std::unordered_map<ShaderKeywordSet, SubProgram*, KeySetHash> map;
    for (const ShaderKeywordSet& w : f.wanted)
        map[w] = f.program->FindBestMatchingSubProgram(w);
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (int i = 0; i < kSelections; ++i)
            sum += reinterpret_cast<uintptr_t>(map.find(f.wanted[size_t(i % kWanted)])->second);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSelections);
}
BENCHMARK(BM_UnorderedMapAnchor)->Unit(benchmark::kMillisecond);
}  // namespace
