// Buttons on the engine's frames (each scenario in a player of its own): the
// colour states under each control scheme, the enabled switch with and
// without a collider, state sprites and clicks that arrive during a click.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIEventTrigger.h"
#include "vask/widgets/interaction/UIKeyNavigation.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/tween/UITweens.h"

using namespace vask::widgets;
using LudraEngine::Color;
using LudraEngine::GameObject;
using State = UIButtonColor::State;

namespace buttontest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Its first method clicks another button; its second counts clicks.
class Clicker : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(UIButton*, other);
    KELTO_MEMBER(int32_t, clicks);
    KELTO_METHOD_DECL(void, ClickOther, ()) { other->OnClick(); }
    KELTO_METHOD_DECL(void, Count, ()) { ++clicks; }
};
}  // namespace buttontest
KELTO_DEFINE_NAMED(buttontest::Clicker, "Tests", "Clicker")

namespace buttontest
{
ScreenHarness& Start()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIButton>();
        Kelto::ClassOf<UIButtonActivate>();
        Kelto::ClassOf<UIImageButton>();
        Kelto::ClassOf<UIWidget>();
        Kelto::ClassOf<UISprite>();
        Kelto::ClassOf<TweenColor>();
        Kelto::ClassOf<Clicker>();
        Kelto::ClassOf<UIToggle>();
        Kelto::ClassOf<UIKeyNavigation>();
        Kelto::ClassOf<UIPopupList>();
        Kelto::ClassOf<UIEventTrigger>();
        Kelto::ClassOf<UIEventListener>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    return harness;
}

bool Same(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A button over a plain widget, with a collider unless told otherwise.
template <class W = UIWidget>
UIButton* NewButton(const char* name, bool collider = true)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (collider)
        go->AddComponent<LudraEngine::BoxCollider>();
    go->AddComponent<W>();
    return go->AddComponent<UIButton>();
}

// The colour the button's tween is heading for (its target's colour when none runs).
Color Heading(UIButton* b)
{
    TweenColor* tc = b->get_gameObject()->GetComponent<TweenColor>();
    return tc != nullptr ? Color(tc->to) : b->get_gameObject()->GetComponent<UIWidget>()->get_color();
}

int RunStates()
{
    ScreenHarness& harness = Start();
    UIButton* b = NewButton("Button");
    harness.Check(Same(b->hover, Color(225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1)) &&
                      Same(b->pressed, Color(183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1)) && b->duration == 0.2f,
                  "hover (225, 200, 150)/255, pressed (183, 163, 123)/255, duration 0.2");
    harness.RunFrames(1);

    // A release over the button: only a controller, or a mouse that still
    // hovers it, returns it to Hover.
    struct Case
    {
        UICamera::ControlScheme scheme;
        bool over;     // the touch is over the button at release
        bool hovered;  // and the camera's hovered object is the button
        State expected;
    };
    const Case cases[] = {
        {UICamera::ControlScheme::Touch, true, true, State::Normal},
        {UICamera::ControlScheme::Mouse, true, true, State::Hover},
        {UICamera::ControlScheme::Mouse, true, false, State::Normal},
        {UICamera::ControlScheme::Controller, true, false, State::Hover},
        {UICamera::ControlScheme::Controller, false, false, State::Normal},
    };
    GameObject* elsewhere = Kelto::New<GameObject>(Kelto::Str("Elsewhere"));
    for (const Case& c : cases)
    {
        UICamera::set_currentScheme(c.scheme);
        auto* touch = Kelto::New<UICamera::MouseOrTouch>();
        touch->pressed = b->get_gameObject();
        touch->current = c.over ? b->get_gameObject() : elsewhere;
        // A started drag makes the touch's object the hovered one.
        touch->dragStarted = c.hovered;
        UICamera::currentTouch = touch;
        b->OnPress(true);
        const bool pressed = b->get_state() == State::Pressed && Same(Heading(b), b->pressed);
        b->OnPress(false);
        harness.Check(pressed && b->get_state() == c.expected,
                      ("scheme " + std::to_string(int(c.scheme)) + " over " + std::to_string(c.over) + " hovered " +
                       std::to_string(c.hovered) + " releases to " + std::to_string(int(c.expected)))
                          .c_str());
        b->set_state(State::Normal);
    }
    UICamera::currentTouch = nullptr;

    // Disabled through the collider: a tween to the disabled colour, which a
    // new default colour does not disturb; enabled again it heads for it.
    b->set_isEnabled(false);
    auto* collider = b->get_gameObject()->GetComponent<LudraEngine::BoxCollider>();
    harness.Check(!collider->get_enabled() && b->get_enabled() && b->get_state() == State::Disabled &&
                      Same(Heading(b), b->disabledColor) && b->get_gameObject()->GetComponent<TweenColor>()->get_enabled(),
                  "isEnabled false: collider off, a tween to the disabled colour");
    const Color red(1, 0, 0, 1);
    b->set_defaultColor(red);
    harness.Check(b->get_state() == State::Disabled && Same(Heading(b), b->disabledColor),
                  "a default colour set while disabled keeps the disabled colour");
    b->OnHover(true);
    harness.Check(b->get_state() == State::Disabled, "a disabled button ignores hovering");
    b->set_isEnabled(true);
    harness.Check(collider->get_enabled() && b->get_state() == State::Normal && Same(Heading(b), red),
                  "isEnabled true: Normal, heading for the new default colour");

    // Without a collider the switch is the behaviour's own flag and no state.
    UIButton* bare = NewButton("Bare", false);
    harness.RunFrames(1);
    harness.Check(bare->get_state() == State::Disabled, "a button without a collider starts disabled");
    bare->set_enabled(false);
    bare->set_isEnabled(true);
    harness.Check(bare->get_enabled(), "isEnabled true without a collider switches the behaviour on");

    // A target with nothing to tint loses it and ignores events.
    auto* empty = Kelto::New<GameObject>(Kelto::Str("Empty"));
    empty->AddComponent<LudraEngine::BoxCollider>();
    UIButton* blank = empty->AddComponent<UIButton>();
    blank->OnHover(true);
    harness.Check(blank->get_state() == State::Normal && blank->tweenTarget == nullptr,
                  "a button with no widget, renderer or light ignores hovering");
    return harness.Finish();
}

int RunSpritesAndClicks()
{
    ScreenHarness& harness = Start();
    UIButton* b = NewButton<UISprite>("Sprite");
    auto* sprite = b->get_gameObject()->GetComponent<UISprite>();
    sprite->set_spriteName(Kelto::Str("idle"));
    b->pressedSprite = Kelto::Str("down");
    harness.RunFrames(1);
    b->OnHover(true);
    harness.Check(sprite->get_spriteName()->ToUTF8() == "idle", "an empty hover sprite shows the normal sprite");
    UICamera::currentTouch = Kelto::New<UICamera::MouseOrTouch>();
    b->OnPress(true);
    harness.Check(sprite->get_spriteName()->ToUTF8() == "down", "pressed shows the pressed sprite");
    b->disabledSprite = nullptr;
    b->set_state(State::Disabled);
    harness.Check(sprite->get_spriteName()->ToUTF8() == "down", "an empty disabled sprite keeps what was shown");
    b->set_state(State::Normal);
    b->set_normalSprite(Kelto::Str("rest"));
    harness.Check(sprite->get_spriteName()->ToUTF8() == "rest", "a new normal sprite shows at once in Normal");
    UICamera::currentTouch = nullptr;

    // A click whose callback clicks another button: the second is dropped.
    UIButton* first = NewButton("First");
    UIButton* second = NewButton("Second");
    auto* clicker = first->get_gameObject()->AddComponent<Clicker>();
    clicker->other = second;
    EventDelegate::Add(first->onClick, Kelto::New<EventDelegate>(clicker, Kelto::Str("ClickOther")));
    EventDelegate::Add(second->onClick, Kelto::New<EventDelegate>(clicker, Kelto::Str("Count")));
    harness.RunFrames(1);
    first->OnClick();
    harness.Check(clicker->clicks == 0 && UIButton::current == nullptr, "a click inside a click has no effect");
    second->OnClick();
    harness.Check(clicker->clicks == 1, "on its own the second button clicks");
    second->set_isEnabled(false);
    second->OnClick();
    harness.Check(clicker->clicks == 1, "a disabled button does not click");

    // The activating companion.
    auto* shown = Kelto::New<GameObject>(Kelto::Str("Shown"));
    auto* activate = first->get_gameObject()->AddComponent<UIButtonActivate>();
    activate->target = shown;
    activate->state = false;
    activate->OnClick();
    harness.Check(!shown->get_activeSelf(), "UIButtonActivate switches its target to its state");
    return harness.Finish();
}

// Controls and event listeners take touches through a 3D collider, or
// without one a 2D one; a button's switch turns whichever it has.
int RunColliderKinds()
{
    ScreenHarness& harness = Start();
    enum Kind
    {
        None,
        On,
        Off
    };
    struct Case
    {
        Kind collider3D;
        Kind collider2D;
        bool takesTouches;
    };
    const Case cases[] = {
        {On, None, true}, {Off, None, false}, {None, On, true}, {None, Off, false}, {None, None, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        auto* go = Kelto::New<GameObject>(Kelto::Str(("Kinds" + std::to_string(n++)).c_str()));
        if (c.collider3D != None)
            go->AddComponent<LudraEngine::BoxCollider>()->set_enabled(c.collider3D == On);
        if (c.collider2D != None)
            go->AddComponent<LudraEngine::BoxCollider2D>()->set_enabled(c.collider2D == On);
        go->AddComponent<UIWidget>();
        UIButton* b = go->AddComponent<UIButton>();
        const bool others = go->AddComponent<UIToggle>()->get_isColliderEnabled() == c.takesTouches &&
                            go->AddComponent<UIKeyNavigation>()->get_isColliderEnabled() == c.takesTouches &&
                            UIKeyNavigation::IsActive(go) == c.takesTouches &&
                            go->AddComponent<UIPopupList>()->get_isColliderEnabled() == c.takesTouches &&
                            go->AddComponent<UIEventTrigger>()->get_isColliderEnabled() == c.takesTouches &&
                            UIEventListener::Get(go)->get_isColliderEnabled() == c.takesTouches;
        harness.Check(others && b->get_isEnabled() == c.takesTouches, ("collider kinds case " + std::to_string(n - 1)).c_str());
    }

    // The switch of a button with only a 2D collider turns that collider.
    auto* go = Kelto::New<GameObject>(Kelto::Str("Flat"));
    auto* flat = go->AddComponent<LudraEngine::BoxCollider2D>();
    go->AddComponent<UIWidget>();
    UIButton* b = go->AddComponent<UIButton>();
    harness.RunFrames(1);
    harness.Check(b->get_state() == State::Normal, "a button with a 2D collider starts enabled");
    b->set_isEnabled(false);
    harness.Check(!flat->get_enabled() && b->get_enabled() && b->get_state() == State::Disabled,
                  "isEnabled false switches the 2D collider off and paints Disabled");
    b->set_isEnabled(true);
    harness.Check(flat->get_enabled() && b->get_state() == State::Normal, "and true switches it on again");
    return harness.Finish();
}
}  // namespace buttontest

TEST(UIButton, ColourStatesFollowTheSchemeAndTheEnabledSwitch)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(buttontest::RunStates()), ::testing::ExitedWithCode(0), "");
}

TEST(UIButton, SpritesFollowStatesAndClicksDoNotNest)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(buttontest::RunSpritesAndClicks()), ::testing::ExitedWithCode(0), "");
}

TEST(UIButton, ControlsTakeTouchesThroughA3DOrElseA2DCollider)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(buttontest::RunColliderKinds()), ::testing::ExitedWithCode(0), "");
}
