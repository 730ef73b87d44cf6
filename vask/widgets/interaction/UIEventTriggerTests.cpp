// Event triggers and forwarders on the engine's frames: which events a
// trigger without an enabled collider still runs, callbacks that provoke
// another trigger's event, and a forwarder with and without its target.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Vector2.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/widgets/interaction/UIEventTrigger.h"

using namespace vask::widgets;
using LudraEngine::GameObject;

namespace triggertest
{
using Kelto::Game::kKeltoAssembly;

// Logs the forwarded events.
class Heard : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    // Record adds an entry to the event log that Run searches later; the entries are looked up by
    // object name followed by event name.
    KELTO_METHOD_DECL(void, OnClick, ()) { Record("OnClick"); }
    KELTO_METHOD_DECL(void, OnPress, (bool pressed)) { Record("OnPress", pressed ? "true" : "false"); }
};
}  // namespace triggertest
KELTO_DEFINE_NAMED(triggertest::Heard, "Tests", "TriggerHeard")

namespace triggertest
{
// One log for all triggers, so the order of entries across two triggers can be checked as well.
std::string gLog;

void Log(EventDelegate::List* list, const char* what)
{
    // The lambda captures its own copy of the text, so the callback doesn't depend on the caller's
    // pointer staying valid.
    const std::string text = what;
    EventDelegate::Add(list, EventDelegate::Callback::FromLambda([text] { gLog += text + ";"; }));
}

UIEventTrigger* NewTrigger(const char* name)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    // Without a collider Run would drop ten of the thirteen events, so every trigger here starts
    // with one.
    go->AddComponent<LudraEngine::BoxCollider>();
    return go->AddComponent<UIEventTrigger>();
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIEventTrigger>();
        Kelto::ClassOf<UIForwardEvents>();
        Kelto::ClassOf<Heard>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();

    // Every event once, with the collider off and on.
    UIEventTrigger* t = NewTrigger("T");
    // Pairs each of the thirteen lists with the word it logs, so a handler that ran the wrong list
    // would show up as a wrong word.
    const struct
    {
        EventDelegate::List* list;
        const char* name;
    } lists[] = {{t->onHoverOver, "hoverOver"}, {t->onHoverOut, "hoverOut"},   {t->onPress, "press"},
                 {t->onRelease, "release"},     {t->onSelect, "select"},       {t->onDeselect, "deselect"},
                 {t->onClick, "click"},         {t->onDoubleClick, "double"}, {t->onDragStart, "dragStart"},
                 {t->onDragEnd, "dragEnd"},     {t->onDragOver, "dragOver"},   {t->onDragOut, "dragOut"},
                 {t->onDrag, "drag"}};
    for (const auto& l : lists)
        Log(l.list, l.name);
    // Starts from an empty log and fires the events in the order the expected strings list them;
    // true comes before false, so hoverOver precedes hoverOut.
    auto everyEvent = [t] {
        gLog.clear();
        t->OnHover(true), t->OnHover(false), t->OnPress(true), t->OnPress(false), t->OnSelect(true);
        t->OnSelect(false), t->OnClick(), t->OnDoubleClick(), t->OnDragStart(), t->OnDragEnd();
        t->OnDragOver(nullptr), t->OnDragOut(nullptr), t->OnDrag(LudraEngine::Vector2(1, 2));
        return gLog;
    };
    harness.Check(everyEvent() == "hoverOver;hoverOut;press;release;select;deselect;click;double;dragStart;dragEnd;"
                                  "dragOver;dragOut;drag;",
                  "with its collider each event runs its list");
    t->GetComponent<LudraEngine::Collider>()->set_enabled(false);
    // Drag over and drag out need the collider too, so only the three handlers that pass false to
    // Run are left.
    harness.Check(everyEvent() == "dragStart;dragEnd;drag;", ("without it only the drags: " + gLog).c_str());
    // The nested click below needs the collider again, or the outer click would be dropped before
    // its callbacks ran.
    t->GetComponent<LudraEngine::Collider>()->set_enabled(true);

    // A click sent from a click callback to another trigger is dropped, and
    // current is back to null afterwards.
    UIEventTrigger* other = NewTrigger("Other");
    Log(other->onClick, "other");
    // Added after the logging callback, so "click;" comes first. The inner OnClick finds `current`
    // set to t and returns before it reaches the list that logs "other;".
    EventDelegate::Add(t->onClick, EventDelegate::Callback::FromLambda([t, other] {
                           gLog += UIEventTrigger::current == t ? "current;" : "not current;";
                           other->OnClick();
                       }));
    gLog.clear();
    t->OnClick();
    harness.Check(gLog == "click;current;" && UIEventTrigger::current == nullptr, ("nested click: " + gLog).c_str());
    // The log isn't cleared, so the expected text is the earlier one with "other;" appended; this
    // shows that the drop came from nesting and not from a trigger that can't run.
    other->OnClick();
    harness.Check(gLog == "click;current;other;", "the other trigger clicks on its own");

    // A forwarder passes the flagged events only, and is silent without a
    // target.
    auto* fwd = Kelto::New<GameObject>(Kelto::Str("Forward"))->AddComponent<UIForwardEvents>();
    fwd->onClick = true;
    fwd->onPress = true;
    // Remembers how long the log is, so that the checks below look only at entries made by this
    // forwarder.
    const int from = Events().Count();
    fwd->OnClick();
    fwd->OnPress(true);
    harness.Check(Events().Count() == from, "without a target nothing is sent");
    // The target is set after the silent calls, with the flags unchanged, so the target alone
    // makes the difference.
    fwd->target = Kelto::New<GameObject>(Kelto::Str("Target"));
    fwd->target->AddComponent<Heard>();
    fwd->OnClick();
    fwd->OnPress(true);
    fwd->OnHover(true);
    // A result of 0 or more is the position of a match at or after `from`.
    harness.Check(Events().FindStarting("Target OnClick", from) >= 0 && Events().FindStarting("Target OnPress", from) >= 0,
                  "flagged click and press reach the target");
    return harness.Finish();
}
}  // namespace triggertest

TEST(UIEventTrigger, DragsRunWithoutTheColliderNestedEventsAreDroppedAndForwardingNeedsATarget)
{
    // The threadsafe style runs the test binary anew for the child process instead of carrying on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Run happens in the child process, so the engine and the static log end with it; the test
    // passes when the value returned by Finish, used as exit code, is 0.
    EXPECT_EXIT(std::exit(triggertest::Run()), ::testing::ExitedWithCode(0), "");
}
