// The immediate-mode GUI in the real player: a behaviour's OnGUI draws a
// box, a label, a button, a toggle and a horizontal slider in a group with
// the built-in skin, on Mesa's ES3 against its golden, and the controls
// react to taps and a drag through the touch-to-mouse simulation; a form
// of the automatic layout is laid out and answers a tap and typed text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "LudraEngine/GUI.h"
#include "LudraEngine/GUILayout.h"
#include "LudraEngine/Texture.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace imguitest
{
using Kelto::Game::kKeltoAssembly;
namespace LE = LudraEngine;

// The panel: a group at (20, 20) holding the controls, in GUI pixels.
constexpr float kGroupX = 20, kGroupY = 20;
// Kept relative to the group, since OnGUI passes the same rect inside BeginGroup. A tap needs the
// group's offset added: the middle of the button is (20 + 20 + 60, 20 + 60 + 18) = (100, 98) on
// the screen.
const LE::Rect kButton(20, 60, 120, 36);
const LE::Rect kToggle(20, 110, 160, 30);
// 212 pixels less the 12-pixel thumb over 0 to 100: two pixels a value.
const LE::Rect kSlider(20, 160, 212, 12);
// 100 values over 212 - 12 = 200 pixels of travel. It changes with the width of kSlider, the range
// given to HorizontalSlider and the thumb's width, which OnGUI checks to be 12.
constexpr float kValuesPerPixel = 0.5f;

// OnGUI runs once per GUI event, so several times a frame. The state therefore lives in the
// fields: each call hands the last state to the controls, logs a difference and stores what they
// return. The log lines are what RunControls checks.
class Controls : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(bool, toggled, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, value, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, skinSeen, .Flags(Kelto::kFieldNotSerialized));

    // RunControls works out where to grab the thumb from this 20, so the two change together.
    KELTO_METHOD_DECL(void, Awake, ()) { value = 20; }
    KELTO_METHOD_DECL(void, OnGUI, ())
    {
        LE::GUISkin* skin = LE::GUI::get_skin();
        // Without the flag each GUI event would log the skin again.
        if (!skinSeen)
        {
            skinSeen = true;
            // The stored styles as the skin's asset holds them.
            LE::Texture2D* box = skin->get_box()->get_normal()->get_background();
            const bool frame = box != nullptr && box->get_width() == 16 && box->get_height() == 16;
            const bool thumb = skin->get_horizontalSliderThumb()->get_fixedWidth() == 12;
            // Looked up in capitals and compared by pointer: the lookup has to ignore case and
            // return the skin's own button style, not an equal one.
            const bool found = skin->FindStyle(System::String::FromUTF8("BUTTON")) == skin->get_button();
            // Each part that holds adds a word with its own leading space, so a missing word in
            // the log names the part that failed.
            Record("skin", (std::string(frame ? " framed" : "") + (thumb ? " thumbed" : "") + (found ? " found" : ""))
                               .c_str());
        }
        // Up to EndGroup, rects count from the group's corner.
        LE::GUI::BeginGroup(LE::Rect(kGroupX, kGroupY, 300, 260));
        LE::GUI::Box(LE::Rect(0, 0, 300, 260), LE::GUIContent::Temp(System::String::FromUTF8("Controls")),
                     skin->get_box());
        LE::GUI::Label(LE::Rect(20, 30, 260, 24), System::String::FromUTF8("A label of the built-in skin"));
        // True only in the event that completes the press, so one tap logs one line.
        if (LE::GUI::Button(kButton, System::String::FromUTF8("Press")))
            Record("clicked");
        // Toggle returns the new state and keeps none itself. The old one must still be in the
        // field for the comparison; storing first would hide the change.
        const bool now = LE::GUI::Toggle(kToggle, toggled, LE::GUIContent::Temp(System::String::FromUTF8("Toggle")),
                                         skin->get_toggle());
        if (now != toggled)
            Record("toggled", now ? "true" : "false");
        toggled = now;
        const float moved = LE::GUI::HorizontalSlider(kSlider, value, 0, 100, skin->get_horizontalSlider(),
                                                      skin->get_horizontalSliderThumb());
        if (moved != value)
        {
            char text[32];
            // Six significant digits without trailing zeros: 45.0f becomes "45", the exact text
            // RunControls looks for.
            std::snprintf(text, sizeof text, "%.6g", double(moved));
            Record("value", text);
        }
        value = moved;
        LE::GUI::EndGroup();
    }
};

// A laid-out form: an area with a label, a text field and, on the right of a
// row, a fixed-width button. Each repaint keeps where the layout put the
// field and the button, in screen pixels.
const LE::Rect kFormArea(40, 40, 400, 200);
// Globals, so that RunLayoutForm can read them without finding the behaviour. They stay empty
// until the first repaint has run.
LE::Rect gFieldAt;
LE::Rect gButtonAt;

// The text goes round through the field: TextField gets the old string and returns the edited one,
// which becomes the old one of the next event. The layout needs the same controls in the same
// order in each event of a frame.
class LayoutForm : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(System::String*, text, .Flags(Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Awake, ()) { text = System::String::FromUTF8("12"); }
    KELTO_METHOD_DECL(void, OnGUI, ())
    {
        using LE::GUILayout;
        // The rects are final only once the layout event has placed the entries, so positions are
        // taken in the repaint alone.
        const bool repaint = LE::Event::get_current()->get_type() == LE::EventType::Repaint;
        GUILayout::BeginArea(kFormArea);
        GUILayout::Label(System::String::FromUTF8("Open id"), nullptr);
        System::String* typed = GUILayout::TextField(text, LE::LayoutOptions(GUILayout::MinWidth(200)));
        // LastNode means the latest control of the open group, so it has to be asked before
        // another control follows.
        if (repaint)
            gFieldAt = InArea(LastNode());
        GUILayout::BeginHorizontal(nullptr);
        GUILayout::FlexibleSpace();
        // Logs the text as it stood before this event. Typing arrives in earlier events than the
        // tap, so it is already stored by then.
        if (GUILayout::Button(System::String::FromUTF8("Enter"), LE::LayoutOptions(GUILayout::Width(120))))
            Record("entered", text->ToUTF8().c_str());
        // Still inside the row: after EndHorizontal the top group would be the area's, and its
        // last entry the whole row instead of the button.
        if (repaint)
            gButtonAt = InArea(LastNode());
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
        // Compares the characters, as an unchanged text may come back as another string object.
        if (!typed->Equals(text))
            Record("typed", typed->ToUTF8().c_str());
        text = typed;
    }

private:
    // The group's cursor stands one past the entry handed out last. At least one control must have
    // been placed in the group, or the index would be -1.
    static LE::Rect LastNode()
    {
        LE::GUILayoutGroup* group = LE::GUILayoutUtility::current->topLevel;
        return group->entries->get_Item(group->cursor - 1)->rect;
    }
    // Entries are placed relative to the area, taps are not: an entry at (0, 30) lies at (40, 70)
    // on the screen.
    static LE::Rect InArea(LE::Rect r)
    {
        return LE::Rect(r.get_x() + kFormArea.get_x(), r.get_y() + kFormArea.get_y(), r.get_width(), r.get_height());
    }
};
}  // namespace imguitest

// The namespace and name here are those the scene's "behaviour" line gives, so they must stay the
// same in both.
KELTO_DEFINE_NAMED(imguitest::Controls, "Tests", "Controls")
KELTO_DEFINE_NAMED(imguitest::LayoutForm, "Tests", "LayoutForm")

namespace
{
using namespace imguitest;

// The name "Panel" starts each line the behaviour logs, and RunLayoutForm swaps the class name in
// the last line; the checks depend on both.
const char* const kPanelScene =
    "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset backgroundColor 0.15 0.2 0.25 1\n"
    "object 4 GameObject\nset name Panel\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\nbehaviour 6 Vask.dll Tests Controls\n";

// A point of a control, in the screen's points (one a pixel here).
float CenterX(const LE::Rect& r)
{
    // For kToggle: 20 + 20 + 160 / 2 = 120.
    return kGroupX + r.get_x() + r.get_width() * 0.5f;
}
float CenterY(const LE::Rect& r)
{
    return kGroupY + r.get_y() + r.get_height() * 0.5f;
}

// Style fields the writer refuses, with the skin's class known (the player runs).
void CheckRefusedStyles(ScreenHarness& harness)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Each `error` is only a piece of the message. Object 9 in the background cases is refused
    // because the file made below holds objects 2 and 3 alone; the last case shows that a second
    // custom style is checked as well.
    const Case cases[] = {
        {"field m_box style name=box shade=1\n", "expected a field name and \"style\" with its key=value words"},
        {"field m_box style normal=2\n", "with its key=value words"},
        {"field m_box style border=1,2,3\n", "with its key=value words"},
        {"field m_box style wordWrap=yes\n", "with its key=value words"},
        {"field m_box style normal=9:1,1,1,1\n",
         "expected the local identifier of an object of the file in field \"m_Background\""},
        {"field m_CustomStyles styles box\n", "or \"styles\" alone"},
        {"style name=lost\n", "expected a \"field <name> styles\" line"},
        {"field m_box style name=box\nfield m_CustomStyles styles\nstyle name=a\nstyle name=b hover=9:0,0,0,1\n",
         "in field \"m_Background\""},
    };
    for (const Case& c : cases)
    {
        const std::string text = std::string("file b\nobject 2 Texture2D\n"
                                             "behaviour 3 LudraEngine.dll LudraEngine GUISkin\n") +
                                 c.text;
        std::istringstream input(text);
        DataDescriptionResult result;
        harness.Check(!CheckDataDescription(input, result) && result.error.find(c.error) != std::string::npos,
                      (std::string(c.error) + " / " + result.error).c_str());
    }
}

int RunControls()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    options.guiSkin = true;
    options.classes = [] { Kelto::ClassOf<Controls>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kPanelScene);
    harness.Launch();
    harness.RunFrames(2);
    // Two spaces: one from the recorder between "skin" and its text, one that starts the text.
    harness.Check(Events().Find("Panel skin  framed thumbed found") >= 0, "the built-in skin as stored");

    harness.Tap(CenterX(kButton), CenterY(kButton));
    // Read before the next tap, while the log holds a single release.
    const int release = Events().FindStarting("input release");
    const int clicked = Events().Find("Panel clicked");
    harness.Check(Events().CountOf("Panel clicked") == 1, "one click");
    harness.Check(release >= 0 && clicked >= 0 && Events().Frame(clicked) == Events().Frame(release),
                  "the click in the frame of the release");

    harness.Tap(CenterX(kToggle), CenterY(kToggle));
    // The count also catches a toggle that flips and flips back within one tap.
    harness.Check(Events().Find("Panel toggled true") >= 0 && Events().CountStarting("Panel toggled") == 1,
                  "the toggle flipped once");

    // The thumb of the value 20 lies at 40 pixels along the trough; 50
    // pixels further is 25 values more.
    const float thumbX = kGroupX + kSlider.get_x() + 20 / kValuesPerPixel + 6;
    // thumbX is 20 + 20 + 40 + 6 = 86, where 6 is half the thumb, so the press lands on its
    // middle.
    const float thumbY = CenterY(kSlider);
    // Five moves of 10 pixels, 5 values each; lines for values between 20 and 45 may come first,
    // and only the last one is looked for.
    harness.Drag(thumbX, thumbY, thumbX + 50, thumbY, 5);
    harness.Check(Events().Find("Panel value 45") >= 0, "dragged 50 pixels: 25 values more");
    harness.RunFrames(2);
    harness.MatchesGolden("imgui-controls");
    CheckRefusedStyles(harness);
    return harness.Finish();
}

int RunLayoutForm()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    options.guiSkin = true;
    options.classes = [] { Kelto::ClassOf<LayoutForm>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    std::string scene = kPanelScene;
    // The old name must occur in kPanelScene: if find fails, replace throws std::out_of_range.
    scene.replace(scene.find("Tests Controls"), std::string("Tests Controls").size(), "Tests LayoutForm");
    harness.Build(scene.c_str());
    harness.Launch();
    harness.RunFrames(2);
    // The field below the label, at least 200 wide; the button 120 wide at
    // the row's right end, below the field.
    harness.Check(gFieldAt.get_x() >= kFormArea.get_x() && gFieldAt.get_width() >= 200 &&
                      gFieldAt.get_y() > kFormArea.get_y(),
                  "the field below the label");
    // The area ends at x 440, so the button's right edge must lie above 420 and at most at 440,
    // which leaves room for margins.
    harness.Check(gButtonAt.get_width() == 120 && gButtonAt.get_xMax() <= kFormArea.get_xMax() &&
                      gButtonAt.get_xMax() > kFormArea.get_xMax() - 20 && gButtonAt.get_y() >= gFieldAt.get_yMax(),
                  "the button at the right end of the row below");
    // Gives the field the focus; without it the typed characters have nowhere to go.
    harness.Tap(gFieldAt.get_x() + 10, gFieldAt.get_y() + gFieldAt.get_height() * 0.5f);
    harness.Type("34");
    // Lets the form store the typed text before the button logs it.
    harness.RunFrames(2);
    harness.Tap(gButtonAt.get_x() + 60, gButtonAt.get_y() + gButtonAt.get_height() * 0.5f);
    harness.Check(Events().CountStarting("Panel entered") == 1, "one press of the button");
    harness.Check(Events().Find("Panel entered 1234") >= 0, "the typed text reached the form");
    harness.RunFrames(1);
    harness.MatchesGolden("imgui-layout-form");
    return harness.Finish();
}

TEST(ScreenHarness, AutomaticLayoutPlacesAFormThatAnswersTapsAndTyping)
{
    // This style runs the test program anew for the child, so the player starts with fresh
    // process-wide state and leaves none to the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Finish's result becomes the exit code, and any code but 0 fails the test.
    EXPECT_EXIT(std::exit(RunLayoutForm()), ::testing::ExitedWithCode(0), "");
}

TEST(ScreenHarness, OnGUIControlsDrawAndReact)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunControls()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
