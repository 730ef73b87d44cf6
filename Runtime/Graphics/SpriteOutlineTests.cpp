/*
 * Checks the outline code from a texture's pixels to its outputs: pixel bounds, outlines, mesh and
 * bounding rectangle. Some tests go through the sprite's own method, others call the free function
 * directly to reach outputs and settings the method does not offer. The fixture provides a sprite
 * tied to an empty texture and a log recorder, so a test must fill the texture first. Failures are
 * judged by marker values left in the outputs and by the recorded log lines.
 */
#include "Runtime/Graphics/SpriteOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Geometry/SpriteMesh/SpriteMeshTestSupport.h"

namespace
{
using spritemeshtest::Block;
using spritemeshtest::Disk;
using spritemeshtest::Inside;

TEST(SpriteOutline, RectanglePixelBounds)
{
    const struct
    {
        int textureSize;
        Rectf rect;
        bool fails;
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
        EXPECT_EQ(GetSpriteMeshRectPixelBounds(c.textureSize, c.textureSize, c.rect, minX, minY, maxX, maxY), c.fails);
        if (!c.fails)
        {
            EXPECT_EQ(minX, 0);
            EXPECT_EQ(maxX, c.maxX);
        }
    }
}

class SpriteOutlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before recording starts, so lines from an earlier test are not counted in this
        // one.
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        sprite = static_cast<Sprite*>(Object::Produce(ClassID_Sprite, 0, kMemBaseObject, kCreateAndRegister));
        texture = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        texture->Reset();
        sprite->GetRenderData().texture = texture;
        sprite->SetRect(Rectf(0, 0, 16, 16));
        // One unit then spans the whole 16-pixel rectangle, which is where the limit of 0.5 either
        // side of the pivot comes from.
        sprite->SetPixelsToUnits(16);
    }
    void TearDown() override
    {
        DestroySingleObject(sprite);
        DestroySingleObject(texture);
        SetLogEntryHandler(nullptr);
    }
    void FillDisk()
    {
        // On failure this returns from the helper alone, not from the test that called it.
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
                // A pixel's centre is moved from texture pixels to sprite units: column 3 gives
                // (3.5 - 8) / 16 = -0.28125.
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
    // Two empty entries, where a successful run on the single disk would leave one.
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
    // Restores a readable, filled texture, so the failures that follow come from the rectangle and
    // the missing texture and not from the pixels.
    texture->Reset();
    texture->SetIsReadable(true);
    FillDisk();
    testlog::Clear();
    // Reaches to 20 in a texture of 16, past the one pixel of tolerance.
    sprite->SetRect(Rectf(4, 4, 16, 16));
    sprite->GenerateOutline(0.5f, 0, false, outlines, 0);
    sprite->GetRenderData().texture = PPtr<Texture2D>();
    sprite->SetRect(Rectf(0, 0, 16, 16));
    sprite->GenerateOutline(0.5f, 0, false, outlines, 0);
    EXPECT_EQ(outlines.size(), 2u);
    EXPECT_TRUE(testlog::Lines().empty());
}
// The mesh outputs: the outline triangulated, every triangle's winding
// flipped (clockwise, y up), in sprite units; asked for apart, neither is made.
TEST_F(SpriteOutlineTest, TheMeshOutputsComeTogetherOrNotAtAll)
{
    FillDisk();
    std::vector<SpriteRenderVertex> vertices;
    std::vector<uint16_t> indices;
    // The outline output is null here, as the mesh is made from the generator and does not need
    // it.
    GenerateSpriteOutline(texture, 16, Rectf(0, 0, 16, 16), Vector2f(0, 0), 0.5f, 0, false, 0, 1, nullptr, &vertices,
                          &indices, nullptr, nullptr);
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    float area = 0;
    for (size_t i = 0; i < indices.size(); i += 3)
    {
        const Vector3f& a = vertices[indices[i]].pos;
        const Vector3f& b = vertices[indices[i + 1]].pos;
        const Vector3f& c = vertices[indices[i + 2]].pos;
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Each triangle is tested by itself: a negative cross product is clockwise, and zero, a
        // triangle without area, fails too.
        EXPECT_LT(cross, 0) << i;
        area -= cross / 2;
    }
    // The disk's 81 pixels, pushed out by a pixel, in units of 1/16.
    EXPECT_GT(area * 256, 81.0f);
    // One square unit is 16 * 16 = 256 pixels, so the mesh must stay smaller than the whole
    // rectangle.
    EXPECT_LT(area * 256, 256.0f);
    for (const SpriteRenderVertex& v : vertices)
        EXPECT_EQ(v.uv, Vector2f(0, 0));

    testlog::Clear();
    // Indices without a vertex output: the marker values must survive, and the warning must be the
    // only line logged.
    std::vector<uint16_t> alone = {1, 2, 3};
    GenerateSpriteOutline(texture, 16, Rectf(0, 0, 16, 16), Vector2f(0, 0), 0.5f, 0, false, 0, 1, nullptr, nullptr,
                          &alone, nullptr, nullptr);
    EXPECT_EQ(alone, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(testlog::Lines().size(), 1u);
}

// Extrusion 0 still dilates the alpha mask by one pixel; 100 dilates by 32.
TEST_F(SpriteOutlineTest, ExtrusionIsRaisedToOneAndHeldToThirtyTwo)
{
    ASSERT_TRUE(texture->InitTexture(80, 80, kTexFormatRGBA32, 0, 1));
    // A lone pixel at (40, 40) grown by 32 reaches columns 8 to 72, well inside the 80, so the
    // texture's edge cannot hide a difference between 31 and 32.
    const std::vector<ColorRGBA32> pixels = Block(80, 80, [](int x, int y) { return x == 40 && y == 40; });
    texture->SetPixels32(0, pixels.data(), int(pixels.size()));
    const auto bounds = [&](uint32_t extrude) {
        Rectf rect;
        GenerateSpriteOutline(texture, 1, Rectf(0, 0, 80, 80), Vector2f(0, 0), 1.0f, 0, false, extrude, 1, nullptr,
                              nullptr, nullptr, &rect, nullptr);
        return rect;
    };
    // Had 0 been passed on unchanged, the single pixel would be dropped as too small and the
    // rectangle would fall back to the whole 80 x 80 block.
    EXPECT_EQ(bounds(0), bounds(1));
    EXPECT_EQ(bounds(100), bounds(32));
    EXPECT_GT(bounds(32).width, bounds(31).width);
}
}  // namespace
