// Button reactions on the engine's frames (each scenario in a player of its
// own): where the transform reactions head on press, hover and release,
// which objects a message reaches, and when a sound plays.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/Audio.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/UITweens.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

namespace reactiontest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Counts the messages that reach its object.
class Receiver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(int32_t, received);
    // Takes a GameObject because Send passes the sender's object as the message argument.
    KELTO_METHOD_DECL(void, Ping, (LudraEngine::GameObject*)) { ++received; }
};
}  // namespace reactiontest
KELTO_DEFINE_NAMED(reactiontest::Receiver, "Tests", "ReactionReceiver")

namespace reactiontest
{
ScreenHarness& Prepare()
{
    ScreenHarnessOptions options;
    // Covers the widget and tween classes the two scenarios use, along with the test's own
    // Receiver; a scenario that needs a further class, such as UIButtonRotation, should add it
    // here.
    options.classes = [] {
        Kelto::ClassOf<UIButton>();
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<UIButtonOffset>();
        Kelto::ClassOf<UIButtonScale>();
        Kelto::ClassOf<UIButtonMessage>();
        Kelto::ClassOf<UIPlaySound>();
        Kelto::ClassOf<TweenPosition>();
        Kelto::ClassOf<TweenScale>();
        Kelto::ClassOf<Receiver>();
    };
    return ScreenHarness::Prepare(options);
}

bool Near(Vector3 a, Vector3 b)
{
    // The tolerance is absolute and applies per axis, so a difference on one axis is enough to
    // fail.
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

std::string Text(Vector3 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Makes go the hovered object for the duration of a press (a started drag
// hovers the touch's object), or no object.
void Hover(GameObject* go, bool over)
{
    auto* touch = Kelto::New<UICamera::MouseOrTouch>();
    // The press stays on go in both cases; what varies is the object under the touch, which
    // decides where a release heads.
    touch->pressed = go;
    touch->current = over ? go : nullptr;
    touch->dragStarted = true;
    UICamera::currentTouch = touch;
}

// Returns the harness's result, which the calling test turns into the exit code of its process.
int RunTransformsAndMessages()
{
    ScreenHarness& harness = Prepare();
    harness.Launch();

    auto* sized = Kelto::New<GameObject>(Kelto::Str("Scaled"));
    sized->get_transform()->set_localScale(Vector3(2, 2, 2));
    UIButtonScale* scale = sized->AddComponent<UIButtonScale>();
    auto* moved = Kelto::New<GameObject>(Kelto::Str("Moved"));
    moved->get_transform()->set_localPosition(Vector3(10, 0, 0));
    UIButtonOffset* offset = moved->AddComponent<UIButtonOffset>();
    offset->hover = Vector3(0, 5, 0);
    // Gives the engine a frame to run Start, which captures the rest poses (2, 2, 2) and (10, 0,
    // 0).
    harness.RunFrames(1);

    // Each event, then where the reaction's tween is heading.
    struct Case
    {
        const char* name;
        bool scaleReaction;
        bool press;  // else a hover report
        bool state;
        bool hovered;  // the object is hovered during the event
        Vector3 heading;
    };
    // Scale goals multiply the rest: 2 * 1.05 = 2.1 pressed and 2 * 1.1 = 2.2 hovered. Offset
    // goals add to it: (10, 0, 0) + (2, -2, 0) when pressed and + (0, 5, 0) when hovered. The
    // second offset press heads for the same point as the first, which shows that goals do not
    // build on one another.
    const Case cases[] = {
        {"scale pressed", true, true, true, true, Vector3(2.1f, 2.1f, 2.1f)},
        {"scale hovered", true, false, true, true, Vector3(2.2f, 2.2f, 2.2f)},
        {"scale left", true, false, false, false, Vector3(2, 2, 2)},
        {"offset pressed", false, true, true, true, Vector3(12, -2, 0)},
        {"offset released while hovered", false, true, false, true, Vector3(10, 5, 0)},
        {"offset pressed again", false, true, true, true, Vector3(12, -2, 0)},
        {"offset released elsewhere", false, true, false, false, Vector3(10, 0, 0)},
    };
    for (const Case& c : cases)
    {
        GameObject* go = c.scaleReaction ? sized : moved;
        // Must come before the event, because OnPress(false) asks at once whether the object is
        // highlighted.
        Hover(go, c.hovered);
        if (c.scaleReaction)
            c.press ? scale->OnPress(c.state) : scale->OnHover(c.state);
        else
            c.press ? offset->OnPress(c.state) : offset->OnHover(c.state);
        // Reads the goal from the tween instead of the transform, so no frames need to pass
        // between cases.
        const Vector3 to = c.scaleReaction ? Vector3(go->GetComponent<TweenScale>()->to)
                                           : Vector3(go->GetComponent<TweenPosition>()->to);
        harness.Check(Near(to, c.heading), (std::string(c.name) + " heads for " + Text(to)).c_str());
    }
    // No object counts as hovered through this touch in the steps that follow.
    UICamera::currentTouch = nullptr;

    // Disabled, a reaction puts its target back at rest.
    harness.RunFrames(30);
    // Starts a tween towards (12, -2, 0), so that disabling has one to stop; the check then reads
    // the transform itself.
    offset->OnPress(true);
    offset->set_enabled(false);
    harness.Check(Near(moved->get_transform()->get_localPosition(), Vector3(10, 0, 0)),
                  "a disabled offset reaction leaves its target at rest");

    // A message to the hierarchy: one per active object, none to inactive ones.
    auto* root = Kelto::New<GameObject>(Kelto::Str("Root"));
    // The root takes the first slot; the loop fills the other three.
    Receiver* receivers[4] = {root->AddComponent<Receiver>()};
    for (int i = 1; i < 4; ++i)
    {
        auto* child = Kelto::New<GameObject>(Kelto::Str(("Child" + std::to_string(i)).c_str()));
        // Child1 and Child2 hang from the root and Child3 from Child2, so one inactive parent has
        // an object below it.
        child->get_transform()->SetParent(i == 3 ? receivers[2]->get_transform() : root->get_transform(), false);
        receivers[i] = child->AddComponent<Receiver>();
    }
    // Child3 keeps its own active flag but becomes inactive in the hierarchy with its parent, so
    // neither should get the message.
    receivers[2]->get_gameObject()->SetActive(false);
    auto* sender = Kelto::New<GameObject>(Kelto::Str("Sender"));
    UIButtonMessage* message = sender->AddComponent<UIButtonMessage>();
    message->target = root;
    message->functionName = Kelto::Str("Ping");
    message->includeChildren = true;
    harness.RunFrames(1);
    // The trigger has not been assigned, so this relies on its zero value, which is OnClick.
    message->OnClick();
    harness.Check(receivers[0]->received == 1 && receivers[1]->received == 1 && receivers[2]->received == 0 &&
                      receivers[3]->received == 0,
                  "includeChildren: one message per active object, none below an inactive one");
    message->includeChildren = false;
    message->trigger = UIButtonMessage::Trigger::OnPress;
    // The click and the release no longer match the trigger; the press does. The root therefore
    // goes from 1 to 2, and Child1 stays at 1 because includeChildren is off.
    message->OnClick();
    message->OnPress(false);
    message->OnPress(true);
    harness.Check(receivers[0]->received == 2 && receivers[1]->received == 1,
                  "the target alone gets one message, on its trigger only");
    return harness.Finish();
}

int RunSounds()
{
    ScreenHarness& harness = Prepare();
    const std::string click = harness.WriteTone("click", 0.5f);
    // The sound is built from scene text so that its clip is loaded as a reference. Trigger 5 is
    // Custom, which keeps Holder silent until a case assigns another trigger.
    harness.Build(("object 2 GameObject\nset name Eye\nset active 1\nref component 3\nref component 4\n"
                   "object 3 Transform\nset position 0 0 -10\nobject 4 Camera\n"
                   "object 5 GameObject\nset name Holder\nset active 1\nref component 6\nref component 7\n"
                   "object 6 Transform\nbehaviour 7 Vask.dll vask.widgets UIPlaySound\n"
                   "field audioClip ref 8 AudioClip\nfield trigger int 5\nfield volume float 1\nfield pitch float 1\n"
                   "object 8 AudioClip\nset name Click\nset resource " +
                   click + "\n")
                      .c_str());
    harness.Launch();
    harness.RunFrames(2);
    using Trigger = UIPlaySound::Trigger;
    UIPlaySound* sound = GameObject::Find(Kelto::Str("Holder"))->GetComponent<UIPlaySound>();

    // A button's sounds, disabled through its collider after the first steps.
    auto* go = Kelto::New<GameObject>(Kelto::Str("Button"));
    go->AddComponent<LudraEngine::BoxCollider>();
    go->AddComponent<UIWidget>();
    UIButton* button = go->AddComponent<UIButton>();
    UIPlaySound* own = go->AddComponent<UIPlaySound>();
    // Borrows the clip the scene loaded, so both players start the same sound.
    own->audioClip = sound->audioClip;
    harness.RunFrames(1);

    // Each step, then whether it plays. The interface sound drops a clip
    // repeated within 0.1 s, so the steps are 0.12 s apart.
    struct Case
    {
        const char* name;
        UIPlaySound* player;
        Trigger trigger;
        int event;  // 0 hover, 1 press, 2 click, 3 switched off then on
        bool state;
        bool disable;  // the button is disabled first
        bool plays;
    };
    // The order matters, as mIsOver carries over between rows of one player. The out report under
    // the over trigger is silent but clears the flag, which lets the next over play; the out
    // trigger does not filter repeats. A disabled button silences click, release and hover, but
    // not the sounds of the component's own enabling and disabling.
    const Case cases[] = {
        {"mouse out", sound, Trigger::OnMouseOut, 0, false, false, true},
        {"mouse out again", sound, Trigger::OnMouseOut, 0, false, false, true},
        {"mouse over", sound, Trigger::OnMouseOver, 0, true, false, true},
        {"mouse over repeated", sound, Trigger::OnMouseOver, 0, true, false, false},
        {"mouse out on an over trigger", sound, Trigger::OnMouseOver, 0, false, false, false},
        {"mouse over after out", sound, Trigger::OnMouseOver, 0, true, false, true},
        {"button click", own, Trigger::OnClick, 2, true, false, true},
        {"disabled button click", own, Trigger::OnClick, 2, true, true, false},
        {"disabled button release", own, Trigger::OnRelease, 1, false, true, false},
        {"disabled button hover", own, Trigger::OnMouseOver, 0, true, true, false},
        {"disabled button enable", own, Trigger::OnEnable, 3, true, true, true},
        {"disabled button disable", own, Trigger::OnDisable, 3, true, true, true},
    };
    int expected = 0;
    for (const Case& c : cases)
    {
        const float before = RealTime::get_time();
        // Waits on RealTime instead of a fixed number of frames, so the gap holds at any frame
        // rate; the 100 is the limit passed to the harness.
        harness.RunUntil([&] { return RealTime::get_time() >= before + 0.12f; }, "0.12 s pass", 100);
        c.player->trigger = c.trigger;
        // The button is not enabled again, so the rows that need it enabled have to come first.
        if (c.disable)
            button->set_isEnabled(false);
        if (c.event == 0)
            c.player->OnHover(c.state);
        else if (c.event == 1)
            c.player->OnPress(c.state);
        else if (c.event == 2)
            c.player->OnClick();
        else
        {
            // One off and on cycle raises both OnDisable and OnEnable; the row's trigger matches
            // one of them, so a single start is expected.
            c.player->set_enabled(false);
            c.player->set_enabled(true);
        }
        harness.RunFrames(3);
        // A running total, since the log keeps the starts of earlier rows. It ends at 7, and an
        // unwanted sound in a silent row puts the count above it.
        expected += c.plays ? 1 : 0;
        harness.Check(Sounds().CountStarting("start ") == expected,
                      (std::string(c.name) + (c.plays ? " plays" : " is silent")).c_str());
    }
    return harness.Finish();
}
}  // namespace reactiontest

TEST(UIButtonReactions, TransformsHeadForTheirStateAndMessagesReachActiveObjects)
{
    // The threadsafe style runs the statement in a freshly started copy of the test program, so
    // the scenario gets an engine state of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(reactiontest::RunTransformsAndMessages()), ::testing::ExitedWithCode(0), "");
}

TEST(UIButtonReactions, SoundsPlayOnTheirTriggerAndNotFromADisabledButton)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes when the scenario's process exits with 0; the empty pattern puts no demand on its
    // error output.
    EXPECT_EXIT(std::exit(reactiontest::RunSounds()), ::testing::ExitedWithCode(0), "");
}
