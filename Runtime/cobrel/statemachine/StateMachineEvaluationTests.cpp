/*
 * Checks state-machine evaluation at two levels: single conditions, transitions and selector walks
 * called directly with hand-built inputs, and whole frames run on a small locomotion controller.
 * For whole frames, a fixture builds the controller in a blob, creates the per-instance memory,
 * output and workspace, and feeds parameter values through one input struct. Tests change a
 * parameter or a constant, run a frame, then read the result from output and memory. Memory
 * carries over between frames, so the order of the frames in a test matters. A recording behaviour
 * player logs sub-machine callbacks and can disable the animator in the middle of an evaluation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/ControllerTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

using namespace cobrel;
using namespace cobrel::statemachine;
using controllertest::Locomotion;
using controllertest::Parameters;

namespace
{
// Records the sub-machine callbacks and can disable the animator from one.
class RecordingPlayer : public StateMachineBehaviourPlayer
{
public:
    bool IsSenderEnabled() const override { return enabled; }
    bool FireStateMachineBehaviour(uint32_t fullPathID, uint32_t message) override
    {
        // Logged before the flag is cleared, so the call that disables the animator is itself
        // counted: a walk stopped by its first callback leaves exactly one entry.
        calls.push_back({fullPathID, message});
        if (disableOnCall)
            enabled = false;
        // Reports that a behaviour ran, whatever the message.
        return true;
    }
    struct Call
    {
        uint32_t id;
        uint32_t message;
    };
    std::vector<Call> calls;
    bool enabled = true;
    bool disableOnCall = false;
};

// The locomotion controller's machine with an animation set of 1 s clips.
struct MachineRun
{
    // The blob is declared before the locomotion controller because members are initialized in
    // declaration order and the controller is built into it.
    MachineRun() : locomotion(blob)
    {
        // Must precede Make, which sizes the output and workspace by this set's blend capacity.
        set = animation::CreateAnimationSet(locomotion.controller, Locomotion::kClipCount, alloc);
        // Every slot shares one clip, so clips differ only by index, and a state's duration before
        // its speed is 1 s whichever clips it blends. That lets a 0.1 s frame count as a tenth of
        // a state.
        for (uint32_t i = 0; i < Locomotion::kClipCount; ++i)
            set->m_Clips[i].m_Clip = &clip.Constant();
        Make();
    }
    ~MachineRun() { Free(); }

    void Make()
    {
        // Starts from fresh memory, which has no running transition and current state 0. The
        // behaviour player is left null, so frames run without callbacks unless a test sets one.
        memory = CreateStateMachineMemory(*locomotion.machine, alloc);
        output = CreateStateMachineOutput(*locomotion.machine, set->m_BlendCapacity, alloc);
        workspace = CreateStateMachineWorkspace(*locomotion.machine, set->m_BlendCapacity, alloc);
        workspace->m_ValuesConstant = locomotion.parameters.layout;
        // Workspace and input hold the addresses of this object's own members, so a MachineRun has
        // to stay in place while it is used. One trigger slot is enough because Jump is the bool
        // parameter at slot 0.
        workspace->m_TriggerResetArray = triggers;
        workspace->m_TriggerResetCount = 1;
        input.m_Values = locomotion.parameters.values;
        input.m_MotionSetTimingWeightArray = timing;
        input.m_GotoStateRequest = &request;
    }
    void Free()
    {
        DestroyStateMachineMemory(memory, alloc);
        DestroyStateMachineOutput(output, alloc);
        DestroyStateMachineWorkspace(workspace, alloc);
        animation::DestroyAnimationSet(set, alloc);
    }
    void Frame(float dt = 0.1f)
    {
        input.m_DeltaTime = dt;
        EvaluateStateMachine(*locomotion.machine, input, *output, *memory, *workspace, set);
        // Makes a first evaluation last one frame. A test that wants it sets the flag before its
        // first Frame call.
        input.m_FirstEval = 0;
    }
    // References into the live parameter values, so a write is seen by the next Frame and stays
    // until the test changes it.
    float& Speed() { return locomotion.parameters.values->m_FloatValues[0]; }
    bool& Jump() { return locomotion.parameters.values->m_BoolValues[0]; }

    controllertest::BlobBuilder blob;
    Locomotion locomotion;
    muscletest::ClipBuilder clip;  // 0 to 1 s
    CountingAllocator alloc;
    animation::AnimationSet* set = nullptr;
    StateMachineMemory* memory = nullptr;
    StateMachineOutput* output = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineInput input;
    GotoStateRequest request;
    float timing[1] = {1.0f};
    bool triggers[1] = {false};
};

// Has no conditions, so the exit time alone decides whether it fires.
TransitionConstant ExitTimeTransition(float exit)
{
    TransitionConstant t;
    t.m_HasExitTime = true;
    t.m_ExitTime = exit;
    return t;
}
}  // namespace

// Feeds pairs of previous and current normalized time straight to the transition, without running
// a machine.
TEST(StateMachineTest, ExitTimesFireWhenTheNormalizedTimeCrossesThem)
{
    // The overshoot is how far the current time lies past the crossing. An exit time of 0.75
    // recurs each cycle: from 1.7 to 1.8 it is crossed at 1.75, leaving 0.05. An exit time of 2.5
    // is one absolute point, so 1.4 to 1.6 passes 1.5 without firing. Times that are NaN must not
    // fire.
    const struct
    {
        float exit, previous, current;
        bool fires;
        float overshoot;
    } cases[] = {
        {0.75f, 0.7f, 1.05f, true, 0.3f},  // the state wrapped
        {0.75f, 0.8f, 0.9f, false, 0.0f},
        {0.75f, 1.7f, 1.8f, true, 0.05f},  // any cycle
        {2.5f, 2.4f, 2.6f, true, 0.1f},
        {2.5f, 1.4f, 1.6f, false, 0.0f},  // above 1: no wrapping
        {0.5f, NAN, NAN, false, 0.0f},
    };
    controllertest::BlobBuilder blob;
    Parameters parameters(blob, {});
    const StateMachineWorkspace workspace;
    for (const auto& c : cases)
    {
        TransitionInput input;
        input.m_PreviousTime = c.previous;
        input.m_CurrentTime = c.current;
        TransitionMemory memory;
        memory.m_ValuesConstant = parameters.layout;
        // A fresh output for each case, so a transition that fired earlier cannot show up in a
        // later result.
        TransitionOutput output;
        EvaluateTransition(ExitTimeTransition(c.exit), input, output, memory, workspace);
        EXPECT_EQ(output.m_DoTransition, c.fires) << c.exit << " " << c.previous << " " << c.current;
        if (c.fires)
        {
            EXPECT_NEAR(output.m_ExitTimeOvershoot, c.overshoot, 1e-6f) << c.exit;
        }
    }
    // Neither exit time nor conditions: never.
    TransitionInput input;
    input.m_PreviousTime = 0.0f;
    input.m_CurrentTime = 5.0f;
    TransitionOutput output;
    EvaluateTransition(TransitionConstant(), input, output, TransitionMemory(), workspace);
    EXPECT_FALSE(output.m_DoTransition);
}

TEST(StateMachineTest, ConditionsTestTheirParameterKind)
{
    controllertest::BlobBuilder blob;
    constexpr uint32_t kFloat = 1, kInt = 2, kBool = 3, kTrigger = 4, kMissing = 99;
    Parameters p(blob, {Parameters::Float(kFloat, 0), Parameters::Int(kInt, 0), Parameters::Bool(kBool, 0),
                        Parameters::Trigger(kTrigger, 1)});
    // Each kind has its own value array, and the bool and the trigger share one: the trigger,
    // declared with slot 1, reads m_BoolValues[1].
    p.values->m_FloatValues[0] = 5.0f;
    p.values->m_IntValues[0] = 5;
    p.values->m_BoolValues[0] = true;
    p.values->m_BoolValues[1] = false;
    // Equals is refused for a float even when the values match, while an int takes it. An int
    // compares against the fractional threshold, so 5 is greater than 4.5. Greater on a trigger
    // and If on a float are modes their kinds do not take. Modes 0, 5 and 8 are not in the enum,
    // and identifier 99 is not in the layout; all of these give false instead of failing.
    const struct
    {
        uint32_t mode, id;
        float threshold;
        bool holds;
    } cases[] = {
        {6, kFloat, 5.0f, false},   {6, kInt, 5.0f, true},      {7, kInt, 5.0f, false}, {7, kInt, 4.0f, true},
        {3, kInt, 4.5f, true},      {3, kFloat, 5.0f, false},   {4, kFloat, 5.5f, true}, {3, kTrigger, 0.0f, false},
        {1, kBool, 0.0f, true},     {2, kBool, 0.0f, false},    {2, kTrigger, 0.0f, true}, {1, kFloat, 0.0f, false},
        {0, kInt, 0.0f, false},     {5, kInt, 5.0f, false},     {8, kInt, 5.0f, false}, {1, kMissing, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        ConditionConstant condition;
        condition.m_ConditionMode = c.mode;
        condition.m_EventID = c.id;
        condition.m_EventThreshold = c.threshold;
        EXPECT_EQ(EvaluateCondition(condition, p.layout, p.values), c.holds) << "mode " << c.mode << " id " << c.id;
    }
}

// Follows Idle to Walk from the first evaluation to the frame that completes the blend, checking
// output and memory together.
TEST(StateMachineTest, ATransitionBlendsIntoItsDestinationAndCompletes)
{
    MachineRun run;
    run.input.m_FirstEval = 1;
    run.Frame();
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 0u);
    // 25 is enter, move and IK (1 + 8 + 16): a state being entered gets no update message in that
    // frame.
    EXPECT_EQ(run.output->m_Current.m_Message, 25u);
    EXPECT_EQ(run.output->m_Current.m_StateID, Locomotion::kIdle + 2000);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_CurrentTime, 0.1f);
    EXPECT_EQ(run.output->m_Current.m_BlendNodeArray[0].m_Count, 1u);
    EXPECT_EQ(run.memory->m_MotionSetAutoWeightArray[0], 1.0f);
    run.Frame();
    // 28 is update, move and IK (4 + 8 + 16), the message of a state that simply keeps playing.
    EXPECT_EQ(run.output->m_Current.m_Message, 28u);

    run.Speed() = 1.5f;
    run.Frame();  // fires: the next state starts, no progress yet
    EXPECT_TRUE(run.memory->m_InTransition);
    EXPECT_EQ(run.memory->m_NextStateIndex, 1u);
    EXPECT_EQ(run.output->m_Next.m_Message, 25u);
    EXPECT_EQ(run.output->m_BlendFactor, 0.0f);
    const BlendNodeRecord& walk = run.output->m_Next.m_BlendNodeArray[0];
    ASSERT_EQ(walk.m_Count, 2u);
    EXPECT_EQ(walk.m_ClipIndexArray[0], 2u);
    EXPECT_FLOAT_EQ(walk.m_WeightArray[0], 0.5f);
    EXPECT_EQ(walk.m_ClipIndexArray[1], 3u);

    run.Frame();  // a tenth of a state per frame over a quarter-state blend
    EXPECT_NEAR(run.output->m_BlendFactor, 0.4f, 1e-5f);
    run.Frame();
    run.Frame();
    // The blend factor goes 0, 0.4, 0.8 and then past 1 on the third frame after the start, where
    // it is held at 1 and the transition ends.
    EXPECT_FALSE(run.memory->m_InTransition);
    EXPECT_EQ(run.output->m_BlendFactor, 1.0f);
    // 26 is exit, move and IK (2 + 8 + 16). On the completing frame the output's current block
    // still describes Idle, which is leaving, while memory already names Walk as current. Code
    // that reads both must allow for this one-frame difference.
    EXPECT_EQ(run.output->m_Current.m_Message, 26u);
    EXPECT_EQ(run.memory->m_CurrentStateIndex, 1u);
    EXPECT_EQ(run.memory->m_ExitStateIndex, 0u);
}

TEST(StateMachineTest, TriggersThatFireAreMarkedForReset)
{
    MachineRun run;
    run.Frame();
    run.Frame();
    EXPECT_FALSE(run.triggers[0]);  // tested, not fired: stays
    run.Jump() = true;
    run.Frame();
    // Evaluation only marks the slot. The parameter value is not expected to change here.
    EXPECT_TRUE(run.triggers[0]);
    EXPECT_EQ(run.memory->m_NextStateIndex, 2u);
    // -1 stands for a transition taken from the any-state list, which has no source state of its
    // own.
    EXPECT_EQ(run.memory->m_TransitionSourceStateIndex, -1);

    // Back into the state it leaves: only with the self flag.
    MachineRun self;
    self.Jump() = true;
    // State 0 is the one playing, so the any-state jump now leads back to where it starts.
    self.locomotion.toJump->m_DestinationState = 0;
    self.Frame();
    EXPECT_FALSE(self.memory->m_InTransition);
    // Jump is still set from before, so the flag is the only thing that differs between the two
    // frames.
    self.locomotion.toJump->m_CanTransitionToSelf = true;
    self.Frame();
    EXPECT_TRUE(self.memory->m_InTransition);
}

TEST(StateMachineTest, InterruptionFollowsTheRunningTransitionsSource)
{
    for (int32_t source : {kInterruptionNone, kInterruptionSource})
    {
        MachineRun run;
        run.Frame();
        run.Speed() = 1.5f;
        run.Frame();
        // Needed before the next step, which looks up the running transition from memory.
        ASSERT_TRUE(run.memory->m_InTransition);
        // While Idle -> Walk runs, the any-state jump may interrupt it only
        // when the running transition allows interruptions at all.
        const_cast<TransitionConstant*>(GetTransitionConstant(*run.locomotion.machine, *run.memory))
            ->m_InterruptionSource = source;
        run.Jump() = true;
        run.Frame();
        EXPECT_EQ(run.memory->m_NextStateIndex, source == kInterruptionNone ? 1u : 2u) << source;
        EXPECT_EQ(run.output->m_Interrupted, source != kInterruptionNone) << source;
    }
}

// The duration uses the size of the speed and drops its sign: 1 s at -2 lasts 0.5 s, so a 0.1 s
// frame advances normalized time by 0.2, still forwards. The sign survives only in the clip's
// speed, which stays -2.
TEST(StateMachineTest, StateDurationDividesBySpeed)
{
    MachineRun run;
    run.locomotion.idle->m_Speed = -2.0f;
    run.Frame();
    EXPECT_FLOAT_EQ(run.memory->m_CurrentStateDuration, 0.5f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_CurrentTime, 0.2f);
    EXPECT_FLOAT_EQ(run.output->m_Current.m_BlendNodeArray[0].m_SpeedArray[0], -2.0f);
}

TEST(StateMachineTest, GotoRequestsStartADynamicTransitionOrStayPending)
{
    MachineRun run;
    run.Frame();
    run.request.m_StateID = 12345;  // no such state
    run.memory->m_ActiveGotoState = true;
    run.Frame();
    // An unknown state does not consume the request: the flag stays set and the machine goes on as
    // if nothing had been asked.
    EXPECT_TRUE(run.memory->m_ActiveGotoState);
    EXPECT_FALSE(run.memory->m_InTransition);

    run.request.m_StateID = Locomotion::kJumpState;  // by name
    run.request.m_TransitionDuration = 0.5f;
    run.request.m_NormalizedTime = 0.25f;
    run.Frame();
    EXPECT_FALSE(run.memory->m_ActiveGotoState);
    EXPECT_TRUE(run.memory->m_InDynamicTransition);
    EXPECT_EQ(run.memory->m_NextStateIndex, 2u);
    // The destination starts exactly at the requested time. This frame's 0.1 s is not added to it,
    // although the fade itself does advance.
    EXPECT_FLOAT_EQ(run.output->m_Next.m_CurrentTime, 0.25f);
    // The cross-fade advances on its first frame: a tenth of the 1 s state
    // over a half-state fade.
    EXPECT_FLOAT_EQ(run.memory->m_TransitionTime, 0.2f);
    // No transition is tested while it runs.
    run.Speed() = 1.5f;
    run.Frame();
    EXPECT_EQ(run.memory->m_NextStateIndex, 2u);
}

TEST(StateMachineTest, SelectorChainsEndInAStateOrState0)
{
    controllertest::BlobBuilder blob;
    constexpr uint32_t kGo = 7;
    Parameters parameters(blob, {Parameters::Bool(kGo, 0)});
    // Builds a selector with a single transition, which always passes or depends on Go.
    auto selector = [&](uint32_t id, bool entry, uint32_t destination, bool conditional) {
        SelectorStateConstant* s = blob.New<SelectorStateConstant>();
        s->m_FullPathID = id;
        s->m_IsEntry = entry;
        SelectorTransitionConstant* t = blob.New<SelectorTransitionConstant>();
        t->m_Destination = destination;
        if (conditional)
        {
            t->m_ConditionConstantCount = 1;
            t->m_ConditionConstantArray = blob.Pointers(std::vector<ConditionConstant*>{
                controllertest::Condition(blob, kConditionModeIf, kGo, 0.0f)});
        }
        s->m_TransitionConstantCount = 1;
        s->m_TransitionConstantArray = blob.Pointers(std::vector<SelectorTransitionConstant*>{t});
        return s;
    };
    std::vector<StateConstant*> states;
    for (uint32_t i = 0; i < 4; ++i)
        states.push_back(blob.New<StateConstant>());
    // Selector 2 (entry) leads on through selector 1 (exit) to state 3 when
    // Go is set; selector 0 loops to itself.
    StateMachineConstant* machine = controllertest::Machine(
        blob, states, {}, {selector(500, true, 30000, false), selector(501, false, 3, true), selector(502, true, 30001, false)});
    RecordingPlayer player;
    StateMachineInput input;
    // The walk reaches the player through the input, as a full frame does.
    input.m_BehaviourPlayer = &player;
    StateMachineMemory memory;
    StateMachineWorkspace workspace;

    parameters.values->m_BoolValues[0] = true;
    // 30002 is selector 2, whose transition leads to 30001, selector 1, whose transition leads to
    // 3. That is below 30000, so it is a state and the walk ends. Enter is reported for 502, then
    // exit.
    EXPECT_EQ(EvaluateSelectors(*machine, parameters.layout, parameters.values, 30002, input, memory, workspace), 3u);
    ASSERT_EQ(player.calls.size(), 2u);
    EXPECT_EQ(player.calls[0].id, 502u);
    EXPECT_EQ(player.calls[0].message, uint32_t(kStateMachineEnter));
    EXPECT_EQ(player.calls[1].message, uint32_t(kStateMachineExit));
    // Passing an entry and an exit selector in one walk leaves both bits, 2 and 4, set in the
    // transition type.
    EXPECT_EQ(memory.m_TransitionType & 6u, 6u);

    parameters.values->m_BoolValues[0] = false;  // none passes
    // Selector 2 still passes, but selector 1 does not, so the chain ends at 0. That is also a
    // valid state index, so the result alone does not tell a failed walk from one that reached
    // state 0.
    EXPECT_EQ(EvaluateSelectors(*machine, parameters.layout, parameters.values, 30002, input, memory, workspace), 0u);
    // A selector leading to itself ends too.
    EXPECT_EQ(EvaluateSelectors(*machine, parameters.layout, parameters.values, 30000, input, memory, workspace), 0u);
    // Already a state, so it is returned unchanged.
    EXPECT_EQ(EvaluateSelectors(*machine, parameters.layout, parameters.values, 2, input, memory, workspace), 2u);

    // A callback that disables the animator stops the walk.
    player.calls.clear();
    player.disableOnCall = true;
    parameters.values->m_BoolValues[0] = true;
    // Go is set, so the walk would reach state 3 as before. Stopping after the first callback
    // gives 0, and the exit selector is not reported.
    EXPECT_EQ(EvaluateSelectors(*machine, parameters.layout, parameters.values, 30002, input, memory, workspace), 0u);
    EXPECT_EQ(player.calls.size(), 1u);
    EXPECT_TRUE(IsDisabled(input));
}

TEST(StateMachineTest, StatesAreFoundByFullPathPathOrName)
{
    MachineRun run;
    EXPECT_EQ(GetStateIndex(*run.locomotion.machine, Locomotion::kWalk), 1);
    EXPECT_EQ(GetStateIndex(*run.locomotion.machine, Locomotion::kWalk + 1000), 1);
    EXPECT_EQ(GetStateIndex(*run.locomotion.machine, Locomotion::kJumpState + 2000), 2);
    EXPECT_EQ(GetStateIndex(*run.locomotion.machine, 77), -1);
}

// Runs the same frames with and without disabling, so the differences come from the callback
// alone.
TEST(StateMachineTest, ABehaviourThatDisablesTheAnimatorEndsTheFrame)
{
    for (bool disable : {false, true})
    {
        MachineRun run;
        // The jump goes through an entry selector whose callback runs.
        SelectorStateConstant* entry = run.blob.New<SelectorStateConstant>();
        entry->m_FullPathID = 900;
        entry->m_IsEntry = true;
        SelectorTransitionConstant* toJump = run.blob.New<SelectorTransitionConstant>();
        // Unconditional and aimed at the Jump state, so the selector adds only a callback to the
        // usual path.
        toJump->m_Destination = 2;
        entry->m_TransitionConstantCount = 1;
        entry->m_TransitionConstantArray = run.blob.Pointers(std::vector<SelectorTransitionConstant*>{toJump});
        run.locomotion.machine->m_SelectorStateConstantCount = 1;
        run.locomotion.machine->m_SelectorStateConstantArray =
            run.blob.Pointers(std::vector<SelectorStateConstant*>{entry});
        // The key plus 0 is selector 0, the entry just installed.
        run.locomotion.toJump->m_DestinationState = kSelectorStateEncodeKey;
        RecordingPlayer player;
        player.disableOnCall = disable;
        run.input.m_BehaviourPlayer = &player;
        run.Frame();
        run.Jump() = true;
        run.Frame();
        // The first frame passes no selector, so the one call belongs to the jump.
        ASSERT_EQ(player.calls.size(), 1u);
        EXPECT_EQ(player.calls[0].id, 900u);
        EXPECT_EQ(player.calls[0].message, uint32_t(kStateMachineEnter));
        EXPECT_EQ(IsDisabled(run.input), disable);
        // Disabled, the frame stops where it stands: the next state is not
        // evaluated.
        EXPECT_EQ(run.output->m_Next.m_Message, disable ? uint32_t(kMessageUndecided) : 25u) << disable;
        EXPECT_EQ(run.output->m_Next.m_BlendNodeArray[0].m_Count, disable ? 0u : 1u) << disable;
        if (!disable)
        {
            EXPECT_EQ(run.memory->m_NextStateIndex, 2u);
        }
    }
}
