// The canvas library's graphics in the real player: an overlay canvas of a
// nine-sliced image (its sprite stored under the former field name), a bar
// filled a quarter, a pie filled 0.6, a masked child reaching past its
// mask, an outlined text in the built-in font and a raw image of part of a
// texture, drawn on Mesa's ES3 against their golden; then one fill amount
// changed, which rebuilds that image alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraUI/UI/Graphics/Image.h"
#include "Tests/ScreenHarness/CanvasSceneLines.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"

namespace
{
// An image that logs "<name> rebuilt" each time the registry rebuilds its
// vertices, so that a test sees which graphics a change reached.
class CountingImage : public LudraEngine::UI::Image
{
    KELTO_SCRIPT_CLASS(LudraEngine::UI::Image)
public:
    KELTO_METHOD_DECL(void, Rebuild, (LudraEngine::UI::CanvasUpdate update)) override
    {
        if (update == LudraEngine::UI::CanvasUpdate::PreRender && m_VertsDirty)
            ::Events().Add("%s rebuilt", get_gameObject()->get_name()->ToUTF8().c_str());
        Image::Rebuild(update);
    }
};
}  // namespace

KELTO_DEFINE_IN(CountingImage, ::Kelto::kGameAssembly, "Tests", "CountingImage")

namespace screencanvasgraphics
{
struct Fill
{
    int method = 0;
    float amount = 1;
    int origin = 0;
};

// How an image is stored: as a counting image under today's field name, or
// as a plain image the way older data stored it (a file keeps one field
// layout per class, hence the other class).
const canvasscene::StoredImage kCounting{"Vask.dll Tests CountingImage", "m_Sprite"};
const canvasscene::StoredImage kFormer{canvasscene::kImageClass, "m_Frame"};

// A game object under `parent` with a rect transform anchored at the
// parent's lower-left corner and centred on (x, y), a canvas renderer (ids id
// to id + 2), listing `behaviours` more components (id + 3 on) that the
// caller describes after it.
std::string Element(int id, const char* name, int parent, float x, float y, float width, float height, int behaviours)
{
    return canvasscene::RectElement(id, name, parent, "0 0", "0 0", "", canvasscene::Pair(x, y),
                                    canvasscene::Pair(width, height), 2 + behaviours) +
           canvasscene::CanvasRenderer(id + 2);
}

// An image (a counting one unless told otherwise) on an element: the image
// is id + 3; `extra` describes one more component after it (id + 4).
std::string ImageElement(int id, const char* name, int parent, float x, float y, float width, float height,
                         const char* colour, int sprite, int type, Fill fill = {}, const char* extra = "",
                         const canvasscene::StoredImage& stored = kCounting)
{
    return Element(id, name, parent, x, y, width, height, *extra != '\0' ? 2 : 1) +
           canvasscene::ImageBehaviour(id + 3, colour, sprite, type,
                                       {fill.method, std::to_string(fill.amount), fill.origin}, stored) +
           extra;
}

std::string Scene()
{
    std::string scene =
        "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
        "object 2 Transform\nset position 0 0 -10\n"
        "object 3 Camera\nset backgroundColor 0.1 0.1 0.15 1\n"
        // A 16-texel frame: light inside a one-texel dark edge, cut as a
        // sprite with 4-texel borders at 25 pixels per unit (the canvas's
        // 100 make each texel 4 units).
        "object 30 Texture2D\nset frame 16 235 235 240 255 40 60 140 255\n"
        "object 31 Sprite\nset name Framed\nset rect 0 0 16 16\nset border 4 4 4 4\nset pixelsToUnits 25\n"
        "ref texture 30\n"
        "object 200 GameObject\nset name Overlay\nset active 1\nref component 201\nref component 202\n"
        "object 201 RectTransform\n"
        "object 202 Canvas\nset renderMode 0\n";
    // Stored as older data did: the frame draws only if the former name is read.
    scene += ImageElement(210, "Sliced", 201, 110, 240, 180, 100, "1 1 1 1", 31, 1, {}, "", kFormer);
    scene += ImageElement(220, "Bar", 201, 340, 260, 200, 40, "1 0.55 0.1 1", 31, 3, Fill{0, 0.25f, 0});
    scene += ImageElement(230, "Pie", 201, 340, 170, 100, 100, "0.2 0.8 0.3 1", 31, 3, Fill{4, 0.6f, 0});
    // A grey mask whose yellow child reaches past its right edge.
    scene += ImageElement(240, "Mask", 201, 110, 90, 160, 100, "0.35 0.35 0.4 1", 0, 0, {},
                          "behaviour 244 LudraEngine.UI.dll LudraEngine.UI Mask\nfield m_ShowMaskGraphic bool true\n");
    scene += ImageElement(250, "Clipped", 241, 160, 50, 120, 60, "1 0.9 0.2 1", 0, 0);
    // A bold white word outlined in red, its font data stored under the
    // former field names, in the scene's copy of the built-in font.
    scene += Element(260, "Label", 201, 330, 50, 220, 60, 2) +
             canvasscene::TextBehaviour(263, "1 1 1 1", 40, 36, 1, 4, true, "Ludra", canvasscene::kFormerFontDataNames) +
             "behaviour 264 LudraEngine.UI.dll LudraEngine.UI Outline\n"
             "field m_EffectColor color 0.9 0.2 0.15 1\nfield m_EffectDistance vector2 2 -2\n"
             "field m_UseGraphicAlpha bool true\n"
             "object 40 Font\nset builtin Arial.ttf\nref texture 41\nref material 42\n"
             "object 41 Texture2D\nset builtin Arial.ttf\n"
             "object 42 Material\nset name Canvas Font\nref shader 43\nref texture 41\n"
             "object 43 Shader\nset sample Text Mesh\n";
    // The middle two of four coloured cells; the texture stored under the
    // raw image's former field name.
    scene += Element(270, "Raw", 201, 440, 170, 60, 100, 1) +
             canvasscene::GraphicBehaviour(273, "LudraEngine.UI.dll LudraEngine.UI RawImage", "1 1 1 1") +
             "field m_Tex ref 45 Texture\n"
             "field m_UVRect rect 0.25 0 0.5 1\n"
             "object 45 Texture2D\nset stripe 4 220 40 40 255 40 120 220 255 240 240 240 255 40 180 60 255\n";
    return scene;
}

LudraEngine::UI::Image* Find(const char* name)
{
    LudraEngine::GameObject* go = LudraEngine::GameObject::Find(Kelto::Str(name));
    return go != nullptr ? go->GetComponent<LudraEngine::UI::Image>() : nullptr;
}

int Run()
{
    ScreenHarnessOptions options;
    options.graphics = ScreenGraphics::Gles3;
    options.classes = [] { Kelto::ClassOf<CountingImage>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string scene = Scene();
    if (!harness.Build(scene.c_str()) || !harness.Launch())
        return harness.Finish();
    harness.RunUntil([&] { return harness.Frame() >= 5; }, "frame 5", 20);
    harness.MatchesGolden("canvas-graphics");

    // A later change of one fill amount reaches that image alone.
    const int before = Events().Count();
    LudraEngine::UI::Image* bar = Find("Bar");
    harness.Check(bar != nullptr, "the bar is found");
    if (bar != nullptr)
        bar->set_fillAmount(0.5f);
    harness.RunFrames(2);
    int rebuilt = 0;
    for (int i = before; i < Events().Count(); ++i)
        rebuilt += std::string(Events().Text(i)).ends_with(" rebuilt") ? 1 : 0;
    harness.Check(rebuilt == 1 && Events().Find("Bar rebuilt", before) >= 0, "only the bar rebuilt");
    const int status = harness.Finish();
    if (status != 0)
        Events().Print();
    return status;
}
}  // namespace screencanvasgraphics

TEST(ScreenHarness, CanvasGraphicsMatchGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screencanvasgraphics::Run()), ::testing::ExitedWithCode(0), "");
}
