/*
 * Expands hand-written strips, then strips random grids with holes and compares the faces that
 * come back. A strip may list faces in another order and start them at another corner, so Faces
 * rotates each one to a canonical form and sorts them, leaving just the set of faces and their
 * winding to compare.
 */
#include "Runtime/Mesh/Stripify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace
{
using Face = std::array<uint32_t, 3>;

// A face in a canonical rotation, keeping its winding.
Face Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    // The smallest index moves to the front by rotation, never by a swap: 5, 2, 7 becomes 2, 7, 5.
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

std::vector<Face> Faces(const std::vector<uint32_t>& list)
{
    std::vector<Face> faces;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        faces.push_back(Canonical(list[i], list[i + 1], list[i + 2]));
    std::sort(faces.begin(), faces.end());
    return faces;
}
}  // namespace

TEST(Stripify, StripsExpandToTheirNonDegenerateWindows)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<uint32_t> triangles;
    };
    // In the first case window 1, 2, 3 is odd and comes out as 2, 1, 3. In the third, windows 1,
    // 2, 2 and 2, 2, 3 are dropped.
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 1, 2}, {}},
        {{0, 1, 2, 2, 3}, {0, 1, 2}},
        {{0, 1}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> out;
        Destripify(c.strip.data(), int32_t(c.strip.size()), out);
        EXPECT_EQ(out, c.triangles);
        EXPECT_EQ(CountTrianglesInStrip(c.strip.data(), int32_t(c.strip.size())), int32_t(c.triangles.size() / 3));
    }
}

TEST(Stripify, OneStripCoversEveryFaceWithItsWinding)
{
    std::vector<uint16_t> strip;
    EXPECT_FALSE(Stripify(nullptr, 0, strip));

    std::mt19937 random(1234);
    for (int grid = 0; grid < 199; ++grid)
    {
        // Sides run from 2 to 10 vertices, so the highest index is 99.
        const uint32_t w = 2 + random() % 9, h = 2 + random() % 9;
        std::vector<uint32_t> list;
        for (uint32_t y = 0; y + 1 < h; ++y)
            for (uint32_t x = 0; x + 1 < w; ++x)
            {
                if (random() % 5 == 0)
                    continue;  // a hole
                const uint32_t a = y * w + x, b = a + 1, c = a + w, d = c + 1;
                list.insert(list.end(), {a, c, b, b, c, d});
            }
        if (list.empty())
            continue;
        ASSERT_TRUE(Stripify(list.data(), int32_t(list.size()), strip)) << grid;
        std::vector<uint32_t> expanded;
        Destripify(strip.data(), int32_t(strip.size()), expanded);
        EXPECT_EQ(Faces(expanded), Faces(list)) << grid;
    }
}
