/*
 * Pins the generator's draws to known sequences and checks its rejection rule and its bounds.
 * Several tests run two generators from the same seed and compare results or the seed field, since
 * equal seeds mean that both took the same number of steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/JRandom.h"

using vask::zuv::basal::JRandom;

namespace
{
class JRandomTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

TEST_F(JRandomTest, SequencesFollowTheirSeed)
{
    struct Case
    {
        int64_t seed;
        int32_t n;
        std::vector<int32_t> draws;
    };
    // These fixed draws guard repeatability: a change to the constants, the seeding or the way
    // bits are picked breaks battles replayed from a stored seed.
    const Case cases[] = {
        {42, 10, {0, 3, 8, 4, 0}},
        {0, 10000, {1360, 5948, 8029, 6447, 3515}},
        {0, 16, {11, 13, 3, 9, 10}},  // the power-of-two path
    };
    for (const Case& c : cases)
    {
        JRandom* random = Kelto::New<JRandom>(c.seed);
        for (size_t i = 0; i < c.draws.size(); ++i)
            EXPECT_EQ(random->NextInt(c.n), c.draws[i]) << "seed " << c.seed << " n " << c.n << " draw " << i;
    }
}

TEST_F(JRandomTest, DrawsFromTheIncompleteLastBlockAreRejected)
{
    // With n = 2^30 + 1 the second block would end at 2^31 + 1, above the largest draw of 2^31 -
    // 1, so draws from n upwards are rejected.
    const int32_t n = (1 << 30) + 1;
    JRandom* raw = Kelto::New<JRandom>(int64_t{1});
    const int32_t first = static_cast<int32_t>(raw->Next(31));
    const int32_t second = static_cast<int32_t>(raw->Next(31));
    const int64_t firstBlockEnd = static_cast<int64_t>(first) - first % n + (n - 1);
    ASSERT_GT(firstBlockEnd, INT32_MAX);  // the first draw lies in the last, short block
    JRandom* random = Kelto::New<JRandom>(int64_t{1});
    EXPECT_EQ(random->NextInt(n), second % n);
    EXPECT_EQ(random->seed, raw->seed);  // both draws consumed
}

TEST_F(JRandomTest, BoundsAndSteps)
{
    JRandom* random = Kelto::New<JRandom>(int64_t{7});
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { random->NextInt(0); }), "ArgumentException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { random->NextInt(-5); }), "ArgumentException");
    // Equal bounds give a span of 0, which the one-argument form refuses.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { random->NextInt(5, 5); }), "ArgumentException");

    JRandom* twin = Kelto::New<JRandom>(int64_t{7});
    EXPECT_EQ(random->NextInt(1), 0);
    twin->Next(31);
    EXPECT_EQ(random->seed, twin->seed);  // NextInt(1) still takes a step

    for (int i = 0; i < 200; ++i)
    {
        // The span is 3 - (-3) = 6, so draws of 0 to 5 become -3 to 2.
        const int32_t v = random->NextInt(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 3);
    }
    random->SetSeed(99);
    twin->SetSeed(99);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(random->NextInt(1000), twin->NextInt(1000));
}
