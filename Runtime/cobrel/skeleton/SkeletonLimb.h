// Two-bone limbs (a upper joint, b middle joint, c end; b's parent is a and
// c's is b): stretching towards a far goal, bending to reach it and swivelling
// towards a hint. Positions come from the global pose, which must be current
// for a, b and c on entry; results go to the local pose, and the global pose
// is left as working space.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace cobrel
{
namespace skeleton
{
void Skeleton2BoneAdjustLength(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const math::float4& goal,
                               const math::float1& ratio, SkeletonPose& local, SkeletonPose& global);
void Skeleton2BoneIK(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const math::float4& goal,
                     float weight, SkeletonPose& local, SkeletonPose& global);
void Skeleton2BoneAdjustHint(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const math::float4& hint,
                             float weight, SkeletonPose& local, SkeletonPose& global, float bendRatio);
}  // namespace skeleton
}  // namespace cobrel
