// Layout rebuilding: which root a change queues, that one root rebuilds once
// a frame, and the order of the four passes over its subtree (sizes children
// first, placing parents first, self controllers before groups).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraUI/UI/Layout/LayoutInterfaces.h"
#include "LudraUI/UI/Layout/LayoutRebuilder.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace LayoutRebuilderTests
{
using Kelto::Game::kKeltoAssembly;
using LudraEngine::UI::CanvasUpdate;
using LudraEngine::UI::ILayoutElement;
using LudraEngine::UI::ILayoutGroup;
using LudraEngine::UI::ILayoutSelfController;
using LudraEngine::UI::LayoutRebuilder;
using Calls = std::vector<std::string>;

// "object:pass" for every pass call, in order.
Calls g_Calls;

class Recorder : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
protected:
    void Record(const char* pass) { g_Calls.push_back(get_gameObject()->get_name()->ToUTF8() + ":" + pass); }
};

// A group that is also a layout element, as the layout groups are.
class Group : public Recorder, public ILayoutElement, public ILayoutGroup
{
    KELTO_SCRIPT_CLASS(Recorder)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutElement>()).Implements(Kelto::ClassOf<ILayoutGroup>()))
public:
    KELTO_METHOD_DECL(void, CalculateLayoutInputHorizontal, ()) override { Record("sizeX"); }
    KELTO_METHOD_DECL(void, CalculateLayoutInputVertical, ()) override { Record("sizeY"); }
    KELTO_METHOD_DECL(float, get_minWidth, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_preferredWidth, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_flexibleWidth, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_minHeight, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_preferredHeight, ()) override { return -1; }
    KELTO_METHOD_DECL(float, get_flexibleHeight, ()) override { return -1; }
    KELTO_METHOD_DECL(int32_t, get_layoutPriority, ()) override { return 0; }
    KELTO_METHOD_DECL(void, SetLayoutHorizontal, ()) override { Record("placeX"); }
    KELTO_METHOD_DECL(void, SetLayoutVertical, ()) override { Record("placeY"); }
};

class Fitter : public Recorder, public ILayoutSelfController
{
    KELTO_SCRIPT_CLASS(Recorder)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<ILayoutSelfController>()))
public:
    KELTO_METHOD_DECL(void, SetLayoutHorizontal, ()) override { Record("fitX"); }
    KELTO_METHOD_DECL(void, SetLayoutVertical, ()) override { Record("fitY"); }
};
}  // namespace LayoutRebuilderTests

KELTO_DEFINE_NAMED(LayoutRebuilderTests::Recorder, "Tests", "LayoutRecorder")
KELTO_DEFINE_NAMED(LayoutRebuilderTests::Group, "Tests", "LayoutTestGroup")
KELTO_DEFINE_NAMED(LayoutRebuilderTests::Fitter, "Tests", "LayoutTestFitter")

namespace LayoutRebuilderTests
{
class LayoutRebuilderTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        RenderCanvases();
        g_Calls.clear();
    }
    // What one registry update rebuilds.
    Calls Update()
    {
        g_Calls.clear();
        RenderCanvases();
        return g_Calls;
    }
};

// Root / G1 / G2 / G3 / Leaf, with a group on G1..G3: marking the leaf
// rebuilds G1's subtree once, however often it was marked.
TEST_F(LayoutRebuilderTest, AChangeRebuildsTheOutermostEnabledGroupOnceWithWidthsBeforeHeights)
{
    LudraEngine::RectTransform* root = NewRect("Root");
    LudraEngine::RectTransform* g1 = NewRect("G1", root);
    LudraEngine::RectTransform* g2 = NewRect("G2", g1);
    LudraEngine::RectTransform* g3 = NewRect("G3", g2);
    LudraEngine::RectTransform* leaf = NewRect("Leaf", g3);
    AddScript<Group>(g1);
    Group* middle = AddScript<Group>(g2);
    AddScript<Group>(g3);

    LayoutRebuilder::MarkLayoutForRebuild(leaf);
    LayoutRebuilder::MarkLayoutForRebuild(leaf);
    LayoutRebuilder::MarkLayoutForRebuild(g2);
    EXPECT_EQ(Update(), (Calls{"G3:sizeX", "G2:sizeX", "G1:sizeX", "G1:placeX", "G2:placeX", "G3:placeX",
                               "G3:sizeY", "G2:sizeY", "G1:sizeY", "G1:placeY", "G2:placeY", "G3:placeY"}));
    EXPECT_EQ(Update(), Calls{}) << "the queue is empty after the update";

    // A disabled group stops the climb below it, and is itself left out of
    // the passes, which end there.
    middle->set_enabled(false);
    LayoutRebuilder::MarkLayoutForRebuild(leaf);
    EXPECT_EQ(Update(), (Calls{"G3:sizeX", "G3:placeX", "G3:sizeY", "G3:placeY"}));
    LayoutRebuilder::MarkLayoutForRebuild(g1);
    EXPECT_EQ(Update(), (Calls{"G1:sizeX", "G1:placeX", "G1:sizeY", "G1:placeY"}));

    // The engine's request to reapply driven values (here: the leaf's
    // object deactivated) marks like a change.
    middle->set_enabled(true);
    leaf->get_gameObject()->SetActive(false);
    EXPECT_EQ(Update().size(), 12u);
}

TEST_F(LayoutRebuilderTest, NothingIsQueuedWithoutAControllerOnOrAboveTheRectangle)
{
    LudraEngine::RectTransform* plain = NewRect("Plain", NewRect("Parent"));
    LayoutRebuilder::MarkLayoutForRebuild(plain);
    LayoutRebuilder::MarkLayoutForRebuild(nullptr);
    EXPECT_EQ(Update(), Calls{});

    // A rectangle that sizes itself is its own root.
    AddScript<Fitter>(plain);
    LayoutRebuilder::MarkLayoutForRebuild(plain);
    EXPECT_EQ(Update(), (Calls{"Plain:fitX", "Plain:fitY"}));
}

TEST_F(LayoutRebuilderTest, ASelfControllerSizesItsRectangleBeforeTheGroupOnItPlacesChildren)
{
    LudraEngine::RectTransform* panel = NewRect("Panel");
    AddScript<Group>(panel);
    AddScript<Fitter>(panel);
    LayoutRebuilder::MarkLayoutForRebuild(panel);
    EXPECT_EQ(Update(), (Calls{"Panel:sizeX", "Panel:fitX", "Panel:placeX", "Panel:sizeY", "Panel:fitY",
                               "Panel:placeY"}));
}

TEST_F(LayoutRebuilderTest, OnlyTheLayoutStageRebuildsAndRebuildersOfOneRootAreEqual)
{
    LudraEngine::RectTransform* panel = NewRect("Panel");
    AddScript<Group>(panel);
    auto* rebuilder = Kelto::New<LayoutRebuilder>(panel);
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::PostLayout, CanvasUpdate::PreRender,
                               CanvasUpdate::LatePreRender})
        rebuilder->Rebuild(stage);
    EXPECT_EQ(g_Calls, Calls{});
    rebuilder->Rebuild(CanvasUpdate::Layout);
    EXPECT_EQ(g_Calls.size(), 4u);

    auto* same = Kelto::New<LayoutRebuilder>(panel);
    auto* other = Kelto::New<LayoutRebuilder>(NewRect("Other"));
    EXPECT_TRUE(rebuilder->Equals(same));
    EXPECT_EQ(rebuilder->GetHashCode(), same->GetHashCode());
    EXPECT_FALSE(rebuilder->Equals(other));
    EXPECT_EQ(rebuilder->get_transform(), panel);
    EXPECT_FALSE(rebuilder->IsDestroyed());
    EXPECT_EQ(rebuilder->ToString()->ToUTF8().rfind(LayoutRebuilder::kTextPrefix, 0), 0u);
}
}  // namespace LayoutRebuilderTests
