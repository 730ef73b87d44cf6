#include "Runtime/Math/Random/Rand.h"

#include <gtest/gtest.h>

TEST(Rand, SeedAndSteps)
{
    Rand r(0);
    EXPECT_EQ(r.x, 0u);
    EXPECT_EQ(r.y, 1u);
    EXPECT_EQ(r.z, 1812433254u);
    EXPECT_EQ(r.w, 1900727103u);

    // One step by hand: t = x ^ (x << 11) = 0; w' = w ^ (w >> 19) ^ 0 ^ 0.
    uint32_t w = 1900727103u;
    EXPECT_EQ(r.Get(), w ^ (w >> 19));
    EXPECT_EQ(r.x, 1u);
    EXPECT_EQ(r.z, 1900727103u);
}

TEST(Rand, GetFloatEnds)
{
    // With x = y = z = 0 the next draw is w ^ (w >> 19).
    Rand r(0);
    r.x = r.y = r.z = r.w = 0;
    EXPECT_EQ(r.GetFloat(), 0.0f);
    r.x = r.y = r.z = 0;
    r.w = 0x7FFFF0; // 0x7FFFF0 ^ 0xF: the low 23 bits all set
    EXPECT_EQ(r.GetFloat(), 1.0f);
}

TEST(Rand, IntRanges)
{
    Rand r(42);
    Rand before = r;
    EXPECT_EQ(RangedRandom(r, 5, 5), 5);
    EXPECT_EQ(r.w, before.w);
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(RangedRandom(r, 0, 1), 0);
        int v = RangedRandom(r, 3, 0);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    int extreme = RangedRandom(r, INT32_MIN, INT32_MAX);
    EXPECT_LT(extreme, INT32_MAX);
}

TEST(Rand, FloatRangeAndSphere)
{
    Rand r(7);
    for (int i = 0; i < 500; ++i)
    {
        float v = RangedRandom(r, 4.0f, -2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 4.0f);
        Vector3f p = RandomPointInsideUnitSphere(r);
        ASSERT_LE(SqrMagnitude(p), 1.0f + 1e-5f);
    }
    Rand a(123), b(123);
    EXPECT_EQ(RandomPointInsideUnitSphere(a), RandomPointInsideUnitSphere(b));
    // Equal ends give exactly that value (the blend alone misses 5 on some
    // draws) and still step the generator.
    Rand same(11), stepped(11);
    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_EQ(RangedRandom(same, 5.0f, 5.0f), 5.0f) << i;
        ASSERT_EQ(RangedRandom(same, 3.3f, 3.3f), 3.3f) << i;
        stepped.Get();
        stepped.Get();
    }
    EXPECT_EQ(same.Get(), stepped.Get());
    (void)GetScriptingRand().Get();
}
