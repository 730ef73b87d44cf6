// Toggles alone and in groups: what a click or a set changes, the order in
// which listeners hear it, joining and leaving groups, and the check mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Time.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/UI/Controls/Toggle.h"
#include "LudraUI/UI/Controls/ToggleGroup.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace ToggleTests
{
using namespace LudraEngine::UI;
using Kelto::Game::kKeltoAssembly;
using LudraEngine::Vector2;
using LudraEngine::EventSystems::EventSystem;
using LudraEngine::EventSystems::PointerEventData;
using InputButton = PointerEventData::InputButton;

// Fixture with one event system and one log, m_Heard, shared by the toggles MakeToggle builds, so
// a test can check the order of reports across several toggles.
class ToggleTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        StartClock();
        m_System = AddScript<EventSystem>(MakeObject("EventSystem")->get_transform());
        m_Heard.clear();
    }
    void TearDown() override
    {
        // The time scale is static and one test sets it to 0, so it goes back to 1 before the next
        // test runs.
        LudraEngine::Time::set_timeScale(1);
        EventSystem::set_current(nullptr);
        CanvasUITest::TearDown();
    }
    // A toggle whose listeners note "<name> on" or "<name> off", with a
    // check mark image under it, in `group` when one is given.
    Toggle* MakeToggle(const char* name, ToggleGroup* group = nullptr)
    {
        LudraEngine::RectTransform* rect = NewRect(name);
        rect->set_sizeDelta(Vector2{40, 40});
        auto* toggle = AddScript<Toggle>(rect, false);
        LudraEngine::RectTransform* mark = NewRect("Checkmark", rect);
        AddNative(mark->get_gameObject(), ClassID_CanvasRenderer);
        toggle->graphic = AddScript<Image>(mark);
        // The listener outlives this call, so it captures its own copy of the name and not the
        // caller's pointer.
        const std::string label = name;
        toggle->onValueChanged->AddListener(LudraEngine::Events::LudraAction<bool>::FromLambda(
            [this, label](bool on) { m_Heard.push_back(label + (on ? " on" : " off")); }));
        // Enabled only once the check mark and the listener are in place, because enabling already
        // sets the mark's alpha.
        toggle->set_enabled(true);
        // The toggle is enabled by now and joins at once, so the members stand in the order in
        // which a test makes them.
        if (group != nullptr)
            toggle->set_group(group);
        return toggle;
    }
    ToggleGroup* MakeGroup(bool allowSwitchOff)
    {
        auto* group = AddScript<ToggleGroup>(MakeObject("Group")->get_transform());
        group->set_allowSwitchOff(allowSwitchOff);
        return group;
    }
    void Click(Toggle* toggle, InputButton button = InputButton::Left)
    {
        // Calls the handler directly with a fresh event that carries just the button; no pointer
        // position or raycast takes part.
        auto* data = Kelto::New<PointerEventData>(m_System);
        data->set_button(button);
        toggle->OnPointerClick(data);
    }
    static float MarkAlpha(Toggle* toggle)
    {
        // The fade shows in the canvas renderer's colour, so the alpha is read there and not from
        // the graphic's own colour.
        Graphic* mark = toggle->graphic;
        return mark->get_canvasRenderer()->GetColor().a;
    }
    static std::vector<bool> States(std::initializer_list<Toggle*> toggles)
    {
        std::vector<bool> states;
        for (Toggle* t : toggles)
            states.push_back(t->get_isOn());
        return states;
    }
    static std::vector<std::string> Lit(ToggleGroup* group)
    {
        std::vector<std::string> names;
        // Walks ActiveToggles to its end, so the names come out in member order and a test can
        // check that order as well as who is on.
        System::Collections::IEnumerator* steps = group->ActiveToggles().Get();
        while (steps->MoveNext())
            names.push_back(Kelto::Cast<Toggle>(steps->get_Current())->get_gameObject()->get_name()->ToUTF8());
        return names;
    }

    EventSystem* m_System = nullptr;
    std::vector<std::string> m_Heard;
};

TEST_F(ToggleTest, GroupWithoutSwitchOffKeepsOneOn)
{
    ToggleGroup* group = MakeGroup(false);
    Toggle* a = MakeToggle("A", group);
    Toggle* b = MakeToggle("B", group);
    Toggle* c = MakeToggle("C", group);
    a->set_isOn(true);
    // Drops the "A on" entry, so the next check sees just what the click on B causes.
    m_Heard.clear();

    // B turns on and notifies the group, whose walk switches A off with a report before B's own
    // listeners run. C is already off and logs nothing.
    Click(b);
    EXPECT_EQ(States({a, b, c}), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"A off", "B on"})) << "the first hears false before the second true";

    m_Heard.clear();
    // This click asks for off and ends with B still on, yet the listener hears of it, so the log
    // holds one "B on" and is not empty.
    Click(b);
    EXPECT_TRUE(b->get_isOn()) << "the lit one stays lit";
    EXPECT_EQ(m_Heard, std::vector<std::string>{"B on"});
    EXPECT_EQ(Lit(group), std::vector<std::string>{"B"});

    // Even where switching off is forbidden, and the setting stays.
    group->SetAllTogglesOff();
    EXPECT_EQ(States({a, b, c}), (std::vector<bool>{false, false, false}));
    // SetAllTogglesOff raises the flag to true for its walk; reading false here shows that the
    // earlier setting came back.
    EXPECT_FALSE(group->get_allowSwitchOff());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, GroupWithSwitchOffLetsTheLitOneGoOff)
{
    ToggleGroup* group = MakeGroup(true);
    Toggle* a = MakeToggle("A", group);
    MakeToggle("B", group);
    Click(a);
    EXPECT_EQ(Lit(group), std::vector<std::string>{"A"});
    // With switch-off allowed, the second click does what it could not do in the test above: it
    // leaves the group with none on and reports "A off".
    Click(a);
    EXPECT_FALSE(a->get_isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(Lit(group).empty());
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"A on", "A off"}));
}

TEST_F(ToggleTest, WhatLeavesAToggleAsItIs)
{
    Toggle* toggle = MakeToggle("T");
    struct Case
    {
        const char* what;
        InputButton button;
        bool interactable;
        bool wantOn;
    };
    // The rows run in order on one toggle that starts off, so the three ignored clicks must come
    // before the left click that lights it.
    const Case cases[] = {
        {"right click", InputButton::Right, true, false},
        {"middle click", InputButton::Middle, true, false},
        {"not interactable", InputButton::Left, false, false},
        {"left click", InputButton::Left, true, true},
    };
    for (const Case& c : cases)
    {
        toggle->set_interactable(c.interactable);
        Click(toggle, c.button);
        EXPECT_EQ(toggle->get_isOn(), c.wantOn) << c.what;
    }
    // The last row left the toggle on. Setting true therefore changes nothing, Set(false, false)
    // turns it off in silence, and the submit lights it again with one report.
    m_Heard.clear();
    toggle->set_isOn(true);
    EXPECT_TRUE(m_Heard.empty()) << "setting the value it has reports nothing";
    toggle->Set(false, false);
    EXPECT_TRUE(m_Heard.empty()) << "asked not to report";
    toggle->OnSubmit(m_System->get_baseEventDataCache());
    EXPECT_EQ(m_Heard, std::vector<std::string>{"T on"});
}

TEST_F(ToggleTest, JoiningAGroupWhileOnSwitchesItsOthersOff)
{
    ToggleGroup* first = MakeGroup(false);
    ToggleGroup* second = MakeGroup(false);
    Toggle* mover = MakeToggle("Mover", first);
    Toggle* stayer = MakeToggle("Stayer", first);
    Toggle* resident = MakeToggle("Resident", second);
    resident->set_isOn(true);
    // Mover and Resident can both be on here because they are in different groups; the move below
    // brings the two lit toggles together.
    mover->set_isOn(true);
    m_Heard.clear();

    mover->set_group(second);
    EXPECT_FALSE(resident->get_isOn());
    EXPECT_TRUE(mover->get_isOn());
    // Mover was on before and stays on, so it has no change to report and only Resident is heard.
    EXPECT_EQ(m_Heard, std::vector<std::string>{"Resident off"});
    // The old group no longer switches it.
    stayer->set_isOn(true);
    EXPECT_TRUE(mover->get_isOn());
}

TEST_F(ToggleTest, DisabledToggleLeavesItsGroup)
{
    ToggleGroup* group = MakeGroup(false);
    Toggle* a = MakeToggle("A", group);
    Toggle* b = MakeToggle("B", group);
    a->set_isOn(true);
    // A is taken out of the member list while lit and keeps its state, so lighting B finds no
    // other lit member to switch off.
    a->set_enabled(false);
    b->set_isOn(true);
    EXPECT_TRUE(a->get_isOn()) << "no longer a member, so not switched off";
    EXPECT_EQ(a->get_group(), group) << "the group stays set";
    // A registers again behind B and is still lit, so the group now has two members on, listed as
    // B, A although A was made first.
    a->set_enabled(true);
    EXPECT_TRUE(a->get_isOn()) << "coming back does not notify the group";
    EXPECT_EQ(Lit(group), (std::vector<std::string>{"B", "A"}));
}

TEST_F(ToggleTest, AListenerThatTakesAToggleOutOfTheGroupSkipsNoMember)
{
    // B and A both on (A came back into the group lit, which notifies
    // nothing), in the member order B, A, C. B's listener takes B out as it
    // goes off; A, right after it, must still be switched off.
    enum class Out
    {
        Disable,
        Destroy
    };
    struct Case
    {
        const char* what;
        Out out;
        bool allOff;
    };
    const Case cases[] = {
        {"disabled, C clicked", Out::Disable, false},
        {"destroyed, C clicked", Out::Destroy, false},
        {"disabled, all off", Out::Disable, true},
        {"destroyed, all off", Out::Destroy, true},
    };
    for (const Case& c : cases)
    {
        ToggleGroup* group = MakeGroup(false);
        Toggle* a = MakeToggle("A", group);
        Toggle* b = MakeToggle("B", group);
        // A leaves while off, B is lit, and A is then lit outside the group and comes back. That
        // puts A behind B with both on, and C joins third.
        a->set_enabled(false);
        b->set_isOn(true);
        a->set_isOn(true);
        a->set_enabled(true);
        Toggle* c3 = MakeToggle("C", group);
        ASSERT_EQ(Lit(group), (std::vector<std::string>{"B", "A"})) << c.what;
        const Out out = c.out;
        // The listener runs inside the group's walk while B is at index 0. Taking B out moves A
        // from index 1 to 0, so a walk over the live list would go on at index 1 with C and miss
        // A.
        b->onValueChanged->AddListener(LudraEngine::Events::LudraAction<bool>::FromLambda([b, out](bool on) {
            if (on)
                return;
            if (out == Out::Disable)
                b->set_enabled(false);
            else
                LudraEngine::Object::DestroyImmediate(b->get_gameObject());
        }));
        // The two ways into the same walk: SetAllTogglesOff spares no member, while the click on C
        // spares C.
        if (c.allOff)
            group->SetAllTogglesOff();
        else
            Click(c3);
        EXPECT_EQ(Lit(group), c.allOff ? std::vector<std::string>{} : std::vector<std::string>{"C"}) << c.what;
        EXPECT_FALSE(a->get_isOn()) << c.what;
    }
}

TEST_F(ToggleTest, NotifyingANonMemberRaisesAndTouchesNothing)
{
    ToggleGroup* group = MakeGroup(false);
    Toggle* member = MakeToggle("Member", group);
    Toggle* stranger = MakeToggle("Stranger");
    member->set_isOn(true);
    // The cast gives both entries one type, which the braced list needs for its element type to be
    // deduced.
    for (Toggle* toggle : {stranger, static_cast<Toggle*>(nullptr)})
    {
        try
        {
            group->NotifyToggleOn(toggle);
            ADD_FAILURE() << "no error raised";
        }
        catch (const Kelto::ScriptThrow& raised)
        {
            auto* error = raised.As<System::ArgumentException>();
            ASSERT_NE(error, nullptr);
            const std::string message = error->get_Message()->ToUTF8();
            // The text names the toggle, or says "null" when there is none, and then names the
            // group.
            EXPECT_NE(message.find(toggle != nullptr ? "Stranger" : "null"), std::string::npos) << message;
            EXPECT_NE(message.find("Group"), std::string::npos) << message;
        }
    }
    // Membership is checked before the walk starts, so Member is still lit after both failed
    // calls.
    EXPECT_TRUE(member->get_isOn());
}

// The mark fades over 0.1 s of real time, whatever the game's time scale;
// without a transition it switches at once.
TEST_F(ToggleTest, CheckMarkFollowsTheState)
{
    Toggle* toggle = MakeToggle("T");
    EXPECT_EQ(MarkAlpha(toggle), 0.0f) << "shown at once when enabled";
    toggle->toggleTransition = Toggle::ToggleTransition::None;
    toggle->set_isOn(true);
    EXPECT_EQ(MarkAlpha(toggle), 1.0f);

    toggle->toggleTransition = Toggle::ToggleTransition::Fade;
    // Game time stands still from here on, so a fade that ran on scaled time would never reach 0.
    LudraEngine::Time::set_timeScale(0);
    Tick(0.01);
    toggle->set_isOn(false);
    EXPECT_GT(MarkAlpha(toggle), 0.0f);
    // At 0.04 s of the 0.1 s fade the mark is still partly shown; the 0.06 s that follow complete
    // the 0.1 s and bring the alpha to 0.
    Tick(0.04);
    EXPECT_GT(MarkAlpha(toggle), 0.0f) << "half way";
    Tick(0.06);
    EXPECT_EQ(MarkAlpha(toggle), 0.0f);
}
}  // namespace ToggleTests
