// A controller's clips unified into one layout of values: every distinct
// curve target of every clip, animated ones before those that every clip
// holds at one constant, each with a slot of its value type; per clip, which
// curve feeds which slot; per layer, which values the layer writes; and the
// links from controller parameters and the gravity weight to their slots.
// Built once per controller, shared read-only by its animators.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Interfaces/IAnimation.h"

class AnimationClip;
namespace cobrel
{
namespace memory
{
class Allocator;
}
namespace animation
{
struct AnimationSet;
struct ControllerConstant;
}  // namespace animation
}  // namespace cobrel

namespace LudraEngine
{
namespace Animation
{
// Transform binding types: 1 position, 2 rotation, 3 scale.
struct TransformBinding
{
    uint32_t path;
    uint32_t bindType;
    bool operator==(const TransformBinding&) const = default;
};

// Curves of one binding: 4 for a rotation, 3 for a position or a scale.
uint32_t GetCurveCountForBindingType(uint32_t bindType);

// Orders bindings as the unification does: transforms first (by
// attribute, then path), the rest by class, reference flag, custom type,
// path, script and attribute.
bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b);

// A clip's curve maps are 16-bit: no clip may have more curves.
inline constexpr uint32_t kMaxSetClipCurves = 32767;

struct AnimationSetBindings
{
    uint32_t genericBindingsCount;
    GenericBinding* genericBindings;  // float slots, in slot order
    uint32_t genericPPtrBindingsCount;
    GenericBinding* genericPPtrBindings;  // integer slots, in slot order
    uint32_t transformBindingsNonConstantCount;
    uint32_t transformBindingsCount;
    TransformBinding* transformBindings;  // animated first, then constant
    uint32_t constantCurveValueCount;
    float* constantCurveValues;  // 3 or 4 per constant transform binding
    cobrel::animation::AnimationSet* animationSet;
};

// Null for a null controller, and (with an error) when a clip has more
// curves than the 16-bit maps reach or the allocator has no room.
AnimationSetBindings* CreateAnimationSetBindings(const cobrel::animation::ControllerConstant* controller,
                                                 const std::vector<PPtr<AnimationClip>>& clips,
                                                 cobrel::memory::Allocator& alloc);
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, cobrel::memory::Allocator& alloc);
}  // namespace Animation
}  // namespace LudraEngine
