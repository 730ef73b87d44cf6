/*
 * Computes how large a stored clip constant is and decides whether one read back can be sampled.
 * The size function replays a reader's allocations in their order, padding included. The validator
 * works from the root outward, so a record's range is checked before its fields are used, and it
 * walks the key stream last, because that walk reads words whose range must already be known to
 * lie inside the blob.
 */
#include "Runtime/cobrel/animation/ClipMuscle.h"

#include <cmath>
#include <cstring>

#include "Runtime/cobrel/generic/BlobChecks.h"

namespace cobrel
{
namespace animation
{
namespace
{
// Walks the key stream once: each frame's head and keys inside the data,
// curve indices below the stream's curve count, times not decreasing.
bool StreamIsWellFormed(const StreamedClip& streamed)
{
    const uint32_t* words = streamed.data.Get();
    const uint64_t size = streamed.dataSize;
    uint64_t at = 0;
    // The first frame may start at any time, negative ones included.
    float previous = -INFINITY;
    while (at < size)
    {
        if (size - at < 2)
            return false;
        float time;
        std::memcpy(&time, &words[at], 4);
        const uint64_t keys = words[at + 1];
        // Written as a negated >= so that a NaN time fails too. Dividing the words left, instead
        // of multiplying the count, keeps a huge count from overflowing: with 12 words left, (12 -
        // 2) / 5 allows 2 keys.
        if (!(time >= previous) || keys > (size - at - 2) / 5)
            return false;
        for (uint64_t k = 0; k < keys; ++k)
            if (words[at + 2 + 5 * k] >= streamed.curveCount)
                return false;
        previous = time;
        at += 2 + 5 * keys;
    }
    return true;
}

// Bytes a bump allocation of count elements adds at position `used`.
uint64_t Bump(uint64_t used, uint64_t size, uint64_t alignment)
{
    // Rounds up to the alignment, which must be a power of two, then adds the size: used 10,
    // alignment 4, size 8 gives 12 + 8 = 20.
    return ((used + alignment - 1) & ~(alignment - 1)) + size;
}
}  // namespace

uint64_t ClipCurveCount(const Clip& clip)
{
    // The first operand is widened so that the sum of three 32-bit counts cannot wrap.
    return uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.curveCount;
}

uint32_t ClipMuscleConstantBlobSize(const ClipMuscleConstant& constant)
{
    // The reader's order of allocation: the root, the clip record, the key
    // stream, the dense samples, the constants, the binding record and its
    // entries, then the start and stop values.
    uint64_t used = sizeof(ClipMuscleConstant);
    if (const Clip* clip = constant.m_Clip.Get())
    {
        used = Bump(used, sizeof(Clip), alignof(Clip));
        if (clip->m_StreamedClip.dataSize != 0)
            used = Bump(used, uint64_t(clip->m_StreamedClip.dataSize) * 4, 4);
        if (clip->m_DenseClip.m_SampleArraySize != 0)
            used = Bump(used, uint64_t(clip->m_DenseClip.m_SampleArraySize) * 4, 4);
        if (clip->m_ConstantClip.curveCount != 0)
            used = Bump(used, uint64_t(clip->m_ConstantClip.curveCount) * 4, 4);
        used = Bump(used, sizeof(ValueArrayConstant), alignof(ValueArrayConstant));
        if (const ValueArrayConstant* binding = clip->m_Binding.Get(); binding != nullptr && binding->m_Count != 0)
            used = Bump(used, uint64_t(binding->m_Count) * sizeof(ValueConstant), alignof(ValueConstant));
    }
    if (constant.m_ValueArrayDeltaCount != 0)
        used = Bump(used, uint64_t(constant.m_ValueArrayDeltaCount) * sizeof(ValueDelta), alignof(ValueDelta));
    // Saturates instead of truncating, so an oversized tree does not report a small size.
    return used > UINT32_MAX ? UINT32_MAX : uint32_t(used);
}

bool ValidateClipMuscleConstant(const ClipMuscleConstant& constant, const memory::ChainedAllocator& blob)
{
    if (!RecordInside(constant.m_Clip, blob) ||
        !ArrayInside(constant.m_ValueArrayDelta, constant.m_ValueArrayDeltaCount, blob))
        return false;
    const Clip& clip = *constant.m_Clip;
    const StreamedClip& streamed = clip.m_StreamedClip;
    const DenseClip& dense = clip.m_DenseClip;
    if (!ArrayInside(streamed.data, streamed.dataSize, blob) ||
        !ArrayInside(dense.m_SampleArray, dense.m_SampleArraySize, blob) ||
        !ArrayInside(clip.m_ConstantClip.data, clip.m_ConstantClip.curveCount, blob))
        return false;
    if (!clip.m_Binding.IsNull())
    {
        if (!RecordInside(clip.m_Binding, blob) ||
            !ArrayInside(clip.m_Binding->m_ValueArray, clip.m_Binding->m_Count, blob))
            return false;
    }
    // The product is taken in 64 bits: 3 frames of 4 curves need 12 samples. The last test catches
    // 0 frames with 5 curves, where the product 0 would match an empty array.
    if (dense.m_FrameCount < 0 ||
        uint64_t(dense.m_FrameCount) * dense.m_CurveCount != uint64_t(dense.m_SampleArraySize) ||
        (dense.m_CurveCount != 0 && dense.m_FrameCount < 1))
        return false;
    const uint64_t curves = ClipCurveCount(clip);
    for (int32_t index : constant.m_IndexArray)
        if (index != -1 && (index < 0 || uint64_t(index) >= curves))
            return false;
    return StreamIsWellFormed(streamed);
}
}  // namespace animation
}  // namespace cobrel
