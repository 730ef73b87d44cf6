// A joint's rotation as up to three degrees of freedom: angles about the
// axes of the joint's own frame, scaled by its limits so that -1 and +1 are
// the ends of its range.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace cobrel
{
namespace skeleton
{
// x, y, z the degrees of freedom of the node's local rotation; w is 0.
math::float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& local, int32_t index);
// Replaces the rotation of the node's local transform.
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const math::float4& dof, int32_t index);
// Turns rotation (in and out) so that the node's bone axis points where it
// points under reference; the twist about the bone stays.
void SkeletonAlign(const Skeleton& skeleton, const math::float4& reference, math::float4& rotation, int32_t index);
}  // namespace skeleton
}  // namespace cobrel
