/*
 * Checks the gamma and linear conversions at the points where their formulas change, and the
 * rounding and limiting of float channels to bytes.
 */
#include "Runtime/Math/ColorSpaceConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/Color.h"

TEST(ColorSpace, BranchBoundaries)
{
    EXPECT_FLOAT_EQ(GammaToLinearSpace(0.04045f), 0.04045f / 12.92f);
    // The thresholds of the two directions correspond: 0.04045 / 12.92 is about 0.0031308.
    EXPECT_NEAR(GammaToLinearSpace(0.04045f), 0.00313f, 1e-5f);
    EXPECT_FLOAT_EQ(LinearToGammaSpace(0.0031308f), 12.92f * 0.0031308f);
    EXPECT_NEAR(LinearToGammaSpace(0.0031308f), 0.04045f, 1e-5f);
    EXPECT_EQ(LinearToGammaSpace(1.0f), 1.0f);
    EXPECT_EQ(GammaToLinearSpace(1.0f), 1.0f);
    EXPECT_EQ(LinearToGammaSpace(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(2.0f), std::pow(2.0f, 2.2f));
    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
    // The tolerance is loose because the two power curves use rounded constants and are not exact
    // inverses.
    EXPECT_NEAR(LinearToGammaSpace(GammaToLinearSpace(0.5f)), 0.5f, 1e-3f);
}

TEST(ColorSpace, ColourFormsKeepAlpha)
{
    ColorRGBAf c = GammaToLinearSpace(ColorRGBAf(0.5f, 1.0f, 0.0f, 0.25f));
    EXPECT_EQ(c.a, 0.25f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(LinearToGammaSpace(ColorRGBAf(0, 0, 0, 0.7f)).a, 0.7f);
}

TEST(ColorRGBA32, SetLimitsScalesAndRoundsHalfUp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ColorRGBA32 c;
    c.Set(ColorRGBAf(-0.5f, 0.5f, 1.0f, 1.0001f));
    // 0.5 * 255 + 0.5 is exactly 128, so the half goes up; 1.0001 is limited to 255.
    EXPECT_EQ(c, ColorRGBA32(0, 128, 255, 255));
    c.Set(ColorRGBAf(0.3f, nan, 0.0f, 2.0f / 255.0f));
    // 0.3 * 255 is 76.5, which rounds up to 77, and NaN becomes 0.
    EXPECT_EQ(c, ColorRGBA32(77, 0, 0, 2));
    EXPECT_EQ(ToColorRGBA32(ColorRGBAf(0.3f, 0.5f, -1.0f, 1.0f)), ColorRGBA32(77, 128, 0, 255));
}
