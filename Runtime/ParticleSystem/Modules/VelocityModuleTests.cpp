/*
 * Exercises the velocity module and the force module side by side, as both turn three curves into
 * a per-particle vector. The stepped tests call Update on small hand-made stores and read back the
 * module velocity or the velocity. The remaining ones compare the procedural position and bounds
 * with values worked out by hand. Update adds to what is there, so tests that need a fresh result
 * rebuild the store first.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

TEST(VelocityModuleTest, DefaultCurvesAddOneUnitPerSecondOnEveryAxis)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    VelocityModule m;
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 3, 0.5f);
    m.Update(ro, state, ps, 0, 3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(ps.moduleVelocity[i], Vector3f(1.0f, 1.0f, 1.0f));
    m.Update(ro, state, ps, 2, 2);  // an empty range does nothing
    EXPECT_EQ(ps.moduleVelocity[2], Vector3f(1.0f, 1.0f, 1.0f));
}

TEST(VelocityModuleTest, AWorldVectorIsRotatedIntoALocalEmitter)
{
    ParticleSystemReadOnlyState ro;  // particles in the emitter's space
    ParticleSystemState state;
    // A quarter turn about y takes local +z to world +x, so a world +x velocity reads as +z in the
    // emitter's axes. The offset of 5 must have no effect, because a velocity is a direction and
    // not a point.
    state.localToWorld.SetTR(Vector3f(5.0f, 0.0f, 0.0f),
                             AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    VelocityModule m;
    m.GetXCurve().SetScalar(1.0f);
    m.GetYCurve().SetScalar(0.0f);
    m.GetZCurve().SetScalar(0.0f);
    for (bool world : {false, true})
    {
        m.InWorldSpace() = world;
        ParticleSystemParticles ps;
        particletest::MakeStore(ps, 1);
        m.Update(ro, state, ps, 0, 1);
        const Vector3f want = world ? Vector3f(0.0f, 0.0f, 1.0f) : Vector3f(1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(ps.moduleVelocity[0].x, want.x, 1e-6f) << world;
        EXPECT_NEAR(ps.moduleVelocity[0].z, want.z, 1e-6f) << world;
    }
}

TEST(VelocityModuleTest, MixedStatesWithFastFormsFollowTheMaxCurve)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    VelocityModule m;
    for (MinMaxCurve* c : {&m.GetXCurve(), &m.GetYCurve(), &m.GetZCurve()})
    {
        // The editable curve and its polynomial form are both set, so the result does not depend
        // on which one is evaluated.
        SetPolynomialCurveToValue(c->editorCurves.min, c->polyCurves.min, -4.0f);
        SetPolynomialCurveToValue(c->editorCurves.max, c->polyCurves.max, 4.0f);
    }
    // Only x asks for a random blend between -4 and 4. With the other two axes on a single curve,
    // the shared mode drops the blend and x takes its maximum, 4.
    m.GetXCurve().SetMinMaxState(kMMCTwoCurves);
    m.GetYCurve().SetMinMaxState(kMMCCurve);
    m.GetZCurve().SetMinMaxState(kMMCCurve);
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 8);
    m.Update(ro, state, ps, 0, 8);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(ps.moduleVelocity[i].x, 4.0f);  // mode 1: no randomness
    // Now that all three axes use two curves, the blend is applied and particles with different
    // seeds get different velocities.
    m.GetYCurve().SetMinMaxState(kMMCTwoCurves);
    m.GetZCurve().SetMinMaxState(kMMCTwoCurves);
    particletest::MakeStore(ps, 8);
    m.Update(ro, state, ps, 0, 8);
    EXPECT_NE(ps.moduleVelocity[0].x, ps.moduleVelocity[1].x);
    const float kept = ps.moduleVelocity[0].x;
    // Both curves are flat over time, so a different x at half-life could only come from a new
    // random draw.
    particletest::MakeStore(ps, 8, 0.5f);
    m.Update(ro, state, ps, 0, 8);
    EXPECT_EQ(ps.moduleVelocity[0].x, kept);  // the same blend later in life
}

TEST(ForceModuleTest, AConstantForceForOneSecondAddsOneWhateverTheSteps)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ForceModule m;
    m.GetXCurve().SetScalar(0.0f);
    m.GetYCurve().SetScalar(0.0f);
    // Three steps of 1/3 s add 1/3 each, the same total as one step of 1 s. The tolerance on z
    // allows for rounding over 60 additions.
    for (int steps : {1, 3, 60})
    {
        ParticleSystemParticles ps;
        particletest::MakeStore(ps, 2);
        for (int s = 0; s < steps; ++s)
            m.Update(ro, state, ps, 0, 2, 1.0f / float(steps));
        EXPECT_NEAR(ps.velocity[1].z, 1.0f, 1e-5f) << steps;
        EXPECT_EQ(ps.velocity[1].x, 0.0f);
    }
}

TEST(ForceModuleTest, PerFrameRandomnessDependsOnlyOnTheDrawsMade)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ForceModule a, b;
    for (ForceModule* m : {&a, &b})
    {
        MinMaxCurve& z = m->GetZCurve();
        // With the minimum at 0 and the maximum left as it was, the two curves differ and the draw
        // shows in the velocity.
        SetPolynomialCurveToValue(z.editorCurves.min, z.polyCurves.min, 0.0f);
        z.SetMinMaxState(kMMCTwoCurves);
        m->RandomizePerFrame() = true;
    }
    ParticleSystemParticles pa, pb;
    particletest::MakeStore(pa, 1);
    particletest::MakeStore(pb, 1);
    a.Update(ro, state, pa, 0, 1, 1.0f);
    const float first = pa.velocity[0].z;
    a.Update(ro, state, pa, 0, 1, 1.0f);
    // The velocity accumulates, so the second step's share is the difference; it must come from a
    // new draw.
    EXPECT_NE(pa.velocity[0].z - first, first);
    // A separate module making its first draw repeats the first result of `a`, although `a` has
    // already drawn twice. A generator shared by the modules would fail here.
    b.Update(ro, state, pb, 0, 1, 1.0f);
    EXPECT_EQ(pb.velocity[0].z, first);
}

TEST(ForceModuleTest, TheProceduralFormMatchesTheIntegral)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ForceModule m;
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 1, 1.0f);  // a whole lifetime of 1 s under force 1
    m.UpdateProcedural(ro, state, ps);
    // Constant force 1 from rest for 1 s: the position is half of 1 * 1² and the velocity is 1.
    EXPECT_NEAR(ps.position[0].z, 0.5f, 1e-5f);
    EXPECT_NEAR(ps.velocity[0].z, 1.0f, 1e-5f);
}

TEST(VelocityModuleTest, ProceduralBoundsHoldTheIntegratedRange)
{
    VelocityModule velocity;
    ForceModule force;
    MinMaxAABB v, f;
    velocity.CalculateProceduralBounds(v, Matrix4x4f::identity, 2.0f);
    force.CalculateProceduralBounds(f, Matrix4x4f::identity, 2.0f);
    // Displacement starts at 0 and a constant positive velocity never takes it below, so birth is
    // the lower corner.
    EXPECT_EQ(v.m_Min, Vector3f::zero);
    EXPECT_FLOAT_EQ(v.m_Max.y, 2.0f);   // 1 unit/s for 2 s
    EXPECT_FLOAT_EQ(f.m_Max.z, 2.0f);   // half of 1 unit/s² times (2 s)²
    velocity.InWorldSpace() = true;
    Matrix4x4f turned;
    turned.SetTR(Vector3f::zero, AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 3.1415927f));
    velocity.CalculateProceduralBounds(v, turned, 2.0f);
    // Half a turn about z flips x, so 1 unit/s for 2 s reaches -2 in the emitter's axes.
    EXPECT_NEAR(v.m_Min.x, -2.0f, 1e-5f);  // world +x is local -x
}
