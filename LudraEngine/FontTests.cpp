/*
 * Checks the values CharacterInfo derives from its stored rectangles: the pixel metrics and the
 * four texture corners. Both tests build glyphs with one helper, which fixes the texture rectangle
 * and lets each test choose the quad, ascent, advance and flip.
 */
#include <gtest/gtest.h>

#include "LudraEngine/Font.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"

namespace
{
using namespace LudraEngine;

CharacterInfo Glyph(Rect vert, int32_t ascent, float width, bool flipped)
{
    CharacterInfo info{};
    info.vert = vert;
    info.ascent = ascent;
    info.width = width;
    info.flipped = flipped;
    // These are sums of powers of two, so the corners computed from them are exact and Same can
    // compare floats with ==.
    info.uv = Rect(0.25f, 0.5f, 0.125f, 0.0625f);
    return info;
}
bool Same(Vector2 a, Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}

TEST(CharacterInfo, MetricsComeFromTheQuadAndTheAscentTruncatedTowardZero)
{
    LudraEngine::testing::StartScripting();
    // The top is 11 + (-2) = 9, and the bottom is 11 + (-2 - 12) = -3.
    const CharacterInfo info = Glyph(Rect(1, -2, 10, -12), 11, 7.9f, false);
    EXPECT_EQ(info.get_glyphWidth(), 10);
    EXPECT_EQ(info.get_glyphHeight(), 12);
    EXPECT_EQ(info.get_bearing(), 1);
    EXPECT_EQ(info.get_minX(), 1);
    EXPECT_EQ(info.get_maxX(), 11);
    EXPECT_EQ(info.get_maxY(), 9);
    EXPECT_EQ(info.get_minY(), -3);
    EXPECT_EQ(info.get_advance(), 7);
    // Negative fractions truncate toward zero, not down.
    EXPECT_EQ(Glyph(Rect(-1.5f, -2.5f, 3, -4), 0, -2.5f, false).get_bearing(), -1);
    // With ascent 0 the top is -2.5 cut to -2; rounding down would give -3.
    EXPECT_EQ(Glyph(Rect(-1.5f, -2.5f, 3, -4), 0, -2.5f, false).get_maxY(), -2);
    EXPECT_EQ(Glyph(Rect(-1.5f, -2.5f, 3, -4), 0, -2.5f, false).get_advance(), -2);
}

TEST(CharacterInfo, AFlippedGlyphSwapsOnlyItsBottomRightAndTopLeftCorners)
{
    const CharacterInfo plain = Glyph(Rect(0, 0, 1, -1), 0, 1, false);
    const CharacterInfo flipped = Glyph(Rect(0, 0, 1, -1), 0, 1, true);
    const Vector2 bl(0.25f, 0.5f), br(0.375f, 0.5f), tr(0.375f, 0.5625f), tl(0.25f, 0.5625f);
    EXPECT_TRUE(Same(plain.get_uvBottomLeft(), bl));
    EXPECT_TRUE(Same(plain.get_uvBottomRight(), br));
    EXPECT_TRUE(Same(plain.get_uvTopRight(), tr));
    EXPECT_TRUE(Same(plain.get_uvTopLeft(), tl));
    EXPECT_TRUE(Same(flipped.get_uvBottomLeft(), bl));
    // The flipped glyph's bottom right must read (0.25, 0.5625), the plain glyph's top left.
    EXPECT_TRUE(Same(flipped.get_uvBottomRight(), tl));
    EXPECT_TRUE(Same(flipped.get_uvTopRight(), tr));
    EXPECT_TRUE(Same(flipped.get_uvTopLeft(), br));
    EXPECT_TRUE(Same(flipped.get_uvBottomRightUnFlipped(), br));
}
}  // namespace
