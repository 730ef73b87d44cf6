#include "Runtime/cobrel/animation/ClipSampling.h"

#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace cobrel
{
namespace animation
{
namespace
{
constexpr int32_t kFrameHeadBytes = 8;
constexpr int32_t kKeyBytes = 20;

inline float Cubic(const StreamedCacheEntry& entry, float time)
{
    const float x = time - entry.time;
    return ((entry.coeff[0] * x + entry.coeff[1]) * x + entry.coeff[2]) * x + entry.coeff[3];
}

#if defined(__SSE__)
inline void LerpFour(const float* left, const float* right, __m128 weight, float* out)
{
    const __m128 a = _mm_loadu_ps(left);
    _mm_storeu_ps(out, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(right), a), weight)));
}
#endif

// Sixteen curves a step (at eight, the loop's own add, compare and branch
// were a fifth of a step), then one step of eight and one of four where
// they remain, then single curves; the output never overlaps the frames.
// One index in bytes-scaled addressing for all three arrays, so a step is
// its loads, arithmetic and stores.
inline void Lerp(const float* __restrict left, const float* __restrict right, float t, uint32_t count,
                 float* __restrict out)
{
    size_t i = 0;
    const size_t n = count;
#if defined(__SSE__)
    const __m128 weight = _mm_set1_ps(t);
    // The bound is worked out once, so the loop keeps no second counter.
    const size_t sixteens = n & ~size_t(15);
    for (; i < sixteens; i += 16)
    {
        LerpFour(left + i, right + i, weight, out + i);
        LerpFour(left + i + 4, right + i + 4, weight, out + i + 4);
        LerpFour(left + i + 8, right + i + 8, weight, out + i + 8);
        LerpFour(left + i + 12, right + i + 12, weight, out + i + 12);
    }
    if ((n & 8) != 0)
    {
        LerpFour(left + i, right + i, weight, out + i);
        LerpFour(left + i + 4, right + i + 4, weight, out + i + 4);
        i += 8;
    }
    if ((n & 4) != 0)
    {
        LerpFour(left + i, right + i, weight, out + i);
        i += 4;
    }
#endif
    for (; i < n; ++i)
        out[i] = left[i] + (right[i] - left[i]) * t;
}

inline float ReadFloat(const uint8_t* at)
{
    float v;
    std::memcpy(&v, at, 4);
    return v;
}

inline int32_t ReadInt(const uint8_t* at)
{
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// Inlined into the samplers: out of line, its three results would go
// through memory on every frame.
inline void FramePair(const DenseClip& clip, float time, const float*& left, const float*& right,
                      float& interpolation)
{
    const float scaled = (time - clip.m_BeginTime) * clip.m_SampleRate;
    const int32_t last = clip.m_FrameCount - 1;
    const float end = float(last);
    // The frame index is converted from a time bounded to [-1, last]: a
    // huge, infinite or not-a-number time never reaches the conversion,
    // and truncation toward zero puts the last frame early (-1 < s < 0) at
    // frame 0 with a negative fraction. Outside the bounds both frames are
    // the same end frame, so the fraction is 0 there (an infinite time
    // would otherwise read inf - inf); a time that compares unordered keeps
    // its not-a-number fraction.
    // Each bound is one comparison the compiler makes a min or max
    // instruction, so the frame is found without a branch.
    const float above = scaled > -1.0f ? scaled : -1.0f;
    const float bounded = above < end ? above : end;
    int32_t k = int32_t(bounded);
    k = k < last ? k : last;
    const bool inside = !(scaled <= -1.0f) && !(scaled >= end);
    interpolation = inside ? scaled - float(k) : 0.0f;
    const int32_t leftFrame = k < 0 ? 0 : k;
    const int32_t rightFrame = k + 1 < last ? k + 1 : last;
    const float* samples = clip.m_SampleArray.Get();
    left = samples + int64_t(leftFrame) * clip.m_CurveCount;
    right = samples + int64_t(rightFrame) * clip.m_CurveCount;
}

inline void SampleDense(const DenseClip& clip, float time, float* out)
{
    if (clip.m_FrameCount < 1)
    {
        std::memset(out, 0, sizeof(float) * clip.m_CurveCount);
        return;
    }
    const float* left;
    const float* right;
    float t;
    FramePair(clip, time, left, right, t);
    Lerp(left, right, t, clip.m_CurveCount, out);
}
}  // namespace

ClipMemory* CreateClipMemory(const Clip* clip, int32_t valueCount, memory::Allocator& alloc)
{
    ClipMemory* memory = alloc.Construct<ClipMemory>(4);
    if (memory == nullptr)
        return nullptr;
    const int64_t constants = int64_t(valueCount) - int64_t(clip->m_StreamedClip.curveCount) -
                              int64_t(clip->m_DenseClip.m_CurveCount);
    // Never more constants than the clip holds, never a negative count.
    memory->m_ConstantClipValueCount =
        int32_t(constants < 0 ? 0 : constants > int64_t(clip->m_ConstantClip.curveCount)
                                        ? int64_t(clip->m_ConstantClip.curveCount)
                                        : constants);
    CreateStreamedClipMemory(clip->m_StreamedClip, memory->m_StreamedClipCache, alloc);
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& alloc)
{
    if (memory == nullptr)
        return;
    DestroyStreamedClipMemory(memory->m_StreamedClipCache, alloc);
    alloc.Deallocate(memory);
}

ClipOutput* CreateClipOutput(int32_t valueCount, memory::Allocator& alloc)
{
    ClipOutput* output = alloc.Construct<ClipOutput>(4);
    if (output != nullptr && valueCount > 0)
        output->m_Values = alloc.ConstructArray<float>(size_t(valueCount), 4);
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    if (output->m_Values != nullptr)
        alloc.Deallocate(output->m_Values);
    alloc.Deallocate(output);
}

void CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory, memory::Allocator& alloc)
{
    memory.caches = clip.curveCount != 0 ? alloc.ConstructArray<StreamedCacheEntry>(clip.curveCount, 4) : nullptr;
    if (memory.caches != nullptr)
        std::memset(memory.caches, 0, sizeof(StreamedCacheEntry) * clip.curveCount);
    memory.cacheCount = memory.caches != nullptr ? int32_t(clip.curveCount) : 0;
    memory.time = -INFINITY;
    memory.readByteOffset = 0;
}

void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& alloc)
{
    if (memory.caches != nullptr)
        alloc.Deallocate(memory.caches);
    memory.caches = nullptr;
    memory.cacheCount = 0;
}

void SeekClip(const StreamedClip& clip, StreamedClipMemory& memory, float time)
{
    if (time == memory.time)
        return;
    // A time that went back restarts; so does an unordered one, or the last
    // seek would keep a not-a-number time that no later time compares below.
    if (!(time >= memory.time))
    {
        memory.time = -INFINITY;
        memory.readByteOffset = 0;
    }
    const uint8_t* data = reinterpret_cast<const uint8_t*>(clip.data.Get());
    const int64_t size = int64_t(clip.dataSize) * 4;
    int64_t at = memory.readByteOffset;
    StreamedCacheEntry* caches = memory.caches;
    const uint32_t cacheCount = uint32_t(memory.cacheCount);
    while (at + kFrameHeadBytes <= size)
    {
        const float frameTime = ReadFloat(data + at);
        if (frameTime > time)
            break;
        const int32_t keys = ReadInt(data + at + 4);
        const int64_t next = at + kFrameHeadBytes + int64_t(keys < 0 ? 0 : keys) * kKeyBytes;
        if (keys < 0 || next > size)
            break;
        const uint8_t* key = data + at + kFrameHeadBytes;
        for (int32_t k = 0; k < keys; ++k, key += kKeyBytes)
        {
            const uint32_t curve = uint32_t(ReadInt(key));
            if (curve >= cacheCount)
                continue;
            StreamedCacheEntry& entry = caches[curve];
            entry.time = frameTime;
            std::memcpy(entry.coeff, key + 4, 16);
        }
        at = next;
    }
    memory.time = time;
    memory.readByteOffset = int32_t(at);
}

void SampleClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* out)
{
    SeekClip(clip, memory, time);
    const StreamedCacheEntry* __restrict caches = memory.caches;
    float* __restrict values = out;
    const int32_t count = memory.cacheCount;
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
        for (int32_t lane = 0; lane < 4; ++lane)
            values[i + lane] = Cubic(caches[i + lane], time);
    for (; i < count; ++i)
        values[i] = Cubic(caches[i], time);
}

float SampleClipAtIndex(const StreamedClip& clip, StreamedClipMemory& memory, int32_t index, float time)
{
    SeekClip(clip, memory, time);
    if (uint32_t(index) >= uint32_t(memory.cacheCount))
        return 0.0f;
    return Cubic(memory.caches[index], time);
}

void PrepareBlendValues(const DenseClip& clip, float time, const float*& left, const float*& right,
                        float& interpolation)
{
    FramePair(clip, time, left, right, interpolation);
}

void SampleClip(const DenseClip& clip, float time, float* out)
{
    SampleDense(clip, time, out);
}

float SampleClipAtIndex(const DenseClip& clip, int32_t index, float time)
{
    if (clip.m_FrameCount < 1 || uint32_t(index) >= clip.m_CurveCount)
        return 0.0f;
    const float* left;
    const float* right;
    float t;
    FramePair(clip, time, left, right, t);
    return left[index] + (right[index] - left[index]) * t;
}

void SampleClip(const ConstantClip& clip, uint32_t count, float* out)
{
    if (count != 0)
        std::memcpy(out, clip.data.Get(), sizeof(float) * (count < clip.curveCount ? count : clip.curveCount));
}

float SampleClipAtIndex(const ConstantClip& clip, int32_t index)
{
    return uint32_t(index) < clip.curveCount ? clip.data[uint32_t(index)] : 0.0f;
}

void EvaluateClip(const Clip* clip, const ClipInput* input, ClipMemory* memory, ClipOutput* output)
{
    // The output holds the streamed values, then the dense, then the
    // constants; the dense ones are sampled last, so that they are a jump
    // into the lerp rather than a call.
    float* out = output->m_Values;
    const float time = input->m_Time;
    const uint32_t streamed = clip->m_StreamedClip.curveCount;
    if (streamed != 0)
        SampleClip(clip->m_StreamedClip, memory->m_StreamedClipCache, time, out);
    if (memory->m_ConstantClipValueCount != 0)
        SampleClip(clip->m_ConstantClip, uint32_t(memory->m_ConstantClipValueCount),
                   out + streamed + clip->m_DenseClip.m_CurveCount);
    if (clip->m_DenseClip.m_CurveCount != 0)
        SampleClip(clip->m_DenseClip, time, out + streamed);
}

float EvaluateClipAtIndex(const Clip* clip, const ClipInput* input, ClipMemory* memory, uint32_t index)
{
    if (index < clip->m_StreamedClip.curveCount)
        return SampleClipAtIndex(clip->m_StreamedClip, memory->m_StreamedClipCache, int32_t(index), input->m_Time);
    index -= clip->m_StreamedClip.curveCount;
    if (index < clip->m_DenseClip.m_CurveCount)
        return SampleClipAtIndex(clip->m_DenseClip, int32_t(index), input->m_Time);
    index -= clip->m_DenseClip.m_CurveCount;
    return SampleClipAtIndex(clip->m_ConstantClip, int32_t(index));
}
}  // namespace animation
}  // namespace cobrel
