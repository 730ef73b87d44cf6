/*
 * Checks colour evaluation at its edges: times outside 0 to 1, the rounding of the packed blend,
 * keys sharing one time, and a serialization round trip.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ParticleSystemGradients.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(MinMaxGradientTest, TimesPastTheEndUseTheLastKey)
{
    MinMaxGradient g;
    g.minMaxState = kMMGGradient;
    g.maxGradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    g.maxGradient.m_Keys[1] = ColorRGBA32(200, 100, 50, 255);
    // The last key sits before the end of the range, so a time held to 65535 still lies past it.
    g.maxGradient.m_ColorSpaceTime[1] = 40000;
    EXPECT_EQ(g.Evaluate(1.2f, 0).GetUInt32(), ColorRGBA32(200, 100, 50, 255).GetUInt32());
    EXPECT_EQ(g.Evaluate(-1.0f, 0).GetUInt32(), ColorRGBA32(0, 0, 0, 255).GetUInt32());
}

TEST(MinMaxGradientTest, PackedBlendDividesBy256)
{
    MinMaxGradient g;
    g.minMaxState = kMMGRandomBetweenTwoColors;
    g.minColor = ColorRGBA32(0, 0, 0, 0);
    g.maxColor = ColorRGBA32(255, 255, 255, 255);
    // 255 * 255 >> 8 is 254: a random byte of 255 stops just short of the maximum colour.
    EXPECT_EQ(g.Evaluate(0.0f, 255).GetUInt32(), ColorRGBA32(254, 254, 254, 254).GetUInt32());
    EXPECT_EQ(g.Evaluate(0.0f, 0).GetUInt32(), 0u);
    // Falling channels blend as well as rising ones.
    EXPECT_EQ(PackedBlend(ColorRGBA32(255, 10, 255, 10), ColorRGBA32(0, 20, 0, 20), 128).GetUInt32(),
              ColorRGBA32(127, 15, 127, 15).GetUInt32());
}

TEST(MinMaxGradientTest, NeighbouringKeysAtOneTimeDivideByOne)
{
    MinMaxGradient g;
    g.minMaxState = kMMGGradient;
    GradientNEW& k = g.maxGradient;
    k.m_NumColorKeys = 3;
    k.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    k.m_Keys[1] = ColorRGBA32(100, 100, 100, 255);
    k.m_Keys[2] = ColorRGBA32(255, 255, 255, 255);
    k.m_ColorSpaceTime[0] = 0;
    k.m_ColorSpaceTime[1] = 0;
    k.m_ColorSpaceTime[2] = 65535;
    // Keys 0 and 1 both sit at time 0, a span of zero width. The first key's 0 is expected there,
    // not the second key's 100.
    EXPECT_EQ(g.Evaluate(0.0f, 0).r, 0);
    EXPECT_EQ(GetGradientEvalMode(g), kGEMGradient);
}

TEST(MinMaxGradientTest, StoredFormRoundTripsInBothByteOrders)
{
    MinMaxGradient g;
    g.minMaxState = kMMGRandomBetweenTwoGradients;
    g.minColor = ColorRGBA32(1, 2, 3, 4);
    g.minGradient.m_Keys[1] = ColorRGBA32(9, 8, 7, 6);
    g.minGradient.m_ColorSpaceTime[1] = 30000;
    particletest::ExpectRoundTrip(g);
}
