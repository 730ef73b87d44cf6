/*
 * Checks the gradient's integer blending against hand-computed bytes, compares the optimised form
 * with the plain one, and feeds in key counts and key orders that only stored data could contain.
 * The tests write the public key arrays and counts directly, so nothing sorts or repairs the keys
 * unless ValidateKeyCounts is called.
 */
#include "Runtime/Math/Gradient.h"

#include <gtest/gtest.h>

#include <cstdlib>

static ColorRGBA32 Rgba(int r, int g, int b, int a)
{
    return ColorRGBA32(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}

TEST(Gradient, DefaultIsOpaqueWhite)
{
    GradientNEW g;
    for (uint32_t t : {0u, 1000u, 32768u, 65535u})
        EXPECT_EQ(g.Evaluate(t), Rgba(255, 255, 255, 255));
    // The float overload maps negative times to 0 before evaluating.
    EXPECT_EQ(g.Evaluate(-3.0f), Rgba(255, 255, 255, 255));
}

TEST(Gradient, IntegerInterpolation)
{
    GradientNEW g;
    g.m_Keys[0] = Rgba(255, 0, 0, 255);
    g.m_Keys[1] = Rgba(0, 0, 255, 255);
    ColorRGBA32 mid = g.Evaluate(32768u);
    // The weight at 32768 is 128. Red is 255 + floor(-127.5) = 127 and blue is floor(127.5) = 127,
    // so both channels round down.
    EXPECT_EQ(mid.r, 127);
    EXPECT_EQ(mid.g, 0);
    EXPECT_EQ(mid.b, 127);

    // Times are clamped to the key range.
    g.m_ColorSpaceTime[0] = 10000;
    g.m_ColorSpaceTime[1] = 50000;
    EXPECT_EQ(g.Evaluate(0u), Rgba(255, 0, 0, 255));
    EXPECT_EQ(g.Evaluate(65535u), Rgba(0, 0, 255, 255));

    // Alpha keys run on their own times.
    g.m_Keys[0].a = 0;
    g.m_Keys[1].a = 200;
    g.m_AlphaTime[1] = 65535;
    // The colour keys end at 50000, but alpha blends over 0..65535, so each set reaches its last
    // key at its own time.
    EXPECT_EQ(g.Evaluate(65535u).a, 200);
    EXPECT_EQ(g.Evaluate(0u).a, 0);
}

TEST(Gradient, FloatTime)
{
    EXPECT_EQ(GradientNEW::FloatTimeToFixed(-1.0f), 0u);
    EXPECT_EQ(GradientNEW::FloatTimeToFixed(0.5f), 32768u);
    EXPECT_EQ(GradientNEW::FloatTimeToFixed(1.0f), 65535u);
    EXPECT_EQ(GradientNEW::FloatTimeToFixed(7.0f), 65535u);
}

TEST(Gradient, OptimizedEntries)
{
    GradientNEW same;
    OptimizedGradient o;
    same.InitializeOptimized(o);
    EXPECT_EQ(o.keyCount, 2u);
    EXPECT_EQ(o.times[0], 0u);
    EXPECT_EQ(o.times[1], 65535u);
    // Evaluates to 256 + 1 = 257.
    EXPECT_EQ(o.rcp[1], (1u << 24) / 65535u + 1u);

    // Colour times 0 and 65535 and alpha times 0, 16384 and 65535 make five entries, of which two
    // are duplicates.
    GradientNEW g;
    g.m_NumAlphaKeys = 3;
    g.m_AlphaTime[1] = 16384;
    g.m_AlphaTime[2] = 65535;
    g.InitializeOptimized(o);
    ASSERT_EQ(o.keyCount, 3u);
    EXPECT_EQ(o.times[0], 0u);
    EXPECT_EQ(o.times[1], 16384u);
    EXPECT_EQ(o.times[2], 65535u);
}

// The optimised form reproduces the plain evaluation: exactly at its entries,
// and within integer rounding between them.
TEST(Gradient, OptimizedAgreesWithPlain)
{
    // Colour and alpha keys share only time 20000, and the alpha range starts later and ends
    // earlier than the colour range, so merging, clamping and separate blending are all exercised.
    GradientNEW g;
    g.m_NumColorKeys = 4;
    g.m_Keys[0] = Rgba(10, 200, 30, 255);
    g.m_Keys[1] = Rgba(250, 20, 90, 0);
    g.m_Keys[2] = Rgba(0, 128, 255, 128);
    g.m_Keys[3] = Rgba(77, 77, 77, 64);
    g.m_ColorSpaceTime[0] = 0;
    g.m_ColorSpaceTime[1] = 20000;
    g.m_ColorSpaceTime[2] = 41000;
    g.m_ColorSpaceTime[3] = 65535;
    g.m_NumAlphaKeys = 3;
    g.m_AlphaTime[0] = 5000;
    g.m_AlphaTime[1] = 20000;
    g.m_AlphaTime[2] = 60000;

    OptimizedGradient o;
    g.InitializeOptimized(o);
    ASSERT_EQ(o.keyCount, 6u); // 0, 5000, 20000, 41000, 60000, 65535
    for (uint32_t k = 0; k < o.keyCount; ++k)
    {
        EXPECT_EQ(o.Evaluate(o.times[k]), g.Evaluate(o.times[k]));
        // Times must rise strictly; -1 stands in as the predecessor of the first entry.
        EXPECT_LT(k == 0 ? -1 : int(o.times[k - 1]), int(o.times[k]));
    }
    // The stride of 97 samples the whole range at varied offsets within the intervals. A
    // difference of 2 is allowed because the optimised form blends between colours that were
    // already rounded at the merged times.
    for (uint32_t t = 0; t <= 65535; t += 97)
    {
        ColorRGBA32 a = o.Evaluate(t), b = g.Evaluate(t);
        ASSERT_LE(std::abs(a.r - b.r), 2) << t;
        ASSERT_LE(std::abs(a.g - b.g), 2) << t;
        ASSERT_LE(std::abs(a.b - b.b), 2) << t;
        ASSERT_LE(std::abs(a.a - b.a), 2) << t;
    }
}

TEST(Gradient, KeyCountRepair)
{
    GradientNEW one;
    one.m_NumColorKeys = 1;
    one.m_Keys[0] = Rgba(10, 20, 30, 40);
    one.m_Keys[1] = Rgba(99, 99, 99, 99);
    one.m_ColorSpaceTime[0] = 700;
    one.ValidateKeyCounts();
    EXPECT_EQ(one.m_NumColorKeys, 2);
    // Slot 1 takes the colour of slot 0 but keeps 99 as alpha: there are still two alpha keys, and
    // that value belongs to the second.
    EXPECT_EQ(one.m_Keys[1], Rgba(10, 20, 30, 99));
    // The single key's own time of 700 is discarded, since the repaired pair must span the whole
    // range.
    EXPECT_EQ(one.m_ColorSpaceTime[0], 0);
    EXPECT_EQ(one.m_ColorSpaceTime[1], 65535);

    GradientNEW noAlpha;
    noAlpha.m_NumAlphaKeys = 0;
    noAlpha.m_Keys[0].a = 5;
    noAlpha.ValidateKeyCounts();
    EXPECT_EQ(noAlpha.m_NumAlphaKeys, 2);
    // Even with a count of 0, the alpha left in slot 0 is what the repaired keys use.
    EXPECT_EQ(noAlpha.m_Keys[1].a, 5);

    // A stored count past the key arrays is cut to 8, and evaluation never
    // reads past them even before the repair.
    GradientNEW many;
    many.m_NumColorKeys = 200;
    many.m_NumAlphaKeys = 9;
    for (int i = 0; i < 8; ++i)
    {
        // The largest time is 7 * 9000 = 63000, which fits in 16 bits.
        many.m_ColorSpaceTime[i] = uint16_t(i * 9000);
        many.m_AlphaTime[i] = uint16_t(i * 9000);
    }
    OptimizedGradient o;
    many.InitializeOptimized(o);
    // Both sets are read as 8 keys with identical times, so the 16 entries merge to 8.
    EXPECT_EQ(o.keyCount, 8u);
    (void)many.Evaluate(65535u);
    many.ValidateKeyCounts();
    EXPECT_EQ(many.m_NumColorKeys, 8);
    EXPECT_EQ(many.m_NumAlphaKeys, 8);
}

TEST(Gradient, KeysOutOfTimeOrderFromStoredDataTakeAKeyColour)
{
    GradientNEW g;
    g.m_NumColorKeys = 3;
    g.m_Keys[0] = Rgba(10, 10, 10, 255);
    g.m_Keys[1] = Rgba(200, 200, 200, 255);
    g.m_Keys[2] = Rgba(50, 50, 50, 255);
    // Time 0 is raised to 60000, the search stops at the last segment, 100..200, and the offset is
    // capped at its span of 100. The weight is then 256, which gives the third key's 50.
    g.m_ColorSpaceTime[0] = 60000;
    g.m_ColorSpaceTime[1] = 100;
    g.m_ColorSpaceTime[2] = 200;
    // Clamped to the first key's time, past the end of the last segment.
    EXPECT_EQ(g.Evaluate(0u).r, 50);
}
