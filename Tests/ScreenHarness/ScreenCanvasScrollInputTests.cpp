// Input fields in the real player, on the phone's road: a tap opens the
// one on-screen keyboard with the field's settings, a tap on a second field
// closes the first's editing before the second's keyboard opens, typed text
// comes back through the field and shows masked, and the keyboard's Done
// ends the editing once. Beside a scroll view and its bar, dragged and left to settle,
// the last frame is drawn on Mesa's ES3 against its golden.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraUI/UI/Controls/InputField.h"
#include "LudraUI/UI/Controls/ScrollRect.h"
#include "LudraUI/UI/Controls/Scrollbar.h"
#include "Tests/ScreenHarness/CanvasSceneLines.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"

namespace screencanvasscrollinput
{
using LudraEngine::UI::InputField;

// Hears each field's end of editing: "<field> end edit, <n> characters"
// (never the text: one of them is a password).
class FieldProbe : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_METHOD_DECL(void, Start, ())
    {
        Listen("Name");
        Listen("Password");
    }

private:
    void Listen(const char* name)
    {
        LudraEngine::GameObject* go = LudraEngine::GameObject::Find(Kelto::Str(name));
        InputField* field = go != nullptr ? go->GetComponent<InputField>() : nullptr;
        if (field == nullptr)
            return;
        const std::string label = name;
        field->get_onEndEdit()->AddListener(
            LudraEngine::Events::LudraAction<System::String*>::FromLambda([label](System::String* text) {
                ::Events().Add("%s end edit, %d characters", label.c_str(), text != nullptr ? text->get_Length() : -1);
            }));
    }
};

// The built-in font, its texture and a material drawing it.
const char* const kFont =
    "object 40 Font\nset builtin Arial.ttf\nref texture 41\nref material 42\n"
    "object 41 Texture2D\nset builtin Arial.ttf\n"
    "object 42 Material\nset name Canvas Font\nref shader 43\nref texture 41\n"
    "object 43 Shader\nset sample Text Mesh\n";

// A text over its parent's rectangle less a margin of 6 (ids id to id + 3).
std::string TextElement(int id, const char* name, int parent, const char* colour, int fontStyle,
                        const char* shown = nullptr)
{
    return canvasscene::RectElement(id, name, parent, "0 0", "1 1", "", "", "-12 -6", 3) +
           canvasscene::CanvasRenderer(id + 2) +
           canvasscene::TextBehaviour(id + 3, colour, 40, 20, fontStyle, 3, false, shown != nullptr ? shown : "");
}

// A field centred on (x, y) from the canvas's lower left, w x h: its
// background image is its target graphic (hit by the raycaster), its text
// and placeholder children are ids id + 10 and id + 20.
std::string FieldElement(int id, const char* name, int parent, float x, float y, float w, float h,
                         int contentType, int inputType)
{
    std::string text =
        canvasscene::RectElement(id, name, parent, "0 0", "0 0", "", canvasscene::Pair(x, y), canvasscene::Pair(w, h),
                                 4) +
        canvasscene::CanvasRenderer(id + 2) +
        canvasscene::GraphicBehaviour(id + 3, canvasscene::kImageClass, "0.95 0.95 0.97 1") + "behaviour " +
        std::to_string(id + 4) + " LudraEngine.UI.dll LudraEngine.UI InputField\n"
        "field m_TargetGraphic ref " + std::to_string(id + 3) + " Graphic\n"
        "field m_TextComponent ref " + std::to_string(id + 13) + " Text\n"
        "field m_Placeholder ref " + std::to_string(id + 23) + " Graphic\n"
        "field m_ContentType int " + std::to_string(contentType) + "\n"
        "field m_InputType int " + std::to_string(inputType) + "\n";
    text += TextElement(id + 10, "Text", id + 1, "0.1 0.1 0.15 1", 0);
    text += TextElement(id + 20, "Placeholder", id + 1, "0.55 0.55 0.6 1", 2, name);
    return text;
}

// The overlay canvas with its raycaster, an event system with the touch
// input module, the two fields and the probe.
std::string Scene()
{
    std::string scene =
        "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
        "object 2 Transform\nset position 0 0 -10\n"
        "object 3 Camera\nset backgroundColor 0.1 0.1 0.15 1\n"
        "object 200 GameObject\nset name Overlay\nset active 1\nref component 201\nref component 202\n"
        "ref component 203\n"
        "object 201 RectTransform\n"
        "object 202 Canvas\nset renderMode 0\n"
        "behaviour 203 LudraEngine.UI.dll LudraEngine.UI GraphicRaycaster\n"
        "object 100 GameObject\nset name Events\nset active 1\nref component 101\nref component 102\n"
        "ref component 103\n"
        "object 101 Transform\n"
        "behaviour 102 LudraEngine.UI.dll LudraEngine.EventSystems EventSystem\n"
        "behaviour 103 LudraEngine.UI.dll LudraEngine.EventSystems TouchInputModule\n"
        "object 110 GameObject\nset name Probe\nset active 1\nref component 111\nref component 112\n"
        "object 111 Transform\n"
        "behaviour 112 Vask.dll Tests FieldProbe\n";
    scene += kFont;
    // Standard (0) and Password (7, input type 2).
    scene += FieldElement(300, "Name", 201, 360, 240, 200, 40, 0, 0);
    scene += FieldElement(400, "Password", 201, 360, 180, 200, 40, 7, 2);
    return scene;
}

// A coloured image, anchored at its parent's top left by its own top left,
// at (x, -y) (ids id to id + 3).
std::string Block(int id, const char* name, int parent, float x, float y, float w, float h, const char* colour)
{
    return canvasscene::RectElement(id, name, parent, "0 1", "0 1", "0 1", canvasscene::Pair(x, -y),
                                    canvasscene::Pair(w, h), 3) +
           canvasscene::CanvasRenderer(id + 2) + canvasscene::GraphicBehaviour(id + 3, canvasscene::kImageClass, colour);
}

// The scroll view: a 200 x 200 view centred on (130, 160) that masks its
// content, a 200 x 600 column of six 100-high coloured blocks, and right of
// it a bottom-to-top scroll bar (16 x 200, its handle in a sliding area 2
// in from each edge) that the view sizes and places.
std::string ScrollView(int parent)
{
    using canvasscene::CanvasRenderer;
    using canvasscene::GraphicBehaviour;
    using canvasscene::kImageClass;
    using canvasscene::RectElement;
    std::string view =
        RectElement(500, "View", parent, "0 0", "0 0", "", "130 160", "200 200", 5) + CanvasRenderer(502) +
        GraphicBehaviour(503, kImageClass, "0.2 0.2 0.25 1") +
        "behaviour 504 LudraEngine.UI.dll LudraEngine.UI Mask\nfield m_ShowMaskGraphic bool true\n"
        "behaviour 505 LudraEngine.UI.dll LudraEngine.UI ScrollRect\n"
        "field m_Content ref 511 RectTransform\nfield m_Horizontal bool false\nfield m_Vertical bool true\n"
        "field m_MovementType int 1\nfield m_Elasticity float 0.1\nfield m_Inertia bool true\n"
        "field m_DecelerationRate float 0.135\nfield m_ScrollSensitivity float 1\n"
        "field m_HorizontalScrollbar ref 0 Scrollbar\nfield m_VerticalScrollbar ref 604 Scrollbar\n" +
        RectElement(510, "Content", 501, "0 1", "0 1", "0 1", "", "200 600", 1);
    const char* colours[] = {"0.9 0.3 0.3 1", "0.95 0.6 0.2 1", "0.9 0.85 0.25 1",
                             "0.35 0.8 0.4 1", "0.3 0.55 0.9 1", "0.6 0.4 0.85 1"};
    for (int i = 0; i < 6; ++i)
        view += Block(520 + 10 * i, ("Row" + std::to_string(i)).c_str(), 511, 0, 100.0f * float(i), 200, 100,
                      colours[i]);
    view += RectElement(600, "Scrollbar", parent, "0 0", "0 0", "", "240 160", "16 200", 4) + CanvasRenderer(602) +
            GraphicBehaviour(603, kImageClass, "0.3 0.3 0.35 1") +
            "behaviour 604 LudraEngine.UI.dll LudraEngine.UI Scrollbar\n"
            "field m_TargetGraphic ref 623 Graphic\nfield m_HandleRect ref 621 RectTransform\n"
            "field m_Direction int 2\nfield m_Value float 1\nfield m_Size float 0.2\nfield m_NumberOfSteps int 0\n" +
            RectElement(610, "Sliding Area", 601, "0 0", "1 1", "", "", "-4 -4", 1) +
            RectElement(620, "Handle", 611, "", "", "", "", "0 0", 3) + CanvasRenderer(622) +
            GraphicBehaviour(623, kImageClass, "0.85 0.85 0.9 1");
    return view;
}

std::string ScrollScene()
{
    std::string scene = Scene();
    // Only the password field, on the right; the view on the left.
    const size_t name = scene.find("object 300 GameObject");
    const size_t password = scene.find("object 400 GameObject");
    scene.erase(name, password - name);
    return scene + ScrollView(201);
}

int RunScrollAndPassword()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    options.classes = [] { Kelto::ClassOf<FieldProbe>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = ScrollScene();
    if (!harness.Build(scene.c_str()) || !harness.Launch())
        return harness.Finish();
    harness.RunFrames(2);
    // The view spans 30 to 230 across and 60 to 260 down: the content is
    // dragged 150 points up and held there until it stops, let go, and
    // left to settle for 60 frames.
    harness.Press(7, 130, 220);
    harness.RunFrames(1);
    for (int step = 1; step <= 10; ++step)
    {
        harness.Move(7, 130, 220 - 15.0f * float(step));
        harness.RunFrames(1);
    }
    harness.RunFrames(20);
    harness.Release(7, 130, 70);
    harness.RunFrames(60);
    LudraEngine::GameObject* view = LudraEngine::GameObject::Find(Kelto::Str("View"));
    auto* scroll = view != nullptr ? view->GetComponent<LudraEngine::UI::ScrollRect>() : nullptr;
    harness.Check(scroll != nullptr, "the scroll view is found");
    if (scroll != nullptr)
    {
        const float at = scroll->get_verticalNormalizedPosition();
        ::Events().Add("scroll position %.4f", at);
        harness.Check(at >= 0 && at <= 1 && scroll->get_velocity().y == 0, "the content rests inside its limits");
        // The bar shows the visible third at the view's position.
        LudraEngine::GameObject* barObject = LudraEngine::GameObject::Find(Kelto::Str("Scrollbar"));
        auto* bar = barObject != nullptr ? barObject->GetComponent<LudraEngine::UI::Scrollbar>() : nullptr;
        harness.Check(bar != nullptr, "the scroll bar is found");
        if (bar != nullptr)
        {
            ::Events().Add("scroll bar value %.4f, size %.4f", bar->get_value(), bar->get_size());
            harness.Check(std::fabs(bar->get_value() - at) < 1e-4f && std::fabs(bar->get_size() - 1.0f / 3) < 1e-4f,
                          "the bar's value is the view's position, its size the visible share");
        }
    }
    harness.Tap(360, 140);
    harness.RunFrames(1);
    harness.Check(Events().FindStarting("keyboard open text= type=0 autocorrection=0 multiline=0 secure=1 ") >= 0,
                  "the password's keyboard");
    harness.Type("hello");
    harness.RunFrames(2);
    harness.Check(harness.KeyboardDone(), "the keyboard was editing");
    harness.RunFrames(2);
    harness.Check(Events().CountOf("Password end edit, 5 characters") == 1, "the editing ended once");
    harness.MatchesGolden("canvas-scroll-input");
    const int status = harness.Finish();
    if (status != 0)
        Events().Print();
    return status;
}

int RunSharedKeyboard()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.classes = [] { Kelto::ClassOf<FieldProbe>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene();
    if (!harness.Build(scene.c_str()) || !harness.Launch())
        return harness.Finish();
    harness.RunFrames(2);
    // Taps are in points from the top left: the name field spans 260 to 460
    // across and 60 to 100 down, the password field 120 to 160 down.
    harness.Tap(300, 80);
    harness.RunFrames(1);
    harness.Check(Events().CountStarting("keyboard open") == 1, "a tap opens the keyboard once");
    harness.Check(Events().FindStarting("keyboard open text= type=0 autocorrection=0 multiline=0 secure=0 ") >= 0,
                  "the name field's keyboard: plain, single line");
    harness.Tap(300, 140);
    harness.RunFrames(1);
    harness.Check(Events().CountOf("Name end edit, 0 characters") == 1, "moving on ends the first field once");
    harness.Check(Events().CountStarting("keyboard open") == 2, "the second field opens its own keyboard");
    harness.Check(Events().FindStarting("keyboard open text= type=0 autocorrection=0 multiline=0 secure=1 ") >= 0,
                  "a password opens a secure keyboard without corrections");
    harness.Type("hello");
    harness.RunFrames(2);
    harness.Check(harness.KeyboardDone(), "the keyboard was editing");
    harness.RunFrames(2);
    harness.Check(Events().CountOf("Password end edit, 5 characters") == 1, "Done ends the password's editing once");
    harness.Check(Events().CountOf("Name end edit, 0 characters") == 1, "the name field heard nothing more");
    LudraEngine::GameObject* shown = LudraEngine::GameObject::Find(Kelto::Str("Password/Text"));
    auto* label = shown != nullptr ? shown->GetComponent<LudraEngine::UI::Text>() : nullptr;
    harness.Check(label != nullptr && label->get_text()->ToUTF8() == "*****", "the password shows masked");
    const int status = harness.Finish();
    if (status != 0)
        Events().Print();
    return status;
}
}  // namespace screencanvasscrollinput

KELTO_DEFINE_NAMED(screencanvasscrollinput::FieldProbe, "Tests", "FieldProbe")

TEST(ScreenHarness, CanvasInputFieldsShareTheOnScreenKeyboard)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvasscrollinput::RunSharedKeyboard()), ::testing::ExitedWithCode(0), "");
}

TEST(ScreenHarness, CanvasScrollRectAndPasswordFieldOnMesa)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvasscrollinput::RunScrollAndPassword()), ::testing::ExitedWithCode(0), "");
}
