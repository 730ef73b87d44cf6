// The humanoid channels a muscle clip can carry, by row of its channel
// index array: motion and root transforms, the four goals, the 52 muscles
// and the fingers of both hands, each known by the CRC-32 of its name.
#pragma once

#include <cstdint>

namespace cobrel
{
namespace animation
{
struct ClipMuscleConstant;

inline constexpr int32_t kMotionChannelsEnd = 7;  // rows 0-6: the root-motion transform
inline constexpr int32_t kRootChannelsEnd = 14;   // rows 7-13: the body root

// Builds the lookup table; lookups build it on first use too, once.
void InitializeMuscleClipTables();
// The row whose name has this CRC-32, or -1.
int32_t FindMuscleIndex(uint32_t id);
const char* GetMuscleChannelName(int32_t index);
bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);
}  // namespace animation
}  // namespace cobrel
