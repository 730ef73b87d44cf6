/*
 * Turns a clip constant and a pair of normalized times into root motion and, for humanoid clips, a
 * pose expressed relative to that motion. Motion comes from the motion curves if the clip has
 * them, otherwise from the body root through RootMotion. The humanoid path has two calls: the
 * first stores the transforms of the previous time in the output, and the second reads them and
 * rewrites the feet in place, so the pair must run together for each evaluation. Both motion paths
 * end in Delta, which joins the two times across loop points, and FinishDelta, which writes the
 * result.
 */
#include "Runtime/cobrel/animation/ClipMuscleEvaluation.h"

#include <cmath>

#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/generic/Trigonometry.h"
#include "Runtime/cobrel/human/Human.h"

namespace cobrel
{
namespace animation
{
namespace
{
using math::float4;
using math::xform;

// A normalized time of the state, as the clip plays it.
struct ClipTime
{
    float normalized;
    float seconds;
    float cycle;
};

// Adds the cycle offsets of clip and input, and passes the sign of the speed as the backwards
// flag. The normalized time and cycle count come back through the last two arguments.
ClipTime TimeOf(const ClipMuscleConstant& constant, const ClipMuscleInput& input, float u)
{
    ClipTime t;
    t.seconds = ComputeClipTime(u, constant.m_StartTime, constant.m_StopTime,
                                constant.m_CycleOffset + input.m_CycleOffset, constant.m_LoopTime, input.m_Speed < 0.0f,
                                t.normalized, t.cycle);
    return t;
}

xform Inverse(const xform& x)
{
    return math::xformRelative(x, xform());
}

// Weighted as a pose weighs one: w t, the rotation scaled toward identity.
xform Weighted(const xform& x, float w)
{
    xform r;
    r.t = x.t * w;
    r.q = math::weightedRotation(x.q, w);
    return r;
}

// Reflects across the plane x = 0: the x translation and the y and z parts of the rotation change
// sign, the scale stays.
xform Mirrored(const xform& x)
{
    xform r = x;
    r.t.x = -r.t.x;
    r.q.y = -r.q.y;
    r.q.z = -r.q.z;
    return r;
}

// Loop points crossed between two cycle counts, bounded so that a huge or
// not-a-number time never reaches the integer conversion.
int32_t CyclesBetween(float current, float previous)
{
    const float d = std::fabs(current - previous);
    // NaN fails d >= 1 and gives 0, infinity gives the cap of 1000000. Cycles 3 and 1 give 2 in
    // either order.
    return d >= 1.0f ? int32_t(d < 1.0e6f ? d : 1.0e6f) : 0;
}

// The twist of q about the vertical axis.
float4 Yaw(const float4& q)
{
    const float4 v = math::rotate(q, {0.0f, 1.0f, 0.0f, 0.0f});
    // The unnormalized shortest rotation from up to v: the cross product of up and v, with their
    // dot product plus the length of v as w. Removing it from q leaves the turn about the
    // vertical, and clearing x and z drops rounding residue.
    const float4 swing = {v.z, 0.0f, -v.x, v.y + math::length3(v)};
    float4 y = math::quatMul(math::conj(swing), q);
    y.x = 0.0f;
    y.z = 0.0f;
    // Upside down the swing is undefined: no turn rather than non-numbers.
    return math::dot(y, y) > 0.0f ? math::normalize(y) : math::quatIdentity();
}

// Root motion derived from body-root transforms under the clip's settings.
class RootMotion
{
public:
    RootMotion(const ClipMuscleConstant& constant, const xform& startRoot, float startHeight)
        : m_Constant(constant)
    {
        float h = math::approx::ClampedHalfAngle(constant.m_OrientationOffsetY * 0.017453292f);
        // With y as the tangent of half an angle, normalizing (0, y, 0, 1) gives the rotation by
        // that angle about the vertical.
        m_OffsetQ = math::normalize({0.0f, math::approx::HalfAngleTangent(h), 0.0f, 1.0f});
        // Cancels the start's own yaw, so Motion at the start root yields just the orientation
        // offset.
        if (constant.m_KeepOriginalOrientation)
            m_OffsetQ = math::normalize(math::quatMul(m_OffsetQ, math::conj(Yaw(startRoot.q))));
        m_OffsetT = {0.0f, constant.m_Level, 0.0f, 0.0f};
        // Makes the motion's height at the start equal m_Level: a start height of 0.9 and a level
        // of 0.1 give an offset of -0.8.
        if (constant.m_KeepOriginalPositionY)
            m_OffsetT.y -= startHeight;
        if (constant.m_KeepOriginalPositionXZ)
        {
            m_OffsetT.x = -startRoot.t.x;
            m_OffsetT.z = -startRoot.t.z;
        }
        // Has to come after the offsets, since Motion reads them. Baked later copies components
        // from this value.
        m_Start = Motion(startRoot, startHeight);
    }

    xform Motion(const xform& root, float height) const
    {
        xform m;
        // The offset is added per axis and is not rotated by m_OffsetQ, which affects the rotation
        // alone.
        m.t = {root.t.x + m_OffsetT.x, height + m_OffsetT.y, root.t.z + m_OffsetT.z, root.t.w};
        m.q = math::normalize(math::quatMul(m_OffsetQ, Yaw(root.q)));
        m.s = root.s;
        return m;
    }

    // The components the pose bakes in stay those of the start.
    xform Baked(xform m) const
    {
        // A component replaced by the start's value is equal at all times, so it adds nothing to
        // the delta. The movement then remains in the pose, whose root is taken relative to this
        // motion.
        if (m_Constant.m_LoopBlendOrientation)
            m.q = m_Start.q;
        if (m_Constant.m_LoopBlendPositionY)
            m.t.y = m_Start.t.y;
        if (m_Constant.m_LoopBlendPositionXZ)
        {
            m.t.x = m_Start.t.x;
            m.t.z = m_Start.t.z;
        }
        return m;
    }

    xform BakedMotion(const xform& root, float height) const { return Baked(Motion(root, height)); }
    const xform& Start() const { return m_Start; }

private:
    // Held by reference, so the constant must outlive this object; the callers here keep it for
    // one evaluation.
    const ClipMuscleConstant& m_Constant;
    float4 m_OffsetQ;
    float4 m_OffsetT;
    xform m_Start;
};

// The root's height, or the lowest of it and both feet.
float Height(const ClipMuscleConstant& constant, bool fromFeet, const xform& root, const xform& leftFoot,
             const xform& rightFoot)
{
    float h = root.t.y;
    if (fromFeet && constant.m_HeightFromFeet)
    {
        // The feet are stored relative to the root and must be composed with it before heights
        // compare. Root 1.0, left 0.1 and right 0.2 give 0.1.
        const float l = math::xformCompose(root, leftFoot).t.y;
        const float r = math::xformCompose(root, rightFoot).t.y;
        h = l < h ? l : h;
        h = r < h ? r : h;
    }
    return h;
}

// Takes a delta by value, strips the baked components, mirrors it if asked and writes it with its
// duration to the output.
void FinishDelta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, xform d, bool removeComponents,
                 bool mirror, MotionOutput& output)
{
    // Dividing by w turns x, y and z into half-angle tangents per axis, so clearing x and z leaves
    // a pure yaw once normalized. The small substitute for w = 0 avoids dividing by zero at a half
    // turn.
    const float w = d.q.w == 0.0f ? 0.000001f : d.q.w;
    d.q = {d.q.x / w, d.q.y / w, d.q.z / w, 1.0f};
    if (removeComponents)
    {
        d.q.x = 0.0f;
        d.q.z = 0.0f;
        if (constant.m_LoopBlendOrientation)
            d.q.y = 0.0f;
        if (constant.m_LoopBlendPositionY)
            d.t.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
        {
            d.t.x = 0.0f;
            d.t.z = 0.0f;
        }
    }
    d.q = math::normalize(d.q);
    if (mirror)
        d = Mirrored(d);
    // The step in cycles times the clip's length, over the playing speed: 0.25 cycles of a 2
    // second clip at speed 2 last 0.25 seconds. Speed 0 gives 0 instead of a division by zero.
    output.m_DeltaTime = input.m_Speed != 0.0f ? (input.m_Time - input.m_PreviousTime) *
                                                     (constant.m_StopTime - constant.m_StartTime) /
                                                     std::fabs(input.m_Speed)
                                               : 0.0f;
    MotionOutputSetDeltaPosition(&output, d.t);
    MotionOutputSetDeltaRotation(&output, d.q);
}

// From previous to current across the loop points crossed, start and stop
// exchanged when the crossing runs against the playing direction.
xform Delta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const ClipTime& current,
            const ClipTime& previous, const xform& x, const xform& prevX, const xform& startX, const xform& stopX)
{
    if (constant.m_LoopTime)
    {
        const bool backwards = current.cycle - previous.cycle < 0.0f;
        const int32_t cycles = CyclesBetween(current.cycle, previous.cycle);
        // At speed 1, a cycle count falling from 1 to 0 runs against the playing direction and
        // swaps the ends. At speed -1 the same fall is normal playback and keeps them.
        if (backwards != (input.m_Speed < 0.0f))
            return GetDeltaX(x, prevX, stopX, startX, cycles);
        return GetDeltaX(x, prevX, startX, stopX, cycles);
    }
    // Equal times return the default transform directly, leaving no rounding residue from
    // composing a transform with its own inverse.
    if (input.m_Time == input.m_PreviousTime)
        return xform();
    return xformInvMul(prevX, x);
}

// The delta pose carries the stop onto the start, so composing the start with its inverse gives
// the stop.
xform StopFoot(const ClipMuscleConstant& constant, const xform& startFoot, uint32_t goal)
{
    return math::xformCompose(startFoot, Inverse(constant.m_DeltaPose.m_GoalArray[goal].m_X));
}
}  // namespace

// Samples at the previous time and fills the m_Prev fields of the output. The feet are relative to
// the body root at this point; EvaluateClipMuscle changes them to the motion's frame, so this must
// run again before the next evaluation.
void EvaluateClipMusclePrevTime(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                MotionOutput& output, ClipMemory& memory)
{
    const float t = TimeOf(constant, input, input.m_PreviousTime).seconds;
    output.m_PrevMotionX = EvaluateMotion(constant, memory, t);
    output.m_PrevRootX = EvaluateRoot(constant, memory, t);
    output.m_PrevLeftFootX = EvaluateGoal(constant, memory, t, human::kLeftFootGoal);
    output.m_PrevRightFootX = EvaluateGoal(constant, memory, t, human::kRightFootGoal);
}

// Samples both times itself, so it needs no earlier call. The body root's own height is used here
// even when m_HeightFromFeet is set, and the input's mirror flag has no effect.
void EvaluateClipRootMotionDeltaX(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                  MotionOutput& output, ClipMemory& memory)
{
    // Cleared before the early return, so a clip without motion or root curves reports rest
    // instead of values left from an earlier evaluation.
    output.m_MotionX = xform();
    output.m_Velocity = float4();
    output.m_AngularVelocity = float4();
    const bool motionCurves = HasMotionCurves(constant);
    const bool rootCurves = HasRootCurves(constant);
    if (!motionCurves && !rootCurves)
        return;
    const ClipTime current = TimeOf(constant, input, input.m_Time);
    const ClipTime previous = TimeOf(constant, input, input.m_PreviousTime);
    xform start, stop, prevX, x;
    if (motionCurves)
    {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        prevX = EvaluateMotion(constant, memory, previous.seconds);
        x = EvaluateMotion(constant, memory, current.seconds);
    }
    else
    {
        const xform startRoot = GetRootStartX(constant);
        const RootMotion rm(constant, startRoot, startRoot.t.y);
        const xform stopRoot = GetRootStopX(constant);
        const xform prevRoot = EvaluateRoot(constant, memory, previous.seconds);
        const xform root = EvaluateRoot(constant, memory, current.seconds);
        start = rm.Start();
        stop = rm.BakedMotion(stopRoot, stopRoot.t.y);
        prevX = rm.BakedMotion(prevRoot, prevRoot.t.y);
        x = rm.BakedMotion(root, root.t.y);
    }
    output.m_MotionX = x;
    output.m_MotionStartX = start;
    output.m_MotionStopX = stop;
    const xform d = Delta(constant, input, current, previous, x, prevX, start, stop);
    FinishDelta(constant, input, d, rootCurves, false, output);
}

// Builds the pose, its motion delta and the target transform from curve values sampled by the
// caller. The numbered steps depend on their order: blending needs the unmodified root, goals need
// the finished root, and mirroring comes after the transforms have been made relative.
void EvaluateClipMuscle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                        MotionOutput& output, human::HumanPose& pose, ClipMemory& memory)
{
    // The two flags cancel: a mirrored clip played mirrored comes out plain.
    const bool mirror = constant.m_Mirror != input.m_Mirror;
    const bool loopBlend = constant.m_LoopTime && constant.m_LoopBlend;
    const bool motionCurves = HasMotionCurves(constant);
    const ClipTime current = TimeOf(constant, input, input.m_Time);
    const ClipTime previous = TimeOf(constant, input, input.m_PreviousTime);

    // 1. The pose at the current time, its goals relative to its root.
    GetHumanPose(constant, values, pose);
    // Copied because blending changes the pose's root and step 6 replaces it, while the motion is
    // derived from the sampled root.
    const xform rootC = pose.m_RootX;

    // 2. Motion transforms; the stop root is the start root carried by the
    // clip's whole-cycle root change.
    const xform& startRoot = constant.m_StartX;
    // Without rotation, a start x of 0 and a root change of -1 give a stop x of 1.
    const xform stopRoot = math::xformCompose(startRoot, Inverse(constant.m_DeltaPose.m_RootX));
    const float startHeight =
        Height(constant, true, startRoot, constant.m_LeftFootStartX, constant.m_RightFootStartX);
    const RootMotion rm(constant, startRoot, startHeight);
    xform motionStart, motionStop, motionC, motionP;
    if (motionCurves)
    {
        motionStart = GetMotionStartX(constant);
        motionStop = GetMotionStopX(constant);
        motionC = EvaluateMotion(constant, memory, current.seconds);
        motionP = output.m_PrevMotionX;
    }
    else
    {
        motionStart = rm.Start();
        const float stopHeight =
            Height(constant, true, stopRoot, StopFoot(constant, constant.m_LeftFootStartX, human::kLeftFootGoal),
                   StopFoot(constant, constant.m_RightFootStartX, human::kRightFootGoal));
        motionStop = rm.BakedMotion(stopRoot, stopHeight);
        motionC = rm.BakedMotion(rootC, Height(constant, true, rootC, pose.m_GoalArray[0].m_X,
                                               pose.m_GoalArray[1].m_X));
        motionP = rm.BakedMotion(output.m_PrevRootX, Height(constant, true, output.m_PrevRootX,
                                                             output.m_PrevLeftFootX, output.m_PrevRightFootX));
        // 3.
        output.m_PivotXZWeight = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    }

    // 4. The target.
    const bool targetAtStop = input.m_TargetTime == 1.0f;
    // A target time of exactly 1 bypasses TimeOf, so neither cycle offsets nor looping can move it
    // away from m_StopTime.
    const ClipTime target =
        targetAtStop ? ClipTime{1.0f, constant.m_StopTime, 0.0f} : TimeOf(constant, input, input.m_TargetTime);
    xform motionT, rootT;
    if (!targetAtStop)
    {
        rootT = EvaluateRoot(constant, memory, target.seconds);
        if (motionCurves)
            motionT = EvaluateMotion(constant, memory, target.seconds);
        else
        {
            const xform left = EvaluateGoal(constant, memory, target.seconds, human::kLeftFootGoal);
            const xform right = EvaluateGoal(constant, memory, target.seconds, human::kRightFootGoal);
            motionT = rm.BakedMotion(rootT, Height(constant, true, rootT, left, right));
        }
    }
    else
    {
        motionT = motionStop;
        rootT = stopRoot;
    }
    const int32_t targetIndex = input.m_TargetIndex < 0 ? 0 : (input.m_TargetIndex > 5 ? 5 : input.m_TargetIndex);
    // Indices 2 to 5 become goals 0 to 3. For 0 and 1 the result is negative, so goalT must be
    // used behind a targetIndex >= 2 check.
    int32_t goalT = targetIndex - 2;
    xform targetGoal;
    if (targetIndex >= 2)
    {
        // Flipping the lowest bit swaps sides, 0 with 1 and 2 with 3, because the mirrored limb
        // comes from the opposite one in the clip.
        if (mirror)
            goalT ^= 1;
        targetGoal = EvaluateGoal(constant, memory, target.seconds, goalT);
    }
    // Kept before whole cycles are added to motionT. rootT is not advanced, so the root's offset
    // from the motion must be measured against this value.
    const xform motionT0 = motionT;

    // 5. Loop blending: the pose moves toward its end-of-cycle match.
    xform mismatch;
    if (loopBlend)
    {
        human::HumanPose correction;
        // The correction grows with normalized time: none at 0, the full delta at 1, where the
        // pose meets the start again.
        human::HumanPoseWeight(correction, constant.m_DeltaPose, current.normalized);
        human::HumanPoseAdd(pose, pose, correction);
        const float targetCycle = targetAtStop ? 0.0f : target.cycle;
        const float cycles = targetCycle - current.cycle;
        // A target in cycle 3 seen from cycle 1 gives k = 2. One in the same or an earlier cycle
        // gives 0, so the target is not moved back.
        const int32_t k = cycles >= 1.0f ? CyclesBetween(targetCycle, current.cycle) : 0;
        motionT = math::xformCompose(motionT, xformPow(xformInvMul(motionStart, motionStop), k));
        // What takes the root's offset from the motion at the stop to its offset at the start.
        // Weighted by normalized time, it closes the loop for the root as the correction does for
        // the rest of the pose.
        mismatch = xformInvMul(xformInvMul(motionStop, stopRoot), xformInvMul(motionStart, startRoot));
    }

    // 6. The pose root relative to the motion.
    xform root = xformInvMul(motionC, rootC);
    if (loopBlend)
        root = xformMul(root, Weighted(mismatch, current.normalized));
    root.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    pose.m_RootX = root;

    // 7. Goals in the motion's frame.
    for (human::HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = math::xformCompose(root, goal.m_X);

    // 8. The previous feet relative to the previous motion.
    xform prevRoot = xformInvMul(motionP, output.m_PrevRootX);
    xform leftFoot = output.m_PrevLeftFootX, rightFoot = output.m_PrevRightFootX;
    if (loopBlend)
    {
        prevRoot = xformMul(prevRoot, Weighted(mismatch, previous.normalized));
        leftFoot = math::xformCompose(leftFoot, Weighted(constant.m_DeltaPose.m_GoalArray[0].m_X, previous.normalized));
        rightFoot =
            math::xformCompose(rightFoot, Weighted(constant.m_DeltaPose.m_GoalArray[1].m_X, previous.normalized));
    }
    output.m_PrevLeftFootX = xformMul(prevRoot, leftFoot);
    output.m_PrevRightFootX = xformMul(prevRoot, rightFoot);

    // 9. The delta.
    const xform delta = Delta(constant, input, current, previous, motionC, motionP, motionStart, motionStop);

    // 10-11. The target relative to the current motion, from mirrored
    // factors when mirroring.
    xform toTarget = xformInvMul(motionC, motionT);
    xform rootFactor = xformInvMul(motionT0, rootT);
    if (loopBlend)
        rootFactor = xformMul(rootFactor, Weighted(mismatch, target.normalized));
    if (targetIndex >= 2 && loopBlend)
        targetGoal = math::xformCompose(targetGoal,
                                        Weighted(constant.m_DeltaPose.m_GoalArray[goalT].m_X, target.normalized));
    if (mirror)
    {
        human::HumanPoseMirror(pose, pose);
        // The feet trade places as they are mirrored, so the left one is saved before it is
        // overwritten. Each then gets a half turn about its own y axis.
        const xform left = output.m_PrevLeftFootX;
        output.m_PrevLeftFootX = Mirrored(output.m_PrevRightFootX);
        output.m_PrevRightFootX = Mirrored(left);
        for (xform* foot : {&output.m_PrevLeftFootX, &output.m_PrevRightFootX})
            foot->q = math::normalize(math::quatMul(foot->q, {0.0f, 1.0f, 0.0f, 0.0f}));
        toTarget = Mirrored(toTarget);
        rootFactor = Mirrored(rootFactor);
        if (targetIndex >= 2)
        {
            targetGoal.t.x = -targetGoal.t.x;
            // Feet, indices 2 and 3, take the half turn about y; hands, 4 and 5, take it about z.
            const float4 turn = targetIndex < 4 ? float4(0.0f, 1.0f, 0.0f, 0.0f) : float4(0.0f, 0.0f, 1.0f, 0.0f);
            targetGoal.q = math::normalize(math::quatMul({targetGoal.q.x, -targetGoal.q.y, -targetGoal.q.z,
                                                          targetGoal.q.w},
                                                         turn));
        }
    }
    if (targetIndex == 0)
        output.m_TargetX = toTarget;
    else if (targetIndex == 1)
        output.m_TargetX = xformMul(toTarget, rootFactor);
    else
    {
        // Chains current motion to target motion, target motion to body root, and body root to
        // goal. The goal's scale then replaces the product's.
        output.m_TargetX = xformMul(xformMul(toTarget, rootFactor), targetGoal);
        output.m_TargetX.s = targetGoal.s;
    }

    // 12.
    output.m_MotionX = motionC;
    FinishDelta(constant, input, delta, !motionCurves, mirror, output);
}
}  // namespace animation
}  // namespace cobrel
