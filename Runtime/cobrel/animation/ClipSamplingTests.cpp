#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

using namespace cobrel::animation;
using muscletest::ClipBuilder;

namespace
{
// Two streamed curves: curve 0 keyed at 0 (value 1 + x) and at 1 (value 5),
// curve 1 keyed at 0 (value 2 x^3) and at 2 (value -1).
void BuildStream(ClipBuilder& builder)
{
    builder.Streamed(2, {{0.0f, {{0, 0, 0, 1, 1}, {1, 2, 0, 0, 0}}},
                         {1.0f, {{0, 0, 0, 0, 5}}},
                         {2.0f, {{1, 0, 0, 0, -1}}},
                         {9.0f, {{0, 0, 0, 0, 9}}}});
}

struct Sampler
{
    explicit Sampler(const Clip& clip, int32_t values)
        : clip(clip), memory(CreateClipMemory(&clip, values, alloc)), output(CreateClipOutput(values, alloc))
    {
    }
    ~Sampler()
    {
        DestroyClipMemory(memory, alloc);
        DestroyClipOutput(output, alloc);
    }
    const float* At(float time)
    {
        const ClipInput input{time};
        EvaluateClip(&clip, &input, memory, output);
        return output->m_Values;
    }
    CountingAllocator alloc;
    const Clip& clip;
    ClipMemory* memory;
    ClipOutput* output;
};
}  // namespace

TEST(ClipSamplingTest, StreamedSeekReadsForwardOnceAndRestartsWhenTimeGoesBack)
{
    ClipBuilder builder;
    BuildStream(builder);
    Sampler sampler(builder.Clip(), 2);
    StreamedClipMemory& cache = sampler.memory->m_StreamedClipCache;

    const float* v = sampler.At(0.5f);
    EXPECT_FLOAT_EQ(v[0], 1.5f);
    EXPECT_FLOAT_EQ(v[1], 0.25f);
    const int32_t offset = cache.readByteOffset;
    EXPECT_EQ(offset, 8 + 2 * 20);

    // The same time reads no frame: a damaged stream would show it.
    builder.Clip().m_StreamedClip.data[uint32_t(offset / 4)] = 0;
    v = sampler.At(0.5f);
    EXPECT_EQ(cache.readByteOffset, offset);
    EXPECT_FLOAT_EQ(v[0], 1.5f);
    BuildStream(builder);

    // A frame exactly at the sample time applies.
    v = sampler.At(1.0f);
    EXPECT_FLOAT_EQ(v[0], 5.0f);
    EXPECT_EQ(cache.readByteOffset, offset + 8 + 20);

    v = sampler.At(2.5f);
    EXPECT_FLOAT_EQ(v[1], -1.0f);

    // Back in time: a restart that equals a fresh memory.
    const float back[2] = {sampler.At(0.25f)[0], sampler.output->m_Values[1]};
    Sampler fresh(builder.Clip(), 2);
    const float* expected = fresh.At(0.25f);
    EXPECT_EQ(back[0], expected[0]);
    EXPECT_EQ(back[1], expected[1]);
    EXPECT_EQ(cache.readByteOffset, fresh.memory->m_StreamedClipCache.readByteOffset);
}

TEST(ClipSamplingTest, StreamedReaderStopsAtTheEndOfItsDataAndStartsCleared)
{
    ClipBuilder builder;
    builder.Streamed(3, {{0.0f, {{0, 0, 0, 0, 4}}}});
    Sampler sampler(builder.Clip(), 3);
    const float* v = sampler.At(100.0f);
    EXPECT_FLOAT_EQ(v[0], 4.0f);
    EXPECT_EQ(v[1], 0.0f);  // never keyed: reads 0, not old memory
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_EQ(sampler.memory->m_StreamedClipCache.readByteOffset, 28);

    // A not-a-number time reads to the end but does not stick: the next time
    // starts over.
    sampler.At(NAN);
    EXPECT_FLOAT_EQ(sampler.At(0.0f)[0], 4.0f);
    EXPECT_EQ(sampler.memory->m_StreamedClipCache.time, 0.0f);
}

TEST(ClipSamplingTest, DenseSamplingInterpolatesAndHoldsItsEnds)
{
    ClipBuilder builder;
    builder.Dense(1.0f, 10.0f, {{0.0f, 10.0f}, {1.0f, 20.0f}, {3.0f, 40.0f}});
    Sampler sampler(builder.Clip(), 2);
    const struct
    {
        float time;
        float first;
        float second;
    } cases[] = {
        {1.0f, 0.0f, 10.0f},     // frame 0
        {1.15f, 2.0f, 30.0f},    // between frames 1 and 2
        {1.2f, 3.0f, 40.0f},     // the last frame
        {5.0f, 3.0f, 40.0f},     // past the end: the last frame
        {0.5f, 0.0f, 10.0f},     // more than one frame early: frame 0
        {0.975f, -0.25f, 7.5f},  // within one frame early: extrapolated
    };
    for (const auto& c : cases)
    {
        const float* v = sampler.At(c.time);
        EXPECT_NEAR(v[0], c.first, 1e-5f) << c.time;
        EXPECT_NEAR(v[1], c.second, 1e-4f) << c.time;
    }
    const float* huge = sampler.At(3e38f);
    EXPECT_EQ(huge[0], 3.0f);
    EXPECT_TRUE(std::isnan(sampler.At(NAN)[0]));

    ClipBuilder single;
    single.Dense(0.0f, 30.0f, {{7.0f}});
    Sampler one(single.Clip(), 1);
    for (float t : {-1.0f, 0.0f, 0.02f, 10.0f})
        EXPECT_EQ(one.At(t)[0], 7.0f) << t;
}

// 31 curves go through every width of the lerp (sixteen, eight, four and
// single curves): each must read its own two samples.
TEST(ClipSamplingTest, DenseSamplingOfManyCurvesLerpsEachOne)
{
    constexpr uint32_t kCurves = 31;
    std::vector<std::vector<float>> frames(2, std::vector<float>(kCurves));
    for (uint32_t c = 0; c < kCurves; ++c)
    {
        frames[0][c] = float(c);
        frames[1][c] = float(100 + 3 * c);
    }
    ClipBuilder builder;
    builder.Dense(0.0f, 1.0f, frames);
    Sampler sampler(builder.Clip(), kCurves);
    const float* v = sampler.At(0.25f);
    for (uint32_t c = 0; c < kCurves; ++c)
        EXPECT_FLOAT_EQ(v[c], float(c) + (float(100 + 3 * c) - float(c)) * 0.25f) << c;
}

TEST(ClipSamplingTest, CurvesAreNumberedStreamedDenseThenConstant)
{
    ClipBuilder builder;
    BuildStream(builder);
    builder.Dense(0.0f, 1.0f, {{10.0f}, {20.0f}});
    builder.Constants({7.0f, 8.0f});
    Sampler sampler(builder.Clip(), 5);
    const float* v = sampler.At(0.5f);
    EXPECT_FLOAT_EQ(v[0], 1.5f);
    EXPECT_FLOAT_EQ(v[2], 15.0f);
    EXPECT_EQ(v[3], 7.0f);
    EXPECT_EQ(v[4], 8.0f);
    const ClipInput input{0.5f};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(EvaluateClipAtIndex(&builder.Clip(), &input, sampler.memory, i), v[i]) << i;
    EXPECT_EQ(EvaluateClipAtIndex(&builder.Clip(), &input, sampler.memory, 5), 0.0f);

    // Only constants: they start at the first element; fewer values asked
    // for copy fewer constants.
    ClipBuilder constants;
    constants.Constants({3.0f, 4.0f});
    Sampler both(constants.Clip(), 2);
    EXPECT_EQ(both.At(0.0f)[1], 4.0f);
    Sampler first(constants.Clip(), 1);
    EXPECT_EQ(first.memory->m_ConstantClipValueCount, 1);
    EXPECT_EQ(first.At(0.0f)[0], 3.0f);
}

TEST(ClipSamplingTest, MemoryAndOutputGiveBackEverything)
{
    ClipBuilder builder;
    BuildStream(builder);
    CountingAllocator alloc;
    ClipMemory* memory = CreateClipMemory(&builder.Clip(), 2, alloc);
    ClipOutput* output = CreateClipOutput(0, alloc);
    EXPECT_EQ(output->m_Values, nullptr);
    EXPECT_EQ(memory->m_StreamedClipCache.cacheCount, 2);
    EXPECT_EQ(memory->m_StreamedClipCache.time, -INFINITY);
    DestroyClipMemory(memory, alloc);
    DestroyClipOutput(output, alloc);
    DestroyClipMemory(nullptr, alloc);
    DestroyClipOutput(nullptr, alloc);
    EXPECT_TRUE(alloc.live.empty());
}
