/*
 * Pins down the edge cases that the navigation queries lean on: boundary points, touching
 * polygons, segments of no length and full node pools. The geometry test runs its polygon checks
 * on one unit square, while the pool tests build their own small pools. The queue test takes its
 * nodes from a pool, because the queue orders nodes that the pool owns.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshGeometry.h"

#include <gtest/gtest.h>

#include "Runtime/AI/Internal/NavMesh/NavMeshNode.h"

namespace
{
// The unit square in the queries' winding.
const float kSquare[12] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
} // namespace

TEST(NavMeshGeometryTest, SegmentsPointsAndPolygons)
{
    const float a[3] = {1, 0, 1};
    const float p[3] = {4, 7, 5};
    float t = 0.5f;
    // The segment has no length, so the distance is taken to a: 3 and 4 on the ground give 25, and
    // the height of 7 is ignored. t starts at 0.5 to show that it gets overwritten.
    EXPECT_FLOAT_EQ(dtDistancePtSegSqr2D(p, a, a, t), 25.0f);
    EXPECT_EQ(t, 0.0f);

    const float onEdge[3] = {0.0f, 0.0f, 0.5f};
    const float corner[3] = {1.0f, 0.0f, 1.0f};
    const float outside[3] = {1.01f, 0.0f, 0.5f};
    EXPECT_TRUE(dtPointInPolygon(onEdge, kSquare, 4));
    EXPECT_TRUE(dtPointInPolygon(corner, kSquare, 4));
    EXPECT_FALSE(dtPointInPolygon(outside, kSquare, 4));

    float shifted[12];
    for (int i = 0; i < 12; ++i)
        shifted[i] = kSquare[i] + (i % 3 == 0 ? 1.0f : 0.0f);
    // Shifted by one, the squares share just the edge x = 1, which is no overlap; moved back by
    // 0.01 they overlap by more than the tolerance.
    EXPECT_FALSE(dtOverlapPolyPoly2D(kSquare, 4, shifted, 4));
    for (int i = 0; i < 12; i += 3)
        shifted[i] -= 0.01f;
    EXPECT_TRUE(dtOverlapPolyPoly2D(kSquare, 4, shifted, 4));

    // Parallel to the edge at z = 0 and outside it: no part inside.
    const float p0[3] = {-1, 0, -0.5f}, p1[3] = {2, 0, -0.5f};
    float tmin, tmax;
    int segMin, segMax;
    EXPECT_FALSE(dtIntersectSegmentPoly2D(p0, p1, kSquare, 4, tmin, tmax, segMin, segMax));
    const float q0[3] = {-1, 0, 0.5f}, q1[3] = {0.5f, 0, 0.5f};
    ASSERT_TRUE(dtIntersectSegmentPoly2D(q0, q1, kSquare, 4, tmin, tmax, segMin, segMax));
    // The segment is 1.5 long and reaches x = 0 after 1, hence 2/3. It ends inside, so no leaving
    // edge is reported.
    EXPECT_NEAR(tmin, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(tmax, 1.0f);
    EXPECT_EQ(segMax, -1);

    const float ta[3] = {0, 0, 0}, tb[3] = {0, 0, 1}, tc[3] = {1, 2, 0};
    float h = 0;
    // The point lies 0.00005 outside, within the tolerance of 0.0001; the next one, at 0.01, is
    // beyond it.
    const float justOut[3] = {-0.00005f, 0, 0.5f};
    EXPECT_TRUE(dtClosestHeightPointTriangle(justOut, ta, tb, tc, h));
    const float farOut[3] = {-0.01f, 0, 0.5f};
    EXPECT_FALSE(dtClosestHeightPointTriangle(farOut, ta, tb, tc, h));
    const float inside[3] = {0.25f, 0, 0.25f};
    ASSERT_TRUE(dtClosestHeightPointTriangle(inside, ta, tb, tc, h));
    // A quarter of the way towards tc, whose height is 2, gives 0.5.
    EXPECT_FLOAT_EQ(h, 0.5f);
}

TEST(NavMeshNodePoolTest, FullPoolHandsOutNoneButStillFinds)
{
    dtNodePool pool(4, 2);
    ASSERT_TRUE(pool.isValid());
    for (dtPolyRef id = 1; id <= 4; ++id)
        ASSERT_NE(pool.getNode(id), nullptr);
    // A fifth id finds no room, yet ids already held still get their node from getNode.
    EXPECT_EQ(pool.getNode(5), nullptr);
    for (dtPolyRef id = 1; id <= 4; ++id)
    {
        ASSERT_NE(pool.findNode(id), nullptr);
        EXPECT_EQ(pool.findNode(id)->id, id);
        EXPECT_EQ(pool.getNode(id), pool.findNode(id));
    }
    EXPECT_EQ(pool.findNode(5), nullptr);
    pool.clear();
    EXPECT_EQ(pool.findNode(1), nullptr);
    EXPECT_NE(pool.getNode(9), nullptr);
}

TEST(NavMeshNodePoolTest, QueuePopsByTotalAndFindsMovedNodes)
{
    dtNodePool pool(8, 4);
    dtNodeQueue queue(8);
    const float totals[5] = {5, 1, 4, 1, 3};
    for (int i = 0; i < 5; ++i)
    {
        dtNode* node = pool.getNode(dtPolyRef(i + 1));
        node->total = totals[i];
        queue.push(node);
    }
    // Node 3 drops from 4 to 0.5 while queued, so modify has to restore its place before the next
    // pop. The two totals of 1 may come out in either order.
    pool.findNode(3)->total = 0.5f;
    queue.modify(pool.findNode(3));
    const float expected[5] = {0.5f, 1, 1, 3, 5};
    for (float e : expected)
        EXPECT_EQ(queue.pop()->total, e);
    EXPECT_TRUE(queue.empty());
}
