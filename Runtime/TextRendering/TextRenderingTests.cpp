#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/TextRendering/DynamicFace.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/GlyphAtlas.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
using namespace TextRenderingPrivate;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// The library goes with the program, as the engine closes it at its end.
class FreeTypeEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { Ludra_FT_Done_FreeType(); }
};
::testing::Environment* const gFreeType = ::testing::AddGlobalTestEnvironment(new FreeTypeEnvironment);

std::vector<uint8_t> ReadFont(const std::string& name)
{
    std::ifstream in(kDejaVu + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TextRenderingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
    static int Logged(const std::string& text)
    {
        const std::vector<std::string> lines = testlog::Lines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

struct Placed
{
    int x, y;
};
Placed Place(GlyphAtlas& atlas, int width, int height)
{
    Placed at{-1, -1};
    EXPECT_TRUE(atlas.Place(width, height, at.x, at.y)) << width << " x " << height;
    return at;
}

TEST_F(TextRenderingTest, GlyphsPackFromTheCellsOriginNearestCornerFirstAndFillCellsInRowOrder)
{
    GlyphAtlas atlas;
    ASSERT_TRUE(atlas.Reset(8, 4096));
    EXPECT_EQ(atlas.GetCellSize(), 64);  // the next power of two at or above 8 x the font size
    const Placed first = Place(atlas, 10, 4);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    // (0, 4) lies nearer the origin than (10, 0).
    const Placed second = Place(atlas, 10, 4);
    EXPECT_EQ(second.x, 0);
    EXPECT_EQ(second.y, 4);
    const Placed third = Place(atlas, 40, 40);
    EXPECT_EQ(third.x, 10);
    EXPECT_EQ(third.y, 0);
    // Nothing of 60 x 60 fits beside them: the next cell, to the right in the atlas.
    const Placed fourth = Place(atlas, 60, 60);
    EXPECT_EQ(atlas.GetCellIndex(), 1);
    EXPECT_EQ(fourth.x, 64);
    EXPECT_EQ(fourth.y, 0);

    // One cell filling the atlas: the next glyph finds no room at all.
    GlyphAtlas single;
    ASSERT_TRUE(single.Reset(32, 4096));
    EXPECT_EQ(single.GetCellSize(), 256);
    Place(single, 256, 256);
    int x = 0, y = 0;
    EXPECT_FALSE(single.Place(1, 1, x, y));
}

TEST_F(TextRenderingTest, GrowingDoublesTheSmallerSideAndAnAtlasPastTheLimitIsRefusedAndClamped)
{
    GlyphAtlas atlas;
    atlas.Grow(10);
    EXPECT_EQ(atlas.GetWidth(), 256);
    EXPECT_EQ(atlas.GetHeight(), 512);  // equal sides: the height first
    EXPECT_EQ(atlas.GetCellSize(), 64);
    atlas.Grow(10);
    EXPECT_EQ(atlas.GetWidth(), 512);
    EXPECT_EQ(atlas.GetHeight(), 512);

    while (atlas.GetHeight() < 8192)
        atlas.Grow(20);
    EXPECT_EQ(atlas.GetWidth(), 4096);
    EXPECT_EQ(atlas.GetHeight(), 8192);
    EXPECT_FALSE(atlas.Reset(20, 16384));
    EXPECT_EQ(Logged("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                     "single texture. Try using less text or a smaller font size."),
              1);
    EXPECT_EQ(atlas.GetWidth(), 4096);
    EXPECT_EQ(atlas.GetHeight(), 4096);
    EXPECT_TRUE(atlas.Reset(20, 16384));
    // Sizes of any magnitude keep the cell within the atlas.
    atlas.Grow(std::numeric_limits<int>::max());
    EXPECT_EQ(atlas.GetCellSize(), atlas.GetWidth());
    // The device's own limit counts too.
    GlyphAtlas small;
    small.Grow(1);
    EXPECT_FALSE(small.Reset(8, 256));
}

TEST_F(TextRenderingTest, AWideGlyphIsStoredAQuarterTurnedAndFlipped)
{
    GlyphBitmap glyph;
    glyph.width = 10;
    glyph.height = 4;
    for (int i = 0; i < 40; ++i)
        glyph.pixels.push_back(uint8_t(i));
    OrientForAtlas(glyph);
    EXPECT_EQ(glyph.width, 4);
    EXPECT_EQ(glyph.height, 10);
    EXPECT_TRUE(glyph.flipped);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(glyph.pixels[size_t(10 - 1 - x) * 4 + size_t(4 - 1 - y)], uint8_t(y * 10 + x)) << x << ", " << y;
    // Tall ones stay as they are.
    GlyphBitmap tall;
    tall.width = 2;
    tall.height = 3;
    tall.pixels.assign(6, 7);
    OrientForAtlas(tall);
    EXPECT_FALSE(tall.flipped);
    EXPECT_EQ(tall.width, 2);
}

TEST_F(TextRenderingTest, DejaVuFacesNameTheirFamilyAndStyleAndRasteriseInkedGlyphs)
{
    const std::vector<uint8_t> regularBytes = ReadFont("DejaVuSans.ttf");
    const std::vector<uint8_t> boldBytes = ReadFont("DejaVuSans-Bold.ttf");
    ASSERT_FALSE(regularBytes.empty());
    auto regular = DynamicFace::FromMemory(regularBytes.data(), regularBytes.size());
    auto bold = DynamicFace::FromMemory(boldBytes.data(), boldBytes.size());
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(regular->GetFamilyName(), "DejaVu Sans");
    EXPECT_EQ(regular->GetStyle(), 0u);
    EXPECT_EQ(bold->GetStyle(), uint32_t(kStyleBold));

    GlyphBitmap h;
    ASSERT_TRUE(regular->Rasterize('H', 32, 0, 0, 30.0f, h));
    EXPECT_GT(h.width, 10);
    EXPECT_GT(h.height, 20);
    EXPECT_EQ(h.pixels.size(), size_t(h.width) * size_t(h.height));
    EXPECT_EQ(*std::max_element(h.pixels.begin(), h.pixels.end()), 255);
    EXPECT_EQ(h.vert.height, -float(h.height));
    EXPECT_NEAR(h.vert.y + 30.0f, float(h.height), 1.0f);  // an H stands on the base line
    EXPECT_GT(h.advance, h.width);

    // Bold the face lacks is made by widening.
    GlyphBitmap synthetic;
    ASSERT_TRUE(regular->Rasterize('H', 32, kStyleBold, 0, 30.0f, synthetic));
    EXPECT_GT(synthetic.width, h.width);
    // One bit per pixel: only full coverage or none.
    GlyphBitmap mono;
    ASSERT_TRUE(regular->Rasterize('H', 32, 0, 2, 30.0f, mono));
    EXPECT_TRUE(std::all_of(mono.pixels.begin(), mono.pixels.end(), [](uint8_t v) { return v == 0 || v == 255; }));
    ASSERT_TRUE(regular->Rasterize('H', 32, 0, 9, 30.0f, mono));
    EXPECT_EQ(Logged("Unknown font rendering mode."), 1);

    // What the face lacks gives no bitmap; a space gives an advance and no pixels.
    GlyphBitmap missing;
    EXPECT_FALSE(regular->Rasterize(0xE000, 32, 0, 0, 30.0f, missing));
    EXPECT_TRUE(missing.pixels.empty());
    GlyphBitmap space;
    ASSERT_TRUE(regular->Rasterize(' ', 32, 0, 0, 30.0f, space));
    EXPECT_TRUE(space.pixels.empty());
    EXPECT_GT(space.advance, 0);
}

TEST_F(TextRenderingTest, BytesThatAreNoFontAreRefusedWithTheirMessage)
{
    const std::vector<uint8_t> junk(512, 0x5A);
    EXPECT_EQ(DynamicFace::FromMemory(junk.data(), junk.size()), nullptr);
    EXPECT_EQ(DynamicFace::FromMemory(nullptr, 0), nullptr);
    const std::vector<uint8_t> regularBytes = ReadFont("DejaVuSans.ttf");
    // A font cut short is refused too.
    EXPECT_EQ(DynamicFace::FromMemory(regularBytes.data(), 64), nullptr);
    EXPECT_EQ(Logged("Failed to load font from memory"), 3);
}
}  // namespace
