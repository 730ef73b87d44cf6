/*
 * Checks the lighting arithmetic of SphericalHarmonicsL2 on small worked inputs: adding ambient
 * and directional light, widening four terms to nine, weighted sums and the change to gamma space.
 * Sums start from Zero(), because the struct gives its floats no initial value and the adding
 * methods build on what is already there.
 */
#include "Runtime/Math/SphericalHarmonicsL2.h"

#include <gtest/gtest.h>

static SphericalHarmonicsL2 Zero()
{
    SphericalHarmonicsL2 s;
    s.SetZero();
    return s;
}

TEST(SphericalHarmonicsL2, AmbientAndDirectional)
{
    SphericalHarmonicsL2 s = Zero();
    // The alpha of 0.9 must reach no coefficient: all 27 floats are checked, and only the constant
    // terms at 0, 9 and 18 take a colour.
    s.AddAmbientLight(ColorRGBAf(1, 0.5f, 0.25f, 0.9f));
    for (int i = 0; i < 27; ++i)
    {
        float expected = i == 0 ? 1.0f : i == 9 ? 0.5f : i == 18 ? 0.25f : 0.0f;
        EXPECT_EQ(s.sh[i], expected) << i;
    }

    SphericalHarmonicsL2 d = Zero();
    d.AddDirectionalLight(Vector3f(0, 0, 1), ColorRGBAf(1, 1, 1, 1));
    for (int c = 0; c < 3; ++c)
    {
        // The expected values are 4/17, 8/17 and 2.5/17.
        EXPECT_NEAR(d.GetCoefficient(c, 0), 0.23529f, 1e-5f);
        EXPECT_NEAR(d.GetCoefficient(c, 2), 0.47059f, 1e-5f);
        EXPECT_NEAR(d.GetCoefficient(c, 6), 0.14706f, 1e-5f);
        for (int i : {1, 3, 4, 5, 7, 8})
            EXPECT_EQ(d.GetCoefficient(c, i), 0.0f);
    }
}

TEST(SphericalHarmonicsL2, ExpandAndWeights)
{
    SphericalHarmonicsL1 l1;
    for (int i = 0; i < 12; ++i)
        l1.sh[i] = float(i + 1);
    SphericalHarmonicsL2 s;
    s.Expand(l1);
    EXPECT_EQ(s.sh[0], 1.0f);
    // Band 1 changes order: x, y, z in the source become y, z, x at 1, 2, 3 here.
    EXPECT_EQ(s.sh[3], 2.0f); // x
    EXPECT_EQ(s.sh[1], 3.0f); // y
    EXPECT_EQ(s.sh[2], 4.0f); // z
    for (int i = 4; i < 9; ++i)
        EXPECT_EQ(s.sh[i], 0.0f);
    // Channel 2 starts at 2 * 4 = 8 in the source, so its x is l1.sh[9] = 10.
    EXPECT_EQ(s.GetCoefficient(2, 3), 10.0f);

    SphericalHarmonicsL2 acc = Zero();
    acc.AddWeighted(l1, 0.5f);
    acc.AddWeighted(s, 0.5f);
    // 0.5 * 2 from each form of the lighting.
    EXPECT_EQ(acc.sh[3], 2.0f);
    acc += s;
    EXPECT_EQ(acc.sh[3], 4.0f);
}

TEST(SphericalHarmonicsL2, LinearToGamma)
{
    SphericalHarmonicsL2 z = Zero();
    z.LinearToGammaSpace();
    for (float v : z.sh)
        EXPECT_EQ(v, 0.0f);

    SphericalHarmonicsL2 s = Zero();
    for (int c = 0; c < 3; ++c)
        s.GetCoefficient(c, 0) = 1.7724538f;
    s.LinearToGammaSpace();
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(s.GetCoefficient(c, 0), 2.5901953f, 1e-4f);
        for (int i = 1; i < 9; ++i)
            EXPECT_NEAR(s.GetCoefficient(c, i), 0.0f, 1e-6f);
    }

    SphericalHarmonicsL2 d = Zero();
    d.AddAmbientLight(ColorRGBAf(0.3f, 0.3f, 0.3f, 1));
    d.AddDirectionalLight(Normalize(Vector3f(0.3f, 0.8f, -0.2f)), ColorRGBAf(0.6f, 0.6f, 0.6f, 1));
    d.LinearToGammaSpace();
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(d.GetCoefficient(0, i), d.GetCoefficient(1, i));
        EXPECT_EQ(d.GetCoefficient(0, i), d.GetCoefficient(2, i));
    }
}
