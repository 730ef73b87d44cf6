// The humanoid channels a muscle clip can carry, by row of its channel
// index array: motion and root transforms, the four goals, the 52 muscles
// and the fingers of both hands, each known by the CRC-32 of its name.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/generic/Math.h"

namespace cobrel
{
namespace human
{
struct HumanPose;
}

namespace animation
{
struct ClipMuscleConstant;
struct ClipMemory;
struct ValueDelta;

inline constexpr int32_t kMotionChannelsEnd = 7;  // rows 0-6: the root-motion transform
inline constexpr int32_t kRootChannelsEnd = 14;   // rows 7-13: the body root
inline constexpr int32_t kGoalChannelsStart = 14;  // seven rows per goal
inline constexpr int32_t kMuscleChannelsStart = 42;
inline constexpr int32_t kLeftFingerChannelsStart = 94;
inline constexpr int32_t kRightFingerChannelsStart = 114;

// Builds the lookup table; lookups build it on first use too, once.
void InitializeMuscleClipTables();
// The row whose name has this CRC-32, or -1.
int32_t FindMuscleIndex(uint32_t id);
const char* GetMuscleChannelName(int32_t index);
bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);
// Streamed, dense and constant curves together.
uint32_t GetClipCurveCount(const ClipMuscleConstant& constant);

// Seconds into the clip for a state's normalized time: looped (the fraction
// of time + cycleOffset, negative before the start) or clamped to [0, 1],
// then reversed when asked. cycleOut receives the whole cycles of
// time + cycleOffset either way.
float ComputeClipTime(float normalizedTimeIn, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& normalizedTimeOut, float& cycleOut);

// Transforms read from seven channels (T.xyz, Q.xyzw): an absent channel
// reads 0, an absent Q.w 1; the rotation is normalized, the scale 1.
math::xform EvaluateMotion(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
math::xform EvaluateRoot(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
math::xform EvaluateGoal(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int32_t goalIndex);
math::xform GetMotionStartX(const ClipMuscleConstant& constant);
math::xform GetMotionStopX(const ClipMuscleConstant& constant);
math::xform GetRootStartX(const ClipMuscleConstant& constant);
math::xform GetRootStopX(const ClipMuscleConstant& constant);

// The root, the goals' transforms, the muscles and the fingers of a pose from
// sampled values or from the curves' start values; nothing else of it.
void GetHumanPose(const ClipMuscleConstant& constant, const float* values, human::HumanPose& pose);
void GetHumanPose(const ClipMuscleConstant& constant, const ValueDelta* deltas, human::HumanPose& pose);
}  // namespace animation
}  // namespace cobrel
