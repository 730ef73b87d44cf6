/*
 * Drives wheel colliders through simulated steps and checks the PhysX vehicle data they produce. A
 * test builds a body with the fixture's helpers, hangs wheels on it as child objects, steps the
 * physics manager and then reads the body's vehicle, its wheel query results or the vehicle
 * registry. Wheels join their body's vehicle as they are added, while ray results, filter marks
 * and the growth of the query storage wait for a step. The last test needs no scene: it calls the
 * friction curve and the tire force function directly with numbers worked out by hand.
 */
#include "Runtime/Dynamics/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/VehicleRegistry.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

using namespace physicstest;

namespace
{
// Builds vehicles piece by piece. A body has no vehicle until its first wheel arrives, so Chassis
// comes first, then any rotation, then the wheels.
class WheelColliderTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        // The ray test clears a bit of layer 0's mask, and the manager outlives the test's own
        // objects; without this reset, later tests would run with layer 5 still ignored.
        Manager()->SetLayerCollisionMask(0, 0xFFFFFFFFu);
    }
    // A 100 kg box 2 × 0.5 × 4 at the position, with no wheels yet.
    Rigidbody& Chassis(const Vector3f& position)
    {
        GameObject& go = Object(position);
        Rigidbody& body = Add<Rigidbody>(go);
        Add<BoxCollider>(go).SetSize(Vector3f(2, 0.5f, 4));
        // The mass is what the sprung mass checks divide: 100 over four wheels is 25, over two it
        // is 50.
        body.SetMass(100);
        return body;
    }
    // A wheel on a child of the body's game object at the local place.
    WheelCollider& Wheel(Rigidbody& body, const Vector3f& local)
    {
        Transform& parent = *body.GetGameObject().QueryComponentTransform();
        // TransformPoint uses the parent's transform as it stands now, so a tilted body has to be
        // turned before its wheels are added.
        GameObject& child = Object(parent.TransformPoint(local));
        child.QueryComponentTransform()->SetParent(&parent);
        // The collider is added after the child has its parent, because a wheel that finds no
        // Rigidbody logs an error and keeps index -1.
        return Add<WheelCollider>(child);
    }
    // Four wheels 0.3 below the box's underside at its corners: at rest the
    // box's centre is 0.95 above what the wheels stand on.
    void FourWheels(Rigidbody& body)
    {
        for (const Vector3f& corner : {Vector3f(-1, -0.3f, 1.5f), Vector3f(1, -0.3f, 1.5f), Vector3f(-1, -0.3f, -1.5f),
                                       Vector3f(1, -0.3f, -1.5f)})
            Wheel(body, corner);
    }
    // A slab one unit thick whose upper face is at the given point: for top y 0 the centre is at
    // -0.5. It reaches 30 from its centre along x and z, so a body at x 40 has nothing of it
    // underneath.
    BoxCollider& Ground(const Vector3f& top, uint32_t layer = 0)
    {
        BoxCollider& box = Add<BoxCollider>(Object(top - Vector3f(0, 0.5f, 0), Vector3f(1, 1, 1), layer));
        box.SetSize(Vector3f(60, 1, 60));
        return box;
    }
    // Fixed steps of 0.02 s: 100 of them are two simulated seconds.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Manager()->Step(0.02f);
    }
    // The upper 16 bits of the shape's query filter word hold the vehicle's registry index plus
    // one: the vehicle at index 2 reads 3. The wheels' own query filters carry the same mark in
    // the same bits.
    static uint32_t Identifier(const Collider& collider)
    {
        return collider.GetShape()->getQueryFilterData().word2 >> 16;
    }
};

TEST_F(WheelColliderTest, FourWheelsHoldTheBodyAtRestAndRollItDownARamp)
{
    Ground(Vector3f(0, 0, 0));
    // Starts 0.1 above the rest height, so the suspension has to settle the body rather than find
    // it in place.
    Rigidbody& car = Chassis(Vector3f(0, 1.05f, 0));
    FourWheels(car);
    ASSERT_NE(car.GetVehicle(), nullptr);
    EXPECT_EQ(car.GetVehicle()->mWheelsSimData.getNbWheels(), 4u);
    Steps(100);
    EXPECT_NEAR(car.GetPosition().y, 0.95f, 0.03f);
    EXPECT_NEAR(car.GetVelocity().z, 0.0f, 0.01f);
    for (uint32_t w = 0; w < 4; ++w)
    {
        EXPECT_FALSE(car.GetWheelQueryResults()[w].isInAir) << w;
        // The wheels lie symmetrically about the centre of mass, so each carries a quarter of the
        // 100 kg.
        EXPECT_NEAR(car.GetVehicle()->mWheelsSimData.getSuspensionData(w).mSprungMass, 25.0f, 1e-3f);
    }

    // The same car at rest height on a ramp falling 10° along +z rolls down it.
    const Quaternionf tilt = AxisAngleToQuaternion(Vector3f(1, 0, 0), 10 * 3.1415927f / 180);
    // At x 40 the ramp, 6 wide, is clear of the ground slab, which ends at x 30.
    GameObject& ramp = Object(Vector3f(40, 15, 0));
    ramp.QueryComponentTransform()->SetRotation(tilt);
    Add<BoxCollider>(ramp).SetSize(Vector3f(6, 1, 60));
    // 1.46 along the ramp's normal is half its thickness (0.5) plus the rest height (0.95) and a
    // gap of 0.01.
    Rigidbody& other = Chassis(Vector3f(40, 15, 0) + RotateVectorByQuat(tilt, Vector3f(0, 1.46f, 0)));
    other.GetGameObject().QueryComponentTransform()->SetRotation(tilt);
    FourWheels(other);
    // The start is not z 0: the 1.46 offset turned by 10° already moves the body about 0.25 along
    // z, so the distance rolled is measured from here.
    const float startZ = other.GetPosition().z;
    Steps(100);
    EXPECT_GT(other.GetPosition().z - startZ, 1.0f);
    EXPECT_GT(other.GetVelocity().z, 1.0f);
    EXPECT_GT(other.GetVehicle()->mWheelsDynData.getWheelRotationSpeed(0), 1.0f) << "the wheels turn with it";
}

// The registry stays dense: the last entry fills the gap left by a removed one. Index and pointer
// change at once, but the marks in the filter data follow at the next step.
TEST_F(WheelColliderTest, RemovingTheFirstOfThreeVehiclesMovesTheLastIntoItsPlace)
{
    Ground(Vector3f(0, 0, 0));
    Rigidbody* bodies[3];
    WheelCollider* wheels[3];
    const uint32_t before = GetVehicleCount();
    // The later checks use absolute indices and marks (0, 1 and 3), which hold only if no vehicle
    // was registered before.
    ASSERT_EQ(before, 0u) << "the test counts from an empty registry";
    for (int i = 0; i < 3; ++i)
    {
        bodies[i] = &Chassis(Vector3f(10.0f * float(i), 1, 0));
        wheels[i] = &Wheel(*bodies[i], Vector3f(0, -0.3f, 0));
        EXPECT_EQ(bodies[i]->GetVehicleIndex(), int(before) + i);
    }
    // The marks are written during a step, so one has to run before the first mark is read.
    Steps(1);
    const auto* third = static_cast<const BoxCollider*>(
        bodies[2]->GetGameObject().QueryComponentExactTypeImplementation(ClassID_BoxCollider));
    EXPECT_EQ(Identifier(*third), before + 3);
    // The first body's single wheel goes, and its vehicle with it; the third vehicle moves from
    // index 2 to 0.
    DestroyObjectHighLevel(wheels[0]);
    EXPECT_EQ(GetVehicleCount(), 2u);
    EXPECT_EQ(bodies[0]->GetVehicle(), nullptr) << "the last wheel frees the vehicle";
    EXPECT_EQ(bodies[2]->GetVehicleIndex(), 0);
    EXPECT_EQ(GetRegisteredVehicle(0), bodies[2]->GetVehicle());
    // Between the removal and the next step the shape still shows the old mark, 2 + 1, though the
    // index is already 0.
    EXPECT_EQ(Identifier(*third), 3u) << "re-marked at the next step";
    Steps(1);
    EXPECT_EQ(Identifier(*third), 1u);
    // The wheel's ray filter has to change together with the shape's mark, since the two are
    // compared to let a ray pass its own vehicle.
    EXPECT_EQ(bodies[2]->GetVehicle()->mWheelsSimData.getSceneQueryFilterData(0).word2 >> 16, 1u);
}

// Each case puts one obstacle between a wheel and the ground and asks which shape the wheel's ray
// reports after a step.
TEST_F(WheelColliderTest, AWheelsRayPassesItsOwnVehicleTriggersAndIgnoredLayers)
{
    Ground(Vector3f(0, 0, 0));
    // Below each wheel's rest place (the body's centre 1 above the ground),
    // a box whose top is at 0.2: the ray meets it or goes on to the ground.
    struct Case
    {
        const char* name;
        bool trigger;
        uint32_t layer;
        bool chassis;
        // True if the contact shape must be the obstacle; false if the ray must go on and report
        // something else below it.
        bool hits;
    };
    const Case cases[] = {
        {"plain box", false, 0, false, true},
        {"trigger", true, 0, false, false},
        {"ignored layer", false, 5, false, false},
        {"another vehicle's chassis", false, 0, true, true},
    };
    // Clears bit 5 in layer 0's mask, so that the obstacle on layer 5 is passed over. TearDown
    // restores the mask.
    Manager()->SetLayerCollisionMask(0, 0xFFFFFFFFu & ~(1u << 5));
    float x = 0;
    for (const Case& c : cases)
    {
        // The cases stand at x 10, 20, 30 and 40. The slab ends at x 30, so a case that expects a
        // miss has to stay within that; the last one hits its obstacle and needs no ground.
        x += 10;
        Rigidbody& car = Chassis(Vector3f(x, 1, 0));
        Wheel(car, Vector3f(0, -0.3f, 0));
        // The body's own box is above the wheel: its ray starts inside it.
        Collider* obstacle;
        if (c.chassis)
        {
            // The centre at -0.05 plus half the height of 0.5 puts the top at 0.2, level with the
            // loose boxes of the other cases.
            Rigidbody& low = Chassis(Vector3f(x, -0.05f, 0));
            // Kinematic, so that overlapping the ground does not push it out of its height.
            low.SetIsKinematic(true);
            // The wheel turns this body into a vehicle with a mark of its own; the ray has to pass
            // its own vehicle's mark and not vehicles in general.
            Wheel(low, Vector3f(0, -0.3f, 0));
            obstacle = static_cast<Collider*>(low.GetGameObject().QueryComponentExactTypeImplementation(ClassID_BoxCollider));
        }
        else
        {
            BoxCollider& box = Add<BoxCollider>(Object(Vector3f(x, 0.1f, 0), Vector3f(1, 1, 1), c.layer));
            box.SetSize(Vector3f(1, 0.2f, 1));
            box.SetIsTrigger(c.trigger);
            obstacle = &box;
        }
        Steps(1);
        const PxWheelQueryResult& result = car.GetWheelQueryResults()[0];
        // The wheel must touch something in the miss cases too: there the ground takes the
        // obstacle's place.
        ASSERT_FALSE(result.isInAir) << c.name;
        EXPECT_EQ(result.tireContactShape == obstacle->GetShape(), c.hits) << c.name;
        EXPECT_NE(result.tireContactActor, car.GetActor()) << c.name;
    }
}

TEST_F(WheelColliderTest, ATwentyFirstWheelIsRefusedAndTheQueryDataGrowsPastItsRoom)
{
    Ground(Vector3f(0, 0, 0));
    std::vector<Rigidbody*> bodies;
    // Seven bodies of 20 wheels are 140, which is more than the initial room for 128 queries.
    for (int i = 0; i < 7; ++i)
    {
        bodies.push_back(&Chassis(Vector3f(10.0f * float(i), 1, 0)));
        // Two rows of ten, 0.2 apart from x -0.9 to 0.9: wheel 13 lands at x -0.3 in the rear row.
        for (int w = 0; w < 20; ++w)
            Wheel(*bodies.back(), Vector3f(-0.9f + 0.2f * float(w % 10), -0.3f, w < 10 ? 1.5f : -1.5f));
    }
    EXPECT_EQ(testlog::Count("Could not create wheel collider."), 0);
    // 140 wheels exist by now, yet the room is unchanged: adding wheels does not grow it, stepping
    // does.
    EXPECT_EQ(GetVehicleSceneQueryCapacity(), 128u);
    // The refused wheel stays as a component with index -1, and the vehicle keeps its 20 wheels.
    WheelCollider& extra = Wheel(*bodies[0], Vector3f(0, -0.3f, 1));
    EXPECT_TRUE(testlog::Contains("Could not create wheel collider.  Maximum number of wheels per actor is 20."));
    EXPECT_EQ(extra.GetWheelIndex(), -1);
    EXPECT_EQ(bodies[0]->GetVehicle()->mWheelsSimData.getNbWheels(), 20u);
    const uint32_t total = GetVehicleWheelTotal();
    EXPECT_GE(total, 140u);
    Steps(30);
    // The room grows to the wheel total plus 32 spare: a total of 140 gives 172.
    EXPECT_EQ(GetVehicleSceneQueryCapacity(), total + 32);
    // The first body is checked because it stands in the middle of the slab; those from x 40 on
    // are beyond its edge.
    for (uint32_t w = 0; w < 20; ++w)
        EXPECT_FALSE(bodies[0]->GetWheelQueryResults()[w].isInAir) << w;
    EXPECT_NEAR(bodies[0]->GetPosition().y, 0.95f, 0.05f);
}

// Follows one vehicle through a disabled wheel, a new wheel in the freed slot and the loss of its
// last wheel.
TEST_F(WheelColliderTest, AFreedSlotIsReusedAndTheLastWheelFreesTheVehicle)
{
    Ground(Vector3f(0, 0, 0));
    Rigidbody& car = Chassis(Vector3f(0, 1, 0));
    WheelCollider* wheels[3];
    for (int i = 0; i < 3; ++i)
        wheels[i] = &Wheel(car, Vector3f(float(i) - 1, -0.3f, 0));
    PxVehicleNoDrive* vehicle = car.GetVehicle();
    // Disabling the middle wheel leaves a hole at slot 1: the other wheels keep their indices, and
    // the slot's user data no longer points to the collider.
    wheels[1]->SetEnabled(false);
    EXPECT_TRUE(vehicle->mWheelsSimData.getIsWheelDisabled(1));
    EXPECT_EQ(vehicle->mWheelsDynData.getUserData(1), nullptr);
    WheelCollider& added = Wheel(car, Vector3f(0, -0.3f, 1));
    EXPECT_EQ(car.GetVehicle(), vehicle) << "no rebuild";
    EXPECT_EQ(added.GetWheelIndex(), 1);
    EXPECT_EQ(vehicle->mWheelsDynData.getUserData(1), &added);
    const uint32_t count = GetVehicleCount();
    // The middle wheel is already off, so these three are what is left. The vehicle is released
    // with the last of them, and the local pointer must not be read after this loop.
    for (WheelCollider* wheel : {wheels[0], wheels[2], &added})
        wheel->SetEnabled(false);
    EXPECT_EQ(car.GetVehicle(), nullptr);
    EXPECT_EQ(car.GetVehicleIndex(), -1);
    EXPECT_EQ(GetVehicleCount(), count - 1);
    // A wheel without any body logs and holds nothing.
    testlog::Clear();
    WheelCollider& lone = Add<WheelCollider>(Object(Vector3f(0, 5, 0)));
    EXPECT_TRUE(testlog::Contains("WheelCollider requires an attached Rigidbody to function."));
    EXPECT_EQ(lone.GetWheelIndex(), -1);
}

// Neither ground nor steps are needed: the values are set as wheels, scale and mass change.
TEST_F(WheelColliderTest, ScaleAndUnbalancedWheelsKeepSaneKitValues)
{
    Rigidbody& car = Chassis(Vector3f(0, 1, 0));
    // Both wheels ahead of the centre of mass: no positive balance.
    WheelCollider& front = Wheel(car, Vector3f(0, -0.3f, 1));
    Wheel(car, Vector3f(0, -0.3f, 2));
    // The y scale of -2 doubles the radius from 0.5 to 1 and its sign is dropped; a negative
    // radius would make no sense to the vehicle kit.
    front.GetGameObject().QueryComponentTransform()->SetLocalScale(Vector3f(1, -2, 1));
    EXPECT_FLOAT_EQ(front.GetGlobalRadius(), 1.0f);
    const PxVehicleWheelsSimData& data = car.GetVehicle()->mWheelsSimData;
    EXPECT_FLOAT_EQ(data.getWheelData(0).mRadius, 1.0f);
    // A solid disc's inertia, half the mass times the squared radius: 0.5 × 20 × 1² = 10.
    EXPECT_FLOAT_EQ(data.getWheelData(0).mMOI, 0.5f * 20 * 1.0f);
    EXPECT_FLOAT_EQ(data.getSuspensionData(0).mMaxCompression, 0.3f);
    // With both wheels on one side no positive pair of loads balances the body, so the mass is
    // split evenly: 100 / 2 = 50.
    for (uint32_t w = 0; w < 2; ++w)
        EXPECT_FLOAT_EQ(data.getSuspensionData(w).mSprungMass, 50.0f) << w;
    // A change of the body's mass re-tunes the vehicle.
    car.SetMass(40);
    // 40 / 2 = 20, read through the reference taken before the mass changed: the same vehicle is
    // tuned in place, without a step.
    EXPECT_FLOAT_EQ(data.getSuspensionData(1).mSprungMass, 20.0f);
}

// Checks the curve's segments first, then the tire force built on a pair of curves, forward first
// and sideways second.
TEST(WheelFrictionCurveTest, TheCurveRisesEasesAndHoldsAndZerosGiveFiniteForces)
{
    // The peak value 1.0 is at slip 0.4, and the curve falls to 0.5 at slip 0.8 and stays there.
    const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case
    {
        float slip, value;
    };
    // The rise follows t + t² - t³: slip 0.2 is t 0.5 and gives 0.625. The fall is a smoothstep:
    // slip 0.6 is half way from 1 to 0.5, so 0.75. Negative slip mirrors the sign.
    for (const Case& c : {Case{0, 0}, Case{0.2f, 1.0f * (0.5f + 0.25f - 0.125f)}, Case{0.4f, 1.0f}, Case{-0.4f, -1.0f},
                          Case{0.6f, 0.75f}, Case{0.8f, 0.5f}, Case{5.0f, 0.5f}, Case{-5.0f, -0.5f}})
        EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-6f) << c.slip;

    // Curves from files with zeros: no segment divides by zero.
    const WheelFrictionCurve zeros[2] = {};
    // The forward curve has its peak at slip 0, so its rise has no width; the sideways one has
    // peak and asymptote both at 0.2, so its fall has none.
    const WheelFrictionCurve noRise[2] = {{0, 1, 0.5f, 0.5f, 1}, {0.2f, 1, 0.2f, 0.75f, 1}};
    for (const WheelFrictionCurve* pair : {zeros, noRise})
    {
        for (float slip : {0.0f, 0.1f, 0.3f, 10.0f})
        {
            // The outputs start at 1, so the zero expected of the aligning moment shows that the
            // function wrote it.
            float torque = 1, longForce = 1, latForce = 1, align = 1;
            VehicleComputeTireForce(pair, 1, slip, -slip, 0, 0, 0.5f, 2, 100, 1, 100, 9.81f, 0.1f, torque, longForce,
                                    latForce, align);
            EXPECT_TRUE(std::isfinite(torque) && std::isfinite(longForce) && std::isfinite(latForce)) << slip;
            EXPECT_EQ(align, 0.0f);
        }
    }
    float torque, longForce, latForce, align;
    VehicleComputeTireForce(noRise, 1, 0.3f, 0, 0, 0, 0.5f, 2, 100, 1, 100, 9.81f, 0.1f, torque, longForce, latForce,
                            align);
    // Slip 0.3 is 0.6 of the way from 0 to 0.5; the smoothstep there is 0.648, so the factor is 1
    // - 0.5 × 0.648 = 0.676 and the force 67.6 for a load of 100.
    EXPECT_NEAR(longForce, (1 + (0.5f - 1) * (3 * 0.36f - 2 * 0.216f)) * 100, 1e-3f);
    // The force acts at the wheel's radius of 0.5 and turns against it, hence the minus sign.
    EXPECT_FLOAT_EQ(torque, -longForce * 0.5f);
    // No rising part forward: the extremum's value from zero slip. No easing
    // part sideways: the asymptote's value past the extremum. Together past
    // the friction circle (1² + 0.75²), both shrink by its root.
    VehicleComputeTireForce(noRise, 1, 0.0f, 0.3f, 0, 0, 0.5f, 2, 100, 1, 100, 9.81f, 0.1f, torque, longForce,
                            latForce, align);
    // Alone the forces would be 100 and -75; their length is 125, and dividing by 1.25 brings it
    // back to the load of 100, as 80 and -60.
    EXPECT_NEAR(longForce, 80.0f, 1e-3f);
    EXPECT_NEAR(latForce, -60.0f, 1e-3f);
}
}  // namespace
