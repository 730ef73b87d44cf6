// Key navigation and key bindings on the engine's frames (each scenario in a
// player of its own): the weighted search with its 45-degree cone, ties and
// explicit-only components, Tab and Shift+Tab through the shell's keys, the
// older fields' upgrade, and bindings whose modifier, unseen press or
// submitted input must keep them quiet.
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
    auto* old = Kelto::New<GameObject>(Kelto::Str("Old"));
    old->SetActive(false);
    UIButtonKeys* keys = old->AddComponent<UIButtonKeys>();
    UIButtonKeys* below = around[1]->AddComponent<UIButtonKeys>();
    keys->selectOnDown = below;
    keys->selectOnUp = below;
    keys->onUp = around[2];
    old->SetActive(true);
    harness.Check(keys->onDown.Get() == around[1] && keys->selectOnDown == nullptr && keys->onUp.Get() == around[2] &&
                      keys->selectOnUp.Get() == below,
                  "selectOnDown moves into an empty onDown; a set onUp keeps its older field");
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
