/*
 * Checks the hash function, then which positions and directions share an entry, overwriting, the
 * map's reserved keys and positions without a cell. SameEntry() judges sharing from outside: it
 * stores twice in a new cache and looks at the size. Calls with V and P go through the header's
 * templates, those with float arrays straight to the plain overloads.
 */
#include "Runtime/Utilities/SpatialHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Utilities/MurmurHash2A.h"

namespace
{
struct V
{
    float x, y, z;
};
struct P
{
    V normal;
    float distance;
};

// Size 1 means that the second Replace() overwrote the first. Both positions must have a cell,
// since a refused Replace() would leave size 1 as well.
bool SameEntry(const V& a, const V& da, const V& b, const V& db, float cell = 1.0f)
{
    PlaneColliderCache_dense_hashmap cache;
    cache.Replace(a, da, P{{0, 1, 0}, 1.0f}, 1, 2, cell);
    cache.Replace(b, db, P{{0, 1, 0}, 2.0f}, 3, 4, cell);
    return cache.size() == 1;
}
}  // namespace

TEST(MurmurHash64ATest, TailBytesAndSeedChangeTheHash)
{
    const unsigned char bytes[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(MurmurHash64A(nullptr, 0, 0), 0u);
    // Lengths 1 to 15 cover tails of 1 to 7 bytes, both without and after a full 8-byte block.
    for (size_t n = 1; n < sizeof(bytes); ++n)
        EXPECT_NE(MurmurHash64A(bytes, n, 1), MurmurHash64A(bytes, n + 1, 1)) << n;
    // 12 bytes is what the cache hashes for a cell: three 32-bit integers.
    EXPECT_NE(MurmurHash64A(bytes, 12, 1), MurmurHash64A(bytes, 12, 2));
}

TEST(PlaneColliderCacheTest, CellsAndFacesSelectEntries)
{
    // Opposite directions are different faces; same dominant axis and sign share one.
    EXPECT_FALSE(SameEntry({0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}, {-1, 0, 0}));
    // x is the largest component of both directions, so both have face 0.
    EXPECT_TRUE(SameEntry({0.5f, 0.5f, 0.5f}, {1, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, {2, 1, 1}));
    // The vertical cell is four units tall at cell size 1.
    EXPECT_TRUE(SameEntry({0.5f, 3.9f, 0.5f}, {0, 1, 0}, {0.5f, 0.1f, 0.5f}, {0, 1, 0}));
    // 4.0 / 4 floors to 1 and 0.1 / 4 to 0, while 3.9 / 4 above still gave 0.
    EXPECT_FALSE(SameEntry({0.5f, 4.0f, 0.5f}, {0, 1, 0}, {0.5f, 0.1f, 0.5f}, {0, 1, 0}));
    // Cells floor, so -0.5 is not in cell 0.
    EXPECT_FALSE(SameEntry({-0.5f, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0, 1, 0}));

    const float zero[3] = {0, 0, 0};
    EXPECT_EQ(PlaneColliderCache_dense_hashmap::FaceIndex(zero), 1u);
    // Row f holds a direction whose face is f.
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 2, 1}, {0, -2, 1}, {0, 1, 3}, {0, 1, -3}};
    for (uint32_t f = 0; f < 6; ++f)
        EXPECT_EQ(PlaneColliderCache_dense_hashmap::FaceIndex(faces[f]), f);
}

TEST(PlaneColliderCacheTest, FindReturnsWhatReplaceStoredLast)
{
    PlaneColliderCache_dense_hashmap cache;
    P found{};
    int32_t a = 0, b = 0;
    EXPECT_FALSE(cache.Find(V{1, 2, 3}, V{0, 1, 0}, found, a, b, 0.5f));

    EXPECT_TRUE(cache.Replace(V{1, 2, 3}, V{0, 1, 0}, P{{0, 1, 0}, -2.0f}, 7, 8, 0.5f));
    // At cell size 0.5 both positions fall in cell (2, 1, 6): x 1.1 / 0.5 is 2.2, y 2.1 / 2 is
    // 1.05 and z 3.1 / 0.5 is 6.2. Both directions have face 2, so this overwrites the first
    // plane.
    EXPECT_TRUE(cache.Replace(V{1.1f, 2.1f, 3.1f}, V{0, 3, 0}, P{{1, 0, 0}, 4.0f}, 9, 10, 0.5f));
    ASSERT_TRUE(cache.Find(V{1, 2, 3}, V{0, 1, 0}, found, a, b, 0.5f));
    EXPECT_EQ(found.normal.x, 1.0f);
    EXPECT_EQ(found.distance, 4.0f);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 10);
    // -y is face 3, so the entry stored for face 2 isn't found.
    EXPECT_FALSE(cache.Find(V{1, 2, 3}, V{0, -1, 0}, found, a, b, 0.5f));
    EXPECT_EQ(cache.size(), 1u);
}

TEST(PlaneColliderCacheTest, CellsOnTheMapsReservedKeysAreStoredLikeAnyOther)
{
    // Cell (0, 0, 0) travelling +x hashes to the map's deleted key.
    const float origin[3] = {0.5f, 0.5f, 0.5f}, plusX[3] = {1, 0, 0};
    uint64_t key = 0;
    ASSERT_TRUE(PlaneColliderCache_dense_hashmap::ComputeKey(origin, plusX, 1.0f, key));
    EXPECT_EQ(key, PlaneColliderCache_dense_hashmap::DeletedKey());

    PlaneColliderCache_dense_hashmap cache;
    const float plane[4] = {0, 1, 0, -3};
    float found[4] = {};
    int32_t a = 0, b = 0;
    EXPECT_FALSE(cache.Find(origin, plusX, found, a, b, 1.0f));
    EXPECT_TRUE(cache.Replace(origin, plusX, plane, 5, 6, 1.0f));
    ASSERT_TRUE(cache.Find(origin, plusX, found, a, b, 1.0f));
    EXPECT_EQ(found[3], -3.0f);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    // A neighbour in the map proper is unaffected.
    const float minusX[3] = {-1, 0, 0};
    // Face 1 flips the lowest bit of the key, so the plane stored for face 0 must not come back.
    EXPECT_FALSE(cache.Find(origin, minusX, found, a, b, 1.0f));
}

TEST(PlaneColliderCacheTest, PositionsWithoutACellAreNeitherStoredNorFound)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3e9 lies beyond 2147483648. The y coordinate is divided by four cell sizes, but infinity
    // stays infinite.
    const float bad[][3] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}, {3e9f, 0, 0}, {0, 0, -3e9f}};
    const float dir[3] = {0, 1, 0}, plane[4] = {0, 1, 0, 0};
    PlaneColliderCache_dense_hashmap cache;
    float found[4];
    int32_t a, b;
    for (const auto& p : bad)
    {
        EXPECT_FALSE(cache.Replace(p, dir, plane, 1, 1, 1.0f));
        EXPECT_FALSE(cache.Find(p, dir, found, a, b, 1.0f));
    }
    EXPECT_EQ(cache.size(), 0u);
    // The last coordinate inside the 32-bit range still names a cell.
    const float edge[3] = {-2147483648.0f, 0, 0};
    // The lower bound is inclusive and -2147483648 is exactly a float; +2147483648 would be
    // refused.
    EXPECT_TRUE(cache.Replace(edge, dir, plane, 1, 1, 1.0f));
}
