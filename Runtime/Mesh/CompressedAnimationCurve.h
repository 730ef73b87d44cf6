// A rotation curve of an animation clip in bit-packed form: key times as
// delta-coded hundredths of a second, each rotation in 32 bits, tangents in
// 6 bits each over their common range (four per key when every key's in and
// out tangents agree, else eight).
#pragma once

#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mesh/PackedBitVector.h"

class CompressedAnimationCurve
{
public:
    // Keys one curve may hold (about 4.8 hours at 60 keys a second).
    static constexpr uint32_t kMaxCompressedKeys = 1u << 20;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

    void CompressQuatCurve(const LudraStr& path, const AnimationCurveQuat& curve);
    // Rebuilds path and curve (its cache invalidated). False, with the curve
    // left empty, when the packed parts do not agree on a key count.
    bool DecompressQuatCurve(LudraStr& path, AnimationCurveQuat& curve) const;

    // The time part of each direction. A curve starting before 0 comes back
    // starting at 0; times are truncated to hundredths.
    void CompressTimeKeys(const AnimationCurveQuat& curve);
    bool DecompressTimeKeys(AnimationCurveQuat& curve) const;

    LudraStr m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;
};
