// An image's shapes from plain numbers: the sliced grid and its shrunk
// borders, tiles and their cut last row, preserved aspect, and each kind
// of fill read back as quads.
#include "LudraUI/UI/Graphics/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Scripting/KeltoManager.h"

namespace ImageGeometryTests
{
using namespace LudraEngine;
using namespace LudraEngine::UI;
using namespace LudraEngine::UI::ImageGeometry;

const Color32 kColor(10, 20, 30, 255);

// An axis-aligned quad read back from its four vertices.
struct Quad
{
    Vector2 min, max, uvMin, uvMax;
};

bool Near(float a, float b)
{
    return std::fabs(a - b) < 1e-4f;
}
bool Same(Color32 a, Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool Near(Vector2 a, Vector2 b)
{
    return Near(a.x, b.x) && Near(a.y, b.y);
}
std::string Text(Vector2 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

class ImageGeometryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Kelto::Initialize();
        RegisterAllStrippedInternalCalls();
        vertices = Kelto::New<VertexList>();
    }

    Vector2 Position(int32_t i) { return Vector2(vertices->get_Item(i).position.x, vertices->get_Item(i).position.y); }
    Vector2 Uv(int32_t i) { return vertices->get_Item(i).uv0; }

    // Every group of four vertices as a quad, after checking that it is laid
    // bottom-left, top-left, top-right, bottom-right in the image's colour.
    std::vector<Quad> Quads()
    {
        std::vector<Quad> quads;
        EXPECT_EQ(vertices->get_Count() % 4, 0);
        for (int32_t i = 0; i + 3 < vertices->get_Count(); i += 4)
        {
            const Quad q{Position(i), Position(i + 2), Uv(i), Uv(i + 2)};
            EXPECT_TRUE(Near(Position(i + 1), Vector2(q.min.x, q.max.y)) &&
                        Near(Position(i + 3), Vector2(q.max.x, q.min.y)))
                << "quad " << i / 4 << " is not a box";
            EXPECT_TRUE(Near(Uv(i + 1), Vector2(q.uvMin.x, q.uvMax.y)) && Near(Uv(i + 3), Vector2(q.uvMax.x, q.uvMin.y)));
            for (int32_t k = i; k < i + 4; ++k)
            {
                const UIVertex& v = vertices->get_Item(k);
                EXPECT_TRUE(Same(v.color, kColor) && v.position.z == 0.0f);
            }
            quads.push_back(q);
        }
        return quads;
    }

    Kelto::Ref<VertexList> vertices;
    Vector2 xy[4], uv[4];
};

// A 10 x 10 pixel sprite with 3-pixel borders over the whole texture.
SpriteMetrics BorderedSprite()
{
    return SpriteMetrics{Vector4(0, 0, 1, 1), Vector4(0.3f, 0.3f, 0.7f, 0.7f), Vector4(0, 0, 0, 0),
                         Vector4(3, 3, 3, 3), Vector2(10, 10)};
}

TEST_F(ImageGeometryTest, SlicedCellsKeepTheirBordersAndShrinkThemToMeet)
{
    // 4 wide, 20 high: the horizontal borders of 3 + 3 become 2 + 2.
    const Rect rect(-2, -10, 4, 20);
    EXPECT_TRUE(GetAdjustedBorders(Vector4(3, 3, 3, 3), rect) == Vector4(2, 3, 2, 3));
    EXPECT_TRUE(GetAdjustedBorders(Vector4(0, 0, 0, 0), Rect(0, 0, 0, 0)) == Vector4(0, 0, 0, 0));

    for (bool fillCenter : {false, true})
    {
        vertices->Clear();
        const SpriteMetrics sprite = BorderedSprite();
        GenerateSlicedSprite(vertices, sprite, rect, 1.0f, fillCenter, kColor, xy, uv);
        const std::vector<Quad> quads = Quads();
        ASSERT_EQ(quads.size(), fillCenter ? 9u : 8u);
        // Column by column from the left, each bottom to top; the first
        // column's cells and the last cell.
        const float columns[] = {-2, 0, 0, 2};
        const float rows[] = {-10, -7, 7, 10};
        const float uvLines[] = {0, 0.3f, 0.7f, 1};
        for (size_t q = 0; q < quads.size(); ++q)
        {
            size_t cell = q;
            if (!fillCenter && q >= 4)
                ++cell;  // the centre cell (1, 1) is the fifth
            const size_t x = cell / 3, y = cell % 3;
            EXPECT_TRUE(Near(quads[q].min, Vector2(columns[x], rows[y])) &&
                        Near(quads[q].max, Vector2(columns[x + 1], rows[y + 1])))
                << "cell " << x << "," << y << ": " << Text(quads[q].min) << " " << Text(quads[q].max);
            EXPECT_TRUE(Near(quads[q].uvMin, Vector2(uvLines[x], uvLines[y])) &&
                        Near(quads[q].uvMax, Vector2(uvLines[x + 1], uvLines[y + 1])));
        }
    }
}

TEST_F(ImageGeometryTest, TilesRepeatTheCentreAndCutTheLastTile)
{
    // An unbordered 1-unit sprite whose uvs span 0.25..0.75 on both axes.
    const SpriteMetrics sprite{Vector4(0, 0, 1, 1), Vector4(0.25f, 0.25f, 0.75f, 0.75f), Vector4(0, 0, 0, 0),
                               Vector4(0, 0, 0, 0), Vector2(1, 1)};
    GenerateTiledSprite(vertices, &sprite, Rect(10, 20, 2.5f, 1), 1.0f, true, false, kColor);
    std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_TRUE(Near(quads[1].min, Vector2(11, 20)) && Near(quads[1].max, Vector2(12, 21)));
    EXPECT_TRUE(Near(quads[1].uvMax, Vector2(0.75f, 0.75f)));
    // The last tile is half a tile: half its width and half its uvs.
    EXPECT_TRUE(Near(quads[2].min, Vector2(12, 20)) && Near(quads[2].max, Vector2(12.5f, 21)));
    EXPECT_TRUE(Near(quads[2].uvMin, Vector2(0.25f, 0.25f)) && Near(quads[2].uvMax, Vector2(0.5f, 0.75f)));

    // 250 x 10 units of 1 x 1 tiles would need 250 along x: both axes get
    // 100 tiles, of 2.5 x 0.1.
    vertices->Clear();
    GenerateTiledSprite(vertices, &sprite, Rect(0, 0, 250, 10), 1.0f, true, false, kColor);
    quads = Quads();
    ASSERT_EQ(quads.size(), 100u * 100u);
    EXPECT_TRUE(Near(quads[0].max, Vector2(2.5f, 0.1f)));
    EXPECT_TRUE(Near(quads.back().max, Vector2(250, 10)));

    // Without the centre only a bordered sprite's edges and corners remain:
    // with 3-pixel borders in 16 x 16 units, the 4-unit centre repeats
    // 3 times along each edge (the last cut to 2 units), plus 4 corners.
    vertices->Clear();
    const SpriteMetrics bordered = BorderedSprite();
    GenerateTiledSprite(vertices, &bordered, Rect(0, 0, 16, 16), 1.0f, false, true, kColor);
    quads = Quads();
    ASSERT_EQ(quads.size(), 4u * 3u + 4u);
    // The first left-edge tile and the last corner.
    EXPECT_TRUE(Near(quads[0].min, Vector2(0, 3)) && Near(quads[0].max, Vector2(3, 7)));
    EXPECT_TRUE(Near(quads[0].uvMin, Vector2(0, 0.3f)) && Near(quads[0].uvMax, Vector2(0.3f, 0.7f)));
    EXPECT_TRUE(Near(quads.back().min, Vector2(13, 13)) && Near(quads.back().max, Vector2(16, 16)));
    EXPECT_TRUE(Near(quads.back().uvMin, Vector2(0.7f, 0.7f)) && Near(quads.back().uvMax, Vector2(1, 1)));
}

TEST_F(ImageGeometryTest, DrawingDimensionsLeaveOutPaddingAndKeepTheAspect)
{
    // A 2:1 sprite in a square centred on its pivot: half the height, centred.
    SpriteMetrics wide{Vector4(0, 0, 1, 1), Vector4(0, 0, 1, 1), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0),
                       Vector2(200, 100)};
    EXPECT_TRUE(GetDrawingDimensions(&wide, Rect(-50, -50, 100, 100), Vector2(0.5f, 0.5f), true) ==
                Vector4(-50, -25, 50, 25));
    // A 1:2 sprite keeps the full height and moves by the pivot on x.
    SpriteMetrics tall = wide;
    tall.size = Vector2(50, 100);
    EXPECT_TRUE(GetDrawingDimensions(&tall, Rect(0, 0, 100, 100), Vector2(0, 0), true) == Vector4(0, 0, 50, 100));
    // Packing cut 10 transparent pixels off the left and 30 off the top of a
    // 100 x 100 sprite: that margin stays empty instead of stretching.
    SpriteMetrics packed = wide;
    packed.size = Vector2(100, 100);
    packed.padding = Vector4(10, 0, 0, 30);
    EXPECT_TRUE(GetDrawingDimensions(&packed, Rect(0, 0, 200, 200), Vector2(0, 0), false) == Vector4(20, 0, 200, 140));
    // No sprite, or a sprite of no pixels: the whole rectangle.
    packed.size = Vector2(0, 0);
    EXPECT_TRUE(GetDrawingDimensions(&packed, Rect(1, 2, 3, 4), Vector2(0, 0), true) == Vector4(1, 2, 4, 6));
    EXPECT_TRUE(GetDrawingDimensions(nullptr, Rect(1, 2, 3, 4), Vector2(0, 0), true) == Vector4(1, 2, 4, 6));
}

TEST_F(ImageGeometryTest, FillsCutBarsAndPies)
{
    // Corner positions of each emitted quad over the 100 x 100 area from
    // (0, 0), uvs 0..1 (so a uv is the position / 100 wherever the cut leaves
    // the texture fixed).
    struct Case
    {
        const char* name;
        FillSettings fill;
        std::vector<Vector2> corners;
    };
    const auto H = ImageFillMethod::Horizontal, V = ImageFillMethod::Vertical, R90 = ImageFillMethod::Radial90,
               R180 = ImageFillMethod::Radial180, R360 = ImageFillMethod::Radial360;
    const std::vector<Case> cases = {
        {"horizontal from the left, a quarter", {H, 0.25f, true, 0}, {{0, 0}, {0, 100}, {25, 100}, {25, 0}}},
        {"horizontal from the right, a quarter", {H, 0.25f, true, 1}, {{75, 0}, {75, 100}, {100, 100}, {100, 0}}},
        {"vertical from the top, a half", {V, 0.5f, true, 1}, {{0, 50}, {0, 100}, {100, 100}, {100, 50}}},
        {"radial 90 almost full, counter-clockwise: whole", {R90, 0.9995f, false, 0},
         {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
        {"radial 360 from the bottom, clockwise, a quarter: the lower-left quarter whole", {R360, 0.25f, true, 0},
         {{0, 0}, {0, 50}, {50, 50}, {50, 0}}},
        {"radial 180 from the bottom, a half: one half", {R180, 0.5f, true, 0}, {{0, 0}, {0, 100}, {50, 100}, {50, 0}}},
        {"radial 90 half, clockwise: the triangle above the diagonal", {R90, 0.5f, true, 0},
         {{0, 0}, {0, 100}, {100, 100}, {100, 100}}},
        {"radial 360, amount 1: one whole quad", {R360, 1.0f, true, 2}, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
        {"radial 180, amount 1: one whole quad", {R180, 1.0f, false, 3}, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
        {"below the least amount: nothing", {R360, 0.0005f, true, 0}, {}},
        {"a bar below the least amount: nothing", {H, 0.0005f, true, 0}, {}},
    };
    for (const Case& c : cases)
    {
        vertices->Clear();
        GenerateFilledSprite(vertices, Vector4(0, 0, 100, 100), Vector4(0, 0, 1, 1), c.fill, kColor, xy, uv);
        ASSERT_EQ(vertices->get_Count(), static_cast<int32_t>(c.corners.size())) << c.name;
        for (int32_t i = 0; i < vertices->get_Count(); ++i)
        {
            EXPECT_TRUE(Near(Position(i), c.corners[i])) << c.name << ", corner " << i << ": " << Text(Position(i));
            EXPECT_TRUE(Near(Uv(i), c.corners[i] / 100.0f)) << c.name << ", uv " << i << ": " << Text(Uv(i));
            EXPECT_TRUE(Same(vertices->get_Item(i).color, kColor));
        }
    }

    // Almost full clockwise cuts a thin wedge off along the bottom edge: the
    // bottom-right corner rises a little above the bottom.
    vertices->Clear();
    GenerateFilledSprite(vertices, Vector4(0, 0, 100, 100), Vector4(0, 0, 1, 1), {R90, 0.9995f, true, 0}, kColor, xy,
                         uv);
    ASSERT_EQ(vertices->get_Count(), 4);
    EXPECT_TRUE(Near(Position(3).x, 100));
    EXPECT_GT(Position(3).y, 0.01f);
    EXPECT_LT(Position(3).y, 0.2f);
    EXPECT_TRUE(Near(Position(0), Vector2(0, 0)) && Near(Position(2), Vector2(100, 100)));
}

TEST_F(ImageGeometryTest, PointsMapToSpritePixels)
{
    // A 10 x 10 sprite with 3-pixel borders drawn 40 x 20 (pixels per unit 1).
    const Rect rect(0, 0, 40, 20);
    const Vector4 border(3, 3, 3, 3);
    const Vector2 size(10, 10);
    struct Case
    {
        ImageType type;
        Vector2 local, pixel;
    };
    const Case cases[] = {
        {ImageType::Simple, {20, 10}, {5, 5}},
        {ImageType::Filled, {40, 0}, {10, 0}},
        {ImageType::Sliced, {2, 2}, {2, 2}},     // in the first borders: unchanged
        {ImageType::Sliced, {39, 19}, {9, 9}},   // in the far borders: moved by the size difference
        {ImageType::Sliced, {20, 10}, {5, 5}},   // the centre stretched over the sprite's centre
        {ImageType::Tiled, {3.5f, 4}, {3.5f, 4}},
        {ImageType::Tiled, {8, 8}, {4, 4}},      // 5 past the border wraps the 4-pixel centre once
    };
    for (const Case& c : cases)
    {
        const Vector2 pixel = MapCoordinate(c.local, rect, c.type, size, border, 1.0f);
        EXPECT_TRUE(Near(pixel, c.pixel)) << static_cast<int>(c.type) << " " << Text(c.local) << " -> " << Text(pixel);
    }
}
}  // namespace ImageGeometryTests
