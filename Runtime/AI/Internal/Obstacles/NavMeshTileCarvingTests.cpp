/*
 * Runs the tile carver on a small generated grid tile and judges the blob it returns by geometry,
 * flags and result code. A tile blob and a list of box records go into Carve, which hands back the
 * code with a private copy of the output. Read then lays typed pointers over that copy, and Area
 * sums what is left walkable. The tests check the code first, since an empty blob means success in
 * one case and failure in another.
 */
#include "Runtime/AI/Internal/Obstacles/NavMeshTileCarving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/AI/Internal/NavMesh/NavMeshAlloc.h"
#include "Runtime/AI/Internal/NavMesh/NavMeshTileBuilder.h"
#include "Runtime/AI/Internal/Obstacles/DynamicMesh.h"
#include "Runtime/AI/Internal/Obstacles/ObstacleShapes.h"

namespace
{
const float kHeight = 2.0f, kRadius = 0.25f, kTileSize = 4.0f;

// Four cells of size 1 make a tile 4 units wide, which must agree with kTileSize; its uncut area
// of 16 is the base of the area checks.
std::vector<unsigned char> Tile(uint8_t area = 3, uint32_t flags = 0x7)
{
    dtQuadGridTile desc;
    desc.cells = 4;
    desc.cellSize = 1.0f;
    desc.area = area;
    desc.flags = flags;
    return dtWriteTileBlob(dtQuadGridSections(desc));
}

// The axes are the world axes, so centre plus and minus extents is already the exact world bounds;
// a rotated box would need them computed.
NavMeshCarveData Box(const Vector3f& centre, const Vector3f& extents)
{
    NavMeshCarveData c;
    c.shape = kObstacleShapeBox;
    c.center = centre;
    c.extents = extents;
    c.xAxis = Vector3f(1, 0, 0);
    c.yAxis = Vector3f(0, 1, 0);
    c.zAxis = Vector3f(0, 0, 1);
    c.bounds = MinMaxAABB(centre - extents, centre + extents);
    return c;
}

struct Carved
{
    // Starts at a value outside CarveResultCode, so a code that was never assigned can't pass for
    // a result.
    int code = -1;
    std::vector<unsigned char> blob;
};

Carved Carve(const std::vector<unsigned char>& tile, const std::vector<NavMeshCarveData>& records)
{
    unsigned char* data = nullptr;
    int size = 0;
    Carved out;
    out.code = CarveNavMeshTile(&data, &size, tile.data(), int(tile.size()), int(records.size()), records.data(),
                                kHeight, kRadius, kTileSize);
    if (data != nullptr)
    {
        // The carver allocates with dtAlloc, so the bytes are copied out and the original released
        // with dtFree, not delete or free.
        out.blob.assign(data, data + size);
        dtFree(data);
    }
    return out;
}

struct View
{
    dtMeshHeader h;
    const float* verts;
    const dtPoly* polys;
    const dtPolyDetail* details;
    const dtDetailTri* tris;
};

// Sections follow the header back to back: vertices of 12 bytes, polygons of 32, detail records of
// 12, detail vertices of 12, then detail triangles. The pointers lead into the blob, which must
// outlive the View. Counts are taken from the header unchecked, so pass a non-empty blob in this
// layout.
View Read(const std::vector<unsigned char>& blob)
{
    View v;
    std::memcpy(&v.h, blob.data(), sizeof(v.h));
    const unsigned char* p = blob.data() + sizeof(v.h);
    v.verts = reinterpret_cast<const float*>(p);
    p += 12 * size_t(v.h.vertCount);
    v.polys = reinterpret_cast<const dtPoly*>(p);
    p += 32 * size_t(v.h.polyCount);
    v.details = reinterpret_cast<const dtPolyDetail*>(p);
    p += 12 * size_t(v.h.polyCount) + 12 * size_t(v.h.detailVertCount);
    v.tris = reinterpret_cast<const dtDetailTri*>(p);
    return v;
}

Vector3f Vert(const View& v, int index)
{
    return Vector3f(&v.verts[index * 3]);
}

// Splits each polygon into a fan from its first vertex, which is right for convex polygons only.
// Height plays no part: the sum is the area seen from above.
float Area(const View& v)
{
    float area = 0.0f;
    for (int i = 0; i < v.h.polyCount; ++i)
    {
        const dtPoly& p = v.polys[i];
        for (int k = 1; k + 1 < p.vertCount; ++k)
            area += 0.5f * XZArea(Vert(v, p.verts[0]), Vert(v, p.verts[k]), Vert(v, p.verts[k + 1]));
    }
    return area;
}

void* FailingAlloc(size_t)
{
    return nullptr;
}
} // namespace

TEST(NavMeshTileCarvingTest, NothingToCarveAndBadBlobs)
{
    // Junk start values show that the early exit resets both outputs and does not merely leave
    // them alone.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    int size = 5;
    // No records: the blob is never read.
    EXPECT_EQ(CarveNavMeshTile(&data, &size, nullptr, 0, 0, nullptr, kHeight, kRadius, kTileSize), kCarveNothing);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    std::vector<unsigned char> tile = Tile();
    const std::vector<NavMeshCarveData> box = {Box(Vector3f(2, 0.5f, 2), Vector3f(0.5f, 0.5f, 0.5f))};
    std::vector<unsigned char> bad = tile;
    // Damages one header byte at a time, starting from a fresh copy, so each refusal has a single
    // cause.
    bad[0] ^= 1;
    EXPECT_EQ(Carve(bad, box).code, kCarveBadData);
    bad = tile;
    bad[4] = 15;
    EXPECT_EQ(Carve(bad, box).code, kCarveBadData);
    // A sound header over damaged sections is refused as well.
    bad = tile;
    // The header still reads correctly, but the data is now four bytes shorter than its counts
    // call for.
    bad.resize(bad.size() - 4);
    EXPECT_EQ(Carve(bad, box).code, kCarveBadData);

    // Hovering more than one agent height above the floor cuts nothing.
    EXPECT_EQ(Carve(tile, {Box(Vector3f(2, 3.0f, 2), Vector3f(0.5f, 0.5f, 0.5f))}).code, kCarveNothing);
    // Nor does a record whose numbers are unusable.
    NavMeshCarveData nan = box[0];
    nan.center.x = std::nanf("");
    EXPECT_EQ(Carve(tile, {nan}).code, kCarveNothing);
}

TEST(NavMeshTileCarvingTest, ABoxCutsItsWidenedFootprintOutOfTheTile)
{
    const std::vector<unsigned char> tile = Tile(3, 0x7);
    const Carved carved = Carve(tile, {Box(Vector3f(2, 0.5f, 2), Vector3f(0.5f, 0.5f, 0.5f))});
    ASSERT_EQ(carved.code, kCarveCarved);
    ASSERT_FALSE(carved.blob.empty());
    ASSERT_EQ(dtValidateTileData(carved.blob.data(), int(carved.blob.size())), DT_SUCCESS);
    const View v = Read(carved.blob);
    EXPECT_EQ(v.h.bvNodeCount, 0);
    EXPECT_EQ(v.h.detailMeshCount, v.h.polyCount);
    // The box's 1 x 1 footprint, widened by the radius and the footprint margin.
    const float side = 1.0f + 2.0f * kRadius + 2.0f * 0.011f;
    // The side is 1 + 0.5 + 0.022 = 1.522, so about 2.316 is cut and 13.684 of the 16 remains.
    EXPECT_NEAR(Area(v), 16.0f - side * side, 0.01f);

    int east = 0;
    for (int i = 0; i < v.h.polyCount; ++i)
    {
        const dtPoly& p = v.polys[i];
        EXPECT_EQ(p.area, 3);
        // The tile was written with flags 0x7, yet the pieces must carry 1 << area, which is 8 for
        // area 3: carving derives flags from the area.
        EXPECT_EQ(p.flags, 1u << 3);
        Vector3f centre = Vector3f::zero;
        for (int k = 0; k < p.vertCount; ++k)
        {
            const Vector3f a = Vert(v, p.verts[k]), b = Vert(v, p.verts[(k + 1) % p.vertCount]);
            centre += a;
            if (p.neis[k] == (DT_EXT_LINK | 0))
            {
                EXPECT_LT(std::fabs(a.x - 4.0f), 0.01f);
                // Edges on the east rim must run towards smaller z, so the pieces keep the winding
                // of the baked polygons.
                EXPECT_LT(b.z - a.z, 0.0f);
                ++east;
            }
        }
        centre /= float(p.vertCount);
        // The hole reaches 0.761 from the box centre on both axes, so a piece centred within 0.75
        // on both would lie inside it.
        EXPECT_FALSE(std::fabs(centre.x - 2.0f) < 0.75f && std::fabs(centre.z - 2.0f) < 0.75f);
        // Boundary flags on detail triangles name polygon edges only.
        const dtPolyDetail& pd = v.details[i];
        if (pd.vertCount == 0 && p.vertCount == 4)
        {
            ASSERT_EQ(pd.triCount, 2);
            // Two bits per triangle edge. The fan is (0,1,2) and (0,2,3): the first has its
            // diagonal as edge 2, so edges 0 and 1 are marked, 0x05; the second has it as edge 0,
            // so edges 1 and 2 are marked, 0x14.
            EXPECT_EQ(v.tris[pd.triBase].edgeFlags, 0x05);
            EXPECT_EQ(v.tris[pd.triBase + 1].edgeFlags, 0x14);
        }
    }
    // The east rim keeps its border code on every piece along it.
    EXPECT_GE(east, 4);
}

TEST(NavMeshTileCarvingTest, ABoxOverTheWholeTileLeavesNothing)
{
    // The box spans -1 to 5 on x and z, past the tile's 0 to 4 on every side.
    const Carved carved = Carve(Tile(), {Box(Vector3f(2, 0.5f, 2), Vector3f(3, 1, 3))});
    EXPECT_EQ(carved.code, kCarveCarved);
    EXPECT_TRUE(carved.blob.empty());
}

TEST(NavMeshTileCarvingTest, CarvingIsAPureFunctionOfItsInputs)
{
    const std::vector<unsigned char> tile = Tile();
    const std::vector<NavMeshCarveData> boxes = {Box(Vector3f(1, 0.5f, 1), Vector3f(0.3f, 0.5f, 0.3f)),
                                                 Box(Vector3f(3, 0.5f, 2.5f), Vector3f(0.4f, 0.5f, 0.2f))};
    const Carved a = Carve(tile, boxes);
    const Carved b = Carve(tile, boxes);
    ASSERT_EQ(a.code, kCarveCarved);
    EXPECT_EQ(a.blob, b.blob);
    ASSERT_EQ(dtValidateTileData(a.blob.data(), int(a.blob.size())), DT_SUCCESS);
    // Carving the carved tile with the same boxes cuts nothing more away.
    const Carved again = Carve(a.blob, boxes);
    // Either code will do, as rounding along the existing cut edges may shave off slivers; the
    // area then has to match within 0.02.
    ASSERT_TRUE(again.code == kCarveNothing || again.code == kCarveCarved);
    if (again.code == kCarveCarved)
    {
        EXPECT_NEAR(Area(Read(again.blob)), Area(Read(a.blob)), 0.02f);
    }
}

TEST(NavMeshTileCarvingTest, AFailedAllocationIsAFailureNotAnEmptyTile)
{
    dtAllocSetCustom(&FailingAlloc, nullptr, nullptr, nullptr, nullptr);
    const Carved carved = Carve(Tile(), {Box(Vector3f(2, 0.5f, 2), Vector3f(0.5f, 0.5f, 0.5f))});
    // Restored before the checks, so that a failing one can't leave later tests with an allocator
    // that returns null.
    dtAllocSetCustom(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(carved.code, kCarveFailed);
    EXPECT_TRUE(carved.blob.empty());
}
