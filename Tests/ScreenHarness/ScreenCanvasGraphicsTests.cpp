// The canvas library's graphics in the real player: an overlay canvas of a
// nine-sliced image (its sprite stored under the former field name), a bar
// filled a quarter, a pie filled 0.6 and a masked child reaching past its
// mask, drawn on Mesa's ES3 against their golden; then one fill amount
// changed, which rebuilds that image alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraUI/UI/Graphics/Image.h"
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
struct Stored
{
    const char* klass;
    const char* spriteField;
};
const Stored kCounting{"Vask.dll Tests CountingImage", "m_Sprite"};
const Stored kFormer{"LudraEngine.UI.dll LudraEngine.UI Image", "m_Frame"};

// An image (a counting one unless told otherwise): a game object under `parent` with a rect transform
// anchored at the parent's lower-left corner and centred on (x, y), a
// canvas renderer and the image (ids id to id + 3); `extra` adds components
// after it (id + 4 on).
std::string ImageElement(int id, const char* name, int parent, float x, float y, float width, float height,
                         const char* colour, int sprite, int type, Fill fill = {}, const char* extra = "",
                         Stored stored = kCounting)
{
    const std::string n = std::to_string(id);
    std::string text = "object " + n + " GameObject\nset name " + name + "\nset active 1\n";
    for (int c = 1; c <= 3; ++c)
        text += "ref component " + std::to_string(id + c) + "\n";
    if (*extra != '\0')
        text += "ref component " + std::to_string(id + 4) + "\n";
    text += "object " + std::to_string(id + 1) + " RectTransform\nref parent " + std::to_string(parent) +
            "\nset anchorMin 0 0\nset anchorMax 0 0\nset anchoredPosition " + std::to_string(x) + " " +
            std::to_string(y) + "\nset sizeDelta " + std::to_string(width) + " " + std::to_string(height) +
            "\nobject " + std::to_string(id + 2) + " CanvasRenderer\n";
    // The stored fields in declaration order: the graphic's, then the image's.
    text += "behaviour " + std::to_string(id + 3) + " " + stored.klass + "\n" +
            "field m_Material ref 0 Material\nfield m_Color color " + colour + "\nfield " + stored.spriteField + " ref " +
            std::to_string(sprite) + " Sprite\nfield m_Type int " + std::to_string(type) +
            "\nfield m_PreserveAspect bool false\nfield m_FillCenter bool true\nfield m_FillMethod int " +
            std::to_string(fill.method) + "\nfield m_FillAmount float " + std::to_string(fill.amount) +
            "\nfield m_FillClockwise bool true\nfield m_FillOrigin int " + std::to_string(fill.origin) + "\n";
    return text + extra;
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
