/*
 * Bends a posed skeleton so that it looks at a target and its hands and feet meet their goals,
 * then evens out limb twist. FullBodySolve runs top down: spine, chest, neck, head and eyes turn
 * first, then limb positions are solved, then end rotations, since each stage moves the bones
 * below it. Local rotations are the result. Global ones are a working copy that goes stale below a
 * turned bone, so the affected chain is recomputed before it is read again. The twist functions
 * work on local rotations and use a scratch pose for orientations relative to a limb's parent.
 */
#include "Runtime/cobrel/human/HumanIK.h"

#include <cmath>

#include "Runtime/cobrel/generic/Trigonometry.h"
#include "Runtime/cobrel/skeleton/SkeletonDoF.h"
#include "Runtime/cobrel/skeleton/SkeletonLimb.h"

namespace cobrel
{
namespace human
{
namespace
{
using math::float4;
using skeleton::Skeleton;
using skeleton::SkeletonPose;

// Negative for a bone the avatar lacks. The callers test this for chest, neck and eyes, and index
// with the other bones unchecked.
int32_t Node(const Human& human, uint32_t bone)
{
    return human.m_HumanBoneIndex[bone];
}

// Null when the node has no axes. Otherwise the pointer refers into the skeleton's own array, so
// it lives as long as the skeleton. The node itself must be valid.
const math::Axes* AxesOf(const Skeleton& skeleton, int32_t node)
{
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    return id >= 0 ? &skeleton.m_AxesArray[id] : nullptr;
}

float4 PostQ(const Skeleton& skeleton, int32_t node)
{
    const math::Axes* axes = AxesOf(skeleton, node);
    return axes != nullptr ? axes->m_PostQ : math::quatIdentity();
}

// The local rotation at which all degrees of freedom are zero: with q = PreQ * conj(PostQ), the
// product conj(PreQ) * q * PostQ used in HumanFixEndDoF is the identity.
float4 RestRotation(const Skeleton& skeleton, int32_t node)
{
    const math::Axes* axes = AxesOf(skeleton, node);
    return axes != nullptr ? math::quatMul(axes->m_PreQ, math::conj(axes->m_PostQ)) : math::quatIdentity();
}

// Clamped to [0, 1]; not a number counts as 0.
float Unit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

float Length4(const float4& v)
{
    return math::sqrtFast(math::dot(v, v));
}

// The shortest rotation turning a toward b, lengths over all four lanes.
float4 Shortest(const float4& a, const float4& b)
{
    // The cross product carries the sine and the dot product the cosine, and adding the product of
    // the lengths halves the angle. For a = (1,0,0) and b = (0,1,0) this gives (0,0,1,1),
    // normalized to 90 degrees about z. The vectors need not be unit length.
    const float4 c = math::cross(a, b);
    return math::normalize({c.x, c.y, c.z, math::dot(a, b) + math::sqrtFast(math::dot(a, a) * math::dot(b, b))});
}

// Refreshes the chain between index, the lower bone, and stop, its ancestor. Callers choose stop
// high enough to cover every bone turned since the last refresh.
void Recompute(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t index, int32_t stop)
{
    skeleton::SkeletonPoseComputeGlobal(skeleton, local, global, index, stop);
}

struct LookFrame
{
    float4 eyes;      // the eye centre
    float4 rotation;  // the head's frame; it looks along -y
};

LookFrame HeadFrame(const Human& human, const SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t head = Node(human, kHead);
    const math::xform& g = global.m_X[head];
    LookFrame frame;
    // PostQ takes the node's rotation into its axes frame, the one in which the look direction is
    // defined.
    frame.rotation = math::normalize(math::quatMul(g.q, PostQ(skeleton, head)));
    const int32_t left = Node(human, kLeftEye), right = Node(human, kRightEye);
    if (left >= 0 && right >= 0)
    {
        const SkeletonPose& reference = *human.m_SkeletonPose;
        // The eye centre comes from the reference pose, so eyes that have already turned do not
        // shift it. The offsets are used as positions in the head's space, which holds when both
        // eyes are direct children of the head.
        const float4 c = (reference.m_X[left].t + reference.m_X[right].t) * 0.5f;
        frame.eyes = g.t + math::rotate(g.q, g.s * c);
    }
    else
        frame.eyes = g.t;
    return frame;
}

// Turns node's global rotation by the look-at correction and keeps its local
// rotation in step.
void TurnToward(const Human& human, SkeletonPose& local, SkeletonPose& global, int32_t node, const float4& eyes,
                const float4& frame, const float4& axis, const float4& target, float weight)
{
    const float4 delta = GetLookAtDeltaQ(global.m_X[node].t, eyes, frame, axis, target, math::float1(weight));
    // Only this node's global rotation changes; its descendants keep their old global transforms
    // until the caller recomputes them. The local rotation below is derived from the parent's
    // global one, which must therefore be current.
    global.m_X[node].q = math::normalize(math::quatMul(delta, global.m_X[node].q));
    skeleton::SkeletonPoseComputeLocalQ(*human.m_Skeleton, global, local, node, node);
}

// The look-at target, kept within the clamp's cone about the head's forward.
float4 ClampedTarget(const LookFrame& head, const float4& target, float clamp)
{
    const float4 d = target - head.eyes;
    // The forward vector gets the target's distance as its length, so rotating it by the limited
    // rotation yields a point as far out as the target.
    const float4 forward = math::rotate(head.rotation, {0.0f, -Length4(d), 0.0f, 0.0f});
    float4 q = Shortest(forward, d);
    // q and -q are the same rotation. A non-negative w is needed because the comparison below
    // treats w as the cosine of half the angle.
    if (q.w < 0.0f)
        q = -q;
    // The half-angle of the cone shrinks as clamp grows: 0.5 allows 90 degrees, which makes c the
    // cosine of 45 degrees, about 0.707.
    const float angle = (1.0f - clamp) * 180.0f * 0.0174532924f;
    float s, c;
    math::approx::SinCos(angle * 0.5f, s, c);
    float4 limited = q;
    // A smaller w means a wider angle than the cone allows. As q.w is not negative, c is above
    // zero in here and can divide.
    if (c > q.w)
    {
        // e runs from 0 at the cone's edge to 1 for a target straight behind. At 1 the rotation
        // becomes (0,0,0,1), so a target passing behind the head draws the look back to the front
        // instead of flipping sides.
        const float e = (c - q.w) / c;
        limited = {q.x * (1.0f - e), q.y * (1.0f - e), q.z * (1.0f - e), c + (1.0f - c) * e};
    }
    return head.eyes + math::rotate(limited, forward);
}
}  // namespace

float4 GetLookAtDeltaQ(const float4& pivot, const float4& eyesPosition, const float4& eyesRotation,
                       const float4& eyesAxis, const float4& target, const math::float1& weight)
{
    const float distance = Length4(target - eyesPosition);
    // The point now being looked at, as far from the eyes as the target. The axis is subtracted,
    // so an axis of +y means looking along -y. Rotating pivot-to-look onto pivot-to-target is
    // exact only when pivot and eyes coincide; otherwise a part of the error remains, which is why
    // the head is turned repeatedly.
    const float4 look = eyesPosition - math::rotate(eyesRotation, eyesAxis * distance);
    return math::weightedRotation(Shortest(look - pivot, target - pivot), weight.x);
}

// Expects the global rotation of the end bone's parent to be current. It only reads global, so the
// end bone's entry there is out of date on return; local receives the result.
void ReachGoalRotation(const Human& human, const float4& goalRotation, uint32_t goal, SkeletonPose& local,
                       SkeletonPose& global, SkeletonPose& scratch)
{
    const int32_t end = Node(human, kGoalBones[goal].end);
    const int32_t parent = human.m_Skeleton->m_Node[end].m_ParentId;
    const float4 parentQ = parent >= 0 ? global.m_X[parent].q : math::quatIdentity();
    local.m_X[end].q = math::normalize(math::quatMul(math::conj(parentQ), goalRotation));
    // A hand or foot should not carry the twist alone: one step moves it into the forearm or lower
    // leg while the end bone keeps its orientation. Twist under 0.05 degrees is left.
    HumanFixEndDoF(human, local, scratch, kGoalBones[goal].middle, kGoalBones[goal].end, 0.05f, 1);
}

void FullBodySolve(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                   SkeletonPose& scratch)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    // The lanes of the look-at weight are, in order, clamp, body, head and eyes.
    const float clamp = Unit(pose.m_LookAtWeight.x), body = Unit(pose.m_LookAtWeight.y);
    const float headWeight = Unit(pose.m_LookAtWeight.z), eyesWeight = Unit(pose.m_LookAtWeight.w);
    const int32_t spine = Node(human, kSpine), chest = Node(human, kChest), neck = Node(human, kNeck);
    const int32_t head = Node(human, kHead), hips = Node(human, kHips);
    const float4 forward(0.0f, 1.0f, 0.0f, 0.0f);

    float4 target = pose.m_LookAtPosition;
    // The cone is laid once around the head as it stands before any turning. Measuring it again
    // later would let the limit travel along with the head.
    if (clamp > 0.0f)
        target = ClampedTarget(HeadFrame(human, global), target, clamp);

    if (body > 0.0f)
    {
        LookFrame frame = HeadFrame(human, global);
        // With a chest, the spine takes half the weight and the chest then works on what is left.
        // A body weight of 0.8 turns the spine with 0.4 and the chest with 0.8; without a chest
        // the spine gets 0.8.
        TurnToward(human, local, global, spine, global.m_X[head].t, frame.rotation, forward, target,
                   chest >= 0 ? body * 0.5f : body);
        if (chest >= 0)
        {
            Recompute(skeleton, local, global, head, spine);
            frame = HeadFrame(human, global);
            TurnToward(human, local, global, chest, global.m_X[head].t, frame.rotation, forward, target, body);
        }
    }
    if (headWeight > 0.0f)
    {
        // The body turns above left the neck and head stale in global.
        Recompute(skeleton, local, global, head, spine);
        if (neck >= 0)
        {
            const LookFrame frame = HeadFrame(human, global);
            TurnToward(human, local, global, neck, frame.eyes, frame.rotation, forward, target, headWeight * 0.5f);
        }
        // Each pass measures the eyes again, because turning the head about its joint also moves
        // them. The squared weight keeps repeated partial turns from adding up to too much: 0.5
        // becomes 0.25 in each pass.
        for (int pass = 0; pass < 3; ++pass)
        {
            const LookFrame frame = HeadFrame(human, global);
            TurnToward(human, local, global, head, frame.eyes, frame.rotation, forward, target,
                       headWeight * headWeight);
            Recompute(skeleton, local, global, head, head);
        }
    }
    if (eyesWeight > 0.0f)
        for (uint32_t bone : {kLeftEye, kRightEye})
        {
            const int32_t eye = Node(human, bone);
            if (eye < 0)
                continue;
            // Starting at the spine brings in the turns of all bones above the eye.
            Recompute(skeleton, local, global, eye, spine);
            const float4 frame = math::normalize(math::quatMul(global.m_X[eye].q, PostQ(skeleton, eye)));
            // An eye pivots about its own position, so one turn is enough. The axis -x makes it
            // look along +x of its axes frame.
            TurnToward(human, local, global, eye, global.m_X[eye].t, frame, {-1.0f, 0.0f, 0.0f, 0.0f}, target,
                       eyesWeight);
        }

    for (uint32_t g = 0; g < kGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        // Written as a negation so that a weight that is not a number is skipped too.
        if (!(goal.m_WeightT > 0.0f))
            continue;
        const float weight = Unit(goal.m_WeightT);
        const int32_t top = Node(human, kGoalBones[g].top), mid = Node(human, kGoalBones[g].middle);
        const int32_t end = Node(human, kGoalBones[g].end);
        const float stretch = g < kLeftHandGoal ? human.m_LegStretch : human.m_ArmStretch;
        // Arms hang from the spine and chest, so the look-at may have moved them. The chain is
        // refreshed from the hips down before the distance to the goal is measured.
        Recompute(skeleton, local, global, end, hips);
        // Stretching aims at the partly weighted point, for example a quarter of the way to the
        // goal at weight 0.25. The two-bone solver below gets the full goal and the weight
        // separately.
        const float4 reach = global.m_X[end].t + (goal.m_X.t - global.m_X[end].t) * weight;
        skeleton::Skeleton2BoneAdjustLength(skeleton, top, mid, end, reach, math::float1(weight * stretch), local,
                                            global);
        // The length adjustment changed the limb, so the solver needs new global positions.
        Recompute(skeleton, local, global, end, top);
        skeleton::Skeleton2BoneIK(skeleton, top, mid, end, goal.m_X.t, weight, local, global);
        if (goal.m_HintWeightT > 0.0f)
        {
            Recompute(skeleton, local, global, end, top);
            skeleton::Skeleton2BoneAdjustHint(skeleton, top, mid, end, goal.m_HintT, Unit(goal.m_HintWeightT), local,
                                              global, 0.05f);
        }
    }
    // Rotations wait until the positions are done, because the end bone's local rotation depends
    // on where the solved limb has left its parent.
    for (uint32_t g = 0; g < kGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        if (!(goal.m_WeightR > 0.0f))
            continue;
        const int32_t end = Node(human, kGoalBones[g].end);
        Recompute(skeleton, local, global, end, hips);
        const float4 post = PostQ(skeleton, end);
        // Goal rotations are given in the end bone's axes frame. The current rotation is brought
        // there with PostQ, blended, and taken back with its conjugate before it is applied.
        const float4 r = math::nlerp(math::normalize(math::quatMul(global.m_X[end].q, post)), goal.m_X.q,
                                     Unit(goal.m_WeightR));
        ReachGoalRotation(human, math::normalize(math::quatMul(r, math::conj(post))), g, local, global, scratch);
    }
}

void HumanFixTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, uint32_t a, uint32_t b,
                   const math::float1& factor)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t na = Node(human, a), nb = Node(human, b);
    const int32_t parent = skeleton.m_Node[na].m_ParentId;
    // An identity parent makes the rotations computed in scratch relative to a's parent, so no
    // valid global pose is needed.
    if (parent >= 0)
        scratch.m_X[parent].q = math::quatIdentity();
    skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, nb, na);
    // Saved before a changes: this is the orientation b must have again at the end.
    const float4 target = scratch.m_X[nb].q;
    float4 dof = skeleton::SkeletonGetDoF(skeleton, local, na);
    // The x lane is the twist. At a factor of 0.5 half of it stays in a, and b picks up the other
    // half when its orientation is restored below.
    dof.x *= factor.x;
    const float4 old = local.m_X[na].q;
    skeleton::SkeletonSetDoF(skeleton, local, dof, na);
    skeleton::SkeletonAlign(skeleton, old, local.m_X[na].q, na);
    // b's local rotation is worked out against its parent in scratch, which must first reflect a's
    // new rotation.
    skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, nb, na);
    scratch.m_X[nb].q = target;
    skeleton::SkeletonPoseComputeLocalQ(skeleton, scratch, local, nb, nb);
}

void HumanFixEndDoF(const Human& human, SkeletonPose& local, SkeletonPose& scratch, uint32_t pre, uint32_t end,
                    float epsilon, int32_t iterations)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t np = Node(human, pre), ne = Node(human, end);
    const math::Axes* endAxes = AxesOf(skeleton, ne);
    // Without axes on the end bone twist is undefined, and local stays unchanged.
    if (endAxes == nullptr)
        return;
    const int32_t parent = skeleton.m_Node[np].m_ParentId;
    if (parent >= 0)
        scratch.m_X[parent].q = math::quatIdentity();
    skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, ne, np);
    const float4 target = scratch.m_X[ne].q;
    const float4 old = local.m_X[np].q;
    for (int32_t i = 0; i < iterations; ++i)
    {
        // The end bone's deviation from rest, expressed in its axes frame, where rotation about x
        // is the twist.
        const float4 r = math::normalize(
            math::quatMul(math::quatMul(math::conj(endAxes->m_PreQ), local.m_X[ne].q), endAxes->m_PostQ));
        // Keeps the division defined at a half turn, where w is zero.
        const float w = r.w == 0.0f ? 0.000001f : r.w;
        // Twist in degrees, the unit of epsilon. With r.x equal to w, the arctangent is 45 degrees
        // and the twist 90.
        const float twist = 2.0f * std::atan(r.x / w) * 57.2957802f;
        if (std::fabs(twist) < epsilon)
            break;
        const float4 preRest = RestRotation(skeleton, np);
        local.m_X[np].q = preRest;
        local.m_X[ne].q = RestRotation(skeleton, ne);
        skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, ne, np);
        const float4 rest = scratch.m_X[ne].q;
        // Finds the rotation of the upper bone that would bring the end bone to its target while
        // the end bone itself rests. Since rest is preRest followed by the chain below it, that
        // chain cancels and target remains.
        local.m_X[np].q = math::normalize(math::quatMul(math::quatMul(target, math::conj(rest)), preRest));
        skeleton::SkeletonAlign(skeleton, old, local.m_X[np].q, np);
        skeleton::SkeletonPoseComputeGlobalQ(skeleton, local, scratch, ne, np);
        // The alignment may leave a difference to the target, so the end bone takes up whatever
        // remains and its orientation does not change.
        scratch.m_X[ne].q = target;
        skeleton::SkeletonPoseComputeLocalQ(skeleton, scratch, local, ne, ne);
    }
}

void TwistSolve(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    // Within a limb the lower segment comes first. In the other order, twist passed from the upper
    // arm into the forearm would be shared out a second time into the hand.
    const struct
    {
        uint32_t a, b;
        float factor;
    } segments[] = {
        {kLeftLowerArm, kLeftHand, human.m_ForeArmTwist},     {kLeftUpperArm, kLeftLowerArm, human.m_ArmTwist},
        {kRightLowerArm, kRightHand, human.m_ForeArmTwist},   {kRightUpperArm, kRightLowerArm, human.m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, human.m_LegTwist},         {kLeftUpperLeg, kLeftLowerLeg, human.m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, human.m_LegTwist},       {kRightUpperLeg, kRightLowerLeg, human.m_UpperLegTwist},
    };
    for (const auto& s : segments)
        HumanFixTwist(human, local, scratch, s.a, s.b, math::float1(s.factor));
}
}  // namespace human
}  // namespace cobrel
