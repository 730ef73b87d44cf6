// A 24-bone humanoid in T-pose for the animation runtime's tests: node 0 is
// the avatar's root, every human bone has its own node with a joint frame
// along the bone and limits of one radian, and variants leave out the neck,
// the chest, the left shoulder or the eyes.
#pragma once

#include <vector>

#include "Runtime/cobrel/human/Human.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

namespace humantest
{
using namespace cobrel;

// The values are separate bits, so variants combine: kNoNeck | kNoEyes is 9 and leaves out the
// neck and both eyes.
enum Missing : uint32_t
{
    kNothingMissing = 0,
    kNoNeck = 1,
    kNoChest = 2,
    kNoLeftShoulder = 4,
    kNoEyes = 8
};

class TPoseHuman
{
public:
    explicit TPoseHuman(uint32_t missing = kNothingMissing)
    {
        struct Bone
        {
            int32_t bone;  // -1: the avatar's root
            // Row of the parent in the table below, which is also its node index; -1 for the root.
            int32_t parent;
            math::float4 t;
            math::float4 direction;  // where the bone points, for its frame
        };
        using namespace human;
        const math::float4 down(0, -1, 0, 0), up(0, 1, 0, 0), left(-1, 0, 0, 0), right(1, 0, 0, 0);
        // Row order is node order, and each parent stands before its children. Adding or moving a
        // row shifts the parent numbers of the rows that follow. Offsets are from the parent, so
        // the head's height is 1 + 0.1 + 0.2 + 0.25 + 0.1 = 1.65.
        const std::vector<Bone> bones = {
            {-1, -1, {0, 0, 0, 0}, up},
            {kHips, 0, {0, 1.0f, 0, 0}, up},
            {kLeftUpperLeg, 1, {-0.1f, -0.05f, 0, 0}, down},
            {kLeftLowerLeg, 2, {0, -0.45f, 0, 0}, down},
            {kLeftFoot, 3, {0, -0.45f, 0, 0}, {0, -0.3162278f, 0.9486833f, 0}},
            {kLeftToes, 4, {0, -0.05f, 0.15f, 0}, {0, 0, 1, 0}},
            {kRightUpperLeg, 1, {0.1f, -0.05f, 0, 0}, down},
            {kRightLowerLeg, 6, {0, -0.45f, 0, 0}, down},
            {kRightFoot, 7, {0, -0.45f, 0, 0}, {0, -0.3162278f, 0.9486833f, 0}},
            {kRightToes, 8, {0, -0.05f, 0.15f, 0}, {0, 0, 1, 0}},
            {kSpine, 1, {0, 0.1f, 0, 0}, up},
            {kChest, 10, {0, 0.2f, 0, 0}, up},
            {kNeck, 11, {0, 0.25f, 0, 0}, up},
            {kHead, 12, {0, 0.1f, 0, 0}, up},
            {kLeftEye, 13, {-0.03f, 0.08f, 0.08f, 0}, {0, 0, 1, 0}},
            {kRightEye, 13, {0.03f, 0.08f, 0.08f, 0}, {0, 0, 1, 0}},
            {kJaw, 13, {0, 0.02f, 0.05f, 0}, {0, 0, 1, 0}},
            {kLeftShoulder, 11, {-0.05f, 0.2f, 0, 0}, left},
            {kLeftUpperArm, 17, {-0.1f, 0, 0, 0}, left},
            {kLeftLowerArm, 18, {-0.3f, 0, 0, 0}, left},
            {kLeftHand, 19, {-0.25f, 0, 0, 0}, left},
            {kRightShoulder, 11, {0.05f, 0.2f, 0, 0}, right},
            {kRightUpperArm, 21, {0.1f, 0, 0, 0}, right},
            {kRightLowerArm, 22, {0.3f, 0, 0, 0}, right},
            {kRightHand, 23, {0.25f, 0, 0, 0}, right},
        };
        const uint32_t count = uint32_t(bones.size());
        skeleton = m_Blob.Construct<skeleton::Skeleton>(4);
        skeleton->m_Count = count;
        skeleton->m_Node = m_Blob.ConstructArray<skeleton::Node>(count, 4);
        skeleton->m_ID = m_Blob.ConstructArray<uint32_t>(count, 4);
        skeleton->m_AxesCount = count;
        skeleton->m_AxesArray = m_Blob.ConstructArray<math::Axes>(count, 16);
        reference = m_Blob.Construct<skeleton::SkeletonPose>(4);
        reference->m_Count = count;
        reference->m_X = m_Blob.ConstructArray<math::xform>(count, 16);
        human = m_Blob.Construct<human::Human>(16);
        for (uint32_t n = 0; n < count; ++n)
        {
            const Bone& b = bones[n];
            skeleton->m_Node[n].m_ParentId = b.parent;
            skeleton->m_Node[n].m_AxesId = int32_t(n);
            // IDs run from 100 to 124 while node indices run from 0 to 24, so the one can't pass
            // for the other.
            skeleton->m_ID[n] = 100 + n;
            // Between opposite vectors the shortest rotation has no single axis, so the left arm's
            // bones, with direction.x at -1, take a fixed half turn and quatBetween serves the
            // rest.
            math::Axes& axes = skeleton->m_AxesArray[n];
            // x along the bone; a bone pointing along -x is half a turn about z.
            axes.m_PreQ = axes.m_PostQ =
                b.direction.x < -0.5f ? math::float4(0, 0, 1, 0) : math::quatBetween({1, 0, 0, 0}, b.direction);
            axes.m_Limit.m_Min = {-1, -1, -1, 0};
            axes.m_Limit.m_Max = {1, 1, 1, 0};
            axes.m_Type = 0;
            // A foot is as long as the offset to its toes: the root of 0.05² + 0.15² is 0.1581139.
            // The foot's direction is that offset divided by this length.
            axes.m_Length = b.bone == kLeftFoot || b.bone == kRightFoot ? 0.1581139f : 0.2f;
            reference->m_X[n].t = b.t;
            // The root's -1 must not be used as an index, so node 0 stays out of the human's bone
            // table.
            if (b.bone >= 0)
                human->m_HumanBoneIndex[b.bone] = int32_t(n);
        }
        human->m_Skeleton = skeleton;
        human->m_SkeletonPose = reference;
        // This comes after the loop, which would otherwise fill the entries again. Only the
        // human's mapping is cleared: the node stays in the skeleton, so without a neck the head
        // (node 13) still hangs from node 12.
        if (missing & kNoNeck)
            human->m_HumanBoneIndex[kNeck] = -1;
        if (missing & kNoChest)
            human->m_HumanBoneIndex[kChest] = -1;
        if (missing & kNoLeftShoulder)
            human->m_HumanBoneIndex[kLeftShoulder] = -1;
        if (missing & kNoEyes)
        {
            human->m_HumanBoneIndex[kLeftEye] = -1;
            human->m_HumanBoneIndex[kRightEye] = -1;
        }
    }

    // A pose of the human's skeleton, initially the reference.
    skeleton::SkeletonPose* NewPose()
    {
        // The pose lives in m_Blob and goes with this object, so callers don't free it. The
        // transforms are copied, so changing a pose leaves the reference as it was.
        skeleton::SkeletonPose* pose = m_Blob.Construct<skeleton::SkeletonPose>(4);
        pose->m_Count = skeleton->m_Count;
        pose->m_X = m_Blob.ConstructArray<math::xform>(skeleton->m_Count, 16);
        for (uint32_t n = 0; n < skeleton->m_Count; ++n)
            pose->m_X[n] = reference->m_X[n];
        return pose;
    }

    // Gives -1 for a bone that was left out, so check before indexing m_X with it; the hips give
    // 1.
    int32_t Node(uint32_t bone) const { return human->m_HumanBoneIndex[bone]; }

    // These three point into m_Blob and must not be used after this object is gone.
    human::Human* human = nullptr;
    skeleton::Skeleton* skeleton = nullptr;
    skeleton::SkeletonPose* reference = nullptr;

private:
    // Although declared last, it is ready when the constructor's body runs, since members are
    // initialised before that.
    memory::ChainedAllocator m_Blob{1 << 16};
};
}  // namespace humantest
