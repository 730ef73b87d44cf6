// The animator's steps as the manager runs them: the FK/move phase and the
// retarget/IK/write phase over a list of animators, each step kind one job
// batch, the callbacks into scripts and the writes that need the main
// thread between the batches.
//
// Jobs touch only their own animator's working data, its pose and (in the
// write step) its own transforms; animators whose transforms nest write in
// one job, in list order, so that results never depend on the worker count.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/StateMachineBehaviourPlayer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"
#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/human/Human.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"

namespace
{
using namespace LudraEngine::Animation;

// Up to this many animators a call's scratch arrays live on the stack.
constexpr int kStackAnimators = 248;
// With workers a step's animators are split into one share a thread. A
// thread steps the animators of its own share first, then takes those left in
// the others': the same animators come back to the same thread in both phases
// and from frame to frame (their data still in that core's cache), while a
// late or busy thread's animators still go to the others, one at a time so
// that the step ends soon after the last thread runs out.
constexpr int kMaxShares = 16;

// Aligned to 64 bytes so that each counter fills a block of its own: threads that take animators
// from different shares do not pull the same cache line back and forth.
struct alignas(64) ShareCursor
{
    // Count of animators handed out from the share. It can run past the share's length, since a
    // thread that finds the share just emptied has already added one, so readers compare with >=
    // rather than ==.
    std::atomic<int> taken {0};
};

// A step for animators[0, count), in that order unless shared out.
struct StepList
{
    JobFunc step = nullptr;
    Animator* const* animators = nullptr;
    int count = 0;
};

// What all the share jobs of one step look at. The batch holds a single one and refills it for
// each step, so it must not change until the fence of the step before has completed.
struct SharedStep
{
    StepList list;
    int shares = 0;
    ShareCursor cursors[kMaxShares];
};

// Steps the thread's home share until it is empty, then goes round the other shares in turn. The
// job itself carries no share number, so whichever thread runs it decides where it starts.
void StepShares(void* data)
{
    SharedStep& s = *static_cast<SharedStep*>(data);
    // The modulo keeps the home in range when there are more threads than shares; threads 0 and 16
    // then both start at share 0 of 16 and split it through its cursor.
    const int home = GetJobQueueThreadIndex() % s.shares;
    for (int k = 0; k < s.shares; ++k)
    {
        const int share = (home + k) % s.shares;
        // Rounding both ends down the same way leaves no gap and no overlap. 10 animators in 4
        // shares begin at 0, 2, 5 and 7, which gives lengths 2, 3, 2 and 3.
        const int first = share * s.list.count / s.shares;
        const int length = (share + 1) * s.list.count / s.shares - first;
        std::atomic<int>& taken = s.cursors[share].taken;
        // A plain load first, so that passing an exhausted share does not write to its cache line.
        if (taken.load(std::memory_order_relaxed) >= length)
            continue;
        // The atomic add alone gives each index to exactly one thread. Relaxed order is enough
        // because the counter publishes no other data; the list is set up before the jobs are
        // scheduled.
        for (int i = taken.fetch_add(1, std::memory_order_relaxed); i < length;
             i = taken.fetch_add(1, std::memory_order_relaxed))
            s.list.step(s.list.animators[first + i]);
    }
}

// Runs the whole list inside one job. Nested writers need this: two of them in different jobs
// could write the same transforms at once or in a varying order.
void StepInOrder(void* data)
{
    const StepList& s = *static_cast<const StepList*>(data);
    for (int i = 0; i < s.count; ++i)
        s.step(s.animators[i]);
}

Vector3f ToVector3(const math::float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

// The avatar's rotation, normalized so that rotating by it does not also scale. Without avatar
// memory it is the identity.
math::float4 WorldRotation(const cobrel::animation::AvatarMemory* memory)
{
    return memory != nullptr ? math::normalize(memory->m_AvatarX.q) : math::quatIdentity();
}

// Stores only a changed value: the main thread's store of an unchanged one
// would still take the line from the worker that reads it next, which then
// misses on it.
template <class T, class U>
void StoreIfChanged(T& slot, const U& value)
{
    // For floats, 0.0 and -0.0 compare equal and leave the slot alone, while a NaN differs from
    // itself and is stored each time.
    if (!(slot == value))
        slot = value;
}

// The same for values whose bits matter (a zero's sign, a NaN), compared as
// bits.
template <class T>
void StoreBitsIfChanged(T& slot, const T& value)
{
    // Here a slot holding 0.0 does take a -0.0, and a NaN with the same bits is not stored again.
    // This suits types without padding, as padding bytes would be compared too.
    if (std::memcmp(&slot, &value, sizeof(T)) != 0)
        slot = value;
}

// Null when either the avatar workspace or the controller workspace in it is absent, so callers
// test the result before they use it.
cobrel::animation::ControllerWorkspace* Workspace(const Animator::CobrelDataSet& set)
{
    return set.m_AvatarWorkspace != nullptr ? set.m_AvatarWorkspace->m_ControllerWorkspace : nullptr;
}

// Tells the following jobs what to do for this animator, so that a batch can run over a whole list
// while some of its animators skip the work. AvatarIKAndEndStep leaves its flag as it was, whereas
// AvatarWriteStep clears the write flag once it has taken it.
void SetStepFlags(const Animator::CobrelDataSet& set, bool refreshGoals, bool ik, bool write)
{
    if (cobrel::animation::ControllerWorkspace* workspace = Workspace(set))
    {
        StoreIfChanged(workspace->m_UpdateIKHints, refreshGoals);
        StoreIfChanged(workspace->m_IKPending, ik);
        StoreIfChanged(workspace->m_WritePending, write);
    }
}
}  // namespace

// The scratch of one UpdateAvatars call: the kept animators, the human
// ones, the nested writers and the other animators of a step, and its jobs.
struct AnimatorStepBatch
{
    // Carves four arrays of count pointers out of one block. For count 100 they start at 0, 100,
    // 200 and 300. None can overflow, since each receives an animator of the call at most once per
    // filling.
    explicit AnimatorStepBatch(int count)
    {
        // 248 animators still fit the stack array; from 249 on the block comes from the temporary
        // allocator.
        if (count > kStackAnimators)
        {
            // The cast comes first so that the product is computed in size_t and not in int.
            m_Heap = malloc_internal(size_t(count) * 4 * sizeof(Animator*), 16, kMemTempAlloc, 0, __FILE__, __LINE__);
            kept = static_cast<Animator**>(m_Heap);
        }
        else
        {
            kept = m_StackAnimators;
        }
        humans = kept + count;
        nested = humans + count;
        apart = nested + count;
    }
    ~AnimatorStepBatch()
    {
        if (m_Heap != nullptr)
            free_alloc_internal(m_Heap, kMemTempAlloc);
    }
    // A copy would point into the other object's stack array, or free the same heap block a second
    // time.
    AnimatorStepBatch(const AnimatorStepBatch&) = delete;
    AnimatorStepBatch& operator=(const AnimatorStepBatch&) = delete;

    // The step for every animator of the list, waited for; without workers
    // the main thread runs them in list order. Nested writers share one job,
    // after the others when there are no workers.
    void Run(Animator* const* list, int count, JobFunc step, bool groupNested)
    {
        const int workers = GetJobQueueThreadCount();
        int nestedCount = 0;
        int apartCount = 0;
        for (int i = 0; i < count; ++i)
        {
            // Nesting matters only to steps that write transforms. The others pass groupNested as
            // false, and their nested animators are shared out like the rest.
            if (groupNested && list[i]->m_NestedWrite)
                nested[nestedCount++] = list[i];
            else if (workers == 0)
                step(list[i]);
            else
                apart[apartCount++] = list[i];
        }
        if (workers == 0)
        {
            for (int i = 0; i < nestedCount; ++i)
                step(nested[i]);
            return;
        }
        m_Shared.list = StepList{step, apart, apartCount};
        // One share for each worker and one more for the calling thread, up to the limit: 7
        // workers give 8 shares, 15 or more give 16.
        m_Shared.shares = std::min(workers + 1, kMaxShares);
        int jobCount = 0;
        if (apartCount > 0)
        {
            // The cursors still hold the counts of the step before. Unless they are reset before
            // scheduling, the shares would look empty and animators would be skipped.
            for (ShareCursor& cursor : m_Shared.cursors)
                cursor.taken.store(0, std::memory_order_relaxed);
            // The jobs are identical. A job that starts late may find every share used up and
            // simply returns.
            for (; jobCount < m_Shared.shares; ++jobCount)
                m_Jobs[jobCount] = Job{&StepShares, &m_Shared};
        }
        // The nested job runs beside the share jobs, with no order between them. That holds
        // because a nested writer's transforms are not written by an animator of the apart list.
        if (nestedCount > 0)
        {
            m_Nested = StepList{step, nested, nestedCount};
            m_Jobs[jobCount++] = Job{&StepInOrder, &m_Nested};
        }
        // Waiting here is what allows the next Run to reuse the shared data, and the main thread
        // to touch the animators again between two batches.
        JobFence fence;
        ScheduleDifferentJobsConcurrent(fence, m_Jobs, jobCount, JobPriority_High);
        CompleteFenceInternal(fence);
    }

    Animator** kept = nullptr;
    Animator** humans = nullptr;
    Animator** nested = nullptr;
    Animator** apart = nullptr;

private:
    // Null while the stack array is in use, which is how the destructor knows there is nothing to
    // free.
    void* m_Heap = nullptr;
    SharedStep m_Shared;
    StepList m_Nested;
    // One slot for each possible share job and one for the job of the nested writers.
    Job m_Jobs[kMaxShares + 1];
    Animator* m_StackAnimators[4 * kStackAnimators];
};

// Runs either phase or both for the given animators, from the main thread. Each phase filters the
// list afresh, because callbacks in the first may have torn animators down. Main-thread loops and
// job batches alternate, and every batch is waited for, so a callback never overlaps with a job of
// this call.
void Animator::UpdateAvatars(Animator* const* animators, int count, float deltaTime, bool fkMove,
                             bool retargetIKWrite, float unscaledDeltaTime)
{
    if (count <= 0)
        return;
    AnimatorStepBatch batch(count);
    const bool playing = IsWorldPlaying();
    // Animators in update mode 2 advance by unscaled time, but only while the world is playing;
    // otherwise they take the same time as the others.
    auto stepTime = [&](const Animator& a) {
        return a.m_UpdateMode == 2 && playing ? unscaledDeltaTime : deltaTime;
    };

    if (fkMove)
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
        {
            Animator& a = *animators[i];
            // Prepare must come first, since the avatar memory is read only once it has succeeded.
            // Culling mode 2 skips an invisible animator here, except while its first evaluation
            // is still due.
            if (a.Prepare() && (a.m_CullingMode != 2 || a.m_EvaluationDataSet.m_AvatarMemory->m_FirstEval ||
                                a.m_Visible))
                batch.kept[kept++] = &a;
        }
        for (int i = 0; i < kept; ++i)
        {
            Animator& a = *batch.kept[i];
            a.InitStep(stepTime(a));
            // Jobs still running under the pose fence must end before the ready flag changes under
            // them.
            if (a.m_PoseFence.group != nullptr)
                CompleteFenceInternal(a.m_PoseFence);
            // The pose of the last write step is out of date from here on. Until a write step sets
            // the flag again, GetGlobalSpaceSkeletonPose builds a temporary pose instead.
            StoreIfChanged(a.m_EvaluationDataSet.m_AvatarMemory->m_SkeletonPoseOutputReady, false);
        }
        // These state machines call into behaviours while they evaluate, so they run on the main
        // thread, and before the FK batch, which needs their result. The check is repeated per
        // animator because a callback of an earlier one may have torn this one down.
        for (int i = 0; i < kept; ++i)
            if (!batch.kept[i]->m_StateMachineOnWorkers && batch.kept[i]->IsInitialize())
                batch.kept[i]->EvaluateSMInternal();
        batch.Run(batch.kept, kept, &Animator::FKStepJob, false);
        {
            // Destruction requested by a callback waits until the batch's callbacks end.
            ImmediateDestructionScope defer(true);
            for (int i = 0; i < kept; ++i)
            {
                Animator& a = *batch.kept[i];
                // Events go before behaviours, and either can tear down the animator's data, hence
                // a new check ahead of each.
                if (a.IsInitialize())
                    a.FireAnimationEvents();
                if (a.IsInitialize())
                    a.FireBehaviours(cobrel::statemachine::kStateEnter | cobrel::statemachine::kStateExit |
                                     cobrel::statemachine::kStateUpdate);
            }
        }
        // A second loop, so that the events and state callbacks of every animator have run before
        // the first of them moves its transform.
        for (int i = 0; i < kept; ++i)
        {
            Animator& a = *batch.kept[i];
            if (!a.IsInitialize())
                continue;
            a.ApplyOnAnimatorMove();
            // Ends the controller's first evaluation: the value is 0 until time first passes, 1
            // from InitStep to this point, and 2 afterwards.
            if (a.IsInitialize() && a.GetControllerMemory()->m_FirstEval == 1)
                a.GetControllerMemory()->m_FirstEval = 2;
        }
    }

    if (retargetIKWrite)
    {
        int kept = 0;
        int humans = 0;
        uint32_t layers = 0;
        for (int i = 0; i < count; ++i)
        {
            Animator& a = *animators[i];
            // Only culling mode 0 goes on while invisible. An invisible animator in a mode other
            // than 0 and 2 therefore still evaluates and moves in the first phase, but is not
            // written here.
            if (!a.Prepare() || !(a.m_CullingMode == 0 || a.m_Visible))
                continue;
            batch.kept[kept++] = &a;
            // The highest layer count among the kept animators bounds the IK rounds below; those
            // with fewer layers sit out the later rounds.
            layers = std::max(layers, a.m_EvaluationDataSet.m_ControllerConstant->m_LayerCount);
            const bool human = AvatarIsHuman(*a.m_EvaluationDataSet.m_AvatarConstant);
            if (human)
                batch.humans[humans++] = &a;
            // Humans get IK and a write in the first round. The others have only the write
            // pending, which the last batch of this phase carries out.
            SetStepFlags(a.m_EvaluationDataSet, human, human, true);
        }
        if (humans > 0)
        {
            // Three separate batches, so that a step starts only when all humans have finished the
            // one before. Only the write batch groups nested animators, as it is the one that
            // writes transforms.
            batch.Run(batch.humans, humans, &Animator::RetargetStepJob, false);
            batch.Run(batch.humans, humans, &Animator::AvatarIKAndEndStepJob, false);
            batch.Run(batch.humans, humans, &Animator::AvatarWriteStepJob, true);
            // One round per layer, over all humans, so that a layer's callbacks run after the
            // writes of the layers before it. With two layers and the IK pass only on layer 1,
            // round 0 finds its flags cleared and does no IK or write; round 1 calls back, solves
            // and writes again.
            for (uint32_t layer = 0; layer < layers; ++layer)
            {
                for (int i = 0; i < humans; ++i)
                {
                    Animator& a = *batch.humans[i];
                    if (!a.IsInitialize())
                        continue;
                    const cobrel::animation::ControllerConstant& controller = *a.m_EvaluationDataSet.m_ControllerConstant;
                    const bool pass = layer < controller.m_LayerCount && !controller.m_LayerArray[layer].IsNull() &&
                                      controller.m_LayerArray[layer]->m_IKPass;
                    if (pass)
                        a.ApplyOnAnimatorIK(int32_t(layer));
                    // The flags are set even when the layer has no pass, since the IK flag of the
                    // round before would otherwise stay set and run IK again.
                    if (a.IsInitialize())
                        SetStepFlags(a.m_EvaluationDataSet, false, pass, pass);
                }
                batch.Run(batch.humans, humans, &Animator::AvatarIKAndEndStepJob, false);
                batch.Run(batch.humans, humans, &Animator::AvatarWriteStepJob, true);
            }
        }
        // Humans have used up their write flag in the rounds above, so this batch writes the
        // animators that are not human.
        batch.Run(batch.kept, kept, &Animator::AvatarWriteStepJob, true);
        ImmediateDestructionScope defer(true);
        for (int i = 0; i < kept; ++i)
        {
            Animator& a = *batch.kept[i];
            Ludra::GameObject* gameObject = a.GetGameObjectPtr();
            // An IK callback may have deactivated the object or torn down the animator since it
            // was kept.
            if (gameObject != nullptr && gameObject->IsActive() && a.IsInitialize())
                a.WriteMainThread(stepTime(a), deltaTime);
        }
    }
}

// Sets up the step's input on the main thread before any evaluation. The time step comes from the
// speed, or from the playback position when a recording is played or rewound.
void Animator::InitStep(float deltaTime)
{
    cobrel::animation::AvatarInput& input = *m_EvaluationDataSet.m_AvatarInput;
    // Recording with a negative speed does not evaluate backwards but rewinds what was recorded.
    // With the cursor at 2.0, speed -1 and a step of 0.1, the playback time becomes 1.9.
    const bool backwards = m_RecorderMode == kRecorderRecord && m_Speed < 0.0f;
    if (backwards)
        SetPlaybackTimeInternal(m_AvatarPlayback.CursorTime() + m_Speed * deltaTime);
    else
        StoreIfChanged(input.m_DeltaTime, m_Speed * deltaTime);
    if (m_RecorderMode == kRecorderPlayback || backwards)
    {
        // The pending delta is used once and then cleared, so that the same jump in playback time
        // does not advance the next step too.
        input.m_DeltaTime = m_PendingPlaybackDelta;
        m_PendingPlaybackDelta = 0.0f;
    }
    cobrel::animation::ControllerMemory* controllerMemory = GetControllerMemory();
    // A step of zero time does not begin the first evaluation, and FireBehaviours stays silent
    // while the value is 0. The test uses the time before the speed is applied, so an animator at
    // speed 0 still begins.
    if (controllerMemory != nullptr && controllerMemory->m_FirstEval == 0 && deltaTime != 0.0f)
        controllerMemory->m_FirstEval = 1;
    StoreIfChanged(input.m_LinearVelocityBlending, m_LinearVelocityBlending);
}

// Evaluates the state machine with behaviours reachable. The player lives on this stack frame, so
// the input may point to it only for the length of the call.
void Animator::EvaluateSMInternal()
{
    const CobrelDataSet& set = m_EvaluationDataSet;
    StateMachineBehaviourPlayer player(*this);
    set.m_AvatarInput->m_BehaviourPlayer = &player;
    cobrel::animation::EvaluateAvatarSM(set.m_AvatarConstant, set.m_AvatarInput, set.m_AvatarOutput,
                                        set.m_AvatarMemory, set.m_AvatarWorkspace, set.m_ControllerConstant,
                                        set.m_AnimationSetBindings->animationSet);
    // A callback may have torn the data down with the input.
    if (m_EvaluationDataSet.m_AvatarInput != nullptr)
        m_EvaluationDataSet.m_AvatarInput->m_BehaviourPlayer = nullptr;
}

// Evaluates the pose values and the root motion of one animator, in a job. The state machine goes
// first unless the main thread has already run it, then the layers that blend by its result, then
// the motion, which is turned into world space for the move step.
void Animator::FKStep()
{
    using namespace cobrel::animation;
    const CobrelDataSet& set = m_EvaluationDataSet;
    // Cleared before the early return below, so that an animator without root motion does not hand
    // the last step's movement to the move step.
    m_StepOutputs.deltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_StepOutputs.deltaRotation = Quaternionf::identity();
    m_StepOutputs.velocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_StepOutputs.angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    if (m_StateMachineOnWorkers)
        EvaluateAvatarSM(set.m_AvatarConstant, set.m_AvatarInput, set.m_AvatarOutput, set.m_AvatarMemory,
                         set.m_AvatarWorkspace, set.m_ControllerConstant, set.m_AnimationSetBindings->animationSet);
    EvaluateAvatarLayers(*set.m_GenericBindingConstant->controllerBindingConstant, set.m_AvatarInput,
                         set.m_AvatarOutput, set.m_AvatarMemory, set.m_AvatarWorkspace, set.m_AnimationSetMemory);
    const bool human = AvatarHasHumanSkeleton(set.m_AvatarConstant);
    const AnimationSet* animationSet = set.m_AnimationSetBindings->animationSet;
    // A human skeleton, a root motion bone or motion curves in the clips each suffice for root
    // motion.
    const bool motion = human || set.m_AvatarConstant->m_RootMotionBoneIndex != -1 ||
                        (animationSet != nullptr && animationSet->m_HasMotionCurves);
    MotionOutput* output = set.m_AvatarOutput->m_OutputMotion;
    if (!motion || output == nullptr)
        return;
    const float scale = human ? set.m_AvatarConstant->m_Human->m_Scale : 1.0f;
    // Scaled in place by the human's size: a height of 0.9 with scale 1.1 becomes 0.99. This must
    // happen once per step, and before the motion is used below.
    if (human)
        output->m_TargetX.t = output->m_TargetX.t * scale;
    // Rotation and scale are read before EvaluateAvatarX runs, so the deltas are expressed in the
    // frame in which the step began.
    const math::float4 q = WorldRotation(set.m_AvatarMemory);
    const math::float4 s = set.m_AvatarMemory->m_AvatarX.s;
    // Scale first, then rotate: a local step of (0, 0, 1) with scale 2 and a turn of 90 degrees
    // about y becomes (2, 0, 0) in the world.
    m_StepOutputs.deltaPosition = ToVector3(math::rotate(q, MotionOutputGetDeltaPosition(output) * s));
    // Conjugating by q turns the local delta into a world one, to be multiplied from the left: (q
    // * d * conj(q)) * q equals q * d.
    const math::float4 delta = math::quatMul(math::quatMul(q, MotionOutputGetDeltaRotation(output)), math::conj(q));
    m_StepOutputs.deltaRotation = Quaternionf(delta.x, delta.y, delta.z, delta.w);
    m_StepOutputs.velocity = ToVector3(math::rotate(q, output->m_Velocity * s));
    // Not scaled like the velocity, because a turn rate does not depend on size.
    m_StepOutputs.angularVelocity = ToVector3(math::rotate(q, output->m_AngularVelocity));
    EvaluateAvatarX(set.m_AvatarConstant, set.m_AvatarInput, set.m_AvatarOutput, set.m_AvatarMemory,
                    set.m_AvatarWorkspace);
    if (human)
    {
        const math::xform& avatarX = set.m_AvatarMemory->m_AvatarX;
        m_StepOutputs.bodyPosition = ToVector3(avatarX.t + math::rotate(q, output->m_TargetX.t * s));
        const math::float4 body = math::quatMul(q, output->m_TargetX.q);
        m_StepOutputs.bodyRotation = Quaternionf(body.x, body.y, body.z, body.w);
    }
}

// Called for the human list only, as a batch of its own ahead of the first IK round. The layer
// rounds do not repeat it.
void Animator::RetargetStep()
{
    const CobrelDataSet& set = m_EvaluationDataSet;
    cobrel::animation::EvaluateAvatarRetarget(set.m_AvatarConstant, set.m_AvatarInput, set.m_AvatarOutput,
                                              set.m_AvatarMemory, set.m_AvatarWorkspace, set.m_ControllerConstant);
}

// Runs once for the base pose and again for each layer with an IK pass. The end step always
// follows the IK, so that the write step reads the solved result.
void Animator::AvatarIKAndEndStep()
{
    const CobrelDataSet& set = m_EvaluationDataSet;
    cobrel::animation::ControllerWorkspace* workspace = Workspace(set);
    if (workspace == nullptr || !workspace->m_IKPending)
        return;
    cobrel::animation::EvaluateAvatarIK(set.m_AvatarConstant, set.m_AvatarInput, set.m_AvatarOutput,
                                        set.m_AvatarMemory, set.m_AvatarWorkspace, set.m_ControllerConstant,
                                        workspace->m_UpdateIKHints);
    cobrel::animation::EvaluateAvatarEnd(set.m_AvatarConstant, set.m_AvatarInput, set.m_AvatarOutput,
                                         set.m_AvatarMemory, set.m_AvatarWorkspace);
}

// Puts the evaluated values where they are used. With a transform hierarchy the job writes the
// transforms directly; without one it computes a global skeleton pose, which WriteMainThread later
// applies to the exposed transforms.
void Animator::AvatarWriteStep()
{
    using namespace cobrel::animation;
    const CobrelDataSet& set = m_EvaluationDataSet;
    ControllerWorkspace* workspace = Workspace(set);
    m_StepOutputs.transformChangesSettled = false;
    if (workspace == nullptr || !workspace->m_WritePending)
        return;
    // Taken once, so later write batches of the same phase skip this animator unless SetStepFlags
    // asks again.
    workspace->m_WritePending = false;
    const AvatarConstant& avatar = *set.m_AvatarConstant;
    const bool humanSkeleton = AvatarHasHumanSkeleton(&avatar);
    const cobrel::ValueArray& values = *set.m_AvatarOutput->m_OutputValues;
    if (m_HasTransformHierarchy)
    {
        if (humanSkeleton && set.m_AvatarOutput->m_OutputSkeletonPose != nullptr)
            SetHumanTransformPropertyValues(*set.m_AvatarBindingConstant, *set.m_AvatarOutput->m_OutputSkeletonPose);
        SetGenericTransformPropertyValues(*set.m_GenericBindingConstant, values, m_AvatarRoot);
        // The hierarchy is this job's alone: settling its listener-free changes
        // here spares the main thread a walk over every transform the job wrote.
        m_StepOutputs.transformChangesSettled = m_AvatarRoot != nullptr && m_AvatarRoot->SettleChangesWithoutListeners();
        return;
    }
    cobrel::skeleton::SkeletonPose* pose = set.m_AvatarOutput->m_OutputSkeletonPose;
    if (avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeletonPose.IsNull() || pose == nullptr)
        return;
    const ControllerBindingConstant& binding = *set.m_GenericBindingConstant->controllerBindingConstant;
    const cobrel::skeleton::Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    // From node 1: a humanoid's root already holds the character's place
    // (the end step put it there and hung the hips under it); any other's
    // takes it below.
    SkeletonPoseFromValue(skeleton, *avatar.m_AvatarSkeletonPose, values, binding.m_SkeletonTQSMap,
                          binding.m_SkeletonTQSMapCount, *pose,
                          humanSkeleton ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    if (!humanSkeleton && pose->m_Count > 0)
        pose->m_X[0] = set.m_AvatarMemory->m_AvatarX;
    // Source and destination are the same pose, so the local transforms are replaced. The root has
    // to be in place before this, as the nodes below inherit it.
    cobrel::skeleton::SkeletonPoseComputeGlobal(skeleton, *pose, *pose);
    // Set last, when the pose is complete: from now on GetGlobalSpaceSkeletonPose returns it as it
    // is.
    set.m_AvatarMemory->m_SkeletonPoseOutputReady = true;
}

// Fires the events that each blending clip passed between its previous and its current time. Event
// receivers can tear the animator down, so the loop checks before it reads the workspace again.
void Animator::FireAnimationEvents()
{
    if (!m_FireEvents)
        return;
    const std::vector<AnimationClip*>& clips = GetAnimationClipsCache();
    const cobrel::animation::ControllerWorkspace* workspace = Workspace(m_EvaluationDataSet);
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_BlendingClipCount && IsInitialize(); ++i)
    {
        const cobrel::animation::BlendingClip& played = workspace->m_BlendingClipArray[i];
        // The index may be negative or lie beyond the clip cache; such an entry has no clip to
        // fire.
        if (played.m_ClipIndex < 0 || size_t(played.m_ClipIndex) >= clips.size())
            continue;
        AnimationClip* clip = clips[size_t(played.m_ClipIndex)];
        if (clip == nullptr || !clip->HasAnimationEvents())
            continue;
        AnimatorStateInfo info;
        FindAnimatorStateInfo(played.m_LayerIndex, int32_t(played.m_StateID), info);
        AnimatorClipInfo clipInfo{PPtr<AnimationClip>(clip), played.m_Weight};
        // The last argument tells the clip that it was played backwards, so the interval runs from
        // the later to the earlier time.
        clip->FireAnimationEvents(played.m_PreviousTime, played.m_Time, *this, &info, &clipInfo, played.m_FirstEval,
                                  played.m_Speed < 0.0f);
    }
}

// Calls the behaviours of the current and next states for those of the asked messages that the
// state machine raised. Returns true if at least one was called, which ApplyOnAnimatorMove takes
// as a sign that the move was handled.
bool Animator::FireBehaviours(uint32_t messages)
{
    const cobrel::animation::ControllerMemory* controllerMemory = GetControllerMemory();
    if (m_StateMachineBehaviours.empty() || controllerMemory == nullptr || controllerMemory->m_FirstEval == 0)
        return false;
    StateMachineBehaviourPlayer player(*this);
    bool called = false;
    const cobrel::animation::ControllerConstant& controller = *m_EvaluationDataSet.m_ControllerConstant;
    for (uint32_t machine = 0; machine < controller.m_StateMachineCount && IsInitialize(); ++machine)
    {
        // Layers are visited once per state machine and filtered by its index, so callbacks come
        // grouped by machine and, within it, in layer order.
        for (uint32_t layer = 0; layer < controller.m_LayerCount && IsInitialize(); ++layer)
        {
            // Fetched anew for each layer, because a callback in the pass before may have changed
            // the data set.
            const cobrel::animation::ControllerWorkspace* workspace = Workspace(m_EvaluationDataSet);
            if (controller.m_LayerArray[layer].IsNull() || controller.m_LayerArray[layer]->m_StateMachineIndex != machine ||
                workspace == nullptr || machine >= workspace->m_StateMachineCount ||
                workspace->m_StateMachineOutput[machine] == nullptr)
                continue;
            const cobrel::statemachine::StateMachineOutput& output = *workspace->m_StateMachineOutput[machine];
            for (const cobrel::statemachine::StateOutputBlock* block : {&output.m_Current, &output.m_Next})
            {
                // Only messages that are both raised and asked for remain. A state that raised
                // enter and update gives 0 when only the move message is asked for, and is
                // skipped.
                const uint32_t bits = block->m_Message & messages;
                if (bits == 0 || !IsInitialize())
                    continue;
                AnimatorStateInfo info;
                if (FindAnimatorStateInfo(int32_t(layer), int32_t(block->m_StateID), info))
                    called = player.FireStateBehaviour(info, int32_t(layer), bits) || called;
            }
        }
    }
    return called;
}

// Moves the root by exactly one of three ways: the recorded place during playback, script or
// behaviour callbacks, or the built-in motion when neither handled it. Outside playback the
// resulting transform is then read back into the avatar memory.
void Animator::ApplyOnAnimatorMove()
{
    const CobrelDataSet& set = m_EvaluationDataSet;
    Transform* transform = QueryComponent<Transform>();
    Ludra::GameObject* gameObject = GetGameObjectPtr();
    if (transform == nullptr || gameObject == nullptr)
        return;
    const bool playingBack = m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f);
    // Playback calls no move callbacks; the avatar's recorded place is set directly.
    if (playingBack)
    {
        if (m_ApplyRootMotion)
        {
            const math::xform& x = set.m_AvatarMemory->m_AvatarX;
            transform->SetPositionAndRotationSafe(ToVector3(x.t), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w));
        }
        if (HasGenericRootTransformPropertyValues(*set.m_GenericBindingConstant, m_ApplyRootMotion))
            SetGenericRootTransformPropertyValues(*set.m_GenericBindingConstant, *set.m_AvatarOutput->m_OutputValues,
                                                  *transform, m_ApplyRootMotion);
        return;
    }
    const bool handled = gameObject->WillHandleMessage(kAnimatorMove);
    if (handled)
        gameObject->SendMessage(kAnimatorMove, 0, kMessageParameterNone);
    bool called = false;
    {
        ImmediateDestructionScope defer(true);
        // Behaviours are called even when a script has handled the message; either one is enough
        // to suppress the built-in motion.
        called = IsInitialize() && FireBehaviours(cobrel::statemachine::kStateMove);
    }
    if (!IsInitialize())
        return;
    if (!handled && !called)
    {
        const bool builtin = m_ApplyRootMotion && ApplyBuiltinRootMotion();
        if (IsInitialize() && HasGenericRootTransformPropertyValues(*set.m_GenericBindingConstant, builtin))
            SetGenericRootTransformPropertyValues(*set.m_GenericBindingConstant, *set.m_AvatarOutput->m_OutputValues,
                                                  *transform, builtin);
    }
    if (!IsInitialize())
        return;
    Vector3f position;
    Quaternionf rotation;
    // Read back whether or not the built-in motion ran, so that the next step starts from where a
    // callback or another component really left the object. The avatar's scale is left as it is.
    transform->GetPositionAndRotation(position, rotation);
    // The avatar position shares its cache line with the reference to the
    // controller memory, which every job's initialised check reads: storing
    // an unchanged position would take that line from the workers each frame.
    math::xform& avatarX = set.m_AvatarMemory->m_AvatarX;
    StoreBitsIfChanged(avatarX.t, math::float4(position.x, position.y, position.z, 0.0f));
    StoreBitsIfChanged(avatarX.q, math::float4(rotation.x, rotation.y, rotation.z, rotation.w));
}

// Offers the motion to the object's other components first and moves the transform itself only if
// none reports having applied it.
bool Animator::ApplyBuiltinRootMotion()
{
    const CobrelDataSet& set = m_EvaluationDataSet;
    RootMotionData data;
    data.deltaPosition = m_StepOutputs.deltaPosition;
    const math::float4 q = WorldRotation(set.m_AvatarMemory);
    data.targetRotation = Quaternionf(q.x, q.y, q.z, q.w);
    // Without a motion output the weight is 0.
    data.gravityWeight = set.m_AvatarOutput->m_OutputMotion != nullptr ? set.m_AvatarOutput->m_OutputMotion->m_GravityWeight
                                                                        : 0.0f;
    GetGameObjectPtr()->SendMessage(kAnimatorMoveBuiltin, &data, kMessageParameterRootMotion);
    if (!data.didApply && IsInitialize())
    {
        const math::float4& t = m_EvaluationDataSet.m_AvatarMemory->m_AvatarX.t;
        // The rotation comes from the message data and not from the avatar again, so a change that
        // a receiver made to it takes effect.
        QueryComponent<Transform>()->SetPositionAndRotationSafe(ToVector3(t), data.targetRotation);
    }
    // True also when a receiver applied the motion, as the caller needs to know only that root
    // motion was dealt with.
    return true;
}

// Lets scripts, then behaviours, set IK goals for the layer. It runs before the round's IK batch,
// which picks the goals up.
void Animator::ApplyOnAnimatorIK(int32_t layer)
{
    Ludra::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->WillHandleMessage(kAnimatorIK))
        gameObject->SendMessage(kAnimatorIK, layer, kMessageParameterInt);
    ImmediateDestructionScope defer(true);
    if (IsInitialize())
        FireBehaviours(cobrel::statemachine::kStateIK);
}

// The writes that cannot be done in a job: float and object reference properties, the change
// notices of the transforms, and the exposed transforms of a flattened skeleton.
void Animator::WriteMainThread(float stepTime, float deltaTime)
{
    const CobrelDataSet& set = m_EvaluationDataSet;
    const cobrel::ValueArray& values = *set.m_AvatarOutput->m_OutputValues;
    SetGenericFloatPropertyValues(*set.m_GenericBindingConstant, values);
    SetGenericPPtrPropertyValues(*set.m_GenericBindingConstant, values);
    // Setting a property can run other code, so the data is checked again before the transforms.
    if (!IsInitialize())
        return;
    if (m_HasTransformHierarchy)
    {
        // If the write job has settled the changes itself, the walk over the hierarchy is not
        // needed.
        if (!m_StepOutputs.transformChangesSettled)
            SetTransformPropertyApplyMainThread(*m_AvatarRoot);
        m_StepOutputs.transformChangesSettled = false;
    }
    else
    {
        cobrel::skeleton::SkeletonPose* temporary = nullptr;
        const cobrel::skeleton::SkeletonPose* pose = GetGlobalSpaceSkeletonPose(temporary);
        if (pose != nullptr && set.m_AvatarConstant != nullptr)
            SetFlattenedSkeletonTransformsMainThread(*set.m_AvatarBindingConstant, *pose);
        FreeGlobalSpaceSkeletonPose(temporary);
    }
    Record(stepTime);
    // The list's time, not the animator's own: an unscaled animator that
    // plays on while time is stopped has not yet had its first evaluation.
    if (deltaTime != 0.0f)
        StoreIfChanged(set.m_AvatarMemory->m_FirstEval, false);
}

// Returns the output pose if the write step has finished it, otherwise a temporary one made from
// the avatar's default pose. Only in the second case is temporary set, and the caller then owns it
// and must pass it to FreeGlobalSpaceSkeletonPose. Null means there is no pose to be had.
const cobrel::skeleton::SkeletonPose* Animator::GetGlobalSpaceSkeletonPose(cobrel::skeleton::SkeletonPose*& temporary)
{
    temporary = nullptr;
    const CobrelDataSet& set = m_EvaluationDataSet;
    if (set.m_AvatarOutput == nullptr || set.m_AvatarOutput->m_OutputSkeletonPose == nullptr)
        return nullptr;
    if (set.m_AvatarMemory->m_SkeletonPoseOutputReady)
        return set.m_AvatarOutput->m_OutputSkeletonPose;
    const cobrel::animation::AvatarConstant& avatar = *set.m_AvatarConstant;
    if (avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeletonPose.IsNull())
        return nullptr;
    temporary = cobrel::skeleton::CreateSkeletonPose(*avatar.m_AvatarSkeleton, m_Allocator);
    if (temporary == nullptr)
        return nullptr;
    cobrel::skeleton::SkeletonPoseCopy(*avatar.m_AvatarSkeletonPose, *temporary);
    // The default pose knows nothing of the character's place, so the root takes it from the
    // avatar before the global transforms are computed.
    if (temporary->m_Count > 0)
        temporary->m_X[0] = set.m_AvatarMemory->m_AvatarX;
    cobrel::skeleton::SkeletonPoseComputeGlobal(*avatar.m_AvatarSkeleton, *temporary, *temporary);
    return temporary;
}

// Accepts null, so callers can pass temporary on without asking whether a pose was made. It frees
// through the same allocator that created the pose.
void Animator::FreeGlobalSpaceSkeletonPose(cobrel::skeleton::SkeletonPose* temporary)
{
    if (temporary != nullptr)
        cobrel::skeleton::DestroySkeletonPose(temporary, m_Allocator);
}

// This and the three functions below adapt a step to the job signature. Each checks for itself
// that the animator is still initialised, because a callback between two batches may have torn
// down one that is still in the list.
void Animator::FKStepJob(void* animator)
{
    Animator& a = *static_cast<Animator*>(animator);
    if (a.IsInitialize())
        a.FKStep();
}

void Animator::RetargetStepJob(void* animator)
{
    Animator& a = *static_cast<Animator*>(animator);
    if (a.IsInitialize())
        a.RetargetStep();
}

void Animator::AvatarIKAndEndStepJob(void* animator)
{
    Animator& a = *static_cast<Animator*>(animator);
    if (a.IsInitialize())
        a.AvatarIKAndEndStep();
}

void Animator::AvatarWriteStepJob(void* animator)
{
    Animator& a = *static_cast<Animator*>(animator);
    if (a.IsInitialize())
        a.AvatarWriteStep();
}
