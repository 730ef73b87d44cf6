// The base control: its default settings, the look derived from pointer and
// selection facts, interactability with canvas groups, the tint, sprite and
// trigger looks, and navigation by links and by the geometric search.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LudraEngine/CanvasGroup.h"
#include "LudraEngine/Quaternion.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Tests/LudraUI/CanvasSpriteTestSupport.h"

namespace SelectableTests
{
using namespace LudraEngine::UI;
using LudraEngine::Color;
using LudraEngine::GameObject;
using LudraEngine::Vector2;
using LudraEngine::EventSystems::AxisEventData;
using LudraEngine::EventSystems::EventSystem;
using LudraEngine::EventSystems::MoveDirection;
using LudraEngine::EventSystems::PointerEventData;
using State = Selectable::SelectionState;
using Mode = Navigation::Mode;
using Button = PointerEventData::InputButton;

// std::to_string prints six decimals, so two colours compare equal when they differ only by float
// rounding, and a failed check prints readable channels.
std::string Text(Color c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
}

// Holds one event system and one canvas per test. The tests call a control's handlers directly
// with records built here, then read the derived state, the renderer's colour and the selected
// object.
class SelectableTest : public canvasuitest::CanvasSpriteTest
{
protected:
    // The base fixture comes first because the objects made below rely on it. The clock is started
    // for the tests that advance a fade with Tick.
    void SetUp() override
    {
        CanvasSpriteTest::SetUp();
        StartClock();
        m_System = AddScript<EventSystem>(MakeObject("EventSystem")->get_transform());
        m_Canvas = NewRect("Canvas");
        AddNative(m_Canvas->get_gameObject(), ClassID_Canvas);
    }
    // The current event system is static and would outlive the test, so it is cleared before the
    // base fixture tears down.
    void TearDown() override
    {
        EventSystem::set_current(nullptr);
        CanvasSpriteTest::TearDown();
    }
    // A 100 x 40 control centred at (x, y) with an image as its target
    // graphic; its looks fade in no time unless the test says otherwise.
    Selectable* Control(const char* name, float x = 0, float y = 0, Mode mode = Mode::Automatic)
    {
        LudraEngine::RectTransform* rect = NewRect(name, m_Canvas);
        rect->set_sizeDelta(Vector2{100, 40});
        rect->set_anchoredPosition(Vector2{x, y});
        // Renderer and image go on before the Selectable, whose Awake looks for an image beside
        // it. Added in the other order, the control would wake without a target graphic and Tint
        // would have nothing to read.
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        AddScript<Image>(rect);
        auto* control = AddScript<Selectable>(rect);
        // With no fade a look reaches the renderer at once, so the tests can read the tint
        // straight after a handler call without advancing the clock.
        Fade(control, 0);
        // The local is a copy of the settings, so the changed mode has no effect until it is
        // handed back through the setter.
        Navigation navigation = control->get_navigation();
        navigation.set_mode(mode);
        control->set_navigation(navigation);
        return control;
    }
    static void Fade(Selectable* control, float seconds)
    {
        ColorBlock colors = control->get_colors();
        colors.set_fadeDuration(seconds);
        control->set_colors(colors);
    }
    // Reads the colour on the canvas renderer, which is where the tint lands. During a fade this
    // is the colour reached so far, not the one aimed for.
    static Color Tint(Selectable* control) { return control->get_targetGraphic()->get_canvasRenderer()->GetColor(); }
    // Gives the block's plain colour without its multiplier, so it matches Tint only while the
    // multiplier is 1. States without a case of their own fall to the disabled colour.
    static Color LookOf(Selectable* control, State state)
    {
        const ColorBlock colors = control->get_colors();
        switch (state)
        {
        case State::Normal: return colors.get_normalColor();
        case State::Highlighted: return colors.get_highlightedColor();
        case State::Pressed: return colors.get_pressedColor();
        default: return colors.get_disabledColor();
        }
    }
    // Builds a new record per call, so nothing carries over from one step to the next. A null
    // `press` stands for a pointer with nothing pressed.
    PointerEventData* Pointer(GameObject* press, Button button = Button::Left)
    {
        auto* data = Kelto::New<PointerEventData>(m_System);
        data->set_pointerPress(press);
        data->set_button(button);
        return data;
    }
    // Hands the move straight to the control, so the result depends on its navigation and not on
    // any input reading.
    void Move(Selectable* from, MoveDirection dir)
    {
        auto* data = Kelto::New<AxisEventData>(m_System);
        data->set_moveDir(dir);
        from->OnMove(data);
    }
    GameObject* Selected() { return m_System->get_currentSelectedGameObject(); }
    // The settings are written on the native component, and the wrapper is made last. Tests that
    // need the control to take note call OnCanvasGroupChanged themselves.
    LudraEngine::CanvasGroup* Group(LudraEngine::Component* on, bool interactable, bool ignoreParents)
    {
        auto* group = static_cast<UI::CanvasGroup*>(AddComponent(NativeOf(on->get_gameObject()), ClassID_CanvasGroup));
        group->SetInteractable(interactable);
        group->SetIgnoreParentGroups(ignoreParents);
        return Wrap<LudraEngine::CanvasGroup>(group);
    }

    // Records are built for this system, and its selected object is what the selection and
    // navigation tests read.
    EventSystem* m_System = nullptr;
    // Parent of the controls that Control makes, so the positions passed there are offsets within
    // this rect.
    LudraEngine::RectTransform* m_Canvas = nullptr;
};
}  // namespace SelectableTests

namespace SelectableTests
{
TEST_F(SelectableTest, StartsWithTheDefaultSettings)
{
    Selectable* control = Control("Control");
    // Control set the fade to 0. The default duration is put back so that the block can be
    // compared as a whole with the default one below.
    Fade(control, 0.1f);
    const ColorBlock colors = control->get_colors();
    struct Case
    {
        Color got;
        float r, g, b, a;
    };
    // Channels are written on a scale of 255 and divided in the loop: 245 becomes 0.960784 and 200
    // becomes 0.784314.
    const Case cases[] = {
        {colors.get_normalColor(), 255, 255, 255, 255},
        {colors.get_highlightedColor(), 245, 245, 245, 255},
        {colors.get_pressedColor(), 200, 200, 200, 255},
        {colors.get_disabledColor(), 200, 200, 200, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.got), Text(Color{c.r / 255, c.g / 255, c.b / 255, c.a / 255}));
    // The text comparison stops at six decimals, so the half-transparent alpha is also checked
    // exactly: 128 / 255 is about 0.50196, not 0.5.
    EXPECT_EQ(colors.get_disabledColor().a, 128.0f / 255.0f);
    EXPECT_EQ(colors.get_colorMultiplier(), 1.0f);
    EXPECT_TRUE(colors == ColorBlock::get_defaultColorBlock());

    const Navigation navigation = Navigation::get_defaultNavigation();
    EXPECT_EQ(navigation.get_mode(), Mode::Automatic);
    EXPECT_EQ(navigation.get_selectOnLeft(), nullptr);
    EXPECT_EQ(control->get_transition(), Selectable::Transition::ColorTint);
    EXPECT_TRUE(control->get_interactable());
    // Awake took the image beside it.
    EXPECT_EQ(control->get_image(), control->GetComponent<Image>());
    AnimationTriggers* triggers = control->get_animationTriggers();
    EXPECT_EQ(triggers->get_normalTrigger()->ToUTF8(), "Normal");
    EXPECT_EQ(triggers->get_highlightedTrigger()->ToUTF8(), "Highlighted");
    EXPECT_EQ(triggers->get_pressedTrigger()->ToUTF8(), "Pressed");
    EXPECT_EQ(triggers->get_disabledTrigger()->ToUTF8(), "Disabled");
    // A control that is enabled has put itself into the static list.
    EXPECT_TRUE(Selectable::get_allSelectables()->Contains(control));
}

// The press test that took a record is superseded: it asks the record
// nothing and carries the note that says so; the plain test carries none.
TEST_F(SelectableTest, TheOldPressTestIgnoresItsRecordAndIsMarkedObsolete)
{
    Selectable* control = Control("Control");
    // Both calls are needed: pressed means that the pointer is inside and went down on this
    // control.
    control->OnPointerEnter(Pointer(nullptr));
    control->OnPointerDown(Pointer(control->get_gameObject()));
    // A null record proves that nothing is read from it; the answer comes from the enter and down
    // calls above.
    EXPECT_TRUE(control->IsPressed(static_cast<LudraEngine::EventSystems::BaseEventData*>(nullptr)));
    // The last argument is the number of parameters, which tells the two tests of the same name
    // apart: 1 for the one with a record, 0 for the plain one.
    System::ObsoleteAttribute* note = canvasuitest::ObsoleteNoteOf(Kelto::ClassOf<Selectable>(), "IsPressed", 1);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->get_Message()->ToUTF8(), "Is Pressed no longer requires eventData");
    EXPECT_EQ(canvasuitest::ObsoleteNoteOf(Kelto::ClassOf<Selectable>(), "IsPressed", 0), nullptr);
}

// Each case is a run of handler calls on a fresh control; the pressed
// object of the pointer events is the control, another object or none.
TEST_F(SelectableTest, PointerAndSelectionFactsGiveTheLook)
{
    // Each step stands for one handler call in the switch below. The names tell which object the
    // record gives as pressed.
    enum Step
    {
        kEnterFree,      // nothing pressed
        kEnterOther,     // another object pressed
        kEnterGone,      // the pressed object destroyed since
        kDown,
        kRightDown,
        kUp,
        kExitHeld,       // still pressed here
    };
    // `want` is checked against both the derived state and the tint; `selected` against both the
    // event system and the control's own flag.
    struct Case
    {
        const char* what;
        Mode mode;
        std::vector<Step> steps;
        State want;
        bool selected;
    };
    // The drag-off and release rows use Mode::None, under which a press selects nothing. A
    // selected control looks highlighted anyway, so with Automatic these rows would not show what
    // the pointer facts alone give.
    const Case cases[] = {
        {"hover", Mode::Automatic, {kEnterFree}, State::Highlighted, false},
        {"hover while another is pressed", Mode::Automatic, {kEnterOther}, State::Normal, false},
        {"hover after the pressed object was destroyed", Mode::Automatic, {kEnterGone}, State::Highlighted, false},
        {"press inside", Mode::Automatic, {kEnterFree, kDown}, State::Pressed, true},
        {"press without navigation", Mode::None, {kEnterFree, kDown}, State::Pressed, false},
        {"press, drag off, hold", Mode::None, {kEnterFree, kDown, kExitHeld}, State::Highlighted, false},
        {"press and release inside", Mode::None, {kEnterFree, kDown, kUp}, State::Highlighted, false},
        {"right press", Mode::Automatic, {kEnterFree, kRightDown}, State::Highlighted, false},
    };
    for (const Case& c : cases)
    {
        // An earlier row may have left its control selected. Clearing that first keeps the
        // selection of one row out of the next.
        m_System->SetSelectedGameObject(nullptr);
        Selectable* control = Control(c.what, 0, 0, c.mode);
        GameObject* own = control->get_gameObject();
        GameObject* other = MakeObject("Other");
        for (Step step : c.steps)
        {
            switch (step)
            {
            case kEnterFree: control->OnPointerEnter(Pointer(nullptr)); break;
            case kEnterOther: control->OnPointerEnter(Pointer(other)); break;
            // The record is filled while the object lives and the object is destroyed afterwards,
            // so the record holds a reference that is set but dead. The control has to treat it as
            // nothing pressed.
            case kEnterGone:
            {
                GameObject* gone = MakeObject("Gone");
                PointerEventData* pointer = Pointer(gone);
                LudraEngine::Object::DestroyImmediate(gone);
                control->OnPointerEnter(pointer);
                break;
            }
            case kDown: control->OnPointerDown(Pointer(own)); break;
            case kRightDown: control->OnPointerDown(Pointer(own, Button::Right)); break;
            case kUp: control->OnPointerUp(Pointer(own)); break;
            case kExitHeld: control->OnPointerExit(Pointer(own)); break;
            }
        }
        // The state is worked out anew from the flags, while the tint shows what the last
        // transition did. Checking both catches a handler that changes a flag without refreshing
        // the look.
        EXPECT_EQ(control->get_currentSelectionState(), c.want) << c.what;
        EXPECT_EQ(Text(Tint(control)), Text(LookOf(control, c.want))) << c.what;
        EXPECT_EQ(Selected() == own, c.selected) << c.what;
        EXPECT_EQ(control->get_hasSelection(), c.selected) << c.what;
        // The Highlighted look alone would not show whether the down flag was left untouched, so
        // the flag is checked directly.
        if (c.steps.back() == kRightDown)
        {
            EXPECT_FALSE(control->get_isPointerDown()) << "a right press changes no flag";
        }
        // The loop leaves its controls in place, all at the same spot, so each is switched off
        // before the next row makes its own.
        control->set_enabled(false);
    }
}

// Walks one control through a press that began elsewhere, a plain hover, and a selection that
// outlasts the hover. Mode::None keeps navigation out of it.
TEST_F(SelectableTest, PressElsewhereAndDragOnShowsNormal)
{
    Selectable* control = Control("Control", 0, 0, Mode::None);
    GameObject* other = MakeObject("Other");
    control->OnPointerEnter(Pointer(other));
    EXPECT_EQ(control->get_currentSelectionState(), State::Normal);
    // Released elsewhere: the pointer hovers with nothing pressed.
    control->OnPointerExit(Pointer(nullptr));
    // Same place as before, but with no pressed object in the record, which alone turns Normal
    // into Highlighted.
    control->OnPointerEnter(Pointer(nullptr));
    EXPECT_EQ(control->get_currentSelectionState(), State::Highlighted);
    // Deselection falls back on the pointer facts.
    control->OnSelect(m_System->get_baseEventDataCache());
    // The pointer has left, so only the selection set just above can still give Highlighted.
    control->OnPointerExit(Pointer(nullptr));
    EXPECT_EQ(control->get_currentSelectionState(), State::Highlighted);
    // Neither hover nor selection is left now, which leads back to Normal.
    control->OnDeselect(m_System->get_baseEventDataCache());
    EXPECT_EQ(control->get_currentSelectionState(), State::Normal);
}

TEST_F(SelectableTest, NotInteractableFadesToDisabledOverTheFade)
{
    Selectable* control = Control("Control");
    // A fade of one second leaves time to look at the tint before it arrives.
    Fade(control, 1);
    LudraEngine::CanvasRenderer* renderer = control->get_targetGraphic()->get_canvasRenderer();
    // Setting the value it has shows nothing anew.
    renderer->SetColor(Color{0, 1, 0, 1});
    // Green is no colour of the block, so finding it unchanged shows that the setter did not put a
    // look on the renderer.
    control->set_interactable(true);
    EXPECT_EQ(Text(Tint(control)), Text(Color{0, 1, 0, 1}));
    // White is the normal colour, the proper start for the fade to the disabled one.
    renderer->SetColor(Color{1, 1, 1, 1});

    control->set_interactable(false);
    const Color disabled = LookOf(control, State::Disabled);
    // Half of the one second fade: the tint lies between white and the disabled colour.
    Tick(0.5);
    EXPECT_NE(Text(Tint(control)), Text(disabled)) << "the fade is not over yet";
    // 0.5 + 0.6 = 1.1 seconds in total, past the end of the fade with some room for rounding.
    Tick(0.6);
    EXPECT_EQ(Text(Tint(control)), Text(disabled));
    // The state never turns to Disabled by itself, though the tint does. Code that needs to know
    // whether a control is usable must ask IsInteractable rather than this state.
    EXPECT_EQ(control->get_currentSelectionState(), State::Normal) << "the derived state keeps the pointer's facts";
}

TEST_F(SelectableTest, ControlOffTheHierarchyChangesNoVisuals)
{
    Selectable* control = Control("Control");
    control->get_gameObject()->SetActive(false);
    // Read after the deactivation, since switching a control off changes its tint by itself; only
    // later changes should count.
    const std::string before = Text(Tint(control));
    control->OnPointerEnter(Pointer(nullptr));
    control->set_interactable(false);
    // Even a direct, instant transition is held back while the object is inactive.
    control->DoStateTransition(State::Pressed, true);
    EXPECT_TRUE(control->get_isPointerInside()) << "the flag changes";
    EXPECT_EQ(Text(Tint(control)), before);
}

// Groups from the control up: a non-interactable one disables and ends
// the walk; one that ignores its parents ends it after its own level.
TEST_F(SelectableTest, CanvasGroupsAboveDecideInteraction)
{
    // The settings of two nested groups, the control sitting under the middle one, and whether it
    // may then be used.
    struct Case
    {
        const char* what;
        bool topInteractable, midInteractable, midIgnoresParents;
        bool want;
    };
    // In the third row the walk meets the middle group, which allows and ignores its parents, and
    // so never asks the top one. In the fourth the middle group refuses first, and ignoring its
    // parents does not undo that.
    const Case cases[] = {
        {"all interactable", true, true, false, true},
        {"the top group refuses", false, true, false, false},
        {"the middle ignores the refusing top", false, true, true, true},
        {"the middle refuses though it ignores", true, false, true, false},
    };
    for (const Case& c : cases)
    {
        LudraEngine::RectTransform* top = NewRect("Top", m_Canvas);
        LudraEngine::RectTransform* mid = NewRect("Mid", top);
        Group(top, c.topInteractable, false);
        Group(mid, c.midInteractable, c.midIgnoresParents);
        Selectable* control = Control(c.what);
        // Control places its object under the canvas, so it has to be moved below the two groups
        // before they can matter.
        control->get_transform()->SetParent(mid, false);
        // Called by hand so that the control walks the groups again and shows the result; the
        // checks below depend on it.
        control->OnCanvasGroupChanged();
        EXPECT_EQ(control->IsInteractable(), c.want) << c.what;
        const State look = c.want ? State::Normal : State::Disabled;
        EXPECT_EQ(Text(Tint(control)), Text(LookOf(control, look))) << c.what;
        control->set_enabled(false);
    }
}

TEST_F(SelectableTest, MultiplierScalesEveryChannelOfTheTint)
{
    Selectable* control = Control("Control");
    ColorBlock colors = control->get_colors();
    // Doubled, the channels become 0.5, 1, 0.6 and 0.8, alpha included. None passes 1, so the
    // result does not depend on any clamping.
    colors.set_normalColor(Color{0.25f, 0.5f, 0.3f, 0.4f});
    colors.set_colorMultiplier(2);
    // The fade of 0 is part of the copied block, so handing the block back shows the new tint at
    // once.
    control->set_colors(colors);
    EXPECT_EQ(Text(Tint(control)), Text(Color{0.5f, 1, 0.6f, 0.8f}));
    // Switching off clears to white, whatever the block says.
    control->set_enabled(false);
    EXPECT_EQ(Text(Tint(control)), Text(Color{1, 1, 1, 1}));
}

TEST_F(SelectableTest, SpriteSwapShowsTheStatesSprite)
{
    // The picture itself does not matter: the checks compare sprite pointers, so three distinct
    // sprites are enough.
    Texture2D* texture = MakeTexture(4, 4, [](int, int) { return 1.0f; });
    LudraEngine::Sprite* own = MakeSprite(texture, Vector2f(4, 4));
    LudraEngine::Sprite* pressed = MakeSprite(texture, Vector2f(2, 2));
    LudraEngine::Sprite* disabled = MakeSprite(texture, Vector2f(3, 3));
    Selectable* control = Control("Control");
    Image* image = control->get_image();
    image->set_sprite(own);
    // The highlighted sprite stays empty on purpose; the last part of the test needs a state
    // without one.
    SpriteState sprites{};
    sprites.set_pressedSprite(pressed);
    sprites.set_disabledSprite(disabled);
    control->set_spriteState(sprites);
    control->set_transition(Selectable::Transition::SpriteSwap);

    control->OnPointerEnter(Pointer(nullptr));
    control->OnPointerDown(Pointer(control->get_gameObject()));
    EXPECT_EQ(image->get_overrideSprite(), pressed);
    // The pointer is still down here, so this also shows that the disabled look wins over the
    // pressed one.
    control->set_interactable(false);
    EXPECT_EQ(image->get_overrideSprite(), disabled);
    // No highlighted sprite, and the normal look, show the image's own.
    control->set_interactable(true);
    // The pointer is still inside after the release, which makes the state Highlighted, the one
    // without a sprite.
    control->OnPointerUp(Pointer(control->get_gameObject()));
    EXPECT_EQ(image->get_overrideSprite(), own);
    control->InstantClearState();
    EXPECT_EQ(image->get_overrideSprite(), own);
}

TEST_F(SelectableTest, AnimationLookWithoutAnimatorDoesNothing)
{
    Selectable* control = Control("Control");
    control->set_transition(Selectable::Transition::Animation);
    // Taken after the switch of transition, so that a change made by the switch itself is not
    // counted.
    const std::string before = Text(Tint(control));
    AnimationTriggers* triggers = control->get_animationTriggers();
    triggers->set_normalTrigger(System::String::Empty());
    // Drives one transition with a trigger and then the clearing one; with no animator on the
    // object neither may fail or touch the tint.
    control->OnPointerEnter(Pointer(nullptr));
    control->InstantClearState();
    EXPECT_EQ(control->get_animator(), nullptr);
    EXPECT_EQ(Text(Tint(control)), before);
}

TEST_F(SelectableTest, ExplicitLinksAreUsedAsTheyStand)
{
    // Explicit mode follows the four stored links and does not search by position, although the
    // other controls stand in easy reach.
    Selectable* from = Control("From", 0, 0, Mode::Explicit);
    Selectable* off = Control("Off", 0, 100);
    Selectable* locked = Control("Locked", 0, -100);
    Selectable* near = Control("Near", 120, 0);
    locked->set_interactable(false);
    off->get_gameObject()->SetActive(false);
    // Only up and down get a link. The right one stays null while Near lies to the right.
    Navigation links = from->get_navigation();
    links.set_selectOnUp(off);
    links.set_selectOnDown(locked);
    from->set_navigation(links);
    // A move that does nothing leaves the selection here, which is how the first two moves are
    // recognised.
    m_System->SetSelectedGameObject(from->get_gameObject());

    Move(from, MoveDirection::Right);  // no link, though one lies right there
    EXPECT_EQ(Selected(), from->get_gameObject());
    EXPECT_EQ(near->get_hasSelection(), false);
    Move(from, MoveDirection::Up);  // a link to an inactive control
    EXPECT_EQ(Selected(), from->get_gameObject());
    // The geometric search passes over a control that is not interactable; an explicit link does
    // not check for that.
    Move(from, MoveDirection::Down);  // not interactable, selected all the same
    EXPECT_EQ(Selected(), locked->get_gameObject());
}

// One row of controls around a 100 x 40 control at the origin, whose
// right edge point is (50, 0).
TEST_F(SelectableTest, AutomaticSearchPicksTheNearestAheadOnTheLine)
{
    // A candidate scores dot / squared distance, measured from the edge point in the direction of
    // the move to the candidate's centre. The highest positive score wins.
    Selectable* from = Control("From");
    // From (50, 0) to (160, 0) is 110 straight ahead: 110 / 12100 = 1 / 110, about 0.0091. Aslant
    // lies at (70, 60) from there and gets 70 / 8500, about 0.0082, although its distance of 92 is
    // shorter.
    Selectable* ahead = Control("Ahead", 160, 0);       // score 1 / 110
    Control("Aslant", 120, 60);                         // 70 / 8500, nearer but off the line
    Control("AtTheEdge", 50, 0);                        // dot 0
    Control("Behind", -200, 0);
    Selectable* locked = Control("Locked", 100, 0);     // would score 1 / 50
    Control("Unnavigable", 90, 0, Mode::None);          // would score 1 / 40
    // Moving up starts at (0, 20): Above scores 180 / 32400 = 1 / 180, ahead of Aslant with 40 /
    // 16000 = 1 / 400.
    Selectable* above = Control("Above", 0, 200);
    // Without this, Locked would beat Ahead on score; the same holds for Unnavigable and its mode.
    locked->set_interactable(false);

    struct Case
    {
        Mode mode;
        MoveDirection dir;
        Selectable* want;
    };
    // Horizontal searches left and right, Vertical up and down, and Automatic both ways. A null
    // target means that the selection stays where it was.
    const Case cases[] = {
        {Mode::Automatic, MoveDirection::Right, ahead},
        {Mode::Horizontal, MoveDirection::Right, ahead},
        {Mode::Vertical, MoveDirection::Right, nullptr},
        {Mode::Vertical, MoveDirection::Up, above},
        {Mode::Horizontal, MoveDirection::Up, nullptr},
        {Mode::None, MoveDirection::Right, nullptr},
    };
    for (const Case& c : cases)
    {
        Navigation navigation = from->get_navigation();
        navigation.set_mode(c.mode);
        from->set_navigation(navigation);
        // The row before may have moved the selection away, so it starts again from here.
        m_System->SetSelectedGameObject(from->get_gameObject());
        Move(from, c.dir);
        GameObject* want = c.want != nullptr ? c.want->get_gameObject() : from->get_gameObject();
        EXPECT_EQ(Selected(), want) << "mode " << static_cast<int>(c.mode) << " dir " << static_cast<int>(c.dir);
    }
    // The last row left the mode at None, under which the search finds nothing.
    Navigation navigation = from->get_navigation();
    navigation.set_mode(Mode::Automatic);
    from->set_navigation(navigation);
    EXPECT_EQ(from->FindSelectableOnLeft()->get_gameObject()->get_name()->ToUTF8(), "Behind");
    // From the lower edge point (0, -20) the other controls lie at y = 0 or higher, so their dot
    // with down is negative.
    EXPECT_EQ(from->FindSelectableOnDown(), nullptr);

    // Turned half round, its right is the world's left.
    from->get_transform()->set_rotation(LudraEngine::Quaternion::Euler(0, 0, 180));
    // The right edge point now lies at (-50, 0) in the canvas and the search runs towards negative
    // x, where Behind is the one control ahead.
    EXPECT_EQ(from->FindSelectableOnRight()->get_gameObject()->get_name()->ToUTF8(), "Behind");
}

TEST_F(SelectableTest, EdgePointOfARectangle)
{
    LudraEngine::RectTransform* rect = NewRect("Rect", m_Canvas);
    rect->set_sizeDelta(Vector2{100, 40});
    struct Case
    {
        Vector2 dir;
        float x, y;
    };
    // A direction is divided by its larger component and then scaled by half the size: (2, 1)
    // becomes (1, 0.5) and gives (50, 10). The zero direction stays at the centre. The tiny one is
    // used undivided, giving 0.00005.
    const Case cases[] = {
        {{1, 0}, 50, 0}, {{0, -1}, 0, -20}, {{2, 1}, 50, 10}, {{0, 0}, 0, 0}, {{1e-6f, 0}, 100 * 1e-6f * 0.5f, 0},  // too short to scale up
    };
    for (const Case& c : cases)
    {
        const LudraEngine::Vector3 at = Selectable::GetPointOnRectEdge(rect, c.dir);
        EXPECT_EQ(at.x, c.x) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(at.y, c.y) << c.dir.x << "," << c.dir.y;
    }
    // A missing rect gives the zero point instead of failing.
    EXPECT_EQ(Selectable::GetPointOnRectEdge(nullptr, Vector2{1, 0}).x, 0.0f);
}

TEST_F(SelectableTest, StoredSettingsOutsideTheirTablesTakeDefaults)
{
    Selectable* control = Control("Control");
    struct Case
    {
        // Stored values as they might be loaded, the values expected after OnAfterDeserialize, and
        // the number of log entries about them.
        int32_t transition, mode;
        float fade, multiplier;
        int32_t wantTransition, wantMode;
        float wantFade, wantMultiplier;
        int warnings;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Transition 2 and mode 4 are in range and kept; 4 and 5 lie just past the end and -1 before
    // the start, so they become 1 (ColorTint) and 3 (Automatic). Each replaced value logs once:
    // two in the second row, four in the third.
    const Case cases[] = {
        {2, 4, 0.3f, 2, 2, 4, 0.3f, 2, 0},
        {4, 5, 0.3f, 2, 1, 3, 0.3f, 2, 2},
        {-1, -1, inf, std::nanf(""), 1, 3, 0.1f, 1, 4},
    };
    for (const Case& c : cases)
    {
        // Entries pile up across rows, so they are cleared to count the warnings of this row
        // alone.
        bridgetest::Entries().clear();
        // Written to the fields and not through the setters, since loading bypasses the setters
        // too.
        control->m_Transition = static_cast<Selectable::Transition>(c.transition);
        Navigation navigation = control->m_Navigation;
        navigation.m_Mode = static_cast<Mode>(c.mode);
        control->m_Navigation = navigation;
        ColorBlock colors = control->m_Colors;
        colors.m_FadeDuration = c.fade;
        colors.m_ColorMultiplier = c.multiplier;
        control->m_Colors = colors;
        // Missing triggers are made anew without a warning: the first row has none either and
        // still expects a count of 0.
        control->m_AnimationTriggers = nullptr;
        control->OnAfterDeserialize();
        EXPECT_EQ(static_cast<int32_t>(control->get_transition()), c.wantTransition);
        EXPECT_EQ(static_cast<int32_t>(control->get_navigation().get_mode()), c.wantMode);
        EXPECT_EQ(control->get_colors().get_fadeDuration(), c.wantFade);
        EXPECT_EQ(control->get_colors().get_colorMultiplier(), c.wantMultiplier);
        EXPECT_NE(control->get_animationTriggers(), nullptr);
        EXPECT_EQ(bridgetest::CountEntries("Selectable"), c.warnings);
    }
}
}  // namespace SelectableTests
