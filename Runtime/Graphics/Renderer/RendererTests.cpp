/*
 * Takes a renderer through joining the scene, being seen, changing its settings and leaving, and
 * checks the scene node, messages and stored values on the way. A renderer made from code first
 * waits in an update list and gets its scene handle in UpdateAllRenderersInternal, so tests that
 * need a node run that walk first. See then plays one camera frame over such handles. The scene,
 * the message list and the test log are shared by the tests, which is why the fixture clears or
 * walks them around each one.
 */
#include "Runtime/Graphics/Renderer/Renderer.h"

#include "Runtime/BaseClasses/TagManager.h"
#include "Tests/Runtime/Culling/RendererTestSupport.h"

using namespace rendertest;

namespace
{
class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Messages().clear();
        testlog::Clear();
        Renderer::UpdateAllRenderersInternal();
    }
    void TearDown() override
    {
        for (BoxRenderer* r : made)
            DestroyRenderer(*r);
        Renderer::UpdateAllRenderersInternal();
        Ludra::GetScene().NotifyInvisible();
        Ludra::GetScene().NotifyInvisible();
    }
    BoxRenderer& Make(const Vector3f& position = Vector3f(0, 0, 0))
    {
        BoxRenderer& r = MakeRenderer(position);
        made.push_back(&r);
        return r;
    }
    // One camera frame that sees the given renderers.
    static void See(std::initializer_list<const Renderer*> renderers)
    {
        // Handles are valid once the walk has added the renderers; one still waiting would put -1
        // in the list.
        std::vector<int32_t> handles;
        for (const Renderer* r : renderers)
            handles.push_back(r->GetSceneHandle());
        FakeCull cull(handles);
        Ludra::GetScene().SceneAfterCullingOutputReady(cull.output, nullptr);
    }
    std::vector<BoxRenderer*> made;
};

TEST_F(RendererTest, MadeFromCodeJoinsTheSceneAtTheNextWalkWithLayerAndBounds)
{
    BoxRenderer& r = Make(Vector3f(3, 0, 0));
    r.GetGameObject().SetLayer(5);
    EXPECT_EQ(r.GetSceneHandle(), -1);
    EXPECT_TRUE(r.IsInUpdateList());
    Renderer::UpdateAllRenderersInternal();
    ASSERT_NE(r.GetSceneHandle(), -1);
    const Ludra::Scene& scene = Ludra::GetScene();
    EXPECT_EQ(scene.GetRendererNode(r.GetSceneHandle()).layer, 5u);
    EXPECT_EQ(scene.GetRendererNode(r.GetSceneHandle()).renderer, static_cast<BaseRenderer*>(&r));
    EXPECT_EQ(Ludra::GetScene().GetRendererAABB(r.GetSceneHandle()), AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)));
    // A layer change reaches the node at once.
    r.GetGameObject().SetLayer(9);
    EXPECT_EQ(scene.GetRendererNode(r.GetSceneHandle()).layer, 9u);
}

TEST_F(RendererTest, MovingQueuesTheBoundsForTheNextRefresh)
{
    BoxRenderer& r = Make();
    Renderer::UpdateAllRenderersInternal();
    // The move flags the node, and the new centre is read after RecalculateDirtyBounds, which also
    // clears the flag.
    r.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 4, 0));
    EXPECT_TRUE(Ludra::GetScene().GetRendererNode(r.GetSceneHandle()).dirtyBounds);
    Ludra::GetScene().RecalculateDirtyBounds();
    EXPECT_EQ(Ludra::GetScene().GetRendererAABB(r.GetSceneHandle()).GetCenter(), Vector3f(0, 4, 0));
    EXPECT_FALSE(Ludra::GetScene().GetRendererNode(r.GetSceneHandle()).dirtyBounds);
}

TEST_F(RendererTest, DisablingSendsMessagesAndEventsByWhetherACameraSawIt)
{
    struct Case
    {
        bool seen;
        std::vector<std::string> messages;
        int invisibleEvents;
    };
    // A seen renderer sends both messages and raises two invisible events, while one that no
    // camera saw sends no message and still raises one event on being disabled.
    for (const Case& c : {Case{true, {"OnBecameVisible", "OnBecameInvisible"}, 2}, Case{false, {}, 1}})
    {
        Messages().clear();
        BoxRenderer& r = Make();
        Renderer::UpdateAllRenderersInternal();
        if (c.seen)
            See({&r});
        EventCounter events;
        // Added after the camera frame, so the count covers the disabling alone; removed below
        // because the counter dies with this pass of the loop while the renderer lives until
        // TearDown.
        r.AddEvent(&EventCounter::Callback, &events);
        r.SetEnabled(false);
        EXPECT_EQ(r.GetSceneHandle(), -1);
        EXPECT_EQ(Messages(), c.messages) << c.seen;
        EXPECT_EQ(events.invisible, c.invisibleEvents) << c.seen;
        r.RemoveEvent(&EventCounter::Callback, &events);
    }
}

TEST_F(RendererTest, LightmapIndexOutOfRangeStoresNoneWithAnError)
{
    BoxRenderer& r = Make();
    EXPECT_EQ(r.GetLightmapIndexInt(kStaticLightmap), -1);
    EXPECT_EQ(r.GetLightmapST(kDynamicLightmap).x, 1.0f);
    struct Case
    {
        int index;
        int readBack;
        bool error;
    };
    // 70000 and -2 are out of range and leave none with an error. -1 and 65535 both mean none and
    // pass without one, and 3 is kept as it is.
    for (const Case& c : {Case{70000, -1, true}, Case{-2, -1, true}, Case{-1, -1, false}, Case{65535, -1, false},
                          Case{3, 3, false}})
    {
        testlog::Clear();
        r.SetLightmapIndexInt(c.index, kDynamicLightmap);
        EXPECT_EQ(r.GetLightmapIndexInt(kDynamicLightmap), c.readBack) << c.index;
        EXPECT_EQ(testlog::Contains("Lightmap index must be less than 65535"), c.error) << c.index;
    }
}

TEST_F(RendererTest, MaterialCountTruncatesOrExtendsSubsetIndices)
{
    BoxRenderer& r = Make();
    r.SetMaterialCount(3);
    r.SetSubsetIndex(0, 7);
    ASSERT_EQ(r.GetSubsetIndices().size(), 3u);
    EXPECT_EQ(r.GetSubsetIndex(0), 7);
    EXPECT_EQ(r.GetSubsetIndex(2), 2);
    r.SetMaterialCount(2);
    EXPECT_EQ(r.GetSubsetIndices().size(), 2u);
    // Cutting to two and growing to four keeps the 7 in slot 0 and fills the new slots 2 and 3
    // with their own numbers.
    r.SetMaterialCount(4);
    ASSERT_EQ(r.GetSubsetIndices().size(), 4u);
    EXPECT_EQ(r.GetSubsetIndex(0), 7);
    EXPECT_EQ(r.GetSubsetIndex(2), 2);
    EXPECT_EQ(r.GetSubsetIndex(3), 3);
    // Out of range: ignored.
    r.SetSubsetIndex(9, 1);
    EXPECT_EQ(r.GetSubsetIndices().size(), 4u);
}

TEST_F(RendererTest, SortingKeyPacksLayerValueAndOrder)
{
    BoxRenderer& r = Make();
    // Layer value and order each get 0x8000 added and fill the high and low 16 bits, so keys
    // compare as unsigned numbers: 0 and 0 give 0x80008000, which is 2147516416, and order -1
    // gives 0x7FFF in the low half, sorting before it.
    EXPECT_EQ(r.GetSortingKey(), 2147516416u);
    r.SetSortingOrder(-1);
    EXPECT_EQ(r.GetSortingKey(), 0x80007FFFu);
    r.SetSortingOrder(5);
    EXPECT_EQ(r.GetSortingKey(), 0x80008005u);

    // The layer's value is its place relative to the default layer; an
    // identifier the tag manager does not know reads as the default's 0.
    TagManager* tags = MakeObject<TagManager>();
    SetManagerPtrInContext(ManagerContext::kTagManager, tags);
    // Default stands at position 1, so Back is 0 - 1 = -1 and Front is 2 - 1 = 1.
    tags->ReadSortingLayers({{"Back", 77}, {"Default", 0}, {"Front", 99}});
    for (const auto& [id, value] : {std::pair<int32_t, int>{99, 1}, {77, -1}, {12345, 0}})
    {
        r.SetSortingLayerID(id);
        r.AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ(r.GetSortingLayer(), value) << id;
    }
    SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
    DestroySingleObject(tags);
}

TEST_F(RendererTest, RelinkedDuringTheWalkWaitsForTheNextWalk)
{
    BoxRenderer& a = Make();
    Renderer::UpdateAllRenderersInternal();
    // Disabling and enabling again links it; the walk adds it back.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_TRUE(a.IsInUpdateList());
    Renderer::UpdateAllRenderersInternal();
    EXPECT_NE(a.GetSceneHandle(), -1);
    EXPECT_FALSE(a.IsInUpdateList());
}

TEST_F(RendererTest, DestroyedRendererLeavesTheScene)
{
    // Made without the fixture's list, since the test destroys it and TearDown must not do so
    // again.
    BoxRenderer& a = MakeRenderer();
    BoxRenderer& b = Make();
    Renderer::UpdateAllRenderersInternal();
    const int count = Ludra::GetScene().GetNodeCount();
    DestroyObjectHighLevel(&a);
    EXPECT_EQ(Ludra::GetScene().GetNodeCount(), count - 1);
    // The handle is asked for again after the removal, so the check holds even if b's node moved
    // to fill the gap.
    EXPECT_EQ(Ludra::GetScene().GetRendererNode(b.GetSceneHandle()).renderer, static_cast<BaseRenderer*>(&b));
}
}  // namespace
