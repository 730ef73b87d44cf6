/*
 * Checks that the two size modules multiply the same draw-time sizes, that a negative factor
 * collapses a size to 0, and that two-constant curves give each particle its own factor.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(SizeModuleTest, FactorsMultiplyAndNegativeOnesCollapse)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 1);
    SizeModule life;
    SizeBySpeedModule speed;
    life.GetCurve().SetScalar(0.5f);
    speed.GetCurve().SetScalar(3.0f);
    float sizes[1] = {2.0f};
    life.Update(ps, sizes, 0, 1);
    speed.Update(ps, sizes, 0, 1);
    // 2 × 0.5 × 3 = 3: the second module scales what the first one left.
    EXPECT_EQ(sizes[0], 3.0f);
    life.GetCurve().SetScalar(-1.0f);
    life.Update(ps, sizes, 0, 1);
    EXPECT_EQ(sizes[0], 0.0f);
}

TEST(SizeModuleTest, RandomConstantsGiveEachParticleAFixedFactor)
{
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 2, 0.2f);
    SizeModule m;
    MinMaxCurve& c = m.GetCurve();
    SetPolynomialCurveToValue(c.editorCurves.min, c.polyCurves.min, 1.0f);
    SetPolynomialCurveToValue(c.editorCurves.max, c.polyCurves.max, 3.0f);
    c.SetMinMaxState(kMMCTwoConstants);
    float sizes[2] = {1.0f, 1.0f};
    m.Update(ps, sizes, 0, 2);
    // The particle's seed plus the module's offset picks a point between 1 and 3, so the test can
    // compute the same factor.
    EXPECT_FLOAT_EQ(sizes[0], 1.0f + 2.0f * GenerateRandom(ps.randomSeed[0] + SizeModule::kRandomOffset));
    EXPECT_NE(sizes[0], sizes[1]);
    SizeBySpeedModule bySpeed;
    bySpeed.Range() = Vector2f(5.0f, 5.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.Range().x, 4.999f);
}
