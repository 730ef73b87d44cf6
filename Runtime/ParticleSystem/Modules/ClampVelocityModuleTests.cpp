/*
 * Steps the clamp module over one or two particles and compares the resulting velocities with
 * values worked out by hand, then checks the range limits of its settings.
 */
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(ClampVelocityModuleTest, TheSpeedApproachesTheLimitByTheDampenFraction)
{
    struct Case
    {
        float dampen;
        std::vector<float> speeds;
    };
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    // The particle starts at a total speed of 4 + 1 = 5 with limit 2. Full dampening gives 2 in
    // one step; half gives 3.5 and then 2.75.
    for (const Case& c : {Case{1.0f, {2.0f}}, Case{0.5f, {3.5f, 2.75f}}})
    {
        ClampVelocityModule m;
        m.GetMagnitudeCurve().SetScalar(2.0f);
        m.Dampen() = c.dampen;
        ParticleSystemParticles ps;
        particletest::MakeStore(ps, 1);
        ps.velocity[0] = Vector3f(4.0f, 0.0f, 0.0f);
        ps.moduleVelocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
        for (float want : c.speeds)
        {
            m.Update(ro, state, ps, 0, 1);
            EXPECT_FLOAT_EQ(ps.velocity[0].x + ps.moduleVelocity[0].x, want) << c.dampen;
            EXPECT_EQ(ps.moduleVelocity[0].x, 1.0f);
        }
    }
}

TEST(ClampVelocityModuleTest, SeparateAxesKeepSignsAndAnAlmostRestingParticleStops)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ClampVelocityModule m;
    m.SeparateAxis() = true;
    for (MinMaxCurve* c : {&m.GetXCurve(), &m.GetYCurve(), &m.GetZCurve()})
        c->SetScalar(2.0f);
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 2);
    // The x component is cut to the limit with its sign kept, and y = 1 is under the limit and
    // stays.
    ps.velocity[0] = Vector3f(-5.0f, 1.0f, 0.0f);
    m.Update(ro, state, ps, 0, 1);
    EXPECT_EQ(ps.velocity[0], Vector3f(-2.0f, 1.0f, 0.0f));

    m.SeparateAxis() = false;
    // The total is too short to have a direction, so it is set to zero, and the stored velocity
    // becomes the negated module velocity.
    ps.velocity[1] = Vector3f(0.000001f, 0.0f, 0.0f);
    ps.moduleVelocity[1] = Vector3f(0.0f, 0.000002f, 0.0f);
    m.Update(ro, state, ps, 1, 2);
    EXPECT_EQ(ps.velocity[1], Vector3f(0.0f, -0.000002f, 0.0f));
}

TEST(ClampVelocityModuleTest, ReadingRaisesNegativeLimitsAndBoundsDampen)
{
    ClampVelocityModule m;
    m.GetMagnitudeCurve().SetScalar(-3.0f);
    m.Dampen() = 4.0f;
    m.CheckConsistency();
    EXPECT_EQ(m.GetMagnitudeCurve().GetScalar(), 0.0f);
    EXPECT_EQ(m.Dampen(), 1.0f);
}
