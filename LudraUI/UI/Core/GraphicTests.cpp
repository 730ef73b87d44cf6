// Graphics on canvas objects: what marks them dirty, the quad and the
// modifiers a rebuild runs, cross-fades of the renderer's colour, the hit
// test's filters, and the per-canvas registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/CanvasGroup.h"
#include "LudraEngine/ICanvasRaycastFilter.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Core/GraphicRegistry.h"
#include "LudraUI/UI/Core/IMaterialModifier.h"
#include "LudraUI/UI/Core/Misc.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Graphics/IVertexModifier.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace GraphicTests
{
using Kelto::Game::kKeltoAssembly;
using LudraEngine::Color;
using LudraEngine::Vector2;
using LudraEngine::UI::Graphic;
using LudraEngine::UI::GraphicRegistry;

// What the probes saw, in order.
std::vector<std::string> g_Seen;

// Records the vertices it is given and moves them right by `shift`.
class VertexProbe : public LudraEngine::KeltoBehaviour, public LudraEngine::UI::IVertexModifier
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::UI::IVertexModifier>()))
public:
    KELTO_MEMBER(float, shift);
    KELTO_METHOD_DECL(void, ModifyVertices, (VertexList * verts)) override
    {
        std::string seen = "vertices " + std::to_string(verts->get_Count());
        for (int32_t i = 0; i < verts->get_Count(); ++i)
        {
            LudraEngine::UIVertex v = verts->get_Item(i);
            seen += " (" + std::to_string(static_cast<int>(v.position.x)) + "," +
                    std::to_string(static_cast<int>(v.position.y)) + " uv" + std::to_string(static_cast<int>(v.uv0.x)) +
                    std::to_string(static_cast<int>(v.uv0.y)) + ")";
            v.position.x += shift;
            verts->set_Item(i, v);
        }
        g_Seen.push_back(seen);
    }
};

class FilterProbe : public LudraEngine::KeltoBehaviour, public LudraEngine::ICanvasRaycastFilter
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::ICanvasRaycastFilter>()))
public:
    KELTO_MEMBER(bool, answer);
    KELTO_METHOD_DECL(bool, IsRaycastLocationValid, (Vector2, LudraEngine::Camera*)) override
    {
        g_Seen.push_back(get_gameObject()->get_name()->ToUTF8());
        return answer;
    }
};

class MaterialProbe : public LudraEngine::KeltoBehaviour,
                      public LudraEngine::UI::IMaterialModifier,
                      public LudraEngine::UI::IGraphicEnabledDisabled
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::UI::IMaterialModifier>())
                            .Implements(Kelto::ClassOf<LudraEngine::UI::IGraphicEnabledDisabled>()))
public:
    KELTO_MEMBER(int32_t, tag);
    KELTO_METHOD_DECL(LudraEngine::Material*, GetModifiedMaterial, (LudraEngine::Material * baseMaterial)) override
    {
        g_Seen.push_back("material " + std::to_string(tag));
        return baseMaterial;
    }
    KELTO_METHOD_DECL(void, OnSiblingGraphicEnabledDisabled, ()) override
    {
        g_Seen.push_back("sibling " + std::to_string(tag));
    }
};
}  // namespace GraphicTests

KELTO_DEFINE_NAMED(GraphicTests::VertexProbe, "Tests", "GraphicVertexProbe")
KELTO_DEFINE_NAMED(GraphicTests::FilterProbe, "Tests", "GraphicFilterProbe")
KELTO_DEFINE_NAMED(GraphicTests::MaterialProbe, "Tests", "GraphicMaterialProbe")

namespace GraphicTests
{
class GraphicTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        StartClock();
        g_Seen.clear();
    }
    // A graphic with its canvas renderer on a 100 x 50 rectangle centred on
    // its pivot, under `parent`.
    Graphic* MakeGraphic(const char* name, LudraEngine::Transform* parent = nullptr, bool enabled = true)
    {
        LudraEngine::RectTransform* rect = NewRect(name, parent);
        rect->set_sizeDelta(Vector2{100, 50});
        AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
        return AddScript<Graphic>(rect, enabled);
    }
    LudraEngine::RectTransform* MakeCanvas(const char* name)
    {
        LudraEngine::RectTransform* rect = NewRect(name);
        AddNative(rect->get_gameObject(), ClassID_Canvas);
        return rect;
    }
    static UI::CanvasRenderer& NativeRenderer(Graphic* graphic)
    {
        return *static_cast<UI::CanvasRenderer*>(Scripting::GetCachedPtrFromScriptingWrapper(graphic->get_canvasRenderer()));
    }
    // Renders, and forgets what the probes saw until then.
    void Settle()
    {
        RenderCanvases();
        g_Seen.clear();
    }
};

TEST_F(GraphicTest, OnlyARealChangeOfAnActiveGraphicQueuesARebuild)
{
    Graphic* graphic = MakeGraphic("Image");
    AddScript<VertexProbe>(graphic);
    Settle();
    EXPECT_FALSE(graphic->m_VertsDirty);

    const Color white{1, 1, 1, 1};
    struct Case
    {
        Color color;
        bool rebuilds;
    };
    for (const Case& c : {Case{white, false}, Case{{0.5f, 1, 1, 1}, true}, Case{{1, 0.5f, 1, 1}, true},
                          Case{{1, 1, 0.5f, 1}, true}, Case{{1, 1, 1, 0.5f}, true}})
    {
        graphic->set_color(white);
        Settle();
        graphic->set_color(c.color);
        EXPECT_EQ(graphic->m_VertsDirty, c.rebuilds) << c.color.r << c.color.g << c.color.b << c.color.a;
        RenderCanvases();
        EXPECT_EQ(g_Seen.size(), c.rebuilds ? 1u : 0u);
        EXPECT_FALSE(graphic->m_VertsDirty);
    }

    // The same material changes nothing; a resized rectangle rebuilds.
    Settle();
    graphic->set_material(nullptr);
    EXPECT_FALSE(graphic->m_MaterialDirty);
    graphic->get_rectTransform()->set_sizeDelta(Vector2{80, 50});
    EXPECT_TRUE(graphic->m_VertsDirty);

    // A disabled graphic ignores every mark.
    Settle();
    graphic->set_enabled(false);
    graphic->SetVerticesDirty();
    graphic->SetMaterialDirty();
    graphic->set_color(white);
    EXPECT_FALSE(graphic->m_VertsDirty);
    EXPECT_FALSE(graphic->m_MaterialDirty);
    RenderCanvases();
    EXPECT_TRUE(g_Seen.empty());
}

TEST_F(GraphicTest, ARebuildFillsOneQuadAndRunsTheModifiersInComponentOrder)
{
    Graphic* graphic = MakeGraphic("Image");
    VertexProbe* first = AddScript<VertexProbe>(graphic);
    first->shift = 1000;
    AddScript<VertexProbe>(graphic);
    graphic->set_color(Color{1, 0, 0, 0.5f});
    RenderCanvases();
    // Left bottom, left top, right top, right bottom; the second modifier
    // sees the first one's edit.
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[0], "vertices 4 (-50,-25 uv00) (-50,25 uv01) (50,25 uv11) (50,-25 uv10)");
    EXPECT_EQ(g_Seen[1], "vertices 4 (950,-25 uv00) (950,25 uv01) (1050,25 uv11) (1050,-25 uv10)");
    const UI::CanvasRenderer& native = NativeRenderer(graphic);
    ASSERT_EQ(native.GetVertexCount(), 4);
    EXPECT_EQ(native.GetVertices()[0].color.r, 255);
    EXPECT_EQ(native.GetVertices()[0].color.g, 0);
    EXPECT_EQ(native.GetVertices()[0].color.a, 127);

    // A zero width still fills its quad; a negative one gives an empty list,
    // which the modifiers still see and which clears the renderer.
    struct Case
    {
        float width;
        int vertices;
    };
    for (const Case& c : {Case{0, 4}, Case{-10, 0}})
    {
        g_Seen.clear();
        graphic->get_rectTransform()->set_sizeDelta(Vector2{c.width, 50});
        RenderCanvases();
        ASSERT_EQ(g_Seen.size(), 2u) << c.width;
        EXPECT_EQ(g_Seen[0].rfind("vertices " + std::to_string(c.vertices), 0), 0u) << g_Seen[0];
        EXPECT_EQ(native.GetVertexCount(), c.vertices);
    }
}

TEST_F(GraphicTest, TheMaterialPassesEveryModifierAndSiblingsHearOfEnableAndDisable)
{
    LudraEngine::RectTransform* rect = NewRect("Image");
    AddNative(rect->get_gameObject(), ClassID_CanvasRenderer);
    for (int32_t tag : {1, 2})
        AddScript<MaterialProbe>(rect)->tag = tag;
    Graphic* graphic = AddScript<Graphic>(rect);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"sibling 1", "sibling 2"}));
    g_Seen.clear();
    RenderCanvases();
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"material 1", "material 2"}));

    // Only a material change pushes the material again.
    g_Seen.clear();
    graphic->SetVerticesDirty();
    RenderCanvases();
    EXPECT_TRUE(g_Seen.empty());
    graphic->SetMaterialDirty();
    RenderCanvases();
    EXPECT_EQ(g_Seen.size(), 2u);

    g_Seen.clear();
    graphic->set_enabled(false);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"sibling 1", "sibling 2"}));
}

TEST_F(GraphicTest, CrossFadesTweenOnlyTheRenderersColour)
{
    Graphic* graphic = MakeGraphic("Image");
    LudraEngine::CanvasRenderer* renderer = graphic->get_canvasRenderer();
    auto rendererColor = [&] {
        Color c = renderer->GetColor();
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
    };
    renderer->SetColor(Color{0.25f, 0.5f, 0.75f, 1});
    const std::string start = rendererColor();

    // No channel asked for, or the colour it has: nothing starts.
    graphic->CrossFadeColor(Color{0, 0, 0, 0}, 0, true, false, false);
    graphic->CrossFadeColor(Color{0.25f, 0.5f, 0.75f, 1}, 0, true, true, true);
    EXPECT_EQ(rendererColor(), start);

    // Alpha alone keeps the colour; the graphic's own colour never changes.
    graphic->CrossFadeAlpha(0.5f, 0, true);
    EXPECT_EQ(rendererColor(), "0.250000 0.500000 0.750000 0.500000");
    EXPECT_EQ(graphic->get_color().a, 1.0f);

    // A long fade runs on; a fade to the colour the renderer has at that
    // moment neither starts nor stops one.
    graphic->CrossFadeColor(Color{1, 1, 1, 1}, 10, true, true);
    Tick(1);
    const std::string during = rendererColor();
    graphic->CrossFadeColor(renderer->GetColor(), 1, true, true);
    Tick(1);
    EXPECT_NE(rendererColor(), during) << "the running fade was stopped";

    // Disabling clears the renderer, and its colour with it.
    graphic->set_enabled(false);
    EXPECT_EQ(rendererColor(), "1.000000 1.000000 1.000000 1.000000");
}

TEST_F(GraphicTest, AHitMustPassEveryFilterAboveButIgnoredParentGroups)
{
    LudraEngine::RectTransform* root = NewRect("root");
    auto* rootGroup = static_cast<UI::CanvasGroup*>(AddComponent(NativeOf(root->get_gameObject()), ClassID_CanvasGroup));
    FilterProbe* rootFilter = AddScript<FilterProbe>(root);
    LudraEngine::RectTransform* mid = NewRect("mid", root);
    auto* midGroup = static_cast<UI::CanvasGroup*>(AddComponent(NativeOf(mid->get_gameObject()), ClassID_CanvasGroup));
    Graphic* graphic = MakeGraphic("leaf", mid);
    FilterProbe* leafFilter = AddScript<FilterProbe>(graphic);
    leafFilter->answer = true;

    struct Case
    {
        const char* what;
        bool rootBlocks, midIgnoresParents, rootFilterSays, hit;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"every filter agrees", true, false, true, true, {"leaf", "root"}},
        {"a group above blocks", false, false, true, false, {"leaf"}},
        {"a group that ignores its parents skips the groups above", false, true, true, true, {"leaf", "root"}},
        {"other filters above are still asked", false, true, false, false, {"leaf", "root"}},
    };
    for (const Case& c : cases)
    {
        rootGroup->SetBlocksRaycasts(c.rootBlocks);
        midGroup->SetIgnoreParentGroups(c.midIgnoresParents);
        rootFilter->answer = c.rootFilterSays;
        g_Seen.clear();
        EXPECT_EQ(graphic->Raycast(Vector2{0, 0}, nullptr), c.hit) << c.what;
        EXPECT_EQ(g_Seen, c.asked) << c.what;
    }
}

TEST_F(GraphicTest, EachCanvasListsItsEnabledGraphics)
{
    LudraEngine::RectTransform* root = MakeCanvas("Canvas");
    LudraEngine::Canvas* canvas = root->GetComponent<LudraEngine::Canvas>();
    Graphic* a = MakeGraphic("a", root);
    Graphic* b = MakeGraphic("b", root);
    GraphicRegistry::GraphicSet* set = GraphicRegistry::GetGraphicsForCanvas(canvas);
    ASSERT_EQ(set->get_Count(), 2);
    EXPECT_EQ(a->get_canvas(), canvas);

    a->set_enabled(false);
    EXPECT_EQ(set->get_Count(), 1);
    EXPECT_EQ(set->get_Item(0), b);
    a->set_enabled(true);
    EXPECT_EQ(set->get_Count(), 2);

    // Out from under every canvas, the graphic keeps the one it had.
    b->get_transform()->SetParent(nullptr, false);
    EXPECT_EQ(b->get_canvas(), canvas);

    // A canvas without graphics, and none, report one empty set.
    LudraEngine::Canvas* other = MakeCanvas("Other")->GetComponent<LudraEngine::Canvas>();
    GraphicRegistry::GraphicSet* empty = GraphicRegistry::GetGraphicsForCanvas(other);
    EXPECT_EQ(empty->get_Count(), 0);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(nullptr), empty);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(other), empty);
}

TEST_F(GraphicTest, PropertySettersWriteOnlyRealChanges)
{
    using LudraEngine::UI::SetPropertyUtility;
    int32_t number = 1;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(number, 1));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(number, 2));
    EXPECT_EQ(number, 2);

    // References: both null are equal, otherwise the current value's own
    // equality decides (an equal string keeps the stored one).
    System::String* a = Kelto::Str("a");
    System::String* sameText = Kelto::Str("a");
    Kelto::Ref<System::String> field;
    struct Case
    {
        System::String* value;
        bool changes;
        System::String* stored;
    };
    for (const Case& c : {Case{nullptr, false, nullptr}, Case{a, true, a}, Case{sameText, false, a},
                          Case{nullptr, true, nullptr}})
    {
        EXPECT_EQ(SetPropertyUtility::SetClass(field, c.value), c.changes);
        EXPECT_EQ(field.Get(), c.stored);
    }
}

TEST_F(GraphicTest, DestructionLeavesObjectsAlreadyGoneAlone)
{
    using LudraEngine::UI::Misc;
    Misc::DestroyImmediate(nullptr);
    Misc::Destroy(nullptr);

    // In a player both destroy at the end of the frame; a game object
    // leaves its parent at once.
    LudraEngine::RectTransform* parent = NewRect("parent");
    LudraEngine::RectTransform* child = NewRect("child", parent);
    LudraEngine::RectTransform* other = NewRect("other");
    LudraEngine::GameObject* childObject = child->get_gameObject();
    LudraEngine::GameObject* otherObject = other->get_gameObject();
    Misc::Destroy(childObject);
    Misc::DestroyImmediate(otherObject);
    EXPECT_EQ(parent->get_childCount(), 0);
    EXPECT_TRUE(LudraEngine::Object::op_Implicit(childObject));
    EXPECT_TRUE(LudraEngine::Object::op_Implicit(otherObject));
    Tick(0.1);
    EXPECT_FALSE(LudraEngine::Object::op_Implicit(childObject));
    EXPECT_FALSE(LudraEngine::Object::op_Implicit(otherObject));

    // Once gone, asking again does nothing and logs nothing.
    bridgetest::Entries().clear();
    Misc::DestroyImmediate(otherObject);
    Misc::Destroy(otherObject);
    EXPECT_TRUE(bridgetest::Entries().empty());
}

// Added by script code, a graphic brings its canvas renderer and refuses a
// second graphic on its object.
TEST_F(GraphicTest, AGraphicBringsItsRendererAndStandsOncePerObject)
{
    LudraEngine::RectTransform* rect = NewRect("Bare");
    ASSERT_NE(rect->get_gameObject()->AddComponent<Graphic>(), nullptr);
    EXPECT_NE(rect->GetComponent<LudraEngine::CanvasRenderer>(), nullptr);
    EXPECT_EQ(rect->get_gameObject()->AddComponent<Graphic>(), nullptr);
    EXPECT_EQ(bridgetest::CountEntries("is already added to the game object"), 1);
}
}  // namespace GraphicTests
