// The avatar's side of a frame: the scratch poses it works in, what it
// hands back (values, skeleton pose, motion, the two human poses), and the
// steps after the layers: moving the character by its root motion,
// retargeting a humanoid onto its skeleton, solving its goals, writing the
// human skeleton into the avatar's, and turning values into skeleton poses
// and back.
#pragma once

#include <cstdint>

#include "Runtime/cobrel/generic/Math.h"

namespace cobrel
{
struct ValueArray;
namespace memory
{
class Allocator;
}
namespace skeleton
{
struct Skeleton;
struct SkeletonPose;
}  // namespace skeleton
namespace human
{
struct HumanPose;
}
namespace animation
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct ControllerBindingConstant;
struct ControllerConstant;
struct ControllerWorkspace;
struct MotionOutput;
struct SkeletonTQSMap;

struct alignas(16) AvatarWorkspace
{
    // Humanoids only: the human skeleton's local, global and scratch poses
    // and a pose to build clip start poses in.
    skeleton::SkeletonPose* m_HumanSkeletonPose = nullptr;
    skeleton::SkeletonPose* m_HumanSkeletonPoseGlobal = nullptr;
    skeleton::SkeletonPose* m_HumanSkeletonPoseScratch = nullptr;
    // A root-motion bone only: its chain from the root, local and global.
    skeleton::SkeletonPose* m_RootMotionChainPose = nullptr;
    skeleton::SkeletonPose* m_RootMotionChainGlobalPose = nullptr;
    human::HumanPose* m_HumanPoseScratch = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;  // set by the animator, not owned
    math::xform m_NewAvatarX;
    math::float4 m_FootSpeeds = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    bool m_IKOnFeet = false;
};

// m_OutputValues and m_OutputMotion are created by the animator, with the
// allocator the output is destroyed with.
struct AvatarOutput
{
    ValueArray* m_OutputValues = nullptr;
    skeleton::SkeletonPose* m_OutputSkeletonPose = nullptr;
    MotionOutput* m_OutputMotion = nullptr;
    human::HumanPose* m_OutputBasePose = nullptr;
    human::HumanPose* m_OutputHumanPose = nullptr;
};

// Whether the avatar has a root-motion bone.
bool AvatarHasRootMotionBone(const AvatarConstant* avatar);

// Null, with everything given back, when the allocator has no room.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant* avatar, memory::Allocator& alloc);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& alloc);
AvatarOutput* CreateAvatarOutput(const AvatarConstant* avatar, bool hasTransformHierarchy, memory::Allocator& alloc);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& alloc);

// Moves the character's transform by the frame's root motion (a humanoid's
// scaled by its human scale).
void EvaluateAvatarX(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                     AvatarMemory* memory, AvatarWorkspace* workspace);
void EvaluateAvatarRetarget(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                            AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller);
void SetIKOnFeet(bool left, const AvatarConstant* avatar, const AvatarInput* input, AvatarMemory* memory,
                 AvatarWorkspace* workspace, AvatarOutput* output);
void EvaluateAvatarIK(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                      AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller,
                      bool updateHints);
void EvaluateAvatarEnd(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                       AvatarMemory* memory, AvatarWorkspace* workspace);

// Nodes from start to the last, skipping those whose reverse entry (when
// given) is not -1: each part from the values where the map has a slot,
// from the default pose where it has -1 (or the map ends).
void SkeletonPoseFromValue(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                           const ValueArray& values, const SkeletonTQSMap* map, uint32_t mapCount,
                           skeleton::SkeletonPose& pose, const int32_t* reverseIndex, uint32_t start);
// The chain from node up through its parents, stopping after stop (or at
// the root); the map is read at index[node]. Parents are filled first.
void SkeletonPoseFromValue(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                           const ValueArray& values, const SkeletonTQSMap* map, uint32_t mapCount,
                           const int32_t* index, skeleton::SkeletonPose& pose, int32_t node, int32_t stop);
void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                           const SkeletonTQSMap* map, uint32_t mapCount, ValueArray& values);
void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                           const SkeletonTQSMap* map, uint32_t mapCount, const int32_t* index, ValueArray& values,
                           int32_t node, int32_t stop);

// The root-motion bone's values made relative to the extracted motion: in
// the clip's start and stop values and in its sampled values.
void ComputeRootMotion(const ControllerBindingConstant& binding, const MotionOutput& motion, ValueArray& values,
                       AvatarWorkspace& workspace);
void AdjustPoseForMotion(const ControllerBindingConstant& binding, const math::xform& motionX, ValueArray& values,
                         skeleton::SkeletonPose& chain, skeleton::SkeletonPose& chainGlobal);
}  // namespace animation
}  // namespace cobrel
