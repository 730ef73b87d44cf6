/*
 * Drives a real crowd over small flat grid meshes and checks agent state after a known number of
 * frames. Field or a bare test mesh supplies the ground, CrowdOn attaches a crowd to it, and each
 * test then adds agents, sets targets and steps time by hand. The crowd works on the mesh it was
 * given rather than on a snapshot, so the mesh is declared first and outlives it, and tile changes
 * made between frames show up in agent corridors. Most tests create no job system; those concerned
 * with job counts or threading hold a JobSystemScope for as long as they need workers.
 */
#include "Runtime/AI/Internal/Crowd/Crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/AI/NavigationTestSupport.h"

namespace
{
// Everything not set here stays zero from the value initialisation. The zero stopping distance
// means a path length measured by the update, which is never negative, cannot trigger the early
// stop in steering.
dtCrowdAgentParams Walker(float speed = 2.0f)
{
    dtCrowdAgentParams p = {};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = speed;
    p.stoppingDistance = 0.0f;
    p.includeFlags = 0xffffffffu;
    p.avoidancePriority = 50;
    p.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_AUTO_TRAVERSE_OFFMESH | DT_CROWD_AUTO_BRAKING |
                    DT_CROWD_AUTO_REPATH;
    p.obstacleAvoidanceType = 0;
    return p;
}

// A field of tiles x tiles tiles of cells x cells unit cells.
struct Field
{
    // Tiles are laid out from the origin, so Field(3, 4) covers 0 to 12 on both x and z, and tile
    // (2, 2) covers 8 to 12.
    Field(int tiles, int cells) : t(cells)
    {
        for (int y = 0; y < tiles; ++y)
            for (int x = 0; x < tiles; ++x)
                t.AddGrid(x, y);
    }
    NavTestMesh t;
};

// Holds a crowd and shortens the calls the tests repeat. It does not own the mesh, which must stay
// alive as long as this object.
struct CrowdOn
{
    CrowdOn(const dtNavMesh& mesh, int capacity = 4)
    {
        crowd.init(capacity);
        crowd.setNavMesh(&mesh, nullptr, 0.5f, 4096);
    }
    int add(float x, float z, const dtCrowdAgentParams& params = Walker())
    {
        const float p[3] = {x, 0, z};
        // Starting at -1 gives the value that the tests expect from an add that finds no ground.
        dtCrowdHandle h = -1;
        crowd.addAgent(h, p, &params);
        return h;
    }
    void go(int idx, float x, float z)
    {
        const float p[3] = {x, 0, z};
        crowd.requestMoveTarget(idx, p);
    }
    void run(int frames, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < frames; ++i)
            crowd.update(dt);
    }
    const dtCrowdAgent& agent(int idx) const { return *crowd.getAgent(idx); }
    dtCrowd crowd;
};

struct JobSystemScope
{
    // Tying the workers to a scope also shuts them down when an ASSERT leaves the test early.
    explicit JobSystemScope(int cores) { CreateJobSystem(cores); }
    ~JobSystemScope() { DestroyJobSystem(); }
};
} // namespace

TEST(CrowdTest, AgentsJoinGrowAndLeave)
{
    Field f(1, 4);
    CrowdOn c(f.t.mesh);
    for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
    {
        const dtObstacleAvoidanceParams* p = c.crowd.getObstacleAvoidanceParams(i);
        EXPECT_EQ(p->velBias, 0.7f);
        EXPECT_EQ(p->weightDesVel, 0.2f);
        EXPECT_EQ(p->weightCurVel, 0.1f);
        EXPECT_EQ(p->weightToi, 2.0f);
        EXPECT_EQ(p->adaptiveDivs, 7);
        EXPECT_EQ(p->adaptiveRings, 3);
        EXPECT_EQ(p->adaptiveDepth, 3);
    }
    // This point lies outside the 4 x 4 mesh, so no slot may be taken: the next agent still gets
    // index 0.
    EXPECT_EQ(c.add(-10, -10), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.add(0.5f + float(i), 0.5f), i);
    EXPECT_EQ(c.crowd.getAgentCapacity(), 4);
    // The fifth agent does not fit the initial capacity of 4, and the crowd is expected to double
    // to 8 while keeping existing indices.
    EXPECT_EQ(c.add(0.5f, 2.5f), 4);
    EXPECT_EQ(c.crowd.getAgentCapacity(), 8);
    EXPECT_EQ(c.agent(4).state, DT_CROWDAGENT_STATE_IDLE);
    EXPECT_EQ(c.agent(4).knownPathLength, -1.0f);
    // removeAgent takes the handle by reference and resets it, so a named variable is needed. The
    // freed slot 2 is then reused ahead of the untouched slots above 4.
    dtCrowdHandle h = 2;
    c.crowd.removeAgent(h);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(c.add(3.5f, 3.5f), 2);

    dtCrowdHandle o = -1;
    ASSERT_TRUE(c.crowd.AddObstacle(o));
    const dtCrowdObstacle* obstacle = c.crowd.getObstacle(o);
    EXPECT_EQ(obstacle->shape, DT_CROWD_OBSTACLE_CYLINDER);
    EXPECT_EQ(obstacle->extents[0], 0.0f);
    EXPECT_EQ(obstacle->worldExtents[1], 0.0f);
}

TEST(CrowdTest, RequestsQueueReplaceAndMoveTargetsInPlace)
{
    Field f(2, 4);
    CrowdOn c(f.t.mesh);
    const int a = c.add(0.5f, 0.5f);
    const int b = c.add(0.5f, 2.5f);
    // Agent a asks first, so b's request is still waiting when its reference is replaced below. No
    // frame runs in between, which is what keeps both in the requesting state.
    c.go(a, 6.5f, 6.5f);
    c.go(b, 6.5f, 0.5f);
    EXPECT_EQ(c.agent(b).targetState, DT_CROWDAGENT_TARGET_REQUESTING);
    const dtPolyRef first = c.agent(b).targetRef;
    // Queued, not served: only the reference changes.
    const float other[3] = {5.5f, 0, 5.5f};
    c.crowd.requestMoveTarget(b, f.t.PolyAt(5.5f, 5.5f), other);
    EXPECT_NE(c.agent(b).targetRef, first);
    EXPECT_EQ(c.agent(b).targetPos[0], 6.5f);
    c.run(3);
    EXPECT_EQ(c.agent(a).targetState, DT_CROWDAGENT_TARGET_NONE);
    EXPECT_EQ(c.agent(b).targetState, DT_CROWDAGENT_TARGET_NONE);
    EXPECT_GT(c.agent(a).corridor.getPathCount(), 1);
    // The same polygon again with a fresh corridor: the target moves, no search.
    const dtPolyRef last = c.agent(a).corridor.getLastPoly();
    c.go(a, 6.7f, 6.6f);
    EXPECT_EQ(c.agent(a).targetState, DT_CROWDAGENT_TARGET_NONE);
    EXPECT_EQ(c.agent(a).corridor.getLastPoly(), last);
    EXPECT_FLOAT_EQ(c.agent(a).corridor.getTarget()[0], 6.7f);
}

// A tile swapped away from the path leaves it fresh, so moving the target
// within its polygon is the cheap update; a connection added makes it stale
// and the same move a new request.
TEST(CrowdTest, TileSwapsKeepPathsFreshAndConnectionChangesMakeThemStale)
{
    Field f(3, 4);
    CrowdOn c(f.t.mesh);
    const int a = c.add(0.5f, 0.5f);
    c.go(a, 6.5f, 0.5f);
    c.run(3);
    ASSERT_EQ(c.agent(a).targetState, DT_CROWDAGENT_TARGET_NONE);
    ASSERT_GT(c.agent(a).corridor.getPathCount(), 1);
    // The path runs along z = 0.5 up to x = 6.5, while tile (2, 2) starts at 8 on both axes, so
    // removing and re-adding it cannot touch a polygon of the corridor.
    ASSERT_EQ(f.t.mesh.removeTile(f.t.mesh.getTileRefAt(0, 2, 2), nullptr, nullptr), DT_SUCCESS);
    ASSERT_EQ(f.t.AddGrid(2, 2), DT_SUCCESS);
    EXPECT_FALSE(c.agent(a).corridor.isPathStale());
    c.go(a, 6.6f, 0.6f);
    EXPECT_EQ(c.agent(a).targetState, DT_CROWDAGENT_TARGET_NONE);
    EXPECT_FLOAT_EQ(c.agent(a).corridor.getTarget()[0], 6.6f);

    // The connection is just as far from the path as the swapped tile was, yet the corridor is
    // expected to turn stale: a new connection may offer a shorter way, wherever it is.
    const float from[3] = {9.5f, 0, 9.5f}, to[3] = {10.5f, 0, 9.5f};
    ASSERT_NE(f.t.mesh.addOffMeshConnection(NavTestConnection(from, to, false)), 0u);
    EXPECT_TRUE(c.agent(a).corridor.isPathStale());
    c.go(a, 6.7f, 0.7f);
    EXPECT_EQ(c.agent(a).targetState, DT_CROWDAGENT_TARGET_REQUESTING);
}

TEST(CrowdTest, TopologyOptimisationServesTheLongestWaitingAgent)
{
    Field f(2, 4);
    CrowdOn c(f.t.mesh);
    for (int i = 0; i < 3; ++i)
    {
        c.add(0.5f, 0.5f + 2.0f * float(i));
        c.go(i, 7.5f, 7.5f - float(i));
    }
    c.run(3);
    // Agents 1 and 2 tie at 0.7 and the lower one must win. One agent is served per update, so 2
    // keeps its time for a later frame.
    const float times[3] = {0.4f, 0.7f, 0.7f};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_GE(c.agent(i).corridor.getPathCount(), 3);
        ASSERT_EQ(c.agent(i).state, DT_CROWDAGENT_STATE_WALKING);
        c.crowd.getEditableAgent(i)->topologyOptTime = times[i];
    }
    // A step of zero length adds nothing to the waiting times, which allows the exact comparisons
    // below.
    c.crowd.update(0.0f);
    EXPECT_EQ(c.agent(0).topologyOptTime, 0.4f);
    EXPECT_EQ(c.agent(1).topologyOptTime, 0.0f);
    EXPECT_EQ(c.agent(2).topologyOptTime, 0.7f);
}

TEST(CrowdTest, JobsSplitByAgentsAndWorkers)
{
    struct Case
    {
        int cores, agents, jobs;
    };
    // 49 agents are below the minimum of 50 for splitting. 120 agents fill 2 jobs of 50. 1000
    // agents would fill 20, but four workers cap that at 4 x 4 = 16. With a single core there is
    // nobody to share with, so one job remains.
    for (const Case& k : {Case{4, 49, 1}, Case{2, 120, 2}, Case{4, 1000, 16}, Case{1, 1000, 1}})
    {
        JobSystemScope jobs(k.cores);
        EXPECT_EQ(CalculateNumberOfJobs(k.agents), k.jobs) << k.cores << " " << k.agents;
    }
}

TEST(CrowdTest, AnAgentAboutToOvershootStopsAtItsCorridorEnd)
{
    Field f(1, 8);
    CrowdOn c(f.t.mesh);
    const int a = c.add(0.5f, 0.5f);
    c.go(a, 4.5f, 0.5f);
    // Braking with zero velocity is the mark of arrival in steeringPass; slowing down sets the
    // same flag but leaves some speed. The 120 frames are 4 s, about twice what 4 units at speed 2
    // take.
    bool braked = false;
    for (int i = 0; i < 120 && !braked; ++i)
    {
        c.run(1);
        braked = (c.agent(a).flags & DT_CROWD_AGENT_BRAKING) != 0 && c.agent(a).vel[0] == 0.0f;
    }
    ASSERT_TRUE(braked);
    EXPECT_EQ(c.agent(a).npos[0], c.agent(a).corridor.getTarget()[0]);
    EXPECT_EQ(c.agent(a).npos[2], c.agent(a).corridor.getTarget()[2]);
    EXPECT_FLOAT_EQ(c.agent(a).npos[0], 4.5f);
}

TEST(CrowdTest, ConnectionsAreCrossedOneAgentAtATime)
{
    // Two islands 10 apart, joined by a connection of length 10.
    NavTestMesh t(2);
    t.AddGrid(0, 0);
    t.AddGrid(6, 0);
    const float entry[3] = {1.5f, 0, 1.0f}, exit[3] = {11.5f, 0, 1.0f};
    const dtPolyRef link = t.mesh.addOffMeshConnection(NavTestConnection(entry, exit, false));
    ASSERT_NE(link, 0u);
    CrowdOn c(t.mesh);
    dtCrowdAgentParams quiet = Walker(2.0f);
    // Without avoidance an agent collects no neighbours, so the two neither steer around nor push
    // each other and only the occupied link makes b wait.
    quiet.updateFlags &= uint8_t(~DT_CROWD_OBSTACLE_AVOIDANCE);
    const int a = c.add(0.5f, 0.5f, quiet);
    const int b = c.add(0.5f, 1.5f, quiet);
    c.go(a, 12.5f, 1.0f);
    const float dt = 1.0f / 30.0f;
    int frames = 0;
    while (c.agent(a).state != DT_CROWDAGENT_STATE_OFFMESH && frames < 300)
    {
        c.run(1, dt);
        ++frames;
    }
    ASSERT_EQ(c.agent(a).state, DT_CROWDAGENT_STATE_OFFMESH);
    EXPECT_TRUE(c.crowd.IsRefOccupied(link));
    const dtCrowdAgentAnimation* anim = c.crowd.getAgentAnimation(a);
    EXPECT_FLOAT_EQ(anim->tmax, 10.0f);
    // The first 1.125 units reach the link start: 2.25 radii, under 15 % of 10.
    c.go(b, 12.5f, 1.0f);
    // Each frame advances the crossing by 2 x 2 / 30 = 0.133 units, about 75 frames for 10 units.
    // The frame that triggers the crossing already makes the first step, so this loop may count
    // one fewer, which the tolerance allows for.
    int crossing = 0;
    bool bWaited = false;
    while (c.agent(a).state == DT_CROWDAGENT_STATE_OFFMESH && crossing < 200)
    {
        c.run(1, dt);
        ++crossing;
        bWaited = bWaited || c.agent(b).state == DT_CROWDAGENT_STATE_WAITING_OFFMESH;
        if (c.agent(a).state == DT_CROWDAGENT_STATE_OFFMESH)
        {
            EXPECT_NE(c.agent(b).state, DT_CROWDAGENT_STATE_OFFMESH);
        }
    }
    // 10 units at twice the speed of 2, one frame of 1/30 s each: 2.5 s.
    EXPECT_NEAR(float(crossing) * dt, 2.5f, 1.5f * dt);
    EXPECT_TRUE(bWaited);
    EXPECT_FALSE(c.crowd.IsRefOccupied(link) && c.agent(b).state != DT_CROWDAGENT_STATE_OFFMESH);

    // Removing an agent on the connection frees it.
    int more = 0;
    // Links are triggered before animations advance, so b can enter only in a frame after the one
    // in which a gets off.
    while (c.agent(b).state != DT_CROWDAGENT_STATE_OFFMESH && more < 300)
    {
        c.run(1, dt);
        ++more;
    }
    ASSERT_EQ(c.agent(b).state, DT_CROWDAGENT_STATE_OFFMESH);
    dtCrowdHandle hb = b;
    c.crowd.removeAgent(hb);
    EXPECT_FALSE(c.crowd.IsRefOccupied(link));
}

TEST(CrowdTest, ACorridorLosingAPolygonIsRebuiltAroundIt)
{
    // 5 x 2 tiles of one cell; the agent walks along row 0.
    NavTestMesh t(1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            t.AddGrid(x, y);
    CrowdOn c(t.mesh);
    const int a = c.add(0.5f, 0.5f);
    c.go(a, 4.5f, 0.5f);
    c.run(2);
    ASSERT_EQ(c.agent(a).corridor.getPathCount(), 5);
    const dtPolyRef last = c.agent(a).corridor.getLastPoly();
    // Takes out the third of the five polygons. The repair searches from the second to the fourth
    // and has to climb into row 1 and back, which turns the 5 polygons into 7.
    t.mesh.removeTile(t.mesh.getTileRefAt(0, 2, 0), nullptr, nullptr);
    c.run(1);
    const dtPathCorridor& corridor = c.agent(a).corridor;
    EXPECT_EQ(corridor.getLastPoly(), last);
    EXPECT_TRUE(corridor.isPathValid());
    bool around = false;
    for (int i = 0; i < corridor.getPathCount(); ++i)
        around = around || corridor.getPath()[i] == t.PolyAt(2.5f, 1.5f);
    EXPECT_TRUE(around);
}

TEST(CrowdTest, CollisionsPushByImportance)
{
    Field f(1, 8);
    struct Case
    {
        uint8_t first, second;
        float firstShare;
    };
    // The agents are 0.6 apart with radii of 0.5, so they overlap by 0.4. Equal priorities split
    // the push; with 40 against 60 the agent with the smaller number takes all of it, because the
    // other does not even list it as a neighbour.
    for (const Case& k : {Case{50, 50, 0.5f}, Case{40, 60, 1.0f}})
    {
        CrowdOn c(f.t.mesh);
        dtCrowdAgentParams p = Walker();
        p.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE;
        p.avoidancePriority = k.first;
        const int a = c.add(3.0f, 4.0f, p);
        p.avoidancePriority = k.second;
        const int b = c.add(3.6f, 4.0f, p);
        // The tiny step leaves practically no room for walking, so the measured movement comes
        // from the collision passes.
        c.run(1, 1e-6f);
        const float movedA = 3.0f - c.agent(a).npos[0];
        const float movedB = c.agent(b).npos[0] - 3.6f;
        // Guards the division below against a run in which nobody moved.
        ASSERT_GT(movedA + movedB, 0.0f);
        EXPECT_NEAR(movedA / (movedA + movedB), k.firstShare, 1e-3f);
    }

    // Two at one point part sideways to their desired velocities, 0.01 a pass.
    CrowdOn c(f.t.mesh);
    const int a = c.add(3.0f, 4.0f);
    const int b = c.add(3.0f, 4.0f);
    c.go(a, 7.5f, 4.0f);
    c.go(b, 7.5f, 4.0f);
    c.run(2);
    EXPECT_GT(std::fabs(c.agent(a).npos[2] - c.agent(b).npos[2]), 0.0f);
}

namespace
{
std::vector<float> RunCrowd(const dtNavMesh& mesh, int agents, int frames)
{
    CrowdOn c(mesh, 4);
    for (int i = 0; i < agents; ++i)
    {
        // Rows of 40 agents, 0.8 apart, overlap from the start since their radii add up to 1. Each
        // heads for the mirrored point, so agent 41 goes from (1.3, 1.3) to (30.2, 30.2) and the
        // streams meet in the middle.
        const float x = 0.5f + float(i % 40) * 0.8f;
        const float z = 0.5f + float(i / 40) * 0.8f;
        const int h = c.add(x, z);
        c.go(h, 31.5f - x, 31.5f - z);
    }
    c.run(frames);
    std::vector<float> state;
    for (int i = 0; i < agents; ++i)
    {
        // Reading by i relies on the handles being 0, 1, 2 and so on, which holds as the adds go
        // into a fresh crowd.
        const dtCrowdAgent& a = c.agent(i);
        state.insert(state.end(), a.npos, a.npos + 3);
        state.insert(state.end(), a.vel, a.vel + 3);
    }
    return state;
}
} // namespace

TEST(CrowdTest, AFrameGivesTheSameBytesOnEveryWorkerCount)
{
    Field f(4, 8);
    std::vector<float> serial;
    {
        // The inner block ends the first job system before the loop creates the next one.
        JobSystemScope jobs(1);
        serial = RunCrowd(f.t.mesh, 1000, 300);
    }
    for (int cores : {2, 4})
    {
        JobSystemScope jobs(cores);
        const std::vector<float> threaded = RunCrowd(f.t.mesh, 1000, 300);
        // Must hold before memcmp, which reads serial.size() floats from both buffers. Comparing
        // bytes is stricter than comparing floats, as it tells 0 from -0.
        ASSERT_EQ(threaded.size(), serial.size());
        EXPECT_EQ(std::memcmp(threaded.data(), serial.data(), sizeof(float) * serial.size()), 0) << cores;
    }
}
