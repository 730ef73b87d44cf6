// An animator's controller values tied to its own hierarchy: every
// transform, field and object-reference target of the controller's set
// bindings found on a concrete transform or component (as bound curves),
// the evaluation's binding constant that goes with them, the avatar's
// skeleton nodes tied to transforms, and the writes that put evaluated
// values back. Two kinds of hierarchy: a full one, bound by path, and a
// flattened one whose exposed transforms are found through the avatar's
// skeleton names.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Interfaces/IAnimation.h"

class Transform;
namespace cobrel
{
struct ValueArray;
namespace memory
{
class Allocator;
}
namespace skeleton
{
struct SkeletonPose;
}
namespace animation
{
struct AvatarConstant;
struct ControllerBindingConstant;
struct ControllerConstant;
}  // namespace animation
}  // namespace cobrel

namespace LudraEngine
{
namespace Animation
{
struct AnimationSetBindings;

// A transform below the avatar root (the root first, then depth first),
// with the hash of its path below the root (the root's is 0) and its
// avatar skeleton node, -1 without one.
struct BoundTransform
{
    uint32_t pathHash = 0;
    ::Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
};

// byNameTable: a node is found by the position of the path hash in the
// avatar's name table (flattened hierarchies), else by the skeleton's own
// identifiers.
void BuildBoundTransforms(::Transform& root, const cobrel::animation::AvatarConstant* avatar, bool byNameTable,
                          std::vector<BoundTransform>& out);

struct AnimatorGenericBindingConstant
{
    uint32_t transformBindingsCount = 0;
    BoundCurve* transformBindings = nullptr;
    uint32_t genericBindingsCount = 0;
    BoundCurve* genericBindings = nullptr;
    uint32_t genericPPtrBindingsCount = 0;
    BoundCurve* genericPPtrBindings = nullptr;
    int32_t transformChangedMask = 0;
    bool hasRectTransform = false;
    cobrel::animation::ControllerBindingConstant* controllerBindingConstant = nullptr;
    bool allConstantsMatched = false;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

// Null when the allocator has no room (everything taken is given back).
AnimatorGenericBindingConstant* CreateAnimatorGenericBindings(
    const AnimationSetBindings& bindings, ::Transform& avatarRoot, const cobrel::animation::AvatarConstant* avatar,
    const cobrel::animation::ControllerConstant* controller, bool allowConstantOptimization,
    cobrel::memory::Allocator& alloc);
AnimatorGenericBindingConstant* CreateAnimatorGenericBindingsOpt(
    const AnimationSetBindings& bindings, ::Transform& avatarRoot, const cobrel::animation::AvatarConstant* avatar,
    const cobrel::animation::ControllerConstant* controller, bool allowConstantOptimization,
    cobrel::memory::Allocator& alloc);
void DestroyAnimatorGenericBindings(AnimatorGenericBindingConstant* constant, cobrel::memory::Allocator& alloc);

// How many transform bindings to keep: the trailing constant ones whose
// values the scene (or, without a hierarchy, the avatar's pose) already
// holds within 0.00001 are dropped.
uint32_t CalculateTransformBindingSizeBasedOnConstantOptimization(const AnimationSetBindings& bindings,
                                                                  const std::vector<BoundTransform>& transforms,
                                                                  const cobrel::animation::AvatarConstant* avatar,
                                                                  bool hasHierarchy);

// Main thread: fields and object references, one awake notification per
// run of changed bindings on one object.
void SetGenericFloatPropertyValues(const AnimatorGenericBindingConstant& constant, const cobrel::ValueArray& values);
void SetGenericPPtrPropertyValues(const AnimatorGenericBindingConstant& constant, const cobrel::ValueArray& values);
// Any thread that owns the animator's transforms: local values and change
// flags only; the notifications follow on the main thread.
void SetGenericTransformPropertyValues(const AnimatorGenericBindingConstant& constant,
                                       const cobrel::ValueArray& values, const ::Transform* skip);
void SetGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant,
                                           const cobrel::ValueArray& values, ::Transform& root,
                                           bool skipPositionAndRotation);
bool HasGenericRootTransformPropertyValues(const AnimatorGenericBindingConstant& constant,
                                           bool skipPositionAndRotation);

// The skeleton nodes tied to transforms (full hierarchy), or the exposed
// transforms under the root with the node whose world pose they take
// (flattened hierarchy).
struct ExposedTransform
{
    ::Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
    int32_t poseIndex = -1;
};

struct AvatarBindingConstant
{
    uint32_t skeletonBindingsCount = 0;
    ::Transform** skeletonBindings = nullptr;
    int32_t transformChangedMask = 0;
    int32_t rootGameObjectInstanceID = 0;
    uint32_t exposedTransformCount = 0;
    ExposedTransform* exposedTransforms = nullptr;
};

AvatarBindingConstant* CreateAvatarBindingConstant(::Transform& avatarRoot,
                                                   const cobrel::animation::AvatarConstant* avatar,
                                                   cobrel::memory::Allocator& alloc);
AvatarBindingConstant* CreateAvatarBindingConstantOpt(::Transform& avatarRoot,
                                                      const cobrel::animation::AvatarConstant* avatar,
                                                      cobrel::memory::Allocator& alloc);
void DestroyAvatarBindingConstant(AvatarBindingConstant* constant, cobrel::memory::Allocator& alloc);

// Local positions and rotations of every bound node but the root (no
// scale, no notifications).
void SetHumanTransformPropertyValues(const AvatarBindingConstant& constant,
                                     const cobrel::skeleton::SkeletonPose& localPose);
void SetFlattenedSkeletonTransformsMainThread(const AvatarBindingConstant& constant,
                                              const cobrel::skeleton::SkeletonPose& globalPose);
// The notifications the job-side writes held back.
void SetTransformPropertyApplyMainThread(::Transform& root);
}  // namespace Animation
}  // namespace LudraEngine
