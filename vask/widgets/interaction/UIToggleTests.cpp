// Toggles on the engine's frames (each scenario in a player of its own): the
// order of a group's change callbacks, what may switch a grouped toggle off,
// clicks, changes made from inside a change, the active widget's fade, the
// companions, and a toggle-group prefab tapped through the input camera.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/UITweens.h"

using namespace vask::widgets;
using LudraEngine::GameObject;

namespace toggletest
{
// Classes are registered first, then any content is built, then the player is launched. The
// reference returned is to a harness that is already running.
ScreenHarness& Start(const char* content = nullptr)
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIToggle>();
        Kelto::ClassOf<UIToggledObjects>();
        Kelto::ClassOf<UIToggledComponents>();
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<UIPanel>();
        Kelto::ClassOf<UIRoot>();
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<TweenAlpha>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (content != nullptr)
        harness.Build(content);
    // A failed launch ends the whole process with the harness's result. That is acceptable here
    // because each scenario runs in a child process of its own, whose exit code the test reads.
    if (!harness.Launch())
        std::exit(harness.Finish());
    return harness;
}

// Shared by the callbacks of every toggle made by NewToggle, so its text shows the order across
// toggles. A step clears it first and then compares just what it caused.
std::string gLog;

// A toggle with a collider and an active-state widget below it, whose
// change callbacks write "<name> <value> <current's name>;" to the log.
UIToggle* NewToggle(const char* name, int32_t group, bool on)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->AddComponent<LudraEngine::BoxCollider>();
    auto* check = Kelto::New<GameObject>(Kelto::Str((std::string(name) + "Check").c_str()));
    check->get_transform()->SetParent(go->get_transform(), false);
    UIToggle* t = go->AddComponent<UIToggle>();
    // Group and starting state are set before a frame has run, since startsActive counts as the
    // value only until the toggle starts.
    t->group = group;
    t->startsActive = on;
    t->activeSprite = check->AddComponent<UIWidget>();
    // The callback outlives this call, so it holds its own copy of the name instead of the
    // caller's pointer.
    const std::string own = name;
    // The value is read when the callback runs, not when it is added, so an entry such as "T1 off
    // T1;" also shows that the new value was in place before the callbacks ran.
    EventDelegate::Add(t->onChange, EventDelegate::Callback::FromLambda([t, own] {
                           gLog += own + (t->get_value() ? " on " : " off ") +
                                   (UIToggle::current != nullptr
                                        ? UIToggle::current->get_gameObject()->get_name()->ToUTF8()
                                        : std::string("none")) +
                                   ";";
                       }));
    return t;
}

// One long scenario on four toggles: three share group 1 and one stands alone. Each part starts
// from the state the part before it left, so moving or dropping a step changes what later checks
// should expect.
int RunGroup()
{
    ScreenHarness& harness = Start();
    UIToggle* t1 = NewToggle("T1", 1, true);
    UIToggle* t2 = NewToggle("T2", 1, false);
    UIToggle* t3 = NewToggle("T3", 1, false);
    UIToggle* alone = NewToggle("Alone", 0, false);
    harness.RunFrames(1);
    // Only one frame has run, too short for a fade of 0.15 s, so alphas of exactly 1 and 0 show
    // that the starting state is applied without one.
    harness.Check(t1->get_value() && !t2->get_value() && !t3->get_value() && UIToggle::GetActiveToggle(1) == t1 &&
                      t1->activeSprite->get_alpha() == 1 && t2->activeSprite->get_alpha() == 0,
                  "the group starts with the first on, shown at once");

    // Each step, then the callbacks it ran and the group's one on.
    struct Case
    {
        const char* name;
        UIToggle* toggle;
        int action;  // 0 value true, 1 value false, 2 Set(false), 3 left click, 4 right click
        const char* log;
        UIToggle* on;
    };
    // The rows build on each other. Row 1 turns T1 off before T2 reports on. Row 2 is ignored
    // because the group may not be emptied through the value, while Set(false) in row 3 does empty
    // it. That is why the click in row 4 logs only "T3 on T3;", with no toggle to switch off
    // first.
    const Case cases[] = {
        {"the second on", t2, 0, "T1 off T1;T2 on T2;", t2},
        {"the only one on switched off", t2, 1, "", t2},
        {"Set(false) on it", t2, 2, "T2 off T2;", nullptr},
        {"the third clicked", t3, 3, "T3 on T3;", t3},
        {"the first right-clicked", t1, 4, "", t3},
        {"the first clicked", t1, 3, "T3 off T3;T1 on T1;", t1},
        {"the first clicked again", t1, 3, "", t1},
    };
    for (const Case& c : cases)
    {
        gLog.clear();
        // The touch ID is static and would carry over, so it is set for every row: -2 for the
        // right click, -1 for the rest. Otherwise the left click after the right-click row would
        // be ignored too.
        UICamera::currentTouchID = c.action == 4 ? -2 : -1;
        if (c.action == 0 || c.action == 1)
            c.toggle->set_value(c.action == 0);
        else if (c.action == 2)
            c.toggle->Set(false);
        else
            c.toggle->OnClick();
        // The current toggle must be null again once the step is over; it names a toggle only
        // while callbacks run.
        harness.Check(gLog == c.log && UIToggle::GetActiveToggle(1) == c.on && UIToggle::current == nullptr,
                      (std::string(c.name) + " runs \"" + gLog + "\"").c_str());
    }

    // A change made from inside another toggle's callbacks runs none of its own.
    EventDelegate::Add(t2->onChange, EventDelegate::Callback::FromLambda([alone] { alone->set_value(true); }));
    gLog.clear();
    // T1 is still on from the last row, so the group logs two entries. Had the lone toggle run its
    // callbacks as well, an "Alone on" entry would stand among them.
    t2->set_value(true);
    harness.Check(alone->get_value() && gLog == "T1 off T1;T2 on T2;",
                  ("the inner change happens silently: \"" + gLog + "\"").c_str());

    // The active widget fades over 0.15 s, unless the toggle is switched off.
    TweenAlpha* fade = alone->activeSprite->GetComponent<TweenAlpha>();
    // No frame has run since the switch, so the alpha is still near the start of the fade.
    harness.Check(fade != nullptr && fade->get_enabled() && fade->duration == 0.15f &&
                      alone->activeSprite->get_alpha() < 0.5f,
                  "an active toggle fades its widget in over 0.15 s");
    // Enough frames for the fade to end: the tween then disables itself, which the next check
    // relies on.
    harness.RunFrames(30);
    harness.Check(alone->activeSprite->get_alpha() == 1 && !fade->get_enabled(), "the fade arrives");
    alone->Set(false);
    harness.Check(fade->get_enabled() && alone->activeSprite->get_alpha() > 0.5f, "and out again");
    harness.RunFrames(30);
    // The end of the fade out is compared with a small tolerance, not with exactly 0.
    harness.Check(alone->activeSprite->get_alpha() < 1e-4f, "the fade out arrives");
    // Disabling the toggle serves two checks: the change below must skip the fade, and the
    // companions further down must be what enables it again.
    alone->set_enabled(false);
    alone->Set(true);
    harness.Check(alone->activeSprite->get_alpha() == 1, "an inactive toggle shows its widget at once");

    // The companions follow the toggle on their object.
    auto* shown = Kelto::New<GameObject>(Kelto::Str("Shown"));
    auto* hidden = Kelto::New<GameObject>(Kelto::Str("Hidden"));
    // The lists are filled after the component has been added, so the companion has to read them
    // when the toggle changes. The null entry checks that an empty slot does not stop the pass.
    UIToggledObjects* objects = t3->get_gameObject()->AddComponent<UIToggledObjects>();
    objects->activate->Add(shown);
    objects->deactivate->Add(hidden);
    objects->activate->Add(nullptr);
    UIToggledComponents* components = t3->get_gameObject()->AddComponent<UIToggledComponents>();
    components->activate->Add(alone);
    // T2 is on at this point and goes off first. Its extra callback sets the lone toggle's value
    // again, which is on already.
    t3->set_value(true);
    harness.Check(shown->get_activeSelf() && !hidden->get_activeSelf() && alone->get_enabled(),
                  "switched on, the companions show, hide and enable");
    // T3 is never switched off directly here; turning T1 on does it through the group, and the
    // companions must follow that as well.
    t1->set_value(true);
    harness.Check(!shown->get_activeSelf() && hidden->get_activeSelf() && !alone->get_enabled(),
                  "switched off, they do the opposite");
    return harness.Finish();
}

// --- End to end: a toggle-group prefab of three 100 x 60 toggles at
// x = -120, 0 and 120 under a root, a panel and the input camera.

std::string Toggle(int id, int x, bool on)
{
    // One toggle takes five IDs in a row: the object, its transform, collider, widget and toggle.
    // Starting IDs must therefore lie at least five apart.
    const std::string n = std::to_string(id);
    // The name comes from the ID, so 20 gives Option1 and 40 gives Option3, the names Option looks
    // up. Parent 11 is the transform of the Options object in GroupScreen, which carries the
    // panel.
    return "object " + n + " GameObject\nset name Option" + std::to_string(id / 10 - 1) +
           "\nset active 1\nref component " + std::to_string(id + 1) + "\nref component " + std::to_string(id + 2) +
           "\nref component " + std::to_string(id + 3) + "\nref component " + std::to_string(id + 4) + "\nobject " +
           std::to_string(id + 1) + " Transform\nref parent 11\nset position " + std::to_string(x) + " 0 0\nobject " +
           std::to_string(id + 2) + " BoxCollider\nset size 100 60 1\nbehaviour " + std::to_string(id + 3) +
           " Vask.dll vask.widgets UIWidget\nfield mWidth int 100\nfield mHeight int 60\nfield mDepth int 1\n" +
           "behaviour " + std::to_string(id + 4) + " Vask.dll vask.widgets UIToggle\nfield group int 1\n" +
           "field startsActive bool " + (on ? "true" : "false") + "\n";
}

std::string GroupScreen()
{
    std::string s =
        "bundle ui\n"
        "object 2 GameObject\nset name Root\nset active 1\nref component 3\nref component 4\n"
        "object 3 Transform\n"
        "behaviour 4 Vask.dll vask.widgets UIRoot\n"
        "object 6 GameObject\nset name Camera\nset active 1\nref component 7\nref component 8\nref component 9\n"
        "object 7 Transform\nref parent 3\n"
        "object 8 Camera\nset orthographic 1\nset orthographicSize 1\nset clipPlanes -10 10\nset clearFlags 2\n"
        "behaviour 9 Vask.dll vask.widgets UICamera\n"
        "object 10 GameObject\nset name Options\nset active 1\nref component 11\nref component 12\n"
        "object 11 Transform\nref parent 3\n"
        "behaviour 12 Vask.dll vask.widgets UIPanel\n";
    // The steps of ten keep the ID ranges apart and the names in sequence. Only the first toggle
    // starts on, as a group should have one.
    s += Toggle(20, -120, true) + Toggle(30, 0, false) + Toggle(40, 120, false);
    // Object 2, the root, is what the asset path stands for; RunTapped instantiates the same path.
    s += "asset Assets/UI/Options.prefab 2\n";
    return s;
}

// Null when the object is not found or has no toggle, so the caller can report it.
UIToggle* Option(int i)
{
    GameObject* go = GameObject::Find(Kelto::Str(("Option" + std::to_string(i)).c_str()));
    return go == nullptr ? nullptr : go->GetComponent<UIToggle>();
}

int RunTapped()
{
    // Kept in a local because Start receives only a pointer into this string.
    const std::string content = GroupScreen();
    ScreenHarness& harness = Start(content.c_str());
    GameObject* screen = harness.Instantiate("ui", "Assets/UI/Options.prefab");
    harness.RunFrames(2);
    UIToggle* options[3] = {Option(1), Option(2), Option(3)};
    harness.Check(screen != nullptr && options[0] != nullptr && options[1] != nullptr && options[2] != nullptr,
                  "the prefab is on screen");
    // A failed check does not end the scenario, so it stops here before the lines below use a null
    // toggle.
    if (options[0] == nullptr || options[1] == nullptr || options[2] == nullptr)
        return harness.Finish();
    harness.Check(options[0]->get_value() && !options[1]->get_value() && !options[2]->get_value(),
                  "the first option starts on");
    // Screen x 240 meets the toggle at 0, so the one at 120 is tapped at 360, the middle of its
    // 310 to 410 range.
    harness.Tap(240 + 120, 160);
    harness.RunFrames(2);
    harness.Check(!options[0]->get_value() && !options[1]->get_value() && options[2]->get_value(),
                  "a tap on the third option switches the group to it");
    harness.Tap(240, 160);
    harness.RunFrames(2);
    harness.Check(!options[0]->get_value() && options[1]->get_value() && !options[2]->get_value(),
                  "a tap on the second switches it again");
    // The same spot again: a click on the toggle that is on must not empty the group.
    harness.Tap(240, 160);
    harness.RunFrames(2);
    harness.Check(options[1]->get_value() && UIToggle::GetActiveToggle(1) == options[1],
                  "a tap on the one on leaves it on");
    return harness.Finish();
}
}  // namespace toggletest

TEST(UIToggle, AGroupStaysExclusiveAndRunsItsCallbacksInOrder)
{
    // In this style the child process runs the test binary afresh instead of going on from a fork
    // of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in the child only, and its result becomes the exit code: 0 passes.
    EXPECT_EXIT(std::exit(toggletest::RunGroup()), ::testing::ExitedWithCode(0), "");
}

TEST(UIToggle, ATapOnAToggleOfAGroupPrefabSwitchesTheGroup)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An early return from RunTapped and a failed launch in Start also end up as this exit code.
    EXPECT_EXIT(std::exit(toggletest::RunTapped()), ::testing::ExitedWithCode(0), "");
}
