/*
 * Checks the colours that ColorModule and ColorBySpeedModule multiply into a caller's array, for
 * fixed, random and gradient settings. The tests start mostly from white, so the result shows the
 * module's own colour directly.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(ColorModuleTest, AFixedColourTintsAndWhiteKeepsColours)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 1);
    ColorModule m;
    ColorRGBA32 colors[1] = {ColorRGBA32(200, 100, 50, 77)};
    m.Update(ps, colors, 0, 1);
    // The default colour is white: a channel of 255 scales by 256 / 256 and changes nothing.
    EXPECT_EQ(colors[0].GetUInt32(), ColorRGBA32(200, 100, 50, 77).GetUInt32());
    m.GetGradient().maxColor = ColorRGBA32(128, 128, 128, 255);
    m.Update(ps, colors, 0, 1);
    // A channel of 128 scales by 129 / 256, so 200 becomes 25800 >> 8 = 100. Alpha 255 leaves the
    // 77 alone.
    EXPECT_EQ(colors[0].GetUInt32(),
              ColorRGBA32((200 * 129) >> 8, (100 * 129) >> 8, (50 * 129) >> 8, 77).GetUInt32());
}

TEST(ColorModuleTest, RandomColoursAreFixedPerParticleAndUnrelatedBetweenModules)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 2);
    ColorModule life;
    ColorBySpeedModule speed;
    for (MinMaxGradient* g : {&life.GetGradient(), &speed.GetGradient()})
    {
        g->minMaxState = kMMGRandomBetweenTwoColors;
        g->minColor = ColorRGBA32(0, 0, 0, 255);
    }
    ColorRGBA32 a[2], b[2], again[2];
    for (ColorRGBA32* c : {a, b, again})
        c[0] = c[1] = ColorRGBA32(255, 255, 255, 255);
    life.Update(ps, a, 0, 2);
    speed.Update(ps, b, 0, 2);
    EXPECT_NE(a[0].r, a[1].r);
    EXPECT_NE(a[0].r, b[0].r);
    // Ageing the particle must not change its pick, which depends on the seed and the module's
    // offset only.
    ps.lifetime[0] = 0.1f;
    life.Update(ps, again, 0, 2);
    EXPECT_EQ(again[0].r, a[0].r);
}

TEST(ColorModuleTest, ByTheSpeedRangeAndItsConsistency)
{
    ColorBySpeedModule m;
    m.Range() = Vector2f(5.0f, 5.0f);
    m.CheckConsistency();
    EXPECT_FLOAT_EQ(m.Range().x, 4.999f);
    m.Range() = Vector2f(0.0f, 10.0f);
    MinMaxGradient& g = m.GetGradient();
    g.minMaxState = kMMGGradient;
    // Only the first key turns black; the end of the gradient keeps its default white.
    g.maxGradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 2);
    // Speed 20 is twice the range's end, so the parameter must be held at the end.
    ps.velocity[1] = Vector3f(20.0f, 0.0f, 0.0f);
    ColorRGBA32 c[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    m.Update(ps, c, 0, 2);
    EXPECT_EQ(c[0].r, 0);    // at rest: the gradient's start
    EXPECT_EQ(c[1].r, 255);  // past the range: its end
}

TEST(ColorModuleTest, AGradientRunsFromBirthToDeath)
{
    ColorModule m;
    MinMaxGradient& g = m.GetGradient();
    g.minMaxState = kMMGGradient;
    g.maxGradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 2);
    ps.lifetime[1] = 0.0f;  // at its end
    ColorRGBA32 c[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    m.Update(ps, c, 0, 2);
    EXPECT_EQ(c[0].r, 0);
    EXPECT_EQ(c[1].r, 255);
    // Random between two gradients blends the two at the particle's age.
    g.minMaxState = kMMGRandomBetweenTwoGradients;
    // The lower gradient is black throughout, while the upper one is white at the end, where
    // particle 1 is. Its red therefore depends on the random blend alone.
    g.minGradient.m_Keys[0] = g.minGradient.m_Keys[1] = ColorRGBA32(0, 0, 0, 255);
    ColorRGBA32 d[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    m.Update(ps, d, 0, 2);
    // Repeats the module's own pick, seed plus offset, to get the exact blend byte expected for
    // particle 1.
    const uint32_t r8 = RandomToByte(GenerateRandomWord(ps.randomSeed[1] + ColorModule::kRandomOffset));
    EXPECT_EQ(d[1].r, TintColor(ColorRGBA32(255, 255, 255, 255), PackedBlend(ColorRGBA32(0, 0, 0, 255),
                                                                              ColorRGBA32(255, 255, 255, 255), r8))
                          .r);
}
