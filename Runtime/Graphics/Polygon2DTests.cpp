/*
 * Checks the default square, the bounds of SetPath and the outline taken from a sprite. The sprite
 * test draws a shape into a small texture, asks the sprite for its outline directly and uses that
 * as the expected result for the polygon.
 */
#include "Runtime/Graphics/Polygon2D.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Geometry/SpriteMesh/SpriteMeshTestSupport.h"

namespace
{
Polygon2D::Path PathOf(std::initializer_list<Vector2f> points)
{
    Polygon2D::Path path;
    for (const Vector2f& p : points)
        path.push_back(p);
    return path;
}

TEST(Polygon2DTest, ANewPolygonIsOneSquareAndPathsAreSetWithinTheCount)
{
    testlog::Clear();
    SetLogEntryHandler(&testlog::Record<false>);
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1);
    // This reference points into the polygon's own list, so it must not be used after the
    // SetPathCount call below.
    const Polygon2D::Path& square = polygon.GetPath(0);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_EQ(square[0], Vector2f(-1, -1));
    EXPECT_EQ(square[1], Vector2f(-1, 1));
    EXPECT_EQ(square[2], Vector2f(1, 1));
    EXPECT_EQ(square[3], Vector2f(1, -1));

    polygon.SetPathCount(0);
    // With no paths left, index 0 is accepted and the list grows to one.
    polygon.SetPath(0, PathOf({Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)}));
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0).size(), 3u);

    polygon.SetPathCount(2);
    // With two paths the valid indices are 0 and 1, so 2 is refused. The total stays at 3 points:
    // three in path 0 and none in path 1.
    polygon.SetPath(2, PathOf({Vector2f(5, 5)}));
    EXPECT_EQ(polygon.GetPathCount(), 2);
    EXPECT_EQ(polygon.GetTotalPointCount(), 3u);
    EXPECT_TRUE(testlog::Contains("Failed setting path. Index is out of bounds."));
    polygon.SetPath(0, polygon.GetPath(0));  // the path itself: nothing to copy
    EXPECT_EQ(polygon.GetPath(0).size(), 3u);
    polygon.Reset();
    EXPECT_EQ(polygon.GetPathCount(), 1);
    // Four points show that the former triangle was replaced rather than extended.
    EXPECT_EQ(polygon.GetTotalPointCount(), 4u);
    SetLogEntryHandler(nullptr);
}

TEST(Polygon2DTest, GenerateFromTakesTheSpritesOutlineMovedByTheOffset)
{
    Sprite* sprite = static_cast<Sprite*>(Object::Produce(ClassID_Sprite, 0, kMemBaseObject, kCreateAndRegister));
    Texture2D* texture =
        static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
    const std::vector<ColorRGBA32> pixels =
        spritemeshtest::Block(16, 16, [](int x, int y) { return spritemeshtest::Disk(x, y, 8, 8, 5); });
    texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    sprite->GetRenderData().texture = texture;
    sprite->SetRect(Rectf(0, 0, 16, 16));
    // 16 pixels to a unit make the 16-pixel sprite one unit wide.
    sprite->SetPixelsToUnits(16);

    std::vector<dynamic_array<Vector2f>> outline;
    // GenerateFrom passes the same detail, tolerance and extrusion 0, so with a zero offset its
    // points must match these one for one.
    sprite->GenerateOutline(0.5f, 0, false, outline, 0);
    ASSERT_EQ(outline.size(), 1u);
    Polygon2D polygon;
    polygon.GenerateFrom(sprite, Vector2f(0, 0), 0.5f, 0, false);
    ASSERT_EQ(polygon.GetPathCount(), 1);
    ASSERT_EQ(polygon.GetPath(0).size(), outline[0].size());
    for (size_t i = 0; i < outline[0].size(); ++i)
        EXPECT_EQ(polygon.GetPath(0)[i], outline[0][i]);
    // The second call starts over: the path keeps its point count, and its first point is 2
    // further right and 1 lower.
    polygon.GenerateFrom(sprite, Vector2f(2, -1), 0.5f, 0, false);
    ASSERT_EQ(polygon.GetPath(0).size(), outline[0].size());
    EXPECT_EQ(polygon.GetPath(0)[0], Vector2f(outline[0][0].x + 2, outline[0][0].y - 1));

    sprite->GetRenderData().texture = PPtr<Texture2D>();
    // The polygon still holds the moved outline here, so a count of 0 also proves that old paths
    // are dropped.
    polygon.GenerateFrom(sprite, Vector2f(0, 0), 0.5f, 0, false);
    EXPECT_EQ(polygon.GetPathCount(), 0);
    DestroySingleObject(sprite);
    DestroySingleObject(texture);
}
}  // namespace
