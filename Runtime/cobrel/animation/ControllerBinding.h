// What one animator's bindings tell the evaluation: the value layout it
// actually uses (the set's, less the constant transforms the scene already
// holds), the defaults of those values, which value slots drive each avatar
// skeleton node, and which layers carry root motion. Built by the animator
// when it binds a controller; read by every evaluation step.
#pragma once

#include <cstdint>

namespace cobrel
{
struct ValueArray;
struct ValueArrayConstant;
namespace memory
{
class Allocator;
}
namespace animation
{
struct AnimationSet;
struct AvatarConstant;
struct ControllerConstant;

// Value slots of one skeleton node's translation, rotation and scale; -1
// where the part is not animated.
struct SkeletonTQSMap
{
    int32_t m_TIndex = -1;
    int32_t m_QIndex = -1;
    int32_t m_SIndex = -1;
};

struct ControllerBindingConstant
{
    ValueArrayConstant* m_DynamicValuesConstant = nullptr;
    ValueArray* m_DynamicValuesDefault = nullptr;
    uint32_t m_SkeletonTQSMapCount = 0;
    SkeletonTQSMap* m_SkeletonTQSMap = nullptr;  // per avatar skeleton node, null without a skeleton
    uint32_t m_LayerCount = 0;
    bool* m_RootMotionLayerMask = nullptr;  // per controller layer
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const AnimationSet* m_AnimationSet = nullptr;
};

// valueCount entries of the set's layout (clamped to it) with a value array
// of zeros; null, with everything given back, when the allocator has no
// room. The avatar may be null (no skeleton map, no root-motion bone).
ControllerBindingConstant* CreateControllerBindingConstant(const ControllerConstant* controller,
                                                           const AvatarConstant* avatar,
                                                           const AnimationSet* set, uint32_t valueCount,
                                                           memory::Allocator& alloc);
void DestroyControllerBindingConstant(ControllerBindingConstant* binding, memory::Allocator& alloc);

// Whether a layer's skeleton mask lets the root-motion bone through: a
// layer without mask entries does; otherwise the first entry naming the
// bone decides by its weight, and a mask that never names it does not.
bool LayerDrivesRootMotion(const ControllerConstant& controller, uint32_t layer, uint32_t rootBoneID);
}  // namespace animation
}  // namespace cobrel
