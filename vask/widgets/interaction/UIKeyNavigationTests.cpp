// Key navigation and key bindings on the engine's frames (each scenario in a
// player of its own): the weighted search with its 45-degree cone, ties and
// explicit-only components, Tab and Shift+Tab through the shell's keys, the
// older fields' upgrade, bindings whose modifier, unseen press or
// submitted input must keep them quiet, and a target shown by the scheme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/text/UILabel.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::KeyCode;
using LudraEngine::Vector3;

namespace navtest
{
using Kelto::Game::kKeltoAssembly;

// Counts the press and click events a binding sends.
class Pressed : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_METHOD_DECL(void, OnPress, (bool pressed)) { Record("OnPress", pressed ? "true" : "false"); }
    KELTO_METHOD_DECL(void, OnClick, ()) { Record("OnClick"); }
};
}  // namespace navtest
KELTO_DEFINE_NAMED(navtest::Pressed, "Tests", "NavPressed")

namespace navtest
{
ScreenHarness& Start(bool keyboard = true)
{
    ScreenHarnessOptions options;
    options.onScreenKeyboard = keyboard;
    options.classes = [] {
        Kelto::ClassOf<UICamera>();
        Kelto::ClassOf<UIKeyNavigation>();
        Kelto::ClassOf<UIButtonKeys>();
        Kelto::ClassOf<UIKeyBinding>();
        Kelto::ClassOf<UIShowControlScheme>();
        Kelto::ClassOf<UIInput>();
        Kelto::ClassOf<UILabel>();
        Kelto::ClassOf<Pressed>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    // An input camera whose world units are the screen's pixels.
    auto* eye = Kelto::New<GameObject>(Kelto::Str("Eye"));
    eye->get_transform()->set_position(Vector3(0, 0, -100));
    auto* cam = eye->AddComponent<LudraEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(160);
    eye->AddComponent<UICamera>();
    return harness;
}

// A control with a collider at (x, y), navigating by search.
UIKeyNavigation* NewNav(const char* name, float x, float y,
                        UIKeyNavigation::Constraint constraint = UIKeyNavigation::Constraint::None)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_position(Vector3(x, y, 0));
    go->AddComponent<LudraEngine::BoxCollider>()->set_size(Vector3(10, 10, 1));
    UIKeyNavigation* nav = go->AddComponent<UIKeyNavigation>();
    nav->constraint = constraint;
    return nav;
}

std::string NameOf(GameObject* go)
{
    return Alive(go) ? go->get_name()->ToUTF8() : "none";
}

int RunSearch()
{
    ScreenHarness& harness = Start();
    UIKeyNavigation* origin = NewNav("Origin", 0, 0);
    // Each case: the candidates that stand, and what the search down finds.
    struct Case
    {
        const char* what;
        std::vector<std::pair<float, float>> at;
        std::string found;
    };
    const Case cases[] = {
        {"(0, -100) weighs 10000, (60, -60) 18000", {{0, -100}, {60, -60}}, "C0"},
        {"exactly 45 degrees off (0.7071) counts", {{100, -100}}, "C0"},
        {"a cosine of 0.7035 is outside the cone", {{100, -99}}, "none"},
        // Two at one place: mirrored ones differ by the projection's rounding.
        {"equal lengths: the one enabled later", {{0, -100}, {0, -100}}, "C1"},
    };
    for (const Case& c : cases)
    {
        Kelto::TracedVector<GameObject*> made;
        for (size_t i = 0; i < c.at.size(); ++i)
            made.push_back(NewNav(("C" + std::to_string(i)).c_str(), c.at[i].first, c.at[i].second)->get_gameObject());
        harness.Check(NameOf(origin->GetDown()) == c.found, (std::string(c.what) + ": " + NameOf(origin->GetDown())).c_str());
        for (GameObject* go : made)
            go->SetActive(false);
    }

    // An explicit-only control is never found, but its explicit neighbour is.
    UIKeyNavigation* hidden = NewNav("Explicit", 0, -50, UIKeyNavigation::Constraint::Explicit);
    UIKeyNavigation* far = NewNav("Far", 0, -200);
    harness.Check(NameOf(origin->GetDown()) == "Far", "the explicit control is passed over");
    origin->onDown = hidden->get_gameObject();
    harness.Check(NameOf(origin->GetDown()) == "Explicit", "and reached through onDown");
    origin->onDown = nullptr;
    harness.Check(NameOf(hidden->GetDown()) == "none" && NameOf(hidden->GetUp()) == "none",
                  "an explicit control searches nothing itself");
    hidden->get_gameObject()->SetActive(false);
    far->get_gameObject()->SetActive(false);

    // Tab walks right, down, up, left; with shift held left, up, down, right.
    const char* sides[4] = {"Right", "Down", "Up", "Left"};
    const float positions[4][2] = {{100, 0}, {0, -100}, {0, 100}, {-100, 0}};
    Kelto::TracedVector<GameObject*> around(4);
    for (int i = 0; i < 4; ++i)
        around[i] = NewNav(sides[i], positions[i][0], positions[i][1])->get_gameObject();
    for (const bool shift : {false, true})
    {
        if (shift)
            harness.Key("left shift", true);
        harness.RunFrames(1);
        const int order[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
        std::string walk;
        for (int step = 0; step < 4; ++step)
        {
            UICamera::set_selectedObject(nullptr);
            origin->OnKey(KeyCode::Tab);
            walk += NameOf(UICamera::get_selectedObject()) + " ";
            around[order[shift][step]]->SetActive(false);
        }
        harness.Check(walk == (shift ? "Left Up Down Right " : "Right Down Up Left "),
                      ((shift ? "Shift+Tab walks " : "Tab walks ") + walk).c_str());
        for (GameObject* go : around)
            go->SetActive(true);
        if (shift)
            harness.Key("left shift", false);
        harness.RunFrames(1);
    }
    origin->onTab = around[2];
    origin->OnKey(KeyCode::Tab);
    harness.Check(NameOf(UICamera::get_selectedObject()) == "Up", "onTab goes first");

    // An arrow hovers what it finds; an older prefab's fields move over once.
    origin->OnNavigate(KeyCode::LeftArrow);
    harness.Check(NameOf(UICamera::get_hoveredObject()) == "Left", "the left arrow hovers the left neighbour");
    // Each of the five older fields moves into its empty new one, once; a
    // set new field keeps the older one beside it.
    auto* old = Kelto::New<GameObject>(Kelto::Str("Old"));
    old->SetActive(false);
    UIButtonKeys* keys = old->AddComponent<UIButtonKeys>();
    Kelto::TracedVector<UIButtonKeys*> older(4);
    for (int i = 0; i < 4; ++i)
        older[i] = around[i]->AddComponent<UIButtonKeys>();
    keys->selectOnClick = older[0];
    keys->selectOnLeft = older[3];
    keys->selectOnRight = older[0];
    keys->selectOnDown = older[1];
    keys->selectOnUp = older[1];
    keys->onUp = around[2];
    old->SetActive(true);
    // "<new field's object> <older field left>" of each field.
    auto field = [](GameObject* now, UIButtonKeys* left) {
        return NameOf(now) + " " + (left != nullptr ? NameOf(left->get_gameObject()) : std::string("-"));
    };
    const std::string moved =
        field(keys->onClick.Get(), keys->selectOnClick.Get()) + ", " + field(keys->onLeft.Get(), keys->selectOnLeft.Get()) +
        ", " + field(keys->onRight.Get(), keys->selectOnRight.Get()) + ", " +
        field(keys->onDown.Get(), keys->selectOnDown.Get()) + ", " + field(keys->onUp.Get(), keys->selectOnUp.Get());
    harness.Check(moved == "Right -, Left -, Right -, Down -, Up Down", ("the five older fields: " + moved).c_str());
    keys->onLeft = nullptr;
    old->SetActive(false);
    old->SetActive(true);
    harness.Check(keys->onLeft.Get() == nullptr, "the upgrade ran once: a cleared field stays empty");
    return harness.Finish();
}

// --- Bindings, with the keys through the shell or the camera's key hooks.

std::string gHeard;

int RunBindings()
{
    ScreenHarness& harness = Start(false);
    auto* go = Kelto::New<GameObject>(Kelto::Str("Bound"));
    go->AddComponent<Pressed>();
    UIKeyBinding* binding = go->AddComponent<UIKeyBinding>();
    binding->keyCode = KeyCode::A;
    binding->modifier = UIKeyBinding::Modifier::None;
    harness.RunFrames(2);

    auto pressOnce = [&](const char* modifierKey) {
        const int from = Events().Count();
        if (modifierKey != nullptr)
            harness.Key(modifierKey, true);
        harness.RunFrames(1);
        harness.Key("a", true);
        harness.RunFrames(1);
        harness.Key("a", false);
        harness.RunFrames(1);
        if (modifierKey != nullptr)
            harness.Key(modifierKey, false);
        harness.RunFrames(1);
        std::string seq;
        for (int i = from; i < Events().Count(); ++i)
            if (std::string line = Events().Text(i); line.starts_with("Bound "))
                seq += line.substr(6) + ";";
        return seq;
    };
    for (const char* modifierKey : {"left shift", "right ctrl", "left alt"})
        harness.Check(pressOnce(modifierKey).empty(), (std::string("modifier None is quiet with ") + modifierKey).c_str());
    harness.Check(pressOnce(nullptr) == "OnPress true;OnPress false;OnClick;", "alone the key presses and clicks");
    binding->modifier = UIKeyBinding::Modifier::Shift;
    harness.Check(pressOnce(nullptr).empty() && pressOnce("right shift") == "OnPress true;OnPress false;OnClick;",
                  "Shift needs either shift key");
    harness.Check(UIKeyBinding::IsBound(KeyCode::A) && !UIKeyBinding::IsBound(KeyCode::B), "the bound keys");

    // A release whose press the binding never saw sends nothing.
    binding->modifier = UIKeyBinding::Modifier::Any;
    binding->set_enabled(false);
    harness.Key("a", true);
    harness.RunFrames(1);
    binding->set_enabled(true);
    int from = Events().Count();
    harness.Key("a", false);
    harness.RunFrames(2);
    harness.Check(Events().FindStarting("Bound OnPress", from) < 0 && Events().FindStarting("Bound OnClick", from) < 0,
                  "a release without its press: no press-up, no click");

    // A text input selected by its key, on the key's release, unless the
    // same key has just submitted it. The key state comes from the camera's
    // hooks, stepped by hand.
    binding->set_enabled(false);
    auto* field = Kelto::New<GameObject>(Kelto::Str("Field"));
    field->AddComponent<UILabel>();
    UIInput* input = field->AddComponent<UIInput>();
    input->label = field->GetComponent<UILabel>();
    UIKeyBinding* select = field->AddComponent<UIKeyBinding>();
    select->keyCode = KeyCode::Return;
    select->action = UIKeyBinding::Action::Select;
    select->set_enabled(false);
    select->Start();
    static bool down = false;
    static bool up = false;
    UICamera::GetKeyDown = UICamera::GetKeyStateFunc::FromLambda([](KeyCode k) { return k == KeyCode::Return && down; });
    UICamera::GetKeyUp = UICamera::GetKeyStateFunc::FromLambda([](KeyCode k) { return k == KeyCode::Return && up; });
    for (const bool submitted : {false, true})
    {
        UICamera::set_selectedObject(nullptr);
        down = true;
        if (submitted)
        {
            UICamera::set_currentKey(KeyCode::Return);
            input->Submit();
        }
        select->Update();
        down = false;
        up = true;
        select->Update();
        up = false;
        const bool selected = UICamera::get_selectedObject() == field;
        harness.Check(selected == !submitted, submitted ? "the key that submitted the text does not select it again"
                                                        : "the key's release selects the input");
    }
    return harness.Finish();
}

// The target follows the input camera's scheme while the component is
// enabled: each scheme shows it exactly when its flag is set.
int RunControlScheme()
{
    ScreenHarness& harness = Start();
    auto* holder = Kelto::New<GameObject>(Kelto::Str("Hint"));
    holder->SetActive(false);
    auto* target = Kelto::New<GameObject>(Kelto::Str("Target"));
    auto* scheme = holder->AddComponent<UIShowControlScheme>();
    harness.Check(!scheme->mouse && !scheme->touch && scheme->controller, "only the controller shows it at first");
    scheme->target = target;
    scheme->touch = true;
    UICamera::set_currentScheme(UICamera::ControlScheme::Mouse);
    holder->SetActive(true);
    harness.Check(!target->get_activeSelf(), "enabled under the mouse: hidden at once");
    struct Case
    {
        UICamera::ControlScheme scheme;
        bool shown;
    };
    for (const Case& c : {Case{UICamera::ControlScheme::Touch, true}, Case{UICamera::ControlScheme::Mouse, false},
                          Case{UICamera::ControlScheme::Controller, true}})
    {
        UICamera::set_currentScheme(c.scheme);
        harness.Check(target->get_activeSelf() == c.shown, ("scheme " + std::to_string(int(c.scheme))).c_str());
    }
    holder->SetActive(false);
    UICamera::set_currentScheme(UICamera::ControlScheme::Mouse);
    harness.Check(target->get_activeSelf(), "disabled, it no longer follows the scheme");
    return harness.Finish();
}
}  // namespace navtest

TEST(UIKeyNavigation, SearchesAWeightedConeTabsInItsOrdersAndUpgradesOlderFields)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(navtest::RunSearch()), ::testing::ExitedWithCode(0), "");
}

TEST(UIKeyBinding, KeepsQuietUnderModifiersWithoutItsPressAndAfterASubmit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(navtest::RunBindings()), ::testing::ExitedWithCode(0), "");
}

TEST(UIShowControlScheme, ShowsItsTargetForTheSchemesItsFlagsNameWhileEnabled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(navtest::RunControlScheme()), ::testing::ExitedWithCode(0), "");
}
