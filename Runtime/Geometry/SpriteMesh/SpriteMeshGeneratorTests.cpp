#include "Runtime/Geometry/SpriteMesh/SpriteMeshGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Tests/Runtime/Geometry/SpriteMesh/SpriteMeshTestSupport.h"

namespace
{
using spritemeshtest::Block;
using spritemeshtest::Disk;
using spritemeshtest::Inside;
using spritemeshtest::SignedArea2;

TEST(SpriteMeshGenerator, AnOpaqueSquareGivesItsOwnCornersCounterClockwise)
{
    const std::vector<ColorRGBA32> pixels = Block(4, 4, [](int, int) { return true; });
    SpriteMeshGenerator generator;
    generator.MakeShape(pixels.data(), 4, 4, 0, 0, false, 0, 1.0f, 1);
    ASSERT_EQ(generator.GetPathCount(), 1);
    EXPECT_EQ(generator.GetPath(0).sign, '+');
    EXPECT_EQ(generator.GetPath(0).area, 16.0f);
    const SpriteMeshGenerator::path square = generator.GetOptimizedPath(0);
    ASSERT_EQ(square.vertices.size(), 4u);
    EXPECT_EQ(SignedArea2(square.vertices), 32.0f);
    for (const SpriteMeshGenerator::vertex& v : square.vertices)
        EXPECT_TRUE((v.p.x == 0 || v.p.x == 4) && (v.p.y == 0 || v.p.y == 4)) << v.p.x << "," << v.p.y;
    Rectf bounds;
    ASSERT_TRUE(generator.FindBounds(bounds));
    EXPECT_EQ(bounds, Rectf(0, 0, 4, 4));
}

// Contours below four square pixels are dropped; holes follow the hole flag,
// and with automatic detail a hole under a quarter of the block goes too.
TEST(SpriteMeshGenerator, SmallContoursAndHoles)
{
    SpriteMeshGenerator generator;
    const std::vector<ColorRGBA32> dot = Block(3, 3, [](int x, int y) { return x == 1 && y == 1; });
    generator.MakeShape(dot.data(), 3, 3, 0, 0, true, 0, 1.0f, 1);
    EXPECT_EQ(generator.GetPathCount(), 0);
    Rectf none;
    EXPECT_FALSE(generator.FindBounds(none));

    // A 12 x 12 block: opaque from 1 to 10 but for the hole from 3 to 8.
    const std::vector<ColorRGBA32> ring = Block(12, 12, [](int x, int y) {
        const bool outer = x >= 1 && x <= 10 && y >= 1 && y <= 10;
        const bool hole = x >= 3 && x <= 8 && y >= 3 && y <= 8;
        return outer && !hole;
    });
    const struct
    {
        bool holes;
        float detail;
        std::vector<int> signs;
    } cases[] = {{true, 0.0f, {'+', '-'}}, {false, 0.0f, {'+'}}, {true, -1.0f, {'+'}}};
    for (const auto& c : cases)
    {
        generator.MakeShape(ring.data(), 12, 12, c.detail, 0, c.holes, 0, 1.0f, 1);
        std::vector<int> signs;
        for (int i = 0; i < generator.GetPathCount(); ++i)
            signs.push_back(generator.GetPath(i).sign);
        EXPECT_EQ(signs, c.signs) << c.holes << " " << c.detail;
        if (signs.size() == 2)
        {
            EXPECT_EQ(generator.GetPath(0).area, 100.0f);
            EXPECT_EQ(generator.GetPath(1).area, 16.0f);
            // The outer outline runs counter-clockwise, the hole clockwise.
            EXPECT_GT(SignedArea2(generator.GetPath(0).vertices), 0);
            EXPECT_LT(SignedArea2(generator.GetPath(1).vertices), 0);
        }
    }
}

TEST(SpriteMeshGenerator, ExtrusionGrowsTheOpaqueAreaAlongTheAxes)
{
    const std::vector<ColorRGBA32> pixels = Block(6, 6, [](int x, int y) { return x >= 2 && x <= 3 && y >= 2 && y <= 3; });
    SpriteMeshGenerator generator;
    generator.MakeShape(pixels.data(), 6, 6, 0, 0, false, 0, 1.0f, 1);
    ASSERT_EQ(generator.GetPathCount(), 1);
    EXPECT_EQ(generator.GetPath(0).area, 4.0f);
    // A plus of twelve pixels, whose four inner corners the tracer cuts diagonally.
    generator.MakeShape(pixels.data(), 6, 6, 0, 0, false, 1, 1.0f, 1);
    ASSERT_EQ(generator.GetPathCount(), 1);
    EXPECT_EQ(generator.GetPath(0).area, 14.0f);
}

// More detail for the generator keeps fewer vertices; the cost-driven mode
// keeps every opaque pixel inside, the subdividing mode keeps four at detail 1.
TEST(SpriteMeshGenerator, SimplificationFollowsTheDetail)
{
    const std::vector<ColorRGBA32> pixels = Block(24, 24, [](int x, int y) { return Disk(x, y, 12, 12, 9); });
    size_t counts[2] = {};
    for (int k = 0; k < 2; ++k)
    {
        SpriteMeshGenerator generator;
        generator.MakeShape(pixels.data(), 24, 24, k == 0 ? 0.0f : 0.9f, 0, false, 0, 1.0f, 1);
        ASSERT_EQ(generator.GetPathCount(), 1);
        const std::vector<SpriteMeshGenerator::vertex>& v = generator.GetPath(0).vertices;
        counts[k] = v.size();
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
            {
                if (Disk(x, y, 12, 12, 9))
                {
                    EXPECT_TRUE(Inside(v.size(), [&](size_t i) { return v[i].p; },
                                       Vector2f(float(x) + 0.5f, float(y) + 0.5f)))
                        << k << ": " << x << "," << y;
                }
            }
    }
    EXPECT_LT(counts[1], counts[0]);
    EXPECT_GE(counts[1], 4u);

    SpriteMeshGenerator subdivided;
    subdivided.MakeShape(pixels.data(), 24, 24, 1.0f, 0, false, 0, 1.0f, 0);
    ASSERT_EQ(subdivided.GetPathCount(), 1);
    EXPECT_LE(subdivided.GetPath(0).vertices.size(), 4u);
    EXPECT_GE(subdivided.GetPath(0).vertices.size(), 3u);
}

TEST(SpriteMeshGenerator, AutomaticDetailFromAreaPerTriangle)
{
    const std::vector<ColorRGBA32> pixels = Block(4, 4, [](int, int) { return true; });
    SpriteMeshGenerator generator;
    generator.MakeShape(pixels.data(), 4, 4, 0, 0, false, 0, 1.0f, 1);
    EXPECT_EQ(generator.evaluateLOD(1.0f, 0.0f), 1.0f);
    EXPECT_EQ(generator.evaluateLOD(1.0f, 1e6f), 0.0f);
    SpriteMeshGenerator empty;
    EXPECT_EQ(empty.evaluateLOD(1.0f, 10.0f), 1.0f);  // no estimate: no division by zero
}


// Twice the area the triangles cover, each triangle's orientation apart.
float TriangleArea2(const std::vector<Vector2f>& v, const std::vector<int>& t, float& clockwise)
{
    float total = 0;
    clockwise = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
    {
        const Vector2f& a = v[size_t(t[i])];
        const Vector2f& b = v[size_t(t[i + 1])];
        const Vector2f& c = v[size_t(t[i + 2])];
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        total += std::fabs(cross);
        if (cross < 0)
            clockwise += 1;
    }
    return total;
}

// The outlines triangulated together: the ring's hole stays empty, vertices
// are shared and whole, triangles counter-clockwise.
TEST(SpriteMeshGenerator, DecomposeTriangulatesOutlinesWithTheirHoles)
{
    const std::vector<ColorRGBA32> ring = Block(12, 12, [](int x, int y) {
        const bool outer = x >= 1 && x <= 10 && y >= 1 && y <= 10;
        const bool hole = x >= 3 && x <= 8 && y >= 3 && y <= 8;
        return outer && !hole;
    });
    SpriteMeshGenerator generator;
    std::vector<Vector2f> vertices = {Vector2f(7, 7)};
    std::vector<int> indices = {5};
    generator.Decompose(vertices, indices);  // no outlines yet: untouched
    EXPECT_EQ(indices, std::vector<int>{5});
    generator.MakeShape(ring.data(), 12, 12, 0, 0, true, 0, 0.0f, 0);
    ASSERT_EQ(generator.GetPathCount(), 2);
    generator.Decompose(vertices, indices);
    ASSERT_FALSE(indices.empty());
    float clockwise = 0;
    EXPECT_FLOAT_EQ(TriangleArea2(vertices, indices, clockwise), 2 * (100.0f - 16.0f));
    EXPECT_EQ(clockwise, 0);
    EXPECT_EQ(vertices.size(), 8u);
    for (const Vector2f& v : vertices)
    {
        EXPECT_EQ(v.x, std::floor(v.x));
        EXPECT_EQ(v.y, std::floor(v.y));
    }
}

// Detail 0 keeps a target of every vertex, yet the cost-driven mode, which
// tests the count noted before each removal, still removes one (a hole, which
// is never clipped to its box afterwards).
TEST(SpriteMeshGenerator, TheCostDrivenModeRemovesOneVertexAtDetailZero)
{
    const std::vector<ColorRGBA32> pixels = Block(24, 24, [](int x, int y) { return !Disk(x, y, 12, 12, 6); });
    SpriteMeshGenerator generator;
    generator.MakeShape(pixels.data(), 24, 24, 0.0f, 0, true, 0, 1.0f, 1);
    ASSERT_EQ(generator.GetPathCount(), 2);
    const SpriteMeshGenerator::path& hole = generator.GetPath(1);
    ASSERT_EQ(hole.sign, '-');
    ASSERT_GE(hole.base.size(), 5u);
    EXPECT_EQ(hole.vertices.size() + 1, hole.base.size());
}

// A new edge that would cross the outline is refused; one inside it is not.
TEST(SpriteMeshGenerator, ACrossingEdgeIsFound)
{
    std::vector<SpriteMeshGenerator::vertex> square(4);
    const Vector2f corners[4] = {Vector2f(0, 0), Vector2f(4, 0), Vector2f(4, 4), Vector2f(0, 4)};
    for (int i = 0; i < 4; ++i)
        square[size_t(i)].p = corners[i];
    SpriteMeshGenerator::path path(square, 4, 4, '+', 16, 0.0f);
    EXPECT_TRUE(path.self_intersect(Vector2f(2, 2), Vector2f(6, 2)));
    EXPECT_FALSE(path.self_intersect(Vector2f(1, 1), Vector2f(3, 3)));
}
}  // namespace
