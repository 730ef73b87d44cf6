/*
 * Drives an emitter and its collider against a fake flat floor and checks what a bounce leaves
 * behind: velocity, height, bounds, survival and messages. The fixture installs the floor as the
 * ray caster before a test and removes it afterwards. Falling builds an emitter whose particles
 * have just crossed the plane, and a single update then performs the bounce. Falling also repoints
 * the shared collider member at the object it just made, so settings are changed after that call
 * and before the update. The last test covers only the stored form of the settings.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"
#include "Tests/Runtime/ParticlesLegacy/LegacyParticlesTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

namespace legacyparticlestest
{
namespace
{
// A floor over the plane y = 0 on layer 8, its collider the one given.
class Floor : public IRaycast
{
public:
    // Handed back in each hit, which ties the hit to the floor object whose ID the message test
    // expects. Null until SetUp has made the box.
    Collider* collider = nullptr;

    Ludra::GameObject* RaycastGameObject(const Ray&, float, uint32_t) override { return nullptr; }
    int BatchIntersect(const dynamic_array<BatchedRaycast>&, dynamic_array<BatchedRaycastResult>&, uint32_t,
                       bool) override
    {
        return 0;
    }
    // Solves o.y + t * d.y = 0 for the distance t. Straight down from y = 0.7 gives t = 0.7: a hit
    // for a ray of length 1, a miss for one of 0.5. A ray that starts below the plane or does not
    // head down misses, so a particle sent upwards is not caught again.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) override
    {
        // Counted ahead of the rejections, so a count of zero means that no ray was asked for, not
        // merely that none hit.
        ++casts;
        const Vector3f& o = ray.GetOrigin();
        const Vector3f& d = ray.GetDirection();
        if ((uint32_t(layerMask) & (1u << 8)) == 0 || !(d.y < 0.0f) || o.y < 0.0f)
            return false;
        // The test above leaves d.y strictly negative and o.y at zero or more, so the division is
        // defined and t is not negative.
        const float t = -o.y / d.y;
        if (t > maxDistance)
            return false;
        hit.point = o + d * t;
        hit.normal = Vector3f(0.0f, 1.0f, 0.0f);
        hit.collider = collider;
        return true;
    }
    void RaycastAll(const Ray&, float, int, dynamic_array<RaycastHit>&) override {}
    Ludra::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }

    int casts = 0;
};

class WorldParticleColliderTest : public LegacyParticlesTest
{
protected:
    void SetUp() override
    {
        LegacyParticlesTest::SetUp();
        SetRaycastInterface(&floor);
        BoxCollider* box = nullptr;
        floorObject = &MakeObject(box);
        floorObject->SetLayer(8);
        floor.collider = box;
    }
    void TearDown() override
    {
        // The floor is a member of this fixture, so the global pointer to it must go before the
        // fixture does.
        SetRaycastInterface(nullptr);
        LegacyParticlesTest::TearDown();
    }
    // A quiet emitter with a collider and one falling particle per entry,
    // each already 0.3 below the floor after a frame of 0.1 s at 10 / s.
    EllipsoidParticleEmitter& Falling(int particles)
    {
        // Going back 10 * 0.1 = 1 against the velocity puts the start of the frame's path at y =
        // 0.7 and its end at -0.3, so the ray crosses the plane. A path starting below the floor
        // would miss.
        EllipsoidParticleEmitter* emitter = nullptr;
        GameObject& go = MakeObject(emitter, collider);
        go.Activate();
        emitter->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // No emission adds to the count and an energy of 1 outlasts a 0.1 s frame, so a particle
        // missing after the update was removed by its collision.
        emitter->EmitFlag() = false;
        emitter->GetParticles().resize_initialized(size_t(particles), Particle{});
        for (Particle& p : emitter->GetParticles())
        {
            p.position = Vector3f(0.0f, -0.3f, 0.0f);
            p.velocity = Vector3f(0.0f, -10.0f, 0.0f);
            p.size = 0.1f;
            p.energy = p.startEnergy = 1.0f;
        }
        return *emitter;
    }

    Floor floor;
    GameObject* floorObject = nullptr;
    WorldParticleCollider* collider = nullptr;
};

TEST_F(WorldParticleColliderTest, AFallingParticleBouncesOrDiesAsTheSettingsSay)
{
    struct Case
    {
        const char* what;
        float minKillVelocity;
        float energyLoss;
        uint32_t layers;
        bool kept;
        bool bounced;
    };
    // The default bounce factor of 0.5 turns a speed of 10 into 5, so a kill speed of 6 removes
    // the particle and one of 4 leaves it. A loss of 1.5 exceeds the starting energy of 1. With
    // bit 8 cleared from the mask the floor is not seen and the velocity stays at -10.
    for (const Case& c : {Case{"defaults", 0.0f, 0.0f, ~0u, true, true},
                          Case{"kill speed above the bounce", 6.0f, 0.0f, ~0u, false, true},
                          Case{"kill speed below it", 4.0f, 0.0f, ~0u, true, true},
                          Case{"loss past the energy left", 0.0f, 1.5f, ~0u, false, true},
                          Case{"floor layer masked out", 0.0f, 0.0f, ~(1u << 8), true, false}})
    {
        EllipsoidParticleEmitter& e = Falling(1);
        collider->MinKillVelocity() = c.minKillVelocity;
        collider->CollisionEnergyLoss() = c.energyLoss;
        collider->CollidesWith().m_Bits = c.layers;
        e.UpdateParticleSystem(0.1f);
        ASSERT_EQ(e.GetParticles().size(), c.kept ? 1u : 0u) << c.what;
        if (!c.kept)
            continue;
        const Particle& p = e.GetParticles()[0];
        if (c.bounced)
        {
            EXPECT_EQ(p.velocity, Vector3f(0.0f, 5.0f, 0.0f)) << c.what;
            // The particle is set down 0.51 of its size above the hit point, here 0.051, which
            // puts its centre back above the plane. The bounds must follow that moved position,
            // not the one at -0.3.
            EXPECT_NEAR(p.position.y, 0.51f * 0.1f, 1e-6f) << c.what;
            EXPECT_NEAR(e.GetPrivateInfo().bounds.m_Max.y, 0.51f * 0.1f, 1e-6f) << c.what;
        }
        else
            EXPECT_EQ(p.velocity, Vector3f(0.0f, -10.0f, 0.0f)) << c.what;
    }
}

TEST_F(WorldParticleColliderTest, ARestingParticleIsNotTestedAndNoRayCasterLetsAllPass)
{
    EllipsoidParticleEmitter& e = Falling(1);
    // At this speed the path of a 0.1 s frame is 0.000001 long, which the collider must skip
    // without casting.
    e.GetParticles()[0].velocity = Vector3f(0.0f, -0.00001f, 0.0f);
    e.UpdateParticleSystem(0.1f);
    EXPECT_EQ(floor.casts, 0);

    SetRaycastInterface(nullptr);
    EllipsoidParticleEmitter& through = Falling(1);
    through.UpdateParticleSystem(0.1f);
    EXPECT_EQ(through.GetParticles()[0].velocity, Vector3f(0.0f, -10.0f, 0.0f));
}

TEST_F(WorldParticleColliderTest, ALocalSpaceEmitterTurned90DegreesBouncesAsAWorldSpaceOne)
{
    EllipsoidParticleEmitter& e = Falling(1);
    e.UseWorldSpace() = false;
    transform->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 1.5707964f));
    Particle& p = e.GetParticles()[0];
    // Converted only after the rotation is set, since the result depends on it: world (0, -0.3, 0)
    // becomes about (-0.3, 0, 0) in the emitter's axes, and the velocity about (-10, 0, 0).
    p.position = transform->InverseTransformPoint(Vector3f(0.0f, -0.3f, 0.0f));
    p.velocity = transform->InverseTransformDirection(Vector3f(0.0f, -10.0f, 0.0f));
    e.UpdateParticleSystem(0.1f);
    ASSERT_EQ(e.GetParticles().size(), 1u);
    const Vector3f velocity = transform->TransformDirection(e.GetParticles()[0].velocity);
    const Vector3f position = transform->TransformPoint(e.GetParticles()[0].position);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(velocity.y, 5.0f, 1e-5f);
    EXPECT_NEAR(position.y, 0.051f, 1e-5f);
    // Stored in the emitter's axes: up in the world is +x there.
    EXPECT_NEAR(e.GetParticles()[0].velocity.x, 5.0f, 1e-5f);
}

TEST_F(WorldParticleColliderTest, EachBounceTellsBothObjectsAndAHandlerMayDestroyTheEmitter)
{
    EllipsoidParticleEmitter& e = Falling(2);
    collider->SendCollisionMessage() = true;
    const int32_t particleObject = e.GetGameObjectInstanceID();
    const int32_t floorID = floorObject->GetInstanceID();
    e.UpdateParticleSystem(0.1f);
    // Two particles with two messages each. Entries 0 and 1 belong to the first bounce, 2 and 3 to
    // the second; the emitter's object hears before the floor, and each receives the other's ID.
    ASSERT_EQ(gHeard.size(), 4u);
    for (int bounce = 0; bounce < 2; ++bounce)
    {
        EXPECT_EQ(gHeard[size_t(2 * bounce)].receiver, particleObject);
        EXPECT_EQ(gHeard[size_t(2 * bounce)].argument, floorID);
        EXPECT_EQ(gHeard[size_t(2 * bounce + 1)].receiver, floorID);
        EXPECT_EQ(gHeard[size_t(2 * bounce + 1)].argument, particleObject);
    }

    // The first message's handler destroys the emitter's object: nothing
    // more is sent and nothing of it is touched.
    EllipsoidParticleEmitter& doomed = Falling(3);
    collider->SendCollisionMessage() = true;
    // Taken while the object lives: the reference must not be used after the update, whereas the
    // ID can still be looked up to show that the object is gone.
    const int32_t doomedObject = doomed.GetGameObjectInstanceID();
    gHeard.clear();
    gOnHeard = [&]
    {
        if (Object* go = Object::IDToPointer(doomedObject))
            DestroyObjectHighLevel(go);
    };
    // The walk over the emitters has to survive one vanishing midway. Three bounces would send six
    // messages; only the one that triggered the destruction may be heard. The first emitter's
    // particles now move upwards, so they add none.
    ParticleEmitter::UpdateAllParticleSystems(0.1f);
    EXPECT_EQ(Object::IDToPointer(doomedObject), nullptr);
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].receiver, doomedObject);
}

TEST_F(WorldParticleColliderTest, TheStoredFormKeepsEveryField)
{
    WorldParticleCollider* source = nullptr;
    MakeObject(source);
    source->MinKillVelocity() = 3.0f;
    source->BounceFactor() = 0.25f;
    source->CollisionEnergyLoss() = 0.5f;
    source->CollidesWith().m_Bits = 0x1234u;
    source->SendCollisionMessage() = true;
    // Starts from the defaults 0, 0.5, 0, all layers and false. The source differs from each of
    // them, so a field left out of the transfer would show.
    WorldParticleCollider* read = nullptr;
    MakeObject(read);
    transfertest::Read(*read, transfertest::Write(*source));
    EXPECT_EQ(read->MinKillVelocity(), 3.0f);
    EXPECT_EQ(read->BounceFactor(), 0.25f);
    EXPECT_EQ(read->CollisionEnergyLoss(), 0.5f);
    EXPECT_EQ(read->CollidesWith().m_Bits, 0x1234u);
    EXPECT_TRUE(read->SendCollisionMessage());
}
}  // namespace
}  // namespace legacyparticlestest
