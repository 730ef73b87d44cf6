/*
 * Solves two-bone limbs in three independent steps: lengthening, bending to a goal and swivelling
 * to a hint. Each reads joint positions from the global pose and leaves its result in the local
 * pose. None of them brings the whole global pose up to date afterwards, so the caller recomputes
 * it before relying on it, including between steps. Bending works on the middle joint first, to
 * set the distance from a to c, and then turns the upper joint to aim the limb.
 */
#include "Runtime/cobrel/skeleton/SkeletonLimb.h"

#include <algorithm>

#include "Runtime/cobrel/generic/Trigonometry.h"
#include "Runtime/cobrel/skeleton/SkeletonDoF.h"

namespace cobrel
{
namespace skeleton
{
namespace
{
using math::float4;

float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The angle at b of a triangle with sides ab, bc and the far side.
float HingeAngle(float ab, float bc, float far)
{
    // Law of cosines. The clamp covers distances no triangle can have: sides 1 and 1 with a far
    // side of 5 give -11.5, clamped to -1, which is a straight limb.
    return math::approx::Acos(Clamp((ab * ab + bc * bc - far * far) / (2.0f * ab * bc), -1.0f, 1.0f));
}
}  // namespace

void Skeleton2BoneAdjustLength(const Skeleton&, int32_t a, int32_t b, int32_t c, const float4& goal,
                               const math::float1& ratio, SkeletonPose& local, SkeletonPose& global)
{
    const float4 A = global.m_X[a].t, B = global.m_X[b].t, C = global.m_X[c].t;
    const float chain = math::length3(B - A) + math::length3(C - B);
    const float s = math::length3(goal - A) / chain;
    const float r = ratio.tofloat();
    // Stretching starts before the limb is fully extended, at 1 - r of its length. The negated
    // comparison also returns when s is not a number, as with a zero-length chain and the goal at
    // a.
    if (!(s > 1.0f - r))
        return;
    // x runs from 0 to 1 while s goes from 1 - r to 1 + r, and its square makes the stretch start
    // gently. With r 0.1, chain 2 and a goal 1.9 away, s is 0.95, x is 0.25 and f is 1.00625. The
    // factor never exceeds 1 + r.
    const float x = Clamp((s - (1.0f - r)) / (2.0f * r), 0.0f, 1.0f);
    const float f = 1.0f + r * x * x;
    local.m_X[b].t = local.m_X[b].t * f;
    local.m_X[c].t = local.m_X[c].t * f;
}

void Skeleton2BoneIK(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const float4& goal, float weight,
                     SkeletonPose& local, SkeletonPose& global)
{
    // Weight 0 asks for no change; returning leaves both rotations exactly
    // as they were.
    if (!(weight > 0.0f))
        return;
    // Kept both to restore the limb when it cannot bend and as the starting point of the weighted
    // blends.
    const float4 qa0 = local.m_X[a].q;
    const float4 qb0 = local.m_X[b].q;

    // Keeps b's x, clears its y and takes nine tenths of its z. This changes b, so the bend is
    // measured only after b and c are recomputed.
    const float4 dof = SkeletonGetDoF(skeleton, local, b) * float4(1.0f, 0.0f, 0.9f, 0.0f);
    SkeletonSetDoF(skeleton, local, dof, b);
    SkeletonPoseComputeGlobal(skeleton, local, global, c, b);

    float4 A = global.m_X[a].t, B = global.m_X[b].t, C = global.m_X[c].t;
    const float ab = math::length3(B - A);
    const float bc = math::length3(C - B);
    const float4 hinge = math::cross(B - A, C - B);
    // A zero-length bone or a straight limb has no plane to bend in: the
    // limb keeps its rotations.
    if (!(ab > 0.0f && bc > 0.0f && math::dot3(hinge, hinge) > 0.0f))
    {
        local.m_X[a].q = qa0;
        local.m_X[b].q = qb0;
        return;
    }
    const float now = HingeAngle(ab, bc, math::length3(C - A));
    const float wanted = HingeAngle(ab, bc, math::length3(goal - A));
    const float4 n = math::normalize(hinge);
    float s, co;
    // Turning about the hinge by a positive angle folds the limb, so the turn is the present angle
    // less the wanted one: 2.0 now and 1.5 wanted folds by 0.5. It is halved for the quaternion.
    math::approx::SinCos((now - wanted) * 0.5f, s, co);
    const float4 bend(n.x * s, n.y * s, n.z * s, co);
    global.m_X[b].q = math::normalize(math::quatMul(bend, global.m_X[b].q));
    SkeletonPoseComputeLocal(skeleton, global, local, b, b);
    local.m_X[b].q = math::nlerp(qb0, local.m_X[b].q, weight);

    // The blend may have left b short of the full bend, so the end is recomputed before a is
    // aimed; otherwise a would swing a position that c does not have.
    SkeletonPoseComputeGlobal(skeleton, local, global, c, b);
    C = global.m_X[c].t;
    const float4 toEnd = C - A;
    const float4 toGoal = goal - A;
    global.m_X[a].q = math::normalize(math::quatMul(math::quatBetween(toEnd, toGoal), global.m_X[a].q));
    SkeletonPoseComputeLocal(skeleton, global, local, a, a);

    // The share of a's old rotation that remains is about (1 - weight) to the fourth power. At
    // weight 0.5 that is 0.0625, so a is nearly aimed while b is half bent. The floor of -127
    // bounds the exponent at weight 1, where the logarithm of 0 has no finite value.
    const float power = math::approx::Exp2(std::max(4.0f * math::approx::Log2(1.0f - weight), -127.0f));
    local.m_X[a].q = math::nlerp(local.m_X[a].q, qa0, power);
}

void Skeleton2BoneAdjustHint(const Skeleton& skeleton, int32_t a, int32_t b, int32_t c, const float4& hint,
                             float weight, SkeletonPose& local, SkeletonPose& global, float bendRatio)
{
    const float4 A = global.m_X[a].t, B = global.m_X[b].t, C = global.m_X[c].t;
    const float ac = math::length3(C - A);
    if (!(ac > 0.0f))
        return;
    const float4 u = (C - A) * (1.0f / ac);
    // P and H are the parts of b's and the hint's offsets perpendicular to the line from a to c.
    // The turn between them is about that line, so b swivels while c stays in place.
    const float4 P = (B - A) - u * math::dot3(B - A, u);
    const float4 H = (hint - A) - u * math::dot3(hint - A, u);
    const float p = math::length3(P);
    const float h = math::length3(H);
    // The smallest offset of b that counts as bent, as a share of the chain's length. A nearly
    // straight limb has no dependable direction to swivel.
    const float t = bendRatio * (math::length3(B - A) + math::length3(C - B));
    if (!(p > 0.0f) || !(h > 0.0f) || !(p > t))
        return;
    // Fades the swivel in between t and 2t so that it does not jump at the threshold: p 0.4 with t
    // 0.3 gives a third. With t 0 the first branch is taken and nothing is divided by 0.
    const float f = p > 2.0f * t ? 1.0f : (p - t) / t;
    const float4 cp = math::cross(P, H);
    const float4 r = math::normalize({cp.x, cp.y, cp.z, p * h + math::dot3(P, H)});
    global.m_X[a].q = math::normalize(math::quatMul(math::weightedRotation(r, f * weight), global.m_X[a].q));
    SkeletonPoseComputeLocal(skeleton, global, local, a, a);
}
}  // namespace skeleton
}  // namespace cobrel
