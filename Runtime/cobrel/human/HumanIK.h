// Corrections of a retargeted humanoid skeleton: the look-at of spine, chest,
// neck, head and eyes, each limb reaching its goal position (with stretch and
// a knee or elbow hint) and rotation, and twist spread along the limbs so
// that lower bones keep their orientation. Every function expects a human
// that HumanIsValid accepts, with axes on its limb bones.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/human/Human.h"

namespace cobrel
{
namespace human
{
// The global rotation that, put in front of a bone at pivot, turns the look
// (from eyes along axis under rotation) toward target, weighted.
math::float4 GetLookAtDeltaQ(const math::float4& pivot, const math::float4& eyesPosition,
                             const math::float4& eyesRotation, const math::float4& eyesAxis,
                             const math::float4& target, const math::float1& weight);
void ReachGoalRotation(const Human& human, const math::float4& goalRotation, uint32_t goal,
                       skeleton::SkeletonPose& local, skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);
// On entry global must match local; on return local holds the result.
void FullBodySolve(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                   skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);

// Keeps factor.x of bone a's twist and moves the rest into its child b, which
// keeps its orientation relative to a's parent.
void HumanFixTwist(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch, uint32_t a,
                   uint32_t b, const math::float1& factor);
// Moves the end bone's twist into the bone above it, in at most iterations
// steps, until it is below epsilon degrees.
void HumanFixEndDoF(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch, uint32_t pre,
                    uint32_t end, float epsilon, int32_t iterations);
// The human's twist factors on all eight limb segments.
void TwistSolve(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch);
}  // namespace human
}  // namespace cobrel
