#include "Runtime/Physics2D/Physics2DManager.h"

#include <cmath>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
using Physics2DQueryTest = Physics2DTest;

constexpr float kInf = INFINITY;

class Scene : public Physics2DQueryTest
{
protected:
    BoxCollider2D& At(const Vector3f& position, const Vector2f& size = Vector2f(2, 2))
    {
        BoxCollider2D& box = Add<BoxCollider2D>(Object(position));
        box.SetSize(size);
        return box;
    }
};

TEST_F(Scene, RaysReportDistancesFractionsAndStartInsideHits)
{
    BoxCollider2D& far = At(Vector3f(11, 0, 0));  // near side at x = 10
    RaycastHit2D hit;
    ASSERT_EQ(Manager().Raycast(Vector2f(0, 0), Vector2f(1, 0), kInf, -1, -kInf, kInf, &hit, 1), 1);
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.fraction, 10, 1e-3f);
    EXPECT_NEAR(hit.distance, 10, 1e-3f);

    BoxCollider2D& around = At(Vector3f(0, 0, 1));
    dynamic_array<RaycastHit2D> hits;
    Manager().RaycastAll(Vector2f(0.5f, 0), Vector2f(0, 1), 5, -1, -kInf, kInf, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &around);
    EXPECT_EQ(hits[0].fraction, 0);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, Vector2f(0.5f, 0));
    EXPECT_EQ(hits[0].normal, Vector2f(0, -1));
    Settings()->SetRaycastsStartInColliders(false);
    hits.clear();
    Manager().RaycastAll(Vector2f(0.5f, 0), Vector2f(0, 1), 5, -1, -kInf, kInf, hits);
    EXPECT_TRUE(hits.empty());
    Settings()->SetRaycastsStartInColliders(true);

    // Length 0 inside two: both, by depth, with zero normals.
    BoxCollider2D& deeper = At(Vector3f(0, 0, -3));
    hits.clear();
    Manager().LinecastAll(Vector2f(0, 0), Vector2f(0, 0), -1, -kInf, kInf, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &deeper);
    EXPECT_EQ(hits[1].collider, &around);
    EXPECT_EQ(hits[0].normal, Vector2f(0, 0));

    // Non-finite input finds nothing.
    EXPECT_EQ(Manager().Raycast(Vector2f(NAN, 0), Vector2f(1, 0), 5, -1, -kInf, kInf, &hit, 1), 0);
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(0, INFINITY), -1, -kInf, kInf), nullptr);
}

// The single cast takes a shorter road than the full list; it must give the
// list's first hit whatever stands on the way.
TEST_F(Scene, ASingleRayGivesTheFirstHitOfTheFullList)
{
    At(Vector3f(4, 0, 0));
    At(Vector3f(8, 0, 2));
    At(Vector3f(2, 0, 0), Vector2f(0.5f, 0.5f)).SetIsTrigger(true);
    At(Vector3f(2.5f, 0, 0), Vector2f(0.5f, 6)).GetGameObject().SetLayer(4);
    At(Vector3f(0, 10, 1));
    At(Vector3f(0, 10, -1), Vector2f(1, 1));
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(Object(Vector3f(0, -6, 0)));
    PolygonCollider2D::Path circle;
    for (int i = 0; i < 12; ++i)
        circle.push_back(Vector2f(2 * std::cos(0.5235988f * float(i)), 2 * std::sin(0.5235988f * float(i))));
    polygon.SetPaths({circle}, true);
    struct
    {
        Vector2f origin, direction;
        float distance;
        int layerMask;
        float minDepth, maxDepth;
        bool triggers, startInside;
    } cases[] = {
        {Vector2f(0, 0), Vector2f(1, 0), kInf, -1, -kInf, kInf, true, true},       // the trigger first
        {Vector2f(0, 0), Vector2f(1, 0), kInf, -1, -kInf, kInf, false, true},      // the layer-4 slab
        {Vector2f(0, 0), Vector2f(1, 0), 20, 1, -kInf, kInf, false, true},         // the box behind it
        {Vector2f(0, 0), Vector2f(1, 0), 20, 1, 1, 3, false, true},                // depths 1 to 3
        {Vector2f(20, 0), Vector2f(-1, 0), 30, -1, -kInf, kInf, true, true},       // from the far side
        {Vector2f(0, 0), Vector2f(1, 0), 1, -1, -kInf, kInf, true, true},          // short of everything
        {Vector2f(0, 10), Vector2f(0, 1), 5, -1, -kInf, kInf, true, true},         // inside two: the lower
        {Vector2f(0, 10), Vector2f(0, 1), 5, -1, 0, kInf, true, true},             // inside one in range
        {Vector2f(0, 10), Vector2f(0, 1), 5, -1, -kInf, kInf, true, false},        // start-in off
        {Vector2f(0, 10), Vector2f(0, 0), 5, -1, -kInf, kInf, true, true},         // no direction
        {Vector2f(-5, -6), Vector2f(1, 0), 10, -1, -kInf, kInf, true, true},       // across polygon pieces
        {Vector2f(0, -6), Vector2f(1, 0), 10, -1, -kInf, kInf, true, false},       // out of a polygon
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(index++);
        Settings()->SetRaycastsHitTriggers(c.triggers);
        Settings()->SetRaycastsStartInColliders(c.startInside);
        dynamic_array<RaycastHit2D> all;
        Manager().RaycastAll(c.origin, c.direction, c.distance, c.layerMask, c.minDepth, c.maxDepth, all);
        RaycastHit2D hit;
        const int count =
            Manager().Raycast(c.origin, c.direction, c.distance, c.layerMask, c.minDepth, c.maxDepth, &hit, 1);
        ASSERT_EQ(count, all.empty() ? 0 : 1);
        if (count == 0)
            continue;
        EXPECT_EQ(hit.collider, all[0].collider);
        EXPECT_NEAR(hit.fraction, all[0].fraction, 1e-4f);
        EXPECT_NEAR(hit.distance, all[0].distance, 1e-4f);
        EXPECT_NEAR(hit.point.x, all[0].point.x, 1e-4f);
        EXPECT_NEAR(hit.point.y, all[0].point.y, 1e-4f);
        EXPECT_EQ(hit.normal, all[0].normal);
    }
    Settings()->SetRaycastsHitTriggers(true);
    Settings()->SetRaycastsStartInColliders(true);
}

TEST_F(Scene, TriggersAndMultiPieceColliders)
{
    BoxCollider2D& trigger = At(Vector3f(5, 0, 0));
    trigger.SetIsTrigger(true);
    dynamic_array<RaycastHit2D> hits;
    Manager().RaycastAll(Vector2f(0, 0), Vector2f(1, 0), 10, -1, -kInf, kInf, hits);
    EXPECT_EQ(hits.size(), 1u);
    Settings()->SetRaycastsHitTriggers(false);
    hits.clear();
    Manager().RaycastAll(Vector2f(0, 0), Vector2f(1, 0), 10, -1, -kInf, kInf, hits);
    EXPECT_TRUE(hits.empty());
    Settings()->SetRaycastsHitTriggers(true);
    DestroyObjectHighLevel(&trigger);

    // A 12-point circle splits into pieces; a cast across all of them hits once.
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(Object(Vector3f(0, 5, 0)));
    PolygonCollider2D::Path circle;
    for (int i = 0; i < 12; ++i)
        circle.push_back(Vector2f(2 * std::cos(0.5235988f * float(i)), 2 * std::sin(0.5235988f * float(i))));
    polygon.SetPaths({circle}, true);
    ASSERT_GE(polygon.GetFixtures().size(), 2u);
    hits.clear();
    Manager().RaycastAll(Vector2f(-5, 5), Vector2f(1, 0), 10, -1, -kInf, kInf, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.x, -2, 1e-3f);
}

TEST_F(Scene, PointsAndDepthRanges)
{
    BoxCollider2D& high = At(Vector3f(0, 0, 5));
    BoxCollider2D& low = At(Vector3f(0, 0, -2));
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(0, 0), -1, -kInf, kInf), &low);
    dynamic_array<Collider2D*> found;
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(0, 0), -1, 6, 3, found), 1);
    EXPECT_EQ(found[0], &high);
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(9, 9), -1, -kInf, kInf, found), 0);
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(0, 0), 1 << 3, -kInf, kInf), nullptr);
}

TEST_F(Scene, ThreeDimensionalRaysMeetTheLayersInOrder)
{
    BoxCollider2D& front = At(Vector3f(0, 0, 0));
    BoxCollider2D& back = At(Vector3f(0, 0, 5));
    struct
    {
        Vector3f origin, direction;
        bool startInside;
        std::vector<Collider2D*> expected;
    } cases[] = {
        {Vector3f(0.1f, 0, -10), Vector3f(0, 0, 1), true, {&front, &back}},
        {Vector3f(0.1f, 0, 10), Vector3f(0, 0, -1), true, {&back, &front}},
        {Vector3f(-10, 0, 0), Vector3f(1, 0, 0), true, {}},
        {Vector3f(0.1f, 0, -10), Vector3f(0, 0, 1), false, {}},
    };
    for (const auto& c : cases)
    {
        Settings()->SetRaycastsStartInColliders(c.startInside);
        dynamic_array<RaycastHit2D> hits;
        Manager().GetRayIntersectionAll(c.origin, c.direction, kInf, -1, hits);
        ASSERT_EQ(hits.size(), c.expected.size()) << c.origin.z;
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_EQ(hits[i].collider, c.expected[i]) << c.origin.z << " " << i;
    }
    Settings()->SetRaycastsStartInColliders(true);
    RaycastHit2D hit;
    ASSERT_TRUE(Manager().Raycast(Ray(Vector3f(0.1f, 0, -10), Vector3f(0, 0, 1)), kInf, -1, hit));
    EXPECT_EQ(Manager().GetGameObjectForRaycastHit(hit), front.GetGameObjectPtr());
}
}  // namespace
