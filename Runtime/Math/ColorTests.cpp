#include "Runtime/Math/ColorSpaceConversion.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ColorSpace, BranchBoundaries)
{
    EXPECT_FLOAT_EQ(GammaToLinearSpace(0.04045f), 0.04045f / 12.92f);
    EXPECT_NEAR(GammaToLinearSpace(0.04045f), 0.00313f, 1e-5f);
    EXPECT_FLOAT_EQ(LinearToGammaSpace(0.0031308f), 12.92f * 0.0031308f);
    EXPECT_NEAR(LinearToGammaSpace(0.0031308f), 0.04045f, 1e-5f);
    EXPECT_EQ(LinearToGammaSpace(1.0f), 1.0f);
    EXPECT_EQ(GammaToLinearSpace(1.0f), 1.0f);
    EXPECT_EQ(LinearToGammaSpace(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(2.0f), std::pow(2.0f, 2.2f));
    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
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
