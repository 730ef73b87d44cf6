/*
 * Checks the two spin modules on small stores, with the test itself playing the part of the step
 * that resets the rotational speed and integrates it. Stepped and procedural rotation must agree
 * for a constant curve.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(RotationModuleTest, AConstantSpinTurnsTwoRadiansPerSecondAtAnyStepCount)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    RotationModule m;
    m.GetCurve().SetScalar(2.0f);
    for (int steps : {1, 4, 50})
    {
        ParticleSystemParticles ps;
        particletest::MakeStore(ps, 1);
        ps.SetUsesRotationalSpeed();
        const float dt = 1.0f / float(steps);
        // With 4 steps, each adds 2 × 0.25 = 0.5 radians, and the sum is 2 as it is for 1 or 50
        // steps.
        for (int s = 0; s < steps; ++s)
        {
            ps.rotationalSpeed[0] = 0.0f;  // the initial module's reset
            m.Update(ro, state, ps, 0, 1);
            ps.rotation[0] += ps.rotationalSpeed[0] * dt;
        }
        EXPECT_NEAR(ps.rotation[0], 2.0f, 1e-5f) << steps;
    }
    ParticleSystemParticles without;
    particletest::MakeStore(without, 1);
    // This store never got the rotational-speed channel, so Update must return before touching it.
    m.Update(ro, state, without, 0, 1);
    EXPECT_EQ(without.rotation[0], 0.0f);
    particletest::MakeStore(without, 1, 1.0f);
    // Writes the rotation directly and so needs no rotational-speed channel.
    m.UpdateProcedural(state, without);
    EXPECT_FLOAT_EQ(without.rotation[0], 2.0f);
}

TEST(RotationModuleTest, BySpeedTakesTheCurveAtTheMappedSpeed)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    RotationBySpeedModule m;
    m.Range() = Vector2f(0.0f, 10.0f);
    MinMaxCurve& c = m.GetCurve();
    // The old keys go first, so the two new ones form the straight line from 0 to 1 alone.
    c.editorCurves.max.RemoveKeys(0, c.editorCurves.max.GetKeyCount());
    c.editorCurves.max.AddKey(AnimationCurve::Keyframe(0.0f, 0.0f, 1.0f, 1.0f));
    c.editorCurves.max.AddKey(AnimationCurve::Keyframe(1.0f, 1.0f, 1.0f, 1.0f));
    c.SetMinMaxState(kMMCCurve);
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 3);
    ps.SetUsesRotationalSpeed();
    ps.velocity[1] = Vector3f(5.0f, 0.0f, 0.0f);
    ps.velocity[2] = Vector3f(0.0f, 20.0f, 0.0f);
    // Speeds 0, 5 and 20 map to 0, 0.5 and 2 over the range 0 to 10; the last is held at the
    // curve's end, 1.
    m.Update(ro, state, ps, 0, 3);
    EXPECT_FLOAT_EQ(ps.rotationalSpeed[0], 0.0f);
    EXPECT_FLOAT_EQ(ps.rotationalSpeed[1], 0.5f);
    EXPECT_FLOAT_EQ(ps.rotationalSpeed[2], 1.0f);
    m.Range() = Vector2f(3.0f, 1.0f);
    m.CheckConsistency();
    EXPECT_FLOAT_EQ(m.Range().y, 3.001f);
}
