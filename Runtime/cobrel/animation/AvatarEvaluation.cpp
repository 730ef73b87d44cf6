/*
 * Turns the evaluated values and human pose of an animated character into skeleton poses, and
 * moves its root. For a humanoid, EvaluateAvatarX moves the avatar, EvaluateAvatarRetarget fills
 * the human skeleton pose, EvaluateAvatarIK bends it to the goals and EvaluateAvatarEnd writes it
 * onto the avatar skeleton; each builds on what the earlier ones left in memory, workspace and
 * output. For a generic avatar, ComputeRootMotion takes the root motion out of the values. The
 * pose and value functions convert between value arrays and node transforms through the
 * SkeletonTQSMap entries.
 */
#include "Runtime/cobrel/animation/AvatarEvaluation.h"

#include <cmath>

#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"
#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/human/Human.h"
#include "Runtime/cobrel/human/HumanIK.h"
#include "Runtime/cobrel/human/HumanRetarget.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"
#include "Runtime/cobrel/generic/Memory.h"

namespace cobrel
{
namespace animation
{
namespace
{
using math::float4;
using math::xform;


// Whether a human step can run: the avatar is a humanoid whose poses the
// workspace and output hold.
bool HumanStepsReady(const AvatarConstant* avatar, const AvatarOutput* output, const AvatarWorkspace* workspace)
{
    // The avatar test comes first, and the steps below rely on it when they dereference m_Human
    // and its skeleton. m_HumanPoseScratch is not covered here; EvaluateAvatarRetarget tests it
    // where it needs it.
    return AvatarHasHumanSkeleton(avatar) && output != nullptr && output->m_OutputHumanPose != nullptr &&
           output->m_OutputBasePose != nullptr && workspace != nullptr &&
           workspace->m_HumanSkeletonPose != nullptr && workspace->m_HumanSkeletonPoseGlobal != nullptr &&
           workspace->m_HumanSkeletonPoseScratch != nullptr;
}

// Leaves the goal and hint positions in place, so they can be read after the weights are gone.
void ClearGoalWeights(human::HumanPose& pose)
{
    for (human::HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
        goal.m_HintWeightT = 0.0f;
    }
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
}

// Lets EvaluateAvatarIK skip the solve. Weights of 0 or less count as none, and a look-at weight
// alone is enough to run it.
bool AnyGoalWeight(const human::HumanPose& pose)
{
    const float4& look = pose.m_LookAtWeight;
    bool any = look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f;
    for (const human::HumanGoal& goal : pose.m_GoalArray)
        any = any || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f;
    return any;
}

// The node's translation, rotation and scale from the values through its
// map entry, or from the default pose.
void NodeFromValues(const ValueArray& values, const SkeletonTQSMap* map, uint32_t mapCount, uint32_t entry,
                    const xform& fallback, xform& out)
{
    // Stands in for a missing map or an entry beyond its end, so that the three lookups below need
    // no case of their own.
    const SkeletonTQSMap none;
    const SkeletonTQSMap& m = map != nullptr && entry < mapCount ? map[entry] : none;
    // The three parts fall back separately. With a translation index of 2, a rotation index of -1
    // and three positions in the values, the node takes its translation from slot 2 and its
    // rotation from the fallback.
    out.t = m.m_TIndex >= 0 && uint32_t(m.m_TIndex) < values.m_PositionCount ? values.m_PositionValues[m.m_TIndex]
                                                                               : fallback.t;
    out.q = m.m_QIndex >= 0 && uint32_t(m.m_QIndex) < values.m_QuaternionCount
                ? values.m_QuaternionValues[m.m_QIndex]
                : fallback.q;
    out.s = m.m_SIndex >= 0 && uint32_t(m.m_SIndex) < values.m_ScaleCount ? values.m_ScaleValues[m.m_SIndex]
                                                                            : fallback.s;
}

// The reverse of NodeFromValues: a part without a slot in the values is dropped, and a node
// without a map entry writes nothing.
void ValuesFromNode(const xform& x, const SkeletonTQSMap* map, uint32_t mapCount, uint32_t entry, ValueArray& values)
{
    if (map == nullptr || entry >= mapCount)
        return;
    const SkeletonTQSMap& m = map[entry];
    if (m.m_TIndex >= 0 && uint32_t(m.m_TIndex) < values.m_PositionCount)
        values.m_PositionValues[m.m_TIndex] = x.t;
    if (m.m_QIndex >= 0 && uint32_t(m.m_QIndex) < values.m_QuaternionCount)
        values.m_QuaternionValues[m.m_QIndex] = x.q;
    if (m.m_SIndex >= 0 && uint32_t(m.m_SIndex) < values.m_ScaleCount)
        values.m_ScaleValues[m.m_SIndex] = x.s;
}

// The chain from node up to stop (or the root), root end first.
template <class Visit>
void VisitChainRootFirst(const skeleton::Skeleton& skeleton, int32_t node, int32_t stop, Visit visit)
{
    // Bounded by the node count, so a cycle in data cannot loop.
    int32_t chain[64];
    uint32_t count = 0;
    // Climbs from the node and stores it first; stop itself is included. With parents 5 -> 3 -> 0
    // and stop 3, the chain is {5, 3}. If the chain is longer than 64, the nodes nearest the
    // starting node are kept and the root end is left out.
    for (int32_t n = node; n >= 0 && uint32_t(n) < skeleton.m_Count && count < 64; n = skeleton.m_Node[n].m_ParentId)
    {
        chain[count++] = n;
        if (n == stop)
            break;
    }
    // Reads the chain backwards, so that a parent is visited before its child: 3 and then 5 in the
    // example above.
    while (count != 0)
        visit(chain[--count]);
}
}  // namespace

// Node 0 counts as a root-motion bone; -1 stands for none.
bool AvatarHasRootMotionBone(const AvatarConstant* avatar)
{
    return avatar != nullptr && avatar->m_RootMotionBoneIndex != -1;
}

// Allocates what the avatar's kind needs: human poses for a humanoid, chain poses for a generic
// avatar with a root-motion bone, and neither for other avatars. The later steps test these
// pointers to find out whether they can run.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant* avatar, memory::Allocator& alloc)
{
    AvatarWorkspace* workspace = alloc.Construct<AvatarWorkspace>(16);
    if (workspace == nullptr)
        return nullptr;
    bool ok = true;
    if (AvatarHasHumanSkeleton(avatar) && !avatar->m_AvatarSkeleton.IsNull())
    {
        const skeleton::Skeleton& human = *avatar->m_Human->m_Skeleton;
        workspace->m_HumanSkeletonPose = skeleton::CreateSkeletonPose(human, alloc);
        workspace->m_HumanSkeletonPoseGlobal = skeleton::CreateSkeletonPose(human, alloc);
        workspace->m_HumanSkeletonPoseScratch = skeleton::CreateSkeletonPose(human, alloc);
        workspace->m_HumanPoseScratch = alloc.Construct<human::HumanPose>(16);
        ok = workspace->m_HumanSkeletonPose != nullptr && workspace->m_HumanSkeletonPoseGlobal != nullptr &&
             workspace->m_HumanSkeletonPoseScratch != nullptr && workspace->m_HumanPoseScratch != nullptr;
    }
    else if (AvatarHasRootMotionBone(avatar) && !avatar->m_RootMotionSkeleton.IsNull())
    {
        workspace->m_RootMotionChainPose = skeleton::CreateSkeletonPose(*avatar->m_RootMotionSkeleton, alloc);
        workspace->m_RootMotionChainGlobalPose = skeleton::CreateSkeletonPose(*avatar->m_RootMotionSkeleton, alloc);
        ok = workspace->m_RootMotionChainPose != nullptr && workspace->m_RootMotionChainGlobalPose != nullptr;
    }
    // One failed allocation gives up the whole workspace, so a caller gets either a complete one
    // or null.
    if (!ok)
    {
        DestroyAvatarWorkspace(workspace, alloc);
        return nullptr;
    }
    return workspace;
}

// Accepts null and a partly built workspace, as CreateAvatarWorkspace needs. m_ControllerWorkspace
// is not released here, so its owner has to do that. The allocator must be the one that created
// the workspace.
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    for (skeleton::SkeletonPose* pose :
         {workspace->m_HumanSkeletonPose, workspace->m_HumanSkeletonPoseGlobal, workspace->m_HumanSkeletonPoseScratch,
          workspace->m_RootMotionChainPose, workspace->m_RootMotionChainGlobalPose})
        skeleton::DestroySkeletonPose(pose, alloc);
    memory::DeallocateBlock(workspace->m_HumanPoseScratch, alloc);
    alloc.Deallocate(workspace);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant* avatar, bool hasTransformHierarchy, memory::Allocator& alloc)
{
    AvatarOutput* output = alloc.Construct<AvatarOutput>(4);
    // Without an avatar the bare output is still returned, with no poses in it.
    if (output == nullptr || avatar == nullptr)
        return output;
    bool ok = true;
    // Tests for the record alone. An avatar whose human has an empty skeleton gets the human poses
    // too, although the human steps will not run for it.
    const bool human = !avatar->m_Human.IsNull();
    // With a transform hierarchy, a generic avatar gets no skeleton pose. A humanoid still does,
    // because EvaluateAvatarEnd writes its result there.
    if (!avatar->m_AvatarSkeleton.IsNull() && avatar->m_AvatarSkeleton->m_Count != 0 &&
        (!hasTransformHierarchy || human))
    {
        output->m_OutputSkeletonPose = skeleton::CreateSkeletonPose(*avatar->m_AvatarSkeleton, alloc);
        ok = output->m_OutputSkeletonPose != nullptr;
    }
    if (human)
    {
        output->m_OutputBasePose = alloc.Construct<human::HumanPose>(16);
        output->m_OutputHumanPose = alloc.Construct<human::HumanPose>(16);
        ok = ok && output->m_OutputBasePose != nullptr && output->m_OutputHumanPose != nullptr;
    }
    if (!ok)
    {
        DestroyAvatarOutput(output, alloc);
        return nullptr;
    }
    return output;
}

// Also releases the values and the motion, which CreateAvatarOutput does not allocate. Whoever
// puts them into the output must take them from this same allocator.
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_OutputValues, alloc);
    skeleton::DestroySkeletonPose(output->m_OutputSkeletonPose, alloc);
    memory::DeallocateBlock(output->m_OutputMotion, alloc);
    memory::DeallocateBlock(output->m_OutputBasePose, alloc);
    memory::DeallocateBlock(output->m_OutputHumanPose, alloc);
    alloc.Deallocate(output);
}

// Adds the motion to the stored placement, so a second call for the same step would move the
// avatar twice.
void EvaluateAvatarX(const AvatarConstant* avatar, const AvatarInput*, AvatarOutput* output, AvatarMemory* memory,
                     AvatarWorkspace*)
{
    if (output == nullptr || output->m_OutputMotion == nullptr || memory == nullptr)
        return;
    xform delta = MotionOutputGetDeltaTransform(output->m_OutputMotion);
    // A humanoid's translation is multiplied by the human's scale: a delta of 2 at a scale of 0.9
    // moves the avatar by 1.8. The rotation stays as it is.
    if (AvatarHasHumanSkeleton(avatar))
        delta.t = delta.t * avatar->m_Human->m_Scale;
    memory->m_AvatarX = math::xformCompose(memory->m_AvatarX, delta);
}

void EvaluateAvatarRetarget(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                            AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || input == nullptr || memory == nullptr || !HumanStepsReady(avatar, output, workspace))
        return;
    human::HumanPose& pose = *output->m_OutputHumanPose;
    human::HumanPose& base = *output->m_OutputBasePose;
    const human::HumanPose* previous = nullptr;
    // RetargetTo is given pose as its target, so an input it needs from there has to be copied
    // first. When the final pose is retargeted, it becomes the base and there is no previous pose.
    // Otherwise, with two or more layers, the base stays and the blended pose goes in as previous.
    // With one layer the base alone is used. HumanPoseCopy takes its destination first, unlike
    // SkeletonPoseCopy.
    if (input->m_RetargetFinalPose)
        human::HumanPoseCopy(base, pose, false);
    else if (controller->m_LayerCount >= 2 && workspace->m_HumanPoseScratch != nullptr)
    {
        human::HumanPoseCopy(*workspace->m_HumanPoseScratch, pose, false);
        previous = workspace->m_HumanPoseScratch;
    }
    human::RetargetTo(*avatar->m_Human, base, previous, memory->m_AvatarX, pose, *workspace->m_HumanSkeletonPose,
                      *workspace->m_HumanSkeletonPoseGlobal);
    // Must come before the feet are handled, because SetIKOnFeet sets their weights to 1 and
    // clearing afterwards would switch them off again.
    ClearGoalWeights(pose);
    if (workspace->m_IKOnFeet)
    {
        SetIKOnFeet(true, avatar, input, memory, workspace, output);
        SetIKOnFeet(false, avatar, input, memory, workspace, output);
    }
}

// Pins a foot goal with full weight. With stabilization on, the foot follows its goal from its
// last place at a limited speed, so small drifts do not make it slide.
void SetIKOnFeet(bool left, const AvatarConstant* avatar, const AvatarInput* input, AvatarMemory* memory,
                 AvatarWorkspace* workspace, AvatarOutput* output)
{
    if (input == nullptr || memory == nullptr || !HumanStepsReady(avatar, output, workspace))
        return;
    const human::Human& human = *avatar->m_Human;
    human::HumanGoal& goal =
        output->m_OutputHumanPose->m_GoalArray[left ? human::kLeftFootGoal : human::kRightFootGoal];
    // A reference into memory: it holds the foot from the previous evaluation, and the writes
    // below carry over to the next one.
    xform& foot = left ? memory->m_LeftFootX : memory->m_RightFootX;
    const float dt = input->m_DeltaTime;
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    // On the first evaluation there is no earlier foot to follow, so the goal is taken as it is.
    if (input->m_StabilizeFeet && !memory->m_FirstEval)
    {
        // A step of no time moves nothing: the foot keeps its place rather
        // than dividing by 0.
        float4 displacement(0.0f, 0.0f, 0.0f, 0.0f);
        float4 rotation(0.0f, 0.0f, 0.0f, 0.0f);
        if (dt > 0.0f)
        {
            const xform& from = memory->m_AvatarX;
            const xform& to = workspace->m_NewAvatarX;
            // The avatar's own speed is added to the foot's speed below, so that a foot can keep
            // up with a moving or turning body. Turning the vector into the avatar's frame does
            // not change its length.
            const float linear = math::length3(math::rotate(math::conj(from.q), to.t - from.t)) / dt;
            const float4 bodyTurn = math::normalize(math::quatMul(math::conj(from.q), to.q));
            const float angular = math::length3(math::quatToRotationVector(bodyTurn)) / dt;
            const float4& speeds = workspace->m_FootSpeeds;
            displacement = goal.m_X.t - foot.t;
            // Clears the fourth component so that it neither enters the length nor gets added to
            // the foot.
            displacement.w = 0.0f;
            const float distance = math::length3(displacement);
            // Keeps the division by s below from dividing by 0 when the foot is already at its
            // goal.
            if (distance > 0.0f)
            {
                const float s = distance / dt;
                // a is the speed the foot may have. Up to 0.1 it becomes 0 and the foot stays
                // planted; above 1 it is doubled so that the foot can catch up.
                float a = (left ? speeds.x : speeds.z) + linear;
                a = a > 0.1f ? a : 0.0f;
                a = a > 1.0f ? 2.0f * a : a;
                // Shortens the step to that speed. With dt 0.02 and a distance of 0.06, s is 3; if
                // a is 0.5 the factor is 0.5 / 3 and the foot moves 0.01. If a is at least s, the
                // factor is 1 and the foot reaches its goal.
                displacement = displacement * ((s < a ? s : a) / s);
            }
            // The turn still missing, expressed in the foot's own frame. That is why it is
            // multiplied on the right of foot.q below.
            rotation = math::quatToRotationVector(math::normalize(math::quatMul(math::conj(foot.q), goal.m_X.q)));
            const float turn = math::length3(rotation);
            if (turn > 0.0f)
            {
                const float rho = turn / dt;
                // The same limit for turning, with its own bounds. With dt 0.02 and a turn of 0.1,
                // rho is 5; if b comes to 1.5, the foot turns by 0.1 * 1.5 / 5 = 0.03.
                float b = (left ? speeds.y : speeds.w) + angular;
                b = b > 0.17453292f ? b : 0.0f;
                b = b > 1.7453292f ? 2.0f * b : b;
                rotation = rotation * ((rho < b ? rho : b) / rho);
            }
        }
        foot.t = foot.t + displacement;
        // Normalized at every step, because the result is stored and multiplied again next time,
        // and rounding errors would add up.
        foot.q = math::normalize(math::quatMul(foot.q, math::rotationVectorToQuat(rotation)));
        // The goal takes the limited foot, so the solve aims at the smoothed place and not at the
        // animated one.
        goal.m_X.t = foot.t;
        goal.m_X.q = foot.q;
    }
    // Moves the goals apart sideways, left by the negative and right by the positive amount: a
    // spacing of 0.1 at a scale of 0.9 gives -0.09 and 0.09. This happens with or without
    // stabilization.
    const float spacing = (left ? -1.0f : 1.0f) * human.m_FeetSpacing * human.m_Scale;
    float4 v = math::rotate(goal.m_X.q, float4(0.0f, 0.0f, spacing, 0.0f));
    // Keeps the offset level, so that a tilted foot is not lifted off or pushed into the ground.
    v.y = 0.0f;
    goal.m_X.t = goal.m_X.t + memory->m_AvatarX.s * v;
}

// Works on the local pose that EvaluateAvatarRetarget left in the workspace and changes it in
// place for EvaluateAvatarEnd.
void EvaluateAvatarIK(const AvatarConstant* avatar, const AvatarInput*, AvatarOutput* output, AvatarMemory* memory,
                      AvatarWorkspace* workspace, const ControllerConstant* controller, bool updateHints)
{
    if (controller == nullptr || memory == nullptr || !HumanStepsReady(avatar, output, workspace))
        return;
    const human::Human& human = *avatar->m_Human;
    const skeleton::Skeleton& bones = *human.m_Skeleton;
    human::HumanPose& pose = *output->m_OutputHumanPose;
    skeleton::SkeletonPose& local = *workspace->m_HumanSkeletonPose;
    skeleton::SkeletonPose& global = *workspace->m_HumanSkeletonPoseGlobal;
    // The root comes from the human pose, and must be set before the global pose is computed from
    // the local one.
    if (local.m_Count != 0)
        local.m_X[0] = pose.m_RootX;
    if (AnyGoalWeight(pose))
    {
        skeleton::SkeletonPoseComputeGlobal(bones, local, global);
        human::FullBodySolve(human, pose, local, global, *workspace->m_HumanSkeletonPoseScratch);
    }
    // Stored whether or not a solve ran, since SetIKOnFeet starts from these transforms at the
    // next evaluation.
    memory->m_LeftFootX = pose.m_GoalArray[human::kLeftFootGoal].m_X;
    memory->m_RightFootX = pose.m_GoalArray[human::kRightFootGoal].m_X;
    if (updateHints)
    {
        // Computed anew: the solve works on the local pose, and without any goal weight the global
        // pose was not computed above at all.
        skeleton::SkeletonPoseComputeGlobal(bones, local, global);
        for (uint32_t g = 0; g < human::kGoalCount; ++g)
            pose.m_GoalArray[g].m_HintT = human::HumanGetHintPosition(human, global, g);
    }
    // Weights count for one pass. Whoever wants a goal in the next one has to set its weight
    // again.
    ClearGoalWeights(pose);
}

// Places the solved human pose onto the avatar skeleton. Nodes that no human node maps to keep the
// avatar's own pose.
void EvaluateAvatarEnd(const AvatarConstant* avatar, const AvatarInput*, AvatarOutput* output, AvatarMemory* memory,
                       AvatarWorkspace* workspace)
{
    if (memory == nullptr || !HumanStepsReady(avatar, output, workspace) || output->m_OutputSkeletonPose == nullptr ||
        avatar->m_AvatarSkeletonPose.IsNull() || avatar->m_HumanSkeletonIndexCount == 0)
        return;
    const human::Human& human = *avatar->m_Human;
    const skeleton::Skeleton& bones = *human.m_Skeleton;
    const skeleton::Skeleton& nodes = *avatar->m_AvatarSkeleton;
    skeleton::SkeletonPose& out = *output->m_OutputSkeletonPose;
    skeleton::SkeletonPose& h = *workspace->m_HumanSkeletonPoseGlobal;
    // The avatar node that the human root, node 0, maps to. The test above for an empty map makes
    // this read possible.
    const int32_t c = avatar->m_HumanSkeletonIndexArray[0];
    // Node 1 of the human skeleton is used as the hips below, so at least two nodes are needed.
    if (c < 0 || uint32_t(c) >= out.m_Count || h.m_Count < 2)
        return;
    // The global pose serves as a working copy here, so the twist solve does not alter the local
    // human pose.
    skeleton::SkeletonPoseCopy(*workspace->m_HumanSkeletonPose, h);
    human::TwistSolve(human, h, *workspace->m_HumanSkeletonPoseScratch);
    skeleton::SkeletonPoseCopy(*avatar->m_AvatarSkeletonPose, out);
    // Replaces the root of the pose just copied, so it has to follow that copy.
    out.m_X[0] = memory->m_AvatarX;
    // The character's placement reaches the hips through the human root's
    // avatar node: hips to global, under the new root, back to local.
    skeleton::SkeletonPoseComputeGlobal(nodes, out, out, c, 0);
    // Brings the hips to global under the human root, before the next line replaces that root.
    skeleton::SkeletonPoseComputeGlobal(bones, h, h, 1, 1);
    // Must be read now, while out still holds global transforms; the call after it turns them back
    // to local ones.
    h.m_X[0] = out.m_X[c];
    skeleton::SkeletonPoseComputeLocal(nodes, out, out, c, 0);
    // Expresses the hips under the new root. It needs the global root in h.m_X[0], so the local
    // one is put there afterwards.
    skeleton::SkeletonPoseComputeLocal(bones, h, h, 1, 1);
    h.m_X[0] = out.m_X[c];
    // Human node j goes to the avatar node that the map names for it. The smaller count is used:
    // with 4 map entries and 6 human nodes, four transforms are copied.
    skeleton::SkeletonPoseCopy(h, out, avatar->m_HumanSkeletonIndexCount < h.m_Count ? avatar->m_HumanSkeletonIndexCount
                                                                                    : h.m_Count,
                               avatar->m_HumanSkeletonIndexArray.Get());
}

// Fills the pose from start onwards, so a caller can keep the first nodes as they are. If
// reverseIndex is given, it needs an entry for every node up to the smaller count.
void SkeletonPoseFromValue(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                           const ValueArray& values, const SkeletonTQSMap* map, uint32_t mapCount,
                           skeleton::SkeletonPose& pose, const int32_t* reverseIndex, uint32_t start)
{
    const uint32_t count = skeleton.m_Count < pose.m_Count ? skeleton.m_Count : pose.m_Count;
    for (uint32_t i = start; i < count; ++i)
    {
        // A node that a human node maps to is skipped and keeps what the pose already holds, so
        // values do not overwrite a humanoid result.
        if (reverseIndex != nullptr && reverseIndex[i] != -1)
            continue;
        const xform fallback = i < defaultPose.m_Count ? defaultPose.m_X[i] : xform();
        NodeFromValues(values, map, mapCount, i, fallback, pose.m_X[i]);
    }
}

// Fills just the nodes between node and stop, both included, and leaves the rest of the pose
// alone.
void SkeletonPoseFromValue(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                           const ValueArray& values, const SkeletonTQSMap* map, uint32_t mapCount,
                           const int32_t* index, skeleton::SkeletonPose& pose, int32_t node, int32_t stop)
{
    VisitChainRootFirst(skeleton, node, stop, [&](int32_t n) {
        if (uint32_t(n) >= pose.m_Count)
            return;
        const xform fallback = uint32_t(n) < defaultPose.m_Count ? defaultPose.m_X[n] : xform();
        // The map entry may come from another numbering through index, while the pose and the
        // default pose are read by n itself.
        const int32_t entry = index != nullptr ? index[n] : n;
        // A negative entry passes a map count of 0, so the node takes its fallback and the cast
        // number is not used as an index.
        NodeFromValues(values, map, entry >= 0 ? mapCount : 0, uint32_t(entry), fallback, pose.m_X[n]);
    });
}

// Writes the pose back into the slots that SkeletonPoseFromValue reads through the same map.
void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                           const SkeletonTQSMap* map, uint32_t mapCount, ValueArray& values)
{
    const uint32_t count = skeleton.m_Count < pose.m_Count ? skeleton.m_Count : pose.m_Count;
    for (uint32_t i = 0; i < count; ++i)
        ValuesFromNode(pose.m_X[i], map, mapCount, i, values);
}

// The chain form of the write. A node outside the pose, or with a negative entry, leaves the
// values unchanged.
void ValueFromSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                           const SkeletonTQSMap* map, uint32_t mapCount, const int32_t* index, ValueArray& values,
                           int32_t node, int32_t stop)
{
    VisitChainRootFirst(skeleton, node, stop, [&](int32_t n) {
        const int32_t entry = index != nullptr ? index[n] : n;
        if (uint32_t(n) < pose.m_Count && entry >= 0)
            ValuesFromNode(pose.m_X[n], map, mapCount, uint32_t(entry), values);
    });
}

// Removes the motion from the current values and, if the controller kept them, from the clip's
// start and stop values as well, each with its own motion transform. All of them then describe
// poses relative to the moving root.
void ComputeRootMotion(const ControllerBindingConstant& binding, const MotionOutput& motion, ValueArray& values,
                       AvatarWorkspace& workspace)
{
    // CreateAvatarWorkspace makes these poses for a generic avatar with a root-motion bone; for
    // others there is nothing to do.
    if (workspace.m_RootMotionChainPose == nullptr || workspace.m_RootMotionChainGlobalPose == nullptr)
        return;
    // The two poses are scratch space shared by the calls below, and the part from node 1 on is
    // refilled by each.
    skeleton::SkeletonPose& chain = *workspace.m_RootMotionChainPose;
    skeleton::SkeletonPose& global = *workspace.m_RootMotionChainGlobalPose;
    const ControllerWorkspace* controller = workspace.m_ControllerWorkspace;
    if (controller != nullptr && controller->m_ClipStartValues != nullptr && controller->m_ClipStopValues != nullptr)
    {
        AdjustPoseForMotion(binding, motion.m_MotionStartX, *controller->m_ClipStartValues, chain, global);
        AdjustPoseForMotion(binding, motion.m_MotionStopX, *controller->m_ClipStopValues, chain, global);
    }
    AdjustPoseForMotion(binding, motion.m_MotionX, values, chain, global);
}

// Moves the motion out of the chain's last node: the nodes before it follow motionX, and the last
// one is given a new local transform that keeps it where it was. Then the chain is written back to
// the values.
void AdjustPoseForMotion(const ControllerBindingConstant& binding, const xform& motionX, ValueArray& values,
                         skeleton::SkeletonPose& chain, skeleton::SkeletonPose& chainGlobal)
{
    const AvatarConstant* avatar = binding.m_Avatar;
    if (!AvatarHasRootMotionBone(avatar) || avatar->m_RootMotionSkeleton.IsNull() ||
        avatar->m_AvatarSkeletonPose.IsNull())
        return;
    const skeleton::Skeleton& skeleton = *avatar->m_RootMotionSkeleton;
    const int32_t* index = avatar->m_RootMotionSkeletonIndexArray.Get();
    const uint32_t n = skeleton.m_Count;
    // A chain needs a root and at least one node below it. The other tests make sure that the
    // loops can index both poses and the map up to n.
    if (n < 2 || chain.m_Count < n || chainGlobal.m_Count < n || index == nullptr ||
        avatar->m_RootMotionSkeletonIndexCount < n)
        return;
    const int32_t last = int32_t(n) - 1;
    // The chain's bind pose is the avatar's, node by node.
    const skeleton::SkeletonPose& bind = *avatar->m_AvatarSkeletonPose;
    // Starts at 1 because the root's global transform is replaced by motionX further down.
    for (uint32_t i = 1; i < n; ++i)
    {
        const int32_t node = index[i];
        // A chain node without an avatar node gets an identity transform, since the map count of 0
        // passed below rules out the values as well.
        const xform fallback = node >= 0 && uint32_t(node) < bind.m_Count ? bind.m_X[node] : xform();
        NodeFromValues(values, binding.m_SkeletonTQSMap, node >= 0 ? binding.m_SkeletonTQSMapCount : 0,
                       uint32_t(node), fallback, chain.m_X[i]);
    }
    // Records where the last node stands before the root is changed; the local transform computed
    // later depends on it.
    skeleton::SkeletonPoseComputeGlobal(skeleton, chain, chainGlobal);
    chainGlobal.m_X[0] = motionX;
    // Moves the nodes between the root and the last one along with the new root. The last node is
    // left out on purpose, as its old global transform is still needed.
    if (avatar->m_RootMotionBoneIndex > 0 && n > 2)
        skeleton::SkeletonPoseComputeGlobal(skeleton, chain, chainGlobal, last - 1, 1);
    // If the last node stood at 5 along an axis and its parent, the new root, is at 3, its local
    // offset becomes 2: the root carries the 3 and the node keeps the rest.
    skeleton::SkeletonPoseComputeLocal(skeleton, chainGlobal, chain, last, last);
    // The motion is handled outside the values, so the root is written back as identity. The next
    // call also starts its global pass from this transform, because the loop above does not fill
    // node 0.
    chain.m_X[0] = xform();
    for (uint32_t i = 0; i < n; ++i)
    {
        const int32_t node = index[i];
        // Chain nodes without an avatar node have no slot in the values to go to.
        if (node >= 0)
            ValuesFromNode(chain.m_X[i], binding.m_SkeletonTQSMap, binding.m_SkeletonTQSMapCount, uint32_t(node),
                           values);
    }
}
}  // namespace animation
}  // namespace cobrel
