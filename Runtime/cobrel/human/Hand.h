// The description of one humanoid hand: which skeleton node plays each of the
// fifteen phalanges, and the names of fingers, phalanges and finger degrees of
// freedom that clip channels and the animator's user-facing names are built of.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/human/HumanPose.h"

namespace cobrel
{
namespace hand
{
enum Finger : uint32_t
{
    kThumb = 0,
    kIndex,
    kMiddle,
    kRing,
    kLittle,
    kFingerCount
};

enum Phalange : uint32_t
{
    kProximal = 0,
    kIntermediate,
    kDistal,
    kPhalangeCount
};

enum FingerDoF : uint32_t
{
    kProximalDownUp = 0,
    kProximalInOut,
    kIntermediateCloseOpen,
    kDistalCloseOpen,
    kFingerDoFCount
};

inline constexpr uint32_t kHandBoneCount = uint32_t(kFingerCount) * uint32_t(kPhalangeCount);
static_assert(uint32_t(kFingerCount) * uint32_t(kFingerDoFCount) == kHandDoFCount);

// Phalange p of finger f is at f * 3 + p; -1 where the hand has none.
struct Hand
{
    int32_t m_HandBoneIndex[kHandBoneCount];

    Hand()
    {
        for (int32_t& index : m_HandBoneIndex)
            index = -1;
    }
};

inline constexpr uint32_t HandBoneIndex(uint32_t finger, uint32_t phalange) { return finger * uint32_t(kPhalangeCount) + phalange; }

const char* FingerName(uint32_t finger);
const char* PhalangeName(uint32_t phalange);
const char* FingerDoFName(uint32_t dof);
}  // namespace hand
}  // namespace cobrel
