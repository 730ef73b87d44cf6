// Sampling a clip's curves at a time: the streamed section read forward
// through its key stream into a per-curve cache of the cubic in force, the
// dense section interpolated between two frames, the constants copied. One
// flat array receives every curve, streamed first, then dense, then constant.
#pragma once

#include <cmath>
#include <cstdint>

#include "Runtime/cobrel/animation/ClipMuscle.h"

namespace cobrel
{
namespace memory
{
class Allocator;
}

namespace animation
{
// The key in force for one streamed curve: from time on,
// ((a x + b) x + c) x + d with x the time since.
struct StreamedCacheEntry
{
    float time;
    float coeff[4];
};

struct StreamedClipMemory
{
    StreamedCacheEntry* caches = nullptr;
    int32_t cacheCount = 0;
    float time = -INFINITY;  // of the last seek; nothing read yet
    int32_t readByteOffset = 0;
};

struct ClipMemory
{
    StreamedClipMemory m_StreamedClipCache;
    int32_t m_ConstantClipValueCount = 0;
};

struct ClipOutput
{
    float* m_Values = nullptr;
};

struct ClipInput
{
    float m_Time = 0.0f;  // seconds on the clip's own time line
};

// valueCount: the clip's curve count, or the leading values a binding needs;
// the constants copied are what it leaves after the streamed and dense curves.
ClipMemory* CreateClipMemory(const Clip* clip, int32_t valueCount, memory::Allocator& alloc);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& alloc);
ClipOutput* CreateClipOutput(int32_t valueCount, memory::Allocator& alloc);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& alloc);

// The cache entries start cleared, so a curve no frame has keyed yet reads 0.
void CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory, memory::Allocator& alloc);
void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& alloc);

// Brings the caches up to time: forward from where the last seek stopped, or
// from the stream's start when time goes back (or either time is not a
// number). Stops at a frame later than time or at the end of the data.
void SeekClip(const StreamedClip& clip, StreamedClipMemory& memory, float time);
void SampleClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* out);
float SampleClipAtIndex(const StreamedClip& clip, StreamedClipMemory& memory, int32_t index, float time);

void PrepareBlendValues(const DenseClip& clip, float time, const float*& left, const float*& right,
                        float& interpolation);
void SampleClip(const DenseClip& clip, float time, float* out);
float SampleClipAtIndex(const DenseClip& clip, int32_t index, float time);

void SampleClip(const ConstantClip& clip, uint32_t count, float* out);
float SampleClipAtIndex(const ConstantClip& clip, int32_t index);

void EvaluateClip(const Clip* clip, const ClipInput* input, ClipMemory* memory, ClipOutput* output);
// By curve index; an index beyond the constants reads 0.
float EvaluateClipAtIndex(const Clip* clip, const ClipInput* input, ClipMemory* memory, uint32_t index);
}  // namespace animation
}  // namespace cobrel
