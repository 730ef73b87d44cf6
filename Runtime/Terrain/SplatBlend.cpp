#include "Runtime/Terrain/SplatBlend.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Runtime/Utilities/CpuFeatures.h"

// Every row of every layer starts at the same horizontal position and steps
// the same way, so the texel column of each layer at each base-map column is
// worked out once (the same positions, added and masked the same way) and
// the rows only look texels up. The laned rows keep each texel's sums in
// 16-bit lanes, red and blue of one texel in one 32-bit lane and green and
// alpha in another: a product of a byte and a weight fits 16 bits, and its
// high byte is the shifted product.

namespace
{
// More layers than this could carry a 16-bit sum past its lane.
constexpr int kMostLanedLayers = 64;

uint32_t LoadWord(const void* p)
{
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

uint64_t WeightTexel(uint32_t step, int i)
{
    return (uint64_t(uint32_t(i)) * step) >> 16;
}

// The texel columns of every layer and the weight offsets of every
// base-map column, worked out once for all rows.
struct ColumnPlan
{
    std::vector<uint32_t> columns;  // layer-major: layer k's column at x is columns[k * size + x]
    std::vector<uint8_t> runs;      // layer-major: how many columns from x on follow one another, at most 8
    std::vector<uint32_t> widest;   // each layer's largest column
    std::vector<uint32_t> weightOffsets;  // the first weight byte of x's weight texel, from the row's
    uint32_t lastWeightRead = 0;          // one past the last byte a row's word reads, from the row's

    explicit ColumnPlan(const SplatBlend& b)
    {
        const int n = b.layerCount, size = b.size;
        columns.resize(size_t(n) * size_t(size));
        widest.assign(size_t(n), 0);
        for (int k = 0; k < n; ++k)
        {
            const SplatBlendLayer& layer = b.layers[k];
            uint32_t position = layer.startX;
            for (int x = 0; x < size; ++x)
            {
                const uint32_t column = position >> 16;
                columns[size_t(k) * size_t(size) + size_t(x)] = column;
                widest[size_t(k)] = std::max(widest[size_t(k)], column);
                position = (position + layer.stepX) & layer.maskX;
            }
        }
        runs.assign(columns.size(), 1);
        for (int k = 0; k < n; ++k)
        {
            const size_t row = size_t(k) * size_t(size);
            for (int x = size - 2; x >= 0; --x)
            {
                if (columns[row + size_t(x) + 1] == columns[row + size_t(x)] + 1)
                    runs[row + size_t(x)] = uint8_t(std::min(8, runs[row + size_t(x) + 1] + 1));
            }
        }
        weightOffsets.resize(size_t(size));
        for (int x = 0; x < size; ++x)
            weightOffsets[size_t(x)] = uint32_t(WeightTexel(b.weightStep, x) * uint64_t(n));
        // Words are read four layers at a time, the last group's word past
        // the layers it uses.
        const uint32_t lastGroup = uint32_t((n - 1) / 4 * 4);
        lastWeightRead = (size > 0 ? weightOffsets.back() : 0) + lastGroup + 4;
    }

    // Whether the laned row reads only texels and weights that exist.
    bool Fits(const SplatBlend& b, const uint32_t* rowStarts, size_t weightRowStart) const
    {
        for (int k = 0; k < b.layerCount; ++k)
        {
            if (uint64_t(rowStarts[k]) + widest[size_t(k)] >= b.layers[k].texelCount)
                return false;
        }
        return weightRowStart + lastWeightRead <= b.weightCount;
    }
};

// Texel by texel: the positions walked along the row as they are defined.
void PlainRow(const SplatBlend& b, const uint32_t* rowStarts, size_t weightRow, uint32_t* positions, uint8_t* out)
{
    const int n = b.layerCount;
    for (int k = 0; k < n; ++k)
        positions[k] = b.layers[k].startX;
    for (int x = 0; x < b.size; ++x, out += 4)
    {
        const size_t t = weightRow + size_t(WeightTexel(b.weightStep, x));
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k)
        {
            const SplatBlendLayer& layer = b.layers[k];
            const uint32_t texel = rowStarts[k] + (positions[k] >> 16);
            const ColorRGBA32& c = layer.texels[texel < layer.texelCount ? texel : 0];
            const uint32_t weight = b.weightCount == 0 ? 0 : b.weights[t * size_t(n) + size_t(k)];
            sum[0] += (c.r * weight) >> 8;
            sum[1] += (c.g * weight) >> 8;
            sum[2] += (c.b * weight) >> 8;
            sum[3] += (c.a * weight) >> 8;
            positions[k] = (positions[k] + layer.stepX) & layer.maskX;
        }
        for (int j = 0; j < 4; ++j)
            out[j] = uint8_t(n == 0 ? 255u : std::min<uint32_t>(sum[j], 255));
    }
}

// The texels from `first` on of a row that fits, one at a time from the tables.
void TableRowTail(const SplatBlend& b, const ColumnPlan& plan, const uint32_t* rowStarts, const uint8_t* weightRow,
                  int first, uint8_t* out)
{
    const int n = b.layerCount;
    for (int x = first; x < b.size; ++x)
    {
        const uint8_t* weights = weightRow + plan.weightOffsets[size_t(x)];
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k)
        {
            const ColorRGBA32& c =
                b.layers[k].texels[rowStarts[k] + plan.columns[size_t(k) * size_t(b.size) + size_t(x)]];
            const uint32_t weight = weights[k];
            sum[0] += (c.r * weight) >> 8;
            sum[1] += (c.g * weight) >> 8;
            sum[2] += (c.b * weight) >> 8;
            sum[3] += (c.a * weight) >> 8;
        }
        for (int j = 0; j < 4; ++j)
            out[4 * x + j] = uint8_t(std::min<uint32_t>(sum[j], 255));
    }
}

#if defined(__SSE2__)
void LanedRowSSE2(const SplatBlend& b, const ColumnPlan& plan, const uint32_t* rowStarts, const uint8_t* weightRow,
                  uint8_t* out)
{
    const int n = b.layerCount, size = b.size;
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF), byte = _mm_set1_epi32(0xFF), limit = _mm_set1_epi16(255);
    int x = 0;
    for (; x + 4 <= size; x += 4)
    {
        const uint32_t* offsets = &plan.weightOffsets[size_t(x)];
        __m128i rb = _mm_setzero_si128(), ga = _mm_setzero_si128();
        for (int group = 0; group < n; group += 4)
        {
            const uint8_t* w = weightRow + group;
            __m128i words = _mm_setr_epi32(int(LoadWord(w + offsets[0])), int(LoadWord(w + offsets[1])),
                                           int(LoadWord(w + offsets[2])), int(LoadWord(w + offsets[3])));
            const int end = std::min(n, group + 4);
            for (int k = group; k < end; ++k, words = _mm_srli_epi32(words, 8))
            {
                const ColorRGBA32* row = b.layers[k].texels + rowStarts[k];
                const uint32_t* columns = &plan.columns[size_t(k) * size_t(size) + size_t(x)];
                // Four texels side by side in the layer's row: one load.
                const __m128i c =
                    plan.runs[size_t(k) * size_t(size) + size_t(x)] >= 4
                        ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + columns[0]))
                        : _mm_setr_epi32(int(LoadWord(row + columns[0])), int(LoadWord(row + columns[1])),
                                         int(LoadWord(row + columns[2])), int(LoadWord(row + columns[3])));
                __m128i weight = _mm_and_si128(words, byte);
                weight = _mm_or_si128(weight, _mm_slli_epi32(weight, 16));
                rb = _mm_add_epi16(rb, _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(c, lowBytes), weight), 8));
                ga = _mm_add_epi16(ga, _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(c, 8), weight), 8));
            }
        }
        const __m128i texels = _mm_or_si128(_mm_min_epi16(rb, limit), _mm_slli_epi16(_mm_min_epi16(ga, limit), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), texels);
    }
    TableRowTail(b, plan, rowStarts, weightRow, x, out);
}

__attribute__((target("avx2"))) void LanedRowAVX2(const SplatBlend& b, const ColumnPlan& plan,
                                                   const uint32_t* rowStarts, const uint8_t* weightRow, uint8_t* out)
{
    const int n = b.layerCount, size = b.size;
    const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF), byte = _mm256_set1_epi32(0xFF);
    const __m256i limit = _mm256_set1_epi16(255);
    int x = 0;
    for (; x + 8 <= size; x += 8)
    {
        const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&plan.weightOffsets[size_t(x)]));
        __m256i rb = _mm256_setzero_si256(), ga = _mm256_setzero_si256();
        for (int group = 0; group < n; group += 4)
        {
            __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(weightRow + group), offsets, 1);
            const int end = std::min(n, group + 4);
            for (int k = group; k < end; ++k, words = _mm256_srli_epi32(words, 8))
            {
                const ColorRGBA32* row = b.layers[k].texels + rowStarts[k];
                const uint32_t* at = &plan.columns[size_t(k) * size_t(size) + size_t(x)];
                __m256i c;
                // Eight texels side by side in the layer's row: one load.
                if (plan.runs[size_t(k) * size_t(size) + size_t(x)] >= 8)
                    c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at[0]));
                else
                    c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), 4);
                __m256i weight = _mm256_and_si256(words, byte);
                weight = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
                rb = _mm256_add_epi16(rb,
                                      _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(c, lowBytes), weight), 8));
                ga = _mm256_add_epi16(ga, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(c, 8), weight), 8));
            }
        }
        const __m256i texels =
            _mm256_or_si256(_mm256_min_epi16(rb, limit), _mm256_slli_epi16(_mm256_min_epi16(ga, limit), 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), texels);
    }
    TableRowTail(b, plan, rowStarts, weightRow, x, out);
}
#endif
}  // namespace

void BlendBaseMapGamma(const SplatBlend& b, SplatBlendLanes lanes)
{
    const int n = b.layerCount;
#if defined(__SSE2__)
    if (lanes == SplatBlendLanes::kBest || (lanes == SplatBlendLanes::kAVX2 && !CpuHasAvx2()))
        lanes = CpuHasAvx2() ? SplatBlendLanes::kAVX2 : SplatBlendLanes::kSSE2;
#else
    lanes = SplatBlendLanes::kPlain;
#endif
    // No layers, no weights or very many layers: texel by texel.
    if (n < 1 || n > kMostLanedLayers || b.weightCount == 0)
        lanes = SplatBlendLanes::kPlain;
    std::vector<uint32_t> positionsY(size_t(std::max(n, 1))), rowStarts(positionsY.size()),
        positionsX(positionsY.size());
    for (int k = 0; k < n; ++k)
        positionsY[size_t(k)] = b.layers[k].startY;
    const ColumnPlan* plan = nullptr;
    std::vector<ColumnPlan> planned;
    if (lanes != SplatBlendLanes::kPlain)
        plan = &planned.emplace_back(b);
    for (int y = 0; y < b.size; ++y)
    {
        for (int k = 0; k < n; ++k)
            rowStarts[size_t(k)] = (positionsY[size_t(k)] >> 16) * b.layers[k].width;
        const size_t weightRow = size_t(WeightTexel(b.weightStep, y)) * size_t(b.weightResolution);
        uint8_t* out = b.pixels + size_t(y) * b.rowBytes;
        const size_t weightRowStart = weightRow * size_t(n);
        if (plan == nullptr || !plan->Fits(b, rowStarts.data(), weightRowStart))
            PlainRow(b, rowStarts.data(), weightRow, positionsX.data(), out);
#if defined(__SSE2__)
        else if (lanes == SplatBlendLanes::kAVX2)
            LanedRowAVX2(b, *plan, rowStarts.data(), b.weights + weightRowStart, out);
        else
            LanedRowSSE2(b, *plan, rowStarts.data(), b.weights + weightRowStart, out);
#endif
        for (int k = 0; k < n; ++k)
            positionsY[size_t(k)] = (positionsY[size_t(k)] + b.layers[k].stepY) & b.layers[k].maskY;
    }
}
