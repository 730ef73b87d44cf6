/*
 * Exercises the curve forms a particle module parameter can take, and the random words derived
 * from a particle's seed. Most tests edit the animation curves, let a state change, scalar change
 * or explicit rebuild refresh the compact cubics, then compare evaluations, integrals or ranges
 * with values worked out by hand. Editing a curve alone leaves its cubics as they were, so the
 * order of those calls matters. The random tests hold the shortcut for the first draw to the full
 * generator and check where the global seed counter begins.
 */
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys)
{
    AnimationCurve curve;
    for (const auto& k : keys)
        curve.AddKey(AnimationCurve::Keyframe(k.first, k.second));
    return curve;
}
}  // namespace

TEST(MinMaxCurveTest, ThreeKeysFromZeroToOneOptimizeAndAFourthFallsBack)
{
    MinMaxCurve curve;
    curve.editorCurves.max = Keys({{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}});
    curve.SetMinMaxState(kMMCCurve);
    ASSERT_TRUE(curve.IsOptimized());
    // The middle key's time becomes the split between the two segments. Since only t > timeValue
    // selects the second one, evaluating at 0.3 tests the end of the first.
    EXPECT_EQ(curve.polyCurves.max.timeValue, 0.3f);
    EXPECT_NEAR(curve.Evaluate(0.3f), 1.0f, 1e-5f);
    EXPECT_EQ(GetCurveEvalMode(curve), kEMOptimized);
    curve.editorCurves.max.AddKey(AnimationCurve::Keyframe(0.6f, 0.5f));
    // AddKey changes just the animation curve. Until this call the optimized flag and the cubics
    // still describe the three-key curve.
    curve.RebuildOptimized();
    EXPECT_FALSE(curve.IsOptimized());
    EXPECT_EQ(GetCurveEvalMode(curve), kEMSlow);
    EXPECT_NEAR(curve.Evaluate(0.6f), 0.5f, 1e-5f);
}

TEST(MinMaxCurveTest, GeneralPolynomialsCountSegmentsForKeysInsideTheUnitRange)
{
    AnimationCurve curve;
    for (int i = 0; i < 8; ++i)
        curve.AddKey(AnimationCurve::Keyframe(0.2f + 0.6f * float(i) / 7.0f, float(i)));
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(curve));  // 7 + 2 segments
    PolynomialCurve poly;
    EXPECT_TRUE(poly.BuildCurve(curve, 1.0f));  // keeps the first eight
    EXPECT_EQ(poly.segmentCount, 8);
    // 0.1 lies before the first key at 0.2, so the lead-in segment holds that key's value, 0.
    EXPECT_EQ(poly.Evaluate(0.1f), 0.0f);
    // Four keys remain, needing 3 + 2 = 5 segments, which fits the limit of eight.
    curve.RemoveKeys(4, 8);
    EXPECT_TRUE(PolynomialCurve::IsValidCurve(curve));
}

TEST(MinMaxCurveTest, StatesEvaluateAsScalarCurveOrRandomBlends)
{
    MinMaxCurve c;
    c.SetScalar(3.0f);
    EXPECT_EQ(c.Evaluate(0.5f, 0.2f), 3.0f);
    // With a scalar of 1 the constants 2 and 5 stay unscaled, so r = 0.25 gives 2 + 0.75 = 2.75.
    c.SetScalar(1.0f);
    SetPolynomialCurveToValue(c.editorCurves.min, c.polyCurves.min, 2.0f);
    SetPolynomialCurveToValue(c.editorCurves.max, c.polyCurves.max, 5.0f);
    c.SetMinMaxState(kMMCTwoConstants);
    for (float r : {0.0f, 0.25f, 1.0f})
        EXPECT_FLOAT_EQ(c.Evaluate(0.7f, r), 2.0f + 3.0f * r);
    // The scalar lives in the polynomial's coefficients.
    c.SetMinMaxState(kMMCTwoCurves);
    c.SetScalar(2.0f);
    EXPECT_FLOAT_EQ(c.polyCurves.max.segments[0][3], 10.0f);
    // Both ends are scaled by 2, to 4 and 10, and r = 0.5 lands midway.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f, 0.5f), 7.0f);
}

TEST(MinMaxCurveTest, CubicRootsAndTheQuadraticFallback)
{
    float roots[3];
    ASSERT_EQ(CubicPolynomialRootsGeneric(roots, 1.0, -6.0, 11.0, -6.0), 3);
    // The polynomial is (x - 1)(x - 2)(x - 3); sorting keeps the check independent of the order in
    // which roots are written.
    std::sort(roots, roots + 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(roots[i], float(i + 1), 1e-4f);
    // 0.00005 x^3 + x^2 - 1: solved as x^2 - 1.
    ASSERT_EQ(CubicPolynomialRootsGeneric(roots, 0.00005, 1.0, 0.0, -1.0), 2);
    // The full cubic has a third real root near -20000, which the quadratic form drops, leaving -1
    // and 1.
    EXPECT_NEAR(std::max(roots[0], roots[1]), 1.0f, 1e-6f);
}

TEST(MinMaxCurveTest, IntegratedFormsOfAConstant)
{
    MinMaxCurve c;  // constant 1
    // Integration rewrites the coefficients in place, so each form works on its own copy.
    OptimizedPolynomialCurve once = c.polyCurves.max;
    once.Integrate();
    EXPECT_FLOAT_EQ(once.EvaluateIntegrated(0.5f), 0.5f);
    OptimizedPolynomialCurve twice = c.polyCurves.max;
    twice.DoubleIntegrate();
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegrated(1.0f), 0.5f);
    PolynomialCurve general;
    general.BuildCurve(c.editorCurves.max, 1.0f);
    general.DoubleIntegrate();
    // Integrating 1 twice gives t²/2, here 0.25 / 2.
    EXPECT_FLOAT_EQ(general.EvaluateDoubleIntegrated(0.5f), 0.125f);
    // 1.02 is past the last segment's end at 1.01, and the result there is exactly 1, not t²/2.
    EXPECT_EQ(general.EvaluateDoubleIntegrated(1.02f), 1.0f);
    const Vector2f range = c.FindMinMaxIntegrated();
    EXPECT_FLOAT_EQ(range.x, 0.0f);
    EXPECT_FLOAT_EQ(range.y, 1.0f);
}

TEST(ParticleRandomTest, DrawsFollowTheGeneratorAndReachBothEnds)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(kRandomFloatScale), 0x34000001u);
    // The scale is one float step above 2^-23. With 2^-23 itself the largest masked word would
    // give 8388607 / 8388608, just short of 1.
    EXPECT_EQ(RandomToFloat(0x7FFFFF), 1.0f);
    EXPECT_EQ(RandomToFloat(0x80000000u), 0.0f);
    for (uint32_t seed : {0u, 1u, 0x96aa4de3u, 0xFFFFFFFFu})
    {
        Rand r(seed);
        const uint32_t w = r.Get();
        EXPECT_EQ(GenerateRandomWord(seed), w);
        EXPECT_EQ(GenerateRandom(seed), float(w & 0x7FFFFF) * kRandomFloatScale);
    }
    // Seed 0 exposes the constant in GenerateRandomWord: w is linear in the seed, so only the
    // addend 0x714acb3f remains.
    Rand zero(0);
    EXPECT_EQ(zero.x, 0u);
    EXPECT_EQ(zero.y, 1u);
    EXPECT_EQ(zero.z, 0x6c078966u);
    EXPECT_EQ(zero.w, 0x714acb3fu);
}

TEST(MinMaxCurveTest, StoredFormRebuildsTheFastFormInBothByteOrders)
{
    MinMaxCurve c;
    c.editorCurves.max = Keys({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}});
    c.SetMinMaxState(kMMCCurve);
    c.SetScalar(0.5f);
    particletest::ExpectRoundTrip(c);
    const std::vector<uint8_t> bytes = transfertest::Write(c);
    MinMaxCurve read;
    transfertest::Read(read, bytes);
    // The cubics and this flag are not stored; reading rebuilds them from the transferred scalar,
    // curves and state.
    EXPECT_TRUE(read.IsOptimized());
    EXPECT_EQ(read.Evaluate(0.5f), c.Evaluate(0.5f));
}

TEST(ParticleRandomTest, TheGlobalSeedCounterStartsAt4920)
{
    // Run in a fresh process: other tests of this program draw from the counter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test program anew for the child, so the counter has not been
    // advanced by earlier tests. The && fixes the order of the two draws.
    EXPECT_EXIT(
        {
            const uint32_t first = GetGlobalRandomSeed();
            std::exit(first == 4920u && GetGlobalRandomSeed() == 4921u ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MinMaxCurveTest, RangesFindTheExtremesInsideSegments)
{
    using Key = AnimationCurve::Keyframe;
    // A bump 4t - 4t² peaking at 1 halfway, and the line 2t - 1 whose
    // integral t² - t is lowest (-0.25) where the line crosses zero; each
    // in the optimized form and, with keys away from 0 and 1 added, the
    // general one.
    MinMaxCurve bump;
    const Key bumpKeys[] = {Key(0.0f, 0.0f, 4.0f, 4.0f), Key(1.0f, 0.0f, -4.0f, -4.0f)};
    bump.editorCurves.max.Assign(bumpKeys, bumpKeys + 2);
    bump.SetMinMaxState(kMMCCurve);
    EXPECT_NEAR(bump.FindMinMax().x, 0.0f, 1e-5f);
    EXPECT_NEAR(bump.FindMinMax().y, 1.0f, 1e-5f);
    // A negative scalar mirrors the range, so the old peak of 1 becomes the minimum, -2.
    bump.SetScalar(-2.0f);
    EXPECT_NEAR(bump.FindMinMax().x, -2.0f, 1e-5f);
    EXPECT_NEAR(bump.FindMinMax().y, 0.0f, 1e-5f);

    for (bool optimized : {true, false})
    {
        MinMaxCurve line;
        std::vector<Key> keys = {Key(0.0f, -1.0f, 2.0f, 2.0f), Key(1.0f, 1.0f, 2.0f, 2.0f)};
        // The extra keys lie on the same line with the same slope, so the shape is unchanged, but
        // three spans exceed the two optimized segments.
        if (!optimized)
            keys.insert(keys.begin() + 1, {Key(0.25f, -0.5f, 2.0f, 2.0f), Key(0.75f, 0.5f, 2.0f, 2.0f)});
        line.editorCurves.max.Assign(keys.data(), keys.data() + keys.size());
        line.SetMinMaxState(kMMCCurve);
        ASSERT_EQ(line.IsOptimized(), optimized);
        const Vector2f integrated = line.FindMinMaxIntegrated();
        EXPECT_NEAR(integrated.x, -0.25f, 1e-4f) << optimized;
        // The general form's last segment runs on to 1.01.
        EXPECT_NEAR(integrated.y, optimized ? 0.0f : 1.01f * 1.01f - 1.01f, 1e-4f) << optimized;
        // t³/3 - t²/2, sampled every 0.05: lowest at 1 (-1/6), highest at 0.
        const Vector2f twice = line.FindMinMaxDoubleIntegrated();
        // The once-integrated t² - t is never positive on [0, 1], so the double integral only
        // falls and its extremes sit at the end samples.
        EXPECT_NEAR(twice.x, -1.0f / 6.0f, 1e-4f) << optimized;
        EXPECT_NEAR(twice.y, 0.0f, 1e-4f) << optimized;
    }
}
