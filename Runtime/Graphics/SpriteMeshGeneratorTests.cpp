/*
 * Checks the mesh generator on small pixel blocks, then the sprite outline code that feeds it,
 * using a real sprite and texture. A predicate paints a block, MakeShape traces it, and the paths
 * read back afterwards are compared with known areas, signs and vertex counts. Winding is judged
 * by signed area and containment by an even-odd test, neither of which relies on the generator.
 * The outline tests share a fixture that supplies a sprite, its texture and a log recorder; the
 * fixture leaves the texture without pixels, so a test fills it before asking for outlines.
 */
#include "Runtime/Graphics/SpriteMeshGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/LogCapture.h"

namespace
{
// A w x h block, opaque where `opaque(x, y)` holds.
std::vector<ColorRGBA32> Block(int w, int h, const std::function<bool(int, int)>& opaque)
{
    // Rows follow one another, so pixel (x, y) sits at y * w + x: in a 4 x 4 block, (1, 2) is
    // element 9.
    std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = opaque(x, y) ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
    return pixels;
}

bool Disk(int x, int y, float cx, float cy, float r)
{
    // The pixel's centre is tested, half a pixel in from its corner, so a disk around a whole
    // coordinate comes out symmetric: centre 12 and radius 9 touch columns 3 to 20.
    const float dx = float(x) + 0.5f - cx;
    const float dy = float(y) + 0.5f - cy;
    return dx * dx + dy * dy <= r * r;
}

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(const std::vector<SpriteMeshGenerator::vertex>& v)
{
    // The shoelace sum. The corners (0,0), (4,0), (4,4), (0,4) add 0 + 16 + 16 + 0 = 32, twice the
    // square's 16; the modulo below closes the polygon from the last point to the first.
    float sum = 0;
    for (size_t i = 0; i < v.size(); ++i)
    {
        const Vector2f& a = v[i].p;
        const Vector2f& b = v[(i + 1) % v.size()].p;
        sum += a.x * b.y - a.y * b.x;
    }
    return sum;
}

// Even-odd test of p against the polygon of `count` points.
bool Inside(size_t count, const std::function<Vector2f(size_t)>& at, const Vector2f& p)
{
    // Counts the edges hit by a ray from p towards larger x; an odd count means inside. j trails i
    // and starts at the last point, so the closing edge is included.
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++)
    {
        const Vector2f a = at(i);
        const Vector2f b = at(j);
        // An edge counts only when exactly one of its ends lies above p. That skips horizontal
        // edges before the division by b.y - a.y, and keeps a vertex level with p from being
        // counted for both edges when the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

TEST(SpriteMeshGenerator, AnOpaqueSquareGivesItsOwnCornersCounterClockwise)
{
    const std::vector<ColorRGBA32> pixels = Block(4, 4, [](int, int) { return true; });
    SpriteMeshGenerator generator;
    // After the block's size come the detail, the alpha tolerance, the hole flag and the
    // extrusion; the last argument picks the simplification mode.
    generator.MakeShape(pixels.data(), 4, 4, 0, 0, false, 0, 1.0f, 1);
    ASSERT_EQ(generator.GetPathCount(), 1);
    EXPECT_EQ(generator.GetPath(0).sign, '+');
    EXPECT_EQ(generator.GetPath(0).area, 16.0f);
    const SpriteMeshGenerator::path square = generator.GetOptimizedPath(0);
    ASSERT_EQ(square.vertices.size(), 4u);
    // Twice the area of 16, and positive. It also rules out a repeated corner, which the check of
    // single vertices below would let through.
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
    // A lone pixel has an area of 1, under the minimum of four.
    const std::vector<ColorRGBA32> dot = Block(3, 3, [](int x, int y) { return x == 1 && y == 1; });
    generator.MakeShape(dot.data(), 3, 3, 0, 0, true, 0, 1.0f, 1);
    EXPECT_EQ(generator.GetPathCount(), 0);
    // Without a contour there are no bounds, so a caller has to bring its own fallback rectangle.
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
        // Expected signs in path order, the outer contour before its hole. A quarter of the 12 x
        // 12 block is 36, and the hole's reported area of 16 falls below it, so the negative
        // detail of the last case leaves only '+'.
        std::vector<int> signs;
    } cases[] = {{true, 0.0f, {'+', '-'}}, {false, 0.0f, {'+'}}, {true, -1.0f, {'+'}}};
    for (const auto& c : cases)
    {
        // One generator serves all cases, so each run must replace the paths of the run before:
        // the second case would show a '-' left over from the first.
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
    // Four pixels are exactly the minimum area, so the contour is kept even without extrusion.
    generator.MakeShape(pixels.data(), 6, 6, 0, 0, false, 0, 1.0f, 1);
    ASSERT_EQ(generator.GetPathCount(), 1);
    EXPECT_EQ(generator.GetPath(0).area, 4.0f);
    // A plus of twelve pixels, whose four inner corners the tracer cuts diagonally.
    generator.MakeShape(pixels.data(), 6, 6, 0, 0, false, 1, 1.0f, 1);
    ASSERT_EQ(generator.GetPathCount(), 1);
    // The plus covers 4 + 4 * 2 = 12 pixels, and each of the four diagonal cuts adds half a pixel:
    // 12 + 2 = 14.
    EXPECT_EQ(generator.GetPath(0).area, 14.0f);
}

// More detail for the generator keeps fewer vertices; the cost-driven mode
// keeps every opaque pixel inside, the subdividing mode keeps four at detail 1.
TEST(SpriteMeshGenerator, SimplificationFollowsTheDetail)
{
    const std::vector<ColorRGBA32> pixels = Block(24, 24, [](int x, int y) { return Disk(x, y, 12, 12, 9); });
    // Vertex counts at detail 0 and at detail 0.9, compared once both runs are done.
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
                // Only opaque pixels are tested: a simplified outline may take in transparent
                // ones, but must not cut off the centre of an opaque one.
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

    // The last argument, 0, selects the subdividing mode; the runs above pass 1 for the
    // cost-driven one. Containment is not checked here, only that at least a triangle is left.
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
    // The estimate that evaluateLOD works from exists only once a shape has been made; the empty
    // generator below has none.
    generator.MakeShape(pixels.data(), 4, 4, 0, 0, false, 0, 1.0f, 1);
    // The two ends of the result's range: a second argument of 0 gives 1, a very large one gives
    // 0.
    EXPECT_EQ(generator.evaluateLOD(1.0f, 0.0f), 1.0f);
    EXPECT_EQ(generator.evaluateLOD(1.0f, 1e6f), 0.0f);
    SpriteMeshGenerator empty;
    EXPECT_EQ(empty.evaluateLOD(1.0f, 10.0f), 1.0f);  // no estimate: no division by zero
}

TEST(SpriteOutline, RectanglePixelBounds)
{
    const struct
    {
        int textureSize;
        Rectf rect;
        bool fails;
        // Compared only in the rows that succeed; in the failing ones it plays no part.
        int maxX;
    } cases[] = {
        {16, Rectf(0.5f, 0.5f, 10, 10), false, 11},
        {15, Rectf(0, 0, 16, 16), false, 15},  // one pixel of rounding overhang, cut off
        {15, Rectf(0, 0, 17, 16), true, 17},
        {16, Rectf(-0.5f, 0, 4, 4), true, 4},
    };
    for (const auto& c : cases)
    {
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        // In the first row 0.5 + 10 = 10.5 rounds up to 11, while the left edge rounds down to 0.
        EXPECT_EQ(GetSpriteMeshRectPixelBounds(c.textureSize, c.textureSize, c.rect, minX, minY, maxX, maxY), c.fails);
        if (!c.fails)
        {
            EXPECT_EQ(minX, 0);
            EXPECT_EQ(maxX, c.maxX);
        }
    }
}

// Gives each test a fresh sprite and texture and records what is logged meanwhile.
class SpriteOutlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        sprite = static_cast<Sprite*>(Object::Produce(ClassID_Sprite, 0, kMemBaseObject, kCreateAndRegister));
        texture = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        texture->Reset();
        sprite->GetRenderData().texture = texture;
        sprite->SetRect(Rectf(0, 0, 16, 16));
        // Sixteen pixels to the unit make the 16-pixel rectangle one unit wide, so with the pivot
        // at its centre the coordinates run from -0.5 to 0.5.
        sprite->SetPixelsToUnits(16);
    }
    void TearDown() override
    {
        DestroySingleObject(sprite);
        DestroySingleObject(texture);
        // The recorder goes last, so messages logged while the objects are destroyed still reach
        // it.
        SetLogEntryHandler(nullptr);
    }
    void FillDisk()
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
        const std::vector<ColorRGBA32> pixels = Block(16, 16, [](int x, int y) { return Disk(x, y, 8, 8, 5); });
        texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    }
    Sprite* sprite = nullptr;
    Texture2D* texture = nullptr;
};

// In sprite units around the pivot: the disk's pixels all lie inside the
// outline, which stays within the sprite.
TEST_F(SpriteOutlineTest, TheOutlineEnclosesTheOpaquePixelsInSpriteUnits)
{
    FillDisk();
    SpriteOutlines outlines;
    // The extrusion of -1 takes the sprite's own, which the fixture leaves at its initial 0.
    sprite->GenerateOutline(0.5f, 0, false, outlines, -1);
    ASSERT_EQ(outlines.size(), 1u);
    const dynamic_array<Vector2f>& outline = outlines[0];
    ASSERT_GE(outline.size(), 4u);
    for (size_t i = 0; i < outline.size(); ++i)
    {
        EXPECT_LE(std::fabs(outline[i].x), 0.5f);
        EXPECT_LE(std::fabs(outline[i].y), 0.5f);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            if (Disk(x, y, 8, 8, 5))
            {
                EXPECT_TRUE(Inside(outline.size(), [&](size_t i) { return outline[i]; },
                                   Vector2f((float(x) + 0.5f - 8) / 16, (float(y) + 0.5f - 8) / 16)))
                    << x << "," << y;
            }
        }
}

// Nothing changes without pixels to read (reported), without a texture, or
// for a rectangle outside the texture.
TEST_F(SpriteOutlineTest, WithoutPixelsTheOutlinesStayAsTheyWere)
{
    // Two empty outlines serve as a marker: a run that stored its result would resize the list to
    // the number of paths, which is one for the disk.
    SpriteOutlines outlines(2);
    // Uploaded and no longer readable: its pixels are gone from the CPU side.
    InstallRecordingGfxDevice();
    FillDisk();
    texture->Apply(false, true);
    sprite->GenerateOutline(0.5f, 0, false, outlines, 0);
    DestroyRealGfxDevice();
    EXPECT_EQ(outlines.size(), 2u);
    EXPECT_TRUE(testlog::Contains("Sprite outline generation failed - could not read texture pixel data. Did you "
                                  "forget to make the texture readable?"));
    texture->Reset();
    texture->SetIsReadable(true);
    FillDisk();
    // The first failure was reported, so the log is emptied to show that the next two are silent.
    testlog::Clear();
    // The right edge is at 4 + 16 = 20, beyond the 17 tolerated for a texture of 16.
    sprite->SetRect(Rectf(4, 4, 16, 16));
    sprite->GenerateOutline(0.5f, 0, false, outlines, 0);
    sprite->GetRenderData().texture = PPtr<Texture2D>();
    // The rectangle fits again, so only the missing texture can stop this call.
    sprite->SetRect(Rectf(0, 0, 16, 16));
    sprite->GenerateOutline(0.5f, 0, false, outlines, 0);
    EXPECT_EQ(outlines.size(), 2u);
    EXPECT_TRUE(testlog::Lines().empty());
}
}  // namespace
