// The compiled avatar: the avatar skeleton with its poses and node names,
// the human description, the maps between the human and the avatar
// skeletons, and the root-motion skeleton, one blob that the avatar asset's
// chained allocator owns.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/cobrel/generic/Math.h"
#include "Runtime/cobrel/human/HumanTransfer.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace cobrel
{
namespace animation
{
struct alignas(16) AvatarConstant
{
    OffsetPtr<skeleton::Skeleton> m_AvatarSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<skeleton::SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<human::Human> m_Human;
    // Per human skeleton node, the avatar node with its identifier, or -1.
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    // Per avatar node, the human node mapped to it, or -1.
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    math::xform m_RootMotionBoneX;
    OffsetPtr<skeleton::Skeleton> m_RootMotionSkeleton;
    OffsetPtr<skeleton::SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    static const char* GetTypeString() { return "AvatarConstant"; }
    // Old data named the avatar skeleton and its pose without "Avatar".
    static void InitializeClass();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        TransferOffsetPtr(m_SkeletonNameIDArray, "m_SkeletonNameIDArray", m_SkeletonNameIDCount, transfer);
        transfer.Transfer(m_Human, "m_Human");
        TransferOffsetPtr(m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray", m_HumanSkeletonIndexCount, transfer);
        TransferOffsetPtr(m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray",
                          m_HumanSkeletonReverseIndexCount, transfer);
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        TransferOffsetPtr(m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray",
                          m_RootMotionSkeletonIndexCount, transfer);
        transfer.Align();
        if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
        {
            memory::Allocator* allocator = GetBlobAllocator(transfer.GetUserData());
            if (allocator == nullptr)
                return;
            if (transfer.IsVersionSmallerOrEqual(1) && m_RootMotionBoneIndex != -1)
                RebuildRootMotion(*allocator);
            if (transfer.IsVersionSmallerOrEqual(2))
                RebuildHumanReverseIndex(*allocator);
        }
    }

    // Old data: the root-motion skeleton as a copy of the avatar skeleton
    // (node i mapped to node i), and the human-to-avatar reverse map.
    void RebuildRootMotion(memory::Allocator& alloc);
    void RebuildHumanReverseIndex(memory::Allocator& alloc);
};

// Bytes a reader takes from the blob allocator for this avatar: what a
// writer stores as the blob's size.
uint32_t AvatarConstantBlobSize(const AvatarConstant& avatar);

// Whether an avatar read from stored data can be used: every record and
// array inside the blob's blocks, its skeletons valid, poses as long as
// their skeletons, and every index (human bones, hands, colliders, the node
// maps, the root-motion bone and its map) -1 or inside what it indexes. A
// human node map of the wrong length passes: the avatar rebuilds it.
bool ValidateAvatarConstant(const AvatarConstant& avatar, const memory::ChainedAllocator& blob);

// Whether the avatar has a human with at least one skeleton node and every
// bone the humanoid functions need; else it plays as a generic avatar.
bool AvatarIsHuman(const AvatarConstant& avatar);
}  // namespace animation
}  // namespace cobrel
