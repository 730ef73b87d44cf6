/*
 * Steps legacy emitters and animators through fixed time steps and checks the resulting records,
 * list sizes and generator states. A global test environment first registers the classes and a
 * collision message handler. Each test then takes an emitter from the fixture, sets its
 * properties, updates it alone or through the update of all emitters, and compares the outcome
 * with values worked out by hand, with a replayed seed or with a slower reference loop.
 * Reproducible results are compared byte for byte. The last test covers stored forms and, when an
 * environment variable names a folder, writes sample files there.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticlesLegacy/MeshParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Runtime/ParticlesLegacy/ParticlesLegacyModule.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/ParticlesLegacy/LegacyParticlesTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace legacyparticlestest
{
// Installs the module's classes (with the physics classes, for the colliders
// rays hit, and the mesh filter, which feeds the mesh emitter) and runs the
// engine's class start-up once per test process; each
// transform records the collision messages its game object hears.
class LegacyParticlesEnvironment : public ::testing::Environment
{
public:
    // The order matters: modules and single classes announce themselves first, then the classes
    // are registered and initialised, and the message handler goes in between setting up the
    // message identifiers and building the handler tables.
    void SetUp() override
    {
        // This only queues the particle classes' registration function, so it has to come before
        // the classes are registered below.
        InstallParticlesLegacyModule();
        InstallPhysicsModule();
        RegisterMeshClasses();
        RegisterClass_MeshFilter();
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::RegisterMessageHandler(
            ClassID_Transform, kParticleCollisionEvent,
            [](Object* receiver, int, MessageData& data)
            {
                // The sender stores a pointer to a game object in the message, which is what makes
                // this cast valid.
                const auto* argument = reinterpret_cast<const GameObject*>(data.data);
                // Instance IDs are kept instead of pointers, so a record can still be compared
                // after a handler has destroyed the object. A message without an argument is
                // recorded as 0.
                gHeard.push_back({static_cast<Transform*>(receiver)->GetGameObjectInstanceID(),
                                  argument != nullptr ? argument->GetInstanceID() : 0});
                // A test can set this hook to act in the middle of a collision message, for
                // instance to destroy an object. It runs after the record is added, so the message
                // is counted even then.
                if (gOnHeard)
                    gOnHeard();
            },
            ClassID_GameObject);
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();
    }
};
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new LegacyParticlesEnvironment);

// A rate of 20000 a second for one second asks for more than the limit, so the list stops at 16250
// while the reservation is one record larger. The second update shows that a full list stays at
// the limit.
TEST_F(LegacyParticlesTest, CapacityIsReservedFromTheWorstCaseAndTheListStopsAt16250)
{
    EllipsoidParticleEmitter& e = Emitter();
    e.UpdateParticleSystem(0.02f);
    EXPECT_EQ(e.GetParticles().capacity(), 151u);
    EXPECT_EQ(e.GetParticles().size(), 1u);

    EllipsoidParticleEmitter& big = Emitter();
    big.MinEmission() = big.MaxEmission() = 20000.0f;
    big.MinEnergy() = big.MaxEnergy() = 1.0f;
    big.UpdateParticleSystem(1.0f);
    EXPECT_EQ(big.GetParticles().capacity(), 16251u);
    EXPECT_EQ(big.GetParticles().size(), 16250u);
    big.UpdateParticleSystem(1.0f);
    EXPECT_EQ(big.GetParticles().size(), 16250u);
}

// The stream emits 28 to 32 particles a second, so a 0.05 s frame is worth 1.4 to 1.6 particles
// and must add one or two. Dropping the fraction would give about 100 after 100 frames instead of
// about 150.
TEST_F(LegacyParticlesTest, AStreamCarriesItsFractionAndAOneShotBurstsOnlyWhenEmpty)
{
    EllipsoidParticleEmitter& stream = Emitter();
    stream.MinEmission() = 28.0f;
    stream.MaxEmission() = 32.0f;
    // With 100 seconds of life nothing dies during the five simulated seconds, so the list size
    // equals the number emitted.
    stream.MinEnergy() = stream.MaxEnergy() = 100.0f;
    // Seed 5 is the emitter generator's reset seed. The replay matches only if the emitter takes
    // one rate draw per frame from that generator and nothing else draws from it.
    Rand replay(5);
    double expected = 0.0;
    size_t last = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        stream.UpdateParticleSystem(0.05f);
        expected += double(RandomRange(replay, 28.0f, 32.0f)) * 0.05;
        const size_t now = stream.GetParticles().size();
        EXPECT_TRUE(now - last == 1 || now - last == 2) << frame;
        // The running total may differ from the exact sum by less than one particle, because only
        // the fraction is still owed.
        EXPECT_LT(std::fabs(double(now) - expected), 1.0) << frame;
        last = now;
    }

    EllipsoidParticleEmitter& shot = Emitter();
    shot.OneShot() = true;
    // For a one-shot the emission value is a count, not a rate: 7.4 gives 7 particles whatever the
    // frame time, and the second update adds none because the list is not empty.
    shot.MinEmission() = shot.MaxEmission() = 7.4f;
    shot.UpdateParticleSystem(0.02f);
    EXPECT_EQ(shot.GetParticles().size(), 7u);
    shot.UpdateParticleSystem(0.02f);
    EXPECT_EQ(shot.GetParticles().size(), 7u);
    // Emptying the list by hand is enough to allow another burst.
    shot.GetParticles().resize_uninitialized(0);
    shot.UpdateParticleSystem(0.02f);
    EXPECT_EQ(shot.GetParticles().size(), 7u);
}

// The zero ellipsoid puts each particle exactly at the emitter, and a velocity scale of 1 passes
// the emitter's motion on in full, so positions and velocities can be checked directly.
TEST_F(LegacyParticlesTest, TinyFramesFreezeAndTheFirstEmissionHasNoEmitterVelocity)
{
    EllipsoidParticleEmitter& e = Emitter();
    e.Ellipsoid() = Vector3f::zero;
    e.EmitterVelocityScale() = 1.0f;
    // The emitter moved before its first emission: no velocity from that.
    transform->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    // A frame of 0.00005 s is too short to be simulated: nothing is emitted.
    ParticleEmitter::UpdateAllParticleSystems(0.00005f);
    EXPECT_TRUE(e.GetParticles().empty());
    ParticleEmitter::UpdateAllParticleSystems(0.1f);
    ASSERT_FALSE(e.GetParticles().empty());
    for (const Particle& p : e.GetParticles())
    {
        EXPECT_EQ(p.velocity, Vector3f::zero);
        EXPECT_EQ(p.position, Vector3f(10.0f, 0.0f, 0.0f));
    }
    // Moving on gives the next batch the emitter's velocity.
    transform->SetPosition(Vector3f(11.0f, 0.0f, 0.0f));
    // New particles are appended, so this old size is the index of the first particle of the next
    // batch. The emitter moved 1 unit in 0.1 s, hence the expected speed of 10.
    const size_t before = e.GetParticles().size();
    ParticleEmitter::UpdateAllParticleSystems(0.1f);
    ASSERT_GT(e.GetParticles().size(), before);
    EXPECT_NEAR(e.GetParticles()[before].velocity.x, 10.0f, 1e-4f);
}

// Deactivation takes the emitter off the update list but leaves its records alone. What happens to
// them is decided on reactivation: a stream resumes with them, a one-shot drops them.
TEST_F(LegacyParticlesTest, AReactivatedStreamKeepsItsParticlesAndAOneShotStartsEmpty)
{
    for (bool oneShot : {false, true})
    {
        EllipsoidParticleEmitter& e = Emitter(true);
        e.OneShot() = oneShot;
        // Ten seconds of life keeps particles from dying here, so counts and the first record's
        // identity stay comparable.
        e.MinEnergy() = e.MaxEnergy() = 10.0f;
        ParticleEmitter::UpdateAllParticleSystems(0.1f);
        const size_t emitted = e.GetParticles().size();
        ASSERT_GT(emitted, 0u);
        GameObject& go = e.GetGameObject();
        go.Deactivate(kNormalDeactivate);
        EXPECT_FALSE(e.IsListed());
        EXPECT_EQ(e.GetParticles().size(), emitted);
        const float energy = e.GetParticles()[0].energy;
        // The update of all emitters must pass over the unlisted one, so its particles do not age.
        ParticleEmitter::UpdateAllParticleSystems(0.1f);
        EXPECT_EQ(e.GetParticles()[0].energy, energy) << oneShot;

        go.Activate();
        EXPECT_TRUE(e.IsListed()) << oneShot;
        if (oneShot)
        {
            EXPECT_TRUE(e.GetParticles().empty());
            continue;
        }
        // With emission off, the count can only stay or fall, so equality shows that the old
        // particles survived.
        e.EmitFlag() = false;
        ParticleEmitter::UpdateAllParticleSystems(0.1f);
        ASSERT_EQ(e.GetParticles().size(), emitted);
        // Only the one frame after reactivation is charged; the inactive time is not.
        EXPECT_NEAR(e.GetParticles()[0].energy, energy - 0.1f, 1e-5f);
    }
}

// Random velocity, spin, size and force are all switched on so that the emitter's and the
// animator's draws both affect the records. The first run must start from the same generator
// states that the reset restores.
TEST_F(LegacyParticlesTest, ALevelLoadReplaysTheSameParticles)
{
    auto emitOnce = [&]
    {
        EllipsoidParticleEmitter& e = Emitter(true);
        e.RndVelocity() = Vector3f(1.0f, 2.0f, 3.0f);
        e.RndAngularVelocity() = 30.0f;
        e.MinSize() = 0.5f;
        animator->RndForce() = Vector3f(1.0f, 1.0f, 1.0f);
        e.UpdateParticleSystem(0.1f);
        // The records are copied out, because the second run uses another emitter.
        return std::vector<Particle>(e.GetParticles().begin(), e.GetParticles().end());
    };
    const std::vector<Particle> first = emitOnce();
    GlobalCallbacks::Get().levelLoadRandomReset.Invoke();
    const std::vector<Particle> again = emitOnce();
    ASSERT_EQ(first.size(), again.size());
    ASSERT_FALSE(first.empty());
    // Comparing bytes is stricter than comparing floats, which would treat 0 and -0 as equal. A
    // single draw more or less in either run would shift the following values.
    EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(Particle)), 0);
}

// Three emitters cover the shell, the direction of the velocity and the degenerate shape.
TEST_F(LegacyParticlesTest, EllipsoidShellsAndTangentialVelocity)
{
    EllipsoidParticleEmitter& surface = Emitter();
    surface.Ellipsoid() = Vector3f(2.0f, 2.0f, 2.0f);
    // A minimum range of 1 leaves no thickness to the shell, so each particle lies at the full
    // radius of 2.
    surface.MinEmitterRange() = 1.0f;
    surface.UpdateParticleSystem(0.2f);
    ASSERT_GE(surface.GetParticles().size(), 5u);
    for (const Particle& p : surface.GetParticles())
        EXPECT_NEAR(Magnitude(p.position), 2.0f, 1e-4f);

    EllipsoidParticleEmitter& radial = Emitter();
    // The z part of this velocity points outwards from the centre at each particle's position.
    radial.TangentVelocity() = Vector3f(0.0f, 0.0f, 5.0f);
    radial.UpdateParticleSystem(0.2f);
    ASSERT_GE(radial.GetParticles().size(), 5u);
    for (const Particle& p : radial.GetParticles())
    {
        EXPECT_NEAR(Magnitude(p.velocity), 5.0f, 1e-4f);
        // A dot product equal to the product of both lengths means that the vectors are parallel
        // and point the same way; the length alone would not show the direction.
        EXPECT_NEAR(Dot(p.velocity, p.position), 5.0f * Magnitude(p.position), 1e-3f);
    }

    EllipsoidParticleEmitter& point = Emitter();
    // At the centre there is no outward direction to normalise. The velocity must come out as
    // zero, not NaN, even though all three parts are set.
    point.Ellipsoid() = Vector3f::zero;
    point.TangentVelocity() = Vector3f(3.0f, 4.0f, 5.0f);
    point.UpdateParticleSystem(0.2f);
    for (const Particle& p : point.GetParticles())
    {
        EXPECT_EQ(p.position, Vector3f::zero);
        EXPECT_EQ(p.velocity, Vector3f::zero);
    }
}

// The number of draws per particle is part of the replay rule: one extra draw would change each
// later particle from the same seed.
TEST_F(LegacyParticlesTest, AnEllipsoidParticleTakesElevenDrawsAndTwelveWithRandomRotation)
{
    for (bool rotation : {false, true})
    {
        EllipsoidParticleEmitter& e = Emitter();
        e.RndRotation() = rotation;
        Particle p{};
        Matrix3x3f identity;
        identity.SetIdentity();
        // The reset to seed 3 must come right before the call, so that the local generator with
        // the same seed starts level with the shared one.
        ResetEllipsoidEmitterRand();
        e.SetupParticle(p, Vector3f::zero, identity, 0.02f);
        Rand expected(3);
        for (int i = 0; i < (rotation ? 12 : 11); ++i)
            expected.Get();
        // The count is checked indirectly: after 11 or 12 discarded draws, the next value of both
        // generators must agree.
        EXPECT_EQ(EllipsoidEmitterRand().Get(), expected.Get()) << rotation;
    }
}

// With a 0.1 s frame, records A and D (0.05 s left) die. D moves into A's place and is itself
// tested there and removed, then C moves in, so the list ends as C, B.
TEST_F(LegacyParticlesTest, TheAnimatorDampsGrowsAndRemovesByMovingTheLast)
{
    EllipsoidParticleEmitter& e = Emitter(true);
    e.EmitFlag() = false;
    // A damping of 0 wipes out the old velocity of 5 within the frame, leaving the force alone:
    // -10 for 0.1 s gives -1.
    animator->Damping() = 0.0f;
    animator->Force() = Vector3f(0.0f, -10.0f, 0.0f);
    // Growth of 1 doubles the size each second, so after 0.1 s the size is 2 to the power 0.1,
    // about 1.07.
    animator->SizeGrow() = 1.0f;
    ParticleArray& ps = e.GetParticles();
    ps.resize_initialized(4, Particle{});
    const float energies[4] = {0.05f, 2.0f, 3.0f, 0.05f};
    for (int i = 0; i < 4; ++i)
    {
        ps[size_t(i)].energy = energies[i];
        ps[size_t(i)].startEnergy = 4.0f;
        ps[size_t(i)].size = 1.0f;
        ps[size_t(i)].velocity = Vector3f(5.0f, 0.0f, 0.0f);
        ps[size_t(i)].position = Vector3f(float(i), 0.0f, 0.0f);
    }
    e.MaxSize() = 0.5f;
    e.MaxEnergy() = 3.0f;
    e.UpdateParticleSystem(0.1f);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].startEnergy, 4.0f);
    EXPECT_NEAR(ps[0].energy, 2.9f, 1e-6f);  // C, then B
    EXPECT_NEAR(ps[1].energy, 1.9f, 1e-6f);
    // Only the force is left of the velocity.
    EXPECT_NEAR(ps[0].velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(ps[0].velocity.y, -1.0f, 1e-6f);
    EXPECT_NEAR(ps[0].size, std::pow(2.0f, 0.1f), 1e-6f);
    // The largest possible size assumes the largest start size growing for the longest life: 0.5
    // doubled three times in 3 s is 4.
    EXPECT_NEAR(e.GetPrivateInfo().maxParticleSize, 0.5f * 8.0f, 1e-5f);

    // A stopped simulation must neither age the particles nor disturb the bounds of the last
    // frame.
    animator->StopSimulation() = true;
    const PrivateParticleInfo before = e.GetPrivateInfo();
    e.UpdateParticleSystem(0.1f);
    EXPECT_NEAR(ps[0].energy, 2.9f, 1e-6f);
    EXPECT_EQ(e.GetPrivateInfo().bounds.m_Min, before.bounds.m_Min);
}

// The one-at-a-time loop is the reference. Both loops get identical records, settings and
// generator state, run three frames, and must agree on records, bounds and final generator state.
TEST_F(LegacyParticlesTest, TheFastLoopsMatchTheOneAtATimeLoopBitForBit)
{
    // Each loop the frame's features pick, the widest the processor has and
    // the four-lane one, over more particles than one batch of draws, some
    // dying (the last moves into their place and draws next), with signed
    // zeros, NaN and infinite fields among them. Frames without random force
    // (the last two cases) draw nothing, yet must leave the generator where
    // the survivors' draws would: under and over a span of draws and a batch.
    struct Case
    {
        bool colors;
        Vector3f rndForce, force, axis;
        float damping, sizeGrow;
    };
    // The -0.0f in the last case compares equal to zero, so it must count as no random force. The
    // other values cover damping of 0 and 1, and shrinking, constant and growing sizes.
    const Case cases[] = {
        {true, {1.0f, 2.0f, 0.5f}, {0.0f, -9.8f, 0.0f}, {0.0f, 3.0f, 1.0f}, 0.5f, 0.1f},
        {false, {1.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, -0.5f},
        {true, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 0.0f},
        {false, {0.0f, -0.0f, 0.0f}, {2.0f, 1.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, 0.25f, 2.0f},
    };
    Emitter(true);
    const float inf = INFINITY, nan = NAN;
    using Loop = ParticleAnimator::Loop;
    for (const Loop loop : {Loop::kWidest, Loop::kFourLane})
    {
        for (const Case& c : cases)
        {
            for (const size_t count :
                 {size_t(1), size_t(5), size_t(64), size_t(65), size_t(300), size_t(513), size_t(640), size_t(1100)})
            {
                ParticleArray fast(kMemParticles);
                fast.resize_initialized(count, Particle{});
                // A separate generator fills the records, so that the shared animation generator
                // is not disturbed. Seeding it with the count gives the same data for each loop
                // and case.
                Rand r(count);
                for (size_t i = 0; i < count; ++i)
                {
                    Particle& p = fast[i];
                    p.position = Vector3f(r.GetFloat() - 0.5f, r.GetFloat(), -r.GetFloat());
                    p.velocity = Vector3f(r.GetFloat() * 4.0f - 2.0f, -0.0f, r.GetFloat());
                    p.size = r.GetFloat();
                    p.rotation = r.GetFloat();
                    p.angularVelocity = r.GetFloat() - 0.5f;
                    p.startEnergy = 2.0f;
                    // Index 3 and every seventh after it has less life than one 0.02 s frame and
                    // dies in the first. The others start with at least 0.05 s, so a few may die
                    // in the third.
                    p.energy = i % 7 == 3 ? 0.01f : 2.0f * r.GetFloat() + 0.05f;
                }
                if (count > 4)
                {
                    fast[1].position.y = nan;
                    fast[2].velocity = Vector3f(inf, -inf, 0.0f);
                    fast[3].size = -0.0f;
                    // A start energy of zero makes the life fraction a division by zero, on which
                    // the loops must still agree.
                    fast[4].startEnergy = 0.0f;
                    fast[0].position = Vector3f(-0.0f, 0.0f, -0.0f);
                }
                ParticleArray plain(kMemParticles);
                plain.resize_initialized(count, Particle{});
                // A copy of the bytes gives both lists the same bit patterns, including NaN and
                // the sign of zero.
                std::memcpy(plain.data(), fast.data(), count * sizeof(Particle));

                animator->DoesAnimateColor() = c.colors;
                animator->RndForce() = c.rndForce;
                animator->Force() = c.force;
                animator->WorldRotationAxis() = c.axis;
                animator->Damping() = c.damping;
                animator->SizeGrow() = c.sizeGrow;
                PrivateParticleInfo fastInfo, plainInfo;
                fastInfo.useWorldSpace = plainInfo.useWorldSpace = true;
                // The state is saved here and put back before the reference run; otherwise the
                // second run would continue the random sequence and differ in its forces.
                const Rand start = ParticleAnimRand();
                for (int frame = 0; frame < 3; ++frame)
                    animator->UpdateParticles(fast, fastInfo, 0.02f, loop);
                const Rand afterFast = ParticleAnimRand();
                ParticleAnimRand() = start;
                for (int frame = 0; frame < 3; ++frame)
                    animator->UpdateParticles(plain, plainInfo, 0.02f, Loop::kOneAtATime);

                ASSERT_EQ(fast.size(), plain.size()) << int(loop) << " " << count;
                // From five records up, index 3 exists and must have died, so the list has to
                // shrink. A single record may survive, so there only growth is ruled out.
                EXPECT_LT(fast.size(), count > 4 ? count : count + 1);
                // An ordinary float comparison would fail on equal NaNs and overlook a wrong sign
                // of zero.
                EXPECT_EQ(std::memcmp(fast.data(), plain.data(), fast.size() * sizeof(Particle)), 0)
                    << int(loop) << " " << c.colors << " " << count;
                EXPECT_EQ(std::memcmp(&fastInfo.bounds, &plainInfo.bounds, sizeof(MinMaxAABB)), 0)
                    << int(loop) << " " << count;
                EXPECT_EQ(std::memcmp(&afterFast, &ParticleAnimRand(), sizeof(Rand)), 0) << int(loop) << " " << count;
            }
        }
    }
}

// Age is taken after the frame's time is deducted, so each energy is set to the wanted value plus
// the 0.01 s frame.
TEST_F(LegacyParticlesTest, ColourKeysRunFromBirthToDeath)
{
    EllipsoidParticleEmitter& e = Emitter(true);
    e.EmitFlag() = false;
    ParticleArray& ps = e.GetParticles();
    ps.resize_initialized(2, Particle{});
    ps[0].startEnergy = 1.0f;
    ps[0].energy = 1.0f + 0.01f;  // just born
    ps[1].startEnergy = 1.0f;
    ps[1].energy = 0.01f + 0.001f;  // about to die
    e.UpdateParticleSystem(0.01f);
    ASSERT_EQ(ps.size(), 2u);
    // Key 1 (alpha 180) moved 255/256 of the way to key 0 (alpha 10).
    EXPECT_EQ(ps[0].color.a, 180 - 170);
    EXPECT_EQ(ps[1].color.a, 10);
    // A key changed between frames is seen in the next one.
    animator->ColorAnimation(0).a = 110;
    // The first update used up the extra 0.01 s, so the particle is made newborn again before the
    // changed key is checked.
    ps[0].energy = 1.0f + 0.01f;
    e.UpdateParticleSystem(0.01f);
    EXPECT_EQ(ps[0].color.a, 110);
}

// An empty one-shot would normally burst again. Here the animator's setting goes from 1 to 2 at
// the first emission, and the next time the list is found empty the object is destroyed instead.
TEST_F(LegacyParticlesTest, AnArmedOneShotDestroysItsObjectAfterTheLastParticleWithoutASecondBurst)
{
    // The delayed call manager has to exist before the animator requests the destruction, which is
    // carried out only when that manager is updated.
    DelayedCalls();
    EllipsoidParticleEmitter& e = Emitter(true);
    const int32_t go = e.GetGameObjectInstanceID();
    e.OneShot() = true;
    e.MinEmission() = e.MaxEmission() = 3.0f;
    e.MinEnergy() = e.MaxEnergy() = 0.05f;
    animator->Autodestruct() = 1;
    e.EmitFlag() = true;
    e.UpdateParticleSystem(0.02f);
    ASSERT_EQ(e.GetParticles().size(), 3u);
    EXPECT_EQ(animator->Autodestruct(), 2);
    e.UpdateParticleSystem(0.1f);  // the burst dies
    EXPECT_TRUE(e.GetParticles().empty());
    e.UpdateParticleSystem(0.1f);  // no second burst; destruction requested
    EXPECT_TRUE(e.GetParticles().empty());
    delayed->Update(DelayedCallManager::kDelayedCallFramePhase);
    // Looking the object up by its ID is valid after destruction, whereas the reference e no
    // longer is.
    EXPECT_EQ(Object::IDToPointer(go), nullptr);

    // An emitter that never emitted is never destroyed.
    EllipsoidParticleEmitter& quiet = Emitter(true);
    const int32_t quietGo = quiet.GetGameObjectInstanceID();
    quiet.EmitFlag() = false;
    animator->Autodestruct() = 1;
    quiet.UpdateParticleSystem(0.1f);
    delayed->Update(DelayedCallManager::kDelayedCallFramePhase);
    EXPECT_NE(Object::IDToPointer(quietGo), nullptr);
}

// Version 1 data stored the emitter's share of its own velocity 40 times over.
struct VersionOneEmitter
{
    float emitterVelocityScale = 2.0f;
    // The real emitter's type name lets the data written from this struct be read as an emitter's.
    static const char* GetTypeString() { return "EllipsoidParticleEmitter"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    }
};

// Clamping happens during writing and changes the live animator too, which is why its field is
// checked and not the bytes.
TEST_F(LegacyParticlesTest, StoredFormsClampDampingAndKeepAutodestructArmed)
{
    EllipsoidParticleEmitter& e = Emitter(true);
    struct Case
    {
        float in, stored;
    };
    for (const Case& c : {Case{2.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}})
    {
        animator->Damping() = c.in;
        const std::vector<uint8_t> bytes = transfertest::Write(*animator);
        EXPECT_EQ(animator->Damping(), c.stored) << c.in;
    }
    // The armed state 2 belongs to a running effect. It comes back as 1, so a loaded animator
    // waits for its own first emission.
    animator->Autodestruct() = 2;
    ParticleAnimator& read = *static_cast<ParticleAnimator*>(
        Object::Produce(ClassID_ParticleAnimator, 0, kMemBaseObject, kCreateAndRegister));
    transfertest::Read(read, transfertest::Write(*animator));
    EXPECT_EQ(read.Autodestruct(), 1);
    EXPECT_EQ(read.Damping(), 0.25f);
    DestroySingleObject(&read);

    e.EmitterVelocityScale() = 0.5f;
    e.MinSize() = 0.25f;
    auto& copy = *static_cast<EllipsoidParticleEmitter*>(
        Object::Produce(ClassID_EllipsoidParticleEmitter, 0, kMemBaseObject, kCreateAndRegister));
    transfertest::Read(copy, transfertest::Write(e));
    EXPECT_EQ(copy.EmitterVelocityScale(), 0.5f);
    EXPECT_EQ(copy.MinSize(), 0.25f);
    VersionOneEmitter old;
    // The root's version is set to 1 to trigger the conversion: 2.0 / 40 = 0.05. The copy held 0.5
    // before, so the value must come from the old data.
    transfertest::SafeReadThroughTree(old, copy,
                                      [](TypeTree& tree) { tree.GetNodeMutable(tree.Root()).m_Version = 1; });
    EXPECT_EQ(copy.EmitterVelocityScale(), 0.05f);
    DestroySingleObject(&copy);

    // LUDRA_LEGACY_PARTICLE_CORPUS=<folder> writes the fuzz target's seeds:
    // the emitter alone (byte 0), the emitter with the animator (byte 1, the
    // emitter's two-byte length, both forms) and a mesh emitter with all
    // three companions.
    if (const char* folder = std::getenv("LUDRA_LEGACY_PARTICLE_CORPUS"))
    {
        const std::vector<uint8_t> emitter = transfertest::Write(e);
        const std::vector<uint8_t> anim = transfertest::Write(*animator);
        std::vector<uint8_t> alone = {0};
        alone.insert(alone.end(), emitter.begin(), emitter.end());
        // The length is stored low byte first, so 300 bytes would give 44 and 1. Two bytes limit a
        // form to 65535 bytes.
        std::vector<uint8_t> both = {1, uint8_t(emitter.size() & 0xFF), uint8_t(emitter.size() >> 8)};
        both.insert(both.end(), emitter.begin(), emitter.end());
        both.insert(both.end(), anim.begin(), anim.end());
        // A mesh emitter with every companion (flags 0x1F): each form but
        // the last after its two-byte length.
        MeshParticleEmitter* mesh = nullptr;
        WorldParticleCollider* collider = nullptr;
        ParticleRenderer* renderer = nullptr;
        MakeObject(mesh, collider, renderer);
        mesh->Systematic() = true;
        collider->SendCollisionMessage() = true;
        renderer->StretchParticles() = ParticleRenderer::kRenderStretch;
        renderer->GetUVAnimation() = ParticleRenderer::UVAnimation{2, 2, 1.0f};
        std::vector<uint8_t> all = {0x1F};
        // The order of the forms is part of the layout, because the lengths carry no type:
        // emitter, animator, collider, renderer.
        const std::vector<std::vector<uint8_t>> forms = {transfertest::Write(*mesh), anim,
                                                         transfertest::Write(*collider),
                                                         transfertest::Write(*renderer)};
        for (size_t i = 0; i < forms.size(); ++i)
        {
            // The last form needs no length, as it runs to the end of the file.
            if (i + 1 < forms.size())
            {
                all.push_back(uint8_t(forms[i].size() & 0xFF));
                all.push_back(uint8_t(forms[i].size() >> 8));
            }
            all.insert(all.end(), forms[i].begin(), forms[i].end());
        }
        for (const auto& [name, bytes] : {std::pair{"Emitter", &alone}, std::pair{"EmitterAndAnimator", &both},
                                          std::pair{"MeshEmitterWithEveryCompanion", &all}})
        {
            // Opening for writing replaces an existing file but does not create the folder, so a
            // missing folder fails the test here.
            FILE* file = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(bytes->data(), 1, bytes->size(), file);
            std::fclose(file);
        }
    }
}
}  // namespace legacyparticlestest
