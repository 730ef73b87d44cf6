/*
 * Checks the polygon collider from its paths to the fixtures in the physics world. The tests cover
 * the split into convex pieces, the validation rules, the default paths taken from a sprite and
 * the loading of paths under an older field name. Piece counts are tested as ranges and total
 * areas as exact values within a tolerance, so a different but equally valid tessellation still
 * passes.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Geometry/SpriteMesh/SpriteMeshTestSupport.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

using namespace physics2dtest;

namespace
{
using PolygonCollider2DTest = Physics2DTest;
using Path = PolygonCollider2D::Path;

// Shoelace area, positive when the vertices run counter-clockwise. Summed over the pieces it shows
// both gaps and overlaps, which a count of pieces would miss.
float PieceArea(const b2PolygonShape& shape)
{
    float twice = 0;
    for (int i = 0; i < shape.m_count; ++i)
        twice += b2Cross(shape.m_vertices[i], shape.m_vertices[(i + 1) % shape.m_count]);
    return 0.5f * twice;
}

// Points run counter-clockwise from (radius, 0). The start is not repeated at the end, as paths
// close by themselves.
Path Circle(int points, float radius)
{
    Path path;
    for (int i = 0; i < points; ++i)
    {
        const float a = 6.2831855f * float(i) / float(points);
        path.push_back(Vector2f(radius * std::cos(a), radius * std::sin(a)));
    }
    return path;
}

TEST_F(PolygonCollider2DTest, PathsBecomeConvexPiecesOrNothing)
{
    const Path square = {Vector2f(-2, -2), Vector2f(2, -2), Vector2f(2, 2), Vector2f(-2, 2)};
    const Path hole = {Vector2f(-1, -1), Vector2f(1, -1), Vector2f(1, 1), Vector2f(-1, 1)};
    const Path ell = {Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)};
    // The areas follow from the paths: the L is 2 x 2 less a 1 x 1 corner, so 3, and the square
    // with a hole is 16 - 4 = 12. The circle needs at least two pieces because its 12 points
    // exceed the 8 a piece may have. In the last case three finite points come before the NaN and
    // form a triangle of area 0.5.
    struct
    {
        const char* what;
        std::vector<Path> paths;  // empty: the default pentagon
        int minPieces, maxPieces;
        float area;  // 0: not checked
        uint8_t status;
    } cases[] = {
        {"the default pentagon", {}, 1, 1, 0, kShapeOK},
        {"an L", {ell}, 2, 4, 3, kShapeOK},
        {"a square with a hole", {square, hole}, 2, 16, 12, kShapeOK},
        {"a 12-point circle", {Circle(12, 1)}, 2, 4, 0, kShapeOK},
        {"three collinear points", {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0)}}, 0, 0, 0, kShapeRejected},
        {"a far point voids its path", {{Vector2f(0, 0), Vector2f(1e7f, 0), Vector2f(0, 1)}}, 0, 0, 0, kShapeRejected},
        {"a two-point second path is ignored", {ell, {Vector2f(5, 5), Vector2f(6, 6)}}, 2, 4, 3, kShapeOK},
        {"a nan ends its path", {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(std::nanf(""), 0)}}, 1, 1,
         0.5f, kShapeOK},
    };
    for (const auto& c : cases)
    {
        PolygonCollider2D& polygon = Add<PolygonCollider2D>(Object());
        // Without paths the collider keeps the pentagon it was created with, which is what the
        // first case tests.
        if (!c.paths.empty())
            polygon.SetPaths(c.paths, true);
        const auto& fixtures = polygon.GetFixtures();
        EXPECT_GE(int(fixtures.size()), c.minPieces) << c.what;
        EXPECT_LE(int(fixtures.size()), c.maxPieces) << c.what;
        EXPECT_EQ(polygon.GetShapeStatus(), c.status) << c.what;
        float area = 0;
        for (const b2Fixture* fixture : fixtures)
        {
            const auto& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
            EXPECT_LE(shape.m_count, 8) << c.what;
            if (c.paths.empty())
            {
                EXPECT_EQ(shape.m_count, 5) << c.what;
            }
            area += PieceArea(shape);
        }
        if (c.area != 0)
        {
            EXPECT_NEAR(area, c.area, 1e-4f) << c.what;
        }
    }
    // The queries are in world space. The hole spans x from 99 to 101, so the point at 100 must
    // hit nothing, and 101.5 lies in the solid rim between 101 and 102.
    PolygonCollider2D& holed = Add<PolygonCollider2D>(Object(Vector3f(100, 0, 0)));
    holed.SetPaths({square, hole}, true);
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(100, 0), -1, -INFINITY, INFINITY), nullptr);
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(101.5f, 0), -1, -INFINITY, INFINITY), &holed);
}

TEST_F(PolygonCollider2DTest, ValidationRepeatsBox2DsRules)
{
    const b2Vec2 good[] = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(0, 1)};
    // The first two points are 0.04 apart, below the weld distance of 0.05, so they merge and only
    // two points remain.
    const b2Vec2 shortSide[] = {b2Vec2(0, 0), b2Vec2(0.04f, 0), b2Vec2(0, 1)};
    // The wrap goes from (2, 0) to (0, 0) and back, skipping the middle point. Two hull points are
    // too few for a polygon.
    const b2Vec2 collinear[] = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 0)};
    EXPECT_TRUE(PolygonCollider2D::ValidatePolygonShape(good, 3));
    EXPECT_FALSE(PolygonCollider2D::ValidatePolygonShape(shortSide, 3));
    EXPECT_FALSE(PolygonCollider2D::ValidatePolygonShape(collinear, 3));
    EXPECT_FALSE(PolygonCollider2D::ValidatePolygonShape(good, 2));
}

// A new collider takes the outline of its object's sprite, holes and all;
// without a sprite whose pixels can be read it is a pentagon.
TEST_F(PolygonCollider2DTest, ANewColliderFitsTheSpritesOutline)
{
    auto* texture = MakeObject<Texture2D>();
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
    // Pixels within the larger disk but outside the smaller one are filled, which gives the sprite
    // an outer rim and an inner hole.
    const std::vector<ColorRGBA32> ring = spritemeshtest::Block(
        16, 16, [](int x, int y) { return spritemeshtest::Disk(x, y, 8, 8, 7) && !spritemeshtest::Disk(x, y, 8, 8, 3); });
    texture->SetPixels32(0, ring.data(), int(ring.size()));
    auto* sprite = MakeObject<Sprite>();
    sprite->GetRenderData().texture = texture;
    sprite->SetRect(Rectf(0, 0, 16, 16));
    sprite->SetPixelsToUnits(16);
    auto* blank = MakeObject<Sprite>();
    std::vector<dynamic_array<Vector2f>> outline;
    // These are the same detail, tolerance and hole arguments that the collider passes for its own
    // outline. The paths can therefore be compared for equality, point by point.
    sprite->GenerateOutline(0.25f, 200, true, outline, 0);
    ASSERT_EQ(outline.size(), 2u);  // the rim and the hole

    struct Case
    {
        const char* what;
        Sprite* sprite;  // null: no sprite renderer
        size_t paths;
    };
    for (const Case& c : {Case{"a ring sprite", sprite, 2}, Case{"a sprite without pixels", blank, 1},
                          Case{"no sprite renderer", nullptr, 1}})
    {
        GameObject& go = Object();
        // The renderer has to be in place before the collider is added, because the expected paths
        // are chosen while the collider is being added.
        if (c.sprite != nullptr)
            static_cast<SpriteRenderer*>(AddComponent(go, ClassID_SpriteRenderer))->SetSprite(PPtr<Sprite>(c.sprite));
        auto* polygon = static_cast<PolygonCollider2D*>(AddComponent(go, ClassID_PolygonCollider2D));
        ASSERT_NE(polygon, nullptr) << c.what;
        const std::vector<Path>& paths = polygon->GetPoly().m_Paths;
        ASSERT_EQ(paths.size(), c.paths) << c.what;
        // The two cases without a usable outline end in the fallback, a single path of five
        // points.
        if (c.sprite != sprite)
        {
            EXPECT_EQ(paths[0].size(), 5u) << c.what;
            continue;
        }
        for (size_t p = 0; p < paths.size(); ++p)
            EXPECT_EQ(paths[p], Path(outline[p].begin(), outline[p].end())) << c.what << " path " << p;
    }
    DestroySingleObject(sprite);
    DestroySingleObject(blank);
    DestroySingleObject(texture);
}

// The points under their older name.
struct StoredPoly
{
    PolygonCollider2D::StoredPaths poly;
    // The type name matches the real component, so the written tree looks like a stored collider
    // whose points sit under the older field name.
    static const char* GetTypeString() { return "PolygonCollider2D"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(poly, "m_Poly");
    }
};

TEST_F(PolygonCollider2DTest, TheOldFieldNameLoadsIntoThePoints)
{
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(Object());
    StoredPoly stored;
    stored.poly.m_Paths = {{Vector2f(0, 0), Vector2f(3, 0), Vector2f(0, 3)}};
    TypeTree tree;
    dynamic_array<uint8_t> bytes;
    GenerateTypeTree(stored, tree, 0);
    WriteObjectToVector(stored, bytes);
    // The reader matches fields by name against the tree, which describes the bytes as written.
    // The test passes only if the conversion registered in InitializeClass maps m_Poly to
    // m_Points.
    SafeReadObjectFromVector(polygon, tree, bytes);
    ASSERT_EQ(polygon.GetPoly().m_Paths.size(), 1u);
    EXPECT_EQ(polygon.GetPoly().m_Paths[0][1], Vector2f(3, 0));
}
}  // namespace
