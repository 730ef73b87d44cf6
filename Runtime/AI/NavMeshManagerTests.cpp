/*
 * Checks the navigation manager from outside: a test loads baked data, adds agents, obstacles or
 * links, and reads back tile counts, handles, connection refs, job splits and log text. The scene
 * tests share the fixture's helpers, and most begin by loading one data set, because layer
 * numbers, the crowd and the registries are judged against that first layer. Work that belongs to
 * the player loop shows up only after Step(), so those tests change something, step, then look.
 * The job split and the worker choice are plain functions, checked with numbers alone. The last
 * test is a generator that writes seed files and runs only on request.
 */
#include "Runtime/AI/NavMeshManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/AI/Internal/HeightMesh/HeightMeshQuery.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"
#include "Runtime/AI/Internal/Obstacles/NavMeshCarving.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/AI/NavigationSceneTestSupport.h"

using namespace navtest;

namespace
{
using NavMeshManagerTest = NavigationTest;

int TileCount()
{
    // An absent mesh counts as 0 tiles, so a test that must tell "no mesh" from "no tiles" asks
    // for the mesh pointer itself.
    const dtNavMesh* mesh = GetNavMeshManager().GetInternalNavMesh();
    return mesh != nullptr ? mesh->getTileCount() : 0;
}
} // namespace

TEST_F(NavMeshManagerTest, DataSetsLoadAsLayersAndTheLastOneTakesTheMeshAlong)
{
    // A first data set without tiles leaves navigation absent.
    NavMeshData& empty = Data();
    empty.GetNavMeshTiles().clear();
    EXPECT_EQ(Load(empty), 0);
    EXPECT_EQ(Manager().GetInternalNavMeshQuery(), nullptr);

    EXPECT_EQ(Load(Data(2)), 1);
    EXPECT_EQ(TileCount(), 4);
    // A later one without tiles is a layer of its own (its heights and links).
    EXPECT_EQ(Load(empty), 2);
    EXPECT_EQ(Manager().GetLayerCount(), 2);
    EXPECT_NE(Manager().GetCrowdSystem(), nullptr);
    EXPECT_NE(Manager().GetCarvingSystem(), nullptr);

    // Layer 2 brought no tiles, so the four of layer 1 must survive it. Only the unload of layer
    // 1, the last one left, takes the mesh and both queries away, while the crowd and the carving
    // system outlive them.
    Manager().UnloadData(2);
    EXPECT_EQ(TileCount(), 4);
    Manager().UnloadData(1);
    EXPECT_EQ(Manager().GetInternalNavMesh(), nullptr);
    EXPECT_EQ(Manager().GetInternalNavMeshQuery(), nullptr);
    EXPECT_EQ(Manager().GetHeightMeshQuery(), nullptr);
    EXPECT_NE(Manager().GetCrowdSystem(), nullptr);
    EXPECT_NE(Manager().GetCarvingSystem(), nullptr);
    // Layers count from 1 again.
    EXPECT_EQ(Load(Data()), 1);
}

TEST_F(NavMeshManagerTest, AdditionalDataMustShareTheBakeSettings)
{
    ASSERT_EQ(Load(Data()), 1);
    struct Case
    {
        // A pointer to member lets one loop shift a different setting in each row. The first four
        // must match the loaded mesh; a different cell size is accepted.
        float NavMeshParams::*field;
        bool loads;
    };
    const Case cases[] = {{&NavMeshParams::tileSize, false},
                          {&NavMeshParams::walkableHeight, false},
                          {&NavMeshParams::walkableRadius, false},
                          {&NavMeshParams::walkableClimb, false},
                          {&NavMeshParams::cellSize, true}};
    for (const Case& c : cases)
    {
        // Without this, the message of an earlier refused case would still be found when the cell
        // size case checks that nothing was logged.
        testlog::Clear();
        NavMeshData& other = Data();
        NavMeshParams params = other.GetNavMeshParams();
        params.*c.field += 0.25f;
        other.SetNavMeshParams(params);
        EXPECT_EQ(Load(other) != 0, c.loads);
        EXPECT_EQ(testlog::Contains("Loading additional NavMesh failed. NavMeshes must be baked using identical "
                                    "bake settings."),
                  !c.loads);
    }
}

TEST_F(NavMeshManagerTest, ARefusedTileLeavesNothingOfItsLayer)
{
    NavMeshData& wrong = Data();
    // Flipping all the bits of the first byte is sure to change it, so the blob fails the format
    // check. As this is the first layer, its failure must leave no mesh either.
    wrong.GetNavMeshTiles()[0].m_MeshData[0] ^= 0xff;
    EXPECT_EQ(Load(wrong), 0);
    EXPECT_TRUE(testlog::Contains("Loading NavMesh failed - wrong format. Please rebake the NavMesh."));
    EXPECT_EQ(Manager().GetInternalNavMesh(), nullptr);

    ASSERT_EQ(Load(Data()), 1);
    // The second tile of a two-tile set is damaged past its header.
    NavMeshData& broken = Data(2);
    std::vector<uint8_t>& blob = broken.GetNavMeshTiles()[1].m_MeshData;
    // Cutting four bytes off the end leaves the start of the blob intact, so the format check
    // passes and the failure comes later, at tile #1. Tile #0 is already placed by then and has to
    // be taken out again, which is why the count below is back to the single tile of layer 1.
    blob.resize(blob.size() - 4);
    testlog::Clear();
    EXPECT_EQ(Load(broken), 0);
    EXPECT_TRUE(testlog::Contains("Loading NavMesh tile #1 failed. Error code: 80000000"));
    EXPECT_EQ(TileCount(), 1);
    EXPECT_EQ(Manager().GetLayerCount(), 1);
    EXPECT_EQ(Manager().GetInternalNavMesh()->getTileAt(2, 0, 0), nullptr);
}

TEST_F(NavMeshManagerTest, AutomaticLinksTakeTheFlagsOfTheirArea)
{
    NavMeshData& data = Data();
    AutoOffMeshLinkData link;
    link.m_Start = Vector3f(0.5f, 0, 0.5f);
    link.m_End = Vector3f(3.5f, 0, 3.5f);
    link.m_Radius = 0.5f;
    link.m_LinkDirection = 1;
    for (uint8_t area : {uint8_t(3), uint8_t(40)})
    {
        link.m_Area = area;
        data.GetOffMeshLinks().push_back(link);
    }
    ASSERT_EQ(Load(data), 1);
    // The unload at the end takes the mesh away, so everything read through this reference must
    // come before it.
    const dtNavMesh& mesh = *Manager().GetInternalNavMesh();
    const std::vector<dtPolyRef> refs = Manager().GetLayerConnections(1);
    ASSERT_EQ(refs.size(), 2u);
    // Area 3 gives 1 << 3; area 40 is past the 32 areas and gives no flags.
    EXPECT_EQ(mesh.getOffMeshConnection(refs[0])->flags, 8u);
    EXPECT_EQ(mesh.getOffMeshConnection(refs[1])->flags, 0u);
    EXPECT_EQ(mesh.getOffMeshConnection(refs[0])->bidirectional, 1);
    Manager().UnloadData(1);
    EXPECT_EQ(Manager().GetInternalNavMesh(), nullptr);
}

TEST_F(NavMeshManagerTest, TheCrowdGetsItsAvoidanceSets)
{
    ASSERT_EQ(Load(Data()), 1);
    const dtCrowd& crowd = *Manager().GetCrowdSystem();
    const uint8_t expected[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // Set 0 is the baseline: sets 1 to 4 may differ from it in their sampling pattern, but must
    // keep its weights. The table has no row for set 0, hence the index set - 1.
    const dtObstacleAvoidanceParams& base = *crowd.getObstacleAvoidanceParams(0);
    for (int set = 1; set <= 4; ++set)
    {
        const dtObstacleAvoidanceParams& p = *crowd.getObstacleAvoidanceParams(set);
        EXPECT_EQ(p.adaptiveDivs, expected[set - 1][0]);
        EXPECT_EQ(p.adaptiveRings, expected[set - 1][1]);
        EXPECT_EQ(p.adaptiveDepth, expected[set - 1][2]);
        EXPECT_EQ(p.velBias, base.velBias);
        EXPECT_EQ(p.weightToi, base.weightToi);
    }
    EXPECT_EQ(crowd.getPredictionTime(), 2.0f);
    EXPECT_EQ(crowd.getPathBudget(), 100);
}

TEST_F(NavMeshManagerTest, AgentsSplitIntoTransformJobsInOrder)
{
    std::vector<int> jobs;
    // 25 agents make 25 / 8 = 3 jobs of 8, and the one left over goes to the last job, giving 8,
    // 8, 9. The same vector is passed to each call, so the split has to replace its old content.
    SplitAgentTransformJobs(25, jobs);
    EXPECT_EQ(jobs, (std::vector<int>{8, 8, 9}));
    // Jobs of 8 would need 25 of them, so the limit of 16 applies. 200 / 16 is not whole, so the
    // sizes differ; only their total and their rising order are pinned here.
    SplitAgentTransformJobs(200, jobs);
    ASSERT_EQ(jobs.size(), 16u);
    int total = 0;
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        total += jobs[i];
        if (i > 0)
        {
            EXPECT_LE(jobs[i - 1], jobs[i]);
        }
    }
    EXPECT_EQ(total, 200);
    // One agent over a full job does not open a second one.
    SplitAgentTransformJobs(9, jobs);
    EXPECT_EQ(jobs, std::vector<int>{9});
}

TEST_F(NavMeshManagerTest, UnregisteringMovesTheLastIntoTheGapWithItsHandle)
{
    ASSERT_EQ(Load(Data()), 1);
    NavMeshAgent* agents[3];
    for (int i = 0; i < 3; ++i)
        agents[i] = &Add<NavMeshAgent>(Object(Vector3f(0.5f + float(i), 0, 0.5f)));
    ASSERT_EQ(Manager().GetAgentCount(), 3);
    // Removing the middle agent moves agents[2] from slot 2 to slot 1. Its own handle must follow,
    // or its later removal would address a slot that no longer exists.
    agents[1]->SetEnabled(false);
    ASSERT_EQ(Manager().GetAgentCount(), 2);
    EXPECT_EQ(Manager().GetAgent(1), agents[2]);
    EXPECT_EQ(agents[2]->GetManagerHandle(), 1);
    EXPECT_EQ(agents[1]->GetManagerHandle(), -1);
    EXPECT_EQ(agents[1]->GetCrowdHandle(), -1);
}

TEST_F(NavMeshManagerTest, AnAgentAndAnObstacleOnOneObjectAreWarnedOf)
{
    ASSERT_EQ(Load(Data()), 1);
    GameObject& go = Object(Vector3f(1, 0, 1));
    Add<NavMeshObstacle>(go);
    // An obstacle alone is fine; the warning belongs to the moment the second component joins it.
    EXPECT_FALSE(testlog::Contains("are active at the same time"));
    Add<NavMeshAgent>(go);
    EXPECT_TRUE(testlog::Contains("NavMeshAgent and NavMeshObstacle components are active at the same time. This "
                                  "can lead to errorneous behavior."));
}

TEST_F(NavMeshManagerTest, AgentsWriteBackInJobsAndANestedOneInASingleJob)
{
    ASSERT_EQ(Load(Data(2)), 1);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 25; ++i)
        agents.push_back(&Add<NavMeshAgent>(Object(Vector3f(0.5f + float(i % 8), 0, 0.5f + float(i / 8)))));
    Step();
    EXPECT_EQ(Manager().GetLastTransformJobs(), (std::vector<int>{8, 8, 9}));
    // The three jobs still exist as a split, but 25 agents are too few to pay for workers, so they
    // run on the calling thread.
    EXPECT_FALSE(Manager().GetLastTransformJobsOnWorkers());
    // The write-back turned every agent without the agents hearing it (a
    // rotation heard from outside forgets the agent's yaw).
    for (NavMeshAgent* agent : agents)
        EXPECT_TRUE(std::isfinite(agent->GetCachedYaw()));
    TransformOf(*agents[3]).SetRotation(Quaternionf(0, 1, 0, 0));
    EXPECT_FALSE(std::isfinite(agents[3]->GetCachedYaw()));
    EXPECT_TRUE(std::isfinite(agents[4]->GetCachedYaw()));

    // An agent under another agent: its world position needs its parent's first.
    GameObject& child = Object(Vector3f(6.5f, 0, 6.5f), &TransformOf(*agents[0]));
    Add<NavMeshAgent>(child);
    Step();
    // One nested agent puts all 26 into a single job, not just the pair concerned, since a split
    // could place parent and child in different jobs.
    EXPECT_EQ(Manager().GetLastTransformJobs(), std::vector<int>{26});
    DestroyObjectHighLevel(&child);
    // The child was the last object made, so its entry is the last; dropping it keeps the list
    // from holding a destroyed object.
    m_Objects.pop_back();
    Step();
    EXPECT_EQ(Manager().GetLastTransformJobs(), (std::vector<int>{8, 8, 9}));
}

TEST(NavMeshManagerJobs, TheWriteBackGoesToTheWorkersOnlyWhereItPays)
{
    struct Case
    {
        int agents, workers;
        bool onWorkers;
    };
    // The rows sit on both sides of the edge: 16384 agents with 3 workers and 8192 with 1.
    // Counting the calling thread as well, both come to 4096 agents a thread. With no workers, no
    // number of agents is enough.
    const Case cases[] = {{1000, 3, false}, {16383, 3, false}, {16384, 3, true}, {100000, 0, false},
                          {8191, 1, false}, {8192, 1, true}, {0, 14, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TransformJobsPayOnWorkers(c.agents, c.workers), c.onWorkers) << c.agents << " " << c.workers;
}

TEST_F(NavMeshManagerTest, AnAgentOnALinkKeepsTheLinksNewConnection)
{
    ASSERT_EQ(Load(Data(1, 8)), 1);
    GameObject& start = Object(Vector3f(1, 0, 1));
    GameObject& end = Object(Vector3f(6, 0, 6));
    OffMeshLink& link = Add<OffMeshLink>(Object());
    link.SetStartTransform(start.QueryComponentTransform());
    link.SetEndTransform(end.QueryComponentTransform());
    // With this set, moving an end transform is enough for the next step to connect the link anew.
    link.SetAutoUpdatePositions(true);
    NavMeshAgent& agent = Add<NavMeshAgent>(Object(Vector3f(4, 0, 4)));
    Step();
    const dtPolyRef first = link.GetConnectionRef();
    ASSERT_NE(first, 0u);
    // As the crowd marks an agent that crosses it (held there: no traversal of its own).
    agent.SetAutoTraverseOffMeshLink(false);
    agent.SetInternalAnimationPolyRef(first);
    // The moved end forces a new connection with a new ref. The agent still holds the first ref
    // and must be handed the second, or it would be crossing a connection that is gone.
    end.QueryComponentTransform()->SetPosition(Vector3f(6, 0, 3));
    Step();
    const dtPolyRef second = link.GetConnectionRef();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(agent.GetInternalAnimationPolyRef(), second);
}

// The DISABLED_ prefix makes googletest skip this unless disabled tests are asked for. It needs
// the environment variable below to name an existing folder.
TEST_F(NavMeshManagerTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("NAVIGATION_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    // Writes a two-byte length, low byte first, and then the bytes: a size of 300 becomes 0x2C,
    // 0x01. A part must stay below 65536 bytes to fit that length.
    auto part = [](std::vector<uint8_t>& seed, const uint8_t* bytes, size_t size) {
        seed.push_back(uint8_t(size & 0xFF));
        seed.push_back(uint8_t(size >> 8));
        seed.insert(seed.end(), bytes, bytes + size);
    };
    auto object = [&](std::vector<uint8_t>& seed, auto& o) {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(o, bytes);
        part(seed, bytes.data(), bytes.size());
    };
    for (int index = 0; index < 3; ++index)
    {
        NavMeshSettings* settings = MakeObject<NavMeshSettings>();
        NavMeshAreas* areas = MakeObject<NavMeshAreas>();
        areas->Reset();
        NavMeshAgent* agent = MakeObject<NavMeshAgent>();
        agent->Reset();
        agent->SetObstacleAvoidanceType(index);
        OffMeshLink* link = MakeObject<OffMeshLink>();
        link->Reset();
        link->SetBiDirectional(index != 1);
        NavMeshObstacle* obstacle = MakeObject<NavMeshObstacle>();
        obstacle->Reset();
        obstacle->SetCarving(true);
        obstacle->SetShape(index == 2 ? kObstacleShapeCapsule : kObstacleShapeBox);
        // The leading byte stands outside the parts and has no length of its own. The parts carry
        // no tag, so a reader can tell them apart only by their order, which must not change.
        std::vector<uint8_t> seed = {0};
        object(seed, *settings);
        object(seed, *areas);
        object(seed, *agent);
        object(seed, *link);
        object(seed, *obstacle);
        dtQuadGridTile desc;
        desc.cells = 2 + index;
        const std::vector<unsigned char> blob = dtWriteTileBlob(dtQuadGridSections(desc));
        part(seed, blob.data(), blob.size());
        NavMeshCarveData carve;
        carve.shape = index == 2 ? kObstacleShapeCapsule : kObstacleShapeBox;
        carve.center = Vector3f(1, 0.5f, 1);
        carve.extents = Vector3f(0.4f, 0.5f, 0.3f);
        carve.xAxis = Vector3f(1, 0, 0);
        carve.yAxis = Vector3f(0, 1, 0);
        carve.zAxis = Vector3f(0, 0, 1);
        // The axes are those of the world, so the bounds are exact: from (0.6, 0, 0.7) to (1.4, 1,
        // 1.3).
        carve.bounds = MinMaxAABB(carve.center - carve.extents, carve.center + carve.extents);
        // The struct is written as it lies in memory, so a change to its fields or their layout
        // makes seeds written earlier stale.
        part(seed, reinterpret_cast<const uint8_t*>(&carve), sizeof(carve));
        const std::string path = std::string(folder) + "/seed-" + std::to_string(index);
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(seed.data(), 1, seed.size(), file);
        std::fclose(file);
        // The leading :: is needed because plain Object here names the helper that makes game
        // objects.
        for (::Object* o : std::initializer_list<::Object*>{settings, areas, agent, link, obstacle})
            DestroyObjectHighLevel(o);
    }
}
