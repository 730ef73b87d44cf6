/*
 * Turns a humanoid pose, which knows only muscles, a root and goals, into local transforms of one
 * avatar's skeleton. RetargetTo drives the process: it scales and places root and goals, applies
 * the muscles to the avatar's default pose, then measures the body's mass centre and facing from
 * the result. The hips are expressed relative to that measured root, so that node 0 can take the
 * pose's root. An optional previous pose supplies the goals and the final muscles, while root and
 * hips still come from the source.
 */
#include "Runtime/cobrel/human/HumanRetarget.h"

#include "Runtime/cobrel/skeleton/SkeletonDoF.h"

namespace cobrel
{
namespace human
{
namespace
{
using math::float4;
using math::xform;

// Does not check for a missing bone; callers test optional bones with Present first.
float4 Pos(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone)
{
    return global.m_X[human.m_HumanBoneIndex[bone]].t;
}

bool Present(const Human& human, uint32_t bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

// An index of -1 marks a lane without a muscle and reads as 0.
float Muscle(const HumanPose& pose, int32_t index)
{
    return index >= 0 ? pose.m_DoFArray[index] : 0.0f;
}

// The rotation whose matrix has columns r, u, f.
float4 MatrixToQuat(const float4& r, const float4& u, const float4& f)
{
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    float4 q;
    // Each form is the quaternion times four times one of its components. The signs pick a form in
    // which that component's entry is at least 1, so the normalization never meets a zero vector.
    // The identity matrix gives (0,0,0,4); a half turn about z gives (0,0,4,0).
    if (m00 >= 0.0f)
        q = m11 + m22 >= 0.0f ? float4(m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22)
                              : float4(1.0f + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12);
    else
        q = m11 - m22 >= 0.0f ? float4(m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20)
                              : float4(m02 + m20, m12 + m21, 1.0f - m00 - m11 + m22, m10 - m01);
    return math::normalize(q);
}
}  // namespace

void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local, uint32_t bone)
{
    const int32_t node = human.m_HumanBoneIndex[bone];
    // An absent bone leaves local untouched.
    if (node == -1)
        return;
    const BoneMuscles m = BoneMuscleIndices(bone);
    const float4 dof(Muscle(pose, m.x), Muscle(pose, m.y), Muscle(pose, m.z), 0.0f);
    skeleton::SkeletonSetDoF(*human.m_Skeleton, local, dof, node);
}

void Human2SkeletonPose(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local)
{
    // Bone 0, the hips, is left out: no muscle drives it, and RetargetTo places it from the root.
    for (uint32_t bone = 1; bone < kLastBone; ++bone)
        Human2SkeletonPose(human, pose, local, bone);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        Hand2SkeletonPose(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        Hand2SkeletonPose(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, local);
}

void Hand2SkeletonPose(const hand::Hand& hand, const skeleton::Skeleton& skeleton, const hand::HandPose& pose,
                       skeleton::SkeletonPose& local)
{
    for (uint32_t f = 0; f < hand::kFingerCount; ++f)
        for (uint32_t p = 0; p < hand::kPhalangeCount; ++p)
        {
            const int32_t node = hand.m_HandBoneIndex[hand::HandBoneIndex(f, p)];
            if (node < 0)
                continue;
            // Start of this finger's values. The first phalanx uses two of them, stretch and
            // spread, and the other two phalanges one stretch each.
            const float* v = pose.m_DoFArray + f * hand::kFingerDoFCount;
            const float stretch = p == hand::kProximal ? v[hand::kProximalDownUp]
                                  : p == hand::kIntermediate ? v[hand::kIntermediateCloseOpen]
                                                             : v[hand::kDistalCloseOpen];
            const float spread = p == hand::kProximal ? v[hand::kProximalInOut] : 0.0f;
            // Fingers have no twist, so x stays 0; y is the spread and z the stretch.
            skeleton::SkeletonSetDoF(skeleton, local, float4(0.0f, spread, stretch, 0.0f), node);
        }
}

// Hands the motion of absent optional bones to a neighbour so it is not lost. The source muscles
// are zeroed, so calling this again on the same pose adds nothing.
void HumanPoseAdjustForMissingBones(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    auto fold = [m](int to, int from) {
        m[to] += m[from];
        m[from] = 0.0f;
    };
    // The neck's three muscles go to the head: a neck value of 0.2 and a head value of 0.3 leave
    // 0.5 on the head and 0 on the neck.
    if (!Present(human, kNeck))
        for (int i = 0; i < 3; ++i)
            fold(9 + i, 6 + i);
    // The chest's three muscles go to the spine in the same way.
    if (!Present(human, kChest))
        for (int i = 0; i < 3; ++i)
            fold(0 + i, 3 + i);
    // The second number is the shoulder's first muscle; the upper arm's muscles follow two places
    // later.
    const int shoulders[2][2] = {{kLeftShoulder, 34}, {kRightShoulder, 43}};
    for (const auto& s : shoulders)
        if (!Present(human, uint32_t(s[0])))
        {
            const int base = s[1];
            // A shoulder value counts for less on the arm and is scaled down: 0.4 on the
            // shoulder's first muscle adds 0.06 to the arm.
            m[base + 2] += 0.15f * m[base];
            m[base + 3] += 0.28125f * m[base + 1];
            m[base] = 0.0f;
            m[base + 1] = 0.0f;
        }
}

// Takes the centre from the joints at the ends of the bone. The bone must be present; the weights
// in each case add up to 1.
float4 HumanComputeBoneMassCenter(const Human& human, const skeleton::SkeletonPose& global, uint32_t bone)
{
    auto pos = [&](uint32_t b) { return Pos(human, global, b); };
    const float third = 0.333333343f;
    switch (bone)
    {
        case kHips:
            return (pos(kLeftUpperLeg) + pos(kRightUpperLeg) + pos(kSpine)) * third;
        case kLeftUpperLeg:
            return (pos(kLeftUpperLeg) + pos(kLeftLowerLeg)) * 0.5f;
        case kRightUpperLeg:
            return (pos(kRightUpperLeg) + pos(kRightLowerLeg)) * 0.5f;
        case kLeftLowerLeg:
            return (pos(kLeftLowerLeg) + pos(kLeftFoot)) * 0.5f;
        case kRightLowerLeg:
            return (pos(kRightLowerLeg) + pos(kRightFoot)) * 0.5f;
        case kSpine:
            // Without a chest the spine stands for the whole trunk, so its centre moves up toward
            // the arms: 0.1 for the spine joint and 0.45 for each upper arm.
            if (!Present(human, kChest))
                return pos(kSpine) * 0.1f + (pos(kLeftUpperArm) + pos(kRightUpperArm)) * 0.45f;
            return (pos(kSpine) + pos(kChest)) * 0.5f;
        case kChest:
            // The four-joint average needs neck and both shoulders. If one is missing, the upper
            // arms, which a valid human has, take their place.
            if (Present(human, kNeck) && Present(human, kLeftShoulder) && Present(human, kRightShoulder))
                return (pos(kNeck) + pos(kChest) + pos(kLeftShoulder) + pos(kRightShoulder)) * 0.25f;
            return (pos(kLeftUpperArm) + pos(kChest) + pos(kRightUpperArm)) * third;
        case kNeck:
            return (pos(kHead) + pos(kNeck)) * 0.5f;
        case kLeftShoulder:
            return (pos(kLeftShoulder) + pos(kLeftUpperArm)) * 0.5f;
        case kRightShoulder:
            return (pos(kRightShoulder) + pos(kRightUpperArm)) * 0.5f;
        case kLeftUpperArm:
            return (pos(kLeftUpperArm) + pos(kLeftLowerArm)) * 0.5f;
        case kRightUpperArm:
            return (pos(kRightUpperArm) + pos(kRightLowerArm)) * 0.5f;
        case kLeftLowerArm:
            // The upper arm and the hand, as the left forearm was always measured.
            return (pos(kLeftUpperArm) + pos(kLeftHand)) * 0.5f;
        case kRightLowerArm:
            return (pos(kRightLowerArm) + pos(kRightHand)) * 0.5f;
        // Head, hands, feet, toes, eyes and jaw count as a point at their joint.
        default:
            return pos(bone);
    }
}

float4 HumanComputeOrientation(const Human& human, const skeleton::SkeletonPose& global)
{
    auto pos = [&](uint32_t b) { return Pos(human, global, b); };
    // Up runs from the middle of the hip joints to the middle of the arm joints. Right adds the
    // hip and arm directions, so a twisted trunk yields a facing between the two.
    const float4 up = math::normalize((pos(kLeftUpperArm) + pos(kRightUpperArm)) * 0.5f -
                                      (pos(kLeftUpperLeg) + pos(kRightUpperLeg)) * 0.5f);
    const float4 right = math::normalize((pos(kRightUpperLeg) - pos(kLeftUpperLeg)) +
                                         (pos(kRightUpperArm) - pos(kLeftUpperArm)));
    const float4 forward = math::cross(right, up);
    // Right and up are measured separately and need not be perpendicular. Crossing again keeps up
    // as it is and gives a side axis at a right angle to it.
    const float4 side = math::cross(up, forward);
    const float4 q = MatrixToQuat(side, up, forward);
    // Removes the orientation stored in the avatar's m_RootX, so a body facing exactly that way
    // yields the identity.
    return math::normalize(math::quatMul(q, math::conj(human.m_RootX.q)));
}

xform HumanComputeRootXform(const Human& human, const skeleton::SkeletonPose& global)
{
    float4 sum;
    float mass = 0.0f;
    for (uint32_t bone = 0; bone < kLastBone; ++bone)
    {
        if (human.m_HumanBoneIndex[bone] < 0)
            continue;
        sum += HumanComputeBoneMassCenter(human, global, bone) * human.m_HumanBoneMass[bone];
        mass += human.m_HumanBoneMass[bone];
    }
    xform root;
    // Divides by the mass actually counted, so absent bones do not pull the centre toward the
    // origin. Masses of 0.2 at x = 0 and 0.6 at x = 4 give 2.4 / 0.8 = 3.
    root.t = sum / math::float1(mass);
    root.q = HumanComputeOrientation(human, global);
    return root;
}

float4 HumanGetHintPosition(const Human& human, const skeleton::SkeletonPose& global, uint32_t goal)
{
    // The knee or elbow joint, as the middle bone starts there.
    return Pos(human, global, kGoalBones[goal].middle);
}

// On return global still describes the skeleton before the hips and node 0 were replaced. It has
// to be recomputed from local before FullBodySolve, which expects the two to match.
void RetargetTo(const Human& human, const HumanPose& source, const HumanPose* previous, const xform& x,
                HumanPose& output, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    HumanPoseCopy(output, source, false);
    // Scaling comes before composing with x, so the size of the avatar does not stretch the
    // placement x itself.
    output.m_RootX.t = output.m_RootX.t * human.m_Scale;
    output.m_RootX = math::xformCompose(x, output.m_RootX);
    for (uint32_t g = 0; g < kGoalCount; ++g)
    {
        xform goal = (previous != nullptr ? *previous : source).m_GoalArray[g].m_X;
        goal.t = goal.t * human.m_Scale;
        xform& placed = output.m_GoalArray[g].m_X;
        placed = math::xformCompose(x, goal);
        if (g > kRightFootGoal)
            continue;
        // A foot goal is the sole: back along the foot to its joint.
        const int32_t axes = skeleton.m_Node[human.m_HumanBoneIndex[kGoalBones[g].end]].m_AxesId;
        const float length = axes >= 0 ? skeleton.m_AxesArray[axes].m_Length : 0.0f;
        // The shift follows the goal's own x axis and scale: at length 0.1 and scale 1 the goal
        // moves 0.1 along its negative x.
        placed.t = placed.t + math::rotate(placed.q, float4(-placed.s.x * length, 0.0f, 0.0f, 0.0f));
    }
    // Must come before the muscles are applied: nodes that no muscle drives keep the values copied
    // here.
    skeleton::SkeletonPoseCopy(*human.m_SkeletonPose, local);
    // Changes output too, so the caller gets the muscles with missing bones already folded in.
    HumanPoseAdjustForMissingBones(human, output);
    Human2SkeletonPose(human, output, local);
    skeleton::SkeletonPoseComputeGlobal(skeleton, local, global);
    const xform root = HumanComputeRootXform(human, global);
    const int32_t hips = human.m_HumanBoneIndex[kHips];
    const xform g = global.m_X[hips];
    xform& hipsLocal = local.m_X[hips];
    const float4 inverse = math::conj(root.q);
    // Stores the hips as they stood relative to the measured root. Once node 0 holds the pose's
    // root, the body's mass centre lies there and not at the hips.
    hipsLocal.t = math::rotate(inverse, g.t - root.t);
    hipsLocal.q = math::normalize(math::quatMul(inverse, g.q));
    hipsLocal.s = g.s;
    if (previous != nullptr)
    {
        // Replaces only the muscles. The hips keep the placement measured from the source, and the
        // fold has to be repeated because the copied muscles are unadjusted.
        HumanPoseCopy(output, *previous, true);
        HumanPoseAdjustForMissingBones(human, output);
        Human2SkeletonPose(human, output, local);
    }
    // Comes last because the root was measured with node 0 still in its default place; writing it
    // earlier would count the placement twice.
    local.m_X[0] = output.m_RootX;
}
}  // namespace human
}  // namespace cobrel
