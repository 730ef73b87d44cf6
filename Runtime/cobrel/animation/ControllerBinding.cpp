/*
 * Builds and frees the record that ties a controller, an avatar and an animation set together for
 * evaluation. Creation runs in stages: skeleton map, value layout with its defaults, then the
 * root-motion flags. A shared ok flag makes a failed stage skip the allocations after it. Each
 * stage stores its allocation in the binding at once, so one destroy call can give back a
 * half-built binding.
 */
#include "Runtime/cobrel/animation/ControllerBinding.h"

#include <algorithm>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace cobrel
{
namespace animation
{
bool LayerDrivesRootMotion(const ControllerConstant& controller, uint32_t layer, uint32_t rootBoneID)
{
    // The layer index is not checked here, so the caller keeps it below m_LayerCount. A null layer
    // record counts as a layer without a mask.
    const LayerConstant* constant = controller.m_LayerArray[layer].Get();
    const skeleton::SkeletonMask* mask = constant != nullptr ? constant->m_SkeletonMask.Get() : nullptr;
    if (mask == nullptr || mask->m_Count == 0)
        return true;
    for (uint32_t e = 0; e < mask->m_Count; ++e)
    {
        // The first match decides, even with weight 0: entries (bone, 0) and (bone, 1) in that
        // order give false.
        if (mask->m_Data[e].m_PathHash == rootBoneID)
            return mask->m_Data[e].m_Weight > 0.0f;
    }
    return false;
}

ControllerBindingConstant* CreateControllerBindingConstant(const ControllerConstant* controller,
                                                           const AvatarConstant* avatar,
                                                           const AnimationSet* set, uint32_t valueCount,
                                                           memory::Allocator& alloc)
{
    ControllerBindingConstant* binding = alloc.Construct<ControllerBindingConstant>(alignof(ControllerBindingConstant));
    if (binding == nullptr)
        return nullptr;
    binding->m_Avatar = avatar;
    binding->m_Controller = controller;
    binding->m_AnimationSet = set;

    const skeleton::Skeleton* avatarSkeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    bool ok = true;
    if (avatarSkeleton != nullptr && avatarSkeleton->m_Count != 0)
    {
        binding->m_SkeletonTQSMap = alloc.ConstructArray<SkeletonTQSMap>(avatarSkeleton->m_Count, 4);
        // The count follows the pointer, so a failed allocation leaves 0 entries beside a null
        // map.
        binding->m_SkeletonTQSMapCount = binding->m_SkeletonTQSMap != nullptr ? avatarSkeleton->m_Count : 0;
        ok = binding->m_SkeletonTQSMap != nullptr;
    }

    if (ok)
    {
        static const ValueArrayConstant kNoValues;
        // Without a set or its layout an empty layout is copied, so the binding still gets
        // non-null value arrays.
        const ValueArrayConstant& source =
            set != nullptr && set->m_ValuesConstant != nullptr ? *set->m_ValuesConstant : kNoValues;
        binding->m_DynamicValuesConstant = CreateValueArrayConstantCopy(source, valueCount, alloc);
        binding->m_DynamicValuesDefault = binding->m_DynamicValuesConstant != nullptr
                                              ? CreateValueArray(*binding->m_DynamicValuesConstant, alloc)
                                              : nullptr;
        ok = binding->m_DynamicValuesDefault != nullptr;
    }

    const uint32_t layerCount = controller != nullptr ? controller->m_LayerCount : 0;
    if (ok && layerCount != 0)
    {
        binding->m_RootMotionLayerMask = alloc.ConstructArray<bool>(layerCount, 1);
        binding->m_LayerCount = binding->m_RootMotionLayerMask != nullptr ? layerCount : 0;
        ok = binding->m_RootMotionLayerMask != nullptr;
        uint32_t rootBoneID = 0;
        // The index is signed: a negative one is refused before the cast, one past the skeleton
        // after it. Either way the ID stays 0 and the masks are searched for 0.
        if (avatarSkeleton != nullptr && avatar->m_RootMotionBoneIndex >= 0 &&
            uint32_t(avatar->m_RootMotionBoneIndex) < avatarSkeleton->m_Count)
            rootBoneID = avatarSkeleton->m_ID[avatar->m_RootMotionBoneIndex];
        // ok is tested first because the flags may be null here; a nonzero layerCount already
        // proves that controller is not null.
        for (uint32_t l = 0; ok && l < layerCount; ++l)
            binding->m_RootMotionLayerMask[l] = LayerDrivesRootMotion(*controller, l, rootBoneID);
    }

    if (!ok)
    {
        DestroyControllerBindingConstant(binding, alloc);
        return nullptr;
    }
    return binding;
}

void DestroyControllerBindingConstant(ControllerBindingConstant* binding, memory::Allocator& alloc)
{
    if (binding == nullptr)
        return;
    // The avatar, controller and animation set are only pointed to, so they are not released here.
    DestroyValueArray(binding->m_DynamicValuesDefault, alloc);
    DestroyValueArrayConstant(binding->m_DynamicValuesConstant, alloc);
    if (binding->m_SkeletonTQSMap != nullptr)
        alloc.Deallocate(binding->m_SkeletonTQSMap);
    if (binding->m_RootMotionLayerMask != nullptr)
        alloc.Deallocate(binding->m_RootMotionLayerMask);
    alloc.Deallocate(binding);
}
}  // namespace animation
}  // namespace cobrel
