#include "Runtime/AI/Internal/Crowd/ObstacleAvoidance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/AI/Internal/Crowd/LocalBoundary.h"
#include "Runtime/AI/Internal/Crowd/ProximityGrid.h"
#include "Tests/Runtime/AI/NavigationTestSupport.h"

namespace
{
dtObstacleAvoidanceParams Defaults()
{
    return dtObstacleAvoidanceParams{0.7f, 0.2f, 0.1f, 2.0f, 7, 3, 3};
}
} // namespace

TEST(ObstacleAvoidanceTest, WallsAndCirclesShapeTheChosenVelocity)
{
    dtObstacleAvoidanceQuery q;
    const float pos[3] = {0, 0, 0};
    q.reset(pos, 0.5f, 2.0f);
    // A wall behind the agent and farther than 0.05 is not added; one touching is.
    const float b0[3] = {-1, 0, -1}, b1[3] = {1, 0, -1};
    q.addBoundarySegment(b0, b1);
    EXPECT_EQ(q.getSegmentCount(), 0);
    q.addBoundarySegment(b1, b0);
    EXPECT_EQ(q.getSegmentCount(), 1);
    EXPECT_FALSE(q.isSegmentTouching(0));
    const float t0[3] = {-1, 0, 0.04f}, t1[3] = {1, 0, 0.04f};
    q.addBoundarySegment(t0, t1);
    ASSERT_EQ(q.getSegmentCount(), 2);
    EXPECT_TRUE(q.isSegmentTouching(1));

    const dtObstacleAvoidanceParams params = Defaults();
    const float zero[3] = {0, 0, 0};
    const float into[3] = {0, 0, 1}, away[3] = {0, 0, -0.5f};
    q.prepare(pos, into, 0.5f, 2.0f, 1.0f, 2.0f, &params);
    // t_min 0: the largest time-of-impact penalty, 2.0 / 0.1, plus 0.1 for
    // the change from standing.
    EXPECT_NEAR(q.processSample(into, pos, zero, into), 20.1f, 1e-4f);
    EXPECT_LT(q.processSample(away, pos, zero, into), 3.0f);

    float nv[3];
    // Defaults score at most 3 x (1 + 7 x 3) candidates.
    const int scored = q.sampleVelocityAdaptive(zero, into, 0.5f, 2.0f, 1.0f, nv, 2.0f, &params);
    EXPECT_GT(scored, 0);
    EXPECT_LE(scored, 66);

    // Depth 0: the biased centre, nothing scored.
    dtObstacleAvoidanceParams flat = params;
    flat.adaptiveDepth = 0;
    EXPECT_EQ(q.sampleVelocityAdaptive(zero, into, 0.5f, 2.0f, 1.0f, nv, 2.0f, &flat), 0);
    EXPECT_FLOAT_EQ(nv[0], 0.04f);
    EXPECT_FLOAT_EQ(nv[2], 0.7f);

    // Nothing around: the desired velocity itself.
    dtObstacleAvoidanceQuery empty;
    empty.reset(pos, 0.5f, 2.0f);
    EXPECT_EQ(empty.sampleVelocityAdaptive(zero, into, 0.5f, 2.0f, 1.0f, nv, 2.0f, &params), 0);
    EXPECT_EQ(nv[2], 1.0f);

    // Shapes beyond 104 are ignored.
    for (int i = 0; i < 110; ++i)
        empty.addCircle(into, 0.5f, 0.5f, zero, zero);
    EXPECT_EQ(empty.getCircleCount(), dtObstacleAvoidanceQuery::kMaxShapes);
}

TEST(ObstacleAvoidanceTest, BoxesAndCapsulesBecomeCirclesAndSegments)
{
    dtObstacleAvoidanceQuery q;
    const float pos[3] = {0, 0.5f, -3};
    q.reset(pos, 0.5f, 2.0f);
    const float centre[3] = {0, 1, 0}, ext[3] = {1, 1, 1};
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, vel[3] = {0, 0, 0};
    q.addBox(centre, ext, x, y, z, vel);
    // Only the face towards the agent is active, with its two corners.
    EXPECT_EQ(q.getCapsuleCount(), 1);
    EXPECT_EQ(q.getCircleCount(), 2);
    const float capsule[3] = {3, 1, 0}, capExt[3] = {0.5f, 1.5f, 0.5f};
    // Capsules through the agent's height: both clipped ends and the segment between.
    q.addCapsule(capsule, capExt, y, vel);
    EXPECT_EQ(q.getCircleCount(), 4);
    const float lying[3] = {-3, 0.5f, 0};
    q.addCapsule(lying, capExt, x, vel);
    EXPECT_EQ(q.getCircleCount(), 6);
    EXPECT_EQ(q.getCapsuleCount(), 3);
    // Wholly above the agent and farther than its radius: nothing.
    const float high[3] = {0, 6, 0};
    q.addCapsule(high, capExt, y, vel);
    EXPECT_EQ(q.getCircleCount(), 6);
}

TEST(LocalBoundaryTest, KeepsTheEightNearestWalls)
{
    dtLocalBoundary boundary;
    const float seg[6] = {0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 8; ++i)
        boundary.addSegment(float(i + 1), seg);
    ASSERT_EQ(boundary.getSegmentCount(), 8);
    boundary.addSegment(9.0f, seg);
    EXPECT_EQ(boundary.getSegmentDistance(7), 8.0f);
    boundary.addSegment(0.5f, seg);
    EXPECT_EQ(boundary.getSegmentCount(), 8);
    EXPECT_EQ(boundary.getSegmentDistance(0), 0.5f);
    EXPECT_EQ(boundary.getSegmentDistance(7), 7.0f);

    NavTestMesh t;
    t.AddGrid(0, 0);
    dtNavMeshQuery query;
    query.initPools(&t.mesh, 64);
    dtQueryFilter filter;
    const float at[3] = {0.5f, 0, 0.5f};
    boundary.update(t.PolyAt(0.5f, 0.5f), at, 0.6f, &query, &filter);
    // The tile's west and south rims of the agent's cell; the neighbours' rims lie beyond the range.
    ASSERT_EQ(boundary.getSegmentCount(), 2);
    EXPECT_FLOAT_EQ(boundary.getSegmentDistance(0), 0.25f);
    boundary.update(0, at, 0.6f, &query, &filter);
    EXPECT_EQ(boundary.getSegmentCount(), 0);
}

TEST(ProximityGridTest, OneCellInBucketOrderLargerBoxesNearestFirstEachOnce)
{
    dtProximityGrid grid;
    ASSERT_TRUE(grid.init(64));
    grid.resetCellSize(1.0f, 1.0f);
    const float cellA[4] = {0.2f, 0.2f, 0.8f, 0.8f};
    const float spanning[4] = {0.5f, 0.5f, 1.5f, 0.5f};
    const float far[4] = {3.2f, 0.2f, 3.4f, 0.4f};
    grid.addItem(1, cellA);
    grid.addItem(2, cellA);
    grid.addItem(3, spanning);
    grid.addItem(4, far);
    uint16_t ids[8];
    const float one[4] = {0.1f, 0.1f, 0.9f, 0.9f};
    ASSERT_EQ(grid.queryItems(one, ids, 8), 3);
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 3), (std::vector<uint16_t>{3, 2, 1}));
    const float wide[4] = {-0.5f, -0.5f, 3.5f, 0.5f};
    const int n = grid.queryItems(wide, ids, 8);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(ids[n - 1], 4);
    EXPECT_EQ(grid.queryItems(wide, ids, 2), 2);
    const float none[4] = {10, 10, 11, 11};
    EXPECT_EQ(grid.queryItems(none, ids, 8), 0);

    dtProximityGrid tiny;
    ASSERT_TRUE(tiny.init(2));
    tiny.addItem(7, spanning);
    tiny.addItem(8, cellA);
    EXPECT_EQ(tiny.getItemCount(), 2);
}

// Far more cells than items: the answer is still the spiral's, nearest cells
// first, so a full result keeps the nearest items.
TEST(ProximityGridTest, AWideBoxOverASparseGridStillAnswersNearestCellsFirst)
{
    dtProximityGrid grid;
    ASSERT_TRUE(grid.init(64));
    grid.resetCellSize(1.0f, 1.0f);
    struct Placed
    {
        uint16_t id;
        float x, z;
    };
    // The range spans cells -15..20 both ways; its centre cell is (2, 2).
    const Placed placed[] = {{1, 20.5f, 20.5f}, {2, 3.5f, 2.5f}, {3, -14.5f, -14.5f}, {4, 2.5f, 4.5f}, {5, -7.5f, 12.5f}};
    for (const Placed& p : placed)
    {
        const float bounds[4] = {p.x - 0.2f, p.z - 0.2f, p.x + 0.2f, p.z + 0.2f};
        grid.addItem(p.id, bounds);
    }
    const float all[4] = {-30, -30, 30, 30};
    uint16_t ids[8];
    const int n = grid.queryItems(all, ids, 8);
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + n), (std::vector<uint16_t>{2, 4, 5, 3, 1}));
    ASSERT_EQ(grid.queryItems(all, ids, 2), 2);
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 2), (std::vector<uint16_t>{2, 4}));
}
