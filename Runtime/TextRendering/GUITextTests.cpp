/*
 * Checks where GUIText lands on the screen by drawing into a logging device and reading back the
 * matrices of the draws. The fixture supplies a window, a font and a two-pass material; MakeText
 * builds an element on its own game object, and DrawnBox recovers the drawn box from the first
 * draw. Most cases compare that box with GetScreenRect, which computes it without a matrix, so the
 * two calculations are held together.
 */
#include "Runtime/TextRendering/GUIText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Tests/Runtime/TextRendering/TextLayoutTestSupport.h"

namespace
{
using namespace TextRenderingPrivate;

class GUITextTest : public textlayouttest::TextCacheTest
{
protected:
    void SetUp() override
    {
        TextCacheTest::SetUp();
        // Created only when absent, since the manager is global and may remain from an earlier
        // test.
        if (GetRenderManagerPtr() == nullptr)
            RenderManager::InitializeClass();
        // The same size as the camera rectangles the tests pass, because GetScreenRect uses the
        // window and RenderGUIElement the camera rectangle.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
        Shader* shader = Make<Shader>();
        // Two passes, so one rendered text must show up as two draws.
        ASSERT_TRUE(shader->SetScript("Shader \"Hidden/TextTest\" { SubShader { Pass { } Pass { } } }"));
        material = Ludra::Material::CreateMaterial(*shader, Object::kHideFlagsHideAndDontSave);
        m_Made.push_back(material);
        // The elements get no material of their own and so draw with the font's.
        font->SetMaterial(PPtr<Ludra::Material>(material));
    }
    GUIText& MakeText(const char* text, Vector3f position)
    {
        GameObject& go = MakeGameObject();
        go.QueryComponentTransform()->SetLocalPosition(position);
        GUIText& element = Add<GUIText>(go);
        element.SetText(text);
        element.SetFont(PPtr<Font>(font));
        return element;
    }
    // The drawn text's box on the screen: its entry's rectangle through the
    // world matrix of the first draw.
    Rectf DrawnBox(GUIText& element, int anchor, int alignment)
    {
        // Draws left from earlier calls would otherwise be taken for this one's, as only the first
        // is read.
        device->ClearLog();
        element.RenderGUIElement(Rectf(0, 0, 1024, 768));
        if (device->GetDraws().empty())
            return Rectf(0, 0, 0, 0);
        // Must repeat the element's settings, or the rectangle would belong to another layout.
        // Hence the text is fixed to the one the callers use, and anchor and alignment have to
        // match what was set on the element.
        TextMeshGenerator* entry = TextMeshGenerator::Get(textlayouttest::Text("ab\ncd"), font, anchor, alignment, 0,
                                                          4, 1, true, element.GetPixelCorrect(),
                                                          ColorRGBA32(255, 255, 255, 255), 0, 0);
        const Rectf& r = entry->GetRect();
        const Matrix4x4f& world = device->GetDraws()[0].world;
        const Vector3f a = world.MultiplyPoint3(Vector3f(r.x, r.y, 0));
        const Vector3f b = world.MultiplyPoint3(Vector3f(r.x + r.width, r.y + r.height, 0));
        // The world matrix flips y, so the corners swap: layout heights 0 and 40 become 384 and
        // 344. Taking the minimum and the absolute difference gives y 344 and height 40.
        return Rectf(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    Ludra::Material* material = nullptr;
};

TEST_F(GUITextTest, APixelCorrectTextSnapsItsPointAndDrawsOncePerPass)
{
    GUIText& text = MakeText("ab\ncd", Vector3f(0.5f, 0.5f, 0));
    text.SetPixelOffset(Vector2f(0.3f, 0));
    device->ClearLog();
    text.RenderGUIElement(Rectf(0, 0, 1024, 768));
    ASSERT_EQ(device->GetDraws().size(), 2u);
    // floor(512 + 0.3 + 0.5) = 512; the upper left anchor hangs the text below.
    const Matrix4x4f& world = device->GetDraws()[0].world;
    EXPECT_EQ(world.GetPosition(), Vector3f(512, 384, 0));
    // The y axis is flipped because layout runs downwards.
    EXPECT_EQ(world.Get(1, 1), -1.0f);
    // The text is 20 wide and two 20-pixel lines high.
    const Rectf drawn = DrawnBox(text, 0, 0);
    EXPECT_EQ(drawn, Rectf(512, 344, 20, 40));
    EXPECT_EQ(text.GetScreenRect(Rectf(0, 0, 1024, 768)), drawn);
    // The device's matrices are as they were.
    EXPECT_TRUE(device->GetWorldMatrix().IsIdentity());
}

TEST_F(GUITextTest, AnchorAndAlignmentPlaceTheTextAroundItsPoint)
{
    struct Case
    {
        int anchor;
        int alignment;
        Rectf box;
    };
    // Middle centre with centre alignment centres both ways; lower right
    // with right alignment ends at the point.
    for (const Case& c : {Case {4, 1, Rectf(502, 364, 20, 40)}, Case {8, 2, Rectf(492, 384, 20, 40)},
                          Case {2, 0, Rectf(492, 344, 20, 40)}})
    {
        // The point is (512, 384) and the text 20 by 40. Anchor 4 moves it back by half its size,
        // to 502 and 364. Anchor 8 puts the right edge at 512 and the bottom at 384. Anchor 2 also
        // ends at 512 but hangs below the point, from 344.
        GUIText& text = MakeText("ab\ncd", Vector3f(0.5f, 0.5f, 0));
        text.SetAnchor(c.anchor);
        text.SetAlignment(c.alignment);
        const Rectf drawn = DrawnBox(text, c.anchor, c.alignment);
        EXPECT_EQ(drawn, c.box) << c.anchor;
        EXPECT_EQ(text.GetScreenRect(Rectf(0, 0, 1024, 768)), c.box) << c.anchor;
    }
}

TEST_F(GUITextTest, WithoutPixelCorrectionTheTextScalesWithItsTransformInViewportUnits)
{
    GUIText& text = MakeText("ab\ncd", Vector3f(0.25f, 0.75f, 0));
    text.SetPixelCorrect(false);
    const Rectf drawn = DrawnBox(text, 0, 0);
    // A pixel of the layout is the font's pixel scale 0.1 times 0.05 of the viewport.
    EXPECT_FLOAT_EQ(drawn.x, 0.25f);
    // The draw is in viewport fractions, so 20 layout pixels come to 0.1 of the width.
    EXPECT_FLOAT_EQ(drawn.width, 20 * 0.005f);
    // The upper left anchor fixes the top edge, which is y plus height as screen y grows upwards.
    EXPECT_FLOAT_EQ(drawn.y + drawn.height, 0.75f);
    EXPECT_FLOAT_EQ(drawn.height, 40 * 0.005f);
    const Rectf screen = text.GetScreenRect(Rectf(0, 0, 1024, 768));
    // The same box in window pixels: 0.25 of 1024 is 256, and the top edge at 0.75 of 768 is 576.
    EXPECT_FLOAT_EQ(screen.x, 256);
    EXPECT_FLOAT_EQ(screen.width, 0.1f * 1024);
    EXPECT_FLOAT_EQ(screen.y + screen.height, 576);
}

TEST_F(GUITextTest, NothingDrawsWithoutTextOrAFontToFallBackOn)
{
    GUIText& empty = MakeText("", Vector3f(0.5f, 0.5f, 0));
    device->ClearLog();
    empty.RenderGUIElement(Rectf(0, 0, 1024, 768));
    EXPECT_TRUE(device->GetDraws().empty());
    EXPECT_EQ(empty.GetScreenRect(Rectf(0, 0, 1024, 768)), Rectf(0, 0, 0, 0));

    // A font without a material, and no built-in font to take one from.
    GUIText& bare = MakeText("ab", Vector3f(0.5f, 0.5f, 0));
    font->SetMaterial(PPtr<Ludra::Material>());
    // The element's font is set, yet the pair comes back null in both halves because no material
    // was found.
    EXPECT_EQ(bare.GetFontAndMaterial().first, nullptr);
    bare.RenderGUIElement(Rectf(0, 0, 1024, 768));
    EXPECT_TRUE(device->GetDraws().empty());
    // One message from the direct call and one from the render, as each looks up the fallback
    // again.
    EXPECT_EQ(textlayouttest::Logged("Couldn't load default font!"), 2);

    // Its own material draws without the font's.
    bare.SetMaterial(PPtr<Ludra::Material>(material));
    // Font and material are now both present, so the lookup returns before it needs the built-in
    // font.
    EXPECT_EQ(bare.GetFontAndMaterial().second, material);
    bare.RenderGUIElement(Rectf(0, 0, 1024, 768));
    // The log was still empty before this render, so both draws are its two passes.
    EXPECT_EQ(device->GetDraws().size(), 2u);
}
}  // namespace
