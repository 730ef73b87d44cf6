// The push button: which clicks reach its listeners, and the pressed look
// of a submit, held for one fade of real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Time.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/UI/Controls/Button.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace ButtonTests
{
using namespace LudraEngine::UI;
using Kelto::Game::kKeltoAssembly;
using LudraEngine::Vector2;
using LudraEngine::EventSystems::EventSystem;
using LudraEngine::EventSystems::PointerEventData;
using State = Selectable::SelectionState;
using InputButton = PointerEventData::InputButton;

// Shared by every ShownButton and not reset by SetUp; Submit clears it, so each check sees one
// submit's looks in order.
std::vector<State> g_Shown;

// Notes every look it is asked to show.
class ShownButton : public Button
{
    KELTO_SCRIPT_CLASS(Button)
public:
    void Ctor() { Button::Ctor(); }
    // Records the state before passing it on, so the list holds the requested looks, whatever the
    // base class then does with them.
    KELTO_METHOD_DECL(void, DoStateTransition, (SelectionState state, bool instant)) override
    {
        g_Shown.push_back(state);
        Button::DoStateTransition(state, instant);
    }
};
}  // namespace ButtonTests

KELTO_DEFINE_NAMED(ButtonTests::ShownButton, "Tests", "ButtonTestShownButton")

namespace ButtonTests
{
class ButtonTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        // The clock is started before any object exists; the fade tests advance it with Tick.
        StartClock();
        m_System = AddScript<EventSystem>(MakeObject("EventSystem")->get_transform());
        m_Button = MakeButton();
        m_Clicks = 0;
        // The listener captures the fixture, whose counter starts at 0 for every test.
        m_Button->get_onClick()->AddListener(LudraEngine::Events::LudraAction<>::FromLambda([this] { ++m_Clicks; }));
    }
    void TearDown() override
    {
        // The fade test changes the global time scale, so it is put back here even when an
        // expectation failed.
        LudraEngine::Time::set_timeScale(1);
        // The current event system is global too and would otherwise still point at this test's
        // object.
        EventSystem::set_current(nullptr);
        CanvasUITest::TearDown();
    }
    // The image gives the button a graphic to tint and is added first, before the button's own
    // script.
    ShownButton* MakeButton()
    {
        LudraEngine::RectTransform* rect = NewRect("Button");
        rect->set_sizeDelta(Vector2{100, 40});
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        AddScript<Image>(rect);
        return AddScript<ShownButton>(rect);
    }
    void SetFade(float seconds)
    {
        // The colours are read as a value, so the changed block has to be set back on the button
        // to take effect.
        ColorBlock colors = m_Button->get_colors();
        colors.set_fadeDuration(seconds);
        m_Button->set_colors(colors);
    }
    PointerEventData* Click(InputButton button)
    {
        auto* data = Kelto::New<PointerEventData>(m_System);
        data->set_button(button);
        return data;
    }
    // Selected, so the look a submit returns to is the highlighted one;
    // only the looks from the submit on are kept.
    void Submit()
    {
        m_System->SetSelectedGameObject(m_Button->get_gameObject());
        g_Shown.clear();
        m_Button->OnSubmit(m_System->get_baseEventDataCache());
    }

    EventSystem* m_System = nullptr;
    ShownButton* m_Button = nullptr;
    int m_Clicks = 0;
};

TEST_F(ButtonTest, OnlyLeftClicksOnALiveInteractableButtonReachTheListeners)
{
    struct Case
    {
        const char* what;
        InputButton button;
        bool interactable, active;
        int clicks;
    };
    // Each row after the first changes one condition of the working click, so a wrong count points
    // at that condition.
    const Case cases[] = {
        {"left", InputButton::Left, true, true, 1},
        {"right", InputButton::Right, true, true, 0},
        {"middle", InputButton::Middle, true, true, 0},
        {"not interactable", InputButton::Left, false, true, 0},
        {"inactive", InputButton::Left, true, false, 0},
    };
    for (const Case& c : cases)
    {
        m_Clicks = 0;
        m_Button->set_interactable(c.interactable);
        m_Button->get_gameObject()->SetActive(c.active);
        m_Button->OnPointerClick(Click(c.button));
        EXPECT_EQ(m_Clicks, c.clicks) << c.what;
        // Reactivated so that an inactive row does not carry over into the next one.
        m_Button->get_gameObject()->SetActive(true);
    }
}

// With no fade to wait for, the coroutine runs to its end inside OnSubmit: both looks are recorded
// without a Tick. The negative fade takes the same path, since 0 is not below -1.
TEST_F(ButtonTest, SubmitWithoutFadeReturnsInTheSameCall)
{
    for (float fade : {0.0f, -1.0f})
    {
        SetFade(fade);
        Submit();
        EXPECT_EQ(g_Shown, (std::vector<State>{State::Pressed, State::Highlighted})) << fade;
    }
    // Two fades were tried with one submit each, and the counter is not reset between them.
    EXPECT_EQ(m_Clicks, 2);
}

// Frames of 0.05 s of real time: the fade's time is reached on the second
// frame the coroutine counts (its first is the submit's own), and the
// return shows on the next one, however the game's time is scaled.
TEST_F(ButtonTest, SubmitHoldsThePressedLookForTheFadeInRealTime)
{
    for (float scale : {1.0f, 0.0f, 4.0f})
    {
        LudraEngine::Time::set_timeScale(scale);
        SetFade(0.1f);
        // Gives the clock a 0.05 s frame before the submit, because the coroutine counts that
        // frame's delta as soon as it starts.
        Tick(0.05);
        Submit();
        const std::vector<State> pressed{State::Pressed};
        EXPECT_EQ(g_Shown, pressed) << scale;
        Tick(0.05);
        EXPECT_EQ(g_Shown, pressed) << "0.1 s counted, time scale " << scale;
        Tick(0.05);
        EXPECT_EQ(g_Shown.size(), 2u) << scale;
        EXPECT_EQ(g_Shown.back(), State::Highlighted) << scale;
        // A further frame shows that the coroutine has ended: the list stays at Pressed and
        // Highlighted.
        Tick(0.05);
        EXPECT_EQ(g_Shown.size(), 2u) << "one return per submit";
    }
}

// The listener runs inside the submit's Press, so OnSubmit finds the button inert afterwards and
// returns before it asks for the pressed look.
TEST_F(ButtonTest, ListenerThatDisablesTheButtonShowsDisabledNotPressed)
{
    // Without a fade the disabled tint can be read from the renderer straight after the submit,
    // with no Tick between.
    SetFade(0);
    m_Button->get_onClick()->AddListener(
        LudraEngine::Events::LudraAction<>::FromLambda([this] { m_Button->set_interactable(false); }));
    Submit();
    EXPECT_EQ(m_Clicks, 1);
    // The one look recorded comes from switching the button off, not from the submit.
    EXPECT_EQ(g_Shown, std::vector<State>{State::Disabled});
    const ColorBlock colors = m_Button->get_colors();
    const LudraEngine::Color tint = m_Button->get_targetGraphic()->get_canvasRenderer()->GetColor();
    EXPECT_EQ(tint.a, colors.get_disabledColor().a);
}
}  // namespace ButtonTests
