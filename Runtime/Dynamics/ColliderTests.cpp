/*
 * Drives box, capsule and sphere colliders through their component calls and then checks what
 * arrived in the physics kit: shape geometry, flags, filter words, actor counts and raycast hits.
 * The tests add colliders to game objects through the fixture's helpers and change size, scale,
 * layer, activation or position. They then read the shape back from GetShape or cast a ray through
 * Manager. No simulation step is run, so the checks rely on each change reaching the kit at once.
 */
#include "Runtime/Dynamics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
using ColliderTest = PhysicsTest;

// A shape's local pose is relative to its actor, so the actor's pose goes on the left of the
// product. The shape must be attached to an actor, because getActor is dereferenced directly.
PxTransform WorldPose(const PxShape& shape)
{
    return PxTransformMultiply(shape.getActor()->getGlobalPose(), shape.getLocalPose());
}

// Scaled sizes: the widget box of the touch road, tiny and turned capsules, spheres.
TEST_F(ColliderTest, ShapesTakeTheirSizesUnderTheWorldScale)
{
    GameObject& widget = Object(Vector3f(0, 0, 0), Vector3f(0.0025f, 0.0025f, 1));
    BoxCollider& box = Add<BoxCollider>(widget);
    // Half extents are size times scale over two: 200 * 0.0025 / 2 = 0.25 and 60 * 0.0025 / 2 =
    // 0.075. The zero depth still has to give a tiny positive half extent, not 0.
    box.SetSize(Vector3f(200, 60, 0));
    PxBoxGeometry geometry;
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    EXPECT_FLOAT_EQ(geometry.halfExtents.x, 0.25f);
    EXPECT_FLOAT_EQ(geometry.halfExtents.y, 0.075f);
    EXPECT_EQ(geometry.halfExtents.z, 1.1920929e-7f);
    RaycastHit hit{};
    // The ray passes just inside the scaled edges, 0.2 of 0.25 and 0.07 of 0.075. It starts 5
    // units in front of the nearly flat box, hence the distance of 5.
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(0.2f, 0.07f, -5), Vector3f(0, 0, 1)), 100, hit, -1));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.distance, 5, 1e-5f);

    // The axis along direction scales the height and the larger of the other two scales the
    // radius. In the second row the radius is 0.5 * 2 = 1 and the height 4 * 3 = 12, so the half
    // height without the cap is 6 - 1 = 5. The third row gives 3 * 2 / 2 - 0.5 = 2.5. The first
    // would give 0.25 - 0.5, which is negative, and gets a tiny positive length instead.
    const struct
    {
        Vector3f scale;
        float radius, height;
        int direction;
        float kitRadius, kitHalfHeight;
    } capsules[] = {
        {{1, 1, 1}, 0.5f, 0.5f, 1, 0.5f, 5e-6f},  // shorter than its caps
        {{1, 2, 3}, 0.5f, 4.0f, 2, 1.0f, 5.0f},   // radius x2, height x3
        {{2, 1, 1}, 0.5f, 3.0f, 0, 0.5f, 2.5f},
    };
    for (const auto& c : capsules)
    {
        CapsuleCollider& capsule = Add<CapsuleCollider>(Object(Vector3f(0, 0, 0), c.scale));
        capsule.SetDirectionForNextCreate(c.direction);
        capsule.SetRadius(c.radius);
        capsule.SetHeight(c.height);
        // Rebuilds the shape, so that the direction set above counts together with the radius and
        // height.
        capsule.ReCreate();
        PxCapsuleGeometry kit;
        ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(kit));
        EXPECT_FLOAT_EQ(kit.radius, c.kitRadius) << c.direction;
        EXPECT_FLOAT_EQ(kit.halfHeight, c.kitHalfHeight) << c.direction;
    }
    // A sphere takes the largest scale by absolute value: the default radius 0.5 times |-3| is
    // 1.5.
    SphereCollider& sphere = Add<SphereCollider>(Object(Vector3f(0, 0, 0), Vector3f(1, -3, 2)));
    PxSphereGeometry ball;
    ASSERT_TRUE(sphere.GetShape()->getSphereGeometry(ball));
    EXPECT_FLOAT_EQ(ball.radius, 1.5f);
}

// A first-version box stored half its size.
struct StoredOldBox
{
    Vector3f extents = Vector3f(0.5f, 0.5f, 0.5f);
    Vector3f centre = Vector3f(1, 2, 3);
    static const char* GetTypeString() { return "BoxCollider"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The old layout is imitated by the field name m_Extents and by making no SetVersion call.
        transfer.Transfer(extents, "m_Extents");
        transfer.Transfer(centre, "m_Center");
    }
};

TEST_F(ColliderTest, AFirstVersionBoxDoublesItsStoredExtents)
{
    BoxCollider* box = MakeObject<BoxCollider>();
    StoredOldBox stored;
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    // The tree describes the old layout and the bytes hold its values. The safe read needs both to
    // match stored fields to the current box.
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    SafeReadObjectFromVector(*box, tree, bytes);
    // Each stored half size of 0.5 doubles to 1, while the centre must come through unchanged.
    EXPECT_EQ(box->GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(box->GetCenter(), Vector3f(1, 2, 3));
    // This box was never added to a game object, so the test destroys it itself.
    DestroySingleObject(box);
}

TEST_F(ColliderTest, TriggersAndLayersRewriteOnlyTheirFlagsAndTheLayerByte)
{
    GameObject& go = Object(Vector3f(0, 0, 0), Vector3f(1, 1, 1), 4);
    BoxCollider& box = Add<BoxCollider>(go);
    PxShape& shape = *box.GetShape();
    const PxFilterData simulation = shape.getSimulationFilterData();
    const PxFilterData query = shape.getQueryFilterData();
    EXPECT_EQ(simulation.word0, 4u);
    EXPECT_EQ(simulation.word2, 0x1u);  // a static actor of its own
    EXPECT_EQ(query.word2, 0u);
    // The collider's address is split over word1 and word3, which lets a kit shape be traced back
    // to its component.
    EXPECT_EQ(WordsToPointer(simulation.word1, simulation.word3), &box);
    EXPECT_EQ(WordsToPointer(query.word1, query.word3), &box);
    EXPECT_EQ(shape.getFlags(), 0xB);
    EXPECT_EQ(shape.getContactOffset(), Manager()->GetDefaultContactOffset());

    // Recording starts after the shape exists, so its creation calls stay out of the count. Two
    // trigger changes give one setFlags each, and the layer change gives one call for each filter.
    std::vector<std::string>& calls = RecordKitCalls();
    box.SetIsTrigger(true);
    box.SetIsTrigger(false);
    go.SetLayer(9);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "setFlags 0xe");  // scene query and trigger, no simulation
    EXPECT_EQ(calls[1], "setFlags 0xb");
    // Finding the text at position 0 makes this a prefix test. The words after the layer hold an
    // address that differs between runs.
    EXPECT_EQ(calls[2].rfind("setSimulationFilterData 0x9 ", 0), 0u) << calls[2];
    EXPECT_EQ(calls[3].rfind("setQueryFilterData 0x9 ", 0), 0u) << calls[3];
    const PxFilterData moved = shape.getSimulationFilterData();
    EXPECT_EQ(moved.word1, simulation.word1);
    EXPECT_EQ(moved.word2, simulation.word2);
    EXPECT_EQ(moved.word3, simulation.word3);
    EXPECT_EQ(shape.getQueryFilterData().word2, 0u);
}

TEST_F(ColliderTest, ShapesComeAndGoWithActivationAndTheEnabledFlag)
{
    PxScene& scene = *PhysicsManager::GetDynamicsScene();
    // Counted before the box is added, so a return to this number shows that the box's static
    // actor went away with its shape.
    const uint32_t before = scene.getNbActors(PxActorTypeSelection::eRIGID_STATIC);
    GameObject& go = Object(Vector3f(1, 2, 3));
    BoxCollider& box = Add<BoxCollider>(go);
    box.SetSize(Vector3f(2, 4, 6));
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetBounds().GetCenter(), Vector3f(1, 2, 3));
    EXPECT_EQ(box.GetBounds().GetExtent(), Vector3f(1, 2, 3));
    go.Deactivate(kNormalDeactivate);
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(scene.getNbActors(PxActorTypeSelection::eRIGID_STATIC), before);
    // Without a shape: a zero box at the transform's position.
    EXPECT_EQ(box.GetBounds().GetCenter(), Vector3f(1, 2, 3));
    EXPECT_EQ(box.GetBounds().GetExtent(), Vector3f(0, 0, 0));
    go.Activate();
    EXPECT_NE(box.GetShape(), nullptr);
    // Exactly one more than before: coming back must not leave a second static actor behind.
    EXPECT_EQ(scene.getNbActors(PxActorTypeSelection::eRIGID_STATIC), before + 1);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    box.SetEnabled(true);
    EXPECT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(scene.getNbActors(PxActorTypeSelection::eRIGID_STATIC), before + 1);
}

TEST_F(ColliderTest, MovedScaledAndRecentredCollidersAreHitWhereTheyNowAre)
{
    GameObject& go = Object(Vector3f(0, 0, 10));
    BoxCollider& box = Add<BoxCollider>(go);
    Transform& transform = *go.QueryComponentTransform();
    const Ray down(Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    RaycastHit hit{};
    ASSERT_TRUE(Manager()->Raycast(down, 100, hit, -1));
    // The default box is 1 unit deep, so its near face is at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    transform.SetPosition(Vector3f(20, 0, 10));
    EXPECT_FALSE(Manager()->Raycast(down, 100, hit, -1));
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(20, 0, 0), Vector3f(0, 0, 1)), 100, hit, -1));
    transform.SetLocalScale(Vector3f(1, 1, 4));
    ASSERT_TRUE(Manager()->Raycast(Ray(Vector3f(20, 0, 0), Vector3f(0, 0, 1)), 100, hit, -1));
    // Scaled by 4 the half depth is 2, which brings the near face to 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8, 1e-5f);
    box.SetCenter(Vector3f(0, 3, 0));
    // The box now spans y from 2.5 to 3.5, so the old ray at y 0 passes below it.
    EXPECT_FALSE(Manager()->Raycast(Ray(Vector3f(20, 0, 0), Vector3f(0, 0, 1)), 100, hit, -1));
    EXPECT_TRUE(Manager()->Raycast(Ray(Vector3f(20, 3, 0), Vector3f(0, 0, 1)), 100, hit, -1));
    const PxTransform pose = WorldPose(*box.GetShape());
    EXPECT_FLOAT_EQ(pose.p.y, 3);
}

// Infinite or nan numbers never reach the kit: the error, and the shape as it was.
TEST_F(ColliderTest, NonFiniteSizesCentresAndScalesAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject& go = Object(Vector3f(0, 0, 5));
    BoxCollider& box = Add<BoxCollider>(go);
    // The sphere has its own game object, so the infinite scale given to the box's object further
    // down does not touch it.
    SphereCollider& sphere = Add<SphereCollider>(Object(Vector3f(0, 5, 5)));
    box.SetSize(Vector3f(nan, 1, 1));
    box.SetCenter(Vector3f(0, inf, 0));
    sphere.SetRadius(inf);
    go.QueryComponentTransform()->SetLocalScale(Vector3f(inf, 1, 1));
    EXPECT_TRUE(testlog::Contains("Infinity or nan floating point numbers appear when calculating matrices for collider."));
    // The refused setters leave the component's own fields alone too, not just the kit shape.
    EXPECT_EQ(box.GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(box.GetCenter(), Vector3f(0, 0, 0));
    PxBoxGeometry geometry;
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    // Still half of the default size, after both the refused size and the infinite scale.
    EXPECT_EQ(geometry.halfExtents.x, 0.5f);
    PxSphereGeometry ball;
    ASSERT_TRUE(sphere.GetShape()->getSphereGeometry(ball));
    EXPECT_EQ(ball.radius, 0.5f);
    // A collider created under such a scale gets no shape at all.
    BoxCollider& refused = Add<BoxCollider>(Object(Vector3f(0, 0, 0), Vector3f(nan, 1, 1)));
    EXPECT_EQ(refused.GetShape(), nullptr);
}
}  // namespace
