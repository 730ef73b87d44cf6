#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Geometry/AABB.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
Transform& Named(const char* name, Transform* parent)
{
    GameObject& go = KeltoCreateGameObject(name);
    Transform& t = *go.QueryComponentTransform();
    if (parent != nullptr)
        t.SetParent(parent);
    return t;
}

TEST(GameObjectPaths, RelativeAndAbsolutePaths)
{
    Transform& root = Named("PathRoot", nullptr);
    Transform& a1 = Named("A", &root);
    Transform& a2 = Named("A", &root);
    Transform& b = Named("B", &a2);
    Transform& sibling = Named("S", &root);

    EXPECT_EQ(FindRelativeTransformWithPath(b, "..", false), &a2);
    EXPECT_EQ(FindRelativeTransformWithPath(b, "../..", false), &root);
    EXPECT_EQ(FindRelativeTransformWithPath(a1, "../S", false), &sibling);
    EXPECT_EQ(FindRelativeTransformWithPath(root, "..", false), nullptr);
    EXPECT_EQ(FindRelativeTransformWithPath(root, "", false), &root);
    // The first "A" has no "B": the second one is tried.
    EXPECT_EQ(FindRelativeTransformWithPath(root, "A/B", false), &b);
    EXPECT_EQ(FindRelativeTransformWithPath(root, "A", false), &a1);

    EXPECT_EQ(FindActiveTransformWithPath("/PathRoot/A/B"), &b);
    EXPECT_EQ(FindActiveTransformWithPath("PathRoot/S"), &sibling);
    // A leading "/" matches roots only.
    EXPECT_EQ(FindActiveTransformWithPath("/S"), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("S"), &sibling);
    EXPECT_EQ(FindActiveTransformWithPath("/"), nullptr);

    EXPECT_EQ(GetSceneHierarchyPath(&b.GetGameObject()), "PathRoot/A/B");
    EXPECT_EQ(GetSceneHierarchyPathDescriptive(&b), "Scene hierarchy path \"PathRoot/A/B\"");
    EXPECT_EQ(CalculateTransformPath(&b, &root), "A/B");
    EXPECT_EQ(CalculateTransformPath(&root, &root), "");
    EXPECT_EQ(LudraObjectToString(nullptr), "null");
    EXPECT_EQ(LudraObjectToString(&b), "B (LudraEngine.Transform)");
    DestroyObjectHighLevel(&root.GetGameObject());
}

TEST(GameObjectPaths, NestingBeyondTheLimitGivesNull)
{
    Transform& root = Named("Deep", nullptr);
    Transform* parent = &root;
    std::string path;
    for (int i = 0; i < 2050; ++i)
    {
        parent = &Named("n", parent);
        path += i == 0 ? "n" : "/n";
        if (i == 1998)
        {
            EXPECT_EQ(FindRelativeTransformWithPath(root, path.c_str(), false), parent);
        }
    }
    EXPECT_EQ(FindRelativeTransformWithPath(root, path.c_str(), false), nullptr);
    DestroyObjectHighLevel(&root.GetGameObject());
}

TEST(GameObjectQueries, BroadcastSkipsWhatAnEarlierReceiverDeactivated)
{
    GameObject& first = KeltoCreateGameObject("first");
    GameObject& second = KeltoCreateGameObject("second");
    first.AddComponentInternal(Make<RecordingComponent>());
    second.AddComponentInternal(Make<RecordingComponent>());
    static GameObject* victim = nullptr;
    // The one with the lower identifier is sent to first.
    GameObject& earlier = first.GetInstanceID() < second.GetInstanceID() ? first : second;
    GameObject& later = &earlier == &first ? second : first;
    victim = &later;
    RecordingComponent::hook = [](Object*) {
        if (victim != nullptr)
            victim->Deactivate(kNormalDeactivate);
        victim = nullptr;
    };
    Events().clear();
    MessageData data;
    SendMessageToEveryone(kLayerChanged, data);
    RecordingComponent::hook = nullptr;
    int toLater = 0;
    for (const Event& e : Events())
        toLater += e.what == "OnLayersChanged" && e.instanceID == later.GetComponentPtrAtIndex(1)->GetInstanceID();
    EXPECT_EQ(toLater, 0);
    DestroyObjectHighLevel(&first);
    DestroyObjectHighLevel(&second);
}

TEST(GameObjectQueries, MainCameraMustBeEnabled)
{
    GameObject& go = KeltoCreateGameObject("Cam");
    auto* camera = static_cast<Behaviour*>(AddComponent(go, ClassID_Camera));
    ASSERT_NE(camera, nullptr);
    go.SetTag(5);
    EXPECT_EQ(FindMainCamera(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
    dynamic_array<GameObject*> tagged(kMemTempAlloc);
    FindGameObjectsWithTag(5, tagged);
    EXPECT_EQ(tagged.size(), 1u);

    dynamic_array<Ludra::Component*> found(kMemTempAlloc);
    GetComponentsInChildren(go, false, ClassID_Behaviour, found);
    EXPECT_EQ(found.size(), 1u);
    DestroyObjectHighLevel(&go);
}

AABB gRendererBox;
bool FakeRendererBounds(Ludra::Component& renderer, AABB& localBox, Matrix4x4f& worldMatrix)
{
    localBox = gRendererBox;
    worldMatrix = renderer.QueryComponent<Transform>()->GetLocalToWorldMatrix();
    return true;
}

TEST(GameObjectQueries, LocalBoundsOfTheRenderer)
{
    SetRendererLocalBoundsFunction(&FakeRendererBounds);
    GameObject& go = KeltoCreateGameObject("Box");
    AABB out;
    EXPECT_FALSE(CalculateLocalAABB(go, out));
    ASSERT_NE(AddComponent(go, ClassID_MeshRenderer), nullptr);
    go.QueryComponentTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    gRendererBox = AABB(Vector3f(1, 2, 3), Vector3f(0, 0, 0));
    EXPECT_FALSE(CalculateLocalAABB(go, out));
    EXPECT_EQ(out, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
    gRendererBox = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    EXPECT_TRUE(CalculateLocalAABB(go, out));
    EXPECT_TRUE(CompareApproximately(out.GetCenter(), Vector3f(1, 2, 3)));
    EXPECT_TRUE(CompareApproximately(out.GetExtent(), Vector3f(1, 1, 1)));
    SetRendererLocalBoundsFunction(nullptr);
    DestroyObjectHighLevel(&go);
}
}  // namespace
