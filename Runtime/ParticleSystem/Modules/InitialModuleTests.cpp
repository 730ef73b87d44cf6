/*
 * Checks a module that gives new particles their seed, lifetime, position and velocity, applies
 * gravity during updates and rebuilds particles for an emit replay. The tests call the module
 * directly on small particle stores, so neither a full particle system nor a physics engine has to
 * run. Gravity comes through the global IPhysics pointer, so the gravity test installs a fake for
 * the later part of its run, and the order of its steps matters.
 */
#include <gtest/gtest.h>

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
// Only the gravity matters to particles.
class FakePhysics : public IPhysics
{
public:
    void SetRigidBodyState(Rigidbody&, const RigidBodyState&) override {}
    void GetRigidBodyState(const Rigidbody&, RigidBodyState*) override {}
    Vector3f GetRigidBodyVelocity(const Rigidbody&) override { return Vector3f(0, 0, 0); }
    // The y value times the modifier and the step gives the velocity expected in the gravity test.
    Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
    void CapsuleColliderSetHeight(CapsuleCollider&, float) override {}
    int32_t GetColliderMaterialInstanceID(Collider&) override { return 0; }
    int32_t GetColliderSharedMeshInstanceID(MeshCollider&) override { return 0; }
    PhysicsModuleMesh* CreateNxMeshFromLudraMesh(Mesh&, bool, const Matrix4x4f&, int) override { return nullptr; }
    bool BakeNxMeshStreamFromLudraMesh(Mesh&, bool, bool, std::vector<uint8_t>&) override { return false; }
    void SetUpSkinnedBuffersOnSkinnedCloth(Ludra::Cloth&, void*, void*, void*, unsigned long, bool) override {}
    void ReleaseHeightField(PxHeightField*) override {}
    PxHeightField* CreateNxHeightField(const PxHeightFieldDesc&) override { return nullptr; }
    void ReleaseNxTriangleMesh(PhysicsModuleMesh*) override {}
    void ReleaseNxConvexMesh(PhysicsModuleMesh*) override {}
    PhysicsModuleMesh* CreateNxMeshFromNxStream(bool, const uint8_t*, size_t) override { return nullptr; }
};

// Installs the fake for one scope and sets the global pointer to null at its end, also when a
// failed ASSERT returns early. The destructor body runs before the physics member is destroyed, so
// the pointer does not outlive the object.
struct PhysicsScope
{
    FakePhysics physics;
    PhysicsScope() { SetIPhysics(&physics); }
    ~PhysicsScope() { SetIPhysics(nullptr); }
};
}  // namespace

TEST(InitialModuleTest, ReadingClampsLifetimeAndCapacity)
{
    InitialModule m;
    m.GetLifeTimeCurve().SetScalar(0.01f);
    m.SetMaxNumParticles(-5);
    const std::vector<uint8_t> bytes = transfertest::Write(m);
    InitialModule read;
    transfertest::Read(read, bytes);
    // By the end of this call the lifetime of 0.01 must have risen to the floor of 0.05, and the
    // capacity of -5 to 0.
    read.CheckConsistency();
    EXPECT_EQ(read.GetLifeTimeCurve().GetScalar(), 0.05f);
    EXPECT_EQ(read.GetMaxNumParticles(), 0);
    particletest::ExpectRoundTrip(read);
}

TEST(InitialModuleTest, StartValuesComeFromTheSeededGenerator)
{
    ParticleSystemReadOnlyState ro;
    ro.randomSeed = 77;
    ParticleSystemState state;
    InitialModule a, b;
    // Both modules start from seed 77, so the particle seeds must match although only a has its
    // lifetime curve set to two constants.
    a.ResetSeed(ro);
    b.ResetSeed(ro);
    a.GetLifeTimeCurve().SetMinMaxState(kMMCTwoConstants);  // curves 0 .. 1: may go to 0
    ParticleSystemParticles pa, pb;
    pa.array_resize(4);
    pb.array_resize(4);
    Matrix4x4f m;
    m.SetTR(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity());
    a.Start(ro, state, pa, m, 0, 1.0f);
    b.Start(ro, state, pb, m, 0, 1.0f);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(pa.randomSeed[i], pb.randomSeed[i]);
        // The lower constant is 0, so a draw may land there; the floor keeps the lifetime above
        // zero.
        EXPECT_GE(pa.lifetime[i], 0.00001f);
        EXPECT_EQ(pa.lifetime[i], pa.startLifetime[i]);
        EXPECT_EQ(pa.position[i], Vector3f(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(pa.velocity[i], Vector3f(0.0f, 0.0f, 1.0f));
    }
    EXPECT_NE(pa.randomSeed[0], pa.randomSeed[1]);
    // Two draws per particle.
    Rand r(77);
    // 4 particles × 2 draws = 8. One draw more or fewer in Start would leave the two generators
    // out of step.
    for (int i = 0; i < 8; ++i)
        r.Get();
    EXPECT_EQ(a.GetRandom().w, r.w);
}

TEST(InitialModuleTest, ACurveBelowZeroStillGivesATinyLifetime)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    InitialModule m;
    // The editor curve and its polynomial form are set together, so both hold -1 whichever one is
    // evaluated.
    SetPolynomialCurveToValue(m.GetLifeTimeCurve().editorCurves.max, m.GetLifeTimeCurve().polyCurves.max, -1.0f);
    m.GetLifeTimeCurve().SetMinMaxState(kMMCCurve);
    ParticleSystemParticles ps;
    ps.array_resize(1);
    m.Start(ro, state, ps, Matrix4x4f::identity, 0, 0.0f);
    EXPECT_EQ(ps.lifetime[0], 0.00001f);
}

TEST(InitialModuleTest, GravityNeedsPhysicsAndAModifier)
{
    ParticleSystemReadOnlyState ro;
    ro.moveWithTransform = false;
    ParticleSystemState state;
    InitialModule m;
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 2);
    ps.moduleVelocity[0] = Vector3f(1.0f, 1.0f, 1.0f);
    m.SetGravityModifier(1.0f);
    // This has to run before the scope below exists. The modifier is already 1, so only the absent
    // physics keeps the velocity at zero, while moduleVelocity must still be cleared from (1, 1,
    // 1).
    m.Update(ro, state, ps, 0, 2, 1.0f);  // no physics
    EXPECT_EQ(ps.velocity[0], Vector3f::zero);
    EXPECT_EQ(ps.moduleVelocity[0], Vector3f::zero);
    PhysicsScope scope;
    m.SetGravityModifier(0.0f);
    m.Update(ro, state, ps, 0, 2, 1.0f);
    EXPECT_EQ(ps.velocity[1], Vector3f::zero);
    m.SetGravityModifier(2.0f);
    // 2 × -9.81 × 0.5 s = -9.81, starting from zero because the two updates above added no
    // velocity.
    m.Update(ro, state, ps, 0, 2, 0.5f);
    EXPECT_FLOAT_EQ(ps.velocity[1].y, -9.81f);
}

TEST(InitialModuleTest, AReplayAppendsOnlyTheParticlesStillAlive)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    InitialModule m;  // lifetime 1
    ParticleSystemEmitReplay replay{};
    replay.time = 1.0f;
    replay.particleCount = 4;
    replay.continuousCount = 4;
    replay.gap = 0.25f;
    struct Case
    {
        float aliveTime;
        size_t alive;
    };
    // Continuous particle k started k × 0.25 s after the first.
    for (const Case& c : {Case{2.0f, 0}, Case{0.6f, 2}, Case{0.0f, 4}})
    {
        // The lifetime left is 1 - aliveTime - 0.25 × k. For 0.6 that is 0.4, 0.15, -0.1 and
        // -0.35, so two particles remain; for 2.0 the first is already at -1, and for 0.0 the last
        // still has 0.25.
        replay.aliveTime = c.aliveTime;
        // A replay appends, so each case needs a fresh store for its count to hold.
        ParticleSystemParticles ps;
        m.GenerateProcedural(ro, state, ps, replay);
        // An ASSERT, since the loop below indexes up to c.alive and a shorter store must not be
        // read.
        ASSERT_EQ(ps.array_size(), c.alive) << c.aliveTime;
        for (size_t i = 0; i < c.alive; ++i)
        {
            EXPECT_EQ(ps.startLifetime[i], 1.0f);
            EXPECT_NEAR(ps.lifetime[i], 1.0f - c.aliveTime - 0.25f * float(i), 1e-6f);
        }
    }
}

TEST(InitialModuleTest, AReplayedParticleOfNoLifetimeIsNotAppended)
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    InitialModule m;
    SetPolynomialCurveToValue(m.GetLifeTimeCurve().editorCurves.max, m.GetLifeTimeCurve().polyCurves.max, -1.0f);
    m.GetLifeTimeCurve().SetMinMaxState(kMMCCurve);
    ParticleSystemEmitReplay replay{};
    // aliveTime stays 0, so age does not remove these three. Start raises the same curve's -1 to
    // 0.00001, whereas a replay must drop the particle.
    replay.particleCount = 3;
    ParticleSystemParticles ps;
    m.GenerateProcedural(ro, state, ps, replay);
    EXPECT_EQ(ps.array_size(), 0u);
}
