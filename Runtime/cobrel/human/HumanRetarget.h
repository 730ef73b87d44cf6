// A humanoid pose written onto one avatar's skeleton: muscles become the
// joint degrees of freedom of the bones that own them, fingers the phalanges'
// ones, root and goals are placed in the avatar's space and scale, and the
// hips are set so that the skeleton's mass centre and body orientation
// coincide with the pose's root. Also the measurements the solvers need.
// Every function expects a human that HumanIsValid accepts.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/human/Human.h"

namespace cobrel
{
namespace human
{
void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local, uint32_t bone);
// Bones 1 to 23 and the hands the human has; the hips are not written.
void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local);
void Hand2SkeletonPose(const hand::Hand& hand, const skeleton::Skeleton& skeleton, const hand::HandPose& pose,
                       skeleton::SkeletonPose& local);
// Folds the muscles of an absent neck, chest or shoulder into the bone next
// to it.
void HumanPoseAdjustForMissingBones(const Human& human, HumanPose& pose);
math::float4 HumanComputeBoneMassCenter(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone);
math::float4 HumanComputeOrientation(const Human& human, const skeleton::SkeletonPose& global);
// The mass-weighted centre of the present bones with the body orientation.
math::xform HumanComputeRootXform(const Human& human, const skeleton::SkeletonPose& global);
// The knee or elbow of a goal's limb.
math::float4 HumanGetHintPosition(const Human& human, const skeleton::SkeletonPose& global, uint32_t goal);
// previous, when given, supplies the goals and the muscles; the hips are
// placed from source's muscles either way.
void RetargetTo(const Human& human, const HumanPose& source, const HumanPose* previous, const math::xform& x,
                HumanPose& output, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global);
}  // namespace human
}  // namespace cobrel
