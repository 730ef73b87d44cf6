/*
 * Checks the script random functions against the engine's own Rand, both in the values returned
 * and in how many steps each call takes. Each test starts from the same seed, and copies of the
 * generator serve as predictions that are compared with the shared one afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LudraEngine/Random.h"
#include "Runtime/Math/Random/Rand.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"

namespace
{
using LudraEngine::Random;

class RandomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LudraEngine::testing::StartScripting();
        // Seeding comes after scripting has started, and restarting the sequence for each test
        // keeps draws made by one from affecting another.
        GetScriptingRand().SetSeed(12345);
    }
    // Two generators with equal state words will go on to produce the same sequence, so this
    // detects even one extra or missing step.
    static bool SameState(const Rand& a, const Rand& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

TEST_F(RandomTest, IntegerRangesExcludeTheSecondBound)
{
    bool sawNine = false, sawOne = false, sawTen = false;
    for (int i = 0; i < 5000; ++i)
    {
        const int32_t up = Random::Range(0, 10);
        ASSERT_TRUE(up >= 0 && up < 10) << up;
        const int32_t down = Random::Range(10, 0);
        ASSERT_TRUE(down > 0 && down <= 10) << down;
        // These flags record that the extreme values really occur: 9 is the largest result of
        // going up, 1 the smallest of going down, and 10 shows that the first bound is included.
        sawNine |= up == 9;
        sawOne |= down == 1;
        sawTen |= down == 10;
    }
    EXPECT_TRUE(sawNine && sawOne && sawTen);
    // The whole int range stays defined.
    const int32_t wide = Random::Range(INT32_MIN, INT32_MAX);
    // The distance between these bounds is 4294967295, which does not fit in an int32_t.
    EXPECT_LT(wide, INT32_MAX);
}

TEST_F(RandomTest, AnEmptyIntegerRangeLeavesTheGeneratorAndAFloatOneSteps)
{
    const Rand before = GetScriptingRand();
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_TRUE(SameState(GetScriptingRand(), before));
    EXPECT_EQ(Random::Range(5.0f, 5.0f), 5.0f);
    Rand stepped = before;
    stepped.Get();
    EXPECT_TRUE(SameState(GetScriptingRand(), stepped));
}

TEST_F(RandomTest, FloatRangeIsTheFractionBetweenTheBounds)
{
    Rand copy = GetScriptingRand();
    // The mask keeps 23 bits, so f runs from 0 to about 1. The copy is stepped, leaving the shared
    // generator ready to make the same draw.
    const float f = float(copy.Get() & 0x7FFFFF) * 1.1920930e-7f;
    // The fraction weights the first bound: f = 0.25 gives 0.5 + 4.5 = 5, and f = 0 gives 6.
    EXPECT_EQ(Random::Range(2.0f, 6.0f), f * 2.0f + (1.0f - f) * 6.0f);
    for (int i = 0; i < 1000; ++i)
    {
        const float v = Random::Range(3.0f, -3.0f);
        ASSERT_TRUE(v >= -3.0f && v <= 3.0f) << v;
    }
}

TEST_F(RandomTest, InsideUnitSphereTakesThreeStepsAndStaysInTheBall)
{
    Rand expected = GetScriptingRand();
    const Vector3f reference = RandomPointInsideUnitSphere(expected);
    const LudraEngine::Vector3 p = Random::get_insideUnitSphere();
    EXPECT_EQ(p.x, reference.x);
    EXPECT_EQ(p.y, reference.y);
    EXPECT_EQ(p.z, reference.z);
    // Built from the seed used in SetUp, so it matches only if the single call above took exactly
    // three steps.
    Rand three = Rand(12345);
    three.Get();
    three.Get();
    three.Get();
    EXPECT_TRUE(SameState(GetScriptingRand(), three));
    for (int i = 0; i < 1000; ++i)
    {
        const LudraEngine::Vector3 q = Random::get_insideUnitSphere();
        // The small margin over 1 allows for float rounding in the length.
        ASSERT_LE(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), 1.0001f);
    }
}
}  // namespace
