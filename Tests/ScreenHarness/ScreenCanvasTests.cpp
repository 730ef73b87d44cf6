// Canvases in the real player: an overlay canvas of six elements (two
// materials, a mask clipping its child, a canvas group at half alpha) over a
// world canvas that the scene's camera sees, drawn on Mesa's ES3 against
// their golden; on the recording device the overlay's batches in the
// batching's order, after the camera's draws, and on the Metal substitute
// through the canvas shader's Metal programs; and a button-like element
// whose stored listener runs when a tap lands inside its rectangle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/RectTransformUtility.h"
#include "Tests/ScreenHarness/CanvasQuads.h"
#include "Tests/ScreenHarness/CanvasSceneLines.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace screencanvas
{
using Kelto::Game::kKeltoAssembly;

// A stored event is of a serializable class of its own, as components'
// events are.
class ClickedEvent : public LudraEngine::Events::LudraEvent<>
{
    KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<>)
    KELTO_CLASS_OPTIONS(.Serializable())
};

// A button-like element: a press inside its rectangle invokes its event,
// whose stored listeners the scene gives it; "Pressed" is one to name.
class CanvasButton : public CanvasQuads
{
    KELTO_SCRIPT_CLASS(CanvasQuads)
public:
    KELTO_MEMBER(ClickedEvent*, onClick);
    KELTO_METHOD_DECL(void, Update, ())
    {
        if (!LudraEngine::Input::GetMouseButtonDown(0))
            return;
        const LudraEngine::Vector3 at = LudraEngine::Input::get_mousePosition();
        auto* rect = Kelto::Cast<LudraEngine::RectTransform>(get_transform());
        if (LudraEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, LudraEngine::Vector2(at.x, at.y),
                                                                            nullptr))
            Kelto::NotNull(onClick.Get())->Invoke();
    }
    KELTO_METHOD_DECL(void, Pressed, ()) { Record("Pressed"); }
};

// An element: a game object under `parent` (a rect transform's id, 0 for
// none) with a rect transform anchored at the parent's lower-left corner
// (or its centre), a canvas renderer and a CanvasQuads behaviour of one
// quad over its rectangle; ids id to id + 3.
std::string Element(int id, const char* name, int parent, float x, float y, float width, float height,
                    const char* colour, int material, bool mask = false, bool centred = false)
{
    const char* anchor = centred ? "0.5 0.5" : "0 0";
    return canvasscene::RectElement(id, name, parent, anchor, anchor, "", canvasscene::Pair(x, y),
                                    canvasscene::Pair(width, height), 3) +
           canvasscene::CanvasRenderer(id + 2) + "behaviour " + std::to_string(id + 3) +
           " Vask.dll Tests CanvasQuads\nfield material ref " + std::to_string(material) +
           " Material\nfield texture ref 0 Texture\nfield isMask bool " + (mask ? "true" : "false") +
           "\nfield quads list CanvasQuad\nitem\nfield area rect " + canvasscene::Pair(-width / 2, -height / 2) + " " +
           canvasscene::Pair(width, height) + "\nfield color color " + colour + "\nend\n";
}

std::string Scene()
{
    std::string scene =
        // The camera, looking along +z at the world canvas.
        "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
        "object 2 Transform\nset position 0 0 -10\n"
        "object 3 Camera\nset backgroundColor 0.1 0.1 0.15 1\n"
        // The materials: the canvas's default (none named), a striped one,
        // and its copy that draws only inside a mask.
        "object 40 Material\nset name Striped\nref shader 42\nref texture 41\n"
        "object 41 Texture2D\nset stripe 4 255 255 255 255 80 120 220 255\n"
        "object 42 Shader\nset builtin UI-Default.shader\n"
        "object 43 Material\nset name Striped Masked\nref shader 42\nref texture 41\n"
        "set float _Stencil 1\nset float _StencilComp 3\n"
        // A world canvas six units wide at the view's lower right (a root
        // rect transform's anchored position is its place).
        "object 100 GameObject\nset name World\nset active 1\nref component 101\nref component 102\n"
        "object 101 RectTransform\nset anchoredPosition 4 -3.5\nset scale 0.02 0.02 0.02\nset sizeDelta 300 100\n"
        "object 102 Canvas\nset renderMode 2\n"
        // The overlay canvas.
        "object 200 GameObject\nset name Overlay\nset active 1\nref component 201\nref component 202\n"
        "object 201 RectTransform\n"
        "object 202 Canvas\nset renderMode 0\n";
    scene += Element(110, "WorldLeft", 101, -70, 0, 120, 80, "1 0.55 0.1 1", 0, false, true);
    scene += Element(120, "WorldRight", 101, 70, 0, 120, 80, "1 1 1 1", 40, false, true);
    scene += Element(210, "Left", 201, 70, 250, 100, 60, "0.9 0.2 0.2 1", 0);
    scene += Element(220, "Middle", 201, 190, 250, 100, 60, "1 1 1 1", 40);
    scene += Element(230, "Right", 201, 310, 250, 100, 60, "0.2 0.8 0.3 1", 0);
    scene += Element(240, "Mask", 201, 120, 110, 160, 100, "0.35 0.35 0.4 1", 0, true);
    scene += Element(250, "Clipped", 241, 60, 30, 120, 80, "1 0.9 0.2 1", 43, false, true);
    // Last in the hierarchy: a canvas group at half alpha, its element
    // covering it, over the mask's right part.
    scene += "object 260 GameObject\nset name Faded\nset active 1\nref component 261\nref component 262\n"
             "object 261 RectTransform\nref parent 201\nset anchorMin 0 0\nset anchorMax 0 0\n"
             "set anchoredPosition 250 130\nset sizeDelta 160 100\n"
             "object 262 CanvasGroup\nset alpha 0.5\n";
    scene += Element(270, "Veil", 261, 80, 50, 160, 100, "0.2 0.4 1 1", 0);
    return scene;
}

int RunGolden()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene();
    harness.Build(scene.c_str());
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= 5; }, "frame 5", 20);
    harness.MatchesGolden("canvas-batches");
    return harness.Finish();
}

// Each draw of the frame as "<material> <vertex count>", in order.
std::vector<std::string> DrawsOf(int32_t frame)
{
    std::vector<std::string> draws;
    for (int i = 0; i < DrawCalls().Count(); ++i)
        if (DrawCalls().Frame(i) == frame)
        {
            const std::string text = DrawCalls().Text(i);
            const size_t material = text.find("material=") + 9;
            const size_t vertices = text.find(" vertices=") + 10;
            draws.push_back(text.substr(material, text.find(" queue=") - material) + " " +
                            text.substr(vertices, text.find(' ', vertices) - vertices));
        }
    return draws;
}

int RunRecording()
{
    ScreenHarnessOptions options;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene();
    harness.Build(scene.c_str());
    harness.Launch();
    harness.RunFrames(3);
    // The camera draws the world canvas (nearer batch first), then the
    // overlay's batches follow in the batching's order: depth 0 holds the
    // mask (its stencil-writing copy of the default material, made after
    // it, so with the lower instance id), the two default-material elements
    // that overlap nothing as one batch, and the striped one; then the
    // masked child, the mask's closing copy, and the faded element above
    // them all.
    const std::vector<std::string> expected = {
        "Default UI Material 4", "Striped 4",                                      // the world canvas
        "Default UI Material 4", "Default UI Material 8", "Striped 4",            // depth 0
        "Striped Masked 4",      "Default UI Material 4", "Default UI Material 4",  // depths 1, 2, 3
    };
    const std::vector<std::string> draws = DrawsOf(harness.Frame());
    harness.Check(draws == expected, "the world canvas's draws, then the overlay's batches in order");
    const int status = harness.Finish();
    if (status != 0)
        DrawCalls().Print();
    return status;
}
// The same scene on the Metal device over our substitute: every batch the
// recording device draws reaches an encoder, each through the canvas
// shader's Metal programs (the pipeline's label is the shader's name), the
// mask's stencil state set before the element it clips.
int RunMetal()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Metal;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene();
    harness.Build(scene.c_str());
    harness.Launch();
    harness.RunUntil([&] { return harness.Frame() >= 3; }, "frame 3", 10);
    std::vector<std::string> pipelines;
    std::vector<std::string> stencilReferences;
    std::string pipeline;
    std::string reference = "0";
    for (const std::string& line : harness.MetalCommands(3))
    {
        if (line.rfind("setRenderPipelineState ", 0) == 0)
            pipeline = line.substr(23);
        else if (line.rfind("setStencilReferenceValue ", 0) == 0)
            reference = line.substr(25);
        else if (line.rfind("drawIndexedPrimitives ", 0) == 0 || line.rfind("drawPrimitives ", 0) == 0)
            pipelines.push_back(pipeline), stencilReferences.push_back(reference);
    }
    harness.Check(pipelines == std::vector<std::string>(8, "UI/Default"),
                  "the world canvas's two batches and the overlay's six draw through the canvas shader");
    // The mask writes its bit with reference 1, its child tests against 1,
    // the closing copy clears with 1; the elements outside test nothing.
    const std::vector<std::string> expected = {"0", "0", "1", "0", "0", "1", "1", "0"};
    harness.Check(stencilReferences == expected, "the mask, its child and the closing copy use stencil 1");
    return harness.Finish();
}

// An overlay canvas holding one button, 100 x 60 at (400, 110) from the
// screen's lower left, whose event has one stored listener: the button's own
// "Pressed", without argument, at run time.
const char* const kButtonScene =
    "object 200 GameObject\nset name Overlay\nset active 1\nref component 201\nref component 202\n"
    "object 201 RectTransform\nobject 202 Canvas\nset renderMode 0\n"
    "object 20 GameObject\nset name Button\nset active 1\nref component 21\nref component 22\nref component 23\n"
    "object 21 RectTransform\nref parent 201\nset anchorMin 0 0\nset anchorMax 0 0\nset anchoredPosition 400 110\n"
    "set sizeDelta 100 60\nobject 22 CanvasRenderer\n"
    "behaviour 23 Vask.dll Tests CanvasButton\n"
    "field onClick object ClickedEvent\n"
    "field m_PersistentCalls object PersistentCallGroup\n"
    "field m_Calls list PersistentCall\n"
    "item\n"
    "field m_Target ref 23 Object\nfield m_MethodName string Pressed\nfield m_Mode int 1\n"
    "field m_Arguments object ArgumentCache\nfield m_ObjectArgument ref 0 Object\nfield m_IntArgument int 0\n"
    "field m_FloatArgument float 0\nfield m_BoolArgument bool false\nend\n"
    "field m_CallState int 2\n"
    "end\n"
    "end\n"
    "end\n";

int RunButton()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<ClickedEvent>();
        Kelto::ClassOf<CanvasButton>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kButtonScene);
    harness.Launch();
    harness.RunFrames(2);
    // Taps are in points from the top left: the button spans 350 to 450
    // across and 180 to 240 down.
    harness.Tap(100, 100);
    harness.Check(Events().CountOf("Overlay/Button Pressed") == 0, "a tap outside the button runs nothing");
    harness.Tap(420, 200);
    harness.Check(Events().CountOf("Overlay/Button Pressed") == 1, "a tap inside runs the stored listener once");
    const int status = harness.Finish();
    return status;
}
}  // namespace screencanvas

KELTO_DEFINE_NAMED(screencanvas::ClickedEvent, "Tests", "ClickedEvent")
KELTO_DEFINE_NAMED(screencanvas::CanvasButton, "Tests", "CanvasButton")

TEST(ScreenHarness, CanvasBatchesMatchGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvas::RunGolden()), ::testing::ExitedWithCode(0), "");
}

TEST(ScreenHarness, CanvasButtonRunsItsStoredListenerOnATapInside)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvas::RunButton()), ::testing::ExitedWithCode(0), "");
}

TEST(ScreenHarness, CanvasBatchesDrawOnTheMetalSubstitute)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvas::RunMetal()), ::testing::ExitedWithCode(0), "");
}

TEST(ScreenHarness, CanvasBatchesDrawInTheBatchingOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvas::RunRecording()), ::testing::ExitedWithCode(0), "");
}
