/*
 * Checks the tile blob's rules by writing blobs and handing them to the validator, the byte swaps
 * and the mesh's addTile. Damage is done either to the written bytes, to break size or version, or
 * to the section arrays before writing, to break a content rule while size and counts still agree.
 * Refusals must also leave no trace: the tile count does not grow, and a refused section swap
 * changes no byte.
 */
#include "Runtime/AI/Internal/NavMesh/NavMeshTile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "Tests/Runtime/AI/NavigationTestSupport.h"

namespace
{
std::vector<unsigned char> EmptyTile()
{
    return dtWriteTileBlob(dtTileSections());
}
} // namespace

TEST(NavMeshTileTest, EmptyTileIsValidAndAnyByteMoreIsRefused)
{
    NavTestMesh t;
    std::vector<unsigned char> blob = EmptyTile();
    // Without sections the blob is the header alone.
    ASSERT_EQ(blob.size(), 72u);
    EXPECT_EQ(t.mesh.addTile(blob.data(), int(blob.size()), 0, 0, nullptr), DT_SUCCESS);

    std::vector<unsigned char> longer = EmptyTile();
    longer.push_back(0);
    // 73 bytes against the 72 that the counts give, which is the plain failure without a detail
    // bit.
    EXPECT_EQ(t.mesh.addTile(longer.data(), int(longer.size()), 0, 1, nullptr), DT_FAILURE);

    std::vector<unsigned char> old = EmptyTile();
    const int32_t version = 15;
    // The version is the header's second 4-byte field, hence offset 4.
    std::memcpy(old.data() + 4, &version, 4);
    EXPECT_EQ(t.mesh.addTile(old.data(), int(old.size()), 0, 2, nullptr), 0x80000002u);
    EXPECT_EQ(t.mesh.getTileCount(), 1);
}

TEST(NavMeshTileTest, OtherByteOrderReadsBackAsTheNativeBlob)
{
    NavTestMesh t;
    const dtTileSections sections = t.Grid(3, -2);
    const std::vector<unsigned char> native = dtWriteTileBlob(sections);
    std::vector<unsigned char> swapped = dtWriteTileBlob(sections, true);
    // Without this, the round trip below could pass with a swap that does nothing.
    ASSERT_NE(native, swapped);

    // Sections first refuse a header that does not read natively.
    EXPECT_TRUE(dtStatusFailed(dtNavMeshDataSwapEndian(swapped.data(), int(swapped.size()))));
    EXPECT_EQ(dtNavMeshHeaderSwapEndian(swapped.data(), int(swapped.size())), DT_SUCCESS);
    EXPECT_EQ(dtNavMeshDataSwapEndian(swapped.data(), int(swapped.size())), DT_SUCCESS);
    EXPECT_EQ(swapped, native);

    // A blob whose size does not match its counts is not touched.
    std::vector<unsigned char> cut = dtWriteTileBlob(sections, true);
    cut.pop_back();
    ASSERT_EQ(dtNavMeshHeaderSwapEndian(cut.data(), int(cut.size())), DT_SUCCESS);
    // Taken after the header swap, which succeeds because it needs just the 72 header bytes, so
    // the comparison covers the section swap alone.
    const std::vector<unsigned char> before = cut;
    EXPECT_TRUE(dtStatusFailed(dtNavMeshDataSwapEndian(cut.data(), int(cut.size()))));
    EXPECT_EQ(cut, before);

    // 0x5a5a5a5a reads the same in both orders and is not the magic, so 80 bytes fail on content;
    // the 71-byte call fails on length.
    std::vector<unsigned char> garbage(80, 0x5a);
    EXPECT_TRUE(dtStatusFailed(dtNavMeshHeaderSwapEndian(garbage.data(), int(garbage.size()))));
    EXPECT_TRUE(dtStatusFailed(dtNavMeshHeaderSwapEndian(garbage.data(), 71)));
}

TEST(NavMeshTileTest, DamagedTilesAreRefusedWholeAndAddNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(dtTileSections&)> damage;
    };
    // Several cases sit one step past a limit, where an off-by-one check would let them through: a
    // vertex index equal to the vertex count, a neighbour code of polygon count + 1, area 32, a
    // root skip one larger than the node count.
    const Case cases[] = {
        {"vertex index past the vertices", [](dtTileSections& s) { s.polys[1].verts[2] = uint16_t(s.verts.size() / 3); }},
        {"used count 7", [](dtTileSections& s) { s.polys[0].vertCount = 7; }},
        {"used count 2", [](dtTileSections& s) { s.polys[0].vertCount = 2; }},
        {"neighbour code past the polygons", [](dtTileSections& s) { s.polys[0].neis[0] = uint16_t(s.polys.size() + 1); }},
        {"side 9", [](dtTileSections& s) { s.polys[0].neis[0] = uint16_t(DT_EXT_LINK | 9); }},
        {"area 32", [](dtTileSections& s) { s.polys[3].area = 32; }},
        {"detail base past its section", [](dtTileSections& s) { s.detailMeshes[3].triBase = uint32_t(s.detailTris.size() - 1); }},
        {"detail vertex past its section", [](dtTileSections& s) { s.detailMeshes[2].vertCount = 1; }},
        {"detail triangle names another mesh's vertex", [](dtTileSections& s) { s.detailTris[0].v[1] = 4; }},
        {"skip past the nodes", [](dtTileSections& s) { s.bvTree[0].i = -int32_t(s.bvTree.size() + 1); }},
        {"leaf past the polygons", [](dtTileSections& s) { s.bvTree[1].i = int32_t(s.polys.size()); }},
        {"bounds not finite", [](dtTileSections& s) { s.bmax[1] = std::nanf(""); }},
        {"factor not finite", [](dtTileSections& s) { s.bvQuantFactor = INFINITY; }},
        {"fewer detail meshes than polygons", [](dtTileSections& s) { s.detailMeshes.pop_back(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NavTestMesh t;
        dtTileSections sections = t.Grid(0, 0);
        c.damage(sections);
        std::vector<unsigned char> blob = dtWriteTileBlob(sections);
        // The writer counts the damaged arrays, so the size still matches and the failure has to
        // come from a content check; the size check would give DT_FAILURE alone.
        EXPECT_EQ(dtValidateTileData(blob.data(), int(blob.size())), DT_FAILURE | DT_INVALID_PARAM);
        EXPECT_EQ(t.mesh.addTile(blob.data(), int(blob.size()), 0, 0, nullptr), 0x80000008u);
        EXPECT_EQ(t.mesh.getTileCount(), 0);
        EXPECT_EQ(t.mesh.getTileAt(0, 0, 0), nullptr);
    }
    // An undamaged grid must load, or the refusals above would prove little.
    NavTestMesh good;
    EXPECT_EQ(good.AddGrid(0, 0), DT_SUCCESS);
}
