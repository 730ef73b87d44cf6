/*
 * Steps frames over a loaded grid and checks which live tiles are the baked ones and which were
 * carved. Baked compares the live tile's data pointer with the source blob, Live copies the bytes
 * so that they outlast later swaps, and Settle gives a carve one frame to start and one to be
 * applied.
 */
#include "Runtime/AI/Internal/Obstacles/NavMeshCarving.h"

#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Tests/Runtime/AI/NavigationSceneTestSupport.h"

using namespace navtest;

namespace
{
// Makes the allocation of the carved blob return null, which the carver reports as a failed carve.
void* RefuseCarveAllocation(size_t)
{
    return nullptr;
}

class NavMeshCarvingTest : public NavigationTest
{
protected:
    // 2 x 2 tiles of 4 x 4 unit cells.
    void SetUp() override
    {
        NavigationTest::SetUp();
        m_Grid = &Data(2);
        // The helpers default to layer 1, so the grid has to be the first data loaded.
        ASSERT_EQ(Load(*m_Grid), 1);
    }
    NavMeshObstacle& Box(const Vector3f& at, const Vector3f& extents = Vector3f(0.5f, 0.5f, 0.5f))
    {
        NavMeshObstacle& o = Add<NavMeshObstacle>(Object(at));
        o.SetExtents(extents);
        o.SetCarving(true);
        o.SetCarveOnlyStationary(false);
        return o;
    }
    // Carving is applied in the frame after it was started.
    static void Settle() { Step(2); }
    bool Baked(int x, int y, int layer = 1) const
    {
        const dtMeshTile* tile = Manager().GetInternalNavMesh()->getTileAt(layer, x, y);
        const unsigned char* data = nullptr;
        int size = 0;
        return tile != nullptr && Manager().GetSourceTileDataAt(layer, x, y, data, size) && tile->data == data;
    }
    static std::vector<unsigned char> Live(int x, int y, int layer = 1)
    {
        const dtMeshTile* tile = Manager().GetInternalNavMesh()->getTileAt(layer, x, y);
        return tile != nullptr ? std::vector<unsigned char>(tile->data, tile->data + tile->dataSize)
                               : std::vector<unsigned char>();
    }
    NavMeshData* m_Grid = nullptr;
};
} // namespace

TEST_F(NavMeshCarvingTest, ABoxOnATileBorderCarvesBothAndMovedOverOneRestoresTheOther)
{
    // Tiles are 4 units wide, so this box spans x from 3.5 to 4.5 and reaches into both tiles of
    // the first row, while its z range of 1.5 to 2.5 stays clear of the second.
    NavMeshObstacle& box = Box(Vector3f(4, 0.5f, 2));
    Settle();
    EXPECT_FALSE(Baked(0, 0));
    EXPECT_FALSE(Baked(1, 0));
    EXPECT_TRUE(Baked(0, 1));
    EXPECT_TRUE(Baked(1, 1));
    const std::vector<unsigned char> carved = Live(0, 0);
    ASSERT_FALSE(carved.empty());
    EXPECT_EQ(dtValidateTileData(carved.data(), int(carved.size())), DT_SUCCESS);

    TransformOf(box).SetPosition(Vector3f(6, 0.5f, 2));
    Settle();
    EXPECT_TRUE(Baked(0, 0));
    EXPECT_FALSE(Baked(1, 0));

    // The last obstacle gone: the baked tile is back.
    box.SetEnabled(false);
    Settle();
    EXPECT_TRUE(Baked(1, 0));
    EXPECT_EQ(Manager().GetCarvingSystem()->GetObstacleCount(), 0);
}

TEST_F(NavMeshCarvingTest, ObstaclesGiveTheSameTileInEitherOrder)
{
    std::vector<unsigned char> tiles[2];
    for (int order = 0; order < 2; ++order)
    {
        const Vector3f a(1.2f, 0.5f, 1.5f), b(2.8f, 0.5f, 2.5f);
        NavMeshObstacle& first = Box(order == 0 ? a : b);
        NavMeshObstacle& second = Box(order == 0 ? b : a);
        Settle();
        tiles[order] = Live(0, 0);
        // With both boxes gone the tile returns to its baked state, so the second round starts
        // from the same mesh as the first.
        first.SetEnabled(false);
        second.SetEnabled(false);
        Settle();
        ASSERT_TRUE(Baked(0, 0));
    }
    ASSERT_FALSE(tiles[0].empty());
    EXPECT_EQ(tiles[0], tiles[1]);
}

TEST_F(NavMeshCarvingTest, ANewLayerUnderStandingObstaclesIsCarved)
{
    Box(Vector3f(2, 0.5f, 2));
    Settle();
    EXPECT_FALSE(Baked(0, 0));
    ASSERT_EQ(Load(Data()), 2);
    // Loading alone does not carve; the new layer is cut in the frames that follow, although the
    // box has not moved.
    EXPECT_TRUE(Baked(0, 0, 2));
    Settle();
    EXPECT_FALSE(Baked(0, 0, 2));
    EXPECT_FALSE(Live(0, 0, 2).empty());
}

TEST_F(NavMeshCarvingTest, AFailedCarveKeepsTheLiveTileAndTriesAgain)
{
    Box(Vector3f(2, 0.5f, 2));
    dtAllocSetCustom(&RefuseCarveAllocation, nullptr, nullptr, nullptr, nullptr);
    Step();
    // The jobs must finish while allocation is still refused; otherwise one could run after the
    // allocator is put back and succeed.
    Manager().GetCarvingSystem()->CompleteCarveJobs();
    dtAllocSetCustom(nullptr, nullptr, nullptr, nullptr, nullptr);
    Step();
    // This step applied the failure and already started the retry, whose result the next step puts
    // in.
    EXPECT_TRUE(Baked(0, 0));
    Step();
    EXPECT_FALSE(Baked(0, 0));
    EXPECT_FALSE(Live(0, 0).empty());
}
