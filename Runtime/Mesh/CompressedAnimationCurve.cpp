/*
 * Packs a rotation curve into three bit-packed vectors for times, rotations and slopes, and
 * rebuilds it from them. Packing flattens the keys into plain arrays first. Unpacking checks that
 * the three counts agree, lets DecompressTimeKeys create the keys, and then fills rotations and
 * slopes into those keys, so the times must come first.
 */
#include "Runtime/Mesh/CompressedAnimationCurve.h"

#include <cstring>
#include <vector>

namespace
{
using QuatKey = KeyframeTpl<Quaternionf>;

void WriteQuat(float* to, const Quaternionf& q)
{
    to[0] = q.x;
    to[1] = q.y;
    to[2] = q.z;
    to[3] = q.w;
}

Quaternionf ReadQuat(const float* from)
{
    return Quaternionf(from[0], from[1], from[2], from[3]);
}

// Exact on purpose of the layout: out-slopes are dropped only when in-slopes can stand in for them
// unchanged. A NaN compares unequal and so keeps both sets.
bool SameSlope(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void CompressedAnimationCurve::CompressTimeKeys(const AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    // Only a negative first time shifts the curve: -0.5 and 0.5 become 0 and 100 hundredths, while
    // a start at 0.125 stays and is stored as 12.
    float base = 0.0f;
    if (count > 0 && curve.GetKey(0).time < base)
        base = curve.GetKey(0).time;
    std::vector<uint32_t> differences(static_cast<size_t>(count));
    uint32_t previous = 0;
    for (int i = 0; i < count; ++i)
    {
        // A NaN, unsorted or out-of-range time would wrap the unsigned
        // difference: such a key keeps the time before it.
        const float hundredths = (curve.GetKey(i).time - base) * 100.0f;
        // The cap is the largest float below 2^32; converting anything larger to uint32_t would be
        // undefined. A NaN fails the first test and becomes 0.
        const uint32_t q = hundredths > 0.0f ? (hundredths < 4294967040.0f ? uint32_t(hundredths) : 4294967040u) : 0u;
        // Times of 0.5, 0.25 and 0.75 give 50, 25 and 75, stored as 50, 0 and 25.
        differences[size_t(i)] = q >= previous ? q - previous : 0;
        previous = q >= previous ? q : previous;
    }
    m_Times.PackInts(differences.data(), count);
}

bool CompressedAnimationCurve::DecompressTimeKeys(AnimationCurveQuat& curve) const
{
    // Zero-bit times take no bytes, so the count alone is not bounded by
    // the data; no clip holds more keys in one curve than this.
    if (m_Times.m_NumItems > kMaxCompressedKeys)
        return false;
    std::vector<uint32_t> differences(m_Times.m_NumItems);
    if (!m_Times.UnpackInts(differences.data()))
        return false;
    std::vector<QuatKey> keys(differences.size());
    // Many 32-bit differences can add up past 32 bits, so the sum is wider.
    uint64_t sum = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        sum += differences[i];
        keys[i].time = float(double(sum) * 0.01);
    }
    curve.Assign(keys.data(), keys.data() + keys.size());
    return true;
}

void CompressedAnimationCurve::CompressQuatCurve(const LudraStr& path, const AnimationCurveQuat& curve)
{
    CompressTimeKeys(curve);
    const int count = curve.GetKeyCount();
    std::vector<Quaternionf> values(static_cast<size_t>(count));
    std::vector<float> slopes(static_cast<size_t>(count) * 8);
    bool sameSlopes = true;
    for (int i = 0; i < count; ++i)
    {
        const QuatKey& key = curve.GetKey(i);
        values[size_t(i)] = key.value;
        WriteQuat(&slopes[size_t(i) * 4], key.inSlope);
        // All in-slopes come before all out-slopes, so packing just the first count * 4 floats
        // drops exactly the out-slopes.
        WriteQuat(&slopes[size_t(count + i) * 4], key.outSlope);
        sameSlopes = sameSlopes && SameSlope(key.inSlope, key.outSlope);
    }
    m_Values.PackQuats(values.data(), count);
    m_Slopes.PackFloats(slopes.data(), 1, 4, sameSlopes ? count * 4 : count * 8, 6, false);
    m_PreInfinity = curve.GetPreInfinityInternal();
    m_PostInfinity = curve.GetPostInfinityInternal();
    m_Path = path;
}

bool CompressedAnimationCurve::DecompressQuatCurve(LudraStr& path, AnimationCurveQuat& curve) const
{
    // The path and infinity modes are written before any check, so they change even when the
    // result is false.
    path = m_Path;
    curve.SetPreInfinityInternal(m_PreInfinity);
    curve.SetPostInfinityInternal(m_PostInfinity);
    // The slope count is compared in 64 bits below, since 2^30 keys times 4 would wrap to 0 in 32.
    const uint32_t count = m_Times.m_NumItems;
    // The rotations take 32 bits a key, so a consistent count is bounded by
    // the stored bytes before anything is sized by it.
    const bool agree = m_Values.m_NumItems == count && m_Values.IsConsistent() &&
                       (m_Slopes.m_NumItems == uint64_t(count) * 4 || m_Slopes.m_NumItems == uint64_t(count) * 8) &&
                       count <= kMaxCompressedKeys;
    if (!agree || !DecompressTimeKeys(curve))
    {
        curve.Assign(nullptr, nullptr);
        return false;
    }
    std::vector<Quaternionf> values(count);
    std::vector<float> slopes(m_Slopes.m_NumItems);
    if (!m_Values.UnpackQuats(values.data()) ||
        (count != 0 && !m_Slopes.UnpackFloats(slopes.data(), 1, 4, 0, int(m_Slopes.m_NumItems))))
    {
        curve.Assign(nullptr, nullptr);
        return false;
    }
    // Three keys with 24 slope floats have separate out-slopes; with 12, each in-slope serves for
    // both.
    const bool eight = m_Slopes.m_NumItems == uint64_t(count) * 8 && count != 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        QuatKey& key = curve.GetKeyForWriting(int(i));
        key.value = values[i];
        key.inSlope = ReadQuat(&slopes[size_t(i) * 4]);
        key.outSlope = eight ? ReadQuat(&slopes[size_t(count + i) * 4]) : key.inSlope;
    }
    // The keys were changed in place after Assign, so whatever the curve cached before is stale.
    curve.InvalidateCache();
    return true;
}
