// The canvas library's controls in the real player: an overlay canvas
// scaled from an 800 x 600 reference onto a 960 x 640 screen, with an event
// system, a touch module and a graphic raycaster, lays out a column of a
// button, two grouped toggles and a slider. Taps and a drag arrive as
// touches; the frame is drawn on Mesa's ES3 against its golden. The
// components are stored as older data stored them, under their fields'
// former names, so that they work only if those names are read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Canvas.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Screen.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/Raycasters/GraphicRaycaster.h"
#include "LudraUI/UI/Controls/Button.h"
#include "LudraUI/UI/Controls/Slider.h"
#include "LudraUI/UI/Controls/Toggle.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Layout/LayoutGroup.h"
#include "Tests/ScreenHarness/CanvasSceneLines.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"

namespace screencanvascontrols
{
using Kelto::Game::kKeltoAssembly;

// The stored button's click listener: logs "Probe clicked".
class ControlsProbe : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_METHOD_DECL(void, Clicked, ()) { Record("clicked"); }
};

// Description lines of one canvas element: a game object under `parent`
// (a rect transform's local identifier, 0 for none) with a rect transform
// spanning `anchors` (min x, min y, max x, max y) of its parent, offset by
// `offsets` (left, bottom, right, top); the game object lists `components`
// more components after it, at local identifiers id + 2 on.
struct Element
{
    int id;
    const char* name;
    int parent;
    float anchors[4];
    float offsets[4];
};

std::string ElementLines(const Element& e, int components)
{
    using canvasscene::Pair;
    const float* a = e.anchors;
    const float* o = e.offsets;
    // A rectangle from its anchors and edge offsets: the size delta is what
    // the edges add to the anchored span, the position their centre's shift.
    return canvasscene::RectElement(e.id, e.name, e.parent, Pair(a[0], a[1]), Pair(a[2], a[3]), "0.5 0.5",
                                    Pair((o[0] + o[2]) / 2, (o[1] + o[3]) / 2), Pair(o[2] - o[0], o[3] - o[1]),
                                    components + 1);
}

// A canvas renderer and a plain image of that colour at `id` and id + 1.
std::string ImageLines(int id, const char* colour)
{
    return canvasscene::CanvasRenderer(id) + canvasscene::ImageBehaviour(id + 1, colour);
}

// A layout element asking for that preferred height.
std::string HeightLines(int id, float height)
{
    return "behaviour " + std::to_string(id) + " LudraEngine.UI.dll LudraEngine.UI LayoutElement\n" +
           "field m_IgnoreLayout bool false\nfield m_MinWidth float -1\nfield m_MinHeight float -1\n"
           "field m_PreferredWidth float -1\nfield m_PreferredHeight float " +
           std::to_string(height) + "\nfield m_FlexibleWidth float -1\nfield m_FlexibleHeight float -1\n";
}

// A control's stored selectable fields, as older data stored them: the
// navigation, transition and colours under their first names, the
// highlighted colour, sprite and trigger under their "selected" names, and
// the target graphic under `targetField` (each class keeps one layout in a
// file). Navigation runs up and down the column; the colours are the
// default block's but for a blue-white highlight; the highlighted look has
// a sprite (which no tint shows); the triggers are the defaults.
std::string SelectableLines(int transition, const char* targetField, int target)
{
    return "field navigation object Navigation\nfield m_Mode int 2\nfield m_SelectOnUp ref 0 Selectable\n"
           "field m_SelectOnDown ref 0 Selectable\nfield m_SelectOnLeft ref 0 Selectable\n"
           "field m_SelectOnRight ref 0 Selectable\nend\n"
           "field transition int " +
           std::to_string(transition) +
           "\nfield colors object ColorBlock\nfield m_NormalColor color 1 1 1 1\n"
           "field m_SelectedColor color 0.75 0.85 1 1\n"
           "field m_PressedColor color 0.7843137 0.7843137 0.7843137 1\n"
           "field m_DisabledColor color 0.7843137 0.7843137 0.7843137 0.5019608\nfield m_ColorMultiplier float 1\n"
           "field m_FadeDuration float 0.1\nend\n"
           "field m_SpriteState object SpriteState\nfield m_SelectedSprite ref 31 Sprite\n"
           "field m_PressedSprite ref 0 Sprite\nfield m_DisabledSprite ref 0 Sprite\nend\n"
           "field m_AnimationTriggers object AnimationTriggers\nfield m_NormalTrigger string Normal\n"
           "field m_SelectedTrigger string Highlighted\nfield m_PressedTrigger string Pressed\n"
           "field m_DisabledTrigger string Disabled\nend\n"
           "field m_Interactable bool true\nfield " +
           targetField + " ref " + std::to_string(target) + " Graphic\n";
}

// A persistent call of the probe's "Clicked", without argument, at run time.
const char* const kClickCall =
    "field m_PersistentCalls object PersistentCallGroup\nfield m_Calls list PersistentCall\nitem\n"
    "field m_Target ref 22 Object\nfield m_MethodName string Clicked\nfield m_Mode int 1\n"
    "field m_Arguments object ArgumentCache\nfield m_ObjectArgument ref 0 Object\nfield m_IntArgument int 0\n"
    "field m_FloatArgument float 0\nfield m_BoolArgument bool false\nend\n"
    "field m_CallState int 2\nend\nend\n";

// A toggle row at `id`: the toggle (id + 4) in the group at 205, tinting
// its box (id + 10) and fading the check inside it (id + 20); `extra`
// adds components after it (id + 5 on). The highlighted trigger is given
// apart, so that a test sees it read.
std::string ToggleLines(int id, const char* name, bool on, int transition, const char* litTrigger, const char* extra)
{
    std::string text = ElementLines({id, name, 201, {0, 1, 0, 1}, {0, -50, 360, 0}}, *extra != '\0' ? 4 : 3);
    text += HeightLines(id + 2, 50);
    text += canvasscene::CanvasRenderer(id + 3);
    text += "behaviour " + std::to_string(id + 4) + " LudraEngine.UI.dll LudraEngine.UI Toggle\n";
    std::string selectable = SelectableLines(transition, "m_HighlightGraphic", id + 13);
    selectable.replace(selectable.find("Highlighted"), std::string("Highlighted").size(), litTrigger);
    text += selectable + "field toggleTransition int 1\nfield graphic ref " + std::to_string(id + 23) +
            " Graphic\nfield m_Group ref 205 ToggleGroup\nfield m_IsActive bool " + (on ? "true" : "false") + "\n";
    text += extra;
    text += ElementLines({id + 10, "Box", id + 1, {0, 0.5f, 0, 0.5f}, {10, -20, 50, 20}}, 2);
    text += ImageLines(id + 12, "0.85 0.87 0.9 1");
    text += ElementLines({id + 20, "Check", id + 11, {0.5f, 0.5f, 0.5f, 0.5f}, {-12, -12, 12, 12}}, 2);
    text += ImageLines(id + 22, "0.2 0.75 0.35 1");
    return text;
}

// An animator controller whose four states are entered by the four default
// triggers, from any state at once.
std::string LookControllerLines()
{
    std::string text = "object 50 AnimationClip\nset name still\nset constant 0\nset stopTime 1\n"
                       "object 51 AnimatorController\nset name looks\n";
    const char* looks[] = {"Normal", "Highlighted", "Pressed", "Disabled"};
    for (const char* look : looks)
        text += std::string("set parameter ") + look + " trigger 0\n";
    text += "set stateMachine\n";
    for (const char* look : looks)
        text += std::string("set state ") + look + " 0\n";
    for (const char* look : looks)
        text += std::string("set transition any ") + look + " 0\nset condition 1 " + look + " 0\n";
    return text + "set layer 0 1\nref clip 50\n";
}

// The camera that clears the screen; the event system with its touch
// module; a sprite; the overlay canvas, its scaler (800 x 600, matched on
// the width) and its raycaster, which stores its two settings under their
// former names; the column of controls (a vertical group, aligned by its
// former field name to the middle, and the toggles' group): a button, two
// toggles (the first on, the second shown by an animator) and a slider.
std::string Scene()
{
    std::string scene =
        "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
        "object 2 Transform\nset position 0 0 -10\n"
        "object 3 Camera\nset backgroundColor 0.1 0.1 0.15 1\n"
        "object 10 GameObject\nset name Events\nset active 1\nref component 11\nref component 12\n"
        "ref component 13\n"
        "object 11 Transform\n"
        "behaviour 12 LudraEngine.UI.dll LudraEngine.EventSystems EventSystem\n"
        "field m_FirstSelected ref 0 GameObject\nfield m_sendNavigationEvents bool true\n"
        "field m_DragThreshold int 5\n"
        "behaviour 13 LudraEngine.UI.dll LudraEngine.EventSystems TouchInputModule\n"
        "field m_AllowActivationOnStandalone bool false\n"
        "object 20 GameObject\nset name Probe\nset active 1\nref component 21\nref component 22\n"
        "object 21 Transform\n"
        "behaviour 22 Vask.dll Tests ControlsProbe\n"
        "object 30 Texture2D\nset frame 16 235 235 240 255 40 60 140 255\n"
        "object 31 Sprite\nset name Framed\nset rect 0 0 16 16\nset pixelsToUnits 25\nref texture 30\n" +
        LookControllerLines() +
        "object 100 GameObject\nset name Overlay\nset active 1\nref component 101\nref component 102\n"
        "ref component 103\nref component 104\n"
        "object 101 RectTransform\n"
        "object 102 Canvas\nset renderMode 0\n"
        "behaviour 103 LudraEngine.UI.dll LudraEngine.UI CanvasScaler\n"
        "field m_UiScaleMode int 1\nfield m_ReferencePixelsPerUnit float 100\nfield m_ScaleFactor float 1\n"
        "field m_ReferenceResolution vector2 800 600\nfield m_ScreenMatchMode int 0\n"
        "field m_MatchWidthOrHeight float 0\nfield m_PhysicalUnit int 3\nfield m_FallbackScreenDPI float 96\n"
        "field m_DefaultSpriteDPI float 96\nfield m_DynamicPixelsPerUnit float 1\n"
        "behaviour 104 LudraEngine.UI.dll LudraEngine.UI GraphicRaycaster\n"
        "field ignoreReversedGraphics bool false\nfield blockingObjects int 3\n";
    // The column: 360 wide and 320 high in the canvas's middle, its
    // children spread over its width, 20 apart, centred vertically.
    scene += ElementLines({200, "Column", 101, {0.5f, 0.5f, 0.5f, 0.5f}, {-180, -160, 180, 160}}, 4);
    scene += ImageLines(202, "0.22 0.24 0.3 1");
    scene += "behaviour 204 LudraEngine.UI.dll LudraEngine.UI VerticalLayoutGroup\n"
             "field m_Alignment int 4\nfield m_Spacing float 20\nfield m_ChildForceExpandWidth bool true\n"
             "field m_ChildForceExpandHeight bool false\n"
             "behaviour 205 LudraEngine.UI.dll LudraEngine.UI ToggleGroup\nfield m_AllowSwitchOff bool false\n";
    // The button tints its face, a child, and calls the probe; its
    // highlighted look, blue-white, is stored under the colour's former name.
    scene += ElementLines({300, "Button", 201, {0, 1, 0, 1}, {0, -60, 360, 0}}, 2);
    scene += HeightLines(302, 60);
    scene += "behaviour 303 LudraEngine.UI.dll LudraEngine.UI Button\n" + SelectableLines(1, "highlightGraphic", 313) +
             "field onClick object ButtonClickedEvent\n" + kClickCall + "end\n";
    scene += ElementLines({310, "Face", 301, {0, 0, 1, 1}, {0, 0, 0, 0}}, 2);
    scene += ImageLines(312, "0.25 0.55 0.95 1");
    scene += ToggleLines(500, "First", true, 1, "Lit", "");
    scene += ToggleLines(600, "Second", false, 3, "Highlighted", "object 605 Animator\nref controller 51\n");
    // The slider: a track, a fill inside its ends and a handle 20 wide
    // over them, the handle tinted.
    scene += ElementLines({400, "Slider", 201, {0, 1, 0, 1}, {0, -40, 360, 0}}, 4);
    scene += ImageLines(402, "0.1 0.1 0.12 1");
    scene += HeightLines(404, 40);
    scene += "behaviour 405 LudraEngine.UI.dll LudraEngine.UI Slider\n" + SelectableLines(1, "m_TargetGraphic", 443) +
             "field m_FillRect ref 421 RectTransform\nfield m_HandleRect ref 441 RectTransform\n"
             "field m_Direction int 0\nfield m_MinValue float 0\nfield m_MaxValue float 1\n"
             "field m_WholeNumbers bool false\nfield m_Value float 0\n"
             // A field the slider has never had is passed over.
             "field m_Notches int 4\n";
    scene += ElementLines({410, "Fill Area", 401, {0, 0, 1, 1}, {10, 10, -10, -10}}, 0);
    scene += ElementLines({420, "Fill", 411, {0, 0, 0, 1}, {0, 0, 0, 0}}, 2);
    scene += ImageLines(422, "1 0.55 0.1 1");
    scene += ElementLines({430, "Handle Slide Area", 401, {0, 0, 1, 1}, {10, 0, -10, 0}}, 0);
    scene += ElementLines({440, "Handle", 431, {0, 0, 0, 1}, {-10, 0, 10, 0}}, 2);
    scene += ImageLines(442, "0.95 0.95 0.95 1");
    return scene;
}

LudraEngine::GameObject* Find(const char* name)
{
    return LudraEngine::GameObject::Find(Kelto::Str(name));
}

// The centre of the rectangle in screen pixels (an overlay canvas's world
// space), as the harness touches it: in points, from the screen's top.
struct Point
{
    float x, y;
};
Point TouchPointOf(LudraEngine::Transform* transform)
{
    auto* rect = dynamic_cast<LudraEngine::RectTransform*>(transform);
    if (rect == nullptr)
        return {-1, -1};
    Kelto::Array<LudraEngine::Vector3>* corners = Kelto::Array<LudraEngine::Vector3>::New(4);
    rect->GetWorldCorners(corners);
    const LudraEngine::Vector3 low = (*corners)[0];
    const LudraEngine::Vector3 high = (*corners)[2];
    return {(low.x + high.x) / 2, float(LudraEngine::Screen::get_height()) - (low.y + high.y) / 2};
}
Point TouchPointOf(const char* name)
{
    LudraEngine::GameObject* go = Find(name);
    return TouchPointOf(go != nullptr ? go->get_transform() : nullptr);
}

template <class T>
T* ComponentOf(const char* name)
{
    LudraEngine::GameObject* go = Find(name);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

// The look the second toggle's animator shows.
bool ShowsLook(const char* look)
{
    auto* animator = ComponentOf<LudraEngine::Animator>("Second");
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName(Kelto::Str(look));
}

bool Same(LudraEngine::Object* a, LudraEngine::Object* b)
{
    return a != nullptr && LudraEngine::Object::op_Equality(a, b);
}

// The highlight stored under the colour's former name.
bool IsBlueWhite(LudraEngine::Color c)
{
    return c.r == 0.75f && c.g == 0.85f && c.b == 1 && c.a == 1;
}

void CheckFormerNames(ScreenHarness& harness)
{
    using namespace LudraEngine::UI;
    auto* raycaster = ComponentOf<GraphicRaycaster>("Overlay");
    harness.Check(raycaster != nullptr && !raycaster->get_ignoreReversedGraphics() &&
                      raycaster->get_blockingObjects() == GraphicRaycaster::BlockingObjects::All,
                  "the raycaster's settings are read under their former names");
    auto* group = ComponentOf<VerticalLayoutGroup>("Column");
    harness.Check(group != nullptr && group->get_childAlignment() == LudraEngine::TextAnchor::MiddleCenter,
                  "the column's alignment is read under its former name");
    auto* button = ComponentOf<Button>("Button");
    harness.Check(button != nullptr && button->get_navigation().get_mode() == Navigation::Mode::Vertical &&
                      IsBlueWhite(button->get_colors().get_highlightedColor()) &&
                      button->get_spriteState().get_highlightedSprite() != nullptr &&
                      Same(button->get_targetGraphic(), ComponentOf<Graphic>("Face")),
                  "the button's navigation, colours, sprites and target are read under their former names");
    auto* first = ComponentOf<Toggle>("First");
    auto* second = ComponentOf<Toggle>("Second");
    harness.Check(first != nullptr && second != nullptr && first->get_isOn() && !second->get_isOn() &&
                      second->get_transition() == Selectable::Transition::Animation &&
                      first->get_animationTriggers()->get_highlightedTrigger()->ToUTF8() == "Lit" &&
                      Same(first->get_targetGraphic(), first->get_transform()->GetChild(0)->GetComponent<Graphic>()),
                  "the toggles' state, transition, trigger and target are read under their former names");
}

int Run()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.player.width = 960;
    options.player.height = 640;
    options.classes = [] { Kelto::ClassOf<ControlsProbe>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene();
    if (!harness.Build(scene.c_str()) || !harness.Launch())
        return harness.Finish();
    harness.RunUntil([&] { return harness.Frame() >= 5; }, "frame 5", 20);
    CheckFormerNames(harness);
    auto* overlay = ComponentOf<LudraEngine::Canvas>("Overlay");
    harness.Check(overlay != nullptr && overlay->get_scaleFactor() == 1.2f, "the canvas scales by 960 / 800");
    harness.Check(ShowsLook("Normal"), "the second toggle starts normal");

    const Point button = TouchPointOf("Button");
    harness.Tap(button.x, button.y);
    harness.Check(Events().CountOf("Probe clicked") == 1, "a tap on the button calls its stored listener");

    // The second toggle: pressed while held, then on (the first off), and
    // highlighted as the selection.
    auto* first = ComponentOf<LudraEngine::UI::Toggle>("First");
    auto* second = ComponentOf<LudraEngine::UI::Toggle>("Second");
    const Point toggle = TouchPointOf(second != nullptr ? second->get_transform()->GetChild(0) : nullptr);
    harness.Press(1, toggle.x, toggle.y);
    harness.RunFrames(2);
    harness.Check(ShowsLook("Pressed"), "the held toggle is pressed");
    harness.Release(1, toggle.x, toggle.y);
    harness.RunFrames(2);
    harness.Check(first != nullptr && second != nullptr && !first->get_isOn() && second->get_isOn(),
                  "a tap on the second toggle turns the first off");
    harness.Check(ShowsLook("Highlighted"), "the tapped toggle is highlighted");

    // The handle, at the low end, dragged to the middle of its area.
    auto* slider = ComponentOf<LudraEngine::UI::Slider>("Slider");
    const Point handle = TouchPointOf("Handle");
    const Point middle = TouchPointOf("Handle Slide Area");
    harness.Drag(handle.x, handle.y, middle.x, middle.y, 8);
    harness.Check(slider != nullptr && std::fabs(slider->get_value() - 0.5f) <= 0.1f,
                  "the dragged handle sets about half the range");
    harness.Check(ShowsLook("Normal"), "the toggle, no longer selected, is normal");

    harness.RunFrames(20);  // every fade ends
    harness.MatchesGolden("canvas-controls");

    if (second != nullptr)
        second->set_interactable(false);
    harness.RunFrames(2);
    harness.Check(ShowsLook("Disabled"), "the toggle no longer interactable is disabled");

    // With the current event system disabled no system is current: input
    // stops even though nothing else changed.
    auto* events = ComponentOf<LudraEngine::EventSystems::EventSystem>("Events");
    if (events != nullptr)
        events->set_enabled(false);
    harness.Tap(button.x, button.y);
    harness.RunFrames(2);
    harness.Check(Events().CountOf("Probe clicked") == 1, "without a current event system a tap calls nothing");
    const int status = harness.Finish();
    if (status != 0)
        Events().Print();
    return status;
}
}  // namespace screencanvascontrols

KELTO_DEFINE_NAMED(screencanvascontrols::ControlsProbe, "Tests", "ControlsProbe")

TEST(ScreenHarness, CanvasControlsMatchGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvascontrols::Run()), ::testing::ExitedWithCode(0), "");
}
