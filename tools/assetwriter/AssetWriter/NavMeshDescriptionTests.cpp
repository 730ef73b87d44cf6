#include "tools/assetwriter/AssetWriter/NavMeshDescription.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/AI/Internal/NavMesh/NavMesh.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"
#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/NavMeshData.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Tests/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gNavMeshInstalled = (RegisterNavMeshDescriptionClass(), true);

const char kGrid[] =
    "object 7 NavMeshData\nset agent 2 0.5 0.25\nset link 1 0 1 3 0.5 1 0.4 3 1\n"
    "set link 0 0 0 0 0 2 0 255 0\nset heightmesh 0 0 0 0 1 4 4 0.5 0 4 0 0 0 1 4 4 2 4\n";
}  // namespace

TEST(NavMeshDescriptionTest, AGridReadsBackFromBothByteOrdersAndJoinsIntoOneMesh)
{
    ASSERT_TRUE(gNavMeshInstalled);
    RegisterNavMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    std::istringstream description(std::string("file little\n") + kGrid + "set grid 2 4 0.5\n" +
                                   "file big\nbyteorder big\n" + kGrid + "set grid 2 4 0.5 big\n");
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    NavMeshData* little = persistenttest::ReadBackObject<NavMeshData>(folder.Path("little"), "little", 7);
    NavMeshData* big = persistenttest::ReadBackObject<NavMeshData>(folder.Path("big"), "big", 7);
    ASSERT_NE(little, nullptr);
    ASSERT_NE(big, nullptr);
    for (NavMeshData* data : {little, big})
    {
        const NavMeshParams& p = data->GetNavMeshParams();
        EXPECT_EQ(p.tileSize, 2.0f);
        EXPECT_EQ(p.cellSize, 0.5f);
        EXPECT_EQ(p.walkableHeight, 2.0f);
        EXPECT_EQ(p.walkableRadius, 0.5f);
        EXPECT_EQ(p.walkableClimb, 0.25f);
        ASSERT_EQ(data->GetOffMeshLinks().size(), 2u);
        const AutoOffMeshLinkData& link = data->GetOffMeshLinks()[0];
        EXPECT_EQ(link.m_End.y, 0.5f);
        EXPECT_EQ(link.m_Radius, 0.4f);
        EXPECT_EQ(link.m_Area, 3);
        EXPECT_EQ(link.m_LinkDirection, 1);
        EXPECT_EQ(data->GetOffMeshLinks()[1].m_Area, 255);
        ASSERT_EQ(data->GetNavMeshTiles().size(), 4u);
        ASSERT_EQ(data->GetHeightMeshes().size(), 1u);
        const HeightMeshData& heights = data->GetHeightMeshes()[0];
        EXPECT_TRUE(IsHeightMeshSound(heights));
        ASSERT_EQ(heights.m_Vertices.size(), 6u);
        EXPECT_EQ(heights.m_Vertices[5].y, 2.0f);
        ASSERT_EQ(heights.m_Nodes.size(), 1u);
        EXPECT_EQ(heights.m_Nodes[0].n, 2);
        EXPECT_EQ(heights.m_Nodes[0].max.y, 2.0f);
        EXPECT_EQ(heights.m_Bounds.GetCenter().z, 2.0f);
    }
    // The big-endian file's blobs come back in the machine's order, byte for
    // byte the little one's, and the four tiles join up into one walkable grid.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(big->GetNavMeshTiles()[i].m_MeshData, little->GetNavMeshTiles()[i].m_MeshData) << i;
    dtNavMesh mesh;
    const dtNavMeshParams params = {2.0f, 2.0f, 0.5f, 0.25f, 0.5f};
    ASSERT_FALSE(dtStatusFailed(mesh.init(params)));
    for (NavMeshTileData& tile : big->GetNavMeshTiles())
        ASSERT_FALSE(dtStatusFailed(mesh.addTile(tile.m_MeshData.data(), int(tile.m_MeshData.size()), 0, 0, nullptr)));
    EXPECT_EQ(mesh.getTileCount(), 4);
    dtNavMeshQuery query;
    ASSERT_FALSE(dtStatusFailed(query.initPools(&mesh, 256)));
    dtQueryFilter filter;
    const float from[3] = {0.25f, 0.0f, 0.25f}, to[3] = {3.75f, 0.0f, 3.75f}, ext[3] = {0.25f, 1.0f, 0.25f};
    dtPolyRef fromRef = 0, toRef = 0;
    query.findNearestPoly(from, ext, &filter, &fromRef, nullptr);
    query.findNearestPoly(to, ext, &filter, &toRef, nullptr);
    ASSERT_NE(fromRef, 0u);
    ASSERT_NE(toRef, 0u);
    dtStatus status = query.initSlicedFindPath(fromRef, toRef, from, to, &filter);
    while (dtStatusInProgress(status))
        status = query.updateSlicedFindPath(256, nullptr);
    int count = 0;
    status = query.finalizeSlicedFindPath(&count);
    EXPECT_TRUE(dtStatusSucceed(status) && (status & DT_PARTIAL_RESULT) == 0) << std::hex << status;
    // Corner to corner of the 8 x 8 cells, across tile rims.
    EXPECT_GE(count, 8);
    DestroySingleObject(little);
    DestroySingleObject(big);

    for (const char* line : {"set grid 0 4 0.5", "set grid 65 4 0.5", "set grid 2 0 0.5", "set grid 2 4 0",
                             "set grid 2 4 -1", "set grid 2 4 0.5 middle", "set grid 2 4 0.5 big 1",
                             "set grid 2 4", "set agent 2 0.5", "set agent 2 -0.5 0.25",
                             "set link 0 0 0 1 0 1 0.4 3", "set link 0 0 0 1 0 1 -1 3 1",
                             "set link 0 0 0 1 0 1 0.4 256 1", "set link 0 0 0 1 0 1 0.4 3 2",
                             "set link 0 0 0 1 0 1 0.4 3 1 0", "set link 0 0 0 1 0 x 0.4 3 1",
                             "set heightmesh", "set heightmesh 0 0 0 1 0 0 0 0", "set heightmesh 0 0 0 1 0 0 0 0 nan"})
    {
        std::istringstream bad(std::string("file a\nobject 7 NavMeshData\n") + line + "\n");
        EXPECT_FALSE(WriteDataFolderFromDescription(bad, folder.Path(""), result)) << line;
    }
}

TEST(NavMeshDescriptionTest, TheNavigationObjectsReadBackFromBothByteOrders)
{
    RegisterNavMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    const std::string objects =
        "object 1 NavMeshAreas\nset defaults\nset cost 4 3.5\n"
        "object 2 NavMeshData\nset grid 1 2 1\n"
        "object 3 NavMeshSettings\nref data 2\n"
        "object 4 Transform\nobject 5 Transform\n"
        "object 6 NavMeshAgent\nset radius 0.3\nset baseOffset 0.5\nset speed 2\nset priority 20\n"
        "set avoidance 0\n"
        "object 7 OffMeshLink\nref start 4\nref end 5\nset area 2\nset biDirectional 0\nset autoUpdate 1\n"
        "object 8 NavMeshObstacle\nset shape capsule\nset extents 0.4 1.5 0.4\nset center 0 1 0\nset carve 1\n"
        "set moveThreshold 0.2\n";
    std::istringstream description("file little\n" + objects + "file big\nbyteorder big\n" +
                                   std::string(objects).replace(objects.find("set grid 1 2 1"), 14,
                                                                "set grid 1 2 1 big"));
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* name : {"little", "big"})
    {
        auto* areas = persistenttest::ReadBackObject<NavMeshAreas>(folder.Path(name), name, 1);
        ASSERT_NE(areas, nullptr) << name;
        EXPECT_EQ(areas->GetAreaName(2), "Jump");
        EXPECT_EQ(areas->GetAreaCost(4), 3.5f);
        // The settings' reference resolves only in a loaded file; it reads at all.
        ASSERT_NE(persistenttest::ReadBackObject<NavMeshSettings>(folder.Path(name), name, 3), nullptr);
        auto* agent = persistenttest::ReadBackObject<NavMeshAgent>(folder.Path(name), name, 6);
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->GetRadius(), 0.3f);
        EXPECT_EQ(agent->GetBaseOffset(), 0.5f);
        EXPECT_EQ(agent->GetSpeed(), 2.0f);
        EXPECT_EQ(agent->GetAvoidancePriority(), 20);
        EXPECT_EQ(agent->GetObstacleAvoidanceType(), 0);
        auto* link = persistenttest::ReadBackObject<OffMeshLink>(folder.Path(name), name, 7);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetAreaIndex(), 2u);
        EXPECT_FALSE(link->GetBiDirectional());
        EXPECT_TRUE(link->GetAutoUpdatePositions());
        auto* obstacle = persistenttest::ReadBackObject<NavMeshObstacle>(folder.Path(name), name, 8);
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obstacle->GetShape(), kObstacleShapeCapsule);
        EXPECT_EQ(obstacle->GetExtents(), Vector3f(0.4f, 1.5f, 0.4f));
        EXPECT_EQ(obstacle->GetCenter().y, 1.0f);
        EXPECT_TRUE(obstacle->GetCarving());
        EXPECT_EQ(obstacle->GetMoveThreshold(), 0.2f);
    }
}

TEST(NavMeshDescriptionTest, BadNavigationLinesAreRefused)
{
    RegisterNavMeshDescriptionSetters();
    const char* bad[] = {
        "object 1 NavMeshAreas\nset cost 32 1\n",      "object 1 NavMeshAreas\nset cost 1\n",
        "object 1 NavMeshAgent\nset priority 100\n",   "object 1 NavMeshAgent\nset avoidance 5\n",
        "object 1 NavMeshObstacle\nset shape cone\n",  "object 1 NavMeshObstacle\nset extents 1 2\n",
        "object 1 OffMeshLink\nset biDirectional 2\n", "object 1 Transform\nobject 2 NavMeshSettings\nref data 1\n",
    };
    for (const char* lines : bad)
    {
        persistenttest::TempFolder folder;
        std::istringstream description(std::string("file f\n") + lines);
        DataDescriptionResult result;
        EXPECT_FALSE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << lines;
    }
}
