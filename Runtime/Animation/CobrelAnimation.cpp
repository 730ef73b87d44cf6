/*
 * Connects animators to the engine's animation interface and to skinning. Installing creates one
 * shared object and registers it along with the skin matrix function; removing withdraws both
 * before the object is deleted. The queries take a plain Object and answer false or null when it
 * is not an animator, while the skinning function fills its output with identity matrices instead.
 */
#include "Runtime/Animation/CobrelAnimation.h"

#include <cstdio>
#include <utility>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace
{
CobrelAnimation* gCobrelAnimation = nullptr;

Animator* AsAnimator(Object& object)
{
    // The class ID must match exactly before the cast is made.
    return object.GetClassID() == ClassID_Animator ? static_cast<Animator*>(&object) : nullptr;
}

Matrix4x4f NodeMatrix(const math::xform& x)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}
}  // namespace

bool CobrelAnimation::PathHashesToIndices(Object& object, const uint32_t* hashes, size_t count, uint16_t* indices)
{
    Animator* animator = AsAnimator(object);
    // An animator that has a transform hierarchy is refused without a message, as is one without
    // an avatar skeleton below.
    if (animator == nullptr || animator->m_HasTransformHierarchy)
        return false;
    const cobrel::animation::AvatarConstant* avatar = animator->GetAvatarConstant();
    if (avatar == nullptr || avatar->m_AvatarSkeleton.IsNull())
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t node = cobrel::skeleton::SkeletonFindNode(*avatar->m_AvatarSkeleton, hashes[i]);
        // The first unknown hash ends the search. If the second of three is unknown, the first
        // index is valid, the second is 65535 and the third is not written, so callers must not
        // use the array after a false result.
        indices[i] = node < 0 ? uint16_t(65535) : uint16_t(node);
        if (node >= 0)
            continue;
        const Avatar* asset = animator->GetAvatar();
        char text[512];
        std::snprintf(text, sizeof text,
                      "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is "
                      "generated in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
                      asset != nullptr ? asset->GetName() : "NULL");
        DebugStringToFile(text, 0, "", __LINE__, LogMode::Error, asset != nullptr ? asset->GetInstanceID() : 0);
        return false;
    }
    return true;
}

void CobrelAnimation::RegisterIAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    // Without a cache the binding is dropped silently, so the cache has to exist before bindings
    // are registered.
    if (LudraEngine::Animation::GenericAnimationBindingCache* cache =
            LudraEngine::Animation::GetGenericAnimationBindingCache())
        cache->RegisterIAnimationBinding(classID, customType, binding);
}

JobFence* CobrelAnimation::GetReadWriteGlobalSpaceSkeletonPoseFence(Object& object)
{
    Animator* animator = AsAnimator(object);
    return animator != nullptr ? &animator->GetReadWriteGlobalSpaceSkeletonPoseFence() : nullptr;
}

void DoCalculateAnimatorSkinMatrices(CalculateSkinMatricesTask& task)
{
    Animator* animator = task.animator != nullptr ? AsAnimator(*task.animator) : nullptr;
    cobrel::skeleton::SkeletonPose* temporary = nullptr;
    const cobrel::skeleton::SkeletonPose* pose =
        animator != nullptr ? animator->GetGlobalSpaceSkeletonPose(temporary) : nullptr;
    if (pose == nullptr)
    {
        DebugStringToFile("no animated pose. thread failure.", 0, "", __LINE__, LogMode::Error);
        // Every output matrix is still written, so the skinning that follows does not read
        // leftover values.
        for (int32_t i = 0; i < task.boneCount; ++i)
            task.outPose[i].SetIdentity();
        return;
    }
    auto node = [&](int32_t index) -> math::xform {
        // An index outside the pose, negative or too large, yields a default transform instead of
        // a read past the array.
        return index >= 0 && uint32_t(index) < pose->m_Count ? pose->m_X[index] : math::xform();
    };
    const math::xform root = node(task.rootBoneIndex);
    const math::float4 inverseQ = math::conj(root.q);
    math::xform inverse;
    inverse.q = inverseQ;
    inverse.s = math::float4(1.0f / root.s.x, 1.0f / root.s.y, 1.0f / root.s.z, 1.0f);
    // Undoes the root's offset in the root's own rotated and scaled space. A root at x 2 with
    // scale 2 and no rotation gives scale 0.5 and x -1, which takes the root's position back to 0.
    inverse.t = math::rotate(inverseQ, -root.t) * inverse.s;
    const Matrix4x4f base = NodeMatrix(inverse);
    for (int32_t i = 0; i < task.boneCount; ++i)
    {
        const Matrix4x4f bone = NodeMatrix(node(task.boneIndices[i]));
        if (task.bindPoses != nullptr)
        {
            Matrix4x4f posed;
            // Applied right to left: the bind pose takes a vertex into the bone's space, the bone
            // takes it to global space, and the base makes it relative to the root. Without bind
            // poses the plain global bone matrix is returned, not relative to the root.
            MultiplyMatrices3x4(bone, task.bindPoses[i], posed);
            MultiplyMatrices3x4(base, posed, task.outPose[i]);
        }
        else
            task.outPose[i] = bone;
    }
    // A pose was found, so animator is not null here. The pose must not be read after this call,
    // as it may be the temporary one.
    animator->FreeGlobalSpaceSkeletonPose(temporary);
}

void InstallCobrelAnimation()
{
    // A second install keeps the existing object and registers nothing again.
    if (gCobrelAnimation != nullptr)
        return;
    gCobrelAnimation = NewWithLabel<CobrelAnimation>(kMemAnimation);
    SetIAnimation(gCobrelAnimation);
    SetCalculateAnimatorSkinMatricesFunc(&DoCalculateAnimatorSkinMatrices);
}

void RemoveCobrelAnimation()
{
    if (gCobrelAnimation == nullptr)
        return;
    SetCalculateAnimatorSkinMatricesFunc(nullptr);
    // The interface is cleared only if it is still this object, so one set by other code stays in
    // place.
    if (GetIAnimation() == gCobrelAnimation)
        SetIAnimation(nullptr);
    // The global is emptied in the same step, so a later install can create a new object.
    DeleteWithLabel(std::exchange(gCobrelAnimation, nullptr), kMemAnimation);
}
