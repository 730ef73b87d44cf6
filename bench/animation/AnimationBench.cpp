// The animation runtime's per-frame blend and its load-time check.
//
// ValueArrayBlend of 4 value arrays (256 floats, 64 quaternions each, every
// slot selected) against its anchor, a bare loop over the same arrays doing
// the same arithmetic (weighted float sums with the weight sum, quaternions
// accumulated with the short-way sign test and normalized): the blend may
// cost at most 1.5 times the anchor.
//
// ValidateClipMuscleConstant of a 2 s, 200-curve muscle clip (100 streamed
// curves keyed every frame at 30 fps, 100 dense curves over 61 frames)
// against its anchor, the streamed read of the same clip into a fresh blob:
// the check may cost at most 0.25 times the read.
//
// EvaluateClip of a streamed clip of 200 curves keyed every 0.1 s over 2 s,
// sampled forward at 60 frames a second through the whole clip, per curve
// and frame, against its anchor, the bare cubic ((a x + b) x + c) x + d of
// every curve over the same cached coefficients (the cache the seek fills,
// the same five-float entries) without the seek: at most 1.5 times.
//
// EvaluateClip of a dense clip of 200 curves at 30 frames a second over 2 s,
// sampled forward at 60 frames a second, against its anchor, the bare lerp of
// the same two frames of the same sample array with the frame found by one
// multiply, eight lanes a step over the clip's curve count: at most 1.2
// times.
//
// Blend-tree weights per call: GetWeightsFreeformDirectional of 8 children
// around the origin (reported), and GetWeights1d of 8 thresholds against its
// anchor, a bare search for the interval and a lerp of its two weights with
// the others cleared: at most 2 times.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <xmmintrin.h>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Tests/ControllerTestSupport.h"
#include "Tests/MuscleClipTestSupport.h"

namespace
{
using math::float4;

constexpr uint32_t kFloats = 256;
constexpr uint32_t kQuaternions = 64;
constexpr uint32_t kSources = 4;

struct BlendData
{
    cobrel::memory::CobrelAllocator alloc{kMemAnimation};
    cobrel::ValueArrayConstant* layout = nullptr;
    cobrel::ValueArray* sources[kSources] = {};
    cobrel::ValueArray* output = nullptr;
    cobrel::ValueArrayMask* mask = nullptr;
    float weights[kSources] = {0.1f, 0.2f, 0.3f, 0.4f};

    BlendData()
    {
        layout = cobrel::CreateValueArrayConstant(cobrel::kValueFloat, kFloats + kQuaternions, alloc);
        for (uint32_t i = 0; i < kQuaternions; ++i)
        {
            layout->m_ValueArray[kFloats + i].m_Type = cobrel::kValueQuaternion;
            layout->m_ValueArray[kFloats + i].m_Index = i;
        }
        for (uint32_t k = 0; k < kSources; ++k)
        {
            sources[k] = cobrel::CreateValueArray(*layout, alloc);
            for (uint32_t i = 0; i < kFloats; ++i)
                sources[k]->m_FloatValues[i] = float(i + k) * 0.01f;
            for (uint32_t i = 0; i < kQuaternions; ++i)
                sources[k]->m_QuaternionValues[i] =
                    math::normalize(float4(0.1f * float(k), 0.01f * float(i), 0.2f, (k & 1) != 0 ? -0.9f : 0.9f));
        }
        output = cobrel::CreateValueArray(*layout, alloc);
        mask = cobrel::CreateValueArrayMask(*layout, alloc);
        cobrel::SetValueMask(*mask, true);
    }
    ~BlendData()
    {
        for (cobrel::ValueArray* s : sources)
            cobrel::DestroyValueArray(s, alloc);
        cobrel::DestroyValueArray(output, alloc);
        cobrel::DestroyValueArrayMask(mask, alloc);
        cobrel::DestroyValueArrayConstant(layout, alloc);
    }
};

void BM_ValueArrayBlend(benchmark::State& state)
{
    BlendData d;
    const cobrel::ValueArray* const* sources = d.sources;
    for (auto _ : state)
    {
        cobrel::ValueArrayBlend(nullptr, *d.output, sources, d.weights, kSources, *d.mask);
        benchmark::DoNotOptimize(d.output->m_FloatValues.Get());
        benchmark::DoNotOptimize(d.output->m_QuaternionValues.Get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ValueArrayBlend);

void BM_ValueArrayBlendAnchor(benchmark::State& state)
{
    BlendData d;
    const float* floats[kSources];
    const float4* quaternions[kSources];
    for (uint32_t k = 0; k < kSources; ++k)
    {
        floats[k] = d.sources[k]->m_FloatValues.Get();
        quaternions[k] = d.sources[k]->m_QuaternionValues.Get();
    }
    float* outFloats = d.output->m_FloatValues.Get();
    float4* outQuaternions = d.output->m_QuaternionValues.Get();
    const uint8_t* floatFlags = d.mask->m_FloatValues.Get();
    const uint8_t* quaternionFlags = d.mask->m_QuaternionValues.Get();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kFloats; ++i)
        {
            if (floatFlags[i] == 0)
                continue;
            float sum = 0.0f;
            for (uint32_t k = 0; k < kSources; ++k)
                sum += floats[k][i] * d.weights[k];
            outFloats[i] = sum;
        }
        for (uint32_t i = 0; i < kQuaternions; ++i)
        {
            if (quaternionFlags[i] == 0)
                continue;
            float4 sum(0, 0, 0, 0);
            for (uint32_t k = 0; k < kSources; ++k)
            {
                const float4 q = quaternions[k][i];
                sum += (math::signbit(math::dot(sum, q)) ? -q : q) * d.weights[k];
            }
            outQuaternions[i] = math::normalize(sum);
        }
        benchmark::DoNotOptimize(outFloats);
        benchmark::DoNotOptimize(outQuaternions);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ValueArrayBlendAnchor);

// The stored bytes of a 2 s clip of 200 curves at 30 frames a second.
struct StoredClip
{
    std::vector<uint8_t> bytes;
    static const char* GetTypeString() { return "Holder"; }

    StoredClip()
    {
        cobrel::memory::ChainedAllocator blob;
        auto* c = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
        auto* clip = blob.Construct<cobrel::animation::Clip>(4);
        c->m_Clip = clip;
        constexpr uint32_t kFrames = 61, kStreamed = 100, kDense = 100;
        std::vector<uint32_t> stream;
        for (uint32_t f = 0; f < kFrames; ++f)
        {
            float time = float(f) / 30.0f;
            uint32_t bits;
            std::memcpy(&bits, &time, 4);
            stream.push_back(bits);
            stream.push_back(kStreamed);
            for (uint32_t curve = 0; curve < kStreamed; ++curve)
                stream.insert(stream.end(), {curve, 0, 0, 0, 0});
        }
        clip->m_StreamedClip.dataSize = uint32_t(stream.size());
        clip->m_StreamedClip.data = blob.ConstructArray<uint32_t>(stream.size(), 4);
        std::memcpy(clip->m_StreamedClip.data.Get(), stream.data(), stream.size() * 4);
        clip->m_StreamedClip.curveCount = kStreamed;
        clip->m_DenseClip.m_FrameCount = kFrames;
        clip->m_DenseClip.m_CurveCount = kDense;
        clip->m_DenseClip.m_SampleRate = 30.0f;
        clip->m_DenseClip.m_SampleArraySize = kFrames * kDense;
        clip->m_DenseClip.m_SampleArray = blob.ConstructArray<float>(kFrames * kDense, 4);
        c->m_ValueArrayDeltaCount = kStreamed + kDense;
        c->m_ValueArrayDelta = blob.ConstructArray<cobrel::animation::ValueDelta>(kStreamed + kDense, 4);
        clip->m_Binding = blob.Construct<cobrel::ValueArrayConstant>(4);
        for (uint32_t row = 42; row < 94; ++row)
            c->m_IndexArray[row] = int32_t(row);
        uint32_t size = cobrel::animation::ClipMuscleConstantBlobSize(*c);
        dynamic_array<uint8_t> out(kMemTempAlloc);
        MemoryCacheWriter cacher(out);
        StreamedBinaryWrite<false> write;
        CachedWriter& writer = write.Init(0);
        writer.InitWrite(cacher);
        write.SetUserData(&blob);
        TransferBlobSerialize(c, "m_MuscleClip", size, "m_MuscleClipSize", write);
        writer.CompleteWriting();
        bytes.assign(out.begin(), out.end());
    }
};

cobrel::animation::ClipMuscleConstant* ReadClip(const StoredClip& stored, cobrel::memory::ChainedAllocator& blob)
{
    cobrel::animation::ClipMuscleConstant* c = nullptr;
    uint32_t size = 0;
    ReadStreamedFromMemory<false>(stored.bytes.data(), stored.bytes.size(), [&](auto& read) {
        read.SetUserData(&blob);
        TransferBlobSerialize(c, "m_MuscleClip", size, "m_MuscleClipSize", read);
    });
    return c;
}

void BM_ValidateMuscleClip(benchmark::State& state)
{
    const StoredClip stored;
    cobrel::memory::ChainedAllocator blob;
    const cobrel::animation::ClipMuscleConstant* c = ReadClip(stored, blob);
    for (auto _ : state)
        benchmark::DoNotOptimize(cobrel::animation::ValidateClipMuscleConstant(*c, blob));
}
BENCHMARK(BM_ValidateMuscleClip);

void BM_ReadMuscleClipAnchor(benchmark::State& state)
{
    const StoredClip stored;
    for (auto _ : state)
    {
        cobrel::memory::ChainedAllocator blob;
        benchmark::DoNotOptimize(ReadClip(stored, blob));
    }
}
BENCHMARK(BM_ReadMuscleClipAnchor);
constexpr uint32_t kSampledCurves = 200;
constexpr uint32_t kFramesSampled = 121;  // 2 s at 60 frames a second

// 200 streamed curves with a new cubic for every curve every 0.1 s.
void BuildStreamed(muscletest::ClipBuilder& builder)
{
    std::vector<muscletest::StreamFrame> frames;
    for (uint32_t k = 0; k <= 20; ++k)
    {
        muscletest::StreamFrame frame{0.1f * float(k), {}};
        for (uint32_t c = 0; c < kSampledCurves; ++c)
            frame.keys.push_back({int32_t(c), 0.01f * float(c), -0.5f, 1.0f + 0.001f * float(k), float(c)});
        frames.push_back(frame);
    }
    builder.Streamed(kSampledCurves, frames);
}

// EvaluateClip through the whole clip, forward at 60 frames a second.
void SampleForward(benchmark::State& state, void (*build)(muscletest::ClipBuilder&))
{
    muscletest::ClipBuilder builder;
    build(builder);
    cobrel::memory::CobrelAllocator alloc{kMemAnimation};
    const cobrel::animation::Clip* clip = &builder.Clip();
    cobrel::animation::ClipMemory* memory = cobrel::animation::CreateClipMemory(clip, kSampledCurves, alloc);
    cobrel::animation::ClipOutput* output = cobrel::animation::CreateClipOutput(kSampledCurves, alloc);
    for (auto _ : state)
        for (uint32_t f = 0; f < kFramesSampled; ++f)
        {
            const cobrel::animation::ClipInput input{float(f) / 60.0f};
            cobrel::animation::EvaluateClip(clip, &input, memory, output);
            benchmark::DoNotOptimize(output->m_Values);
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFramesSampled * kSampledCurves);
    cobrel::animation::DestroyClipMemory(memory, alloc);
    cobrel::animation::DestroyClipOutput(output, alloc);
}

void BM_EvaluateStreamedClip(benchmark::State& state)
{
    SampleForward(state, &BuildStreamed);
}
BENCHMARK(BM_EvaluateStreamedClip);

void BM_EvaluateStreamedClipAnchor(benchmark::State& state)
{
    muscletest::ClipBuilder builder;
    BuildStreamed(builder);
    cobrel::memory::CobrelAllocator alloc{kMemAnimation};
    const cobrel::animation::Clip* clip = &builder.Clip();
    cobrel::animation::ClipMemory* memory = cobrel::animation::CreateClipMemory(clip, kSampledCurves, alloc);
    cobrel::animation::SeekClip(clip->m_StreamedClip, memory->m_StreamedClipCache, 1.0f);
    const cobrel::animation::StreamedCacheEntry* caches = memory->m_StreamedClipCache.caches;
    std::vector<float> out(kSampledCurves);
    for (auto _ : state)
        for (uint32_t f = 0; f < kFramesSampled; ++f)
        {
            const float time = float(f) / 60.0f;
            for (uint32_t i = 0; i < kSampledCurves; ++i)
            {
                const cobrel::animation::StreamedCacheEntry& e = caches[i];
                const float x = time - e.time;
                out[i] = ((e.coeff[0] * x + e.coeff[1]) * x + e.coeff[2]) * x + e.coeff[3];
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFramesSampled * kSampledCurves);
    cobrel::animation::DestroyClipMemory(memory, alloc);
}
BENCHMARK(BM_EvaluateStreamedClipAnchor);

void BuildDense(muscletest::ClipBuilder& builder)
{
    std::vector<std::vector<float>> frames(61, std::vector<float>(kSampledCurves));
    for (uint32_t f = 0; f < frames.size(); ++f)
        for (uint32_t c = 0; c < kSampledCurves; ++c)
            frames[f][c] = 0.01f * float(f * c);
    builder.Dense(0.0f, 30.0f, frames);
}

void BM_EvaluateDenseClip(benchmark::State& state)
{
    SampleForward(state, &BuildDense);
}
BENCHMARK(BM_EvaluateDenseClip);

void BM_EvaluateDenseClipAnchor(benchmark::State& state)
{
    muscletest::ClipBuilder builder;
    BuildDense(builder);
    const cobrel::animation::DenseClip& dense = builder.Clip().m_DenseClip;
    const float* samples = dense.m_SampleArray.Get();
    // The curve count from the clip, as any sampler has it: a count the
    // compiler knew would unroll the whole frame away.
    size_t curves = dense.m_CurveCount;
    benchmark::DoNotOptimize(curves);
    std::vector<float> out(kSampledCurves);
    for (auto _ : state)
        for (uint32_t f = 0; f < kFramesSampled; ++f)
        {
            const float scaled = float(f) / 60.0f * dense.m_SampleRate;
            const int32_t k = int32_t(scaled);
            const float t = scaled - float(k);
            const float* left = samples + size_t(k < 60 ? k : 60) * curves;
            const float* right = samples + size_t(k + 1 < 60 ? k + 1 : 60) * curves;
            // Eight lanes a step in two registers, as fast as a lerp goes
            // without wider registers than the build assumes (200 curves
            // are 25 steps: no remainder to handle).
            const __m128 weight = _mm_set1_ps(t);
            for (size_t i = 0; i < curves; i += 8)
            {
                const __m128 a0 = _mm_loadu_ps(left + i), a1 = _mm_loadu_ps(left + i + 4);
                const __m128 b0 = _mm_loadu_ps(right + i), b1 = _mm_loadu_ps(right + i + 4);
                _mm_storeu_ps(out.data() + i, _mm_add_ps(a0, _mm_mul_ps(_mm_sub_ps(b0, a0), weight)));
                _mm_storeu_ps(out.data() + i + 4, _mm_add_ps(a1, _mm_mul_ps(_mm_sub_ps(b1, a1), weight)));
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFramesSampled * kSampledCurves);
}
BENCHMARK(BM_EvaluateDenseClipAnchor);

void BM_FreeformDirectionalWeights(benchmark::State& state)
{
    controllertest::BlobBuilder blob;
    controllertest::TreeBuilder builder(blob);
    std::vector<Vector2f> positions;
    std::vector<uint32_t> children;
    for (uint32_t i = 0; i < 8; ++i)
    {
        const float a = 0.785398f * float(i);
        positions.push_back(Vector2f(std::cos(a) * (1.0f + 0.25f * float(i & 1)), std::sin(a)));
        children.push_back(i + 1);
    }
    const cobrel::animation::BlendTreeNodeConstant* node =
        builder.Node2d(cobrel::animation::kFreeformDirectional2D, 1, 2, positions, children);
    float weights[8];
    int32_t indices[8];
    Vector2f polar[8];
    float x = 0.3f;
    for (auto _ : state)
    {
        cobrel::animation::GetWeightsFreeformDirectional(*node->m_Blend2dData, weights, indices, polar, x, 0.4f,
                                                         false);
        benchmark::DoNotOptimize(weights);
        benchmark::ClobberMemory();
        x = x > 1.0f ? -1.0f : x + 0.01f;
    }
}
BENCHMARK(BM_FreeformDirectionalWeights);

constexpr float kThresholds[8] = {-1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 3.0f};

void BM_Weights1d(benchmark::State& state)
{
    controllertest::BlobBuilder blob;
    controllertest::TreeBuilder builder(blob);
    const cobrel::animation::BlendTreeNodeConstant* node = builder.Node1d(
        1, std::vector<float>(std::begin(kThresholds), std::end(kThresholds)), {1, 2, 3, 4, 5, 6, 7, 8});
    float weights[8];
    float x = -1.2f;
    for (auto _ : state)
    {
        cobrel::animation::GetWeights1d(*node->m_Blend1dData, weights, x);
        benchmark::DoNotOptimize(weights);
        benchmark::ClobberMemory();
        x = x > 3.2f ? -1.2f : x + 0.037f;
    }
}
BENCHMARK(BM_Weights1d);

void BM_Weights1dAnchor(benchmark::State& state)
{
    // The thresholds from memory, as the node holds them.
    std::vector<float> stored(std::begin(kThresholds), std::end(kThresholds));
    const float* thresholds = stored.data();
    benchmark::DoNotOptimize(thresholds);
    float weights[8];
    float x = -1.2f;
    for (auto _ : state)
    {
        const float v = x < thresholds[0] ? thresholds[0] : (x > thresholds[7] ? thresholds[7] : x);
        uint32_t i = 0;
        while (i + 2 < 8 && v > thresholds[i + 1])
            ++i;
        const float t = (v - thresholds[i]) / (thresholds[i + 1] - thresholds[i]);
        for (float& w : weights)
            w = 0.0f;
        weights[i] = 1.0f - t;
        weights[i + 1] = t;
        benchmark::DoNotOptimize(weights);
        benchmark::ClobberMemory();
        x = x > 3.2f ? -1.2f : x + 0.037f;
    }
}
BENCHMARK(BM_Weights1dAnchor);
}  // namespace
