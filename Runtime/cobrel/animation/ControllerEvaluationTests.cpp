/*
 * These tests run the controller evaluation on small hand-built controllers, clips and avatars,
 * and check the values, poses and event data that come out. Character holds a whole animator and
 * steps it frame by frame; Humanoid holds just the avatar side, for tests that call single avatar
 * steps or lend its avatar to a Character. Both draw their runtime objects from a counting
 * allocator and expect it to be empty when they are destroyed, so a test that uses one also checks
 * for leaks. Inputs are chosen so that each possible source of a result (clip, default, earlier
 * frame, snapshot) gives a different number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"
#include "Runtime/cobrel/animation/LayerEvaluation.h"
#include "Runtime/cobrel/animation/MotionOutput.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/human/Human.h"
#include "Tests/Runtime/cobrel/CobrelMathTestSupport.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/ControllerTestSupport.h"
#include "Tests/Runtime/cobrel/HumanTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

using namespace cobrel;
using namespace cobrel::animation;

namespace
{
using controllertest::Locomotion;
using math::float4;
using math::xform;

// The ID under which the set declares its one float value. The tests read that value by its slot,
// 0, so the number itself has no effect on them.
constexpr uint32_t kCurveValue = 0xC0DE;

// A generic character playing the locomotion controller, with one float
// value every clip animates: clip k holds (k + 1) * 10. The animator's
// order runs through Frame(): the state machines, then the layers.
struct Character
{
    // The objects are made in the order they depend on each other: the set from the controller,
    // the binding from controller and set, then memory, workspace and output values from the
    // binding's dynamic values constant. The layers have to be in place before the set is made,
    // since the later creations are given the controller with its counts.
    explicit Character(bool motion = false, uint32_t layers = 1, const AvatarConstant* avatar = nullptr)
        : avatar(avatar)
    {
        // With one layer the arrays that Locomotion built are kept; for more, both the layer and
        // the machine arrays are replaced.
        if (layers > 1)
        {
            // More layers on machines of their own (the same constant).
            std::vector<LayerConstant*> layerRecords;
            // Each entry points to the same machine constant. What a machine remembers between
            // frames lies in m_StateMachineMemory, one per index, so the machines still run
            // independently.
            std::vector<statemachine::StateMachineConstant*> machines;
            for (uint32_t l = 0; l < layers; ++l)
            {
                LayerConstant* layer = blob.New<LayerConstant>();
                layer->m_StateMachineIndex = l;
                layerRecords.push_back(layer);
                machines.push_back(locomotion.machine);
            }
            // Counts and arrays are replaced together; input, memory and workspace are later
            // created from them.
            controller.m_LayerCount = layers;
            controller.m_LayerArray = blob.Pointers(layerRecords);
            controller.m_StateMachineCount = layers;
            controller.m_StateMachineArray = blob.Pointers(machines);
        }
        for (uint32_t k = 0; k < Locomotion::kClipCount; ++k)
        {
            // For example, clip 0 holds 10, clip 2 holds 30 and clip 3 holds 40, so a blended
            // result tells which clips took part and with what weights.
            const float v = float(k + 1) * 10.0f;
            // Both frames hold the same value, so the sampled value does not depend on the time at
            // which a test happens to stand.
            clips[k].Dense(0.0f, 1.0f, {{v}, {v}});
            // Start and stop equal the sampled value, so as shipped a clip's difference from its
            // start is 0. Tests of additive layers set other deltas.
            clips[k].Deltas({{v, v}});
            clips[k].Constant().m_StopTime = 1.0f;
            clips[k].Constant().m_LoopTime = true;
        }
        set = CreateAnimationSet(&controller, Locomotion::kClipCount, alloc);
        set->m_ValuesConstant = CreateValueArrayConstant(kValueFloat, 1, alloc);
        set->m_ValuesConstant->m_ValueArray[0].m_ID = kCurveValue;
        set->m_HasMotionCurves = motion;
        for (uint32_t k = 0; k < set->m_ClipCount; ++k)
        {
            // The set points into the clip builders, so these have to outlive it. They do: the
            // destructor's body destroys the set while the members are still alive.
            set->m_Clips[k].m_Clip = &clips[k].Constant();
            set->m_Clips[k].m_ClipIndex = int32_t(k);
            // The table of float bindings, one entry for the one float slot; the entry set to 0
            // binds slot 0 to curve 0 of the clip. It comes from alloc, so the destroy calls have
            // to give it back for the final leak check to pass.
            set->m_Clips[k].m_Bindings.m_Bindings3 = alloc.ConstructArray<int16_t>(1, 4);
            set->m_Clips[k].m_Bindings.m_Bindings3[0] = 0;
        }
        setMemory = CreateAnimationSetMemory(set, false, alloc);
        binding = CreateControllerBindingConstant(&controller, avatar, set, 1, alloc);
        // A default no clip can produce (they hold 10, 20 and so on), so a test can tell defaults
        // from clip values and from a cleared 0.
        binding->m_DynamicValuesDefault->m_FloatValues[0] = -7.0f;
        avatarMemory = CreateAvatarMemory(alloc);
        // Made after the binding, whose dynamic values constant gives the layout of the values
        // kept between frames.
        avatarMemory->m_ControllerMemory =
            CreateControllerMemory(controller, avatar, set, *binding->m_DynamicValuesConstant, motion, alloc);
        input = CreateAvatarInput(alloc);
        SetAvatarInputLayerCount(*input, controller.m_LayerCount, alloc);
        // Ten frames make one second with this step.
        input->m_DeltaTime = 0.1f;
        workspace = CreateAvatarWorkspace(avatar, alloc);
        workspace->m_ControllerWorkspace = CreateControllerWorkspace(&controller, avatar, set,
                                                                     *binding->m_DynamicValuesConstant, motion, alloc);
        output = CreateAvatarOutput(avatar, true, alloc);
        // The output values share the binding's layout, so slot 0 is the same float here, in the
        // defaults and in the layers' results.
        output->m_OutputValues = CreateValueArray(*binding->m_DynamicValuesConstant, alloc);
        // A character without motion leaves the output's motion alone. DestroyAvatarOutput has to
        // release this object, as the destructor has no separate call for it.
        if (motion)
            output->m_OutputMotion = alloc.Construct<MotionOutput>(16);
    }
    ~Character()
    {
        // The controller workspace is reached through the avatar workspace, so it has to go first;
        // the same holds for the controller memory and the avatar memory below.
        DestroyControllerWorkspace(workspace->m_ControllerWorkspace, alloc);
        DestroyAvatarWorkspace(workspace, alloc);
        DestroyAvatarOutput(output, alloc);
        DestroyAvatarInput(input, alloc);
        DestroyControllerMemory(avatarMemory->m_ControllerMemory.Get(), alloc);
        DestroyAvatarMemory(avatarMemory, alloc);
        DestroyControllerBindingConstant(binding, alloc);
        DestroyAnimationSetMemory(setMemory, alloc);
        DestroyAnimationSet(set, alloc);
        // Fails any test using a Character when an object it made was not given back, including
        // objects the test itself took from alloc.
        EXPECT_TRUE(alloc.live.empty());
    }

    // The state machines write the machine outputs that the layers then read, so the order cannot
    // be swapped. Tests that need one half alone call it directly.
    void Frame()
    {
        EvaluateAvatarSM(avatar, input, output, avatarMemory, workspace, &controller, set);
        EvaluateAvatarLayers(*binding, input, output, avatarMemory, workspace, setMemory);
        // Cleared by hand at the end, so a test that sets m_FirstEval to 1 sees it in the next
        // frame and not in later ones.
        avatarMemory->m_ControllerMemory->m_FirstEval = 0;
    }

    ControllerMemory& Memory() { return *avatarMemory->m_ControllerMemory; }
    ControllerWorkspace& Workspace() { return *workspace->m_ControllerWorkspace; }
    // The controller's parameters, shared by its machines. The tests use float 0 as Speed and bool
    // 0 as the Jump trigger.
    ValueArray& Parameters() { return *Memory().m_Values; }
    float Value() const { return output->m_OutputValues->m_FloatValues[0]; }

    const AvatarConstant* avatar;
    controllertest::BlobBuilder blob;
    // Built inside blob and then referred to by controller, so the three have to stay declared in
    // this order: members are initialized in declaration order.
    Locomotion locomotion{blob};
    ControllerConstant& controller = *locomotion.controller;
    muscletest::ClipBuilder clips[Locomotion::kClipCount];
    // Declared with the other members, so it outlives the destructor's body, where everything is
    // handed back to it.
    CountingAllocator alloc;
    AnimationSet* set = nullptr;
    AnimationSetMemory* setMemory = nullptr;
    ControllerBindingConstant* binding = nullptr;
    AvatarMemory* avatarMemory = nullptr;
    AvatarInput* input = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;
};
}  // namespace

TEST(ControllerEvaluationTest, OneFullWeightClipOfTheFirstLayerIsSampledStraightIntoTheOutput)
{
    Character character;
    // Makes the played clip's record carry m_FirstEval, which is checked below.
    character.Memory().m_FirstEval = 1;
    // A value the layer's own result would show had it been copied or
    // blended there.
    character.Workspace().m_LayerBlendingState.m_DynamicValuesBlending->m_FloatValues[0] = 123.0f;
    character.Frame();
    // Clip 0 at weight 1 gives (0 + 1) * 10 = 10.
    EXPECT_EQ(character.Value(), 10.0f);  // Idle plays clip 0
    EXPECT_EQ(character.Workspace().m_LayerBlendingState.m_DynamicValuesBlending->m_FloatValues[0], 123.0f);
    // The layer's saved result still holds the clip for later frames.
    EXPECT_EQ(character.Memory().m_BlendingStateArray[0].m_DynamicValuesBlending->m_FloatValues[0], 10.0f);
    // An assertion rather than an expectation, because entry 0 is read next.
    ASSERT_EQ(character.Workspace().m_BlendingClipCount, 1u);
    const BlendingClip& played = character.Workspace().m_BlendingClipArray[0];
    EXPECT_EQ(played.m_ClipIndex, 0);
    EXPECT_EQ(played.m_LayerIndex, 0);
    EXPECT_EQ(played.m_Weight, 1.0f);
    EXPECT_TRUE(played.m_FirstEval);

    // Walking at Speed 1.5 blends clips 2 and 3 half and half.
    character.Parameters().m_FloatValues[0] = 1.5f;
    // Ten steps of 0.1 give the transition out of Idle a second to finish, so that Idle's 10 no
    // longer takes part in the blend.
    for (int f = 0; f < 10; ++f)
        character.Frame();
    // Clip 2 holds 30 and clip 3 holds 40, so 0.5 * 30 + 0.5 * 40 = 35. The tolerance allows for
    // rounding in the weights.
    EXPECT_NEAR(character.Value(), 35.0f, 1e-4f);
}

TEST(ControllerEvaluationTest, AControllerWithoutStateMachinesLeavesValuesAndParametersAlone)
{
    Character character;
    // Set after memory and workspace were made for one machine, so the controller's own count has
    // to stop the evaluation.
    character.controller.m_StateMachineCount = 0;
    // Neither 5 nor the parameter's 0.75 is a clip value or the default -7, so an unwanted write
    // would show.
    character.output->m_OutputValues->m_FloatValues[0] = 5.0f;
    character.Parameters().m_FloatValues[0] = 0.75f;
    character.Frame();
    EXPECT_EQ(character.Value(), 5.0f);
    EXPECT_EQ(character.Parameters().m_FloatValues[0], 0.75f);
    EXPECT_EQ(character.Workspace().m_BlendingClipCount, 0u);
}

TEST(ControllerEvaluationTest, ATriggerConsumedByOneMachineStillFiresTheNextThenClears)
{
    // Two layers, each with a machine of its own, running the same constant and reading the same
    // parameters.
    Character character(false, 2);
    character.Parameters().m_BoolValues[0] = true;  // Jump
    character.Frame();
    // State 2 is the target of the Jump transition. Were the trigger cleared as soon as machine 0
    // took it, machine 1 would stay where it was.
    for (uint32_t s = 0; s < 2; ++s)
        EXPECT_EQ(character.Memory().m_StateMachineMemory[s]->m_NextStateIndex, 2u) << "machine " << s;
    // Cleared once both machines have had their chance, so it cannot fire again in the next frame.
    EXPECT_FALSE(character.Parameters().m_BoolValues[0]);
}

TEST(ControllerEvaluationTest, LayersGiveTheirMachinesTimingWeightsAndMachinelessLayersAreSkipped)
{
    // The second layer shares machine 0 as its motion set 1: every state
    // plays its tree in both.
    controllertest::BlobBuilder blob;
    // Declared before the character that will use its machine, so it is destroyed after it.
    Locomotion shared(blob);
    statemachine::StateMachineConstant& machine = *shared.machine;
    machine.m_MotionSetCount = 2;
    for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
    {
        statemachine::StateConstant& state = *machine.m_StateConstantArray[i];
        state.m_BlendTreeCount = 2;
        // Motion sets 0 and 1 both name tree 0, so the two layers play the same clips.
        state.m_BlendTreeConstantIndexArray = blob.Array(std::vector<int32_t>{0, 0});
        // Copied by value, since the array it comes from is replaced on the next line; both motion
        // sets then get the same leaves.
        const statemachine::LeafInfoConstant leaves = state.m_LeafInfoArray[0];
        state.m_LeafInfoArray = blob.Array(std::vector<statemachine::LeafInfoConstant>{leaves, leaves});
    }
    Character character(false, 2);
    character.controller.m_StateMachineArray[0] = &machine;
    character.controller.m_StateMachineCount = 1;
    // The workspace was made for the controller as it stood before the machine with two motion
    // sets was put in, so it is made again. It comes from the same allocator, which keeps the leak
    // check valid.
    DestroyControllerWorkspace(character.workspace->m_ControllerWorkspace, character.alloc);
    character.workspace->m_ControllerWorkspace =
        CreateControllerWorkspace(&character.controller, nullptr, character.set,
                                  *character.binding->m_DynamicValuesConstant, false, character.alloc);
    LayerConstant& second = *character.controller.m_LayerArray[1];
    // Layer 1 now follows machine 0 instead of its own and reads that machine's motion set 1.
    second.m_StateMachineIndex = 0;
    second.m_StateMachineMotionSetIndex = 1;
    character.Memory().m_LayerWeights[1] = 1.0f;
    // The layer's weight is 1 in both cases, so the flag alone decides: without it the second
    // motion set counts 0 towards the timing, with it the full layer weight 1.
    const struct
    {
        bool affectsTiming;
        float weight;
    } cases[] = {{false, 0.0f}, {true, 1.0f}};
    for (const auto& c : cases)
    {
        second.m_SyncedLayerAffectsTiming = c.affectsTiming;
        EvaluateAvatarSM(nullptr, character.input, character.output, character.avatarMemory, character.workspace,
                         &character.controller, character.set);
        // The first layer's motion set keeps its full say in the timing whatever the second one
        // does.
        EXPECT_EQ(character.Workspace().m_MotionSetTimingWeightArray[0], 1.0f);
        EXPECT_EQ(character.Workspace().m_MotionSetTimingWeightArray[1], c.weight) << c.affectsTiming;
    }

    // A layer without a machine plays nothing and writes nothing.
    Character skipped(false, 2);
    // An index beyond the machine count is how a layer says it has no machine. The weight is set
    // to 1 so that the layer is not skipped merely for having none.
    skipped.controller.m_LayerArray[1]->m_StateMachineIndex = 0xFFFFFFFFu;
    skipped.Memory().m_LayerWeights[1] = 1.0f;
    skipped.Frame();
    // Layer 0's single clip. A second layer that had played would have added an entry of its own.
    EXPECT_EQ(skipped.Workspace().m_BlendingClipCount, 1u);
    EXPECT_EQ(skipped.Value(), 10.0f);
}

TEST(ControllerEvaluationTest, AStepOfNoTimeGivesNoVelocities)
{
    Character character(true);
    // Velocities are moves divided by the step, so a step of 0 would give infinities or NaN if it
    // were not handled apart.
    character.input->m_DeltaTime = 0.0f;
    character.Frame();
    const MotionOutput& motion = *character.output->m_OutputMotion;
    EXPECT_EQ(motion.m_DeltaTime, 0.0f);
    // A NaN compares unequal to 0, so this catches it as well as a velocity left from elsewhere.
    for (const float4& v : {motion.m_Velocity, motion.m_AngularVelocity})
        EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f);
}

TEST(ControllerEvaluationTest, ANonLoopingClipEnteredNowStartsItsEventsBeforeZero)
{
    Character character;
    character.clips[0].Constant().m_LoopTime = false;
    // A clip of no length: its time stays 0, which selects the special case for a clip entered
    // this frame.
    character.clips[0].Constant().m_StopTime = 0.0f;
    character.Memory().m_FirstEval = 1;
    character.Frame();
    ASSERT_EQ(character.Workspace().m_BlendingClipCount, 1u);
    const BlendingClip& played = character.Workspace().m_BlendingClipArray[0];
    EXPECT_EQ(played.m_Time, 0.0f);
    // With current and previous time both 0 the step would span nothing. Starting it at -0.02
    // leaves an event at time 0 between the two.
    EXPECT_EQ(played.m_PreviousTime, -0.02f);
}

TEST(ControllerEvaluationTest, WorkspacesAreGivenBackWhenTheAllocatorRunsOut)
{
    // Every creation that fails part way gives back what it took.
    for (int refuse = 0; refuse < 40; ++refuse)
    {
        Character character;
        // Counted from the allocations the character has already made, so refuse = 0 hits the
        // creation's first one.
        character.alloc.refuseFrom = character.alloc.allocations + refuse;
        // The character's own objects are live already, so a failed creation has to return to this
        // count, not to 0.
        const size_t before = character.alloc.live.size();
        // Motion is asked for here although the character was made without it, so the creation has
        // those parts to take and give back as well.
        ControllerWorkspace* workspace = CreateControllerWorkspace(
            &character.controller, nullptr, character.set, *character.binding->m_DynamicValuesConstant, true,
            character.alloc);
        if (workspace == nullptr)
        {
            EXPECT_EQ(character.alloc.live.size(), before) << refuse;
        }
        // Called after a failure too, so it has to accept null.
        DestroyControllerWorkspace(workspace, character.alloc);
        character.alloc.refuseFrom = -1;
    }
}

namespace
{
// A humanoid avatar over the T-pose human, its skeleton the human's.
struct Humanoid
{
    // No controller memory or workspace is made, so this fixture alone cannot run Frame().
    Humanoid()
    {
        avatar = blob.New<AvatarConstant>();
        avatar->m_Human = tpose.human;
        // Avatar and human share one skeleton, so a node has the same index in both.
        avatar->m_AvatarSkeleton = tpose.skeleton;
        avatar->m_AvatarSkeletonPose = tpose.reference;
        avatar->m_DefaultPose = tpose.reference;
        workspace = CreateAvatarWorkspace(avatar, alloc);
        output = CreateAvatarOutput(avatar, true, alloc);
        output->m_OutputMotion = alloc.Construct<MotionOutput>(16);
        memory = CreateAvatarMemory(alloc);
        input = CreateAvatarInput(alloc);
    }
    ~Humanoid()
    {
        DestroyAvatarInput(input, alloc);
        DestroyAvatarMemory(memory, alloc);
        DestroyAvatarOutput(output, alloc);
        // As in Character, the allocator has to be empty once these four calls are done.
        DestroyAvatarWorkspace(workspace, alloc);
        EXPECT_TRUE(alloc.live.empty());
    }

    humantest::TPoseHuman tpose;
    controllertest::BlobBuilder blob;
    AvatarConstant* avatar = nullptr;
    CountingAllocator alloc;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarInput* input = nullptr;
};
}  // namespace

TEST(AvatarEvaluationTest, TheCharacterMovesByItsRootMotionScaledForAHumanoid)
{
    Humanoid h;
    // The steps below write through these two, so the test stops here if a humanoid was made
    // without them.
    ASSERT_NE(h.workspace->m_HumanSkeletonPose, nullptr);
    ASSERT_NE(h.output->m_OutputHumanPose, nullptr);
    h.memory->m_AvatarX.t = float4(1.0f, 0.0f, 2.0f, 0.0f);
    // No motion keeps the character where it is.
    EvaluateAvatarX(h.avatar, h.input, h.output, h.memory, h.workspace);
    xform still;
    still.t = float4(1.0f, 0.0f, 2.0f, 0.0f);
    cobreltest::ExpectNear(h.memory->m_AvatarX, still);

    // The same move of 0.5 is carried out at two human scales: 0.5 * 1 = 0.5 and 0.5 * 2 = 1.0.
    const struct
    {
        float scale;
        float expectedX;
    } cases[] = {{1.0f, 0.5f}, {2.0f, 1.0f}};
    for (const auto& c : cases)
    {
        // The avatar points to this same human, so the new scale is seen without making the avatar
        // again.
        h.tpose.human->m_Scale = c.scale;
        // Back to the origin, as the step adds to the placement and the second case would
        // otherwise start from the first one's end.
        h.memory->m_AvatarX = xform();
        MotionOutputClear(h.output->m_OutputMotion);
        // The delta set next is the move of this whole step, not a speed: the character ends 0.5
        // away, not 0.5 * 0.25.
        h.output->m_OutputMotion->m_DeltaTime = 0.25f;
        MotionOutputSetDeltaPosition(h.output->m_OutputMotion, float4(0.5f, 0.0f, 0.0f, 0.0f));
        EvaluateAvatarX(h.avatar, h.input, h.output, h.memory, h.workspace);
        EXPECT_NEAR(h.memory->m_AvatarX.t.x, c.expectedX, 1e-6f) << c.scale;
    }
}

TEST(AvatarEvaluationTest, AfterTheSolveNoGoalOrLookAtWeightRemains)
{
    Humanoid h;
    const ControllerConstant controller;
    human::HumanPose& pose = *h.output->m_OutputHumanPose;
    // The pose's root is put on the reference root node, matching the skeleton pose copied in
    // below.
    pose.m_RootX = h.tpose.reference->m_X[0];
    // Every weight starts above 0, so a 0 afterwards has to come from the step itself.
    for (human::HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.5f;
        goal.m_WeightR = 0.25f;
        goal.m_HintWeightT = 1.0f;
    }
    pose.m_LookAtWeight = float4(1.0f, 0.5f, 0.5f, 0.5f);
    // The solve works on this skeleton pose, so it is given the T-pose to start from.
    skeleton::SkeletonPoseCopy(*h.tpose.reference, *h.workspace->m_HumanSkeletonPose);
    EvaluateAvatarIK(h.avatar, h.input, h.output, h.memory, h.workspace, &controller, true);
    for (const human::HumanGoal& goal : pose.m_GoalArray)
        EXPECT_TRUE(goal.m_WeightT == 0.0f && goal.m_WeightR == 0.0f && goal.m_HintWeightT == 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight.x + pose.m_LookAtWeight.y + pose.m_LookAtWeight.z + pose.m_LookAtWeight.w, 0.0f);
    // The memory takes over the left foot goal's transform as the step leaves it.
    EXPECT_EQ(h.memory->m_LeftFootX, pose.m_GoalArray[human::kLeftFootGoal].m_X);
}

TEST(AvatarEvaluationTest, SkeletonPosesComeFromValuesExceptWhereTheHumanDrives)
{
    humantest::TPoseHuman tpose;
    const skeleton::Skeleton& bones = *tpose.skeleton;
    CountingAllocator alloc;
    // Node n's translation from position slot n, where the map has one.
    ValueArrayConstant* layout = CreateValueArrayConstant(kValuePosition, bones.m_Count, alloc);
    ValueArray* values = CreateValueArray(*layout, alloc);
    std::vector<SkeletonTQSMap> map(bones.m_Count);
    for (uint32_t n = 0; n < bones.m_Count; ++n)
    {
        values->m_PositionValues[n] = float4(float(n), 0.0f, 0.0f, 0.0f);
        // Even nodes are mapped to their own slot; odd ones get -1 and so take the reference pose
        // instead.
        map[n].m_TIndex = n % 2 == 0 ? int32_t(n) : -1;
    }
    // -1 means that no human bone drives the node.
    std::vector<int32_t> reverse(bones.m_Count, -1);
    reverse[2] = 0;  // node 2 is driven by the human
    skeleton::SkeletonPose* pose = tpose.NewPose();
    // A marker that neither a slot (x = n) nor a skipped write would produce, so untouched nodes
    // can be recognized.
    for (uint32_t n = 0; n < bones.m_Count; ++n)
        pose->m_X[n].t = float4(-1.0f, -1.0f, -1.0f, 0.0f);
    // The first case writes each node. The second starts at node 1 and leaves out the human's
    // node, so nodes 0 and 2 are skipped.
    const struct
    {
        const int32_t* reverse;
        uint32_t start;
    } cases[] = {{nullptr, 0}, {reverse.data(), 1}};
    for (const auto& c : cases)
    {
        SkeletonPoseFromValue(bones, *tpose.reference, *values, map.data(), uint32_t(map.size()), *pose, c.reverse,
                              c.start);
        for (uint32_t n = 0; n < bones.m_Count; ++n)
        {
            const bool skipped = n < c.start || (c.reverse != nullptr && c.reverse[n] != -1);
            if (skipped)
                continue;
            // Node 4 gets 4 from its slot; node 3, which is unmapped, gets the reference's x.
            const float expected = n % 2 == 0 ? float(n) : tpose.reference->m_X[n].t.x;
            EXPECT_EQ(pose->m_X[n].t.x, expected) << "node " << n;
        }
        // Marked again after each round, so that after the second one the check below proves node
        // 2 was skipped rather than left at 2 from the first.
        pose->m_X[2].t = float4(-1.0f, -1.0f, -1.0f, 0.0f);
    }
    EXPECT_EQ(pose->m_X[2].t.x, -1.0f);

    // And back: every mapped node's part into its slot.
    ValueArray* back = CreateValueArray(*layout, alloc);
    ValueFromSkeletonPose(bones, *pose, map.data(), uint32_t(map.size()), *back);
    // Node 4 is even, hence mapped, and its translation returns to slot 4.
    EXPECT_EQ(back->m_PositionValues[4].x, pose->m_X[4].t.x);
    DestroyValueArray(back, alloc);
    DestroyValueArray(values, alloc);
    DestroyValueArrayConstant(layout, alloc);
}

TEST(LayerEvaluationTest, ClipCurvesFillTheirSlotsAndUnboundSlotsFallBack)
{
    CountingAllocator alloc;
    // Two slots of each kind: slot 0 bound, slot 1 not.
    ValueArrayConstant* layout = CreateValueArrayConstant(kValuePosition, 8, alloc);
    const uint32_t kinds[] = {kValuePosition, kValueQuaternion, kValueScale, kValueFloat};
    // Two entries per kind: entry 5, for example, becomes kinds[2], a scale, with index 1.
    for (uint32_t i = 0; i < 8; ++i)
    {
        layout->m_ValueArray[i].m_Type = kinds[i / 2];
        layout->m_ValueArray[i].m_Index = i % 2;
    }
    // Created after the layout's types were rewritten, as the arrays take their slot counts from
    // it.
    ValueArray* values = CreateValueArray(*layout, alloc);
    ValueArray* fallback = CreateValueArray(*layout, alloc);
    ValueArray* start = CreateValueArray(*layout, alloc);
    ValueArray* stop = CreateValueArray(*layout, alloc);
    ValueArrayMask* mask = CreateValueArrayMask(*layout, alloc);
    // Nines appear in no bound slot's expected value, so they can come from the fallback alone.
    fallback->m_PositionValues[1] = float4(9, 9, 9, 0);
    fallback->m_FloatValues[1] = 9.0f;
    // Curves 0-2 position, 3-6 rotation, 7-9 scale, 10 float.
    muscletest::ClipBuilder clip;
    std::vector<float> frame;
    std::vector<ValueDelta> deltas;
    // Curve c samples to c, starts at 100 + c and stops at 200 + c, so each component of a result
    // names the curve and the side it was read from.
    for (int c = 0; c < 11; ++c)
    {
        frame.push_back(float(c));
        deltas.push_back({float(c) + 100.0f, float(c) + 200.0f});
    }
    clip.Dense(0.0f, 1.0f, {frame});
    clip.Deltas(deltas);
    // Handed over as the sampled output directly; the clip itself is not evaluated, it just
    // supplies the curve count and the deltas.
    float sampled[11];
    for (int c = 0; c < 11; ++c)
        sampled[c] = float(c);
    ClipOutput output;
    output.m_Values = sampled;
    // Each table holds the first curve for its slot, or -1 for none. The float entry 11 is one
    // past the last curve, 10.
    int16_t positions[2] = {0, -1}, rotations[2] = {3, -1}, scales[2] = {7, -1}, floats[2] = {10, 11};
    ClipBindings bindings;
    bindings.m_Bindings0 = positions;
    bindings.m_Bindings1 = rotations;
    bindings.m_Bindings2 = scales;
    bindings.m_Bindings3 = floats;  // slot 1 names a curve the clip lacks
    // The flag leaves the values alone. It decides whether a slot that fell back is marked in the
    // mask.
    for (bool flag : {false, true})
    {
        ValuesFromClip(*fallback, clip.Constant(), output, bindings, -1, *values, *mask, flag);
        EXPECT_EQ(values->m_PositionValues[0], float4(0, 1, 2, 0));
        EXPECT_EQ(values->m_QuaternionValues[0], float4(3, 4, 5, 6));
        // A scale has three curves; its fourth component is filled with 1, where a position's is
        // 0.
        EXPECT_EQ(values->m_ScaleValues[0], float4(7, 8, 9, 1));
        EXPECT_EQ(values->m_FloatValues[0], 10.0f);
        EXPECT_EQ(values->m_PositionValues[1], float4(9, 9, 9, 0));
        EXPECT_EQ(values->m_FloatValues[1], 9.0f);
        for (const uint8_t* m : {mask->m_PositionValues.Get(), mask->m_QuaternionValues.Get(),
                                 mask->m_ScaleValues.Get(), mask->m_FloatValues.Get()})
        {
            EXPECT_EQ(m[0], 1) << flag;
            EXPECT_EQ(m[1], flag ? 1 : 0) << flag;
        }
    }
    // The first and last values of the masked, bound slots.
    SetValueMask(*mask, true);
    DeltasFromClip(clip.Constant(), bindings, *mask, *start, *stop);
    EXPECT_EQ(start->m_PositionValues[0], float4(100, 101, 102, 0));
    EXPECT_EQ(stop->m_QuaternionValues[0], float4(203, 204, 205, 206));
    EXPECT_EQ(start->m_ScaleValues[0], float4(107, 108, 109, 1));
    EXPECT_EQ(stop->m_FloatValues[0], 210.0f);
    // The slot is marked, but its binding 11 lies past the 11 deltas, so it is not written.
    EXPECT_EQ(stop->m_FloatValues[1], 0.0f);
    for (ValueArray* v : {values, fallback, start, stop})
        DestroyValueArray(v, alloc);
    DestroyValueArrayMask(mask, alloc);
    DestroyValueArrayConstant(layout, alloc);
}

TEST(ControllerEvaluationTest, AHumanoidWhoseFeetStayStillKeepsThePivotHalfway)
{
    Humanoid h;
    // The avatar belongs to h, which is declared first and therefore outlives the character.
    Character character(true, 1, h.avatar);
    ASSERT_NE(character.output->m_OutputHumanPose, nullptr);
    // Both are worked out again every frame, from where the character is.
    character.avatarMemory->m_AvatarX.t = float4(3.0f, 0.0f, 0.0f, 0.0f);
    for (int f = 0; f < 3; ++f)
    {
        // Put off its expected value before each frame, so a 0.5 cannot be left over from the
        // previous one.
        character.avatarMemory->m_PivotWeight = 0.9f;
        character.Frame();
        // The avatar memory has a first-evaluation flag of its own; Frame() clears the controller
        // memory's.
        character.avatarMemory->m_FirstEval = false;
        EXPECT_EQ(character.avatarMemory->m_PivotWeight, 0.5f) << f;
    }
    const float4& pivot = character.avatarMemory->m_Pivot;
    EXPECT_TRUE(std::isfinite(pivot.x) && std::isfinite(pivot.y) && std::isfinite(pivot.z));
    // Nothing moves the character, so the newly worked out placement has to equal the one it
    // started from.
    cobreltest::ExpectNear(character.workspace->m_NewAvatarX, character.avatarMemory->m_AvatarX);
}

TEST(ControllerEvaluationTest, AStateWithoutClipsHoldsThePreviousValuesUnlessItWritesDefaults)
{
    // Without defaults the layer's last result, 10, is restored; with them nothing is restored and
    // the binding's -7 shows.
    const struct
    {
        bool writeDefaults;
        float value;
    } cases[] = {{false, 10.0f}, {true, -7.0f}};
    for (const auto& c : cases)
    {
        Character character;
        character.Frame();  // Idle plays clip 0
        ASSERT_EQ(character.Value(), 10.0f);
        // Idle now plays no tree.
        character.locomotion.idle->m_BlendTreeConstantIndexArray[0] = -1;
        character.locomotion.idle->m_WriteDefaultValues = c.writeDefaults;
        // Overwrites the first frame's 10, so finding 10 again proves that it was written back.
        character.output->m_OutputValues->m_FloatValues[0] = 0.0f;
        character.Frame();
        EXPECT_EQ(character.Value(), c.value) << c.writeDefaults;
        // A restored result fills a blending slot but is not listed as a played clip.
        EXPECT_EQ(character.Workspace().m_BlendingClipCount, 0u);
    }
}

TEST(ControllerEvaluationTest, AnAdditiveLayerAddsItsClipsDifferenceFromTheirStart)
{
    // Layer 1 plays clip 0 too (10), which starts at 7: as an additive layer
    // it adds its difference 3 onto layer 0's 10, as an override it
    // replaces it.
    const struct
    {
        int32_t mode;
        float value;
    } cases[] = {{kLayerBlendingAdditive, 13.0f}, {kLayerBlendingOverride, 10.0f}};
    for (const auto& c : cases)
    {
        Character character(false, 2);
        // Layer 0 plays this clip too, but not additively, so the start of 7 is not taken from its
        // 10.
        character.clips[0].Deltas({{7.0f, 10.0f}});
        character.controller.m_LayerArray[1]->m_LayerBlendingMode = c.mode;
        // At weight 1 the difference is added in full and an override replaces the value in full.
        character.Memory().m_LayerWeights[1] = 1.0f;
        character.Frame();
        EXPECT_NEAR(character.Value(), c.value, 1e-5f) << c.mode;
    }
}

TEST(AvatarEvaluationTest, TheCharactersPlacementReachesTheHipsThroughTheRoot)
{
    // Retargeted where the character stands, the hips end up placed
    // relative to the output's root node, which takes the character's
    // transform: moving the character moves the root and keeps the hips'
    // local transform.
    Humanoid h;
    const uint32_t nodes = h.tpose.skeleton->m_Count;
    std::vector<int32_t> identity(nodes);
    for (uint32_t n = 0; n < nodes; ++n)
        identity[n] = int32_t(n);
    // Both directions map each node to itself, so avatar and human nodes correspond one to one.
    h.avatar->m_HumanSkeletonIndexCount = nodes;
    h.avatar->m_HumanSkeletonIndexArray = h.blob.Array(identity);
    h.avatar->m_HumanSkeletonReverseIndexCount = nodes;
    h.avatar->m_HumanSkeletonReverseIndexArray = h.blob.Array(identity);
    ControllerConstant controller;
    const int32_t hips = h.tpose.Node(human::kHips);
    xform hipsAt[2];
    for (int moved = 0; moved < 2; ++moved)
    {
        // Both poses are reset each round, so the placement is the one input that differs between
        // the two.
        human::HumanPoseClear(*h.output->m_OutputHumanPose);
        human::HumanPoseClear(*h.output->m_OutputBasePose);
        h.memory->m_AvatarX = xform();
        // x = 0 in the first round, x = 5 in the second.
        h.memory->m_AvatarX.t = float4(5.0f * float(moved), 0.0f, 0.0f, 0.0f);
        EvaluateAvatarRetarget(h.avatar, h.input, h.output, h.memory, h.workspace, &controller);
        EvaluateAvatarEnd(h.avatar, h.input, h.output, h.memory, h.workspace);
        const skeleton::SkeletonPose& out = *h.output->m_OutputSkeletonPose;
        EXPECT_EQ(out.m_X[0], h.memory->m_AvatarX) << moved;
        // The hips' transform is kept in local form. Had the placement leaked into it, the x
        // values would differ by 5.
        hipsAt[moved] = out.m_X[hips];
    }
    EXPECT_NEAR(hipsAt[0].t.x, hipsAt[1].t.x, 1e-4f);
    EXPECT_NEAR(hipsAt[0].t.y, hipsAt[1].t.y, 1e-4f);
    EXPECT_NEAR(hipsAt[0].t.z, hipsAt[1].t.z, 1e-4f);
}

namespace
{
// Disables the animator from the first behaviour call when asked.
class DisablingPlayer : public statemachine::StateMachineBehaviourPlayer
{
public:
    bool IsSenderEnabled() const override { return enabled; }
    bool FireStateMachineBehaviour(uint32_t, uint32_t) override
    {
        // Counted before the switch-off, so the call that disables is included.
        ++calls;
        // Once false, enabled stays false, whatever later calls bring.
        enabled = enabled && !disable;
        return true;
    }
    int calls = 0;
    bool enabled = true;
    bool disable = false;
};
}  // namespace

TEST(ControllerEvaluationTest, ABehaviourThatDisablesTheAnimatorStopsTheMachinesWhereTheyStand)
{
    for (bool disable : {false, true})
    {
        Character character(false, 2);
        // Both machines jump through an entry selector whose callback runs.
        statemachine::SelectorStateConstant* entry = character.blob.New<statemachine::SelectorStateConstant>();
        // Any ID would do here; the expectations do not depend on it.
        entry->m_FullPathID = 900;
        entry->m_IsEntry = true;
        statemachine::SelectorTransitionConstant* toJump =
            character.blob.New<statemachine::SelectorTransitionConstant>();
        // State 2, the target the transition had in the plain controller as well, so the same next
        // state can be expected.
        toJump->m_Destination = 2;
        entry->m_TransitionConstantCount = 1;
        entry->m_TransitionConstantArray =
            character.blob.Pointers(std::vector<statemachine::SelectorTransitionConstant*>{toJump});
        // Both machines run this constant, so one edit changes the two of them.
        statemachine::StateMachineConstant& machine = *character.locomotion.machine;
        machine.m_SelectorStateConstantCount = 1;
        machine.m_SelectorStateConstantArray =
            character.blob.Pointers(std::vector<statemachine::SelectorStateConstant*>{entry});
        // Sends the Jump transition to the machine's one selector, which then leads on to state 2.
        character.locomotion.toJump->m_DestinationState = statemachine::kSelectorStateEncodeKey;
        DisablingPlayer player;
        player.disable = disable;
        character.input->m_BehaviourPlayer = &player;
        // A frame without the trigger first. It must fire no behaviour, as the counts below
        // include it.
        character.Frame();
        character.Parameters().m_BoolValues[0] = true;
        EvaluateAvatarSM(nullptr, character.input, character.output, character.avatarMemory, character.workspace,
                         &character.controller, character.set);
        // When the first callback disables the animator, machine 1 is not reached: one call
        // instead of two.
        EXPECT_EQ(player.calls, disable ? 1 : 2);
        // Machine 1 never ran, and the trigger was not settled.
        EXPECT_EQ(character.Memory().m_StateMachineMemory[1]->m_NextStateIndex, disable ? 0u : 2u) << disable;
        // The trigger stays set when the step was cut short, and is cleared when both machines
        // ran.
        EXPECT_EQ(character.Parameters().m_BoolValues[0], disable) << disable;
    }
}

TEST(ControllerEvaluationTest, AnInterruptedTransitionPlaysTheLayersSnapshot)
{
    // Within an interrupted transition the current state's place is taken by
    // the snapshot of the layer; a transition interrupted this frame first
    // takes the snapshot from the layer's last result.
    const struct
    {
        // When set, the layer's last result, 10, overwrites the 99 before the snapshot is played.
        bool interruptedNow;
        float value;
    } cases[] = {{false, 99.0f}, {true, 10.0f}};
    for (const auto& c : cases)
    {
        Character character;
        character.Frame();  // Idle: the layer's last result holds 10
        BlendingState<false>& snapshot = character.Memory().m_InteruptedTransitionsBlendingStateArray[0];
        snapshot.m_DynamicValuesBlending->m_FloatValues[0] = 99.0f;
        // The snapshot's mask says which slots it carries; without it the 99 would not be taken
        // into the layer.
        SetValueMask(*snapshot.m_DynamicValuesBlendingMask, true);
        // Set by hand, as is the flag below, so no interruption has to be brought about through
        // the controller.
        character.Memory().m_StateMachineMemory[0]->m_InInterruptedTransition = true;
        character.Workspace().m_StateMachineOutput[0]->m_Interrupted = c.interruptedNow;
        // The layers alone, over the machine's output as it stands.
        EvaluateAvatarLayers(*character.binding, character.input, character.output, character.avatarMemory,
                             character.workspace, character.setMemory);
        EXPECT_EQ(character.Value(), c.value) << c.interruptedNow;
        EXPECT_EQ(character.Workspace().m_BlendingClipCount, 0u);
    }
}
