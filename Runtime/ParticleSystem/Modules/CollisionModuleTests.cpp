/*
 * Drives CollisionModule::Update on hand-made particles and checks the positions, velocities,
 * lifetimes and events it leaves. Plane tests go through CollidePlanes, which lends the state a
 * one-plane list for the length of the call. World tests install a fake floor as the global ray
 * caster and set the state's ray budget themselves. Stored positions are the end of the step, so a
 * path starts at position minus velocity times dt. The last two tests need no particles: one
 * covers the event arrays, the other the clamping of settings.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleFloorRaycast.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
// One plane through the origin facing +y, as the per-frame list holds it.
struct PlaneList
{
    ParticleSystemCollisionCacheEntry plane;
    explicit PlaneList(ParticleSystemState& state)
    {
        plane.normal = Vector3f(0.0f, 1.0f, 0.0f);
        plane.distance = 0.0f;
        // The state only borrows the address of this object's own member, so the object must
        // outlive the Update call and must not be copied or moved meanwhile.
        state.collisionCache.data = &plane;
        state.collisionCache.count = 1;
        m_State = &state;
    }
    ~PlaneList()
    {
        // Takes the borrowed pointer back, because the state is a fixture member and outlives this
        // list.
        m_State->collisionCache.data = nullptr;
        m_State->collisionCache.count = 0;
    }
    ParticleSystemState* m_State;
};

class CollisionModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ro.moveWithTransform = false;
        module.SetEnabled(true);
    }
    // World tests register a caster that is a local of the test body. Clearing the global here,
    // which also happens after a failed ASSERT, keeps the next test from reaching a destroyed
    // object.
    void TearDown() override { SetRaycastInterface(nullptr); }

    // One particle at (0, y, 0) moving at (0, vy, 0).
    void OneParticle(float y, float vy)
    {
        particletest::MakeStore(ps, 1);
        ps.position[0] = Vector3f(0.0f, y, 0.0f);
        ps.velocity[0] = Vector3f(0.0f, vy, 0.0f);
    }
    void CollidePlanes(float dt = 0.02f)
    {
        // Lives until the end of this function, so the plane is in place for Update and gone
        // afterwards.
        PlaneList planes(state);
        module.Update(ro, state, ps, 0, dt);
    }

    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ParticleSystemParticles ps;
    // googletest builds a new fixture for each test, so a test starts from the module's defaults:
    // plane collision, bounce 1, dampen 0, radius 0.01, kill speed 0.
    CollisionModule module;
};

TEST_F(CollisionModuleTest, APlaneHitMirrorsDampsAndStopsAsBounceAndDampenSay)
{
    struct Case
    {
        float bounce, dampen, y, vy;
    };
    // With radius 0.01 the particle's centre may come down to y = 0.01, so at 0.005 it is 0.005
    // too deep. The speed kept is bounce * (1 - dampen), and the depth is given back in the same
    // proportion: bounce 0.5 leaves vy = 0.5 and y = 0.01 + 0.005 * 0.5 = 0.0125.
    const Case cases[] = {
        {1.0f, 0.0f, 0.015f, 1.0f},
        {0.0f, 0.0f, 0.01f, 0.0f},
        {1.0f, 1.0f, 0.01f, 0.0f},
        {0.5f, 0.0f, 0.0125f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bounce " << c.bounce << " dampen " << c.dampen);
        module.Bounce() = c.bounce;
        module.Dampen() = c.dampen;
        // Rebuilt for every case, since the previous hit changed both position and velocity.
        OneParticle(0.005f, -1.0f);
        CollidePlanes();
        ASSERT_EQ(ps.array_size(), 1u);
        EXPECT_NEAR(ps.position[0].y, c.y, 1e-7f);
        EXPECT_EQ(ps.position[0].x, 0.0f);
        EXPECT_NEAR(ps.velocity[0].y, c.vy, 1e-7f);
    }
}

TEST_F(CollisionModuleTest, TheModuleVelocityStaysAndTheSumIsReflected)
{
    OneParticle(0.005f, -1.0f);
    ps.moduleVelocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
    CollidePlanes();
    // The sum goes in as -2 and comes out as +2. Because moduleVelocity keeps its -1, the stored
    // velocity has to become 3.
    EXPECT_NEAR(ps.velocity[0].y + ps.moduleVelocity[0].y, 2.0f, 1e-6f);
    EXPECT_EQ(ps.moduleVelocity[0].y, -1.0f);
}

TEST_F(CollisionModuleTest, SlowParticlesDieOnlyBelowAStrictlyPositiveKillSpeed)
{
    // With minKillSpeed 0 a stopped particle lives.
    module.Bounce() = 0.0f;
    OneParticle(0.005f, -1.0f);
    CollidePlanes();
    EXPECT_EQ(ps.array_size(), 1u);

    module.Bounce() = 1.0f;
    module.Dampen() = 1.0f;
    // Full dampening leaves a particle that hits with speed 0, which is below 0.1, so it dies.
    // Particle 2 is at y = 5 and never touches the plane; its x of 2 identifies it once the other
    // three are gone and it sits at index 0.
    module.MinKillSpeed() = 0.1f;
    particletest::MakeStore(ps, 4);
    for (size_t i = 0; i < 4; ++i)
    {
        ps.position[i] = Vector3f(float(i), i == 2 ? 5.0f : 0.005f, 0.0f);
        ps.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
    }
    CollidePlanes();
    ASSERT_EQ(ps.array_size(), 1u);
    EXPECT_EQ(ps.position[0].x, 2.0f);
}

TEST_F(CollisionModuleTest, EnergyLossTakesWholeStartLifetimesAndExactlyZeroSurvives)
{
    // The loss is a fraction of startLifetime: 1.0 * 0.7 taken from 0.7 leaves exactly 0, and only
    // a lifetime below zero kills.
    module.EnergyLossOnCollision() = 1.0f;
    OneParticle(0.005f, -1.0f);
    ps.startLifetime[0] = ps.lifetime[0] = 0.7f;
    CollidePlanes();
    ASSERT_EQ(ps.array_size(), 1u);
    EXPECT_EQ(ps.lifetime[0], 0.0f);
    // The next hit takes it below zero.
    ps.position[0] = Vector3f(0.0f, 0.005f, 0.0f);
    // The first hit turned the velocity upwards, so it has to point at the plane again.
    ps.velocity[0] = Vector3f(0.0f, -1.0f, 0.0f);
    CollidePlanes();
    EXPECT_EQ(ps.array_size(), 0u);
}

TEST_F(CollisionModuleTest, NoHitAlongThePlaneOrOutsideTheRadius)
{
    // The first case is within the radius but has no speed towards the plane; the second does
    // approach, yet ends at 0.02, beyond the radius of 0.01.
    const float cases[][2] = {{0.005f, 0.0f}, {0.02f, -1.0f}};
    for (const auto& c : cases)
    {
        OneParticle(c[0], 0.0f);
        ps.velocity[0] = Vector3f(1.0f, c[1], 0.0f);
        CollidePlanes();
        EXPECT_EQ(ps.position[0].y, c[0]);
        EXPECT_EQ(ps.velocity[0], Vector3f(1.0f, c[1], 0.0f));
    }
}

TEST_F(CollisionModuleTest, PlaneHitsFireCollisionSubEmittersButRecordNoEvents)
{
    module.CollisionMessages() = true;
    ParticleSystemSubEmitterData sub;
    // One burst of three at time 0 is due at once, so a single hit yields one command with amount
    // 3.
    sub.emissionData.burstCount = 1;
    sub.emissionData.burstTime[0] = 0.0f;
    sub.emissionData.burstParticleCount[0] = 3;
    sub.startLifetime = 1.0f;
    sub.duration = 1.0f;
    state.collisionSubEmitters.data = &sub;
    state.collisionSubEmitters.count = 1;
    SubEmitterEmitCommand commands[4];
    state.recordsSubEmitterCommands = true;
    state.subEmitterCommands.data = commands;
    state.subEmitterCommands.capacity = 4;
    OneParticle(0.005f, -1.0f);
    CollidePlanes();
    EXPECT_EQ(state.subEmitterCommands.count, 1);
    EXPECT_EQ(commands[0].type, int32_t(kParticleSystemSubTypeCollision));
    EXPECT_EQ(commands[0].amount, 3);
    // The store is marked as using collision events although the plane hit adds none to the list.
    EXPECT_TRUE(ps.GetUsesCollisionEvents());
    EXPECT_TRUE(ps.collisionEvents.GetCurrent().empty());
    // These pointers lead to locals of this test, while the state lives on until the fixture is
    // destroyed.
    state.collisionSubEmitters.data = nullptr;
    state.collisionSubEmitters.count = 0;
    state.subEmitterCommands.data = nullptr;
}

TEST_F(CollisionModuleTest, EveryParticleCastsItsOwnPathAtQualityZero)
{
    particletest::FloorRaycast floor(11, 12, true);
    SetRaycastInterface(&floor);
    module.Type() = CollisionModule::kWorldCollision;
    // An arbitrary mask that differs from the default of all bits, so the check below proves it
    // reaches the caster.
    module.CollidesWith().m_Bits = 0x5;
    module.CollisionMessages() = true;
    particletest::MakeStore(ps, 3);
    // The first crosses the floor this step, the second stays above, the
    // third only ends below it having started there (no crossing).
    const float ys[3] = {0.01f, 1.0f, -0.5f};
    for (size_t i = 0; i < 3; ++i)
    {
        ps.position[i] = Vector3f(float(i), ys[i], 0.0f);
        ps.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
    }
    // Exactly one ray per particle.
    state.rayBudget = 3;
    module.Update(ro, state, ps, 0, 0.02f);
    EXPECT_EQ(floor.asked, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(floor.lastMask, 0x5u);
    EXPECT_FALSE(floor.lastStaticOnly);
    // Particle 0 went from 0.03 to 0.01: no hit. Move it below.
    EXPECT_EQ(ps.position[0].y, 0.01f);
    ps.position[0].y = -0.01f;
    floor.asked.clear();
    module.Update(ro, state, ps, 0, 0.02f);
    // The surface used lies 1e-5 above the floor. From -0.01 the particle is 0.01001 below it and
    // is mirrored to 1e-5 + 0.01001 = 0.01002. Unlike in the plane tests, the radius does not show
    // in the result.
    EXPECT_NEAR(ps.position[0].y, 0.01f + 2e-5f, 1e-6f);
    EXPECT_EQ(ps.velocity[0].y, 1.0f);
    EXPECT_EQ(ps.position[1].y, 1.0f);
    const auto& events = ps.collisionEvents.GetCurrent();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].colliderInstanceID, 11);
    EXPECT_EQ(events[0].rigidBodyOrColliderInstanceID, 12);
    // The event holds the velocity before the reflection, not the +1 the particle leaves with.
    EXPECT_EQ(events[0].velocity, Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_NEAR(events[0].intersection.y, 1e-5f, 1e-7f);
}

TEST_F(CollisionModuleTest, RationedRaysWalkTheStoreAndTheCacheAnswersTheRest)
{
    particletest::FloorRaycast floor(11, 12, true);
    SetRaycastInterface(&floor);
    module.Type() = CollisionModule::kWorldCollision;
    module.Quality() = 1;
    particletest::MakeStore(ps, 25);
    for (size_t i = 0; i < 25; ++i)
    {
        ps.position[i] = Vector3f(0.1f, 0.5f, 0.1f);
        ps.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
    }
    // Each update serves the particles from the cursor on and moves the cursor by the whole budget
    // of 10, even past the end. The third starts at 20, finds only 5 particles, leaves 5 rays
    // unspent and sets the cursor to 30. As 30 is beyond the 25 particles, the fourth starts again
    // at 0.
    const std::pair<uint32_t, uint32_t> ranges[] = {{0, 10}, {10, 20}, {20, 25}, {0, 10}};
    const uint32_t cursors[] = {10, 20, 30, 10};
    for (int update = 0; update < 4; ++update)
    {
        SCOPED_TRACE(update);
        floor.asked.clear();
        state.rayBudget = 10;
        module.Update(ro, state, ps, 0, 0.02f);
        std::vector<uint32_t> expected;
        for (uint32_t i = ranges[update].first; i < ranges[update].second; ++i)
            expected.push_back(i);
        EXPECT_EQ(floor.asked, expected);
        EXPECT_TRUE(floor.lastStaticOnly);
        EXPECT_EQ(state.rayCursor, cursors[update]);
        EXPECT_EQ(state.rayBudget, update == 2 ? 5 : 0);
    }
    // The cached rays (four voxels long from 0.52) reach the floor: the
    // particles that got none find the plane in the cache, but this step
    // does not cross it.
    EXPECT_EQ(module.GetPlaneCache().size(), 1u);
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(ps.position[i].y, 0.5f);
    // Particle 15 crosses the floor in its cell without a ray of its own.
    ps.position[15].y = -0.01f;
    ps.velocity[15].y = -1.0f;
    // With no rays to spend, only the plane cache filled by the earlier updates can answer.
    state.rayBudget = 0;
    state.rayCursor = 30;
    floor.asked.clear();
    floor.calls = 0;
    // The long step makes particle 15's path start at -0.01 + 0.5 = 0.49, close to the 0.52 where
    // the cached rays began, and end below the floor.
    module.Update(ro, state, ps, 0, 0.5f);
    EXPECT_EQ(floor.calls, 0);
    EXPECT_GT(ps.position[15].y, 0.0f);
    EXPECT_EQ(ps.velocity[15].y, 1.0f);
}

TEST_F(CollisionModuleTest, WithoutARayCasterNothingMovesButTheCursorAndBudget)
{
    module.Type() = CollisionModule::kWorldCollision;
    module.Quality() = 1;
    OneParticle(-0.01f, -1.0f);
    state.rayBudget = 7;
    state.rayCursor = 0;
    module.Update(ro, state, ps, 0, 0.02f);
    EXPECT_EQ(ps.position[0].y, -0.01f);
    // The cursor advances by the full budget even though no ray can be cast, while the budget
    // comes back unspent.
    EXPECT_EQ(state.rayCursor, 7u);
    EXPECT_EQ(state.rayBudget, 7);
}

TEST_F(CollisionModuleTest, EventsAreSortedByBodyAndFlipBetweenArrays)
{
    CollisionEvents events;
    // Out of order and with a duplicate, so both the sorting and the keeping of equal ids are
    // seen.
    const int32_t ids[] = {7, 5, 9, 5};
    for (int32_t id : ids)
        events.AddEvent(ParticleCollisionEvent(Vector3f::zero, Vector3f::zero, Vector3f::zero, id, id));
    events.SortCollisionEventThreadArray();
    std::vector<int32_t> order;
    for (const ParticleCollisionEvent& e : events.GetCurrent())
        order.push_back(e.rigidBodyOrColliderInstanceID);
    EXPECT_EQ(order, (std::vector<int32_t>{5, 5, 7, 9}));
    events.SwapCollisionEventArrays();
    EXPECT_TRUE(events.GetCurrent().empty());
    EXPECT_EQ(events.GetDelivered().size(), 4u);
    // The second swap brings the array with the four delivered events back as the current one. It
    // has to be emptied then, or old events would be delivered again.
    events.SwapCollisionEventArrays();
    EXPECT_TRUE(events.GetCurrent().empty());
    EXPECT_TRUE(events.GetDelivered().empty());
}

TEST(CollisionModuleSettingsTest, CheckConsistencyClampsTheStoredFields)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float in, dampen, bounce, loss, radius, voxel;
    };
    // NaN falls to the lower bound in every column. Infinity goes to the upper bound, which for
    // the radius is the largest finite float, except that the voxel size falls back to its minimum
    // of 0.0001.
    const Case cases[] = {
        {-1.0f, 0.0f, 0.0f, 0.0f, 0.01f, 0.0001f},
        {nan, 0.0f, 0.0f, 0.0f, 0.01f, 0.0001f},
        {3.0f, 1.0f, 2.0f, 1.0f, 3.0f, 3.0f},
        {inf, 1.0f, 2.0f, 1.0f, 3.40282347e+38f, 0.0001f},
        {0.00005f, 0.00005f, 0.00005f, 0.00005f, 0.01f, 0.0001f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        CollisionModule m;
        m.Dampen() = m.Bounce() = m.EnergyLossOnCollision() = m.ParticleRadius() = m.VoxelSize() = c.in;
        m.MinKillSpeed() = c.in;
        m.CheckConsistency();
        EXPECT_EQ(m.Dampen(), c.dampen);
        EXPECT_EQ(m.Bounce(), c.bounce);
        EXPECT_EQ(m.EnergyLossOnCollision(), c.loss);
        EXPECT_EQ(m.ParticleRadius(), c.radius);
        EXPECT_EQ(m.VoxelSize(), c.voxel);
        // Only NaN is ruled out here; the value the kill speed ends up with is not pinned.
        EXPECT_FALSE(std::isnan(m.MinKillSpeed()));
    }
}
}  // namespace
