/*
 * Round-trip tests for the navigation description lines. A description's text goes through
 * WriteDataFolderFromDescription into files named "little" and "big", one in each byte order; the
 * objects are read back from disk and their fields compared with the text. For the baked grid this
 * is taken further: GridMesh loads the stored tile blobs into a real Detour mesh and walks paths
 * over them, which shows whether neighbouring tiles join. Other cases feed lines that must make
 * the whole write fail. Each test registers the setters itself, while the classes are registered
 * by a static initializer before any test runs.
 */
#include "tools/assetwriter/AssetWriter/NavMeshDescription.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/AI/Internal/Components/NavMeshAgent.h"
#include "Runtime/AI/Internal/Components/NavMeshObstacle.h"
#include "Runtime/AI/Internal/Components/OffMeshLink.h"
#include "Runtime/AI/Internal/NavMesh/NavMesh.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshQuery.h"
#include "Runtime/AI/NavMeshData.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gNavMeshInstalled = (RegisterNavMeshDescriptionClass(), true);

// Lines for object 7, left open at the end so that a test can append its own "set grid" line to
// the same object. The second link probes the edges: zero radius, start equal to end, and the
// highest area, 255. The height mesh has 18 numbers, so 6 vertices or two triangles, with its
// highest point at y = 2.
const char kGrid[] =
    "object 7 NavMeshData\nset agent 2 0.5 0.25\nset link 1 0 1 3 0.5 1 0.4 3 1\n"
    "set link 0 0 0 0 0 2 0 255 0\nset heightmesh 0 0 0 0 1 4 4 0.5 0 4 0 0 0 1 4 4 2 4\n";

// The data set's tiles in a mesh of their own (tiles 2 wide), and paths over it.
struct GridMesh
{
    // Adds the tiles straight from the asset's own vectors rather than from copies, so the asset
    // has to stay alive while paths are asked. The tests destroy it only after their last query.
    explicit GridMesh(NavMeshData& data)
    {
        // The first two values are the tile width and must match the description: 4 cells of 0.5
        // make 2. A grid with another cell count or size would need other values here.
        const dtNavMeshParams params = {2.0f, 2.0f, 0.5f, 0.25f, 0.5f};
        EXPECT_FALSE(dtStatusFailed(mesh.init(params)));
        for (NavMeshTileData& tile : data.GetNavMeshTiles())
            EXPECT_FALSE(
                dtStatusFailed(mesh.addTile(tile.m_MeshData.data(), int(tile.m_MeshData.size()), 0, 0, nullptr)));
        // The query works on the mesh by address, so it is set up after the tiles are in, and a
        // GridMesh should not be copied or moved.
        EXPECT_FALSE(dtStatusFailed(query.initPools(&mesh, 256)));
    }
    // The nearest polygon to (x, y, z) within 10 units up or down, and the point on it.
    dtPolyRef Nearest(float x, float z, float* point = nullptr, float y = 0.0f)
    {
        // The box reaches 0.25 to each side, half a cell. Asked at a cell's centre, such as x =
        // 0.25, it spans 0 to 0.5, just that cell. The tall y reach lets PathLength ask at y = 0
        // on a ramp, where the surface may lie at -0.9375.
        const float at[3] = {x, y, z}, ext[3] = {0.25f, 10.0f, 0.25f};
        // Stays 0, Detour's null reference, when no polygon lies in the box; the callers test for
        // that.
        dtPolyRef ref = 0;
        query.findNearestPoly(at, ext, &filter, &ref, point);
        return ref;
    }
    // The polygon count of a whole path, or -1 when only part of the way is walkable.
    int PathLength(float fromX, float fromZ, float toX, float toZ)
    {
        // Snaps both ends to the mesh, runs Detour's sliced search to its end, and turns the
        // outcome into one number the tests can compare.
        float from[3], to[3];
        const dtPolyRef fromRef = Nearest(fromX, fromZ, from), toRef = Nearest(toX, toZ, to);
        EXPECT_NE(fromRef, 0u);
        EXPECT_NE(toRef, 0u);
        dtStatus status = query.initSlicedFindPath(fromRef, toRef, from, to, &filter);
        // Each round expands up to 256 nodes. The search has finished, well or badly, once the
        // status is no longer "in progress".
        while (dtStatusInProgress(status))
            status = query.updateSlicedFindPath(256, nullptr);
        int count = 0;
        status = query.finalizeSlicedFindPath(&count);
        EXPECT_TRUE(dtStatusSucceed(status)) << std::hex << status;
        // When the goal can't be reached, Detour still succeeds and gives a path to the nearest
        // point it found, marked partial. Returning the count there would make an unjoined grid
        // look walkable, so -1 tells the two apart.
        return (status & DT_PARTIAL_RESULT) != 0 ? -1 : count;
    }
    // Declared before the query, so it is built first and destroyed last, after the query that
    // points at it.
    dtNavMesh mesh;
    dtNavMeshQuery query;
    dtQueryFilter filter;
};

// Writes a description's files "little" and "big", and reads object 7 back from each.
struct BothOrders
{
    // Both objects belong to the calling test, which destroys them with DestroySingleObject.
    NavMeshData* little = nullptr;
    NavMeshData* big = nullptr;
};
// The text must declare files named "little" and "big", each holding a NavMeshData as object 7.
// Failures are recorded with EXPECT, because gtest's ASSERT macros can't be used in a function
// that returns a value; callers therefore check both pointers before using them.
BothOrders WriteBothOrders(persistenttest::TempFolder& folder, const std::string& text)
{
    std::istringstream description(text);
    DataDescriptionResult result;
    EXPECT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    return {persistenttest::ReadBackObject<NavMeshData>(folder.Path("little"), "little", 7),
            persistenttest::ReadBackObject<NavMeshData>(folder.Path("big"), "big", 7)};
}
}  // namespace

// Covers the stored fields, the equality of the blobs across byte orders, the joins between tiles,
// and then the lines that must be refused.
TEST(NavMeshDescriptionTest, AGridReadsBackFromBothByteOrdersAndJoinsIntoOneMesh)
{
    ASSERT_TRUE(gNavMeshInstalled);
    RegisterNavMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    // kGrid ends inside object 7, so the grid line appended to it belongs to that object. The big
    // file needs both "byteorder big" and the word "big" on its grid line; the little one relies
    // on the default.
    const auto [little, big] = WriteBothOrders(folder, std::string("file little\n") + kGrid + "set grid 2 4 0.5\n" +
                                                           "file big\nbyteorder big\n" + kGrid + "set grid 2 4 0.5 big\n");
    ASSERT_NE(little, nullptr);
    ASSERT_NE(big, nullptr);
    for (NavMeshData* data : {little, big})
    {
        const NavMeshParams& p = data->GetNavMeshParams();
        // The tile size is derived from the grid line: 4 cells of 0.5 give 2.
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
        // "set grid 2" means 2 tiles along each side, so 4 in all.
        ASSERT_EQ(data->GetNavMeshTiles().size(), 4u);
        ASSERT_EQ(data->GetHeightMeshes().size(), 1u);
        const HeightMeshData& heights = data->GetHeightMeshes()[0];
        EXPECT_TRUE(IsHeightMeshSound(heights));
        // The 18 numbers give 6 vertices, kept in the order written, so index 5 is the last one,
        // (4, 2, 4). Both triangles share the single leaf node, and z runs from 0 to 4, which puts
        // the centre at 2.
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
    // One mesh is enough, since the blobs were just found equal. If the tiles had not joined,
    // PathLength would give -1, so asking for at least 8 polygons checks the joins as well.
    GridMesh mesh(*big);
    // Corner to corner of the 8 x 8 cells, across tile rims.
    EXPECT_GE(mesh.PathLength(0.25f, 0.25f, 3.75f, 3.75f), 8);
    DestroySingleObject(little);
    DestroySingleObject(big);

    // Each line is tried alone on a fresh object. Besides missing, extra and out-of-range words,
    // the list holds repeated options and a byte order placed after an option. "ramp 1e38 -1e38"
    // uses finite floats, but at the grid's far edge, x = 4, the height would be 4e38, beyond a
    // float's range of about 3.4e38.
    DataDescriptionResult result;
    for (const char* line : {"set grid 0 4 0.5", "set grid 65 4 0.5", "set grid 2 0 0.5", "set grid 2 4 0",
                             "set grid 2 4 -1", "set grid 2 4 0.5 middle", "set grid 2 4 0.5 big 1",
                             "set grid 2 4", "set grid 2 4 0.5 ramp 1", "set grid 2 4 0.5 ramp 1 x",
                             "set grid 2 4 0.5 ramp nan 0", "set grid 2 4 0.5 ramp 1e38 -1e38",
                             "set grid 2 4 0.5 ramp 0 0 ramp 0 0", "set grid 2 4 0.5 apart apart",
                             "set grid 2 4 0.5 apart big", "set agent 2 0.5", "set agent 2 -0.5 0.25",
                             "set link 0 0 0 1 0 1 0.4 3", "set link 0 0 0 1 0 1 -1 3 1",
                             "set link 0 0 0 1 0 1 0.4 256 1", "set link 0 0 0 1 0 1 0.4 3 2",
                             "set link 0 0 0 1 0 1 0.4 3 1 0", "set link 0 0 0 1 0 x 0.4 3 1",
                             "set heightmesh", "set heightmesh 0 0 0 1 0 0 0 0", "set heightmesh 0 0 0 1 0 0 0 0 nan"})
    {
        std::istringstream bad(std::string("file a\nobject 7 NavMeshData\n") + line + "\n");
        EXPECT_FALSE(WriteDataFolderFromDescription(bad, folder.Path(""), result)) << line;
    }
}

// A ramp tilts every tile into one plane, and apart tiles join no neighbour:
// a walk stays on its own tile.
TEST(NavMeshDescriptionTest, ARampGridRisesAndApartTilesStayUnjoined)
{
    RegisterNavMeshDescriptionSetters();
    // The two options are given in both orders, and either way "apart" must win over joining.
    const struct
    {
        const char* options;
        bool joined;
    } cases[] = {{"ramp 0.25 -0.5", true}, {"apart ramp 0.25 -0.5", false}, {"ramp 0.25 -0.5 apart", false}};
    for (const auto& c : cases)
    {
        persistenttest::TempFolder folder;
        // In the big file the byte order comes straight after the cell size, ahead of the options.
        const auto [little, big] = WriteBothOrders(
            folder, std::string("file little\nobject 7 NavMeshData\nset grid 2 4 0.5 ") + c.options +
                        "\nfile big\nbyteorder big\nobject 7 NavMeshData\nset grid 2 4 0.5 big " + c.options + "\n");
        ASSERT_NE(little, nullptr);
        ASSERT_NE(big, nullptr);
        ASSERT_EQ(big->GetNavMeshTiles().size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(big->GetNavMeshTiles()[i].m_MeshData, little->GetNavMeshTiles()[i].m_MeshData) << c.options;
        GridMesh mesh(*big);
        float point[3] = {};
        // These corners lie off the diagonal, so the two rises can't be mixed up unnoticed: the
        // plane is at 0.8125 at the first and at -1.8125 at the second.
        const float corners[2][2] = {{3.75f, 0.25f}, {0.25f, 3.75f}};
        for (const float* at : corners)
        {
            // Asked on the plane, the nearest point is the asked one.
            const float y = 0.25f * at[0] - 0.5f * at[1];
            ASSERT_NE(mesh.Nearest(at[0], at[1], point, y), 0u) << c.options;
            EXPECT_NEAR(point[1], y, 1e-4f) << c.options;
        }
        // Both points lie in the first tile, which covers 0 to 2, so this path must exist whether
        // or not the tiles are joined.
        EXPECT_GE(mesh.PathLength(0.25f, 0.25f, 1.75f, 1.75f), 4) << c.options;
        // The far point is in another tile. A joined grid gives a positive count and an apart one
        // gives -1, so the sign alone decides.
        EXPECT_EQ(mesh.PathLength(0.25f, 0.25f, 3.75f, 3.75f) > 0, c.joined) << c.options;
        DestroySingleObject(little);
        DestroySingleObject(big);
    }
}

TEST(NavMeshDescriptionTest, TheNavigationObjectsReadBackFromBothByteOrders)
{
    RegisterNavMeshDescriptionSetters();
    persistenttest::TempFolder folder;
    // One list of objects serves both files. References are by object id: the settings name object
    // 2, and the link runs between the transforms 4 and 5.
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
    // Only the grid line depends on the byte order. In a copy of the text, its 14 characters "set
    // grid 1 2 1" are replaced by the same words followed by "big"; changing that line in the list
    // means changing the search text and the length here too.
    std::istringstream description("file little\n" + objects + "file big\nbyteorder big\n" +
                                   std::string(objects).replace(objects.find("set grid 1 2 1"), 14,
                                                                "set grid 1 2 1 big"));
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* name : {"little", "big"})
    {
        auto* areas = persistenttest::ReadBackObject<NavMeshAreas>(folder.Path(name), name, 1);
        ASSERT_NE(areas, nullptr) << name;
        // The name comes from "set defaults" and the cost from the line after it, so this shows
        // that one area can be changed on top of the defaults.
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
    // Most entries go just past a limit, such as area 32, priority 100 or avoidance 5. The last
    // has a valid id, but the object it names is a Transform and not a NavMeshData.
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
