/*
 * Pins the results of WexoMath with worked numbers: interpolation and index helpers, hexadecimal
 * text and packed colours, rectangle conversion, springs, distances, and pivots with density
 * scaling. The fixture starts the Kelto runtime before each test, since several results are
 * runtime strings or arrays. Table-driven tests print their inputs on failure, so a broken row can
 * be found without a debugger. Edge inputs such as an empty range, zero time or a zero-length
 * segment are pinned beside the ordinary ones, and callers may depend on those answers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

using LudraEngine::Color;
using LudraEngine::Rect;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using vask::widgets::Pivot;
using vask::widgets::WexoMath;

namespace
{
class WexoMathTest : public ::testing::Test
{
protected:
    // Runs before each test, so one process calls Initialize many times and it has to tolerate
    // that.
    void SetUp() override { Kelto::Initialize(); }
    static std::string Text(System::String* s) { return s->ToUTF8(); }
};
}  // namespace

TEST_F(WexoMathTest, ScalarsIndicesAndAngles)
{
    // The factor is not clamped: 1.5 goes past the end to 15 and -0.5 falls before the start.
    EXPECT_EQ(WexoMath::Lerp(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(WexoMath::Lerp(0, 10, -0.5f), -5.0f);
    struct IndexCase
    {
        int32_t val, max, clamped, repeated;
    };
    // With max 0 there is no valid index: clamping answers -1 and repeating answers 0, so the two
    // cannot be swapped for an empty list. Otherwise repeating wraps, as 9 in 4 leaves 1 and -1 in
    // 5 becomes 4.
    const IndexCase indices[] = {{5, 5, 4, 0}, {-1, 5, 0, 4}, {3, 0, -1, 0}, {-1, 4, 0, 3}, {9, 4, 3, 1}, {7, 0, -1, 0}};
    for (const IndexCase& c : indices)
    {
        EXPECT_EQ(WexoMath::ClampIndex(c.val, c.max), c.clamped) << c.val << " " << c.max;
        EXPECT_EQ(WexoMath::RepeatIndex(c.val, c.max), c.repeated) << c.val << " " << c.max;
    }
    // Whole turns are removed until the angle lies within -180 to 180, and both ends stay as they
    // are: 190 - 360 = -170.
    const float angles[][2] = {{540, 180}, {-540, -180}, {190, -170}, {180, 180}, {-180, -180}};
    for (const auto& a : angles)
        EXPECT_EQ(WexoMath::WrapAngle(a[0]), a[1]) << a[0];
    // The short way from 350 to 10 is 20 degrees upwards, cut to the step of 5. With only 3
    // degrees left the turn lands on the target without overshooting.
    EXPECT_EQ(WexoMath::RotateTowards(350, 10, 5), 355.0f);
    EXPECT_EQ(WexoMath::RotateTowards(0, 3, 5), 3.0f);
    EXPECT_EQ(WexoMath::Wrap01(-0.25f), 0.75f);
}

TEST_F(WexoMathTest, HexadecimalAndPackedColours)
{
    // A character that is no hexadecimal digit reads as 15 like F, so the result cannot tell bad
    // input apart.
    EXPECT_EQ(WexoMath::HexToDecimal(u'g'), 15);
    EXPECT_EQ(WexoMath::HexToDecimal(u'f'), 15);
    EXPECT_EQ(WexoMath::HexToDecimal(u'A'), 10);
    EXPECT_EQ(WexoMath::HexToDecimal(u'7'), 7);
    EXPECT_EQ(WexoMath::DecimalToHexChar(16), u'F');
    EXPECT_EQ(WexoMath::DecimalToHexChar(11), u'B');
    EXPECT_EQ(WexoMath::DecimalToHexChar(3), u'3');
    // Only the low byte is written, so 0x1ab loses its 1; shorter values are padded with zeros, as
    // the next line shows for six digits.
    EXPECT_EQ(Text(WexoMath::DecimalToHex8(0x1ab)), "AB");
    EXPECT_EQ(Text(WexoMath::DecimalToHex24(0x7f00a)), "07F00A");
    EXPECT_EQ(Text(WexoMath::DecimalToHex32(-1)), "FFFFFFFF");

    const Color white{1, 1, 1, 1};
    EXPECT_EQ(WexoMath::ColorToInt(white), -1);
    Color back = WexoMath::IntToColor(-1);
    EXPECT_FLOAT_EQ(back.r, 1.0f);
    EXPECT_FLOAT_EQ(back.a, 1.0f);
    // Red sits in the top byte, which makes this packed value negative; a shift that kept the sign
    // would read red as -1 instead of 255.
    Color red = WexoMath::IntToColor(static_cast<int32_t>(0xFF000000u));
    EXPECT_FLOAT_EQ(red.r, 1.0f) << "the top byte unpacks as unsigned";
    EXPECT_EQ(red.g, 0.0f);
    // The bytes run red, green, blue, alpha from the top: 00, FF, 00, 80, so alpha is 128 of 255.
    EXPECT_FLOAT_EQ(WexoMath::HexToColor(0x00FF0080u).b, 0.0f);
    EXPECT_NEAR(WexoMath::HexToColor(0x00FF0080u).a, 128.0f / 255.0f, 1e-6);

    // The separator stands before each group of eight digits, the first one included.
    EXPECT_EQ(Text(WexoMath::IntToBinary(5, 8)), std::string(LudraLiterals::kWidgetBinarySeparator) + "00000101");
    EXPECT_EQ(Text(WexoMath::IntToBinary(5, 0)), "");
    const std::string sep = LudraLiterals::kWidgetBinarySeparator;
    EXPECT_EQ(Text(WexoMath::IntToBinary(-1, 16)), sep + "11111111" + sep + "11111111");
}

TEST_F(WexoMathTest, RectanglesBetweenPixelsAndTextureCoordinates)
{
    const Rect pixels(16, 8, 32, 24);
    // A texture width of 0 gives the rectangle back unconverted instead of dividing by it.
    Rect same = WexoMath::ConvertToTexCoords(pixels, 0, 64);
    EXPECT_EQ(same.get_x(), 16.0f);
    Rect uv = WexoMath::ConvertToTexCoords(pixels, 64, 64);
    EXPECT_FLOAT_EQ(uv.get_xMin(), 0.25f);
    // Pixel rows count from the top and texture coordinates from the bottom, so the lower edge, 8
    // + 24 = 32, becomes yMin 0.5.
    EXPECT_FLOAT_EQ(uv.get_yMin(), 1.0f - 32.0f / 64.0f);
    Rect back = WexoMath::ConvertToPixels(uv, 64, 64, true);
    EXPECT_EQ(back.get_x(), 16.0f);
    EXPECT_EQ(back.get_y(), 8.0f);
    EXPECT_EQ(back.get_width(), 32.0f);
    EXPECT_EQ(back.get_height(), 24.0f);
    // The edges are rounded, not the size: xMax is 0.4 + 2.2 = 2.6 and rounds to 3, so a width of
    // 2.2 ends as 3.
    Rect rounded = WexoMath::MakePixelPerfect(Rect(0.4f, 1.6f, 2.2f, 2.5f));
    EXPECT_EQ(rounded.get_xMin(), 0.0f);
    EXPECT_EQ(rounded.get_yMin(), 2.0f);
    EXPECT_EQ(rounded.get_xMax(), 3.0f);
    EXPECT_EQ(rounded.get_yMax(), 4.0f);
}

TEST_F(WexoMathTest, ConstrainRectKeepsContentInsideTheArea)
{
    // Wider than the area by 20 and centred on it: no x offset.
    Vector2 centred = WexoMath::ConstrainRect({-60, 0}, {60, 10}, {-50, 0}, {50, 10});
    EXPECT_EQ(centred.x, 0.0f);
    // Left of the area: its left edge comes onto the area's.
    Vector2 left = WexoMath::ConstrainRect({-200, 0}, {-180, 10}, {-50, 0}, {50, 10});
    // The shift is the area's left edge less the content's: -50 - (-200) = 150.
    EXPECT_EQ(left.x, 150.0f);
    EXPECT_EQ(left.y, 0.0f);
}

TEST_F(WexoMathTest, SpringsDoNotDependOnHowTimeIsSplit)
{
    // The strengths lie on both sides of 1000, where a decay of 1 - strength * 0.001 reaches zero;
    // with no time passed the factor must still be 0.
    for (float strength : {0.5f, 8.0f, 1000.0f, 5000.0f})
        EXPECT_EQ(WexoMath::SpringLerp(strength, 0.0f), 0.0f) << strength;
    EXPECT_EQ(WexoMath::SpringLerp(8.0f, 2.0f), WexoMath::SpringLerp(8.0f, 1.0f)) << "frames over a second are capped";
    EXPECT_EQ(WexoMath::SpringLerp(1000.0f, 0.001f), 1.0f) << "one step reaches 1";
    EXPECT_EQ(WexoMath::SpringLerp(0.0f, 10.0f, 1000.0f, 0.001f), 10.0f);
    const float factor = WexoMath::SpringLerp(8.0f, 0.1f);
    EXPECT_GT(factor, 0.0f);
    EXPECT_LT(factor, 1.0f);
    EXPECT_LT(factor, WexoMath::SpringLerp(8.0f, 0.2f));
}

TEST_F(WexoMathTest, SpringDampenDecaysAndHandlesTheOpenStrengths)
{
    struct Case
    {
        float strength, deltaTime;
        float velocityAfter;  // of an incoming velocity of 1
        float step;           // the displacement
    };
    // Half a second counts as 500 steps of a millisecond, each moving the velocity times 0.06, so
    // an undamped velocity of 1 travels 30. From strength 1000 up nothing is left to travel.
    const Case cases[] = {
        {8.0f, 0.0f, 1.0f, 0.0f},           // no time: nothing moves
        {0.0f, 0.5f, 1.0f, 500 * 0.06f},    // no damping: the undamped step, velocity kept
        {-3.0f, 0.5f, 1.0f, 500 * 0.06f},   // negative strength too
        {1000.0f, 0.5f, 0.0f, 0.0f},        // stops
        {4000.0f, 0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // SpringDampen changes the velocity it is given, so each case needs a fresh one.
        Vector3 v(1, 0, 0);
        Vector3 step = WexoMath::SpringDampen(v, c.strength, c.deltaTime);
        EXPECT_FLOAT_EQ(v.x, c.velocityAfter) << c.strength << " " << c.deltaTime;
        EXPECT_FLOAT_EQ(step.x, c.step) << c.strength << " " << c.deltaTime;
        EXPECT_TRUE(std::isfinite(step.x));
    }
    Vector2 v(10, 0);
    Vector2 step = WexoMath::SpringDampen(v, 8.0f, 0.1f);
    EXPECT_LT(v.x, 10.0f);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_GT(step.x, 0.0f);
}

// The decay is kept between calls: a changed strength or frame time must not
// get the previous answer.
TEST_F(WexoMathTest, SpringDampenAnswersEachStrengthAndTimeAfresh)
{
    // The first pair is repeated, then strength alone changes, then time alone, and the last ask
    // returns to the first pair.
    const struct
    {
        float strength, deltaTime;
    } asks[] = {{9.0f, 0.016f}, {9.0f, 0.016f}, {13.0f, 0.016f}, {13.0f, 0.033f}, {9.0f, 0.016f}};
    for (const auto& ask : asks)
    {
        // Rounded, because 0.016f * 1000 need not be exactly 16 and truncating could lose a
        // millisecond.
        const int ms = static_cast<int>(std::lround(ask.deltaTime * 1000.0f));
        // Each millisecond keeps 1 - strength / 1000 of the velocity: strength 9 over 16 ms keeps
        // 0.991 to the 16th, about 0.865.
        const double kept = std::pow(1.0 - ask.strength * 0.001, ms);
        Vector3 v(1, 0, 0);
        WexoMath::SpringDampen(v, ask.strength, ask.deltaTime);
        EXPECT_NEAR(v.x, kept, 1e-5) << ask.strength << " " << ask.deltaTime;
    }
}

TEST_F(WexoMathTest, DistancesToSegmentsAndQuadrilaterals)
{
    // A segment of no length is treated as a point, which gives the 3-4-5 distance.
    EXPECT_EQ(WexoMath::DistancePointToLineSegment({3, 4}, {0, 0}, {0, 0}), 5.0f);
    // The nearest point on the endless line lies before the start, so the distance is taken to the
    // start itself: the root of 4 + 1.
    EXPECT_EQ(WexoMath::DistancePointToLineSegment({-2, 1}, {0, 0}, {10, 0}), std::sqrt(5.0f));
    EXPECT_EQ(WexoMath::DistancePointToLineSegment({5, 3}, {0, 0}, {10, 0}), 3.0f);
    auto* square = Kelto::Array<Vector2>::New(4);
    (*square)[0] = Vector2(0, 0);
    (*square)[1] = Vector2(0, 10);
    (*square)[2] = Vector2(10, 10);
    (*square)[3] = Vector2(10, 0);
    // A point inside the quadrilateral is at distance 0, not at its distance to the nearest edge.
    EXPECT_EQ(WexoMath::DistanceToRectangle(square, {5, 5}), 0.0f);
    EXPECT_EQ(WexoMath::DistanceToRectangle(square, {-3, 5}), 3.0f);
}

TEST_F(WexoMathTest, PivotsRoundTripAndDensityEvensTheHeight)
{
    for (int32_t p = 0; p <= 8; ++p)
        EXPECT_EQ(WexoMath::GetPivot(WexoMath::GetPivotOffset(static_cast<Pivot>(p))), static_cast<Pivot>(p));
    EXPECT_EQ(WexoMath::GetPivot({0.3f, 0.7f}), Pivot::Center);
    EXPECT_EQ(WexoMath::GetPivotOffset(Pivot::TopLeft).y, 1.0f);
    EXPECT_EQ(WexoMath::GetPivotOffset(static_cast<Pivot>(9)).x, 0.0f);
    struct Case
    {
        float height, dpi;
        int32_t platform, expected;
    };
    // The height scales by 96 / dpi: 100 * 96 / 160 = 60. Rising to even adds 1 whatever the sign,
    // so -31 becomes -30.
    const Case cases[] = {
        {31, 96, 1, 32},   // odd results rise to even
        {100, 0, 8, 60},   // unreported density on the phone platform reads as 160
        {100, 0, 1, 100},  // and as 96 elsewhere
        {100, -1, 1, 100}, // a negative density (a headless player's) is unreported too
        {100, -1, 11, 60},
        {-31, 96, 1, -30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WexoMath::AdjustByDPIAt(c.height, c.dpi, c.platform), c.expected) << c.height << " " << c.dpi;
}
