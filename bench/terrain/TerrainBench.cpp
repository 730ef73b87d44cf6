// The terrain's level-of-detail choice against plain work on the same data.
//
// Steps 1 and 2: a 1025 x 1025 hill (levels 6, 5461 patches) seen by a
// camera 30 units above it that moves one unit along x each frame; each
// iteration is one frame's RenderStep1 and RenderStep2 (no drawing).
// Anchor: a recursive walk of the same quadtree over a plain array of the
// same node bounds and errors, computing the same squared distances and the
// same test and writing a state per node, as step 1 does without its node
// lookups and without the transitions of step 2. Both walk the same frames.
//
// Base map: RecalculateBasemap of four layers (256 x 256 RGBA32 textures,
// tiled 8 times across) at base-map and alpha-map resolution 512, gamma
// blend, without a graphics device. Anchor: one pass over the same weights
// blending the same four layers' texels point-sampled at the same rate
// (without tiling masks or mip choice) into a plain buffer; the measure also
// reads the weights from the alpha map, rebuilds mip maps and writes the
// specular-metallic map, which the anchor leaves out. The measure blends
// eight texels a step where the processor has AVX2 (chosen at run time), and
// so does the anchor: the compiler keeps its loop a texel a step whether
// built for AVX2 or not, so its lanes are written out (the same products,
// shifts and byte results, checked against the plain loop before the
// timing). The plain loop keeps a row of its own for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "bench/Avx2.h"
#include "bench/terrain/TerrainBenchClasses.h"
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

namespace
{
constexpr int kLevels = 6;
constexpr float kPixelError = 5, kFov = 60, kPixelHeight = 768, kNear = 0.3f;

TerrainData& Hill()
{
    static TerrainData* data = [] {
        StartTerrainBenchClasses();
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
    // One frame's walk, kept out of line: the row read in instructions
    // counts the anchor's frames by its calls.
    [[gnu::noinline]] void Frame(const Vector3f& from)
    {
        eye = from;
        Walk(0, 0, kLevels);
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
        tree.Frame(Eye(frame++));
        benchmark::DoNotOptimize(tree.states.data());
    }
}
BENCHMARK(BM_PlainQuadtreeWalkOfTheSameDistances);
}  // namespace
namespace
{
struct Layers
{
    Layers()
    {
        Hill();
        SplatDatabase& splats = Hill().GetSplatDatabase();
        splats.SetAlphamapResolution(512);
        splats.SetBaseMapResolution(512);
        for (int k = 0; k < 4; ++k)
        {
            auto* t = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
            t->Reset();
            t->InitTexture(256, 256, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
            std::vector<ColorRGBA32> texels(256 * 256);
            for (size_t i = 0; i < texels.size(); ++i)
                texels[i] = ColorRGBA32(uint8_t(i * (k + 1)), uint8_t(i >> 8), uint8_t(40 * k), 255);
            t->SetPixels32(0, texels.data(), int(texels.size()));
            t->RebuildMipMap();
            SplatPrototype layer;
            layer.texture = t;
            layer.tileSize = Vector2f(128, 128);
            splats.GetSplatPrototypes().push_back(layer);
            textures.push_back(texels);
        }
        splats.CheckConsistency();
        splats.GetAlphamaps(weights);
    }
    std::vector<std::vector<ColorRGBA32>> textures;
    std::vector<uint8_t> weights;
};

Layers& FourLayers()
{
    static Layers layers;
    return layers;
}

void BM_RecalculateBasemapFourLayers512(benchmark::State& state)
{
    FourLayers();
    SplatDatabase& splats = Hill().GetSplatDatabase();
    for (auto _ : state)
        splats.RecalculateBasemap();
}
BENCHMARK(BM_RecalculateBasemapFourLayers512)->Unit(benchmark::kMillisecond);

// The anchor's loop as it stands.
void BlendPlain(const Layers& layers, ColorRGBA32* out)
{
    for (int y = 0; y < 512; ++y)
    {
        for (int x = 0; x < 512; ++x)
        {
            const size_t p = size_t(y) * 512 + size_t(x);
            const size_t texel = size_t((y * 4) % 256) * 256 + size_t((x * 4) % 256);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                const ColorRGBA32& c = layers.textures[size_t(k)][texel];
                const uint32_t w = layers.weights[4 * p + size_t(k)];
                sum[0] += (c.r * w) >> 8;
                sum[1] += (c.g * w) >> 8;
                sum[2] += (c.b * w) >> 8;
                sum[3] += (c.a * w) >> 8;
            }
            out[p] = ColorRGBA32(uint8_t(sum[0]), uint8_t(sum[1]), uint8_t(sum[2]), uint8_t(sum[3]));
        }
    }
}

#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
// Eight texels a step: a layer's eight texels (every fourth of its row, one
// gather), red and blue of each in one 32-bit lane's 16-bit halves and green
// and alpha in another's, each times its weight (at most 255 x 255, exact in
// 16 bits) shifted down by 8; four such terms stay within 16 bits, whose low
// byte is what the plain loop keeps.
BENCH_AVX2 void BlendEight(const Layers& layers, ColorRGBA32* out)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF), byte = _mm256_set1_epi32(0xFF);
    const __m256i steps = _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28);
    const int* texels[4];
    for (int k = 0; k < 4; ++k)
        texels[k] = reinterpret_cast<const int*>(layers.textures[size_t(k)].data());
    for (int y = 0; y < 512; ++y)
    {
        for (int x = 0; x < 512; x += 8)
        {
            const size_t p = size_t(y) * 512 + size_t(x);
            // Eight columns four apart from a multiple of 32 stay within the row.
            const __m256i at = _mm256_add_epi32(_mm256_set1_epi32(((y * 4) % 256) * 256 + (x * 4) % 256), steps);
            __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(layers.weights.data() + 4 * p));
            __m256i rb = _mm256_setzero_si256(), ga = _mm256_setzero_si256();
            for (int k = 0; k < 4; ++k)
            {
                const __m256i c = _mm256_i32gather_epi32(texels[k], at, 4);
                __m256i w = _mm256_and_si256(words, byte);
                w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
                rb = _mm256_add_epi16(rb, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(c, lowBytes), w), 8));
                ga = _mm256_add_epi16(ga, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(c, 8), w), 8));
                words = _mm256_srli_epi32(words, 8);
            }
            const __m256i blended = _mm256_or_si256(_mm256_and_si256(rb, lowBytes),
                                                    _mm256_slli_epi16(_mm256_and_si256(ga, lowBytes), 8));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + p), blended);
        }
    }
}
#endif

using Blend = void (*)(const Layers&, ColorRGBA32*);

// The goal's anchor: the fastest form the processor runs, as the measure
// takes its own.
Blend FastestBlend()
{
#if defined(__SSE2__) && BENCH_HAS_AVX2_PATH
    if (CpuHasAvx2())
        return BlendEight;
#endif
    return BlendPlain;
}

void TimeBlend(benchmark::State& state, Blend blend)
{
    const Layers& layers = FourLayers();
    std::vector<ColorRGBA32> out(512 * 512), plain(out.size());
    blend(layers, out.data());
    BlendPlain(layers, plain.data());
    if (std::memcmp(out.data(), plain.data(), out.size() * sizeof(ColorRGBA32)) != 0)
        return state.SkipWithError("the form differs from the plain loop");
    for (auto _ : state)
    {
        blend(layers, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_PlainBlendOfTheSameWeightsAndTexels(benchmark::State& state)
{
    TimeBlend(state, FastestBlend());
}
BENCHMARK(BM_PlainBlendOfTheSameWeightsAndTexels)->Unit(benchmark::kMillisecond);

void BM_PlainBlendOfTheSameWeightsAndTexelsPlainLoop(benchmark::State& state)
{
    TimeBlend(state, BlendPlain);
}
BENCHMARK(BM_PlainBlendOfTheSameWeightsAndTexelsPlainLoop)->Unit(benchmark::kMillisecond);
}  // namespace
