// Texts: the generator's pixels per unit and sizes for bitmap and dynamic
// fonts, which changes mark a text dirty, the anchor points, the vertices
// scaled back from pixels, and which texts a font's rebuilt texture reaches.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/Font.h"
#include "LudraUI/UI/Graphics/Text.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace TextTests
{
using LudraEngine::TextAnchor;
using LudraEngine::Vector2;
using LudraEngine::UI::FontUpdateTracker;
using LudraEngine::UI::Graphic;
using LudraEngine::UI::Text;

// Both counters are globals because the dirty callbacks are bound to free functions as template
// arguments, which cannot carry a test's state. Every text made by NewText adds to the same pair,
// so a count is the sum over all the texts of a test.
int g_VerticesMarked = 0;
int g_LayoutMarked = 0;
void CountVertices()
{
    ++g_VerticesMarked;
}
void CountLayout()
{
    ++g_LayoutMarked;
}

class TextTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        g_VerticesMarked = 0;
        g_LayoutMarked = 0;
    }
    // A text on a new rectangle, under `parent` when given, counting the
    // marks of its vertices and layout.
    Text* NewText(const char* name, LudraEngine::Transform* parent = nullptr)
    {
        LudraEngine::RectTransform* rect = NewRect(name, parent);
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        Text* text = AddScript<Text>(rect);
        // Registered after AddScript returns, so marks made while the component is being added are
        // not counted.
        text->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::Bind<&CountVertices>());
        text->RegisterDirtyLayoutCallback(Graphic::DirtyCallback::Bind<&CountLayout>());
        return text;
    }
    // The scale is set on the canvas itself; no scaler component takes part, so nothing recomputes
    // it later in the test.
    LudraEngine::RectTransform* NewCanvas(float scale)
    {
        LudraEngine::RectTransform* root = NewRect("Canvas");
        AddNative(root->get_gameObject(), ClassID_Canvas);
        root->GetComponent<LudraEngine::Canvas>()->set_scaleFactor(scale);
        return root;
    }
};

// A bitmap font's pixels per unit is its own size over the text's size, and 1 when either the
// canvas or a text size is lacking. A dynamic font, or no font at all, takes the canvas scale
// instead. Only the dynamic font passes sizes on to the generator; the others pass 0.
TEST_F(TextTest, GeneratorSizesFollowTheFontKindAndTheCanvasScale)
{
    struct Case
    {
        const char* what;
        float canvasScale;  // 0: no canvas
        int32_t fontSize;   // the font's own; 0: no font
        bool dynamic;
        int32_t textSize;
        float pixelsPerUnit;
        int32_t generatorSize, generatorMin, generatorMax;
    };
    // In the first row 32 / 16 gives 2. In the dynamic row 600 at scale 2 would be 1200, so the
    // expected 1000 shows the cap on the generator's size, while the bounds 20 and 80 are 10 and
    // 40 at that scale.
    const Case cases[] = {
        {"bitmap 32 drawn at 16", 1, 32, false, 16, 2, 0, 0, 0},
        {"bitmap without a canvas", 0, 32, false, 16, 1, 0, 0, 0},
        {"bitmap at size 0", 1, 32, false, 0, 1, 0, 0, 0},
        {"dynamic at scale 2", 2, 16, true, 600, 2, 1000, 20, 80},
        {"no font: the canvas scale", 3, 0, false, 16, 3, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Each row builds its own canvas root, and a scale of 0 leaves the text without a parent
        // canvas.
        LudraEngine::RectTransform* parent = c.canvasScale > 0 ? NewCanvas(c.canvasScale) : nullptr;
        Text* text = NewText(c.what, parent);
        if (c.fontSize > 0)
            text->set_font(NewBoxFont(c.fontSize, 'A', 'Z', c.dynamic));
        text->set_fontSize(c.textSize);
        EXPECT_EQ(text->get_pixelsPerUnit(), c.pixelsPerUnit) << c.what;
        const LudraEngine::TextGenerationSettings settings = text->GetGenerationSettings(Vector2(100, 20));
        EXPECT_EQ(settings.fontSize, c.generatorSize) << c.what;
        EXPECT_EQ(settings.resizeTextMinSize, c.generatorMin) << c.what;
        EXPECT_EQ(settings.resizeTextMaxSize, c.generatorMax) << c.what;
        // The extents are asked for in pixels, with a small fixed margin on top: the first row
        // expects 100 * 2 + 0.0001, and the row without a canvas 100.0001.
        EXPECT_FLOAT_EQ(settings.generationExtents.x, 100 * c.pixelsPerUnit + 0.0001f) << c.what;
        EXPECT_EQ(settings.textAnchor, TextAnchor::UpperLeft) << c.what;
        EXPECT_TRUE(settings.richText) << c.what;
        EXPECT_FALSE(settings.updateBounds) << c.what;
    }
}

TEST_F(TextTest, OnlyRealChangesMarkVerticesAndLayout)
{
    Text* text = NewText("Label");
    // Starts the counts at 0 whatever creating the text has marked.
    g_VerticesMarked = g_LayoutMarked = 0;
    text->set_text(nullptr);
    EXPECT_EQ(g_VerticesMarked + g_LayoutMarked, 0) << "null onto empty";
    // The second call brings equal text, so the pair of calls marks once.
    text->set_text(Kelto::Str("Hi"));
    text->set_text(Kelto::Str("Hi"));
    EXPECT_EQ(g_VerticesMarked, 1);
    EXPECT_EQ(g_LayoutMarked, 1);
    // Null is stored as an empty string, so readers of the text can use it without a null test.
    // Here it replaces "Hi", which is a real change and marks both again.
    text->set_text(nullptr);
    EXPECT_EQ(text->get_text()->ToUTF8(), "");
    EXPECT_EQ(g_VerticesMarked, 2);
    EXPECT_EQ(g_LayoutMarked, 2);

    // These three values equal what a new text already holds, so the setters must notice that and
    // leave both counters at 2.
    text->set_fontSize(14);
    text->set_lineSpacing(1.0f);
    text->set_alignment(TextAnchor::UpperLeft);
    EXPECT_EQ(g_VerticesMarked, 2) << "the defaults again";
    // Two real changes, each marking vertices and layout once, take both counters from 2 to 4.
    text->set_fontSize(20);
    text->set_lineSpacing(1.5f);
    EXPECT_EQ(g_VerticesMarked, 4);
    EXPECT_EQ(g_LayoutMarked, 4);
    // Reads the font data directly to show that the setter wrote through to it.
    EXPECT_EQ(text->m_FontData->get_fontSize(), 20);
}

TEST_F(TextTest, AnchorsNameTheirPointOfTheRectangle)
{
    // The anchors run row by row from the top left: the column, anchor % 3, gives x as 0, 0.5 or
    // 1, and the row, anchor / 3, gives y as 1, 0.5 or 0. Anchor 5 is column 2 of row 1, so (1,
    // 0.5).
    const Vector2 points[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
    for (int32_t anchor = 0; anchor < 9; ++anchor)
        EXPECT_EQ(Text::GetTextAnchorPivot(static_cast<TextAnchor>(anchor)), points[anchor]) << anchor;
    // A value past the last anchor falls back to (0, 0), the same point as anchor 6.
    EXPECT_EQ(Text::GetTextAnchorPivot(static_cast<TextAnchor>(9)), Vector2(0, 0));
}

TEST_F(TextTest, VerticesAreTheGeneratorsScaledBackFromPixels)
{
    // The canvas is needed here: without one a bitmap text has 1 pixel per unit, and nothing would
    // be scaled. With it, the size 32 font drawn at 16 has 2.
    Text* text = NewText("Label", NewCanvas(1));
    text->set_font(NewBoxFont(32, 'A', 'Z'));
    text->set_fontSize(16);
    text->set_text(Kelto::Str("AB"));
    auto* verts = Kelto::New<Graphic::VertexList>();
    text->OnFillVBO(verts);
    // Read after OnFillVBO, so that the generator holds the glyphs of this very fill.
    LudraEngine::TextGenerator::VertexList* glyphs = text->get_cachedTextGenerator()->get_verts();
    // Without this check an empty list would pass the loop below without comparing anything. The
    // equal counts let one index serve both lists.
    ASSERT_GT(verts->get_Count(), 0);
    ASSERT_EQ(verts->get_Count(), glyphs->get_Count());
    for (int32_t i = 0; i < verts->get_Count(); ++i)
    {
        // At 2 pixels per unit a glyph corner at pixel 10 lands at 5. Halving a float is exact
        // here, so plain equality is enough. Texture coordinates are not lengths and must come
        // through unscaled.
        EXPECT_EQ(verts->get_Item(i).position.x, glyphs->get_Item(i).position.x / 2) << i;
        EXPECT_EQ(verts->get_Item(i).position.y, glyphs->get_Item(i).position.y / 2) << i;
        EXPECT_EQ(verts->get_Item(i).uv0, glyphs->get_Item(i).uv0) << i;
    }
    // The flag must be down once the fill has returned, not only before it starts.
    EXPECT_FALSE(text->m_DisableFontTextureRebuiltCallback);

    auto* none = Kelto::New<Graphic::VertexList>();
    // A text without a font adds no vertices instead of failing.
    NewText("Fontless")->OnFillVBO(none);
    EXPECT_EQ(none->get_Count(), 0);
}

// A text 0.25 right and 0.375 up of a canvas pixel: on a pixel-perfect
// screen canvas its anchor corner moves onto the pixel and every glyph
// vertex with it; elsewhere the vertices stay the generator's.
TEST_F(TextTest, APixelPerfectCanvasSnapsEveryVertexOfTheText)
{
    struct Case
    {
        const char* what;
        bool pixelPerfect;
        UI::RenderMode mode;
        float dx, dy;
    };
    // Only the first row has both the setting and a screen canvas. There 0.25 and 0.375 each round
    // down to the pixel, so the whole text moves by -0.25 and -0.375.
    const Case cases[] = {
        {"pixel-perfect overlay", true, UI::kRenderModeScreenSpaceOverlay, -0.25f, -0.375f},
        {"overlay without pixelPerfect", false, UI::kRenderModeScreenSpaceOverlay, 0, 0},
        {"pixel-perfect world canvas", true, UI::kRenderModeWorldSpace, 0, 0},
    };
    for (const Case& c : cases)
    {
        LudraEngine::RectTransform* root = NewRect("Canvas");
        auto* canvas = static_cast<UI::Canvas*>(AddNative(root->get_gameObject(), ClassID_Canvas));
        canvas->SetRenderMode(c.mode);
        canvas->SetPixelPerfect(c.pixelPerfect);
        Text* text = NewText(c.what, root);
        auto* rect = static_cast<LudraEngine::RectTransform*>(text->get_transform());
        // Half of 100 and half of 20 are whole numbers, so the fraction of the corner's position
        // comes from the local position alone.
        rect->set_sizeDelta(Vector2(100, 20));
        rect->set_localPosition(LudraEngine::Vector3(0.25f, 0.375f, 0));
        // Font and text size are both 16, giving 1 pixel per unit. The generator's positions can
        // then be compared without scaling, and the difference is the snap alone.
        text->set_font(NewBoxFont(16, 'A', 'Z'));
        text->set_fontSize(16);
        text->set_text(Kelto::Str("AB"));
        auto* verts = Kelto::New<Graphic::VertexList>();
        text->OnFillVBO(verts);
        LudraEngine::TextGenerator::VertexList* glyphs = text->get_cachedTextGenerator()->get_verts();
        ASSERT_GT(verts->get_Count(), 0) << c.what;
        ASSERT_EQ(verts->get_Count(), glyphs->get_Count()) << c.what;
        for (int32_t i = 0; i < verts->get_Count(); ++i)
        {
            // The same shift is expected of every vertex: snapping vertices one by one would bend
            // the glyphs. The tolerance covers rounding in the float subtraction.
            EXPECT_NEAR(verts->get_Item(i).position.x - glyphs->get_Item(i).position.x, c.dx, 1e-4f) << c.what << i;
            EXPECT_NEAR(verts->get_Item(i).position.y - glyphs->get_Item(i).position.y, c.dy, 1e-4f) << c.what << i;
        }
    }
}

TEST_F(TextTest, AFontsRebuiltTextureReachesTheEnabledTextsDrawnWithIt)
{
    LudraEngine::Font* font = NewBoxFont(16, 'A', 'Z', true);
    Text* shown = NewText("Shown");
    Text* hidden = NewText("Hidden");
    shown->set_font(font);
    hidden->set_font(font);
    hidden->set_enabled(false);
    // Rendering first and then zeroing the counter keeps the marks from set_font and set_enabled
    // out of the count below.
    RenderCanvases();
    g_VerticesMarked = 0;
    FontUpdateTracker::RebuildForFont(font);
    EXPECT_EQ(g_VerticesMarked, 1) << "the disabled text is no longer listed";

    // Moving to another font moves the text's listing.
    LudraEngine::Font* other = NewBoxFont(16, 'A', 'Z', true);
    // The second font is built from the same arguments, so this also shows that texts are listed
    // by font object and not by equal content. The old font must then reach no text, and the new
    // one exactly this text.
    shown->set_font(other);
    g_VerticesMarked = 0;
    FontUpdateTracker::RebuildForFont(font);
    EXPECT_EQ(g_VerticesMarked, 0);
    FontUpdateTracker::RebuildForFont(other);
    EXPECT_EQ(g_VerticesMarked, 1);
}
}  // namespace TextTests
