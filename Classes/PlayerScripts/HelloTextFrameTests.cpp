// Text end to end: a behaviour of a level asks the built-in font for
// "Hello", builds a mesh of one quad per glyph from the characters' infos,
// and draws it through a material whose shader takes its coverage from the
// font's Alpha8 atlas; the frame Mesa presents, written as a PNG and read
// back, shows ink inside every glyph's quad and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LudraEngine/Font.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Texture.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Tests/ScreenHarness/GoldenFrames.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace hellotext
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using namespace LudraEngine;

constexpr int kSize = 32;           // pixels of the requested glyphs
constexpr int kScreenWidth = 480;   // the harness's screen, in pixels
constexpr int kScreenHeight = 320;
// The orthographic camera (size 5) shows 10 units over the screen's height:
// a mesh unit of 1/32 is one screen pixel.
constexpr float kUnit = 10.0f / kScreenHeight;

// Each glyph's quad on the screen, in pixels from the top left; the
// behaviour writes them, the check reads them.
struct Quad
{
    float left, top, right, bottom;
};
Quad gQuads[5];
int gGlyphs = 0;

class HelloText : public KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(KeltoBehaviour)
public:
    KELTO_MEMBER(Font*, font);
    KELTO_MEMBER(LudraEngine::Texture*, atlas);

    KELTO_METHOD_DECL(void, Start, ())
    {
        System::String* text = System::String::FromUTF8("Hello");
        font->RequestCharactersInTexture(text, kSize, FontStyle::Normal);
        const char16_t letters[] = u"Hello";
        CharacterInfo infos[5];
        // The glyphs' quads from the pen, in pixels, y up (their heights are
        // negative); then the whole line is centred on the screen.
        float x0[5], x1[5], y0[5], y1[5];
        float pen = 0, top = -1e9f, bottom = 1e9f;
        for (int i = 0; i < 5; ++i)
        {
            if (!font->GetCharacterInfo(letters[i], infos[i], kSize, FontStyle::Normal))
                return;
            const Rect& vert = infos[i].vert;
            x0[i] = pen + vert.m_XMin;
            x1[i] = x0[i] + vert.m_Width;
            y0[i] = vert.m_YMin;
            y1[i] = vert.m_YMin + vert.m_Height;
            top = std::max(top, y0[i]);
            bottom = std::min(bottom, y1[i]);
            pen += infos[i].width;
        }
        const float dx = -pen / 2, dy = -(top + bottom) / 2;
        auto* vertices = Kelto::Array<Vector3>::New(20);
        auto* uv = Kelto::Array<Vector2>::New(20);
        auto* triangles = Kelto::Array<int32_t>::New(30);
        for (int i = 0; i < 5; ++i)
        {
            const float l = x0[i] + dx, r = x1[i] + dx, t = y0[i] + dy, b = y1[i] + dy;
            const Vector3 corners[] = {Vector3(l, b, 0), Vector3(r, b, 0), Vector3(r, t, 0), Vector3(l, t, 0)};
            const Vector2 uvs[] = {infos[i].get_uvBottomLeft(), infos[i].get_uvBottomRight(),
                                   infos[i].get_uvTopRight(), infos[i].get_uvTopLeft()};
            for (int k = 0; k < 4; ++k)
            {
                (*vertices)[i * 4 + k] = Vector3(corners[k].x * kUnit, corners[k].y * kUnit, 0);
                (*uv)[i * 4 + k] = uvs[k];
            }
            const int32_t quad[] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k)
                (*triangles)[i * 6 + k] = i * 4 + quad[k];
            gQuads[i] = {kScreenWidth / 2 + l, kScreenHeight / 2 - t, kScreenWidth / 2 + r, kScreenHeight / 2 - b};
        }
        LudraEngine::Mesh* mesh = Kelto::New<LudraEngine::Mesh>();
        mesh->set_vertices(vertices);
        mesh->set_uv(uv);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
        GetComponent<LudraEngine::MeshFilter>()->set_mesh(mesh);
        GetComponent<LudraEngine::Renderer>()->get_material()->set_mainTexture(atlas);
        gGlyphs = 5;
    }
};

// A camera ten units in front of a text object whose renderer's material
// draws with the text shader; the behaviour names the built-in font and its
// atlas in the built-in resources (the scene's second external file).
const char* const kScene =
    "external Library/ludra default resources\n"
    "object 1 GameObject\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 0 0 -10\n"
    "object 3 Camera\nset orthographic 1\nset backgroundColor 0 0 0.5 1\n"
    "object 4 GameObject\nset name Text\nset active 1\nref component 5\nref component 6\nref component 7\n"
    "ref component 8\n"
    "object 5 Transform\n"
    "object 6 MeshFilter\n"
    "object 7 MeshRenderer\nref material 9\n"
    "behaviour 8 Vask.dll Tests HelloText\n"
    "field font ref 2:10102 Font\n"
    "field atlas ref 2:10103 Texture2D\n"
    "object 9 Material\nset name Text\nset color _Color 1 1 1 1\nref shader 10\n"
    "object 10 Shader\nset sample Text\n";

bool Inside(const Quad& q, int x, int y, float margin)
{
    return x + 0.5f >= q.left - margin && x + 0.5f <= q.right + margin && y + 0.5f >= q.top - margin &&
           y + 0.5f <= q.bottom + margin;
}

// The PNG of the frame, as the headless player's --frame-png writes it, read
// back: ink in every glyph's quad and nowhere else. Its locals go before the
// player shuts down (the engine's memory serves them).
void CheckInk(ScreenHarness& harness)
{
    const HeadlessHost::Frame* presented = harness.Host().GetFrame(UIScreen::MainScreen());
    FrameImage frame;
    std::string error;
    const std::string png = harness.OutputFolder() + "/hello-text.png";
    harness.Check(presented != nullptr &&
                      WriteFrameImage(png, FrameFromRGBA(presented->rgba.data(), presented->width, presented->height),
                                      error) &&
                      ReadFrameImage(png, frame, error),
                  "the frame written as a PNG and read back");
    if (frame.width != kScreenWidth || frame.height != kScreenHeight || gGlyphs != 5)
        return;
    int ink[5] = {};
    int stray = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const uint8_t* p = &frame.rgb[(size_t(y) * size_t(frame.width) + size_t(x)) * 3];
            // Ink is white over the dark blue background.
            if (p[0] < 128 || p[1] < 128)
                continue;
            bool found = false;
            for (int i = 0; i < 5 && !found; ++i)
                if (Inside(gQuads[i], x, y, 1.0f))
                {
                    ++ink[i];
                    found = true;
                }
            stray += found ? 0 : 1;
        }
    for (int i = 0; i < 5; ++i)
    {
        const Quad& q = gQuads[i];
        const int area = int((q.right - q.left) * (q.bottom - q.top));
        char what[128];
        std::snprintf(what, sizeof what, "ink in glyph %d of Hello (%d pixels of its %d)", i, ink[i], area);
        harness.Check(ink[i] * 8 >= area, what);
    }
    harness.Check(stray == 0, "no ink outside the glyphs' quads");
    const uint8_t* corner = frame.rgb.data();
    harness.Check(corner[0] == 0 && corner[1] == 0 && corner[2] >= 120 && corner[2] <= 135,
                  "the background where no glyph is");
}

int RunHelloText(ScreenGraphics graphics)
{
    ScreenHarnessOptions options;
    options.graphics = graphics;
    options.classes = [] { Kelto::ClassOf<HelloText>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kScene);
    harness.Launch();
    harness.RunFrames(3);
    harness.Check(gGlyphs == 5, "the behaviour found every glyph of Hello in the font");
    CheckInk(harness);
    // Both interfaces draw the same picture.
    harness.MatchesGolden("hello-text");
    return harness.Finish();
}
}  // namespace hellotext

KELTO_DEFINE_NAMED(hellotext::HelloText, "Tests", "HelloText")

TEST(HelloTextFrame, TheBuiltinFontsGlyphsDrawThroughAScriptBuiltMeshOnMesa)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (ScreenGraphics graphics : {ScreenGraphics::Gles3, ScreenGraphics::Gles2})
        EXPECT_EXIT(std::exit(hellotext::RunHelloText(graphics)), ::testing::ExitedWithCode(0), "")
            << (graphics == ScreenGraphics::Gles3 ? "OpenGL ES 3" : "OpenGL ES 2");
}
