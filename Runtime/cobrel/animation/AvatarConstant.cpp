/*
 * Repairs and checks a compiled avatar read from stored data. The two rebuild methods run from
 * Transfer on a version-tolerant read, before any check, and fill in records that older versions
 * did not have. ValidateAvatarConstant then walks the blob from the avatar skeleton to the human
 * and the root-motion skeleton. It proves that a record lies inside the blob before it reads a
 * count from it, and that an array does before it reads its entries. AvatarIsHuman looks into the
 * human without such proof, so stored data should pass validation first.
 */
#include "Runtime/cobrel/animation/AvatarConstant.h"

#include "Runtime/cobrel/generic/BlobChecks.h"
#include "Runtime/cobrel/generic/BlobMeasure.h"

namespace cobrel
{
namespace animation
{
namespace
{
// Accepts -1 as "no entry". With a count of 4, -1 and 3 pass while -2 and 4 fail; the sign is
// tested before the cast, which would turn -2 into a huge number.
bool IndexIn(int32_t index, uint32_t count)
{
    return index == -1 || (index >= 0 && uint32_t(index) < count);
}

// The caller proves first that n entries can be read. With n equal to 0 the pointer is not
// touched, so it may be null.
bool IndicesIn(const int32_t* indices, uint32_t n, uint32_t count)
{
    for (uint32_t i = 0; i < n; ++i)
        if (!IndexIn(indices[i], count))
            return false;
    return true;
}

// ValidateSkeleton comes last because it may read nodes and axes, whose arrays must be known to
// lie inside the blob by then.
bool SkeletonInside(const OffsetPtr<skeleton::Skeleton>& pointer, const memory::ChainedAllocator& blob)
{
    if (!RecordInside(pointer, blob))
        return false;
    const skeleton::Skeleton& s = *pointer;
    return ArrayInside(s.m_Node, s.m_Count, blob) && ArrayInside(s.m_ID, s.m_Count, blob) &&
           ArrayInside(s.m_AxesArray, s.m_AxesCount, blob) && skeleton::ValidateSkeleton(s);
}

// A pose with a transform for every node of its skeleton.
bool PoseInside(const OffsetPtr<skeleton::SkeletonPose>& pointer, uint32_t nodes,
                const memory::ChainedAllocator& blob)
{
    return RecordInside(pointer, blob) && ArrayInside(pointer->m_X, pointer->m_Count, blob) &&
           pointer->m_Count >= nodes;
}

// The hand's bone indices refer to nodes of the human skeleton, not of the avatar skeleton.
bool HandInside(const OffsetPtr<hand::Hand>& pointer, uint32_t nodes, const memory::ChainedAllocator& blob)
{
    return RecordInside(pointer, blob) && IndicesIn(pointer->m_HandBoneIndex, hand::kHandBoneCount, nodes);
}

bool HumanInside(const human::Human& human, const memory::ChainedAllocator& blob)
{
    if (!SkeletonInside(human.m_Skeleton, blob))
        return false;
    // Readable at this point because SkeletonInside has accepted the record. The poses, hands and
    // bone indices below are measured against this count.
    const uint32_t nodes = human.m_Skeleton->m_Count;
    return PoseInside(human.m_SkeletonPose, nodes, blob) && HandInside(human.m_LeftHand, nodes, blob) &&
           HandInside(human.m_RightHand, nodes, blob) && ArrayInside(human.m_Handles, human.m_HandlesCount, blob) &&
           ArrayInside(human.m_ColliderArray, human.m_ColliderCount, blob) &&
           IndicesIn(human.m_HumanBoneIndex, human::kLastBone, nodes) &&
           IndicesIn(human.m_ColliderIndex, human::kLastBone, human.m_ColliderCount);
}
}  // namespace

// Each call gives the old field name first and then the present one.
void AvatarConstant::InitializeClass()
{
    RegisterAllowNameConversion("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterAllowNameConversion("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

// Builds everything in locals and sets the members at the end, so a failed allocation leaves the
// avatar with the root-motion records it had.
void AvatarConstant::RebuildRootMotion(memory::Allocator& alloc)
{
    const skeleton::Skeleton* source = m_AvatarSkeleton.Get();
    if (source == nullptr)
        return;
    skeleton::Skeleton* copy = skeleton::CreateSkeleton(source->m_Count, source->m_AxesCount, alloc);
    if (copy == nullptr)
        return;
    skeleton::SkeletonCopy(*source, *copy);
    skeleton::SkeletonPose* pose = skeleton::CreateSkeletonPose(*copy, alloc);
    int32_t* indices = alloc.ConstructArray<int32_t>(source->m_Count, 4);
    // A null index array counts as a failure just when there are nodes to map; an empty skeleton
    // needs no array.
    if (pose == nullptr || (source->m_Count != 0 && indices == nullptr))
        return;
    if (const skeleton::SkeletonPose* sourcePose = m_AvatarSkeletonPose.Get())
        skeleton::SkeletonPoseCopy(*sourcePose, *pose);
    for (uint32_t i = 0; i < source->m_Count; ++i)
        indices[i] = int32_t(i);
    m_RootMotionSkeleton = copy;
    m_RootMotionSkeletonPose = pose;
    m_RootMotionSkeletonIndexCount = source->m_Count;
    m_RootMotionSkeletonIndexArray = indices;
}

// Inverts the human-to-avatar map. With 8 avatar nodes and the map {5, -1, 7}, entry 5 becomes 0,
// entry 7 becomes 2 and the rest stay -1. If two human nodes name the same avatar node, the later
// one wins.
void AvatarConstant::RebuildHumanReverseIndex(memory::Allocator& alloc)
{
    const human::Human* human = m_Human.Get();
    const skeleton::Skeleton* avatar = m_AvatarSkeleton.Get();
    if (human == nullptr || human->m_Skeleton.IsNull() || human->m_Skeleton->m_Count == 0 || avatar == nullptr)
        return;
    int32_t* reverse = alloc.ConstructArray<int32_t>(avatar->m_Count, 4);
    if (avatar->m_Count != 0 && reverse == nullptr)
        return;
    for (uint32_t k = 0; k < avatar->m_Count; ++k)
        reverse[k] = -1;
    // Stored data is not checked yet: entries outside the avatar are left out.
    const int32_t* index = m_HumanSkeletonIndexArray.Get();
    // Limited to the human's node count as well, so that no value j written below is outside the
    // human skeleton, which validation would refuse.
    const uint32_t mapped = index != nullptr ? std::min(m_HumanSkeletonIndexCount, human->m_Skeleton->m_Count) : 0;
    for (uint32_t j = 0; j < mapped; ++j)
        if (index[j] >= 0 && uint32_t(index[j]) < avatar->m_Count)
            reverse[index[j]] = int32_t(j);
    m_HumanSkeletonReverseIndexCount = avatar->m_Count;
    m_HumanSkeletonReverseIndexArray = reverse;
}

uint32_t AvatarConstantBlobSize(const AvatarConstant& avatar)
{
    return MeasureBlob(const_cast<AvatarConstant&>(avatar));
}

bool AvatarIsHuman(const AvatarConstant& avatar)
{
    const human::Human* human = avatar.m_Human.Get();
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count != 0 &&
           human::HumanIsValid(*human);
}

// Stops at the first failure. The order carries the proof: a later step dereferences records and
// uses counts that an earlier one accepted.
bool ValidateAvatarConstant(const AvatarConstant& avatar, const memory::ChainedAllocator& blob)
{
    if (!SkeletonInside(avatar.m_AvatarSkeleton, blob))
        return false;
    const uint32_t nodes = avatar.m_AvatarSkeleton->m_Count;
    if (!PoseInside(avatar.m_AvatarSkeletonPose, nodes, blob) || !PoseInside(avatar.m_DefaultPose, nodes, blob) ||
        !ArrayInside(avatar.m_SkeletonNameIDArray, avatar.m_SkeletonNameIDCount, blob))
        return false;
    if (!RecordInside(avatar.m_Human, blob) || !HumanInside(*avatar.m_Human, blob))
        return false;
    const uint32_t humanNodes = avatar.m_Human->m_Skeleton->m_Count;
    if (!ArrayInside(avatar.m_HumanSkeletonIndexArray, avatar.m_HumanSkeletonIndexCount, blob) ||
        !IndicesIn(avatar.m_HumanSkeletonIndexArray.Get(), avatar.m_HumanSkeletonIndexCount, nodes))
        return false;
    // The reverse map is indexed by avatar node but holds human nodes. It may be absent, with
    // count 0; otherwise it needs one entry for every avatar node.
    const uint32_t reverse = avatar.m_HumanSkeletonReverseIndexCount;
    if (!ArrayInside(avatar.m_HumanSkeletonReverseIndexArray, reverse, blob) || (reverse != 0 && reverse != nodes) ||
        !IndicesIn(avatar.m_HumanSkeletonReverseIndexArray.Get(), reverse, humanNodes))
        return false;
    if (!IndexIn(avatar.m_RootMotionBoneIndex, nodes) || !SkeletonInside(avatar.m_RootMotionSkeleton, blob))
        return false;
    // The root-motion map follows the same rule: for a motion skeleton of 10 nodes it has 0 or 10
    // entries, and its values are avatar nodes.
    const uint32_t motionNodes = avatar.m_RootMotionSkeleton->m_Count;
    const uint32_t motionIndices = avatar.m_RootMotionSkeletonIndexCount;
    return PoseInside(avatar.m_RootMotionSkeletonPose, motionNodes, blob) &&
           ArrayInside(avatar.m_RootMotionSkeletonIndexArray, motionIndices, blob) &&
           (motionIndices == 0 || motionIndices == motionNodes) &&
           IndicesIn(avatar.m_RootMotionSkeletonIndexArray.Get(), motionIndices, nodes);
}
}  // namespace animation
}  // namespace cobrel
