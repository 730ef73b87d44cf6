// Feeds arbitrary bytes to the avatar's stored-form readers (chosen by the
// first byte: bit 1 the converting reader along the avatar's own type tree,
// else a streamed reader; bit 0 the other byte order): the skeleton blob,
// converted from old versions and checked once read, and the names. Then
// walks what an animator would: every node's parent chain, pose, the human's
// bones, hands and colliders, and the node maps of an avatar that passed.
#include <cstdint>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
using namespace cobrel;

// Every stored index is used here as a plain subscript, with -1 meaning that nothing is
// referenced. This overload follows one skeleton with one pose, and the avatar overload applies it
// to each skeleton before following the maps between them. The entry point fills a fresh Avatar,
// walks its constant only if GetAsset returns one, and destroys the object at the end of each
// input. No index is compared with an array's size, so the walk depends on the checks made while
// reading.
uint64_t Walk(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose)
{
    uint64_t sum = 0;
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        // Each node climbs to its root separately, so a chain of four nodes adds 0 + 1 + 2 + 3 =
        // 6. A cycle of parents would never end.
        for (int32_t parent = skeleton.m_Node[i].m_ParentId; parent != -1; parent = skeleton.m_Node[parent].m_ParentId)
            ++sum;
        if (skeleton.m_Node[i].m_AxesId != -1)
            sum += uint64_t(skeleton.m_AxesArray[skeleton.m_Node[i].m_AxesId].m_Length != 0.0f);
        // The pose is indexed by the skeleton's node number, so it needs at least m_Count
        // transforms.
        sum += uint64_t(pose.m_X[i].t.x != 0.0f) + skeleton.m_ID[i];
    }
    return sum;
}

uint64_t Walk(const animation::AvatarConstant& avatar)
{
    uint64_t sum = Walk(*avatar.m_AvatarSkeleton, *avatar.m_AvatarSkeletonPose) +
                   Walk(*avatar.m_AvatarSkeleton, *avatar.m_DefaultPose) +
                   Walk(*avatar.m_RootMotionSkeleton, *avatar.m_RootMotionSkeletonPose);
    // The human and its skeleton are dereferenced without a null test, even for an avatar that is
    // not human, so a constant handed out by GetAsset must have them set.
    const human::Human& human = *avatar.m_Human;
    const skeleton::Skeleton& humanSkeleton = *human.m_Skeleton;
    sum += Walk(humanSkeleton, *human.m_SkeletonPose);
    for (uint32_t b = 0; b < human::kLastBone; ++b)
    {
        if (human.m_HumanBoneIndex[b] != -1)
            sum += humanSkeleton.m_ID[human.m_HumanBoneIndex[b]];
        if (human.m_ColliderIndex[b] != -1)
            sum += human.m_ColliderArray[human.m_ColliderIndex[b]].m_Type;
    }
    for (const hand::Hand* hand : {human.m_LeftHand.Get(), human.m_RightHand.Get()})
        for (int32_t bone : hand->m_HandBoneIndex)
            if (bone != -1)
                sum += humanSkeleton.m_ID[bone];
    // The position is a node of the human skeleton and the value a node of the avatar skeleton;
    // the reverse map below runs the other way. Both counts bound the loop, so entries beyond the
    // human skeleton's nodes are not followed.
    for (uint32_t j = 0; j < avatar.m_HumanSkeletonIndexCount && j < humanSkeleton.m_Count; ++j)
        if (avatar.m_HumanSkeletonIndexArray[j] != -1)
            sum += avatar.m_AvatarSkeleton->m_ID[avatar.m_HumanSkeletonIndexArray[j]];
    for (uint32_t k = 0; k < avatar.m_HumanSkeletonReverseIndexCount; ++k)
        if (avatar.m_HumanSkeletonReverseIndexArray[k] != -1)
            sum += humanSkeleton.m_ID[avatar.m_HumanSkeletonReverseIndexArray[k]];
    for (uint32_t k = 0; k < avatar.m_RootMotionSkeletonIndexCount; ++k)
        if (avatar.m_RootMotionSkeletonIndexArray[k] != -1)
            sum += avatar.m_AvatarSkeleton->m_ID[avatar.m_RootMotionSkeletonIndexArray[k]];
    if (avatar.m_RootMotionBoneIndex != -1)
        sum += avatar.m_AvatarSkeleton->m_ID[avatar.m_RootMotionBoneIndex];
    return sum;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAnimationClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto* avatar = static_cast<Avatar*>(Object::Produce(ClassID_Avatar, 0, kMemBaseObject, kCreateAndRegister));
    auto read = [&](auto& transfer) { avatar->VirtualRedirectTransfer(transfer); };
    // Only the two low bits count: 0 is the plain streamed reader, 1 the swapping one, 2 the
    // converting reader and 3 the converting reader with swapped bytes. A first byte of 5 acts
    // like 1.
    if ((data[0] & 2) != 0)
    {
        // The tree is built once, from the first avatar to come this way and before any input is
        // read into it, then kept for the life of the process.
        static TypeTree* const tree = [avatar] {
            auto* t = new TypeTree();
            GenerateTypeTree(static_cast<Object&>(*avatar), *t, 0);
            return t;
        }();
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(data + 1, data + size);
        SafeReadObjectFromVector(*avatar, *tree, bytes, (data[0] & 1) != 0 ? kTransferSwapBytes : 0);
    }
    else if ((data[0] & 1) != 0)
        ReadStreamedFromMemory<true>(data + 1, size - 1, read);
    else
        ReadStreamedFromMemory<false>(data + 1, size - 1, read);
    volatile uint64_t sum = 0;
    // When GetAsset returns null there is nothing to walk, but IsHuman is still asked, so it has
    // to cope with an avatar that has no constant.
    if (const cobrel::animation::AvatarConstant* constant = avatar->GetAsset())
        sum = sum + Walk(*constant);
    sum = sum + uint64_t(avatar->IsHuman());
    DestroySingleObject(avatar);
    return 0;
}
