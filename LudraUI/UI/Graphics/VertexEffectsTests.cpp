// Vertex effects on a quad: how many copies each adds, where and in what
// colour, how they stack in component order, and that an inactive effect
// leaves the vertices alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Graphics/Shadow.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace
{
using LudraEngine::Color32;
using LudraEngine::UIVertex;
using LudraEngine::Vector2;
using LudraEngine::UI::IVertexModifier;
using LudraEngine::UI::Outline;
using LudraEngine::UI::PositionAsUV1;
using LudraEngine::UI::Shadow;
using VertexList = IVertexModifier::VertexList;
using LudraEngine::UI::Graphic;

// The fixture does not reset this counter, so a test sets it to 0 itself before it counts.
int g_VerticesMarked = 0;
void CountVertices()
{
    ++g_VerticesMarked;
}

// Corners (-50, -10) .. (50, 10), white at the given alpha.
VertexList* Quad(uint8_t alpha)
{
    // Each call makes a new list, because ModifyVertices changes the list it is given in place.
    auto* quad = Kelto::New<VertexList>();
    const float corners[4][2] = {{-50, -10}, {-50, 10}, {50, 10}, {50, -10}};
    for (const auto& corner : corners)
    {
        // Starts from the stock vertex, so the fields not set here hold its defaults.
        UIVertex vertex = UIVertex::simpleVert;
        vertex.position.x = corner[0];
        vertex.position.y = corner[1];
        vertex.color = Color32(255, 255, 255, alpha);
        quad->Add(vertex);
    }
    return quad;
}

// "dx,dy,alpha" of each vertex against the quad's corner it copies.
std::vector<std::string> Offsets(VertexList* verts)
{
    VertexList* quad = Quad(255);
    std::vector<std::string> out;
    for (int32_t i = 0; i < verts->get_Count(); ++i)
    {
        const UIVertex v = verts->get_Item(i);
        // Relies on the effects adding whole quads in corner order: vertex 5 is compared with
        // corner 1, whatever block it is in. An effect that reordered corners would show up as
        // large offsets.
        const UIVertex corner = quad->get_Item(i % 4);
        // The cast drops fractions, so these strings suit only whole-number distances like the
        // ones used here.
        out.push_back(std::to_string(static_cast<int>(v.position.x - corner.position.x)) + "," +
                      std::to_string(static_cast<int>(v.position.y - corner.position.y)) + "," +
                      std::to_string(v.color.a));
    }
    return out;
}

std::vector<std::string> Repeat(std::vector<std::string> block, int times)
{
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i)
        for (const std::string& s : block)
            out.push_back(s);
    return out;
}

class VertexEffectsTest : public canvasuitest::CanvasUITest
{
};

TEST_F(VertexEffectsTest, EachEffectAddsItsCopiesBehindTheOriginalsAndTheyStackInComponentOrder)
{
    LudraEngine::RectTransform* rect = NewRect("Label");
    Shadow* shadow = AddScript<Shadow>(rect);
    VertexList* verts = Quad(255);
    shadow->ModifyVertices(verts);
    // A new shadow is offset by (1, -1). List order is drawing order, so the four copies must come
    // before the originals to lie behind them. The alpha is 127 because half of 255 is cut to a
    // whole number and the quad itself is opaque.
    std::vector<std::string> expected = Repeat({"1,-1,127"}, 4);
    for (const std::string& s : Repeat({"0,0,255"}, 4))
        expected.push_back(s);
    EXPECT_EQ(Offsets(verts), expected) << "black at half alpha, right and down, originals last";
    // Offsets reports only alpha, so the black of the copy is checked apart.
    EXPECT_EQ(verts->get_Item(0).color.r, 0);

    // Outline after the shadow: each of the four copies is of all eight.
    Outline* outline = AddScript<Outline>(rect);
    outline->set_effectDistance(Vector2(2, 3));
    outline->ModifyVertices(verts);
    // Four copies of 8 vertices plus the 8 that were there make 40. The fixed indexes below depend
    // on it, so a wrong count ends the test here.
    ASSERT_EQ(verts->get_Count(), 40);
    const std::vector<std::string> offsets = Offsets(verts);
    // Every block of 8 keeps the order of its source: first the shadow's copies, then the white
    // originals. Index 0 is thus a copy of a copy, (1, -1) + (2, 3) = (3, 2), and index 4 a copy
    // of an original. The blocks start at 0, 8, 16 and 24, and the untouched source at 32, which
    // puts the originals at 36.
    EXPECT_EQ(offsets[0], "3,2,63") << "the shadow's copy, shifted (2, 3) again, alpha 127 * 127 / 255";
    EXPECT_EQ(offsets[4], "2,3,127") << "the original's copy";
    EXPECT_EQ(offsets[8], "3,-4,63") << "second block: (2, -3)";
    EXPECT_EQ(offsets[16], "-1,2,63") << "third block: (-2, 3)";
    EXPECT_EQ(offsets[24], "-1,-4,63") << "fourth block: (-2, -3)";
    EXPECT_EQ(offsets[36], "0,0,255") << "the originals on top";

    // ModifyVertices works just on the list it is handed: on a bare quad the outline gives 4 * 4 +
    // 4 vertices, though a shadow sits on the same object.
    VertexList* alone = Quad(255);
    outline->ModifyVertices(alone);
    EXPECT_EQ(alone->get_Count(), 20);

    // Without the graphic's alpha the copy keeps the effect colour's.
    VertexList* faint = Quad(51);
    shadow->set_useGraphicAlpha(false);
    shadow->ModifyVertices(faint);
    EXPECT_EQ(Offsets(faint)[0], "1,-1,127");
    EXPECT_EQ(Offsets(faint)[4], "0,0,51");

    PositionAsUV1* uv1 = AddScript<PositionAsUV1>(rect);
    VertexList* mapped = Quad(255);
    uv1->ModifyVertices(mapped);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mapped->get_Item(i).uv1.x, mapped->get_Item(i).position.x);
        EXPECT_EQ(mapped->get_Item(i).uv1.y, mapped->get_Item(i).position.y);
    }
}

TEST_F(VertexEffectsTest, AnInactiveEffectLeavesTheVerticesAndDistancesStayWithinSixHundred)
{
    LudraEngine::RectTransform* rect = NewRect("Label");
    // Added switched off; calling ModifyVertices directly must then change nothing.
    Shadow* shadow = AddScript<Shadow>(rect, false);
    VertexList* verts = Quad(255);
    shadow->ModifyVertices(verts);
    EXPECT_EQ(verts->get_Count(), 4);
    AddScript<Outline>(rect, false)->ModifyVertices(verts);
    EXPECT_EQ(verts->get_Count(), 4);

    // Each axis is limited on its own and keeps its sign.
    shadow->set_effectDistance(Vector2(1000, -1000));
    EXPECT_EQ(shadow->get_effectDistance(), Vector2(600, -600));
    // Writing the field bypasses the setter's limit, as loaded data would, so OnAfterDeserialize
    // has to apply it.
    shadow->m_EffectDistance = Vector2(-700, 5);
    shadow->OnAfterDeserialize();
    EXPECT_EQ(shadow->get_effectDistance(), Vector2(-600, 5)) << "a loaded distance is clamped too";
    // NaN compares false with both limits, so a plain clamp would let it through. Only the bad
    // axis is replaced; y keeps its 3.
    shadow->m_EffectDistance = Vector2(std::nanf(""), 3);
    shadow->OnAfterDeserialize();
    EXPECT_EQ(shadow->get_effectDistance(), Vector2(0, 3)) << "a NaN no bound holds becomes 0";
}

TEST_F(VertexEffectsTest, SwitchingAnEffectOrChangingItRegeneratesItsGraphic)
{
    LudraEngine::RectTransform* rect = NewRect("Label");
    AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
    Graphic* graphic = AddScript<Graphic>(rect);
    graphic->RegisterDirtyVerticesCallback(Graphic::DirtyCallback::Bind<&CountVertices>());
    Shadow* shadow = AddScript<Shadow>(rect);
    EXPECT_EQ(shadow->get_graphic(), graphic);
    // Zeroed after the shadow is added, so marks made by adding it are left out.
    g_VerticesMarked = 0;
    shadow->set_enabled(false);
    EXPECT_EQ(g_VerticesMarked, 1) << "disabled";
    shadow->set_enabled(true);
    EXPECT_EQ(g_VerticesMarked, 2) << "enabled";
    // This is the distance a new shadow already has, so the setter skips the mark.
    shadow->set_effectDistance(Vector2(1, -1));
    EXPECT_EQ(g_VerticesMarked, 2) << "the same distance";
    shadow->set_effectDistance(Vector2(3, -3));
    shadow->set_effectColor(LudraEngine::Color(1, 0, 0, 1));
    // The flag is already on, and setting it still marks: distance, colour and flag add 3 to the 2
    // so far.
    shadow->set_useGraphicAlpha(true);
    EXPECT_EQ(g_VerticesMarked, 5) << "colour and alpha mark even when equal";

    // Without a graphic the effect marks nothing and still works.
    Shadow* lone = AddScript<Shadow>(NewRect("Bare"));
    EXPECT_EQ(lone->get_graphic(), nullptr);
    // The setter has to cope with the null graphic checked above.
    lone->set_effectColor(LudraEngine::Color(0, 0, 0, 1));
}
}  // namespace
