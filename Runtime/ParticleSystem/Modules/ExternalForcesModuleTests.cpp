/*
 * Runs the wind module against real zone components and reads the resulting particle velocities.
 * ScopedZone puts one zone into the scene for the length of a scope, and WindFixture runs the
 * cache, update and free cycle on it. Zones are found through the global list, so one that
 * outlived its test would push the particles of the next.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/Wind/WindZone.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestSupport.h"

namespace
{
// A wind zone on an active game object of its own, destroyed with the scope.
class ScopedZone
{
public:
    // The pulse is zeroed so that a zone's strength is exactly the m_WindMain a test sets. The
    // scale ends up in the length of the transform's z axis.
    explicit ScopedZone(float scale = 1.0f)
    {
        m_Host = Produce<GameObject>();
        Transform* transform = Produce<Transform>();
        GameObject::AddComponentInternal(*m_Host, *transform);
        transform->Reset();
        transform->SetLocalScale(Vector3f(scale, scale, scale));
        zone = Produce<WindZone>();
        m_Host->AddComponentInternal(zone);
        zone->m_WindMain = 0.0f;
        zone->m_WindPulseMagnitude = 0.0f;
        zone->m_WindPulseFrequency = 0.0f;
        m_Host->Activate();
    }
    // Destroying the host takes the zone with it, so the zone pointer must not be used or deleted
    // separately.
    ~ScopedZone() { DestroyObjectHighLevel(m_Host); }
    // A copy would destroy the same host a second time.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;
    WindZone* zone;

private:
    template <class T>
    static T* Produce()
    {
        return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    }
    GameObject* m_Host;
};

// Particles in world space, bounds around the origin.
struct WindFixture
{
    ParticleSystemReadOnlyState ro;
    ParticleSystemState state;
    ExternalForcesModule module;
    WindFixture()
    {
        // With world-space particles the module uses the identity matrix, so zone positions and
        // directions apply unchanged.
        ro.moveWithTransform = false;
        state.bounds = MinMaxAABB(Vector3f(-10.0f, -10.0f, -10.0f), Vector3f(10.0f, 10.0f, 10.0f));
    }
    // Covers a test that fills the cache without Step; after Step it finds the cache already
    // empty.
    ~WindFixture() { ExternalForcesModule::FreeCache(state); }
    void Step(ParticleSystemParticles& ps)
    {
        module.AllocateAndCache(ro, state, 0.0f);
        // A step of one second makes the velocity gained equal to the force.
        module.Update(ro, state, ps, 0, ps.array_size(), 1.0f);
        ExternalForcesModule::FreeCache(state);
    }
};
}  // namespace

TEST(ExternalForcesModuleTest, ADirectionalZoneScaledTwicePushesTwiceAsHard)
{
    // Zone and fixture live inside the loop body, so the first zone is gone before the second is
    // made. The expected velocities are 3 and 6.
    for (float scale : {1.0f, 2.0f})
    {
        ScopedZone zone(scale);
        zone.zone->m_WindMain = 3.0f;
        WindFixture f;
        ParticleSystemParticles ps;
        particletest::MakeStore(ps, 1);
        f.Step(ps);
        EXPECT_FLOAT_EQ(ps.velocity[0].z, 3.0f * scale);
    }
}

TEST(ExternalForcesModuleTest, ASphericalZonePullsInsideItsRadiusOnly)
{
    ScopedZone zone;
    zone.zone->m_Mode = WindZone::Spherical;
    zone.zone->m_Radius = 4.0f;
    zone.zone->m_WindMain = 1.0f;
    WindFixture f;
    ParticleSystemParticles ps;
    particletest::MakeStore(ps, 4);
    ps.position[1] = Vector3f(2.0f, 0.0f, 0.0f);
    ps.position[2] = Vector3f(4.0f, 0.0f, 0.0f);
    ps.position[3] = Vector3f(0.0f, 9.0f, 0.0f);
    f.Step(ps);
    EXPECT_EQ(ps.velocity[0], Vector3f::zero);  // at the centre
    EXPECT_FLOAT_EQ(ps.velocity[1].x, -0.75f);  // 1 - (2 / 4)^2, towards the centre
    // At distance 4 of 4 the falloff is 1 - 1 = 0. The particle at distance 9 has its ratio
    // limited to 1 and gets nothing either.
    EXPECT_EQ(ps.velocity[2], Vector3f::zero);
    EXPECT_EQ(ps.velocity[3], Vector3f::zero);
}

TEST(ExternalForcesModuleTest, PulseStrengthAndNoZonesMeansNoCache)
{
    EXPECT_EQ(ExternalForcesModule::PulseStrength(2.0f, 0.0f, 5.0f, 3.0f), 2.0f);
    // At frequency 0 the three cosines are 1, which gives 1 + 0.333 * 3 = 1.999.
    EXPECT_FLOAT_EQ(ExternalForcesModule::PulseStrength(2.0f, 1.0f, 0.0f, 3.0f), 2.0f * 1.999f);
    WindFixture f;
    f.module.AllocateAndCache(f.ro, f.state, 0.0f);
    EXPECT_EQ(f.state.externalForcesCache.data, nullptr);
    EXPECT_EQ(f.state.externalForcesCache.count, 0u);
}
