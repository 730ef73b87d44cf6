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
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/generic/ValueArray.h"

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
}  // namespace
