/*
 * Checks the mesh's tile and link bookkeeping from outside: tests put tiles and off-mesh
 * connections into a mesh, then compare links, references, stamps and query results with values
 * that can be worked out by hand. Each test builds its own NavTestMesh, whose grid tiles are made
 * of unit cells, two to a side unless the constructor is given another number, so tile x = 1
 * starts at world x = 2 by default. Links are read through two chain walkers, box queries through
 * a recording callback. The last test also swaps the global allocator hook and restores the
 * defaults after its mesh is gone.
 */
#include "Runtime/AI/Internal/NavMesh/NavMesh.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Tests/Runtime/AI/NavigationTestSupport.h"

namespace
{
// Follows next from the first link until -1, so a polygon without links counts 0.
int LinkCount(const dtNavMesh& mesh, dtPolyRef ref)
{
    int n = 0;
    for (int k = mesh.getFirstLink(ref); k != -1; k = mesh.getLink(k).next)
        ++n;
    return n;
}

// Copies the links out, so the result stays usable after the mesh changes. Accepts the reference
// of an off-mesh connection as well as that of a polygon.
std::vector<dtLink> LinksOf(const dtNavMesh& mesh, dtPolyRef ref)
{
    std::vector<dtLink> links;
    for (int k = mesh.getFirstLink(ref); k != -1; k = mesh.getLink(k).next)
        links.push_back(mesh.getLink(k));
    return links;
}

// One call delivers one batch, so batches keeps the size of each call while found joins the
// references of all calls in order of arrival.
class Collect : public dtQueryCallback
{
public:
    void processPolygons(const dtMeshTile*, const dtPolyRef* refs, const dtPoly**, int count) override
    {
        for (int i = 0; i < count; ++i)
            found.push_back(refs[i]);
        batches.push_back(count);
    }
    std::vector<dtPolyRef> found;
    std::vector<int> batches;
};

// Raised and TooHigh lie on either side of the height difference that still lets border edges
// link: 0.9 joins, 1.2 does not.
float Raised(float, float)
{
    return 0.9f;
}
float TooHigh(float, float)
{
    return 1.2f;
}
} // namespace

TEST(NavMeshTest, TilesShareACellOnlyOnOtherLayersAndThenStayApart)
{
    NavTestMesh t;
    ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
    // Cell and layer are both taken, so the add is refused with the bare failure bit and no
    // detail.
    EXPECT_EQ(t.AddGrid(0, 0), DT_FAILURE);
    ASSERT_EQ(t.AddGrid(0, 0, 1), DT_SUCCESS);
    ASSERT_EQ(t.AddGrid(1, 0, 1), DT_SUCCESS);
    EXPECT_EQ(t.mesh.getTileCount(), 3);
    const dtMeshTile* cell[4];
    EXPECT_EQ(t.mesh.getTilesAt(0, 0, cell, 4), 2);

    // Layer 0's east cell (1, 0) links only inside its tile; layer 1's links across.
    const dtPolyRef layer0 = t.mesh.getPolyRefBase(t.mesh.getTileAt(0, 0, 0)) | 1;
    // getTileAt takes the layer first, AddGrid takes it last: (1, 0, 0) here is layer 1 of tile
    // cell (0, 0).
    const dtPolyRef layer1 = t.mesh.getPolyRefBase(t.mesh.getTileAt(1, 0, 0)) | 1;
    // In a two by two grid this cell has two neighbours in its own tile, west and north. On layer
    // 1 the tile to the east adds a third link.
    EXPECT_EQ(LinkCount(t.mesh, layer0), 2);
    EXPECT_EQ(LinkCount(t.mesh, layer1), 3);
}

TEST(NavMeshTest, TilesAtTheEndsOfTheCoordinateRangeHaveNoNeighboursPastThem)
{
    NavTestMesh t;
    // Both ends are occupied on purpose: a neighbour coordinate that wrapped from one end to the
    // other would find the opposite tile and return 1 instead of 0.
    ASSERT_EQ(t.AddGrid(INT32_MIN, 0), DT_SUCCESS);
    ASSERT_EQ(t.AddGrid(INT32_MAX, 0), DT_SUCCESS);
    const dtMeshTile* near[4];
    EXPECT_EQ(t.mesh.getNeighbourTilesAt(INT32_MIN, 0, 4, near, 4), 0);  // west
    EXPECT_EQ(t.mesh.getNeighbourTilesAt(INT32_MAX, 0, 0, near, 4), 0);  // east
    EXPECT_EQ(t.mesh.getNeighbourTilesAt(INT32_MAX - 1, 0, 0, near, 4), 1);
}

TEST(NavMeshTest, RemovedTilesSaltTheirSlotAndWrapToOne)
{
    // One cell per tile keeps the 65533 rounds of removing and adding cheap.
    NavTestMesh t(1);
    dtTileRef first = 0;
    ASSERT_EQ(t.AddGrid(0, 0, 0, nullptr, &first), DT_SUCCESS);
    const dtPolyRef poly = first | 0;
    EXPECT_TRUE(t.mesh.isValidPolyRef(poly));
    unsigned char* data = nullptr;
    int size = 0;
    ASSERT_EQ(t.mesh.removeTile(first, &data, &size), DT_SUCCESS);
    // The mesh hands back the caller's own buffer, not a copy. The fixture's blobs still hold it,
    // which lets the same bytes be added again.
    EXPECT_EQ(data, t.blobs.back().data());
    EXPECT_EQ(size, int(t.blobs.back().size()));
    EXPECT_EQ(t.mesh.removeTile(first, nullptr, nullptr), DT_FAILURE | DT_INVALID_PARAM);

    dtTileRef second = 0;
    ASSERT_EQ(t.mesh.addTile(data, size, 0, 0, &second), DT_SUCCESS);
    EXPECT_EQ(dtNavMesh::decodePolyIdTile(second), dtNavMesh::decodePolyIdTile(first));
    EXPECT_EQ(dtNavMesh::decodePolyIdSalt(second), dtNavMesh::decodePolyIdSalt(first) + 1);
    // Slot and polygon index are the same as before; only the salt tells the old reference from
    // the new tile's polygon.
    EXPECT_FALSE(t.mesh.isValidPolyRef(poly));
    EXPECT_TRUE(t.mesh.isValidPolyRef(second));

    dtTileRef ref = second;
    // second carries salt 2 and each round adds one: 2 + 65533 = 65535, the largest 16-bit value.
    // The round after that must skip 0 and land on 1.
    for (int i = 0; i < 65535 - 2; ++i)
    {
        ASSERT_EQ(t.mesh.removeTile(ref, nullptr, nullptr), DT_SUCCESS);
        ASSERT_EQ(t.mesh.addTile(data, size, 0, 0, &ref), DT_SUCCESS);
    }
    EXPECT_EQ(dtNavMesh::decodePolyIdSalt(ref), 65535u);
    ASSERT_EQ(t.mesh.removeTile(ref, nullptr, nullptr), DT_SUCCESS);
    ASSERT_EQ(t.mesh.addTile(data, size, 0, 0, &ref), DT_SUCCESS);
    EXPECT_EQ(dtNavMesh::decodePolyIdSalt(ref), 1u);
}

TEST(NavMeshTest, OffMeshConnectionsLinkTheirEndsAndReconnect)
{
    NavTestMesh t;
    const float start[3] = {0.5f, 0.0f, 0.5f};
    const float end[3] = {2.5f, 0.0f, 0.5f};
    EXPECT_EQ(t.mesh.addOffMeshConnection(NavTestConnection(start, end, false)), 0u);

    dtTileRef east = 0;
    ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
    ASSERT_EQ(t.AddGrid(1, 0, 0, nullptr, &east), DT_SUCCESS);
    const float nowhere[3] = {NAN, 0, 0};
    EXPECT_EQ(t.mesh.addOffMeshConnection(NavTestConnection(nowhere, end, false)), 0u);

    const uint32_t stamp = t.mesh.getConnectionStamp();
    const dtPolyRef c = t.mesh.addOffMeshConnection(NavTestConnection(start, end, false));
    ASSERT_NE(c, 0u);
    EXPECT_NE(t.mesh.getConnectionStamp(), stamp);
    // Non-null junk, so the null checks below prove that the call wrote both outputs. DT_SUCCESS
    // alone does not promise a tile or polygon: a connection has neither.
    const dtMeshTile* tile = reinterpret_cast<const dtMeshTile*>(1);
    const dtPoly* poly = reinterpret_cast<const dtPoly*>(1);
    EXPECT_EQ(t.mesh.getTileAndPolyByRef(c, &tile, &poly), DT_SUCCESS);
    EXPECT_EQ(tile, nullptr);
    EXPECT_EQ(poly, nullptr);

    const dtPolyRef a = t.PolyAt(0.5f, 0.5f);
    const dtPolyRef b = t.PolyAt(2.5f, 0.5f);
    // One way: the start polygon links to the connection, the end polygon does not.
    auto linksTo = [&](dtPolyRef from, dtPolyRef to) {
        for (const dtLink& link : LinksOf(t.mesh, from))
            if (link.ref == to)
                return true;
        return false;
    };
    EXPECT_TRUE(linksTo(a, c));
    EXPECT_FALSE(linksTo(b, c));
    // The connection links to both polygons even when it is one way. The direction shows only in
    // which polygon links to the connection.
    EXPECT_TRUE(linksTo(c, a));
    EXPECT_TRUE(linksTo(c, b));

    float s[3], e[3];
    // The first argument is the polygon the connection is entered from, and the points come back
    // in travel order, so entering from b swaps them. Comparing x is enough, as y and z are equal
    // at both ends.
    ASSERT_EQ(t.mesh.getOffMeshConnectionEndPoints(b, c, s, e), DT_SUCCESS);
    EXPECT_EQ(s[0], end[0]);
    EXPECT_EQ(e[0], start[0]);
    ASSERT_EQ(t.mesh.getOffMeshConnectionEndPoints(a, c, s, e), DT_SUCCESS);
    EXPECT_EQ(s[0], start[0]);
    EXPECT_TRUE(dtStatusFailed(t.mesh.getOffMeshConnectionEndPoints(0, c, s, e)));

    // The end's tile goes and comes back: the end reconnects.
    unsigned char* data = nullptr;
    int size = 0;
    ASSERT_EQ(t.mesh.removeTile(east, &data, &size), DT_SUCCESS);
    EXPECT_EQ(LinksOf(t.mesh, c).size(), 1u);
    EXPECT_FALSE(t.mesh.getOffMeshConnection(c)->endPoints[1].connected);
    ASSERT_EQ(t.mesh.addTile(data, size, 0, 0, &east), DT_SUCCESS);
    EXPECT_TRUE(t.mesh.getOffMeshConnection(c)->endPoints[1].connected);
    // Looked up again instead of reusing b, because the tile came back with a new salt and b no
    // longer names its polygon.
    EXPECT_TRUE(linksTo(c, t.PolyAt(2.5f, 0.5f)));

    ASSERT_EQ(t.mesh.removeOffMeshConnection(c), DT_SUCCESS);
    EXPECT_FALSE(t.mesh.isValidPolyRef(c));
    EXPECT_FALSE(linksTo(a, c));
    EXPECT_EQ(t.mesh.removeOffMeshConnection(c), DT_FAILURE | DT_INVALID_PARAM);
}

// The connection stamp moves for connections alone; the structure stamp
// for every tile or connection added or removed.
TEST(NavMeshTest, StampsMoveForWhatTheyWatch)
{
    NavTestMesh t;
    dtTileRef east = 0;
    ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
    const float start[3] = {0.5f, 0.0f, 0.5f};
    const float end[3] = {2.5f, 0.0f, 0.5f};
    dtPolyRef connection = 0;
    unsigned char* data = nullptr;
    int size = 0;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool connections, structure;
    };
    // The order matters: later cases use the tile, buffer and connection that earlier ones stored
    // in the captured variables. Removing the east tile takes the connection's far end away, yet
    // only the structure stamp moves, so a reader that caches links must watch that one too.
    const Case cases[] = {
        {"a tile added", [&] { ASSERT_EQ(t.AddGrid(1, 0, 0, nullptr, &east), DT_SUCCESS); }, false, true},
        {"a connection added",
         [&] { connection = t.mesh.addOffMeshConnection(NavTestConnection(start, end, false)); }, true, true},
        {"its cost", [&] { t.mesh.setOffMeshConnectionCostModifier(connection, 2.0f); }, true, false},
        {"its flags", [&] { t.mesh.setOffMeshConnectionFlags(connection, 2); }, true, false},
        {"a tile removed", [&] { ASSERT_EQ(t.mesh.removeTile(east, &data, &size), DT_SUCCESS); }, false, true},
        {"the tile back", [&] { ASSERT_EQ(t.mesh.addTile(data, size, 0, 0, &east), DT_SUCCESS); }, false, true},
        {"a failed removal", [&] { t.mesh.removeTile(0, nullptr, nullptr); }, false, false},
        {"the connection removed", [&] { t.mesh.removeOffMeshConnection(connection); }, true, true},
    };
    for (const Case& c : cases)
    {
        // Read afresh before each change and compared only for difference, so the size of a step
        // is left open.
        const uint32_t connections = t.mesh.getConnectionStamp();
        const uint32_t structure = t.mesh.getStructureStamp();
        c.change();
        EXPECT_EQ(t.mesh.getConnectionStamp() != connections, c.connections) << c.what;
        EXPECT_EQ(t.mesh.getStructureStamp() != structure, c.structure) << c.what;
    }
    ASSERT_NE(connection, 0u);
}

TEST(NavMeshTest, BorderEdgesLinkOverTheirOverlapWithinACellOfHeight)
{
    struct Case
    {
        float (*height)(float, float);
        bool linked;
    };
    for (const Case& c : {Case{nullptr, true}, Case{Raised, true}, Case{TooHigh, false}})
    {
        NavTestMesh t;
        ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
        // One quad east of tile 0, x 2..4 and z 0.5..1.5, joining over z 0.5..1.5.
        dtTileSections east;
        east.x = 1;
        const float y = c.height != nullptr ? c.height(0, 0) : 0.0f;
        east.verts = {2, y, 0.5f, 2, y, 1.5f, 4, y, 1.5f, 4, y, 0.5f};
        dtPoly quad = {};
        quad.verts[0] = 0, quad.verts[1] = 1, quad.verts[2] = 2, quad.verts[3] = 3;
        // Edge 0 runs from vertex 0 to vertex 1 along x = 2, the quad's west side, and is marked
        // as a border edge facing side 4. The other edges keep 0 from the empty initialiser.
        quad.neis[0] = DT_EXT_LINK | 4;
        quad.vertCount = 4;
        quad.flags = 1;
        east.polys = {quad};
        east.detailMeshes = {dtPolyDetail{0, 0, 0, 2}};
        east.detailTris = {dtDetailTri{{0, 1, 2}, 0}, dtDetailTri{{0, 2, 3}, 0}};
        east.bmin[0] = 2, east.bmin[1] = y, east.bmin[2] = 0.5f;
        east.bmax[0] = 4, east.bmax[1] = y, east.bmax[2] = 1.5f;
        ASSERT_EQ(t.Add(east), DT_SUCCESS);

        const dtPolyRef q = t.mesh.getPolyRefBase(t.mesh.getTileAt(0, 1, 0));
        const dtPolyRef south = t.PolyAt(1.5f, 0.5f);
        const dtPolyRef north = t.PolyAt(1.5f, 1.5f);
        std::vector<dtLink> fromQuad = LinksOf(t.mesh, q);
        if (!c.linked)
        {
            EXPECT_TRUE(fromQuad.empty());
            EXPECT_EQ(LinkCount(t.mesh, south), 2);
            continue;
        }
        ASSERT_EQ(fromQuad.size(), 2u);
        for (const dtLink& link : fromQuad)
        {
            EXPECT_EQ(link.side, 4);
            EXPECT_EQ(link.edge, 0);
            // bmin and bmax are positions along the quad's own edge, scaled to 0..255. The edge
            // runs from z 0.5 to 1.5 and the south cell covers 0.5 to 1, its first half: 0.5 * 255
            // = 127.5, stored as 127. The north cell gets the rest, 127 to 255.
            if (link.ref == south)
                EXPECT_EQ(std::make_pair(link.bmin, link.bmax), std::make_pair(uint8_t(0), uint8_t(127)));
            else
            {
                EXPECT_EQ(link.ref, north);
                EXPECT_EQ(std::make_pair(link.bmin, link.bmax), std::make_pair(uint8_t(127), uint8_t(255)));
            }
        }
        // The east edge of the south cell runs from z 1 to z 0.
        bool found = false;
        for (const dtLink& link : LinksOf(t.mesh, south))
            if (link.ref == q)
            {
                found = true;
                EXPECT_EQ(link.side, 0);
                // Measured along the south cell's edge, the shared part from z 1 down to 0.5 comes
                // first, hence 0 to 127. An edge running the other way would give 127 to 255.
                EXPECT_EQ(std::make_pair(link.bmin, link.bmax), std::make_pair(uint8_t(0), uint8_t(127)));
            }
        EXPECT_TRUE(found);
    }
}

TEST(NavMeshTest, BoxQueriesVisitTilesInsideTheBoundsInBatches)
{
    NavTestMesh t(8);
    ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
    ASSERT_EQ(t.AddGrid(1, 0), DT_SUCCESS);
    const float centre[3] = {8, 0, 4};
    const float wide[3] = {20, 5, 20};
    Collect all;
    EXPECT_EQ(t.mesh.queryPolygons(centre, wide, &all), DT_SUCCESS);
    EXPECT_EQ(all.found.size(), 128u);
    // Each tile holds 8 * 8 = 64 polygons, which makes two full batches of 32 per tile.
    EXPECT_EQ(all.batches, (std::vector<int>{32, 32, 32, 32}));

    const float small[3] = {0.25f, 1, 0.25f};
    const float atCell[3] = {3.5f, 0, 3.5f};
    // The tree's quantised boxes round outwards (by up to two cells here);
    // without a tree the polygons' own boxes decide.
    Collect one;
    t.mesh.queryPolygons(atCell, small, &one);
    // Cell 3 widened by two cells each way gives cells 1 to 5 on both axes, 5 * 5 = 25.
    EXPECT_EQ(one.found.size(), 25u);
    EXPECT_NE(std::find(one.found.begin(), one.found.end(), t.PolyAt(3.5f, 3.5f)), one.found.end());
    NavTestMesh flat(8);
    dtTileSections sections = flat.Grid(0, 0);
    sections.bvTree.clear();
    ASSERT_EQ(flat.Add(sections), DT_SUCCESS);
    Collect exact;
    flat.mesh.queryPolygons(atCell, small, &exact);
    EXPECT_EQ(exact.found, std::vector<dtPolyRef>{flat.PolyAt(3.5f, 3.5f)});

    const float away[3] = {-30, 0, 4};
    Collect none;
    // Finding nothing still counts as success; callers must look at what was collected.
    EXPECT_EQ(t.mesh.queryPolygons(away, small, &none), DT_SUCCESS);
    EXPECT_TRUE(none.found.empty());
}

namespace
{
bool gFailGrowth = false;
// Takes itself out of the hook while it calls dtRealloc, which would otherwise call back into this
// function without end, then puts itself back. With gFailGrowth set it returns null and leaves the
// old block untouched, as a failed realloc does.
void* FailingRealloc(void* ptr, size_t size)
{
    if (gFailGrowth)
        return nullptr;
    dtAllocSetCustom(nullptr, nullptr, nullptr, nullptr, nullptr);
    void* result = dtRealloc(ptr, size);
    dtAllocSetCustom(nullptr, nullptr, nullptr, nullptr, FailingRealloc);
    return result;
}
} // namespace

TEST(NavMeshTest, ALinkPoolThatCannotGrowAddsNoTile)
{
    dtAllocSetCustom(nullptr, nullptr, nullptr, nullptr, FailingRealloc);
    {
        NavTestMesh t;
        ASSERT_EQ(t.AddGrid(0, 0), DT_SUCCESS);
        const float start[3] = {0.5f, 0, 0.5f}, end[3] = {2.5f, 0, 0.5f};
        // The far end at x = 2.5 lies where no tile stands yet; the connection is accepted all the
        // same and waits for one.
        const dtPolyRef c = t.mesh.addOffMeshConnection(NavTestConnection(start, end, true));
        ASSERT_NE(c, 0u);
        const dtPolyRef west = t.PolyAt(1.5f, 0.5f);
        const int before = LinkCount(t.mesh, west);

        gFailGrowth = true;
        // A failed add must leave no trace: no tile, no extra link on the neighbour, and no
        // connected end pointing at a tile that was never added.
        EXPECT_EQ(t.AddGrid(1, 0), DT_FAILURE | DT_OUT_OF_MEMORY);
        gFailGrowth = false;
        EXPECT_EQ(t.mesh.getTileCount(), 1);
        EXPECT_EQ(t.mesh.getTileAt(0, 1, 0), nullptr);
        EXPECT_EQ(LinkCount(t.mesh, west), before);
        EXPECT_FALSE(t.mesh.getOffMeshConnection(c)->endPoints[1].connected);

        // The connection's far end links with the next tile there.
        ASSERT_EQ(t.AddGrid(1, 0), DT_SUCCESS);
        // The one new link crosses the border into the new tile. The connection starts in the cell
        // next to this one, so it adds nothing here.
        EXPECT_EQ(LinkCount(t.mesh, west), before + 1);
        EXPECT_TRUE(t.mesh.getOffMeshConnection(c)->endPoints[1].connected);
    }
    dtAllocSetCustom(nullptr, nullptr, nullptr, nullptr, nullptr);
}
