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
// the same two frames of the same sample array, found as any sampler must
// (the clip's begin time, rate and frame count, both frames clamped to it),
// eight lanes a step over the clip's curve count; its values are checked
// bit for bit against the clip's sampling before it runs: at most 1.2 times.
//
// One frame of a 30-bone generic rig whose controller plays a 1D tree of
// two dense clips (10 curves a bone: translation, rotation, scale), through
// the animator's order: the state machine, the layers and the write of the
// values into the skeleton pose. Its anchor: a bare loop that finds the
// tree's two weights, lerps the same keys of both clips, blends the 30
// translations, rotations (sign-aligned, normalized) and scales by those
// weights and stores them into the same pose: at most 3 times.
//
// Blend-tree weights per call: GetWeightsFreeformDirectional of 8 children
// around the origin (reported), and GetWeights1d of 8 thresholds against its
// anchor, a bare search for the interval and a lerp of its two weights with
// the others cleared: at most 2 times.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <xmmintrin.h>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/cobrel/ControllerTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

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

// The anchor's frame pair and lerp for one time: the scaled time from the
// clip's begin time and rate, its integer part and fraction, both frames
// clamped to the clip's frame count, then eight lanes a step.
[[gnu::always_inline]] inline void LerpDenseFrame(const cobrel::animation::DenseClip& dense, const float* samples,
                                                  size_t curves, float time, float* out)
{
    const float scaled = (time - dense.m_BeginTime) * dense.m_SampleRate;
    const int32_t last = dense.m_FrameCount - 1;
    const int32_t k = int32_t(scaled);
    const float t = scaled - float(k);
    const int32_t leftFrame = k < 0 ? 0 : k;
    const int32_t rightFrame = k + 1 < 0 ? 0 : k + 1;
    const float* left = samples + size_t(leftFrame < last ? leftFrame : last) * curves;
    const float* right = samples + size_t(rightFrame < last ? rightFrame : last) * curves;
    // Eight lanes a step in two registers, as fast as a lerp goes without
    // wider registers than the build assumes (200 curves are 25 steps: no
    // remainder to handle).
    const __m128 weight = _mm_set1_ps(t);
    for (size_t i = 0; i < curves; i += 8)
    {
        const __m128 a0 = _mm_loadu_ps(left + i), a1 = _mm_loadu_ps(left + i + 4);
        const __m128 b0 = _mm_loadu_ps(right + i), b1 = _mm_loadu_ps(right + i + 4);
        _mm_storeu_ps(out + i, _mm_add_ps(a0, _mm_mul_ps(_mm_sub_ps(b0, a0), weight)));
        _mm_storeu_ps(out + i + 4, _mm_add_ps(a1, _mm_mul_ps(_mm_sub_ps(b1, a1), weight)));
    }
}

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
    // Every frame's values are the sampler's, bit for bit.
    {
        cobrel::memory::CobrelAllocator alloc{kMemAnimation};
        cobrel::animation::ClipMemory* memory =
            cobrel::animation::CreateClipMemory(&builder.Clip(), kSampledCurves, alloc);
        cobrel::animation::ClipOutput* output = cobrel::animation::CreateClipOutput(kSampledCurves, alloc);
        bool same = true;
        for (uint32_t f = 0; f < kFramesSampled; ++f)
        {
            const cobrel::animation::ClipInput input{float(f) / 60.0f};
            cobrel::animation::EvaluateClip(&builder.Clip(), &input, memory, output);
            LerpDenseFrame(dense, samples, curves, input.m_Time, out.data());
            same = same && std::memcmp(out.data(), output->m_Values, sizeof(float) * kSampledCurves) == 0;
        }
        cobrel::animation::DestroyClipMemory(memory, alloc);
        cobrel::animation::DestroyClipOutput(output, alloc);
        if (!same)
        {
            state.SkipWithError("the anchor's values differ from the clip's sampling");
            return;
        }
    }
    for (auto _ : state)
        for (uint32_t f = 0; f < kFramesSampled; ++f)
        {
            LerpDenseFrame(dense, samples, curves, float(f) / 60.0f, out.data());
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

constexpr uint32_t kRigBones = 30;
constexpr uint32_t kCurvesPerBone = 10;  // t.xyz, q.xyzw, s.xyz
constexpr uint32_t kRigFrames = 31;      // 1 s at 30 frames a second

// The rig, its two clips and its controller, bound and ready to evaluate.
struct Rig
{
    Rig()
    {
        using namespace cobrel::animation;
        for (uint32_t k = 0; k < 2; ++k)
        {
            std::vector<std::vector<float>> frames(kRigFrames, std::vector<float>(kRigBones * kCurvesPerBone));
            for (uint32_t f = 0; f < kRigFrames; ++f)
                for (uint32_t b = 0; b < kRigBones; ++b)
                {
                    float* c = frames[f].data() + b * kCurvesPerBone;
                    const float a = 0.02f * float(f) + 0.01f * float(b) + 0.3f * float(k);
                    const float v[kCurvesPerBone] = {a, 0.1f * float(b), -a, 0.0f, std::sin(a), 0.0f, std::cos(a),
                                                     1.0f, 1.0f + 0.1f * a, 1.0f};
                    std::copy(std::begin(v), std::end(v), c);
                }
            clips[k].Dense(0.0f, 30.0f, frames);
            clips[k].Constant().m_StopTime = 1.0f;
            clips[k].Constant().m_LoopTime = true;
        }
        controllertest::TreeBuilder tree(blob);
        tree.Node1d(kSpeed, {0.0f, 1.0f}, {1, 2});
        tree.Leaf(0);
        tree.Leaf(1);
        cobrel::statemachine::StateConstant* state = controllertest::State(blob, 1, tree.Build(), 0, {});
        cobrel::statemachine::StateMachineConstant* machine = controllertest::Machine(blob, {state}, {});
        LayerConstant* layer = blob.New<LayerConstant>();
        controller = blob.New<ControllerConstant>();
        controller->m_LayerCount = 1;
        controller->m_LayerArray = blob.Pointers(std::vector<LayerConstant*>{layer});
        controller->m_StateMachineCount = 1;
        controller->m_StateMachineArray = blob.Pointers(std::vector<cobrel::statemachine::StateMachineConstant*>{machine});
        controller->m_Values = parameters.layout;
        controller->m_DefaultValues = parameters.values;
        parameters.values->m_FloatValues[0] = 0.3f;

        avatar = animassettest::MakeAvatar(avatarBlob, kRigBones);
        set = CreateAnimationSet(controller, 2, alloc);
        // One position, rotation and scale slot a bone, bone b's from curves
        // 10 b on.
        set->m_ValuesConstant = cobrel::CreateValueArrayConstant(cobrel::kValuePosition, 3 * kRigBones, alloc);
        for (uint32_t i = 0; i < 3 * kRigBones; ++i)
        {
            const uint32_t kinds[3] = {cobrel::kValuePosition, cobrel::kValueQuaternion, cobrel::kValueScale};
            set->m_ValuesConstant->m_ValueArray[i].m_Type = kinds[i / kRigBones];
            set->m_ValuesConstant->m_ValueArray[i].m_Index = i % kRigBones;
        }
        for (uint32_t k = 0; k < 2; ++k)
        {
            AnimationSetClip& slot = set->m_Clips[k];
            slot.m_Clip = &clips[k].Constant();
            slot.m_ClipIndex = int32_t(k);
            int16_t** tables[3] = {&slot.m_Bindings.m_Bindings0, &slot.m_Bindings.m_Bindings1,
                                   &slot.m_Bindings.m_Bindings2};
            const int16_t offsets[3] = {0, 3, 7};
            for (uint32_t kind = 0; kind < 3; ++kind)
            {
                *tables[kind] = alloc.ConstructArray<int16_t>(kRigBones, 4);
                for (uint32_t b = 0; b < kRigBones; ++b)
                    (*tables[kind])[b] = int16_t(b * kCurvesPerBone + offsets[kind]);
            }
        }
        setMemory = CreateAnimationSetMemory(set, false, alloc);
        binding = CreateControllerBindingConstant(controller, avatar, set, 3 * kRigBones, alloc);
        for (uint32_t b = 0; b < kRigBones; ++b)
            binding->m_SkeletonTQSMap[b] = {int32_t(b), int32_t(b), int32_t(b)};
        memory = CreateAvatarMemory(alloc);
        memory->m_ControllerMemory =
            CreateControllerMemory(*controller, avatar, set, *binding->m_DynamicValuesConstant, false, alloc);
        input = CreateAvatarInput(alloc);
        SetAvatarInputLayerCount(*input, 1, alloc);
        input->m_DeltaTime = 1.0f / 60.0f;
        workspace = CreateAvatarWorkspace(avatar, alloc);
        workspace->m_ControllerWorkspace =
            CreateControllerWorkspace(controller, avatar, set, *binding->m_DynamicValuesConstant, false, alloc);
        output = CreateAvatarOutput(avatar, false, alloc);
        output->m_OutputValues = cobrel::CreateValueArray(*binding->m_DynamicValuesConstant, alloc);
    }
    ~Rig()
    {
        using namespace cobrel::animation;
        DestroyControllerWorkspace(workspace->m_ControllerWorkspace, alloc);
        DestroyAvatarWorkspace(workspace, alloc);
        DestroyAvatarOutput(output, alloc);
        DestroyAvatarInput(input, alloc);
        DestroyControllerMemory(memory->m_ControllerMemory.Get(), alloc);
        DestroyAvatarMemory(memory, alloc);
        DestroyControllerBindingConstant(binding, alloc);
        DestroyAnimationSetMemory(setMemory, alloc);
        DestroyAnimationSet(set, alloc);
    }

    static constexpr uint32_t kSpeed = 0x5EED;
    controllertest::BlobBuilder blob;
    controllertest::Parameters parameters{blob, {controllertest::Parameters::Float(kSpeed, 0)}};
    cobrel::memory::ChainedAllocator avatarBlob;
    muscletest::ClipBuilder clips[2];
    cobrel::memory::CobrelAllocator alloc{kMemAnimation};
    cobrel::animation::ControllerConstant* controller = nullptr;
    cobrel::animation::AvatarConstant* avatar = nullptr;
    cobrel::animation::AnimationSet* set = nullptr;
    cobrel::animation::AnimationSetMemory* setMemory = nullptr;
    cobrel::animation::ControllerBindingConstant* binding = nullptr;
    cobrel::animation::AvatarMemory* memory = nullptr;
    cobrel::animation::AvatarInput* input = nullptr;
    cobrel::animation::AvatarWorkspace* workspace = nullptr;
    cobrel::animation::AvatarOutput* output = nullptr;
};

void BM_ControllerFrame(benchmark::State& state)
{
    using namespace cobrel::animation;
    Rig rig;
    cobrel::skeleton::SkeletonPose& pose = *rig.output->m_OutputSkeletonPose;
    for (auto _ : state)
    {
        EvaluateAvatarSM(rig.avatar, rig.input, rig.output, rig.memory, rig.workspace, rig.controller, rig.set);
        EvaluateAvatarLayers(*rig.binding, rig.input, rig.output, rig.memory, rig.workspace, rig.setMemory);
        SkeletonPoseFromValue(*rig.avatar->m_AvatarSkeleton, *rig.avatar->m_AvatarSkeletonPose, *rig.output->m_OutputValues,
                              rig.binding->m_SkeletonTQSMap, rig.binding->m_SkeletonTQSMapCount, pose, nullptr, 0);
        benchmark::DoNotOptimize(pose.m_X.Get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ControllerFrame);

void BM_ControllerFrameAnchor(benchmark::State& state)
{
    using math::float4;
    Rig rig;
    cobrel::skeleton::SkeletonPose& pose = *rig.output->m_OutputSkeletonPose;
    const float* samples[2] = {rig.clips[0].Clip().m_DenseClip.m_SampleArray.Get(),
                               rig.clips[1].Clip().m_DenseClip.m_SampleArray.Get()};
    std::vector<float> thresholds = {0.0f, 1.0f};
    const float* speed = &rig.parameters.values->m_FloatValues[0];
    float time = 0.0f;
    for (auto _ : state)
    {
        // The tree's weights: the interval's lerp.
        const float x = *speed < thresholds[0] ? thresholds[0] : (*speed > thresholds[1] ? thresholds[1] : *speed);
        const float w1 = (x - thresholds[0]) / (thresholds[1] - thresholds[0]), w0 = 1.0f - w1;
        time += 1.0f / 60.0f;
        time = time >= 1.0f ? time - 1.0f : time;
        const float scaled = time * 30.0f;
        const int32_t k = int32_t(scaled);
        const float t = scaled - float(k);
        const size_t row = kRigBones * kCurvesPerBone;
        const size_t left = size_t(k < int32_t(kRigFrames) - 1 ? k : kRigFrames - 1) * row;
        const size_t right = size_t(k + 1 < int32_t(kRigFrames) - 1 ? k + 1 : kRigFrames - 1) * row;
        for (uint32_t b = 0; b < kRigBones; ++b)
        {
            float v[2][kCurvesPerBone];
            for (uint32_t c = 0; c < 2; ++c)
                for (uint32_t i = 0; i < kCurvesPerBone; ++i)
                {
                    const float a = samples[c][left + b * kCurvesPerBone + i];
                    const float z = samples[c][right + b * kCurvesPerBone + i];
                    v[c][i] = a + (z - a) * t;
                }
            math::xform& out = pose.m_X[b];
            out.t = float4(v[0][0], v[0][1], v[0][2], 0.0f) * w0 + float4(v[1][0], v[1][1], v[1][2], 0.0f) * w1;
            const float4 q0(v[0][3], v[0][4], v[0][5], v[0][6]), q1(v[1][3], v[1][4], v[1][5], v[1][6]);
            out.q = math::normalize(q0 * w0 + (math::signbit(math::dot(q0, q1)) ? -q1 : q1) * w1);
            out.s = float4(v[0][7], v[0][8], v[0][9], 1.0f) * w0 + float4(v[1][7], v[1][8], v[1][9], 1.0f) * w1;
        }
        benchmark::DoNotOptimize(pose.m_X.Get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ControllerFrameAnchor);
}  // namespace
