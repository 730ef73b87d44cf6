/*
 * Checks ray queries against colliders placed in a physics scene: single rays, all hits along a
 * ray, and batches of rays. Each test places its boxes, then asks the manager or the raycast
 * interface what a ray meets. Expected distances follow from the geometry: a box of size 1 centred
 * at z = 5 is entered at 4.5. The tests also fix how layer masks, the trigger setting and the
 * ray's length narrow the result, and which game object or instance identifier a hit is credited
 * to.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysXRaycast.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
class SceneQueryTest : public PhysicsTest
{
protected:
    // The object keeps a scale of 1, so the size given is the box's edge lengths in world units.
    BoxCollider& Box(const Vector3f& position, const Vector3f& size = Vector3f(1, 1, 1), uint32_t layer = 0)
    {
        BoxCollider& box = Add<BoxCollider>(Object(position, Vector3f(1, 1, 1), layer));
        box.SetSize(size);
        return box;
    }
    // Starts at the origin, so the distance of a hit equals the z of the face it meets.
    const Ray forward = Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1));
};

// Box a spans -1 to 1 and contains the ray's origin, so neither query may report it; b is entered
// at 5 - 0.5 = 4.5.
TEST_F(SceneQueryTest, ARayFromInsideABoxReportsOnlyTheBoxesFurtherAlong)
{
    BoxCollider& a = Box(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    BoxCollider& b = Box(Vector3f(0, 0, 5));
    RaycastHit hit{};
    ASSERT_TRUE(Manager()->Raycast(forward, 100, hit, -1));
    EXPECT_EQ(hit.collider, &b);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_EQ(hit.faceID, -1);
    EXPECT_EQ(hit.normal, Vector3f(0, 0, -1));
    const dynamic_array<RaycastHit>& all = Manager()->RaycastAll(forward, 100, -1);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider, &b);
    (void)a;
}

// The big box spans z 8 to 12 and the inner one, 8.5 to 9.5, lies wholly within it. Seen from z =
// -10 their near faces are 18 and 18.5 away, so a limit of 17.9 stops short of both.
TEST_F(SceneQueryTest, OverlappingBoxesGiveTheNearerToRaycastAndBothToRaycastAll)
{
    BoxCollider& big = Box(Vector3f(0, 0, 10), Vector3f(4, 4, 4));
    BoxCollider& inner = Box(Vector3f(0, 0, 9), Vector3f(1, 1, 1));
    const Ray from(Vector3f(0, 0, -10), Vector3f(0, 0, 1));
    RaycastHit hit{};
    ASSERT_TRUE(Manager()->Raycast(from, std::numeric_limits<float>::infinity(), hit, -1));
    EXPECT_EQ(hit.collider, &big);  // its face at 8 comes before the inner one's at 8.5
    EXPECT_NEAR(hit.distance, 18, 1e-4f);
    EXPECT_NEAR(hit.point.z, 8, 1e-4f);
    const dynamic_array<RaycastHit>& all = Manager()->RaycastAll(from, std::numeric_limits<float>::infinity(), -1);
    // A wrong count must end the test here, because the next line indexes both entries. The
    // searches after it leave the order of the hits open.
    ASSERT_EQ(all.size(), 2u);
    std::vector<Collider*> hitColliders = {all[0].collider, all[1].collider};
    EXPECT_NE(std::find(hitColliders.begin(), hitColliders.end(), &inner), hitColliders.end());
    EXPECT_NE(std::find(hitColliders.begin(), hitColliders.end(), &big), hitColliders.end());
    EXPECT_TRUE(Manager()->RaycastAll(Ray(Vector3f(50, 0, 0), Vector3f(0, 0, 1)), 100, -1).empty());
    // The distance limits both.
    EXPECT_FALSE(Manager()->Raycast(from, 17.9f, hit, -1));
}

TEST_F(SceneQueryTest, LayerMasksAndTriggersDecideWhatIsSeen)
{
    Box(Vector3f(0, 0, 5), Vector3f(1, 1, 1), 31);
    Box(Vector3f(0, 0, 10), Vector3f(1, 1, 1), 2);
    BoxCollider& trigger = Box(Vector3f(0, 0, 15), Vector3f(1, 1, 1), 0);
    trigger.SetIsTrigger(true);
    // The nearest box on an accepted layer decides the distance. Mask -5 has every bit set but bit
    // 2, so it still meets layer 31 at 4.5, while 1 << 2 passes that box by and meets the next at
    // 9.5. Bit 0 reaches the trigger at 14.5, as triggers count at this point.
    const struct
    {
        int32_t mask;
        float distance;  // < 0: nothing
    } cases[] = {
        {0, -1}, {int32_t(1u << 31), 4.5f}, {-5, 4.5f}, {1 << 2, 9.5f}, {1 << 0, 14.5f}, {1 << 7, -1},
    };
    RaycastHit hit{};
    for (const auto& c : cases)
    {
        const bool found = Manager()->Raycast(forward, 100, hit, c.mask);
        ASSERT_EQ(found, c.distance >= 0) << std::hex << c.mask;
        if (found)
        {
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << std::hex << c.mask;
        }
    }
    // The setting acts on top of the mask: layer 0 is still asked for, yet its only box is a
    // trigger, so the ray finds nothing and the full mask finds two boxes instead of three.
    Manager()->SetRaycastsHitTriggers(false);
    EXPECT_FALSE(Manager()->Raycast(forward, 100, hit, 1 << 0));
    EXPECT_EQ(Manager()->RaycastAll(forward, 100, -1).size(), 2u);
    Manager()->SetRaycastsHitTriggers(true);
    EXPECT_EQ(Manager()->RaycastAll(forward, 100, -1).size(), 3u);
}

// Past the 128-hit buffer, every hit still arrives.
TEST_F(SceneQueryTest, RaycastAllIsNotLimitedByItsHitBuffer)
{
    // Box i is centred at 2 + 2i and entered at 1.5 + 2i, with a gap of 1 before the next, so the
    // ray enters each one separately.
    for (int i = 0; i < 300; ++i)
        Box(Vector3f(0, 0, 2.0f + 2.0f * float(i)));
    EXPECT_EQ(Manager()->RaycastAll(forward, std::numeric_limits<float>::infinity(), -1).size(), 300u);
    dynamic_array<RaycastHit> appended;
    // Box 49 is entered at 99.5 and box 50 at 101.5, so a length of 100.5 takes in boxes 0 to 49,
    // which is 50 hits.
    GetRaycastInterface()->RaycastAll(forward, 100.5f, -1, appended);
    EXPECT_EQ(appended.size(), 50u);
}

TEST_F(SceneQueryTest, TheRaycastInterfaceFindsGameObjectsAndBatchedHitsSkipTriggers)
{
    IRaycast& raycast = *GetRaycastInterface();
    BoxCollider& box = Box(Vector3f(0, 0, 5));
    BoxCollider& trigger = Box(Vector3f(3, 0, 5));
    trigger.SetIsTrigger(true);
    RaycastHit hit{};
    ASSERT_TRUE(raycast.Raycast(forward, 100, -1, hit));
    EXPECT_EQ(raycast.GetGameObjectForRaycastHit(hit), box.GetGameObjectPtr());
    hit.collider = nullptr;
    EXPECT_EQ(raycast.GetGameObjectForRaycastHit(hit), nullptr);

    dynamic_array<BatchedRaycast> rays;
    rays.push_back() = BatchedRaycast{0, {0, 0, 0}, {0, 0, 10}};
    rays.push_back() = BatchedRaycast{0, {3, 0, 0}, {3, 0, 10}};      // the trigger only
    rays.push_back() = BatchedRaycast{0, {0, 0, 0}, {0, 0, 5e-7f}};   // too short
    // Runs backwards from z = 10, so it enters the box through its far face at 5.5.
    rays.push_back() = BatchedRaycast{0, {0, 0, 10}, {0, 0, 0}};
    dynamic_array<BatchedRaycastResult> results;
    ASSERT_EQ(raycast.BatchIntersect(rays, results, 0xFFFFFFFFu, false), 2);
    // Results are packed: rays without a hit leave no entry, and the index tells which ray a
    // result belongs to. Here entry 0 is ray 0 and entry 1 is ray 3.
    EXPECT_EQ(results[0].index, 0);
    EXPECT_NEAR(results[0].point.z, 4.5f, 1e-5f);
    EXPECT_EQ(results[0].colliderInstanceID, box.GetInstanceID());
    // Without a rigidbody the collider's own identifier stands in for the body's.
    EXPECT_EQ(results[0].bodyInstanceID, box.GetInstanceID());
    EXPECT_EQ(results[1].index, 3);
    EXPECT_NEAR(results[1].point.z, 5.5f, 1e-5f);
    results.clear();
    EXPECT_EQ(raycast.BatchIntersect(rays, results, 0, false), 0);
    dynamic_array<BatchedRaycast> none;
    EXPECT_EQ(raycast.BatchIntersect(none, results, 0xFFFFFFFFu, false), 0);
}

// A collider on a body's child answers for the body: its game object for
// a hit, its instance identifier in a batched result.
TEST_F(SceneQueryTest, AHitOnABodysChildColliderNamesTheBody)
{
    GameObject& parent = Object(Vector3f(0, 0, 5));
    Rigidbody& body = Add<Rigidbody>(parent);
    body.SetIsKinematic(true);
    GameObject& child = Object(Vector3f(0, 0, 5));
    child.QueryComponentTransform()->SetParent(parent.QueryComponentTransform());
    // Added only after the child has its parent; the check below confirms that the collider found
    // the parent's body, on which the rest of the test depends.
    BoxCollider& box = Add<BoxCollider>(child);
    ASSERT_EQ(box.GetRigidbody(), &body);
    IRaycast& raycast = *GetRaycastInterface();
    RaycastHit hit{};
    ASSERT_TRUE(raycast.Raycast(forward, 100, -1, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(raycast.GetGameObjectForRaycastHit(hit), &parent);

    dynamic_array<BatchedRaycast> rays;
    rays.push_back() = BatchedRaycast{0, {0, 0, 0}, {0, 0, 10}};
    dynamic_array<BatchedRaycastResult> results;
    ASSERT_EQ(raycast.BatchIntersect(rays, results, 0xFFFFFFFFu, false), 1);
    EXPECT_EQ(results[0].colliderInstanceID, box.GetInstanceID());
    EXPECT_EQ(results[0].bodyInstanceID, body.GetInstanceID());
}
}  // namespace
