// Triggered motion on the engine's frames (each scenario in a player of its
// own): a trigger plays its group's tweens and reports once, deactivates its
// target after the chosen direction, and the animation player runs a legacy
// clip both ways on unscaled time and keeps only the last play's callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LudraEngine/Animation.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/ActiveAnimation.h"
#include "vask/widgets/interaction/UIPlayTween.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/tween/UITweens.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using AnimationOrTween::DisableCondition;
using AnimationOrTween::Direction;
using AnimationOrTween::EnableCondition;

namespace playtest
{
ScreenHarness& Start(const char* content = nullptr)
{
    ScreenHarnessOptions options;
    // Covers the toolkit components that the scenarios add or that a play creates on its target.
    options.classes = [] {
        Kelto::ClassOf<UIPlayTween>();
        Kelto::ClassOf<UIPlayAnimation>();
        Kelto::ClassOf<ActiveAnimation>();
        Kelto::ClassOf<UIToggle>();
        Kelto::ClassOf<TweenPosition>();
        Kelto::ClassOf<TweenScale>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Content is built between Prepare and Launch, so its objects are there from the first frame.
    // With null, the scenario makes its own objects after the launch, as RunTweens does.
    if (content != nullptr)
        harness.Build(content);
    harness.Launch();
    return harness;
}

// A stopped tween of the group over the duration.
template <class T>
T* NewTween(GameObject* go, int32_t group, float duration)
{
    T* t = go->AddComponent<T>();
    // Stopped right after being added, so that no frame moves it and a later enabled state can
    // only come from a play.
    t->set_enabled(false);
    t->tweenGroup = group;
    t->duration = duration;
    // The end value is a Vector3, so T must be a tween over vectors, such as position or scale.
    t->to = Vector3(10, 10, 10);
    return t;
}

// Plays two tweens of different lengths through one trigger, then uses the same trigger to check
// deactivation by direction and playing on an inactive target. The steps build on each other: the
// last part needs the target that the reverse run left inactive.
int RunTweens()
{
    ScreenHarness& harness = Start();
    auto* target = Kelto::New<GameObject>(Kelto::Str("Target"));
    TweenPosition* first = NewTween<TweenPosition>(target, 0, 0.2f);
    // Lasting 0.3 against 0.2 seconds, this one ends second, so a report at the first end would
    // show up as a wrong count.
    TweenScale* second = NewTween<TweenScale>(target, 0, 0.3f);
    TweenPosition* other = NewTween<TweenPosition>(target, 1, 0.2f);
    auto* button = Kelto::New<GameObject>(Kelto::Str("Button"));
    UIPlayTween* play = button->AddComponent<UIPlayTween>();
    // Set before the first frame; otherwise Start would fall back to the button itself, which has
    // no tweens.
    play->tweenTarget = target;
    int finished = 0;
    UIPlayTween* reporting = nullptr;
    EventDelegate::Add(play->onFinished, EventDelegate::Callback::FromLambda([&] {
                           ++finished;
                           // The static is read inside the callback because it is null again once
                           // the report is over.
                           reporting = UIPlayTween::current;
                       }));
    harness.RunFrames(1);

    play->OnClick();
    harness.Check(first->get_enabled() && second->get_enabled() && !other->get_enabled(),
                  "a click plays the two tweens of group 0, not the one of group 1");
    harness.RunUntil([&] { return !first->get_enabled() && !second->get_enabled(); }, "both tweens end", 100);
    // Two further frames give a surplus report time to arrive before the count is compared with 1.
    harness.RunFrames(2);
    harness.Check(finished == 1 && reporting == play && UIPlayTween::current == nullptr,
                  ("onFinished runs once, when the last ends: " + std::to_string(finished)).c_str());
    // The trigger is still OnClick, so the hover is refused before Play and the stopped tween
    // stays stopped.
    play->OnHover(true);
    harness.Check(!first->get_enabled(), "a click trigger ignores hovering");

    // Deactivating after the reverse run: a forward run keeps the target.
    play->disableWhenFinished = DisableCondition::DisableAfterReverse;
    play->Play(true);
    harness.RunUntil([&] { return !first->get_enabled() && !second->get_enabled(); }, "the forward run ends", 100);
    // Leaves Update time to see the finished run, compare its direction and drop it; checking
    // sooner could pass before any decision was made.
    harness.RunFrames(2);
    harness.Check(target->get_activeSelf(), "after a forward run the target stays");
    play->Play(false);
    bool earlyDeactivation = false;
    // Starts at -1 so that the first frame ending with both tweens stopped counts as 0.
    // Deactivation one frame later gives 1, and the check allows 1 or 2.
    int framesAfterAll = -1;
    for (int frame = 0; frame < 100 && target->get_activeSelf(); ++frame)
    {
        // Taken before the frame so that a deactivation counts as early only if a tween was
        // running both before and after it.
        const bool anyBefore = first->get_enabled() || second->get_enabled();
        harness.RunFrames(1);
        if (!target->get_activeSelf() && (anyBefore && (first->get_enabled() || second->get_enabled())))
            earlyDeactivation = true;
        // Once counting has begun it goes on regardless of the tweens' state, so it measures
        // frames elapsed since the stop.
        if (framesAfterAll >= 0 || (!first->get_enabled() && !second->get_enabled()))
            ++framesAfterAll;
    }
    harness.Check(!target->get_activeSelf() && !earlyDeactivation && framesAfterAll >= 1 && framesAfterAll <= 2,
                  ("the reverse run deactivates the target in the first update with none running: frames " +
                   std::to_string(framesAfterAll))
                      .c_str());

    // Played on an inactive target that may be enabled, it plays.
    play->disableWhenFinished = DisableCondition::DoNotDisable;
    // ifDisabledOnPlay has not been set yet, so Play returns before touching the inactive target.
    play->Play(true);
    harness.Check(!target->get_activeSelf(), "an inactive target is left alone");
    play->ifDisabledOnPlay = EnableCondition::EnableThenPlay;
    play->Play(true);
    harness.Check(target->get_activeSelf() && first->get_enabled(), "EnableThenPlay activates and plays");
    return harness.Finish();
}

// A legacy clip of one second that slides the knob from x 0 to x 10.
const char* kSlider =
    "object 2 GameObject\nset name Mover\nset active 1\nref component 3\nref component 4\n"
    "object 3 Transform\n"
    "object 4 Animation\nref clip 10\nset playAutomatically 0\n"
    "object 5 GameObject\nset name Knob\nset active 1\nref component 6\n"
    "object 6 Transform\nref parent 3\n"
    "object 10 AnimationClip\nset name Slide\nset legacy 1\n"
    "set positionKey Knob 0 0 0 0\nset positionKey Knob 1 10 0 0\n";

// Drives ActiveAnimation directly, without a trigger component, on the one-second slider clip. The
// same player is used throughout, so the order matters: an interrupted reverse run, a forward run
// that deactivates the object, then plays on the inactive object.
int RunAnimation()
{
    ScreenHarness& harness = Start(kSlider);
    harness.RunFrames(1);
    GameObject* mover = GameObject::Find(Kelto::Str("Mover"));
    LudraEngine::Animation* anim = mover != nullptr ? mover->GetComponent<LudraEngine::Animation>() : nullptr;
    GameObject* knobObject = GameObject::Find(Kelto::Str("Knob"));
    LudraEngine::Transform* knob = knobObject != nullptr ? knobObject->get_transform() : nullptr;
    harness.Check(anim != nullptr && knob != nullptr && anim->GetStateCount() == 1, "the slider is on screen");
    // The rest dereferences these objects and reads state 0, so a failed lookup ends the scenario
    // with the failure already recorded.
    if (anim == nullptr || knob == nullptr || anim->GetStateCount() != 1)
        return harness.Finish();
    LudraEngine::AnimationState* state = anim->GetStateAtIndex(0);

    // Reversed from time 0 it starts at the end.
    LudraEngine::Time::set_timeScale(0);
    // Separate counters tell which play's callback ran; a single one could not show that the first
    // was dropped.
    int firstCalls = 0, secondCalls = 0;
    ActiveAnimation* player = ActiveAnimation::Play(anim, Kelto::Str("Slide"), Direction::Reverse);
    // Checked before any frame runs, so Play itself must move the time from 0 to the length 1 and
    // put the knob at x 10.
    harness.Check(player != nullptr && state->get_time() == state->get_length() && state->get_length() == 1 &&
                      std::abs(knob->get_localPosition().x - 10) < 1e-4f,
                  ("reversed at time 0 it starts at the end: " + std::to_string(state->get_time())).c_str());
    if (player == nullptr)
        return harness.Finish();
    EventDelegate::Add(player->onFinished, EventDelegate::Callback::FromLambda([&] { ++firstCalls; }));
    // Ten frames must be fewer than the one-second clip needs, since the knob has to be strictly
    // between 10 and 0 afterwards.
    harness.RunFrames(10);
    harness.Check(player->get_isPlaying() && knob->get_localPosition().x < 10 && knob->get_localPosition().x > 0,
                  "at time scale 0 it runs on the unscaled clock");

    // A second play replaces the first's callbacks.
    ActiveAnimation* again = ActiveAnimation::Play(anim, Kelto::Str("Slide"), Direction::Forward, EnableCondition::DoNothing,
                                                   DisableCondition::DisableAfterForward);
    // Added after the second Play, because that call discards the callbacks already on the player.
    // The first run was still under way, so its callback would otherwise fire at this run's end.
    EventDelegate::Add(again->onFinished, EventDelegate::Callback::FromLambda([&] { ++secondCalls; }));
    harness.RunUntil([&] { return !again->get_enabled(); }, "the forward run ends", 200);
    harness.Check(again == player && firstCalls == 0 && secondCalls == 1 &&
                      std::abs(knob->get_localPosition().x - 10) < 1e-4f && !mover->get_activeSelf(),
                  ("the second play alone reports, at the end, and deactivates after forward: " +
                   std::to_string(firstCalls) + " " + std::to_string(secondCalls))
                      .c_str());

    // Inactive, it plays only when it may enable the object first.
    harness.Check(ActiveAnimation::Play(anim, Kelto::Str("Slide"), Direction::Reverse) == nullptr,
                  "an inactive object is not played");
    harness.Check(ActiveAnimation::Play(anim, Kelto::Str("Slide"), Direction::Reverse, EnableCondition::EnableThenPlay,
                                        DisableCondition::DoNotDisable) != nullptr &&
                      mover->get_activeSelf(),
                  "EnableThenPlay activates and plays");
    // Puts back the scale that was set to 0 above.
    LudraEngine::Time::set_timeScale(1);
    return harness.Finish();
}

// The animation trigger on a button: a click plays the clip forwards each
// time, a press plays it forwards and the release back, a repeated report
// or a release with nothing pressed changes nothing, another mouse
// button plays nothing, and each selection plays again.
int RunAnimationTrigger()
{
    // One button is reused with its trigger changed between parts, and finished keeps adding up: 1
    // and 2 for the clicks, 3 for the press, 4 for the release, 5 for the first selection.
    ScreenHarness& harness = Start(kSlider);
    GameObject* mover = GameObject::Find(Kelto::Str("Mover"));
    GameObject* knobObject = GameObject::Find(Kelto::Str("Knob"));
    harness.Check(mover != nullptr && knobObject != nullptr, "the slider is on screen");
    if (mover == nullptr || knobObject == nullptr)
        return harness.Finish();
    LudraEngine::Animation* anim = mover->GetComponent<LudraEngine::Animation>();
    LudraEngine::Transform* knob = knobObject->get_transform();
    auto* button = Kelto::New<GameObject>(Kelto::Str("Button"));
    UIPlayAnimation* play = button->AddComponent<UIPlayAnimation>();
    play->target = anim;
    play->clipName = Kelto::Str("Slide");
    int finished = 0;
    EventDelegate::Add(play->onFinished, EventDelegate::Callback::FromLambda([&] { ++finished; }));
    // Gives the trigger's Start a frame to run, which is what disables the Animation component.
    harness.RunFrames(1);
    harness.Check(!anim->get_enabled(), "the trigger takes the animation's playing over");
    UICamera::set_currentScheme(UICamera::ControlScheme::Mouse);
    // With the mouse scheme, -1 is a button the trigger accepts; the later -2 is refused by the
    // same test.
    UICamera::currentTouchID = -1;

    auto settle = [&](const char* what) {
        // Looked up at each call, since the player is not on the object before the first play.
        ActiveAnimation* player = mover->GetComponent<ActiveAnimation>();
        harness.RunUntil([&] { return player != nullptr && !player->get_enabled(); }, what, 200);
    };
    auto at = [&](float x) { return std::abs(knob->get_localPosition().x - x) < 1e-4f; };
    play->OnClick();
    settle("the first click's run ends");
    harness.Check(finished == 1 && at(10), "a click plays the clip to its end and reports");
    play->OnClick();
    // The previous run left the knob at 10, so finding it at 0 with no frame in between shows that
    // the play restarts the clip at once.
    harness.Check(at(0), "a second click starts again from the beginning");
    settle("the second click's run ends");
    harness.Check(finished == 2 && at(10), "and reports again");

    play->trigger = AnimationOrTween::Trigger::OnPress;
    // Nothing has been pressed and the clicks did not touch the remembered direction, so this asks
    // for the direction already held and is ignored. Had it played, the knob would move and the
    // count could be off.
    play->OnPress(false);
    play->OnPress(true);
    settle("the press's run ends");
    harness.Check(finished == 3 && at(10), "a press plays forwards from the beginning");
    play->OnPress(false);
    // The first release has already stored false, so this one returns early and the count stops at
    // 4.
    play->OnPress(false);
    settle("the release's run ends");
    harness.Check(finished == 4 && at(0), "the release plays it back once, despite the repeated report");
    UICamera::currentTouchID = -2;
    play->OnPress(true);
    // The player still being stopped shows that no run began; the position alone could not, as a
    // forward run also starts at 0.
    harness.Check(!mover->GetComponent<ActiveAnimation>()->get_enabled() && at(0),
                  "another mouse button plays nothing");
    UICamera::currentTouchID = -1;

    // A selection is no two-way trigger: each report plays again.
    play->trigger = AnimationOrTween::Trigger::OnSelect;
    play->OnSelect(true);
    settle("the selection's run ends");
    harness.Check(finished == 5 && at(10), "a selection plays forwards");
    // Selection skips the comparison with the last direction, so the same true plays again, where
    // a second press report would be ignored.
    play->OnSelect(true);
    harness.Check(at(0), "a repeated selection starts again from the beginning");
    settle("the repeated selection's run ends");
    return harness.Finish();
}
}  // namespace playtest

TEST(UIPlayTween, PlaysItsGroupReportsOnceAndDeactivatesAfterTheChosenDirection)
{
    // The threadsafe style runs the test binary afresh for the child, so the scenario's engine
    // state starts clean and ends with that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(playtest::RunTweens()), ::testing::ExitedWithCode(0), "");
}

TEST(ActiveAnimation, RunsALegacyClipBothWaysOnUnscaledTimeAndKeepsTheLastPlaysCallbacks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario's result becomes the child's exit code, so any value other than 0 fails the
    // test.
    EXPECT_EXIT(std::exit(playtest::RunAnimation()), ::testing::ExitedWithCode(0), "");
}

TEST(UIPlayAnimation, ClicksPressesAndReleasesPlayTheClipOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit keeps the child from returning into the test body after the scenario.
    EXPECT_EXIT(std::exit(playtest::RunAnimationTrigger()), ::testing::ExitedWithCode(0), "");
}
