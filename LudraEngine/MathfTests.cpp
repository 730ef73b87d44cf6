/*
 * Pins down the scalar math at its edges: halfway rounding, reversed bounds, signed zero, NaN,
 * integer limits, empty and null arrays, and overshoot in damping. The rule tests are tables whose
 * rows carry a label, so a failure names the call that broke. Each test starts through a fixture
 * that brings up scripting, since some cases create arrays, catch raised script exceptions or go
 * through internal calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LudraEngine/Mathf.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

namespace
{
using LudraEngine::Mathf;

class MathfTest : public ::testing::Test
{
protected:
    // Googletest calls this before every test on a new fixture object, so StartScripting runs
    // repeatedly within one process.
    void SetUp() override { LudraEngine::testing::StartScripting(); }
};

TEST_F(MathfTest, ScalarRules)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The calls run while the table is being built, and the loop afterwards only compares.
    // Comparison is exact, so a new row needs an expected value that the float result hits to the
    // last bit.
    struct Case
    {
        const char* what;
        float got;
        float expected;
    } cases[] = {
        {"Round(2.5)", Mathf::Round(2.5f), 3},
        {"Round(-2.5)", Mathf::Round(-2.5f), -3},
        {"Round(-0.5)", Mathf::Round(-0.5f), -1},
        {"Round(0.5)", Mathf::Round(0.5f), 1},
        {"Sign(0)", Mathf::Sign(0.0f), 1},
        {"Sign(-0)", Mathf::Sign(-0.0f), 1},
        {"Sign(NaN)", Mathf::Sign(nan), -1},
        {"Clamp01(1.5)", Mathf::Clamp01(1.5f), 1},
        {"Clamp(5, 3, 1)", Mathf::Clamp(5.0f, 3.0f, 1.0f), 1},
        {"Clamp(0, 3, 1)", Mathf::Clamp(0.0f, 3.0f, 1.0f), 3},
        {"Lerp(0, 10, 1.5)", Mathf::Lerp(0, 10, 1.5f), 10},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle(10, 350, 0.5)", Mathf::LerpAngle(10, 350, 0.5f), 0},
        {"Repeat(-1, 360)", Mathf::Repeat(-1, 360), 359},
        {"Repeat(720, 360)", Mathf::Repeat(720, 360), 0},
        {"InverseLerp(10, 0, 2)", Mathf::InverseLerp(10, 0, 2), 0.8f},
        {"InverseLerp(5, 5, 5)", Mathf::InverseLerp(5, 5, 5), 0},
        {"InverseLerp(0, 10, 12)", Mathf::InverseLerp(0, 10, 12), 1},
        {"SmoothStep(0, 10, 0.5)", Mathf::SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep(0, 10, 3)", Mathf::SmoothStep(0, 10, 3), 10},
        {"GammaToLinearSpace(0.04045)", Mathf::GammaToLinearSpace(0.04045f), 0.04045f / 12.92f},
        {"GammaToLinearSpace(1)", Mathf::GammaToLinearSpace(1), 1},
        {"GammaToLinearSpace(2)", Mathf::GammaToLinearSpace(2), std::pow(2.0f, 2.2f)},
        {"Log(1, 10)", Mathf::Log(1, 10), 0},
        {"Pow(2, 10)", Mathf::Pow(2, 10), 1024},
        {"Abs(-0)", Mathf::Abs(-0.0f), 0},
        {"Min(-inf, 0)", Mathf::Min(-inf, 0.0f), -inf},
    };
    for (const Case& c : cases)
    {
        // NaN is unequal even to itself, so an expected NaN has to be checked with isnan.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(c.got)) << c.what;
        else
            EXPECT_EQ(c.got, c.expected) << c.what;
    }
    // EXPECT_EQ takes -0 and 0 as equal, so the table rows cannot see the sign; signbit can.
    EXPECT_FALSE(std::signbit(Mathf::Log(1, 10)));
    EXPECT_FALSE(std::signbit(Mathf::Abs(-0.0f)));
}

TEST_F(MathfTest, IntegerConversionsSaturate)
{
    // 3e9 lies above the int32_t maximum of 2147483647 and -3e9 below the minimum, so these rows
    // reach the saturating branches instead of the cast.
    struct Case
    {
        const char* what;
        int32_t got;
        int32_t expected;
    } cases[] = {
        {"RoundToInt(1.5)", Mathf::RoundToInt(1.5f), 2},
        {"FloorToInt(-0.5)", Mathf::FloorToInt(-0.5f), -1},
        {"CeilToInt(-0.5)", Mathf::CeilToInt(-0.5f), 0},
        {"FloorToInt(3e9)", Mathf::FloorToInt(3e9f), INT32_MAX},
        {"CeilToInt(-3e9)", Mathf::CeilToInt(-3e9f), INT32_MIN},
        {"RoundToInt(NaN)", Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0},
        {"Abs(INT32_MIN)", Mathf::Abs(INT32_MIN), INT32_MIN},
        {"Abs(-4)", Mathf::Abs(int32_t{-4}), 4},
        {"Clamp(9, 0, 5)", Mathf::Clamp(int32_t{9}, int32_t{0}, int32_t{5}), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(MathfTest, ApproximatelyScalesWithTheValues)
{
    EXPECT_TRUE(Mathf::Approximately(0, 0));
    // Around 1 the tolerance is about 1e-6, which accepts a difference near 5e-7 and rejects one
    // near 2e-6. Around 1e6 it is about 1, so half a unit still counts as equal.
    EXPECT_TRUE(Mathf::Approximately(1, 1.0000005f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.000002f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    // Fails if the tolerance used near zero were itself flushed to 0, which would make 0 differ
    // from 0.
    EXPECT_GT(Mathf::Epsilon * 8.0f, 0.0f);
}

TEST_F(MathfTest, ArraysOfValues)
{
    auto* values = Kelto::Array<float>::New(4);
    // The extremes sit away from the first slot and the minimum occurs twice, so returning the
    // first element would fail.
    float data[] = {3, -1, 7, -1};
    for (int i = 0; i < 4; ++i)
        (*values)[i] = data[i];
    EXPECT_EQ(Mathf::Min(values), -1.0f);
    EXPECT_EQ(Mathf::Max(values), 7.0f);
    EXPECT_EQ(Mathf::Min(Kelto::Array<float>::New(0)), 0.0f);
    EXPECT_EQ(Kelto::testing::RaisedClass([] { Mathf::Max(nullptr); }), "NullReferenceException");
}

TEST_F(MathfTest, SmoothDampStopsExactlyAtTheTarget)
{
    float velocity = 0;
    float moved = Mathf::SmoothDamp(0, 10, velocity, 1, std::numeric_limits<float>::infinity(), 0.1f);
    // Here omega is 2 and x is 0.2, so the decay is about 0.819; the output is 10 - 12 * 0.819,
    // about 0.17.
    EXPECT_NEAR(moved, 0.17f, 0.01f);
    EXPECT_GT(velocity, 0.0f);
    // A velocity of 500 would carry the step from 9.9 to about 17.3, past the target, so the
    // result must be exactly 10 and the velocity must be cleared.
    velocity = 500;
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, velocity, 0.1f, std::numeric_limits<float>::infinity(), 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Without a frame clock registered the short form says so instead of guessing.
    EXPECT_EQ(Kelto::testing::RaisedClass([] {
                  float v = 0;
                  Mathf::SmoothDamp(0, 1, v, 1);
              }),
              "NotSupportedException");
}
}  // namespace
