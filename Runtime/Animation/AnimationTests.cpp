/*
 * Tests the animation component as a whole: building states from clips, playing, cross-fading and
 * queueing them, synced layers, membership of the manager's update lists, renderer culling and
 * network records. Some tests hand an absolute time straight to UpdateAnimation; others move the
 * fake clocks and run the global update functions, which walk the manager's lists. Where RootX is
 * read, the root's X position equals the clip time, so it shows whether a component was sampled
 * and at what time.
 */
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
// The time manager's clocks as legacy animation reads them.
class FakeClocks final : public TimeManagerClocks
{
public:
    // The three clocks share one value, so a fixed step and a frame update run one after the other
    // see the same moment.
    double GetFixedTime() const override { return now; }
    double GetFrameTime() const override { return now; }
    double GetActiveTime() const override { return now; }
    int32_t GetFrameCount() const override { return 0; }
    double now = 0.0;
};

class AnimationTest : public legacytest::LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        // The clocks are reached through a global pointer. The former one is kept so that TearDown
        // can put it back before m_Clocks is destroyed with the fixture.
        m_PreviousClocks = GetTimeManagerClocks();
        SetTimeManagerClocks(&m_Clocks);
    }
    void TearDown() override
    {
        SetTimeManagerClocks(m_PreviousClocks);
        LegacyTest::TearDown();
    }
    FakeClocks m_Clocks;
    TimeManagerClocks* m_PreviousClocks = nullptr;

    bool InFrameList(Animation& animation)
    {
        for (ListNode<Animation>& node : GetAnimationManagerPtr()->GetFrameList())
            if (&*node == &animation)
                return true;
        return false;
    }
    bool InFixedList(Animation& animation)
    {
        for (ListNode<Animation>& node : GetAnimationManagerPtr()->GetFixedList())
            if (&*node == &animation)
                return true;
        return false;
    }
    float RootX(Animation& animation) { return animation.QueryComponent<Transform>()->GetLocalPosition().x; }
};
}  // namespace

TEST_F(AnimationTest, AComponentWithoutClipsHasNoStatesFindsNothingAndNeverRuns)
{
    Animation& animation = MakeAnimation({});
    EXPECT_EQ(animation.GetStateCount(), 0);
    EXPECT_EQ(animation.GetState("walk"), nullptr);
    // With no clip there is nothing to start, so Play answers false, and the component must not
    // enter an update list either.
    EXPECT_FALSE(animation.Play(Animation::kStopSameLayer));
    EXPECT_FALSE(animation.IsInManagerList());
}

TEST_F(AnimationTest, StatesComeFromLegacyClipsInOrderAndANonLegacyClipIsReported)
{
    AnimationClip& walk = MakeClip("walk");
    AnimationClip& run = MakeClip("run");
    run.SetWrapMode(kLegacyWrapPingPong);
    AnimationClip& generic = MakeClip("generic");
    generic.SetLegacy(false);
    // Four entries make three states: the non-legacy clip is skipped without leaving a gap, so run
    // has index 1 and the second walk index 2.
    Animation& animation = MakeAnimation({&walk, &generic, &run, &walk});
    animation.m_WrapMode = kLegacyWrapLoop;
    ASSERT_EQ(animation.GetStateCount(), 3);
    EXPECT_STREQ(animation.GetStateAtIndex(0)->GetName().c_str(), "walk");
    EXPECT_STREQ(animation.GetStateAtIndex(1)->GetName().c_str(), "run");
    // The component's own mode is loop, but a mode set on the clip takes precedence over it.
    EXPECT_EQ(animation.GetStateAtIndex(1)->GetWrapMode(), kLegacyWrapPingPong);
    EXPECT_EQ(animation.GetStateAtIndex(3), nullptr);
    // A clip listed twice: two states, the first found by name.
    EXPECT_EQ(animation.GetState("walk"), animation.GetStateAtIndex(0));
    EXPECT_TRUE(testlog::Contains("The AnimationClip 'generic' used by the Animation component 'animated' must be "
                                  "marked as Legacy."));
    EXPECT_TRUE(InFrameList(animation));
}

TEST_F(AnimationTest, PlayingAMissingStateLogsAndAnswersFalse)
{
    Animation& animation = MakeAnimation({&MakeClip("walk")});
    EXPECT_FALSE(animation.Play("missing", Animation::kStopSameLayer));
    EXPECT_TRUE(testlog::Contains("The animation state missing could not be played because it couldn't be found!\n"
                                  "Please attach an animation clip with the name 'missing' or call this function only "
                                  "for existing animations."));
    EXPECT_TRUE(animation.Play("walk", Animation::kStopSameLayer));
    EXPECT_TRUE(animation.IsPlaying("walk"));
}

TEST_F(AnimationTest, ACrossFadeWithoutFadeStopsItsLayerAndLeavesOtherLayersPlaying)
{
    Animation& animation = MakeAnimation({&MakeClip("idle"), &MakeClip("walk"), &MakeClip("wave")});
    AnimationState& idle = *animation.GetState("idle");
    AnimationState& walk = *animation.GetState("walk");
    AnimationState& wave = *animation.GetState("wave");
    // The other two states stay in the default layer, so calls with kStopSameLayer for them must
    // not touch this one.
    wave.SetLayer(1);
    animation.Play("idle", Animation::kStopSameLayer);
    animation.Play("wave", Animation::kStopSameLayer);
    // A fade length of 0 switches within the call itself: the checks that follow need no update
    // for idle to be off and walk to be at full weight.
    animation.CrossFade("walk", 0.0f, Animation::kStopSameLayer);
    EXPECT_FALSE(idle.GetEnabled());
    EXPECT_EQ(idle.GetWeight(), 0.0f);
    EXPECT_TRUE(walk.GetEnabled());
    EXPECT_EQ(walk.GetWeight(), 1.0f);
    EXPECT_TRUE(wave.GetEnabled());
    // kStopAll reaches across layers, so wave, spared by the call before, is stopped now.
    animation.CrossFade("idle", 0.0f, Animation::kStopAll);
    EXPECT_FALSE(wave.GetEnabled());
    EXPECT_FALSE(walk.GetEnabled());
}

TEST_F(AnimationTest, QueuedPlayMakesACloneThatStartsWhenTheLayerIsFreeAndGoesAwayOnceStopped)
{
    Animation& animation = MakeAnimation({&MakeClip("walk")});
    animation.GetState("walk")->SetWrapMode(kLegacyWrapOnce);
    EXPECT_TRUE(animation.Play("walk", Animation::kQueuePlay));
    ASSERT_EQ(animation.GetStateCount(), 2);
    // The component deletes the clone in a later update, so this reference must not be used once
    // the state count is back to 1.
    const AnimationState& clone = *animation.GetStateAtIndex(1);
    EXPECT_STREQ(clone.GetName().c_str(), "walk - Queued Clone");
    EXPECT_TRUE(clone.IsClone());
    // Queueing starts nothing by itself: the clone exists but waits for an update.
    EXPECT_FALSE(animation.IsPlaying("walk"));
    animation.UpdateAnimation(0.0);  // nothing else plays: it starts
    EXPECT_EQ(animation.GetQueueLength(), 0u);
    // The running clone answers to the name of the state it was made from, although its own name
    // has a suffix.
    EXPECT_TRUE(animation.IsPlaying("walk"));
    animation.UpdateAnimation(0.5);
    EXPECT_NEAR(RootX(animation), 0.5f, 1e-5f);
    // The clone starts at 0 and its clip is 1 long. The state count is read only after one more
    // update, which gives the component the chance to remove the stopped clone.
    animation.UpdateAnimation(1.5);  // ran past its end: stopped, then deleted
    animation.UpdateAnimation(1.6);
    EXPECT_EQ(animation.GetStateCount(), 1);
    EXPECT_FALSE(animation.IsPlaying("walk"));
}

TEST_F(AnimationTest, AQueueWaitsBehindALoopForeverAndBehindAOnceStateUntilItsFadeLengthRemains)
{
    Animation& looping = MakeAnimation({&MakeClip("idle"), &MakeClip("wave")});
    looping.GetState("idle")->SetWrapMode(kLegacyWrapLoop);
    looping.Play("idle", Animation::kStopSameLayer);
    looping.QueueCrossFade("wave", 0.5f, Animation::kCompleteOthers, Animation::kStopSameLayer);
    // A looping state has no end from which a remaining time could be counted, so the queue entry
    // must still be there however late the update comes.
    for (double t : {1.0, 5.0, 50.0})
        looping.UpdateAnimation(t);
    EXPECT_EQ(looping.GetQueueLength(), 1u);

    Animation& once = MakeAnimation({&MakeClip("attack", 2.0f), &MakeClip("rest")});
    once.GetState("attack")->SetWrapMode(kLegacyWrapOnce);
    once.Play("attack", Animation::kStopSameLayer);
    once.QueueCrossFade("rest", 0.5f, Animation::kCompleteOthers, Animation::kStopSameLayer);
    // Attack is 2 long and the queued fade takes 0.5. At 1.4 there is 0.6 left, so the entry
    // waits; at 1.5 exactly 0.5 is left, which is enough to start it.
    once.UpdateAnimation(1.4);
    EXPECT_EQ(once.GetQueueLength(), 1u);
    once.UpdateAnimation(1.5);
    EXPECT_EQ(once.GetQueueLength(), 0u);
    EXPECT_TRUE(once.IsPlaying("rest"));
}

TEST_F(AnimationTest, ASyncedLayerRunsItsStatesAtTheWeightedNormalisedTimeAndSpeed)
{
    // One key: a clip without length.
    AnimationClip& still = MakeClip("pose");
    AnimationCurveVec3 single;
    single.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(1, 0, 0)));
    still.GetPositionCurves()[0].curve = single;
    Animation& animation =
        MakeAnimation({&MakeClip("walk", 1.0f), &MakeClip("run", 2.0f), &still, &MakeClip("wave", 2.0f)});
    AnimationState& walk = *animation.GetState("walk");
    AnimationState& run = *animation.GetState("run");
    AnimationState& pose = *animation.GetState("pose");
    AnimationState& wave = *animation.GetState("wave");
    // Only layer 0 is synced below, so wave must keep its time of 0.5 although it is enabled and
    // has weight.
    wave.SetLayer(1);
    for (AnimationState* state : {&walk, &run, &pose, &wave})
    {
        state->SetEnabled(true);
        state->SetWrapMode(kLegacyWrapLoop);
    }
    walk.SetWeight(1.0f);
    // Normalised by length, walk stands at 0.25 / 1 = 0.25 and run, set below, at 1.5 / 2 = 0.75.
    walk.SetTime(0.25);
    run.SetWeight(3.0f);
    run.SetTime(1.5);
    run.SetSpeed(2.0f);
    pose.SetWeight(1.0f);  // no length: no share in the sync, left as it is
    wave.SetWeight(1.0f);
    wave.SetTime(0.5);
    animation.AddSyncLayer(0);
    // The clock has not moved since the states were enabled, so no playing time is added and the
    // times checked below come from the sync alone.
    animation.UpdateAnimation(m_Clocks.now);
    // Normalised time (1 x 0.25 + 3 x 0.75) / 4 and speed (1 x 1 + 3 x 2 / 2) / 4, each times the length.
    EXPECT_NEAR(walk.GetTime(), 0.625, 1e-6);
    // The shared normalised time is 2.5 / 4 = 0.625 and the shared speed is 4 / 4 = 1 cycle per
    // second. Run is 2 long, which gives it a time of 1.25 and a speed of 2.
    EXPECT_NEAR(run.GetTime(), 1.25, 1e-6);
    EXPECT_NEAR(walk.GetEffectiveSpeed(), 1.0f, 1e-6f);
    EXPECT_NEAR(run.GetEffectiveSpeed(), 2.0f, 1e-6f);
    EXPECT_EQ(pose.GetEffectiveSpeed(), 1.0f);
    EXPECT_EQ(wave.GetTime(), 0.5);
}

TEST_F(AnimationTest, AComponentThatAnimatesPhysicsRunsOnlyInFixedStepsAndOneThatLeavesDuringItsUpdateKeepsTheWalk)
{
    Animation& physics = MakeAnimation({&MakeClip("swing")});
    physics.m_AnimatePhysics = true;
    physics.GetStateCount();  // a component with states joins its list
    EXPECT_TRUE(InFixedList(physics));
    EXPECT_FALSE(InFrameList(physics));

    // The first component stops its only state by an event and leaves; the
    // second still moves.
    Animation& first = MakeAnimation({&MakeClip("once", 1.0f, {0.1f})});
    Animation& second = MakeAnimation({&MakeClip("walk")});
    first.Play("once", Animation::kStopSameLayer);
    second.Play("walk", Animation::kStopSameLayer);
    legacytest::OnEvent() = [&first](AnimationEvent&) {
        first.Stop();
        // The component takes itself out of the list while the manager is walking it. If the walk
        // lost its place here, the second component would be skipped and its root would stay at 0.
        first.RemoveFromManager();
    };
    m_Clocks.now = 0.2;
    // Both playing components are in the frame list, so the fixed step must neither fire the event
    // at 0.1 nor move a root, even though the clock already reads 0.2.
    LegacyFixedAnimationUpdate();
    EXPECT_EQ(legacytest::FiredEvents().size(), 0u);
    EXPECT_EQ(RootX(second), 0.0f);
    LegacyAnimationUpdate();
    EXPECT_EQ(legacytest::FiredEvents().size(), 1u);
    EXPECT_FALSE(InFrameList(first));
    EXPECT_NEAR(RootX(second), 0.2f, 1e-5f);
}

TEST_F(AnimationTest, RendererCullingLeavesTheUpdateWhileInvisibleAndCatchesUpWhenSeen)
{
    Ludra::GameObject& root = MakeObject("animated");
    auto* renderer =
        static_cast<Renderer*>(Object::Produce(ClassID_MeshRenderer, 0, kMemBaseObject, kCreateAndRegister));
    Ludra::GameObject& child = MakeObject("body", root.QueryComponent<Transform>());
    // The renderer hangs on a child, so the component has to search below its own object to count
    // it.
    Ludra::GameObject::AddComponentInternal(child, *renderer);
    Animation& animation = MakeAnimation({&MakeClip("walk")}, &root);
    animation.m_CullingType = Animation::kCulling_BasedOnRenderers;
    animation.AwakeFromLoad(kDefaultAwakeFromLoad);
    animation.Play("walk", Animation::kStopSameLayer);
    EXPECT_EQ(animation.GetContainedRendererCount(), 1u);
    // The state is playing, yet the component stays out of the lists because its only renderer has
    // not been reported visible.
    EXPECT_FALSE(animation.IsInManagerList());
    // The time changes while nothing updates the component. Becoming visible must apply it at
    // once, as no update function is called before the position is read.
    animation.GetState("walk")->SetTime(0.5);
    renderer->RendererBecameVisible();
    EXPECT_TRUE(animation.IsInManagerList());
    EXPECT_NEAR(RootX(animation), 0.5f, 1e-5f);  // sampled before it is drawn
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(animation.IsInManagerList());
}

TEST_F(AnimationTest, NetworkRecordsReadAndWriteTheStatesAndNeverPassTheStateCount)
{
    Animation& source = MakeAnimation({&MakeClip("walk"), &MakeClip("run")});
    source.Play("run", Animation::kStopSameLayer);
    source.GetState("run")->SetTime(0.75);
    AnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetNetworkAnimationStateCount(source), 2);
    AnimationStateForNetwork records[3];
    // This marks the record past the two states, so that a write beyond them would show as a
    // changed weight.
    records[2].weight = 9.0f;
    provider->GetNetworkAnimationState(source, records, 3);
    // Records follow the order of the clips, so index 0 is walk, which was never started, and
    // index 1 is run.
    EXPECT_EQ(records[0].enabled, 0);
    EXPECT_EQ(records[1].enabled, 1);
    EXPECT_EQ(records[1].weight, 1.0f);
    EXPECT_EQ(records[1].time, 0.75f);
    EXPECT_EQ(records[2].weight, 9.0f);  // past the states: untouched

    // Records carry no names, so the receiving component must list its clips in the same order as
    // the source.
    Animation& copy = MakeAnimation({&MakeClip("walk"), &MakeClip("run")});
    provider->SetNetworkAnimationState(copy, records, 3);  // a peer claiming three states
    AnimationStateForNetwork back[2];
    provider->GetNetworkAnimationState(copy, back, 2);
    for (int i = 0; i < 2; ++i)
    {
        // Exact comparison works because the weights and times used, such as 0.75 and 1, survive
        // the conversion between float and double unchanged.
        EXPECT_EQ(back[i].enabled, records[i].enabled);
        EXPECT_EQ(back[i].weight, records[i].weight);
        EXPECT_EQ(back[i].time, records[i].time);
    }
}
