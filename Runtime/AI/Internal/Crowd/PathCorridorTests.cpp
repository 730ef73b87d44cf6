/*
 * Checks corridors and the path queue on a small grid mesh, where polygons are looked up by
 * position and paths are written out by hand. The merge functions are tested first on plain
 * numbers, without a mesh. The fixture tests then run as sequences: each step relies on the
 * corridor or queue state left by the one before, so reordering calls changes what later
 * expectations mean. The last test covers the handle arithmetic alone.
 */
#include "Runtime/AI/Internal/Crowd/PathCorridor.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/AI/Internal/Crowd/PathQueue.h"
#include "Tests/Runtime/AI/NavigationTestSupport.h"

namespace
{
std::vector<dtPolyRef> Refs(std::initializer_list<dtPolyRef> refs)
{
    return std::vector<dtPolyRef>(refs);
}

using CorridorFixture = NavGridFixture;
} // namespace

TEST(PathCorridorMergeTest, MovesAndShortcutsReplaceTheStart)
{
    // The moved flag selects the function: true runs the merge after a move, false the shortcut
    // merge.
    struct Case
    {
        const char* name;
        bool moved;
        std::vector<dtPolyRef> path, visited;
        int max;
        std::vector<dtPolyRef> expected;
    };
    // In the move past the capacity, 3 is shared at path index 2 and visited index 0, so all four
    // visited polygons form the head. That fills the 4 places, and 4 is dropped from the tail.
    const Case cases[] = {
        {"a move two steps ahead", true, Refs({1, 2, 3, 4, 5}), Refs({1, 2, 3}), 8, Refs({3, 4, 5})},
        {"a move off the path", true, Refs({1, 2, 3}), Refs({7, 8}), 8, Refs({1, 2, 3})},
        {"a move ending on a later polygon", true, Refs({1, 2, 3, 4}), Refs({1, 9, 8, 2}), 4, Refs({2, 3, 4})},
        {"a move past the capacity", true, Refs({1, 2, 3, 4}), Refs({3, 5, 6, 7}), 4, Refs({7, 6, 5, 3})},
        {"a shortcut rejoining later", false, Refs({1, 2, 3, 4, 5}), Refs({1, 9, 4}), 8, Refs({1, 9, 4, 5})},
        {"a shortcut rejoining at its start", false, Refs({1, 2, 3}), Refs({1, 9}), 8, Refs({1, 2, 3})},
        {"a shortcut past the capacity", false, Refs({1, 2, 3, 4, 5, 6}), Refs({1, 7, 8, 3}), 5,
         Refs({1, 7, 8, 3, 4})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<dtPolyRef> path = c.path;
        // The merge may write up to max entries, more than the path itself holds, so the buffer is
        // enlarged while the original length is passed as the count.
        path.resize(size_t(std::max<int>(c.max, int(path.size()))));
        const int n = c.moved ? dtMergeCorridorStartMoved(path.data(), int(c.path.size()), c.max, c.visited.data(),
                                                          int(c.visited.size()))
                              : dtMergeCorridorStartShortcut(path.data(), int(c.path.size()), c.max, c.visited.data(),
                                                             int(c.visited.size()));
        // Cuts off the spare entries so that the comparison covers only what the merge reported.
        path.resize(size_t(n));
        EXPECT_EQ(path, c.expected);
    }
}

TEST_F(CorridorFixture, CornersTargetsAndMoves)
{
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(&t.mesh, 4));
    const float start[3] = {0.5f, 0, 0.5f};
    const dtPolyRef a = t.PolyAt(0.5f, 0.5f), b = t.PolyAt(1.5f, 0.5f), c = t.PolyAt(1.5f, 1.5f);
    corridor.reset(a, start);
    const float target[3] = {1.5f, 0, 1.5f};
    const dtPolyRef path[3] = {a, b, c};
    corridor.setCorridor(target, &query, path, 3, false);
    EXPECT_TRUE(corridor.isPathValid());
    EXPECT_FALSE(corridor.isPathPartial());

    float verts[12];
    unsigned char flags[4];
    dtPolyRef polys[4];
    int n = 0;
    ASSERT_EQ(corridor.findCorners(verts, flags, polys, &n, 4, &query), DT_SUCCESS);
    // The straight path begins at the agent's own position, and that point is dropped. What
    // remains is the turn at (1, 1) and the target.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(flags[1], DT_STRAIGHTPATH_END);

    // Turning round the vertex (1, 1): a corner within 0.01 of the position
    // is dropped, one at 0.02 kept.
    const dtPolyRef turn[3] = {t.PolyAt(0.5f, 1.5f), t.PolyAt(1.5f, 1.5f), t.PolyAt(1.5f, 0.5f)};
    // The squared distances to the vertex are about 0.00002 and 0.0004, on either side of the
    // 0.0001 limit.
    for (const float offset : {0.004f, 0.018f})
    {
        dtPathCorridor near;
        near.init(&t.mesh, 4);
        const float at[3] = {1.0f - offset, 0, 1.0f + offset * 0.5f};
        near.reset(turn[0], at);
        const float beyond[3] = {1.5f, 0, 0.5f};
        near.setCorridor(beyond, &query, turn, 3, false);
        near.findCorners(verts, flags, polys, &n, 4, &query);
        // One corner means only the target is left; two mean the vertex was kept before it.
        EXPECT_EQ(n, offset < 0.01f ? 1 : 2) << offset;
    }

    // Refused because b is in the middle of the path, not at its end.
    EXPECT_FALSE(corridor.updateTargetPosition(b, target));
    corridor.SetPathStale(false);
    const float moved[3] = {1.2f, 0, 1.8f};
    EXPECT_TRUE(corridor.updateTargetPosition(c, moved));
    EXPECT_EQ(corridor.getTarget()[2], 1.8f);
    // Polygon c was accepted just before, so the refusal that follows can only come from the stale
    // mark.
    corridor.SetPathStale(true);
    EXPECT_FALSE(corridor.updateTargetPosition(c, target));

    // Moving two cells on replaces the start by the polygons under the agent.
    const float there[3] = {1.5f, 0, 0.9f};
    corridor.movePosition(there, &query, &filter);
    // The path was a, b, c; with the agent now in b, a is gone and b, c remain.
    ASSERT_EQ(corridor.getPathCount(), 2);
    EXPECT_EQ(corridor.getFirstPoly(), b);
    EXPECT_EQ(corridor.getPos()[2], 0.9f);

    // A zero-length move leaves even an invalid corridor untouched.
    corridor.SetPathValid(false);
    // Only the height differs from the current position, and the move compares x and z alone.
    const float same[3] = {1.5f, 7.0f, 0.9f};
    corridor.movePosition(same, &query, &filter);
    EXPECT_FALSE(corridor.isPathValid());
    EXPECT_EQ(corridor.getPathCount(), 2);

    // A longer path grows the storage in whole multiples of the size given to init.
    std::vector<dtPolyRef> longPath(9, a);
    // The corridor copies the references without examining them, so nine copies of one polygon are
    // enough to test growth.
    corridor.setCorridor(target, &query, longPath.data(), 9, false);
    EXPECT_EQ(corridor.getCapacity(), 12);
    EXPECT_EQ(corridor.getPathCount(), 9);
}

TEST_F(CorridorFixture, OffMeshCornersEndTheCornersAndAreCrossed)
{
    const float entry[3] = {1.2f, 0, 1.8f};
    const float exit[3] = {3.5f, 0, 1.5f};
    const dtPolyRef link = t.mesh.addOffMeshConnection(NavTestConnection(entry, exit, false));
    ASSERT_NE(link, 0u);
    const dtPolyRef a = t.PolyAt(0.5f, 0.5f), b = t.PolyAt(1.5f, 0.5f), c = t.PolyAt(1.5f, 1.5f);
    const dtPolyRef e = t.PolyAt(3.5f, 1.5f);
    dtPathCorridor corridor;
    corridor.init(&t.mesh, 8);
    const float start[3] = {0.5f, 0, 0.5f};
    corridor.reset(a, start);
    // The connection is a path entry of its own, between the polygon holding its entry and the one
    // holding its exit.
    const dtPolyRef path[5] = {a, b, c, link, e};
    const float target[3] = {3.5f, 0, 1.8f};
    corridor.setCorridor(target, &query, path, 5, false);
    float verts[12];
    unsigned char flags[4];
    dtPolyRef polys[4];
    int n = 0;
    // The turn at (1, 1), then the connection's entry; nothing after it.
    corridor.findCorners(verts, flags, polys, &n, 4, &query);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(verts[0], 1.0f);
    EXPECT_EQ(flags[1], DT_STRAIGHTPATH_OFFMESH_CONNECTION);
    EXPECT_EQ(polys[1], link);

    float s[3], f[3];
    // e is in the path, but as its last entry, where the search does not look. The failed call
    // leaves the path whole for the next one.
    EXPECT_FALSE(corridor.moveOverOffmeshConnection(e, s, f, &query));
    ASSERT_TRUE(corridor.moveOverOffmeshConnection(link, s, f, &query));
    EXPECT_EQ(s[0], entry[0]);
    EXPECT_EQ(f[0], exit[0]);
    // The connection was at index 3 of 5, so 5 - 3 - 1 = 1 polygon remains, and the position jumps
    // straight to the exit.
    EXPECT_EQ(corridor.getPathCount(), 1);
    EXPECT_EQ(corridor.getFirstPoly(), e);
    EXPECT_EQ(corridor.getPos()[0], exit[0]);
}

TEST_F(CorridorFixture, TheQueueServesOneRequestAndDropsUncollectedResults)
{
    dtPathQueue queue;
    ASSERT_TRUE(queue.init(2, 256, &t.mesh));
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {3.5f, 0, 1.5f};
    const dtPolyRef start = t.PolyAt(0.5f, 0.5f), end = t.PolyAt(3.5f, 1.5f);
    const dtPathQueueRef first = queue.request(start, end, a, b, &filter, false);
    ASSERT_EQ(first, 1u);
    // The first request still holds the queue, so a second is turned away, not lined up behind it.
    EXPECT_EQ(queue.request(start, end, a, b, &filter, false), DT_PATHQ_INVALID);
    int done = 0;
    // Two iterations are too few for this search, which shows that its progress carries over to
    // the next update.
    queue.update(2, &done);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(dtStatusInProgress(queue.getRequestStatus(first)));
    queue.update(100, &done);
    ASSERT_EQ(queue.getRequestStatus(first), DT_SUCCESS);
    EXPECT_EQ(queue.getRequestPathSize(first), 5);

    dtPolyRef path[8];
    int size = 0;
    float endPos[3];
    uint32_t stamp = 0;
    ASSERT_EQ(queue.getPathResult(first, path, &size, endPos, &stamp, nullptr, 8), DT_SUCCESS);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(path[4], end);
    EXPECT_EQ(stamp, t.mesh.getConnectionStamp());
    // Collecting a result gives up its handle, so both the status and a second collection fail.
    EXPECT_EQ(queue.getRequestStatus(first), DT_FAILURE);
    EXPECT_EQ(queue.getPathResult(first, path, &size, endPos, &stamp, nullptr, 8), DT_FAILURE);

    const dtPathQueueRef second = queue.request(start, end, a, b, &filter, true);
    queue.update(100, &done);
    ASSERT_EQ(queue.getRequestStatus(second), DT_SUCCESS);
    // A finished result nobody collects survives two more updates and is dropped by the third.
    // Those updates must stay separate calls, since the count of updates is what ages it.
    queue.update(100, &done);
    queue.update(100, &done);
    EXPECT_EQ(queue.getRequestStatus(second), DT_SUCCESS);
    queue.update(100, &done);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(queue.getRequestStatus(second), DT_FAILURE);

    // Stale while in progress: the result carries stamp 0.
    const dtPathQueueRef third = queue.request(start, end, a, b, &filter, true);
    queue.update(1, &done);
    // The single iteration before this leaves the search unfinished, so the mark lands on a
    // running request. It still completes with success, and a corridor given its stamp of 0 would
    // count as stale.
    queue.setStaleInProgress(third);
    queue.update(100, &done);
    dtPathQueryInfo info;
    ASSERT_EQ(queue.getPathResult(third, path, &size, endPos, &stamp, &info, 8), DT_SUCCESS);
    EXPECT_EQ(stamp, 0u);
    ASSERT_NE(info.get(), nullptr);
    EXPECT_GT(info.get()->nodeCount, 0);
    EXPECT_EQ(info.get()->startRef, start);
}

TEST(PathQueueTest, HandlesSkipZeroWhenTheyWrap)
{
    EXPECT_EQ(dtNextPathQueueHandle(1), 2u);
    EXPECT_EQ(dtNextPathQueueHandle(0xfffffffeu), 0xffffffffu);
    // Adding one to the largest handle wraps to 0, which is passed over in favour of 1.
    EXPECT_EQ(dtNextPathQueueHandle(0xffffffffu), 1u);
}
