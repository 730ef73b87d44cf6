/*
 * Checks the patch index lists by geometry: indices are turned back into grid points, and triangle
 * areas and point tests show whether a list tiles the patch. The exact order is pinned only for
 * the start of the unstitched list. Strips are expanded into triangles again and judged by the
 * same areas.
 */
#include "Runtime/Terrain/TerrainIndexGenerator.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Mesh/Stripify.h"

namespace
{
struct Point
{
    float x, z;
};

// Undoes the 17 * x + z numbering: 35 gives x = 2, z = 1.
Point At(uint32_t v)
{
    return {float(v / 17), float(v % 17)};
}

// Half the cross product of two sides, negative for the interior's winding: triangle 0, 1, 18
// gives -0.5.
float SignedArea(uint32_t a, uint32_t b, uint32_t c)
{
    const Point p = At(a), q = At(b), r = At(c);
    return 0.5f * ((q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x));
}

// Accepts either winding and counts points on a side as inside, so a sample on a shared side would
// be found twice.
bool Inside(const Point& s, uint32_t a, uint32_t b, uint32_t c)
{
    const Point p = At(a), q = At(b), r = At(c);
    auto side = [&](const Point& u, const Point& v) { return (v.x - u.x) * (s.z - u.z) - (v.z - u.z) * (s.x - u.x); };
    const float d0 = side(p, q), d1 = side(q, r), d2 = side(r, p);
    return (d0 <= 0 && d1 <= 0 && d2 <= 0) || (d0 >= 0 && d1 >= 0 && d2 >= 0);
}

bool OddBorderVertex(uint32_t v)
{
    const int x = int(v / 17), z = int(v % 17);
    return ((x == 0 || x == 16) && z % 2 == 1) || ((z == 0 || z == 16) && x % 2 == 1);
}
}  // namespace

// Every mask tiles the 256 cells once, with the interior's winding, and
// loses 8 triangles for each stitched edge, whose odd vertices it never uses.
TEST(TerrainIndexGeneratorTest, EveryMaskCoversThePatchOnceWithOneWinding)
{
    for (int mask = 0; mask < 16; ++mask)
    {
        const std::vector<uint32_t> list = TerrainIndexGenerator::GetIndexBuffer(mask);
        // A set bit is a full edge, so the clear ones are counted. Mask 0 has four stitched edges
        // and 512 - 32 = 480 triangles.
        const int stitched = 4 - __builtin_popcount(unsigned(mask));
        ASSERT_EQ(list.size(), size_t(3 * (512 - 8 * stitched))) << "mask " << mask;
        float area = 0;
        for (size_t i = 0; i < list.size(); i += 3)
        {
            const float a = SignedArea(list[i], list[i + 1], list[i + 2]);
            EXPECT_LT(a, 0) << "mask " << mask << " triangle " << i / 3;
            area += a;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t v = list[i + k];
                ASSERT_LT(v, 289u);
                const int x = int(v / 17), z = int(v % 17);
                const bool stitchedEdge = (x == 0 && !(mask & 1)) || (x == 16 && !(mask & 2)) ||
                                          (z == 16 && !(mask & 4)) || (z == 0 && !(mask & 8));
                // Testing either border is enough: a vertex on two edges is a patch corner, and
                // its coordinates are even.
                if (stitchedEdge)
                {
                    EXPECT_FALSE(OddBorderVertex(v)) << "mask " << mask << " vertex " << v;
                }
            }
        }
        // The sum alone would let an overlap make up for a gap of the same size, hence the point
        // samples below.
        EXPECT_FLOAT_EQ(area, -256.0f) << "mask " << mask;
        // Four points inside each cell, off every triangle edge: each in exactly one triangle.
        for (int cell = 0; cell < 256; ++cell)
        {
            // Diagonals run at 45 degrees in both directions, so no offset may have x = z or x + z
            // = 1.
            for (const Point offset : {Point{0.3f, 0.6f}, Point{0.7f, 0.4f}, Point{0.2f, 0.1f}, Point{0.9f, 0.8f}})
            {
                const Point s{float(cell / 16) + offset.x, float(cell % 16) + offset.z};
                int covering = 0;
                for (size_t i = 0; i < list.size(); i += 3)
                    covering += Inside(s, list[i], list[i + 1], list[i + 2]);
                ASSERT_EQ(covering, 1) << "mask " << mask << " at " << s.x << ", " << s.z;
            }
        }
    }
}

TEST(TerrainIndexGeneratorTest, AllFullEdgesGiveTheInteriorInRowOrder)
{
    const std::vector<uint32_t> list = TerrainIndexGenerator::GetIndexBuffer(15);
    ASSERT_EQ(list.size(), 1536u);
    // Rows (z) outer, columns (x) inner: the first cells are (0, 0), (1, 0).
    const std::vector<uint32_t> first = {0, 1, 18, 0, 18, 17, 17, 18, 35, 17, 35, 34};
    EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.begin() + 12), first);
    EXPECT_EQ(TerrainIndexGenerator::GetIndexBuffer(0).size(), 1440u);
}

TEST(TerrainIndexGeneratorTest, StripsAreMadeOnceAndMaskedToFourBits)
{
    // The mask 19 is 16 + 3 and must reach the same cached strip, which the equal addresses prove.
    const std::vector<uint16_t>& three = TerrainIndexGenerator::GetOptimizedIndexStrip(3);
    EXPECT_EQ(&TerrainIndexGenerator::GetOptimizedIndexStrip(19), &three);
    // The strip holds the list's triangles, each with its winding.
    std::vector<uint32_t> back;
    Destripify(three.data(), int32_t(three.size()), back);
    const std::vector<uint32_t> list = TerrainIndexGenerator::GetIndexBuffer(3);
    // Equal sizes mean that the degenerate triangles joining a strip's runs are gone. Stripifying
    // may reorder triangles, so areas are compared instead of the lists.
    ASSERT_EQ(back.size(), list.size());
    float area = 0;
    for (size_t i = 0; i < back.size(); i += 3)
    {
        const float a = SignedArea(back[i], back[i + 1], back[i + 2]);
        EXPECT_LT(a, 0);
        area += a;
    }
    EXPECT_FLOAT_EQ(area, -256.0f);
}
