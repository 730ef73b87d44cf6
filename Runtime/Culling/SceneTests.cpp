#include "Runtime/Culling/Scene.h"

#include "Tests/Runtime/Culling/RendererTestSupport.h"
#include "Tests/Runtime/Umbra/NullUmbra.h"

using namespace rendertest;

namespace
{
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Messages().clear();
        testlog::Clear();
    }
    void TearDown() override
    {
        for (BoxRenderer* r : made)
            DestroyRenderer(*r);
        Ludra::GetScene().NotifyInvisible();
        Ludra::GetScene().NotifyInvisible();
    }
    // n renderers in the scene, in handle order.
    std::vector<BoxRenderer*> Add(int n)
    {
        std::vector<BoxRenderer*> out;
        for (int i = 0; i < n; ++i)
        {
            out.push_back(&MakeRenderer());
            Renderer::UpdateAllRenderersInternal();
        }
        made.insert(made.end(), out.begin(), out.end());
        return out;
    }
    static void See(std::initializer_list<const Renderer*> renderers)
    {
        std::vector<int32_t> handles;
        for (const Renderer* r : renderers)
            handles.push_back(r->GetSceneHandle());
        FakeCull cull(handles);
        Ludra::GetScene().SceneAfterCullingOutputReady(cull.output, nullptr);
    }
    Ludra::Scene& scene = Ludra::GetScene();
    std::vector<BoxRenderer*> made;
};

TEST_F(SceneTest, RemovingMovesTheLastNodeInAndTellsItsRenderer)
{
    std::vector<BoxRenderer*> r = Add(3);
    const int base = r[0]->GetSceneHandle();
    ASSERT_EQ(scene.GetNodeCount(), base + 3);
    // The last one: the arrays shrink.
    r[2]->SetEnabled(false);
    EXPECT_EQ(scene.GetNodeCount(), base + 2);
    EXPECT_EQ(r[1]->GetSceneHandle(), base + 1);
    // Another: the last node moves into its slot.
    r[2]->SetEnabled(true);
    Renderer::UpdateAllRenderersInternal();
    r[0]->SetEnabled(false);
    EXPECT_EQ(r[2]->GetSceneHandle(), base);
    EXPECT_EQ(scene.GetRendererNode(base).renderer, static_cast<BaseRenderer*>(r[2]));
    EXPECT_EQ(scene.GetNodeCount(), base + 2);
}

TEST_F(SceneTest, RemovalsWhilePreventedApplyAtEndCameraRenderHighestFirst)
{
    std::vector<BoxRenderer*> r = Add(4);
    const int base = r[0]->GetSceneHandle();
    scene.SetPreventAddRemoveRenderer(true);
    EXPECT_EQ(scene.AddRenderer(*r[0]), Ludra::kInvalidSceneHandle);
    r[1]->SetEnabled(false);
    r[3]->SetEnabled(false);
    EXPECT_EQ(scene.GetNodeCount(), base + 4);
    EXPECT_TRUE(scene.GetRendererNode(base + 1).pendingRemoval);
    scene.SetPreventAddRemoveRenderer(false);
    scene.EndCameraRender();
    // Highest first: removing base+3 shrinks, then base+2 moves into base+1.
    EXPECT_EQ(scene.GetNodeCount(), base + 2);
    EXPECT_EQ(r[2]->GetSceneHandle(), base + 1);
    EXPECT_EQ(scene.GetRendererNode(base + 1).renderer, static_cast<BaseRenderer*>(r[2]));
    EXPECT_FALSE(scene.HasPendingRemovals());
}

TEST_F(SceneTest, SeenByTwoCamerasOnceVisibleThenOnceInvisibleTheFrameAfter)
{
    std::vector<BoxRenderer*> r = Add(1);
    See({r[0]});
    See({r[0]});
    EXPECT_EQ(Messages(), std::vector<std::string>{"OnBecameVisible"});
    EXPECT_TRUE(r[0]->IsVisibleInScene());
    scene.NotifyInvisible();  // start of the next frame: it was seen
    EXPECT_EQ(Messages().size(), 1u);
    See({r[0]});  // still seen: nothing new
    scene.NotifyInvisible();
    EXPECT_EQ(Messages().size(), 1u);
    scene.NotifyInvisible();  // a frame no camera saw it
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OnBecameVisible", "OnBecameInvisible"}));
    EXPECT_FALSE(r[0]->IsVisibleInScene());
}

TEST_F(SceneTest, EveryRendererHearsItLeftTheScreenWhenEachLeavesTheSceneThere)
{
    // Scripts that switch their object off in "OnBecameInvisible" remove the
    // node at once; the last node moves into its slot and is told as well.
    std::vector<BoxRenderer*> r = Add(3);
    See({r[0], r[1], r[2]});
    scene.NotifyInvisible();
    Messages().clear();
    InvisibleAction() = [](GameObject& go) { go.QueryComponent<Renderer>()->SetEnabled(false); };
    scene.NotifyInvisible();
    InvisibleAction() = nullptr;
    EXPECT_EQ(Messages(), std::vector<std::string>(3, "OnBecameInvisible"));
    for (const BoxRenderer* renderer : r)
    {
        EXPECT_FALSE(renderer->IsVisibleInScene());
        EXPECT_FALSE(renderer->IsInScene());
    }
}

TEST_F(SceneTest, PendingNodesGetNoNotifications)
{
    std::vector<BoxRenderer*> r = Add(1);
    See({r[0]});
    scene.NotifyInvisible();
    Messages().clear();
    scene.SetPreventAddRemoveRenderer(true);
    const int handle = r[0]->GetSceneHandle();
    // Destroyed while its removal waits: the node must not be used again.
    made.clear();
    DestroyRenderer(*r[0]);
    EXPECT_TRUE(scene.GetRendererNode(handle).pendingRemoval);
    Messages().clear();  // its own removal told it already
    scene.SetPreventAddRemoveRenderer(false);
    FakeCull cull({handle});
    scene.SceneAfterCullingOutputReady(cull.output, nullptr);
    scene.NotifyInvisible();
    scene.NotifyInvisible();
    EXPECT_TRUE(Messages().empty());
    scene.ApplyPendingRemovals();
    EXPECT_EQ(scene.GetNodeCount(), handle);
}

TEST_F(SceneTest, ANodeWaitingForRemovalMovedByAnotherRemovalIsStillRemoved)
{
    // r[2] leaves while removals are deferred; r[3] is destroyed meanwhile.
    // Removals after the callbacks (during the render) move their nodes: the
    // deferred removals must follow them, and their renderers stay out.
    std::vector<BoxRenderer*> r = Add(4);
    const int base = r[0]->GetSceneHandle();
    scene.SetPreventAddRemoveRenderer(true);
    r[2]->SetEnabled(false);
    made.pop_back();
    DestroyRenderer(*r[3]);
    scene.SetPreventAddRemoveRenderer(false);
    r[0]->SetEnabled(false);  // the last node (r[3]'s) moves into base
    r[1]->SetEnabled(false);  // now r[2]'s node moves into base + 1
    EXPECT_EQ(r[2]->GetSceneHandle(), -1);
    scene.EndCameraRender();
    EXPECT_EQ(scene.GetNodeCount(), base);
    r[2]->SetEnabled(true);
    Renderer::UpdateAllRenderersInternal();
    ASSERT_EQ(r[2]->GetSceneHandle(), base);
    EXPECT_EQ(scene.GetRendererNode(base).renderer, static_cast<BaseRenderer*>(r[2]));
}

TEST_F(SceneTest, InvalidHandleIsRefusedWithAnError)
{
    const int count = scene.GetNodeCount();
    for (int handle : {-1, count, count + 5})
    {
        testlog::Clear();
        EXPECT_EQ(scene.RemoveRenderer(handle), nullptr);
        EXPECT_TRUE(testlog::Contains("Invalid SceneHandle")) << handle;
    }
    EXPECT_EQ(scene.GetNodeCount(), count);
}

TEST_F(SceneTest, DirtyBoundsFollowAMovedNode)
{
    std::vector<BoxRenderer*> r = Add(2);
    r[1]->GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(5, 0, 0));
    r[0]->SetEnabled(false);  // r[1] moves into r[0]'s slot and keeps its mark
    scene.RecalculateDirtyBounds();
    EXPECT_EQ(scene.GetRendererAABB(r[1]->GetSceneHandle()).GetCenter(), Vector3f(5, 0, 0));
}
}  // namespace

namespace
{
// Occlusion data of three objects naming the static renderer list's entries 0, 1 and 2.
class FakeUmbra final : public NullUmbra
{
public:
    int GetUmbraObjectCount(const Umbra::Tome*) override { return 3; }
    int GetObjectUserID(const Umbra::Tome*, int objectIndex) override { return objectIndex; }
};

PPtr<Renderer> gStaticRenderers[3];

Ludra::SceneOcclusionData FakeOcclusionData()
{
    Ludra::SceneOcclusionData data;
    data.tome = reinterpret_cast<const Umbra::Tome*>(&gStaticRenderers);
    data.staticRenderers = gStaticRenderers;
    data.staticRendererCount = 3;
    return data;
}

TEST_F(SceneTest, OcclusionObjectsWithoutARendererGetPlaceholderNodes)
{
    std::vector<BoxRenderer*> r = Add(3);
    // The data names r[2], nothing, then r[0]; r[1] stays dynamic.
    gStaticRenderers[0] = r[2];
    gStaticRenderers[1] = nullptr;
    gStaticRenderers[2] = r[0];
    FakeUmbra umbra;
    SetIUmbra(&umbra);
    Ludra::SetSceneOcclusionDataSource(&FakeOcclusionData);
    const int nodes = scene.GetNodeCount();
    scene.InitializeUmbra();
    EXPECT_EQ(scene.GetStaticObjectCount(), 3);
    EXPECT_EQ(scene.GetNodeCount(), nodes + 1);
    EXPECT_EQ(r[2]->GetSceneHandle(), 0);
    EXPECT_EQ(scene.GetRendererNode(1).renderer, nullptr);
    EXPECT_EQ(scene.GetRendererNode(1).occlusionIndex, 1);
    EXPECT_EQ(r[0]->GetSceneHandle(), 2);
    EXPECT_EQ(scene.GetRendererNode(r[1]->GetSceneHandle()).occlusionIndex, -1);
    for (BoxRenderer* each : r)
        EXPECT_EQ(scene.GetRendererNode(each->GetSceneHandle()).renderer, static_cast<BaseRenderer*>(each));
    // Removing a static renderer keeps its slot.
    r[2]->SetEnabled(false);
    EXPECT_EQ(scene.GetRendererNode(0).renderer, nullptr);
    EXPECT_EQ(scene.GetNodeCount(), nodes + 1);
    // Without the data the placeholders and empty slots go.
    scene.CleanupUmbra();
    SetIUmbra(nullptr);
    Ludra::SetSceneOcclusionDataSource(nullptr);
    EXPECT_EQ(scene.GetStaticObjectCount(), 0);
    EXPECT_EQ(scene.GetNodeCount(), nodes - 1);
    for (Ludra::SceneHandle h = 0; h < scene.GetNodeCount(); ++h)
        EXPECT_NE(scene.GetRendererNode(h).renderer, nullptr);
}
}  // namespace
